/*
 * Builds the how-to-play page as one HTML string and shows it in a read-only text browser with a
 * single Close button. The static page() makes the text without needing a window. It joins fixed
 * prose, the stake bounds and starting credits from cTable, two pay tables built from
 * cPayTable::rows(), a list of keys, and the player's file paths. The constructor lays out the
 * browser and the button box and loads page(files) once, so later changes to the rows or paths do
 * not reach an open window.
 */
#include "frmHowToPlay.h"

#include "rules/cPayTable.h"
#include "table/cTable.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// Hand names and file paths pass through here before going into the markup, so a < or & in them
// shows as itself instead of opening a tag.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Builds both tables in one pass over cPayTable::rows(). Every row goes into the main table as its
// multiplier to 1, but only rows with a positive bonus go into the side-bet table. A row with
// bonus 0 therefore appears in the first table alone.
QString payTables() {
    QString main = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
    // Both tables start from the same opening tag, so they share cell spacing and padding.
    QString bonus = main;
    for (const cPayRow& row : cPayTable::rows()) {
        const QString name = escaped(QString(row.handName));
        // The chained arg calls fill %1 with the escaped name and then %2 with the multiplier; a
        // multiplier of 3 reads "3 to 1".
        main += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2 to 1</td></tr>")
                    .arg(name)
                    .arg(row.multiplier);
        if (row.bonus > 0)
            bonus += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2 credits</td></tr>")
                         .arg(name)
                         .arg(row.bonus);
    }
    main += QStringLiteral("</table>");
    bonus += QStringLiteral("</table>");
    // The two-argument arg fills %1 and %2 in a single pass. Markup inside either finished table
    // is then never scanned again for placeholders.
    return QStringLiteral(
               "<h2>What is paid</h2>"
               "<p>Each bet still standing at the end is paid at these odds, and you get it "
               "back besides. Any hand not listed loses.</p>%1"
               "<h3>The $1 side bet</h3>"
               "<p>Paid on your final hand whatever you did with your three bets:</p>%2")
        .arg(main, bonus);
}

// One two-column row with the key in bold. Neither argument is escaped; every caller below passes
// fixed literals.
QString keyRow(const QString& key, const QString& what) {
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(key, what);
}
} // namespace

