#pragma once

#include <QLoggingCategory>

class cTable;

// What the table does, one line per change, for a test or a player's bug
// report to follow the real program from outside. Off unless asked for:
// QT_LOGGING_RULES="lir.table.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcTable)

// Logs the table's state, balance and settlements under lcTable.
void logTableEvents(const cTable& table);
