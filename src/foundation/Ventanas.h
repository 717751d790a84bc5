#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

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

// Sizes the window to its contents and places it at the centre of its screen:
// left = (screen width - window width) / 2, top = (screen height - window height) / 2.
void Centrar_Ventana(QWidget *window);
