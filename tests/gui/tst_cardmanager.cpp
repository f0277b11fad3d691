/*
 * Tests how cCardManager loads the card back and the fifty-two faces from a Cards folder that
 * writeCardsFixture lays out. Where a file is missing or unreadable, the manager falls back to
 * drawnCard pictures, and cPictureError reports the first failure. The fixture deck is built once
 * in initTestCase and handed to every init call. Each test makes its own temporary folder, so
 * damaging a file in one test never reaches another.
 */
#include "GuiTestSupport.h"
#include "cards/Deck.h"
#include "pictures/DrawnCard.h"
#include "pictures/cCardManager.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>

class tst_CardManager : public QObject {
    Q_OBJECT
    Deck m_deck;

    // A picture is identified by the colour of its top-left pixel, which is compared with
    // kBackColour for the back or faceColour(index) for a face.
    static QRgb colourOf(const QPixmap& picture) { return picture.toImage().pixel(0, 0); }

private slots:
    // Built once for the whole run; every init call below is given this same deck.
    void initTestCase() { buildDeck(m_deck); }

    void facesAreStoredUnderTheirCardIndex() {
        QTemporaryDir dir;
        writeCardsFixture(dir.path(), {QStringLiteral("Two Pair")});
        cCardManager manager(dir.filePath(QStringLiteral("Cards")));
        // init returns an empty optional when every picture loaded, so the negation asserts that
        // loading succeeded.
        QVERIFY(!manager.init(m_deck));
        QCOMPARE(colourOf(manager.getBack()), kBackColour);
        // The file names in the trailing comments show the index mapping: index / 13 picks the
        // suit (0 spades, 1 hearts, 3 clubs) and index % 13 + 1 the rank. For example, 22 = 1·13 +
        // 9 is the ten of hearts.
        QCOMPARE(colourOf(manager.getImage(0)), faceColour(0));   // 1s.gif
        QCOMPARE(colourOf(manager.getImage(51)), faceColour(51)); // 13c.gif
        QCOMPARE(colourOf(manager.getImage(22)), faceColour(22)); // 10h.gif
    }

