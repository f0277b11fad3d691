#include "cSettingsStore.h"

#include "files/PosixFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// The file is handled with POSIX calls rather than QSettings or QSaveFile:
// a new file must be owner-only from the moment it exists, a player's file
// keeps its mode and owner, and a failure must say whether the disk is full
// or access is denied, which only errno tells.

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The file a chain of symbolic links finally names, there or not. False with
// errno set when the chain loops or cannot be followed.
bool followLinks(const QString& path, QString& target) {
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(native(target).constData(), &st) != 0)
            return errno == ENOENT; // a dangling link names a file still to be made
        if (!S_ISLNK(st.st_mode))
            return true;
        const QString next = QFile::symLinkTarget(target);
        if (next.isEmpty()) {
            errno = EINVAL;
            return false;
        }
        target = next;
    }
    errno = ELOOP;
    return false;
}

// Makes folder and any missing parents, each 0700; existing ones are left
// as they are.
bool makeFolder(const QString& folder) {
    QStringList missing;
    QString current = QDir::cleanPath(QDir(folder).absolutePath());
    for (;;) {
        struct stat st {};
        if (::stat(native(current).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
            break;
        }
        if (errno != ENOENT)
            return false;
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            return false;
        current = parent;
    }
    for (const QString& dir : missing)
        if (::mkdir(native(dir).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    return true;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool readAll(const QString& path, QByteArray& bytes, struct stat& st) {
    const cFileDescriptor fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen())
        return false;
    bool ok = ::fstat(fd.get(), &st) == 0;
    char buffer[8192];
    while (ok) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, got);
        if (bytes.size() > cSettingsStore::kMaxFileBytes) { // it grew since it was checked
            errno = EFBIG;
            ok = false;
        }
    }
    return ok;
}

void syncFolder(const QString& folder) {
    const cFileDescriptor fd(
        ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen())
        ::fsync(fd.get());
}

// Our own temporary files next to target that a killed save left behind.
// Only called with the lock held, so no save of ours is writing them.
void removeAbandonedTemps(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = info.fileName() + QStringLiteral(".tmp-");
    const QDir dir = info.dir();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
            continue;
        bool ours = true;
        for (qsizetype i = prefix.size(); i < name.size(); ++i)
            ours = ours && name[i].isLetterOrNumber() && name[i].unicode() < 0x80;
        const QByteArray path = native(dir.filePath(name));
        struct stat st {};
        if (!ours || ::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (now - qint64(st.st_mtime) > cSettingsStore::kAbandonedTempSeconds)
            ::unlink(path.constData());
    }
}

QString saveSentence(StoreError error, const QString& path, int errorNumber) {
    switch (error) {
    case StoreError::DiskFull:
        return QStringLiteral("The settings file %1 could not be saved because the disk is full.")
            .arg(path);
    case StoreError::AccessDenied:
        return QStringLiteral("The settings file %1 could not be saved because access to it or "
                              "to its folder is denied.")
            .arg(path);
    case StoreError::ReadOnlyDisk:
        return QStringLiteral("The settings file %1 could not be saved because its disk is "
                              "read-only.")
            .arg(path);
    case StoreError::FolderMissing:
        return QStringLiteral("The settings file %1 could not be saved because its folder is "
                              "missing and could not be created.")
            .arg(path);
    case StoreError::Busy:
        return QStringLiteral("The settings file %1 could not be saved because another copy of "
                              "the game is saving it right now.")
            .arg(path);
    default:
        return QStringLiteral("The settings file %1 could not be saved (%2).")
            .arg(path, errnoText(errorNumber));
    }
}

} // namespace

StoreError storeErrorForErrno(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return StoreError::DiskFull;
    case EACCES:
    case EPERM:
        return StoreError::AccessDenied;
    case EROFS:
        return StoreError::ReadOnlyDisk;
    case ENOENT:
    case ENOTDIR:
        return StoreError::FolderMissing;
    default:
        return StoreError::Other;
    }
}

cSettingsStore::cSettingsStore(QString folder) : m_folder(std::move(folder)) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString cSettingsStore::filePath(const QString& application) const {
    return QDir(m_folder).filePath(application + QStringLiteral(".ini"));
}

StoreError cSettingsStore::readProblem(const QString& application, QString* sentence) const {
    const QString path = filePath(application);
    auto unreadable = [&](const QString& why) {
        if (sentence)
            *sentence =
                QStringLiteral("The settings file %1 %2, so the game will not save over it.")
                    .arg(path, why);
        return StoreError::Unreadable;
    };
    auto failedCall = [&](int errorNumber) {
        return unreadable(errorNumber == EACCES || errorNumber == EPERM
                              ? QStringLiteral("cannot be read because access to it is denied")
                              : QStringLiteral("cannot be read (%1)").arg(errnoText(errorNumber)));
    };
    QString target;
    if (!followLinks(path, target))
        return failedCall(errno);
    struct stat st {};
    if (::stat(native(target).constData(), &st) != 0)
        return errno == ENOENT ? StoreError::None : failedCall(errno);
    if (S_ISDIR(st.st_mode))
        return unreadable(QStringLiteral("is a folder, not a file"));
    if (!S_ISREG(st.st_mode))
        return unreadable(QStringLiteral("is not a regular file"));
    if (st.st_size > kMaxFileBytes)
        return unreadable(QStringLiteral("is larger than 1 MiB, far more than a settings file "
                                         "holds"));
    if (!cFileDescriptor(::open(native(target).constData(), O_RDONLY | O_CLOEXEC)).isOpen())
        return failedCall(errno);
    return StoreError::None;
}

