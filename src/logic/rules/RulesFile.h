#pragma once

#include "cRules.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// A table's rules as a small text file a player can write, mail or keep: a
// group per bet, a line per pay, the bets a table does not offer left out.
//
//   [main]
//   Royal Flush=1000
//   ...
//   Tens or Better=1
//   [bonus]
//   Royal Flush=20000
//   ...
//   Three of a Kind=5
//   [three-card]
//   Mini Royal=50
//   ...
//   Pair=1
//   Stake=5
//
// Names are as written here; lines starting with ';' or '#' and blank lines
// are passed over, spaces around names and figures too. A group must give
// every one of its lines once, [main] is needed, and Stake is the only line a
// group may leave out (the 3 Card Bonus's stake, 5 credits unless given).
namespace RulesFile {
// Far more than any rules file: a larger one is not one.
inline constexpr qint64 kMaxBytes = 64 * 1024;

QByteArray format(const cRules& rules);
// Nothing, with a sentence naming the line at fault in problem, for text that
// is not a whole rules file with every figure within its bounds.
std::optional<cRules> parse(QByteArrayView text, QString* problem = nullptr);
// The same from a file; the sentence then names the file too.
std::optional<cRules> read(const QString& path, QString* problem = nullptr);

// The rules in one field of a line with no commas, as the hand history keeps
// them: each bet's figures joined by '.', the bets by '/', a bet the table
// does not offer as '-', the 3 Card Bonus's stake last:
//   1000.200.50.11.8.5.3.2.1/20000.2000.400.200.50.25.5/50.40.30.6.3.1/5
QByteArray compact(const cRules& rules);
// Only the text compact() writes for rules within bounds is accepted.
std::optional<cRules> parseCompact(QByteArrayView text);
} // namespace RulesFile
