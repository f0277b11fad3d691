#pragma once

#include "history/cHistoryEntry.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QModelIndex;
class QTableView;
class cHistory;
class cMistakeModel;

// The mistake review (F4): every decision that differed from the coach's,
// with the cards, both choices, the cost and the reason; the costliest first,
// sortable by any column. A double-click or Enter hands the decision to the coach.
class frmReview : public QWidget {
    Q_OBJECT
public:
    enum Scope { Session, AllTime };

    // history must outlive the window.
    explicit frmReview(cHistory& history, QWidget* parent = nullptr);

    // Reads the history again (all time) and lists afresh.
    void reload();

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
    void recorded(const cHistoryEntry& entry);
    void list();
    void picked(const QModelIndex& index);

    cHistory& m_history;
    std::vector<cHistoryEntry> m_allTime;
    QString m_readProblems;
    QComboBox* m_scope = nullptr;
    QTableView* m_table = nullptr;
    cMistakeModel* m_model = nullptr;
    QLabel* m_summary = nullptr;
};
