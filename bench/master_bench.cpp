// A record window on 100,000 rows, on SQLite and on PostgreSQL: opening with the exact count,
// a sort by name, a search by name through the rows (the search dialog left out), and a save
// with its re-read and re-find. Drivers and vehicle combinations grow with every weighing, so
// their windows reach such sizes; the products window stands for them all. Each operation is
// timed in turns with the bare statements that show its screen, on a connection held for the
// run: the count of the rows and the one row shown (the save adds its UPDATE).
// Beside them, on the same database:
// - Cuadricula: the products window's grid opened ("Cuadrícula") and painted on its first rows,
//   then closed, beside a bare grid: the count and the first rows through the engine's own
//   library shown in a plain table view.
// - Elegir: the chassis and the trailers windows opened as the vehicles window's pickers do, on a
//   stored plate near the middle of their order (100,000 rows each), shown and closed, beside the
//   bare statements that show that row: the count, the row of the plate and the count of the rows
//   before it in the window's order, by the index of that order.
// The openings (Abrir, Cuadricula, Elegir) give the run's first one apart, as the operator
// meets it after the program starts: first_ms, the program's, and bare_first_ms, the bare
// statements' first run on their connection; the iterations average the warm repeats after it.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/master_bench
#include "BenchMain.h"
#include "BenchDatabase.h"
#include "EnTurnos.h"
#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Filtros.h"
#include "foundation/Globals.h"
#include "BenchBare.h"
#include "foundation/frmDataGrid.h"
#include "master/frmAcoplados.h"
#include "master/frmChasis.h"
#include "master/frmPRODUCTO.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/TextoSql.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr int kFilas = 100000;

// A message means the operation did not do what it is timed for: it is kept and the run fails.
class SinMensajes : public ScreenDialogs
{
public:
    int msgBox(const QString &prompt, int, const QString &) override
    {
        mensajes << prompt;
        return Msg::OK;
    }
    QStringList mensajes;
};

SinMensajes &mensajes()
{
    static SinMensajes dialogos;
    return dialogos;
}

void llenar(Conexion &c)
{
    c.BeginTrans();
    for (int desde = 1; desde <= kFilas; desde += 1000) {
        QStringList filas;
        QVariantList valores;
        for (int codigo = desde; codigo < desde + 1000; ++codigo) {
            filas << QStringLiteral("(?, ?, ?)");
            // Names in another order than the codes, so a sort by name moves every row.
            valores << codigo << QStringLiteral("PRODUCTO %1").arg((codigo * 7919) % kFilas, 6, 10, QLatin1Char('0'))
                    << QStringLiteral("ANA");
        }
        c.Execute(QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE, OPERADOR) VALUES ") + filas.join(QLatin1Char(',')),
                  valores);
    }
    c.CommitTrans();
    // Chassis and trailers: plates in another order than their rows.
    for (const char *tabla : {"Chasis", "Acoplados"})
        insertarSerie(c, kFilas,
                      QStringLiteral("INSERT INTO %1 (PATENTE, MARCA, TIPO, OPERADOR) SELECT 'AB' || ((i * 7919) % %2 + 100000), "
                                     "'MARCA', 1, 'ANA' FROM n")
                          .arg(QString::fromLatin1(tabla))
                          .arg(kFilas));
    // As the server's own vacuum leaves a table filled once: its pages known visible.
    if (c.motor() == Motor::PostgreSQL)
        c.Execute(QStringLiteral("VACUUM ANALYZE chasis, acoplados"));
}

// One database per engine for the whole run, with its rows; empty text (the benchmark skipped)
// when it cannot be made.
QString database(benchmark::State &state)
{
    return baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_master_bench"), llenar);
}

