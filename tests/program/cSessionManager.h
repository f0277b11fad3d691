#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

// A desktop session's manager, as far as ending a session goes: programs
// started with SESSION_MANAGER set to address() register with it, and
// endSession() logs out as a desktop does, asking each to save itself for
// a shutdown and then telling it to die (the X session management protocol,
// which Qt speaks for every program on X11). It runs on a thread of its own,
// because a program registers while its QApplication is being made and waits
// for the answer.
class cSessionManager {
public:
    cSessionManager();
    ~cSessionManager();
    cSessionManager(const cSessionManager&) = delete;
    cSessionManager& operator=(const cSessionManager&) = delete;

    bool isListening() const { return !m_address.isEmpty(); }
    QString error() const { return m_error; }
    // The value for SESSION_MANAGER.
    QString address() const { return m_address; }

    // Waits until a program has registered; false after the guard timeout.
    bool waitForClient(int guardMs = 60000) const;
    // Asks the registered program to save itself for a shutdown and, once it
    // has, to die. False when it never answered the save (guard timeout).
    bool endSession(int guardMs = 60000);

    // Called from the protocol's callbacks, on the manager's thread.
    struct cState;

private:
    void run();

    std::unique_ptr<cState> m_state;
    QString m_address;
    QString m_error;
    std::thread m_thread;
};
