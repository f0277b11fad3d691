#include "MainWindow.h"

#include "Twips.h"
#include "bankroll/NumberText.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "dialogs/frmResetBalance.h"
#include "dialogs/cMessenger.h"
#include "cards/HandNames.h"
#include "pictures/cCardManager.h"
#include "dialogs/frmAbout.h"
#include "sound/SoundLevels.h"
#include "sound/frmSoundManager.h"
#include "table/cDealPause.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
const QColor kWindowColour(0x40, 0x40, 0x40);
const QColor kSpotColour(0x00, 0x4C, 0x07);
const QString kCreditLimitMessage =
    QStringLiteral("Sorry... you've reached your credit limit!\n\nTime to hit the ATM!\n\n"
                   "Please add some funds to your balance.");
constexpr int kResultWidth = 4935;
constexpr int kResultHeight = 855;

QLabel* makeValueLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    label->setPalette(pal);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setWeight(QFont::Normal);
    label->setFont(font);
    return label;
}

QLabel* makePicture(QWidget* parent, const QString& name, QRect geometry,
                    const QString& resource = {}) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setGeometry(geometry);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop); // drawn unscaled from the corner
    picture->setAutoFillBackground(true);
    QPalette pal = picture->palette();
    pal.setColor(QPalette::Window, kSpotColour);
    picture->setPalette(pal);
    if (!resource.isEmpty())
        picture->setPixmap(QPixmap(resource));
    return picture;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QString number(qint64 value) {
    return decimalText(value);
}
} // namespace

MainWindow::MainWindow(cTableServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint),
      m_services(services), m_table(services.random) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Vorlax Let-It-Ride! 2.1"));
    setWindowIcon(QIcon(QStringLiteral(":/artwork/icon.png")));
    setFixedSize(800, 516);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);
    setAutoFillBackground(true);
    m_background = QPixmap(QStringLiteral(":/artwork/table.png"));
    buildControls();
}

MainWindow::~MainWindow() = default;

QString MainWindow::cardsFolder() const {
    return QDir(m_services.assetFolder).filePath(QStringLiteral("Cards"));
}

QString MainWindow::soundsFolder() const {
    return QDir(m_services.assetFolder).filePath(QStringLiteral("Sounds"));
}

