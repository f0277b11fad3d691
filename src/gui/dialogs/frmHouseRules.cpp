/*
 * Edits a full set of house rules: a preset list, spin boxes for the main pay table, the optional
 * bonus bet, the optional 3 Card Bonus with its stake, and a label of figures worked out for the
 * rules shown. Every edit runs boxesChanged, which enables the boxes of the bets offered, matches
 * the boxes against the presets to choose the list entry, and starts the figures on a worker
 * thread. Only one worker runs at a time; an edit during a run only marks its result stale.
 * setRules fills the boxes under m_filling, so that work happens once per fill. OK emits
 * rulesChosen, while Load and Save go through RulesFile and report failures through the messenger.
 */
#include "frmHouseRules.h"

#include "cMessenger.h"
#include "coach/cGameAnalysis.h"
#include "rules/RulesFile.h"
#include "rules/RulesPresets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace {
// Each pay box starts with a range of 0 to most, and a caller may raise the minimum afterwards.
// The accessible name says which table the box belongs to, since the form row only names the hand.
QSpinBox* payBox(qint32 most, const QString& name) {
    auto* box = new QSpinBox;
    box->setRange(0, most);
    box->setAccessibleName(name);
    return box;
}

// Formats a fraction as a percentage with two decimals: 0.035 gives "3.50 %".
QString percent(double value) {
    return QString::number(100.0 * value, 'f', 2) + QStringLiteral(" %");
}
} // namespace

frmHouseRules::frmHouseRules(const cRules& current, cMessenger& messenger, QWidget* parent)
    : QDialog(parent), m_messenger(messenger) {
    setObjectName(QStringLiteral("frmHouseRules"));
    setWindowTitle(QStringLiteral("House Rules"));
    buildControls();
    setRules(current);
}

// The worker is a child of the dialog, and QObject deletes children only after this destructor has
// run. A QThread destroyed while still running aborts the program, so the wait must come first.
frmHouseRules::~frmHouseRules() {
    if (m_worker)
        m_worker->wait(); // a few milliseconds at most
}

