/*
 * A tool window that shows the coach's advice, either for the hand on the table or for up to four
 * cards the player picks from a grid of all 52, beside the whole-game analysis for the current
 * rules, which is worked out on a worker thread. The table feeds it through showDecision(),
 * showBetweenHands(), clearDecision(), setStake() and setRules(). Every change of cards, bet,
 * stake or tab ends in updatePicked() or updateShown(), which recompute the advice and fill one
 * set of labels for whichever tab is current. It also edits the coach settings it is handed, and
 * gives the keys back to the table when it is activated by being shown rather than by a click.
 */
#include "frmCoach.h"

#include "cards/CardNames.h"
#include "coach/CardText.h"
#include "coach/cCoach.h"
#include "coach/cCoachPresenter.h"
#include "coach/cCoachSettings.h"
#include "table/cTable.h"
#include "threads/BackgroundThread.h"
#include "windows/ScrollingContent.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// How long after F2 an activation the player did not ask for by clicking is
// taken to be the platform's own doing, and handed back to the table.
constexpr int kSettleMs = 500;

// Read by index for each slot in updatePicked(), so it needs one entry per slot.
const char* const kSlotNames[] = {"First card", "Second card", "Third card",
                                  "Fourth card (second decision)"};

// Every value label starts at the same dash that showAdvice() puts back when there is no advice;
// the object name is what valueLabel() looks it up by.
QLabel* makeValueLabel(QWidget* parent, const char* objectName, const QString& accessibleName) {
    auto* label = new QLabel(QStringLiteral("\u2014"), parent);
    label->setObjectName(QLatin1String(objectName));
    label->setAccessibleName(accessibleName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}
} // namespace

frmCoach::frmCoach(QWidget* parent, AnalysisSource analysis)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_source(std::move(analysis)) {
    setObjectName(QStringLiteral("frmCoach"));
    setWindowTitle(QStringLiteral("Coach"));
    // Opening the coach with F2 must leave the keys with the table. Window
    // systems that honour this need nothing more; see showBesideTable().
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The timer bounds how long m_returnFocusTo stays armed: when no activation arrives within
    // kSettleMs of showBesideTable(), the timeout clears it, and a later activation is then taken
    // as the player's own.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { m_returnFocusTo = nullptr; });
    // updatePicked() calls updateShown(), so every label holds a value before the window first
    // shows; the explicit updateShown() covers the table tab.
    buildControls();
    updatePicked();
    updateShown();
}

// The worker is a child of this window and is deleted with it after this body; destroying a
// QThread that still runs aborts, so the body waits for it first.
frmCoach::~frmCoach() {
    if (m_worker)
        m_worker->wait(); // a fraction of a second at most
}

