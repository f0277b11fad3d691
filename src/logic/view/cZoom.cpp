/*
 * Maps zoom percentages onto the fixed steps (next up or down, largest that fits), derives a free
 * factor for a resized window, scales the table by a factor, and reads or writes the chosen step
 * in the settings.
 */
#include "cZoom.h"
#include "files/GameSettingsFile.h"

#include "bankroll/cSettingsStore.h"
#include "bankroll/cStoredSettings.h"

#include <algorithm>
#include <cmath>

// Steps ascend, so the first one above wins: 130 gives 150, and 400 or more stays at 400.
int cZoom::stepUp(int percent) {
    for (const int step : kStepsPercent)
        if (step > percent)
            return step;
    return kStepsPercent.back();
}

int cZoom::stepDown(int percent) {
    for (auto step = kStepsPercent.rbegin(); step != kStepsPercent.rend(); ++step)
        if (*step < percent)
            return *step;
    return kStepsPercent.front();
}

// Each fitting step overwrites the last, leaving the largest: 1700x1100 fits 200 % (1600x1032) but
// not 250 % (2000x1290).
int cZoom::largestFitting(QSize available) {
    int fitting = kStepsPercent.front();
    for (const int step : kStepsPercent) {
        const QSize size = tableSize(step / 100.0);
        if (size.width() <= available.width() && size.height() <= available.height())
            fitting = step;
    }
    return fitting;
}

double cZoom::fittingFactor(QSize area) {
    const double factor = std::min(double(area.width()) / kTableSize.width(),
                                   double(area.height()) / kTableSize.height());
    // The bounds are 0.5 and 4.0, so a 200x129 area still gives 0.5.
    return std::clamp(factor, kStepsPercent.front() / 200.0, kStepsPercent.back() / 100.0);
}

QSize cZoom::tableSize(double factor) {
    return {int(std::lround(kTableSize.width() * factor)),
            int(std::lround(kTableSize.height() * factor))};
}

int cZoom::storedPercent(const cStoredSettings& stored) {
    bool ok = false;
    const int percent =
        stored.value(kGroup, kKey, QString::number(kDefaultPercent)).trimmed().toInt(&ok);
    const bool isStep =
        std::find(kStepsPercent.begin(), kStepsPercent.end(), percent) != kStepsPercent.end();
    // Text that toInt cannot read, or a number that is not a step such as 130, falls back to 100.
    return ok && isStep ? percent : kDefaultPercent;
}

bool cZoom::store(cSettingsStore& store, int percent) {
    return store.writeSetting(GameSettingsFile::kApplication, kGroup, kKey,
                              QString::number(percent));
}
