#pragma once

#include "foundation/Listado.h"
#include "records/Exportacion.h"

class Recordset;

// The printed list of the pending records `filas` holds, in their order: "Listado de
// pendientes", the date line, the underlined headings and one line per record. The rows are
// put back on the row they stood on.
Listado Armar_Listado_Pendientes(Recordset &filas);

// Exports every pending record, in ticket order, into the template "PENDIENTES.xlsx", sheet
// "REPORTE", columns A to I from row 8, saved over the chosen file only when complete: any
// failure, a cancelled dialog included, leaves the file as it was and says so.
void Exportar_Pendientes(const CuadroExportacion &cuadro);