void frmHouseRules::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* presetRow = new QHBoxLayout;
    // The ampersand gives Alt+T, which moves the focus to the buddy list.
    auto* presetLabel = new QLabel(QStringLiteral("&Table:"));
    m_preset = new QComboBox;
    m_preset->setObjectName(QStringLiteral("preset"));
    for (const cRulesPreset& preset : RulesPresets::all())
        m_preset->addItem(preset.name);
    // The last entry stands for rules that match no preset; boxesChanged selects it in that case.
    m_preset->addItem(QStringLiteral("Custom"));
    presetLabel->setBuddy(m_preset);
    presetRow->addWidget(presetLabel);
    presetRow->addWidget(m_preset, 1);
    layout->addLayout(presetRow);

    auto* groups = new QHBoxLayout;
    auto* mainGroup = new QGroupBox(QStringLiteral("Pay table, N to 1"));
    auto* mainForm = new QFormLayout(mainGroup);
    // Row i is named after HandRank(i), so m_main follows the order of cRules::main.
    for (int i = 0; i < cRules::kMainLines; ++i) {
        const QString name(handRankName(HandRank(i)));
        m_main[std::size_t(i)] = payBox(cRules::kMaxMainPay, QStringLiteral("Pays on ") + name);
        mainForm->addRow(name, m_main[std::size_t(i)]);
    }
    groups->addWidget(mainGroup);

    auto* bonusGroup = new QGroupBox(QStringLiteral("Bonus bet, credits for 1"));
    auto* bonusForm = new QFormLayout(bonusGroup);
    m_bonusOffered = new QCheckBox(QStringLiteral("&Offered"));
    bonusForm->addRow(m_bonusOffered);
    for (int i = 0; i < cRules::kBonusLines; ++i) {
        const QString name(handRankName(HandRank(i)));
        m_bonus[std::size_t(i)] =
            payBox(cRules::kMaxBonusPay, QStringLiteral("Bonus bet pays on ") + name);
        bonusForm->addRow(name, m_bonus[std::size_t(i)]);
    }
    groups->addWidget(bonusGroup);

    auto* threeGroup = new QGroupBox(QStringLiteral("3 Card Bonus, N to 1"));
    auto* threeForm = new QFormLayout(threeGroup);
    // Uses F as its mnemonic so it does not clash with the bonus box's O.
    m_threeCardOffered = new QCheckBox(QStringLiteral("O&ffered"));
    threeForm->addRow(m_threeCardOffered);
    for (int i = 0; i < cRules::kThreeCardLines; ++i) {
        const QString name(threeCardRankName(ThreeCardRank(i)));
        m_threeCard[std::size_t(i)] =
            payBox(cRules::kMaxThreeCardPay, QStringLiteral("3 Card Bonus pays on ") + name);
        threeForm->addRow(name, m_threeCard[std::size_t(i)]);
    }
    m_threeCardStake = payBox(cRules::kMaxThreeCardStake, QStringLiteral("3 Card Bonus stake"));
    // The stake's minimum is raised after payBox, so unlike the pay boxes it cannot go down to 0.
    m_threeCardStake->setMinimum(cRules::kMinThreeCardStake);
    m_threeCardStake->setSuffix(QStringLiteral(" credits"));
    threeForm->addRow(QStringLiteral("Stake"), m_threeCardStake);
    groups->addWidget(threeGroup);
    layout->addLayout(groups);

    m_figures = new QLabel;
    m_figures->setObjectName(QStringLiteral("figures"));
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keeps room for five lines, so the label holds its height while it is still empty before the
    // first figures arrive.
    m_figures->setMinimumHeight(5 * fontMetrics().lineSpacing());
    m_figures->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(m_figures);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* load = buttons->addButton(QStringLiteral("&Load\u2026"), QDialogButtonBox::ActionRole);
    auto* save = buttons->addButton(QStringLiteral("&Save\u2026"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    // activated fires only on the player's choice, not on the setCurrentIndex call in
    // boxesChanged, so matching a preset never reloads it.
    connect(m_preset, &QComboBox::activated, this, &frmHouseRules::presetChosen);
    for (QSpinBox* box : m_main)
        connect(box, &QSpinBox::valueChanged, this, &frmHouseRules::boxesChanged);
    for (QSpinBox* box : m_bonus)
        connect(box, &QSpinBox::valueChanged, this, &frmHouseRules::boxesChanged);
    for (QSpinBox* box : m_threeCard)
        connect(box, &QSpinBox::valueChanged, this, &frmHouseRules::boxesChanged);
    connect(m_threeCardStake, &QSpinBox::valueChanged, this, &frmHouseRules::boxesChanged);
    connect(m_bonusOffered, &QCheckBox::toggled, this, &frmHouseRules::boxesChanged);
    connect(m_threeCardOffered, &QCheckBox::toggled, this, &frmHouseRules::boxesChanged);
    // rulesChosen is emitted before accept, so receivers read the rules while the dialog is still
    // open; Cancel emits nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        emit rulesChosen(rules());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Load House Rules"), {},
            QStringLiteral("Rules (*.rules *.ini *.txt);;All files (*)"));
        // An empty path means the file dialog was cancelled.
        if (!path.isEmpty())
            loadFrom(path);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save House Rules"),
                                                          QStringLiteral("house.rules"),
                                                          QStringLiteral("Rules (*.rules)"));
        if (!path.isEmpty())
            saveTo(path);
    });
}

cRules frmHouseRules::rules() const {
    // A bet left unchecked stays an empty optional and its boxes are ignored. With the 3 Card
    // Bonus off, threeCardStake keeps the value a fresh cRules starts with.
    cRules r;
    for (std::size_t i = 0; i < m_main.size(); ++i)
        r.main[i] = m_main[i]->value();
    if (m_bonusOffered->isChecked()) {
        r.bonus.emplace();
        for (std::size_t i = 0; i < m_bonus.size(); ++i)
            (*r.bonus)[i] = m_bonus[i]->value();
    }
    if (m_threeCardOffered->isChecked()) {
        r.threeCard.emplace();
        for (std::size_t i = 0; i < m_threeCard.size(); ++i)
            (*r.threeCard)[i] = m_threeCard[i]->value();
        r.threeCardStake = qint16(m_threeCardStake->value());
    }
    return r;
}

void frmHouseRules::setRules(const cRules& rules) {
    // Each setValue and setChecked below emits a signal. m_filling makes boxesChanged ignore them,
    // so the preset and figures are worked out once, from the finished rules, at the end.
    m_filling = true;
    // A bet not offered shows the figures of a usual table, ready to offer.
    const cRules& usual = RulesPresets::all()[2].rules;
    for (std::size_t i = 0; i < m_main.size(); ++i)
        m_main[i]->setValue(rules.main[i]);
    m_bonusOffered->setChecked(rules.bonus.has_value());
    for (std::size_t i = 0; i < m_bonus.size(); ++i)
        m_bonus[i]->setValue((rules.bonus ? *rules.bonus : *usual.bonus)[i]);
    m_threeCardOffered->setChecked(rules.threeCard.has_value());
    for (std::size_t i = 0; i < m_threeCard.size(); ++i)
        m_threeCard[i]->setValue((rules.threeCard ? *rules.threeCard : *usual.threeCard)[i]);
    m_threeCardStake->setValue(rules.threeCardStake);
    m_filling = false;
    boxesChanged();
}

