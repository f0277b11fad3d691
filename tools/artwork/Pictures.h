#pragma once

#include <QColor>
#include <QImage>

// Every picture of the table, drawn from scratch. Functions throw
// std::runtime_error when a picture cannot be drawn as laid out (a missing
// font, a pay table too long for its panel), so the build stops instead of
// shipping a wrong table.
//
// `scale` is the number of device pixels per pixel of the layout: 1 for the
// pictures as the window places them, 2 for screens at double density. Each
// scale is drawn afresh, text hinted and lines laid on whole pixels at that
// size.
namespace Pictures {

// The felt alone, the whole 800 by 516 background. The felt-backed tags cut
// their background from it at their own place, so they blend in seamlessly;
// they must be given the felt of their own scale.
QImage felt(int scale);

QImage table(const QImage& felt, int scale);
QImage bonusTag(const QImage& felt, int scale);
QImage foldTag(int scale);
QImage winTag(const QColor& fill, int scale);
QImage nothingBanner(int scale);
// The spade icon, `size` pixels square: 48 is the windows' icon.
QImage icon(int size);
QImage aboutIcon(int scale);
QImage aboutLogo(int scale);

// The win tag colours of the three bet rows, top to bottom.
inline const QColor winYellow{0xFF, 0xE8, 0x00};
inline const QColor winOrange{0xFF, 0x8C, 0x00};
inline const QColor winRed{0xFF, 0x40, 0x60};

} // namespace Pictures