QString cSettingsStore::readSetting(const QString& application, const QString& section,
                                    const QString& key, const QString& defaultValue) const {
    return readSettings(application).value(section, key, defaultValue);
}

cStoredSettings cSettingsStore::readSettings(const QString& application, QString* problem) const {
    // Not through QSettings: it keeps what it read of a file and trusts it
    // while the file's size and time stamp look the same, so it can miss a
    // save made within the same tick.
    QString target;
    QByteArray content;
    struct stat st {};
    if (readProblem(application, problem) != StoreError::None ||
        !followLinks(filePath(application), target) || !readAll(target, content, st))
        return {};
    return cStoredSettings(std::move(content));
}

bool cSettingsStore::fail(StoreError error, const QString& sentence) {
    m_lastError = error;
    m_error = sentence;
    return false;
}

bool cSettingsStore::writeSetting(const QString& application, const QString& section,
                                  const QString& key, const QString& value) {
    return writeSettings(application, section, {{key, value}});
}

bool cSettingsStore::writeSettings(const QString& application, const QString& section,
                                   const IniText::Values& values) {
    m_error.clear();
    m_lastError = StoreError::None;
    const QString path = filePath(application);
    auto failed = [&](int errorNumber) {
        const StoreError error = storeErrorForErrno(errorNumber);
        return fail(error, saveSentence(error, path, errorNumber));
    };

    if (!makeFolder(m_folder))
        return failed(errno == EEXIST ? ENOTDIR : errno);
    QString sentence;
    if (readProblem(application, &sentence) != StoreError::None)
        return fail(StoreError::Unreadable, sentence);

    // The lock QSettings takes too, so a save of an older version of the game
    // waits for ours. QLockFile takes over at once a lock whose owner is
    // dead, and one left without an owner's name once it is a little old; a
    // lock a live program holds is never taken from it.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kAbandonedLockMs);
    if (!lock.tryLock(kLockWaitMs)) {
        const int lockErrno = errno;
        struct statvfs fs {};
        const bool haveFs = ::statvfs(native(m_folder).constData(), &fs) == 0;
        if (lock.error() == QLockFile::LockFailedError)
            return fail(StoreError::Busy, saveSentence(StoreError::Busy, path, 0));
        if (haveFs && (fs.f_flag & ST_RDONLY))
            return failed(EROFS);
        if (haveFs && (fs.f_bavail == 0 || fs.f_favail == 0))
            return failed(ENOSPC);
        return failed(lock.error() == QLockFile::PermissionError ? EACCES : lockErrno);
    }
    // Checked again now that no other save can be replacing the file.
    if (readProblem(application, &sentence) != StoreError::None)
        return fail(StoreError::Unreadable, sentence);

    QString target;
    if (!followLinks(path, target))
        return failed(errno);
    removeAbandonedTemps(target);

    QByteArray old;
    struct stat st {};
    const bool exists = QFileInfo::exists(target);
    if (exists) {
        if (!readAll(target, old, st)) {
            const int readErrno = errno;
            return fail(StoreError::Unreadable,
                        QStringLiteral("The settings file %1 cannot be read (%2), so the game will "
                                       "not save over it.")
                            .arg(path, errnoText(readErrno)));
        }
        // A file the player made read-only stays as it is.
        if (::faccessat(AT_FDCWD, native(target).constData(), W_OK, AT_EACCESS) != 0)
            return failed(errno);
    }
    const QByteArray content = IniText::withValues(old, section, values);
    // A line the reader carries on (an unclosed quote, say) would swallow
    // the keys written after it: the save would seem to succeed while the
    // next start reads none of them.
    if (const int line = IniText::unreadableLine(old, content, section, values); line > 0)
        return fail(StoreError::Unreadable,
                    QStringLiteral("The settings file %1 cannot be read past its line %2, where "
                                   "a quote or a backslash carries a value on to the lines "
                                   "after it, so the game will not save over it.")
                        .arg(path)
                        .arg(line));

    QByteArray temp = native(target + QStringLiteral(".tmp-XXXXXX"));
    cFileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC)); // created 0600
    if (!fd.isOpen())
        return failed(errno);
    auto abandon = [&](int errorNumber) {
        fd.reset();
        ::unlink(temp.constData());
        return failed(errorNumber);
    };
    if (exists) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            (void)::fchown(fd.get(), st.st_uid, st.st_gid); // if refused, the file becomes ours
        if (::fchmod(fd.get(), st.st_mode & 07777) != 0)
            return abandon(errno);
    }
    if (!writeAll(fd.get(), content) || ::fsync(fd.get()) != 0)
        return abandon(errno);
    if (!fd.close())
        return abandon(errno);
    if (::rename(temp.constData(), native(target).constData()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.constData());
        return failed(renameErrno);
    }
    syncFolder(QFileInfo(target).path());
    return true;
}
