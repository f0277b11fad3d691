/*
 * Loads the pictures for a table. init() decodes the back and every face of a deck once. It keeps
 * each face only as its file's bytes, or with no bytes so that it is drawn. getImage() decodes
 * faces on demand and keeps the last few in a most-recent-first cache. A cPictureDecoder can hand
 * over pictures already decoded on worker threads, both in init() and, through twiceSizePaths()
 * and takeTwiceSize(), for the double-size set. After setTwiceSize() switches a ratio-1 screen to
 * that set, faces and back are decoded at ratio 2 on first use and kept in m_twiceFaces and
 * m_twiceBack.
 */
#include "cCardManager.h"

#include "DrawnCard.h"
#include "PictureLoader.h"
#include "cPictureDecoder.h"

#include <QDir>
#include <algorithm>
#include <utility>

namespace {
// Two hands' worth: the cards on the table and the ones just dealt away.
constexpr std::size_t kRecentFaces = 2 * kHandSize;
const QString kBackFileName = QStringLiteral("back.gif");

// The same name is built for reading a face and for reporting it missing, so the message names the
// exact file init() tried.
QString faceFileName(const cCard& card) {
    return card.toString() + QStringLiteral(".gif");
}

// With a decoder, take() hands over the worker's result or decodes it on the spot; without one,
// the picture is decoded here at `ratio`.
cDecodedPicture decode(const QString& path, qreal ratio, cPictureDecoder* decoder) {
    return decoder ? decoder->take(path) : decodePicture(path, ratio);
}
} // namespace

cPictureError::cPictureError(QString fileName, QString folder)
    : std::runtime_error(("picture not loaded: " + fileName).toStdString()),
      m_fileName(std::move(fileName)), m_folder(std::move(folder)) {}

// The folder is shown as an absolute path, so a relative cards folder still tells the player where
// to look; the second sentence appears only when folders were tried.
QString cPictureError::message(const QStringList& assetFoldersTried) const {
    QString text = QStringLiteral("The picture \"%1\" is missing or cannot be read.\n"
                                  "It was looked for in the folder \"%2\".")
                       .arg(m_fileName, QDir(m_folder).absolutePath());
    if (!assetFoldersTried.isEmpty()) {
        QStringList quoted;
        for (const QString& folder : assetFoldersTried)
            quoted << QLatin1Char('"') + QDir(folder).absolutePath() + QLatin1Char('"');
        text += QStringLiteral("\nNone of these folders holds a Cards folder: %1.")
                    .arg(quoted.join(QStringLiteral(", ")));
    }
    return text;
}

cCardManager::cCardManager(QString cardsFolder, qreal devicePixelRatio)
    : m_cardsFolder(std::move(cardsFolder)), m_devicePixelRatio(devicePixelRatio) {}

QStringList cCardManager::picturePaths(const QString& cardsFolder, const Deck& deck) {
    // Index 0 is the back and face k sits at k + 1; init(), decodedFace() and the double-size
    // methods all rely on that offset.
    QStringList paths{QDir(cardsFolder).filePath(kBackFileName)};
    for (const cCard& card : deck)
        paths.append(QDir(cardsFolder).filePath(faceFileName(card)));
    return paths;
}

std::optional<cPictureError> cCardManager::init(const Deck& deck, cPictureDecoder* decoder) {
    // Cached and double-size pictures belong to the deck loaded before, so they are dropped first.
    m_recent.clear();
    m_twiceFaces = {};
    m_twiceBack = QPixmap();
    std::optional<cPictureError> firstMissing;
    m_paths = picturePaths(m_cardsFolder, deck);
    const QStringList& paths = m_paths;
    cDecodedPicture back = decode(paths[0], m_devicePixelRatio, decoder);
    m_back = QPixmap::fromImage(std::move(back.image));
    // A back that cannot be read is reported ahead of any face and replaced by the drawn back, so
    // the table still shows one.
    if (m_back.isNull()) {
        firstMissing.emplace(kBackFileName, m_cardsFolder);
        m_back = drawnCard(kDrawnBack, m_devicePixelRatio);
    }
    // The loop reads kDeckSize faces, so `deck` must hold at least that many cards. Only the first
    // missing face is reported; every missing one is kept with empty bytes, which makes
    // decodedFace() draw it.
    for (int k = 0; k < kDeckSize; ++k) {
        cDecodedPicture face = decode(paths[k + 1], m_devicePixelRatio, decoder);
        if (face.image.isNull() && !firstMissing)
            firstMissing.emplace(faceFileName(deck[k]), m_cardsFolder);
        face.image = QImage(); // decoded again from its bytes when shown
        m_faces[k] = std::move(face);
    }
    return firstMissing;
}

