#pragma once

#include <QString>
#include <QtGlobal>

// What the reset dialog does with the text the player typed: either show a
// message and stay open, or store a new balance and close.
struct cResetDecision {
    bool store = false;
    QString message; // when not storing
    qint32 amount = 0;
    QString stored; // the decimal text stored, when storing
};

// Not a number: ask for one. Below zero, however far: ask for a positive
// one. Zero or more: that amount. Too large for a balance: a fresh 10000.
cResetDecision decideReset(const QString& typed);
