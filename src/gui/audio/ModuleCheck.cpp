#include "ModuleCheck.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

// The linker's name for this program's own ELF header: modules must match
// its class, byte order and machine.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace {
// A module's program header table sits right after its ELF header; only
// this much of the file is read to find it.
constexpr qint64 kHeadBytes = 64 * 1024;

cModuleVerdict refuse(const QString& why) {
    return {false, why};
}

template <typename T> T readAt(QByteArrayView bytes, qint64 at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}
} // namespace

cModuleVerdict checkModuleImage(QByteArrayView head, qint64 fileSize) {
    using Header = ElfW(Ehdr);
    using Segment = ElfW(Phdr);
    if (fileSize < 0 || head.size() > fileSize)
        return refuse(QStringLiteral("has no known size"));
    if (fileSize > kMaxModuleBytes)
        return refuse(QStringLiteral("is larger than %1 bytes").arg(kMaxModuleBytes));
    if (head.size() < qsizetype(sizeof(Header)) || std::memcmp(head.data(), ELFMAG, SELFMAG) != 0)
        return refuse(QStringLiteral("is not a shared library"));
    const auto header = readAt<Header>(head, 0);
    const unsigned char* ident = header.e_ident;
    if (ident[EI_CLASS] != __ehdr_start.e_ident[EI_CLASS])
        return refuse(QStringLiteral("is built for %1-bit programs, this one is %2-bit")
                          .arg(ident[EI_CLASS] == ELFCLASS32 ? 32 : 64)
                          .arg(__ehdr_start.e_ident[EI_CLASS] == ELFCLASS32 ? 32 : 64));
    if (ident[EI_DATA] != __ehdr_start.e_ident[EI_DATA] || ident[EI_VERSION] != EV_CURRENT)
        return refuse(QStringLiteral("has another byte order or format version"));
    if (header.e_machine != __ehdr_start.e_machine)
        return refuse(
            QStringLiteral("is built for another processor (ELF machine %1, this one is %2)")
                .arg(header.e_machine)
                .arg(__ehdr_start.e_machine));
    if (header.e_type != ET_DYN)
        return refuse(QStringLiteral("is not a shared library"));
    if (header.e_phentsize != sizeof(Segment) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return refuse(QStringLiteral("has a damaged program header table"));
    // Both factors are small, so the table's end cannot overflow.
    const quint64 tableBytes = quint64(header.e_phnum) * sizeof(Segment);
    if (header.e_phoff > quint64(head.size()) || tableBytes > quint64(head.size()) - header.e_phoff)
        return refuse(QStringLiteral("is cut short before its program header table ends"));

    bool anyLoaded = false;
    for (quint64 i = 0; i < header.e_phnum; ++i) {
        const auto segment = readAt<Segment>(head, qint64(header.e_phoff + i * sizeof(Segment)));
        // Written as a subtraction, so that no sum of two of the file's
        // numbers can wrap round.
        if (segment.p_filesz > quint64(fileSize) ||
            segment.p_offset > quint64(fileSize) - segment.p_filesz)
            return refuse(QStringLiteral("is cut short: segment %1 reaches past its %2 bytes")
                              .arg(i)
                              .arg(fileSize));
        anyLoaded = anyLoaded || segment.p_type == PT_LOAD;
    }
    if (!anyLoaded)
        return refuse(QStringLiteral("has nothing to load"));
    return {true, {}};
}

cModuleVerdict checkModuleFile(const QString& path) {
    // Non-blocking, so that a FIFO at the path cannot hold the caller; the
    // type and size are those of the file actually opened.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    cModuleVerdict verdict;
    struct stat info {};
    if (fd < 0) {
        verdict = refuse(QStringLiteral("cannot be opened: %1").arg(qt_error_string(errno)));
    } else if (::fstat(fd, &info) != 0) {
        verdict = refuse(QStringLiteral("cannot be examined: %1").arg(qt_error_string(errno)));
    } else if (!S_ISREG(info.st_mode)) {
        verdict = refuse(QStringLiteral("is not a regular file"));
    } else {
        QByteArray head(qsizetype(std::min<qint64>(info.st_size, kHeadBytes)), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < head.size()) {
            const ssize_t n = ::pread(fd, head.data() + got, size_t(head.size() - got), got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        head.truncate(got);
        verdict = checkModuleImage(head, info.st_size);
    }
    if (fd >= 0)
        ::close(fd);
    if (!verdict.loadable)
        verdict.reason = path + QLatin1Char(' ') + verdict.reason;
    return verdict;
}
