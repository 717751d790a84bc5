/*
 * Builds and stores the report row of a second pass or a manual tare, with its weights, its
 * load-plan band, its direction and its client balance, and keeps track of ticket numbers around
 * it. Campos_Reporte lays out the columns in groups, each paired with the trace line the careful
 * path writes. Guardar_Reporte and Insertar_Reporte check that the ticket is free and insert
 * through a recordset; when the pending table shares the report's database they remove the pending
 * row in the same transaction. Guardar_Reporte_Junto sends the same insert and delete as one
 * PostgreSQL pipeline. Tomar_Ticket_Libre takes counter numbers until one is free in both the
 * report and the pending tables.
 */
#include "weighing/RegistroReporte.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "records/ReimpresionTicket.h"
#include "vehicles/ColumnasPartes.h"
#include "weighing/PrimeraJunta.h"
#include "platform/Textos.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------------------------
// Load plan and weights

Banda_Plan Banda_Plan_Carga(qint32 plan)
{
    const double p = plan;
    Banda_Plan banda{p * 0.997, p * 1.003};
    // The band is 0.3% either side of the plan, widened by a further 20 on each side when 0.3% is
    // under 20. A plan of 5000 gives 4985 to 5015 and then 4965 to 5035; a plan of 10000 stays at
    // 9970 to 10030.
    if (p * 0.003 < 20) {
        banda.inferior -= 20;
        banda.superior += 20;
    }
    return banda;
}

std::optional<qint32> Plan_Tecleado(const QString &respuesta)
{
    // A blank answer means no plan; any other text is read as a signed number and converted with
    // CLng.
    if (respuesta.trimmed().isEmpty())
        return std::nullopt;
    return CLng(Numero_Con_Signo(respuesta));
}

Pesos_Pasada Pesos_Segunda(double capturado, double primera)
{
    // The larger weight is the gross and the smaller the tare, whichever pass came first: 12000
    // captured after a first pass of 30000 gives gross 30000, tare 12000, net 18000.
    if (capturado >= primera)
        return {capturado, primera, Peso_Redondeado(capturado - primera)};
    return {primera, capturado, Peso_Redondeado(primera - capturado)};
}

