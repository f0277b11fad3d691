#include "BackgroundThread.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Ten steps nicer: about a tenth of a core where the table's thread wants it.
constexpr int kNicer = 10;
} // namespace

void runBehindTheTable() {
    // On Linux a nice value is a thread's own; naming the thread keeps the
    // rest of the process as it was. A refusal only leaves the thread as it
    // was.
    const pid_t thread = gettid();
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, id_t(thread));
    if (errno == 0)
        (void)setpriority(PRIO_PROCESS, id_t(thread), now + kNicer);
}
