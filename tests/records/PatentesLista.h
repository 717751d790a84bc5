#pragma once

#include "common/ModalDialogs.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/frmDataGrid.h"
#include "records/NavegadorRegistros.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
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

// The plates of the rows the grid of a record list shows, in its order, the row it opens on
// marked "*"; none when the list shows no grid.
inline QStringList Patentes_Grilla(NavegadorRegistros &w)
{
    QStringList patentes;
    // The answer ends with this call: a click that shows no grid must not leave it queued for a
    // later one.
    QObject vigencia;
    whenModal<frmDataGrid>(&vigencia, [&patentes](frmDataGrid &grid) {
        const QAbstractItemModel *m = grid.grdDataGrid->model();
        int columna = 0;
        while (columna < m->columnCount() && m->headerData(columna, Qt::Horizontal).toString() != QLatin1String("PATENTE"))
            ++columna;
        const int actual = grid.grdDataGrid->selectionModel()->currentIndex().row();
        for (int r = 0; r < m->rowCount(); ++r)
            patentes << (r == actual ? QStringLiteral("*") : QString()) + m->index(r, columna).data().toString();
        grid.reject();
    });
    w.cmdGrid->click();
    return patentes;
}
