#include "DrawnCard.h"

#include "cards/Deck.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
const std::array<QString, 13> kRanks{"A", "2", "3",  "4", "5", "6", "7",
                                     "8", "9", "10", "J", "Q", "K"};
// Spades, hearts, diamonds, clubs: the deck's order.
const std::array<QString, 4> kSuits{QStringLiteral("\u2660"), QStringLiteral("\u2665"),
                                    QStringLiteral("\u2666"), QStringLiteral("\u2663")};

QFont cardFont(int pixelSize) {
    QFont font(QStringLiteral("Arial")); // Liberation Sans, which has the suit signs
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}
} // namespace

QPixmap drawnCard(qint16 index, qreal devicePixelRatio) {
    if (index != kDrawnBack && (index < 0 || index >= kDeckSize))
        return {};
    // A whole ratio keeps the card exactly its size: 93 x 1.5 pixels would
    // not. Drawn at the next one up, it is still as sharp as the screen.
    const qreal ratio = std::max(1.0, std::ceil(devicePixelRatio));
    QImage image(kCardSize * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent); // the felt shows past the rounded corners
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Like the shipped art: the card fills the width and 130 of the 136
    // rows, with a strip of felt above and below.
    const QRectF card = QRectF(QPointF(0, 0), QSizeF(kCardSize)).adjusted(0.5, 3.5, -0.5, -3.5);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 6, 6);
    if (index == kDrawnBack) {
        // A lattice in card-room red, as the real back has.
        const QRectF panel = card.adjusted(6, 6, -6, -6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xa3, 0x23, 0x2e));
        painter.drawRoundedRect(panel, 3, 3);
        painter.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
        painter.drawRoundedRect(panel, 3, 3);
        return QPixmap::fromImage(std::move(image));
    }
    const QString rank = kRanks[std::size_t(index % 13)];
    const QString suit = kSuits[std::size_t(index / 13)];
    const bool red = index / 13 == 1 || index / 13 == 2;
    painter.setPen(red ? QColor(0xc0, 0x10, 0x10) : Qt::black);
    // The rank and suit in both corners, as a card held either way up shows
    // them, and the suit large in the middle.
    for (int turn = 0; turn < 2; ++turn) {
        painter.setFont(cardFont(20));
        painter.drawText(QRectF(2, 5, 24, 22), Qt::AlignCenter, rank);
        painter.setFont(cardFont(17));
        painter.drawText(QRectF(2, 26, 24, 18), Qt::AlignCenter, suit);
        painter.translate(kCardSize.width(), kCardSize.height());
        painter.rotate(180);
    }
    painter.setFont(cardFont(52));
    painter.drawText(card, Qt::AlignCenter, suit);
    painter.end();
    return QPixmap::fromImage(std::move(image));
}