Pesos_Manual Pesos_Tara_Manual(double bruto, double tara, int bzaFiscal, bool contenedor, double aux8)
{
    Pesos_Manual r;
    Pesos_Pasada &p = r.pesos;
    p.bruto = bruto;
    p.tara = tara;
    if (bzaFiscal == 2) {
        // The platform weighs the load alone: its reading is the net.
        p.neto = p.bruto;
        // With aux8 500, bruto 1000 and tara 200: a container gives tara 700, bruto 1700 and aux9
        // 1500; otherwise neto 1500, bruto 1700 and aux9 1500.
        if (contenedor) {
            p.tara = Peso_Redondeado(aux8 + p.tara);
            p.bruto = Peso_Redondeado(p.neto + p.tara);
            r.aux9 = Peso_Redondeado(aux8 + p.neto);
        } else {
            p.neto = Peso_Redondeado(aux8 + p.neto);
            p.bruto = Peso_Redondeado(p.neto + p.tara);
            r.aux9 = p.neto;
        }
        return r;
    }
    // Any other scale orders the two entered weights as Pesos_Segunda does, so the net is never
    // negative.
    if (p.bruto < p.tara)
        std::swap(p.bruto, p.tara);
    p.neto = Peso_Redondeado(p.bruto - p.tara);
    // Only fiscal scale 1 sets aux9 here; other values leave it as Pesos_Manual was constructed.
    if (bzaFiscal == 1)
        r.aux9 = contenedor ? Peso_Redondeado(aux8 + p.neto) : p.neto;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Direction and client

QString Direccion_Pesada(bool partesEncontradas, double tagRemitente, double tagDestinatario, int cliDefecto)
{
    // Without the parties found there is no direction.
    if (!partesEncontradas)
        return QString();
    // The tags are compared as doubles with the default client, and exactly one match decides: a
    // matching sender gives "E", a matching receiver gives "I", and both or neither give empty
    // text.
    const bool remitente = tagRemitente == cliDefecto;
    const bool destinatario = tagDestinatario == cliDefecto;
    if (remitente && !destinatario)
        return QStringLiteral("E");
    if (destinatario && !remitente)
        return QStringLiteral("I");
    return QString();
}

Cliente_Reporte Cliente_Balance(const QString &direccion, const QString &remitente, const QString &codigoRemitente,
                                const QString &destinatario, const QString &codigoDestinatario, double neto)
{
    // An empty code throws the type-mismatch error with code 13 instead of reading as 0.
    auto codigo = [](const QString &texto) {
        if (texto.trimmed().isEmpty())
            throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
        return CDbl(texto);
    };
    Cliente_Reporte c;
    // For "E" the client is the receiver, the net goes to egreso and the balance is negative; for
    // "I" the client is the sender and the net goes to ingreso. A net of 18000 under "E" gives a
    // balance of -18000. Any other direction reads no code and leaves the defaults.
    if (direccion == QLatin1String("E")) {
        c.nombre = destinatario;
        c.codigo = codigo(codigoDestinatario);
        c.egreso = neto;
        c.balance = -neto;
    } else if (direccion == QLatin1String("I")) {
        c.nombre = remitente;
        c.codigo = codigo(codigoRemitente);
        c.ingreso = neto;
        c.balance = neto;
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// The report row

namespace {

// A trace line of a second pass ("Cargo ...") and of a manual tare ("Guardar ...").
struct Linea {
    // The second-pass wording; nullptr makes the group's columns join the previous group.
    const char *segunda;
    // The manual-tare wording, with the same meaning of nullptr.
    const char *manual;
};

} // namespace

QList<Grupo_Reporte> Campos_Reporte(const Datos_Reporte &d)
{
    const Datos_Pendiente &t = d.tab;
    QList<Grupo_Reporte> g;
    // A group with no line for this kind of pass is not dropped: its columns join the previous
    // group, so they are still written.
    auto grupo = [&](Linea l, QList<CampoValor> campos) {
        const char *linea = d.segunda ? l.segunda : l.manual;
        if (linea)
            g.append({QString::fromUtf8(linea), campos, false});
        else if (!g.isEmpty())
            g.last().campos += campos;
    };
    grupo({"Cargo patente.", "Guardar la patente."},
          {{QStringLiteral("PATENTE"), Texto_Columna(Patente_Registro(t.Patente))}});
    // Only the plate group is set here to write its line after its column, and only on a second
    // pass.
    g.first().lineaDespues = d.segunda;
    grupo({"Cargo nombre del Trasporte.", "Guardar el nombre del transporte."},
          {{QStringLiteral("T_NOMBRE"), Texto_Columna(t.Transportista, 30)}});
    grupo({"Cargo codigo del Trasporte.", "Guardar el codigo del transporte."},
          {{QStringLiteral("T_CODIGO"), Numero_Registro(t.T_Codigo)}});
    grupo({"Cargo cuit del Trasporte.", "Guardar el cuit del transporte."},
          {{QStringLiteral("T_CUIT"), Texto_Columna(t.T_Cuit, 15)}});
    grupo({"Cargo nombre del Remitente.", "Guardar nombre del remitente."},
          {{QStringLiteral("R_NOMBRE"), Texto_Columna(t.Remitente, 30)}});
    grupo({"Cargo codigo del Remitente.", "Guardar el codigo del remitente."},
          {{QStringLiteral("R_CODIGO"), Numero_Registro(t.R_Codigo)}});
    grupo({"Cargo cuit del Remitente.", "Guardar el cuit del remitente."},
          {{QStringLiteral("R_CUIT"), Texto_Columna(t.R_Cuit, 15)}});
    grupo({"Cargo nombre del Destinatario.", "Guardar el nombre del destinatario."},
          {{QStringLiteral("D_NOMBRE"), Texto_Columna(t.Destinatario, 30)}});
    grupo({"Cargo codigo del Destinatario.", "Guardar el codigo del destinatario."},
          {{QStringLiteral("D_CODIGO"), Numero_Registro(t.D_Codigo)}});
    grupo({"Cargo cuit del Destinatario.", "Guardar el cuit del destinatario."},
          {{QStringLiteral("D_CUIT"), Texto_Columna(t.D_Cuit, 15)}});
    grupo({"Cargo codigo del Producto.", "Guardar el codigo del producto."},
          {{QStringLiteral("P_CODIGO"), Numero_Registro(t.P_Codigo)}});
    grupo({"Cargo nombre del Producto.", "Guardar el nombre del producto."},
          {{QStringLiteral("P_NOMBRE"), Texto_Columna(t.Producto, 30)}});
    // The AUX groups are appended directly, each with its own numbered line in the pass's wording.
    for (int n = 1; n <= 9; ++n) {
        const QString campo = QStringLiteral("AUX%1").arg(n);
        g.append(
            {d.segunda ? QStringLiteral("Cargo el campo auxiliar %1.").arg(n) : QStringLiteral("Guardar el aux%1.").arg(n),
             {{campo, Texto_Columna(t.Aux[size_t(n - 1)], 30)}}});
    }
    grupo({"Cargo la fecha 1.", "Guardar la fecha 1."}, {{QStringLiteral("FECHA_1"), d.fecha1}});
    grupo({"Cargo la hora 1.", "Guardar la hora 1."}, {{QStringLiteral("HORA_1"), d.hora1}});
    grupo({"Cargo la balanza de paso 1.", "Guardar la balanza 1."}, {{QStringLiteral("BALPAS1"), Texto_Columna(d.balpas1)}});
    // The repeat count and the last bad reading are written only on a second pass.
    if (d.segunda) {
        grupo({"Cargo cantidad de repesadas.", nullptr}, {{QStringLiteral("CANTPASADASMALAS"), d.pasadasMalas}});
        grupo({"Cargo la última pesada erronea.", nullptr}, {{QStringLiteral("ULTIMALECTURAMALA"), d.lecturaMala}});
    }
    grupo({"Cargo el nombre de la planta.", "Guardar la planta."}, {{QStringLiteral("PLANTA"), Texto_Columna(d.planta)}});
    grupo({"Cargo la balanza de paso 2.", "Guardar la balanza 2."}, {{QStringLiteral("BALPAS2"), Texto_Columna(d.balpas2)}});
    grupo({"Cargo la fecha 2.", "Guardar la fecha 2."}, {{QStringLiteral("FECHA_2"), d.fecha2}});
    grupo({"Cargo la hora 2.", "Guardar la hora 2."}, {{QStringLiteral("HORA_2"), d.hora2}});
    grupo({"Cargo nº de ticket.", "Guardar el ticket."}, {{QStringLiteral("TICKET"), d.ticket}});
    // TM is true for a manual tare, and OPCION1 is true only for a manual tare with `pesoManual`
    // set.
    grupo({"Cargo si fue tara manual.", "Guardar la tara manual."},
          {{QStringLiteral("TM"), !d.segunda}, {QStringLiteral("OPCION1"), !d.segunda && d.pesoManual}});
    grupo({"Cargo si fue ingreso o egreso.", "Guardar el ingreso o el egreso."},
          {{QStringLiteral("ING_EGR"), QString(t.Ing_Egr + QLatin1Char('-')).left(1)}});
    grupo({"Cargo el bruto.", "Guardar el bruto."}, {{QStringLiteral("BRUTO"), double(d.pesos.bruto)}});
    grupo({"Cargo la tara.", "Guardar la tara."}, {{QStringLiteral("TARA"), double(d.pesos.tara)}});
    grupo({"Cargo el neto.", "Guardar el neto."}, {{QStringLiteral("NETO"), double(d.pesos.neto)}});
    grupo({"Cargo las observaciones.", "Guardar la info."}, {{QStringLiteral("INFO"), Texto_Columna(t.Memo)}});
    grupo({"Cargo el operador.", "Guardar el operador."}, {{QStringLiteral("OPERADOR"), Texto_Columna(d.operador)}});
    grupo({"Cargo nombre del cliente.", "Guardar nombre del cliente."},
          {{QStringLiteral("C_NOMBRE"), Texto_Columna(d.cliente.nombre)}});
    grupo({"Cargo codigo del cliente.", "Guardar codigo del cliente."}, {{QStringLiteral("C_CODIGO"), d.cliente.codigo}});
    grupo({"Cargo si fue egreso.", "Guardar el egreso."}, {{QStringLiteral("EGRESO"), d.cliente.egreso}});
    grupo({"Cargo si fue ingreso.", "Guardar el ingreso."}, {{QStringLiteral("INGRESO"), d.cliente.ingreso}});
    grupo({"Cargo el balance.", "Guardar el balance."}, {{QStringLiteral("BALANCE"), d.cliente.balance}});
    grupo({"Cargo si fue pesada multiple.", "Guardar si fue pesada multiple."}, {{QStringLiteral("PM"), t.PM}});
    if (d.segunda)
        grupo({"Cargo si fue pesada intermedia.", nullptr}, {{QStringLiteral("PI"), d.intermedia}});
    grupo({"Cargo si paso el control vehicular.", "Guardar si paso el control vehicular."},
          {{QStringLiteral("CONTROLV"), t.ControlV}});
    grupo({"Cargo el peso del plan de carga.", "Guardar el peso del plan de carga."},
          {{QStringLiteral("PESOTEORICO"), d.plan}});
    grupo({"Cargo la diferencia entre el peso y el plan de carga.", "Guardar si difiere del plan de carga."},
          {{QStringLiteral("DIFIEREPT"), d.difierePlan}});
    grupo({"Cargo si paso el ctrl de plan de carga.", "Guardar si paso el control del peso teorico."},
          {{QStringLiteral("CTRLPESOTEORICO"), d.dentroPlan}});
    grupo({"Cargo el nombre del chofer.", "Guardar el nombre del chofer."},
          {{QStringLiteral("CHOFER"), t.Chofer.isEmpty() ? QStringLiteral("-") : Cortar_Texto(t.Chofer, 30)}});
    grupo({"Cargo el dni del chofer.", "Guardar el dni."}, {{QStringLiteral("DNI"), Numero_Registro(Cortar_Texto(t.DNI, 9))}});
    grupo({"Cargo el acoplado.", "Guardar el acoplado."}, {{QStringLiteral("ACOPLADO"), Texto_Columna(t.Acoplado, 8)}});
    QList<CampoValor> maximo = {{QStringLiteral("CTRLPESOMAX"), d.ctrlPesoMax}};
    // A second pass also sets VALOR1 to 0 within the maximum-weight group.
    if (d.segunda)
        maximo.append({QStringLiteral("VALOR1"), 0.0});
    grupo({"Cargo si paso el control de peso maximo.", "Guardar si paso el control del peso maximo."}, maximo);
    // The last group is OPCION2 on a second pass; on a manual tare it is an empty group that only
    // adds its trace line.
    if (d.segunda)
        grupo({"Actualizo el recorset.", nullptr}, {{QStringLiteral("OPCION2"), qint16(t.Contenedor ? 1 : 0)}});
    else
        g.append({QStringLiteral("actualiso el recorset de la tara manual."), {}});
    return g;
}

void Rechazar_Textos(const Datos_Reporte &datos)
{
    // Builds the whole column list only to check its texts, so a NUL character is refused before a
    // ticket is taken.
    for (const Grupo_Reporte &g : Campos_Reporte(datos))
        Rechazar_Textos(g.campos);
}

QString Traza_Datos_Segunda(const Datos_Reporte &d)
{
    const Datos_Pendiente &t = d.tab;
    const QStringList lineas = {
        QStringLiteral("Datos del Pendiente."),
        QStringLiteral("Chasis: ") + t.Patente,
        QStringLiteral("Transporte: ") + t.Transportista,
        QStringLiteral("Remitente: ") + t.Remitente,
        QStringLiteral("Destinatario: ") + t.Destinatario,
        QStringLiteral("Producto: ") + t.Producto,
        QStringLiteral("Fecha1: ") + Texto_Fecha(d.fecha1),
        QStringLiteral("Hora1: ") + Texto_Hora(d.hora1),
        QStringLiteral("Tara: ") + Texto_Peso(d.pesos.tara),
        QStringLiteral("Acoplado: ") + t.Acoplado,
        QStringLiteral("Chofer: ") + t.Chofer,
    };
    // Starts with CR LF like the other trace appends, so the result can be added to a trace
    // directly.
    return QStringLiteral("\r\n") + lineas.join(QStringLiteral("\r\n"));
}

QString Mensaje_Ticket_Duplicado(const QString &ticket)
{
    return QStringLiteral("Ya existe el Ticket ") + ticket + QStringLiteral(" en la tabla Reporte.");
}

namespace {

QString consultaTicket()
{
    // All columns of the ticket's rows, because the same recordset both checks that the ticket is
    // free and adds the row.
    return QStringLiteral("SELECT * FROM ") + Tabla_SQL(QStringLiteral("Reporte")) + QStringLiteral(" WHERE TICKET = ?");
}

} // namespace

bool Existe_Ticket(qint32 ticket)
{
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Reporte")));
    datos.AbreRegistro(consultaTicket(), {ticket});
    // A table that could not be opened fails here, as the caller's error.
    const bool existe = !datos.registro.Eof();
    datos.CierraRegistro();
    datos.CerrarBase();
    return existe;
}

std::optional<QDateTime> Momento_Reporte(qint32 ticket)
{
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Reporte")));
    datos.AbreRegistro(QStringLiteral("SELECT FECHA_2, HORA_2 FROM ") + Tabla_SQL(QStringLiteral("Reporte"))
                           + QStringLiteral(" WHERE TICKET = ?"),
                       {ticket});
    std::optional<QDateTime> momento;
    // FECHA_2 and HORA_2 are combined into one moment. No row gives nothing, which
    // Captura_Guardada reads as Sin_Reporte.
    if (!datos.registro.Eof())
        momento = QDateTime(datos.registro.Fields(QStringLiteral("FECHA_2")).toDate(),
                            datos.registro.Fields(QStringLiteral("HORA_2")).toTime());
    datos.CierraRegistro();
    datos.CerrarBase();
    return momento;
}

ValoresTicket Valores_Reporte_Guardado(qint32 ticket, const QDateTime &ahora)
{
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Reporte")));
    datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(QStringLiteral("Reporte")) + QStringLiteral(" WHERE TICKET = ?"),
                       {ticket});
    // Unlike in Momento_Reporte, a missing row is an error here.
    if (datos.registro.Eof())
        throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
    const Recordset &fila = datos.registro;
    const Campo_Fila campo = [&fila](const QString &columna) { return fila.Fields(columna); };
    // The ticket's values are rebuilt from the stored row, with FechaHora read from the Global
    // settings (default "0") and the driver's info looked up by the row's DNI.
    const ValoresTicket valores =
        Valores_Reimpresion(campo, campo(QStringLiteral("INFO")).toString(),
                            Leer_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("0")),
                            Info_Chofer(campo(QStringLiteral("DNI")).toDouble()), ahora);
    datos.CierraRegistro();
    datos.CerrarBase();
    return valores;
}

// The largest ticket from the number %1 on of the tables of `palabras` (one database) that
// hold that number; 0 (or Null) when it is free in all of them.
QString Consulta_Ticket_Tomado(const QStringList &palabras)
{
    QStringList partes;
    // Each part yields Null when the number is free in its table, and otherwise that table's
    // MAX(TICKET): number 41 held in a table whose largest ticket is 57 gives 57.
    for (const QString &palabra : palabras) {
        const QString tabla = Tabla_SQL(palabra);
        // A held number gives the table's largest ticket, which is at least that number. Asked
        // the other way round (the largest at or above the number, when it is held) SQLite
        // walked every ticket above the counter, again for each of them.
        partes << QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM ") + tabla
                      + QStringLiteral(" WHERE TICKET = %1) THEN (SELECT MAX(TICKET) FROM ") + tabla
                      + QStringLiteral(") END AS TOMADO");
    }
    // A single table needs no wrapper. Several tables are combined by MAX over UNION ALL, which
    // ignores Nulls, so the result is Null only when the number is free everywhere.
    return partes.size() == 1 ? partes.first()
                              : QStringLiteral("SELECT MAX(TOMADO) FROM (") + partes.join(QStringLiteral(" UNION ALL "))
                                    + QStringLiteral(") AS tomados");
}

namespace {

// The same asked for `numero` on its own.
qint64 ticketTomado(const QStringList &palabras, qint32 numero)
{
    const QString sql = Consulta_Ticket_Tomado(palabras);
    Conexion conexion;
    conexion.Open(DataCS(palabras.first()));
    // Every "%1" becomes a positional "?" bound to the same number, one value per occurrence: two
    // tables give two bindings.
    QSqlQuery &q = conexion.Consultar(QString(sql).replace(QStringLiteral("%1"), QStringLiteral("?")),
                                      QVariantList(sql.count(QStringLiteral("%1")), numero));
    // No row, or a Null, reads as 0, meaning the number is free.
    const qint64 mayor = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    conexion.Close();
    return mayor;
}

} // namespace

qint32 Tomar_Ticket_Libre()
{
    const QString contador = QStringLiteral("Ticket");
    const QString reporte = QStringLiteral("Reporte");
    const QString pendientes = QStringLiteral("Pendientes");
    const QString global = DataCS(QStringLiteral("Global"));
    // True when the report and pending tables share a connection string.
    const bool juntas = DataCS(reporte) == DataCS(pendientes);
    // With the counter beside both tables the take and the check are one statement.
    const bool conContador = juntas && DataCS(reporte) == global;
    const QString tomado = Consulta_Ticket_Tomado({reporte, pendientes});
    // Up to 100 takes. Each failed take moves the counter past the largest held ticket before the
    // next one.
    for (int intento = 0; intento < 100; ++intento) {
        qint32 numero = 0;
        std::optional<qint64> mayor;
        // Tomar_Numero_Junto may hand back the check's result along with the number; when it does
        // not, the separate check below runs.
        if (conContador) {
            Conexion conexion;
            conexion.Open(global);
            const Numero_Tomado t = Tomar_Numero_Junto(conexion, contador, tomado);
            conexion.Close();
            numero = t.numero;
            if (t.junto)
                mayor = t.junto->toLongLong();
        } else {
            numero = Tomar_Numero(contador);
        }
        if (!mayor)
            // Both tables in one database are asked in one statement.
            mayor = juntas ? ticketTomado({reporte, pendientes}, numero)
                           : std::max(ticketTomado({reporte}, numero), ticketTomado({pendientes}, numero));
        // 0 means the number is free in both tables; it is returned already taken from the
        // counter.
        if (*mayor == 0)
            return numero;
        // A largest ticket at the qint32 maximum cannot be followed, so the counter is left as it
        // is and the loop takes again. Otherwise Fijar_Contador is given numero+1 and mayor+1:
        // with 41 taken and 57 held, that is 42 and 58.
        if (*mayor < std::numeric_limits<qint32>::max()) {
            QVariant actual;
            Fijar_Contador(contador, QString::number(qint64(numero) + 1), qint32(*mayor + 1), actual);
        }
    }
    // After 100 takes it gives up with ErrorDatos::Operacion.
    throw RuntimeError(QStringLiteral("No se pudo tomar un número de ticket libre"), ErrorDatos::Operacion);
}

namespace {

void trazaEliminarPendiente(QString &mensaje, QString &traza)
{
    // Replaces the message and the trace rather than appending, so a failure in the removal that
    // follows reports this step.
    mensaje = QStringLiteral("No se pude eliminar el vehiculo de la tabla de pendientes.");
    traza = QStringLiteral("Rutina: SaveReporte (Eliminado Pendiente)");
}

void agregarLinea(QString &traza, const QString &texto)
{
    traza += QStringLiteral("\r\n") + texto;
}

// The trace lines of opening the report table for the row, up to the check that the ticket is free.
QString lineaBase(const Datos_Reporte &d)
{
    return d.segunda ? QStringLiteral("Abro la base y el registro para dar el alta del reporte de 2º pasada.")
                     : QStringLiteral("Abro la base para guardar el reporte de la tara manual.");
}
const QString kLineaRecordset = QStringLiteral("abro el recorset para guaradar el reporte de la tara manual.");
const QString kLineaVerifico = QStringLiteral("Verifico que el recorset venga vacio.");

[[noreturn]] void ticketDuplicado(const Datos_Reporte &d, QString &mensaje)
{
    // Sets the caller's message as well as throwing with it.
    mensaje = Mensaje_Ticket_Duplicado(QString::number(d.ticket));
    throw RuntimeError(mensaje);
}

// The trace lines of Eliminar_Pendiente before its delete, and after it deleted `borradas` rows.
void lineasAntesDeEliminar(QString &traza)
{
    agregarLinea(traza, QStringLiteral("Abro la base para eliminar pendientes."));
    agregarLinea(traza, QStringLiteral("Abro el registro para eliminar pendientes."));
}
void lineasTrasEliminar(QString &traza, int borradas)
{
    agregarLinea(traza, QStringLiteral("Verifico que el registro no este vacio."));
    // The delete line appears only when a row was actually removed, as in Eliminar_Controlado's
    // trace.
    if (borradas > 0)
        agregarLinea(traza, QStringLiteral("Elimino el registro  pendiente."));
    agregarLinea(traza, QStringLiteral("Cierro el registro de pendientes."));
    agregarLinea(traza, QStringLiteral("Cierro la base de pendientes."));
}

QString sentenciaEliminarPendiente()
{
    // Both the row key and the ticket must match, so a row with that ID but another ticket stays
    // in place.
    return QStringLiteral("DELETE FROM ") + Tabla_SQL(QStringLiteral("Pendientes"))
           + QStringLiteral(" WHERE ID = ? AND TICKET = ?");
}

// The insert through `registro`, open on the ticket's rows and found empty, on `conexion`.
bool insertarEn(Conexion &conexion, Recordset &registro, const Datos_Reporte &d, const Pendiente_Cargado *pendiente,
                QString &mensaje, QString &traza)
{
    auto linea = [&traza](const QString &texto) { agregarLinea(traza, texto); };
    const QString palabra = QStringLiteral("Reporte");
    const QString pendientes = QStringLiteral("Pendientes");
    // The pending row is removed in this transaction only when one is given and its table shares
    // the report's database.
    const bool juntos = pendiente && DataCS(pendientes) == DataCS(palabra);
    conexion.BeginTrans();
    try {
        if (!d.segunda)
            linea(QStringLiteral("Comienzo a guardar el reporte."));
        registro.AddNew();
        for (const Grupo_Reporte &g : Campos_Reporte(d)) {
            // Each group's trace line goes before its columns, or after them when lineaDespues is
            // set.
            if (!g.lineaDespues)
                linea(g.linea);
            for (const CampoValor &campo : g.campos)
                registro.SetField(campo.first, campo.second);
            if (g.lineaDespues)
                linea(g.linea);
        }
        // A failed Update is checked against the table: a ticket now present becomes the
        // duplicate-ticket error, and anything else is rethrown.
        try {
            registro.Update();
        } catch (const RuntimeError &) {
            // The unique ticket refused the row: another workstation stored it meanwhile.
            Deshacer_Alta(registro, conexion);
            // Existe_Ticket opens its own connection, after the rollback above.
            if (Existe_Ticket(d.ticket))
                ticketDuplicado(d, mensaje);
            throw;
        }
        linea(d.segunda ? QStringLiteral("Cierro el recorset del reporte.")
                        : QStringLiteral("Cierro el recorset de la tara manual."));
        linea(d.segunda ? QStringLiteral("Cierro la base de reporte.")
                        : QStringLiteral("Cierro la base de la tara manual."));
        if (juntos) {
            trazaEliminarPendiente(mensaje, traza);
            Eliminar_Pendiente(conexion, *pendiente, traza);
        }
        conexion.CommitTrans();
    } catch (...) {
        // This can run after the inner Deshacer_Alta has already run; it checks the edit mode and
        // the transaction first, and its own failures are ignored.
        Deshacer_Alta(registro, conexion);
        throw;
    }
    registro.Close();
    conexion.Close();
    // True when nothing is left to remove. False tells the caller that the pending row lies in
    // another database and still has to be removed, as Eliminar_Pendiente_Aparte does.
    return !pendiente || juntos;
}

} // namespace

bool Guardar_Reporte(const Datos_Reporte &d, const Pendiente_Cargado *pendiente, QString &mensaje, QString &traza)
{
    // The check reads the ticket's rows through the recordset the row is then added through:
    // one read where the check and the insert each made one.
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Reporte")));
    datos.AbreRegistro(consultaTicket(), {d.ticket});
    // A table that could not be opened fails here, as the caller's error.
    if (!datos.registro.Eof())
        ticketDuplicado(d, mensaje);
    agregarLinea(traza, lineaBase(d));
    // Only a manual tare traces the recordset and check lines.
    if (!d.segunda) {
        agregarLinea(traza, kLineaRecordset);
        agregarLinea(traza, kLineaVerifico);
    }
    return insertarEn(datos.conexion, datos.registro, d, pendiente, mensaje, traza);
}

bool Insertar_Reporte(const Datos_Reporte &d, const Pendiente_Cargado *pendiente, QString &mensaje, QString &traza)
{
    // The first trace line is written before the connection opens, so a failure to connect shows
    // in the trace.
    agregarLinea(traza, lineaBase(d));
    Conexion conexion;
    conexion.Open(DataCS(QStringLiteral("Reporte")));
    if (!d.segunda)
        agregarLinea(traza, kLineaRecordset);
    Recordset registro;
    registro.Open(consultaTicket(), conexion, {d.ticket});
    if (!d.segunda)
        agregarLinea(traza, kLineaVerifico);
    // Another workstation may have stored the ticket since the check.
    if (!registro.Eof())
        ticketDuplicado(d, mensaje);
    return insertarEn(conexion, registro, d, pendiente, mensaje, traza);
}

void Eliminar_Pendiente_Aparte(const Pendiente_Cargado &pendiente, QString &mensaje, QString &traza)
{
    // Used when the pending table lies in another database than the report: its own connection,
    // with no transaction of its own.
    trazaEliminarPendiente(mensaje, traza);
    Conexion conexion;
    conexion.Open(DataCS(QStringLiteral("Pendientes")));
    Eliminar_Pendiente(conexion, pendiente, traza);
    conexion.Close();
}

void Eliminar_Pendiente(Conexion &conexion, const Pendiente_Cargado &pendiente, QString &traza)
{
    lineasAntesDeEliminar(traza);
    // The row of that row key and ticket is looked for and deleted by one statement.
    const int borradas = conexion.Execute(sentenciaEliminarPendiente(), {pendiente.id, pendiente.ticket});
    // The row count from Execute decides whether the delete line is traced.
    lineasTrasEliminar(traza, borradas);
}

std::optional<Reporte_Junto> Guardar_Reporte_Junto(const Datos_Reporte &d, const Pendiente_Cargado &pendiente,
                                                   QString &mensaje, QString &traza, const QString &listas)
{
    Conexion conexion;
    if (!Abrir_Juntas(conexion, {QStringLiteral("Reporte"), QStringLiteral("Pendientes")}))
        return std::nullopt;
    const QString tabla = Tabla_SQL(QStringLiteral("Reporte"));
    QStringList nombres{tabla}; // the table, then the columns: what the statement is made of
    QVariantList valores;
    for (const Grupo_Reporte &g : Campos_Reporte(d))
        for (const CampoValor &campo : g.campos) {
            nombres << campo.first;
            valores << campo.second;
        }
    // Every pass writes the same columns into the same table: their statement is written once.
    thread_local QHash<QStringList, QString> altas;
    // The key is the table and column names, not the values, so passes with the same columns share
    // one statement text. thread_local gives each thread its own cache, so no lock is needed.
    QString &alta = altas[nombres];
    if (alta.isEmpty()) {
        QStringList columnas, marcas;
        // Starts at 1 because index 0 holds the table.
        for (qsizetype i = 1; i < nombres.size(); ++i) {
            columnas << Identificador(nombres[i]);
            marcas << QStringLiteral("?");
        }
        alta = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    }
    // The unique ticket refuses a row another workstation stored: then nothing after the
    // insert runs, and the careful path tells why.
    QList<Conexion::Sentencia> sentencias = {
        {QStringLiteral("BEGIN"), {}},
        {alta, valores},
        {sentenciaEliminarPendiente(), {pendiente.id, pendiente.ticket}},
        {QStringLiteral("COMMIT"), {}}};
    if (!listas.isEmpty())
        sentencias.append({listas, {}, 2, true});

    const QList<Conexion::Resultado> r = conexion.Canalizar(sentencias);
    // COMMIT at index 3 succeeding means the insert and the delete both ran; an earlier refusal
    // leaves it failed or not run.
    if (!r.value(3).hecho) {
        // A refused statement leaves the transaction to be rolled back.
        if (conexion.EnTransaccion())
            conexion.RollbackTrans();
        conexion.Close();
        return std::nullopt;
    }
    conexion.Close();
    // The trace the careful path leaves once the pending row is removed with the report row.
    trazaEliminarPendiente(mensaje, traza);
    lineasAntesDeEliminar(traza);
    lineasTrasEliminar(traza, r.value(2).cambiadas);
    Reporte_Junto junto;
    // The lists sit at index 4, after COMMIT; a failed list read still counts as stored.
    if (!listas.isEmpty() && r.value(4).hecho)
        junto.listas = r.value(4).textos;
    return junto;
}

// The shared load-plan weight, 0 at start.
qint32 PlanCarga = 0;
