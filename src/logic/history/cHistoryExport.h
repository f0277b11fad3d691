#pragma once

#include "cHistoryEntry.h"

#include <QByteArray>
#include <span>

// The history for a spreadsheet: CSV (RFC 4180) in UTF-8 with a byte order
// mark, which spreadsheets need to read the suit signs right. One row per
// hand or reset under a header row, with card names as players write them,
// decisions spelled out and costs in credits.
class cHistoryExport {
public:
    static QByteArray csv(std::span<const cHistoryEntry> entries);
    // "Ride", "Take down", "Either".
    static QString choiceText(Decision choice);
    static QString actionText(CoachAction action);
    // A field as CSV needs it: quoted when it holds a comma, a quote or a
    // line break.
    static QString csvField(const QString& text);
};
