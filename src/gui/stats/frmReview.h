#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QModelIndex;
class QTableView;
class cHistoryTally;
class cMistakeModel;

// The mistake review (F4): every decision that differed from the coach's,
// with the cards, both choices, the cost and the reason; the costliest first,
// sortable by any column. A double-click or Enter hands the decision to the coach.
// Opens at once from the tally of the history it shares with the statistics,
// saying how far the first read has come until it is complete.
class frmReview : public QWidget {
    Q_OBJECT
public:
    enum Scope { Session, AllTime };

    // tally must outlive the window.
    explicit frmReview(cHistoryTally& tally, QWidget* parent = nullptr);

    QComboBox* scope() const { return m_scope; }
    QTableView* table() const { return m_table; }
    cMistakeModel* model() const { return m_model; }
    QLabel* summary() const { return m_summary; }

signals:
    // The cards the player saw at the decision (three or four) and whether
    // bet 1 still stood, as frmCoach::pickCards takes them.
    void decisionPicked(const QList<qint16>& cards, bool bet1Standing);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void changed();
    void list();
    void picked(const QModelIndex& index);

    cHistoryTally& m_tally;
    // What the model shows rows of: a scope of a generation of the tally.
    int m_shownScope = -1;
    quint64 m_shownGeneration = 0;
    QComboBox* m_scope = nullptr;
    QTableView* m_table = nullptr;
    cMistakeModel* m_model = nullptr;
    QLabel* m_summary = nullptr;
};
