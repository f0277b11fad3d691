#include "cResizeMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
#ifdef __GLIBC__
// Larger than the window's buffer at any zoom on a large screen, so that a
// freed buffer stays in the heap for the next size to take.
constexpr int kHeldBytes = 256 << 20;
// The allocator's defaults, to which it returns after a drag.
constexpr int kDefaultMapBytes = 128 << 10;
constexpr int kDefaultTrimBytes = 128 << 10;
#endif
} // namespace

cResizeMemory::cResizeMemory(QObject* parent) : QObject(parent) {
    m_still.setSingleShot(true);
    m_still.setInterval(kStillMs);
    connect(&m_still, &QTimer::timeout, this, &cResizeMemory::letGo);
}

cResizeMemory::~cResizeMemory() {
    letGo();
}

void cResizeMemory::resized() {
    m_still.start();
    if (m_holding)
        return;
    m_holding = true;
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kHeldBytes);
    mallopt(M_TRIM_THRESHOLD, kHeldBytes);
#endif
}

void cResizeMemory::letGo() {
    if (!m_holding)
        return;
    m_holding = false;
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimBytes);
    mallopt(M_MMAP_THRESHOLD, kDefaultMapBytes);
    malloc_trim(0);
#endif
}
