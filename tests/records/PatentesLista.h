#pragma once

#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "records/NavegadorRegistros.h"

#include <QStringList>
#include <QToolButton>

// The plate of the row a record list shows.
inline QString Patente(NavegadorRegistros &w)
{
    return w.Lbl_Dato.value(10)->text();
}

// The plates of the rows of a record list in its order, walked with the navigator.
inline QStringList Patentes(NavegadorRegistros &w)
{
    QStringList patentes;
    w.Data1->cmdPrimero->click();
    for (int i = 0; i < w.Data1->Cantidad(); ++i) {
        patentes << Patente(w);
        w.Data1->cmdSiguiente->click();
    }
    return patentes;
}
