#pragma once

#include "cTableServices.h"
#include "table/cTable.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class cCardManager;
class frmSoundManager;

// The game table. It owns the table state, the card pictures and the sound
// manager; its handlers ask the rules (cTable) and show the answer.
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

    const cTable& table() const { return m_table; }
    cTable& table() { return m_table; }
    qint16 soundLevel() const { return m_soundLevel; }
    frmSoundManager* soundManager() const { return m_soundManager; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void startupFailed(const QString& message);
    void resetHand();
    void showCardBacks();
    bool passCreditLimit();
    void startHand();
    void dealHand();
    void showPlayerCards();
    void showCard(int position);
    void settleHand();
    void showStakes();
    void applyBetButtonRule();
    void requestSound(const QString& category);
    bool saveSetting(const QString& key, const QString& value);
    QString cardsFolder() const;
    QString soundsFolder() const;

    cTableServices m_services;
    cTable m_table;
    QPixmap m_cardBack;
    std::unique_ptr<cCardManager> m_cardManager;
    qint16 m_soundLevel = 0;
    frmSoundManager* m_soundManager = nullptr;
    QPixmap m_background;

    QLabel* lblBet;
    QLabel* lblLastWin;
    QLabel* lblCredits;
    QLabel* lblTxtBonus;
    QLabel* lblBonus;
    QPushButton* cmdReset;
    QPushButton* cmdPairPlusUp;
    QPushButton* cmdPairPlusDown;
    QCheckBox* chkPlayBonus;
    QPushButton* cmdMaxBet;
    QPushButton* cmdDeal;
    QPushButton* cmdTakeDown;
    QPushButton* cmdLetRide;
    QComboBox* cboPlaySounds;
    QPushButton* cmdCashOut;
    QPushButton* cmdSpeed;
    QPushButton* cmdAbout;
    QLabel* lblPairPlusBet;
    QLabel* lblAnteBet;
    QLabel* lblPlayBet;
    QLabel* lblPairPlusWin;
    QLabel* lblAnteWin;
    QLabel* lblPlayWin;
    QLabel* picPairPlusWin;
    QLabel* picAnteWin;
    QLabel* picPlayWin;
    QLabel* picFold2;
    QLabel* picFold3;
    std::array<QLabel*, kHandSize> hand1{};
    QLabel* hand1Results;
};
