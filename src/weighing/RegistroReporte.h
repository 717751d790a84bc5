#pragma once

#include "foundation/CDatos.h"
#include "tickets/ValoresTicket.h"
#include "weighing/RegistroPendiente.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// The rules of a completed weighing that need no window: the load-plan band, gross, tare and
// net, the direction and the client the weighing is booked to, and the report row with its
// writer.

// ---- Load plan ----

// The band around a planned net: 0.3 % of the plan either side, widened by 20 kg each side
// when 0.3 % of the plan is under 20 kg.
struct Banda_Plan {
    double inferior = 0;
    double superior = 0;
    // Only a net strictly inside passes: the bounds themselves are outside.
    bool contiene(double neto) const { return inferior < neto && neto < superior; }
};
Banda_Plan Banda_Plan_Carga(qint32 plan);

// The plan weight typed by the operator: blanks skipped, the point as decimal separator,
// rounded to a whole number (halves to even); no digits give 0. Empty (also Cancel): no plan.
std::optional<qint32> Plan_Tecleado(const QString &respuesta);

// ---- Weights ----

// A second pass: the larger of the two weights is the gross; equal weights give the captured
// weight as gross and a net of 0. Every weight computed here is held as a weight
// (`Peso_Redondeado`), so that 42345.6 - 12345.3 is 30000.3.
Pesos_Pasada Pesos_Segunda(double capturado, double primera);

// A single pass against a typed tare. `bruto` is the captured or typed gross. On a fiscal
// platform (BzaFiscal 2) the platform reads the net and the tare grows by the container's
// `aux8` when there is one; elsewhere a tare above the gross exchanges the two. `aux9` is the
// value the fiscal aux field 9 takes, when it takes one (BzaFiscal 1 or 2).
struct Pesos_Manual {
    Pesos_Pasada pesos;
    std::optional<double> aux9;
};
Pesos_Manual Pesos_Tara_Manual(double bruto, double tara, int bzaFiscal, bool contenedor, double aux8);

// ---- Direction and client ----

// "E" when only the sender is the plant's own client, "I" when only the recipient is, else
// empty; only when all four party boxes matched the master data.
QString Direccion_Pesada(bool partesEncontradas, double tagRemitente, double tagDestinatario, int cliDefecto);

// The client a weighing is booked to, with its balance.
struct Cliente_Reporte {
    QString nombre;
    double codigo = 0;
    double egreso = 0;
    double ingreso = 0;
    double balance = 0;
};
// From the direction caption, compared exactly: "E" books the recipient (an exit, negative
// balance), "I" the sender; anything else books nobody. The booked client's code box must
// hold a number: anything else throws RuntimeError (13), the empty box included.
Cliente_Reporte Cliente_Balance(const QString &direccion, const QString &remitente, const QString &codigoRemitente,
                                const QString &destinatario, const QString &codigoDestinatario, double neto);

// ---- The report row ----

struct Datos_Reporte {
    Datos_Pendiente tab; // the texts of the pass tab, its PM, CONTROLV and container flags
    bool segunda = true; // a second pass; false: a single pass with manual tare
    QDate fecha1;
    QTime hora1;
    QString balpas1;
    qint32 pasadasMalas = 0, lecturaMala = 0; // second pass only
    QString planta, balpas2;
    QDate fecha2;
    QTime hora2;
    qint32 ticket = 0;
    bool pesoManual = false;
    Pesos_Pasada pesos;
    QString operador;
    Cliente_Reporte cliente;
    bool intermedia = false; // second pass only
    qint32 plan = 0;
    bool difierePlan = false, dentroPlan = false;
    bool ctrlPesoMax = false;
};

// The columns of a report row in the order they are written, each group under the trace line
// the writer appends right before it (the plate's line after it on a second pass).
struct Grupo_Reporte {
    QString linea;
    QList<CampoValor> campos;
    bool lineaDespues = false;
};
QList<Grupo_Reporte> Campos_Reporte(const Datos_Reporte &datos);

// Rechazar_Textos for the columns of a report row.
void Rechazar_Textos(const Datos_Reporte &datos);

