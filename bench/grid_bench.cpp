// The report browser's grid ("Cuadrícula") on a million weighings, the whole table in ticket
// order, on SQLite and on PostgreSQL:
// - BM_AbrirCuadricula: from the press to the grid shown with its first rows painted (the
//   browser's list opened a page at a time, the grid window fitted and painted), beside a bare
//   grid in the same iterations: the count and the first page through the engine's own library
//   shown in a plain table view.
// - BM_RecorrerCuadricula: the grid dragged from its first row to its last by its scroll bar in
//   200 steps, each painted: the longest step, the mean step and the painting in it, and the
//   resident memory the grid adds to the process from before its opening to the end of the drag.
// The memory is that of the process: run the drag in a process of its own for it, e.g.
//   build/bench/grid_bench --benchmark_filter=Recorrer.*SQLite
// PostgreSQL runs need a server: VORTA_PG_FSYNC=on scripts/with-postgres build/bench/grid_bench
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "BenchReportes.h"
#include "EnTurnos.h"
#include "VentanaBench.h"

#include "foundation/Globals.h"
#include "foundation/ListaPaginada.h"
#include "foundation/frmDataGrid.h"
#include "records/ListaReporte.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kFilas = 1000000;
constexpr int kPasos = 200;

QString Preparar(benchmark::State &state, Motor motor)
{
    static const CarpetaBench carpeta;
    const QString cs = baseDelBench(state, motor, QStringLiteral("vorta_bench_cuadricula"),
                                    [](Conexion &c) { sembrarReportes(c, kFilas); });
    if (!cs.isEmpty())
        Fijar_Tabla(QStringLiteral("Reporte"), cs, QStringLiteral("reporte"));
    return cs;
}

// The browser's whole list, as the first press of "Eliminar" leaves it.
ListaReporte Lista_Entera()
{
    ListaReporte lista;
    lista.Iniciar(1);
    return lista;
}

// What the grid window does from the press on: the browser's list opened a page at a time on
// the browser's connection, handed to a new grid window that is shown and painted.
struct Cuadricula {
    Cuadricula(const Conexion &c, const ListaReporte &lista)
    {
        filas.Abrir(c, lista.Seleccion(), lista.Terminos_Orden(), lista.Valores());
        grid.setWindowTitle(QStringLiteral("Tabla de Reporte General de Pesadas realizadas"));
        grid.Asignar_Registros(filas);
        grid.show();
        grid.grab();
    }
    ListaPaginada filas;
    frmDataGrid grid;
};

// A bare grid: the count and a page of rows, each field as the library gives its text.
class ModeloDesnudo : public QAbstractTableModel
{
public:
    ModeloDesnudo(int filas, QList<QByteArrayList> pagina) : filas_(filas), pagina_(std::move(pagina)) {}
    int rowCount(const QModelIndex &) const override { return filas_; }
    int columnCount(const QModelIndex &) const override { return pagina_.isEmpty() ? 0 : int(pagina_[0].size()); }
    QVariant data(const QModelIndex &i, int rol) const override
    {
        if (rol != Qt::DisplayRole || i.row() >= pagina_.size())
            return {};
        return QString::fromUtf8(pagina_[i.row()].value(i.column()));
    }

private:
    int filas_;
    QList<QByteArrayList> pagina_;
};

void BM_AbrirCuadricula(benchmark::State &state, Motor motor)
{
    const QString cs = Preparar(state, motor);
    if (cs.isEmpty())
        return;
    const ListaReporte lista = Lista_Entera();
    Conexion c;
    c.Open(cs);
    ConexionDesnuda desnuda(cs);
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM reporte");
    const QString pagina = QStringLiteral("SELECT * FROM reporte ORDER BY ticket ASC, id ASC LIMIT %1")
                               .arg(ListaPaginada::kTamanioPagina);
    EnTurnos(
        state,
        [&] {
            Cuadricula abierta(c, lista);
            benchmark::DoNotOptimize(abierta.grid.Data1->text());
        },
        [&] {
            const int filas = desnuda.ejecutar(cuenta).first.toInt();
            ModeloDesnudo modelo(filas, desnuda.filas(pagina));
            QTableView vista;
            vista.setModel(&modelo);
            vista.resize(1000, 700);
            vista.show();
            vista.grab();
        });
    describirBench(state, cs, kFilas);
}

void BM_RecorrerCuadricula(benchmark::State &state, Motor motor)
{
    const QString cs = Preparar(state, motor);
    if (cs.isEmpty())
        return;
    Conexion c;
    c.Open(cs);
    const long antes = MemoriaKb("VmRSS");
    Cuadricula abierta(c, Lista_Entera());
    QScrollBar *barra = abierta.grid.grdDataGrid->verticalScrollBar();
    double pasoMasLargo = 0;
    double total = 0;
    double pintura = 0;
    long pasos = 0;
    for (auto _ : state) {
        for (int i = 0; i <= kPasos; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            barra->setValue(int(qint64(barra->maximum()) * i / kPasos));
            abierta.grid.grab();
            const double paso = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            pasoMasLargo = std::max(pasoMasLargo, paso);
            // The same rows painted again, read already: what of a step is the painting.
            const auto t1 = std::chrono::steady_clock::now();
            abierta.grid.grab();
            pintura += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
            total += paso;
            ++pasos;
        }
        barra->setValue(0);
        abierta.grid.grab();
    }
    describirBench(state, cs, kFilas);
    state.counters["paso_medio_ms"] = total / double(std::max(pasos, 1L)) * 1000;
    state.counters["paso_max_ms"] = pasoMasLargo * 1000;
    state.counters["pintura_ms"] = pintura / double(std::max(pasos, 1L)) * 1000;
    state.counters["mas_MB"] = double(MemoriaKb("VmRSS") - antes) / 1024;
    state.counters["pico_MB"] = double(PicoMemoriaKb()) / 1024;
    state.counters["ultima_fila"] = abierta.grid.grdDataGrid->rowAt(abierta.grid.grdDataGrid->viewport()->height() - 1);
}

void Registrar()
{
    for (Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        const std::string sufijo = std::string("/") + nombreMotor(motor);
        benchmark::RegisterBenchmark(("BM_AbrirCuadricula" + sufijo).c_str(), BM_AbrirCuadricula, motor)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("BM_RecorrerCuadricula" + sufijo).c_str(), BM_RecorrerCuadricula, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Registrar();
    return benchWidgetsMain(argc, argv);
}
