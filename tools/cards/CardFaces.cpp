#include "CardFaces.h"

#include <QFile>
#include <QPainter>
#include <QProcess>

namespace CardArt {
namespace {

// The art is 240 x 336 units (5:7); the place is narrower than that. The card
// fills the width and 130 of the 136 rows, centred with a 3-pixel strip of green
// above and below. 130 rather than the exact 130.2 keeps both edges on pixel
// boundaries; the difference in proportion is 0.2%.
constexpr int DrawnHeight = 130;
constexpr int TopStrip = (CardHeight - DrawnHeight) / 2;

// The deck's back is a lattice of black diamonds 6 units apart: at 93 pixels
// across that is finer than a pixel pair and comes out as flat grey. The back
// we ship keeps its design but draws the lattice coarser and in card-room red,
// so the pattern survives at the size the table shows it.
const QByteArray BackLattice =
    R"(<pattern id="B1" width="6" height="6" patternUnits="userSpaceOnUse">)"
    R"(<path d="M3 0L6 3L3 6L0 3Z" fill="black"></path></pattern>)";
const QByteArray ShippedLattice =
    R"(<pattern id="B1" width="24" height="24" x="-12" y="-12" patternUnits="userSpaceOnUse">)"
    R"(<path d="M12 1.5L22.5 12L12 22.5L1.5 12Z" fill="#a3232e"></path></pattern>)";

// The SVG text to render: the file itself, or for the back its adapted form.
QByteArray svgToRender(const QString& svgFile, QString* error) {
    QFile file(svgFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 could not be read").arg(svgFile);
        return {};
    }
    QByteArray svg = file.readAll();
    if (svgFile.endsWith(QLatin1String("/back.svg"))) {
        if (!svg.contains(BackLattice)) {
            *error =
                QStringLiteral("%1 no longer has the lattice the shipped back adapts").arg(svgFile);
            return {};
        }
        svg.replace(BackLattice, ShippedLattice);
    }
    return svg;
}

} // namespace

QList<CardFace> cardFaces() {
    // The package names cards rank-then-suit in capitals ("TD" is the ten of
    // diamonds); its "2color" set has two-colour suits and normal-size courts.
    static constexpr const char* Ranks[] = {"A", "2", "3", "4", "5", "6", "7",
                                            "8", "9", "T", "J", "Q", "K"};
    static constexpr char Suits[] = {'s', 'h', 'd', 'c'};

    QList<CardFace> faces;
    for (const char suit : Suits) {
        for (int value = 1; value <= 13; ++value) {
            faces.append(CardFace{QStringLiteral("%1%2.gif").arg(value).arg(QLatin1Char(suit)),
                                  QStringLiteral("2color/%1%2.svg")
                                      .arg(QLatin1String(Ranks[value - 1]))
                                      .arg(QChar(QLatin1Char(suit)).toUpper())});
        }
    }
    faces.append(CardFace{QStringLiteral("back.gif"), QStringLiteral("back.svg")});
    return faces;
}

QString twiceSizeName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? fileName : fileName.left(dot)) + QStringLiteral("@2x.png");
}

QImage renderCard(const QString& rsvgConvert, const QString& svgFile, int scale, QString* error) {
    const QByteArray svg = svgToRender(svgFile, error);
    if (svg.isEmpty())
        return {};
    // Every measure scales by a whole factor, so the green strips stay whole
    // rows at each size.
    const QSize drawn(CardWidth * scale, DrawnHeight * scale);
    QProcess rsvg;
    rsvg.start(rsvgConvert,
               {QStringLiteral("--format=png"), QStringLiteral("--width=%1").arg(drawn.width()),
                QStringLiteral("--height=%1").arg(drawn.height())});
    rsvg.write(svg);
    rsvg.closeWriteChannel();
    if (!rsvg.waitForFinished(-1) || rsvg.exitStatus() != QProcess::NormalExit ||
        rsvg.exitCode() != 0) {
        *error = QStringLiteral("%1 could not render %2: %3")
                     .arg(rsvgConvert, svgFile,
                          rsvg.error() == QProcess::FailedToStart
                              ? rsvg.errorString()
                              : QString::fromLocal8Bit(rsvg.readAllStandardError()).trimmed());
        return {};
    }
    const QImage card = QImage::fromData(rsvg.readAllStandardOutput(), "PNG");
    if (card.size() != drawn) {
        *error = QStringLiteral("%1 gave no %2x%3 picture for %4")
                     .arg(rsvgConvert)
                     .arg(drawn.width())
                     .arg(drawn.height())
                     .arg(svgFile);
        return {};
    }

    QImage place(CardWidth * scale, CardHeight * scale, QImage::Format_RGB32);
    place.fill(TableGreen);
    QPainter painter(&place);
    painter.drawImage(0, TopStrip * scale, card);
    painter.end();
    return place;
}

} // namespace CardArt
