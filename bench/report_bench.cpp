// The report browser's list on a table of a million weighings: the time to the first record
// shown with the count of its list, beside the bare statements with the same condition and
// order (the count and the one row) through the engine's own library in the same iterations,
// and the peak memory of the process. Its text filter ("p12*" on the plates, sorted by plate)
// reads a range of the plates' index on both sides.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/report_bench
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "BenchReportes.h"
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
    sembrarReportes(c, kFilas);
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
    const QString cs = baseDelBench(state, motor, QStringLiteral("vorta_bench_reporte"), Sembrar);
    if (!cs.isEmpty())
        Fijar_Tabla(QStringLiteral("Reporte"), cs, QStringLiteral("reporte"));
    return cs;
}

// The lists that open on their last record.
bool Al_Final(Caso caso)
{
    return caso == RangoDeCarga || caso == TablaEnteraUltimo;
}

// A value of a list's condition as the engine's own library is given it: text.
QByteArray Texto_Valor(const QVariant &valor)
{
    return valor.typeId() == QMetaType::QDate ? valor.toDate().toString(Qt::ISODate).toUtf8() : valor.toString().toUtf8();
}

// The browser's path (the terms of its order, the count, then the first record shown: the last
// one for the lists opened on their last record) beside the same statements through the
// engine's own library (the count and the one row in the list's order, each prepared once), in
// turns on connections held for the run, as the browser holds its own while it is open.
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
    for (const QString &termino : lista.Terminos_Orden())
        orden += termino + (alFinal ? QStringLiteral(" DESC, ") : QStringLiteral(" ASC, "));
    orden += alFinal ? QStringLiteral("ID DESC") : QStringLiteral("ID ASC");
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM reporte") + lista.Filtro_SQL();
    const QString fila =
        QStringLiteral("SELECT * FROM reporte") + lista.Filtro_SQL() + QStringLiteral(" ORDER BY ") + orden + QStringLiteral(" LIMIT 1");
    QList<QByteArray> valores;
    for (const QVariant &valor : lista.Valores())
        valores << Texto_Valor(valor);
    ConexionDesnuda desnuda(cs);

    int cantidad = 0;
    EnTurnos(
        state,
        [&] {
            ListaPaginada filas;
            filas.Abrir(c, lista.Seleccion(), lista.Terminos_Orden(), lista.Valores());
            if (alFinal)
                filas.MoveLast();
            cantidad = filas.RecordCount();
            if (cantidad > 0)
                benchmark::DoNotOptimize(filas.Fields(QStringLiteral("TICKET")));
            filas.Close();
        },
        [&] {
            if (!desnuda.ejecutar(cuenta, valores).second || !desnuda.ejecutar(fila, valores).second)
                state.SkipWithError("the bare statements failed");
        });
    describirBench(state, cs, kFilas);
    state.counters["filas_lista"] = cantidad;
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
