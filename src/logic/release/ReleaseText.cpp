#include "ReleaseText.h"

#include <array>

QString versionText() {
    return QStringLiteral(LIR_VERSION);
}

QString monthAndYear(QDate day) {
    // Spelled out here rather than asked of QLocale: the names must not
    // depend on which locales the system's Qt carries.
    static constexpr std::array<const char*, 12> kMonths{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    if (!day.isValid())
        return QString();
    return QStringLiteral("%1 %2").arg(QLatin1String(kMonths[day.month() - 1])).arg(day.year());
}

QString releaseMonthText() {
    return monthAndYear(QDate::fromString(QStringLiteral(LIR_RELEASE_DATE), Qt::ISODate));
}
