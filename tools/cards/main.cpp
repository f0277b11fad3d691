// Makes the game's Cards/ folder: 52 card faces and a back rendered from the
// CC0 deck's SVG files, and the ten result banners drawn here, each once as the
// GIF the game asks for and once at double size for high-density screens.
// Everything is written to a staging folder first and swapped in only when all
// of it was made, so the game never finds a half-filled Cards/.

#include "Banner.h"
#include "CardFaces.h"
#include "GifWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

namespace {

bool fail(const QString& message) {
    QTextStream(stderr) << "lir_cards: " << message << Qt::endl;
    return false;
}

// The double-size pictures are PNG: a 256-colour palette would band the
// anti-aliased edges that are the reason to have them.
bool writeTwiceSize(const QImage& picture, const QDir& staging, const QString& fileName) {
    const QString path = staging.filePath(CardArt::twiceSizeName(fileName));
    QImageWriter writer(path, "png");
    if (!writer.write(picture))
        return fail(path + QStringLiteral(": ") + writer.errorString());
    return true;
}

bool makeCards(const QString& rsvgConvert, const QDir& images, const QDir& staging) {
    QString error;
    for (const CardArt::CardFace& face : CardArt::cardFaces()) {
        const QString svg = images.filePath(face.svgPath);
        const QImage picture = CardArt::renderCard(rsvgConvert, svg, 1, &error);
        if (picture.isNull() || !CardArt::writeGif(picture, {CardArt::TableGreen},
                                                   staging.filePath(face.fileName), &error))
            return fail(error);
        const QImage twice = CardArt::renderCard(rsvgConvert, svg, 2, &error);
        if (twice.isNull())
            return fail(error);
        if (!writeTwiceSize(twice, staging, face.fileName))
            return false;
    }
    return true;
}

bool makeBanners(const QStringList& names, const QDir& staging) {
    QString error;
    QFont font;
    if (!CardArt::bannerFont(names, &font, &error))
        return fail(error);
    for (const QString& name : names) {
        const QString fileName = name + QStringLiteral(".gif");
        if (!CardArt::writeGif(CardArt::drawBanner(name, font), CardArt::bannerExactColours(),
                               staging.filePath(fileName), &error))
            return fail(error);
        if (!writeTwiceSize(CardArt::drawBanner(name, font, CardArt::BannerHeight, 2), staging,
                            fileName))
            return false;
    }
    return true;
}

// Replaces `target` by `staging` with renames, so the folder is either the old
// complete set or the new one.
bool swapInto(const QString& staging, const QString& target) {
    const QString old = target + QStringLiteral(".old");
    QDir(old).removeRecursively();
    QDir parent;
    if (QFileInfo::exists(target) && !parent.rename(target, old))
        return fail(QStringLiteral("cannot move %1 aside").arg(target));
    if (!parent.rename(staging, target)) {
        parent.rename(old, target);
        return fail(QStringLiteral("cannot move %1 to %2").arg(staging, target));
    }
    QDir(old).removeRecursively();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a QGuiApplication, but nothing here needs a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes the game's Cards/ folder."));
    parser.addHelpOption();
    const QCommandLineOption rsvgOption(QStringLiteral("rsvg-convert"),
                                        QStringLiteral("The rsvg-convert program."),
                                        QStringLiteral("path"), QStringLiteral("rsvg-convert"));
    const QCommandLineOption imagesOption(QStringLiteral("images"),
                                          QStringLiteral("The art package's src/images folder."),
                                          QStringLiteral("dir"));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("The Cards folder to (re)make."),
                                       QStringLiteral("dir"));
    const QCommandLineOption bannerOption(
        QStringLiteral("banner"),
        QStringLiteral("A result banner to draw, saved as <text>.gif and <text>@2x.png "
                       "(repeatable)."),
        QStringLiteral("text"));
    parser.addOptions({rsvgOption, imagesOption, outOption, bannerOption});
    parser.process(app);
    if (!parser.isSet(imagesOption) || !parser.isSet(outOption)) {
        fail(QStringLiteral("--images and --out are required"));
        return 2;
    }

    const QString target = QDir::cleanPath(QDir(parser.value(outOption)).absolutePath());
    // A sibling of the target, so the final rename stays on one file system.
    const QString stagingPath = target + QStringLiteral(".staging");
    QDir staging(stagingPath);
    staging.removeRecursively();
    if (!QDir().mkpath(stagingPath)) {
        fail(QStringLiteral("cannot create %1").arg(stagingPath));
        return 1;
    }

    const QStringList banners = parser.values(bannerOption);
    // Counting what landed in the folder also catches two outputs sharing a name.
    const qsizetype expected = 2 * (CardArt::cardFaces().size() + banners.size());
    const bool made =
        makeCards(parser.value(rsvgOption), QDir(parser.value(imagesOption)), staging) &&
        makeBanners(banners, staging);
    const qsizetype written = staging.entryList(QDir::Files | QDir::Hidden).size();
    if (made && written != expected)
        fail(QStringLiteral("made %1 files instead of %2").arg(written).arg(expected));
    if (!made || written != expected || !swapInto(stagingPath, target)) {
        staging.removeRecursively();
        return 1;
    }
    return 0;
}
