#pragma once

#include "rules/cRules.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QThread;
class cMessenger;
struct cGameAnalysis;

// Game > House rules…: the rules of the table the player will sit at. A few
// known tables to pick, or every figure to set by hand (whole numbers within
// the rules' bounds, which the boxes keep to); the figures that matter for
// them worked out on a worker as they change. OK hands the rules to the
// table; they change nothing until then, and the table takes them only
// between hands.
class frmHouseRules : public QDialog {
    Q_OBJECT
public:
    frmHouseRules(const cRules& current, cMessenger& messenger, QWidget* parent = nullptr);
    ~frmHouseRules() override;

    // The rules as the boxes hold them.
    cRules rules() const;
    void setRules(const cRules& rules);

    // Reads and writes a rules file; a problem is told through the messenger
    // and changes nothing.
    bool loadFrom(const QString& path);
    bool saveTo(const QString& path);

    // The figures shown for the rules in the boxes, once worked out.
    QString figuresText() const;

signals:
    void rulesChosen(const cRules& rules);
    // The figures for the rules in the boxes are shown.
    void figuresShown();

private:
    void buildControls();
    void boxesChanged();
    void presetChosen(int index);
    void startFigures();
    void showFigures(const cGameAnalysis& figures);

    cMessenger& m_messenger;
    QComboBox* m_preset = nullptr;
    std::array<QSpinBox*, cRules::kMainLines> m_main{};
    QCheckBox* m_bonusOffered = nullptr;
    std::array<QSpinBox*, cRules::kBonusLines> m_bonus{};
    QCheckBox* m_threeCardOffered = nullptr;
    std::array<QSpinBox*, cRules::kThreeCardLines> m_threeCard{};
    QSpinBox* m_threeCardStake = nullptr;
    QLabel* m_figures = nullptr;
    bool m_filling = false;
    // One worker at a time; rules that change while it counts are counted
    // next, so the figures always end up those of the boxes.
    QPointer<QThread> m_worker;
    bool m_stale = false;
};
