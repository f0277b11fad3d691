#include "cCardManager.h"

#include "PictureLoader.h"

#include <QDir>

cPictureError::cPictureError(QString fileName, QString folder)
    : std::runtime_error(("picture not loaded: " + fileName).toStdString()),
      m_fileName(std::move(fileName)), m_folder(std::move(folder)) {}

QString cPictureError::message() const {
    return QStringLiteral("The picture \"%1\" is missing or cannot be read.\n"
                          "It was looked for in the folder \"%2\".")
        .arg(m_fileName, QDir(m_folder).absolutePath());
}

QPixmap loadCardPicture(const QString& cardsFolder, const QString& fileName,
                        qreal devicePixelRatio) {
    QPixmap picture = loadPicture(QDir(cardsFolder).filePath(fileName), devicePixelRatio);
    if (picture.isNull())
        throw cPictureError(fileName, cardsFolder);
    return picture;
}

cCardManager::cCardManager(QString cardsFolder, qreal devicePixelRatio)
    : m_cardsFolder(std::move(cardsFolder)), m_devicePixelRatio(devicePixelRatio) {}

void cCardManager::init(const Deck& deck) {
    for (int k = 0; k < kDeckSize; ++k)
        m_images[k] = loadCardPicture(m_cardsFolder, deck[k].toString() + QStringLiteral(".gif"),
                                      m_devicePixelRatio);
}

QPixmap cCardManager::getImage(qint16 index) const {
    if (index < 0 || index >= kDeckSize)
        throw std::out_of_range("card index outside 0..51: " + std::to_string(index));
    return m_images[index];
}

QPixmap cCardManager::loadResultPicture(const QString& handName) const {
    return loadPicture(QDir(m_cardsFolder).filePath(handName + QStringLiteral(".gif")),
                       m_devicePixelRatio);
}
