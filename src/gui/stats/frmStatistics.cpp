/*
 * Builds and fills the statistics window from a shared history tally. The constructor lays out two
 * read-only tables, the balance and practice plots, a status line and buttons, then wires the
 * tally's signals. Showing the window starts the tally's read and loads practice results. refresh
 * then fills the figures, hand-name counts and notices once the tally is ready; until then it
 * shows the read's percent and keeps saving and exporting disabled. Saving renders the balance
 * plot to PNG through a QSaveFile, while exporting hands the path to the tally, which answers
 * later through its exported signal.
 */
#include "frmStatistics.h"

#include "bankroll/MoneyText.h"
#include "cBalancePlot.h"
#include "cards/HandRank.h"
#include "dialogs/cMessenger.h"
#include "history/cHistory.h"
#include "history/cHistoryExport.h"
#include "practice/cPracticeAccuracyPlot.h"
#include "stats/StatsText.h"
#include "stats/cHistoryTally.h"
#include "windows/ScrollingContent.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Items can be selected but not edited and start with the given alignment. Both tables get one in
// every cell, so later code sets text through item() without checking for null.
QTableWidgetItem* readOnlyItem(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

// Figures to read, not to pick: every row shows, nothing looks chosen.
void fitTable(QTableWidget* table) {
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->resizeColumnsToContents();
    // Hints rather than sizes: before the window first shows, the header
    // has no height yet.
    QHeaderView* header = table->horizontalHeader();
    // The height counts the header, every row and the frame on both sides, and is fixed as both
    // minimum and maximum, so the table never scrolls vertically. For example, a 22-pixel header,
    // ten 20-pixel rows and a 1-pixel frame give 224.
    int height = header->sizeHint().height() + 2 * table->frameWidth();
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    table->setMinimumHeight(height);
    table->setMaximumHeight(height);
    // Nor does a column hide: where the window is narrow, the window's own
    // scrolling shows the rest, not a scroll bar in the table over its last row.
    int width = 2 * table->frameWidth();
    // The row labels' column adds to the width only while the vertical header is shown.
    if (!table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    for (int c = 0; c < table->columnCount(); ++c)
        width += table->columnWidth(c);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setMinimumWidth(width);
    // Sized to their contents, the columns no longer fill the table: the
    // last one takes the rest again as it is set to stretch.
    header->setStretchLastSection(false);
    header->setStretchLastSection(true);
}
} // namespace

// The Documents location is looked up once here, and saveFolder falls back to home when it is
// empty or missing. An empty chooser leaves chooseFile to open the desktop's save dialog.
frmStatistics::frmStatistics(cHistoryTally& tally, cMessenger& messenger, QWidget* parent,
                             FileChooser chooser)
    : QWidget(parent, Qt::Window), m_tally(tally), m_messenger(messenger),
      m_chooser(std::move(chooser)),
      m_documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("Statistics"));
    buildControls();
    // A hidden window catches up when shown; its plot follows at once all
    // the same, since it reads the figures it is given where they lie.
    connect(&m_tally, &cHistoryTally::changed, this, [this] {
        if (isVisible())
            refresh();
        else
            showPlot();
    });
    // Each progress report rewrites the label and disables both buttons; only refresh, on finding
    // the tally ready, enables them again.
    connect(&m_tally, &cHistoryTally::progressed, this, &frmStatistics::showProgress);
    connect(&m_tally, &cHistoryTally::exported, this, &frmStatistics::exported);
    // A history failure refreshes whether or not the window shows, so its error text is already in
    // the notice when the window opens.
    connect(&m_tally.history(), &cHistory::failed, this, [this] { refresh(); });
}

