#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRect;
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

// Places `window` so that its frame, title bar and borders included, stands centred on `area`
// (its screen, or the frame of the window that owns it), moved no further than it must to stand
// wholly on the free area of its screen: left = area's left + (area's width - frame's width) / 2,
// and top alike. A window not yet shown has no frame to measure; it counts the one the program's
// windows shown have (Qt's own dialogs guess alike).
void Centrar_En(QWidget *window, const QRect &area);

// Centres the window as Centrar_En does on the frame of the window that owns it: its parent's
// window or, shown without one, the window the user works in (the active window, or the main
// window when the desktop names none active), as a dialog of the system is; on its screen when
// no owner shows.
void Centrar_En_Duenio(QWidget *window);

// Moves the window, as little as it must, for its frame to stand wholly on its screen's free area.
void Mantener_En_Pantalla(QWidget *window);

// Centres the window on its screen as Centrar_En does, at the size it has.
void Centrar_En_Pantalla(QWidget *window);

// Sizes the window to its contents and centres it on its screen.
void Centrar_Ventana(QWidget *window);

// The normal mouse pointer again, however many busy pointers a routine left set.
void Restaurar_Puntero();

// Whether `window` is one of Qt's own making (a message box, a file or input dialog, a popup)
// rather than a window of the program; an unknown window counts as Qt's.
bool Ventana_De_Qt(QWindow *window);
