#pragma once

#include <thread>

// The table's layout names Windows faces; map them onto metric-compatible
// free faces so captions keep their size whatever the machine's font setup.
void installFontSubstitutions();

// The user-interface font the table's buttons and lists were laid out for.
void installTableFont();

// Reads the desktop's font configuration on a thread of its own, before the
// application exists. The table lays its captions out before it is first
// shown, so it needs the fonts sooner than a window that only paints them;
// read meanwhile, they are ready by the time the display is open. Keep the
// thread at least until the application is made: dropping it at once would
// wait for the read.
[[nodiscard]] std::jthread readFontConfigurationAhead();
