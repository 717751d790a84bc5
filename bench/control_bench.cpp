// One keystroke at the control station: a sender code typed in full runs the chain of lookups
// that fills the sender's name and tax number and brings in the plant as recipient, each
// lookup on a connection of its own, over 10,000 clients; on SQLite and on PostgreSQL. In turns
// with bare fields that run the same chain of five look-ups through the engine's own library
// on a held connection (EntradaDesnuda.h).
// PostgreSQL runs need a server: scripts/with-postgres build/bench/control_bench
#include "VentanaBench.h"
#include "BenchDatabase.h"
#include "EntradaDesnuda.h"
#include "EnTurnos.h"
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
        ConexionDesnuda conexion(cs);
        QWidget ventana;
        EntradaDesnuda desnuda(conexion, 1, &ventana);
        int codigo = 1;
        bool bien = true;
        EnTurnos(
            state,
            [&] {
                codigo = codigo % (kClientes - 1) + 2;
                for (QComboBox *c : {w.DBC_R_Codigo, w.DBCombo_Remitente, w.DBC_D_Codigo, w.DBCombo_Destinatario})
                    c->setEditText(QString());
            },
            [&] {
                w.Poner(w.DBC_R_Codigo, QString::number(codigo));
                bien = bien && w.DBCombo_Destinatario->currentText() == QLatin1String("CLIENTE 1");
            },
            [&] {
                // Emptied as the station's fields are, without running their look-ups.
                for (EntradaDesnuda::Parte *p : {&desnuda.remitente, &desnuda.destinatario}) {
                    const QSignalBlocker nombre(p->nombre), codigo(p->codigo);
                    p->nombre->setEditText(QString());
                    p->codigo->setEditText(QString());
                }
            },
            [&] {
                desnuda.remitente.codigo->setEditText(QString::number(codigo));
                bien = bien && desnuda.destinatario.nombre->currentText() == QLatin1String("CLIENTE 1");
            });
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
    ->UseManualTime()
    ->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
