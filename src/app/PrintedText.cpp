#include "PrintedText.h"

#include <cerrno>
#include <cstring>

bool printedWhole(std::FILE* out, std::FILE* err, const char* program, const char* what) {
    // Short texts sit in the stream's buffer until this flush, so this is
    // usually where a write fails; an earlier failed write leaves the error
    // flag set even when the flush has nothing left to write.
    const bool flushed = std::fflush(out) == 0;
    const int error = errno;
    if (flushed && !std::ferror(out))
        return true;
    std::fprintf(err, "%s: cannot write the %s: %s\n", program, what,
                 error != 0 ? std::strerror(error) : "write error");
    return false;
}
