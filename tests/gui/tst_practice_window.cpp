/*
 * GUI tests of the practice window, opened on its own or with F5 from the main table, and of the
 * practice accuracy plot. The window is driven by keys and buttons, and the tests check grading,
 * the cards shown, the drills, the stored progress and the plot's footer. A helper opens each
 * window on a folder and makes it active before any key is sent. The decision kinds are built once
 * and shared by every window and session. Progress lives in the folder, so a later window on the
 * same temporary directory sees what an earlier one stored.
 */
#include "GuiTestSupport.h"
#include "bankroll/cSettingsStore.h"
#include "cards/HandNames.h"
#include "coach/cCoach.h"
#include "history/cHistory.h"
#include "pictures/DrawnCard.h"
#include "practice/cPracticeAccuracyPlot.h"
#include "practice/frmPractice.h"
#include "windows/MainWindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {
// Gathers every entry of HandNames::All as a QString; the table's card fixture is written with
// these result names.
QStringList resultNames() {
    QStringList names;
    for (auto name : HandNames::All)
        names << QString(name);
    return names;
}

Decision rightChoice(const cDecisionKinds& kinds, const cPracticeDecision& d) {
    // Only a kind whose best coach action is Ride maps to Ride; any other best, Either included,
    // counts as TakeDown.
    return kinds.kind(d.kind).best == CoachAction::Ride ? Decision::Ride : Decision::TakeDown;
}

void press(QWidget& window, Qt::Key key) {
    // Key clicks go to the native window handle, so the window must already be shown and active,
    // which open() ensures.
    QTest::keyClick(window.windowHandle(), key);
}
} // namespace

class tst_PracticeWindow : public QObject {
    Q_OBJECT
    std::shared_ptr<const cDecisionKinds> m_kinds;

    std::unique_ptr<frmPractice> open(const QString& folder, quint64 seed = 25) {
        // The seed defaults to 25; the reopen in keysDriveTheWindow passes 26, so the second
        // window starts from another seed.
        auto window = std::make_unique<frmPractice>(m_kinds, nullptr, folder, nullptr, 10, seed);
        window->show();
        window->activateWindow();
        // qFatal ends the whole run, since every later key press would reach no window.
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the practice window did not become active");
        return window;
    }

private slots:
    // One const set of kinds, made before any test runs and shared by all windows and sessions.
    void initTestCase() { m_kinds = std::make_shared<const cDecisionKinds>(); }

