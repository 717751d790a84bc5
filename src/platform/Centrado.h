#pragma once

#include <QPointer>
#include <QShowEvent>

class QMainWindow;
class QRect;
class QWidget;

// Where the program's windows stand when they open. The program places them itself: Qt centres
// a dialog by its inside and a window manager then adds the title bar above it, so that the
// dialog stands a title bar high. Here a window's frame, title bar and borders included, is
// what stands centred and on the screen, also for the message boxes Qt makes.

// The one main window of the run: the owner of last resort of the windows that open.
extern QPointer<QMainWindow> frmMainInstance;

// Places `window` so that its frame, title bar and borders included, stands centred on `area`
// (its screen, or the frame of the window that owns it), moved no further than it must to stand
// wholly on the free area of its screen: left = area's left + (area's width - frame's width) / 2,
// and top alike. A window the desktop has not framed yet (not shown, or shown and not yet
// mapped) counts the frame the program's windows shown have, or the last one the desktop gave
// one (Qt's own dialogs guess alike); it is centred again by its own frame once it has one.
void Centrar_En(QWidget *window, const QRect &area);

// Centres the window as Centrar_En does on the frame of the window that owns it: its parent's
// window or, shown without one, the window the user works in (the active window, or the main
// window when the desktop names none active), as a dialog of the system is; on its screen when
// no owner shows. Centred again once framed, it measures its owner again: an owner shown just
// before it may have had no frame yet either.
void Centrar_En_Duenio(QWidget *window);

// Moves the window, as little as it must, for its frame to stand wholly on its screen's free area.
void Mantener_En_Pantalla(QWidget *window);

// Centres the window on its screen as Centrar_En does, at the size it has.
void Centrar_En_Pantalla(QWidget *window);

// Sizes the window to its contents and centres it on its screen.
void Centrar_Ventana(QWidget *window);

// A dialog D that stands centred on its owner as Centrar_En_Duenio places it each time the
// program shows it (not when the desktop gives it back from its task bar), at the size it takes
// as it shows: a message box sizes itself to its text only then, and a dialog that loads as it
// shows may size itself then too (such a one centres from its own showEvent, once loaded).
template <class D>
class Centrado_En_Duenio : public D
{
public:
    using D::D;

protected:
    void showEvent(QShowEvent *event) override
    {
        D::showEvent(event);
        if (!event->spontaneous())
            Centrar_En_Duenio(this);
    }
};
