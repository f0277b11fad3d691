#pragma once

#include "cAdvice.h"
#include "cCoachSettings.h"
#include "cHandRecord.h"

#include <QString>
#include <QStringList>
#include <optional>

// Every text of the Coach window's advice, for one decision at one stake.
struct cAdviceTexts {
    QString situation; // "First decision, on bet 1 · A♠ 10♥ 7♦ · 5 credits a bet"
    QString ride;      // "+1887/1176 of a stake = +8.02 credits"
    QString takeDown;
    QString best; // RIDE, TAKE DOWN or EITHER
    QString cost; // "riding 0.30 credits (71/1176 of a stake)"
    QString reason;
    QString line; // the table strip's line
};

// The warning before a costly decision: the question and its three answers,
// in the order of Answer.
struct cMistakeQuestion {
    enum Answer { Anyway, Better, Back };
    QString question;
    QStringList answers;
};

// What the coach says, in the words the table's strip, the Coach window and
// the warning before a mistake use. Pure text, so every wording is tested
// without a window.
class cCoachPresenter {
public:
    // The strip in the table's footer; empty when it shows nothing. asked:
    // the player pressed F1 for the decision on the table.
    static QString stripText(cCoachSettings::Mode mode, bool asked,
                             const std::optional<cAdvice>& advice,
                             const std::optional<cHandRecord>& lastHand, bool dealing,
                             qint16 stake);
    static cAdviceTexts adviceTexts(const cAdvice& advice, qint16 stake);
    // The Coach window's line about the hand on the table.
    static QString tableHandText(const std::optional<cAdvice>& advice, bool handOver);
    static cMistakeQuestion mistakeQuestion(const cAdvice& advice, Decision chosen, qint16 stake);
    // The visible cards, "A♠ 10♥ 7♦".
    static QString cardsText(const cAdvice& advice);
};
