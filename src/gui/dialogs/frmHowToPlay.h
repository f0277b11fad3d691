#pragma once

#include <QDialog>

class QTextBrowser;

// How to play, for a player: the rules, both pay tables (drawn from the
// game's own pay table, so they always say what is paid), every key, what
// the coach and the statistics show, and where the game keeps its files.
// Not modal: it can stay open beside the table.
class frmHowToPlay : public QDialog {
    Q_OBJECT
public:
    // Where this player's files are, as the table knows them.
    struct Files {
        QString balance;       // the table's settings file
        QString coach;         // the coach's and the windows' settings file
        QString historyFolder; // empty when the history is not kept
    };

    explicit frmHowToPlay(const Files& files, QWidget* parent = nullptr);

    QTextBrowser* text() const { return m_text; }

    // The page itself, as HTML.
    static QString page(const Files& files);

private:
    QTextBrowser* m_text;
};
