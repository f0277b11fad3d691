// The spade icon of the windows, its lettered variant for the About window and
// the logo shown in the About window's corner.

#include "Pictures.h"
#include "SuitShapes.h"
#include "cInkText.h"

#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");

// The About window's background; the logo box is filled with it as well.
const QColor kAboutPink(0xFF, 0x80, 0x80);
// The green of the About window's title lettering.
const QColor kAboutGreen(0x00, 0x80, 0x00);

// Outlines of `text` stretched to fill `box` exactly.
QPainterPath textInBox(const QString& text, const QFont& font, const QRectF& box) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF drawn = path.boundingRect();
    QTransform fit;
    fit.translate(box.left(), box.top());
    fit.scale(box.width() / drawn.width(), box.height() / drawn.height());
    fit.translate(-drawn.left(), -drawn.top());
    return fit.map(path);
}

enum class Suit { Spades, Hearts, Diamonds, Clubs };

QPainterPath suitPath(Suit suit, const QRectF& box) {
    switch (suit) {
    case Suit::Spades:
        return SuitShapes::spade(box);
    case Suit::Hearts:
        return SuitShapes::heart(box);
    case Suit::Diamonds:
        return SuitShapes::diamond(box);
    case Suit::Clubs:
        break;
    }
    return SuitShapes::club(box);
}

// One card of the logo's fanned hand, drawn in card coordinates (58 by 82)
// under the painter's current transform.
void drawCard(QPainter& painter, const QString& rank, Suit suit) {
    const QRectF card(0, 0, 58, 82);
    const bool red = suit == Suit::Hearts || suit == Suit::Diamonds;
    const QColor ink = red ? QColor(0xD0, 0x10, 0x10) : Qt::black;

    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

    static const QFont rankFont = artFont(kSerif, 16, true);
    for (int corner = 0; corner < 2; ++corner) {
        painter.save();
        if (corner == 1) { // the same index, upside down in the far corner
            painter.translate(card.width(), card.height());
            painter.rotate(180);
        }
        painter.setPen(ink);
        painter.setFont(rankFont);
        painter.drawText(QRectF(2, 2, 14, 16), Qt::AlignCenter, rank);
        painter.fillPath(suitPath(suit, QRectF(4.5, 19, 9, 10)), ink);
        painter.restore();
    }
    painter.fillPath(suitPath(suit, QRectF(15, 23, 28, 34)), ink);
}

// A stack of casino chips standing on `base` (the centre of the lowest chip's
// bottom edge).
void drawChipStack(QPainter& painter, QPointF base, int count, const QColor& colour) {
    constexpr double rx = 19;
    constexpr double ry = 6.5;
    constexpr double thickness = 5;
    const QColor edge = colour.darker(170);
    for (int i = 0; i < count; ++i) {
        const QPointF top(base.x(), base.y() - ry - thickness - i * thickness);
        // The rim: the top ellipse swept down by the chip's thickness.
        QPainterPath rim;
        rim.addEllipse(top + QPointF(0, thickness), rx, ry);
        rim.addRect(QRectF(top.x() - rx, top.y(), 2 * rx, thickness));
        rim.setFillRule(Qt::WindingFill);
        painter.fillPath(rim, colour.darker(125));
        // White edge spots, as on real chips, on the rim's visible front;
        // every other chip is turned a little, as stacked chips are.
        const QList<double> spots =
            i % 2 == 0 ? QList<double>{-0.72, 0.0, 0.72} : QList<double>{-0.4, 0.4};
        for (double spot : spots) {
            const double x = top.x() + spot * rx;
            const double front = top.y() + ry * std::sqrt(1 - spot * spot);
            painter.fillRect(QRectF(x - 2.5, front, 5, thickness - 1), QColor(0xF4, 0xF4, 0xF4));
        }
        painter.strokePath(rim.simplified(), QPen(edge, 0.8));
        QPainterPath face;
        face.addEllipse(top, rx, ry);
        painter.fillPath(face, colour);
        painter.strokePath(face, QPen(edge, 0.8));
        QPen ring(Qt::white, 2.2);
        ring.setCapStyle(Qt::FlatCap);
        ring.setDashPattern({2.0, 2.0});
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(top, rx * 0.78, ry * 0.74);
        painter.setPen(QPen(colour.lighter(130), 0.8));
        painter.drawEllipse(top, rx * 0.5, ry * 0.46);
    }
}

} // namespace