void frmStatistics::buildControls() {
    auto* outer = new QVBoxLayout(this);
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->hide();
    // The figures and plots scroll, the buttons stay: on a small screen the
    // window can open narrow beside the player's cards and still offer them.
    QVBoxLayout* layout =
        addScrollingContent(this, outer, QStringLiteral("figuresAndPlots"), &m_scroll);
    QWidget* content = layout->parentWidget();
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* figuresBox = new QGroupBox(QStringLiteral("Results"), content);
    auto* figuresLayout = new QVBoxLayout(figuresBox);
    // There is one row per summary row and two columns matching the Column enum: column 0 is this
    // session and column 1 all time, the numbers showFigures takes as its column.
    m_figures = new QTableWidget(int(StatsText::summaryRows().size()), 2, figuresBox);
    m_figures->setObjectName(QStringLiteral("figures"));
    m_figures->setAccessibleName(QStringLiteral("Results of this session and of all time"));
    m_figures->setHorizontalHeaderLabels(
        {QStringLiteral("This session"), QStringLiteral("All time")});
    QStringList rows;
    for (const StatsText::cRow& row : StatsText::summaryRows())
        rows << QString::fromUtf8(row.label);
    m_figures->setVerticalHeaderLabels(rows);
    m_figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figuresLayout->addWidget(m_figures);
    figuresLayout->addStretch();
    // The stretch factors 3 and 2 share the top row's spare width between the results and the hand
    // names.
    top->addWidget(figuresBox, 3);

    auto* namesBox =
        new QGroupBox(QStringLiteral("Final hands, all time, against fair cards"), content);
    auto* namesLayout = new QVBoxLayout(namesBox);
    // Rows follow the rank order, so row r is HandRank(r) both here and in refresh.
    m_handNames = new QTableWidget(kHandRankCount, 4, namesBox);
    m_handNames->setObjectName(QStringLiteral("handNames"));
    m_handNames->setAccessibleName(QStringLiteral("Final hands seen and expected"));
    m_handNames->setHorizontalHeaderLabels({QStringLiteral("Seen"), QStringLiteral("Expected"),
                                            QStringLiteral("z"), QStringLiteral("Chance")});
    QStringList names;
    for (int r = 0; r < kHandRankCount; ++r)
        names << QString(handRankName(HandRank(r)));
    m_handNames->setVerticalHeaderLabels(names);
    m_handNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_handNames->setToolTip(QStringLiteral(
        "Chance is how often fair cards give a count at least this far from the expected one, "
        "above or below. z is how many standard deviations the count lies from it, shown only "
        "where at least 10 hands are expected with the name and without it: for rarer names a "
        "single hand gives a large z that means little."));
    namesLayout->addWidget(m_handNames);
    // The note's threshold goes through the same StatsText::chance formatting as the Chance
    // column, so the two read alike.
    m_handNamesNote =
        new QLabel(QStringLiteral("A chance below %1 (in bold) is unusual for fair cards. With "
                                  "ten names at once, one of them below 1 in 20 is nothing "
                                  "strange.")
                       .arg(StatsText::chance(StatsText::kUnusualChance)),
                   namesBox);
    m_handNamesNote->setObjectName(QStringLiteral("handNamesNote"));
    m_handNamesNote->setWordWrap(true);
    namesLayout->addWidget(m_handNamesNote);
    namesLayout->addStretch();
    top->addWidget(namesBox, 2);

    auto* plotBox = new QGroupBox(QStringLiteral("Balance"), content);
    auto* plotLayout = new QVBoxLayout(plotBox);
    auto* scopeRow = new QHBoxLayout;
    auto* scopeLabel = new QLabel(QStringLiteral("S&how:"), plotBox);
    m_plotScope = new QComboBox(plotBox);
    m_plotScope->setObjectName(QStringLiteral("plotScope"));
    m_plotScope->setAccessibleName(QStringLiteral("Hands shown in the plot"));
    // Each item's data holds the enum value, and showPlot reads that rather than the index. All
    // time comes first, so it is the scope shown at first.
    m_plotScope->addItem(QStringLiteral("All time"), AllTime);
    m_plotScope->addItem(QStringLiteral("This session"), Session);
    scopeLabel->setBuddy(m_plotScope);
    scopeRow->addWidget(scopeLabel);
    scopeRow->addWidget(m_plotScope);
    scopeRow->addStretch();
    plotLayout->addLayout(scopeRow);
    m_plot = new cBalancePlot(plotBox);
    plotLayout->addWidget(m_plot, 1);
    // Side by side, so the window still fits a small screen's height.
    auto* plots = new QHBoxLayout;
    plots->addWidget(plotBox, 2);
    auto* accuracyBox = new QGroupBox(QStringLiteral("Decisions right, day by day"), content);
    m_practicePlot = new cPracticeAccuracyPlot(accuracyBox);
    (new QVBoxLayout(accuracyBox))->addWidget(m_practicePlot);
    plots->addWidget(accuracyBox, 1);
    layout->addLayout(plots, 1);
    // A change of scope redraws only the plot, and showPlot does nothing while the tally is not
    // ready.
    connect(m_plotScope, &QComboBox::currentIndexChanged, this, &frmStatistics::showPlot);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setAccessibleName(QStringLiteral("About the history"));
    m_notice->setWordWrap(true);
    // Its line is kept while there is nothing to say, so a notice that comes
    // with the history takes no room from the figures.
    QSizePolicy keepLine = m_notice->sizePolicy();
    keepLine.setRetainSizeWhenHidden(true);
    m_notice->setSizePolicy(keepLine);
    // A single space gives the hidden label one line of height to retain.
    m_notice->setText(QStringLiteral(" "));
    m_notice->hide();
    // A read's progress shares the notice's line, so neither changes the
    // height left to the figures.
    auto* status = new QHBoxLayout;
    status->addWidget(m_progress);
    status->addWidget(m_notice, 1);
    outer->addLayout(status);

    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("&Save as PNG\u2026"), this);
    m_save->setObjectName(QStringLiteral("savePlot"));
    m_export = new QPushButton(QStringLiteral("&Export\u2026"), this);
    m_export->setObjectName(QStringLiteral("export"));
    m_export->setToolTip(QStringLiteral("The whole history as CSV for a spreadsheet"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(m_save);
    buttons->addWidget(m_export);
    buttons->addStretch();
    buttons->addWidget(close);
    outer->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &frmStatistics::savePlot);
    connect(m_export, &QPushButton::clicked, this, &frmStatistics::exportHistory);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window just as the Close button does, but only while this window has the
    // keys.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Every cell gets an empty right-aligned item before fitTable measures the tables, so
    // refresh's item(r, c)->setText never meets a null item.
    for (int r = 0; r < m_figures->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            m_figures->setItem(r, c, readOnlyItem(QString(), Qt::AlignRight | Qt::AlignVCenter));
    for (int r = 0; r < kHandRankCount; ++r)
        for (int c = 0; c < 4; ++c)
            m_handNames->setItem(r, c, readOnlyItem(QString(), Qt::AlignRight | Qt::AlignVCenter));
    fitTable(m_figures);
    fitTable(m_handNames);
    // Where the screen has room, everything shows at once; the window is
    // fitted to a smaller screen where it is placed, and then it scrolls.
    resize(wholeContentSize(this, m_scroll).expandedTo(QSize(980, 760)));
}

void frmStatistics::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing asks the tally to read and reloads the practice results from the folder holding
    // the history file. refresh then shows either the read's progress or the figures.
    m_tally.read();
    m_practicePlot->loadPractice(QFileInfo(m_tally.history().filePath()).absolutePath());
    refresh();
}

