#include "Fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

#include <fontconfig/fontconfig.h>

void installFontSubstitutions() {
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                           QStringLiteral("DejaVu Sans")};
    const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                            QStringLiteral("DejaVu Serif")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), serif);
}

void installTableFont() {
    // The captions were sized for an 8-point system face; larger desktop
    // defaults would spill "Take Down Bet" out of its button.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}

std::jthread readFontConfigurationAhead() {
    // fontconfig loads its configuration once per process, and safely from
    // any thread; Qt's own first call then finds it loaded.
    return std::jthread([] { FcInit(); });
}
