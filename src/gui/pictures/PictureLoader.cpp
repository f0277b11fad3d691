#include "PictureLoader.h"

#include "files/ProgramPages.h"
#include "files/RegularFile.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QResource>

#include <algorithm>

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

// The game's own pictures are GIF and PNG, told by their first bytes, so Qt
// need not load every image plugin it has to ask which one reads them.
// Anything else is left to Qt to recognise, whatever the file is called.
QByteArray formatOf(const QByteArray& bytes) {
    if (bytes.startsWith("GIF8"))
        return QByteArrayLiteral("gif");
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    return {};
}

// Decodes bytes already in memory.
class cPictureReader {
public:
    explicit cPictureReader(QByteArray bytes) : m_bytes(std::move(bytes)) {
        m_buffer.setData(m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        const QByteArray format = formatOf(m_bytes);
        if (!format.isEmpty()) {
            // Else Qt still asks every plugin whether it knows the format.
            m_reader.setFormat(format);
            m_reader.setAutoDetectImageFormat(false);
        }
    }
    QImageReader& reader() { return m_reader; }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QImageReader m_reader;
};

// Reads the file first, as a regular file of a sane size (a FIFO in place of
// a card would otherwise hold the table's start-up forever).
cPictureReader readerFor(const QString& path) {
    return cPictureReader(readRegularFile(path, kMaxPictureBytes).value_or(QByteArray()));
}

cDecodedPicture decoded(cPictureReader& file, QImage image, qreal ratio) {
    image.setDevicePixelRatio(ratio);
    return {std::move(image), file.bytes(), ratio};
}
} // namespace

QImage cDecodedPicture::decodeAgain() const {
    cPictureReader file(bytes);
    QImage again;
    if (bytes.isEmpty() || !file.reader().read(&again))
        return {};
    again.setDevicePixelRatio(ratio);
    return again;
}

cDecodedPicture decodePicture(const QString& path, qreal devicePixelRatio) {
    // No bytes is a missing or refused file: not even worth a reader's try.
    cPictureReader file = readerFor(path);
    QImage picture;
    if (file.bytes().isEmpty() || !file.reader().read(&picture))
        return {};
    if (devicePixelRatio > 1.0) {
        cPictureReader sibling = readerFor(twiceSizePath(path));
        QImage twice;
        // The size comes from the file's header, so a sibling of the wrong size
        // is turned down before it is decoded.
        if (!sibling.bytes().isEmpty() && sibling.reader().size() == picture.size() * 2 &&
            sibling.reader().read(&twice))
            return decoded(sibling, std::move(twice), 2.0);
    }
    return decoded(file, std::move(picture), 1.0);
}

QPixmap loadPicture(const QString& path, qreal devicePixelRatio) {
    return QPixmap::fromImage(decodePicture(path, devicePixelRatio).image);
}

qsizetype releaseBuiltInPictures() {
    // They are compiled in one after another, so one span holds them all:
    // given back at once, none of its pages is mapped in again when the
    // system maps a file in blocks larger than a page.
    const uchar* first = nullptr;
    const uchar* end = nullptr;
    QDirIterator pictures(QStringLiteral(":/artwork"), QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        const QResource picture(pictures.next());
        const uchar* data = picture.data();
        if (!data)
            continue;
        first = first ? std::min(first, data) : data;
        end = std::max(end, data + picture.size());
    }
    return first ? releaseProgramPages(first, end - first) : 0;
}
