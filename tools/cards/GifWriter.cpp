/*
 * Turns a QImage into an 8-bit palette and encodes it as a single-frame GIF in memory before any
 * file is touched. writeGif runs indexImage first, then encode, and writes the file only when both
 * succeed. indexImage uses an exact palette when the picture has at most 256 colours. Otherwise it
 * gives each requested exact colour its own entry and lets giflib's median cut share the rest.
 * encode hands giflib the palette and the index rows, and appendToBuffer collects the output bytes
 * in the QByteArray passed as user data.
 */
#include "GifWriter.h"

#include <QFile>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace CardArt {
namespace {

// GIF palettes index with one byte, so this bounds pinned and quantised entries together.
constexpr int MaxColours = 256;

// Palette plus one palette index per pixel, stored row-major with exactly width entries per row;
// every pixel byte must be below palette.size().
struct IndexedImage {
    std::vector<QRgb> palette;
    std::vector<GifByteType> pixels;
};

// Flattens the image to row-major RGB32 values with the alpha byte forced to 0xff, so equal
// colours compare equal whatever alpha the source carried.
std::vector<QRgb> opaquePixels(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> pixels;
    pixels.reserve(std::size_t(rgb.width()) * std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            pixels.push_back(line[x] | 0xff000000u);
    }
    return pixels;
}

// Fills out with a palette and index bytes, or sets *error and returns false. Requested colours
// that never occur in the image are dropped rather than given an entry.
bool indexImage(const QImage& image, const QList<QRgb>& exactColours, IndexedImage& out,
                QString* error) {
    const std::vector<QRgb> pixels = opaquePixels(image);
    std::vector<QRgb> distinct = pixels;
    // Sorting then unique leaves each colour once in ascending order, which the binary_search
    // below and the deterministic palette order both rely on.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    // Exact colours come first in the palette, in the order given.
    std::vector<QRgb> pinned;
    for (const QRgb wanted : exactColours) {
        // Alpha is forced the same way as in opaquePixels so a caller's colour with any alpha
        // still matches.
        const QRgb colour = wanted | 0xff000000u;
        if (std::binary_search(distinct.begin(), distinct.end(), colour) &&
            std::find(pinned.begin(), pinned.end(), colour) == pinned.end())
            pinned.push_back(colour);
    }
    // At least one entry must stay free for the other pixels, so 256 pinned colours are already
    // too many.
    if (pinned.size() >= std::size_t(MaxColours)) {
        *error = QStringLiteral("more than 255 exact colours were asked for");
        return false;
    }
    // Returns pinned.size() when the colour is not pinned, which the callers use as the "not
    // found" test.
    const auto pinnedIndex = [&pinned](QRgb colour) {
        return int(std::find(pinned.begin(), pinned.end(), colour) - pinned.begin());
    };

    out.palette = pinned;
    out.pixels.assign(pixels.size(), 0);

    if (distinct.size() <= std::size_t(MaxColours)) {
        // Few enough colours for a lossless palette: pinned first, then the rest in
        // ascending order, so the file never depends on hash ordering.
        for (const QRgb colour : distinct)
            if (pinnedIndex(colour) == int(pinned.size()))
                out.palette.push_back(colour);
        // Linear search over at most 256 entries; every pixel colour is in distinct, so the offset
        // always fits a byte.
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto at = std::find(out.palette.begin(), out.palette.end(), pixels[i]);
            out.pixels[i] = GifByteType(at - out.palette.begin());
        }
        return true;
    }

