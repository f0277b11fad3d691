#pragma once

#include <QObject>

class QCheckBox;
class QLabel;
class QWidget;
class cPayTablesPanel;
class cTable;

// What house rules put on the felt: the 3 Card Bonus bet (its box, its stake
// and, after a hand, what it won) in free felt while the rules offer it, and
// the pay tables in force over the printed ones while they differ from them.
// With the standard rules none of it shows and the felt is as printed.
class cHouseRulesFelt : public QObject {
    Q_OBJECT
public:
    // table: the window the widgets go on, as its direct children, placed by
    // cTableLayout with the rest.
    cHouseRulesFelt(QWidget& table, const cTable& rules);

    // Whether the next hand places the 3 Card Bonus.
    bool threeCardBonusWanted() const;
    QCheckBox* threeCardBox() const { return m_box; }

private:
    void showRules();
    void showState();
    void showSettlement();

    const cTable& m_table;
    QCheckBox* m_box = nullptr;
    QLabel* m_result = nullptr;
    cPayTablesPanel* m_panel = nullptr;
};
