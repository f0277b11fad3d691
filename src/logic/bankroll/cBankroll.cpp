/*
 * Reads the player's balance and sound level from the settings store at start-up, and writes them
 * back on Cash Out or a reset. m_tableHoldsStored tracks whether the table shows what the store
 * holds. load() clears it first and sets it only when both stored values parse; successful saves
 * and reloadBalance() set it again. needsConsentToOverwrite() and confirmOverwrite() combine that
 * flag, m_agreed and a fresh read of the stored balance text to decide whether the player must be
 * asked before a save replaces a balance the table never loaded.
 */
#include "cBankroll.h"

#include "bankroll/NumberText.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "sound/SoundLevels.h"

namespace {

const QString kApp = SettingsKeys::Application;
// A missing balance reads as 0, which starts the table at 1000.
const QString kMissingBalance = QStringLiteral("0");
const QString kSection = SettingsKeys::Section;

// -1 selects no item, so the accepted range runs from -1 to one less than the item count; with six
// items, 5 passes and 6 fails.
bool isSoundLevel(const cParsedNumber& level) {
    return level.status == NumberStatus::Ok && level.value >= -1 &&
           level.value < soundLevelItems().size();
}

} // namespace

cBankroll::cBankroll(cSettingsStore& store) : m_store(store) {}

// Each call reads the file afresh, so a value saved since load() is seen; a missing key or file,
// or an unreadable file, gives "0".
QString cBankroll::storedBalanceText() const {
    return m_store.readSetting(kApp, kSection, SettingsKeys::Balance, kMissingBalance);
}

cBankrollStart cBankroll::load() {
    cBankrollStart start;
    start.balance = kStartingBalance;
    start.soundLevel = kStartingSoundLevel;
    // Cleared before reading so that every early return leaves the table marked as not holding the
    // stored balance, which makes later saves ask first.
    m_tableHoldsStored = false;
    start.stored = m_store.readSettings(kApp, &start.problem);
    const cStoredSettings& stored = start.stored;
    // An unreadable file: problem already holds the store's sentence, the start keeps 1000 and
    // level 1, and startupFailure stays false.
    if (!start.problem.isEmpty())
        return start;
    start.storedText = stored.value(kSection, SettingsKeys::Balance, kMissingBalance);
    const cParsedNumber balance = parseInt32(start.storedText);
    // Filled even when the sound level then fails, so callers can still name the stored amount.
    if (balance.status == NumberStatus::Ok)
        start.storedAmount = qint32(balance.value);
    const cParsedNumber level =
        parseInt16(stored.value(kSection, SettingsKeys::SoundLevel, QStringLiteral("1")));
    if (balance.status != NumberStatus::Ok || !isSoundLevel(level)) {
        // Said at once, as for a file that cannot be read: the table shows
        // 1000, and the player should not first learn why at Cash Out.
        // One arg() call per sentence: a stored "%1" must stay as it is.
        const QString path = m_store.filePath(kApp);
        const QString what =
            balance.status != NumberStatus::Ok
                ? QStringLiteral("Your stored balance \"%1\" in %2 is not a whole number of "
                                 "credits the game can use")
                      .arg(start.storedText.trimmed(), path)
                : QStringLiteral("The sound level \"%1\" stored in %2 is not one the game offers")
                      .arg(stored.value(kSection, SettingsKeys::SoundLevel, {}).trimmed(), path);
        start.problem = QStringLiteral("%1, so the table starts at %2 credits. The stored balance "
                                       "is kept until you agree to replace it.")
                            .arg(what, decimalText(kStartingBalance));
        start.startupFailure = true;
        return start;
    }
    // A stored 0, or a missing key read as "0", starts at 1000 yet counts as loaded: "250" gives
    // 250, "0" gives 1000.
    start.balance = balance.value == 0 ? kStartingBalance : qint32(balance.value);
    start.soundLevel = qint16(level.value);
    start.balanceLoaded = true;
    m_tableHoldsStored = true;
    return start;
}

bool cBankroll::needsConsentToOverwrite() const {
    if (m_tableHoldsStored || m_agreed)
        return false;
    // A stored 0, or none, would have started the table at 1000 all the same.
    const cParsedNumber stored = parseInt32(storedBalanceText());
    // Any other text, including a number too large or not a number at all, needs consent; after a
    // failed start, a stored "500" asks and a stored "0" does not.
    return !(stored.status == NumberStatus::Ok && stored.value == 0);
}

QString cBankroll::overwriteQuestion(std::optional<qint32> replacement) const {
    const QString text = storedBalanceText();
    const cParsedNumber stored = parseInt32(text);
    const QString what =
        stored.status == NumberStatus::Ok
            ? QStringLiteral("Your stored balance of %1 credits").arg(decimalText(stored.value))
            : QStringLiteral("Your stored balance \"%1\"").arg(text.trimmed());
    // With no replacement known, the question says "with a new balance".
    const QString with = replacement ? QStringLiteral("with %1").arg(decimalText(*replacement))
                                     : QStringLiteral("with a new balance");
    return QStringLiteral("%1 was not loaded at start-up. Replace it %2?").arg(what, with);
}

bool cBankroll::confirmOverwrite(const std::function<bool(const QString&)>& ask,
                                 std::optional<qint32> replacement) {
    if (!needsConsentToOverwrite())
        return true;
    // Replacing a balance with the same amount loses nothing.
    const cParsedNumber stored = parseInt32(storedBalanceText());
    // Stored 1000 replaced by 1000 returns true without asking; m_agreed stays false, so a later
    // different amount still asks.
    if (replacement && stored.status == NumberStatus::Ok && stored.value == *replacement)
        return true;
    // A no returns false and leaves m_agreed unset, so the next save asks again.
    if (!ask(overwriteQuestion(replacement)))
        return false;
    // No method clears m_agreed, so one yes covers every later save by this object.
    agreeToOverwrite();
    return true;
}

bool cBankroll::saveCashOut(qint32 balance, qint16 soundLevel) {
    // Both keys go in one writeSettings call, which writes all or none; on failure the flag is
    // left as it was.
    if (!m_store.writeSettings(kApp, kSection,
                               {{SettingsKeys::Balance, decimalText(balance)},
                                {SettingsKeys::SoundLevel, decimalText(soundLevel)}}))
        return false;
    // The store now holds what the table shows, so later saves need no consent.
    m_tableHoldsStored = true;
    return true;
}

bool cBankroll::saveBalance(qint32 balance) {
    if (!m_store.writeSetting(kApp, kSection, SettingsKeys::Balance, decimalText(balance)))
        return false;
    m_tableHoldsStored = true;
    return true;
}

std::optional<qint32> cBankroll::reloadBalance() {
    const cParsedNumber stored = parseInt32(storedBalanceText());
    // A non-number leaves the flag as it was. Unlike load(), a stored 0 comes back as 0, not 1000.
    if (stored.status != NumberStatus::Ok)
        return std::nullopt;
    m_tableHoldsStored = true;
    return qint32(stored.value);
}

QString cBankroll::errorString() const {
    // writeSettings clears this first, so after a successful save it is empty.
    return m_store.errorString();
}
