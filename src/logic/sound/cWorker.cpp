#include "cWorker.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace {
constexpr int kStopWaitMs = 5000;
}

cWorker::cWorker(std::function<void()> interrupt) : m_interrupt(std::move(interrupt)) {}

cWorker::~cWorker() {
    stopWorkerCall(0);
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
    bool allStopped = true;
    for (const auto& t : m_threads)
        allStopped = t->wait(kStopWaitMs) && allStopped;
    reapFinished();
    return allStopped;
}
