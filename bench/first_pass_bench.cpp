// A complete first pass, from the press of "Actualizar" to the committed pending record, the tab
// cleared and the lists refilled: time per pass on SQLite and on PostgreSQL, with a settled
// settings file. Every question is answered Yes but the one to print the ticket (ticket_bench
// times the print apart). Beside it, in turns within every iteration, a bare pass through the
// engine's own library that does every check the pass requires, as few exchanges as it can
// take: before the question the counter and the plate's pending row read by one statement;
// after it, in one exchange (one pipeline), the write transaction with the pending table locked,
// the number taken only when no report or pending row holds it and no pending row has the
// plate, the row stored, the commit, the plate's control-station row removed and both lists
// read. The counters give both times, their ratio, the program's exchanges with the server in
// one pass (counted apart from the timing), the bare pass's, the durability, the engine, the
// pending rows at most and the load. The pending table is emptied every 50 passes, so it holds
// what a plant's gate holds at a time.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/first_pass_bench
// (VORTA_PG_FSYNC=on for commits that wait for the disk).
#include "AltasDesnudas.h"
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "VentanaBench.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Tramas.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "weighing/RegistroPendiente.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void FirstPass(benchmark::State &state)
{
    const Motor motor = state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
    PuestoPesaje puesto(
        [motor](const QString &carpeta) { return nuevaBaseBench(motor, carpeta, QStringLiteral("vorta_bench_pasada")); });
    if (puesto.cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    const QString &cs = puesto.cs;

    {
        frmPeso &w = *puesto.w;
        int n = 0;
        Conexion limpieza;
        limpieza.Open(cs);
        const QString global = Tabla_SQL(QStringLiteral("Global"));
        const QString pendientes = Tabla_SQL(QStringLiteral("Pendientes"));
        const QString reporte = Tabla_SQL(QStringLiteral("Reporte"));
        const QString controlados = Tabla_SQL(QStringLiteral("Controlados"));
        limpieza.Execute(
            QStringLiteral("INSERT INTO %1 (VARIABLE, VALOR, DESCRIPCION) VALUES ('DESNUDO', '1000000', '-')").arg(global));
        ConexionDesnuda desnuda(cs);
        const bool lite = motor == Motor::SQLite;
        const QString variable = Igual_Sin_Caso(QStringLiteral("VARIABLE"));
        const QString patente = Igual_Sin_Caso(QStringLiteral("PATENTE"));
        const QString antes =
            QStringLiteral("SELECT (SELECT VALOR FROM %1 WHERE %2 ORDER BY ID LIMIT 1), EXISTS (SELECT 1 FROM %3 WHERE %4)")
                .arg(global, variable, pendientes, patente);
        // The take, only of a free number for a plate without a pending row, the plate compared
        // as the program's one-row-per-plate check compares it.
        const QString toma =
            QStringLiteral("UPDATE %1 SET VALOR = CAST(CAST(VALOR AS %2) + 1 AS TEXT) WHERE ID = (SELECT ID FROM %1 WHERE %3 "
                           "ORDER BY ID LIMIT 1) AND NOT EXISTS (SELECT 1 FROM %4 WHERE TICKET = CAST(%1.VALOR AS %2)) "
                           "AND NOT EXISTS (SELECT 1 FROM %5 WHERE TICKET = CAST(%1.VALOR AS %2)) "
                           "AND NOT EXISTS (SELECT 1 FROM %5 WHERE %6) RETURNING VALOR")
                .arg(global, lite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"), variable, reporte, pendientes,
                     Condicion_Una_Por_Patente());
        // The columns the window writes for a truck of which only the plate was typed, weighed
        // 12,000.3 kg; the plate and the number taken bound last.
        const AltaDesnuda fila =
            altaDesnuda(QStringLiteral("Pendientes"),
                        Campos_Pendiente(Datos_Pendiente{}, 12000.3, 0, QStringLiteral("1"), QStringLiteral("BENCH"),
                                         QDateTime(QDate(2026, 12, 13), QTime(8, 0))),
                        {QStringLiteral("PATENTE"), QStringLiteral("TICKET")});
        QStringList marcas(fila.columnas.size() - 1, QStringLiteral("?"));
        marcas << QStringLiteral("CAST(VALOR AS INTEGER) - 1");
        // SQLite has no writing WITH: the take gives the number to the insert.
        const QString alta = lite ? fila.sql
                                  : QStringLiteral("WITH toma AS (%1) INSERT INTO %2 (%3) SELECT %4 FROM toma RETURNING TICKET")
                                        .arg(toma, pendientes, fila.columnas.join(QStringLiteral(", ")),
                                             marcas.join(QStringLiteral(", ")));
        const QString borrado = QStringLiteral("DELETE FROM %1 WHERE ID = (SELECT ID FROM %1 WHERE %2 ORDER BY ID LIMIT 1)")
                                    .arg(controlados, patente);
        const QString listas = QStringLiteral("SELECT 0, PATENTE FROM %1 UNION ALL SELECT 1, PATENTE FROM "
                                              "(SELECT DISTINCT PATENTE FROM %2) AS patentes")
                                   .arg(pendientes, Tabla_SQL(QStringLiteral("Vehiculos")));
        auto pasada = [&](int n) {
            w.Lectura_Balanza(1, Lectura{QStringLiteral("12000.3"), true, 12000.3});
            w.DBCombo_Patente->setEditText(QStringLiteral("B%1").arg(n));
            w.cmdActualizar1_Click();
        };
        // The program's exchanges in one pass, counted apart from the timed ones once a first
        // pass has prepared its statements and added the counter's row.
        pasada(-1);
        Conexion::Contar_Vueltas(true);
        const qint64 inicio = Conexion::Vueltas_Del_Hilo();
        pasada(0);
        state.counters["exchanges"] = double(Conexion::Vueltas_Del_Hilo() - inicio);
        Conexion::Contar_Vueltas(false);
        state.counters["bare_exchanges"] = lite ? 0 : 2;
        Turnos turnos;
        bool bien = true;
        for (auto _ : state) {
            if (++n % 50 == 0)
                limpieza.Execute(QStringLiteral("DELETE FROM ") + pendientes);
            turnos.programa(state, [&] { pasada(n); });
            turnos.desnudo([&] {
                const QByteArray placa = "D" + QByteArray::number(n);
                const auto [leido, hecho] = desnuda.ejecutar(antes, {"DESNUDO", placa});
                const QList<QByteArray> valores = fila.valores + QList<QByteArray>{placa};
                QList<std::pair<QString, QList<QByteArray>>> sentencias = {
                    {empiezaEscrituraDesnuda(motor), {}}};
                if (lite) {
                    sentencias.append({toma, {"DESNUDO", placa}});
                } else {
                    sentencias.append({Bloqueo_Escritura(pendientes), {}});
                    sentencias.append({alta, QList<QByteArray>{"DESNUDO", placa} + valores});
                }
                if (lite) {
                    // The number the take gave goes into the insert: a second step on SQLite.
                    const auto [tomado, bienToma] = desnuda.juntas(sentencias);
                    bien = bien && bienToma && !tomado.last().isEmpty()
                           && desnuda.ejecutar(alta, valores + QList<QByteArray>{QByteArray::number(tomado.last().toLongLong() - 1)})
                                  .second;
                    sentencias.clear();
                }
                sentencias.append({QStringLiteral("COMMIT"), {}});
                sentencias.append({borrado, {placa}});
                sentencias.append({listas, {}});
                const auto [primeras, juntas] = desnuda.juntas(sentencias);
                bien = bien && hecho && !leido.isEmpty() && juntas && (lite || !primeras.value(2).isEmpty());
            });
        }
        if (!bien)
            state.SkipWithError("a bare statement failed");
        turnos.informar(state);
        describirBench(state, cs, 50);
        state.counters["pasadas"] = n;
    }
}

} // namespace

BENCHMARK(FirstPass)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
