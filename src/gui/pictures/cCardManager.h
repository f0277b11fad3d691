#pragma once

#include "cDecodedPicture.h"
#include "cards/Deck.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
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
    // When no folder of `assetFoldersTried` held a Cards folder, the message
    // names them all, so the player sees where the game looked.
    QString message(const QStringList& assetFoldersTried = {}) const;

private:
    QString m_fileName;
    QString m_folder;
};

// The card back and faces, loaded once and handed out by card index.
class cCardManager {
public:
    explicit cCardManager(QString cardsFolder, qreal devicePixelRatio = 1.0);

    // The paths init() reads for `deck` from `cardsFolder`, in the order it
    // reads them (the back first): what a cPictureDecoder should start on
    // ahead of it.
    static QStringList picturePaths(const QString& cardsFolder, const Deck& deck);

    // Loads the back from "back.gif" and face k from "<toString of
    // deck[k]>.gif" (for a screen of the device pixel ratio given, so the
    // double-size siblings above 1), each one decoded in full so that it is
    // known to be good. A picture that is missing or unreadable is drawn
    // instead (drawnCard()), so that every card dealt still shows what it
    // is; the first such picture is returned, to tell the player. Pictures
    // are taken from `decoder` when one is given.
    std::optional<cPictureError> init(const Deck& deck, cPictureDecoder* decoder = nullptr);
    // The face of card `index`, drawn when it was not loaded. Accepts
    // exactly 0..51; anything else is an internal error.
    QPixmap getImage(qint16 index) const;
    // The back, drawn when it was not loaded.
    QPixmap getBack() const;

    // The result banner for a hand name, read from disk on every call.
    // A null pixmap when the file is missing or unreadable.
    QPixmap loadResultPicture(const QString& handName) const;

    // A table shown larger than designed on a screen of ratio 1 asks for the
    // double-size set, so its cards stay sharp: from then on every picture
    // comes from its "@2x.png" sibling, each face read from disk the first
    // time it is shown and then kept as its file, so a player who never
    // zooms never holds that set. Where a sibling is missing or unsound, the
    // picture stays the one init() loaded. A manager loaded for a screen
    // above 1 has the double-size set already. True when the pictures
    // handed out change.
    bool setTwiceSize(bool twice);
    // The double-size pictures the table shows first once it switches (the
    // back and the faces shown last), for a worker to decode ahead of the
    // switch; empty on a screen above 1.
    QStringList twiceSizePaths() const;
    // Keeps every picture of the double-size set that `decoder` has decoded
    // (at double size) and this manager does not hold yet.
    void takeTwiceSize(cPictureDecoder& decoder);

private:
    // Whether pictures now come from the double-size set read on demand.
    bool readsTwice() const { return m_twice && m_devicePixelRatio <= 1.0; }
    QPixmap decodedFace(qint16 index) const;
    // Face `index` of the double-size set as `decoded` gives it, or the
    // picture the table started with where that sibling is gone.
    cDecodedPicture twiceFace(qint16 index, cDecodedPicture decoded) const;

    QString m_cardsFolder;
    qreal m_devicePixelRatio;
    QStringList m_paths; // as picturePaths() gave them to init()
    QPixmap m_back;
    // A face waits as its file (a few kilobytes, where its pixels would take
    // fifty) and is decoded when shown; the faces shown last are kept decoded,
    // so a hand's cards are decoded once however often the table repaints.
    // A face without bytes was not loaded and is drawn.
    std::array<cDecodedPicture, kDeckSize> m_faces;
    mutable std::vector<std::pair<qint16, QPixmap>> m_recent; // most recent first
    bool m_twice = false;
    // The double-size set, each as it was first asked for: the face's
    // decoded file (the 1x one where its sibling is not sound), and the back.
    mutable std::array<std::optional<cDecodedPicture>, kDeckSize> m_twiceFaces;
    mutable QPixmap m_twiceBack;
};
