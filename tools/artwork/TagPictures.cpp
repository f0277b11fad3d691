// The small pictures laid over the table: the "BONUS!" tag, the fold and win
// markers of the bet rows and the layout picture of the result box.

#include "Pictures.h"
#include "cInkText.h"
#include "cards/HandNames.h"
#include "tools/cards/Banner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <stdexcept>

namespace {

const QString kSans = QStringLiteral("Liberation Sans");

// Where the window places the "BONUS!" picture box (twips 2520, 1200).
constexpr QPoint kBonusTagPlace(168, 80);
constexpr QSize kBonusTagSize(42, 15);

// The background of the card and marker picture boxes; the win arrows are
// opaque, so their corners are filled with it.
const QColor kSpotColour(0x00, 0x4C, 0x07);

// Bold capitals eight rows tall, like the captions on the felt.
QFont tagFont(int stretch, int scale) {
    QFont font = capFont(kSans, 11, true, 8, scale);
    font.setStretch(stretch);
    return font;
}

} // namespace

namespace Pictures {

QImage bonusTag(const QImage& feltImage, int scale) {
    // Cut from the felt at the tag's own place, so its edges do not show.
    QImage image = feltImage.copy(QRect(kBonusTagPlace * scale, kBonusTagSize * scale))
                       .convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(scale, scale);
    cInkText(QStringLiteral("BONUS!"), tagFont(90, scale), Qt::white)
        .drawCentred(painter, 0, kBonusTagSize.width() - 1, 4);
    return image;
}

QImage foldTag(int scale) {
    const QRect all(0, 0, 46, 17);
    QImage image(all.size() * scale, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.fillRect(all, Qt::black);
    const QRect bevel = all.adjusted(1, 1, -1, -1);
    painter.fillRect(bevel, QColor(0x80, 0x80, 0x80));
    painter.fillRect(bevel.adjusted(0, 0, -1, -1), Qt::white);
    painter.fillRect(bevel.adjusted(1, 1, -1, -1), QColor(0xC0, 0xC0, 0xC0));
    cInkText(QStringLiteral("FOLD"), tagFont(100, scale), QColor(0x40, 0x40, 0x40))
        .drawCentred(painter, 2, all.right() - 2, 5);
    return image;
}

QImage winTag(const QColor& fill, int scale) {
    QImage image(45 * scale, 17 * scale, QImage::Format_RGB32);
    image.fill(kSpotColour);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);

    // Outline through pixel centres, so the one-pixel frame lands on whole
    // pixels along the straight edges; the head's slopes are 45 degrees.
    constexpr double left = 0.5;
    constexpr double top = 0.5;
    constexpr double bottom = 16.5;
    constexpr double tip = 43.5;
    constexpr double middle = (top + bottom) / 2;
    constexpr double neck = tip - (middle - top);
    QPainterPath arrow;
    arrow.moveTo(left, top);
    arrow.lineTo(neck, top);
    arrow.lineTo(tip, middle);
    arrow.lineTo(neck, bottom);
    arrow.lineTo(left, bottom);
    arrow.closeSubpath();

    QLinearGradient shading(0, top, 0, bottom);
    shading.setColorAt(0.0, fill.lighter(135));
    shading.setColorAt(0.45, fill);
    shading.setColorAt(1.0, fill.darker(115));
    painter.fillPath(arrow, shading);
    painter.strokePath(arrow, QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));

    painter.setRenderHint(QPainter::Antialiasing, false);
    cInkText(QStringLiteral("WIN!"), tagFont(100, scale), Qt::black)
        .drawCentred(painter, 2, int(neck), 5);
    return image;
}

QImage nothingBanner(int scale) {
    // The same banner the result files carry, one row shorter, so the layout
    // picture and the results cannot drift apart.
    QStringList names;
    for (QLatin1StringView name : HandNames::All)
        names << QString(name);
    QFont font;
    QString error;
    if (!CardArt::bannerFont(names, &font, &error))
        throw std::runtime_error(error.toStdString());
    return CardArt::drawBanner(QString(HandNames::Nothing), font, 56, scale);
}

} // namespace Pictures