void frmStatistics::showProgress(int percent) {
    // A report of 42, for example, reads "Reading the history… 42 %".
    m_progress->setText(QStringLiteral("Reading the history\u2026 %1 %").arg(percent));
    m_progress->show();
    m_save->setEnabled(false);
    m_export->setEnabled(false);
}

void frmStatistics::refresh() {
    // While the tally is not ready, nothing but the progress line changes: the tables keep what
    // they last showed.
    if (!m_tally.isReady()) {
        showProgress(m_tally.percent());
        return;
    }
    m_progress->hide();
    m_save->setEnabled(true);
    m_export->setEnabled(true);
    const cGameAnalysis& game = m_tally.game();
    // The first arg fills %1 and %2, the second fills %3. For example, an expectedNet of -0.035
    // shows as 3.50 and a bonusReturn of 0.925 as 7.5.
    m_figures->setToolTip(
        QStringLiteral(
            "Luck is the net result less what the decisions made were worth on average: perfect "
            "play expects to lose %1 % of a stake a hand, the bonus bet %2 % of its credit, and "
            "each mistake costs what the coach says. Over many hands its average per hand tends "
            "to zero, while the total spreads ever wider, as the square root of the hands "
            "played: the plot's band is %3 standard deviations of it either side, for the cards "
            "seen and the choices made.")
            .arg(QString::number(-100.0 * game.expectedNet.toDouble(), 'f', 2),
                 QString::number(100.0 * (1.0 - game.bonusReturn.toDouble()), 'f', 1))
            .arg(cBalancePoint::kBandSigmas));
    showFigures(Session, m_tally.session());
    showFigures(AllTime, m_tally.allTime());
    const auto names = m_tally.allTime().handNames();
    for (int r = 0; r < kHandRankCount; ++r) {
        // Counts use English grouping whatever the system locale, so 12345 reads "12,345". A z
        // that does not apply shows as a dash.
        const cHandNameCount& c = names[std::size_t(r)];
        m_handNames->item(r, 0)->setText(QLocale(QLocale::English).toString(c.observed));
        m_handNames->item(r, 1)->setText(QString::number(c.expected, 'f', 2));
        m_handNames->item(r, 2)->setText(c.zApplies ? QString::number(c.z, 'f', 2)
                                                    : QStringLiteral("\u2014"));
        QTableWidgetItem* chance = m_handNames->item(r, 3);
        chance->setText(StatsText::chance(c.chance));
        QFont font = chance->font();
        // Bold is set or cleared on every refresh, so a chance that rises back above the threshold
        // loses its bold.
        font.setBold(c.chance < StatsText::kUnusualChance);
        chance->setFont(font);
    }
    // The tables are refitted after new text, since longer numbers widen columns and so the
    // tables' minimum width.
    fitTable(m_figures);
    fitTable(m_handNames);
    showPlot();
    m_practicePlot->setTableDays(m_tally.allTime().tableAccuracy());

    QStringList notes;
    // The tally's problem comes before the history's error, joined by a space. With neither, the
    // label hides but keeps its line.
    if (!m_tally.problemText().isEmpty())
        notes << m_tally.problemText();
    if (!m_tally.history().errorString().isEmpty())
        notes << m_tally.history().errorString();
    m_notice->setText(notes.join(QLatin1Char(' ')));
    m_notice->setVisible(!notes.isEmpty());
}

