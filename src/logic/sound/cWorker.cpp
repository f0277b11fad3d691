#include "cWorker.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>

namespace {
// Interrupted calls return at once; the limit is for one that cannot.
constexpr int kStopWaitMs = 2000;
} // namespace

cWorker::cWorker(std::function<void()> interrupt) : m_interrupt(std::move(interrupt)) {}

cWorker::~cWorker() {
    if (stopWorkerCall(0))
        return;
    // A call that would not return must not take the program down with it
    // (destroying a running thread aborts): leave it to the process's end.
    QMutexLocker lock(&m_mutex);
    qWarning("A sound did not stop in time; quitting without waiting for it.");
    for (auto& t : m_threads)
        (void)t.release();
    m_threads.clear();
}

void cWorker::reapFinished() {
    std::erase_if(m_threads, [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
}

bool cWorker::startWorkerCall(QObject* target, const char* operation, qint16 argument) {
    if (!target)
        return false;
    const QByteArray signature =
        QMetaObject::normalizedSignature((QByteArray(operation) + "(qint16)").constData());
    if (target->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    const QByteArray name(operation);
    std::unique_ptr<QThread> thread(QThread::create([target, name, argument] {
        QMetaObject::invokeMethod(target, name.constData(), Qt::DirectConnection,
                                  Q_ARG(qint16, argument));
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
    reapFinished();
    return allStopped;
}
