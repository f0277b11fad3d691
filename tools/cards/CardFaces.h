#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace CardArt {

// The card place on the table, and the green the table is painted with. Card
// pictures are opaque, so whatever the card itself does not cover is this green.
inline constexpr int CardWidth = 93;
inline constexpr int CardHeight = 136;
inline constexpr QRgb TableGreen = 0xff004c07;

struct CardFace {
    QString fileName; // what the game asks for, e.g. "12h.gif" or "back.gif"
    QString svgPath;  // relative to the art package's src/images/ folder
};

// The name of the double-size picture beside `fileName`: "12h.gif" gives
// "12h@2x.png". The game asks only for ".gif" names, so these cannot clash with
// a card code, the back or a hand name; "@2x" is the suffix Qt itself looks for.
QString twiceSizeName(const QString& fileName);

// All 53 pictures: 1s..13s, 1h..13h, 1d..13d, 1c..13c, then the back.
QList<CardFace> cardFaces();

// Renders one SVG with rsvg-convert (Qt's own SVG renderer leaves this art blank)
// onto a picture of `scale` times CardWidth x CardHeight filled with TableGreen.
// Each scale is rendered from the vector art, never enlarged from another.
// Returns a null image and sets `error` on failure.
QImage renderCard(const QString& rsvgConvert, const QString& svgFile, int scale, QString* error);

} // namespace CardArt
