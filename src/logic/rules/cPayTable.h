#pragma once

#include "cRules.h"

#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>
#include <array>

// A pay table as the felt prints it and the table's settlement looks it up by
// hand name: the rows of a table's rules (the standard ones unless given).
struct cPayRow {
    QLatin1StringView handName;
    qint32 multiplier; // main bets pay this many to one
    qint32 bonus;      // the 1-credit side bet pays this many credits
};

class cPayTable {
public:
    // In the order the lookup compares names; "Nothing" and any unknown name
    // fall through to a row paying nothing.
    static std::array<cPayRow, cRules::kMainLines> rows(const cRules& rules = cRules::standard());

    // The win on one bet, without the returned stake, under the standard
    // rules. Wider than 16 bits on purpose: a Royal Flush on a bet of 100
    // wins 100000. Always overwrites bonusWin with the row's bonus amount
    // (0 when none).
    static qint32 getPayout(const QString& handName, qint16 bet, qint16& bonusWin);
};
