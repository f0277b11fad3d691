/*
 * Keeps the history's largest hand count, read from and written to the game's settings file in the
 * given folder. Both constructors load at once, from the store or from settings already read.
 * setMaxHands guards the range for loading and for callers alike, and save records the store's
 * error text for the caller.
 */
#include "cHistorySettings.h"

#include "bankroll/cSettingsStore.h"
#include "files/GameSettingsFile.h"

#include <QRegularExpression>

cHistorySettings::cHistorySettings(QString folder) : m_folder(std::move(folder)) {
    load();
}

cHistorySettings::cHistorySettings(QString folder, const cStoredSettings& stored)
    : m_folder(std::move(folder)) {
    load(stored);
}

QString cHistorySettings::filePath() const {
    return cSettingsStore(m_folder).filePath(GameSettingsFile::kApplication);
}

// A value outside 1..kMaxMaxHands is refused and the current value kept.
bool cHistorySettings::setMaxHands(qint64 hands) {
    if (hands < 1 || hands > kMaxMaxHands)
        return false;
    m_maxHands = hands;
    return true;
}

void cHistorySettings::load() {
    load(cSettingsStore(m_folder).readSettings(GameSettingsFile::kApplication));
}

void cHistorySettings::load(const cStoredSettings& stored) {
    // Starts from the default, so a missing, malformed or out-of-range stored value leaves the
    // default.
    m_maxHands = kDefaultMaxHands;
    const QString text = stored.value(kGroup, kMaxHandsKey, QString());
    // One to nine digits, blanks around allowed: " 5000 " gives 5000, while "-3" and "1e4" fail
    // the match. "0" matches but setMaxHands refuses it. Nine digits always fit in toLongLong.
    static const QRegularExpression form(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (form.match(text).hasMatch())
        setMaxHands(text.trimmed().toLongLong());
}

bool cHistorySettings::save() {
    // Through the game's settings store, as the coach's settings are saved.
    cSettingsStore store(m_folder);
    const bool saved = store.writeSettings(GameSettingsFile::kApplication, kGroup,
                                           {{kMaxHandsKey, QString::number(m_maxHands)}});
    // A successful save clears any earlier error.
    m_error = saved ? QString() : store.errorString();
    return saved;
}
