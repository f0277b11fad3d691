#pragma once

#include <QLatin1StringView>

// The events that can ask for a sound. The names are matched exactly and
// case-sensitively by the sound manager, and most of them name the folder
// the numbered wave files are read from.
namespace SoundCategories {
inline constexpr QLatin1StringView Startup{"startup"};
inline constexpr QLatin1StringView Quitting{"quitting"};
inline constexpr QLatin1StringView BigWin{"big win"};
inline constexpr QLatin1StringView SmallWin{"small win"};
inline constexpr QLatin1StringView Nothing{"nothing"};
inline constexpr QLatin1StringView Super{"super"};
inline constexpr QLatin1StringView ResetCredits{"reset creds"};
inline constexpr QLatin1StringView About{"about"};
} // namespace SoundCategories
