#pragma once

#include <QDateTime>
#include <QtGlobal>

// The player set the balance to an amount of their own. Kept in the history
// as an event of its own, so that it reads as a step rather than a win or a
// loss.
struct cBalanceReset {
    QDateTime time; // UTC
    qint32 balance = 0;
};