void frmCoach::buildControls() {
    auto* outer = new QVBoxLayout(this);
    // Everything but the Close button scrolls: on a small screen the window
    // can open narrow beside the player's cards and still be closed.
    QVBoxLayout* layout =
        addScrollingContent(this, outer, QStringLiteral("coachContent"), &m_scroll);
    m_scroll->setAccessibleName(QStringLiteral("Advice, settings and figures"));
    QWidget* content = m_scroll->widget();

    m_tabs = new QTabWidget(content);
    m_tabs->setAccessibleName(QStringLiteral("Whose cards"));
    layout->addWidget(m_tabs);

    m_tableHand = new QLabel(m_tabs);
    m_tableHand->setObjectName(QStringLiteral("tableHand"));
    m_tableHand->setAccessibleName(QStringLiteral("Hand on the table"));
    m_tableHand->setWordWrap(true);
    m_tableHand->setMargin(6);
    m_tabs->addTab(m_tableHand, QStringLiteral("&Table hand"));

    auto* picker = new QWidget(m_tabs);
    auto* grid = new QGridLayout(picker);
    // The card grid spans the row's four columns, and so do the rows of picked slots and problem
    // text below it.
    grid->addLayout(buildCardGrid(picker), 0, 0, 1, 4);
    auto* slotsRow = new QHBoxLayout;
    auto* slotsLabel = new QLabel(QStringLiteral("Picked (click one to put it back):"), picker);
    slotsRow->addWidget(slotsLabel);
    // Each slot's lambda captures its own index; unpick() removes by position, so a later card
    // moves up into the emptied slot.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        auto* slot = new QToolButton(picker);
        slot->setObjectName(QStringLiteral("picked%1").arg(i + 1));
        slot->setMinimumWidth(44);
        slotsRow->addWidget(slot);
        connect(slot, &QToolButton::clicked, this, [this, i] { unpick(i); });
        m_slots[i] = slot;
    }
    m_clearPicks = new QPushButton(QStringLiteral("C&lear"), picker);
    m_clearPicks->setObjectName(QStringLiteral("clearPicks"));
    m_clearPicks->setAccessibleName(QStringLiteral("Put back every picked card"));
    m_clearPicks->setAutoDefault(false);
    slotsRow->addWidget(m_clearPicks);
    slotsRow->addStretch();
    grid->addLayout(slotsRow, 1, 0, 1, 4);
    connect(m_clearPicks, &QPushButton::clicked, this, [this] {
        m_picked.clear();
        updatePicked();
    });
    // Checked by default; updatePicked() enables it only with four cards picked, the second
    // decision, but passes its state to the advice either way.
    m_bet1Box = new QCheckBox(QStringLiteral("Bet &1 still stands"), picker);
    m_bet1Box->setObjectName(QStringLiteral("bet1Standing"));
    m_bet1Box->setAccessibleName(QStringLiteral("Bet 1 still stands"));
    m_bet1Box->setChecked(true);
    grid->addWidget(m_bet1Box, 2, 0, 1, 2);
    m_stakeBox = new QSpinBox(picker);
    m_stakeBox->setObjectName(QStringLiteral("stake"));
    m_stakeBox->setAccessibleName(QStringLiteral("Stake of one bet in credits"));
    // The table's own limits, so a stake handed over by setStake() fits; QSpinBox clamps anything
    // outside them.
    m_stakeBox->setRange(cTable::kMinBet, cTable::kMaxBet);
    m_stakeBox->setSingleStep(cTable::kBetStep);
    m_stakeBox->setSuffix(QStringLiteral(" credits a bet"));
    grid->addWidget(m_stakeBox, 2, 2, 1, 2);
    m_pickProblem = new QLabel(picker);
    m_pickProblem->setObjectName(QStringLiteral("pickProblem"));
    m_pickProblem->setAccessibleName(QStringLiteral("About the picked cards"));
    m_pickProblem->setWordWrap(true);
    grid->addWidget(m_pickProblem, 3, 0, 1, 4);
    m_tabs->addTab(picker, QStringLiteral("&Pick cards"));
    // Each input recomputes the picked advice; valueChanged fires only on a real change, which
    // showDecision() has to allow for.
    connect(m_bet1Box, &QCheckBox::toggled, this, &frmCoach::updatePicked);
    connect(m_stakeBox, &QSpinBox::valueChanged, this, &frmCoach::updatePicked);
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmCoach::updateShown);

    auto* settingsBox = new QGroupBox(QStringLiteral("At the table"), content);
    auto* settingsForm = new QFormLayout(settingsBox);
    m_modeBox = new QComboBox(settingsBox);
    m_modeBox->setObjectName(QStringLiteral("coachMode"));
    m_modeBox->setAccessibleName(QStringLiteral("Coach at the table"));
    // Each mode is kept as item data, so showSettings() finds an item with findData() and
    // applySettings() casts the data back, whatever the order of the items.
    m_modeBox->addItem(QStringLiteral("Off"), int(cCoachSettings::Mode::Off));
    m_modeBox->addItem(QStringLiteral("On request (F1)"), int(cCoachSettings::Mode::OnRequest));
    m_modeBox->addItem(QStringLiteral("Always, at every decision"),
                       int(cCoachSettings::Mode::Always));
    settingsForm->addRow(QStringLiteral("&Advice:"), m_modeBox);
    auto* warnRow = new QWidget(settingsBox);
    auto* warnLayout = new QHBoxLayout(warnRow);
    warnLayout->setContentsMargins(0, 0, 0, 0);
    m_warnBox = new QCheckBox(QStringLiteral("&Warn before a mistake costing at least"), warnRow);
    m_warnBox->setObjectName(QStringLiteral("warnBeforeMistake"));
    m_warnBox->setAccessibleName(QStringLiteral("Warn before a mistake"));
    m_thresholdBox = new QDoubleSpinBox(warnRow);
    m_thresholdBox->setObjectName(QStringLiteral("warningThreshold"));
    m_thresholdBox->setAccessibleName(QStringLiteral("Warning threshold in credits"));
    m_thresholdBox->setDecimals(2);
    // Shown in credits, stored in cents: the top of the range is the settings' cent limit divided
    // by 100, and applySettings() multiplies back.
    m_thresholdBox->setRange(0, cCoachSettings::kMaxThresholdCents / 100.0);
    m_thresholdBox->setSingleStep(0.25);
    m_thresholdBox->setSuffix(QStringLiteral(" credits"));
    warnLayout->addWidget(m_warnBox);
    warnLayout->addWidget(m_thresholdBox);
    warnLayout->addStretch();
    settingsForm->addRow(warnRow);
    m_settingsProblem = new QLabel(settingsBox);
    m_settingsProblem->setObjectName(QStringLiteral("settingsProblem"));
    m_settingsProblem->setAccessibleName(QStringLiteral("About saving the settings"));
    m_settingsProblem->setWordWrap(true);
    // Hidden until applySettings() finds a save that failed.
    m_settingsProblem->hide();
    settingsForm->addRow(m_settingsProblem);
    layout->addWidget(settingsBox);
    settingsBox->setEnabled(false); // until the table hands over its settings
    // These write the settings back on every change; showSettings() blocks them while it fills the
    // controls, so showing the settings never saves them.
    connect(m_modeBox, &QComboBox::currentIndexChanged, this, &frmCoach::applySettings);
    connect(m_warnBox, &QCheckBox::toggled, this, &frmCoach::applySettings);
    connect(m_thresholdBox, &QDoubleSpinBox::valueChanged, this, &frmCoach::applySettings);

    auto* adviceBox = new QGroupBox(QStringLiteral("Advice"), content);
    auto* form = new QFormLayout(adviceBox);
    m_situation = makeValueLabel(adviceBox, "situation", QStringLiteral("Decision"));
    m_ride = makeValueLabel(adviceBox, "ride", QStringLiteral("Ride is worth"));
    m_takeDown = makeValueLabel(adviceBox, "takeDown", QStringLiteral("Take down is worth"));
    m_best = makeValueLabel(adviceBox, "best", QStringLiteral("Better choice"));
    m_cost = makeValueLabel(adviceBox, "cost", QStringLiteral("The other choice costs"));
    m_reason = makeValueLabel(adviceBox, "reason", QStringLiteral("Reason"));
    m_line = makeValueLabel(adviceBox, "line", QStringLiteral("Advice in one line"));
    form->addRow(QStringLiteral("Decision:"), m_situation);
    form->addRow(QStringLiteral("Ride:"), m_ride);
    form->addRow(QStringLiteral("Take down:"), m_takeDown);
    form->addRow(QStringLiteral("Better:"), m_best);
    form->addRow(QStringLiteral("Cost:"), m_cost);
    form->addRow(QStringLiteral("Reason:"), m_reason);
    form->addRow(QStringLiteral("In short:"), m_line);
    layout->addWidget(adviceBox);

    auto* gameBox = new QGroupBox(QStringLiteral("The whole game, played perfectly"), content);
    auto* gameLayout = new QVBoxLayout(gameBox);
    // A fixed font with no wrapping keeps the report's columns aligned; the placeholder text stays
    // until showAnalysis() replaces it.
    m_wholeGame = new QPlainTextEdit(gameBox);
    m_wholeGame->setObjectName(QStringLiteral("wholeGame"));
    m_wholeGame->setAccessibleName(QStringLiteral("Whole game under perfect play"));
    m_wholeGame->setReadOnly(true);
    m_wholeGame->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_wholeGame->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_wholeGame->setPlainText(QStringLiteral("Working out the whole game\u2026"));
    gameLayout->addWidget(m_wholeGame);
    layout->addWidget(gameBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window just like the Close button, whichever control has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Last, because the size it works out reads the layouts' margins and the scroll area's hint
    // built above.
    openToShowTheWholeGame();
}

