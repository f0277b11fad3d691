#include "cInkText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Room around the text, so that no overhanging glyph is cut off.
int paddingFor(const QFont& font) {
    return QFontMetrics(font).height();
}

QImage renderLine(const QString& text, const QFont& font, const QColor& color, int* baseline) {
    const QFontMetrics metrics(font);
    const int pad = paddingFor(font);
    // The pen starts at column `pad`; cInkText relies on that.
    QImage image(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    *baseline = pad + metrics.ascent();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPoint(pad, *baseline), text);
    return image;
}

// The smallest rectangle holding every pixel with at least `minAlpha`.
QRect inkOf(const QImage& image, int minAlpha) {
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= minAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A row counts as part of a capital when it is at least half covered; hinting
// makes the top and bottom rows of a capital solid, so this is stable.
constexpr int kHalfCovered = 128;

} // namespace

QFont artFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Vertical hinting snaps cap heights and baselines to whole rows, which
    // keeps small captions crisp, while letter widths stay as designed.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias |
                                               QFont::NoFontMerging));
    const QString found = QFontInfo(font).family();
    if (found != family) {
        throw std::runtime_error("font \"" + family.toStdString() + "\" is not installed (got \"" +
                                 found.toStdString() + "\"); install fonts-liberation");
    }
    return font;
}

int capRows(const QFont& font) {
    int baseline = 0;
    const QImage capital = renderLine(QStringLiteral("H"), font, Qt::black, &baseline);
    return inkOf(capital, kHalfCovered).height();
}

QFont withCapRows(QFont font, int rows) {
    QFont best = font;
    for (int size = 4; size <= 200; ++size) {
        font.setPixelSize(size);
        const int drawn = capRows(font);
        if (drawn == rows) {
            best = font;
        } else if (drawn > rows) {
            break;
        }
    }
    if (capRows(best) != rows) {
        throw std::runtime_error("no size of \"" + font.family().toStdString() + "\" draws " +
                                 std::to_string(rows) + "-row capitals");
    }
    return best;
}

cInkText::cInkText(const QString& text, const QFont& font, const QColor& color)
    : m_penX(paddingFor(font)) {
    int baseline = 0;
    m_image = renderLine(text, font, color, &baseline);
    m_ink = inkOf(m_image, 1);
    if (m_ink.isEmpty()) {
        throw std::runtime_error("text \"" + text.toStdString() + "\" draws nothing");
    }
    // Rendered with the same font and padding, so the baselines coincide.
    int capitalBaseline = 0;
    const QImage capital = renderLine(QStringLiteral("H"), font, color, &capitalBaseline);
    m_capTop = inkOf(capital, kHalfCovered).top() + (baseline - capitalBaseline);
}

void cInkText::draw(QPainter& painter, QPoint inkTopLeft) const {
    painter.drawImage(inkTopLeft - m_ink.topLeft(), m_image);
}

void cInkText::drawLeft(QPainter& painter, int left, int capTop) const {
    draw(painter, QPoint(left, capTop - (m_capTop - m_ink.top())));
}

void cInkText::drawRight(QPainter& painter, int right, int capTop) const {
    drawLeft(painter, right - m_ink.width() + 1, capTop);
}

void cInkText::drawCentred(QPainter& painter, int left, int right, int capTop) const {
    drawLeft(painter, left + (right - left + 1 - m_ink.width()) / 2, capTop);
}

void cInkText::drawFromPen(QPainter& painter, int penX, int capTop) const {
    drawLeft(painter, penX + (m_ink.left() - m_penX), capTop);
}
