#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

#include "bankroll/cStoredSettings.h"

// Where the player left each of the game's own windows (Coach, Statistics,
// Review...): the frame's top-left corner and the inside's size, by window
// name, in group [windows] of the game's own vorlax-let-it-ride.ini (the
// coach's file), never in the table's settings file.
class cWindowPlaces {
public:
    static constexpr QLatin1StringView kGroup{"windows"};

    // folder: where the file lives, as for cCoachSettings. Reads the file at
    // once; a missing or unreadable file, or a garbled value, is no place.
    explicit cWindowPlaces(QString folder);
    cWindowPlaces(QString folder, cStoredSettings stored);

    std::optional<QRect> place(const QString& window) const;
    // Stores it at once, leaving every other key of the file as it was.
    // False when it could not be written; errorString() says why.
    bool setPlace(const QString& window, const QRect& place);
    QString errorString() const { return m_error; }

    // "x y width height", as the file keeps it; a size must be positive.
    static QString text(const QRect& place);
    static std::optional<QRect> parse(const QString& text);

private:
    QString m_folder;
    QString m_error;
    cStoredSettings m_stored;
    QList<std::pair<QString, QRect>> m_saved; // since the file was read
};