void MainWindow::buildControls() {
    // The five cards come first in the focus order, so the window opens with
    // no button focused: Enter and Space click nothing until the player moves.
    const std::array<QPoint, kHandSize> cardPlaces{
        {{3130, 4680}, {4860, 4680}, {6550, 4680}, {3990, 840}, {5720, 840}}};
    for (int i = 0; i < kHandSize; ++i) {
        hand1[i] = makePicture(this, QStringLiteral("hand1_%1").arg(i),
                               twipsRect(cardPlaces[i].x(), cardPlaces[i].y(), 1395, 2040));
        hand1[i]->setFocusPolicy(Qt::TabFocus);
    }

    lblBet = makeValueLabel(this, "lblBet", QStringLiteral("0"), twipsRect(1050, 885, 975, 255));
    lblLastWin =
        makeValueLabel(this, "lblLastWin", QStringLiteral(" - "), twipsRect(1050, 1215, 975, 255));
    lblCredits =
        makeValueLabel(this, "lblCredits", QStringLiteral("0000"), twipsRect(1050, 1560, 975, 255));
    lblTxtBonus = makePicture(this, QStringLiteral("lblTxtBonus"), twipsRect(2520, 1200, 630, 225),
                              QStringLiteral(":/artwork/bonus.png"));
    lblBonus =
        makeValueLabel(this, "lblBonus", QStringLiteral("0000"), twipsRect(2400, 1560, 975, 255));
    cmdReset = makeButton(this, "cmdReset", QStringLiteral("&Reset Balance"),
                          twipsRect(720, 1920, 1335, 375));

    cmdPairPlusUp =
        makeButton(this, "cmdPairPlusUp", QStringLiteral("+ +"), twipsRect(1680, 2600, 375, 255));
    cmdPairPlusDown = makeButton(this, "cmdPairPlusDown", QStringLiteral("-- --"),
                                 twipsRect(1680, 3125, 375, 255));
    chkPlayBonus = new QCheckBox(this);
    chkPlayBonus->setObjectName(QStringLiteral("chkPlayBonus"));
    chkPlayBonus->setGeometry(twipsRect(1800, 3600, 255, 375));
    chkPlayBonus->setChecked(true);
    chkPlayBonus->setAccessibleName(QStringLiteral("Play $1 side bet"));
    {
        QPalette pal = chkPlayBonus->palette();
        pal.setColor(QPalette::Window, kSpotColour);
        pal.setColor(QPalette::WindowText, Qt::white);
        chkPlayBonus->setPalette(pal);
        chkPlayBonus->setAutoFillBackground(true);
    }
    cmdMaxBet =
        makeButton(this, "cmdMaxBet", QStringLiteral("&Max Bet"), twipsRect(720, 4080, 1335, 375));
    cmdDeal = makeButton(this, "cmdDeal", QStringLiteral("&Deal"), twipsRect(720, 4560, 1335, 375));
    cmdTakeDown = makeButton(this, "cmdTakeDown", QStringLiteral("&Take Down Bet"),
                             twipsRect(720, 5040, 1335, 375));
    cmdLetRide = makeButton(this, "cmdLetRide", QStringLiteral("&Let It Ride!"),
                            twipsRect(720, 5520, 1335, 375));
    cboPlaySounds = new QComboBox(this);
    cboPlaySounds->setObjectName(QStringLiteral("cboPlaySounds"));
    cboPlaySounds->setGeometry(twipsRect(840, 6320, 1215, 315));
    cboPlaySounds->setPlaceholderText(QStringLiteral("5 - Always!"));
    cboPlaySounds->setAccessibleName(QStringLiteral("Play sounds"));
    {
        QPalette pal = cboPlaySounds->palette();
        for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
            pal.setColor(role, Qt::black);
        for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            pal.setColor(role, Qt::white);
        cboPlaySounds->setPalette(pal);
    }
    cboPlaySounds->installEventFilter(this);

    cmdCashOut = makeButton(this, "cmdCashOut", QStringLiteral("&Cash Out"),
                            twipsRect(210, 7200, 1095, 375));
    cmdSpeed =
        makeButton(this, "cmdSpeed", QStringLiteral("Speed >>>"), twipsRect(1440, 7200, 1095, 375));
    cmdAbout =
        makeButton(this, "cmdAbout", QStringLiteral("&About"), twipsRect(2640, 7200, 1095, 375));

    lblPairPlusBet = makeValueLabel(this, "lblPairPlusBet", QStringLiteral("5"),
                                    twipsRect(4250, 3135, 735, 255));
    lblAnteBet =
        makeValueLabel(this, "lblAnteBet", QStringLiteral("5"), twipsRect(4250, 3615, 735, 255));
    lblPlayBet =
        makeValueLabel(this, "lblPlayBet", QStringLiteral("5"), twipsRect(4250, 4095, 735, 255));
    lblPairPlusWin = makeValueLabel(this, "lblPairPlusWin", QStringLiteral("000"),
                                    twipsRect(6160, 3135, 735, 255));
    lblAnteWin =
        makeValueLabel(this, "lblAnteWin", QStringLiteral("000"), twipsRect(6160, 3615, 735, 255));
    lblPlayWin =
        makeValueLabel(this, "lblPlayWin", QStringLiteral("000"), twipsRect(6160, 4095, 735, 255));
    picPairPlusWin =
        makePicture(this, QStringLiteral("picPairPlusWin"), twipsRect(5160, 3120, 735, 375),
                    QStringLiteral(":/artwork/win_yellow.png"));
    picAnteWin = makePicture(this, QStringLiteral("picAnteWin"), twipsRect(5160, 3615, 735, 375),
                             QStringLiteral(":/artwork/win_orange.png"));
    picFold2 = makePicture(this, QStringLiteral("picFold2"), twipsRect(5160, 3615, 735, 375),
                           QStringLiteral(":/artwork/fold.png"));
    picPlayWin = makePicture(this, QStringLiteral("picPlayWin"), twipsRect(5160, 4095, 735, 375),
                             QStringLiteral(":/artwork/win_red.png"));
    picFold3 = makePicture(this, QStringLiteral("picFold3"), twipsRect(5160, 4095, 735, 375),
                           QStringLiteral(":/artwork/fold.png"));
    picFold2->hide();
    picFold3->hide();

    hand1Results = new QLabel(this);
    hand1Results->setObjectName(QStringLiteral("hand1Results"));
    hand1Results->setGeometry(twipsRect(3090, 5520, 4935, 840));
    hand1Results->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hand1Results->setAutoFillBackground(true);
    hand1Results->setPixmap(QPixmap(QStringLiteral(":/artwork/nothing_banner.png")));
    hand1Results->raise(); // in front of the player's cards

    QWidget* order[] = {hand1[0],        hand1[1],     hand1[2],    hand1[3],   hand1[4],
                        cmdMaxBet,       cmdDeal,      cmdCashOut,  cmdAbout,   cmdReset,
                        chkPlayBonus,    cmdSpeed,     cmdTakeDown, cmdLetRide, cmdPairPlusUp,
                        cmdPairPlusDown, cboPlaySounds};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    hand1[0]->setFocus();

    connect(cmdDeal, &QPushButton::clicked, this, &MainWindow::cmdDeal_Click);
    connect(cmdMaxBet, &QPushButton::clicked, this, &MainWindow::cmdMaxBet_Click);
    connect(cmdLetRide, &QPushButton::clicked, this, &MainWindow::cmdLetRide_Click);
    connect(cmdTakeDown, &QPushButton::clicked, this, &MainWindow::cmdTakeDown_Click);
    connect(cmdPairPlusUp, &QPushButton::clicked, this, &MainWindow::cmdPairPlusUp_Click);
    connect(cmdPairPlusDown, &QPushButton::clicked, this, &MainWindow::cmdPairPlusDown_Click);
    connect(cmdSpeed, &QPushButton::clicked, this, &MainWindow::cmdSpeed_Click);
    connect(cmdReset, &QPushButton::clicked, this, &MainWindow::cmdReset_Click);
    connect(cmdCashOut, &QPushButton::clicked, this, &MainWindow::cmdCashOut_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &MainWindow::cmdAbout_Click);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void MainWindow::Form_Load() {
    try {
        m_soundManager = new frmSoundManager(m_services.random, m_services.settings,
                                             m_services.soundOutput, soundsFolder(), this);
        m_table.buildDeck();
        m_cardBack = loadCardPicture(cardsFolder(), QStringLiteral("back.gif"));
        resetHand();
        m_cardManager = std::make_unique<cCardManager>(cardsFolder());
        m_cardManager->init(m_table.deck());

        const ParsedNumber balance = parseInt32(
            m_services.settings.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                            SettingsKeys::Balance, QStringLiteral("0")));
        if (balance.status != NumberStatus::Ok)
            throw std::runtime_error("stored balance unusable");
        m_table.setCredits(balance.value == 0 ? cTable::kStartingCredits : qint32(balance.value));
        lblCredits->setText(number(m_table.credits()));
        hand1Results->hide();
        cmdTakeDown->setEnabled(false);
        cmdLetRide->setEnabled(false);
        cboPlaySounds->addItems(soundLevelItems());

        // -1 is a valid stored level: the list then shows no selection.
        const ParsedNumber level = parseInt16(
            m_services.settings.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                            SettingsKeys::SoundLevel, QStringLiteral("1")));
        if (level.status != NumberStatus::Ok || level.value < -1 ||
            level.value >= cboPlaySounds->count())
            throw std::runtime_error("stored sound level unusable");
        cboPlaySounds->setCurrentIndex(int(level.value));
        m_soundLevel = qint16(cboPlaySounds->currentIndex());
        m_soundManager->setPlayStatus(m_soundLevel > 0);
        m_soundManager->pumpTheJam(QStringLiteral("startup"));

        m_table.setBetUnit(cTable::kMinBet);
        showStakes();
        applyBetButtonRule();
        picPairPlusWin->hide();
        picAnteWin->hide();
        picPlayWin->hide();
        cmdSpeed_Click();
        cmdSpeed_Click();
    } catch (const cPictureError& error) {
        startupFailed(error.message());
    } catch (const std::exception&) {
        startupFailed({});
    }
}

