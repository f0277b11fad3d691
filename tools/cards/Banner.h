#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace CardArt {

inline constexpr int BannerWidth = 329;
inline constexpr int BannerHeight = 57;

// Liberation Sans Bold at the largest pixel size at which every one of `texts`
// fits the banner with a margin, so all banners share one size. Returns false
// and sets `error` if the font is not installed: a substitute would change
// every banner without anyone noticing.
bool bannerFont(const QStringList& texts, QFont* font, QString* error);

// height: the result files are BannerHeight rows; the table's layout picture
// of the result box is one row shorter. scale: the picture is drawn afresh at
// that many device pixels per pixel of the layout, `font` being the 1x font.
QImage drawBanner(const QString& text, const QFont& font, int height = BannerHeight, int scale = 1);

// The frame and gradient colours, which must survive palette reduction exactly
// or the gradient bands.
QList<QRgb> bannerExactColours();

} // namespace CardArt
