#include "StatsText.h"

#include <QLocale>
#include <cmath>

QString StatsText::chance(double probability) {
    if (probability >= 0.095)
        return QString::number(100.0 * probability, 'f', 0) + QStringLiteral(" %");
    if (probability < 1e-12)
        return QStringLiteral("under 1 in a trillion");
    return QStringLiteral("1 in ") +
           QLocale(QLocale::English).toString(qint64(std::llround(1.0 / probability)));
}
