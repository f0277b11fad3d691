#include "cCardManager.h"

#include "PictureLoader.h"
#include "cPictureDecoder.h"

#include <QDir>
#include <algorithm>

namespace {
// Two hands' worth: the cards on the table and the ones just dealt away.
constexpr std::size_t kRecentFaces = 2 * kHandSize;

QString faceFileName(const cCard& card) {
    return card.toString() + QStringLiteral(".gif");
}

cDecodedPicture decode(const QString& path, qreal ratio, cPictureDecoder* decoder) {
    return decoder ? decoder->take(path) : decodePicture(path, ratio);
}
} // namespace

cPictureError::cPictureError(QString fileName, QString folder)
    : std::runtime_error(("picture not loaded: " + fileName).toStdString()),
      m_fileName(std::move(fileName)), m_folder(std::move(folder)) {}

QString cPictureError::message() const {
    return QStringLiteral("The picture \"%1\" is missing or cannot be read.\n"
                          "It was looked for in the folder \"%2\".")
        .arg(m_fileName, QDir(m_folder).absolutePath());
}

QPixmap loadCardPicture(const QString& cardsFolder, const QString& fileName, qreal devicePixelRatio,
                        cPictureDecoder* decoder) {
    cDecodedPicture picture =
        decode(QDir(cardsFolder).filePath(fileName), devicePixelRatio, decoder);
    if (picture.image.isNull())
        throw cPictureError(fileName, cardsFolder);
    return QPixmap::fromImage(std::move(picture.image));
}

cCardManager::cCardManager(QString cardsFolder, qreal devicePixelRatio)
    : m_cardsFolder(std::move(cardsFolder)), m_devicePixelRatio(devicePixelRatio) {}

QStringList cCardManager::facePaths(const QString& cardsFolder, const Deck& deck) {
    QStringList paths;
    for (const cCard& card : deck)
        paths.append(QDir(cardsFolder).filePath(faceFileName(card)));
    return paths;
}

void cCardManager::init(const Deck& deck, cPictureDecoder* decoder) {
    m_recent.clear();
    const QStringList paths = facePaths(m_cardsFolder, deck);
    for (int k = 0; k < kDeckSize; ++k) {
        cDecodedPicture face = decode(paths[k], m_devicePixelRatio, decoder);
        if (face.image.isNull())
            throw cPictureError(faceFileName(deck[k]), m_cardsFolder);
        face.image = QImage(); // known good; decoded again from its bytes when shown
        m_faces[k] = std::move(face);
    }
}

QPixmap cCardManager::getImage(qint16 index) const {
    if (index < 0 || index >= kDeckSize)
        throw std::out_of_range("card index outside 0..51: " + std::to_string(index));
    const auto recent = std::find_if(m_recent.begin(), m_recent.end(),
                                     [index](const auto& entry) { return entry.first == index; });
    if (recent != m_recent.end()) {
        std::rotate(m_recent.begin(), recent, recent + 1);
        return m_recent.front().second;
    }
    QPixmap face = QPixmap::fromImage(m_faces[index].decodeAgain());
    if (face.isNull())
        return face; // not loaded
    m_recent.insert(m_recent.begin(), {index, face});
    if (m_recent.size() > kRecentFaces)
        m_recent.pop_back();
    return face;
}

QPixmap cCardManager::loadResultPicture(const QString& handName) const {
    return loadPicture(QDir(m_cardsFolder).filePath(handName + QStringLiteral(".gif")),
                       m_devicePixelRatio);
}
