#include "cTableLayout.h"

#include <vector>

#include "Twips.h"
#include "cValueLabel.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
using Face = cTableLayout::Face;

constexpr QSize kWindowPixels(800, 516);
constexpr int kResultWidth = 4935;
constexpr int kResultHeight = 855;
constexpr qreal kCoachPoints = 9;
// The coach strip lies over the footer's print, whose logo starts this far
// from the designed table's left: its text stops a little short of it, so
// the logo stays whole.
constexpr int kFooterLogoLeft = 655;
constexpr int kLogoGap = 8;

// The five cards come first, in the order the table deals them: the player's
// three, then the two community cards.
constexpr auto kControls = std::to_array<cTableLayout::Control>({
    {"hand1_0", "", 3130, 4680, 1395, 2040, Face::Table},
    {"hand1_1", "", 4860, 4680, 1395, 2040, Face::Table},
    {"hand1_2", "", 6550, 4680, 1395, 2040, Face::Table},
    {"hand1_3", "", 3990, 840, 1395, 2040, Face::Table},
    {"hand1_4", "", 5720, 840, 1395, 2040, Face::Table},
    {"lblBet", "0", 1050, 885, 975, 255, Face::Value},
    {"lblLastWin", " - ", 1050, 1215, 975, 255, Face::Value},
    {"lblCredits", "0000", 1050, 1560, 975, 255, Face::Value},
    {"lblBonus", "0000", 2400, 1560, 975, 255, Face::Value},
    {"lblPairPlusBet", "5", 4250, 3135, 735, 255, Face::Value},
    {"lblAnteBet", "5", 4250, 3615, 735, 255, Face::Value},
    {"lblPlayBet", "5", 4250, 4095, 735, 255, Face::Value},
    {"lblPairPlusWin", "000", 6160, 3135, 735, 255, Face::Value},
    {"lblAnteWin", "000", 6160, 3615, 735, 255, Face::Value},
    {"lblPlayWin", "000", 6160, 4095, 735, 255, Face::Value},
    {"lblTxtBonus", "", 2520, 1200, 630, 225, Face::Table},
    {"picPairPlusWin", "", 5160, 3120, 735, 375, Face::Table},
    {"picAnteWin", "", 5160, 3615, 735, 375, Face::Table},
    {"picFold2", "", 5160, 3615, 735, 375, Face::Table},
    {"picPlayWin", "", 5160, 4095, 735, 375, Face::Table},
    {"picFold3", "", 5160, 4095, 735, 375, Face::Table},
    {"cmdReset", "&Reset Balance", 720, 1920, 1335, 375, Face::Table},
    {"cmdPairPlusUp", "+ +", 1680, 2600, 375, 255, Face::Table},
    {"cmdPairPlusDown", "-- --", 1680, 3125, 375, 255, Face::Table},
    {"cmdMaxBet", "&Max Bet", 720, 4080, 1335, 375, Face::Table},
    {"cmdDeal", "&Deal", 720, 4560, 1335, 375, Face::Table},
    {"cmdTakeDown", "&Take Down Bet", 720, 5040, 1335, 375, Face::Table},
    {"cmdLetRide", "&Let It Ride!", 720, 5520, 1335, 375, Face::Table},
    {"cmdCashOut", "&Cash Out", 210, 7200, 1095, 375, Face::Table},
    {"cmdSpeed", "Speed >>>", 1440, 7200, 1095, 375, Face::Table},
    {"cmdAbout", "&About", 2640, 7200, 1095, 375, Face::Table},
    {"chkPlayBonus", "", 1800, 3600, 255, 375, Face::Table},
    // An empty list shows its placeholder until the start-up fills it.
    {"cboPlaySounds", "5 - Always!", 840, 6320, 1215, 315, Face::Table},
    {"hand1Results", "", 3090, 5520, 4935, 840, Face::Table},
    // The coach's strip in the footer, right of About.
    {"lblCoach", "", 3840, 7050, 8100, 645, Face::Coach},
});

// What house rules add to the felt, in free felt and over the printed pay
// tables (shown only when the rules differ from the printed ones): never
// where a control above stands.
constexpr auto kHouseRulesControls = std::to_array<cTableLayout::Control>({
    {"chkThreeCardBonus", "&3 Card Bonus", 7170, 1440, 1770, 330, Face::Table},
    {"lblThreeCardBonus", "", 7170, 1800, 1770, 840, Face::Table},
    {"payTables", "", 9015, 150, 2805, 6600, Face::Table},
});

QFont scaledFont(QFont font, qreal factor) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(int(std::lround(font.pixelSize() * factor)));
    return font;
}

// At 1.0 a control in the application's face keeps no face of its own, so it
// still follows the application's; zoomed, it takes that face scaled.
void setTableFace(QWidget& control, qreal factor) {
    control.setFont(factor == 1.0 ? QFont() : scaledFont(QApplication::font(&control), factor));
}

void setCoachFace(QWidget& control, qreal factor) {
    QFont face = QApplication::font(&control);
    face.setPointSizeF(kCoachPoints * factor);
    control.setFont(face);
}
} // namespace

std::span<const cTableLayout::Control> cTableLayout::controls() {
    return kControls;
}

QString cTableLayout::caption(const QString& name) {
    const auto* control =
        std::find_if(kControls.begin(), kControls.end(),
                     [&name](const Control& c) { return name == QLatin1String(c.name); });
    return control == kControls.end() ? QString() : QString::fromUtf8(control->caption);
}

int cTableLayout::scaled(int pixels) const {
    return int(std::lround(pixels * m_factor));
}

QRect cTableLayout::scaledTwips(int left, int top, int width, int height) const {
    const QRect r = twipsRect(left, top, width, height);
    return QRect(scaled(r.x()), scaled(r.y()), scaled(r.width()), scaled(r.height()));
}

QSize cTableLayout::windowSize() const {
    return QSize(scaled(kWindowPixels.width()), scaled(kWindowPixels.height()));
}

QRect cTableLayout::place(const Control& control) const {
    return scaledTwips(control.left, control.top, control.width, control.height);
}

QSize cTableLayout::resultBannerSize() const {
    return QSize(scaled(twips(kResultWidth)), scaled(twips(kResultHeight)));
}

bool cTableLayout::apply(QWidget& table, qreal factor) {
    if (!(factor >= kMinFactor && factor <= kMaxFactor)) // NaN too
        return false;
    m_factor = factor;
    table.setFixedSize(windowSize());
    std::vector<Control> all(kControls.begin(), kControls.end());
    all.insert(all.end(), kHouseRulesControls.begin(), kHouseRulesControls.end());
    for (const Control& c : all) {
        auto* control =
            table.findChild<QWidget*>(QLatin1String(c.name), Qt::FindDirectChildrenOnly);
        if (!control)
            continue;
        const QRect placed = place(c);
        control->setGeometry(placed);
        switch (c.face) {
        case Face::Table:
            setTableFace(*control, factor);
            break;
        case Face::Value:
            if (auto* value = qobject_cast<cValueLabel*>(control))
                value->setScale(factor);
            break;
        case Face::Coach:
            setCoachFace(*control, factor);
            control->setContentsMargins(
                0, 0, std::max(0, placed.right() + 1 - scaled(kFooterLogoLeft - kLogoGap)), 0);
            break;
        }
    }
    return true;
}