    // L and T answer and are graded at once as the coach grades; a second
    // answer changes nothing; Enter and Space go on; Esc closes; the progress
    // is there again in the next window.
    void keysDriveTheWindow() {
        // The directory outlives the inner block, so the second window loads what the first one
        // stored after the first is destroyed.
        QTemporaryDir dir;
        {
            std::unique_ptr<frmPractice> w = open(dir.path());
            for (int i = 0; i < 6; ++i) {
                const cPracticeDecision shown = *w->shownDecision();
                QCOMPARE(w->gradeLabel()->text(), QString());
                // Even rounds take down and odd rounds ride, three of each in six rounds; the next
                // key alternates between Return and Space the same way.
                const Decision choice = i % 2 ? Decision::Ride : Decision::TakeDown;
                press(*w, choice == Decision::Ride ? Qt::Key_L : Qt::Key_T);
                QVERIFY(w->graded());
                QCOMPARE(w->gradeLabel()->text(),
                         cPracticeGrade::of(*m_kinds, shown, choice).text(10));
                QVERIFY(!w->rideButton()->isEnabled());
                // A second answer after grading must not count: answered stays at i + 1.
                press(*w, Qt::Key_L);
                QCOMPARE(w->session().progress().answered(), qint64(i + 1));
                press(*w, i % 2 ? Qt::Key_Space : Qt::Key_Return);
                QVERIFY(!w->graded());
                QVERIFY(w->rideButton()->isEnabled());
            }
            // After six answers the label reads "… of 6) · streak N", with N the session's own
            // streak.
            QVERIFY(w->progressLabel()->text().contains(
                QStringLiteral("of 6) \u00B7 streak %1").arg(w->session().progress().streak())));
            press(*w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }
        // Answered 6 and session 2 show that the stored progress was reloaded and a new session
        // counted.
        std::unique_ptr<frmPractice> again = open(dir.path(), 26);
        QCOMPARE(again->session().progress().answered(), qint64(6));
        QCOMPARE(again->session().session(), qint64(2));
    }

    // The buttons answer too, and what is shown is the decision put: its
    // faces, then the backs of the cards still to come.
    void buttonsAndCards() {
        std::unique_ptr<frmPractice> w = open(QString());
        w->setDrill(Drill::SecondOnly);
        const cPracticeDecision shown = *w->shownDecision();
        QCOMPARE(shown.visible, 4);
        // Expected pixmaps are drawn at the window's device pixel ratio, so the images match on
        // high-DPI screens too.
        const qreal ratio = w->devicePixelRatioF();
        for (int i = 0; i < 5; ++i) {
            const auto* place = w->findChild<QLabel*>(QStringLiteral("card%1").arg(i + 1));
            // Slots 1 to 4 carry the shown faces and slot 5 shows the back, because the
            // second-decision drill shows four cards.
            const qint16 expected = i < 4 ? shown.cards[std::size_t(i)] : kDrawnBack;
            QCOMPARE(place->pixmap().toImage(), drawnCard(expected, ratio).toImage());
        }
        // A standing first bet is described as "ridden", otherwise as "taken".
        QVERIFY(w->situationLabel()->text().contains(shown.bet1Standing ? QStringLiteral("ridden")
                                                                        : QStringLiteral("taken")));
        QTest::mouseClick(w->takeDownButton(), Qt::LeftButton);
        QVERIFY(w->graded());
        QCOMPARE(w->session().answers().back().choice, Decision::TakeDown);
    }

    // The drill is chosen in the window; close calls say what they are.
    void closeCallsFromTheList() {
        std::unique_ptr<frmPractice> w = open(QString());
        // The drill is picked through the combo box rather than setDrill, which checks the list's
        // wiring.
        w->drillBox()->setCurrentIndex(w->drillBox()->findText(QStringLiteral("Close calls")));
        QVERIFY(
            w->drillDescription()->text().contains(QStringLiteral("less than 0.15 of a stake")));
        // Twenty decisions in a row must each have one best action and cost under 0.15; T grades
        // and Return moves to the next.
        for (int i = 0; i < 20; ++i) {
            const cAdvice advice = cCoach::advise(w->shownDecision()->shown());
            QVERIFY(advice.best != CoachAction::Either);
            QVERIFY(advice.cost().toDouble() < 0.15);
            press(*w, Qt::Key_T);
            press(*w, Qt::Key_Return);
        }
    }

    void noMistakesToDrill() {
        // An empty folder holds no mistakes, so the MyMistakes drill has no decision, its buttons
        // are disabled and L is ignored.
        std::unique_ptr<frmPractice> w = open(QString());
        w->setDrill(Drill::MyMistakes);
        QVERIFY(!w->shownDecision());
        QVERIFY(!w->rideButton()->isEnabled());
        press(*w, Qt::Key_L);
        QCOMPARE(w->session().progress().answered(), qint64(0));
        QVERIFY(w->situationLabel()->text().startsWith(QStringLiteral("Nothing to drill")));
    }

    // F5 opens practice from the table; the table's mistake is there to
    // drill, and practising moves no credit and writes no hand.
    void openedFromTheTable() {
        QTemporaryDir dir;
        writeCardsFixture(dir.path(), resultNames());
        cScriptedRandom random;
        cSettingsStore settings(dir.filePath(QStringLiteral("config")));
        cRecordingOutput output;
        cNoPause pause;
        cRecordingMessenger messenger;
        cScriptedDialogs dialogs;
        const QString data = dir.filePath(QStringLiteral("data"));
        MainWindow table(
            cTableServices{random, settings, output, pause, messenger, dialogs, dir.path(), data});
        table.Form_Load();
        table.show();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        // The scripted random deals 9s 9h 4d Jc 2h; riding on the pair of nines and then taking
        // down is the mistake the table records.
        for (const char* c : {"9s", "9h", "4d", "Jc", "2h"})
            random.push({card(QLatin1String(c))});
        QTest::mouseClick(table.findChild<QPushButton*>(QStringLiteral("cmdDeal")), Qt::LeftButton);
        for (const char* button : {"cmdLetRide", "cmdTakeDown"}) // riding a low pair
            QTest::mouseClick(table.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        // Credits and history size are taken after the hand, so practice can be shown to change
        // neither.
        const qint32 credits = table.table().credits();
        const qint64 historySize = QFileInfo(table.history()->filePath()).size();

        press(table, Qt::Key_F5);
        auto* practice = table.findChild<frmPractice*>();
        QVERIFY(practice);
        QTRY_VERIFY(practice->isActiveWindow());
        practice->setDrill(Drill::MyMistakes);
        const cPracticeDecision shown = *practice->shownDecision();
        // The expected kind is computed from the same ranks in other suits, so the test expects
        // the kind to match the dealt 9s 9h 4d.
        QCOMPARE(shown.kind, m_kinds->kindOf(std::array<qint16, 3>{card(QStringLiteral("9c")),
                                                                   card(QStringLiteral("9d")),
                                                                   card(QStringLiteral("4s"))}));
        // Answering as the coach would should make the grade start with "Right".
        press(*practice, rightChoice(*m_kinds, shown) == Decision::Ride ? Qt::Key_L : Qt::Key_T);
        QVERIFY(practice->gradeLabel()->text().startsWith(QStringLiteral("Right")));
        press(*practice, Qt::Key_Space);
        QCOMPARE(table.table().credits(), credits);
        QCOMPARE(QFileInfo(table.history()->filePath()).size(), historySize);
        // Practice progress goes to practice.csv in the table's data folder, not into the hand
        // history.
        QVERIFY(QFileInfo::exists(QDir(data).filePath(QStringLiteral("practice.csv"))));
    }

    // The Statistics window's accuracy plot reads the progress on a worker.
    void accuracyPlotReadsTheProgress() {
        QTemporaryDir dir;
        qint64 right = 0;
        {
            // The session is destroyed at the end of the block, before the plot reads the folder.
            cPracticeSession session(m_kinds, dir.path(), 3);
            session.load();
            for (int i = 0; i < 10; ++i) {
                session.next();
                session.answer(i % 2 ? Decision::Ride : Decision::TakeDown, 5);
            }
            right = session.progress().right();
        }
        cPracticeAccuracyPlot plot;
        plot.loadPractice(dir.path());
        // loadPractice reads on a worker, so the test polls until the single day arrives.
        QTRY_COMPARE(plot.practiceDays().size(), std::size_t(1));
        QCOMPARE(plot.practiceDays()[0].decisions, qint64(10));
        QCOMPARE(plot.practiceDays()[0].right, right);
        plot.resize(400, 150);
        QVERIFY(!plot.grab().isNull());
    }

    // Under the plot, the days shown never run into the series' names,
    // however narrow the window makes it.
    void plotFooterKeepsTheDaysClearOfTheNames_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lastDay");
        // Five widths with two spans each give ten rows; lastDay 40 makes the span 2026-11-01 to
        // 2026-12-11.
        for (const int width : {160, 240, 300, 420, 800}) {
            QTest::addRow("%d px, one day", width) << width << 0;
            QTest::addRow("%d px, a span", width) << width << 40;
        }
    }
    void plotFooterKeepsTheDaysClearOfTheNames() {
        QFETCH(int, width);
        QFETCH(int, lastDay);
        const QDate first(2026, 11, 1);
        cPracticeAccuracyPlot plot;
        plot.setTableDays({{first, 10, 7}, {first.addDays(lastDay), 10, 9}});
        plot.resize(width, 150);
        const cPracticeAccuracyPlot::cFooter footer = plot.footer();
        QCOMPARE(footer.names.size(), std::size_t(2));
        // Left to right the footer holds the first name, the second name, then the days, with a
        // gap between each.
        QVERIFY(footer.names[0].right() < footer.names[1].left());
        QVERIFY(footer.names[1].right() < footer.days.left());
        const QFontMetrics metrics = plot.fontMetrics();
        // Whatever text is chosen for the days must fit inside their rectangle.
        QVERIFY(metrics.horizontalAdvance(footer.daysText) <= footer.days.width());
        const QString whole = lastDay == 0 ? QStringLiteral("2026-11-01")
                                           : QStringLiteral("2026-11-01 to 2026-12-11");
        // Shortened only where it would not fit whole.
        if (metrics.horizontalAdvance(whole) <= footer.days.width())
            QCOMPARE(footer.daysText, whole);
        else
            QVERIFY(footer.daysText != whole);
    }
};

// The moc include is needed because this .cpp declares a Q_OBJECT class; QTEST_MAIN runs each
// private slot in turn.
QTEST_MAIN(tst_PracticeWindow)
#include "tst_practice_window.moc"
