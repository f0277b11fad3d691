#pragma once

#include "rules/Decision.h"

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

// The coach's word for a choice made at the table.
inline constexpr CoachAction coachAction(Decision choice) {
    return choice == Decision::Ride ? CoachAction::Ride : CoachAction::TakeDown;
}

// The one rule of what a mistake is, wherever a choice is judged (the table's
// warning, the history, the statistics, practice): a choice the coach advises
// against. When both are worth the same, neither is.
inline constexpr bool againstTheCoach(CoachAction best, Decision choice) {
    return best != CoachAction::Either && best != coachAction(choice);
}
