#include "PictureLoader.h"

#include <QImage>
#include <QImageReader>

QString twiceSizePath(const QString& path) {
    // Only a dot in the file name starts its extension, never one in a folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash + 1 ? path.left(dot) : path;
    return base + QStringLiteral("@2x.png");
}

QPixmap loadPicture(const QString& path, qreal devicePixelRatio) {
    QImage picture;
    if (!QImageReader(path).read(&picture))
        return {};
    if (devicePixelRatio > 1.0) {
        QImageReader reader(twiceSizePath(path));
        QImage twice;
        // The size comes from the file's header, so a sibling of the wrong size
        // is turned down before it is decoded.
        if (reader.size() == picture.size() * 2 && reader.read(&twice)) {
            twice.setDevicePixelRatio(2.0);
            return QPixmap::fromImage(std::move(twice));
        }
    }
    return QPixmap::fromImage(std::move(picture));
}
