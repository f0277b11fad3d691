#pragma once

#include "cards/Deck.h"

#include <QPixmap>
#include <QString>
#include <array>
#include <stdexcept>

// A picture that could not be loaded, naming the file and the folder it was
// looked for in so the player can be told exactly what is missing.
class cPictureError : public std::runtime_error {
public:
    cPictureError(QString fileName, QString folder);
    QString fileName() const { return m_fileName; }
    QString folder() const { return m_folder; }
    QString message() const;

private:
    QString m_fileName;
    QString m_folder;
};

// Loads a picture from cardsFolder/fileName for a screen of the given device
// pixel ratio (its double-size sibling above 1), throwing cPictureError.
QPixmap loadCardPicture(const QString& cardsFolder, const QString& fileName,
                        qreal devicePixelRatio = 1.0);

// The card faces, loaded once and handed out by card index.
class cCardManager {
public:
    explicit cCardManager(QString cardsFolder, qreal devicePixelRatio = 1.0);

    // Loads face k from "<toString of deck[k]>.gif". Stops at the first
    // failure, keeping the faces loaded before it, and throws.
    void init(const Deck& deck);
    // Accepts exactly 0..51; anything else is an internal error.
    QPixmap getImage(qint16 index) const;

    // The result banner for a hand name, read from disk on every call.
    // A null pixmap when the file is missing or unreadable.
    QPixmap loadResultPicture(const QString& handName) const;

private:
    QString m_cardsFolder;
    qreal m_devicePixelRatio;
    std::array<QPixmap, kDeckSize> m_images;
};
