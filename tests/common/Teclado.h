#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Keys as an operator's keyboard sends them: the application hands every key to its focus
// widget, which for an editable combo box is the box itself, never its line edit.

// Gives `control` the focus (activating its window) and types `texto` there, each key to the
// focus widget of that moment. Fails the test when the control cannot take the focus.
void Teclear(QWidget *control, const QString &texto);
// Types `texto` into whatever holds the focus, a key for each character (an emoji is one key).
void Teclear_Foco(const QString &texto);
// One key without a printable character (Enter, Tab, Shift+Tab, Delete, arrows) to whatever
// holds the focus, with the text the X server gives it.
void Pulsar_Foco(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
// Gives `control` the focus, as a click or a Tab would.
void Enfocar(QWidget *control);
