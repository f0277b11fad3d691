#pragma once

#include "files/cWindowPlaces.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// Opens one of the game's windows where the player left it last time, or
// beside the table (see placeBesideTable), always within a screen's
// available area; and keeps where the player moves and sizes it, in the
// game's own settings file, when it is hidden or goes.
class cWindowPlacer : public QObject {
    Q_OBJECT
public:
    // Places `window` now, before it is first shown; the placer lives as
    // the window's child. name: the window's key in the file.
    static cWindowPlacer* keep(QWidget* window, const QWidget* table, const QString& settingsFolder,
                               const QString& name);
    ~cWindowPlacer() override;

    // The table's cards and decision buttons, in screen coordinates; the
    // whole table when it has none (a test's stand-in).
    static QRect playingPart(const QWidget* table);
    QString errorString() const { return m_places.errorString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cWindowPlacer(QWidget* window, const QString& settingsFolder, const QString& name);
    void place(const QWidget* table);
    void remember();
    void save();

    QWidget* m_window;
    cWindowPlaces m_places;
    QString m_name;
    QRect m_current; // frame position and inside size, as the file keeps it
    QRect m_saved;
};
