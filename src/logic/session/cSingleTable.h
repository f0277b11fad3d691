#pragma once

#include "files/PosixFile.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>

class QSocketNotifier;
class QTimer;

// One table per player at a time. Two copies with the same settings would
// each keep a balance of their own and the last Cash Out would silently undo
// the other's hands; two copies with the same data folder would write into
// history files the other one rotates. So the table holds a lock in each of
// the two folders, and a later start that finds either one taken asks the
// copy that has it to come to the front, and leaves.
//
// The locks are flock()s on a file inside each folder itself, so every start
// finds them, whatever its environment: however the folder's path is spelled,
// through whatever link, and whatever runtime folder the start was given. The
// kernel drops a lock when its holder ends however it ends, so a copy that
// was killed never blocks the next start.
//
// The holder listens on a local socket and writes where into both lock files;
// a later start reads it there, so it reaches the table even when it sees
// another runtime folder. The socket goes in the player's runtime folder when
// that is the player's own and private (mode 0700), else beside the settings.
class cSingleTable : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This copy is the table; activationRequested() follows later starts.
        // errorString() may still say why it is not fully guarded.
        Held,
        // Another copy is the table and was asked to come to the front;
        // errorString() says why, when it could not be reached.
        OpenElsewhere,
        // Something that is not a lock file of the player's sits where one
        // goes, so this copy cannot tell whether another one is open: it must
        // not open. errorString() names the path and what is there.
        Refused,
    };

    static constexpr const char* kSettingsLockName = "vorlax-let-it-ride.lock";
    static constexpr const char* kDataLockName = "table.lock";
    // However many starts knock, the table comes to the front at most this
    // often, so a flood of them cannot hold up play.
    static constexpr int kRaiseIntervalMs = 100;

    // settingsFolder, dataFolder: whose table this is (both are made when
    // missing); runtimeFolder: XDG_RUNTIME_DIR as the start found it, used
    // for the socket only when usableRuntimeFolder() accepts it.
    cSingleTable(QString settingsFolder, QString dataFolder, QString runtimeFolder,
                 QObject* parent = nullptr);
    ~cSingleTable() override;
    cSingleTable(const cSingleTable&) = delete;
    cSingleTable& operator=(const cSingleTable&) = delete;

    Claim claim();
    QString errorString() const { return m_error; }
    // Gives the table up now: the socket file is removed and the locks
    // dropped. For a way out that does not come back to the destructor.
    void release();

    QString lockPath(int folder) const; // 0: the settings folder, 1: the data folder
    // Where the holder listens; empty when it could not listen anywhere.
    QString socketPath() const { return m_socketPath; }

    // The runtime folder when it is absolute and a folder of this user's own
    // with mode 0700; empty otherwise, as when the session names none.
    static QString usableRuntimeFolder(const QString& runtimeFolder);

signals:
    // A later start asked this table to come to the front.
    void activationRequested();

private:
    enum class Lock { Taken, Busy, Planted, Unusable };
    Lock takeLock(int folder);
    void listen();
    void publish(const QByteArray& line);
    Claim reachHolder(int folder);
    void acceptConnections();

    std::array<QString, 2> m_folders;
    QString m_runtime;
    QString m_error;
    // Open lock files; held only where m_held says so (a busy one is kept
    // open to read where its holder listens).
    std::array<cFileDescriptor, 2> m_locks;
    std::array<bool, 2> m_held{};
    QString m_socketPath;
    cFileDescriptor m_socket;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_calm = nullptr;
    QElapsedTimer m_lastRaise;
};
