/*
 * Builds each card suit as a path in a unit square and maps it onto the caller's box, stretching
 * width and height independently. Spade and club add a shared flared stem as a second subpath and
 * switch to winding fill, so the places where stem and body overlap stay solid.
 */
#include "SuitShapes.h"

#include <QTransform>

namespace {

// Every suit is designed in a unit square and stretched onto its box.
QPainterPath fitted(const QPainterPath& unit, const QRectF& box) {
    // Translate, then scale: unit point (u, v) lands at (left + u·width, top + v·height). For
    // example, box (4.5, 19, 9, 10) sends the unit centre (0.5, 0.5) to (9, 24).
    QTransform toBox;
    toBox.translate(box.left(), box.top());
    toBox.scale(box.width(), box.height());
    return toBox.map(unit);
}

// The flared foot shared by the spade and the club.
void addStem(QPainterPath& path) {
    // The stem starts at 0.55, inside the body, so no gap shows between stem and body.
    path.moveTo(0.5, 0.55);
    path.cubicTo(0.53, 0.78, 0.62, 0.93, 0.76, 1.0);
    path.lineTo(0.24, 1.0);
    path.cubicTo(0.38, 0.93, 0.47, 0.78, 0.5, 0.55);
    path.closeSubpath();
}

} // namespace

namespace SuitShapes {

QPainterPath spade(const QRectF& box) {
    QPainterPath unit;
    unit.moveTo(0.5, 0.0);
    unit.cubicTo(0.62, 0.17, 1.0, 0.36, 1.0, 0.6);
    unit.cubicTo(1.0, 0.84, 0.68, 0.9, 0.5, 0.66);
    unit.cubicTo(0.32, 0.9, 0.0, 0.84, 0.0, 0.6);
    unit.cubicTo(0.0, 0.36, 0.38, 0.17, 0.5, 0.0);
    unit.closeSubpath();
    addStem(unit);
    unit.setFillRule(Qt::WindingFill);
    return fitted(unit, box);
}

QPainterPath heart(const QRectF& box) {
    QPainterPath unit;
    unit.moveTo(0.5, 1.0);
    unit.cubicTo(0.38, 0.8, 0.0, 0.6, 0.0, 0.3);
    unit.cubicTo(0.0, 0.05, 0.38, -0.05, 0.5, 0.22);
    unit.cubicTo(0.62, -0.05, 1.0, 0.05, 1.0, 0.3);
    unit.cubicTo(1.0, 0.6, 0.62, 0.8, 0.5, 1.0);
    unit.closeSubpath();
    return fitted(unit, box);
}

QPainterPath diamond(const QRectF& box) {
    QPainterPath unit;
    unit.moveTo(0.5, 0.0);
    // The tips stop at x 0.05 and 0.95, so the diamond is a little narrower than its box.
    unit.quadTo(0.72, 0.3, 0.95, 0.5);
    unit.quadTo(0.72, 0.7, 0.5, 1.0);
    unit.quadTo(0.28, 0.7, 0.05, 0.5);
    unit.quadTo(0.28, 0.3, 0.5, 0.0);
    unit.closeSubpath();
    return fitted(unit, box);
}

QPainterPath club(const QRectF& box) {
    QPainterPath unit;
    constexpr double r = 0.25;
    unit.addEllipse(QPointF(0.5, 0.26), r, r);
    unit.addEllipse(QPointF(0.24, 0.58), r, r);
    unit.addEllipse(QPointF(0.76, 0.58), r, r);
    // This rectangle fills the hollow in the middle of the three circles.
    unit.addRect(QRectF(0.4, 0.4, 0.2, 0.25));
    addStem(unit);
    unit.setFillRule(Qt::WindingFill);
    return fitted(unit, box);
}

} // namespace SuitShapes
