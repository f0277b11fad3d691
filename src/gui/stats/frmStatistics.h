#pragma once

#include "stats/cHistoryDigest.h"
#include "stats/cHistoryStats.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class cBalancePlot;
class cHistoryTally;
class cPracticeAccuracyPlot;
class cMessenger;

// The Statistics window (F3): the figures of this session and of all time,
// the final hand names against fair cards, and the balance plot, from the
// tally of the history it shares with the review. Opens at once: while the
// history is first read it shows how far the read has come, then fills in,
// and it follows the hands recorded while it is open.
class frmStatistics : public QWidget {
    Q_OBJECT
public:
    // Asks where to save (a caption, the suggested file's full path and a
    // filter); empty for "cancelled". Tests answer without a dialog.
    using FileChooser =
        std::function<QString(const QString& caption, const QString& name, const QString& filter)>;

    // The figures' first row; the rows are StatsText::summaryRows().
    enum Row { Hands };
    enum Column { Session, AllTime };

    // tally and messenger must outlive the window. The default chooser is
    // the desktop's save dialog.
    frmStatistics(cHistoryTally& tally, cMessenger& messenger, QWidget* parent = nullptr,
                  FileChooser chooser = {});

    // "Save as PNG…": false when cancelled or failed (the player has been
    // told why).
    bool savePlot();
    // "Export…": false when cancelled; the file is written in the
    // background, and the player is told if it fails.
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
    QLabel* progress() const { return m_progress; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void refresh();
    void showProgress(int percent);
    void exported(const QString& path, const QString& error);
    void showFigures(int column, const cHistoryDigest& digest);
    void showPlot();
    QString chooseFile(const QString& caption, const QString& name, const QString& filter);

    cHistoryTally& m_tally;
    cMessenger& m_messenger;
    FileChooser m_chooser;
    QString m_documents;

    QTableWidget* m_figures = nullptr;
    QTableWidget* m_handNames = nullptr;
    QComboBox* m_plotScope = nullptr;
    cBalancePlot* m_plot = nullptr;
    cPracticeAccuracyPlot* m_practicePlot = nullptr;
    QLabel* m_notice = nullptr;
    QLabel* m_handNamesNote = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_export = nullptr;
    QScrollArea* m_scroll = nullptr;
};
