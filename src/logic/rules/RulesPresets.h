#pragma once

#include "cRules.h"

#include <QString>
#include <span>

// Tables a player is likely to meet, each named by what it changes and pays
// (never by where it is dealt). The standard game comes first.
struct cRulesPreset {
    QString name;
    cRules rules;
};

namespace RulesPresets {
std::span<const cRulesPreset> all();
// The index of the preset with exactly these rules, or -1.
int indexOf(const cRules& rules);
} // namespace RulesPresets
