// Runs under a real X server (the test command starts one with xvfb-run):
// the offscreen platform hands synthetic input straight to the widgets and
// cannot hold it back during a deal the way the desktop's event queue does.
#include "GuiTestSupport.h"
#include "bankroll/cSettingsStore.h"
#include "cards/HandNames.h"
#include "windows/MainWindow.h"
#include "windows/cBlockingDealPause.h"

#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// The real pause, with something done by the player at its start.
class cPlayerDuringPause : public cDealPause {
public:
    void pause(int milliseconds) override {
        if (m_atFirstPause) {
            std::exchange(m_atFirstPause, {})();
        }
        m_real.pause(milliseconds);
    }
    std::function<void()> m_atFirstPause;

private:
    cBlockingDealPause m_real;
};

bool clickAt(QPoint target) {
    // A real click through the X server, as an impatient player makes.
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(target.x()),
                              QString::number(target.y()), QStringLiteral("click"),
                              QStringLiteral("1")}) == 0;
}
} // namespace

class tst_HeldInput : public QObject {
    Q_OBJECT
private slots:
    void init() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the desktop's event queue: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    }

    // The pause alone: a click it held back is handled as soon as it ends,
    // even when nothing else happens afterwards.
    void pauseReleasesHeldInput() {
        QPushButton button(QStringLiteral("Take"));
        button.resize(200, 80);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button)); // no window manager to activate it
        int clicks = 0;
        connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        QVERIFY(clickAt(button.mapToGlobal(button.rect().center())));
        cBlockingDealPause().pause(300);
        QCOMPARE(clicks, 0); // held during the pause
        QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, 3000);
    }

    void clickDuringTheDealIsHandledRightAfterIt() {
        QTemporaryDir dir;
        QStringList banners;
        for (auto name : HandNames::All)
            banners << QString(name);
        writeCardsFixture(dir.path(), banners);
        cScriptedRandom random;
        cSettingsStore settings(dir.filePath(QStringLiteral("config")));
        cRecordingOutput output;
        cPlayerDuringPause pause;
        cRecordingMessenger messenger;
        cScriptedDialogs dialogs;
        MainWindow w(
            cTableServices{random, settings, output, pause, messenger, dialogs, dir.path()});
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* letRide = w.findChild<QPushButton*>(QStringLiteral("cmdLetRide"));
        const QPoint target = letRide->mapToGlobal(letRide->rect().center());
        bool clicked = false;
        pause.m_atFirstPause = [&] { clicked = clickAt(target); };
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdDeal")), Qt::LeftButton);
        QVERIFY2(clicked, "xdotool could not click");
        QCOMPARE(w.table().state(), TableState::FirstDecision); // held during the deal
        // No further input: the held click must be handled now, not at the
        // player's next mouse move.
        QTRY_COMPARE_WITH_TIMEOUT(w.table().state(), TableState::SecondDecision, 3000);
    }
};

QTEST_MAIN(tst_HeldInput)
#include "tst_heldinput.moc"