    // Only unpinned pixels go to the quantiser, as parallel channel arrays; where remembers each
    // one's position in out.pixels.
    std::vector<GifByteType> red, green, blue;
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int index = pinnedIndex(pixels[i]);
        if (index < int(pinned.size())) {
            out.pixels[i] = GifByteType(index);
            continue;
        }
        red.push_back(GifByteType(qRed(pixels[i])));
        green.push_back(GifByteType(qGreen(pixels[i])));
        blue.push_back(GifByteType(qBlue(pixels[i])));
        where.push_back(i);
    }

    // Entries left after the pinned ones, for example 255 when only one exact colour occurs;
    // giflib receives it as the requested map size.
    int shared = MaxColours - int(pinned.size());
    std::vector<GifColorType> quantisedMap(MaxColours);
    std::vector<GifByteType> quantised(where.size());
    if (GifQuantizeBuffer(unsigned(where.size()), 1, &shared, red.data(), green.data(), blue.data(),
                          quantised.data(), quantisedMap.data()) != GIF_OK) {
        *error = QStringLiteral("median-cut quantisation failed");
        return false;
    }

    // giflib averages its boxes at 5 bits per channel, which would turn white into
    // #F8F8F8. Each entry becomes the true mean of the pixels it stands for instead.
    std::vector<std::array<quint64, 4>> sums(std::size_t(shared), {0, 0, 0, 0});
    // quantised[k] is the shared entry giflib chose for unpinned pixel k, so each box sums the
    // 8-bit channels of its own pixels.
    for (std::size_t k = 0; k < where.size(); ++k) {
        auto& sum = sums[quantised[k]];
        sum[0] += red[k];
        sum[1] += green[k];
        sum[2] += blue[k];
        sum[3] += 1;
    }
    for (const auto& sum : sums) {
        // A box that got no pixels divides by 1 and becomes black; adding n / 2 rounds to nearest,
        // e.g. sum 5 over 2 pixels gives 3.
        const quint64 n = std::max<quint64>(sum[3], 1);
        out.palette.push_back(
            qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n)));
    }
    // Shared entries sit after the pinned ones in the palette, so their indices are offset by
    // pinned.size().
    for (std::size_t k = 0; k < where.size(); ++k)
        out.pixels[where[k]] = GifByteType(pinned.size() + quantised[k]);
    return true;
}

// giflib output callback: appends each chunk to the QByteArray given to EGifOpen and reports the
// whole length as written.
int appendToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Writes one screen descriptor with a global colour map, one non-interlaced full-size image and
// its rows; on failure sets *error from giflib's error text.
bool encode(const IndexedImage& indexed, int width, int height, QByteArray& bytes, QString* error) {
    // A GIF colour table holds a power of two entries; the unused tail stays black.
    int bits = 1;
    // Smallest power of two that holds the palette, but never below 2 entries: 5 colours give bits
    // 3 and an 8-entry table.
    while ((1 << bits) < int(indexed.palette.size()))
        ++bits;
    std::vector<GifColorType> colours(std::size_t(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(indexed.palette[i])),
                                  GifByteType(qGreen(indexed.palette[i])),
                                  GifByteType(qBlue(indexed.palette[i]))};

    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, appendToBuffer, &code);
    if (!gif) {
        *error = QString::fromLatin1(GifErrorString(code));
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    // Colour resolution 8 and background index 0; the image has no local map, so the global one
    // applies.
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(std::size_t(width), 0);
    for (int y = 0; ok && y < height; ++y) {
        // Each row is copied out of indexed.pixels at offset y * width into a scratch buffer
        // before it is handed to giflib.
        std::copy_n(indexed.pixels.begin() + std::ptrdiff_t(y) * width, width, line.begin());
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    // The error is read before EGifCloseFile, because the close releases gif.
    if (!ok)
        code = gif->Error;
    GifFreeMapObject(map);
    int closeCode = 0;
    // The file is closed even after a failure; a close error replaces the code only when
    // everything before it succeeded.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        // With no map the failure came from GifMakeMapObject, which is reported as running out of
        // memory.
        const char* text = map ? GifErrorString(code) : nullptr;
        *error = text ? QString::fromLatin1(text) : QStringLiteral("out of memory");
    }
    return ok;
}

} // namespace

// Prefixes every error with the path; the file is opened only after encoding succeeded, so a
// failed encode leaves an existing file untouched.
bool writeGif(const QImage& image, const QList<QRgb>& exactColours, const QString& path,
              QString* error) {
    IndexedImage indexed;
    QByteArray bytes;
    if (!indexImage(image, exactColours, indexed, error) ||
        !encode(indexed, image.width(), image.height(), bytes, error)) {
        *error = path + QStringLiteral(": ") + *error;
        return false;
    }
    QFile file(path);
    // Truncate replaces any earlier file; a short write or a failed flush counts as failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace CardArt