// Sizes the window from an empty analysis's report in the edit's fixed font. With, say, a widest
// line of 400 pixels, eight zeros at 8 pixels each and margins of 12, the width needed is 400 + 64
// + 12 = 476.
void frmCoach::openToShowTheWholeGame() {
    // The zeros of an empty analysis have the real report's lines; the real
    // figures have more digits, which the slack makes room for.
    constexpr int kDigitSlack = 8;
    const QStringList sample = cGameAnalysis{}.report();
    const QFontMetrics metrics(m_wholeGame->font());
    int widest = 0;
    for (const QString& line : sample)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    widest += metrics.horizontalAdvance(QString(kDigitSlack, QLatin1Char('0')));
    // Both sides of the edit: its frame, its document's margin and two more pixels each.
    const int margins =
        2 * (m_wholeGame->frameWidth() + int(m_wholeGame->document()->documentMargin()) + 2);
    // One line of height more than the sample has, plus the margins: ten lines at 16 pixels with
    // margins of 12 give 16 * 11 + 12 = 188.
    const QSize needed(widest + margins, metrics.lineSpacing() * int(sample.size() + 1) + margins);
    // The window opens at the size the figures need, the extra going to
    // them (they have the layout's stretch); the player, or a small screen,
    // may still make it smaller, and the figures then scroll.
    // Across, the figures need their width inside the window's and their
    // box's margins; down, their extra height adds to the window's.
    const QWidget* box = m_wholeGame->parentWidget();
    const QMargins outer = layout()->contentsMargins();
    const QMargins inner = box->layout()->contentsMargins();
    // The figures' width plus the window's and the group box's left and right margins, plus a
    // default frame on each side.
    const int across = needed.width() + outer.left() + outer.right() + inner.left() +
                       inner.right() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Only the height beyond the edit's own size hint is added to the window's, and never less
    // than nothing.
    const int extraDown = std::max(0, needed.height() - m_wholeGame->sizeHint().height());
    const QSize hint = wholeContentSize(this, m_scroll);
    // Never narrower than the content's own hint, so the other controls keep the width they ask
    // for.
    resize(std::max(hint.width(), across), hint.height() + extraDown);
}

