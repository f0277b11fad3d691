/*
 * Builds the fixed list of named presets once, on first use, and hands it out as a span; indexOf
 * compares whole rules field by field against each row, so the first equal row wins.
 */
#include "RulesPresets.h"

#include <vector>

namespace {
// Starts from the standard rules, so such a row differs from them only in offering the 3 Card
// Bonus with these pays, at the default stake.
cRules withThreeCard(std::array<qint32, cRules::kThreeCardLines> pays) {
    cRules rules = cRules::standard();
    rules.threeCard = pays;
    return rules;
}

cRules withoutBonus() {
    cRules rules = cRules::standard();
    rules.bonus.reset();
    return rules;
}

// One row per table: add a table by adding a row.
const std::vector<cRulesPreset>& presets() {
    static const std::vector<cRulesPreset> rows{
        {QStringLiteral("Standard"), cRules::standard()},
        {QStringLiteral("Standard, no bonus bet"), withoutBonus()},
        {QStringLiteral("3 Card Bonus paying 50-40-30-6-4-1"),
         withThreeCard({50, 40, 30, 6, 4, 1})},
        {QStringLiteral("3 Card Bonus paying 50-40-30-6-3-1"),
         withThreeCard({50, 40, 30, 6, 3, 1})},
    };
    return rows;
}
} // namespace

std::span<const cRulesPreset> RulesPresets::all() {
    return presets();
}

int RulesPresets::indexOf(const cRules& rules) {
    const auto& rows = presets();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].rules == rules)
            return int(i);
    // Rules equal to no row, such as a table the player set by hand, give -1.
    return -1;
}
