#include "control/RegistroControlado.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

namespace {

const QString kPalabra = QStringLiteral("Controlados");

// A text column: the first `n` characters; an empty field stores the empty text, not Null.
QVariant texto(const QString &s, qsizetype n)
{
    return s.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(s.left(n));
}

QVariant entero(const QString &s)
{
    return texto(s, s.size());
}

QString consultaPatente()
{
    return QStringLiteral("SELECT * FROM ") + Tabla_SQL(kPalabra) + QStringLiteral(" WHERE ") + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID");
}

} // namespace

QString Patente_Controlada(const QString &texto)
{
    return texto.left(8);
}

QList<CampoValor> Campos_Controlado(const Datos_Controlado &d, qint32 numeroControl, const QDateTime &momento)
{
    const QTime hora = momento.time();
    return {
        {QStringLiteral("PATENTE"), texto(Patente_Controlada(d.Patente), 8)},
        {QStringLiteral("T_NOMBRE"), texto(d.Transportista, 30)},
        {QStringLiteral("T_CODIGO"), Numero_Registro(d.T_Codigo)},
        {QStringLiteral("T_CUIT"), texto(d.T_Cuit, 15)},
        {QStringLiteral("R_NOMBRE"), texto(d.Remitente, 30)},
        {QStringLiteral("R_CODIGO"), Numero_Registro(d.R_Codigo)},
        {QStringLiteral("R_CUIT"), texto(d.R_Cuit, 15)},
        {QStringLiteral("D_NOMBRE"), texto(d.Destinatario, 30)},
        {QStringLiteral("D_CODIGO"), Numero_Registro(d.D_Codigo)},
        {QStringLiteral("D_CUIT"), texto(d.D_Cuit, 15)},
        {QStringLiteral("P_CODIGO"), Numero_Registro(d.P_Codigo)},
        {QStringLiteral("P_NOMBRE"), texto(d.Producto, 30)},
        {QStringLiteral("AUX1"), texto(d.Aux[0], 8)},
        {QStringLiteral("AUX2"), texto(d.Aux[1], 10)},
        {QStringLiteral("AUX3"), texto(d.Aux[2], 30)},
        {QStringLiteral("AUX4"), texto(d.Aux[3], 8)},
        {QStringLiteral("AUX5"), texto(d.Aux[4], 10)},
        {QStringLiteral("AUX6"), texto(d.Aux[5], 30)},
        {QStringLiteral("ING_EGR"), QString(d.Ing_Egr + QLatin1Char('-')).left(1)},
        {QStringLiteral("FECHA_1"), momento.date()},
        {QStringLiteral("HORA_1"), QTime(hora.hour(), hora.minute(), hora.second())},
        {QStringLiteral("TICKET"), numeroControl},
        {QStringLiteral("INFO"), entero(d.Memo)},
        {QStringLiteral("BALPAS1"), entero(d.Balanza)},
        {QStringLiteral("OPERADOR"), entero(d.Operador)},
        {QStringLiteral("ACOPLADO"), entero(d.Acoplado)},
        {QStringLiteral("CHOFER"), entero(d.Chofer)},
        {QStringLiteral("DNI"), Numero_Registro(d.DNI)},
        {QStringLiteral("CONTROLV"), d.ControlV},
    };
}

bool Patente_Ya_Controlada(const QString &patente)
{
    Conexion conexion;
    conexion.Open(DataCS(kPalabra));
    Recordset registro;
    registro.Open(consultaPatente(), conexion, {patente});
    const bool hay = !registro.Eof();
    registro.Close();
    conexion.Close();
    return hay;
}

bool Guardar_Controlado(const QList<CampoValor> &campos)
{
    QVariant patente;
    for (const CampoValor &campo : campos)
        if (campo.first == QLatin1String("PATENTE"))
            patente = campo.second;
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
    conexion.BeginTransEscritura();
    Recordset registro;
    try {
        registro.Open(consultaPatente(), conexion, {patente});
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
            if (registro.IsOpen() && registro.EditMode() != Recordset::SinEdicion)
                registro.CancelUpdate();
            terminar(false);
        } catch (const RuntimeError &) {
            // The connection gives the transaction back rolled back when it closes.
        }
        conexion.Close();
        // The row that another station stored meanwhile is what refused this one.
        if (Patente_Ya_Controlada(patente.toString()))
            return false;
        throw;
    }
    conexion.Close();
    return true;
}
