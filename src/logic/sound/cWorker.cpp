#include "cWorker.h"

#include "threads/TsanHandOff.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>

namespace {
// Interrupted calls return at once; the limit is for one that cannot.
constexpr int kStopWaitMs = 2000;

// Threads of calls that would not stop, kept to the process's end: never
// destroyed, since destroying a running thread waits for it.
QMutex g_leftBehindMutex;
std::vector<std::unique_ptr<QThread>>& leftBehind() {
    static auto* threads = new std::vector<std::unique_ptr<QThread>>;
    return *threads;
}
} // namespace

cWorker::cWorker(std::function<void()> interrupt) : m_interrupt(std::move(interrupt)) {}

cWorker::~cWorker() {
    if (stopWorkerCall(0))
        return;
    // A call that would not return must not keep the program from ending
    // (destroying its thread would wait for it): leave it to the process's end.
    QMutexLocker lock(&m_mutex);
    qWarning("A sound did not stop in time; quitting without waiting for it.");
    QMutexLocker keep(&g_leftBehindMutex);
    for (auto& t : m_threads)
        leftBehind().push_back(std::move(t));
    m_threads.clear();
}

void cWorker::reapFinished() {
    std::erase_if(m_threads, [this](const std::unique_ptr<QThread>& t) {
        if (!t->isFinished())
            return false;
        // Qt saw the thread finish; ThreadSanitizer needs telling before the
        // call's captures are destroyed here.
        tsanTakeOver(this);
        return true;
    });
}

bool cWorker::startWorkerCall(QObject* target, const char* operation, qint16 argument) {
    if (!target)
        return false;
    const QByteArray signature =
        QMetaObject::normalizedSignature((QByteArray(operation) + "(qint16)").constData());
    if (target->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    const QByteArray name(operation);
    std::unique_ptr<QThread> thread(QThread::create([this, target, name, argument] {
        QMetaObject::invokeMethod(target, name.constData(), Qt::DirectConnection,
                                  Q_ARG(qint16, argument));
        tsanHandOff(this); // to whoever sees this thread finished
    }));
    QMutexLocker lock(&m_mutex);
    reapFinished();
    thread->start();
    m_threads.push_back(std::move(thread));
    return true;
}

bool cWorker::isWorkerBusy() const {
    QMutexLocker lock(&m_mutex);
    for (const auto& t : m_threads)
        if (!t->isFinished())
            return true;
    // All of them seen finished: what they did is the caller's to see now.
    tsanTakeOver(this);
    return false;
}

bool cWorker::stopWorkerCall(qint16) {
    if (m_interrupt && isWorkerBusy())
        m_interrupt();
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(kStopWaitMs); // for all of them together
    bool allStopped = true;
    for (const auto& t : m_threads)
        allStopped = t->wait(deadline) && allStopped;
    tsanTakeOver(this); // what the finished calls did is the caller's to see now
    reapFinished();
    return allStopped;
}
