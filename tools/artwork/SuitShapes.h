#pragma once

#include <QPainterPath>
#include <QRectF>

// Card suits as outlines filling `box`, drawn rather than taken from a font so
// that they look the same at every size and need no symbol font.
namespace SuitShapes {
QPainterPath spade(const QRectF& box);
QPainterPath heart(const QRectF& box);
QPainterPath diamond(const QRectF& box);
QPainterPath club(const QRectF& box);
} // namespace SuitShapes
