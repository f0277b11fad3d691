#pragma once

#include "coach/cAdvice.h"
#include "coach/cGameAnalysis.h"
#include "table/cTable.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class cCoachSettings;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QThread;
class QToolButton;

// The coach's window: the exact worth of riding and of taking down, for the
// hand on the table or for cards the player picks, with the reason, and the
// whole game's figures. Non-modal; showing it never takes the focus from the
// table, only a click into it does.
class frmCoach : public QWidget {
    Q_OBJECT
public:
    // Works out the whole-game figures; it runs once, on a worker thread, the
    // first time the window is shown. Tests may pass a source of their own.
    using AnalysisSource = std::function<cGameAnalysis()>;

    explicit frmCoach(QWidget* parent = nullptr, AnalysisSource analysis = &cGameAnalysis::shared);
    // The rules of the table: the advice and the whole game's figures follow
    // them from here on.
    void setRules(const cRules& rules);
    ~frmCoach() override;

    // The decision in front of the player: three or four visible cards,
    // whether bet 1 still stands (second decision only) and the stake of one
    // bet in credits. False, with nothing changed, for cards the coach cannot
    // advise on (see cCoach::checkCards).
    bool showDecision(std::span<const qint16> visible, bool bet1Standing, qint16 stake);
    // The hand is over: the last decision stays on show, marked as the last.
    void showBetweenHands();
    // Nothing on the table to advise on (a new session, a reset balance).
    void clearDecision();
    // The stake the picked cards are valued at; the table passes its own.
    void setStake(qint16 stake);
    // Brings the window up beside the table (F2) while the keys stay with the
    // window that had them; a click into the coach is what gives it the keys.
    void showBesideTable();

    // The coach's settings, shown and changed here; each change is saved at
    // once. The table owns them; nullptr hides the controls' effect.
    void setSettings(cCoachSettings* settings);

    // The cards picked in the window, three or four; the advice follows.
    void pickCards(std::span<const qint16> cards, bool bet1Standing = true);

    // For the table's strip and for tests.
    std::optional<cAdvice> shownAdvice() const { return m_shown; }
    bool analysisShown() const { return m_analysisShown; }
    QTabWidget* tabs() const { return m_tabs; }
    // The face of a card (0..51) in the grid, and the row of picked cards.
    QToolButton* face(qint16 card) const { return m_faces[std::size_t(card)]; }
    QToolButton* pickedSlot(int index) const { return m_slots[std::size_t(index)]; }
    QPushButton* clearPicks() const { return m_clearPicks; }
    const std::vector<qint16>& picked() const { return m_picked; }
    QCheckBox* bet1Box() const { return m_bet1Box; }
    QSpinBox* stakeBox() const { return m_stakeBox; }
    QLabel* pickProblem() const { return m_pickProblem; }
    QLabel* tableHand() const { return m_tableHand; }
    QLabel* valueLabel(const char* name) const;
    QPlainTextEdit* wholeGame() const { return m_wholeGame; }
    QComboBox* modeBox() const { return m_modeBox; }
    QCheckBox* warnBox() const { return m_warnBox; }
    QDoubleSpinBox* thresholdBox() const { return m_thresholdBox; }

signals:
    // The player changed a setting; the table follows it at once.
    void settingsChanged();
    // The whole-game figures have arrived from the worker thread.
    void analysisReady();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QGridLayout* buildCardGrid(QWidget* parent);
    void openToShowTheWholeGame();
    void pick(qint16 card);
    void unpick(std::size_t slot);
    void updatePicked();
    void updateShown();
    void showAdvice(const std::optional<cAdvice>& advice, qint16 stake, const QString& problem);
    void startAnalysis();
    void showAnalysis(const cGameAnalysis& analysis);
    void showSettings();
    void applySettings();

    AnalysisSource m_source;
    cRules m_rules = cRules::standard();
    bool m_analysisStale = false;
    cRules m_shownRules = cRules::standard(); // of the whole game's figures shown
    QThread* m_worker = nullptr;
    bool m_analysisShown = false;

    // Set while a platform that activates every window it shows may still
    // take the keys from the table; a click into the coach clears it.
    QPointer<QWidget> m_returnFocusTo;
    QTimer m_settle;
    bool m_watchingClicks = false;

    std::optional<cAdvice> m_tableAdvice;
    qint16 m_tableStake = cTable::kMinBet;
    bool m_tableHandOver = false;
    std::optional<cAdvice> m_pickedAdvice;
    QString m_pickedProblem;
    std::optional<cAdvice> m_shown;

    QScrollArea* m_scroll = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_tableHand = nullptr;
    std::array<QToolButton*, 52> m_faces{};
    std::array<QToolButton*, 4> m_slots{};
    QPushButton* m_clearPicks = nullptr;
    std::vector<qint16> m_picked; // in the order clicked
    QCheckBox* m_bet1Box = nullptr;
    QSpinBox* m_stakeBox = nullptr;
    QLabel* m_pickProblem = nullptr;
    QLabel* m_situation = nullptr;
    QLabel* m_ride = nullptr;
    QLabel* m_takeDown = nullptr;
    QLabel* m_best = nullptr;
    QLabel* m_cost = nullptr;
    QLabel* m_reason = nullptr;
    QLabel* m_line = nullptr;
    QPlainTextEdit* m_wholeGame = nullptr;
    cCoachSettings* m_settings = nullptr;
    QComboBox* m_modeBox = nullptr;
    QCheckBox* m_warnBox = nullptr;
    QDoubleSpinBox* m_thresholdBox = nullptr;
    QLabel* m_settingsProblem = nullptr;
};
