#pragma once

// The placing of windows, which the message boxes below this folder share.
#include "platform/Centrado.h"

#include <QString>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class QWindow;

// Small pieces the program's dialogs are built from.

// Gives `widget` its control name and returns it.
template <typename W>
W *Nombrado(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A text box that shows "*" for every character.
QLineEdit *Caja_Contrasenia(const char *name);

// Rows of a caption and its box, in two columns.
QGridLayout *Rejilla(std::initializer_list<std::pair<QWidget *, QWidget *>> rows, QWidget *parent = nullptr);

// The buttons in a row at the right.
QHBoxLayout *Fila_Botones(std::initializer_list<QPushButton *> buttons);

// Return and Enter on `button`, while it has the focus, do what a click does, without making it
// the dialog's default button (a default button would answer Return in every text box).
void Enter_Pulsa(QPushButton *button);

// The normal mouse pointer again, however many busy pointers a routine left set.
void Restaurar_Puntero();

// Whether `window` is one of Qt's own making (a message box, a file or input dialog, a popup)
// rather than a window of the program; an unknown window counts as Qt's.
bool Ventana_De_Qt(QWindow *window);
