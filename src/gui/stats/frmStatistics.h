#pragma once

#include "history/cHistoryEntry.h"
#include "stats/cHistoryStats.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class cBalancePlot;
class cPracticeAccuracyPlot;
class cHistory;
class cMessenger;

// The Statistics window (F3): the figures of this session and of all time,
// the final hand names against fair cards, and the balance plot. Reads the
// history files when shown and follows the hands recorded while it is open.
class frmStatistics : public QWidget {
    Q_OBJECT
public:
    // Asks where to save (a caption, the suggested file's full path and a
    // filter); empty for "cancelled". Tests answer without a dialog.
    using FileChooser =
        std::function<QString(const QString& caption, const QString& name, const QString& filter)>;
    // The whole game's figures, asked for when the window first shows them.
    using AnalysisSource = std::function<const cGameAnalysis&()>;

    enum Row { Hands, Net, BiggestWin, WonPushedLost, Matched, MistakeCost, Luck, RowCount };
    enum Column { Session, AllTime };

    // history and messenger must outlive the window, and so must what the
    // analysis source returns. The default chooser is the desktop's save
    // dialog; the default figures are the game's own, worked out once.
    frmStatistics(cHistory& history, cMessenger& messenger, QWidget* parent = nullptr,
                  FileChooser chooser = {}, AnalysisSource analysis = &cGameAnalysis::shared);

    // Reads the history files again and shows everything afresh.
    void reload();
    // "Save as PNG…" and "Export…": false when cancelled or failed (the
    // player has been told why).
    bool savePlot();
    bool exportHistory();
    // Where the save dialogs start: the player's Documents folder, or home
    // when there is none. Tests pass a folder of their own.
    void setDocumentsFolder(const QString& folder) { m_documents = folder; }
    QString saveFolder() const;

    QTableWidget* figures() const { return m_figures; }
    QTableWidget* handNames() const { return m_handNames; }
    cBalancePlot* plot() const { return m_plot; }
    QComboBox* plotScope() const { return m_plotScope; }
    QLabel* notice() const { return m_notice; }
    QLabel* handNamesNote() const { return m_handNamesNote; }
    const std::vector<cHistoryEntry>& allTime() const { return m_allTime; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void recorded(const cHistoryEntry& entry);
    void refresh();
    void showFigures(int column, const cStatsSummary& s);
    void showPlot();
    QString chooseFile(const QString& caption, const QString& name, const QString& filter);

    cHistory& m_history;
    cMessenger& m_messenger;
    FileChooser m_chooser;
    AnalysisSource m_analysis;
    std::vector<cHistoryEntry> m_allTime;
    QString m_readProblems;
    QString m_documents;

    QTableWidget* m_figures = nullptr;
    QTableWidget* m_handNames = nullptr;
    QComboBox* m_plotScope = nullptr;
    cBalancePlot* m_plot = nullptr;
    cPracticeAccuracyPlot* m_practicePlot = nullptr;
    QLabel* m_notice = nullptr;
    QLabel* m_handNamesNote = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_export = nullptr;
};
