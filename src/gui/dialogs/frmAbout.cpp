/*
 * Builds the fixed-size About dialog: a coloured background, an OK button, a logo picture and a
 * column of text labels laid out from the kLines table. Each label sits at a fixed rectangle
 * passed through twipsRect. Two rows of the table carry only an object name. After all labels
 * exist, the constructor finds those two by name and writes the version and the release month from
 * the build into them. Esc is swallowed, so OK and the close box are the only ways out.
 */
#include "frmAbout.h"

#include "pictures/PictureLoader.h"
#include "release/ReleaseText.h"
#include "windows/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// Painted behind the whole dialog through its Window palette role.
const QColor kBackground(0xFF, 0x80, 0x80);
// The WindowText colour for the rows whose green flag is set.
const QColor kTitleGreen(0x00, 0x80, 0x00);

// The version and the date are as wide as the build makes them: their places
// run on to the logo and to the version's right edge.
struct TextLine {
    const char* text;   // empty: filled in from the build below
    const char* name;   // nullptr: no object name
    const char* family; // nullptr: the default user-interface font
    // points, bold and underline are used only when family is set; a row with no family keeps the
    // label's inherited font and ignores them.
    qreal points;
    bool bold;
    bool underline;
    bool green;
    // The label's rectangle, in the units twipsRect takes.
    int left, top, width, height;
};

// The labels are created in this order, one per row. The rows named lblVersion and lblDate start
// empty and are filled by name in the constructor, so those names must match the lookups there.
constexpr TextLine kLines[] = {
    {"Vorlax", nullptr, "MS Serif", 24, true, true, true, 120, 240, 2175, 495},
    {"Let-It-Ride", nullptr, "MS Serif", 24, true, true, true, 360, 720, 2415, 495},
    {"", "lblVersion", "MS Sans Serif", 18, false, false, true, 1680, 1200, 1440, 375},
    {"", "lblDate", nullptr, 0, false, false, false, 480, 1440, 2175, 255},
    {"Basic Button Functions:", nullptr, "MS Sans Serif", 12, false, true, false, 240, 2520, 2535,
     375},
    {"Max Bet - Bet 100 credits on all three bets", nullptr, nullptr, 0, false, false, false, 480,
     2880, 3135, 255},
    {"Take Down Bet - pulls one of your bets down", nullptr, nullptr, 0, false, false, false, 480,
     3120, 5055, 255},
    {"Let-It-Ride! - Keep your bet up", nullptr, nullptr, 0, false, false, false, 480, 3360, 4335,
     255},
    {"Click on the CASH OUT button to save the game and Quit", nullptr, nullptr, 0, false, false,
     false, 480, 3600, 4335, 255},
    {"See Pay Table for payouts", nullptr, "MS Sans Serif", 12, true, false, false, 1245, 4320,
     3255, 375},
};
} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(QIcon(QStringLiteral(":/artwork/icon_about.png")));
    // The fixed size keeps the absolute label rectangles below from ever needing to move.
    setFixedSize(twips(5745), twips(7545));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    // Without auto-fill, the palette's Window colour would not be painted behind the dialog.
    setAutoFillBackground(true);

    m_cmdClose = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setGeometry(twipsRect(4440, 7080, 1095, 375));
    // As the default button, OK is what Enter presses.
    m_cmdClose->setDefault(true);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmAbout::cmdClose_Click);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("picLogo"));
    logo->setGeometry(twipsRect(3120, 0, 2655, 2895));
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(loadPicture(QStringLiteral(":/artwork/about_logo.png"), devicePixelRatioF()));
    logo->setAccessibleName(QStringLiteral("Vorlax logo"));

    for (const TextLine& line : kLines) {
        // A row with an empty text gives an empty label here; the constructor fills it after the
        // loop.
        auto* label = new QLabel(QString::fromLatin1(line.text), this);
        if (line.name)
            label->setObjectName(QString::fromLatin1(line.name));
        label->setGeometry(twipsRect(line.left, line.top, line.width, line.height));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (line.family) {
            QFont font(QString::fromLatin1(line.family));
            font.setPointSizeF(line.points);
            font.setBold(line.bold);
            font.setUnderline(line.underline);
            label->setFont(font);
        }
        if (line.green) {
            QPalette labelPalette = label->palette();
            labelPalette.setColor(QPalette::WindowText, kTitleGreen);
            label->setPalette(labelPalette);
        }
    }
    // The version and its month follow the build, so they never go stale.
    findChild<QLabel*>(QStringLiteral("lblVersion"))->setText(QStringLiteral("v ") + versionText());
    findChild<QLabel*>(QStringLiteral("lblDate"))->setText(releaseMonthText());
    // Puts the keys on OK as soon as the dialog opens.
    m_cmdClose->setFocus();
}

void frmAbout::cmdClose_Click() {
    accept();
}

// QDialog's own handler rejects on Esc, so returning early keeps the dialog open. Every other key
// still goes to QDialog, which lets Enter press OK.
void frmAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // only OK or the close box end the window
        return;
    }
    QDialog::keyPressEvent(event);
}
