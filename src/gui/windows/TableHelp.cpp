/*
 * Gives the table's controls their tooltips and accessible texts from one list keyed by object
 * name, and keeps the coach strip in the footer. applyTableHelp walks the list once, skips names
 * the table does not contain, and then puts the hint in the strip through showCoachLine. The first
 * time showCoachLine runs on a strip, it saves the strip's own text colour in a dynamic property.
 * Later calls can then switch between the grey hint and advice in that saved colour. Accessibility
 * events are raised only when the text shown differs from the last text.
 */
#include "TableHelp.h"

#include <QAccessible>
#include <QLabel>
#include <QWidget>

namespace {
// One row of the help list. Every entry is a string literal, turned into a QString through
// QLatin1String.
struct ControlHelp {
    const char* name;        // the control's objectName
    const char* toolTip;     // what it does, for the player who points at it
    const char* accessible;  // its accessible name; null keeps the control's own
    const char* description; // its accessible description; null keeps the control's own
};

// clang-format off
constexpr ControlHelp kHelp[] = {
    {"hand1_0", "Your first card", nullptr, nullptr},
    {"hand1_1", "Your second card", nullptr, nullptr},
    {"hand1_2", "Your third card", nullptr, nullptr},
    {"hand1_3", "The first community card, turned after your first decision", nullptr, nullptr},
    {"hand1_4", "The second community card, turned after your second decision", nullptr, nullptr},
    {"hand1Results", "The name of your final hand", nullptr, nullptr},
    {"lblBet", "The credits you have on the table in this hand", nullptr, nullptr},
    {"lblLastWin", "What the last hand paid back, stakes included", nullptr, nullptr},
    {"lblCredits", "Your balance in credits", nullptr, nullptr},
    {"lblTxtBonus", "The $1 side bet's win", nullptr, nullptr},
    {"lblBonus", "What the $1 side bet paid in the last hand", nullptr, nullptr},
    {"lblAnteBet", "Your stake on bet 1: take it down at your first decision, or let it ride",
     nullptr, "bet 1"},
    {"lblPlayBet", "Your stake on bet 2: take it down at your second decision, or let it ride",
     nullptr, "bet 2"},
    {"lblPairPlusBet", "Your stake on bet 3: it always plays", nullptr, "bet 3 (always plays)"},
    {"lblAnteWin", "What bet 1 won in the last hand", nullptr, nullptr},
    {"lblPlayWin", "What bet 2 won in the last hand", nullptr, nullptr},
    {"lblPairPlusWin", "What bet 3 won in the last hand", nullptr, nullptr},
    {"picAnteWin", "Bet 1 was paid", nullptr, nullptr},
    {"picPlayWin", "Bet 2 was paid", nullptr, nullptr},
    {"picPairPlusWin", "Bet 3 was paid", nullptr, nullptr},
    {"picFold2", "Bet 1 was taken down", nullptr, nullptr},
    {"picFold3", "Bet 2 was taken down", nullptr, nullptr},
    {"cmdReset", "Set your balance to an amount of your choice (Alt+R)", nullptr, nullptr},
    {"cmdPairPlusUp", "Raise the stake on each of the three bets by 5 credits", "Raise the bet",
     nullptr},
    {"cmdPairPlusDown", "Lower the stake on each of the three bets by 5 credits", "Lower the bet",
     nullptr},
    {"chkPlayBonus", "Play the $1 side bet with the next hand", nullptr, nullptr},
    {"cmdMaxBet", "Put 100 credits on each bet and deal (Alt+M)", nullptr, nullptr},
    {"cmdDeal", "Deal a hand at the stake shown (Alt+D)", nullptr, nullptr},
    {"cmdTakeDown", "Take this bet back: it is returned and plays no more (Alt+T)", nullptr,
     nullptr},
    {"cmdLetRide", "Leave this bet on the table for the rest of the hand (Alt+L)", nullptr,
     nullptr},
    {"cboPlaySounds", "How much the table plays its sounds, from never to always", nullptr,
     nullptr},
    {"cmdCashOut", "Save your balance and sound level, and leave the table (Alt+C)", nullptr,
     nullptr},
    {"cmdSpeed", "How fast the cards are dealt: each click changes the pace", "Deal speed",
     nullptr},
    {"cmdAbout", "About this game (Alt+A)", nullptr, nullptr},
    {"lblCoach", "The coach's advice: F1 asks about the decision on the table, F2 opens the "
     "Coach window, F3 the statistics, F4 the review of your mistakes", nullptr, nullptr},
};
// clang-format on

// The strip's hint is quieter than advice, so it never reads as advice.
const QColor kHintColour(0x9A, 0x9A, 0x9A);
// The name of the strip's dynamic property that holds its own text colour, recorded before the
// strip is first recoloured.
constexpr char kAdviceColour[] = "lirAdviceColour";
} // namespace

QString coachHint() {
    return QStringLiteral("F1: ask the coach");
}

void applyTableHelp(QWidget* table) {
    for (const ControlHelp& help : kHelp) {
        // findChild searches recursively, so a control at any depth under the table is found, and
        // the first child with that name wins.
        auto* control = table->findChild<QWidget*>(QLatin1String(help.name));
        if (!control)
            continue; // a control another layout does without
        // The tooltip is always replaced. The accessible name and description are set only when
        // the row gives one, so a null leaves the control's existing text in place.
        control->setToolTip(QLatin1String(help.toolTip));
        if (help.accessible)
            control->setAccessibleName(QLatin1String(help.accessible));
        if (help.description)
            control->setAccessibleDescription(QLatin1String(help.description));
    }
    // Only a QLabel named lblCoach counts as the strip. Its tooltip has already been set by the
    // loop above.
    if (auto* strip = table->findChild<QLabel*>(QStringLiteral("lblCoach")))
        showCoachLine(strip, QString());
}

void showCoachLine(QLabel* strip, const QString& line, void (*tell)(QAccessibleEvent*)) {
    QPalette pal = strip->palette();
    // Recorded before the palette is ever changed, so advice goes back to the strip's original
    // colour and not to the grey of an earlier hint.
    if (!strip->property(kAdviceColour).isValid())
        strip->setProperty(kAdviceColour, pal.color(QPalette::WindowText));
    pal.setColor(QPalette::WindowText,
                 line.isEmpty() ? kHintColour : strip->property(kAdviceColour).value<QColor>());
    strip->setPalette(pal);
    const QString shown = line.isEmpty() ? coachHint() : line;
    // Compared with the previous accessible description, so showing the same line twice sends no
    // events. An empty line shown while the hint is up also counts as unchanged.
    const bool changed = strip->accessibleDescription() != shown;
    strip->setText(shown);
    strip->setAccessibleDescription(shown);
    strip->show();
    if (!changed)
        return;
    // Qt 6.4 has no announcement event: a changed description and name make
    // screen readers read the strip again.
    QAccessibleEvent description(strip, QAccessible::DescriptionChanged);
    // Both events go through tell, the description change first and then the name change.
    tell(&description);
    QAccessibleEvent name(strip, QAccessible::NameChanged);
    tell(&name);
}
