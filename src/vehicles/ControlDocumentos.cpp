/*
 * Checks a driver's, chassis' and trailer's due dates against a given day, and whether the chassis
 * has BOCINA. The results go into shared globals that other code reads after the call:
 * Vencimientos (nine slots), Bocina_OK and the Chasis_, Acoplado_ and Chofer_Nuevo flags. Each
 * part runs only when its switch in the control section is on, reads at most one row through
 * Leer_Fila, then tests its slots. The chassis part writes a step-by-step trace into the caller's
 * text. Control_Vehicular runs the check for today and turns any exception into a failure.
 */
#include "vehicles/ControlDocumentos.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Clock.h"
#include "vehicles/Busquedas.h"
#include "vehicles/EstadoControl.h"
#include "platform/TextoSql.h"

#include <QDateTime>

namespace {

void Linea(QString &traza, const QString &linea)
{
    // Trace lines end in CR LF.
    traza += linea + QStringLiteral("\r\n");
}

bool Interruptor(const char *clave)
{
    // Read with 1 as the default, so a switch counts as on unless its setting is 0.
    return CInt(Leer_Config(SECCION_CONTROL, QString::fromLatin1(clave), 1)) != 0;
}

// A stored due date as a calendar date; an empty column gives the no-date value.
QDate Fecha_Calendario(const QVariant &valor)
{
    if (valor.isNull())
        return Fec_Defecto;
    // Date-time columns drop their time of day, so due dates compare by day.
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    const QString texto = valor.toString().trimmed();
    // Text is read by its first ten characters as an ISO year-month-day date, so a time after the
    // date still reads. Anything else gives Fec_Defecto.
    const QDate iso = QDate::fromString(texto.left(10), Qt::ISODate);
    return iso.isValid() ? iso : Fec_Defecto;
}

// The first row of `sql` on the table of `palabra`, its columns handed to `leer`; false when
// there is none. `paso` is told before each step, for the trace.
template <typename F, typename P>
bool Leer_Fila(const QString &palabra, const QString &sql, const QVariant &valor, F &&leer, P &&paso)
{
    const QString cadena = DataCS(palabra);
    paso(QStringLiteral("asigno la ruta de la base "));
    CDatos datos;
    paso(QStringLiteral("abro una nueva instancia de la clase cdatos"));
    datos.AbrirBase(cadena);
    paso(QStringLiteral("abro la base"));
    const QString consulta = sql.arg(Tabla_SQL(palabra));
    paso(QStringLiteral("armo la consulta SQL"));
    datos.AbreRegistro(consulta, {valor});
    paso(QStringLiteral("abro el recorset"));
    // With no row, `leer` is never called and the slots keep their reset values. `paso` then gets
    // an empty line, which the chassis trace turns into its no-row message.
    const bool fila = !datos.registro.Eof();
    if (fila)
        leer(datos.registro);
    else
        paso(QString());
    paso(QStringLiteral("cierro recorset"));
    datos.CierraRegistro();
    paso(QStringLiteral("cierro base"));
    datos.CerrarBase();
    paso(QStringLiteral("cierro la instancia de la clase datos"));
    return fila;
}

} // namespace

