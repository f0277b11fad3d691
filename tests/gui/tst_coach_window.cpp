/*
 * Tests frmCoach, the window that advises riding or taking down, both for the table's current
 * decision and for cards the player picks in a grid. Most tests pass noAnalysis as the whole-game
 * factory, so no figures are worked out; the two tests about those figures pass real computations,
 * and one of them holds its computation back with a semaphore. The table's decision is driven
 * through showDecision, showBetweenHands and clearDecision, and the picks through clicks on faces,
 * picked slots and Clear. Checks read labels by key through valueLabel, and the advice of the
 * visible tab through shownAdvice. The last tests check the layout at a small size and that
 * showing the window leaves the keys with the table.
 */
#include "TestSupport.h"
#include "coach/CardText.h"
#include "coach/frmCoach.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <vector>

namespace {
// Turns a space-separated list such as "9s 9h 4d" into card indices through card(), in the order
// given; duplicates are kept, which tableHandOverAndCleared relies on.
std::vector<qint16> cards(const QString& text) {
    std::vector<qint16> result;
    for (const QString& name : text.split(QLatin1Char(' ')))
        result.push_back(card(name));
    return result;
}

// Picks a card as the player does: a click on its face in the grid.
void click(const frmCoach& coach, const QString& name) {
    // Before the click, the face's text must match cardText for that card. A failed check here
    // ends only this helper, but the failure is still recorded against the running test.
    QToolButton* face = coach.face(card(name));
    QVERIFY(face);
    QCOMPARE(face->text(), cardText(card(name)));
    QTest::mouseClick(face, Qt::LeftButton);
}

// Used as the whole-game factory: it returns a default cGameAnalysis at once, so nothing is worked
// out.
cGameAnalysis noAnalysis() {
    return {};
}
} // namespace

class tst_CoachWindow : public QObject {
    Q_OBJECT

    static QString shown(const frmCoach& coach, const char* label) {
        return coach.valueLabel(label)->text();
    }

private slots:
    void emptyUntilTheTableAsks() {
        frmCoach coach(nullptr, noAnalysis);
        QVERIFY(coach.tableHand()->text().startsWith(QStringLiteral("No decision at the table")));
        QVERIFY(!coach.shownAdvice());
        // An em dash stands in each figure while there is no decision behind it.
        QCOMPARE(shown(coach, "ride"), QStringLiteral("\u2014"));
        QCOMPARE(shown(coach, "line"), QStringLiteral("\u2014"));
    }

    // The table's decision, as fractions of a stake and in credits.
    void tableDecision_data() {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<bool>("bet1");
        QTest::addColumn<int>("stake");
        QTest::addColumn<QString>("ride");
        QTest::addColumn<QString>("takeDown");
        QTest::addColumn<QString>("best");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("situation");
        // In every row, best names the larger of ride and take-down, and cost is their difference.
        // At 5 credits, 271/1176 × 5 ≈ 1.15 and 57/196 × 5 ≈ 1.45, and 57/196 − 271/1176 =
        // 342/1176 − 271/1176 = 71/1176, about 0.30 credits.
        QTest::newRow("low pair at 5")
            << "9s 9h 4d" << true << 5 << "+271/1176 of a stake = +1.15 credits"
            << "+57/196 of a stake = +1.45 credits"
            << "TAKE DOWN"
            << "riding 0.30 credits (71/1176 of a stake)"
            << "First decision, on bet 1 \u00B7 9\u2660 9\u2665 4\u2666 \u00B7 5 credits a bet";
        // Here riding is worth more: 15/8 × 20 = 37.50 against 15/16 × 20 = 18.75, a cost of 15/8
        // − 15/16 = 15/16 of a stake.
        QTest::newRow("flush draw, bet 1 down, at 20")
            << "2c 6c Jc Ac" << false << 20 << "+15/8 of a stake = +37.50 credits"
            << "+15/16 of a stake = +18.75 credits"
            << "RIDE"
            << "taking down 18.75 credits (15/16 of a stake)"
            << "Second decision, on bet 2, with bet 1 taken down \u00B7 2\u2663 6\u2663 J\u2663 "
               "A\u2663 \u00B7 20 credits a bet";
        // Equal values give EITHER and a cost of nothing. Four visible cards make this the second
        // decision, and the bet 1 flag decides whether bet 1 reads as standing or taken down.
        QTest::newRow("even straight draw")
            << "5c 6d 7s 8h" << true << 100 << "0 of a stake = 0.00 credits"
            << "0 of a stake = 0.00 credits"
            << "EITHER"
            << "nothing: both choices are worth the same"
            << "Second decision, on bet 2, with bet 1 standing \u00B7 5\u2663 6\u2666 7\u2660 "
               "8\u2665 \u00B7 100 credits a bet";
    }
    void tableDecision() {
        QFETCH(QString, visible);
        QFETCH(bool, bet1);
        QFETCH(int, stake);
        frmCoach coach(nullptr, noAnalysis);
        // showDecision returns true when it accepts the cards and shows them.
        QVERIFY(coach.showDecision(cards(visible), bet1, qint16(stake)));
        QTEST(shown(coach, "ride"), "ride");
        QTEST(shown(coach, "takeDown"), "takeDown");
        QTEST(shown(coach, "best"), "best");
        QTEST(shown(coach, "cost"), "cost");
        QTEST(shown(coach, "situation"), "situation");
        // line and reason are compared with the shown advice's own formatting rather than with
        // fixed text, so only the wiring of these labels is checked.
        QCOMPARE(shown(coach, "line"), coach.shownAdvice()->line(qint16(stake)));
        QCOMPARE(shown(coach, "reason"), coach.shownAdvice()->reason.text());
    }