namespace Pictures {

QImage icon(int size) {
    // Designed on a 48-pixel grid and drawn afresh at every size, so that the
    // edge stays a whole pixel wide (or more) instead of blurring away.
    const double f = size / 48.0;
    const int edge = std::max(1, int(std::lround(f)));
    // RGB32 is saved without an alpha channel: a 24-bit, fully opaque icon.
    QImage image(size, size, QImage::Format_RGB32);
    const QRect all = image.rect();
    QPainter painter(&image);
    QLinearGradient blue(0, 0, 0, size);
    blue.setColorAt(0.0, QColor(0x40, 0x70, 0xFF));
    blue.setColorAt(1.0, QColor(0x08, 0x24, 0xB0));
    painter.fillRect(all, blue);
    // A raised edge: light along the top and left, dark along the bottom and
    // right.
    painter.fillRect(QRect(0, 0, size, edge), QColor(0x9C, 0xB4, 0xFF));
    painter.fillRect(QRect(0, 0, edge, size), QColor(0x9C, 0xB4, 0xFF));
    painter.fillRect(QRect(0, size - edge, size, edge), QColor(0x04, 0x12, 0x60));
    painter.fillRect(QRect(size - edge, 0, edge, size), QColor(0x04, 0x12, 0x60));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(SuitShapes::spade(QRectF(8 * f, 5 * f, 32 * f, 38 * f)), Qt::black);
    return image;
}

QImage aboutIcon(int scale) {
    QImage image = icon(48 * scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    // Across the widest part of the spade, outlined in black so that the
    // letters also read where they pass over the blue.
    const QPainterPath letters =
        textInBox(QStringLiteral("LIR"), artFont(kSans, 20 * scale, true), QRectF(9, 17, 30, 13));
    painter.strokePath(letters, QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(letters, QColor(0xFF, 0xE0, 0x20));
    return image;
}

QImage aboutLogo(int scale) {
    // The window shows this picture in a box 4 columns narrower and 2 rows
    // shorter; everything that matters stays clear of the clipped edges.
    QImage image(181 * scale, 195 * scale, QImage::Format_RGB32);
    image.fill(kAboutPink);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // A fanned hand of three aces, spread about a point below the cards.
    const QPointF pivot(88, 156);
    struct Fanned {
        double angle;
        const char* rank;
        Suit suit;
    };
    constexpr Fanned hand[] = {
        {-22, "A", Suit::Hearts},
        {0, "A", Suit::Clubs},
        {22, "A", Suit::Spades},
    };
    for (const Fanned& card : hand) {
        painter.save();
        painter.translate(pivot);
        painter.rotate(card.angle);
        painter.translate(-29, -142);
        // A soft shadow lifts each card off the one below.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x60, 0x10, 0x10, 70));
        painter.drawRoundedRect(QRectF(2.5, 2.5, 58, 82), 5, 5);
        drawCard(painter, QString::fromLatin1(card.rank), card.suit);
        painter.restore();
    }

    drawChipStack(painter, QPointF(34, 150), 4, QColor(0xC8, 0x18, 0x18));
    drawChipStack(painter, QPointF(88, 154), 3, QColor(0x20, 0x20, 0x20));
    drawChipStack(painter, QPointF(142, 150), 5, QColor(0x18, 0x40, 0xC8));

    QFont lettering = artFont(kSerif, 30, true);
    lettering.setItalic(true);
    const QPainterPath title =
        textInBox(QStringLiteral("Let It Ride"), lettering, QRectF(14, 160, 148, 24));
    painter.strokePath(title, QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(title, kAboutGreen);
    return image;
}

} // namespace Pictures
