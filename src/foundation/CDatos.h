#pragma once

#include "platform/Conexion.h"
#include "platform/Recordset.h"

#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

Q_DECLARE_LOGGING_CATEGORY(lcDatos)

// A field name and the value to store in it.
using CampoValor = QPair<QString, QVariant>;

// The database access object of every window: one connection and one recordset of its own,
// opened, used and closed within one handler.
//
//   CDatos datos;
//   datos.AbrirBase(DataCS("Clientes"));
//   datos.AbreRegistro("SELECT * FROM " + Tabla_SQL("Clientes") + " WHERE CODIGO = ?", {codigo});
//   if (datos.Existe_Registro()) nombre = datos.registro.Fields("NOMBRE").toString();
//   datos.CierraRegistro();
//   datos.CerrarBase();
//
// Values from the user always enter the query as bound values, never as query text.
class CDatos
{
public:
    Conexion conexion;
    Recordset registro;

    // Opens `conexion` on an ADO connection string. A failure is swallowed (and its cause
    // logged, unless the opening was refused for a failure the action met already): the
    // connection stays closed and the next operation that needs it fails.
    void AbrirBase(const QString &nombreBase);
    // Opens `registro` on a query with its bound values. A failure is swallowed (and logged):
    // the recordset stays closed.
    void AbreRegistro(const QString &ConsultaSQL, const QVariantList &valores = {});
    // Adds one row to the table of `registro` inside a transaction: the first pair always;
    // every later pair with a field name, an empty value being stored as the empty text.
    // Raises nothing. A row the database refuses (a duplicate key, a missing required field,
    // a value its column cannot hold) is rolled back and logged, and the result is false, so
    // a caller that must know can tell. A field the table lacks is skipped.
    bool AgregaRegistros(const QList<CampoValor> &campos);
    // Number of rows of `registro`, walking it; leaves it on its first row; 0 on any failure.
    int Cant_Registros();
    // Sets fields of the current row and stores it; raises nothing, false (and logged) when
    // the row was not stored.
    bool EditaRegistros(const QList<CampoValor> &campos);
    // These pass failures to the caller (RuntimeError).
    void CierraRegistro();
    void CerrarBase();
    void Eliminar_Registro();
    bool Existe_Registro() const;
    // Compacts the SQLite database file `baseOri` in place; failures are shown in a message.
    void CompactaryReparar(const QString &baseOri);

    // The description of the last failure the object swallowed.
    QString UltimoError() const { return ultimoError_; }

private:
    void registrarFallo(const QString &operacion, const QString &texto);

    QString ultimoError_;
};

// How many connections the database objects of this thread have opened, and whether the last
// one they tried could not be opened, or its server stopped answering a statement since: the
// database was out of reach at the last try.
quint64 Conexiones_Logradas();
bool Ultima_Conexion_Fallida();

// The table of a table word (DataTb), checked and quoted for a query. Throws RuntimeError
// when the configured name is not a plain identifier.
QString Tabla_SQL(const QString &palabra);

// The terms of an ORDER BY on a column of the table of `palabra` (Terminos_Orden): a text
// column sorts in Spanish order. The column's type is read from the table; a column that
// cannot be read sorts as it is stored.
QStringList Orden_Columna(const QString &palabra, const QString &columna);
// The same with the type read on `conexion`, open on the table's database: a caller that holds
// a connection there (a window over the table) asks on it, without taking another one.
QStringList Orden_Columna(const Conexion &conexion, const QString &palabra, const QString &columna);
// The same for a list read a page at a time on `conexion`: on PostgreSQL a text column of any
// length is sorted by its whole text while no row's text is longer than an index key, with
// Cabe_En_Clave_SQL added to `condiciones` for the list's selection to name. Every row meets it
// and the order is the same, but then the index that holds those texts whole walks the list alone.
QStringList Orden_Lista(const Conexion &conexion, const QString &palabra, const QString &columna,
                        QStringList &condiciones);

// The next value of a numeric key column: the largest value plus one, 1 for a table without
// rows, the empty text when the top value is not a number.
QVariant Proximo_Codigo(const QString &conexion, const QString &tabla, const QString &campo);

// ---- Rows under a running number ----
// Adds one row to the table of `palabra` whose key column `campo` takes the largest stored
// value plus one (1 on an empty table), drawn inside the insert itself, so two workstations
// adding at the same moment never store one number: the one that loses the number to the
// other's row draws again. Gives the number stored. The values are bound as given (typed as
// their columns). Throws RuntimeError when the row is refused for another reason.
qint64 Agregar_Con_Codigo(const QString &palabra, const QString &campo, const QList<CampoValor> &campos);
