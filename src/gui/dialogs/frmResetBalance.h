#pragma once

#include "bankroll/cBankroll.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class cMessenger;
class cSettingsStore;

// Lets the player type a new balance from 0 upward. A confirmed value is
// stored at once; the table then reloads it from the store. Whether the
// stored balance may be replaced at all, the table asks before it opens this.
class frmResetBalance : public QDialog {
    Q_OBJECT
public:
    frmResetBalance(cSettingsStore& settings, cMessenger& messenger, QWidget* parent = nullptr);

    // True once a new balance has been stored; Cancel sets it back.
    bool m_reallyReset = false;

    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtCreds() const { return m_txtCreds; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    cBankroll m_bankroll;
    cMessenger& m_messenger;
    QLabel* m_label1;
    QLineEdit* m_txtCreds;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdOK;
};
