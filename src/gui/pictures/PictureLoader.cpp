#include "PictureLoader.h"

#include "files/RegularFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

QString twiceSizePath(const QString& path) {
    // Only a dot in the file name starts its extension, never one in a folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash + 1 ? path.left(dot) : path;
    return base + QStringLiteral("@2x.png");
}

namespace {
// The largest picture the game ships is the table at double size, about
// 1.5 MB; anything far beyond that is not one of ours.
constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

// Reads the file first, as a regular file of a sane size (a FIFO in place of
// a card would otherwise hold the table's start-up forever), then decodes it.
class cPictureFile {
public:
    explicit cPictureFile(const QString& path) {
        if (std::optional<QByteArray> bytes = readRegularFile(path, kMaxPictureBytes))
            m_bytes = std::move(*bytes);
        m_buffer.setData(m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
    }
    QImageReader& reader() { return m_reader; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QImageReader m_reader;
};
} // namespace

QPixmap loadPicture(const QString& path, qreal devicePixelRatio) {
    QImage picture;
    if (!cPictureFile(path).reader().read(&picture))
        return {};
    if (devicePixelRatio > 1.0) {
        cPictureFile sibling(twiceSizePath(path));
        QImage twice;
        // The size comes from the file's header, so a sibling of the wrong size
        // is turned down before it is decoded.
        if (sibling.reader().size() == picture.size() * 2 && sibling.reader().read(&twice)) {
            twice.setDevicePixelRatio(2.0);
            return QPixmap::fromImage(std::move(twice));
        }
    }
    return QPixmap::fromImage(std::move(picture));
}