void frmHouseRules::boxesChanged() {
    if (m_filling)
        return;
    for (QSpinBox* box : m_bonus)
        box->setEnabled(m_bonusOffered->isChecked());
    for (QSpinBox* box : m_threeCard)
        box->setEnabled(m_threeCardOffered->isChecked());
    m_threeCardStake->setEnabled(m_threeCardOffered->isChecked());
    // A negative index means no preset matches, which selects the Custom entry; with three
    // presets, that entry is index 3.
    const int preset = RulesPresets::indexOf(rules());
    m_preset->setCurrentIndex(preset >= 0 ? preset : m_preset->count() - 1);
    startFigures();
}

// The Custom entry lies past the presets, so choosing it leaves the boxes as they are.
void frmHouseRules::presetChosen(int index) {
    const auto presets = RulesPresets::all();
    if (index >= 0 && index < int(presets.size()))
        setRules(presets[std::size_t(index)].rules);
}

void frmHouseRules::startFigures() {
    // If a run is under way, the edit only marks its result stale. The finished handler then
    // starts a new run from the boxes as they stand, so a burst of edits costs at most one more
    // run.
    if (m_worker) {
        m_stale = true;
        return;
    }
    m_stale = false;
    const cRules asked = rules();
    // The worker's lambda and the finished handler both hold this result, so it lives until the
    // last of them lets it go.
    auto result = std::make_shared<cGameAnalysis>();
    // The standard figures too: their first use counts them, which is no
    // work for the window's thread.
    m_worker = QThread::create([asked, result] {
        cGameAnalysis::shared();
        *result = cGameAnalysis::compute(asked);
    });
    // Parenting the worker to the dialog ties its lifetime to the dialog if it has not been
    // deleted yet.
    m_worker->setParent(this);
    // The handler runs on the dialog's thread because `this` is the context object, so m_worker
    // and m_stale are only touched there. A stale result is dropped in favour of a fresh run.
    connect(m_worker, &QThread::finished, this, [this, result] {
        // deleteLater is used because the thread object is the one emitting this signal.
        m_worker->deleteLater();
        m_worker = nullptr;
        if (m_stale)
            startFigures();
        else
            showFigures(*result);
    });
    m_worker->start();
}

void frmHouseRules::showFigures(const cGameAnalysis& figures) {
    const cGameAnalysis& standard = cGameAnalysis::shared();
    const cGameAnalysis::cChanges changes = figures.changesFrom(standard);
    QStringList lines;
    // The edge is the negated expected net value: an expected value of -0.035 of a stake shows as
    // 3.50 %.
    lines << QStringLiteral("House edge with perfect play: %1 of a stake per hand (standard: %2)")
                 .arg(percent(-figures.expectedNetValue), percent(-standard.expectedNetValue));
    lines << (figures.rules.bonus ? QStringLiteral("Bonus bet returns %1 of its credit")
                                        .arg(percent(figures.bonusReturnValue))
                                  : QStringLiteral("No bonus bet"));
    lines << (figures.rules.threeCard ? QStringLiteral("3 Card Bonus returns %1 of its stake (%2)")
                                            .arg(percent(figures.threeCardReturnValue),
                                                 figures.threeCardReturn.reduced().toString())
                                      : QStringLiteral("No 3 Card Bonus"));
    // %L groups the digits of the counts by the locale, as in 1,234.
    lines << QStringLiteral("Strategy changed from the standard game: %L1 of 22,100 first "
                            "decisions, %L2 of 270,725 second decisions")
                 .arg(changes.first)
                 .arg(changes.second);
    m_figures->setText(lines.join(QLatin1Char('\n')));
    // Emitted only once the label holds the new text.
    emit figuresShown();
}

QString frmHouseRules::figuresText() const {
    return m_figures->text();
}

bool frmHouseRules::loadFrom(const QString& path) {
    QString problem;
    // On failure, read gives no rules and fills problem, which is shown to the player; the boxes
    // stay as they were.
    const std::optional<cRules> loaded = RulesFile::read(path, &problem);
    if (!loaded) {
        m_messenger.showMessage(problem);
        return false;
    }
    setRules(*loaded);
    return true;
}

bool frmHouseRules::saveTo(const QString& path) {
    // QSaveFile writes to a temporary file, and only commit replaces the target, so a failed open,
    // write (which returns -1) or commit leaves any earlier file whole. The short-circuit skips
    // the later steps once one step fails.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(RulesFile::format(rules())) >= 0 &&
        file.commit())
        return true;
    m_messenger.showMessage(
        QStringLiteral("The rules could not be saved to %1: %2.").arg(path, file.errorString()));
    return false;
}
