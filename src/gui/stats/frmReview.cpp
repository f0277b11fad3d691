#include "frmReview.h"

#include "bankroll/MoneyText.h"
#include "cMistakeModel.h"
#include "history/cHistory.h"
#include "stats/cHistoryStats.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

frmReview::frmReview(cHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history) {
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
    m_table->sortByColumn(cMistakeModel::Cost, Qt::DescendingOrder);
    m_table->verticalHeader()->hide();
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

    connect(m_scope, &QComboBox::currentIndexChanged, this, &frmReview::list);
    connect(m_table, &QTableView::doubleClicked, this, &frmReview::picked);
    connect(&m_history, &cHistory::recorded, this, &frmReview::recorded);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Enter on a row does what a double-click does; the table alone would
    // leave it to the style whether Enter activates anything.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), m_table);
        open->setContext(Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] { picked(m_table->currentIndex()); });
    }
    resize(900, 520);
}

void frmReview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reload();
}

void frmReview::reload() {
    cHistoryLog log = m_history.readAll();
    m_allTime = std::move(log.entries);
    m_readProblems = log.problemText();
    list();
}

void frmReview::recorded(const cHistoryEntry& entry) {
    if (!isVisible())
        return; // read afresh when next shown
    m_allTime.push_back(entry);
    if (std::holds_alternative<cHandRecord>(entry))
        list();
}

void frmReview::list() {
    const bool session = m_scope->currentData().toInt() == Session;
    const std::span<const cHistoryEntry> entries =
        session ? std::span<const cHistoryEntry>(m_history.session())
                : std::span<const cHistoryEntry>(m_allTime);
    std::vector<cMistake> mistakes = cHistoryStats::mistakes(entries);
    cExactSum total;
    for (const cMistake& m : mistakes)
        total.add(m.costCredits());
    const qsizetype count = qsizetype(mistakes.size());
    m_model->setMistakes(std::move(mistakes));
    m_table->resizeColumnsToContents();
    QString text = count == 0 ? QStringLiteral("Every decision was as the coach advised.")
                   : count == 1
                       ? QStringLiteral("1 decision differed from the coach's, costing %1.")
                             .arg(creditsText(total.cents(), false))
                       : QStringLiteral("%1 decisions differed from the coach's, costing %2.")
                             .arg(count)
                             .arg(creditsText(total.cents(), false));
    if (!session && !m_readProblems.isEmpty())
        text += QLatin1Char(' ') + m_readProblems;
    m_summary->setText(text);
}

void frmReview::picked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const cMistake& m = m_model->mistake(index.row());
    QList<qint16> cards;
    for (int i = 0; i < m.visibleCards; ++i)
        cards << m.cards[std::size_t(i)];
    emit decisionPicked(cards, m.bet1Standing);
}