// Null when no child label has the name; the names are those given in makeValueLabel().
QLabel* frmCoach::valueLabel(const char* name) const {
    return findChild<QLabel*>(QLatin1String(name));
}

// A card list that checkCards() finds fault with is refused with false, and nothing shown changes.
bool frmCoach::showDecision(std::span<const qint16> visible, bool bet1Standing, qint16 stake) {
    if (!cCoach::checkCards(visible).isEmpty())
        return false;
    m_tableAdvice = cCoach::advise(visible, bet1Standing, m_rules);
    // The table advice is set before setStake(), whose valueChanged runs updateShown() with it
    // already in place; the updateShown() at the end covers a stake that did not change and so
    // emitted nothing.
    m_tableStake = stake;
    m_tableHandOver = false;
    setStake(stake);
    updateShown();
    return true;
}

// Keeps the last table advice; only the table-hand text is told that the hand is over.
void frmCoach::showBetweenHands() {
    m_tableHandOver = true;
    updateShown();
}

void frmCoach::clearDecision() {
    m_tableAdvice.reset();
    m_tableHandOver = false;
    updateShown();
}

void frmCoach::setStake(qint16 stake) {
    m_stakeBox->setValue(stake); // updates the picked cards' values
}

// Arms the hand-back only when another window, or none, is active; if the coach already has the
// keys, showing it changes nothing.
void frmCoach::showBesideTable() {
    QWidget* active = QApplication::activeWindow();
    if (active != this) {
        m_returnFocusTo = active;
        m_settle.start();
    }
    show();
    raise();
}

// The pointer is copied before the member is cleared; clearing first means any activation that
// follows is not handed back again.
bool frmCoach::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_returnFocusTo) {
        // Activated on being shown, not by a click: the keys go back.
        const QPointer<QWidget> back = m_returnFocusTo;
        m_returnFocusTo = nullptr;
        m_settle.stop();
        back->activateWindow();
    }
    return QWidget::event(event);
}

// Installed on the native window in showEvent(). A click disarms the hand-back, so the activation
// it brings stays with the coach, and activates the window only when it is not already active.
bool frmCoach::eventFilter(QObject* watched, QEvent* event) {
    // Every click into the window passes its QWindow first, whichever
    // control it lands on: the player wants the coach, keys and all.
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress) {
        m_returnFocusTo = nullptr;
        m_settle.stop();
        if (!isActiveWindow())
            activateWindow();
    }
    return QWidget::eventFilter(watched, event);
}

QGridLayout* frmCoach::buildCardGrid(QWidget* parent) {
    // A suit to a row, ace to king, as the cards lie in a fresh deck.
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // Card c lies in row c / 13 and column c % 13: card 27 goes to row 2, column 1, in red.
    for (qint16 c = 0; c < 52; ++c) {
        auto* face = new QToolButton(parent);
        face->setObjectName(QStringLiteral("face%1").arg(c));
        face->setText(cardText(c));
        face->setAccessibleName(spokenCardName(c));
        face->setMinimumWidth(34);
        face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (c / 13 == 1 || c / 13 == 2) { // hearts and diamonds
            QPalette pal = face->palette();
            pal.setColor(QPalette::ButtonText, QColor(0xC0, 0x00, 0x00));
            face->setPalette(pal);
        }
        grid->addWidget(face, c / 13, c % 13);
        connect(face, &QToolButton::clicked, this, [this, c] { pick(c); });
        m_faces[std::size_t(c)] = face;
    }
    return grid;
}