    void tableHandOverAndCleared() {
        frmCoach coach(nullptr, noAnalysis);
        QVERIFY(coach.showDecision(cards(QStringLiteral("9s 9h 4d")), true, 5));
        // Between hands, the last advice stays on show under a header that names it as the hand's
        // last decision.
        coach.showBetweenHands();
        QCOMPARE(coach.tableHand()->text(),
                 QStringLiteral("Last decision of the hand: 9\u2660 9\u2665 4\u2666"));
        QCOMPARE(shown(coach, "best"), QStringLiteral("TAKE DOWN"));
        // A bad call from the table changes nothing on show.
        QVERIFY(!coach.showDecision(cards(QStringLiteral("9s 9s 4d")), true, 5));
        QCOMPARE(shown(coach, "best"), QStringLiteral("TAKE DOWN"));
        // clearDecision returns the window to its empty state, dashes included.
        coach.clearDecision();
        QVERIFY(coach.tableHand()->text().startsWith(QStringLiteral("No decision at the table")));
        QCOMPARE(shown(coach, "best"), QStringLiteral("\u2014"));
    }

    void pickedCardsAreAdvised() {
        frmCoach coach(nullptr, noAnalysis);
        coach.show();
        QVERIFY(QTest::qWaitForWindowExposed(&coach));
        // Tab 1 holds the grid for picking cards; tab 0 shows the table's hand.
        coach.tabs()->setCurrentIndex(1);
        QCOMPARE(shown(coach, "best"), QStringLiteral("\u2014"));
        click(coach, QStringLiteral("2c"));
        click(coach, QStringLiteral("6c"));
        click(coach, QStringLiteral("Jc"));
        QVERIFY(!coach.bet1Box()->isEnabled()); // bet 1 always stands at three cards
        QCOMPARE(shown(coach, "best"), QStringLiteral("TAKE DOWN"));
        click(coach, QStringLiteral("Ac"));
        // With a fourth card, bet 1 may be standing or taken down, so its box becomes usable.
        QVERIFY(coach.bet1Box()->isEnabled());
        coach.bet1Box()->setChecked(false);
        coach.stakeBox()->setValue(20);
        // Unchecking bet 1 at a stake of 20 gives the same hand and figures as the flush-draw row
        // of tableDecision.
        QCOMPARE(shown(coach, "ride"), QStringLiteral("+15/8 of a stake = +37.50 credits"));
        QCOMPARE(
            shown(coach, "line"),
            QStringLiteral("RIDE \u00B7 taking down costs 18.75 credits \u00B7 four to a flush"));
        // An empty problem text means the picks are complete enough to be advised.
        QVERIFY(coach.pickProblem()->text().isEmpty());

        // The table's own hand is one tab away and untouched by the picks.
        coach.tabs()->setCurrentIndex(0);
        // shownAdvice follows the visible tab, and the table has made no decision yet.
        QVERIFY(!coach.shownAdvice());
    }

