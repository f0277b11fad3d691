#include "GuiTestSupport.h"
#include "pictures/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QRgb kOneTimes = 0xFF204080;
constexpr QRgb kTwice = 0xFFC08020;

// A picture that starts with `colour`, and a pattern after it so that its image
// data is long enough to be cut in the middle.
QByteArray png(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 59 % 256, (x * y) % 256));
    image.setPixel(0, 0, colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file that keeps its header, so its size looks right, and half its image data.
QByteArray truncated(const QByteArray& picture) {
    return picture.left(picture.size() / 2);
}

} // namespace

class tst_PictureLoader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        QFile file(path);
        if (!bytes.isNull() && (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0))
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() {
        // Qt tags "@2x" files on its own unless told not to; told so, the
        // ratio checked below is the one the loader sets.
        qputenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING", "1");
    }

    void init() {
        QVERIFY(m_dir.isValid());
        // A missing or broken sibling must pass without a word to the player.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void siblingNameKeepsTheFolderAndEndsInAt2xPng_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sibling");
        QTest::newRow("card") << "Cards/12h.gif"
                              << "Cards/12h@2x.png";
        QTest::newRow("banner with spaces") << "Cards/Royal Flush.gif"
                                            << "Cards/Royal Flush@2x.png";
        QTest::newRow("resource") << ":/artwork/table.png"
                                  << ":/artwork/table@2x.png";
        QTest::newRow("dot in a folder") << "/opt/game.d/Cards/back.gif"
                                         << "/opt/game.d/Cards/back@2x.png";
        QTest::newRow("no extension") << "/opt/game.d/back"
                                      << "/opt/game.d/back@2x.png";
    }
    void siblingNameKeepsTheFolderAndEndsInAt2xPng() {
        QFETCH(QString, path);
        QFETCH(QString, sibling);
        QCOMPARE(twiceSizePath(path), sibling);
    }

    void choosesBetweenThePictureAndItsSibling_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("oneTimes");
        QTest::addColumn<QByteArray>("sibling"); // null: no sibling file
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("twiceExpected");

        const QByteArray picture = png({30, 20}, kOneTimes);
        const QByteArray good = png({60, 40}, kTwice);
        QTest::newRow("200 %") << "a.png" << picture << good << 2.0 << true;
        QTest::newRow("150 %") << "a.png" << picture << good << 1.5 << true;
        QTest::newRow("GIF beside its PNG sibling")
            << "a.gif" << tinyGif(kOneTimes) << png({2, 2}, kTwice) << 2.0 << true;
        QTest::newRow("100 %") << "a.png" << picture << good << 1.0 << false;
        QTest::newRow("no sibling") << "a.png" << picture << QByteArray() << 2.0 << false;
        QTest::newRow("sibling 1x") << "a.png" << picture << png({30, 20}, kTwice) << 2.0 << false;
        QTest::newRow("sibling 3x") << "a.png" << picture << png({90, 60}, kTwice) << 2.0 << false;
        QTest::newRow("sibling one row short")
            << "a.png" << picture << png({60, 39}, kTwice) << 2.0 << false;
        QTest::newRow("sibling not a picture")
            << "a.png" << picture << QByteArray("not a picture") << 2.0 << false;
        QTest::newRow("sibling cut short") << "a.png" << picture << truncated(good) << 2.0 << false;
    }
    void choosesBetweenThePictureAndItsSibling() {
        QFETCH(QString, name);
        QFETCH(QByteArray, oneTimes);
        QFETCH(QByteArray, sibling);
        QFETCH(double, ratio);
        QFETCH(bool, twiceExpected);

        const QString path = write(name, oneTimes);
        write(QFileInfo(twiceSizePath(path)).fileName(), sibling);
        const QSize size = QImage::fromData(oneTimes).size();

        const QPixmap loaded = loadPicture(path, ratio);
        QVERIFY(!loaded.isNull());
        // Either way the picture takes the same place on screen.
        QCOMPARE(loaded.deviceIndependentSize(), QSizeF(size));
        QCOMPARE(loaded.devicePixelRatio(), twiceExpected ? 2.0 : 1.0);
        QCOMPARE(loaded.size(), twiceExpected ? size * 2 : size);
        QCOMPARE(loaded.toImage().pixel(0, 0), twiceExpected ? kTwice : kOneTimes);
    }

    // A face is kept as the bytes it was decoded from and decoded again when
    // shown: that must give the very picture the first decoding gave.
    void decodingTheKeptBytesAgainGivesTheSamePicture_data() {
        choosesBetweenThePictureAndItsSibling_data();
    }
    void decodingTheKeptBytesAgainGivesTheSamePicture() {
        QFETCH(QString, name);
        QFETCH(QByteArray, oneTimes);
        QFETCH(QByteArray, sibling);
        QFETCH(double, ratio);

        const QString path = write(name, oneTimes);
        write(QFileInfo(twiceSizePath(path)).fileName(), sibling);
        const cDecodedPicture first = decodePicture(path, ratio);
        QVERIFY(!first.image.isNull());
        QFile::remove(path); // the bytes alone must do
        QFile::remove(twiceSizePath(path));
        const QImage again = first.decodeAgain();
        QCOMPARE(again.devicePixelRatio(), first.image.devicePixelRatio());
        QCOMPARE(again.convertToFormat(QImage::Format_ARGB32),
                 first.image.convertToFormat(QImage::Format_ARGB32));
    }

    // Start-up gives the program's pages of its pictures back; a window
    // opened later still finds every one of them whole.
    void builtInPicturesReadTheSameAfterTheirPagesAreGivenBack() {
        if (!QFile::exists(QStringLiteral(":/artwork/table.png")))
            QSKIP("this build has no artwork built in");
        const QImage before = decodePicture(QStringLiteral(":/artwork/table.png"), 1.0).image;
        QVERIFY(!before.isNull());
        QVERIFY(releaseBuiltInPictures() > 300 * 1024);
        QCOMPARE(decodePicture(QStringLiteral(":/artwork/table.png"), 1.0).image, before);
        QVERIFY(!decodePicture(QStringLiteral(":/artwork/about_logo.png"), 2.0).image.isNull());
    }

    void missingOrBrokenPictureIsNullWhateverItsSibling_data() {
        QTest::addColumn<QByteArray>("oneTimes"); // null: no file
        QTest::addColumn<double>("ratio");
        QTest::newRow("missing, 100 %") << QByteArray() << 1.0;
        QTest::newRow("missing, 200 %") << QByteArray() << 2.0;
        QTest::newRow("not a picture, 200 %") << QByteArray("not a picture") << 2.0;
        QTest::newRow("cut short, 200 %") << truncated(png({30, 20}, kOneTimes)) << 2.0;
    }
    void missingOrBrokenPictureIsNullWhateverItsSibling() {
        QFETCH(QByteArray, oneTimes);
        QFETCH(double, ratio);
        const QString path = write(QStringLiteral("b.png"), oneTimes);
        write(QStringLiteral("b@2x.png"), png({60, 40}, kTwice));
        QVERIFY(loadPicture(path, ratio).isNull());
    }
};

QTEST_MAIN(tst_PictureLoader)
#include "tst_pictureloader.moc"
