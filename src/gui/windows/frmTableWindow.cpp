#include "frmTableWindow.h"

#include "MainWindow.h"
#include "bankroll/cSettingsStore.h"
#include "cResizeMemory.h"
#include "view/cZoom.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {
const QColor kFeltColour(0x00, 0x4C, 0x07);

// The felt around the table, which tells its window when its size changes.
class cFelt : public QWidget {
public:
    cFelt(std::function<void()> resized, QWidget* parent)
        : QWidget(parent), m_resized(std::move(resized)) {
        QPalette felt = palette();
        felt.setColor(QPalette::Window, kFeltColour);
        setPalette(felt);
        setAutoFillBackground(true);
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_resized(); }

private:
    std::function<void()> m_resized;
};
} // namespace

frmTableWindow::frmTableWindow(MainWindow* table, cSettingsStore& settings, int zoomPercent,
                               QWidget* parent)
    : QMainWindow(parent), m_table(*table), m_settings(settings), m_percent(zoomPercent) {
    setObjectName(QStringLiteral("frmTableWindow"));
    setWindowTitle(table->windowTitle());
    setWindowIcon(table->windowIcon());
    m_resizeMemory = new cResizeMemory(this);
    m_felt = new cFelt([this] { fitTable(); }, this);
    setCentralWidget(m_felt);
    m_table.setParent(m_felt);
    m_table.move(0, 0);
    m_table.show();
    buildMenus();
    setMinimumSize(cZoom::tableSize(cTableLayout::kMinFactor) +
                   QSize(0, menuBar()->sizeHint().height()));
    zoomTo(zoomPercent, false);
}

QAction* frmTableWindow::addItem(QMenu* menu, const QString& text, const QString& key,
                                 const std::function<void()>& action) {
    // A key the table itself answers is only shown here, after a tab, so
    // the menu and the table never both take it.
    QAction* item = menu->addAction(key.isEmpty() ? text : text + QLatin1Char('\t') + key);
    connect(item, &QAction::triggered, this, action);
    return item;
}

QAction* frmTableWindow::clickItem(QMenu* menu, const QString& text, const QString& key,
                                   const char* control) {
    QAction* item = addItem(menu, text, key, [this, control] {
        // Through the control itself, so the table decides as for a click
        // whether it may act now.
        if (auto* button = m_table.findChild<QAbstractButton*>(QLatin1String(control)))
            button->click();
    });
    item->setObjectName(QLatin1String(control));
    return item;
}

void frmTableWindow::followControls(QMenu* menu) {
    // An item is on exactly when its control is.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* item : menu->actions()) {
            if (item->objectName().isEmpty())
                continue;
            if (auto* button = m_table.findChild<QAbstractButton*>(item->objectName()))
                item->setEnabled(button->isEnabled() && button->isVisible());
        }
    });
}

