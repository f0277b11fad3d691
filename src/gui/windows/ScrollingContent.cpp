/*
 * Builds a frameless scroll area into a window's outer layout and works out the window size that
 * would show all of its content without scrolling.
 */
#include "ScrollingContent.h"

#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout* addScrollingContent(QWidget* window, QVBoxLayout* outer, const QString& name,
                                 QScrollArea** area) {
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    if (area)
        *area = scroll;
    return layout;
}

QSize wholeContentSize(const QWidget* window, const QScrollArea* area) {
    // Swaps the area's own hint for its content's hint: a window 300x200 whose area asks 300x120
    // and whose content asks 300x500 needs 300x580.
    return window->sizeHint() - area->sizeHint() + area->widget()->sizeHint();
}
