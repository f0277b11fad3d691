// Checks the Cards/ folder the build makes: the game loads these pictures by
// name at run time, so a missing, misnamed or unreadable file only shows up
// when that card is dealt.

#include "PictureComparison.h"
#include "cards/HandNames.h"
#include "pictures/PictureLoader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QtTest>

#ifndef LIR_CARDS_DIR
#error "LIR_CARDS_DIR must name the generated Cards folder"
#endif
#ifndef LIR_CARDS_1X_DIGESTS
#error "LIR_CARDS_1X_DIGESTS must name the list of the 1x pictures' SHA-256 digests"
#endif

namespace {

enum class Kind { PipCard, CourtCard, Back, Banner };

struct Expected {
    QString fileName;
    Kind kind;
    bool redSuit;
};

constexpr QRgb TableGreen = 0xff004c07;
const QSize CardSize(93, 136);
const QSize BannerSize(329, 57);

QList<Expected> expectedFiles() {
    QList<Expected> files;
    for (const char suit : {'s', 'h', 'd', 'c'}) {
        for (int value = 1; value <= 13; ++value)
            files.append(Expected{QStringLiteral("%1%2.gif").arg(value).arg(QLatin1Char(suit)),
                                  value <= 10 ? Kind::PipCard : Kind::CourtCard,
                                  suit == 'h' || suit == 'd'});
    }
    files.append(Expected{QStringLiteral("back.gif"), Kind::Back, false});
    for (const QLatin1StringView hand : HandNames::All)
        files.append(Expected{QString(hand) + QStringLiteral(".gif"), Kind::Banner, false});
    return files;
}

QString cardsPath(const QString& fileName) {
    return QDir(QStringLiteral(LIR_CARDS_DIR)).filePath(fileName);
}

bool hasStrongRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80)
                return true;
        }
    return false;
}

} // namespace

class TestCardsFolder : public QObject {
    Q_OBJECT

private slots:
    void holdsExactlyTheExpectedFiles();
    void pictureIsAReadableGifOfTheRightSize_data();
    void pictureIsAReadableGifOfTheRightSize();
    void noTwoPicturesAreTheSame();
    void oneTimesPictureIsByteForByteThePinnedOne_data();
    void oneTimesPictureIsByteForByteThePinnedOne();
    void twiceSizeSiblingIsTheSameArtDrawnAfresh_data();
    void twiceSizeSiblingIsTheSameArtDrawnAfresh();
};

void TestCardsFolder::holdsExactlyTheExpectedFiles() {
    QStringList expected;
    for (const Expected& file : expectedFiles())
        expected << file.fileName << QFileInfo(twiceSizePath(cardsPath(file.fileName))).fileName();
    expected.sort();

    const QDir dir(QStringLiteral(LIR_CARDS_DIR));
    QVERIFY2(dir.exists(), qPrintable(dir.path()));
    QStringList actual =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    actual.sort();
    QCOMPARE(actual, expected);
}

void TestCardsFolder::pictureIsAReadableGifOfTheRightSize_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("redSuit");
    for (const Expected& file : expectedFiles())
        QTest::newRow(qPrintable(file.fileName)) << file.fileName << int(file.kind) << file.redSuit;
}

void TestCardsFolder::pictureIsAReadableGifOfTheRightSize() {
    QFETCH(QString, fileName);
    QFETCH(int, kind);
    QFETCH(bool, redSuit);

    QImageReader reader(cardsPath(fileName));
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));

    if (Kind(kind) == Kind::Banner) {
        QCOMPARE(image.size(), BannerSize);
        return;
    }
    QCOMPARE(image.size(), CardSize);
    // The rounded corners and any spare strip must be exactly the table's green,
    // or every card shows a halo on the table.
    QCOMPARE(image.pixel(0, 0), TableGreen);
    QCOMPARE(image.pixel(CardSize.width() - 1, CardSize.height() - 1), TableGreen);
    // Pip cards are drawn in their suit's colour only, so a red pip on a spade or
    // a black heart means the suits were mapped onto the wrong files.
    if (Kind(kind) == Kind::PipCard)
        QCOMPARE(hasStrongRed(image), redSuit);
}

