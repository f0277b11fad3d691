#include "cBlockingDealPause.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

void cBlockingDealPause::pause(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 0, 10)));
    }
}
