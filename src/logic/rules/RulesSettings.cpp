/*
 * Keeps the house rules as one Latin-1 text value in the application's settings file; the store
 * overload fetches the stored settings and the file's path and passes them to the second overload,
 * which does the parsing.
 */
#include "RulesSettings.h"

#include "RulesFile.h"
#include "bankroll/cSettingsStore.h"
#include "bankroll/cStoredSettings.h"
#include "files/GameSettingsFile.h"

std::optional<cRules> RulesSettings::read(const cSettingsStore& store, QString* problem) {
    return read(store.readSettings(GameSettingsFile::kApplication),
                store.filePath(GameSettingsFile::kApplication), problem);
}

std::optional<cRules> RulesSettings::read(const cStoredSettings& stored, const QString& filePath,
                                          QString* problem) {
    const QString text = stored.value(kGroup, kKey, QString());
    // A missing or empty key is not an error: it deals the standard game.
    if (text.isEmpty())
        return cRules::standard();
    if (std::optional<cRules> rules = RulesFile::parseCompact(text.toLatin1()))
        return rules;
    // Only the first 80 characters of the damaged value go into the sentence, so a long value
    // cannot swamp it.
    if (problem)
        *problem = QStringLiteral("The house rules kept in %1 are damaged (%2=%3), so the table "
                                  "deals by the standard rules. Choose them again under Game, "
                                  "House Rules.")
                       .arg(filePath, kKey, text.left(80));
    return std::nullopt;
}

bool RulesSettings::write(cSettingsStore& store, const cRules& rules, QString* problem) {
    // Written in the compact form that parseCompact reads back.
    if (store.writeSetting(GameSettingsFile::kApplication, kGroup, kKey,
                           QString::fromLatin1(RulesFile::compact(rules))))
        return true;
    if (problem)
        *problem = store.errorString();
    return false;
}
