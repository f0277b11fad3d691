#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

// Runs one named public operation of an object on a thread of its own, so a
// sound can play to its end while the table goes on. The operation must be
// Q_INVOKABLE and take one qint16.
class cWorker {
public:
    // interrupt: how to make a running call return early (for the sound
    // manager, stopping the audio output).
    explicit cWorker(std::function<void()> interrupt = {});
    ~cWorker();
    cWorker(const cWorker&) = delete;
    cWorker& operator=(const cWorker&) = delete;

    // Returns at once; false when the target has no such operation.
    bool startWorkerCall(QObject* target, const char* operation, qint16 argument);
    bool isWorkerBusy() const;
    // Ends every running call and waits, two seconds at most in all, for the
    // threads; false when one of them is still running.
    bool stopWorkerCall(qint16 ignored = 0);

private:
    void reapFinished();

    std::function<void()> m_interrupt;
    mutable QMutex m_mutex;
    std::vector<std::unique_ptr<QThread>> m_threads;
};
