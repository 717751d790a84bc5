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

QString baseCon100000(Motor motor)
{
    return benchDatabase(motor, QStringLiteral("vorta_bench_busquedas"), [](Conexion &c) {
        // Numbers 1 to kFilas; names "CLIENTE 100001" and "CHOFER 100001", the first client the default one.
        const QString serie =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(kFilas);
        const QString relleno = QStringLiteral("(100000 + i)");
        c.Execute(serie + QStringLiteral("INSERT INTO Clientes (CODIGO, NOMBRE, CUIT) SELECT i, 'CLIENTE ' || ") + relleno
                  + QStringLiteral(", '30-' || i FROM n"));
        c.Execute(serie + QStringLiteral("INSERT INTO Choferes (DNI, NOMBRE, INFO) SELECT 20000000 + i, 'CHOFER ' || ")
                  + relleno + QStringLiteral(", 'DNI-ARG' FROM n"));
        c.Execute(QStringLiteral("INSERT INTO Transportes (CODIGO, NOMBRE) VALUES (1, 'RUTA')"));
        c.Execute(QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'MAIZ')"));
    });
}

// A weighing window over the database of the engine in range(0).
struct Ventana {
    std::optional<CarpetaPesaje> carpeta;
    std::unique_ptr<frmPeso> w;

    bool abrir(benchmark::State &state)
    {
        const Motor motor = state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
        const QString cs = baseCon100000(motor);
        if (cs.isEmpty()) {
            state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
            return false;
        }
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
    state.SetLabel(chofer ? (coincide ? "driver, found" : "driver, not found")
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
