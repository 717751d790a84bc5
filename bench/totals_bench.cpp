// The totals over 1,000,000 report rows, on SQLite and on PostgreSQL: each query of the totals
// windows beside the bare aggregate query with the same condition on a held connection, and
// the opening of the totals-by-product window (its product list and its totals), and the
// connection that each of the windows' queries opens.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/totals_bench
#include "VentanaBench.h"
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "EnTurnos.h"
#include "foundation/Globals.h"
#include "foundation/Filtros.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "records/Totales.h"
#include "records/frmTotProducto.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int FILAS = 1000000;

// 50 products, 200 clients, two years of completion dates; every second weighing an entry.
QString relleno(Motor motor)
{
    const QString columnas =
        QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, BALANCE, FECHA_2) ");
    const QString valores =
        QStringLiteral("SELECT i, i % 50, 'PRODUCTO ' || (i % 50), 'CLIENTE ' || (i % 200), "
                       "CASE WHEN i % 2 = 0 THEN 1000 ELSE 0 END, CASE WHEN i % 2 = 1 THEN 800 ELSE 0 END, "
                       "CASE WHEN i % 2 = 0 THEN 1000 ELSE -800 END, ");
    if (motor == Motor::SQLite)
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(FILAS)
               + columnas + valores + QStringLiteral("date('2023-01-01', '+' || (i % 730) || ' days') FROM n");
    return columnas + valores + QStringLiteral("DATE '2023-01-01' + (i % 730) FROM generate_series(1, %1) AS i").arg(FILAS);
}

enum Consulta { TodosLosProductos, UnMesPorProducto, UnCliente, UnClienteUnMes };
const char *const NOMBRES[] = {"all products", "one month by product", "one client", "one client in one month"};

Condicion Un_Mes()
{
    return Filtro_Fechas(QStringLiteral("FECHA_2"), QDate(2024, 3, 1), QDate(2024, 3, 31));
}

bool Preparar(benchmark::State &state, Motor &motor)
{
    motor = motorDelBench(state);
    // One filled database per engine for the whole run.
    const QString cs = baseDelBench(state, motor, QStringLiteral("vorta_totals_bench"), [motor](Conexion &c) {
        c.Execute(relleno(motor));
        c.Execute(QStringLiteral("ANALYZE"));
    });
    if (cs.isEmpty())
        return false;
    Fijar_Tabla(QStringLiteral("Reporte"), cs, QStringLiteral("Reporte"));
    return true;
}

void Etiquetar(benchmark::State &state, Motor, const char *que)
{
    describirBench(state, DataCS(QStringLiteral("Reporte")), FILAS, que);
}

// What the windows run: their own connection per query, rows sorted for both engines.
void WindowQuery(benchmark::State &state)
{
    Motor motor;
    if (!Preparar(state, motor))
        return;
    const auto consulta = Consulta(state.range(1));
    try {
        for (auto _ : state) {
            switch (consulta) {
            case TodosLosProductos:
                benchmark::DoNotOptimize(Totales_Por_Producto({}));
                break;
            case UnMesPorProducto:
                benchmark::DoNotOptimize(Totales_Por_Producto(Un_Mes()));
                break;
            case UnCliente:
                benchmark::DoNotOptimize(Totales_Por_Cliente(QStringLiteral("CLIENTE 7"), {}));
                break;
            case UnClienteUnMes:
                benchmark::DoNotOptimize(Totales_Por_Cliente(QStringLiteral("CLIENTE 7"), Un_Mes()));
                break;
            }
        }
    } catch (const RuntimeError &e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    Etiquetar(state, motor, NOMBRES[consulta]);
}

// The bare aggregate query with the same condition on a connection held open.
void BareQuery(benchmark::State &state)
{
    Motor motor;
    if (!Preparar(state, motor))
        return;
    const auto consulta = Consulta(state.range(1));
    QString condicion;
    QVariantList valores;
    const Condicion mes = Un_Mes();
    if (consulta == UnMesPorProducto || consulta == UnClienteUnMes) {
        condicion = mes.sql;
        valores = mes.valores;
    }
    if (consulta == UnCliente || consulta == UnClienteUnMes) {
        condicion +=
            (condicion.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("UPPER(C_NOMBRE) = UPPER(?)");
        valores << QStringLiteral("CLIENTE 7");
    }
    const QString sql = QStringLiteral("SELECT P_CODIGO, P_NOMBRE, SUM(INGRESO), SUM(EGRESO), SUM(BALANCE) FROM Reporte")
                        + (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion)
                        + QStringLiteral(" GROUP BY P_NOMBRE, P_CODIGO");
    try {
        Conexion c;
        c.Open(DataCS(QStringLiteral("Reporte")));
        for (auto _ : state) {
            Recordset rs;
            rs.Open(sql, c, valores);
            benchmark::DoNotOptimize(rs.RecordCount());
        }
    } catch (const RuntimeError &e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    Etiquetar(state, motor, NOMBRES[consulta]);
}

// Opening the totals-by-product window: its product list and all-time totals into the grid,
// beside the window's two statements through the engine's own library on a held connection
// (the products named in the report, found one after another through the sums' index, and the
// sums by product), in turns.
void OpenProductWindow(benchmark::State &state)
{
    Motor motor;
    if (!Preparar(state, motor))
        return;
    ConexionDesnuda desnuda(DataCS(QStringLiteral("Reporte")));
    const QString productos = QStringLiteral(
        "WITH RECURSIVE nombres(nombre) AS (SELECT MIN(P_NOMBRE) FROM Reporte UNION ALL SELECT (SELECT MIN(P_NOMBRE) "
        "FROM Reporte WHERE P_NOMBRE > nombre) FROM nombres WHERE nombre IS NOT NULL) SELECT nombre, nombre FROM nombres");
    const QString sumas = QStringLiteral("SELECT P_CODIGO, P_NOMBRE, SUM(INGRESO), SUM(EGRESO), SUM(BALANCE) FROM Reporte "
                                         "GROUP BY P_NOMBRE, P_CODIGO");
    EnTurnos(
        state,
        [&] {
            frmTotProducto ventana;
            if (!ventana.Form_Load())
                state.SkipWithError("the window could not load");
            benchmark::DoNotOptimize(ventana.Tabla->Rows());
        },
        [&] {
            benchmark::DoNotOptimize(desnuda.filas(productos));
            benchmark::DoNotOptimize(desnuda.filas(sumas));
        });
    Etiquetar(state, motor, "window load");
}

// What every query of the windows pays before it runs: a connection of its own.
void OpenConnection(benchmark::State &state)
{
    Motor motor;
    if (!Preparar(state, motor))
        return;
    try {
        for (auto _ : state) {
            Conexion c;
            c.Open(DataCS(QStringLiteral("Reporte")));
            c.Close();
        }
    } catch (const RuntimeError &e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    Etiquetar(state, motor, "connection");
}

BENCHMARK(OpenConnection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowQuery)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareQuery)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenProductWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
