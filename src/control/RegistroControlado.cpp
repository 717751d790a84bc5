/*
 * Builds, tests and stores controlled-vehicle rows in the "Controlados" table. Campos_Controlado
 * turns the station's texts into the column list. Guardar_Controlado writes that list inside one
 * write transaction after looking the plate up. Patente_Ya_Controlada answers the same lookup on a
 * connection of its own. Each function opens and closes its own connection, so calls share no
 * state. Guardar_Controlado calls Patente_Ya_Controlada only after closing its own connection, to
 * tell a duplicate plate from any other failure.
 */
#include "control/RegistroControlado.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "vehicles/ColumnasPartes.h"

namespace {

const QString kPalabra = QStringLiteral("Controlados");

// The plate is the query's one parameter, compared without regard to case.
QString consultaPatente()
{
    return QStringLiteral("SELECT * FROM ") + Tabla_SQL(kPalabra) + QStringLiteral(" WHERE ")
           + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID");
}

} // namespace

// The vehicle-part columns from Campos_Partes come first, and the control's own columns follow
// them.
QList<CampoValor> Campos_Controlado(const Datos_Controlado &d, qint32 numeroControl, const QDateTime &momento)
{
    const QTime hora = momento.time();
    QList<CampoValor> c = Campos_Partes(d);
    c += QList<CampoValor>{
        {QStringLiteral("AUX1"), Texto_Columna(d.Aux[0], 8)},
        {QStringLiteral("AUX2"), Texto_Columna(d.Aux[1], 10)},
        {QStringLiteral("AUX3"), Texto_Columna(d.Aux[2], 30)},
        {QStringLiteral("AUX4"), Texto_Columna(d.Aux[3], 8)},
        {QStringLiteral("AUX5"), Texto_Columna(d.Aux[4], 10)},
        {QStringLiteral("AUX6"), Texto_Columna(d.Aux[5], 30)},
        {QStringLiteral("ING_EGR"), QString(d.Ing_Egr + QLatin1Char('-')).left(1)},
        {QStringLiteral("FECHA_1"), momento.date()},
        {QStringLiteral("HORA_1"), QTime(hora.hour(), hora.minute(), hora.second())},
        {QStringLiteral("TICKET"), numeroControl},
        {QStringLiteral("INFO"), Texto_Columna(d.Memo)},
        {QStringLiteral("BALPAS1"), Texto_Columna(d.Balanza)},
        {QStringLiteral("OPERADOR"), Texto_Columna(d.Operador)},
        {QStringLiteral("ACOPLADO"), Texto_Columna(d.Acoplado)},
        {QStringLiteral("CHOFER"), Texto_Columna(d.Chofer)},
        {QStringLiteral("DNI"), Numero_Registro(d.DNI)},
        {QStringLiteral("CONTROLV"), d.ControlV},
    };
    return c;
}

bool Patente_Ya_Controlada(const QString &patente)
{
    Conexion conexion;
    conexion.Open(DataCS(kPalabra));
    Recordset registro;
    registro.Open(consultaPatente(), conexion, {patente});
    // Eof right after Open means no row matched the plate.
    const bool hay = !registro.Eof();
    registro.Close();
    conexion.Close();
    return hay;
}

bool Guardar_Controlado(const QList<CampoValor> &campos)
{
    // The plate is read from the fields being written, so the plate tested is the plate stored.
    const QVariant patente = Patente_De(campos);
    Conexion conexion;
    conexion.Open(DataCS(kPalabra));
    // On SQLite a second station waits for the first one's row and then finds it; PostgreSQL
    // makes the second one wait on the unique plate index.
    auto terminar = [&](bool confirmar) {
        if (confirmar)
            conexion.CommitTrans();
        else
            conexion.RollbackTrans();
    };
    // The transaction begins before the lookup, so the test and the insert form one unit.
    conexion.BeginTransEscritura();
    Recordset registro;
    try {
        registro.Open(consultaPatente(), conexion, {patente});
        // The plate already has a row: the transaction is rolled back and nothing is written.
        if (!registro.Eof()) {
            registro.Close();
            terminar(false);
            return false;
        }
        registro.AddNew();
        for (const CampoValor &campo : campos)
            registro.SetField(campo.first, campo.second);
        registro.Update();
        registro.Close();
        terminar(true);
    } catch (const RuntimeError &) {
        try {
            // An AddNew left pending by a failed Update is cancelled before the rollback.
            if (registro.IsOpen() && registro.EditMode() != Recordset::SinEdicion)
                registro.CancelUpdate();
            terminar(false);
        } catch (const RuntimeError &) {
            // The connection gives the transaction back rolled back when it closes.
        }
        // Closed before the second lookup, which opens a connection of its own.
        conexion.Close();
        // The row that another station stored meanwhile is what refused this one.
        if (Patente_Ya_Controlada(patente.toString()))
            return false;
        // Any other failure is rethrown unchanged. A failure of the lookup itself also reaches the
        // caller, thrown from Patente_Ya_Controlada.
        throw;
    }
    conexion.Close();
    return true;
}
