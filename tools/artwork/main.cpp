// Draws the table artwork into the folder given on the command line, each
// picture as <name>.png and at double size as <name>@2x.png, and the
// application icon at each size given after the folder into its hicolor/
// subfolder. Run at build time; the table pictures are then compiled into the
// game as resources, the icons installed.

#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <array>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

struct Picture {
    const char* name;
    QSize size; // at scale 1
    std::function<QImage(int scale)> draw;
};

bool save(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    if (!writer.write(image)) {
        std::fprintf(stderr, "lir_artwork: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// A picture of another size would misalign the table, and one with an alpha
// channel would let the window's background through.
bool check(const QImage& image, QSize size, const QString& file) {
    if (image.size() != size || image.hasAlphaChannel()) {
        std::fprintf(stderr, "lir_artwork: %s came out %dx%d%s\n", qPrintable(file), image.width(),
                     image.height(), image.hasAlphaChannel() ? " with transparency" : "");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lir_artwork <output folder> [icon size]...\n");
        return 2;
    }
    QList<int> iconSizes;
    for (int i = 2; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || size < 16 || size > 1024) {
            std::fprintf(stderr, "lir_artwork: icon size %s is not a number from 16 to 1024\n",
                         argv[i]);
            return 2;
        }
        iconSizes.append(size);
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("hicolor"))) {
        std::fprintf(stderr, "lir_artwork: cannot create %s/hicolor\n", argv[1]);
        return 1;
    }

    try {
        const std::array felts{Pictures::felt(1), Pictures::felt(2)};
        const auto feltAt = [&felts](int scale) -> const QImage& { return felts.at(scale - 1); };
        const Picture pictures[] = {
            {"table", {800, 516}, [&](int s) { return Pictures::table(feltAt(s), s); }},
            {"bonus", {42, 15}, [&](int s) { return Pictures::bonusTag(feltAt(s), s); }},
            {"fold", {46, 17}, [](int s) { return Pictures::foldTag(s); }},
            {"win_yellow",
             {45, 17},
             [](int s) { return Pictures::winTag(Pictures::winYellow, s); }},
            {"win_orange",
             {45, 17},
             [](int s) { return Pictures::winTag(Pictures::winOrange, s); }},
            {"win_red", {45, 17}, [](int s) { return Pictures::winTag(Pictures::winRed, s); }},
            {"nothing_banner", {329, 56}, [](int s) { return Pictures::nothingBanner(s); }},
            {"icon", {48, 48}, [](int s) { return Pictures::icon(48 * s); }},
            {"icon_about", {48, 48}, [](int s) { return Pictures::aboutIcon(s); }},
            {"about_logo", {181, 195}, [](int s) { return Pictures::aboutLogo(s); }},
        };
        for (const Picture& picture : pictures) {
            for (const int scale : {1, 2}) {
                // "@2x" is the suffix Qt itself looks for beside a picture.
                const QString file =
                    QString::fromLatin1(picture.name) +
                    (scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png"));
                const QImage image = picture.draw(scale);
                if (!check(image, picture.size * scale, file) || !save(image, out.filePath(file))) {
                    return 1;
                }
            }
        }
        for (const int size : iconSizes) {
            const QString file = QStringLiteral("hicolor/icon_%1.png").arg(size);
            const QImage image = Pictures::icon(size);
            if (!check(image, QSize(size, size), file) || !save(image, out.filePath(file))) {
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lir_artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
