#include "GuiTestSupport.h"
#include "bankroll/cSettingsStore.h"
#include "cards/HandNames.h"
#include "coach/cCoachSettings.h"
#include "view/cZoom.h"
#include "windows/MainWindow.h"
#include "windows/frmTableWindow.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One table in its window, in a temporary folder, every outside service replaced.
struct Window {
    QTemporaryDir dir;
    cScriptedRandom random;
    cSettingsStore settings{dir.filePath(QStringLiteral("config"))};
    cRecordingOutput output;
    cNoPause pause;
    cRecordingMessenger messenger;
    cScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> table;
    std::unique_ptr<frmTableWindow> window;

    explicit Window(int storedPercent = 0, bool shown = true) {
        QStringList names;
        for (auto name : HandNames::All)
            names << QString(name);
        writeCardsFixture(dir.path(), names);
        if (storedPercent)
            cZoom::store(settings, storedPercent);
        table = std::make_unique<MainWindow>(cTableServices{random,
                                                            settings,
                                                            output,
                                                            pause,
                                                            messenger,
                                                            dialogs,
                                                            dir.path(),
                                                            dir.filePath(QStringLiteral("data")),
                                                            {}});
        window = std::make_unique<frmTableWindow>(*table, settings, table->storedZoomPercent());
        table->Form_Load();
        if (!shown)
            return;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the window never showed");
    }
    ~Window() {
        window.reset(); // it holds the table as a child: let it go first
        table.release();
    }
    QWidget* control(const char* name) const {
        return table->findChild<QWidget*>(QLatin1String(name));
    }
    int storedPercent() const {
        return cZoom::storedPercent(settings.readSettings(cCoachSettings::kApplication));
    }
};

QRect scaled(const QRect& r, double f) {
    return {int(std::lround(r.x() * f)), int(std::lround(r.y() * f)),
            int(std::lround(r.width() * f)), int(std::lround(r.height() * f))};
}
} // namespace

class tst_TableWindow : public QObject {
    Q_OBJECT

private slots:
    // Resizing the window scales the whole table by one factor and fills
    // the rest with felt; back at the designed size every control is exactly
    // where it was.
    void aResizedWindowScalesTheWholeTable_data() {
        QTest::addColumn<QSize>("felt");
        QTest::addColumn<double>("factor");
        QTest::newRow("150 %") << QSize(1200, 774) << 1.5;
        QTest::newRow("200 %") << QSize(1600, 1032) << 2.0;
        QTest::newRow("wider than the table") << QSize(1900, 774) << 1.5;
        QTest::newRow("taller than the table") << QSize(1200, 1500) << 1.5;
    }
    void aResizedWindowScalesTheWholeTable() {
        QFETCH(QSize, felt);
        QFETCH(double, factor);
        Window w;
        QCOMPARE(w.table->zoom(), 1.0);
        QStringList names;
        QList<QRect> designed;
        for (QWidget* child : w.table->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->objectName().isEmpty())
                continue;
            names << child->objectName();
            designed << child->geometry();
        }
        QVERIFY(names.contains(QStringLiteral("cmdDeal")));
        const int menu = w.window->menuBar()->height();
        w.window->resize(felt + QSize(0, menu));
        QTRY_COMPARE(w.table->zoom(), factor);
        QCOMPARE(w.table->size(), cZoom::tableSize(factor));
        const QWidget* central = w.window->centralWidget();
        QCOMPARE(w.table->geometry().center(), central->rect().center()); // felt on every side
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(w.control(qPrintable(names[i]))->geometry(), scaled(designed[i], factor));
        w.window->resize(QSize(800, 516 + menu));
        QTRY_COMPARE(w.table->zoom(), 1.0);
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(w.control(qPrintable(names[i]))->geometry(), designed[i]);
    }

    // Before it is shown the window's felt has no size yet: the table keeps
    // the zoom it was built at instead of being laid out for nothing.
    void theTableWaitsForTheWindowToShow() {
        Window w(0, false);
        QCOMPARE(w.table->zoom(), 1.0);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QCOMPARE(w.table->zoom(), 1.0);
    }

    // The zoom keys step, but never past what the screen shows whole; only
    // a step the player chose is kept, so a smaller screen does not lose it.
    void zoomKeysStayWithinTheScreen() {
        Window w(150);
        const QSize available = w.window->screen()->availableSize();
        const int fitting =
            cZoom::largestFitting(available - QSize(0, w.window->menuBar()->height()));
        QCOMPARE(w.window->zoomPercent(), std::min(150, fitting));
        QCOMPARE(w.storedPercent(), 150);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(w.window.get(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(w.window->zoomPercent(), fitting);
        QCOMPARE(w.storedPercent(), fitting);
        QTest::keyClick(w.window.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(w.window->zoomPercent(), 100);
        QCOMPARE(w.table->zoom(), 1.0);
        QCOMPARE(w.storedPercent(), 100);
    }

    void menusShowTheirKeysAndLeaveTheTableItsOwn() {
        Window w;
        QStringList shown;
        for (QAction* menu : w.window->menuBar()->actions()) {
            const QString title = menu->text();
            const qsizetype amp = title.indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0, qPrintable(title));
            QVERIFY2(!QStringLiteral("DMTLRCA").contains(title.at(amp + 1).toUpper()),
                     qPrintable(title));
            for (QAction* item : menu->menu()->actions())
                shown << item->text().section(QLatin1Char('\t'), 1) + item->shortcut().toString();
        }
        for (const char* key : {"F1", "F2", "F3", "F4", "F5", "Alt+D", "Alt+M", "Alt+C", "Ctrl+Q",
                                "Ctrl++", "Ctrl+-", "Ctrl+0"})
            QVERIFY2(shown.contains(QLatin1String(key)), key);
    }

    // An item does what its control does, only when the control may.
    void aMenuItemActsThroughItsControl() {
        Window w;
        QMenu* game = w.window->menuBar()->actions().first()->menu();
        QAction* deal = game->findChild<QAction*>(QStringLiteral("cmdDeal"));
        QVERIFY(deal);
        emit game->aboutToShow();
        QVERIFY(deal->isEnabled());
        const QString balance = static_cast<QLabel*>(w.control("lblCredits"))->text();
        deal->trigger();
        QTRY_VERIFY(static_cast<QLabel*>(w.control("lblCredits"))->text() != balance);
        emit game->aboutToShow();
        QVERIFY(!deal->isEnabled()); // a decision is due
        const QString during = static_cast<QLabel*>(w.control("lblCredits"))->text();
        deal->trigger(); // a stale item does nothing
        QCOMPARE(static_cast<QLabel*>(w.control("lblCredits"))->text(), during);
    }

    void cashOutClosesTheWholeWindow() {
        Window w;
        static_cast<QPushButton*>(w.control("cmdCashOut"))->click();
        QTRY_VERIFY(!w.window->isVisible());
    }
};

QTEST_MAIN(tst_TableWindow)
#include "tst_table_window.moc"
