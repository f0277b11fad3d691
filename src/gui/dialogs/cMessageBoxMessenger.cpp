#include "cMessageBoxMessenger.h"

#include <QMessageBox>

void cMessageBoxMessenger::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageTitle), text, QMessageBox::Ok);
    box.exec();
}

bool cMessageBoxMessenger::ask(const QString& question) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageTitle), question,
                    QMessageBox::Yes | QMessageBox::No);
    // Enter, Esc and the close box all keep what is there.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
