#include "cSingleTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A table that holds its locks publishes its socket right after; a start that
// comes in between waits for it this long.
constexpr int kPublishTries = 40;
constexpr int kPublishPauseMs = 50;
// What a lock file holds: one line, at most this long.
constexpr qsizetype kMaxLockText = 4096;
const QByteArray kSocketLine = "socket ";
const QByteArray kNoSocketLine = "none ";
// Connections taken per turn of the event loop, so a flood is never read to
// its end on the table's thread.
constexpr int kAcceptsPerTurn = 256;

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The socket's address, or false when the path does not fit one.
bool socketAddress(const QByteArray& name, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

int lockNow(int fd) {
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked < 0 && errno == EINTR);
    return locked;
}

QByteArray readLockText(int fd) {
    QByteArray text(kMaxLockText, Qt::Uninitialized);
    ssize_t n = -1;
    do {
        n = ::pread(fd, text.data(), size_t(text.size()), 0);
    } while (n < 0 && errno == EINTR);
    text.truncate(n > 0 ? qsizetype(n) : 0);
    // Only a whole line counts: the holder may be writing it right now.
    return text.endsWith('\n') ? text.chopped(1) : QByteArray();
}
} // namespace

cSingleTable::cSingleTable(QString settingsFolder, QString dataFolder, QString runtimeFolder,
                           QObject* parent)
    : QObject(parent), m_folders{std::move(settingsFolder), std::move(dataFolder)},
      m_runtime(std::move(runtimeFolder)) {}

cSingleTable::~cSingleTable() {
    release();
}

QString cSingleTable::lockPath(int folder) const {
    return QDir(m_folders[std::size_t(folder)])
        .filePath(QLatin1String(folder == 0 ? kSettingsLockName : kDataLockName));
}

QString cSingleTable::usableRuntimeFolder(const QString& runtimeFolder) {
    if (!QDir::isAbsolutePath(runtimeFolder))
        return {};
    // A shared folder such as /tmp would let another user take the socket's
    // name first, or leave something there that every start trips over.
    struct stat info {};
    if (::stat(QFile::encodeName(runtimeFolder).constData(), &info) != 0 ||
        !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 07777) != 0700)
        return {};
    return runtimeFolder;
}

cSingleTable::Lock cSingleTable::takeLock(int folder) {
    const QString path = lockPath(folder);
    QDir().mkpath(m_folders[std::size_t(folder)]);
    cFileDescriptor fd(::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                              0600));
    const auto planted = [&](const char* what) {
        m_error = QStringLiteral("The table cannot make sure that it is the only one open, so it "
                                 "does not open: %1 is %2, where the table keeps its lock. Remove "
                                 "it and start the game again.")
                      .arg(nativePath(path), QLatin1String(what));
        return Lock::Planted;
    };
    if (!fd.isOpen() && errno == ELOOP)
        return planted("a symbolic link");
    if (!fd.isOpen() && errno == EISDIR)
        return planted("a folder");
    if (!fd.isOpen()) {
        m_error = QStringLiteral("The table cannot make sure that it is the only one open: its "
                                 "lock %1 cannot be made (%2). A second copy of the game started "
                                 "now would not be stopped, and would undo this one's balance.")
                      .arg(nativePath(path), errnoText(errno));
        return Lock::Unusable;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return planted("not a regular file");
    if (info.st_uid != ::geteuid())
        return planted("a file of another user");
    if (lockNow(fd.get()) != 0) {
        if (errno != EWOULDBLOCK) {
            m_error = QStringLiteral("The table cannot make sure that it is the only one open: its "
                                     "lock %1 cannot be taken (%2).")
                          .arg(nativePath(path), errnoText(errno));
            return Lock::Unusable;
        }
        m_locks[std::size_t(folder)].reset(fd.release());
        return Lock::Busy;
    }
    m_locks[std::size_t(folder)].reset(fd.release());
    m_held[std::size_t(folder)] = true;
    return Lock::Taken;
}

cSingleTable::Claim cSingleTable::claim() {
    for (int folder = 0; folder < int(m_folders.size()); ++folder) {
        switch (takeLock(folder)) {
        case Lock::Taken:
        case Lock::Unusable: // costs the guard, not the game; errorString() says so
            break;
        case Lock::Busy: {
            const Claim claim = reachHolder(folder);
            release();
            return claim;
        }
        case Lock::Planted:
            release();
            return Claim::Refused;
        }
    }
    listen();
    return Claim::Held;
}

