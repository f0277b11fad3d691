#include "GuiTestSupport.h"
#include "cards/Deck.h"
#include "pictures/cCardManager.h"

#include <QTemporaryDir>
#include <QTest>

class tst_CardManager : public QObject {
    Q_OBJECT
    Deck m_deck;

    static QRgb colourOf(const QPixmap& picture) { return picture.toImage().pixel(0, 0); }

private slots:
    void initTestCase() { buildDeck(m_deck); }

    void facesAreStoredUnderTheirCardIndex() {
        QTemporaryDir dir;
        writeCardsFixture(dir.path(), {QStringLiteral("Two Pair")});
        cCardManager manager(dir.filePath(QStringLiteral("Cards")));
        manager.init(m_deck);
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
    void getImageAcceptsExactlyTheDeck() {
        QFETCH(int, index);
        cCardManager manager(QStringLiteral("nowhere"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, manager.getImage(qint16(index)));
    }

    void firstMissingFaceStopsLoadingAndKeepsTheEarlierOnes() {
        QTemporaryDir dir;
        writeCardsFixture(dir.path(), {});
        QFile::remove(dir.filePath(QStringLiteral("Cards/5h.gif"))); // index 17
        cCardManager manager(dir.filePath(QStringLiteral("Cards")));
        try {
            manager.init(m_deck);
            QFAIL("a missing face must stop the loading");
        } catch (const cPictureError& error) {
            QCOMPARE(error.fileName(), QStringLiteral("5h.gif"));
            QVERIFY(error.message().contains(QStringLiteral("\"5h.gif\"")));
        }
        QCOMPARE(colourOf(manager.getImage(16)), faceColour(16));
        QVERIFY(manager.getImage(17).isNull());
        QVERIFY(manager.getImage(18).isNull()); // later faces are not loaded
    }

    void unreadablePictureIsAFailureToo() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Cards"));
        QFile junk(dir.filePath(QStringLiteral("Cards/back.gif")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not a picture");
        junk.close();
        QVERIFY_THROWS_EXCEPTION(
            cPictureError, loadCardPicture(dir.filePath(QStringLiteral("Cards")), "back.gif"));
    }

    void resultBannerIsReadFromDiskEachTime() {
        QTemporaryDir dir;
        writeCardsFixture(dir.path(), {QStringLiteral("Two Pair")});
        cCardManager manager(dir.filePath(QStringLiteral("Cards")));
        QVERIFY(!manager.loadResultPicture(QStringLiteral("Two Pair")).isNull());
        QFile::remove(dir.filePath(QStringLiteral("Cards/Two Pair.gif")));
        QVERIFY(manager.loadResultPicture(QStringLiteral("Two Pair")).isNull()); // not cached
        QVERIFY(manager.loadResultPicture(QStringLiteral("two pair")).isNull());
    }
};

QTEST_MAIN(tst_CardManager)
#include "tst_cardmanager.moc"
