/*
 * A fixed-size dialog where the player types a new balance. OK hands the text to decideReset(),
 * which says whether to store it and what to tell the player otherwise. The dialog closes with
 * accept only after the dialog's own cBankroll has saved the amount, and only then is
 * m_reallyReset set. Every refusal or failed save shows a message and leaves the dialog open.
 * Cancel clears the flag and rejects, and Esc does nothing.
 */
#include "frmResetBalance.h"

#include "bankroll/cResetDecision.h"
#include "dialogs/cMessenger.h"
#include "windows/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QColor kLightCyan(192, 255, 255);
} // namespace

// CustomizeWindowHint turns off the default decorations, leaving only the title and close button;
// setFixedSize below then keeps the window from being resized.
frmResetBalance::frmResetBalance(cSettingsStore& settings, cMessenger& messenger, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_bankroll(settings), m_messenger(messenger) {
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
    // Without auto-default, Cancel does not become the default button when it has the focus, so
    // Enter keeps going to OK.
    m_cmdCancel->setAutoDefault(false);

    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(twipsRect(1800, 1200, 855, 375));
    m_cmdOK->setDefault(true); // Enter in the text box clicks it

    // Tab runs from the text box to OK and then Cancel. The focus starts in the text box, so the
    // player can type at once.
    setTabOrder(m_txtCreds, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    m_txtCreds->setFocus();

    connect(m_cmdOK, &QPushButton::clicked, this, &frmResetBalance::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmResetBalance::cmdCancel_Click);
}

void frmResetBalance::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps QDialog::keyPressEvent from calling reject. The dialog then
        // closes only through the buttons or the title bar's close button.
        event->accept(); // Esc is not Cancel here
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmResetBalance::cmdOK_Click() {
    // decideReset judges the raw typed text. When store is false, its message explains the refusal
    // and nothing is saved.
    const cResetDecision decision = decideReset(m_txtCreds->text());
    if (!decision.store) {
        m_messenger.showMessage(decision.message);
        return;
    }
    if (!m_bankroll.saveBalance(decision.amount)) {
        // Nothing changed; the player may try again or cancel.
        m_messenger.showMessage(QStringLiteral("The new balance could not be saved.\n") +
                                m_bankroll.errorString());
        return;
    }
    // The flag is set only after saveBalance succeeded, so after exec() it is true only when the
    // store holds the new amount.
    m_reallyReset = true;
    accept();
}

void frmResetBalance::cmdCancel_Click() {
    // This clears the flag even if an earlier OK had set it.
    m_reallyReset = false;
    reject();
}