// Assembles the page in reading order: rules, pay tables, keys, coach, statistics and files. %2
// appears twice in the opening text, and the second arg call fills both with kMaxBet.
QString frmHowToPlay::page(const Files& files) {
    QString html =
        QStringLiteral(
            "<h1>How to play</h1>"
            "<p>You play against the cards alone: there is no dealer's hand to beat. Your "
            "five-card "
            "hand is your three cards and the two community cards in the middle of the table.</p>"
            "<ol>"
            "<li>Choose your stake with <b>+ +</b> and <b>-- --</b>: from %1 to %2 credits, the "
            "same on "
            "each of your three bets. Tick the box for the $1 side bet if you want it.</li>"
            "<li>Press <b>Deal</b>. Three bets go on the table and you get three cards; the two "
            "community cards lie face down.</li>"
            "<li>First decision: <b>Take Down Bet</b> gives you bet 1 back, <b>Let It Ride!</b> "
            "leaves it on the table. The first community card is turned.</li>"
            "<li>Second decision, the same for bet 2. The last community card is turned.</li>"
            "<li>Bet 3 always plays. Every bet still on the table is paid if your hand is a pair "
            "of "
            "tens or better, and lost otherwise.</li>"
            "</ol>"
            "<p><b>Max Bet</b> puts %2 credits on each bet and deals at once. <b>Cash Out</b> "
            "saves "
            "your balance and leaves; closing the window any other way does not save it.</p>")
            .arg(cTable::kMinBet)
            .arg(cTable::kMaxBet);
    html += payTables();
    html += QStringLiteral("<h2>Keys</h2><table cellspacing=\"0\" cellpadding=\"3\">");
    html += keyRow(QStringLiteral("Alt+D"), QStringLiteral("Deal"));
    html += keyRow(QStringLiteral("Alt+M"), QStringLiteral("Max Bet: the highest stake, and deal"));
    html += keyRow(QStringLiteral("Alt+T"), QStringLiteral("Take Down Bet"));
    html += keyRow(QStringLiteral("Alt+L"), QStringLiteral("Let It Ride!"));
    html += keyRow(QStringLiteral("Alt+R"), QStringLiteral("Reset Balance"));
    html += keyRow(QStringLiteral("Alt+C"), QStringLiteral("Cash Out: save and leave"));
    html += keyRow(QStringLiteral("Alt+A"), QStringLiteral("About"));
    html += keyRow(QStringLiteral("Tab, Space"),
                   QStringLiteral("Move between the controls; press the one that has the focus"));
    html += keyRow(QStringLiteral("F1"), QStringLiteral("Ask the coach about your decision"));
    html += keyRow(QStringLiteral("F2"), QStringLiteral("The Coach window"));
    html += keyRow(QStringLiteral("F3"), QStringLiteral("Statistics"));
    html += keyRow(QStringLiteral("F4"), QStringLiteral("Review of your mistakes"));
    html += keyRow(QStringLiteral("Enter"),
                   QStringLiteral("In the review: show the chosen decision in the Coach window"));
    html += keyRow(QStringLiteral("Esc"),
                   QStringLiteral("Close the Coach, Statistics, Review or this window"));
    html += QStringLiteral("</table>");
    html += QStringLiteral(
        "<h2>The coach</h2>"
        "<p>The coach knows what each choice is worth on average, counting every way the hand "
        "can still end from the cards you can see. Press <b>F1</b> at a decision and the strip "
        "at the bottom of the table says what to do, what the other choice would cost you, and "
        "why; between hands it sums up your last hand. EITHER means both choices are worth the "
        "same.</p>"
        "<p>The Coach window (<b>F2</b>) shows both values for the hand on the table, or for any "
        "three or four cards you click in its grid, and what the whole game is worth played "
        "perfectly. There you also choose when the coach speaks (only when asked, at every "
        "decision, or never), and can ask to be warned before a costly mistake.</p>"
        "<h2>Statistics and review</h2>"
        "<p><b>Statistics</b> (<b>F3</b>) shows this session and all your play: hands, net "
        "result, biggest win, how often you played as the coach advised and what the other "
        "decisions cost, and your <i>luck</i>: what the cards gave you beyond what your "
        "decisions were worth. Each final hand is counted against how often fair cards make it, "
        "and a plot follows your balance. <b>Save as PNG</b> saves the plot, <b>Export</b> your "
        "whole history for a spreadsheet.</p>"
        "<p><b>Review</b> (<b>F4</b>) lists every decision that was not the coach's, the "
        "costliest first; double-click one, or press Enter, to see it in the Coach window.</p>");
    html += QStringLiteral("<h2>Your files</h2><ul>");
    // Paths are shown with the platform's own separators, such as backslashes on Windows, and are
    // escaped only after that conversion.
    html += QStringLiteral("<li>Your balance and sound level: <tt>%1</tt></li>")
                .arg(escaped(QDir::toNativeSeparators(files.balance)));
    html += QStringLiteral("<li>The coach's settings and where the windows open: <tt>%1</tt></li>")
                .arg(escaped(QDir::toNativeSeparators(files.coach)));
    // The history line is left out entirely when historyFolder is empty, which is how Files marks
    // a history that is not kept.
    if (!files.historyFolder.isEmpty())
        html += QStringLiteral("<li>Every hand you play: <tt>history.csv</tt> in <tt>%1</tt></li>")
                    .arg(escaped(QDir::toNativeSeparators(files.historyFolder)));
    html += QStringLiteral("</ul><p>Delete the balance file to start again at %1 credits.</p>")
                .arg(cTable::kStartingCredits);
    return html;
}

frmHowToPlay::frmHowToPlay(const Files& files, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHowToPlay"));
    setWindowTitle(QStringLiteral("How to play"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("howToPlay"));
    m_text->setAccessibleName(QStringLiteral("How to play"));
    // Clicking a link does not make the browser load its target, so the page it was given is never
    // replaced.
    m_text->setOpenLinks(false);
    m_text->setHtml(page(files));
    layout->addWidget(m_text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("close"));
    layout->addWidget(buttons);
    // Close has the reject role, so pressing it emits rejected. Esc also rejects through QDialog's
    // default key handling.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(620, 640);
}
