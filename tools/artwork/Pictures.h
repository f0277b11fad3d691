#pragma once

#include <QColor>
#include <QImage>

// Every picture of the table, drawn from scratch. Functions throw
// std::runtime_error when a picture cannot be drawn as laid out (a missing
// font, a pay table too long for its panel), so the build stops instead of
// shipping a wrong table.
namespace Pictures {

// The felt alone, the whole 800 by 516 background. The felt-backed tags cut
// their background from it at their own place, so they blend in seamlessly.
QImage felt();

QImage table(const QImage& felt);
QImage bonusTag(const QImage& felt);
QImage foldTag();
QImage winTag(const QColor& fill);
QImage nothingBanner();
QImage icon();
QImage aboutIcon();
QImage aboutLogo();

// The win tag colours of the three bet rows, top to bottom.
inline const QColor winYellow{0xFF, 0xE8, 0x00};
inline const QColor winOrange{0xFF, 0x8C, 0x00};
inline const QColor winRed{0xFF, 0x40, 0x60};

} // namespace Pictures
