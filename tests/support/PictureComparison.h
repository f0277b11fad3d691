#pragma once

// Compares a picture drawn at double size with its 1x picture, for the tests
// of the generated Cards/ and artwork.

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdlib>

// How far apart two colours are: the largest difference of a channel.
inline int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// What compareTwice finds, going over the 1x picture pixel by pixel.
struct TwiceComparison {
    // The share of 1x pixels whose 2x2 block averages to a colour more than
    // half the range away: none, or next to none where text is hinted afresh,
    // when both show the same art at the same place.
    double strayShare = 0;
    // Mean distance between the 2x picture and the 1x one enlarged by pixel
    // doubling, over the 1x pixels on an edge: zero when the 2x picture is
    // nothing but the 1x one enlarged.
    double edgeDetail = 0;
    // Distance between the two pictures' average colours: small for the same
    // picture even where text is hinted afresh and lands a pixel apart.
    int averageColour = 0;
};

inline TwiceComparison compareTwice(const QImage& once, const QImage& twice) {
    TwiceComparison result;
    qint64 edgePixels = 0;
    std::array<qint64, 3> onceSum{}, twiceSum{};
    for (int y = 0; y < once.height(); ++y) {
        for (int x = 0; x < once.width(); ++x) {
            const QRgb pixel = once.pixel(x, y);
            const std::array<QRgb, 4> block{
                twice.pixel(2 * x, 2 * y), twice.pixel(2 * x + 1, 2 * y),
                twice.pixel(2 * x, 2 * y + 1), twice.pixel(2 * x + 1, 2 * y + 1)};
            int red = 0, green = 0, blue = 0;
            for (const QRgb device : block) {
                red += qRed(device);
                green += qGreen(device);
                blue += qBlue(device);
            }
            onceSum[0] += qRed(pixel);
            onceSum[1] += qGreen(pixel);
            onceSum[2] += qBlue(pixel);
            twiceSum[0] += red;
            twiceSum[1] += green;
            twiceSum[2] += blue;
            if (distance(pixel, qRgb((red + 2) / 4, (green + 2) / 4, (blue + 2) / 4)) > 128)
                result.strayShare += 1;

            const bool edge =
                (x + 1 < once.width() && distance(pixel, once.pixel(x + 1, y)) > 64) ||
                (y + 1 < once.height() && distance(pixel, once.pixel(x, y + 1)) > 64);
            if (edge) {
                ++edgePixels;
                for (const QRgb device : block)
                    result.edgeDetail += distance(pixel, device) / 4.0;
            }
        }
    }
    const qint64 pixels = qint64(once.width()) * once.height();
    result.averageColour =
        distance(qRgb(int(onceSum[0] / pixels), int(onceSum[1] / pixels), int(onceSum[2] / pixels)),
                 qRgb(int(twiceSum[0] / (4 * pixels)), int(twiceSum[1] / (4 * pixels)),
                      int(twiceSum[2] / (4 * pixels))));
    result.strayShare /= double(pixels);
    result.edgeDetail /= double(std::max<qint64>(edgePixels, 1));
    return result;
}
