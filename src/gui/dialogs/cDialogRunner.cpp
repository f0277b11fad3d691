/*
 * Shows a dialog modally and returns the result code of QDialog::exec.
 */
#include "cDialogRunner.h"

#include <QDialog>

int cDialogRunner::run(QDialog& dialog) {
    return dialog.exec();
}