void frmStatistics::showFigures(int column, const cHistoryDigest& digest) {
    const cStatsSummary summary = digest.summary();
    const cBalancePoints points = digest.balanceView();
    // The band's sigma is the last balance point's, or 0 when there are no points, as in a session
    // with no hands yet.
    const double sigma = points.empty() ? 0.0 : points.back().sigma;
    int row = 0;
    // row advances in step with summaryRows, the same list the vertical labels were built from, so
    // each value lands beside its label.
    for (const StatsText::cRow& line : StatsText::summaryRows())
        m_figures->item(row++, column)->setText(line.value(summary, sigma));
}

void frmStatistics::showPlot() {
    if (!m_tally.isReady())
        return;
    // The combo's data picks the session digest or the all-time one. Any value other than Session
    // shows all time.
    const bool session = m_plotScope->currentData().toInt() == Session;
    m_plot->setPoints(session ? m_tally.session() : m_tally.allTime());
}

QString frmStatistics::saveFolder() const {
    // A bare file name would start the dialog in the folder the game was
    // started from, which is the program's own when started from the menu.
    if (!m_documents.isEmpty() && QDir(m_documents).exists())
        return QDir(m_documents).absolutePath();
    return QDir::homePath();
}

QString frmStatistics::chooseFile(const QString& caption, const QString& name,
                                  const QString& filter) {
    // The suggested name is joined to the start folder, so the dialog opens there with the name
    // filled in.
    const QString suggested = QDir(saveFolder()).filePath(name);
    // A chooser set by tests replaces the dialog, and either way an empty answer means cancelled.
    if (m_chooser)
        return m_chooser(caption, suggested, filter);
    return QFileDialog::getSaveFileName(this, caption, suggested, filter);
}

bool frmStatistics::savePlot() {
    const QString path = chooseFile(QStringLiteral("Save the plot"), QStringLiteral("balance.png"),
                                    QStringLiteral("PNG pictures (*.png)"));
    if (path.isEmpty())
        return false;
    // The picture at the size on screen, or a readable size while hidden.
    const QSize size = m_plot->isVisible() ? m_plot->size() : m_plot->sizeHint();
    QSaveFile file(path);
    // The conditions run in order, so a failed open skips rendering. On any failure commit is not
    // reached, and QSaveFile leaves a file already at the path as it was.
    if (!file.open(QIODevice::WriteOnly) || !m_plot->render(size).save(&file, "PNG") ||
        !file.commit()) {
        m_messenger.showMessage(
            QStringLiteral("The plot could not be saved as %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool frmStatistics::exportHistory() {
    const QString path =
        chooseFile(QStringLiteral("Export the history"), QStringLiteral("let-it-ride-history.csv"),
                   QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return false;
    // True means only that the export was handed to the tally. Its outcome arrives later through
    // exported.
    m_tally.exportCsv(path);
    return true;
}

void frmStatistics::exported(const QString& path, const QString& error) {
    // Success says nothing; only a non-empty error reaches the player, with the path it was meant
    // for.
    if (!error.isEmpty())
        m_messenger.showMessage(
            QStringLiteral("The history could not be exported to %1: %2").arg(path, error));
}
