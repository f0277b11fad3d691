/*
 * Reads a whole regular file, or just its last bytes, within a byte limit. Paths starting with a
 * colon go through QFile as Qt resources. All others are opened by openRegular(), which checks the
 * type on the opened descriptor and hands it to a cFileDescriptor that closes it on every return.
 * Each failure returns nullopt and, when error is given, the reason as text.
 */
#include "RegularFile.h"

#include "PosixFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Fills error when one is asked for, so callers can return its result directly.
std::optional<QByteArray> refuse(QString* error, const QString& why) {
    if (error)
        *error = why;
    return std::nullopt;
}

// Non-blocking, so that opening a FIFO returns at once instead of waiting for
// a writer; the type is then checked on the descriptor actually opened, so
// the path cannot be swapped between check and read. -1 when refused.
int openRegular(const QString& path, struct stat& info, QString* error,
                FileLinks links = FileLinks::Follow) {
    if (path.isEmpty()) {
        refuse(error, QStringLiteral("no file was named"));
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    // With links refused, O_NOFOLLOW makes a symbolic link fail with ELOOP, which is reported
    // below as not a regular file.
    const int noFollow = links == FileLinks::Refuse ? O_NOFOLLOW : 0;
    cFileDescriptor fd(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow));
    if (!fd.isOpen() && noFollow && errno == ELOOP) {
        refuse(error, QStringLiteral("%1 is not a regular file").arg(path));
        return -1;
    }
    if (!fd.isOpen()) {
        refuse(error, QStringLiteral("%1 cannot be opened: %2").arg(path, errnoText(errno)));
        return -1;
    }
    QString why;
    if (::fstat(fd.get(), &info) != 0)
        why = QStringLiteral("%1 cannot be examined: %2").arg(path, errnoText(errno));
    else if (!S_ISREG(info.st_mode))
        why = QStringLiteral("%1 is not a regular file").arg(path);
    if (why.isEmpty())
        return fd.release();
    refuse(error, why);
    return -1;
}

std::optional<QByteArray> readResource(const QString& path, qint64 maxBytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    if (file.size() > maxBytes)
        return refuse(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
    return file.readAll();
}
} // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* error,
                                          FileLinks links) {
    if (path.startsWith(QLatin1Char(':')))
        return readResource(path, maxBytes, error);
    struct stat info {};
    cFileDescriptor fd(openRegular(path, info, error, links));
    if (fd.get() < 0)
        return std::nullopt;
    if (info.st_size > maxBytes)
        return refuse(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));

    // The file may still grow while it is read: read one byte past the limit
    // at most, and refuse it if that byte arrives.
    QByteArray bytes;
    // One byte beyond the stated size lets a file that grew since fstat fill the buffer and
    // trigger the growth check instead of passing unseen.
    bytes.resize(qsizetype(info.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        // Grows toward the limit plus one byte. With st_size 100 and maxBytes 1000, the buffer
        // starts at 101, then grows to min(1001, 4298) = 1001; filling that too means over 1000
        // bytes and a refusal.
        if (got == bytes.size()) {
            if (got > maxBytes)
                return refuse(error,
                              QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, qint64(got) * 2 + 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(error,
                          QStringLiteral("%1 cannot be read: %2").arg(path, errnoText(errno)));
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes)
        return refuse(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
    bytes.truncate(got);
    return bytes;
}

std::optional<QByteArray> readRegularFileTail(const QString& path, qint64 maxBytes,
                                              QString* error) {
    struct stat info {};
    cFileDescriptor fd(openRegular(path, info, error));
    if (fd.get() < 0)
        return std::nullopt;
    // Starts maxBytes before the end, or at the start of a shorter file: a 5000-byte file with
    // maxBytes 2000 is read from 3000.
    const qint64 from = std::max<qint64>(0, qint64(info.st_size) - maxBytes);
    QByteArray bytes(qsizetype(qint64(info.st_size) - from), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        // pread reads at explicit offsets, so the descriptor's file position plays no part.
        const ssize_t n =
            ::pread(fd.get(), bytes.data() + got, size_t(bytes.size() - got), off_t(from + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(error,
                          QStringLiteral("%1 cannot be read: %2").arg(path, errnoText(errno)));
        if (n == 0)
            break; // cut short meanwhile: what there is
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}
