/*
 * Runs three checks on each of four secondary windows, all driven by one shared data table. Esc
 * closes a shown, active window. A button labelled "&Close" closes it when clicked. Its access
 * keys are found and none of them clash. Each test builds a fresh Windows fixture, whose temporary
 * folders, history and tally outlive the window made from them, then shows the window and waits
 * until it is active before any input is sent.
 */
#include "AccessKeys.h"
#include "GuiTestSupport.h"
#include "coach/frmCoach.h"
#include "dialogs/frmHowToPlay.h"
#include "history/cHistory.h"
#include "stats/cHistoryTally.h"
#include "stats/frmReview.h"
#include "stats/frmStatistics.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Gives the coach window an empty analysis, so no real analysis is computed for these tests.
cGameAnalysis noAnalysis() {
    return {};
}

// Each of the game's secondary windows, built as the table builds it.
struct Windows {
    // The folders are declared before history because members are built in declaration order and
    // history is built from their paths.
    QTemporaryDir data, settings;
    cHistory history{data.path(), settings.path()};
    cGameAnalysis analysis;
    // The lambda captures this and returns the member by reference, so the tally reads the
    // analysis as it stands at each call, not a copy.
    cHistoryTally tally{history, [this]() -> const cGameAnalysis& { return analysis; }};
    cRecordingMessenger messenger;

    // Builds the window matching the name; any other name stops the whole run through qFatal.
    std::unique_ptr<QWidget> make(const QString& name) {
        if (name == QLatin1String("frmCoach"))
            return std::make_unique<frmCoach>(nullptr, noAnalysis);
        if (name == QLatin1String("frmStatistics"))
            return std::make_unique<frmStatistics>(tally, messenger);
        if (name == QLatin1String("frmReview"))
            return std::make_unique<frmReview>(tally);
        if (name == QLatin1String("frmHowToPlay"))
            return std::make_unique<frmHowToPlay>(frmHowToPlay::Files{});
        qFatal("no window %s", qPrintable(name));
    }
};

// Events sent afterwards reach the active window, so this waits for activation; a failed QVERIFY
// here returns only from this helper, with the failure already recorded.
void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}
} // namespace

// What every window of the game does alike: Esc and a Close button close
// it, and no access key in it is taken twice.
class tst_WindowKeys : public QObject {
    Q_OBJECT
private slots:
    // Each *_data slot forwards here, so every test runs once per window under the same row names.
    void windows_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"frmCoach", "frmStatistics", "frmReview", "frmHowToPlay"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void escapeCloses_data() { windows_data(); }
    void escapeCloses() {
        QFETCH(QString, name);
        Windows w;
        const std::unique_ptr<QWidget> window = w.make(name);
        showActive(*window);
        // Esc goes to the focused widget when there is one, as a real key press would, and to the
        // window itself otherwise.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void closeButtonCloses_data() { windows_data(); }
    void closeButtonCloses() {
        QFETCH(QString, name);
        Windows w;
        const std::unique_ptr<QWidget> window = w.make(name);
        showActive(*window);
        QPushButton* close = nullptr;
        // If several buttons carry the label, the last one found is the one clicked.
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("&Close"))
                close = b;
        QVERIFY2(close, "no Close button");
        QVERIFY(close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }

    void accessKeysAreUnique_data() { windows_data(); }
    void accessKeysAreUnique() {
        QFETCH(QString, name);
        Windows w;
        const std::unique_ptr<QWidget> window = w.make(name);
        // Keeps the clash check from passing vacuously: a walk that found no keys would also
        // report no clashes.
        QVERIFY(!accessKeys(window.get()).isEmpty()); // the walk finds the keys at all
        const QStringList clashes = accessKeyClashes(window.get());
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(tst_WindowKeys)
#include "tst_window_keys.moc"
