// The background of the main window: felt, title, captions of the controls,
// the bet-area brackets, the two pay tables and the footer band.

#include "PayTableText.h"
#include "Pictures.h"
#include "SuitShapes.h"
#include "cInkText.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 516;

const QColor kFeltAverage{0x07, 0x49, 0x00};
const QColor kWhite{0xFF, 0xFF, 0xFF};
const QString kSans = QStringLiteral("Liberation Sans");

// splitmix64. A generator of our own because the standard distributions may
// change between library versions, and the felt must come out byte for byte
// the same on every build.
class cGrain {
public:
    explicit cGrain(quint64 seed) : m_state(seed) {}

    // Uniform in [0, 1).
    double next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return double(z >> 11) * 0x1.0p-53;
    }

    // Centred on 0 within [-1.5, 1.5], bunched towards the middle like the
    // shade of real cloth.
    double centred() { return next() + next() + next() - 1.5; }

private:
    quint64 m_state;
};

// The one place that decides how caption capitals look: white bold capitals,
// eight rows tall, condensed so that "PLAY SOUNDS:" spans x 70 to 136 exactly
// as the list below it is wide. At `scale` device pixels per layout pixel.
QFont captionFont(int scale) {
    static std::map<int, QFont> fonts;
    const auto found = fonts.find(scale);
    if (found != fonts.end()) {
        return found->second;
    }
    const QFont font = [scale] {
        const QFont upright = capFont(kSans, 11, true, 8, scale);
        const QString widest = QStringLiteral("PLAY SOUNDS:");
        const int wanted = (136 - 70 + 1) * scale;
        QFont best = upright;
        int bestMiss = 1 << 30;
        for (int stretch = 100; stretch >= 60; --stretch) {
            QFont candidate = upright;
            candidate.setStretch(stretch);
            const int miss = std::abs(cInkText(widest, candidate, Qt::white).width() - wanted);
            if (miss < bestMiss) {
                best = candidate;
                bestMiss = miss;
            }
        }
        return best;
    }();
    fonts.emplace(scale, font);
    return font;
}

// A one-pixel line covering whole pixels from (x1, y1) to (x2, y2), inclusive;
// fillRect rather than a pen, so no half-covered neighbours appear.
void line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color) {
    painter.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                           QPoint(std::max(x1, x2), std::max(y1, y2))),
                     color);
}

