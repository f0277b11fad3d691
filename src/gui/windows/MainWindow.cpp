#include "MainWindow.h"
#include "files/GameSettingsFile.h"

#include "Felt.h"
#include "cHouseRulesFelt.h"
#include "dialogs/frmHouseRules.h"
#include "rules/RulesSettings.h"

#include "TableHelp.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "cTableLayout.h"
#include "cValueLabel.h"
#include "cWindowPlacer.h"
#include "cards/CardNames.h"
#include "cards/HandNames.h"
#include "coach/cCoachPresenter.h"
#include "coach/cCoachSettings.h"
#include "coach/cCoachTracker.h"
#include "coach/frmCoach.h"
#include "dialogs/cDialogRunner.h"
#include "dialogs/cMessenger.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmResetBalance.h"
#include "pictures/LabelPicture.h"
#include "pictures/PictureLoader.h"
#include "pictures/cCardManager.h"
#include "pictures/cPictureDecoder.h"
#include "release/ReleaseText.h"
#include "sound/SoundLevels.h"
#include "sound/cTableSounds.h"
#include "table/cControlStates.h"
#include "view/cZoom.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// The open list is a window of its own and would take the desktop's colours:
// it is given the closed list's as it opens, and not before, so that a table
// whose list is never opened never builds it.
class cSoundList : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        view()->setPalette(palette());
        view()->window()->setPalette(palette());
        QComboBox::showPopup();
    }
};

const QString kTablePicture = QStringLiteral(":/artwork/table.png");

const QColor kWindowColour(0x40, 0x40, 0x40);
const QString kCreditLimitMessage =
    QStringLiteral("Sorry... you've reached your credit limit!\n\nTime to hit the ATM!\n\n"
                   "Please add some funds to your balance.");
// How often a zoomed table looks whether its double-size pictures are ready.
constexpr int kTwicePollMs = 15;
// The table's moment a button was pressed in (see handleClick).
constexpr char kPressedAt[] = "lirPressedAt";

QLabel* makePicture(QWidget* parent, const QString& name, const QString& resource = {},
                    const QString& meaning = {}) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop); // drawn unscaled from the corner
    setFelt(picture);
    if (!resource.isEmpty())
        LabelPicture::showBuiltIn(picture, resource);
    if (!meaning.isEmpty())
        picture->setAccessibleName(meaning);
    return picture;
}
} // namespace

MainWindow::MainWindow(cTableServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint),
      m_services(services), m_table(services.random, services.dealPause),
      m_bankroll(services.settings) {
    {
        // First of all, so the workers have the most time; in the order the
        // start-up takes them.
        Deck deck;
        buildDeck(deck);
        m_pictures = std::make_unique<cPictureDecoder>(
            cCardManager::picturePaths(cardsFolder(), deck), devicePixelRatioF());
    }
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Vorlax Let-It-Ride! ") + versionText());
    {
        // From pixmaps rather than the file name, which would have Qt look
        // through its icon plugins first.
        const QString icon = QStringLiteral(":/artwork/icon.png");
        QIcon windowIcon(loadPicture(icon, 1.0));
        if (devicePixelRatioF() > 1.0)
            windowIcon.addPixmap(loadPicture(icon, devicePixelRatioF()));
        setWindowIcon(windowIcon);
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);
    setAutoFillBackground(true);
    // The coach's, the history's and the view's settings share a file: read it once.
    const cStoredSettings gameSettings =
        cSettingsStore(m_services.settings.folder()).readSettings(GameSettingsFile::kApplication);
    m_listeners = new cTableListeners(m_table, m_services, gameSettings, this);
    m_storedZoomPercent = cZoom::storedPercent(gameSettings);
    if (const std::optional<cRules> rules = RulesSettings::read(
            gameSettings, m_services.settings.filePath(GameSettingsFile::kApplication),
            &m_rulesProblem))
        m_table.setRules(*rules);
    m_windows = new cGameWindows(*this, m_services, *m_listeners);
    buildControls();
    applyTableHelp(this);
    connectTable();
}

MainWindow::~MainWindow() = default;

QString MainWindow::cardsFolder() const {
    return QDir(m_services.assetFolder).filePath(QStringLiteral("Cards"));
}

