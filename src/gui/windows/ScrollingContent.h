#pragma once

#include <QSize>
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// Adds to `outer` a frameless scroll area named `name`, taking the spare
// height, and returns the layout of the widget it scrolls. A window whose
// content scrolls above its buttons can open narrow beside the player's
// cards on a small screen and still offer those buttons.
QVBoxLayout* addScrollingContent(QWidget* window, QVBoxLayout* outer, const QString& name,
                                 QScrollArea** area = nullptr);

// The size `window` needs to show all that `area` scrolls without scrolling:
// a scroll area asks for a few lines of room at most, and the window adds
// to what it holds only its margins and what is outside it.
QSize wholeContentSize(const QWidget* window, const QScrollArea* area);
