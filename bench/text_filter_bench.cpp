// The report browser's text filter on 150,000 weighings, on SQLite and on PostgreSQL:
// - BM_FiltroNavegador: a browser just opened (a new one each repetition, on a connection new to
//   the process, so that no statement of the filter is prepared yet), its plate filtered by "p12*"
//   as the operator does it: from Return in "Filtro de datos" to the filtered list shown with its
//   counter (the browser counts a list longer than a page on a connection of its own while it
//   shows the first rows; `filas_ms` is the time to the first rows shown). Beside it, in turns,
//   the bare filter: on a connection of its own just opened through the engine's own library
//   (and given the browser's opening statements, untimed), the count and the first page of the
//   same condition in the same order, each statement new to it. `conexiones` is how many
//   connections of the window's thread the filter took besides the browser's own.
// - BM_FiltroMuchas: the same on 1,000,000 weighings, the driver filtered by "peña*", which
//   200,000 drivers match (sembrarChoferes); `primera_ms` and `primera_filas_ms` give the run's
//   first repetition alone, the process's first filter.
// - BM_Patron: the browser's list of a plate pattern (its count and first row, as report_bench
//   reads it) on a connection held for the run, beside the bare count and row: "àb*", whose
//   literal starts with a letter the engines capitalise apart, beside "p12*". About 3,000 plates
//   match each; the accented ones were written small and capital by another tool.
// PostgreSQL runs need a server: scripts/bench text_filter_bench
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "BenchReportes.h"
#include "EnTurnos.h"
#include "VentanaBench.h"

#include "foundation/Globals.h"
#include "foundation/ListaPaginada.h"
#include "foundation/Settings.h"
#include "foundation/frmFiltro.h"
#include "foundation/ControlDatos.h"
#include "records/frmPLANILLA.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

#include <chrono>
#include <optional>