bool MainWindow::setZoom(qreal factor) {
    if (factor == m_layout.factor())
        return true;
    if (!m_layout.apply(*this, factor))
        return false;
    showZoomedPictures();
    // A banner shown keeps its own size, a little taller than its box.
    if (!m_resultBanner.isNull())
        m_hand1Results->resize(m_layout.resultBannerSize());
    return true;
}

qint16 MainWindow::soundLevel() const {
    const cTableSounds* sounds = m_listeners->sounds();
    return sounds ? sounds->level() : qint16(0);
}

void MainWindow::buildControls() {
    // The five cards come first in the focus order, so the window opens with
    // no button focused: Enter and Space click nothing until the player moves.
    for (int i = 0; i < kHandSize; ++i) {
        m_hand1[i] = makePicture(this, QStringLiteral("hand1_%1").arg(i));
        m_hand1[i]->setFocusPolicy(Qt::TabFocus);
    }

    // A value label's accessible name is the number it shows; what the
    // number is, the felt's printed caption says, so it is the description.
    struct ValueLabel {
        cValueLabel* MainWindow::*member;
        const char* name;
        const char* meaning;
    };
    const ValueLabel valueLabels[] = {
        {&MainWindow::m_lblBet, "lblBet", "Bet"},
        {&MainWindow::m_lblLastWin, "lblLastWin", "Last win"},
        {&MainWindow::m_lblCredits, "lblCredits", "Balance"},
        {&MainWindow::m_lblBonus, "lblBonus", "Bonus"},
        {&MainWindow::m_lblPairPlusBet, "lblPairPlusBet", "Stake on bet 3, the pair plus spot"},
        {&MainWindow::m_lblAnteBet, "lblAnteBet", "Stake on bet 1, the ante spot"},
        {&MainWindow::m_lblPlayBet, "lblPlayBet", "Stake on bet 2, the play spot"},
        {&MainWindow::m_lblPairPlusWin, "lblPairPlusWin", "Payout of bet 3, the pair plus spot"},
        {&MainWindow::m_lblAnteWin, "lblAnteWin", "Payout of bet 1, the ante spot"},
        {&MainWindow::m_lblPlayWin, "lblPlayWin", "Payout of bet 2, the play spot"},
    };
    for (const ValueLabel& v : valueLabels) {
        auto* label = new cValueLabel(cTableLayout::caption(QLatin1String(v.name)), this);
        label->setObjectName(QLatin1String(v.name));
        label->setAccessibleDescription(QLatin1String(v.meaning));
        this->*v.member = label;
    }

    struct Picture {
        QLabel* MainWindow::*member;
        const char* name;
        const char* resource;
        const char* meaning; // what a screen reader says
    };
    const Picture pictures[] = {
        {&MainWindow::m_lblTxtBonus, "lblTxtBonus", "bonus", "Bonus"},
        {&MainWindow::m_picPairPlusWin, "picPairPlusWin", "win_yellow", "Paid"},
        {&MainWindow::m_picAnteWin, "picAnteWin", "win_orange", "Paid"},
        {&MainWindow::m_picFold2, "picFold2", "fold", "Folded"},
        {&MainWindow::m_picPlayWin, "picPlayWin", "win_red", "Paid"},
        {&MainWindow::m_picFold3, "picFold3", "fold", "Folded"},
    };
    for (const Picture& p : pictures)
        this->*p.member =
            makePicture(this, QLatin1String(p.name),
                        QStringLiteral(":/artwork/%1.png").arg(QLatin1String(p.resource)),
                        QLatin1String(p.meaning));
    m_picFold2->hide();
    m_picFold3->hide();

    struct Button {
        QPushButton* MainWindow::*member;
        const char* name;
        void (MainWindow::*handler)();
    };
    const Button buttons[] = {
        {&MainWindow::m_cmdReset, "cmdReset", &MainWindow::cmdReset_Click},
        {&MainWindow::m_cmdPairPlusUp, "cmdPairPlusUp", &MainWindow::cmdPairPlusUp_Click},
        {&MainWindow::m_cmdPairPlusDown, "cmdPairPlusDown", &MainWindow::cmdPairPlusDown_Click},
        {&MainWindow::m_cmdMaxBet, "cmdMaxBet", &MainWindow::cmdMaxBet_Click},
        {&MainWindow::m_cmdDeal, "cmdDeal", &MainWindow::cmdDeal_Click},
        {&MainWindow::m_cmdTakeDown, "cmdTakeDown", &MainWindow::cmdTakeDown_Click},
        {&MainWindow::m_cmdLetRide, "cmdLetRide", &MainWindow::cmdLetRide_Click},
        {&MainWindow::m_cmdCashOut, "cmdCashOut", &MainWindow::cmdCashOut_Click},
        {&MainWindow::m_cmdSpeed, "cmdSpeed", &MainWindow::cmdSpeed_Click},
        {&MainWindow::m_cmdAbout, "cmdAbout", &MainWindow::cmdAbout_Click},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(cTableLayout::caption(QLatin1String(b.name)), this);
        button->setObjectName(QLatin1String(b.name));
        button->setAutoDefault(false);
        this->*b.member = button;
        // The press records the table's moment; the click acts on it only if
        // the table is still there (see handleClick).
        connect(button, &QPushButton::pressed, this,
                [this, button] { button->setProperty(kPressedAt, m_stateSerial); });
        connect(button, &QPushButton::clicked, this,
                [this, button, handler = b.handler] { handleClick(button, handler); });
    }

    m_chkPlayBonus = new QCheckBox(this);
    m_chkPlayBonus->setObjectName(QStringLiteral("chkPlayBonus"));
    m_chkPlayBonus->setChecked(true);
    m_chkPlayBonus->setAccessibleName(QStringLiteral("Play $1 side bet"));
    setFelt(m_chkPlayBonus);

    m_cboPlaySounds = new cSoundList(this);
    m_cboPlaySounds->setObjectName(QStringLiteral("cboPlaySounds"));
    m_cboPlaySounds->setPlaceholderText(cTableLayout::caption(m_cboPlaySounds->objectName()));
    m_cboPlaySounds->setAccessibleName(QStringLiteral("Play sounds"));
    {
        QPalette pal = m_cboPlaySounds->palette();
        for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
            pal.setColor(role, Qt::black);
        for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            pal.setColor(role, Qt::white);
        m_cboPlaySounds->setPalette(pal);
    }
    m_cboPlaySounds->installEventFilter(this);

    m_hand1Results = new QLabel(this);
    m_hand1Results->setObjectName(QStringLiteral("hand1Results"));
    m_hand1Results->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_hand1Results->setAutoFillBackground(true);
    LabelPicture::show(
        m_hand1Results,
        loadPicture(QStringLiteral(":/artwork/nothing_banner.png"), devicePixelRatioF()), zoom());
    m_hand1Results->setAccessibleName(QString(HandNames::Nothing));
    m_hand1Results->raise(); // in front of the player's cards

    // The coach's strip in the footer, right of About: it takes no focus and
    // is not in the focus order, so the table's keys stay as they are.
    m_lblCoach = new QLabel(this);
    m_lblCoach->setObjectName(QStringLiteral("lblCoach"));
    m_lblCoach->setAccessibleName(QStringLiteral("Coach"));
    m_lblCoach->setWordWrap(true);
    m_lblCoach->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblCoach->setFocusPolicy(Qt::NoFocus);
    {
        // Drawn straight on the footer's black, so its print shows through.
        QPalette pal = m_lblCoach->palette();
        pal.setColor(QPalette::WindowText, QColor(0xFF, 0xE8, 0x8A));
        m_lblCoach->setPalette(pal);
    }
    m_lblCoach->hide();
    // The coach's and the statistics' keys work from any of the game's
    // windows, so F4 still opens the review while the statistics have the keys.
    const std::pair<Qt::Key, void (MainWindow::*)()> keys[] = {
        {Qt::Key_F1, &MainWindow::askCoach},       {Qt::Key_F2, &MainWindow::openCoach},
        {Qt::Key_F3, &MainWindow::openStatistics}, {Qt::Key_F4, &MainWindow::openReview},
        {Qt::Key_F5, &MainWindow::openPractice},
    };
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }

    QWidget* order[] = {m_hand1[0],     m_hand1[1],   m_hand1[2],      m_hand1[3],
                        m_hand1[4],     m_cmdMaxBet,  m_cmdDeal,       m_cmdCashOut,
                        m_cmdAbout,     m_cmdReset,   m_chkPlayBonus,  m_cmdSpeed,
                        m_cmdTakeDown,  m_cmdLetRide, m_cmdPairPlusUp, m_cmdPairPlusDown,
                        m_cboPlaySounds};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_houseRules = new cHouseRulesFelt(*this, m_table);
    m_hand1[0]->setFocus();
    m_layout.apply(*this, 1.0);
}

