// The real table with the generated pictures, at the screen ratio the test
// runs under (QT_SCALE_FACTOR): at 2 the cards are the double-size pictures,
// sharp at their edges; at 1 they are the 1x pictures, pixel for pixel.
#include "GuiTestSupport.h"
#include "PictureComparison.h"
#include "bankroll/cSettingsStore.h"
#include "windows/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class tst_HiDpi : public QObject {
    Q_OBJECT
private slots:
    void cardsFollowTheScreensRatio() {
        QTemporaryDir config;
        cScriptedRandom random;
        cSettingsStore settings(config.path());
        cRecordingOutput output;
        cNoPause pause;
        cRecordingMessenger messenger;
        cScriptedDialogs dialogs;
        MainWindow w(cTableServices{random, settings, output, pause, messenger, dialogs,
                                    QStringLiteral(LIR_RUN_DIR)});
        w.Form_Load();
        QCOMPARE(messenger.m_messages, QStringList{}); // the real pictures loaded
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        random.push({0, 13, 26, 39, 1}); // the ace of spades comes first
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdDeal")), Qt::LeftButton);

        const qreal ratio = w.devicePixelRatioF();
        const QImage window = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect place = w.findChild<QLabel*>(QStringLiteral("hand1_0"))->geometry();
        const QImage once = QImage(QStringLiteral(LIR_RUN_DIR "/Cards/1s.gif"))
                                .convertToFormat(QImage::Format_RGB32);
        const QRect device(place.topLeft() * ratio, once.size() * ratio);
        const QImage shown = window.copy(device);
        if (qFuzzyCompare(ratio, 1.0)) {
            QCOMPARE(shown, once);
            return;
        }
        QCOMPARE(ratio, 2.0);
        const TwiceComparison comparison = compareTwice(once, shown);
        QVERIFY2(comparison.strayShare < 0.004, qPrintable(QString::number(comparison.strayShare)));
        // The 1x picture enlarged has little detail at its edges (about 25 when
        // smoothed on the way up, none when pixel-doubled); the real 2x card
        // has about 50.
        QVERIFY2(comparison.edgeDetail > 37.0, qPrintable(QString::number(comparison.edgeDetail)));
    }
};

QTEST_MAIN(tst_HiDpi)
#include "tst_hidpi.moc"
