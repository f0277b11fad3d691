/*
 * Replaces the two toolbar extension icons with a painted double chevron in the button text
 * colour, and leaves every other icon to the proxied style. The engine draws on a 16 by 16 grid
 * scaled to the rect it is given, and turns a quarter turn for the vertical one.
 */
#include "cTableStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>

namespace {
// A double chevron pointing right (or down), painted only when the button
// that carries it is first shown.
class cArrowEngine : public QIconEngine {
public:
    cArrowEngine(bool vertical, QColor colour) : m_vertical(vertical), m_colour(colour) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_colour);
        painter->translate(rect.topLeft());
        // A 32 pixel rect makes each grid unit two pixels.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        if (m_vertical) {
            // Turning 90 degrees then shifting 16 maps a point (x, y) to (16 - y, x), so the
            // chevrons point down and stay inside the grid.
            painter->translate(16, 0);
            painter->rotate(90);
        }
        for (const qreal left : {3.0, 8.0}) {
            // An arrowhead two units thick, from y 4 to 12, with its tip at left + 6 on the middle
            // line.
            const QPolygonF chevron({{left, 4},
                                     {left + 2, 4},
                                     {left + 6, 8},
                                     {left + 2, 12},
                                     {left, 12},
                                     {left + 4, 8}});
            painter->drawPolygon(chevron);
        }
        painter->restore();
    }

    QIconEngine* clone() const override { return new cArrowEngine(*this); }

private:
    bool m_vertical;
    QColor m_colour;
};
} // namespace

cTableStyle::cTableStyle(const QString& key) : QProxyStyle(key) {}

QIcon cTableStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        // The widget's own palette when there is one, else the style's standard palette.
        const QPalette palette = widget ? widget->palette() : standardPalette();
        return QIcon(new cArrowEngine(icon == SP_ToolBarVerticalExtensionButton,
                                      palette.color(QPalette::ButtonText)));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}