    // A picked card is greyed in the grid and cannot be picked again; a
    // click on it among the picked cards, or Clear, puts it back.
    void pickedCardsAreGreyedAndPutBack() {
        frmCoach coach(nullptr, noAnalysis);
        coach.show();
        QVERIFY(QTest::qWaitForWindowExposed(&coach));
        coach.tabs()->setCurrentIndex(1);
        for (const char* name : {"Ks", "7d", "Qh"})
            click(coach, QLatin1String(name));
        QVERIFY(!coach.face(card(QStringLiteral("7d")))->isEnabled());
        QVERIFY(coach.face(card(QStringLiteral("7h")))->isEnabled());
        // Slots count from 0 in pick order, so slot 1 holds the second pick, 7d.
        QCOMPARE(coach.pickedSlot(1)->text(), cardText(card(QStringLiteral("7d"))));
        QVERIFY(coach.shownAdvice());
        click(coach, QStringLiteral("7d")); // greyed: nothing happens
        QCOMPARE(coach.picked(), cards(QStringLiteral("Ks 7d Qh")));

        // Clicking a filled slot removes that card, and the later picks move up, so Qh becomes the
        // second pick.
        QTest::mouseClick(coach.pickedSlot(1), Qt::LeftButton);
        QCOMPARE(coach.picked(), cards(QStringLiteral("Ks Qh")));
        QVERIFY(coach.face(card(QStringLiteral("7d")))->isEnabled());
        // Two cards are too few, so no advice is shown and the problem text asks for a third.
        QVERIFY(!coach.shownAdvice());
        QVERIFY(coach.pickProblem()->text().startsWith(QStringLiteral("Pick three cards")));
        QVERIFY(!coach.pickedSlot(2)->isEnabled()); // nothing there to put back

        for (const char* name : {"7h", "2c", "3c"}) // the fifth click changes the fourth card
            click(coach, QLatin1String(name));
        // 7h makes three cards and 2c a fourth; 3c then replaces the fourth, so at most four are
        // kept and 2c is free in the grid again.
        QCOMPARE(coach.picked(), cards(QStringLiteral("Ks Qh 7h 3c")));
        QVERIFY(coach.face(card(QStringLiteral("2c")))->isEnabled());
        QCOMPARE(coach.shownAdvice()->visibleCards, 4);

        QTest::mouseClick(coach.clearPicks(), Qt::LeftButton);
        QVERIFY(coach.picked().empty());
        // Clear re-enables every one of the 52 faces.
        for (qint16 c = 0; c < 52; ++c)
            QVERIFY(coach.face(c)->isEnabled());
    }

    // The review hands over the cards of a decision as they were.
    void pickCardsFromTheReview() {
        frmCoach coach(nullptr, noAnalysis);
        // pickCards switches to the pick tab, fills the slots in the order given and sets the bet
        // 1 box from its second argument.
        coach.pickCards(cards(QStringLiteral("2c 7d Js 4h")), false);
        QCOMPARE(coach.tabs()->currentIndex(), 1);
        QCOMPARE(coach.picked(), cards(QStringLiteral("2c 7d Js 4h")));
        QVERIFY(!coach.bet1Box()->isChecked());
        QVERIFY(!coach.face(card(QStringLiteral("Js")))->isEnabled());
        QCOMPARE(coach.shownAdvice()->visibleCards, 4);
    }

    void tooFewPickedCardsAskForMore() {
        frmCoach coach(nullptr, noAnalysis);
        // Called with the cards alone; two cards are below the three that advice needs.
        coach.pickCards(cards(QStringLiteral("Ks 7d")));
        QVERIFY(coach.pickProblem()->text().startsWith(QStringLiteral("Pick three cards")));
        QVERIFY(!coach.shownAdvice());
    }

    void everyControlHasAnAccessibleName() {
        frmCoach coach(nullptr, noAnalysis);
        // Every descendant widget is checked, not only the direct children.
        for (QWidget* w : coach.findChildren<QWidget*>()) {
            if (w->objectName().startsWith(QStringLiteral("qt_")))
                continue; // Qt's own parts of a control
            // Input controls are always checked; any other widget is checked only when it has an
            // object name.
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<QAbstractButton*>(w) || qobject_cast<QSpinBox*>(w) ||
                qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTabWidget*>(w) ||
                !w->objectName().isEmpty())
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }

    // The figures are worked out on a worker thread: the window is up and
    // usable while they are on their way.
    void wholeGameArrivesWithoutBlocking() {
        // The semaphore starts at zero, so the factory blocks in acquire on the worker thread
        // until release() below, holding the figures back.
        QSemaphore release;
        frmCoach coach(nullptr, [&release] {
            release.acquire();
            return cGameAnalysis::compute();
        });
        QSignalSpy ready(&coach, &frmCoach::analysisReady);
        coach.show();
        // While the figures are pending, the text says they are being worked out, and advice on
        // the table's cards still works meanwhile.
        QVERIFY(coach.wholeGame()->toPlainText().startsWith(QStringLiteral("Working out")));
        QVERIFY(coach.showDecision(cards(QStringLiteral("As Ah 7d")), true, 5));
        QCOMPARE(shown(coach, "best"), QStringLiteral("RIDE"));
        QVERIFY(!coach.analysisShown());
        release.release();
        // analysisReady must arrive within 10 seconds of the release; the text then holds the
        // computed figures.
        QVERIFY(ready.wait(10000));
        const QString text = coach.wholeGame()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("-37963/1082900")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1152/1547")));
        coach.hide();
        // Showing the window again must not start another computation, so the signal count stays
        // at one.
        coach.show(); // once is enough
        QCOMPARE(ready.count(), 1);
    }

