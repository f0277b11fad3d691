#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// A font of the artwork. Throws std::runtime_error when the system would
// quietly substitute another family: the captions are fitted to the pixel, and
// a stand-in face would shift them all.
QFont artFont(const QString& family, int pixelSize, bool bold);

// The largest pixel size at which `font` draws capitals exactly `rows` pixel
// rows tall (hinting rounds cap heights, so nominal sizes are not enough), or
// up to `slack` rows shorter where hinting offers no size for `rows` itself:
// Liberation Sans, for one, jumps from 15 rows to 17.
QFont withCapRows(QFont font, int rows, int slack = 0);

// A font of the artwork whose capitals fill `rows` rows of the layout at
// `scale` device pixels per layout pixel: exactly at scale 1, for which the
// layout was made, and at most a device row short of that at larger scales.
QFont capFont(const QString& family, int pixelSize, bool bold, int rows, int scale);

// The height of a capital "H" as drawn, in whole pixel rows.
int capRows(const QFont& font);

// A line of text placed by where its ink lands instead of by its font box.
// The artwork gives the pixel where a caption ends and the rows its capitals
// fill; side bearings and line gaps differ from letter to letter, so only the
// drawn pixels can be lined up with that.
//
// The text is rendered in device pixels with a font of the device's size.
// Positions are given in the painter's own coordinates, the table's layout
// pixels, and a scaled painter maps a layout pixel onto a block of device
// pixels: the ink then lines up with that block's edges, and is drawn
// unscaled so that the hinted glyphs keep their sharpness.
class cInkText {
public:
    cInkText(const QString& text, const QFont& font, const QColor& color);

    // In device pixels.
    int width() const { return m_ink.width(); }
    int height() const { return m_ink.height(); }

    // Capitals start at row `capTop`; the ink starts at column `left`, ends at
    // column `right` or is centred between the two columns.
    void drawLeft(QPainter& painter, int left, int capTop) const;
    void drawRight(QPainter& painter, int right, int capTop) const;
    void drawCentred(QPainter& painter, int left, int right, int capTop) const;

    // Left-aligned by the pen position instead of the ink, as type is set:
    // a column of words then lines up by the font's side bearings, and round
    // letters do not look indented against straight ones.
    void drawFromPen(QPainter& painter, int penX, int capTop) const;

private:
    // The ink's left column and its capitals' top row, in device pixels.
    void drawAtDevice(QPainter& painter, int inkLeft, int capTop) const;

    QImage m_image;
    QRect m_ink;  // within m_image
    int m_capTop; // row of m_image where capitals start
    int m_penX;   // column of m_image where the text was drawn from
};
