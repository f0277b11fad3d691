#include "ProgramPages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
struct cPageRange {
    quintptr first = 0; // page-aligned
    quintptr end = 0;   // page-aligned, past the last page
    bool inReadOnlySegment = false;
};

bool contains(quintptr start, quintptr length, const cPageRange& range) {
    return range.first >= start && range.end <= start + length;
}

// Whether the pages lie in a loaded file's read-only segment, outside the
// part the loader writes relocations into before it makes it read-only.
int findSegment(dl_phdr_info* info, size_t, void* context) {
    auto* range = static_cast<cPageRange*>(context);
    bool inLoad = false;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        const quintptr start = info->dlpi_addr + header.p_vaddr;
        if (header.p_type == PT_LOAD && contains(start, header.p_memsz, *range)) {
            if (header.p_flags & PF_W)
                return 1; // found, but writable: leave it
            inLoad = true;
        }
        // A relocated page overlapping the range at all disqualifies it.
        if (header.p_type == PT_GNU_RELRO && start < range->end &&
            start + header.p_memsz > range->first)
            return 1;
    }
    range->inReadOnlySegment = inLoad;
    return inLoad ? 1 : 0;
}
} // namespace

qsizetype releaseProgramPages(const void* data, qsizetype size) {
    if (!data || size <= 0)
        return 0;
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<quintptr>(data);
    cPageRange range;
    range.first = (begin + page - 1) & ~(page - 1);
    range.end = (begin + quintptr(size)) & ~(page - 1);
    if (range.end <= range.first)
        return 0;
    dl_iterate_phdr(findSegment, &range);
    if (!range.inReadOnlySegment)
        return 0;
    // Clean pages of a file mapping: dropping them loses nothing.
    if (madvise(reinterpret_cast<void*>(range.first), range.end - range.first, MADV_DONTNEED) != 0)
        return 0;
    return qsizetype(range.end - range.first);
}
