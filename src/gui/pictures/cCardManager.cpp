#include "cCardManager.h"

#include <QDir>
#include <QImageReader>

cPictureError::cPictureError(QString fileName, QString folder)
    : std::runtime_error(("picture not loaded: " + fileName).toStdString()),
      m_fileName(std::move(fileName)), m_folder(std::move(folder)) {}

QString cPictureError::message() const {
    return QStringLiteral("The picture \"%1\" is missing or cannot be read.\n"
                          "It was looked for in the folder \"%2\".")
        .arg(m_fileName, QDir(m_folder).absolutePath());
}

QPixmap loadCardPicture(const QString& cardsFolder, const QString& fileName) {
    QImageReader reader(QDir(cardsFolder).filePath(fileName));
    const QImage image = reader.read();
    if (image.isNull())
        throw cPictureError(fileName, cardsFolder);
    return QPixmap::fromImage(image);
}

cCardManager::cCardManager(QString cardsFolder) : m_cardsFolder(std::move(cardsFolder)) {}

void cCardManager::init(const Deck& deck) {
    for (int k = 0; k < kDeckSize; ++k)
        m_images[k] = loadCardPicture(m_cardsFolder, deck[k].toString() + QStringLiteral(".gif"));
}

QPixmap cCardManager::getImage(qint16 index) const {
    if (index < 0 || index >= kDeckSize)
        throw std::out_of_range("card index outside 0..51: " + std::to_string(index));
    return m_images[index];
}

QPixmap cCardManager::loadResultPicture(const QString& handName) const {
    QImageReader reader(QDir(m_cardsFolder).filePath(handName + QStringLiteral(".gif")));
    return QPixmap::fromImage(reader.read());
}