// Slots are filled in order; once all are full, a new card replaces the last one, so {a, b, c, d}
// plus e gives {a, b, c, e}.
void frmCoach::pick(qint16 card) {
    if (std::find(m_picked.begin(), m_picked.end(), card) != m_picked.end())
        return; // greyed out; a deck holds each card once
    // With four picked, the fourth is the one to change.
    if (m_picked.size() == m_slots.size())
        m_picked.pop_back();
    m_picked.push_back(card);
    updatePicked();
}

// An index past the picked cards, an empty slot, changes nothing but still refreshes; removing
// slot 1 of {a, b, c} leaves {a, c}.
void frmCoach::unpick(std::size_t slot) {
    if (slot < m_picked.size())
        m_picked.erase(m_picked.begin() + std::ptrdiff_t(slot));
    updatePicked();
}

// Keeps the first occurrence of each card in 0..51, in order, up to the number of slots: {5, 5,
// 60, 7} gives {5, 7}.
void frmCoach::pickCards(std::span<const qint16> cards, bool bet1Standing) {
    m_picked.clear();
    for (const qint16 c : cards)
        if (c >= 0 && c < 52 && m_picked.size() < m_slots.size() &&
            std::find(m_picked.begin(), m_picked.end(), c) == m_picked.end())
            m_picked.push_back(c);
    // Blocked so that setting the box does not run updatePicked() a second time; the call at the
    // end recomputes once with both cards and bet in place.
    const QSignalBlocker quiet(m_bet1Box);
    m_bet1Box->setChecked(bet1Standing);
    m_tabs->setCurrentIndex(1);
    updatePicked();
}

// Rebuilds everything from m_picked: slot texts and names, which faces can still be picked, and
// then either the advice or the problem text, never both.
void frmCoach::updatePicked() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const bool filled = i < m_picked.size();
        m_slots[i]->setText(filled ? cardText(m_picked[i]) : QStringLiteral("\u2014"));
        m_slots[i]->setEnabled(filled);
        m_slots[i]->setAccessibleName(
            filled ? QStringLiteral("%1: %2, click to put it back")
                         .arg(QLatin1String(kSlotNames[i]), spokenCardName(m_picked[i]))
                   : QStringLiteral("%1: none").arg(QLatin1String(kSlotNames[i])));
    }
    // A picked card's face is greyed out, which is why pick() can ignore a duplicate.
    for (qint16 c = 0; c < 52; ++c)
        m_faces[std::size_t(c)]->setEnabled(std::find(m_picked.begin(), m_picked.end(), c) ==
                                            m_picked.end());
    m_clearPicks->setEnabled(!m_picked.empty());
    m_pickedAdvice.reset();
    m_pickedProblem.clear();
    m_bet1Box->setEnabled(m_picked.size() == 4);
    if (!cCoach::checkCards(m_picked).isEmpty())
        m_pickedProblem = QStringLiteral("Pick three cards for the first decision, or four for "
                                         "the second.");
    else
        m_pickedAdvice = cCoach::advise(m_picked, m_bet1Box->isChecked(), m_rules);
    m_pickProblem->setText(m_pickedProblem);
    updateShown();
}

void frmCoach::updateShown() {
    m_tableHand->setText(cCoachPresenter::tableHandText(m_tableAdvice, m_tableHandOver));
    // Tab 0 is the table hand and shows no problem text; the table-hand label is refreshed
    // whichever tab is current.
    if (m_tabs->currentIndex() == 0)
        showAdvice(m_tableAdvice, m_tableStake, QString());
    else
        showAdvice(m_pickedAdvice, qint16(m_stakeBox->value()), m_pickedProblem);
}

void frmCoach::showAdvice(const std::optional<cAdvice>& advice, qint16 stake,
                          const QString& problem) {
    // Records whichever advice the labels now show, the table's or the picked cards'.
    m_shown = advice;
    const QString none = QStringLiteral("\u2014");
    if (!advice) {
        // With no advice, the decision label carries the reason, or a dash when there is none.
        m_situation->setText(problem.isEmpty() ? none : problem);
        for (QLabel* label : {m_ride, m_takeDown, m_best, m_cost, m_reason, m_line})
            label->setText(none);
        return;
    }
    const cAdviceTexts texts = cCoachPresenter::adviceTexts(*advice, stake);
    m_situation->setText(texts.situation);
    m_ride->setText(texts.ride);
    m_takeDown->setText(texts.takeDown);
    m_best->setText(texts.best);
    m_cost->setText(texts.cost);
    m_reason->setText(texts.reason);
    m_line->setText(texts.line);
}

