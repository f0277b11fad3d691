#pragma once

#include "history/cHistoryEntry.h"
#include "practice/cPracticeSession.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class cCardManager;
class cHistory;

// Practice: one decision at a time as the table shows it, answered with L
// (let it ride) or T (take down) or the buttons and graded at once; Enter
// or Space goes on, Esc closes. No credits change hands and the table's
// history is only read, for the mistakes made there.
class frmPractice : public QWidget {
    Q_OBJECT
public:
    // cards: the table's card pictures (plain drawn cards when null).
    // dataFolder: where the progress is kept; empty keeps nothing. history:
    // the table's, for its mistakes; may be null. seed: the same seed puts
    // the same decisions.
    frmPractice(std::shared_ptr<const cDecisionKinds> kinds, const cCardManager* cards,
                QString dataFolder, cHistory* history, qint16 stake, quint64 seed,
                QWidget* parent = nullptr);

    void answer(Decision choice);
    // After a grade: the next decision.
    void goOn();
    void setDrill(Drill drill);

    const cPracticeSession& session() const { return m_session; }
    // The decision on show, answered or not.
    const std::optional<cPracticeDecision>& shownDecision() const { return m_shown; }
    bool graded() const { return m_graded; }
    QLabel* gradeLabel() const { return m_grade; }
    QLabel* progressLabel() const { return m_progress; }
    QLabel* situationLabel() const { return m_situation; }
    QLabel* drillDescription() const { return m_description; }
    QComboBox* drillBox() const { return m_drillBox; }
    QSpinBox* stakeBox() const { return m_stakeBox; }
    QPushButton* rideButton() const { return m_ride; }
    QPushButton* takeDownButton() const { return m_takeDown; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void showNext();
    void showCards();
    void showSituation();
    void showProgress();
    void tableRecorded(const cHistoryEntry& entry);
    QPixmap face(qint16 card) const;
    QPixmap back() const;

    const cCardManager* m_cards;
    cPracticeSession m_session;
    std::optional<cPracticeDecision> m_shown;
    bool m_graded = false;

    QComboBox* m_drillBox = nullptr;
    QSpinBox* m_stakeBox = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_situation = nullptr;
    std::array<QLabel*, 5> m_cardPlaces{};
    QLabel* m_grade = nullptr;
    QPushButton* m_ride = nullptr;
    QPushButton* m_takeDown = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_problems = nullptr;
};