void MainWindow::connectTable() {
    connect(&m_table, &cTable::stateChanged, this, [this] { ++m_stateSerial; });
    connect(&m_table, &cTable::balanceChanged, this, &MainWindow::showBalance);
    connect(&m_table, &cTable::stateChanged, this, &MainWindow::showState);
    connect(&m_table, &cTable::betUnitChanged, this, &MainWindow::showState);
    connect(&m_table, &cTable::handStarted, this, &MainWindow::handStarted);
    connect(&m_table, &cTable::cardShown, this, &MainWindow::showCard);
    connect(&m_table, &cTable::handSettled, this, &MainWindow::handSettled);
    connect(&coachTracker(), &cCoachTracker::adviceChanged, this, [this] {
        m_adviceAsked = false; // F1 answers for one decision at a time
        showCoach();
    });
    connect(m_windows, &cGameWindows::coachDue, this, &MainWindow::showCoach);
}

void MainWindow::handleClick(QWidget* control, void (MainWindow::*handler)()) {
    // An access key clicks its button about 100 ms later, even when the
    // first key's action has disabled it meanwhile, and a click can come due
    // while a deal pause or a modal dialog of another handler still runs.
    // Two keys pressed at once in the first decision would otherwise make
    // both decisions. A click pressed at another moment of the table than
    // the one it arrives in does nothing.
    if (!control->isEnabled() || m_handling ||
        control->property(kPressedAt).toULongLong() != m_stateSerial)
        return;
    QScopedValueRollback busy(m_handling, true);
    // A button pressed by its access key leaves the focus in the sound list:
    // the level the list shows is the level the table uses and stores.
    cboPlaySounds_Validate();
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        // Never let a fault end the program with the balance unsaved.
        m_services.messenger.showMessage(
            QStringLiteral("Something went wrong at the table (%1). Your balance is kept.")
                .arg(QString::fromLocal8Bit(error.what())));
        showState();
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The table is needed only to paint, so it is decoded while the window
    // is being put on the screen rather than while it is being built.
    if (!m_tableTaken && !m_tablePicture)
        m_tablePicture =
            std::make_unique<cPictureDecoder>(QStringList{kTablePicture}, devicePixelRatioF(), 1);
}

