// The weighing window's lookups with 100,000 clients and 100,000 drivers: the time from a key in
// a name field to the settled chain of lookups (a name that matches and one that does not), each
// lookup opening its own connection; and the refill of the five lists of both tabs.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/entry_lookup_bench
#include "BenchDatabase.h"
#include "VentanaBench.h"

#include "foundation/Globals.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

namespace {

constexpr int kFilas = 100000;

// Numbers 1 to kFilas; names "CLIENTE 100001" and "CHOFER 100001", the first client the default one.
void Llenar(Conexion &c)
{
    llenarClientes(c, kFilas, 100000);
    insertarSerie(c, kFilas,
                  QStringLiteral("INSERT INTO Choferes (DNI, NOMBRE, INFO) SELECT 20000000 + i, 'CHOFER ' || (100000 + i), "
                                 "'DNI-ARG' FROM n"));
    c.Execute(QStringLiteral("INSERT INTO Transportes (CODIGO, NOMBRE) VALUES (1, 'RUTA')"));
    c.Execute(QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'MAIZ')"));
}

// A weighing window over the database of the engine in range(0).
struct Ventana {
    std::optional<CarpetaPesaje> carpeta;
    std::unique_ptr<frmPeso> w;
    QString cs;

    bool abrir(benchmark::State &state)
    {
        cs = baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_busquedas"), Llenar);
        if (cs.isEmpty())
            return false;
        carpeta.emplace(cs);
        w = std::make_unique<frmPeso>();
        w->Form_Load();
        w->show();
        return true;
    }
};

// The last key of a name: the chain runs inside the key press and has settled when it returns.
void KeyToSettledChain(benchmark::State &state)
{
    Ventana v;
    if (!v.abrir(state))
        return;
    const bool chofer = state.range(1) == 1;
    const bool coincide = state.range(2) == 1;
    QComboBox *box = chofer ? v.w->DBCombo_Chofer : v.w->DBCombo_Destinatario;
    const QString base = chofer ? QStringLiteral("CHOFER 10500") : QStringLiteral("CLIENTE 10500");
    const char ultima = coincide ? '7' : 'X'; // as the key's code and its text
    for (auto _ : state) {
        state.PauseTiming();
        box->setEditText(base);
        box->lineEdit()->setCursorPosition(int(base.size()));
        state.ResumeTiming();
        QKeyEvent pulsada(QEvent::KeyPress, ultima, Qt::NoModifier, QString(QChar(ultima)));
        QCoreApplication::sendEvent(box->lineEdit(), &pulsada);
    }
    describirBench(state, v.cs, 2 * kFilas,
                   chofer ? (coincide ? "driver, found" : "driver, not found")
                          : (coincide ? "client, found" : "client, not found"));
}

void RefillFiveLists(benchmark::State &state)
{
    Ventana v;
    if (!v.abrir(state))
        return;
    v.w->DBCombo_Destinatario->setEditText(QStringLiteral("CLIENTE 100020"));
    v.w->DBCombo_DNI->setEditText(QStringLiteral("20000020"));
    for (auto _ : state) {
        v.w->Llena_Lista_Clientes();
        v.w->Llena_Lista_Transportes();
        v.w->Llena_Lista_Acoplados();
        v.w->Llena_Lista_Choferes();
        v.w->Llena_Lista_Productos();
    }
    describirBench(state, v.cs, 2 * kFilas);
}

} // namespace

BENCHMARK(KeyToSettledChain)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"postgres", "driver", "match"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RefillFiveLists)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
