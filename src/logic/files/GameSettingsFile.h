#pragma once

#include <QLatin1StringView>

// The game's own settings file, vorlax-let-it-ride.ini in the settings
// folder, written through cSettingsStore. Each feature keeps a group of its
// own there ([coach], [history], [view], [windows], [rules]) and a save
// leaves the other groups alone. Named once here, so that the features share
// the file without including one another.
namespace GameSettingsFile {
inline constexpr QLatin1StringView kApplication{"vorlax-let-it-ride"};
inline constexpr QLatin1StringView kFileName{"vorlax-let-it-ride.ini"};
} // namespace GameSettingsFile
