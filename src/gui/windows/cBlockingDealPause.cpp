#include "cBlockingDealPause.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

void cBlockingDealPause::pause(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired() && !m_stopped) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 0, 10)));
    }
    // Input that came in meanwhile was looked at and held back; the desktop's
    // queue will not offer it again until something new arrives. Wake the
    // event loop so a click made during the deal is handled now, not at the
    // player's next mouse move.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}
