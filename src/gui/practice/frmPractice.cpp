/*
 * A practice window that shows one ride-or-take-down decision at a time from a cPracticeSession,
 * takes the answer from buttons or keys, grades it and moves on. showNext() fetches the next
 * decision and resets buttons and labels. answer() grades at most once and enables Next, and
 * goOn() moves on only after a grade. Mistakes made at the table feed the session, both from the
 * history at start and from each hand recorded while the window is open. Card pictures come from
 * the shared cCardManager, or are drawn when none is given.
 */
#include "frmPractice.h"

#include "history/cHistory.h"
#include "pictures/DrawnCard.h"
#include "pictures/cCardManager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The drill box lists its items in this order; the description of the first one is shown at start.
const Drill kDrills[] = {Drill::AsDealt, Drill::CloseCalls, Drill::MyMistakes, Drill::FirstOnly,
                         Drill::SecondOnly};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& meaning) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(meaning);
    label->setWordWrap(true);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // The window keeps the keys, so L, T, Enter and Space always answer.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

frmPractice::frmPractice(std::shared_ptr<const cDecisionKinds> kinds, const cCardManager* cards,
                         QString dataFolder, cHistory* history, qint16 stake, quint64 seed,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), m_cards(cards),
      m_session(std::move(kinds), std::move(dataFolder), seed) {
    setObjectName(QStringLiteral("frmPractice"));
    setWindowTitle(QStringLiteral("Practice"));
    // The window takes the keyboard focus, since its buttons and boxes never do, so
    // keyPressEvent() receives L, T, Enter, Space and Escape.
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    // The stake box exists only after buildControls(). Setting its value can call showSituation()
    // early, and showNext() below replaces that text.
    m_stakeBox->setValue(stake);
    std::vector<cTableMistake> mistakes;
    if (history) {
        // Past table mistakes are read from the whole history once; later hands arrive through the
        // recorded() signal.
        mistakes = cPracticeSession::tableMistakes(m_session.kinds(), history->readAll().entries);
        connect(history, &cHistory::recorded, this, &frmPractice::tableRecorded);
    }
    // The session is loaded before the first decision is asked for. Its problems label is shown
    // only when there is text for it.
    m_session.load(mistakes);
    m_problems->setText(m_session.problems());
    m_problems->setVisible(!m_session.problems().isEmpty());
    showNext();
}

void frmPractice::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_drillBox = new QComboBox(this);
    m_drillBox->setObjectName(QStringLiteral("drill"));
    m_drillBox->setAccessibleName(QStringLiteral("What to drill"));
    m_drillBox->setFocusPolicy(Qt::NoFocus);
    for (const Drill drill : kDrills)
        m_drillBox->addItem(cDrillSource::name(drill), int(drill));
    m_stakeBox = new QSpinBox(this);
    m_stakeBox->setObjectName(QStringLiteral("stake"));
    m_stakeBox->setAccessibleName(QStringLiteral("Stake of one bet in credits"));
    m_stakeBox->setFocusPolicy(Qt::NoFocus);
    // The stake is limited to the table's bet range and steps, so a practice grade uses a bet the
    // table would accept.
    m_stakeBox->setRange(cTable::kMinBet, cTable::kMaxBet);
    m_stakeBox->setSingleStep(cTable::kBetStep);
    m_stakeBox->setSuffix(QStringLiteral(" credits a bet"));
    top->addWidget(new QLabel(QStringLiteral("What to drill:"), this));
    top->addWidget(m_drillBox);
    top->addStretch();
    top->addWidget(m_stakeBox);
    layout->addLayout(top);
    m_description = makeLabel(this, "drillDescription", QStringLiteral("About the drill"));
    layout->addWidget(m_description);

    m_situation = makeLabel(this, "situation", QStringLiteral("Decision"));
    QFont strong = m_situation->font();
    strong.setBold(true);
    m_situation->setFont(strong);
    layout->addWidget(m_situation);
    auto* row = new QHBoxLayout;
    // Each card place is a label of fixed size, so the row keeps its shape whether faces or backs
    // are shown.
    for (std::size_t i = 0; i < m_cardPlaces.size(); ++i) {
        auto* place = new QLabel(this);
        place->setObjectName(QStringLiteral("card%1").arg(i + 1));
        place->setFixedSize(kCardSize);
        m_cardPlaces[i] = place;
        row->addWidget(place);
    }
    row->addStretch();
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    m_ride = makeButton(this, "ride", QStringLiteral("Let It Ride  (L)"));
    m_takeDown = makeButton(this, "takeDown", QStringLiteral("Take Down  (T)"));
    m_next = makeButton(this, "next", QStringLiteral("Next  (Enter)"));
    buttons->addWidget(m_ride);
    buttons->addWidget(m_takeDown);
    buttons->addStretch();
    buttons->addWidget(m_next);
    layout->addLayout(buttons);
    m_grade = makeLabel(this, "grade", QStringLiteral("Grade"));
    // Two text lines are reserved, so the controls below stay in place when a grade appears or is
    // cleared.
    m_grade->setMinimumHeight(2 * m_grade->fontMetrics().height());
    layout->addWidget(m_grade);
    m_progress = makeLabel(this, "progress", QStringLiteral("Progress"));
    layout->addWidget(m_progress);
    m_problems = makeLabel(this, "problems", QStringLiteral("About the progress file"));
    m_problems->hide();
    layout->addWidget(m_problems);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* close = makeButton(this, "close", QStringLiteral("Close"));
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(m_ride, &QPushButton::clicked, this, [this] { answer(Decision::Ride); });
    connect(m_takeDown, &QPushButton::clicked, this, [this] { answer(Decision::TakeDown); });
    connect(m_next, &QPushButton::clicked, this, &frmPractice::goOn);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A change in the drill box goes through setDrill(), which blocks the box's signals while it
    // sets the index.
    connect(m_drillBox, &QComboBox::currentIndexChanged, this,
            [this] { setDrill(Drill(m_drillBox->currentData().toInt())); });
    // A new stake only rewrites the situation text; a grade already shown keeps the stake it was
    // given.
    connect(m_stakeBox, &QSpinBox::valueChanged, this, &frmPractice::showSituation);
    m_description->setText(cDrillSource::description(Drill::AsDealt));
    setMinimumWidth(560);
}

