#pragma once

#include "cBalanceReset.h"
#include "coach/cHandRecord.h"

#include <variant>

// One line of the history: a settled hand or a balance reset.
using cHistoryEntry = std::variant<cHandRecord, cBalanceReset>;

inline QDateTime entryTime(const cHistoryEntry& entry) {
    return std::visit([](const auto& e) { return e.time; }, entry);
}
