/*
 * Writes and reads a table's rules in two forms: the text file of groups and Name=figure lines,
 * and the compact one-field form of the hand history. parse() reads the text line by line into a
 * map of groups, each with a figure slot and a given flag per line name. It then checks that
 * [main] is present and that every group gave all its lines, copies the figures into cRules and
 * lets cRules::problem() judge their bounds. parseCompact() accepts a text only if compact() of
 * its rules gives back the very same bytes.
 */
#include "RulesFile.h"

#include "files/RegularFile.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <map>
#include <span>
#include <vector>

namespace {
const QString kMain = QStringLiteral("main");
const QString kBonus = QStringLiteral("bonus");
const QString kThreeCard = QStringLiteral("three-card");
const QString kStake = QStringLiteral("Stake");

// The names of a group's lines, in the order of its figures.
QStringList lineNames(const QString& group) {
    QStringList names;
    if (group == kThreeCard) {
        for (int i = 0; i < cRules::kThreeCardLines; ++i)
            names << QString(kThreeCardRankNames[std::size_t(i)]);
        return names;
    }
    // The pay lines of [main] and [bonus] are named after HandRank values counted up from 0, so a
    // figure's position is its rank.
    const int lines = group == kMain ? cRules::kMainLines : cRules::kBonusLines;
    for (int i = 0; i < lines; ++i)
        names << QString(handRankName(HandRank(i)));
    return names;
}

void formatGroup(QByteArray& text, const QString& group, std::span<const qint32> figures) {
    text += '[' + group.toUtf8() + "]\n";
    const QStringList names = lineNames(group);
    // Each line is Name=figure with the figure in decimal, ending in a newline, as parse() reads
    // it back.
    for (std::size_t i = 0; i < figures.size(); ++i)
        text += names[qsizetype(i)].toUtf8() + '=' + QByteArray::number(figures[i]) + '\n';
}

// A whole number of at most nine digits, nothing else.
bool parseFigure(const QString& text, qint32& value) {
    // Nine digits at most keep v within qint32, since 999,999,999 is under 2,147,483,647; signs
    // and spaces fail the digit test below.
    if (text.isEmpty() || text.size() > 9)
        return false;
    qint32 v = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    value = v;
    return true;
}

struct cGroupRead {
    std::vector<qint32> figures;
    std::vector<bool> given;
    std::optional<qint32> stake;
};
} // namespace

QByteArray RulesFile::format(const cRules& rules) {
    QByteArray text;
    formatGroup(text, kMain, rules.main);
    if (rules.bonus)
        formatGroup(text, kBonus, *rules.bonus);
    if (rules.threeCard) {
        formatGroup(text, kThreeCard, *rules.threeCard);
        text += kStake.toUtf8() + '=' + QByteArray::number(rules.threeCardStake) + '\n';
    }
    return text;
}

std::optional<cRules> RulesFile::parse(QByteArrayView text, QString* problem) {
    const auto fail = [problem](int line, const QString& why) -> std::optional<cRules> {
        if (problem)
            *problem = line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(why) : why;
        return std::nullopt;
    };
    const QString all = QString::fromUtf8(text);
    // Invalid UTF-8 shows up as a replacement character after decoding, and a NUL byte marks
    // binary data; either way the text is refused before any line is looked at.
    if (all.contains(QChar::ReplacementCharacter) || text.contains('\0'))
        return fail(0, QStringLiteral("This is not a text file of rules."));
    std::map<QString, cGroupRead> groups;
    QString group;
    int number = 0;
    for (QString line : all.split(QLatin1Char('\n'))) {
        ++number;
        line = line.trimmed();
        // A byte-order mark is dropped only on the first line, where an editor may have put it.
        if (number == 1 && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return fail(number, QStringLiteral("a group's name ends with ']'."));
            // For example "[ main ]" gives main: the brackets are cut off and what lies inside is
            // trimmed.
            group = line.mid(1, line.size() - 2).trimmed();
            if (group != kMain && group != kBonus && group != kThreeCard)
                return fail(number, QStringLiteral("there is no group [%1]: the groups are "
                                                   "[main], [bonus] and [three-card].")
                                        .arg(group));
            if (groups.count(group))
                return fail(number, QStringLiteral("[%1] is given twice.").arg(group));
            // Each group read gets a figure and a given flag per line name, all zero and false, so
            // a missing line is found after the loop.
            const qsizetype lines = lineNames(group).size();
            groups[group] = {std::vector<qint32>(std::size_t(lines)),
                             std::vector<bool>(std::size_t(lines)), std::nullopt};
            continue;
        }
        // group stays empty until the first header, so any Name=figure line before one fails here.
        if (group.isEmpty())
            return fail(number, QStringLiteral("a pay comes before any group."));
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return fail(number, QStringLiteral("a line reads Name=figure."));
        const QString name = line.left(equals).trimmed();
        const QString figureText = line.mid(equals + 1).trimmed();
        qint32 figure = 0;
        if (!parseFigure(figureText, figure))
            return fail(number,
                        QStringLiteral("%1 is not a whole number of credits.")
                            .arg(figureText.isEmpty() ? QStringLiteral("Nothing")
                                                      : QStringLiteral("\"%1\"").arg(figureText)));
        // The [] lookup finds the entry made at the group's header, which is always in the map by
        // now.
        cGroupRead& read = groups[group];
        // Stake is allowed only in [three-card] and is kept apart from the pay lines, so leaving
        // it out is never a missing line.
        if (group == kThreeCard && name == kStake) {
            if (read.stake)
                return fail(number, QStringLiteral("Stake is given twice."));
            read.stake = figure;
            continue;
        }
        const qsizetype at = lineNames(group).indexOf(name);
        if (at < 0)
            return fail(number, QStringLiteral("[%1] has no line \"%2\"; its lines are %3.")
                                    .arg(group, name, lineNames(group).join(QStringLiteral(", "))));
        if (read.given[std::size_t(at)])
            return fail(number, QStringLiteral("%1 is given twice.").arg(name));
        read.given[std::size_t(at)] = true;
        read.figures[std::size_t(at)] = figure;
    }
    if (!groups.count(kMain))
        return fail(0, QStringLiteral("The rules have no [main] group: the main bets' pay table "
                                      "is needed."));
    // std::map visits groups in name order, so when several lack a line, the one reported is from
    // the group whose name sorts first.
    for (const auto& [name, read] : groups)
        for (std::size_t i = 0; i < read.given.size(); ++i)
            if (!read.given[i])
                return fail(0, QStringLiteral("[%1] has no line for %2.")
                                   .arg(name, lineNames(name)[qsizetype(i)]));
    cRules rules;
    std::copy(groups[kMain].figures.begin(), groups[kMain].figures.end(), rules.main.begin());
    if (groups.count(kBonus)) {
        rules.bonus.emplace();
        std::copy(groups[kBonus].figures.begin(), groups[kBonus].figures.end(),
                  rules.bonus->begin());
    }
    if (groups.count(kThreeCard)) {
        const cGroupRead& read = groups[kThreeCard];
        rules.threeCard.emplace();
        std::copy(read.figures.begin(), read.figures.end(), rules.threeCard->begin());
        // Without a Stake line, threeCardStake keeps cRules's own default.
        if (read.stake) {
            if (*read.stake < cRules::kMinThreeCardStake ||
                *read.stake > cRules::kMaxThreeCardStake)
                return fail(0, QStringLiteral("The 3 Card Bonus's stake is %1: it must be a whole "
                                              "number from %2 to %3.")
                                   .arg(*read.stake)
                                   .arg(cRules::kMinThreeCardStake)
                                   .arg(cRules::kMaxThreeCardStake));
            rules.threeCardStake = qint16(*read.stake);
        }
    }
    // The pay figures' bounds are left to cRules::problem(); only the stake's range is checked
    // above.
    if (const QString why = rules.problem(); !why.isEmpty())
        return fail(0, why);
    return rules;
}

