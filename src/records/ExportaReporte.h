#pragma once

#include "records/Exportacion.h"

struct ListaReporte;

// Exports the rows of the report list (its conditions and order) into a copy of the template
// "REPORTE.xlsx", sheet "REPORTE", from row 8: the columns of the layout of section
// "ReporteExcel" with a bold net total, or the 22 fixed columns. The template is copied over
// the chosen file first; the filled workbook replaces that copy only when complete, so after a
// failure the file is the plain copy. Failures show the message with the record, the step and
// the column the export had reached.
void Exportar_Reporte(const ListaReporte &lista, const CuadroExportacion &cuadro);

// The last sheet row an export may fill.
constexpr qint64 kUltimaFilaHoja = 1048576;
