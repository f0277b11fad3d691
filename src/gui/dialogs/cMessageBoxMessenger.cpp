/*
 * Shows the table's messages and questions in real QMessageBox windows that block until the player
 * answers. Each method logs the text to the lcTable category, then builds a box titled
 * kMessageTitle with no icon. ask maps the two standard buttons to a bool. choose adds one button
 * per choice and maps the clicked button back to its index in the list.
 */
#include "cMessageBoxMessenger.h"

#include "table/TableLog.h"

#include <QMessageBox>
#include <QPushButton>

void cMessageBoxMessenger::showMessage(const QString& text) {
    qCDebug(lcTable) << "message:" << text;
    // exec blocks here until the box is closed; with only OK there is nothing to return.
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageTitle), text, QMessageBox::Ok);
    box.exec();
}

bool cMessageBoxMessenger::ask(const QString& question) {
    qCDebug(lcTable) << "question:" << question;
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageTitle), question,
                    QMessageBox::Yes | QMessageBox::No);
    // Enter, Esc and the close box all keep what is there.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int cMessageBoxMessenger::choose(const QString& question, const QStringList& choices,
                                 int defaultChoice, int escapeChoice) {
    qCDebug(lcTable) << "question:" << question;
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageTitle), question);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons << box.addButton(choice, QMessageBox::AcceptRole);
    // QList::value gives nullptr for an index outside the list, which leaves no default button
    // rather than failing. The cast back to QPushButton is needed because setDefaultButton takes
    // that type.
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.value(defaultChoice)));
    box.setEscapeButton(buttons.value(escapeChoice));
    box.exec();
    // indexOf gives -1 when clickedButton is null or not among the added buttons, and that case is
    // answered with escapeChoice.
    const int picked = int(buttons.indexOf(box.clickedButton()));
    return picked < 0 ? escapeChoice : picked;
}
