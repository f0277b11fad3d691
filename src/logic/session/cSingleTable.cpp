#include "cSingleTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A table that holds the lock binds its socket right after; a start that
// comes in between waits for it this long before it leaves without a word
// to the table.
constexpr int kConnectTries = 40;
constexpr int kConnectPauseMs = 50;

QString systemError(const QString& what, const QString& path) {
    return QStringLiteral("%1 %2: %3")
        .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
}

// The socket's address, or false when the path does not fit one.
bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}
} // namespace

cSingleTable::cSingleTable(QString runtimeFolder, const QString& settingsFolder, QObject* parent)
    : QObject(parent), m_folder(std::move(runtimeFolder)) {
    const QByteArray owner = QFile::encodeName(QDir(settingsFolder).absolutePath());
    m_name = QStringLiteral("vorlax-let-it-ride-") +
             QString::fromLatin1(
                 QCryptographicHash::hash(owner, QCryptographicHash::Sha256).toHex().left(16));
}

cSingleTable::~cSingleTable() {
    if (m_socket >= 0) {
        // Only the holder of the lock gets here with a socket: the path is ours.
        ::close(m_socket);
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
    if (m_lock >= 0)
        ::close(m_lock); // releases the lock
}

QString cSingleTable::lockPath() const {
    return QDir(m_folder).filePath(m_name + QStringLiteral(".lock"));
}

QString cSingleTable::socketPath() const {
    return QDir(m_folder).filePath(m_name + QStringLiteral(".socket"));
}

cSingleTable::Claim cSingleTable::claim() {
    QDir().mkpath(m_folder); // the settings folder, before the first save
    const QByteArray lock = QFile::encodeName(lockPath());
    m_lock = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0) {
        m_error = systemError(QStringLiteral("Cannot make the lock"), lockPath());
        return Claim::Held;
    }
    int locked = -1;
    do {
        locked = ::flock(m_lock, LOCK_EX | LOCK_NB);
    } while (locked < 0 && errno == EINTR);
    if (locked == 0) {
        listen();
        return Claim::Held;
    }
    if (errno != EWOULDBLOCK) {
        m_error = systemError(QStringLiteral("Cannot lock"), lockPath());
        return Claim::Held;
    }
    ::close(m_lock);
    m_lock = -1;
    if (!signalHolder())
        m_error =
            systemError(QStringLiteral("The table that is open does not answer at"), socketPath());
    return Claim::Signalled;
}

bool cSingleTable::listen() {
    sockaddr_un address;
    if (!socketAddress(socketPath(), address)) {
        m_error = QStringLiteral("The path %1 is too long for a socket.").arg(socketPath());
        return false;
    }
    // A socket left by a copy that was killed: the lock says it is nobody's.
    ::unlink(address.sun_path);
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0 ||
        ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_socket, 8) != 0) {
        m_error = systemError(QStringLiteral("Cannot listen at"), socketPath());
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        return false;
    }
    m_notifier = new QSocketNotifier(qintptr(m_socket), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &cSingleTable::acceptConnections);
    return true;
}

bool cSingleTable::signalHolder() {
    sockaddr_un address;
    if (!socketAddress(socketPath(), address))
        return false;
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd); // the connection is the whole message
        if (connected)
            return true;
        QThread::msleep(kConnectPauseMs);
    }
    return false;
}

void cSingleTable::acceptConnections() {
    for (;;) {
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR)
                continue;
            break; // EAGAIN: every waiting start has been heard
        }
        ::close(connection);
        emit activationRequested();
    }
}
