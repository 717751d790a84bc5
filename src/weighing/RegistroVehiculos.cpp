/*
 * Records a weighed vehicle combination and its driver in the master tables, looking each up
 * before adding it. Registrar_Vehiculo adds the combination under a new FICHA code only when no
 * row matches, then passes the driver on to Registrar_Chofer. Each look-up opens and closes its
 * own connection.
 */
#include "weighing/RegistroVehiculos.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "platform/Textos.h"

namespace {

const QString kVehiculos = QStringLiteral("Vehiculos");
const QString kChoferes = QStringLiteral("Choferes");

// Plate and trailer compare without case; the COALESCE calls let a stored null trailer match ""
// and a null driver match 0.
bool Combinacion_Registrada(qint32 transporte, const QString &patente, const QString &acoplado, qint32 dni)
{
    CDatos datos;
    datos.AbrirBase(DataCS(kVehiculos));
    // The vehicles window may leave an empty trailer or driver as no value at all.
    datos.AbreRegistro(QStringLiteral("SELECT ID FROM ") + Tabla_SQL(kVehiculos)
                           + QStringLiteral(" WHERE TRANSPORTE = ? AND ") + Igual_Sin_Caso(QStringLiteral("PATENTE"))
                           + QStringLiteral(" AND ") + Igual_Sin_Caso(QStringLiteral("COALESCE(ACOPLADO, '')"))
                           + QStringLiteral(" AND COALESCE(CHOFER, 0) = ? LIMIT 1"),
                       {transporte, patente, acoplado, dni});
    // A row set that starts at its end means no matching row.
    const bool existe = !datos.registro.Eof();
    datos.CierraRegistro();
    datos.CerrarBase();
    return existe;
}

bool Chofer_Registrado(qint32 dni)
{
    CDatos datos;
    datos.AbrirBase(DataCS(kChoferes));
    datos.AbreRegistro(QStringLiteral("SELECT ID FROM ") + Tabla_SQL(kChoferes) + QStringLiteral(" WHERE DNI = ?"), {dni});
    const bool existe = !datos.registro.Eof();
    datos.CierraRegistro();
    datos.CerrarBase();
    return existe;
}

} // namespace

void Registrar_Vehiculo(qint32 transporte, const QString &patente, const QString &acoplado, qint32 dni,
                        const QString &chofer)
{
    // No trailer is stored as the empty text, never as no value.
    const QString remolque = acoplado.isNull() ? QStringLiteral("") : acoplado;
    // The look-up gets the same "" that is stored, so a null trailer from the caller still finds
    // the row an earlier weighing added.
    if (!Combinacion_Registrada(transporte, patente, remolque, dni))
        Agregar_Con_Codigo(kVehiculos, QStringLiteral("FICHA"),
                           {{QStringLiteral("PATENTE"), patente},
                            {QStringLiteral("TRANSPORTE"), transporte},
                            {QStringLiteral("ACOPLADO"), remolque},
                            {QStringLiteral("CHOFER"), dni}});
    // Runs whether the combination was new or already stored.
    Registrar_Chofer(dni, chofer);
}

void Registrar_Chofer(qint32 dni, const QString &nombre)
{
    // A zero number, a blank name or a driver already stored returns without adding and without
    // failing.
    if (dni == 0 || nombre.trimmed().isEmpty() || Chofer_Registrado(dni))
        return;
    CDatos datos;
    datos.AbrirBase(DataCS(kChoferes));
    datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(kChoferes) + QStringLiteral(" WHERE DNI = ?"), {dni});
    // The name is cut to 30 characters; the three document dates start at Fec_Defecto.
    const bool agregado = datos.AgregaRegistros({{QStringLiteral("DNI"), dni},
                                                 {QStringLiteral("NOMBRE"), Cortar_Texto(nombre, 30)},
                                                 {QStringLiteral("VPOLIZA"), Fec_Defecto},
                                                 {QStringLiteral("VRECIBO"), Fec_Defecto},
                                                 {QStringLiteral("CARNET"), Fec_Defecto}});
    // The error text is kept before closing, so it can still be thrown when the second look-up
    // finds no driver.
    const QString error = datos.UltimoError();
    datos.CierraRegistro();
    datos.CerrarBase();
    // Another workstation may have registered him between the look-up and the add.
    if (!agregado && !Chofer_Registrado(dni))
        throw RuntimeError(error);
}
