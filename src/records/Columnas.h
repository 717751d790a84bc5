#pragma once

#include <QString>
#include <QStringList>

class Conexion;

// The column layout of the report browser's printed list and export, kept in a section of the
// settings file by the installation: Cnn the column of the report table, Lnn its print
// position, Tnn its heading, nn from 01 to 99. Carga_Columnas fills these process-wide values;
// entries above CantColumnas keep what an earlier load left there.
constexpr int kMaxColumnas = 99;
extern qint16 CantColumnas;
extern QString ListaCampos;
extern QStringList Campos; // indices 0 to 99, 1 to CantColumnas used
extern QStringList Posiciones;
extern QStringList Titulos;

// Loads the layout of `seccion` ("Reporte" or "ReporteExcel"). Texts stay exactly as read.
// A section without C01 leaves everything but CantColumnas (0) as it was; the loader stops at
// the first empty Cnn and after C99.
void Carga_Columnas(const QString &seccion);

// Whether a layout name may enter a query: trimmed, letters, digits and underscore only.
bool Nombre_Columna_Valido(const QString &nombre);

// Whether a layout name is the net weight column (trimmed, in any case).
bool Es_Columna_Neto(const QString &nombre);

// The columns 1 to CantColumnas as the report table spells them, compared without regard to
// case after trimming; throws RuntimeError for a name that is not a plain name or that the
// table lacks. `tabla` is the table as a query names it.
QStringList Columnas_De_Tabla(const Conexion &conexion, const QString &tabla);
