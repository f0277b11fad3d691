#pragma once

#include <QDate>
#include <QString>

// The version and the release day come from the build (LIR_VERSION and
// LIR_RELEASE_DATE, set once in CMake), so no window states its own.
QString versionText();

// "December 2026": the month in English whatever the player's locale, since
// the rest of the game's text is English too.
QString monthAndYear(QDate day);

// The month of the release day.
QString releaseMonthText();
