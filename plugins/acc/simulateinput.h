#ifndef SIMULATEINPUT_H
#define SIMULATEINPUT_H

#include <Qt>

class QGraphicsWidget;
class QString;
class QWidget;

// Synthetic input for the automation commands. x and y are in the item's or widget's own
// coordinates; -1 stands for the middle of that dimension. Clicks go through the event
// simulator's queue, key input is posted at once.
void simulateSceneClick(QGraphicsWidget *item, int x, int y, bool doubleClick, bool rightButton,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void simulateWidgetClick(QWidget *widget, int x, int y, bool doubleClick, bool rightButton,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void simulateChildWidgetClick(QGraphicsWidget *item, int x, int y, bool doubleClick, bool rightButton,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// "\" escapes: "\\" types a backslash, "\NN" the key Key_Escape + NN; a bad escape ends the input.
void simulateKeyInput(QGraphicsWidget *item, const QString &text);
// Bit 1 Alt, bit 2 Control, bit 4 Shift.
Qt::KeyboardModifiers modifiersFromBits(int bits);

#endif // SIMULATEINPUT_H
