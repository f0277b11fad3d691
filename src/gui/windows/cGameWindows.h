#pragma once

#include "cTableServices.h"

#include <QObject>
#include <QPointer>

class QWidget;
class cCardManager;
class cTableListeners;
class frmCoach;
class frmHowToPlay;
class frmPractice;
class frmReview;
class frmStatistics;

// The game's other windows: opens each beside the table, or where the player
// left it last time, keeps one of each while it is open, and raises that one
// when it is asked for again. They are the table's children, so they close
// with it.
class cGameWindows : public QObject {
    Q_OBJECT
public:
    cGameWindows(QWidget& table, cTableServices services, cTableListeners& listeners);

    // F2; before it shows, coachDue() lets the table fill it.
    void openCoach();
    // F3 and F4, and the Statistics window's Export…: nothing without a history.
    void openStatistics();
    void openReview();
    void exportHistory();
    // F5, with the table's card pictures (drawn cards when null) and stake.
    void openPractice(const cCardManager* cards, qint16 stake);
    void openHowToPlay();

    // Null while the Coach window is closed.
    frmCoach* coachWindow() const;

signals:
    // The Coach window is about to show, or the player changed the coach's
    // settings in it: what the coach says is due again, there and at the table.
    void coachDue();

private:
    void keepPlaced(QWidget* window, const QString& name);

    QWidget& m_table;
    cTableServices m_services;
    cTableListeners& m_listeners;
    QPointer<frmCoach> m_coach;
    QPointer<frmStatistics> m_statistics;
    QPointer<frmReview> m_review;
    QPointer<frmHowToPlay> m_howToPlay;
    QPointer<frmPractice> m_practice;
};
