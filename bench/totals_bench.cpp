// The totals over 1,000,000 report rows, on SQLite and on PostgreSQL: each query of the totals
// windows in turns with the same statement through the engine's own library on a held
// connection, the opening of the totals-by-product window (its product list and its totals),
// the opening of the totals-by-client window (its client list and the first client's totals)
// and the choice of another client in it, and the connection that each of the windows' queries
// opens.
// The windows are shown as the operator opens them and timed until painted on a display, the X
// server holding their pixels (EnPantalla.h), beside a bare window: the same statements' rows in
// a plain table view, shown and painted the same way. Those benchmarks run on the X server of
// DISPLAY (Xvfb with a window manager will do), and skip without one.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/totals_bench
#include "VentanaBench.h"
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "EnPantalla.h"
#include "EnTurnos.h"
#include "foundation/Globals.h"
#include "foundation/Filtros.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "foundation/CDatos.h"
#include "records/SumaPesos.h"
#include "records/Totales.h"
#include "records/frmTOTCLI.h"
#include "records/frmTotProducto.h"

#include <QApplication>
#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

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

// A bare total row: what the windows show of it, the code as the number it is sorted by.
struct FilaDesnuda {
    double codigo;
    QString nombre;
    QByteArray ingreso, egreso, balance;
};

using Reloj = AplicacionPantalla::Reloj;

// Whether windows show on a display, where they are timed until painted; else the benchmark is
// marked skipped.
bool En_Pantalla(benchmark::State &state)
{
    if (AplicacionPantalla::EnPantalla())
        return true;
    state.SkipWithError("needs a display: run it with DISPLAY set (Xvfb and a window manager)");
    return false;
}

// The seconds from `desde` until `ventana` was painted on the display; the benchmark marked
// failed when it was not.
double Hasta_Pintada(benchmark::State &state, const QWidget &ventana, Reloj::time_point desde)
{
    const auto pintada = AplicacionPantalla::instancia()->EsperarPintura(&ventana, desde);
    if (!pintada) {
        state.SkipWithError("the window was not painted on the display");
        return 0;
    }
    return std::chrono::duration<double>(*pintada - desde).count();
}

// A bare window: rows as the library gives their text, in a plain table view.
struct TablaDesnuda {
    explicit TablaDesnuda(QSize tamanio)
    {
        vista.setModel(&modelo);
        vista.resize(tamanio);
    }
    void Poner(const QList<QByteArrayList> &filas)
    {
        modelo.clear();
        modelo.setRowCount(int(filas.size()));
        modelo.setColumnCount(filas.isEmpty() ? 0 : int(filas[0].size()));
        for (int f = 0; f < filas.size(); ++f)
            for (int c = 0; c < filas[f].size(); ++c)
                modelo.setItem(f, c, new QStandardItem(QString::fromUtf8(filas[f][c])));
    }
    QStandardItemModel modelo;
    QTableView vista;
};

// The program's turn and the bare one in turns as EnTurnos runs them, each giving its own
// seconds: from its start until its window was painted.
template <typename Programa, typename Desnudo>
void EnTurnosPintados(benchmark::State &state, Programa programa, Desnudo desnudo)
{
    Turnos turnos;
    bool programaPrimero = true;
    for (auto _ : state) {
        if (programaPrimero)
            turnos.programaMedido(state, programa());
        turnos.desnudoMedido(desnudo());
        if (!programaPrimero)
            turnos.programaMedido(state, programa());
        programaPrimero = !programaPrimero;
    }
    turnos.informar(state);
}

