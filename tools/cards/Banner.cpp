#include "Banner.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace CardArt {
namespace {

// Frame, outside in: one black line, two white, one black; the gradient fills the rest.
constexpr int FrameWidth = 4;
constexpr int FillTop = FrameWidth;
constexpr int FillRows = BannerHeight - 2 * FrameWidth; // of a full-height banner
constexpr int TextMargin = 16;

constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;

struct Stop {
    double at;
    int red, green, blue;
};

// Lit from above: a pale top edge, a quick fall into the body colour and a slow
// darkening towards the bottom.
constexpr Stop Stops[] = {
    {0.00, 0x7a, 0xe0, 0xd8},
    {0.30, 0x1d, 0xa3, 0x9b},
    {0.55, 0x0b, 0x85, 0x7e},
    {1.00, 0x02, 0x4a, 0x46},
};

QRgb gradientRow(int row, int rows = FillRows) {
    const double t = rows > 1 ? double(row) / (rows - 1) : 0.0;
    int i = 0;
    while (i + 2 < int(std::size(Stops)) && t > Stops[i + 1].at)
        ++i;
    const Stop& a = Stops[i];
    const Stop& b = Stops[i + 1];
    const double f = (t - a.at) / (b.at - a.at);
    const auto mix = [f](int from, int to) { return int(std::lround(from + (to - from) * f)); };
    return qRgb(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

} // namespace

bool bannerFont(const QStringList& texts, QFont* font, QString* error) {
    QFont candidate(QStringLiteral("Liberation Sans"));
    candidate.setBold(true);
    candidate.setStyleStrategy(QFont::PreferAntialias);
    candidate.setPixelSize(40);
    if (QFontInfo(candidate).family() != QLatin1String("Liberation Sans")) {
        *error = QStringLiteral("the font Liberation Sans (Debian package fonts-liberation) is "
                                "not installed");
        return false;
    }

    const double maxWidth = BannerWidth - 2 * (FrameWidth + TextMargin);
    for (int size = 40; size >= 10; --size) {
        candidate.setPixelSize(size);
        const QFontMetricsF metrics(candidate);
        // Capitals must leave room above and below for the descenders of g and y.
        bool fits = metrics.ascent() + metrics.descent() <= FillRows - 8;
        for (const QString& text : texts)
            fits = fits && metrics.horizontalAdvance(text) <= maxWidth;
        if (fits) {
            *font = candidate;
            return true;
        }
    }
    *error = QStringLiteral("no font size fits the banner text");
    return false;
}

QImage drawBanner(const QString& text, const QFont& layoutFont, int height, int scale) {
    const int width = BannerWidth * scale;
    const int rows = height * scale;
    QImage banner(width, rows, QImage::Format_RGB32);
    banner.fill(Black);
    QPainter painter(&banner);
    painter.fillRect(scale, scale, width - 2 * scale, rows - 2 * scale, QColor(White));
    painter.fillRect(3 * scale, 3 * scale, width - 6 * scale, rows - 6 * scale, QColor(Black));
    // One solid colour per row rather than a QLinearGradient, so every row has a
    // colour bannerExactColours() can name. A larger banner gets finer steps.
    const int fillRows = rows - 2 * FrameWidth * scale;
    for (int row = 0; row < fillRows; ++row)
        painter.fillRect(FrameWidth * scale, FillTop * scale + row, width - 2 * FrameWidth * scale,
                         1, QColor(gradientRow(row, fillRows)));

    QFont font = layoutFont;
    if (scale != 1)
        font.setPixelSize(layoutFont.pixelSize() * scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Centre the capitals, not the line box, so names with and without
    // descenders sit at the same height.
    const double baseline = std::round(rows / 2.0 + metrics.capHeight() / 2.0);
    const double left = std::round((width - metrics.horizontalAdvance(text)) / 2.0);
    painter.setPen(QColor(0, 0, 0, 150));
    painter.drawText(QPointF(left + 2 * scale, baseline + 2 * scale), text);
    painter.setPen(QColor(White));
    painter.drawText(QPointF(left, baseline), text);
    painter.end();
    return banner;
}

QList<QRgb> bannerExactColours() {
    QList<QRgb> colours{Black, White};
    for (int row = 0; row < FillRows; ++row)
        colours.append(gradientRow(row));
    return colours;
}

} // namespace CardArt
