#include "HistoryFileRead.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileRead readHistoryFile(const QString& path, qint64 maxBytes, QByteArray& data, QString& error) {
    data.clear();
    error.clear();
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO returns at once and is refused
    // below instead of waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return FileRead::Missing;
        error = QStringLiteral("%1 could not be opened: %2.")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return FileRead::Refused;
    }
    struct stat info {};
    FileRead result = FileRead::Read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = QStringLiteral("%1 is not a regular file, so it was not read.").arg(path);
        result = FileRead::Refused;
    } else if (info.st_size > maxBytes) {
        error = QStringLiteral("%1 is larger than a history file can be (%2 MB), so it was not "
                               "read.")
                    .arg(path)
                    .arg(maxBytes / (1024 * 1024));
        result = FileRead::Refused;
    } else {
        // The file may grow while it is read; what is there at the start is
        // what counts, and never more than the limit.
        data.resize(qsizetype(info.st_size));
        qsizetype got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, std::size_t(data.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = QStringLiteral("%1 could not be read: %2.")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
                data.clear();
                result = FileRead::Refused;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (result == FileRead::Read)
            data.truncate(got);
    }
    ::close(fd);
    return result;
}
