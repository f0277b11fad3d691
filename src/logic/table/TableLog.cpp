/*
 * Logs the table's state changes, settlements and balance resets under lcTable. The connections
 * are made only if debug output is enabled when logTableEvents() is called; enabling it later logs
 * nothing.
 */
#include "TableLog.h"

#include "cTable.h"

Q_LOGGING_CATEGORY(lcTable, "lir.table", QtInfoMsg)

namespace {
const char* stateName(TableState state) {
    switch (state) {
    case TableState::Betting:
        return "betting";
    case TableState::FirstDecision:
        return "first decision";
    case TableState::SecondDecision:
        return "second decision";
    }
    return "?";
}
} // namespace

void logTableEvents(const cTable& table) {
    if (!lcTable().isDebugEnabled())
        return;
    // The table is also the connection's context object, so the lambdas are disconnected when the
    // table is destroyed and never use a dangling reference.
    QObject::connect(&table, &cTable::stateChanged, &table, [&table](TableState state) {
        qCDebug(lcTable).nospace()
            << "state " << stateName(state) << (table.dealing() ? " dealing" : "") << ", balance "
            << table.credits();
    });
    QObject::connect(&table, &cTable::handSettled, &table, [&table](const cSettlement& s) {
        qCDebug(lcTable).nospace()
            << "settled " << s.handName << ", paid " << s.total << ", balance " << table.credits();
    });
    QObject::connect(&table, &cTable::balanceReset, &table, [](qint32 credits) {
        qCDebug(lcTable).nospace() << "balance reset to " << credits;
    });
}
