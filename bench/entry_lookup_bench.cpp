// The weighing window's lookups with 100,000 clients and 100,000 drivers: the time from a key in
// a name field to the settled chain of lookups (a name that matches and one that does not), each
// lookup opening its own connection; and the refill of the five lists of both tabs. Each in
// turns with a bare side: fields that run the same look-ups through the engine's own library on
// a held connection (EntradaDesnuda.h), and the bare lists of ListasDesnudas.h read again.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/entry_lookup_bench
#include "BenchDatabase.h"
#include "VentanaBench.h"
#include "EnTurnos.h"
#include "EntradaDesnuda.h"
#include "ListasDesnudas.h"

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
        // Its lists in, as the operator finds them once the window has settled.
        w->Esperar_Listas();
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
    ConexionDesnuda conexion(v.cs);
    QWidget ventana;
    EntradaDesnuda desnuda(conexion, 1, &ventana);
    ventana.show();
    QComboBox *box = chofer ? v.w->DBCombo_Chofer : v.w->DBCombo_Destinatario;
    QComboBox *cajaDesnuda = chofer ? desnuda.chofer : desnuda.destinatario.nombre;
    const QString base = chofer ? QStringLiteral("CHOFER 10500") : QStringLiteral("CLIENTE 10500");
    const char ultima = coincide ? '7' : 'X'; // as the key's code and its text
    const auto pulsar = [ultima](QComboBox *caja) {
        QKeyEvent pulsada(QEvent::KeyPress, ultima, Qt::NoModifier, QString(QChar(ultima)));
        QCoreApplication::sendEvent(caja->lineEdit(), &pulsada);
    };
    const auto empezar = [&base](QComboBox *caja) {
        caja->setEditText(base);
        caja->lineEdit()->setCursorPosition(int(base.size()));
    };
    EnTurnos(
        state, [&] { empezar(box); }, [&] { pulsar(box); },
        [&] {
            empezar(cajaDesnuda);
            // A name that finds no driver gives the document number its box held before.
            const QSignalBlocker quieta(desnuda.dni);
            desnuda.dni->setEditText(QString());
        },
        [&] { pulsar(cajaDesnuda); });
    if (box->currentText() != cajaDesnuda->currentText()
        || (chofer && v.w->DBCombo_DNI->currentText() != desnuda.dni->currentText())
        || (!chofer && v.w->DBC_D_Codigo->currentText() != desnuda.destinatario.codigo->currentText()))
        state.SkipWithError("the bare fields ended otherwise than the window's");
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
    ConexionDesnuda conexion(v.cs);
    VentanaListasDesnuda desnuda(conexion);
    const QStringList tablas{QStringLiteral("Clientes"), QStringLiteral("Transportes"), QStringLiteral("Acoplados"),
                             QStringLiteral("Choferes"), QStringLiteral("Productos")};
    EnTurnos(
        state,
        [&] {
            v.w->Llena_Lista_Clientes();
            v.w->Llena_Lista_Transportes();
            v.w->Llena_Lista_Acoplados();
            v.w->Llena_Lista_Choferes();
            v.w->Llena_Lista_Productos();
        },
        [&] { desnuda.rellenar(tablas); });
    describirBench(state, v.cs, 2 * kFilas);
}

} // namespace

BENCHMARK(KeyToSettledChain)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"postgres", "driver", "match"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(RefillFiveLists)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("postgres")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
