#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>
#include <array>

// The one pay table of the game. The printed tables on the felt are drawn from
// these same rows, so a change here changes what is paid and what is shown.
struct cPayRow {
    QLatin1StringView handName;
    qint32 multiplier; // main bets pay this many to one
    qint16 bonus;      // the 1-credit side bet pays this many credits
};

class cPayTable {
public:
    // In the order the lookup compares names; "Nothing" and any unknown name
    // fall through to a row paying nothing.
    static const std::array<cPayRow, 9>& rows();

    // The win on one bet, without the returned stake. Wider than 16 bits on
    // purpose: a Royal Flush on a bet of 100 wins 100000.
    // Always overwrites bonusWin with the row's bonus amount (0 when none).
    static qint32 getPayout(const QString& handName, qint16 bet, qint16& bonusWin);
};
