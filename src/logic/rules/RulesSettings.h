#pragma once

#include "cRules.h"

#include <QLatin1StringView>
#include <QString>
#include <optional>

class cSettingsStore;
class cStoredSettings;

// The table's house rules in the game's own settings file, group [rules],
// one key in the history's compact form (see RulesFile::compact). A file
// without the key deals the standard game.
namespace RulesSettings {
inline constexpr QLatin1StringView kGroup{"rules"};
inline constexpr QLatin1StringView kKey{"table"};

// The stored rules; the standard ones when none are stored. Nothing, with a
// sentence for the player in problem, when what is stored is not rules the
// table can deal by (the file is then left as it is).
std::optional<cRules> read(const cSettingsStore& store, QString* problem = nullptr);
// The same from the file as the caller already read it (filePath names it in
// the sentence).
std::optional<cRules> read(const cStoredSettings& stored, const QString& filePath,
                           QString* problem = nullptr);
// False, with the store's sentence in problem, when nothing could be written.
bool write(cSettingsStore& store, const cRules& rules, QString* problem = nullptr);
} // namespace RulesSettings
