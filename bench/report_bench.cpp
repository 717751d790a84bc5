// The report browser's list on a table of a million weighings: the time to the first record
// shown with the count of its list, beside the bare queries with the same condition (the
// count and the one row) in the same iterations, and the peak memory of the process.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/report_bench
#include "BenchDatabase.h"
#include "EnTurnos.h"

#include "foundation/Globals.h"
#include "foundation/ListaPaginada.h"
#include "records/ListaReporte.h"

#include <QFile>
#include <QSqlQuery>

namespace {

constexpr int kFilas = 1000000;

void Sembrar(Conexion &c)
{
    const QString columnas = QStringLiteral(
        "INSERT INTO reporte (TICKET, PATENTE, R_NOMBRE, P_NOMBRE, FECHA_1, HORA_1, FECHA_2, HORA_2, BRUTO, TARA, NETO, "
        "ING_EGR, INFO) ");
    if (c.motor() == Motor::SQLite) {
        c.Execute(columnas
                  + QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                   "SELECT x, 'P' || (x % 5000), 'CLIENTE ' || (x % 300), 'PRODUCTO ' || (x % 40), "
                                   "date('2020-01-01', '+' || (x / 1000) || ' days'), '08:00:00', "
                                   "date('2020-01-01', '+' || (x / 1000) || ' days'), '09:30:00', 45000, 15000, 30000, "
                                   "'E', 'observaciones de la pesada' FROM n")
                        .arg(kFilas));
    } else {
        c.Execute(columnas
                  + QStringLiteral("SELECT g, 'P' || (g % 5000), 'CLIENTE ' || (g % 300), 'PRODUCTO ' || (g % 40), "
                                   "DATE '2020-01-01' + (g / 1000), TIME '08:00:00', DATE '2020-01-01' + (g / 1000), "
                                   "TIME '09:30:00', 45000, 15000, 30000, 'E', 'observaciones de la pesada' "
                                   "FROM generate_series(1, %1) g")
                        .arg(kFilas));
        c.Execute(QStringLiteral("ANALYZE reporte"));
    }
}

enum Caso { RangoDeCarga, TablaEnteraUltimo, FiltroTexto, FiltroFechas };

ListaReporte Lista_De(Caso caso, Motor motor)
{
    ListaReporte lista;
    switch (caso) {
    case RangoDeCarga:
        lista.Iniciar(kFilas + 1);
        break;
    case TablaEnteraUltimo:
        lista.Iniciar(1);
        break;
    case FiltroTexto:
        lista.Filtrar(Filtro_Texto(QStringLiteral("PATENTE"), QStringLiteral("p12*"), motor), 10, QStringLiteral("Patente:"),
                      false);
        lista.Campo_Orden = QStringLiteral("PATENTE");
        break;
    case FiltroFechas:
        lista.Filtrar(Filtro_Fechas(QStringLiteral("FECHA_1"), QDate(2021, 12, 20), QDate(2022, 1, 10)), 16,
                      QStringLiteral("F&H 1º pasada:"), false);
        lista.Campo_Orden = QStringLiteral("FECHA_1, HORA_1");
        break;
    }
    return lista;
}

// The database of the run, its report table addressed from a program folder of the run; empty
// (the benchmark skipped) when it cannot be made.
QString Preparar(benchmark::State &state, Motor motor)
{
    static const CarpetaBench carpeta;
    const QString cs = benchDatabase(motor, QStringLiteral("vorta_bench_reporte"), Sembrar);
    if (cs.isEmpty())
        state.SkipWithError("no database");
    else
        Fijar_Tabla(QStringLiteral("Reporte"), cs, QStringLiteral("reporte"));
    return cs;
}

// The lists that open on their last record.
bool Al_Final(Caso caso)
{
    return caso == RangoDeCarga || caso == TablaEnteraUltimo;
}

// The browser's path (count, then the first record shown: the last one for the lists opened
// on their last record) beside the same condition by hand (its count and its one row, each
// statement prepared once), in turns on one connection held for the run, as the browser holds
// its own while it is open.
void BM_Lista(benchmark::State &state, Motor motor, Caso caso)
{
    const QString cs = Preparar(state, motor);
    if (cs.isEmpty())
        return;
    const ListaReporte lista = Lista_De(caso, motor);
    const bool alFinal = Al_Final(caso);
    Conexion c;
    c.Open(cs);

    QString orden;
    for (const QString &termino : lista.Columnas_Orden())
        orden += termino + (alFinal ? QStringLiteral(" DESC, ") : QStringLiteral(" ASC, "));
    orden += alFinal ? QStringLiteral("ID DESC") : QStringLiteral("ID ASC");
    QSqlQuery cuenta(c.db());
    QSqlQuery fila(c.db());
    for (QSqlQuery *q : {&cuenta, &fila})
        q->setForwardOnly(true);
    cuenta.prepare(QStringLiteral("SELECT COUNT(*) FROM reporte") + lista.Filtro_SQL());
    fila.prepare(QStringLiteral("SELECT * FROM reporte") + lista.Filtro_SQL() + QStringLiteral(" ORDER BY ") + orden
                 + QStringLiteral(" LIMIT 1"));

    int cantidad = 0;
    EnTurnos(
        state,
        [&] {
            ListaPaginada filas;
            filas.Abrir(c, lista.Seleccion(), lista.Columnas_Orden(), lista.Valores());
            if (alFinal)
                filas.MoveLast();
            cantidad = filas.RecordCount();
            if (cantidad > 0)
                benchmark::DoNotOptimize(filas.Fields(QStringLiteral("TICKET")));
            filas.Close();
        },
        [&] {
            correrBase(cuenta, lista.Valores());
            correrBase(fila, lista.Valores());
        });
    state.counters["filas"] = cantidad;
    state.counters["pico_kB"] = double(PicoMemoriaKb());
}

void Registrar()
{
    const std::pair<Caso, const char *> casos[] = {{RangoDeCarga, "RangoDeCarga"},
                                                   {TablaEnteraUltimo, "TablaEnteraUltimo"},
                                                   {FiltroTexto, "FiltroTexto"},
                                                   {FiltroFechas, "FiltroFechas"}};
    for (Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        for (const auto &[caso, nombre] : casos) {
            const std::string sufijo = std::string("/") + nombreMotor(motor) + "/" + nombre;
            benchmark::RegisterBenchmark(("BM_Lista" + sufijo).c_str(), BM_Lista, motor, caso)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    Registrar();
    return benchMain(argc, argv);
}
