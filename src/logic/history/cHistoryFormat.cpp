#include "cHistoryFormat.h"

#include "cFirstDecisionCache.h"
#include "cards/cFastEvaluator.h"
#include "coach/cCoach.h"
#include "rules/RulesFile.h"

#include <algorithm>

#include <limits>

namespace {
constexpr char kHand = 'H';
constexpr char kReset = 'B';
constexpr char kStart = 'S';

// Digits only, with a leading minus where negatives are allowed: the
// library's number parsing also takes spaces and plus signs, which this
// program never writes.
bool parseInteger(QByteArrayView text, qint64 min, qint64 max, qint64& value) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative)
        ++i;
    if (i == text.size() || text.size() - i > 18)
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return value >= min && value <= max;
}

template <typename T> bool parseNumber(QByteArrayView text, qint64 min, qint64 max, T& out) {
    qint64 v = 0;
    if (!parseInteger(text, min, max, v))
        return false;
    out = T(v);
    return true;
}

int digits(QByteArrayView text, qsizetype at, qsizetype count) {
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Exactly the form written: 2026-12-13T09:30:00.000Z. Hand-made because the
// library's ISO parser takes many other forms and is several times slower,
// which shows when a long history is opened.
bool parseTime(QByteArrayView text, QDateTime& time) {
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return false;
    const std::array<int, 7> parts{digits(text, 0, 4),  digits(text, 5, 2),  digits(text, 8, 2),
                                   digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2),
                                   digits(text, 20, 3)};
    // A damaged digit must not pass as a negative year, which QDate takes.
    if (std::any_of(parts.begin(), parts.end(), [](int part) { return part < 0; }))
        return false;
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime clock(parts[3], parts[4], parts[5], parts[6]);
    if (!date.isValid() || !clock.isValid())
        return false;
    time = QDateTime(date, clock, Qt::UTC);
    return true;
}

QByteArray timeText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

bool parseChoice(QByteArrayView text, Decision& choice) {
    if (text == "R")
        choice = Decision::Ride;
    else if (text == "T")
        choice = Decision::TakeDown;
    else
        return false;
    return true;
}

bool parseAction(QByteArrayView text, CoachAction& action) {
    if (text == "R")
        action = CoachAction::Ride;
    else if (text == "T")
        action = CoachAction::TakeDown;
    else if (text == "E")
        action = CoachAction::Either;
    else
        return false;
    return true;
}

const char* choiceText(Decision choice) {
    return choice == Decision::Ride ? "R" : "T";
}

// A reduced fraction whose denominator divides the completion count, from
// zero up to the largest win a decision can decide (the rules' best pay, a
// royal flush's 1000 stakes as a rule, and the stake itself).
bool parseCost(QByteArrayView text, const cRules& rules, cFraction& cost) {
    const qint64 most = qint64(*std::max_element(rules.main.begin(), rules.main.end())) + 1;
    const qsizetype slash = text.indexOf('/');
    qint64 numerator = 0, denominator = 1;
    if (slash < 0) {
        if (!parseInteger(text, 0, most, numerator))
            return false;
    } else if (!parseInteger(text.first(slash), 1, most * cHistoryFormat::kCostDenominator,
                             numerator) ||
               !parseInteger(text.sliced(slash + 1), 2, cHistoryFormat::kCostDenominator,
                             denominator) ||
               cHistoryFormat::kCostDenominator % denominator != 0 ||
               numerator > most * denominator) {
        return false;
    }
    cost = cFraction(numerator, denominator);
    return cost.reduced().denominator() == denominator;
}

