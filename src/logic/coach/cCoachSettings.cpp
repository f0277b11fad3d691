/*
 * Holds the coach's mode, warning switch and warning threshold, and reads and writes them in the
 * [coach] group of the game's settings file through cSettingsStore. Each load first resets every
 * setting to its default. It then takes a stored value only when that value matches an accepted
 * form exactly. The threshold is kept as whole cents, and save and load convert it to and from
 * text as a pair through thresholdText and parseThreshold.
 */
#include "cCoachSettings.h"

#include "cAdvice.h"

#include "bankroll/MoneyText.h"
#include "bankroll/cSettingsStore.h"
#include "files/GameSettingsFile.h"

#include <QRegularExpression>

namespace {
const QString kModeKey = QStringLiteral("mode");
const QString kWarnKey = QStringLiteral("warnBeforeMistake");
const QString kThresholdKey = QStringLiteral("warningThreshold");
} // namespace

cCoachSettings::cCoachSettings(QString folder) : m_folder(std::move(folder)) {
    load();
}

cCoachSettings::cCoachSettings(QString folder, const cStoredSettings& stored)
    : m_folder(std::move(folder)) {
    load(stored);
}

QString cCoachSettings::filePath() const {
    return cSettingsStore(m_folder).filePath(GameSettingsFile::kApplication);
}

// A rejected value leaves the old threshold in place, so the threshold stays within the same range
// that parseThreshold enforces.
bool cCoachSettings::setWarningThresholdCents(qint32 cents) {
    if (cents < 0 || cents > kMaxThresholdCents)
        return false;
    m_thresholdCents = cents;
    return true;
}

// A cost exactly at the threshold warns: a choice costing 50 cents at this stake warns under the
// default of 50.
bool cCoachSettings::warnsAbout(const cAdvice& advice, Decision chosen, qint16 stake) const {
    if (!m_warn || !againstTheCoach(advice.best, chosen))
        return false;
    return advice.costCents(stake) >= m_thresholdCents;
}

QLatin1StringView cCoachSettings::modeKey(Mode mode) {
    switch (mode) {
    case Mode::Off:
        return QLatin1StringView("off");
    case Mode::Always:
        return QLatin1StringView("always");
    case Mode::OnRequest:
        // OnRequest falls through to the shared return, so any value the cases above do not name
        // also maps to "on-request".
        break;
    }
    return QLatin1StringView("on-request");
}

QString cCoachSettings::thresholdText(qint32 cents) {
    return centsText(cents);
}

qint32 cCoachSettings::parseThreshold(const QString& text) {
    // This accepts up to seven digits, then an optional point with one or two decimals, with
    // spaces around; there is no sign, so negative text never matches.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,7})(?:\\.(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return -1;
    const qint64 whole = m.captured(1).toLongLong();
    // A single decimal is padded on the right, so "0.5" gives "50" and 50 cents; with no decimals
    // the group pads to "00".
    const QString fraction = m.captured(2).leftJustified(2, QLatin1Char('0'));
    const qint64 cents = whole * 100 + fraction.toLongLong();
    // Seven digits could reach far past the maximum, so this check is what rejects text such as
    // "1000.01", which is 100001 cents.
    return cents <= kMaxThresholdCents ? qint32(cents) : -1;
}

void cCoachSettings::load() {
    load(cSettingsStore(m_folder).readSettings(GameSettingsFile::kApplication));
}

void cCoachSettings::load(const cStoredSettings& stored) {
    // Defaults come first so that a reload keeps nothing from an earlier read when a key is now
    // absent or garbled.
    m_mode = kDefaultMode;
    m_warn = kDefaultWarn;
    m_thresholdCents = kDefaultThresholdCents;
    auto read = [&](const QString& key) { return stored.value(kGroup, key, QString()); };
    const QString mode = read(kModeKey);
    for (const Mode m : {Mode::Off, Mode::OnRequest, Mode::Always})
        if (mode == modeKey(m))
            m_mode = m;
    const QString warn = read(kWarnKey);
    // Only the exact words true and false count; anything else, such as "1", keeps the default.
    if (warn == QStringLiteral("true") || warn == QStringLiteral("false"))
        m_warn = warn == QStringLiteral("true");
    if (const qint32 cents = parseThreshold(read(kThresholdKey)); cents >= 0)
        m_thresholdCents = cents;
}

bool cCoachSettings::save() {
    // Through the game's settings store: the same safe writing (a lock that
    // never stalls the table, other groups and lines kept, owner-only files,
    // failures named), into a file of our own.
    cSettingsStore store(m_folder);
    const bool saved =
        store.writeSettings(GameSettingsFile::kApplication, kGroup,
                            {{kModeKey, QString(modeKey(m_mode))},
                             {kWarnKey, m_warn ? QStringLiteral("true") : QStringLiteral("false")},
                             {kThresholdKey, thresholdText(m_thresholdCents)}});
    // A successful save clears the error, so errorString() always describes the latest save.
    m_error = saved ? QString() : store.errorString();
    return saved;
}
