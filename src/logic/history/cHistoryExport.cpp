/*
 * Turns a list of history entries into a CSV file for a spreadsheet. csv writes the header from
 * kColumns, then one row per entry: handRow for a hand, resetRow for a balance reset. Every field
 * passes through csvField. Rows end in CR LF, and the text is encoded as UTF-8 behind a byte order
 * mark. choiceText and actionText spell out the decision letters in words.
 */
#include "cHistoryExport.h"

#include "bankroll/MoneyText.h"
#include "coach/CardText.h"
#include "coach/cAdvice.h"

namespace {
// The header row. Every row must have this many fields in this order so that the columns line up.
const QStringList kColumns{
    QStringLiteral("Time (UTC)"),
    QStringLiteral("Event"),
    QStringLiteral("Stake"),
    QStringLiteral("Bonus bet"),
    QStringLiteral("Card 1"),
    QStringLiteral("Card 2"),
    QStringLiteral("Card 3"),
    QStringLiteral("Card 4"),
    QStringLiteral("Card 5"),
    QStringLiteral("Bet 1"),
    QStringLiteral("Coach on bet 1"),
    QStringLiteral("Cost of bet 1 (credits)"),
    QStringLiteral("Reason on bet 1"),
    QStringLiteral("Bet 2"),
    QStringLiteral("Coach on bet 2"),
    QStringLiteral("Cost of bet 2 (credits)"),
    QStringLiteral("Reason on bet 2"),
    QStringLiteral("Hand"),
    QStringLiteral("Paid"),
    QStringLiteral("Net"),
    QStringLiteral("Balance"),
};

// Converts to UTC before formatting so that the header's "Time (UTC)" holds whatever zone the
// record's time carries.
QString timeText(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Starts with four fields, then adds one per card and four per decision, then four closing fields.
// With the header's two bets this comes to the header's 21 columns.
QStringList handRow(const cHandRecord& hand) {
    QStringList row{timeText(hand.time), QStringLiteral("Hand"), QString::number(hand.stake),
                    hand.bonusPlaced ? QStringLiteral("yes") : QStringLiteral("no")};
    for (const qint16 c : hand.cards)
        row << cardText(c);
    // The cost is kept in stakes, so it is turned into credits at this hand's own stake for the
    // "(credits)" columns.
    for (const cJudgedDecision& d : hand.decisions)
        row << cHistoryExport::choiceText(d.choice) << cHistoryExport::actionText(d.best)
            << centsText(creditCents(d.cost, hand.stake)) << d.reason.text();
    row << QString(handRankName(hand.rank)) << QString::number(hand.paid)
        << QString::number(hand.net) << QString::number(hand.balanceAfter);
    return row;
}

// A reset fills only its time, its kind and its balance. The columns between are padded empty so
// the balance lands under "Balance": two fields, padded to 20, then the balance as the 21st.
QStringList resetRow(const cBalanceReset& reset) {
    QStringList row{timeText(reset.time), reset.cause == cBalanceReset::Cause::Start
                                              ? QStringLiteral("Balance at start")
                                              : QStringLiteral("Balance reset")};
    while (row.size() < kColumns.size() - 1)
        row << QString();
    row << QString::number(reset.balance);
    return row;
}
} // namespace

QString cHistoryExport::choiceText(Decision choice) {
    return choice == Decision::Ride ? QStringLiteral("Ride") : QStringLiteral("Take down");
}

// Either breaks out to the return after the switch, so any value not listed also reads "Either".
QString cHistoryExport::actionText(CoachAction action) {
    switch (action) {
    case CoachAction::Ride:
        return QStringLiteral("Ride");
    case CoachAction::TakeDown:
        return QStringLiteral("Take down");
    case CoachAction::Either:
        break;
    }
    return QStringLiteral("Either");
}

// A field is quoted only when it holds a comma, a quote or a line break. Each quote inside is
// doubled, so 5"x becomes "5""x" and a,b becomes "a,b"; other text passes unchanged.
QString cHistoryExport::csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray cHistoryExport::csv(std::span<const cHistoryEntry> entries) {
    QString text;
    auto addRow = [&text](const QStringList& row) {
        QStringList fields;
        for (const QString& field : row)
            fields << csvField(field);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    addRow(kColumns);
    for (const cHistoryEntry& entry : entries) {
        if (const auto* hand = std::get_if<cHandRecord>(&entry))
            addRow(handRow(*hand));
        else
            addRow(resetRow(std::get<cBalanceReset>(entry)));
    }
    // The byte order mark goes in front of the UTF-8 text.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