void MainWindow::paintEvent(QPaintEvent*) {
    takeTablePicture();
    QPainter painter(this);
    if (zoom() == 1.0) {
        painter.drawImage(0, 0, m_background);
        return;
    }
    // Larger than designed, the double-size table keeps the felt's print
    // sharp; it is drawn scaled only where the window is painted, so a
    // resize costs a frame, not a rescale.
    const bool twice = LabelPicture::twiceSizeAt(zoom(), devicePixelRatioF()) && m_twiceSetTaken &&
                       !m_twiceBackground.isNull();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), twice ? m_twiceBackground : m_background);
}

void MainWindow::showZoomedPictures() {
    const qreal factor = zoom();
    const bool twice = LabelPicture::twiceSizeAt(factor, devicePixelRatioF()) && takeTwiceSet();
    if (m_cardManager && m_cardManager->setTwiceSize(twice))
        takeCardPictures();
    for (QLabel* label : findChildren<QLabel*>())
        LabelPicture::redraw(label, factor, twice);
    update();
}

bool MainWindow::takeTwiceSet() {
    if (m_twiceSetTaken)
        return true;
    // Read at the first zoom above 100 %, on a worker: decoding it and
    // faulting in its memory would take the first step of a drag well past
    // a frame, and the 1x pictures fill in meanwhile.
    if (!m_twiceSet) {
        m_twiceSetPaths = {kTablePicture};
        if (m_cardManager)
            m_twiceSetPaths += m_cardManager->twiceSizePaths();
        for (const QLabel* label : findChildren<QLabel*>()) {
            const QString resource = LabelPicture::builtInResource(label);
            if (!resource.isEmpty() && !m_twiceSetPaths.contains(resource))
                m_twiceSetPaths << resource;
        }
        m_twiceSet = std::make_unique<cPictureDecoder>(m_twiceSetPaths, 2.0, 1);
    }
    for (const QString& path : std::as_const(m_twiceSetPaths)) {
        if (m_twiceSet->finished(path))
            continue;
        if (!m_twicePolling) {
            m_twicePolling = true;
            QTimer::singleShot(kTwicePollMs, this, [this] {
                m_twicePolling = false;
                if (LabelPicture::twiceSizeAt(zoom(), devicePixelRatioF()))
                    showZoomedPictures();
            });
        }
        return false;
    }
    // Kept as decoded, four bytes a pixel: scaled from that format the
    // painter takes its fast path, which three bytes a pixel would cost it.
    m_twiceBackground = m_twiceSet->take(kTablePicture).image;
    m_twiceBackground.convertTo(QImage::Format_RGB32);
    if (m_cardManager)
        m_cardManager->takeTwiceSize(*m_twiceSet);
    QHash<QString, QPixmap> builtIn;
    for (QLabel* label : findChildren<QLabel*>()) {
        const QString resource = LabelPicture::builtInResource(label);
        if (resource.isEmpty() || !m_twiceSetPaths.contains(resource))
            continue;
        if (!builtIn.contains(resource))
            builtIn.insert(resource, QPixmap::fromImage(m_twiceSet->take(resource).image));
        LabelPicture::keepTwice(label, builtIn.value(resource));
    }
    m_twiceSet.reset();
    m_twiceSetPaths.clear();
    m_twiceSetTaken = true;
    return true;
}