    void getImageAcceptsExactlyTheDeck_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("minus one") << -1;
        QTest::newRow("52") << 52;
        QTest::newRow("far out") << 32767;
    }
    // The manager is never initialised here, yet getImage still throws std::out_of_range for -1,
    // for 52 and for 32767, the largest qint16, so the index check comes before any picture is
    // needed.
    void getImageAcceptsExactlyTheDeck() {
        QFETCH(int, index);
        cCardManager manager(QStringLiteral("nowhere"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, manager.getImage(qint16(index)));
    }

    // A picture that cannot be loaded is drawn, the others still come from
    // their files, and the first one that failed is named.
    void aPictureThatCannotBeLoadedIsDrawn_data() {
        QTest::addColumn<QString>("file"); // in Cards/, "" for the folder itself
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        // named is the file the error must report. When the whole folder is gone it is back.gif,
        // so the back is tried before any face and only the first failure is kept.
        QTest::newRow("face missing") << "5h.gif"
                                      << "remove"
                                      << "5h.gif";
        QTest::newRow("face damaged") << "5h.gif"
                                      << "cut short"
                                      << "5h.gif";
        QTest::newRow("face empty") << "5h.gif"
                                    << "empty"
                                    << "5h.gif";
        QTest::newRow("back missing") << "back.gif"
                                      << "remove"
                                      << "back.gif";
        QTest::newRow("back damaged") << "back.gif"
                                      << "cut short"
                                      << "back.gif";
        QTest::newRow("no Cards folder") << ""
                                         << "remove"
                                         << "back.gif";
    }
    void aPictureThatCannotBeLoadedIsDrawn() {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(QString, named);
        QTemporaryDir dir;
        writeCardsFixture(dir.path(), {});
        const QString cards = dir.filePath(QStringLiteral("Cards"));
        const QString path = QDir(cards).filePath(file);
        // Exactly one kind of damage is applied: the whole folder is removed, one file is removed,
        // or one file is truncated to 0 bytes ("empty") or 10 bytes ("cut short"), which leaves a
        // file that exists but must fail to load.
        if (file.isEmpty())
            QVERIFY(QDir(cards).removeRecursively());
        else if (damage == QLatin1String("remove"))
            QVERIFY(QFile::remove(path));
        else
            QVERIFY(QFile::resize(path, damage == QLatin1String("empty") ? 0 : 10));

        cCardManager manager(cards);
        const std::optional<cPictureError> error = manager.init(m_deck);
        QVERIFY(error);
        QCOMPARE(error->fileName(), named);
        // The message has to quote the file name in double quotes, as the exact text checked in
        // messageNamesTheFoldersTried does.
        QVERIFY(error->message().contains(QLatin1Char('"') + named + QLatin1Char('"')));

        const bool noFolder = file.isEmpty();
        // A picture counts as drawn when its image equals drawnCard's picture for the same index
        // at ratio 1.0.
        const auto shows = [](const QPixmap& picture, qint16 index) {
            return picture.toImage() == drawnCard(index, 1.0).toImage();
        };
        // Index 17 is 13 + 4, the five of hearts, so its face is drawn only when 5h.gif was
        // damaged or the folder is gone; damaging back.gif leaves it loaded from its file.
        QVERIFY(shows(manager.getImage(17), 17) == (noFolder || file == QLatin1String("5h.gif")));
        QVERIFY(shows(manager.getBack(), kDrawnBack) == (noFolder || named == "back.gif"));
        // The neighbouring faces 16 and 18 still carry their file colours, so one failure does not
        // stop the remaining pictures from loading.
        if (!noFolder) { // the pictures that are there are still loaded, after the failure too
            QCOMPARE(colourOf(manager.getImage(16)), faceColour(16));
            QCOMPARE(colourOf(manager.getImage(18)), faceColour(18));
        } else {
            // With no folder at all, the first and the last face are drawn as well.
            QVERIFY(shows(manager.getImage(0), 0) && shows(manager.getImage(51), 51));
        }
    }

    // Every card drawn, and the back, at the size of a card's place, with
    // at least as many pixels as the screen's ratio asks, and each one
    // different from every other.
    void drawnCardsFitTheirPlaceAndDiffer_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("1.5x") << 1.5;
        QTest::newRow("2x") << 2.0;
    }
    void drawnCardsFitTheirPlaceAndDiffer() {
        QFETCH(qreal, ratio);
        QList<QImage> drawn;
        // The loop starts at the back's index and runs through the last face, so the back is also
        // compared with every face.
        for (qint16 index = kDrawnBack; index < kDeckSize; ++index) {
            const QPixmap card = drawnCard(index, ratio);
            QCOMPARE(card.deviceIndependentSize(), QSizeF(kCardSize));
            // The pixel size rounds the ratio up: at 1.5 the pixmap is twice kCardSize in each
            // dimension, while its device-independent size stays kCardSize.
            QCOMPARE(card.size(), kCardSize * std::ceil(ratio));
            const QImage image = card.toImage();
            // Each image is checked against all earlier ones, so no two drawn pictures may be
            // equal; a failure names the index.
            QVERIFY2(!drawn.contains(image), qPrintable(QString::number(index)));
            drawn << image;
        }
        // kDeckSize and -2 lie outside the drawable range and give a null pixmap rather than
        // throwing.
        QVERIFY(drawnCard(kDeckSize, ratio).isNull());
        QVERIFY(drawnCard(-2, ratio).isNull());
    }

    // Hearts and diamonds in red, spades and clubs in black, on white.
    void drawnFacesShowTheirSuitColour() {
        // Counts strongly red pixels: red above 150, with green and blue both below 80.
        const auto redPixels = [](const QImage& image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    count += qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
                }
            return count;
        };
        for (qint16 index = 0; index < kDeckSize; ++index) {
            const QImage face = drawnCard(index, 1.0).toImage();
            // Suits 1 and 2, hearts and diamonds, must show more than 100 such pixels; suits 0 and
            // 3 must show at most 100.
            const bool red = index / 13 == 1 || index / 13 == 2;
            QVERIFY2((redPixels(face) > 100) == red, qPrintable(QString::number(index)));
            // The pixel 8 rows down in the middle column must be pure white, the face's
            // background.
            QCOMPARE(face.pixel(kCardSize.width() / 2, 8), qRgb(255, 255, 255));
        }
    }

    // When no folder held a Cards folder, the message names every one the
    // game looked in; else it is the plain message.
    void messageNamesTheFoldersTried() {
        // Built directly, without a manager: the first argument is the missing file and the second
        // the folder it was looked for in.
        const cPictureError error(QStringLiteral("back.gif"), QStringLiteral("/nowhere/a/Cards"));
        const QString plain = error.message();
        QCOMPARE(plain, QStringLiteral("The picture \"back.gif\" is missing or cannot be read.\n"
                                       "It was looked for in the folder \"/nowhere/a/Cards\"."));
        const QString named =
            error.message({QStringLiteral("/nowhere/a"), QStringLiteral("/b/run")});
        // Given folders, the message starts with the whole plain message and a line break, then
        // lists each folder in quotes, separated by a comma and a space.
        QVERIFY2(named.startsWith(plain + QLatin1Char('\n')), qPrintable(named));
        QVERIFY2(named.contains(QStringLiteral("\"/nowhere/a\", \"/b/run\"")), qPrintable(named));
    }

    void resultBannerIsReadFromDiskEachTime() {
        QTemporaryDir dir;
        writeCardsFixture(dir.path(), {QStringLiteral("Two Pair")});
        cCardManager manager(dir.filePath(QStringLiteral("Cards")));
        // A non-null picture shows that the fixture wrote Cards/Two Pair.gif and that the lookup
        // finds it under the name given.
        QVERIFY(!manager.loadResultPicture(QStringLiteral("Two Pair")).isNull());
        QFile::remove(dir.filePath(QStringLiteral("Cards/Two Pair.gif")));
        QVERIFY(manager.loadResultPicture(QStringLiteral("Two Pair")).isNull()); // not cached
        QVERIFY(manager.loadResultPicture(QStringLiteral("two pair")).isNull());
    }
};

QTEST_MAIN(tst_CardManager)
#include "tst_cardmanager.moc"
