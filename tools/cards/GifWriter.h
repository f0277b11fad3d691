#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace CardArt {

// Writes `image` (alpha ignored) as a single-frame GIF with one global palette.
// Pictures with at most 256 colours are stored exactly. Otherwise every colour in
// `exactColours` that occurs keeps a palette entry of its own, and median cut shares
// the remaining entries among the other pixels. Returns false and sets `error`
// on failure.
bool writeGif(const QImage& image, const QList<QRgb>& exactColours, const QString& path,
              QString* error);

} // namespace CardArt
