// One keystroke at the control station: a sender code typed in full runs the chain of lookups
// that fills the sender's name and tax number and brings in the plant as recipient, each
// lookup on a connection of its own, over 10,000 clients; on SQLite and on PostgreSQL.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/control_bench
#include "VentanaBench.h"
#include "BenchDatabase.h"
#include "control/frmControl.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace {

constexpr int kClientes = 10000;

void SenderCodeKeystroke(benchmark::State &state)
{
    const QString cs = baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_control"),
                                    [](Conexion &c) { llenarClientes(c, kClientes); });
    if (cs.isEmpty())
        return;
    const CarpetaBench carpeta;
    Direccionar_Tablas(cs);
    Guardar_Config(SECCION_CONTROL, QStringLiteral("OcultarDatos"), 0);
    {
        frmControl w;
        w.Form_Load();
        int codigo = 1;
        bool bien = true;
        for (auto _ : state) {
            state.PauseTiming();
            codigo = codigo % (kClientes - 1) + 2;
            for (QComboBox *c : {w.DBC_R_Codigo, w.DBCombo_Remitente, w.DBC_D_Codigo, w.DBCombo_Destinatario})
                c->setEditText(QString());
            state.ResumeTiming();
            w.Poner(w.DBC_R_Codigo, QString::number(codigo));
            bien = bien && w.DBCombo_Destinatario->currentText() == QLatin1String("CLIENTE 1");
        }
        if (!bien)
            state.SkipWithError("the chain did not bring the plant as recipient");
    }
    describirBench(state, cs, kClientes);
}
BENCHMARK(SenderCodeKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("postgres")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
