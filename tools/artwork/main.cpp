// Draws the table artwork into the folder given on the command line. Run at
// build time; the pictures are then compiled into the game as resources.

#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

struct Picture {
    const char* file;
    QSize size;
    std::function<QImage()> draw;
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

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lir_artwork <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "lir_artwork: cannot create %s\n", argv[1]);
        return 1;
    }

    try {
        const QImage felt = Pictures::felt();
        const Picture pictures[] = {
            {"table.png", {800, 516}, [&] { return Pictures::table(felt); }},
            {"bonus.png", {42, 15}, [&] { return Pictures::bonusTag(felt); }},
            {"fold.png", {46, 17}, [] { return Pictures::foldTag(); }},
            {"win_yellow.png", {45, 17}, [] { return Pictures::winTag(Pictures::winYellow); }},
            {"win_orange.png", {45, 17}, [] { return Pictures::winTag(Pictures::winOrange); }},
            {"win_red.png", {45, 17}, [] { return Pictures::winTag(Pictures::winRed); }},
            {"nothing_banner.png", {329, 56}, [] { return Pictures::nothingBanner(); }},
            {"icon.png", {48, 48}, [] { return Pictures::icon(); }},
            {"icon_about.png", {48, 48}, [] { return Pictures::aboutIcon(); }},
            {"about_logo.png", {181, 195}, [] { return Pictures::aboutLogo(); }},
        };
        for (const Picture& picture : pictures) {
            const QImage image = picture.draw();
            // The window places every picture unscaled at fixed positions,
            // so a picture of another size would misalign the table.
            if (image.size() != picture.size || image.hasAlphaChannel()) {
                std::fprintf(stderr, "lir_artwork: %s came out %dx%d%s\n", picture.file,
                             image.width(), image.height(),
                             image.hasAlphaChannel() ? " with transparency" : "");
                return 1;
            }
            if (!save(image, out.filePath(QString::fromLatin1(picture.file)))) {
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lir_artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
