/*
 * Registers Liberation, Arimo/Tinos and DejaVu families as Qt substitutes for Arial, MS Sans Serif
 * and MS Serif, so text asking for those families resolves to whichever listed font is installed.
 */
#include "Fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutions() {
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                           QStringLiteral("DejaVu Sans")};
    const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                            QStringLiteral("DejaVu Serif")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), serif);
}
