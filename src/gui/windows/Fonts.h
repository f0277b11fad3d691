#pragma once

// The table's layout names Windows faces; map them onto metric-compatible
// free faces so captions keep their size whatever the machine's font setup.
void installFontSubstitutions();

// The user-interface font the table's buttons and lists were laid out for.
void installTableFont();
