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

QImage drawBanner(const QString& text, const QFont& font, int height) {
    QImage banner(BannerWidth, height, QImage::Format_RGB32);
    banner.fill(Black);
    QPainter painter(&banner);
    painter.fillRect(1, 1, BannerWidth - 2, height - 2, QColor(White));
    painter.fillRect(3, 3, BannerWidth - 6, height - 6, QColor(Black));
    // One solid colour per row rather than a QLinearGradient, so every row has a
    // colour bannerExactColours() can name.
    const int fillRows = height - 2 * FrameWidth;
    for (int row = 0; row < fillRows; ++row)
        painter.fillRect(FrameWidth, FillTop + row, BannerWidth - 2 * FrameWidth, 1,
                         QColor(gradientRow(row, fillRows)));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Centre the capitals, not the line box, so names with and without
    // descenders sit at the same height.
    const double baseline = std::round(height / 2.0 + metrics.capHeight() / 2.0);
    const double left = std::round((BannerWidth - metrics.horizontalAdvance(text)) / 2.0);
    painter.setPen(QColor(0, 0, 0, 150));
    painter.drawText(QPointF(left + 2, baseline + 2), text);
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
