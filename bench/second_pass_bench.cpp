// The second pass with 100,000 weighings already in the report table and 1,000 trucks pending:
// SecondPass times a whole pass from the plate typed into the second-pass tab (the pending record
// loaded, the vehicle's maximum weight) to the report row stored with its pending row removed,
// the ticket printed on a device that keeps nothing, the tab reset and both lists refilled;
// PlateLoad times the plate alone. Every question is answered Yes. A new truck joins the pending
// table after each pass (outside the timing), so it keeps its 1,000 rows.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/second_pass_bench
#include "BenchDatabase.h"
#include "VentanaBench.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Tramas.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/Recordset.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTabWidget>

#include <map>

namespace {

constexpr int kReportes = 100000;
constexpr int kPendientes = 1000;

class SiATodo : public ScreenDialogs
{
public:
    int msgBox(const QString &, int style, const QString &) override
    {
        return Msg::buttons(style) == Msg::OKOnly ? Msg::OK : Msg::Yes;
    }
};

QString patente(int n)
{
    return QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0'));
}

void pendiente(Conexion &c, int n)
{
    c.Execute(QStringLiteral("INSERT INTO Pendientes (PATENTE, T_NOMBRE, P_NOMBRE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                             "VALUES (?, 'TRANSPORTES SUR', 'MAIZ', 15000, ?, ?, ?, 'B1', ?)"),
              {patente(n), QDate(2026, 12, 13), QTime(8, 0), 200000 + n, true});
}

void Sembrar(Conexion &c)
{
    c.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO Reporte (TICKET, PATENTE, P_NOMBRE, BRUTO, TARA, NETO, FECHA_1, FECHA_2, TM) "
                             "SELECT i, 'R' || i, 'MAIZ', 42000, 15000, 27000, '2026-01-01', '2026-01-01', FALSE FROM n")
                  .arg(kReportes));
    c.BeginTrans();
    for (int n = 1; n <= kPendientes; ++n)
        pendiente(c, n);
    c.CommitTrans();
}

// The weighing window on a database of that engine, with what a gate holds at a time.
struct Puesto {
    explicit Puesto(Motor motor, const char *nombre)
    {
        cs = benchDatabase(motor, QString::fromLatin1(nombre), Sembrar);
        if (cs.isEmpty())
            return;
        anterior = QDir::currentPath();
        QDir::setCurrent(carpeta.path());
        Paths::setProgramFolder(carpeta.path());
        Direccionar_Tablas(cs);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("indicador_1"), 3);
        Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("CtrlModulo"), 0);
        Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("EncuestarPT"), 0);
        Dialogs::install(&dialogos);
        Printer::instalar([this] { return std::make_unique<Printer>(&hoja, [] { return true; }); });
        Usuario_Actual = QStringLiteral("BENCH");
        w = std::make_unique<frmPeso>();
        w->Form_Load();
        w->Form_Activate();
        w->tbsOptions->setCurrentIndex(1);
    }
    ~Puesto()
    {
        w.reset();
        Printer::instalar({});
        Dialogs::install(nullptr);
        if (!anterior.isEmpty())
            QDir::setCurrent(anterior);
    }

    QString cs, anterior;
    QTemporaryDir carpeta;
    SiATodo dialogos;
    QImage hoja{800, 1100, QImage::Format_RGB32};
    std::unique_ptr<frmPeso> w;
};

Motor motorDe(const benchmark::State &state)
{
    return state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
}

void SecondPass(benchmark::State &state)
{
    Puesto puesto(motorDe(state), "vorta_bench_segunda");
    if (puesto.cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    frmPeso &w = *puesto.w;
    Conexion altas;
    altas.Open(puesto.cs);
    // The database lives for the whole run: each pass takes the oldest truck still pending.
    static std::map<Motor, int> atendidos;
    int &atendido = atendidos[motorDe(state)];
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++atendido;
        pendiente(altas, kPendientes + atendido);
        state.ResumeTiming();
        w.Lectura_Balanza(1, Lectura{QStringLiteral("42000"), true, 42000});
        w.DBCombo_Patente_2->setEditText(patente(atendido));
        w.cmdActualizar2_Click();
        ++n;
    }
    state.counters["pasadas"] = n;
    // Every pass must have stored its weighing, or the figure times failures.
    Recordset cuenta;
    cuenta.Open(QStringLiteral("SELECT COUNT(*) AS N FROM Reporte"), altas);
    if (cuenta.Fields(QStringLiteral("N")).toInt() != kReportes + atendido)
        state.SkipWithError("a pass did not store its weighing");
}

void PlateLoad(benchmark::State &state)
{
    Puesto puesto(motorDe(state), "vorta_bench_carga");
    if (puesto.cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    frmPeso &w = *puesto.w;
    int n = 0;
    for (auto _ : state)
        w.DBCombo_Patente_2->setEditText(patente(1 + n++ % kPendientes));
    if (w.ID_Pendiente == 0)
        state.SkipWithError("the plate did not load");
}

} // namespace

BENCHMARK(SecondPass)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PlateLoad)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