void frmCoach::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window may not exist before the first show; the filter is installed once, on the
    // first show that has one.
    if (!m_watchingClicks && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_watchingClicks = true;
    }
    // Called on every show; startAnalysis() itself returns at once when figures for the current
    // rules are already up.
    startAnalysis();
}

// Starts one worker at a time, and none when there is no source or the figures shown already match
// the rules.
void frmCoach::startAnalysis() {
    // Once per rules: showing the window again shows the same figures.
    if (m_worker || !m_source || (m_analysisShown && m_shownRules == m_rules))
        return;
    auto result = std::make_shared<cGameAnalysis>();
    // The thread captures copies of the source and the shared result rather than this; the result
    // is filled on the worker and read only in the finished handler.
    m_worker = QThread::create([source = m_source, result] {
        runBehindTheTable();
        *result = source();
    });
    m_worker->setParent(this);
    // finished() is emitted on the worker; the context object brings the
    // figures back to this window's thread.
    connect(m_worker, &QThread::finished, this, [this, result] {
        m_worker->deleteLater();
        m_worker = nullptr;
        if (m_analysisStale) { // the rules changed while it counted
            m_analysisStale = false;
            startAnalysis();
        } else {
            m_shownRules = m_rules;
            showAnalysis(*result);
        }
    });
    m_worker->start();
}

// Equal rules change nothing; otherwise the source is remade from the rules' id and the picked
// advice is recomputed under the new rules.
void frmCoach::setRules(const cRules& rules) {
    if (rules == m_rules)
        return;
    m_rules = rules;
    const cRulesBook::Id id = cRulesBook::idOf(rules);
    m_source = [id] { return cGameAnalysis::of(id); };
    updatePicked();
    // A running worker is only marked stale; a hidden window waits for showEvent() to count.
    if (m_worker)
        m_analysisStale = true;
    else if (isVisible())
        startAnalysis();
}

// Showing the figures is what allows startAnalysis() to skip the next show with the same rules.
void frmCoach::showAnalysis(const cGameAnalysis& analysis) {
    m_wholeGame->setPlainText(analysis.report().join(QLatin1Char('\n')));
    m_analysisShown = true;
    emit analysisReady();
}

void frmCoach::setSettings(cCoachSettings* settings) {
    m_settings = settings;
    // The mode box's parent is the settings group box, so a null pointer greys out the whole
    // group.
    m_modeBox->parentWidget()->setEnabled(settings != nullptr);
    showSettings();
}

void frmCoach::showSettings() {
    if (!m_settings)
        return;
    // The blockers keep applySettings() from running, and saving, while the controls are filled.
    const QSignalBlocker quietMode(m_modeBox);
    const QSignalBlocker quietWarn(m_warnBox);
    const QSignalBlocker quietThreshold(m_thresholdBox);
    m_modeBox->setCurrentIndex(m_modeBox->findData(int(m_settings->mode())));
    m_warnBox->setChecked(m_settings->warnBeforeMistake());
    m_thresholdBox->setValue(m_settings->warningThresholdCents() / 100.0);
    m_thresholdBox->setEnabled(m_settings->warnBeforeMistake());
}

// Writes all three settings whatever changed; lround turns the credit figure into whole cents, so
// 1.15 credits gives 115 even when the product of the double comes out just below it.
void frmCoach::applySettings() {
    if (!m_settings)
        return;
    m_settings->setMode(cCoachSettings::Mode(m_modeBox->currentData().toInt()));
    m_settings->setWarnBeforeMistake(m_warnBox->isChecked());
    m_settings->setWarningThresholdCents(qint32(std::lround(m_thresholdBox->value() * 100)));
    m_thresholdBox->setEnabled(m_warnBox->isChecked());
    // A setting that cannot be saved still holds for this session.
    const bool saved = m_settings->save();
    m_settingsProblem->setVisible(!saved);
    m_settingsProblem->setText(
        saved ? QString()
              : QStringLiteral("Kept for now, but not saved: %1").arg(m_settings->errorString()));
    // Emitted whether or not the save worked, since the new settings hold for this session either
    // way.
    emit settingsChanged();
}