void MainWindow::startupFailed(const QString& message) {
    m_table.setCredits(cTable::kStartingCredits);
    lblCredits->setText(number(m_table.credits()));
    // Leave the table in a state the player can use: betting, with the stake
    // buttons right for the unit and the decision buttons off.
    hand1Results->hide();
    picPairPlusWin->hide();
    picAnteWin->hide();
    picPlayWin->hide();
    cmdTakeDown->setEnabled(false);
    cmdLetRide->setEnabled(false);
    applyBetButtonRule();
    if (cboPlaySounds->count() == 0)
        cboPlaySounds->addItems(soundLevelItems());
    if (cboPlaySounds->currentIndex() < 0) {
        cboPlaySounds->setCurrentIndex(1);
        m_soundLevel = 1;
        if (m_soundManager)
            m_soundManager->setPlayStatus(true);
    }
    if (!message.isEmpty())
        m_services.messenger.showMessage(message);
}

void MainWindow::resetHand() {
    m_table.resetHand();
    showCardBacks();
}

void MainWindow::showCardBacks() {
    for (QLabel* card : hand1)
        card->setPixmap(m_cardBack);
}

void MainWindow::showStakes() {
    lblPairPlusBet->setText(number(m_table.pairPlusBet()));
    lblAnteBet->setText(number(m_table.anteBet()));
    lblPlayBet->setText(number(m_table.playBet()));
}

