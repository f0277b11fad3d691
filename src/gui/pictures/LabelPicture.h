#pragma once

#include <QPixmap>
#include <QString>

class QLabel;

// A picture on a label at the table's zoom. The label keeps the picture's
// source, so a later zoom scales it from there rather than from a scaled
// copy; a built-in picture keeps its resource too, so a zoom above 100 %
// can read its double-size sibling the first time one is needed.
namespace LabelPicture {
// Larger than designed on a screen of ratio 1, the table's pictures come
// from the double-size set; a screen above 1 has that set already.
bool twiceSizeAt(qreal zoom, qreal devicePixelRatio);

// Keeps `picture` as the label's source and shows it at `zoom`.
void show(QLabel* label, const QPixmap& picture, qreal zoom);
// Keeps `picture` as the label's source, for the next zoom to draw.
void keep(QLabel* label, const QPixmap& picture);
// A built-in picture, shown as designed.
void showBuiltIn(QLabel* label, const QString& resource);
// The resource a built-in picture was read from; empty for any other label.
QString builtInResource(const QLabel* label);
// Keeps `picture` as a built-in picture's double-size sibling, decoded ahead
// of the zoom that needs it.
void keepTwice(QLabel* label, const QPixmap& picture);
// Draws the label's source again at `zoom`, from the double-size set when
// `twice`; false, changing nothing, for a label without a picture.
bool redraw(QLabel* label, qreal zoom, bool twice);
} // namespace LabelPicture
