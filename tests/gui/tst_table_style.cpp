/*
 * Checks that the table style, installed over the current style before any test, lets a menu bar
 * be built and shown without any image plugin loading, yet still draws both toolbar overflow
 * arrows.
 */
#include "windows/cTableStyle.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QtTest>

namespace {
bool imagePluginLoaded() {
    // Reads the process's own memory map; where it cannot be opened, this reports no plugin
    // loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
} // namespace

class tst_table_style : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(new cTableStyle(QApplication::style()->name())); }

    // The menu bar asks for its overflow arrow as it is built; with Qt's
    // own arrow that loaded every image plugin on the system.
    void aMenuBarLoadsNoImagePlugin() {
        // Checked first so that the later check measures the menu bar alone.
        QVERIFY(!imagePluginLoaded());
        QMenuBar bar;
        bar.addMenu(QStringLiteral("&Game"));
        bar.show();
        QVERIFY(!imagePluginLoaded());

        for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                 QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QImage arrow =
                bar.style()->standardIcon(which, nullptr, &bar).pixmap(16).toImage();
            QVERIFY(!arrow.isNull());
            int inked = 0;
            for (int y = 0; y < arrow.height(); ++y)
                for (int x = 0; x < arrow.width(); ++x)
                    inked += qAlpha(arrow.pixel(x, y)) > 0;
            // More than 10 partly opaque pixels in the 16-pixel pixmap.
            QVERIFY2(inked > 10, "the arrow is drawn");
        }
    }
};

QTEST_MAIN(tst_table_style)
#include "tst_table_style.moc"
