#pragma once

#include <QLatin1StringView>
#include <QtGlobal>

// What to do with the bet in question. Either means both choices are worth
// exactly the same, so neither can be a mistake.
enum class CoachAction : quint8 { Ride, TakeDown, Either };

// RIDE, TAKE DOWN or EITHER: how an advice line begins.
inline constexpr QLatin1StringView coachActionWord(CoachAction action) {
    switch (action) {
    case CoachAction::Ride:
        return QLatin1StringView("RIDE");
    case CoachAction::TakeDown:
        return QLatin1StringView("TAKE DOWN");
    case CoachAction::Either:
        break;
    }
    return QLatin1StringView("EITHER");
}