void cSingleTable::listen() {
    // Named after the settings folder itself, not after how its path is
    // spelled, so tables with other settings never share a socket.
    struct stat folder {};
    const QByteArray key = ::stat(QFile::encodeName(m_folders[0]).constData(), &folder) == 0
                               ? QByteArray::number(quint64(folder.st_dev)) + ':' +
                                     QByteArray::number(quint64(folder.st_ino))
                               : QFile::encodeName(QDir(m_folders[0]).absolutePath());
    const QString name =
        QStringLiteral("vorlax-let-it-ride-%1.socket")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16)));
    QStringList folders;
    if (const QString runtime = usableRuntimeFolder(m_runtime); !runtime.isEmpty())
        folders << runtime;
    folders << m_folders[0];

    QStringList reasons;
    for (const QString& at : folders) {
        const QString path = QDir(at).filePath(name);
        const QByteArray native = QFile::encodeName(path);
        sockaddr_un address;
        if (!socketAddress(native, address)) {
            reasons << QStringLiteral("the path %1 is too long for a socket").arg(nativePath(path));
            continue;
        }
        struct stat there {};
        if (::lstat(native.constData(), &there) == 0) {
            if (!S_ISSOCK(there.st_mode)) {
                reasons << QStringLiteral("%1 is taken by something else").arg(nativePath(path));
                continue;
            }
            // A socket left by a copy that was killed: the lock says it is nobody's.
            ::unlink(native.constData());
        }
        cFileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!socket.isOpen() ||
            ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
                0 ||
            ::listen(socket.get(), 16) != 0) {
            reasons << QStringLiteral("%1: %2").arg(nativePath(path), errnoText(errno));
            continue;
        }
        m_socket.reset(socket.release());
        m_socketPath = path;
        publish(kSocketLine + native);
        m_notifier = new QSocketNotifier(qintptr(m_socket.get()), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &cSingleTable::acceptConnections);
        m_calm = new QTimer(this);
        m_calm->setSingleShot(true);
        connect(m_calm, &QTimer::timeout, m_notifier, [this] { m_notifier->setEnabled(true); });
        return;
    }
    publish(kNoSocketLine + reasons.join(QStringLiteral("; ")).toUtf8());
}

void cSingleTable::publish(const QByteArray& line) {
    const QByteArray text = line.isEmpty() ? line : line + '\n';
    for (std::size_t folder = 0; folder < m_locks.size(); ++folder) {
        const int fd = m_locks[folder].get();
        if (!m_held[folder] || ::ftruncate(fd, 0) != 0 || text.isEmpty())
            continue;
        // A few hundred bytes: a later start reads the line whole or waits
        // for its end. One cut short is taken back, so it is never misread.
        if (::pwrite(fd, text.constData(), size_t(text.size()), 0) != ssize_t(text.size()) &&
            ::ftruncate(fd, 0) != 0)
            continue;
    }
}

cSingleTable::Claim cSingleTable::reachHolder(int folder) {
    const int fd = m_locks[std::size_t(folder)].get();
    QString why;
    for (int attempt = 0; attempt < kPublishTries; ++attempt) {
        if (attempt > 0)
            QThread::msleep(kPublishPauseMs);
        const QByteArray text = readLockText(fd);
        if (text.startsWith(kNoSocketLine)) {
            why = QString::fromUtf8(text.mid(kNoSocketLine.size()));
            break;
        }
        if (!text.startsWith(kSocketLine))
            continue; // the table has only just taken its lock
        const QByteArray path = text.mid(kSocketLine.size());
        sockaddr_un address;
        if (!socketAddress(path, address)) {
            why = QStringLiteral("%1 in %2 is not a socket's path")
                      .arg(QString::fromUtf8(path), nativePath(lockPath(folder)));
            break;
        }
        const cFileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (socket.isOpen() && ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address),
                                         sizeof address) == 0)
            return Claim::OpenElsewhere; // the connection is the whole message
        why = QStringLiteral("it does not answer at %1: %2")
                  .arg(nativePath(QFile::decodeName(path)), errnoText(errno));
    }
    if (why.isEmpty())
        why = QStringLiteral("it has not said where it can be reached (%1)")
                  .arg(nativePath(lockPath(folder)));
    m_error =
        QStringLiteral("The table that is open could not be brought to the front: %1.").arg(why);
    return Claim::OpenElsewhere;
}

void cSingleTable::acceptConnections() {
    int accepted = 0;
    while (accepted < kAcceptsPerTurn) {
        const int connection = ::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR)
                continue;
            break; // EAGAIN: every waiting start has been heard
        }
        ::close(connection);
        ++accepted;
    }
    if (accepted == 0)
        return;
    emit activationRequested();
    // Whoever knocks meanwhile waits in the queue, and is heard when it ends.
    m_notifier->setEnabled(false);
    m_calm->start(kRaiseIntervalMs);
}

void cSingleTable::release() {
    delete m_notifier;
    m_notifier = nullptr;
    delete m_calm;
    m_calm = nullptr;
    if (m_socket.isOpen()) {
        // Only the holder of the locks gets here with a socket: the path is ours.
        m_socket.reset();
        ::unlink(QFile::encodeName(m_socketPath).constData());
        m_socketPath.clear();
    }
    publish({}); // no stale address for the next start to try
    for (std::size_t folder = 0; folder < m_locks.size(); ++folder) {
        m_locks[folder].reset(); // drops the lock
        m_held[folder] = false;
    }
}
