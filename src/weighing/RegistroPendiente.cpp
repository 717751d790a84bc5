/*
 * Builds and stores pending rows and removes control-station rows. Campos_Pendiente lays out the
 * row's columns, and Rechazar_Textos checks their texts before a ticket is taken.
 * Guardar_Pendiente inserts the row in a write transaction, checking first for a pending row of
 * the plate when asked. Deshacer_Alta backs out an insert that failed. Eliminar_Controlado and
 * Traza_Controlado_Eliminado append the same step lines to a trace, the second for a removal done
 * elsewhere.
 */
#include "weighing/RegistroPendiente.h"

#include "foundation/Globals.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "platform/Textos.h"

QList<CampoValor> Campos_Pendiente(const Datos_Pendiente &d, double peso, qint32 ticket, const QString &balanza,
                                   const QString &operador, const QDateTime &momento)
{
    // The part columns come first, then AUX1 to AUX9, each cut to 30 characters.
    QList<CampoValor> c = Campos_Partes(d);
    for (int n = 0; n < 9; ++n)
        c.append({QStringLiteral("AUX%1").arg(n + 1), Texto_Columna(d.Aux[size_t(n)], 30)});
    // On a first pass VALOR1 takes Aux[5], the sixth auxiliary field, read as a signed number.
    if (d.Primera)
        c.append({QStringLiteral("VALOR1"), Numero_Con_Signo(d.Aux[5])});
    // HORA_1 is cut to whole seconds, and VALOR3 is minutes since midnight: 14:35:20 gives 875.
    // ING_EGR keeps only the first character of Ing_Egr, or "-" when it is empty.
    const QTime hora = momento.time();
    c += QList<CampoValor>{
        {QStringLiteral("PESO"), peso},
        {QStringLiteral("ING_EGR"), QString(d.Ing_Egr + QLatin1Char('-')).left(1)},
        {QStringLiteral("FECHA_1"), momento.date()},
        {QStringLiteral("HORA_1"), QTime(hora.hour(), hora.minute(), hora.second())},
        {QStringLiteral("VALOR3"), hora.hour() * 60 + hora.minute()},
        {QStringLiteral("TICKET"), ticket},
        {QStringLiteral("INFO"), Texto_Columna(d.Memo)},
        {QStringLiteral("BALPAS1"), Texto_Columna(balanza)},
        {QStringLiteral("OPERADOR"), Texto_Columna(operador)},
        {QStringLiteral("ACOPLADO"), Texto_Columna(d.Acoplado, 8)},
        {QStringLiteral("CHOFER"), Texto_Columna(d.Chofer, 30)},
        {QStringLiteral("DNI"), Numero_Registro(Cortar_Texto(d.DNI, 9))},
        {QStringLiteral("PM"), d.PM},
        {QStringLiteral("CONTROLV"), d.ControlV},
    };
    // OPCION2 is written only on a first pass: 1 for a container, otherwise 0.
    if (d.Primera)
        c.append({QStringLiteral("OPCION2"), qint16(d.Contenedor ? 1 : 0)});
    return c;
}

void Rechazar_Textos(const QList<CampoValor> &campos)
{
    // Each value is checked on its own, and the first offending one throws.
    for (const CampoValor &campo : campos)
        Rechazar_Nulos({campo.second});
}

void Deshacer_Alta(Recordset &registro, Conexion &conexion)
{
    // Errors from cancelling or rolling back are swallowed, so the exception the caller is already
    // handling is the one that propagates.
    try {
        // The row is cancelled only while an add or edit is in progress, and it is undone before
        // the transaction is rolled back.
        if (registro.IsOpen() && registro.EditMode() != Recordset::SinEdicion)
            registro.CancelUpdate();
        if (conexion.EnTransaccion())
            conexion.RollbackTrans();
    } catch (const RuntimeError &) {
    }
}

QString Condicion_Una_Por_Patente()
{
    // Both sides go through UPPER, so the comparison ignores case; the plate binds the single
    // placeholder.
    return QStringLiteral("UPPER(PATENTE) = UPPER(?)");
}

void Guardar_Pendiente(const QList<CampoValor> &campos, bool unaPorPatente)
{
    const QString palabra = QStringLiteral("Pendientes");
    const QString tabla = Tabla_SQL(palabra);
    // The plate is taken from the row's own columns and binds the lookup.
    const QVariant patente = Patente_De(campos);
    Conexion conexion;
    conexion.Open(DataCS(palabra));
    // A second workstation storing the same truck waits here for the first one's row and then
    // finds it; the first pass's own check before the accept question cannot see it coming.
    conexion.BeginTransEscritura(unaPorPatente ? tabla : QString());
    Recordset registro;
    try {
        // The select runs even without `unaPorPatente`, because AddNew goes through this
        // recordset.
        registro.Open(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + Condicion_Una_Por_Patente(),
                      conexion, {patente});
        // It is thrown inside the try, so the transaction is rolled back before Patente_Pendiente
        // reaches the caller.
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
        // Rethrows the original exception unchanged.
        throw;
    }
    registro.Close();
    conexion.Close();
}

namespace {

// The steps of Eliminar_Controlado as its trace names them.
enum PasoControlado { AbroBase, AbroRegistro, Verifico, Elimino, CierroRegistro, CierroBase };
// Indexed by PasoControlado, so the enum and this array must keep the same order.
const char *const kPasosControlado[] = {
    "Abro la base para eliminar controlado.", "Abro el registro para eliminar controlado.",
    "Verifico que el registro no este vacio.", "Elimino el registro controlado.",
    "Cierro el registro de controlados.",      "Cierro la base de controlados.",
};

void anotarPaso(QString &traza, PasoControlado paso)
{
    // Each step line is preceded by CR LF, so the trace never ends in a line break.
    traza += QStringLiteral("\r\n") + QLatin1String(kPasosControlado[paso]);
}

} // namespace

void Eliminar_Controlado(const QString &patente, QString &traza)
{
    const QString palabra = QStringLiteral("Controlados");
    CDatos datos;
    anotarPaso(traza, AbroBase);
    datos.AbrirBase(DataCS(palabra));
    anotarPaso(traza, AbroRegistro);
    datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE ")
                           + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID"),
                       {patente});
    anotarPaso(traza, Verifico);
    // A plate without a row is no error; the delete step is simply not traced.
    if (!datos.registro.Eof()) {
        anotarPaso(traza, Elimino);
        datos.Eliminar_Registro();
    }
    anotarPaso(traza, CierroRegistro);
    datos.CierraRegistro();
    anotarPaso(traza, CierroBase);
    datos.CerrarBase();
}

void Traza_Controlado_Eliminado(QString &traza, bool hallado)
{
    // The same six steps in the same order as Eliminar_Controlado, with Elimino left out when the
    // plate had no row.
    for (PasoControlado paso : {AbroBase, AbroRegistro, Verifico, Elimino, CierroRegistro, CierroBase})
        if (paso != Elimino || hallado)
            anotarPaso(traza, paso);
}