void frmTableWindow::buildMenus() {
    // The menus' own access keys stay off the table's D, M, T, L, R, C and A,
    // so Alt with one of those always reaches the table.
    QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
    clickItem(game, QStringLiteral("&Deal"), QStringLiteral("Alt+D"), "cmdDeal");
    clickItem(game, QStringLiteral("&Max Bet"), QStringLiteral("Alt+M"), "cmdMaxBet");
    clickItem(game, QStringLiteral("&Reset Balance\u2026"), QStringLiteral("Alt+R"), "cmdReset");
    addItem(game, QStringLiteral("&House Rules\u2026"), {}, [this] { m_table.openHouseRules(); });
    game->addSeparator();
    clickItem(game, QStringLiteral("&Cash Out"), QStringLiteral("Alt+C"), "cmdCashOut");
    QAction* quit = addItem(game, QStringLiteral("&Quit without saving"), {}, [this] { close(); });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    followControls(game);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* in = addItem(view, QStringLiteral("Zoom &In"), {}, [this] { zoomIn(); });
    in->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* out = addItem(view, QStringLiteral("Zoom &Out"), {}, [this] { zoomOut(); });
    out->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QAction* actual =
        addItem(view, QStringLiteral("&Actual Size"), {}, [this] { zoomToActualSize(); });
    actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    view->addSeparator();
    QAction* speed = clickItem(view, QStringLiteral("&Speed"), {}, "cmdSpeed");
    connect(view, &QMenu::aboutToShow, this, [this, speed] {
        if (auto* button = m_table.findChild<QAbstractButton*>(QStringLiteral("cmdSpeed")))
            speed->setText(QStringLiteral("&Speed (now %1)").arg(button->text().section(' ', 1)));
    });
    followControls(view);

    QMenu* coach = menuBar()->addMenu(QStringLiteral("C&oach"));
    addItem(coach, QStringLiteral("&Ask the coach"), QStringLiteral("F1"),
            [this] { m_table.askCoach(); });
    addItem(coach, QStringLiteral("Coach &window"), QStringLiteral("F2"),
            [this] { m_table.openCoach(); });
    addItem(coach, QStringLiteral("&Practice"), QStringLiteral("F5"),
            [this] { m_table.openPractice(); });

    QMenu* stats = menuBar()->addMenu(QStringLiteral("&Statistics"));
    addItem(stats, QStringLiteral("&Statistics"), QStringLiteral("F3"),
            [this] { m_table.openStatistics(); });
    addItem(stats, QStringLiteral("&Review of mistakes"), QStringLiteral("F4"),
            [this] { m_table.openReview(); });
    stats->addSeparator();
    addItem(stats, QStringLiteral("&Export the history\u2026"), {},
            [this] { m_table.exportHistory(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addItem(help, QStringLiteral("&How to play"), {}, [this] { m_table.openHowToPlay(); });
    clickItem(help, QStringLiteral("&About"), QStringLiteral("Alt+A"), "cmdAbout");
    followControls(help);
}

void frmTableWindow::zoomIn() {
    zoomTo(cZoom::stepUp(m_percent), true);
}

void frmTableWindow::zoomOut() {
    zoomTo(cZoom::stepDown(m_percent), true);
}

void frmTableWindow::zoomToActualSize() {
    zoomTo(100, true);
}

void frmTableWindow::zoomTo(int percent, bool remember) {
    // Never larger than the screen can show whole.
    const QScreen* shown = screen();
    const QSize menu(0, menuBar()->sizeHint().height());
    const QSize frame = frameGeometry().size() - geometry().size();
    if (shown)
        percent = std::min(percent, cZoom::largestFitting(shown->availableSize() - menu - frame));
    m_percent = percent;
    if (isMaximized() || isFullScreen())
        showNormal();
    resize(cZoom::tableSize(percent / 100.0) + menu);
    fitTable();
    // Only the player's own choice is kept: a table opened on a smaller
    // screen than last time still opens larger on the larger one.
    if (remember)
        cZoom::store(m_settings, percent); // a view setting: kept or not, play goes on
}

void frmTableWindow::fitTable() {
    // Until the window is shown its felt has no size of its own: a fit then
    // would lay the table out at a size nobody sees (and make every control
    // build what its new face needs), only to do it again at the first show.
    if (!isVisible())
        return;
    // The first fit is the window's first size, which start-up's own memory
    // rules cover; the ones after it are the player's.
    if (m_fitted)
        m_resizeMemory->resized();
    m_fitted = true;
    const double factor = cZoom::fittingFactor(m_felt->size());
    m_table.setZoom(factor);
    const QSize size = m_table.size();
    m_table.move((m_felt->width() - size.width()) / 2, (m_felt->height() - size.height()) / 2);
}

void frmTableWindow::closeEvent(QCloseEvent* event) {
    // The table decides, as when it was a window of its own.
    if (m_table.close())
        event->accept();
    else
        event->ignore();
}
