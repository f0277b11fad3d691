#pragma once

#include <QDialog>

class QPushButton;

// A small help card: title, version and what the main buttons do.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    void cmdClose_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_cmdClose;
};
