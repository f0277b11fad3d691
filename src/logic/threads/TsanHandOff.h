#pragma once

// ThreadSanitizer follows the standard library's and the C library's locks
// and threads, but Qt is not built for it, so a hand-off through Qt alone (a
// queued call, a QWaitCondition, a QThread that has finished) looks to it
// like no hand-off at all. Where our data crosses threads that way, the
// sending side calls tsanHandOff(channel) once its writes are done and the
// receiving side calls tsanTakeOver(channel) before it reads; any address
// both sides know serves as the channel. Without ThreadSanitizer both are
// empty.

#if defined(__SANITIZE_THREAD__)
#define LIR_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LIR_TSAN 1
#endif
#endif

#ifdef LIR_TSAN
#include <sanitizer/tsan_interface.h>
#endif

inline void tsanHandOff([[maybe_unused]] const void* channel) {
#ifdef LIR_TSAN
    __tsan_release(const_cast<void*>(channel));
#endif
}

inline void tsanTakeOver([[maybe_unused]] const void* channel) {
#ifdef LIR_TSAN
    __tsan_acquire(const_cast<void*>(channel));
#endif
}