// The first turn of an opening in the run, `programa` then `desnudo`, each timed once: the
// benchmark's function runs several times while the library settles on its iterations, and
// only the first time is the run's first opening. Later calls run both untimed, so that every
// call's iterations are warm repeats; each call reports the first turn's times. `nombre` and
// the engine tell the opening.
template <typename Programa, typename Desnudo>
void Primera_Vez(benchmark::State &state, const char *nombre, Programa programa, Desnudo desnudo)
{
    struct Primera {
        double programa = -1;
        double desnudo = -1;
    };
    static std::map<std::string, Primera> primeras;
    Primera &p = primeras[std::string(nombre) + '/' + std::to_string(state.range(0))];
    const auto segundos = [](auto &&f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    if (p.programa < 0) {
        p.programa = segundos(programa);
        p.desnudo = segundos(desnudo);
    } else {
        programa();
        desnudo();
    }
    state.counters["first_ms"] = p.programa * 1000;
    state.counters["bare_first_ms"] = p.desnudo * 1000;
}

// The products window opened on the engine's database, or nullptr after marking the run skipped.
std::unique_ptr<frmPRODUCTO> abrir(benchmark::State &state)
{
    const QString cs = database(state);
    if (cs.isEmpty())
        return nullptr;
    Fijar_Tabla(QStringLiteral("Productos"), cs, QStringLiteral("productos"));
    auto w = std::make_unique<frmPRODUCTO>();
    if (!w->Form_Load()) {
        state.SkipWithError("the window could not open");
        return nullptr;
    }
    return w;
}

// The statements that show a screen by hand, each prepared once on a connection of its own.
class Pantalla
{
public:
    explicit Pantalla(const QString &cs)
    {
        conexion_.Open(cs);
        cuenta_ = preparar(QStringLiteral("SELECT COUNT(*) FROM productos"));
    }

    // A statement prepared once, its rows read forward.
    QSqlQuery preparar(const QString &sql)
    {
        QSqlQuery q(conexion_.db());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw RuntimeError(q.lastError().text());
        return q;
    }

    // The count and the first row in the order of `columna`, as the window sorts by it.
    QSqlQuery primera(const QString &columna)
    {
        return preparar(QStringLiteral("SELECT * FROM productos ORDER BY %1 ASC, ID ASC LIMIT 1")
                            .arg(Orden_Columna(QStringLiteral("Productos"), columna).join(QStringLiteral(" ASC, "))));
    }

    void mostrar(QSqlQuery &fila, const QVariantList &valores = {})
    {
        correrBase(cuenta_);
        correrBase(fila, valores);
    }

private:
    Conexion conexion_;
    QSqlQuery cuenta_;
};

void Abrir(benchmark::State &state)
{
    if (database(state).isEmpty())
        return;
    // The first opening makes the window and prepares its statements; the bare one prepares its
    // own on its connection.
    std::unique_ptr<frmPRODUCTO> w;
    std::optional<Pantalla> pantalla;
    QSqlQuery primera;
    Primera_Vez(
        state, "Abrir", [&] { w = abrir(state); },
        [&] {
            pantalla.emplace(database(state));
            primera = pantalla->primera(QStringLiteral("CODIGO"));
            pantalla->mostrar(primera);
        });
    if (!w)
        return;
    EnTurnos(
        state,
        [&] {
            w->Form_Unload();
            w->Form_Load();
        },
        [&] { pantalla->mostrar(primera); });
    describirBench(state, database(state), kFilas);
    if (w->Data1->Caption() != QStringLiteral("Producto: 1/%1").arg(kFilas))
        state.SkipWithError("wrong record counter");
}

void Ordenar(benchmark::State &state)
{
    auto w = abrir(state);
    if (!w)
        return;
    Pantalla pantalla(database(state));
    QSqlQuery primeras[] = {pantalla.primera(QStringLiteral("CODIGO")), pantalla.primera(QStringLiteral("NOMBRE"))};
    int etiqueta = 0;
    int base = 0;
    EnTurnos(
        state,
        [&] {
            etiqueta = etiqueta == 1 ? 0 : 1;
            w->Lbl_Campo_DblClick(etiqueta);
        },
        [&] {
            base = base == 1 ? 0 : 1;
            pantalla.mostrar(primeras[base]);
        });
    describirBench(state, database(state), kFilas);
}

void Buscar(benchmark::State &state)
{
    auto w = abrir(state);
    if (!w)
        return;
    // A name that the code order reaches near its end.
    const Criterio criterio = Criterio_Busqueda(QStringLiteral("NOMBRE"), 1, QStringLiteral("PRODUCTO 092081"));
    Pantalla pantalla(database(state));
    // The row found and its place in the code order.
    QSqlQuery hallada =
        pantalla.preparar(QStringLiteral("SELECT * FROM productos WHERE NOMBRE LIKE ? ORDER BY CODIGO, ID LIMIT 1"));
    QSqlQuery lugar = pantalla.preparar(QStringLiteral("SELECT COUNT(*) FROM productos WHERE CODIGO < ?"));
    EnTurnos(
        state, [&] { w->Buscar(criterio); },
        [&] {
            pantalla.mostrar(hallada, {QStringLiteral("PRODUCTO 092081%")});
            correrBase(lugar, {92081});
        });
    describirBench(state, database(state), kFilas);
    if (w->Data1->Posicion() < kFilas / 2)
        state.SkipWithError("the search did not find the row");
}

void Guardar(benchmark::State &state)
{
    auto w = abrir(state);
    if (!w)
        return;
    w->Data1->SetAbsolutePosition(kFilas / 2);
    Pantalla pantalla(database(state));
    QSqlQuery cambio = pantalla.preparar(QStringLiteral("UPDATE productos SET INFO = ?, OPERADOR = ? WHERE CODIGO = ?"));
    QSqlQuery fila = pantalla.preparar(QStringLiteral("SELECT * FROM productos WHERE CODIGO = ?"));
    QSqlQuery lugar = pantalla.preparar(QStringLiteral("SELECT COUNT(*) FROM productos WHERE CODIGO < ?"));
    const int codigo = w->Data1->Lista().Fields(QStringLiteral("CODIGO")).toInt();
    int n = 0;
    EnTurnos(
        state,
        [&] {
            w->cmdEditar_Click();
            w->Fijar_Texto(2, QStringLiteral("CAMBIO %1").arg(++n));
            w->cmdActualizar_Click();
        },
        [&] {
            correrBase(cambio, {QStringLiteral("BASE %1").arg(n), QStringLiteral("ANA"), codigo + 1});
            pantalla.mostrar(fila, {codigo});
            correrBase(lugar, {codigo});
        });
    describirBench(state, database(state), kFilas);
    if (!mensajes().mensajes.isEmpty()) {
        static std::string mensaje;
        mensaje = mensajes().mensajes.first().toStdString();
        state.SkipWithError(mensaje.c_str());
    } else if (w->En_Edicion() || w->Data1->Posicion() != kFilas / 2)
        state.SkipWithError("the save did not come back to its row");
}

// Shows the modal window that `abrir` opens, paints it, hands it to `visto` and closes it: what
// its user sees first.
template <typename Abrir, typename Visto>
void mostrarYCerrar(Abrir &&abrir, Visto &&visto)
{
    QTimer::singleShot(0, [&visto] {
        if (QWidget *ventana = QApplication::activeModalWidget()) {
            ventana->grab();
            visto(ventana);
            ventana->close();
        }
    });
    abrir();
}

// A bare grid: the count and the first rows, shown and painted in a plain table view.
void grillaDesnuda(ConexionDesnuda &desnuda, const QString &tabla)
{
    const int filas = desnuda.ejecutar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).first.toInt();
    const QList<QByteArrayList> primeras =
        desnuda.filas(QStringLiteral("SELECT * FROM %1 ORDER BY id LIMIT %2").arg(tabla).arg(128));
    QStandardItemModel modelo(filas, primeras.isEmpty() ? 0 : int(primeras[0].size()));
    for (int f = 0; f < primeras.size(); ++f)
        for (int c = 0; c < primeras[f].size(); ++c)
            modelo.setData(modelo.index(f, c), QString::fromUtf8(primeras[f][c]));
    QTableView vista;
    vista.setModel(&modelo);
    vista.resize(436, 280);
    vista.show();
    vista.grab();
}