// The coach's choice and the cost are what the coach makes of these cards
// (bet 1's choice decides what is at stake on bet 2): a line claiming another
// would move the statistics' luck and the review by what it claims.
bool judgedAsTheCoachJudges(const cHandRecord& hand, int decision, cFirstDecisionCache* cache) {
    const cJudgedDecision& d = hand.decisions[std::size_t(decision)];
    cFirstDecisionCache::cVerdict verdict;
    if (decision == 0 && cache) {
        verdict = cache->verdict(hand.cards, hand.rules);
    } else {
        const cAdvice advice =
            cCoach::advise(std::span(hand.cards).first(std::size_t(3 + decision)),
                           hand.decisions[0].choice == Decision::Ride, hand.dealtBy());
        verdict = {advice.best, advice.cost()};
    }
    const bool other = againstTheCoach(verdict.best, d.choice);
    return d.best == verdict.best && d.cost == (other ? verdict.cost : cFraction());
}

// The fields a format 2 line adds: whether the 3 Card Bonus was placed and
// the rules the hand was dealt by.
bool parseRules(QByteArrayView threeCard, QByteArrayView rulesText, cHandRecord& hand) {
    const std::optional<cRules> rules = RulesFile::parseCompact(rulesText);
    if (!rules || (threeCard != "0" && threeCard != "1"))
        return false;
    hand.threeCardPlaced = threeCard == "1";
    // A file may name any number of tables; past what the book keeps for
    // files, a line of yet another is skipped rather than read.
    const std::optional<cRulesBook::Id> id =
        cRulesBook::tryIdOf(*rules, cRulesBook::kKeptForTheTable);
    if (!id)
        return false;
    hand.rules = *id;
    return !hand.threeCardPlaced || rules->threeCard.has_value();
}

bool parseHand(const std::array<QByteArrayView, cHistoryFormat::kHandFieldsWithRules>& f,
               qsizetype count, cHandRecord& hand, cFirstDecisionCache* cache) {
    if (count == cHistoryFormat::kHandFieldsWithRules && !parseRules(f[19], f[20], hand))
        return false;
    if (!parseTime(f[2], hand.time) ||
        !parseNumber(f[3], cTable::kMinBet, cTable::kMaxBet, hand.stake) ||
        hand.stake % cTable::kBetStep != 0 || (f[4] != "0" && f[4] != "1"))
        return false;
    hand.bonusPlaced = f[4] == "1";
    for (int i = 0; i < kHandSize; ++i) {
        qint16& c = hand.cards[std::size_t(i)];
        if (!parseNumber(f[5 + i], 0, kDeckSize - 1, c))
            return false;
        for (int j = 0; j < i; ++j)
            if (hand.cards[std::size_t(j)] == c)
                return false;
    }
    for (int d = 0; d < 2; ++d) {
        cJudgedDecision& judged = hand.decisions[std::size_t(d)];
        if (!parseChoice(f[10 + 3 * d], judged.choice) ||
            !parseAction(f[11 + 3 * d], judged.best) ||
            !parseCost(f[12 + 3 * d], hand.dealtBy(), judged.cost) ||
            !judgedAsTheCoachJudges(hand, d, cache))
            return false;
        judged.reason = cReason::of(std::span(hand.cards).first(std::size_t(3 + d)));
    }
    const auto& c = hand.cards;
    if (!handRankOf(QString::fromLatin1(f[16]), hand.rank) ||
        cFastEvaluator::rank(c[0], c[1], c[2], c[3], c[4]) != hand.rank)
        return false;
    const cHandResult result = hand.result();
    if (!parseNumber(f[17], 0, std::numeric_limits<qint64>::max(), hand.paid) ||
        hand.paid != result.paid ||
        !parseNumber(f[18], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                     hand.balanceAfter))
        return false;
    hand.net = result.net;
    return true;
}
} // namespace

const char* cHistoryFormat::actionText(CoachAction action) {
    switch (action) {
    case CoachAction::Ride:
        return "R";
    case CoachAction::TakeDown:
        return "T";
    case CoachAction::Either:
        break;
    }
    return "E";
}

