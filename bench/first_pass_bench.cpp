// A complete first pass, from the press of "Actualizar" to the committed pending record, the tab
// cleared and the lists refilled: time per pass on SQLite and on PostgreSQL, with a settled
// settings file. Every question is answered Yes but the one to print the ticket (ticket_bench
// times the print apart). Beside it, in turns within every iteration, the bare statements the
// pass implies on a connection held open through the engine's own library: the take of the
// ticket number and the pending row's insert in a write transaction; the ratio program / bare
// is printed with the load average. The pending table is emptied every 50 passes, so it holds
// what a plant's gate holds at a time.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/first_pass_bench
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "VentanaBench.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Tramas.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class SiATodo : public ScreenDialogs
{
public:
    int msgBox(const QString &texto, int style, const QString &) override
    {
        if (texto.startsWith(QStringLiteral("¿Desea imprimir")))
            return Msg::No;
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
    const QString anterior = Paths::currentDir();
    Paths::setCurrentDir(carpeta.path());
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
        const QString global = Tabla_SQL(QStringLiteral("Global"));
        const QString pendientes = Tabla_SQL(QStringLiteral("Pendientes"));
        limpieza.Execute(
            QStringLiteral("INSERT INTO %1 (VARIABLE, VALOR, DESCRIPCION) VALUES ('DESNUDO', '1000000', '-')").arg(global));
        ConexionDesnuda desnuda(cs);
        const QString toma = tomaDesnuda(motor, global, Igual_Sin_Caso(QStringLiteral("VARIABLE")));
        const QString alta =
            QStringLiteral("INSERT INTO %1 (PATENTE, T_NOMBRE, P_NOMBRE, PESO, ING_EGR, FECHA_1, HORA_1, VALOR3, "
                           "TICKET, BALPAS1, OPERADOR, PM, CONTROLV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(pendientes);
        Turnos turnos;
        bool bien = true;
        for (auto _ : state) {
            if (++n % 50 == 0)
                limpieza.Execute(QStringLiteral("DELETE FROM Pendientes"));
            turnos.programa(state, [&] {
                w.Lectura_Balanza(1, Lectura{QStringLiteral("12000"), true, 12000});
                w.DBCombo_Patente->setEditText(QStringLiteral("B%1").arg(n));
                w.cmdActualizar1_Click();
            });
            turnos.desnudo([&] {
                const auto [ticket, tomado] = desnuda.ejecutar(toma, {"DESNUDO"});
                bien = bien && tomado && desnuda.ejecutar(empiezaEscrituraDesnuda(motor)).second
                       && desnuda
                              .ejecutar(alta, {"D" + QByteArray::number(n), "TRANSPORTES SUR", "MAIZ", "12000", "I",
                                               "2026-12-13", "08:00:00", "480", ticket, "B1", "BENCH", "0", "0"})
                              .second
                       && desnuda.ejecutar(QStringLiteral("COMMIT")).second;
            });
        }
        if (!bien)
            state.SkipWithError("a bare statement failed");
        turnos.informar(state);
        state.counters["pasadas"] = n;
    }

    Printer::instalar({});
    Dialogs::install(nullptr);
    Paths::setCurrentDir(anterior);
}

} // namespace

BENCHMARK(FirstPass)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