void TestCardsFolder::noTwoPicturesAreTheSame() {
    // Catches two names mapped onto the same artwork, or a banner without its text.
    QHash<QByteArray, QString> seen;
    for (const Expected& file : expectedFiles()) {
        QImageReader reader(cardsPath(file.fileName));
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!image.isNull(), qPrintable(file.fileName));
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha256);
        QVERIFY2(!seen.contains(digest),
                 qPrintable(file.fileName + QStringLiteral(" looks like ") + seen.value(digest)));
        seen.insert(digest, file.fileName);
    }
}

void TestCardsFolder::oneTimesPictureIsByteForByteThePinnedOne_data() {
    pictureIsAReadableGifOfTheRightSize_data();
}

// The generators are deterministic, and the 1x pictures are the ones players
// and tests have always had: a change to a single byte of them has to be a
// decision, taken by refreshing the list.
void TestCardsFolder::oneTimesPictureIsByteForByteThePinnedOne() {
    QFETCH(QString, fileName);

    QFile list(QStringLiteral(LIR_CARDS_1X_DIGESTS));
    QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(list.fileName()));
    QByteArray pinned;
    while (!list.atEnd()) {
        // sha256sum's format: the digest, two spaces, the file name.
        const QByteArray line = list.readLine().chopped(1);
        if (line.mid(66) == fileName.toUtf8())
            pinned = line.left(64);
    }
    QVERIFY2(!pinned.isEmpty(), qPrintable(fileName + QStringLiteral(" is not in the list")));

    QFile picture(cardsPath(fileName));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    const QByteArray digest =
        QCryptographicHash::hash(picture.readAll(), QCryptographicHash::Sha256).toHex();
    QVERIFY2(digest == pinned,
             qPrintable(fileName + QStringLiteral(" has changed; if that is meant, refresh ") +
                        list.fileName() + QStringLiteral(" with `sha256sum *.gif` in Cards/")));
}

void TestCardsFolder::twiceSizeSiblingIsTheSameArtDrawnAfresh_data() {
    pictureIsAReadableGifOfTheRightSize_data();
}

// The sibling the game takes on a scaled screen, under the name it looks for.
void TestCardsFolder::twiceSizeSiblingIsTheSameArtDrawnAfresh() {
    QFETCH(QString, fileName);
    QFETCH(int, kind);

    const QImage once = QImage(cardsPath(fileName)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!once.isNull());
    QImageReader reader(twiceSizePath(cardsPath(fileName)));
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage twice = reader.read().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!twice.isNull(),
             qPrintable(reader.fileName() + QStringLiteral(": ") + reader.errorString()));
    QCOMPARE(twice.size(), once.size() * 2);
    if (Kind(kind) != Kind::Banner) {
        QCOMPARE(twice.pixel(0, 0), TableGreen);
        QCOMPARE(twice.pixel(twice.width() - 1, twice.height() - 1), TableGreen);
    }

    // The limits leave room either side of what the build makes. No face
    // strays from its 1x picture and the banners, whose text is hinted
    // afresh, by up to 1.4 %; the closest pair of different faces (the aces of
    // spades and clubs) strays by 0.8 %, of different banners by 6.3 %. Along
    // the edges pixel doubling scores 0 and a smooth enlargement of a face
    // about 25, while the faces rendered at double size score 35 to 50 and
    // the banners, mostly straight frame lines, 12 to 24.
    const bool banner = Kind(kind) == Kind::Banner;
    const TwiceComparison comparison = compareTwice(once, twice);
    QVERIFY2(comparison.strayShare < (banner ? 0.035 : 0.004),
             qPrintable(QStringLiteral("the 2x picture is not the same art: %1 % strays")
                            .arg(100 * comparison.strayShare)));
    QVERIFY2(comparison.edgeDetail > (banner ? 8.0 : 30.0),
             qPrintable(QStringLiteral("the 2x picture looks enlarged from the 1x one: its "
                                       "edges differ by only %1")
                            .arg(comparison.edgeDetail)));
}

QTEST_GUILESS_MAIN(TestCardsFolder)
#include "tst_cards_folder.moc"
