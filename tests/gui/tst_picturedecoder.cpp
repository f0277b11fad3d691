#include "GuiTestSupport.h"
#include "pictures/PictureLoader.h"
#include "pictures/cPictureDecoder.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
constexpr int kPictures = 60;

QRgb colourOf(int i) {
    return qRgb(i * 4, 255 - i * 4, 99);
}

// A 2x2 PNG: the double-size sibling of a 1x1 GIF.
QByteArray twiceSizePng(QRgb colour) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}
} // namespace

class tst_PictureDecoder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QStringList m_paths; // every other one with a double-size sibling

    static void compareWithDecodingHere(const cDecodedPicture& taken, const QString& path,
                                        qreal ratio) {
        const cDecodedPicture here = decodePicture(path, ratio);
        QCOMPARE(taken.image, here.image);
        QCOMPARE(taken.image.devicePixelRatio(), here.image.devicePixelRatio());
        QCOMPARE(taken.bytes, here.bytes);
        QCOMPARE(taken.ratio, here.ratio);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        for (int i = 0; i < kPictures; ++i) {
            m_paths << m_dir.filePath(QStringLiteral("%1.gif").arg(i));
            writeFile(m_paths.last(), tinyGif(colourOf(i)));
            if (i % 2 == 0)
                writeFile(twiceSizePath(m_paths.last()), twiceSizePng(colourOf(i)));
        }
    }

    // However the taking meets the workers (a picture done, being decoded,
    // not started yet) and in whatever order, the picture is the one
    // decodePicture() gives.
    void takingGivesWhatDecodingGives_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("workers");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("100 %, in order") << 1.0 << 2 << false;
        QTest::newRow("100 %, last first") << 1.0 << 2 << true;
        QTest::newRow("200 %, in order") << 2.0 << 3 << false;
        QTest::newRow("200 %, last first, one worker") << 2.0 << 1 << true;
        QTest::newRow("no workers: all decoded by the taker") << 2.0 << 0 << false;
    }
    void takingGivesWhatDecodingGives() {
        QFETCH(double, ratio);
        QFETCH(int, workers);
        QFETCH(bool, reversed);
        QStringList order = m_paths;
        if (reversed)
            std::reverse(order.begin(), order.end());
        cPictureDecoder decoder(m_paths, ratio, workers);
        for (const QString& path : order) {
            const cDecodedPicture taken = decoder.take(path);
            QVERIFY2(!taken.image.isNull(), qPrintable(path));
            compareWithDecodingHere(taken, path, ratio);
        }
        QCOMPARE(decoder.take(m_paths[3]).image.pixel(0, 0), colourOf(3)); // taken twice
    }

    void pictureNotAskedForIsDecodedAtTheTaking() {
        const QString extra = m_dir.filePath(QStringLiteral("extra.gif"));
        writeFile(extra, tinyGif(colourOf(7)));
        cPictureDecoder decoder(m_paths.mid(0, 5), 1.0, 1);
        compareWithDecodingHere(decoder.take(extra), extra, 1.0);
    }

    // A zoomed table looks at each frame whether its picture is ready, and
    // must never wait for it: finished() says so only once a worker has it,
    // never for a picture not asked for or already taken.
    void finishedNeverWaits() {
        const QString notAsked = m_dir.filePath(QStringLiteral("not-asked.gif"));
        cPictureDecoder decoder({m_paths[4]}, 2.0, 1);
        QTRY_VERIFY(decoder.finished(m_paths[4]));
        QVERIFY(!decoder.finished(notAsked));
        compareWithDecodingHere(decoder.take(m_paths[4]), m_paths[4], 2.0);
        QVERIFY(!decoder.finished(m_paths[4]));
    }

    // Missing or not a picture: a null image, as decodePicture() gives, so the
    // taker can name the file.
    void brokenPictureIsNull() {
        const QString missing = m_dir.filePath(QStringLiteral("missing.gif"));
        const QString junk = m_dir.filePath(QStringLiteral("junk.gif"));
        writeFile(junk, "GIF89a this is not a picture");
        cPictureDecoder decoder({missing, junk, m_paths[0]}, 1.0, 2);
        QVERIFY(decoder.take(missing).image.isNull());
        QVERIFY(decoder.take(junk).image.isNull());
        QVERIFY(!decoder.take(m_paths[0]).image.isNull());
    }

    // A start-up that fails early drops a decoder with most of its pictures
    // never taken; that must neither wait for them all nor leave a worker
    // behind (the test's sanitizer and leak runs would tell).
    void droppedDecoderLeavesNothingRunning() {
        QStringList many;
        for (int i = 0; i < 50; ++i)
            many += m_paths;
        {
            cPictureDecoder decoder(many, 2.0, 2);
            QVERIFY(!decoder.take(many.first()).image.isNull());
        }
        QVERIFY(true);
    }
};

QTEST_MAIN(tst_PictureDecoder)
#include "tst_picturedecoder.moc"
