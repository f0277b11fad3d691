#include "StatsText.h"

#include <QLocale>
#include <cmath>

QString StatsText::credits(qint64 cents, bool withSign) {
    const QLocale english(QLocale::English);
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString text = english.toString(magnitude / 100) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    if (cents < 0)
        text.prepend(QChar(0x2212)); // a minus sign as wide as the plus
    else if (withSign && cents > 0)
        text.prepend(QLatin1Char('+'));
    return text + QStringLiteral(" credits");
}

QString StatsText::chance(double probability) {
    if (probability >= 0.095)
        return QString::number(100.0 * probability, 'f', 0) + QStringLiteral(" %");
    if (probability < 1e-12)
        return QStringLiteral("under 1 in a trillion");
    return QStringLiteral("1 in ") +
           QLocale(QLocale::English).toString(qint64(std::llround(1.0 / probability)));
}
