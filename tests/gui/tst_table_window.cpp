#include "GuiTestSupport.h"
#include "bankroll/cSettingsStore.h"
#include "cards/HandNames.h"
#include "coach/cCoachSettings.h"
#include "files/GameSettingsFile.h"
#include "pictures/PictureLoader.h"
#include "view/cZoom.h"
#include "windows/MainWindow.h"
#include "windows/cResizeMemory.h"
#include "windows/cWindowPlacer.h"
#include "windows/frmTableWindow.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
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
    MainWindow* table = nullptr; // the window's
    std::unique_ptr<frmTableWindow> window;

    explicit Window(int storedPercent = 0, bool shown = true) {
        QStringList names;
        for (auto name : HandNames::All)
            names << QString(name);
        writeCardsFixture(dir.path(), names);
        if (storedPercent)
            cZoom::store(settings, storedPercent);
        table = new MainWindow(cTableServices{random,
                                              settings,
                                              output,
                                              pause,
                                              messenger,
                                              dialogs,
                                              dir.path(),
                                              dir.filePath(QStringLiteral("data")),
                                              {}});
        window = std::make_unique<frmTableWindow>(table, settings, table->storedZoomPercent());
        table->Form_Load();
        if (!shown)
            return;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the window never showed");
    }
    QWidget* control(const char* name) const {
        return table->findChild<QWidget*>(QLatin1String(name));
    }
    int storedPercent() const {
        return cZoom::storedPercent(settings.readSettings(GameSettingsFile::kApplication));
    }
};

// A double-size sibling that a doubled 1x pixel cannot pass for: the
// picture's own colour on one diagonal, white on the other.
void writeTwiceSize(const QString& path, QRgb colour) {
    QImage twice(2, 2, QImage::Format_RGB32);
    twice.fill(Qt::white);
    twice.setPixel(0, 0, colour);
    twice.setPixel(1, 1, colour);
    if (!twice.save(twiceSizePath(path), "PNG"))
        qFatal("cannot write a double-size picture");
}