// What the windows run, their own connection per query and the rows sorted for both engines,
// in turns with the same statement through the engine's own library on a held connection, the
// rows without a product name left out and the rest sorted in the windows' order.
void WindowQuery(benchmark::State &state)
{
    Motor motor;
    if (!Preparar(state, motor))
        return;
    const auto consulta = Consulta(state.range(1));
    const bool porMes = consulta == UnMesPorProducto || consulta == UnClienteUnMes;
    const bool porCliente = consulta == UnCliente || consulta == UnClienteUnMes;
    const Condicion rango = porMes ? Un_Mes() : Condicion();
    const QString cliente = QStringLiteral("CLIENTE 7");

    QStringList condiciones;
    QList<QByteArray> valores;
    if (porMes) {
        condiciones << rango.sql;
        for (const QVariant &v : rango.valores)
            valores << v.toDate().toString(Qt::ISODate).toUtf8();
    }
    if (porCliente) {
        condiciones << Igual_Sin_Caso(QStringLiteral("C_NOMBRE"));
        valores << cliente.toUtf8();
    }
    const QString sql =
        QStringLiteral("SELECT P_CODIGO, P_NOMBRE, %1, %2, %3 FROM %4%5 GROUP BY P_NOMBRE, P_CODIGO")
            .arg(Suma_Pesos_SQL(QStringLiteral("INGRESO")), Suma_Pesos_SQL(QStringLiteral("EGRESO")),
                 Suma_Pesos_SQL(QStringLiteral("BALANCE")), Tabla_SQL(QStringLiteral("Reporte")),
                 condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")));
    ConexionDesnuda desnuda(DataCS(QStringLiteral("Reporte")));
    int filasPrograma = 0, filasDesnudas = 0;
    try {
        EnTurnos(
            state,
            [&] {
                const Totales t = porCliente ? Totales_Por_Cliente(cliente, rango) : Totales_Por_Producto(rango);
                filasPrograma = int(t.filas.size());
            },
            [&] {
                QList<FilaDesnuda> filas;
                desnuda.recorrer(sql, valores, [&filas](const std::vector<QByteArrayView> &c) {
                    if (!c[1].isNull())
                        filas.append({c[0].toByteArray().toDouble(), QString::fromUtf8(c[1]), c[2].toByteArray(),
                                      c[3].toByteArray(), c[4].toByteArray()});
                });
                std::stable_sort(filas.begin(), filas.end(), [porMes](const FilaDesnuda &a, const FilaDesnuda &b) {
                    if (porMes)
                        return Antes_Espaniol(a.nombre, b.nombre)
                               || (!Antes_Espaniol(b.nombre, a.nombre) && a.codigo < b.codigo);
                    return a.codigo < b.codigo || (!(b.codigo < a.codigo) && Antes_Espaniol(a.nombre, b.nombre));
                });
                filasDesnudas = int(filas.size());
            });
    } catch (const RuntimeError &e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    if (filasPrograma != filasDesnudas)
        state.SkipWithError("the bare side read other rows than the window");
    Etiquetar(state, motor, NOMBRES[consulta]);
}

// Opening the totals-by-product window: its product list and all-time totals into the grid,
// shown and painted, beside the window's two statements through the engine's own library on a
// held connection (the products named in the report, found one after another through the sums'
// index, and the sums by product), the sums shown and painted in a bare window, in turns.
void OpenProductWindow(benchmark::State &state)
{
    Motor motor;
    if (!En_Pantalla(state) || !Preparar(state, motor))
        return;
    ConexionDesnuda desnuda(DataCS(QStringLiteral("Reporte")));
    const QString productos = QStringLiteral(
        "WITH RECURSIVE nombres(nombre) AS (SELECT MIN(P_NOMBRE) FROM Reporte UNION ALL SELECT (SELECT MIN(P_NOMBRE) "
        "FROM Reporte WHERE P_NOMBRE > nombre) FROM nombres WHERE nombre IS NOT NULL) SELECT nombre, nombre FROM nombres");
    const QString sumas = QStringLiteral("SELECT P_CODIGO, P_NOMBRE, %1, %2, %3 FROM Reporte GROUP BY P_NOMBRE, P_CODIGO")
                              .arg(Suma_Pesos_SQL(QStringLiteral("INGRESO")), Suma_Pesos_SQL(QStringLiteral("EGRESO")),
                                   Suma_Pesos_SQL(QStringLiteral("BALANCE")));
    QSize tamanio;
    EnTurnosPintados(
        state,
        [&] {
            const auto inicio = Reloj::now();
            frmTotProducto ventana;
            ventana.show(); // which loads it
            if (!ventana.isVisible()) {
                state.SkipWithError("the window could not load");
                return 0.0;
            }
            tamanio = ventana.size();
            return Hasta_Pintada(state, ventana, inicio);
        },
        [&] {
            const auto inicio = Reloj::now();
            TablaDesnuda tabla(tamanio);
            benchmark::DoNotOptimize(desnuda.filas(productos));
            tabla.Poner(desnuda.filas(sumas));
            tabla.vista.show();
            return Hasta_Pintada(state, tabla.vista, inicio);
        });
    Etiquetar(state, motor, "window shown");
}

// One client's totals through the engine's own library: `sumas`, the window's statement.
QList<QByteArrayList> Sumas_Desnudas(ConexionDesnuda &desnuda, const QString &sumas, const QByteArray &cliente)
{
    QList<QByteArrayList> filas;
    desnuda.recorrer(sumas, {cliente}, [&filas](const std::vector<QByteArrayView> &campos) {
        QByteArrayList fila;
        for (const QByteArrayView campo : campos)
            fila << campo.toByteArray();
        filas << fila;
    });
    return filas;
}

// Opening the totals-by-client window: its client list, then the first client's all-time totals
// into the grid and the chart, shown and painted, beside the window's two statements through the
// engine's own library on a held connection (the clients named in the report, found one after
// another through the client index, each with the capitals it is compared by, and the first
// one's sums), the sums shown and painted in a bare window, in turns.
void OpenClientWindow(benchmark::State &state)
{
    Motor motor;
    if (!En_Pantalla(state) || !Preparar(state, motor))
        return;
    ConexionDesnuda desnuda(DataCS(QStringLiteral("Reporte")));
    const QString clientes =
        QStringLiteral("WITH RECURSIVE nombres(nombre) AS (SELECT MIN(C_NOMBRE) FROM Reporte UNION ALL SELECT (SELECT "
                       "MIN(C_NOMBRE) FROM Reporte WHERE C_NOMBRE > nombre) FROM nombres WHERE nombre IS NOT NULL) "
                       "SELECT nombre, %1 FROM nombres")
            .arg(Mayusculas_SQL(QStringLiteral("nombre")));
    const QString sumas = Sentencia_Totales_Cliente({}, {}).sql;
    QByteArray primero;
    try {
        primero = Clientes_Del_Reporte().value(0).toUtf8();
    } catch (const RuntimeError &e) {
        state.SkipWithError(qPrintable(e.description()));
        return;
    }
    int filas = 0;
    QSize tamanio;
    EnTurnosPintados(
        state,
        [&] {
            const auto inicio = Reloj::now();
            frmTOTCLI ventana;
            ventana.show(); // which loads it
            if (!ventana.isVisible()) {
                state.SkipWithError("the window could not load");
                return 0.0;
            }
            filas = ventana.Tabla->Rows();
            tamanio = ventana.size();
            return Hasta_Pintada(state, ventana, inicio);
        },
        [&] {
            const auto inicio = Reloj::now();
            TablaDesnuda tabla(tamanio);
            benchmark::DoNotOptimize(desnuda.filas(clientes));
            tabla.Poner(Sumas_Desnudas(desnuda, sumas, primero));
            tabla.vista.show();
            return Hasta_Pintada(state, tabla.vista, inicio);
        });
    if (filas < 3)
        state.SkipWithError("the window showed no totals");
    Etiquetar(state, motor, "client window shown");
}

// Choosing another client in the open totals-by-client window, as from its list (the text of
// the box changes, then the list reports the choice: the window reads the totals at each), the
// clients taken in turn, until the window is painted again, beside that client's statement
// through the engine's own library on a held connection, its rows put in a bare window shown
// beside it until that is painted again, in turns.
void ChooseClient(benchmark::State &state)
{
    Motor motor;
    if (!En_Pantalla(state) || !Preparar(state, motor))
        return;
    ConexionDesnuda desnuda(DataCS(QStringLiteral("Reporte")));
    const QString sumas = Sentencia_Totales_Cliente({}, {}).sql;
    frmTOTCLI ventana;
    ventana.show();
    if (!ventana.isVisible() || ventana.DBCombo_Cliente->count() < 2) {
        state.SkipWithError("the window could not load its clients");
        return;
    }
    TablaDesnuda tabla(ventana.size());
    tabla.vista.show();
    Hasta_Pintada(state, ventana, Reloj::time_point{});
    Hasta_Pintada(state, tabla.vista, Reloj::time_point{});
    QComboBox *lista = ventana.DBCombo_Cliente;
    int elegido = 0;
    EnTurnosPintados(
        state,
        [&] {
            elegido = (elegido + 1) % lista->count();
            const auto inicio = Reloj::now();
            lista->setCurrentIndex(elegido);
            emit lista->activated(elegido);
            return Hasta_Pintada(state, ventana, inicio);
        },
        [&] {
            const auto inicio = Reloj::now();
            tabla.Poner(Sumas_Desnudas(desnuda, sumas, lista->itemText(elegido).toUtf8()));
            return Hasta_Pintada(state, tabla.vista, inicio);
        });
    if (ventana.Tabla->Rows() < 3)
        state.SkipWithError("the window showed no totals");
    Etiquetar(state, motor, "client chosen");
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
BENCHMARK(WindowQuery)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OpenProductWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OpenClientWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ChooseClient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    AplicacionPantalla app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
