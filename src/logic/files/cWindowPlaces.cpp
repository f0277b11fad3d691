/*
 * Remembers each window's place: the settings file is read once when the object is made, and each
 * place set later is written to the file at once and also kept in m_saved, which place() checks
 * first. Places travel as "x y width height" text, made by text() and checked by parse().
 */
#include "cWindowPlaces.h"
#include "files/GameSettingsFile.h"

#include "bankroll/cSettingsStore.h"

#include <QRegularExpression>

namespace {
// Far beyond any desktop, so that no sum of two of them can overflow.
constexpr int kLimit = 1 << 20;
} // namespace

cWindowPlaces::cWindowPlaces(QString folder)
    : m_folder(std::move(folder)),
      m_stored(cSettingsStore(m_folder).readSettings(GameSettingsFile::kApplication)) {}

cWindowPlaces::cWindowPlaces(QString folder, cStoredSettings stored)
    : m_folder(std::move(folder)), m_stored(std::move(stored)) {}

// m_stored is never updated after it is read, so a place set since then is found only here.
std::optional<QRect> cWindowPlaces::place(const QString& window) const {
    for (const auto& [name, rect] : m_saved)
        if (name == window)
            return rect;
    return parse(m_stored.value(kGroup, window, QString()));
}

bool cWindowPlaces::setPlace(const QString& window, const QRect& place) {
    // A round trip through text and parse refuses what could not be read back later, such as a
    // width of 0 or an x of 2000000.
    if (!parse(text(place))) {
        m_error =
            QStringLiteral("A window's place %1 is not one the game can keep.").arg(text(place));
        return false;
    }
    cSettingsStore store(m_folder);
    if (!store.writeSettings(GameSettingsFile::kApplication, kGroup, {{window, text(place)}})) {
        m_error = store.errorString();
        return false;
    }
    m_error.clear();
    for (auto& [name, rect] : m_saved)
        if (name == window) {
            rect = place;
            return true;
        }
    m_saved.append({window, place});
    return true;
}

QString cWindowPlaces::text(const QRect& place) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height());
}

std::optional<QRect> cWindowPlaces::parse(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*(-?\\d{1,7}) (-?\\d{1,7}) (\\d{1,7}) (\\d{1,7})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = m.captured(i + 1).toInt();
        // kLimit is 1048576, so this bound matters: seven digits alone would let 9999999 through.
        if (v[i] <= -kLimit || v[i] >= kLimit)
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}