void MainWindow::Form_Load() {
    // The stored balance and level are read whatever else fails, so that a
    // table that falls back to 1000 knows what it must not overwrite unasked.
    const cBankrollStart start = m_bankroll.load();
    // A picture that cannot be loaded is drawn instead, so the start-up goes
    // on as a good one and every card dealt is shown for what it is; only the
    // balance falls back, and the player is told.
    std::optional<cPictureError> missingPicture;
    bool failed = false;
    try {
        m_listeners->startSounds(start.stored);
        m_table.buildDeck();
        m_cardManager = std::make_unique<cCardManager>(cardsFolder(), devicePixelRatioF());
        missingPicture = m_cardManager->init(m_table.deck(), m_pictures.get());
        // The window may have been zoomed before the start-up.
        m_cardManager->setTwiceSize(LabelPicture::twiceSizeAt(zoom(), devicePixelRatioF()) &&
                                    takeTwiceSet());
        m_cardBack = m_cardManager->getBack();

        if (start.startupFailure) // a stored balance or level that cannot be used
            throw std::runtime_error("stored balance or sound level unusable");
        m_table.setCredits(start.balance);
        m_cboPlaySounds->addItems(soundLevelItems());
        m_cboPlaySounds->setCurrentIndex(start.soundLevel); // -1: no selection
        m_listeners->sounds()->setLevel(qint16(m_cboPlaySounds->currentIndex()));
        m_listeners->sounds()->startup();

        m_table.setBetUnit(cTable::kMinBet);
        cmdSpeed_Click();
        cmdSpeed_Click();
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed || missingPicture)
        startupFailed(start, missingPicture ? missingPicture->message(m_services.assetFoldersTried)
                                            : QString());
    if (!start.problem.isEmpty())
        m_services.messenger.showMessage(start.problem);
    if (!m_rulesProblem.isEmpty())
        m_services.messenger.showMessage(m_rulesProblem);
    showState();
    m_pictures.reset(); // every picture has been taken
    m_listeners->recordStart(m_table.credits());
}

void MainWindow::takeTablePicture() {
    if (m_tableTaken)
        return;
    m_tableTaken = true;
    m_background = m_tablePicture ? m_tablePicture->take(kTablePicture).image
                                  : decodePicture(kTablePicture, devicePixelRatioF()).image;
    // The table has no transparent parts: three bytes a pixel keep it whole
    // in three quarters of the memory, and it is drawn only where the window
    // changes.
    m_background.convertTo(QImage::Format_RGB888);
    m_tablePicture.reset();
#ifdef __GLIBC__
    // The start-up's scratch memory (every face decoded once to check it,
    // the table's file, the font scan) is free by now but scattered between
    // what stays, often in the pools of threads that have ended, where the
    // allocator would keep it resident for good: give it back.
    malloc_trim(0);
#endif
    // The table is the last built-in picture start-up shows.
    releaseBuiltInPictures();
}

