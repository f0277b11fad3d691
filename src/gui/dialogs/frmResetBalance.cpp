#include "frmResetBalance.h"

#include "bankroll/NumberText.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "windows/Twips.h"
#include "dialogs/cMessenger.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QColor kLightCyan(192, 255, 255);
const QString kFailureBalance = QStringLiteral("10000");
} // namespace

frmResetBalance::frmResetBalance(cSettingsStore& settings, cMessenger& messenger, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_settings(settings), m_messenger(messenger) {
    setWindowTitle(QStringLiteral("Reset Balance"));
    setWindowIcon(QIcon(QStringLiteral(":/artwork/icon.png")));
    setFixedSize(twips(2850), twips(1680));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kLightCyan);
    setPalette(pal);
    setAutoFillBackground(true);

    m_label1 = new QLabel(QStringLiteral("Enter your new balance:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twipsRect(345, 240, 1935, 255));

    m_txtCreds = new QLineEdit(this);
    m_txtCreds->setObjectName(QStringLiteral("txtCreds"));
    m_txtCreds->setGeometry(twipsRect(1178, 600, 1095, 285));

    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(twipsRect(120, 1200, 855, 375));
    m_cmdCancel->setAutoDefault(false);

    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(twipsRect(1800, 1200, 855, 375));
    m_cmdOK->setDefault(true); // Enter in the text box clicks it

    setTabOrder(m_txtCreds, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    m_txtCreds->setFocus();

    connect(m_cmdOK, &QPushButton::clicked, this, &frmResetBalance::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmResetBalance::cmdCancel_Click);
}

void frmResetBalance::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // Esc is not Cancel here
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmResetBalance::storeBalance(const QString& text) {
    if (m_settings.writeSetting(SettingsKeys::Application, SettingsKeys::Section,
                                SettingsKeys::Balance, text))
        return true;
    m_messenger.showMessage(QStringLiteral("The new balance could not be saved.\n") +
                            m_settings.errorString());
    return false;
}

void frmResetBalance::cmdOK_Click() {
    const ParsedNumber number = parseInt32(m_txtCreds->text());
    if (number.status == NumberStatus::NotANumber) {
        m_messenger.showMessage(QStringLiteral("Um... try entering a number!"));
        return;
    }
    // A number too large for the balance gets the standard fresh bankroll.
    const QString stored =
        number.status == NumberStatus::OutOfRange ? kFailureBalance : decimalText(number.value);
    if (number.status == NumberStatus::Ok && number.value < 0) {
        m_messenger.showMessage(
            QStringLiteral("     Think positive!     \n\nStart with a positive number!"));
        return;
    }
    if (!storeBalance(stored))
        return; // nothing changed; the player may try again or cancel
    m_reallyReset = true;
    accept();
}

void frmResetBalance::cmdCancel_Click() {
    m_reallyReset = false;
    reject();
}