// Whether `widget` lies in a part of `window` that scrolls.
bool scrolls(const QWidget* widget, const QWidget* window) {
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QScrollArea*>(w))
            return true;
    return false;
}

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

    // A drag keeps what it frees for its next step, and gives it back once
    // the size has been still for a while, drag after drag.
    void aDragKeepsFreedMemoryOnlyWhileItLasts() {
        Window w;
        auto* memory = w.window->findChild<cResizeMemory*>();
        QVERIFY(memory);
        QVERIFY(!memory->holding()); // the window's first size is start-up's
        for (int drag = 0; drag < 2; ++drag) {
            for (int width : {900, 1000, 1100}) {
                w.window->resize(width, w.window->height());
                QTRY_VERIFY(memory->holding());
            }
            QTRY_VERIFY_WITH_TIMEOUT(!memory->holding(), 3 * cResizeMemory::kStillMs);
        }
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

    // Zoomed on a screen of ratio 1, the cards are drawn from the double-size
    // set, read only once the table is first zoomed, so a player who never
    // zooms never holds it: at 200 % each pixel of a card is its sibling's
    // own, not a 1x pixel doubled; back at 100 % the 1x pictures return.
    void zoomedCardsComeFromTheDoubleSizeSet() {
        Window w;
        const QDir cards(w.dir.filePath(QStringLiteral("Cards")));
        for (int i = 0; i < 52; ++i)
            writeTwiceSize(cards.filePath(faceName(i)), faceColour(i));
        writeTwiceSize(cards.filePath(QStringLiteral("back.gif")), kBackColour);
        const int menu = w.window->menuBar()->height();
        auto shows = [&](int position) {
            return static_cast<QLabel*>(
                       w.control(qPrintable(QStringLiteral("hand1_%1").arg(position))))
                ->pixmap()
                .toImage();
        };
        auto colourAt = [&](int position) {
            const qint16 card = w.table->table().hand()[position];
            return w.table->table().isRevealed(position) ? faceColour(card) : kBackColour;
        };
        auto sharp = [&](int position) {
            const QImage shown = shows(position);
            return shown.size() == QSize(2, 2) && shown.pixel(0, 0) == colourAt(position) &&
                   shown.pixel(1, 0) == qRgb(255, 255, 255) &&
                   shown.pixel(1, 1) == colourAt(position);
        };

        static_cast<QPushButton*>(w.control("cmdDeal"))->click();
        QTRY_VERIFY(w.table->table().isRevealed(0));
        QCOMPARE(shows(0).pixel(0, 0), colourAt(0));
        w.window->resize(QSize(1600, 1032 + menu));
        QTRY_COMPARE(w.table->zoom(), 2.0);
        // Drawn larger from the 1x set while a worker decodes the double-size
        // one, every card still shows what it is; then all are sharp.
        for (int position : {0, 1, 2, 3})
            QCOMPARE(shows(position).pixel(0, 0), colourAt(position));
        QTRY_VERIFY(sharp(0));
        for (int position : {1, 2, 3}) // two more faces and a back
            QVERIFY2(sharp(position), qPrintable(QString::number(position)));

        static_cast<QPushButton*>(w.control("cmdTakeDown"))->click(); // turns the fourth card
        QTRY_VERIFY(w.table->table().isRevealed(3));
        QVERIFY(sharp(3));

        w.window->resize(QSize(800, 516 + menu));
        QTRY_COMPARE(w.table->zoom(), 1.0);
        for (int position : {0, 3, 4}) {
            QCOMPARE(shows(position).size(), QSize(1, 1));
            QCOMPARE(shows(position).pixel(0, 0), colourAt(position));
        }
        // The set is kept: the next zoom shows it at once.
        w.window->resize(QSize(1600, 1032 + menu));
        QTRY_COMPARE(w.table->zoom(), 2.0);
        for (int position : {0, 3, 4})
            QVERIFY2(sharp(position), qPrintable(QString::number(position)));
    }

    // On a 1024x768 screen the Coach, Statistics and Review windows open
    // whole, their own buttons showing (what they scroll may hide its), beside
    // the player's cards and decision buttons rather than over them, whether
    // the table stands in a corner or in the middle. (ctest runs this test on
    // such a screen.)
    void windowsOpenBesideTheCardsAt1024x768_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("centred");
        for (const char* window : {"coach", "statistics", "review"}) {
            QTest::addRow("%s, table in the corner", window) << QString(window) << false;
            QTest::addRow("%s, table centred", window) << QString(window) << true;
        }
    }
    void windowsOpenBesideTheCardsAt1024x768() {
        QFETCH(QString, window);
        QFETCH(bool, centred);
        Window w;
        const QRect available = w.window->screen()->availableGeometry();
        if (w.window->screen()->size() != QSize(1024, 768))
            QSKIP("needs a 1024x768 screen, as ctest gives it");
        if (centred)
            w.window->move(available.center() - w.window->frameGeometry().center() +
                           w.window->pos());
        if (window == QLatin1String("coach"))
            w.table->openCoach();
        else if (window == QLatin1String("statistics"))
            w.table->openStatistics();
        else
            w.table->openReview();
        QWidget* opened = nullptr;
        for (QWidget* child : w.table->findChildren<QWidget*>())
            if (child->isWindow() && child->isVisible())
                opened = child;
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        const QRect frame = opened->frameGeometry();
        const QRect playing = cWindowPlacer::playingPart(w.window.get());
        const QString where = QStringLiteral("%1 at %2,%3 %4x%5; cards and buttons %6,%7 %8x%9")
                                  .arg(window)
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(playing.x())
                                  .arg(playing.y())
                                  .arg(playing.width())
                                  .arg(playing.height());
        QVERIFY2(available.contains(frame), qPrintable(where));
        QVERIFY2(!frame.intersects(playing), qPrintable(where));
        for (QPushButton* button : opened->findChildren<QPushButton*>()) {
            if (scrolls(button, opened))
                continue;
            QVERIFY2(button->isVisible(), qPrintable(button->text()));
            QVERIFY2(
                opened->rect().contains(QRect(button->mapTo(opened, QPoint(0, 0)), button->size())),
                qPrintable(where + QStringLiteral(": ") + button->text()));
        }
    }

    void cashOutClosesTheWholeWindow() {
        Window w;
        static_cast<QPushButton*>(w.control("cmdCashOut"))->click();
        QTRY_VERIFY(!w.window->isVisible());
    }
};

QTEST_MAIN(tst_TableWindow)
#include "tst_table_window.moc"
