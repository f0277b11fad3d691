#pragma once

#include <QLatin1StringView>

// Where the game keeps what it remembers between runs. These names are what
// players' existing settings files hold, so they never change.
namespace SettingsKeys {
inline constexpr QLatin1StringView Application{"Secondary Runtime Certificate"};
inline constexpr QLatin1StringView Section{"REGKEBU"};
inline constexpr QLatin1StringView Balance{"KEBU"};
inline constexpr QLatin1StringView SoundLevel{"sound"};
// The trailing backslash is part of these two names.
inline constexpr QLatin1StringView StartupSound{"startup\\"};
inline constexpr QLatin1StringView QuittingSound{"quitting\\"};
} // namespace SettingsKeys
