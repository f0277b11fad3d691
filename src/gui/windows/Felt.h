#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The table's green, for the felt and for every control that stands on it.
inline const QColor kFeltColour(0x00, 0x4C, 0x07);

// Buttons paint their background in the Button role, other widgets in
// Window: make both the felt so no light box shows around a control.
inline void setFelt(QWidget* widget) {
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, kFeltColour);
    pal.setColor(QPalette::Button, kFeltColour);
    widget->setPalette(pal);
}
