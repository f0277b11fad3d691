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
// rows tall (hinting rounds cap heights, so nominal sizes are not enough).
QFont withCapRows(QFont font, int rows);

// The height of a capital "H" as drawn, in whole pixel rows.
int capRows(const QFont& font);

// A line of text placed by where its ink lands instead of by its font box.
// The artwork gives the pixel where a caption ends and the rows its capitals
// fill; side bearings and line gaps differ from letter to letter, so only the
// drawn pixels can be lined up with that.
class cInkText {
public:
    cInkText(const QString& text, const QFont& font, const QColor& color);

    int width() const { return m_ink.width(); }
    int height() const { return m_ink.height(); }

    // Draws with the ink's top-left pixel at `inkTopLeft`. Offsets are whole
    // pixels, so the hinted glyphs keep their sharpness.
    void draw(QPainter& painter, QPoint inkTopLeft) const;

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
    QImage m_image;
    QRect m_ink;  // within m_image
    int m_capTop; // row of m_image where capitals start
    int m_penX;   // column of m_image where the text was drawn from
};
