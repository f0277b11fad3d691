#pragma once

#include <QRect>
#include <cmath>

// Layouts are measured in twips (1/1440 inch); at 96 dots per inch fifteen of
// them make one pixel. Everything is placed through this one conversion.
inline constexpr int kTwipsPerPixel = 15;

inline int twips(int value) {
    return int(std::lround(double(value) / kTwipsPerPixel));
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}
