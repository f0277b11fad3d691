#pragma once

#include <QString>
#include <QtGlobal>

// Money as text, in hundredths of a credit. Every screen, line and file that
// shows credits goes through these two, so they only differ in dress.

// "-0.30", "7.18", "1234.05": plain, for files and the coach's sentences.
QString centsText(qint64 cents);

// "+1,234.56 credits", "−0.30 credits": grouped, with a minus sign as wide as
// the plus, and a plus only when withSign; for the statistics.
QString creditsText(qint64 cents, bool withSign);
