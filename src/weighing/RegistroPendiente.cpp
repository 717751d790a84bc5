#include "weighing/RegistroPendiente.h"

#include "foundation/Globals.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

namespace {

// A text column: the first `n` characters; an empty box stores the empty text, not Null.
QVariant texto(const QString &s, int n)
{
    return s.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(s.left(n));
}

} // namespace

QString Patente_Registro(const QString &texto)
{
    return texto.left(8);
}

QList<CampoValor> Campos_Pendiente(const Datos_Pendiente &d, double peso, qint32 ticket, const QString &balanza,
                                   const QString &operador, const QDateTime &momento)
{
    QList<CampoValor> c = {
        {QStringLiteral("PATENTE"), texto(d.Patente, 8)},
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
    };
    for (int n = 0; n < 9; ++n)
        c.append({QStringLiteral("AUX%1").arg(n + 1), texto(d.Aux[size_t(n)], 30)});
    if (d.Primera)
        c.append({QStringLiteral("VALOR1"), Numero_Con_Signo(d.Aux[5])});
    const QTime hora = momento.time();
    c += QList<CampoValor>{
        {QStringLiteral("PESO"), peso},
        {QStringLiteral("ING_EGR"), QString(d.Ing_Egr + QLatin1Char('-')).left(1)},
        {QStringLiteral("FECHA_1"), momento.date()},
        {QStringLiteral("HORA_1"), QTime(hora.hour(), hora.minute(), hora.second())},
        {QStringLiteral("VALOR3"), hora.hour() * 60 + hora.minute()},
        {QStringLiteral("TICKET"), ticket},
        {QStringLiteral("INFO"), texto(d.Memo, d.Memo.size())},
        {QStringLiteral("BALPAS1"), texto(balanza, balanza.size())},
        {QStringLiteral("OPERADOR"), texto(operador, operador.size())},
        {QStringLiteral("ACOPLADO"), texto(d.Acoplado, 8)},
        {QStringLiteral("CHOFER"), texto(d.Chofer, 30)},
        {QStringLiteral("DNI"), Numero_Registro(d.DNI.left(9))},
        {QStringLiteral("PM"), d.PM},
        {QStringLiteral("CONTROLV"), d.ControlV},
    };
    if (d.Primera)
        c.append({QStringLiteral("OPCION2"), qint16(d.Contenedor ? 1 : 0)});
    return c;
}

void Deshacer_Alta(Recordset &registro, Conexion &conexion)
{
    try {
        if (registro.IsOpen() && registro.EditMode() != Recordset::SinEdicion)
            registro.CancelUpdate();
        if (conexion.EnTransaccion())
            conexion.RollbackTrans();
    } catch (const RuntimeError &) {
    }
}

void Guardar_Pendiente(const QList<CampoValor> &campos, bool unaPorPatente)
{
    const QString palabra = QStringLiteral("Pendientes");
    const QString tabla = Tabla_SQL(palabra);
    QVariant patente;
    for (const CampoValor &campo : campos)
        if (campo.first == QLatin1String("PATENTE"))
            patente = campo.second;
    Conexion conexion;
    conexion.Open(DataCS(palabra));
    // A second workstation storing the same truck waits here for the first one's row and then
    // finds it; the first pass's own check before the accept question cannot see it coming.
    conexion.BeginTransEscritura();
    Recordset registro;
    try {
        if (unaPorPatente)
            conexion.BloquearEscritura(tabla);
        registro.Open(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE UPPER(PATENTE) = UPPER(?)"), conexion,
                      {patente});
        if (unaPorPatente && !registro.Eof())
            throw Patente_Pendiente();
        registro.AddNew();
        for (const CampoValor &campo : campos)
            registro.SetField(campo.first, campo.second);
        registro.Update();
        conexion.CommitTrans();
    } catch (...) {
        // No half-written row: the transaction goes back whole.
        Deshacer_Alta(registro, conexion);
        throw;
    }
    registro.Close();
    conexion.Close();
}

void Eliminar_Controlado(const QString &patente, QString &traza)
{
    auto paso = [&traza](const char *linea) { traza += QStringLiteral("\r\n") + QLatin1String(linea); };
    const QString palabra = QStringLiteral("Controlados");
    CDatos datos;
    paso("Abro la base para eliminar controlado.");
    datos.AbrirBase(DataCS(palabra));
    paso("Abro el registro para eliminar controlado.");
    datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE ") + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID"),
                       {patente});
    paso("Verifico que el registro no este vacio.");
    if (!datos.registro.Eof()) {
        paso("Elimino el registro controlado.");
        datos.Eliminar_Registro();
    }
    paso("Cierro el registro de controlados.");
    datos.CierraRegistro();
    paso("Cierro la base de controlados.");
    datos.CerrarBase();
}
