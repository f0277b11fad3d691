#pragma once

#include "coach/CoachAction.h"

#include "cHistoryEntry.h"

#include <QByteArray>
#include <QByteArrayView>

class cFirstDecisionCache;

// The history file: plain text, UTF-8, one event per line, fields separated
// by commas, no quoting (no field ever holds a comma). Lines starting with
// '#' are comments; a new file begins with one naming the format. Every line
// starts with the version of the format it was written in, so a file that a
// newer game has appended to still reads: lines of a newer version are
// skipped and counted, never guessed at.
//
// Format 1, a settled hand (19 fields):
//   1,H,time,stake,bonus,card1,card2,card3,card4,card5,
//       choice1,best1,cost1,choice2,best2,cost2,hand,paid,balance
// for example (A♣ A♦ 7♠, then 2♥ K♥; bet 1 taken down where the coach rode)
//   1,H,2026-12-13T09:30:00.000Z,10,1,39,26,6,14,25,T,R,563/392,R,R,0,Tens or Better,40,1019
// a balance reset (4 fields):
//   1,B,2026-12-13T09:41:12.250Z,1000
// and a start with another balance than the last one recorded (4 fields: the
// window was closed without Cash Out, or the settings were edited):
//   1,S,2026-12-13T10:02:45.100Z,1000
//
//   time      UTC, ISO 8601 with milliseconds and a Z
//   stake     credits on each of the three bets
//   bonus     1 when the 1-credit bonus bet was placed, else 0
//   cardN     card indices 0..51 in the order dealt (suit * 13 + value - 1,
//             suits spades, hearts, diamonds, clubs; value 1 is the ace):
//             cards 1-3 the player's, 4 and 5 the community cards
//   choiceN   the player's choice on bet N: R (ride) or T (take down)
//   bestN     the coach's: R, T or E (either, both worth the same)
//   costN     what the choice gave away, in stakes, as an exact reduced
//             fraction "numerator/denominator" or a whole number ("0"), so
//             that costs add up exactly; its denominator divides 2352
//   hand      the hand's name as the pay table spells it
//   paid      the settlement's total in credits, stakes returned included
//   balance   the balance after the hand (or the reset)
//
// Format 2, a hand dealt by other rules than the standard ones or with the
// 3 Card Bonus placed (21 fields): format 1's fields, then
//   three     1 when the 3 Card Bonus was placed (at the rules' stake), else 0
//   rules     the rules the hand was dealt by, as RulesFile::compact() writes
//             them, e.g. 1000.200.50.11.8.5.3.2.1/-/50.40.30.6.3.1/5
// A hand of the standard game without that bet, and every reset and start,
// is still written as format 1, byte for byte; format 1 lines read as the
// standard rules. Costs, the hand's payment and the coach's choices are
// checked against the rules of the hand's own line.
//
// A line cut short (by a kill, or by a full disk half-way through a write) is
// closed by the next write with ",#cut short" and its newline, so that it can
// never be taken for a whole line, whatever was cut.
//
// The reader checks every field and the line as a whole (the hand's name is
// the name of its cards, paid is what the pay table pays for them), so a
// damaged line is skipped rather than counted wrong. A hand's net result and
// the coach's reasons are worked out from the fields rather than stored.
class cHistoryFormat {
public:
    static constexpr int kVersion = 2;
    static constexpr int kHandFields = 19;
    static constexpr int kHandFieldsWithRules = 21;
    static constexpr int kResetFields = 4;
    // Every cost's denominator divides this: 49 x 48 ways to finish a hand
    // from three cards, 48 from four.
    static constexpr qint64 kCostDenominator = 2352;

    enum class Line : quint8 { Entry, Comment, Corrupt, NewerVersion, CutShort };

    // What closes a line that was cut short, newline included.
    static constexpr QByteArrayView kCutShortMark{",#cut short\n"};

    // The comment line a new file starts with, newline included.
    // The coach's choice as the files write it: R, T or E (either).
    static const char* actionText(CoachAction action);
    static QByteArray headerLine();
    // One complete line, newline included.
    static QByteArray handLine(const cHandRecord& hand);
    static QByteArray resetLine(const cBalanceReset& reset);
    static QByteArray entryLine(const cHistoryEntry& entry);

    // line: one line without its newline. Fills entry only for Line::Entry.
    // cache: for a reader of many lines, the coach's first-decision verdicts
    // it has met.
    static Line parseLine(QByteArrayView line, cHistoryEntry& entry,
                          cFirstDecisionCache* cache = nullptr);
};