QPixmap cCardManager::getImage(qint16 index) const {
    if (index < 0 || index >= kDeckSize)
        throw std::out_of_range("card index outside 0..51: " + std::to_string(index));
    // m_recent is a move-to-front cache. A hit is rotated to the front, so [5, 9, 2] asked for 2
    // becomes [2, 5, 9]. A miss is decoded and inserted at the front, and the last entry is
    // dropped once more than kRecentFaces are held.
    const auto recent = std::find_if(m_recent.begin(), m_recent.end(),
                                     [index](const auto& entry) { return entry.first == index; });
    if (recent != m_recent.end()) {
        std::rotate(m_recent.begin(), recent, recent + 1);
        return m_recent.front().second;
    }
    QPixmap face = decodedFace(index);
    m_recent.insert(m_recent.begin(), {index, face});
    if (m_recent.size() > kRecentFaces)
        m_recent.pop_back();
    return face;
}

QPixmap cCardManager::decodedFace(qint16 index) const {
    const cDecodedPicture& face = m_faces[index];
    // Empty bytes mean init() found no readable picture, so the card is drawn, at ratio 2 while
    // the double-size set is in use.
    if (face.bytes.isEmpty())
        return drawnCard(index, readsTwice() ? 2.0 : m_devicePixelRatio);
    if (!readsTwice())
        return QPixmap::fromImage(face.decodeAgain());
    // A double-size face is read from disk only the first time it is asked for here, unless
    // takeTwiceSize() has already stored it.
    std::optional<cDecodedPicture>& twice = m_twiceFaces[index];
    if (!twice)
        twice = twiceFace(index, decodePicture(m_paths.value(index + 1), 2.0));
    // Decoded just now: shown as it is, and kept as its file from then on.
    if (!twice->image.isNull())
        return QPixmap::fromImage(std::exchange(twice->image, QImage()));
    return QPixmap::fromImage(twice->decodeAgain());
}

cDecodedPicture cCardManager::twiceFace(qint16 index, cDecodedPicture decoded) const {
    if (decoded.bytes.isEmpty())
        return m_faces[index]; // gone from the disk since: the picture the table started with
    return decoded;
}

QStringList cCardManager::twiceSizePaths() const {
    // Before init() there are no paths, and on a screen above 1 the set loaded is already double
    // size, so nothing is listed.
    if (m_devicePixelRatio > 1.0 || m_paths.isEmpty())
        return {};
    QStringList paths;
    if (m_twiceBack.isNull())
        paths << m_paths.value(0);
    // Only faces in m_recent are listed, most recent first. A face is skipped if it is already
    // held at double size, or if it is drawn, since a drawn face has no file to read.
    for (const auto& [index, face] : m_recent)
        if (!m_twiceFaces[index] && !m_faces[index].bytes.isEmpty())
            paths << m_paths.value(index + 1);
    return paths;
}

void cCardManager::takeTwiceSize(cPictureDecoder& decoder) {
    if (m_paths.isEmpty())
        return;
    // Only finished pictures are taken, so this never waits on a worker; anything still running is
    // read later by getBack() or decodedFace().
    if (m_twiceBack.isNull() && decoder.finished(m_paths.value(0))) {
        const QImage back = decoder.take(m_paths.value(0)).image;
        m_twiceBack = back.isNull() ? m_back : QPixmap::fromImage(back);
    }
    for (qint16 index = 0; index < kDeckSize; ++index)
        if (!m_twiceFaces[index] && decoder.finished(m_paths.value(index + 1)))
            m_twiceFaces[index] = twiceFace(index, decoder.take(m_paths.value(index + 1)));
}

QPixmap cCardManager::getBack() const {
    if (!readsTwice())
        return m_back;
    // Decoded at most once. From then on the same pixmap is returned, or m_back where the
    // double-size back is unreadable.
    if (m_twiceBack.isNull()) {
        const QImage back = decodePicture(m_paths.value(0), 2.0).image;
        m_twiceBack = back.isNull() ? m_back : QPixmap::fromImage(back);
    }
    return m_twiceBack;
}

bool cCardManager::setTwiceSize(bool twice) {
    // Only a change in readsTwice() counts. On a screen above 1 it stays false, so the call
    // changes nothing the table sees and returns false.
    const bool before = readsTwice();
    m_twice = twice;
    if (readsTwice() == before)
        return false;
    m_recent.clear(); // decoded for the other set
    return true;
}

QPixmap cCardManager::loadResultPicture(const QString& handName) const {
    // Read at ratio 2 while the double-size set is in use, so the banner matches the cards.
    return loadPicture(QDir(m_cardsFolder).filePath(handName + QStringLiteral(".gif")),
                       readsTwice() ? 2.0 : m_devicePixelRatio);
}