bool Controlar_Documentos(const Vehiculo_Control &v, const QDate &hoy, QString &traza)
{
    traza.clear();
    Linea(traza, QStringLiteral("Rutina: Control_Vehicular "));
    Linea(traza, QStringLiteral("Chasis: ") + v.Patente);
    Linea(traza, QStringLiteral("Acoplado: ") + v.Acoplado);
    Linea(traza, QStringLiteral("Chofer: ") + v.Chofer);
    Linea(traza, QStringLiteral("DNI: ") + v.DNI);
    Linea(traza, QString());

    bool resultado = true;
    // Every slot starts at the no-date value, every unit counts as new and the horn as missing. A
    // part that is switched off or finds no row leaves these defaults for the caller.
    Vencimientos.fill(Fec_Defecto);
    Bocina_OK = false;
    Chasis_Nuevo = true;
    Acoplado_Nuevo = true;
    Chofer_Nuevo = true;
    // probar only clears resultado and never sets it. One failing slot fails the whole check while
    // the remaining slots are still tested and traced.
    auto probar = [&](int slot) {
        if (!Fecha_Vigente(Vencimientos[size_t(slot)], hoy))
            resultado = false;
    };
    // Slots: driver 0 CARNET, 1 VPOLIZA, 2 VRECIBO; chassis 3 VRTECNICA, 4 VPOLIZA, 5 VRECIBO;
    // trailer 6 VRTECNICA, 7 VPOLIZA, 8 VRECIBO.
    auto fechas = [](const Recordset &r, int poliza, int recibo, int tecnica, const char *columnaTecnica) {
        Vencimientos[size_t(poliza)] = Fecha_Calendario(r.Fields(QStringLiteral("VPOLIZA")));
        Vencimientos[size_t(recibo)] = Fecha_Calendario(r.Fields(QStringLiteral("VRECIBO")));
        Vencimientos[size_t(tecnica)] = Fecha_Calendario(r.Fields(QString::fromLatin1(columnaTecnica)));
    };
    // Used by the driver and trailer parts, whose reads add nothing to the trace.
    auto sinTraza = [](const QString &) {};

    if (Interruptor("CtrlChofer")) {
        Linea(traza, QStringLiteral("CONTROLO CHOFER "));
        // A driver switch on with no document number fails the driver's documents: a truck
        // never passes with no driver checked. A text that is no number is no known driver.
        if (const std::optional<qint32> dni = Numero_Clave(v.DNI)) {
            if (Leer_Fila(
                    QStringLiteral("Choferes"),
                    QStringLiteral("SELECT VPOLIZA, VRECIBO, CARNET FROM %1 WHERE DNI = ? ORDER BY ID"), *dni,
                    [&](const Recordset &r) { fechas(r, 1, 2, 0, "CARNET"); }, sinTraza))
                Chofer_Nuevo = false;
        }
        // The driver's slots are tested even when no row was read or the number did not parse;
        // they then hold Fec_Defecto.
        probar(0);
        probar(2);
        probar(1);
    }

    if (Interruptor("CtrlChasis")) {
        Linea(traza, QStringLiteral("CONTROLO CHASIS "));
        // An empty chassis plate skips the whole chassis part, horn test included, so it cannot
        // fail the check.
        if (!v.Patente.isEmpty()) {
            Linea(traza, QStringLiteral("la patente del cahsis no es vacio"));
            auto paso = [&traza](const QString &linea) {
                Linea(traza, linea.isEmpty() ? QStringLiteral("el recorset esta vacio y entocesa se asignan los valores por "
                                                              "defecto a los vencimientos")
                                             : linea);
            };
            const bool fila = Leer_Fila(
                QStringLiteral("Chasis"),
                QStringLiteral("SELECT VPOLIZA, VRECIBO, VRTECNICA, BOCINA FROM %1 WHERE ")
                    + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID"),
                v.Patente,
                [&](const Recordset &r) {
                    Linea(traza, QStringLiteral("el recorset es <> de vacio"));
                    struct Columna {
                        const char *nombre;
                        int slot;
                        QString antes, despues, nula;
                    };
                    const Columna columnas[] = {
                        {"VPOLIZA", 4, QStringLiteral("la fecha del vencimiento de la poliza no es nula "),
                         QStringLiteral("asigno el valor del campo vencicmiento de poliza"),
                         QStringLiteral("el vencimiento de poliza es nulo y asigno la fecha por defecto")},
                        {"VRECIBO", 5, QStringLiteral("la fecha de vencimiento del recibo no es nula "),
                         QStringLiteral("asigno el valor del campo vencimiento de recibo"),
                         QStringLiteral("el campo vencimiento de recibo es nulo y asigno el valor por defecto")},
                        {"VRTECNICA", 3, QStringLiteral("el campo vrtecnica no es nulo"),
                         QStringLiteral("asigno el valor del campo vencimiento de revision tecnica"),
                         QStringLiteral("el campo vencimiento de revicion tecnica  es nulo y asigno el valor por defecto")},
                    };
                    for (const Columna &c : columnas) {
                        const QVariant valor = r.Fields(QString::fromLatin1(c.nombre));
                        // A Null column is set to Fec_Defecto directly and traced, instead of
                        // going through Fecha_Calendario.
                        if (valor.isNull()) {
                            Vencimientos[size_t(c.slot)] = Fec_Defecto;
                            Linea(traza, c.nula);
                        } else {
                            Linea(traza, c.antes);
                            Vencimientos[size_t(c.slot)] = Fecha_Calendario(valor);
                            Linea(traza, c.despues);
                        }
                    }
                    Linea(traza, QStringLiteral("asigno el valor del campo bocina"));
                    const QVariant bocina = r.Fields(QStringLiteral("BOCINA"));
                    // A Null BOCINA counts as no horn.
                    Bocina_OK = !bocina.isNull() && CBool(bocina);
                },
                paso);
            // Without a row Bocina_OK stays false, so a chassis with no row always fails the horn
            // test below.
            if (fila)
                Chasis_Nuevo = false;
            Linea(traza, QStringLiteral("controlo las fechas de la revicion tecnica"));
            probar(3);
            Linea(traza, QStringLiteral("controlo la bocina"));
            if (!Bocina_OK)
                resultado = false;
            Linea(traza, QStringLiteral("controlo las fechas del recibo"));
            probar(5);
            Linea(traza, QStringLiteral("controlo las fechas de LA POLIZA"));
            probar(4);
        }
    }

    if (Interruptor("CtrlAcoplado")) {
        Linea(traza, QStringLiteral("CONTROLO ACOPLADO "));
        // As with the chassis, an empty trailer plate skips the part, so a vehicle with no trailer
        // is not failed for it.
        if (!v.Acoplado.isEmpty()) {
            if (Leer_Fila(
                    QStringLiteral("Acoplados"),
                    QStringLiteral("SELECT VPOLIZA, VRECIBO, VRTECNICA FROM %1 WHERE ")
                        + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID"),
                    v.Acoplado, [&](const Recordset &r) { fechas(r, 7, 8, 6, "VRTECNICA"); }, sinTraza))
                Acoplado_Nuevo = false;
            probar(6);
            probar(8);
            probar(7);
        }
    }

    // Vehiculo_Nuevo is only ever cleared here. A part that is switched off or skipped leaves its
    // flag true, so Vehiculo_Nuevo keeps its earlier value.
    if (!Chofer_Nuevo && !Chasis_Nuevo && !Acoplado_Nuevo)
        Vehiculo_Nuevo = false;
    return resultado;
}

bool Control_Vehicular(const Vehiculo_Control &vehiculo, Valores_Error error, const std::function<void()> &Error_Manager)
{
    // Paso and Msg describe this step for Error_Manager, and the trace is written into Rutina.
    error.Paso = 966;
    error.Msg = QStringLiteral("No se pudo realizar el control vehicular.");
    try {
        // Clock::today() fixes one day for every slot of the check.
        return Controlar_Documentos(vehiculo, Clock::today(), error.Rutina);
    } catch (const std::exception &) {
        // Documents that cannot be read do not pass.
        Error_Manager();
        return false;
    }
}
