#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// One table per player at a time. Two copies with the same settings would
// each keep a balance of their own and the last Cash Out would silently win,
// and the second copy's history would write into files the first one
// rotates. So the first copy holds a lock and listens on a local socket
// beside it; a later start finds the lock taken, asks the running table to
// come to the front through the socket, and leaves.
//
// The lock is an flock() on a file in the runtime folder: the kernel drops
// it when its holder ends however it ends, so a copy that was killed never
// blocks the next start. The files are named after the settings folder, so
// copies with their own settings (tests, a second player) never meet.
class cSingleTable : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Held,     // this copy is the table; activationRequested() follows later starts
        Signalled // another copy is the table and was asked to come to the front
    };

    // runtimeFolder: where the lock and the socket go (the player's runtime
    // folder); settingsFolder: whose table this is.
    cSingleTable(QString runtimeFolder, const QString& settingsFolder, QObject* parent = nullptr);
    ~cSingleTable() override;
    cSingleTable(const cSingleTable&) = delete;
    cSingleTable& operator=(const cSingleTable&) = delete;

    // Takes the table or signals the copy that has it. A lock or socket that
    // cannot be made at all (a runtime folder that cannot be written) is no
    // reason to refuse a game: the table is then Held unguarded, and
    // errorString() says why.
    Claim claim();
    QString errorString() const { return m_error; }

    QString lockPath() const;
    QString socketPath() const;

signals:
    // A later start asked this table to come to the front.
    void activationRequested();

private:
    bool listen();
    bool signalHolder();
    void acceptConnections();

    QString m_folder;
    QString m_name;
    QString m_error;
    int m_lock = -1;
    int m_socket = -1;
    QSocketNotifier* m_notifier = nullptr;
};
