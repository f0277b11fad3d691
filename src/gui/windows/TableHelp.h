#pragma once

#include <QAccessible>
#include <QString>

class QLabel;
class QWidget;

// What each control of the table says to a player who points at it (its
// tooltip) and to a screen reader (its accessible name and description), in
// one list keyed by the controls' object names, so it holds wherever the
// controls are built. Applied once, after they are.
void applyTableHelp(QWidget* table);

// Puts the coach's line in the footer strip, or the hint of how to ask for
// one when it has nothing to say. The line is the strip's accessible
// description, and screen readers are told each time it changes (through
// `tell`; tests listen there, as no screen reader is active under them).
void showCoachLine(QLabel* strip, const QString& line,
                   void (*tell)(QAccessibleEvent*) = &QAccessible::updateAccessibility);

// What the strip says while the coach has said nothing.
QString coachHint();