std::optional<cRules> RulesFile::read(const QString& path, QString* problem) {
    QString why;
    const std::optional<QByteArray> text = readRegularFile(path, kMaxBytes, &why);
    if (!text) {
        if (problem)
            *problem = QStringLiteral("The rules could not be read: %1.").arg(why);
        return std::nullopt;
    }
    // why is reused: after a read failure it holds the reading problem, and after a parse failure
    // the parse problem, which is placed after the file's path.
    const std::optional<cRules> rules = parse(*text, &why);
    if (!rules && problem)
        *problem = QStringLiteral("%1 holds no rules the table can deal by. %2")
                       .arg(QDir::toNativeSeparators(path), why);
    return rules;
}

namespace {
QByteArray joined(std::span<const qint32> figures) {
    QByteArray text;
    for (const qint32 figure : figures)
        text += (text.isEmpty() ? "" : ".") + QByteArray::number(figure);
    return text;
}

template <std::size_t N> bool parseFigures(QByteArrayView text, std::array<qint32, N>& figures) {
    const QList<QByteArray> parts = text.toByteArray().split('.');
    // The count of parts must equal N exactly, so a bet with one figure too few or too many is
    // refused.
    if (parts.size() != qsizetype(N))
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (parts[qsizetype(i)].isEmpty() || parts[qsizetype(i)].size() > 9)
            return false;
        bool ok = false;
        figures[i] = qint32(parts[qsizetype(i)].toInt(&ok));
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

QByteArray RulesFile::compact(const cRules& rules) {
    return joined(rules.main) + '/' + (rules.bonus ? joined(*rules.bonus) : "-") + '/' +
           (rules.threeCard ? joined(*rules.threeCard) : "-") + '/' +
           QByteArray::number(rules.threeCardStake);
}

std::optional<cRules> RulesFile::parseCompact(QByteArrayView text) {
    const QList<QByteArray> bets = text.toByteArray().split('/');
    // Four fields, main/bonus/three-card/stake; a stake of more than three characters is refused
    // before it is converted.
    if (bets.size() != 4 || bets[3].isEmpty() || bets[3].size() > 3)
        return std::nullopt;
    cRules rules;
    if (!parseFigures(bets[0], rules.main))
        return std::nullopt;
    if (bets[1] != "-") {
        rules.bonus.emplace();
        if (!parseFigures(bets[1], *rules.bonus))
            return std::nullopt;
    }
    if (bets[2] != "-") {
        rules.threeCard.emplace();
        if (!parseFigures(bets[2], *rules.threeCard))
            return std::nullopt;
    }
    bool ok = false;
    rules.threeCardStake = qint16(bets[3].toInt(&ok));
    // One spelling per rules: no signs, leading zeros or spaces slip through.
    if (!ok || !rules.problem().isEmpty() || compact(rules) != text ||
        (!rules.threeCard && rules.threeCardStake != cRules::kDefaultThreeCardStake))
        return std::nullopt;
    return rules;
}