// The lines of the trace that tell which weighing a second pass was storing.
QString Traza_Datos_Segunda(const Datos_Reporte &datos);

// The pending row a second pass completes: removed with the report row.
struct Pendiente_Cargado {
    qint64 id = 0;
    qint32 ticket = 0;
};

// Takes the next number of the counter Ticket that no report or pending row holds. A counter
// set back below stored tickets is moved on past the largest of them (unless another
// workstation took a number meanwhile), so a pass never stores a ticket that is already used.
qint32 Tomar_Ticket_Libre();

// A statement over the tables of `palabras` (one database) whose one value is 0 or Null when
// the ticket number "%1" stands for is free in all of them: Tomar_Ticket_Libre's check.
QString Consulta_Ticket_Tomado(const QStringList &palabras);

// The error text of a ticket already stored.
QString Mensaje_Ticket_Duplicado(const QString &ticket);
// True when the report table holds `ticket`.
bool Existe_Ticket(qint32 ticket);
// When the report table holds `ticket`: the moment of its second pass (FECHA_2 and HORA_2),
// which tells which capture stored it. Failures throw RuntimeError.
std::optional<QDateTime> Momento_Reporte(qint32 ticket);
// The ticket of the report row of `ticket` as a reprint makes it, printed at `ahora`. A ticket
// without a row, and failures, throw RuntimeError.
ValoresTicket Valores_Reporte_Guardado(qint32 ticket, const QDateTime &ahora);

// Stores the report row under `datos.ticket`, appending the trace lines to `traza` and setting
// `mensaje` as it goes. A ticket that is already stored, also by another workstation between
// the check and the insert, stores nothing and throws with `mensaje` set to the duplicate text.
// With `pendiente` and both tables in one database the pending row is deleted in the same
// transaction: a report row never stands beside the pending row it completed, and a failure
// leaves the pending row for another try. Gives false when the pending row lies in another
// database: the report row is then committed alone, the weighing is complete, and the caller
// removes the pending row with Eliminar_Pendiente_Aparte.
bool Guardar_Reporte(const Datos_Reporte &datos, const Pendiente_Cargado *pendiente, QString &mensaje, QString &traza);

// The insert of Guardar_Reporte after its check: it looks for the ticket again in the recordset
// it adds the row through, and the table's unique ticket refuses a row another workstation
// stored in the meantime; either way nothing is stored and `mensaje` holds the duplicate text.
bool Insertar_Reporte(const Datos_Reporte &datos, const Pendiente_Cargado *pendiente, QString &mensaje, QString &traza);

// Deletes the pending row of a report row already stored, when the pending table lies in
// another database, setting `mensaje` and `traza` as it goes.
void Eliminar_Pendiente_Aparte(const Pendiente_Cargado &pendiente, QString &mensaje, QString &traza);

// Deletes the pending row a second pass loaded, by its row and ticket, on an open connection
// (inside the caller's transaction), appending the trace lines. A row already gone is no error.
void Eliminar_Pendiente(class Conexion &conexion, const Pendiente_Cargado &pendiente, QString &traza);

// What Guardar_Reporte_Junto gave: the two lists its `listas` reads (Conexion::Leer_Listas), when they came.
struct Reporte_Junto {
    std::optional<QList<Textos>> listas;
};

// Guardar_Reporte of a second pass in one exchange with the server, where the report and
// pending tables share a PostgreSQL database: in one transaction the report row inserted (its
// ticket unique) and `pendiente` deleted, then the statement `listas` read, when there is one;
// `mensaje` and `traza` end as Guardar_Reporte leaves them. Gives nothing, with neither table,
// `mensaje` nor `traza` changed, where it does not apply or when the server refused a
// statement: the caller then stores through Guardar_Reporte, whose checks give the messages.
// A connection that breaks throws RuntimeError.
std::optional<Reporte_Junto> Guardar_Reporte_Junto(const Datos_Reporte &datos, const Pendiente_Cargado &pendiente,
                                                   QString &mensaje, QString &traza, const QString &listas);

// The load-plan weight of the pass being stored, 0 when no plan was compared.
extern qint32 PlanCarga;
