#pragma once

#include "foundation/CDatos.h"
#include "foundation/TextHelpers.h"
#include "platform/RuntimeError.h"
#include "tickets/Pesada.h"
#include "vehicles/ColumnasPartes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

// The columns of a pending row in the order they are written.
QList<CampoValor> Campos_Pendiente(const Datos_Pendiente &datos, double peso, qint32 ticket, const QString &balanza,
                                   const QString &operador, const QDateTime &momento);

// Refuses, as the database would, a row with a text holding a NUL character (RuntimeError,
// ErrorDatos::TextoNulo). A writer calls it before it takes the row's ticket number, which
// would otherwise be left unused.
void Rechazar_Textos(const QList<CampoValor> &campos);

// Gives up a row being added and the transaction it was added in; their own failures are
// ignored, as the caller is already failing.
void Deshacer_Alta(class Recordset &registro, class Conexion &conexion);

// The plate of a first pass already has a pending row: another workstation stored the truck
// after this one checked it.
class Patente_Pendiente : public RuntimeError
{
public:
    Patente_Pendiente() : RuntimeError(QStringLiteral("¡Este vehiculo se encuentra pendiente!")) { }
};

// The condition by which a first pass finds a pending row of its plate ("?"): the first 8
// characters, any case.
QString Condicion_Una_Por_Patente();

// Adds one row to the pending table in one transaction. With `unaPorPatente` (a first pass) the
// look for a pending row of the plate (first 8 characters, any case) and the insert are one step
// against other workstations, and a plate found refuses the row with Patente_Pendiente; an
// intermediate weighing adds its row whatever the table holds. Throws RuntimeError when the row
// cannot be stored, and then no row is left.
void Guardar_Pendiente(const QList<CampoValor> &campos, bool unaPorPatente);

// Removes the first control-station row of `patente`, appending a line to `traza` before each
// step (a CR LF and the step), so a failure shows how far it got. A plate without a row is no
// error. Failures reach the caller.
void Eliminar_Controlado(const QString &patente, QString &traza);

// The lines Eliminar_Controlado appends to `traza` when it completes, for a removal done
// another way: with the removal's line when the plate had a row (`hallado`).
void Traza_Controlado_Eliminado(QString &traza, bool hallado);