void drawTitle(QPainter& painter, int scale) {
    // Large letters are drawn as outlines stretched onto the exact box, then
    // thinned by erasing a band along their edges: the faces on hand come
    // only in regular and bold, and the title wants a light stroke.
    const QString text = QStringLiteral("Vorlax Let-It-Ride");
    const QRectF box(209, 15, 531 - 209 + 1, 41 - 15 + 1);
    constexpr double thinning = 1.5;

    QPainterPath outline;
    outline.addText(0, 0, artFont(kSans, 40 * scale, false), text);
    const QRectF drawn = outline.boundingRect();
    const QRectF target = box.adjusted(-thinning / 2, -thinning / 2, thinning / 2, thinning / 2);
    QTransform fit;
    fit.translate(target.left(), target.top());
    fit.scale(target.width() / drawn.width(), target.height() / drawn.height());
    fit.translate(-drawn.left(), -drawn.top());
    outline = fit.map(outline);

    // The layer is as large as the picture in device pixels and is laid on
    // it unscaled.
    QImage letters(kWidth * scale, kHeight * scale, QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    {
        QPainter ink(&letters);
        ink.setWorldTransform(painter.worldTransform());
        ink.setRenderHint(QPainter::Antialiasing);
        ink.fillPath(outline, kWhite);
        ink.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        ink.strokePath(outline,
                       QPen(Qt::black, thinning, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, letters);
    painter.restore();
}

struct Caption {
    const char* text;
    int right;  // last column of the caption's ink
    int capTop; // first row of its capitals
};

// Each caption ends a few pixels left of the control it names (the window
// places lblBet at x 70, cmdPairPlusUp at 112, chkPlayBonus at 120), and
// "PLAY SOUNDS:" ends where the list below it ends, at 136. The "$" of the
// side-bet caption reaches a row below the capitals of its line.
constexpr Caption kCaptions[] = {
    {"BET:", 61, 65},
    {"LAST WIN:", 61, 86},
    {"BALANCE:", 61, 107},
    {"INCREASE BET:", 101, 178},
    {"DECREASE BET:", 101, 213},
    {"PLAY $1 SIDE BET:", 102, 246},
    {"PLAY SOUNDS:", 136, 407},
};

void drawCaptions(QPainter& painter, int scale) {
    for (const Caption& caption : kCaptions) {
        cInkText(QString::fromLatin1(caption.text), captionFont(scale), kWhite)
            .drawRight(painter, caption.right, caption.capTop);
    }
}

// Two filled chevrons side by side across columns left..right, eight rows tall
// from `top`, pointing right or, mirrored, left.
void drawChevrons(QPainter& painter, double left, double right, int top, bool pointRight) {
    constexpr double gap = 1.0;
    constexpr double stroke = 3.2;
    const double each = (right - left + 1 - gap) / 2.0;
    const double arm = each - stroke;
    QPainterPath chevrons;
    for (int i = 0; i < 2; ++i) {
        const double x = i * (each + gap);
        QPolygonF shape;
        shape << QPointF(x, 0) << QPointF(x + stroke, 0) << QPointF(x + each, 4)
              << QPointF(x + stroke, 8) << QPointF(x, 8) << QPointF(x + arm, 4);
        chevrons.addPolygon(shape);
        chevrons.closeSubpath();
    }
    QTransform place;
    if (pointRight) {
        place.translate(left, top);
    } else {
        place.translate(right + 1, top);
        place.scale(-1, 1);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(place.map(chevrons), kWhite);
    painter.restore();
}

// The bets go in on the left and the wins come out on the right, so the bet
// area is framed by "BETS >>" ... "<< PAYS" and two brackets.
void drawBetArea(QPainter& painter, int scale) {
    constexpr int textTop = 247;
    constexpr int gap = 3;
    const cInkText bets(QStringLiteral("BETS"), captionFont(scale), kWhite);
    bets.drawLeft(painter, 209, textTop);
    drawChevrons(painter, 209 + double(bets.width()) / scale + gap, 254, textTop, true);

    const cInkText pays(QStringLiteral("PAYS"), captionFont(scale), kWhite);
    pays.drawRight(painter, 529, textTop);
    drawChevrons(painter, 486, 529 - double(pays.width()) / scale - gap, textTop, false);

    // The left bracket spans x 268..276 and the right one mirrors it onto
    // 466..474; the stake labels start at 283 and the payout labels end at
    // 459, so both stay clear of the controls. The ticks mark the middle row.
    constexpr int top = 209;
    constexpr int bottom = 289;
    constexpr int middle = (top + bottom) / 2;
    auto mirrored = [](int x, bool right) { return right ? 268 + 474 - x : x; };
    for (bool right : {false, true}) {
        line(painter, mirrored(268, right), middle, mirrored(271, right), middle, kWhite);
        line(painter, mirrored(272, right), top, mirrored(272, right), bottom, kWhite);
        line(painter, mirrored(272, right), top, mirrored(276, right), top, kWhite);
        line(painter, mirrored(272, right), bottom, mirrored(276, right), bottom, kWhite);
    }
}

// The pay tables: a white panel holding two tables, each a black title bar
// followed by lines of a fixed pitch with grey rules between them.
constexpr QRect kPanel(QPoint(601, 10), QPoint(787, 449));
constexpr int kTableLeft = 613;
constexpr int kTableRight = 774;
constexpr int kTitleBarRows = 22;
constexpr int kLinePitch = 20; // 19 rows of text and the rule below them
constexpr int kTextInset = 4;

// Capitals of the title bars and of the lines, in layout rows.
constexpr int kTitleCaps = 10;
constexpr int kLineCaps = 9;

struct PayTableFonts {
    QFont title;
    QFont header;
    QFont line;

    explicit PayTableFonts(int scale)
        : title(capFont(kSans, 15, true, kTitleCaps, scale)),
          header(capFont(kSans, 13, true, kLineCaps, scale)),
          line(capFont(kSans, 13, false, kLineCaps, scale)) {}
};

// Draws one table whose title bar starts at `barTop`; returns the last row
// used (its closing rule).
int drawPayTable(QPainter& painter, const PayTableFonts& fonts, int barTop, const QString& title,
                 const QList<PayTableText::Line>& lines) {
    const QFont& titleFont = fonts.title;
    const QFont& headerFont = fonts.header;
    const QFont& lineFont = fonts.line;
    const QColor rule(0xC0, 0xC0, 0xC0);
    const QColor header(0xE0, 0x00, 0x00);
    const QColor text(0x00, 0x00, 0x00);

    painter.fillRect(
        QRect(QPoint(kTableLeft, barTop), QPoint(kTableRight, barTop + kTitleBarRows - 1)),
        Qt::black);
    cInkText(title, titleFont, kWhite)
        .drawCentred(painter, kTableLeft, kTableRight, barTop + (kTitleBarRows - kTitleCaps) / 2);

    const int left = kTableLeft + kTextInset;
    const int right = kTableRight - kTextInset;
    const int textRows = kLinePitch - 1;
    int lineTop = barTop + kTitleBarRows;
    auto drawLine = [&](const QString& hand, const QString& pay, const QFont& font,
                        const QColor& color) {
        const int capTop = lineTop + (textRows - kLineCaps + 1) / 2;
        cInkText(hand, font, color).drawFromPen(painter, left, capTop);
        cInkText(pay, font, color).drawRight(painter, right, capTop);
        const int ruleRow = lineTop + textRows;
        line(painter, kTableLeft, ruleRow, kTableRight, ruleRow, rule);
        line(painter, kTableLeft, lineTop, kTableLeft, ruleRow, rule);
        line(painter, kTableRight, lineTop, kTableRight, ruleRow, rule);
        lineTop += kLinePitch;
    };
    drawLine(PayTableText::handHeader, PayTableText::payHeader, headerFont, header);
    for (const PayTableText::Line& entry : lines) {
        drawLine(entry.hand, entry.pay, lineFont, text);
    }
    return lineTop - 1;
}

void drawPayTables(QPainter& painter, int scale) {
    const PayTableFonts fonts(scale);
    constexpr int mainBarTop = 22;
    constexpr int bonusBarTop = 256;
    constexpr int bottomMargin = 8;
    painter.fillRect(kPanel, kWhite);
    const int mainEnd = drawPayTable(painter, fonts, mainBarTop, PayTableText::mainTitle,
                                     PayTableText::mainTable());
    if (mainEnd >= bonusBarTop) {
        throw std::runtime_error("the pay table runs into the bonus pay table");
    }
    const int bonusEnd = drawPayTable(painter, fonts, bonusBarTop, PayTableText::bonusTitle,
                                      PayTableText::bonusTable());
    if (bonusEnd > kPanel.bottom() - bottomMargin) {
        throw std::runtime_error("the bonus pay table runs off the white panel");
    }
}

// Two thin white lines close the felt; the footer buttons sit on the black
// band below, and its right end carries the game's mark.
void drawFooter(QPainter& painter, int scale) {
    line(painter, 0, 464, kWidth - 1, 464, kWhite);
    line(painter, 0, 466, kWidth - 1, 466, kWhite);
    painter.fillRect(QRect(QPoint(0, 467), QPoint(kWidth - 1, kHeight - 1)), Qt::black);

    const QColor mark(0x70, 0x70, 0x70);
    const QFont font = capFont(kSans, 11, true, 8, scale);
    const cInkText name(QStringLiteral("VORLAX LET-IT-RIDE"), font, mark);
    constexpr int right = 785;
    constexpr int capTop = 487;
    name.drawRight(painter, right, capTop);
    const double spadeRight = right - double(name.width()) / scale - 6;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(SuitShapes::spade(QRectF(spadeRight - 12, capTop - 3, 12, 14)), mark);
    painter.restore();
}

} // namespace

namespace Pictures {

QImage felt(int scale) {
    // Every device pixel has a grain of its own: a finer screen shows finer
    // cloth rather than the same grains enlarged.
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    cGrain grain(0x5EED'F017ULL);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Shade only, no hue shift: red and green move together, blue
            // stays out, and the mean is the felt colour itself.
            const double shade = grain.centred();
            const int red = int(std::lround(kFeltAverage.red() + 3.5 * shade));
            const int green = int(std::lround(kFeltAverage.green() + 11.0 * shade));
            row[x] = qRgb(red, green, kFeltAverage.blue());
        }
    }
    return image;
}

QImage table(const QImage& feltImage, int scale) {
    QImage image = feltImage.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(scale, scale);
    drawTitle(painter, scale);
    drawCaptions(painter, scale);
    drawBetArea(painter, scale);
    drawPayTables(painter, scale);
    drawFooter(painter, scale);
    return image;
}

} // namespace Pictures
