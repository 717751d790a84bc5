#pragma once

#include "foundation/Listado.h"

#include <QString>

class ListaPaginada;
struct ListaReporte;

// The opening lines of a printed list: a rule, `titulo` at column 2, a rule, `lineaFecha` at
// column 3; and its closing lines: a rule between empty lines.
void Lineas_Iniciales(Listado &l, const QString &titulo, const QString &lineaFecha);
void Lineas_Finales(Listado &l);

// How the report list is printed, from section "Reporte": Orientation (1 portrait, 2
// landscape; anything else landscape), Font ("Courier") and Size (10 points; a size that is not
// a number gives 10).
struct FormatoReporte {
    int orientacion = 2;
    FormatoListado listado;
};
FormatoReporte Leer_Formato_Reporte();

// The printed report list of the browser captioned `titulo`: the opening lines, then, without a
// layout loaded (CantColumnas 0), the ten fixed columns of the rows `filas` walks (it is put
// back on its row afterwards), else the layout's columns read from the report table under the
// list's conditions and order with the net total; then the closing lines. A layout that cannot
// be read or placed throws RuntimeError and nothing of the list is kept.
Listado Armar_Listado_Reporte(const QString &titulo, const ListaReporte &lista, ListaPaginada &filas);
