#pragma once

#include "TsanHandOff.h"

#ifdef LIR_TSAN
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// For the length of a call into a library that hands this thread's memory
// to threads of its own through synchronisation ThreadSanitizer cannot see
// (Qt Multimedia with PulseAudio's event thread): this thread's reads and
// writes go unchecked, so the library's internals are not reported as races,
// while its locks are still followed. Keep the scope to the library call.
class cTsanUnchecked {
public:
    cTsanUnchecked() {
#ifdef LIR_TSAN
        __tsan_ignore_thread_begin();
#endif
    }
    ~cTsanUnchecked() {
#ifdef LIR_TSAN
        __tsan_ignore_thread_end();
#endif
    }
    cTsanUnchecked(const cTsanUnchecked&) = delete;
    cTsanUnchecked& operator=(const cTsanUnchecked&) = delete;
};
