#pragma once

#include "bankroll/cBankroll.h"
#include "cGameWindows.h"
#include "cTableLayout.h"
#include "cTableListeners.h"
#include "cTableServices.h"
#include "table/cTable.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class cCardManager;
class cHouseRulesFelt;
class cPictureDecoder;
class cValueLabel;

// The game table. It owns the rules (cTable) and the card pictures, and
// shows what the rules announce; what else follows the table (the coach, the
// history, the sounds) and the game's other windows it hands to cTableListeners
// and cGameWindows. Its handlers only check that the click may act now, ask
// the rules, and leave the showing to showState().
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(cTableServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; runs once, before the window is first shown.
    void Form_Load();

    void cmdDeal_Click();
    void cmdMaxBet_Click();
    void cmdLetRide_Click();
    void cmdTakeDown_Click();
    void cmdPairPlusUp_Click();
    void cmdPairPlusDown_Click();
    void cmdSpeed_Click();
    void cmdReset_Click();
    void cmdCashOut_Click();
    void cmdAbout_Click();
    void cboPlaySounds_Validate();

    // Places, sizes and faces every control at this zoom (1.0: as designed);
    // false, changing nothing, outside cTableLayout's range.
    bool setZoom(qreal factor);
    qreal zoom() const { return m_layout.factor(); }
    // The zoom step the player last chose, as start-up read it.
    int storedZoomPercent() const { return m_storedZoomPercent; }

    const cTable& table() const { return m_table; }
    cTable& table() { return m_table; }
    qint16 soundLevel() const;
    frmSoundManager* soundManager() const { return m_listeners->soundManager(); }
    const cCoachTracker& coachTracker() const { return m_listeners->coachTracker(); }
    cCoachSettings& coachSettings() const { return m_listeners->coachSettings(); }
    frmCoach* coachWindow() const { return m_windows->coachWindow(); }
    // The Statistics window's Export…, from the menu.
    void exportHistory() { m_windows->exportHistory(); }

    // F1: the coach's advice for the decision on the table, or its verdict on
    // the last hand, in the footer strip.
    void askCoach();
    // F2: the Coach window beside the table.
    void openCoach() { m_windows->openCoach(); }
    // F3: statistics of the history; F4: the review of mistakes.
    void openStatistics() { m_windows->openStatistics(); }
    void openReview() { m_windows->openReview(); }
    // F5: practice decisions away from the table.
    void openPractice();
    cHistory* history() const { return m_listeners->history(); }

public slots:
    // How to play, beside the table, for a player to keep open.
    void openHowToPlay() { m_windows->openHowToPlay(); }
    // Game > House rules…: the rules the table deals by, kept in the
    // settings file. They change between hands only; mid-hand the player is
    // told so and nothing changes.
    void openHouseRules();
    bool setHouseRules(const cRules& rules);
    cHouseRulesFelt* houseRulesFelt() const { return m_houseRules; }

public:
protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectTable();
    void handleClick(QWidget* control, void (MainWindow::*handler)());
    void startupFailed(const cBankrollStart& start, const QString& message);
    void takeTablePicture();
    // The double-size set (the table, the card back and the faces shown, the
    // built-in pictures) once a worker has decoded it, which the first call
    // starts; false until then, and the pictures are shown again as soon as
    // it is ready.
    bool takeTwiceSet();
    // Every picture at the table's zoom, from the double-size set where the
    // zoom asks for it and the set is ready.
    void showZoomedPictures();

    void showState();
    void showBalance();
    void showSpeed();
    void showCard(int position);
    QPixmap cardPicture(int position) const;
    // The cards' and the banner's pictures again, after the card manager
    // changed the set it hands out.
    void takeCardPictures();
    void handStarted();
    void handSettled();
    void setEnabledKeepingFocus(QWidget* control, bool enabled);
    void showCoach();

    bool mayStartHand();
    // With the warning on, a decision that costs more than the threshold is
    // asked about first: the choice to make, or none to go back.
    std::optional<Decision> checkWithCoach(Decision chosen);
    void resetBalance();
    bool mayReplaceStoredBalance(std::optional<qint32> replacement);
    QString cardsFolder() const;

    cTableServices m_services;
    cTableLayout m_layout;
    cTable m_table;
    cBankroll m_bankroll;
    // Decode the start-up's pictures while the window is being built, and
    // the table while it is being shown; gone once they have been taken.
    std::unique_ptr<cPictureDecoder> m_pictures;
    std::unique_ptr<cPictureDecoder> m_tablePicture;
    std::unique_ptr<cPictureDecoder> m_twiceSet;
    QStringList m_twiceSetPaths;
    bool m_twicePolling = false;
    bool m_tableTaken = false;
    QPixmap m_cardBack;
    std::unique_ptr<cCardManager> m_cardManager;
    QImage m_background;
    QImage m_twiceBackground; // read at the first zoom above 100 %
    bool m_twiceSetTaken = false;
    int m_storedZoomPercent = 100;
    QPixmap m_resultBanner;
    bool m_handling = false;
    // Counts the table's state changes, so a click can tell whether the
    // table is still at the moment its button was pressed in.
    quint64 m_stateSerial = 0;
    cTableListeners* m_listeners = nullptr;
    cGameWindows* m_windows = nullptr;
    bool m_adviceAsked = false;

    cValueLabel* m_lblBet = nullptr;
    cValueLabel* m_lblLastWin = nullptr;
    cValueLabel* m_lblCredits = nullptr;
    QLabel* m_lblTxtBonus = nullptr;
    cValueLabel* m_lblBonus = nullptr;
    QPushButton* m_cmdReset = nullptr;
    QPushButton* m_cmdPairPlusUp = nullptr;
    QPushButton* m_cmdPairPlusDown = nullptr;
    QCheckBox* m_chkPlayBonus = nullptr;
    QPushButton* m_cmdMaxBet = nullptr;
    QPushButton* m_cmdDeal = nullptr;
    QPushButton* m_cmdTakeDown = nullptr;
    QPushButton* m_cmdLetRide = nullptr;
    QComboBox* m_cboPlaySounds = nullptr;
    QPushButton* m_cmdCashOut = nullptr;
    QPushButton* m_cmdSpeed = nullptr;
    QPushButton* m_cmdAbout = nullptr;
    cValueLabel* m_lblPairPlusBet = nullptr;
    cValueLabel* m_lblAnteBet = nullptr;
    cValueLabel* m_lblPlayBet = nullptr;
    cValueLabel* m_lblPairPlusWin = nullptr;
    cValueLabel* m_lblAnteWin = nullptr;
    cValueLabel* m_lblPlayWin = nullptr;
    QLabel* m_picPairPlusWin = nullptr;
    QLabel* m_picAnteWin = nullptr;
    QLabel* m_picPlayWin = nullptr;
    QLabel* m_picFold2 = nullptr;
    QLabel* m_picFold3 = nullptr;
    std::array<QLabel*, kHandSize> m_hand1{};
    QLabel* m_hand1Results = nullptr;
    QLabel* m_lblCoach = nullptr;
    cHouseRulesFelt* m_houseRules = nullptr;
    QString m_rulesProblem; // the stored rules', told once the table shows
};