namespace {

constexpr int kFilas = 150000;

// The weighings of BenchReportes, one plate in a hundred starting with "àB" or "ÀB" instead.
void Sembrar(Conexion &c)
{
    sembrarReportes(c, kFilas);
    llenarReporte(c, QStringLiteral("UPDATE reporte SET PATENTE = (CASE WHEN TICKET % 100 = 0 THEN 'àB' ELSE 'ÀB' END) "
                                    "|| CAST(TICKET % 997 AS VARCHAR(5)) WHERE TICKET % 50 = 0"));
}

QString Preparar(benchmark::State &state)
{
    return baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_filtro"), Sembrar);
}

// A value of a list's condition as the engine's own library is given it: text.
QList<QByteArray> Textos_Valores(const QVariantList &valores)
{
    QList<QByteArray> textos;
    for (const QVariant &valor : valores)
        textos << valor.toString().toUtf8();
    return textos;
}

// The count and the first `filas` rows of the list, as the browser reads them.
struct SentenciasLista {
    explicit SentenciasLista(const ListaReporte &lista, const Conexion &c, int filas = 1)
        : cuenta(QStringLiteral("SELECT COUNT(*) FROM (%1) lista").arg(lista.Seleccion())),
          valores(Textos_Valores(lista.Valores()))
    {
        QStringList orden;
        for (const QString &termino : lista.Orden_En(c).terminos)
            orden << termino + QStringLiteral(" ASC");
        orden << QStringLiteral("\"id\" ASC");
        fila = lista.Seleccion() + QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "))
               + QStringLiteral(" LIMIT %1").arg(filas);
    }
    bool correr(ConexionDesnuda &desnuda) const
    {
        return desnuda.ejecutar(cuenta, valores).second && !desnuda.primeraFila(fila, valores).first.isEmpty();
    }
    QString cuenta, fila;
    QList<QByteArray> valores;
};

// The list of the browser's value `valor` of column `columna` captioned `titulo` filtered by
// `patron`, in that column's order.
ListaReporte Lista_Patron(const QString &patron, Motor motor, const QString &columna = QStringLiteral("PATENTE"),
                          int valor = 10, const QString &titulo = QStringLiteral("Patente:"))
{
    ListaReporte lista;
    lista.Filtrar(Filtro_Texto(columna, patron, motor), valor, titulo, false);
    lista.Campo_Orden = columna;
    return lista;
}

const QString kPatron = QStringLiteral("p12*");

// What a filter of a browser just opened took: from Return to its first rows shown, and to
// its counter shown; the rows it counted.
struct Filtrado {
    double filas = 0;
    double contador = 0;
    int cantidad = 0;
    int conexiones = 0; // of the window's thread, idle beside the browser's own
    bool bien = false;
};

// The browser opened on the database of `cs` (a new window on a new connection), its value
// `valor` double-clicked and `patron` given to "Filtro de datos".
Filtrado Filtrar_Recien_Abierto(int valor, const QString &patron)
{
    using Reloj = std::chrono::steady_clock;
    // Every connection the pool holds idle goes: the browser opens a new one.
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    Filtrado f;
    frmPLANILLA w;
    f.bien = w.Form_Load();
    w.show();
    while (!w.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    Reloj::time_point inicio;
    Responder_Filtro(patron, [&inicio] { inicio = Reloj::now(); });
    const QString antes = w.Lbl_Dato.value(valor)->text();
    w.Lbl_Dato_DblClick(valor);
    QCoreApplication::sendPostedEvents();
    w.repaint();
    f.filas = std::chrono::duration<double>(Reloj::now() - inicio).count();
    // The counter shows once the count's end reaches the window.
    while (w.Data1->Caption().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
    w.repaint();
    f.contador = std::chrono::duration<double>(Reloj::now() - inicio).count();
    f.cantidad = w.Data1->Cantidad();
    f.conexiones = Conexion::Inactivas();
    f.bien = f.bien && w.Lista.Filtro_Texto.endsWith(QStringLiteral(" = ") + patron + QLatin1Char(')')) && f.cantidad > 0
             && w.Lbl_Dato.value(valor)->text() != antes;
    return f;
}

// A new browser of the database of `cs` filtered by `patron` on its value `valor` of `columna`
// captioned `titulo` at every repetition, beside the bare filter.
void Filtrar_En_Turnos(benchmark::State &state, const QString &cs, int filas, int valor, const QString &columna,
                       const QString &titulo, const QString &patron)
{
    const Motor motor = motorDelBench(state);
    const CarpetaPesaje carpeta(cs);
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), filas, false, true);
    Nivel_Usuario = QStringLiteral("Operador");
    Lista_Abierta = false;

    // The bare side's statements: the browser's opening (its load range, in ticket order) and
    // the filter's: its count and its first page.
    ListaReporte apertura;
    apertura.Iniciar(filas);
    Conexion c;
    c.Open(cs);
    const SentenciasLista alAbrir(apertura, c),
        filtro(Lista_Patron(patron, motor, columna, valor, titulo), c, ListaPaginada::kTamanioPagina);
    c.Close();

    Turnos turnos;
    bool bien = true;
    int conexiones = 0;
    double hastaFilas = 0;
    std::optional<Filtrado> primera;
    Filtrado f;
    for (auto _ : state) {
        f = Filtrar_Recien_Abierto(valor, patron);
        bien = bien && f.bien;
        conexiones = f.conexiones;
        turnos.programaMedido(state, f.contador);
        hastaFilas += f.filas;
        if (!primera)
            primera = f;

        ConexionDesnuda desnuda(cs);
        bien = alAbrir.correr(desnuda) && bien;
        turnos.desnudo([&] { bien = filtro.correr(desnuda) && bien; });
    }
    if (!bien)
        state.SkipWithError("the filter did not give its rows");
    turnos.informar(state);
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["filas_ms"] = hastaFilas / n * 1e3;
    if (primera) {
        state.counters["primera_ms"] = primera->contador * 1e3;
        state.counters["primera_filas_ms"] = primera->filas * 1e3;
    }
    state.counters["coinciden"] = f.cantidad;
    state.counters["conexiones"] = conexiones;
}

void BM_FiltroNavegador(benchmark::State &state)
{
    const QString cs = Preparar(state);
    if (cs.isEmpty())
        return;
    Filtrar_En_Turnos(state, cs, kFilas, 10, QStringLiteral("PATENTE"), QStringLiteral("Patente:"), kPatron);
    describirBench(state, cs, kFilas, "a browser just opened, \"p12*\" on the plate");
}
BENCHMARK(BM_FiltroNavegador)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

constexpr int kFilasMuchas = 1000000;

void BM_FiltroMuchas(benchmark::State &state)
{
    const QString cs = baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_filtro_muchas"), [](Conexion &c) {
        sembrarReportes(c, kFilasMuchas);
        sembrarChoferes(c);
    });
    if (cs.isEmpty())
        return;
    Filtrar_En_Turnos(state, cs, kFilasMuchas, 21, QStringLiteral("CHOFER"), QStringLiteral("Chofer:"),
                      QStringLiteral("peña*"));
    describirBench(state, cs, kFilasMuchas, "a browser just opened, \"peña*\" on the driver");
}
BENCHMARK(BM_FiltroMuchas)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// range(0): engine; range(1): 0 "àb*", 1 "p12*".
void BM_Patron(benchmark::State &state)
{
    const QString cs = Preparar(state);
    if (cs.isEmpty())
        return;
    const Motor motor = motorDelBench(state);
    const CarpetaBench carpeta;
    Fijar_Tabla(QStringLiteral("Reporte"), cs, QStringLiteral("reporte"));
    const QString patron = state.range(1) == 0 ? QStringLiteral("àb*") : kPatron;
    Conexion c;
    c.Open(cs);
    const ListaReporte lista = Lista_Patron(patron, motor);
    const QStringList orden = lista.Orden_En(c).terminos;
    const SentenciasLista sentencias(lista, c);
    ConexionDesnuda desnuda(cs);
    int cantidad = 0;
    bool bien = true;
    EnTurnos(
        state,
        [&] {
            ListaPaginada filas;
            filas.Abrir(c, lista.Seleccion(), orden, lista.Valores());
            cantidad = filas.RecordCount();
            if (cantidad > 0)
                benchmark::DoNotOptimize(filas.Fields(QStringLiteral("TICKET")));
            filas.Close();
        },
        [&] { bien = sentencias.correr(desnuda) && bien; });
    if (!bien || cantidad == 0)
        state.SkipWithError("the pattern found no rows");
    describirBench(state, cs, kFilas, patron.toStdString() + " on the plate");
    state.counters["filas_lista"] = cantidad;
}
BENCHMARK(BM_Patron)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"postgres", "comun"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
