// Checks the Cards/ folder the build makes: the game loads these pictures by
// name at run time, so a missing, misnamed or unreadable file only shows up
// when that card is dealt.

#include "cards/HandNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QtTest>

#ifndef LIR_CARDS_DIR
#error "LIR_CARDS_DIR must name the generated Cards folder"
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
};

void TestCardsFolder::holdsExactlyTheExpectedFiles() {
    QStringList expected;
    for (const Expected& file : expectedFiles())
        expected.append(file.fileName);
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

QTEST_GUILESS_MAIN(TestCardsFolder)
#include "tst_cards_folder.moc"
