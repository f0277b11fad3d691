#pragma once

// Seams for window tests: message boxes and dialogs that never block, and a
// Cards/ folder of tiny pictures in a temporary folder.

#include "TestSupport.h"
#include "dialogs/cDialogRunner.h"
#include "dialogs/cMessenger.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>

class cRecordingMessenger : public cMessenger {
public:
    void showMessage(const QString& text) override { m_messages.append(text); }
    bool ask(const QString& question) override {
        m_questions.append(question);
        return m_answer;
    }
    int choose(const QString& question, const QStringList& choices, int, int) override {
        m_questions.append(question);
        m_choices = choices;
        return m_choice;
    }
    QStringList m_messages;
    QStringList m_questions;
    bool m_answer = false; // the player's answer to every question
    QStringList m_choices; // offered by the last choose()
    int m_choice = 0;      // what the player picks there
};

// Plays the player's part in a modal dialog without showing it modally.
class cScriptedDialogs : public cDialogRunner {
public:
    std::function<void(QDialog&)> m_script;
    int m_runs = 0;
    int run(QDialog& dialog) override {
        ++m_runs;
        dialog.show(); // as exec() would, so default buttons and focus behave
        if (m_script)
            m_script(dialog);
        dialog.hide();
        return dialog.result();
    }
};

// A 1x1 GIF whose one pixel has the given colour.
inline QByteArray tinyGif(QRgb colour) {
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
    // Black second palette entry, image descriptor, LZW data and trailer.
    static const char rest[] =
        "\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    gif.append(rest, sizeof rest - 1);
    return gif;
}

inline QString faceName(int index) {
    static const char suits[] = {'s', 'h', 'd', 'c'};
    return QString::number(index % 13 + 1) + QLatin1Char(suits[index / 13]) +
           QStringLiteral(".gif");
}

// The colour each fixture face is drawn in, so a test can tell cards apart.
inline QRgb faceColour(int index) {
    return qRgb(index * 4, 255 - index * 4, 7);
}
inline constexpr QRgb kBackColour = 0xFF123456;

// A picture of one colour at `size`: a GIF for a single pixel, else a PNG
// (Qt writes no GIF; the game tells pictures by their first bytes, not their
// names).
inline QByteArray plainPicture(QRgb colour, QSize size) {
    if (size == QSize(1, 1))
        return tinyGif(colour);
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Writes a complete Cards/ folder of one-coloured pictures into folder: the
// back and the faces at `faceSize` (tiny unless a test needs a card's size),
// the result banners tiny.
inline void writeCardsFixture(const QString& folder, const QStringList& resultNames,
                              QSize faceSize = {1, 1}) {
    QDir(folder).mkpath(QStringLiteral("Cards"));
    auto write = [&](const QString& name, QRgb colour, QSize size = {1, 1}) {
        QFile f(QDir(folder).filePath(QStringLiteral("Cards/") + name));
        if (!f.open(QIODevice::WriteOnly) || f.write(plainPicture(colour, size)) < 0)
            throw std::runtime_error("cannot write fixture");
    };
    for (int i = 0; i < 52; ++i)
        write(faceName(i), faceColour(i), faceSize);
    write(QStringLiteral("back.gif"), kBackColour, faceSize);
    for (const QString& name : resultNames)
        write(name + QStringLiteral(".gif"), 0xFF00AAAA);
}
