#include "MoneyText.h"

#include <QLocale>

namespace {
// The magnitude as whole credits and two digits of hundredths; unsigned, so
// that even the most negative amount has one.
QString magnitudeText(qint64 cents, bool grouped) {
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    const quint64 whole = magnitude / 100;
    const QString wholeText =
        grouped ? QLocale(QLocale::English).toString(whole) : QString::number(whole);
    return wholeText + QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
} // namespace

QString centsText(qint64 cents) {
    return (cents < 0 ? QStringLiteral("-") : QString()) + magnitudeText(cents, false);
}

QString creditsText(qint64 cents, bool withSign) {
    QString text = magnitudeText(cents, true);
    if (cents < 0)
        text.prepend(QChar(0x2212));
    else if (withSign && cents > 0)
        text.prepend(QLatin1Char('+'));
    return text + QStringLiteral(" credits");
}
