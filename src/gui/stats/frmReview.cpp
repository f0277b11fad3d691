/*
 * Window listing the decisions that differed from the coach's, for this session or for all time,
 * taken from a cHistoryTally. list() is where the table and the summary are refreshed. It shows
 * progress while the tally is not ready. It hands the digest's mistakes and costliest-first order
 * to cMistakeModel when the scope or the tally's generation changed, and otherwise only has the
 * model follow new rows. The tally's changed and progressed signals go through changed(), which
 * lists at once while the window is visible. Double-click or Enter on a row emits decisionPicked
 * with the cards seen and whether bet 1 stood.
 */
#include "frmReview.h"

#include "bankroll/MoneyText.h"
#include "cMistakeModel.h"
#include "stats/StatsText.h"
#include "stats/cHistoryTally.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

frmReview::frmReview(cHistoryTally& tally, QWidget* parent)
    : QWidget(parent, Qt::Window), m_tally(tally) {
    setObjectName(QStringLiteral("frmReview"));
    setWindowTitle(QStringLiteral("Mistake review"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* scopeLabel = new QLabel(QStringLiteral("&Decisions of:"), this);
    m_scope = new QComboBox(this);
    m_scope->setObjectName(QStringLiteral("scope"));
    m_scope->setAccessibleName(QStringLiteral("Decisions of"));
    m_scope->addItem(QStringLiteral("This session"), Session);
    m_scope->addItem(QStringLiteral("All time"), AllTime);
    scopeLabel->setBuddy(m_scope);
    top->addWidget(scopeLabel);
    top->addWidget(m_scope);
    top->addStretch();
    layout->addLayout(top);

    m_model = new cMistakeModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("mistakes"));
    m_table->setAccessibleName(QStringLiteral("Decisions that differed from the coach's"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(true);
    // Cost, descending, is the model's own first order, so the given costliest-first order is
    // shown without a sort.
    m_table->sortByColumn(cMistakeModel::Cost, Qt::DescendingOrder);
    m_table->verticalHeader()->hide();
    // Column widths from the rows in view: measuring a thousand rows of a
    // long list would hold the table up.
    m_table->horizontalHeader()->setResizeContentsPrecision(0);
    m_table->verticalHeader()->setResizeContentsPrecision(0);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setToolTip(
        QStringLiteral("Double-click a decision, or press Enter on it, to see it in the coach"));
    layout->addWidget(m_table, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Changing the scope lists again; the index passed is not needed, since list() reads the
    // current data.
    connect(m_scope, &QComboBox::currentIndexChanged, this, &frmReview::list);
    connect(m_table, &QTableView::doubleClicked, this, &frmReview::picked);
    connect(&m_tally, &cHistoryTally::changed, this, &frmReview::changed);
    connect(&m_tally, &cHistoryTally::progressed, this, &frmReview::changed);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window wherever the focus is within it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Enter on a row does what a double-click does; the table alone would
    // leave it to the style whether Enter activates anything.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), m_table);
        // A widget shortcut, so Enter only opens a row while the table has the focus.
        open->setContext(Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] { picked(m_table->currentIndex()); });
    }
    resize(900, 520);
}

void frmReview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The tally is asked to read before the first list, so that a shown window starts from it.
    m_tally.read();
    list();
}

void frmReview::changed() {
    // While hidden, an unchanged generation keeps the model as it is, so that the next list() only
    // follows new rows.
    if (isVisible())
        list();
    else if (m_shownGeneration != m_tally.generation())
        m_model->setMistakes({}); // its rows are gone; listed afresh when shown
}

void frmReview::list() {
    if (!m_tally.isReady()) {
        m_model->setMistakes({});
        // −1 matches no scope, so the next ready list resets the model in full.
        m_shownScope = -1;
        m_summary->setText(QStringLiteral("Reading the history\u2026 %1 %").arg(m_tally.percent()));
        return;
    }
    const int scope = m_scope->currentData().toInt();
    const cHistoryDigest& digest = scope == Session ? m_tally.session() : m_tally.allTime();
    // Same scope and same generation: rows have only been added, so the model follows them.
    if (scope == m_shownScope && m_shownGeneration == m_tally.generation()) {
        m_model->follow();
    } else {
        m_model->showMistakes(digest.mistakes(), digest.costliestFirst());
        m_shownScope = scope;
        m_shownGeneration = m_tally.generation();
        // Widths measured only on a full reset, from the rows in view.
        m_table->resizeColumnsToContents();
    }
    // Every decision's cost is zero but a mistake's: the summary's total is theirs.
    const qint64 cents = digest.summary().mistakeCost.cents();
    const qsizetype count = qsizetype(digest.mistakes().size());
    // Separate texts for none, one and many.
    QString text = count == 0 ? QStringLiteral("Every decision was as the coach advised.")
                   : count == 1
                       ? QStringLiteral("1 decision differed from the coach's, costing %1.")
                             .arg(creditsText(cents, false))
                       : QStringLiteral("%1 decisions differed from the coach's, costing %2.")
                             .arg(count)
                             .arg(creditsText(cents, false));
    // The tally's problem text is only added to the all-time scope.
    if (scope == AllTime && !m_tally.problemText().isEmpty())
        text += QLatin1Char(' ') + m_tally.problemText();
    m_summary->setText(text);
}

void frmReview::picked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // The model maps the view's row through its order to the mistake.
    const cMistake& m = m_model->mistake(index.row());
    QList<qint16> cards;
    // Only the cards the player had seen at the decision.
    for (int i = 0; i < m.visibleCards; ++i)
        cards << m.cards[std::size_t(i)];
    emit decisionPicked(cards, m.bet1Standing);
}
