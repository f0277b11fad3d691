#pragma once

#include "cDecodedPicture.h"
#include "cards/Deck.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <stdexcept>
#include <vector>

class cPictureDecoder;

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
// Taken from `decoder` when one is given (it may have decoded it already).
QPixmap loadCardPicture(const QString& cardsFolder, const QString& fileName,
                        qreal devicePixelRatio = 1.0, cPictureDecoder* decoder = nullptr);

// The card faces, loaded once and handed out by card index.
class cCardManager {
public:
    explicit cCardManager(QString cardsFolder, qreal devicePixelRatio = 1.0);

    // The paths init() reads for `deck` from `cardsFolder`, in the order it
    // reads them: what a cPictureDecoder should start on ahead of it.
    static QStringList facePaths(const QString& cardsFolder, const Deck& deck);

    // Loads face k from "<toString of deck[k]>.gif", each one decoded in full,
    // so that every face is known to be good. Stops at the first failure,
    // keeping the faces loaded before it, and throws. Faces are taken from
    // `decoder` when one is given.
    void init(const Deck& deck, cPictureDecoder* decoder = nullptr);
    // Accepts exactly 0..51; anything else is an internal error.
    QPixmap getImage(qint16 index) const;

    // The result banner for a hand name, read from disk on every call.
    // A null pixmap when the file is missing or unreadable.
    QPixmap loadResultPicture(const QString& handName) const;

private:
    QString m_cardsFolder;
    qreal m_devicePixelRatio;
    // A face waits as its file (a few kilobytes, where its pixels would take
    // fifty) and is decoded when shown; the faces shown last are kept decoded,
    // so a hand's cards are decoded once however often the table repaints.
    std::array<cDecodedPicture, kDeckSize> m_faces;
    mutable std::vector<std::pair<qint16, QPixmap>> m_recent; // most recent first
};
