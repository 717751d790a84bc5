// A complete first pass, from the press of "Actualizar" to the committed pending record, its
// ticket printed on a device that keeps nothing, the tab cleared and the lists refilled: time
// per pass on SQLite and on PostgreSQL. Every question is answered Yes. The pending table is
// emptied every 50 passes, so it holds what a plant's gate holds at a time.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/first_pass_bench
#include "BenchDatabase.h"
#include "VentanaBench.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Tramas.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/RuntimeError.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class SiATodo : public ScreenDialogs
{
public:
    int msgBox(const QString &, int style, const QString &) override
    {
        return Msg::buttons(style) == Msg::OKOnly ? Msg::OK : Msg::Yes;
    }
};

void FirstPass(benchmark::State &state)
{
    const Motor motor = state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
    QTemporaryDir carpeta;
    const QString cs = nuevaBaseBench(motor, carpeta.path(), QStringLiteral("vorta_bench_pasada"));
    if (cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(carpeta.path());
    Paths::setProgramFolder(carpeta.path());
    Direccionar_Tablas(cs);
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("indicador_1"), 3);
    Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("CtrlModulo"), 0);
    SiATodo dialogos;
    Dialogs::install(&dialogos);
    QImage hoja(800, 1100, QImage::Format_RGB32);
    Printer::instalar([&hoja] { return std::make_unique<Printer>(&hoja, [] { return true; }); });
    Usuario_Actual = QStringLiteral("BENCH");

    {
        frmPeso w;
        w.Form_Load();
        w.Form_Activate();
        int n = 0;
        Conexion limpieza;
        limpieza.Open(cs);
        for (auto _ : state) {
            if (++n % 50 == 0) {
                state.PauseTiming();
                limpieza.Execute(QStringLiteral("DELETE FROM Pendientes"));
                state.ResumeTiming();
            }
            w.Lectura_Balanza(1, Lectura{QStringLiteral("12000"), true, 12000});
            w.DBCombo_Patente->setEditText(QStringLiteral("B%1").arg(n));
            w.cmdActualizar1_Click();
        }
        state.counters["pasadas"] = n;
    }

    Printer::instalar({});
    Dialogs::install(nullptr);
    QDir::setCurrent(anterior);
}

} // namespace

BENCHMARK(FirstPass)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