void MainWindow::startupFailed(const cBankrollStart& start, const QString& message) {
    m_table.setCredits(cTable::kStartingCredits);
    m_bankroll.startupFailed();
    // Leave a sound list the player can use, at the stored level when there
    // is a usable one: a muted player stays muted, and Cash Out does not
    // store a level the player never chose.
    if (m_cboPlaySounds->count() == 0)
        m_cboPlaySounds->addItems(soundLevelItems());
    m_cboPlaySounds->setCurrentIndex(start.startupFailure ? cBankroll::kStartingSoundLevel
                                                          : start.soundLevel);
    if (cTableSounds* sounds = m_listeners->sounds())
        sounds->setLevel(qint16(m_cboPlaySounds->currentIndex()));
    if (!message.isEmpty())
        m_services.messenger.showMessage(message);
}

void MainWindow::setEnabledKeepingFocus(QWidget* control, bool enabled) {
    // Qt hands the focus of a control being disabled to the next one in the
    // chain: a bet button at its limit would pass Space on to the other bet
    // button, a decision to the sound list. Send it home to the first card,
    // where keys do nothing.
    if (!enabled && control->hasFocus())
        m_hand1[0]->setFocus(Qt::OtherFocusReason);
    control->setEnabled(enabled);
}

void MainWindow::showState() {
    const cControlStates c = controlStates(m_table);
    setEnabledKeepingFocus(m_cmdDeal, c.deal);
    setEnabledKeepingFocus(m_cmdMaxBet, c.maxBet);
    setEnabledKeepingFocus(m_cmdCashOut, c.cashOut);
    setEnabledKeepingFocus(m_chkPlayBonus, c.playBonus);
    setEnabledKeepingFocus(m_cmdPairPlusUp, c.raiseBet);
    setEnabledKeepingFocus(m_cmdPairPlusDown, c.lowerBet);
    setEnabledKeepingFocus(m_cmdTakeDown, c.takeDown);
    setEnabledKeepingFocus(m_cmdLetRide, c.letRide);
    showSpeed();

    for (cValueLabel* stake : {m_lblPairPlusBet, m_lblAnteBet, m_lblPlayBet})
        stake->showNumber(m_table.betUnit());
    for (int p = 0; p < kHandSize; ++p)
        showCard(p);

    const bool betting = m_table.state() == TableState::Betting;
    const std::optional<cSettlement>& last = m_table.lastSettlement();
    const bool settled = betting && last.has_value(); // this hand's result is on the table
    if (last)
        m_lblLastWin->showNumber(last->total);
    m_picPairPlusWin->setVisible(settled && last->pairPlus.paid);
    m_picAnteWin->setVisible(settled && last->ante.paid);
    m_picPlayWin->setVisible(settled && last->play.paid);
    m_hand1Results->setVisible(settled && !m_resultBanner.isNull());

    // The layout's captions stay until the first hand starts.
    if (!m_table.handPlayed())
        return;
    m_lblBet->showNumber(m_table.standingBets());
    m_lblPairPlusWin->showNumber(settled ? last->pairPlus.payout : 0);
    m_lblAnteWin->showNumber(settled ? last->ante.payout : 0);
    m_lblPlayWin->showNumber(settled ? last->play.payout : 0);
    m_lblBonus->showNumber(settled ? last->bonusWin : 0);
    m_lblBonus->setVisible(settled && last->bonusPaid);
    m_picFold2->setVisible(m_table.anteTakenDown());
    m_picFold3->setVisible(m_table.playTakenDown());
}

void MainWindow::showBalance() {
    m_lblCredits->showNumber(m_table.credits());
}

QPixmap MainWindow::cardPicture(int position) const {
    const qint16 index = m_table.hand()[position];
    if (!m_table.isRevealed(position) || index < 0)
        return m_cardBack;
    return m_cardManager ? m_cardManager->getImage(index) : QPixmap();
}

