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

// The first device pixel of layout pixel (x, y).
QPoint deviceStart(const QPainter& painter, int x, int y) {
    return painter.worldTransform().map(QPoint(x, y));
}

// The last device column of layout column x.
int deviceEnd(const QPainter& painter, int x) {
    return deviceStart(painter, x + 1, 0).x() - 1;
}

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

QFont withCapRows(QFont font, int rows, int slack) {
    QFont best = font;
    int bestRows = -1;
    for (int size = 4; size <= 200; ++size) {
        font.setPixelSize(size);
        const int drawn = capRows(font);
        if (drawn > rows) {
            break;
        }
        if (drawn >= rows - slack && drawn >= bestRows) {
            best = font;
            bestRows = drawn;
        }
    }
    if (bestRows < 0) {
        throw std::runtime_error("no size of \"" + font.family().toStdString() + "\" draws " +
                                 std::to_string(rows) + "-row capitals");
    }
    return best;
}

QFont capFont(const QString& family, int pixelSize, bool bold, int rows, int scale) {
    return withCapRows(artFont(family, pixelSize * scale, bold), rows * scale, scale - 1);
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

void cInkText::drawAtDevice(QPainter& painter, int inkLeft, int capTop) const {
    const QPoint at(inkLeft - m_ink.left(), capTop - m_capTop);
    painter.save();
    painter.resetTransform();
    painter.drawImage(at, m_image);
    painter.restore();
}

void cInkText::drawLeft(QPainter& painter, int left, int capTop) const {
    const QPoint start = deviceStart(painter, left, capTop);
    drawAtDevice(painter, start.x(), start.y());
}

void cInkText::drawRight(QPainter& painter, int right, int capTop) const {
    drawAtDevice(painter, deviceEnd(painter, right) - m_ink.width() + 1,
                 deviceStart(painter, right, capTop).y());
}

void cInkText::drawCentred(QPainter& painter, int left, int right, int capTop) const {
    const QPoint start = deviceStart(painter, left, capTop);
    drawAtDevice(painter,
                 start.x() + (deviceEnd(painter, right) - start.x() + 1 - m_ink.width()) / 2,
                 start.y());
}

void cInkText::drawFromPen(QPainter& painter, int penX, int capTop) const {
    const QPoint pen = deviceStart(painter, penX, capTop);
    drawAtDevice(painter, pen.x() + (m_ink.left() - m_penX), pen.y());
}
