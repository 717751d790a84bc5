#pragma once

// Where a window stands, which the windows are checked for beside their design.
#include "common/LugarVentana.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Two controls of a window that its design puts one on another, by object name (the class name
// for a control without one), with why. With `otro` "*": a panel whose contents the user lays
// out (the sheet of the ticket designer), where anything may stand on anything.
struct Encimado_Permitido {
    QString uno;
    QString otro;
    const char *razon;
};

// What a shown window shows cut or out of place, one line per fault naming the window, the
// control and its text; empty when nothing is. It looks at every control the user sees, each
// tab page of the window's tab widgets in turn, at the font each control is drawn in:
// - a caption, button, check box, group box title, tab, box or list that does not show its
//   whole text in the room its style leaves it (a list box: each of its entries), but for a
//   one-line box whose whole text the window shows in a read-only box of several lines, unscrolled;
// - a button drawn in a smaller font than its window's;
// - two controls of one parent that overlap, but for the pairs of `permitidos`;
// - a control that reaches out of the panel or window that holds it;
// - a grid or list whose headings or entries on its page do not show whole in their columns (a
//   grid also once taken to its last row and column with Ctrl+End), or
//   whose cells show a number that does not read back as the number held (every digit and
//   decimal) or a date without its year's four digits;
// - a grid whose horizontal range does not reach the end of each of its columns;
// - the list an editable box drops, with an entry cut or past the screen's edge;
// - a chart's text cut short or out of its view;
// - a picture that hides the drawing of one under it with its own background.
// A caption takes the place of its text, not of its label.
QStringList Faltas_De_Disenio(QWidget *ventana, const QList<Encimado_Permitido> &permitidos = {});
