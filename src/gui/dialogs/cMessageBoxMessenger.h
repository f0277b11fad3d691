/*
 * Shows cMessenger's messages and questions in modal QMessageBox windows that wait for the player.
 */
#pragma once

#include "cMessenger.h"

class cMessageBoxMessenger : public cMessenger {
public:
    void showMessage(const QString& text) override;
    bool ask(const QString& question) override;
    int choose(const QString& question, const QStringList& choices, int defaultChoice,
               int escapeChoice) override;
};