void MainWindow::applyBetButtonRule() {
    cmdPairPlusUp->setEnabled(m_table.canRaiseBet());
    cmdPairPlusDown->setEnabled(m_table.canLowerBet());
}

void MainWindow::requestSound(const QString& category) {
    if (m_soundManager)
        m_soundManager->pumpTheJam(category);
}

bool MainWindow::passCreditLimit() {
    if (!m_table.creditLimitReached())
        return true;
    m_services.messenger.showMessage(kCreditLimitMessage);
    cmdReset_Click();
    cmdMaxBet->setEnabled(true);
    cmdDeal->setEnabled(true);
    return false;
}

void MainWindow::cmdDeal_Click() {
    if (passCreditLimit())
        startHand();
}

void MainWindow::cmdMaxBet_Click() {
    if (!passCreditLimit())
        return;
    m_table.setBetUnit(cTable::kMaxBet);
    showStakes();
    startHand();
}

void MainWindow::startHand() {
    m_table.startHand(chkPlayBonus->isChecked());
    showCardBacks();
    lblBonus->hide();
    chkPlayBonus->setEnabled(false);
    lblCredits->setText(number(m_table.credits()));
    lblBet->setText(number(m_table.standingBets()));
    for (QLabel* payout : {lblPairPlusWin, lblAnteWin, lblPlayWin})
        payout->setText(QStringLiteral("0"));
    cmdTakeDown->setEnabled(true);
    cmdLetRide->setEnabled(true);
    for (QPushButton* button : {cmdCashOut, cmdPairPlusUp, cmdPairPlusDown, cmdDeal, cmdMaxBet})
        button->setEnabled(false);
    for (QLabel* picture :
         {hand1Results, picPairPlusWin, picAnteWin, picPlayWin, picFold2, picFold3})
        picture->hide();
    repaint(); // the cleared table is on screen before the first card
    dealHand();
}

void MainWindow::dealHand() {
    m_table.dealHand();
    showPlayerCards();
}

void MainWindow::showCard(int position) {
    const qint16 index = m_table.hand()[position];
    hand1[position]->setPixmap(m_cardManager ? m_cardManager->getImage(index) : QPixmap());
}

void MainWindow::showPlayerCards() {
    for (int i = 0; i < 3; ++i) {
        showCard(i);
        hand1[i]->repaint();
        m_services.dealPause.pause(m_table.dealPauseMs());
    }
}

void MainWindow::cmdLetRide_Click() {
    const int revealed = m_table.letRide();
    showCard(revealed);
    if (revealed == 4)
        settleHand();
}

void MainWindow::cmdTakeDown_Click() {
    const bool anteSpot = !m_table.firstDecisionMade();
    const int revealed = m_table.takeDown();
    lblCredits->setText(number(m_table.credits()));
    (anteSpot ? picFold2 : picFold3)->show();
    lblBet->setText(number(m_table.standingBets()));
    showCard(revealed);
    if (revealed == 4)
        settleHand();
}