void MainWindow::takeCardPictures() {
    // Only the sources: the zoom that asked for them draws every picture.
    m_cardBack = m_cardManager->getBack();
    for (int p = 0; p < kHandSize; ++p)
        LabelPicture::keep(m_hand1[p], cardPicture(p));
    const std::optional<cSettlement>& last = m_table.lastSettlement();
    if (last && !m_resultBanner.isNull()) {
        const QPixmap banner = m_cardManager->loadResultPicture(last->handName);
        if (!banner.isNull()) {
            m_resultBanner = banner;
            LabelPicture::keep(m_hand1Results, banner);
        }
    }
}

void MainWindow::showCard(int position) {
    const qint16 index = m_table.hand()[position];
    const bool face = m_table.isRevealed(position) && index >= 0;
    LabelPicture::show(m_hand1[position], cardPicture(position), zoom());
    m_hand1[position]->setAccessibleName(face ? spokenCardName(index)
                                              : QStringLiteral("Face-down card"));
    if (m_table.dealing())
        m_hand1[position]->repaint(); // on screen before the deal pause
}

void MainWindow::handStarted() {
    showState();
    repaint(); // the cleared table is on screen before the first card
}

void MainWindow::handSettled() {
    const cSettlement& s = *m_table.lastSettlement();
    // Read from disk on every settlement; a missing banner is skipped and the
    // table stays playable.
    m_resultBanner = m_cardManager ? m_cardManager->loadResultPicture(s.handName) : QPixmap();
    if (!m_resultBanner.isNull()) {
        LabelPicture::show(m_hand1Results, m_resultBanner, zoom());
        m_hand1Results->resize(m_layout.resultBannerSize());
    }
    showState();
    // The banner says the hand's name; tell assistive technology at once,
    // whether or not its picture could be shown.
    m_hand1Results->setAccessibleName(s.handName);
    QAccessibleEvent announcement(m_hand1Results, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
}

bool MainWindow::mayStartHand() {
    if (!m_table.canStartHand())
        return false;
    if (!m_table.creditLimitReached())
        return true;
    m_services.messenger.showMessage(kCreditLimitMessage);
    resetBalance();
    // No hand starts, whatever balance the reset produced: the player clicks again.
    return false;
}

void MainWindow::cmdDeal_Click() {
    if (mayStartHand())
        m_table.startHand(m_chkPlayBonus->isChecked(), m_houseRules->threeCardBonusWanted());
}

void MainWindow::cmdMaxBet_Click() {
    if (!mayStartHand())
        return;
    m_table.setBetUnit(cTable::kMaxBet);
    m_table.startHand(m_chkPlayBonus->isChecked(), m_houseRules->threeCardBonusWanted());
}

void MainWindow::cmdLetRide_Click() {
    if (const std::optional<Decision> decision = checkWithCoach(Decision::Ride))
        m_table.decide(*decision);
}

void MainWindow::cmdTakeDown_Click() {
    if (const std::optional<Decision> decision = checkWithCoach(Decision::TakeDown))
        m_table.decide(*decision);
}

std::optional<Decision> MainWindow::checkWithCoach(Decision chosen) {
    if (!coachSettings().warnBeforeMistake() || !m_table.canDecide())
        return chosen;
    const std::optional<cAdvice>& advice = coachTracker().currentAdvice();
    const qint16 stake = m_table.betUnit();
    if (!advice || !coachSettings().warnsAbout(*advice, chosen, stake))
        return chosen;
    const cMistakeQuestion ask = cCoachPresenter::mistakeQuestion(*advice, chosen, stake);
    // Going back is the default: Enter or Esc pressed in haste changes nothing.
    switch (m_services.messenger.choose(ask.question, ask.answers, cMistakeQuestion::Back,
                                        cMistakeQuestion::Back)) {
    case cMistakeQuestion::Anyway:
        return chosen;
    case cMistakeQuestion::Better:
        return chosen == Decision::Ride ? Decision::TakeDown : Decision::Ride;
    default:
        return std::nullopt;
    }
}

void MainWindow::cmdPairPlusUp_Click() {
    m_table.raiseBet();
}

void MainWindow::cmdPairPlusDown_Click() {
    m_table.lowerBet();
}

void MainWindow::cmdSpeed_Click() {
    m_table.cycleDealSpeed();
    showSpeed();
}

void MainWindow::showSpeed() {
    m_cmdSpeed->setText(m_table.speedCaption());
    // Its arrows say little read aloud: a screen reader hears the pace in words.
    m_cmdSpeed->setAccessibleName(QStringLiteral("Deal speed: ") + m_table.speedName());
}

void MainWindow::cmdReset_Click() {
    resetBalance();
}

bool MainWindow::mayReplaceStoredBalance(std::optional<qint32> replacement) {
    return m_bankroll.confirmOverwrite(
        [this](const QString& question) { return m_services.messenger.ask(question); },
        replacement);
}

void MainWindow::resetBalance() {
    if (mayReplaceStoredBalance(std::nullopt)) {
        frmResetBalance dialog(m_services.settings, m_services.messenger);
        m_services.dialogs.run(dialog);
        if (dialog.m_reallyReset) {
            if (const std::optional<qint32> stored = m_bankroll.reloadBalance())
                m_table.resetBalance(*stored);
        }
    }
    showBalance();
}

void MainWindow::cmdCashOut_Click() {
    // Only between hands: a balance stored mid-hand would lose the stakes.
    if (m_table.state() != TableState::Betting || m_table.dealing())
        return;
    // Asked before anything else: a No leaves the table open, unsaved.
    if (!mayReplaceStoredBalance(m_table.credits()))
        return;
    // The balance is saved before the goodbye sound, so nothing the sound
    // does can keep it from the store, and a failed save plays no goodbye.
    if (!m_bankroll.saveCashOut(m_table.credits(), soundLevel())) {
        m_services.messenger.showMessage(
            QStringLiteral("Your balance could not be saved, so the table stays open.\n") +
            m_bankroll.errorString());
        return;
    }
    if (cTableSounds* sounds = m_listeners->sounds())
        sounds->quitting();
    window()->close(); // the table's own window, or the one it is shown in
}

void MainWindow::cmdAbout_Click() {
    if (cTableSounds* sounds = m_listeners->sounds())
        sounds->about();
    frmAbout about;
    m_services.dialogs.run(about);
}

void MainWindow::cboPlaySounds_Validate() {
    if (cTableSounds* sounds = m_listeners->sounds())
        sounds->setLevel(qint16(m_cboPlaySounds->currentIndex()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The level applies when the focus leaves the list for another control,
    // not while its popup is open nor when the whole window loses focus.
    if (watched == m_cboPlaySounds && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cboPlaySounds_Validate();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::askCoach() {
    m_adviceAsked = true;
    showCoach();
}

void MainWindow::openPractice() {
    m_windows->openPractice(m_cardManager.get(), m_table.betUnit());
}

void MainWindow::showCoach() {
    const std::optional<cAdvice>& advice = coachTracker().currentAdvice();
    const std::optional<cHandRecord>& last = coachTracker().lastHand();
    if (frmCoach* coach = coachWindow()) {
        coach->setRules(m_table.rules());
        if (advice)
            coach->showDecision(std::span(advice->cards).first(std::size_t(advice->visibleCards)),
                                advice->bet1Standing, m_table.betUnit());
        else if (last)
            coach->showBetweenHands();
        coach->setStake(m_table.betUnit());
    }
    showCoachLine(m_lblCoach,
                  cCoachPresenter::stripText(coachSettings().mode(), m_adviceAsked, advice, last,
                                             m_table.dealing(), m_table.betUnit()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing stores nothing: only Cash Out and the reset dialog save.
    m_listeners->stopSounds();
    event->accept();
}

void MainWindow::openHouseRules() {
    frmHouseRules window(m_table.rules(), m_services.messenger, this->window());
    connect(&window, &frmHouseRules::rulesChosen, this, &MainWindow::setHouseRules);
    m_services.dialogs.run(window);
}

bool MainWindow::setHouseRules(const cRules& rules) {
    if (rules == m_table.rules())
        return true;
    if (!m_table.setRules(rules)) {
        m_services.messenger.showMessage(
            QStringLiteral("The house rules change between hands: finish this hand, then choose "
                           "them again."));
        return false;
    }
    QString problem;
    if (!RulesSettings::write(m_services.settings, rules, &problem))
        m_services.messenger.showMessage(
            QStringLiteral("The table deals by the new rules, but they could not be kept for "
                           "the next start: %1")
                .arg(problem));
    showCoach();
    return true;
}
