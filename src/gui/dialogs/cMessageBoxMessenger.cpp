#include "cMessageBoxMessenger.h"

#include <QMessageBox>

void cMessageBoxMessenger::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageTitle), text, QMessageBox::Ok);
    box.exec();
}