void frmPractice::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_L:
        answer(Decision::Ride);
        break;
    case Qt::Key_T:
        answer(Decision::TakeDown);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        goOn();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmPractice::answer(Decision choice) {
    // Ignored once a grade is shown or when there is nothing to drill, so a second press of L or T
    // grades nothing.
    if (m_graded || !m_session.current())
        return;
    const std::optional<cPracticeGrade> grade =
        m_session.answer(choice, qint16(m_stakeBox->value()));
    m_graded = true;
    m_grade->setText(grade->text(qint16(m_stakeBox->value())));
    QPalette pal = m_grade->palette();
    // Green for a right answer and dark red for a wrong one, matching the practice line's colour
    // in the accuracy plot.
    pal.setColor(QPalette::WindowText, grade->right() ? QColor(0x1B, 0x7F, 0x2A) : Qt::darkRed);
    m_grade->setPalette(pal);
    m_ride->setEnabled(false);
    m_takeDown->setEnabled(false);
    m_next->setEnabled(true);
    showProgress();
    // Problems are shown as soon as the session reports any; nothing here hides them again.
    if (!m_session.problems().isEmpty()) {
        m_problems->setText(m_session.problems());
        m_problems->show();
    }
}

void frmPractice::goOn() {
    // Enter and Space do nothing until an answer is graded, so a decision cannot be skipped.
    if (m_graded)
        showNext();
}

void frmPractice::setDrill(Drill drill) {
    // Without the blocker, setting the index would emit currentIndexChanged and call setDrill()
    // again.
    const QSignalBlocker quiet(m_drillBox);
    m_drillBox->setCurrentIndex(m_drillBox->findData(int(drill)));
    m_description->setText(cDrillSource::description(drill));
    m_session.setDrill(drill);
    showNext();
}

void frmPractice::showNext() {
    // An empty result means the drill has nothing left. Both answer buttons are then disabled, and
    // Next stays off until there is a grade.
    m_shown = m_session.next();
    m_graded = false;
    m_grade->clear();
    m_ride->setEnabled(m_shown.has_value());
    m_takeDown->setEnabled(m_shown.has_value());
    m_next->setEnabled(false);
    showCards();
    showSituation();
    showProgress();
}

void frmPractice::showCards() {
    for (std::size_t i = 0; i < m_cardPlaces.size(); ++i) {
        // Places below the decision's visible count show faces and the rest show backs; with no
        // decision, every place shows a back.
        const bool face = m_shown && int(i) < m_shown->visible;
        m_cardPlaces[i]->setPixmap(face ? this->face(m_shown->cards[i]) : back());
    }
}

void frmPractice::showSituation() {
    if (!m_shown) {
        m_situation->setText(QStringLiteral("Nothing to drill here yet: no decision at the table "
                                            "or in practice has gone wrong, or every one has "
                                            "been mastered since. Choose another drill."));
        return;
    }
    const int stake = m_stakeBox->value();
    m_situation->setText(
        m_shown->isFirst()
            ? QStringLiteral("First decision: let bet 1 ride or take it down? Three bets of %1 "
                             "credits stand.")
                  .arg(stake)
            : QStringLiteral("Second decision: let bet 2 ride or take it down? Bet 1 was %1; "
                             "%2 credits a bet.")
                  .arg(m_shown->bet1Standing ? QStringLiteral("ridden")
                                             : QStringLiteral("taken down"))
                  .arg(stake));
}

void frmPractice::showProgress() {
    // Progress is the number of mastered kinds out of every kind the session knows.
    m_progress->setText(
        m_session.progress().text(m_session.schedule().masteredCount(), m_session.kinds().count()));
}

void frmPractice::tableRecorded(const cHistoryEntry& entry) {
    const auto* hand = std::get_if<cHandRecord>(&entry);
    // Only hand records can add mistakes; other history entries are ignored.
    if (!hand)
        return;
    std::vector<cTableMistake> mistakes;
    cPracticeSession::addTableMistakes(m_session.kinds(), *hand, mistakes);
    for (const cTableMistake& mistake : mistakes)
        m_session.addTableMistake(mistake);
    // A decision already on screen is left in place; the window moves on here only when it had
    // nothing to show.
    if (!m_shown && !mistakes.empty())
        showNext(); // my mistakes had none until now
}

QPixmap frmPractice::face(qint16 card) const {
    // Without a card manager, the face is drawn at this widget's device pixel ratio.
    return m_cards ? m_cards->getImage(card) : drawnCard(card, devicePixelRatioF());
}

QPixmap frmPractice::back() const {
    return m_cards ? m_cards->getBack() : drawnCard(kDrawnBack, devicePixelRatioF());
}
