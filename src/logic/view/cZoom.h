#pragma once

#include <QSize>
#include <QString>
#include <array>

class cStoredSettings;
class cSettingsStore;

// How large the table is drawn: its layout at 100 % times one factor. The
// zoom keys step through fixed sizes; resizing the window fits the table to
// it at any factor in between. The step the player last chose is kept in
// the game's own INI file, group [view], so the table opens at that size.
class cZoom {
public:
    static constexpr std::array<int, 8> kStepsPercent = {100, 125, 150, 175, 200, 250, 300, 400};
    static constexpr QSize kTableSize{800, 516}; // the table at 100 %
    static constexpr int kDefaultPercent = 100;

    // The next step above or below percent, staying at the ends.
    static int stepUp(int percent);
    static int stepDown(int percent);
    // The largest step whose table fits in `available`; 100 when none does.
    static int largestFitting(QSize available);
    // The factor at which the table fills `area` in one dimension and fits in
    // the other, never below the smallest step's half (a window shrunk to
    // nothing still draws a table).
    static double fittingFactor(QSize area);
    static QSize tableSize(double factor);

    // The stored step, or the default when it is missing or not a step.
    static int storedPercent(const cStoredSettings& stored);
    // False, with the store's sentence in its errorString(), when the file
    // could not be written.
    static bool store(cSettingsStore& store, int percent);

    static constexpr QLatin1StringView kGroup{"view"};
    static constexpr QLatin1StringView kKey{"zoom"};
};