void Cuadricula(benchmark::State &state)
{
    auto w = abrir(state);
    if (!w)
        return;
    ConexionDesnuda desnuda(database(state));
    int filas = 0;
    const auto programa = [&] {
        mostrarYCerrar([&] { w->cmdGrid_Click(); },
                       [&filas](QWidget *ventana) {
                           if (auto *grid = qobject_cast<frmDataGrid *>(ventana))
                               filas = grid->grdDataGrid->model()->rowCount();
                       });
    };
    const auto desnudo = [&] { grillaDesnuda(desnuda, QStringLiteral("productos")); };
    Primera_Vez(state, "Cuadricula", programa, desnudo);
    EnTurnos(state, programa, desnudo);
    describirBench(state, database(state), kFilas);
    if (filas != kFilas)
        state.SkipWithError("the grid did not show the table");
}

// A picker of the vehicles window on table `palabra`, opened on a plate in the middle of its order.
template <class Ventana>
void Elegir(benchmark::State &state, const QString &palabra, const char *nombre)
{
    const QString cs = database(state);
    if (cs.isEmpty())
        return;
    Fijar_Tabla(palabra, cs, palabra.toLower());
    Fijar_Tabla(QStringLiteral("T") + palabra, cs, QStringLiteral("t") + palabra.toLower());
    Ventana ventana;
    QWidget dueno;
    QLineEdit caja(&dueno);
    const QString patente = QStringLiteral("AB%1").arg(kFilas / 2 + 100000);
    ConexionDesnuda desnuda(cs);
    const QString tabla = palabra.toLower();
    const QString clave = Inicio_Orden_Espaniol_SQL(QStringLiteral("patente"), CadenaConexion::leer(cs).motor);
    const auto programa = [&] {
        caja.setText(patente);
        mostrarYCerrar([&] { ventana.Elegir(&caja, &dueno); }, [](QWidget *) {});
    };
    const auto desnudo = [&] {
        desnuda.ejecutar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
        desnuda.ejecutar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 < (SELECT %2 FROM %1 WHERE patente = ?)")
                             .arg(tabla, clave),
                         {patente.toUtf8()});
        desnuda.primeraFila(QStringLiteral("SELECT * FROM %1 WHERE patente = ?").arg(tabla), {patente.toUtf8()});
    };
    Primera_Vez(state, nombre, programa, desnudo);
    EnTurnos(state, programa, desnudo);
    describirBench(state, cs, kFilas);
    if (caja.text() != patente)
        state.SkipWithError("the picker did not start on the plate");
}

void ElegirChasis(benchmark::State &state)
{
    Elegir<frmChasis>(state, QStringLiteral("Chasis"), "ElegirChasis");
}

void ElegirAcoplado(benchmark::State &state)
{
    Elegir<frmAcoplados>(state, QStringLiteral("Acoplados"), "ElegirAcoplado");
}

BENCHMARK(Abrir)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ordenar)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Buscar)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Guardar)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Cuadricula)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ElegirChasis)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ElegirAcoplado)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Usuario_Actual = QStringLiteral("ANA");
    Dialogs::install(&mensajes());
    return correrEnElBucle(app, argc, argv);
}