void MainWindow::settleHand() {
    const cSettlement s = m_table.settleHand();

    const QPixmap banner = m_cardManager ? m_cardManager->loadResultPicture(s.handName) : QPixmap();
    if (!banner.isNull()) { // a missing banner is skipped; the table stays playable
        hand1Results->setPixmap(banner);
        hand1Results->resize(twips(kResultWidth), twips(kResultHeight));
        hand1Results->show();
    }

    auto showSpot = [](const cSpotPayout& spot, QLabel* payout, QLabel* marker) {
        payout->setText(number(spot.payout));
        marker->setVisible(spot.paid);
    };
    if (s.handName != HandNames::Nothing) {
        showSpot(s.pairPlus, lblPairPlusWin, picPairPlusWin);
        showSpot(s.ante, lblAnteWin, picAnteWin);
        showSpot(s.play, lblPlayWin, picPlayWin);
    } else {
        lblAnteWin->setText(QStringLiteral("0"));
        lblPlayWin->setText(QStringLiteral("0"));
    }
    if (s.bonusPaid) {
        lblBonus->setText(number(s.bonusWin));
        lblBonus->show();
    } else {
        lblBonus->hide();
    }
    lblLastWin->setText(number(s.total));
    lblCredits->setText(number(m_table.credits()));
    cmdMaxBet->setEnabled(true);

    const QString sound = m_table.settlementSound(s, m_soundLevel);
    if (!sound.isEmpty())
        requestSound(sound);

    cmdCashOut->setEnabled(true);
    cmdDeal->setEnabled(true);
    cmdTakeDown->setEnabled(false);
    cmdLetRide->setEnabled(false);
    applyBetButtonRule();
    chkPlayBonus->setEnabled(true);
}

void MainWindow::cmdPairPlusUp_Click() {
    m_table.raiseBet();
    showStakes();
    applyBetButtonRule();
}

void MainWindow::cmdPairPlusDown_Click() {
    m_table.lowerBet();
    showStakes();
    applyBetButtonRule();
}

void MainWindow::cmdSpeed_Click() {
    m_table.cycleDealSpeed();
    cmdSpeed->setText(m_table.speedCaption());
}

void MainWindow::cmdReset_Click() {
    frmResetBalance dialog(m_services.settings, m_services.messenger);
    m_services.dialogs.run(dialog);
    if (dialog.m_reallyReset) {
        const ParsedNumber stored = parseInt32(
            m_services.settings.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                            SettingsKeys::Balance, QStringLiteral("0")));
        if (stored.status == NumberStatus::Ok)
            m_table.setCredits(qint32(stored.value));
        requestSound(QStringLiteral("reset creds"));
    }
    lblCredits->setText(number(m_table.credits()));
}

bool MainWindow::saveSetting(const QString& key, const QString& value) {
    if (m_services.settings.writeSetting(SettingsKeys::Application, SettingsKeys::Section, key,
                                         value))
        return true;
    m_services.messenger.showMessage(
        QStringLiteral("Your balance could not be saved, so the table stays open.\n") +
        m_services.settings.errorString());
    return false;
}

void MainWindow::cmdCashOut_Click() {
    requestSound(QStringLiteral("quitting"));
    if (!saveSetting(SettingsKeys::Balance, number(m_table.credits())))
        return;
    if (!saveSetting(SettingsKeys::SoundLevel, number(m_soundLevel)))
        return;
    close();
}

void MainWindow::cmdAbout_Click() {
    requestSound(QStringLiteral("about"));
    frmAbout about;
    m_services.dialogs.run(about);
}

void MainWindow::cboPlaySounds_Validate() {
    m_soundLevel = qint16(cboPlaySounds->currentIndex());
    if (m_soundManager)
        m_soundManager->setPlayStatus(m_soundLevel > 0);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The level applies when the focus leaves the list for another control,
    // not while its popup is open nor when the whole window loses focus.
    if (watched == cboPlaySounds && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cboPlaySounds_Validate();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing stores nothing: only Cash Out and the reset dialog save.
    if (m_soundManager)
        m_soundManager->unload();
    event->accept();
}
