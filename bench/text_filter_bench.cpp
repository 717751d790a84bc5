// The report browser's text filter on 150,000 weighings, on SQLite and on PostgreSQL:
// - BM_FiltroNavegador: a browser just opened (a new one each repetition, on a connection new to
//   the process, so that no statement of the filter is prepared yet), its plate filtered by "p12*"
//   as the operator does it: from Return in "Filtro de datos" to the first row of the filtered
//   list shown. Beside it, in turns, the bare filter: on a connection of its own just opened
//   through the engine's own library (and given the browser's opening statements, untimed), the
//   count and the first row of the same condition in the same order, each statement new to it.
//   `conexiones` is how many connections the filter took besides the browser's own.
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
#include <QLineEdit>
#include <QWindow>

#include <chrono>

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

// The count and the first row of the list, as the browser reads them.
struct SentenciasLista {
    explicit SentenciasLista(const ListaReporte &lista, const Conexion &c)
        : cuenta(QStringLiteral("SELECT COUNT(*) FROM (%1) lista").arg(lista.Seleccion())),
          valores(Textos_Valores(lista.Valores()))
    {
        QStringList orden;
        for (const QString &termino : lista.Orden_En(c).terminos)
            orden << termino + QStringLiteral(" ASC");
        orden << QStringLiteral("\"id\" ASC");
        fila = lista.Seleccion() + QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT 1");
    }
    bool correr(ConexionDesnuda &desnuda) const
    {
        return desnuda.ejecutar(cuenta, valores).second && !desnuda.primeraFila(fila, valores).first.isEmpty();
    }
    QString cuenta, fila;
    QList<QByteArray> valores;
};

ListaReporte Lista_Patron(const QString &patron, Motor motor)
{
    ListaReporte lista;
    lista.Filtrar(Filtro_Texto(QStringLiteral("PATENTE"), patron, motor), 10, QStringLiteral("Patente:"), false);
    lista.Campo_Orden = QStringLiteral("PATENTE");
    return lista;
}

const QString kPatron = QStringLiteral("p12*");

void BM_FiltroNavegador(benchmark::State &state)
{
    const QString cs = Preparar(state);
    if (cs.isEmpty())
        return;
    const Motor motor = motorDelBench(state);
    const CarpetaPesaje carpeta(cs);
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), kFilas, false, true);
    Nivel_Usuario = QStringLiteral("Operador");
    Lista_Abierta = false;

    // The bare side's statements: the browser's opening (its load range, in ticket order) and
    // the filter's.
    ListaReporte apertura;
    apertura.Iniciar(kFilas);
    Conexion c;
    c.Open(cs);
    const SentenciasLista alAbrir(apertura, c), filtro(Lista_Patron(kPatron, motor), c);
    c.Close();

    Turnos turnos;
    bool bien = true;
    int conexiones = 0;
    for (auto _ : state) {
        // Every connection the pool holds idle goes: the browser opens a new one.
        Conexion::CerrarInactivas(std::chrono::milliseconds(0));
        double segundos = 0;
        {
            frmPLANILLA w;
            bien = w.Form_Load() && bien;
            w.show();
            while (!w.windowHandle()->isExposed())
                QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            std::chrono::steady_clock::time_point inicio;
            Responder_Filtro(kPatron, [&inicio] { inicio = std::chrono::steady_clock::now(); });
            w.Lbl_Dato_DblClick(10);
            QCoreApplication::sendPostedEvents();
            w.repaint();
            segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            bien = bien && w.Lista.Filtro_Texto.endsWith(QStringLiteral(" = p12*)")) && w.Data1->Cantidad() > 0;
            conexiones = Conexion::Inactivas();
        }
        turnos.programaMedido(state, segundos);

        ConexionDesnuda desnuda(cs);
        bien = alAbrir.correr(desnuda) && bien;
        turnos.desnudo([&] { bien = filtro.correr(desnuda) && bien; });
    }
    if (!bien)
        state.SkipWithError("the filter did not give its rows");
    turnos.informar(state);
    describirBench(state, cs, kFilas, "a browser just opened, \"p12*\" on the plate");
    state.counters["conexiones"] = conexiones;
}
BENCHMARK(BM_FiltroNavegador)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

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