    // The whole game's figures show complete, without scroll bars, at the
    // size the window opens at.
    void wholeGameFitsTheDefaultSize() {
        // A real computation on the standard rules, allowed up to 20 seconds.
        frmCoach coach(nullptr, [] { return cGameAnalysis::compute(cRules::standard()); });
        QSignalSpy ready(&coach, &frmCoach::analysisReady);
        coach.show();
        QVERIFY(QTest::qWaitForWindowExposed(&coach));
        QVERIFY(ready.wait(20000));
        // Lets the layout catch up with the new text before the scroll bars are judged.
        QApplication::processEvents();
        QPlainTextEdit* figures = coach.wholeGame();
        // Exactly eighteen line breaks in the whole game's figures.
        QCOMPARE(figures->toPlainText().count(QLatin1Char('\n')), 18);
        const auto* window = coach.findChild<QScrollArea*>(QStringLiteral("coachContent"));
        QVERIFY(window);
        // Neither the figures' own box nor the scroll area around the window's content may show a
        // scroll bar in either direction.
        for (const QAbstractScrollArea* area : {static_cast<const QAbstractScrollArea*>(figures),
                                                static_cast<const QAbstractScrollArea*>(window)}) {
            QVERIFY(!area->horizontalScrollBar()->isVisible());
            QVERIFY(!area->verticalScrollBar()->isVisible());
        }
    }

    // Made small, as beside the table on a small screen, the window keeps
    // its Close button in sight and scrolls the rest: every card in the grid
    // can still be brought into view, its name whole, and picked.
    void smallWindowScrollsAndKeepsClose() {
        frmCoach coach(nullptr, noAnalysis);
        coach.tabs()->setCurrentIndex(1);
        // The window is resized before it is shown, so it opens at 240 by 320; the check after
        // showing confirms the size was kept and not enlarged to fit the content.
        coach.resize(240, 320);
        coach.show();
        QVERIFY(QTest::qWaitForWindowExposed(&coach));
        QCOMPARE(coach.size(), QSize(240, 320));
        auto* close = coach.findChild<QPushButton*>(QStringLiteral("close"));
        QVERIFY(close && close->isVisible());
        // The Close button must lie wholly inside the window's own rectangle, not merely somewhere
        // in the scrolled content.
        QVERIFY(coach.rect().contains(QRect(close->mapTo(&coach, QPoint(0, 0)), close->size())));
        auto* content = coach.findChild<QScrollArea*>(QStringLiteral("coachContent"));
        QVERIFY(content);
        // The first and last faces, 0 and 51, stand for the two ends of the grid.
        for (const qint16 c : {qint16(0), qint16(51)}) {
            QToolButton* face = coach.face(c);
            content->ensureWidgetVisible(face);
            const QRect inView(face->mapTo(content->viewport(), QPoint(0, 0)), face->size());
            QVERIFY2(content->viewport()->rect().contains(inView), qPrintable(face->text()));
            // The card's name must fit within the face's content width, so it is never cut off.
            QVERIFY2(face->fontMetrics().horizontalAdvance(face->text()) <
                         face->contentsRect().width(),
                     qPrintable(face->text()));
            QTest::mouseClick(face, Qt::LeftButton);
        }
        // Both clicks landed, so faces that were scrolled into view can be picked.
        QCOMPARE(coach.picked(), (std::vector<qint16>{0, 51}));
    }

    // F2 at the table: the coach comes up, the keys stay at the table even
    // where the platform activates every new window; a click moves them.
    void showingLeavesTheKeysWithTheTable() {
        // A plain line edit stands for the table window and holds the keys first.
        QLineEdit table;
        table.show();
        table.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        frmCoach coach(&table, noAnalysis);
        // Records changes of the focus window, so the checks below wait until the activation has
        // been handled and not merely requested.
        QSignalSpy focusMoves(qApp, &QGuiApplication::focusWindowChanged);
        // The explicit activateWindow that follows mimics a window system that activates every new
        // window.
        coach.showBesideTable();
        coach.activateWindow();             // as a window system that ignores the request would
        QTRY_VERIFY(!focusMoves.isEmpty()); // the activation has arrived
        // After that stray activation, the active window must return to the table, with the line
        // edit as the focus widget.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&table));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&table));
        QVERIFY(coach.isVisible());

        // Through the window, as a real click arrives.
        QLabel* reason = coach.valueLabel("reason");
        // Cleared so that the next wait sees only the change the click causes.
        focusMoves.clear();
        // A click sent through the window handle at the reason label's centre arrives as a real
        // click does, and it must make the coach the active window.
        QTest::mouseClick(coach.windowHandle(), Qt::LeftButton, {},
                          reason->mapTo(&coach, reason->rect().center()));
        QTRY_VERIFY(!focusMoves.isEmpty());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&coach));
    }
};

QTEST_MAIN(tst_CoachWindow)
#include "tst_coach_window.moc"