QByteArray cHistoryFormat::headerLine() {
    return QByteArrayLiteral("# vorlax-let-it-ride history, format 1: "
                             "1,H,time,stake,bonus,card1,card2,card3,card4,card5,"
                             "choice1,best1,cost1,choice2,best2,cost2,hand,paid,balance "
                             "| 1,B,time,balance\n");
}

QByteArray cHistoryFormat::handLine(const cHandRecord& hand) {
    // A hand of the standard game is written as format 1 always, so that a
    // player who never changes the rules keeps a file any earlier game reads.
    const bool withRules = hand.rules != cRulesBook::kStandard || hand.threeCardPlaced;
    QByteArray line = QByteArray::number(withRules ? kVersion : 1) + ",H," + timeText(hand.time) +
                      ',' + QByteArray::number(hand.stake) + ',' + (hand.bonusPlaced ? "1" : "0");
    for (const qint16 c : hand.cards)
        line += ',' + QByteArray::number(c);
    for (const cJudgedDecision& d : hand.decisions)
        line += QByteArray(",") + choiceText(d.choice) + ',' + actionText(d.best) + ',' +
                d.cost.toString().toLatin1();
    const QLatin1StringView name = handRankName(hand.rank);
    line += ',' + QByteArray(name.data(), name.size()) + ',' + QByteArray::number(hand.paid) + ',' +
            QByteArray::number(hand.balanceAfter);
    if (withRules)
        line += QByteArray(",") + (hand.threeCardPlaced ? "1" : "0") + ',' +
                RulesFile::compact(hand.dealtBy());
    return line + '\n';
}

QByteArray cHistoryFormat::resetLine(const cBalanceReset& reset) {
    const char kind = reset.cause == cBalanceReset::Cause::Start ? kStart : kReset;
    return QByteArrayLiteral("1,") + kind + ',' + timeText(reset.time) + ',' +
           QByteArray::number(reset.balance) + '\n';
}

QByteArray cHistoryFormat::entryLine(const cHistoryEntry& entry) {
    if (const auto* hand = std::get_if<cHandRecord>(&entry))
        return handLine(*hand);
    return resetLine(std::get<cBalanceReset>(entry));
}

cHistoryFormat::Line cHistoryFormat::parseLine(QByteArrayView line, cHistoryEntry& entry,
                                               cFirstDecisionCache* cache) {
    if (line.startsWith('#'))
        return Line::Comment;
    if (line.endsWith(kCutShortMark.chopped(1)))
        return Line::CutShort;
    // The version first: a newer one may have any fields at all.
    qint64 version = 0;
    const qsizetype comma = line.indexOf(',');
    if (!parseInteger(comma < 0 ? line : line.first(comma), 1, std::numeric_limits<qint32>::max(),
                      version))
        return Line::Corrupt;
    if (version > kVersion)
        return Line::NewerVersion;
    std::array<QByteArrayView, kHandFieldsWithRules> f{};
    qsizetype count = 0, start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ',')
            continue;
        if (count == kHandFieldsWithRules)
            return Line::Corrupt;
        f[std::size_t(count++)] = line.sliced(start, i - start);
        start = i + 1;
    }
    if (count == kResetFields && f[1].size() == 1 && (f[1][0] == kReset || f[1][0] == kStart)) {
        cBalanceReset reset;
        reset.cause = f[1][0] == kStart ? cBalanceReset::Cause::Start : cBalanceReset::Cause::Reset;
        if (!parseTime(f[2], reset.time) ||
            !parseNumber(f[3], std::numeric_limits<qint32>::min(),
                         std::numeric_limits<qint32>::max(), reset.balance))
            return Line::Corrupt;
        entry = reset;
        return Line::Entry;
    }
    const qsizetype handFields = version == 1 ? kHandFields : kHandFieldsWithRules;
    if (count == handFields && f[1].size() == 1 && f[1][0] == kHand) {
        cHandRecord hand;
        if (!parseHand(f, count, hand, cache))
            return Line::Corrupt;
        entry = std::move(hand);
        return Line::Entry;
    }
    return Line::Corrupt;
}
