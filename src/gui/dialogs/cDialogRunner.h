#pragma once

class QDialog;

// How modal dialogs are shown; tests script the player's answer instead.
class cDialogRunner {
public:
    virtual ~cDialogRunner() = default;
    virtual int run(QDialog& dialog);
};
