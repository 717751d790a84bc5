// The weighing window's own work in a pass: a truck's first pass (the plate typed, "Actualizar"
// pressed, the pending row stored, the tab cleared and the lists refilled) and its second pass
// (the plate typed into the second-pass tab, the pending row loaded, the report row stored, the
// tab reset and the lists refilled) through the real window, shown as the operator sees it and
// painted after each pass; the operator's switch of tab before each is left out. The database's
// commits cost little (SQLite in a folder in memory when the system has one). Beside them, in
// turns within every iteration, the same statements the two passes run, on a connection held
// open through the engine's own library. The figures are per pass: the program's time, the bare
// statements' time, the processor time of the window's thread in the passes (thread_cpu_us), the
// part of it spent inside the engine's library, libsqlite3 or libpq, and what that library calls
// (engine_cpu_us, by sampling that processor time: on SQLite the engine itself works in the
// window's thread), and the window's own work, the rest (window_us: a share of the thread's own
// processor time, never below zero; window_err_us is one standard error of that share, from the
// count of samples); with the engine, the rows and the load. Processor time waits
// on no server and little on the load, but a busy machine still inflates it (a core shared with
// another thread runs slower). The gate holds 1,000 trucks pending all along.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/pass_window_bench
#include "AltasDesnudas.h"
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "MuestreoHilo.h"
#include "PlantaBench.h"
#include "VentanaBench.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Tramas.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/Recordset.h"
#include "platform/TextoSql.h"
#include "weighing/RegistroPendiente.h"
#include "weighing/frmPeso.h"

#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr int kPendientes = 1000;
constexpr Planta kPlanta{1000, 100, 1000, 500, 100, 2000};

void Sembrar(Conexion &c)
{
    Llenar_Planta(c, kPlanta);
    Serie(c, kPendientes,
          QStringLiteral("INSERT INTO Pendientes (PATENTE, T_NOMBRE, P_NOMBRE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, "
                         "CONTROLV) SELECT 'Q' || CAST(i AS VARCHAR(10)), 'TRANSPORTES SUR', 'MAIZ', 15000, "
                         "'2026-12-13', '08:00:00', 900000 + i, 'B1', TRUE FROM n"));
}

// A folder whose files live in memory where the system has one: commits there wait on no disk.
QString CarpetaRapida()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/vorta-bench-XXXXXX")
                                                     : QDir::temp().filePath(QStringLiteral("vorta-bench-XXXXXX"));
}

// The statements of one truck's two passes as the window runs them today, in their order.
class PasadasDesnudas
{
public:
    PasadasDesnudas(Motor motor, const QString &cs) : motor_(motor), c_(cs)
    {
        auto tabla = [](const char *palabra) { return Tabla_SQL(QString::fromLatin1(palabra)); };
        const QString patente = Igual_Sin_Caso(QStringLiteral("PATENTE"));
        global_ = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabla("Global"), Igual_Sin_Caso(QStringLiteral("VARIABLE")));
        toma_ = tomaDesnuda(motor, tabla("Global"), Igual_Sin_Caso(QStringLiteral("VARIABLE")),
                            {tabla("Reporte"), tabla("Pendientes")});
        pendiente_ = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabla("Pendientes"), patente);
        libre_ = QStringLiteral("SELECT * FROM %1 WHERE UPPER(PATENTE) = UPPER(?)").arg(tabla("Pendientes"));
        // The rows as the window stores them for a truck of which only the plate was typed.
        pendienteNueva_ = altaDesnuda(QStringLiteral("Pendientes"),
                                      Campos_Pendiente(Datos_Pendiente{}, 12000, 0, QStringLiteral("1"), QStringLiteral("BENCH"),
                                                       QDateTime(QDate(2026, 12, 15), QTime(8, 0))),
                                      {QStringLiteral("PATENTE"), QStringLiteral("PESO"), QStringLiteral("TICKET")},
                                      QStringLiteral(" RETURNING *"));
        controlado_ = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY ID").arg(tabla("Controlados"), patente);
        listas_ = QStringLiteral("SELECT 0, PATENTE FROM %1 UNION ALL SELECT 1, PATENTE FROM (SELECT DISTINCT PATENTE "
                                 "FROM %2) AS patentes")
                      .arg(tabla("Pendientes"), tabla("Vehiculos"));
        cargada_ = pendiente_ + QStringLiteral(" ORDER BY ID");
        chasis_ = QStringLiteral("SELECT TARA, TIPO FROM %1 WHERE %2 ORDER BY ID").arg(tabla("Chasis"), patente);
        ticket_ = QStringLiteral("SELECT * FROM %1 WHERE TICKET = ?").arg(tabla("Reporte"));
        reporteNuevo_ = altaDesnuda(QStringLiteral("Reporte"), camposReporteDesnudo(Datos_Pendiente{}),
                                    {QStringLiteral("PATENTE"), QStringLiteral("TICKET")}, QStringLiteral(" RETURNING *"));
        baja_ = QStringLiteral("DELETE FROM %1 WHERE ID = ? AND TICKET = ?").arg(tabla("Pendientes"));
        c_.ejecutar(QStringLiteral("INSERT INTO %1 (VARIABLE, VALOR, DESCRIPCION) VALUES ('DESNUDO', '100000000', '-')")
                        .arg(tabla("Global")));
    }

    // Both passes of truck `n`; false when a statement failed.
    bool pasadas(int n)
    {
        const QByteArray patente = "D" + QByteArray::number(n);
        bool bien = ejecutar(global_, {"Ticket"}) && ejecutar(pendiente_, {patente});
        // The number taken is the one the counter held, which the take checked.
        const QByteArray valor = c_.ejecutar(toma_, {"DESNUDO"}).first;
        const QByteArray ticket = valor.isEmpty() ? QByteArray() : QByteArray::number(valor.toLongLong() - 1);
        bien = bien && !ticket.isEmpty() && ejecutar(empiezaEscrituraDesnuda(motor_)) && ejecutar(libre_, {patente});
        const QByteArray id =
            c_.ejecutar(pendienteNueva_.sql, pendienteNueva_.valores + QList<QByteArray>{patente, "12000", ticket}).first;
        bien = bien && !id.isEmpty() && ejecutar(QStringLiteral("COMMIT")) && ejecutar(controlado_, {patente})
               && leerListas();
        bien = bien && ejecutar(cargada_, {patente}) && ejecutar(chasis_, {patente}) && ejecutar(ticket_, {ticket})
               && ejecutar(empiezaEscrituraDesnuda(motor_))
               && ejecutar(reporteNuevo_.sql, reporteNuevo_.valores + QList<QByteArray>{patente, ticket})
               && ejecutar(baja_, {id, ticket}) && ejecutar(QStringLiteral("COMMIT")) && leerListas();
        return bien;
    }

private:
    bool ejecutar(const QString &sql, const QList<QByteArray> &valores = {})
    {
        return c_.ejecutar(sql, valores).second;
    }
    bool leerListas()
    {
        return !c_.leer(listas_, 2).value(1).isEmpty();
    }

    Motor motor_;
    ConexionDesnuda c_;
    QString global_, toma_, pendiente_, libre_, controlado_, listas_, cargada_, chasis_, ticket_, baja_;
    AltaDesnuda pendienteNueva_, reporteNuevo_;
};

// The processor time the calling thread has used, in seconds: what the window's thread itself
// computes, never the time it waits on a server.
double tiempoDelHilo()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs `f`, adding the processor time of the thread in it to `hilo` and sampling it in
// `muestreo` when one is given; gives its elapsed time.
template <typename F>
double medir(F &&f, double &hilo, MuestreoHilo *muestreo = nullptr)
{
    const double enHilo = tiempoDelHilo();
    const auto t0 = std::chrono::steady_clock::now();
    if (muestreo)
        muestreo->contar(true);
    f();
    if (muestreo)
        muestreo->contar(false);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    hilo += tiempoDelHilo() - enHilo;
    return segundos;
}

void Pasadas(benchmark::State &state)
{
    const Motor motor = state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
    PuestoPesaje puesto(
        [motor](const QString &carpeta) {
            return nuevaBaseBench(motor, carpeta, QStringLiteral("vorta_bench_ventana"), Sembrar);
        },
        CarpetaRapida());
    if (puesto.cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    const QString &cs = puesto.cs;

    {
        frmPeso &w = *puesto.w;
        w.show();
        while (!w.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        PasadasDesnudas desnudas(motor, cs);
        Turnos turnos;
        bool bien = true;
        int n = 0;
        double hilo = 0; // the window thread's processor time in the passes
        double hiloDesnudo = 0; // the same of the bare statements: the engine's library's work
        // Often enough for thousands of samples in the passes of a run.
        MuestreoHilo muestreo(std::chrono::microseconds(500));
        if (!muestreo.funciona()) {
            state.SkipWithError("the thread's processor time cannot be sampled here");
            return;
        }
        for (auto _ : state) {
            ++n;
            const QString patente = QStringLiteral("V%1").arg(n, 6, 10, QLatin1Char('0'));
            // The operator's switch of tab and the paint it brings are no part of a pass, nor is
            // the focus the press of "Actualizar" gives its button.
            auto pestania = [&w](int tab) {
                w.tbsOptions->setCurrentIndex(tab);
                (tab == 0 ? w.cmdActualizar1 : w.cmdActualizar2)->setFocus();
                QCoreApplication::sendPostedEvents();
            };
            pestania(0);
            double segundos = medir(
                [&] {
                    w.Lectura_Balanza(1, Lectura{QStringLiteral("12000"), true, 12000});
                    w.DBCombo_Patente->setEditText(patente);
                    w.cmdActualizar1_Click();
                    QCoreApplication::sendPostedEvents();
                },
                hilo, &muestreo);
            pestania(1);
            segundos += medir(
                [&] {
                    w.Lectura_Balanza(1, Lectura{QStringLiteral("42000"), true, 42000});
                    w.DBCombo_Patente_2->setEditText(patente);
                    w.cmdActualizar2_Click();
                    QCoreApplication::sendPostedEvents();
                },
                hilo, &muestreo);
            turnos.programaMedido(state, segundos);
            turnos.desnudo([&] { medir([&] { bien = desnudas.pasadas(n) && bien; }, hiloDesnudo); });
        }
        if (!bien)
            state.SkipWithError("a bare statement failed");
        // Every truck must have left with its report row, or the figure times failures.
        Recordset cuenta;
        Conexion c;
        c.Open(cs);
        cuenta.Open(QStringLiteral("SELECT COUNT(*) AS N FROM Reporte WHERE PATENTE LIKE 'V%'"), c);
        if (cuenta.Fields(QStringLiteral("N")).toInt() != n)
            state.SkipWithError("a pass did not store its weighing");
        turnos.informar(state);
        describirBench(state, cs, kPendientes);
        const double programa = state.counters["program_us"].value / 2;
        const double desnudo = state.counters["bare_us"].value / 2;
        state.counters["program_us"] = programa;
        state.counters["bare_us"] = desnudo;
        // The thread's time less what keeping the samples took, shared by the samples between
        // the engine's library and the window's own work.
        const double propio = (hilo - muestreo.enMuestras()) / (2 * n) * 1e6;
        const double enMotor = muestreo.parteEn({"libsqlite3", "libpq"});
        state.counters["thread_cpu_us"] = hilo / (2 * n) * 1e6;
        state.counters["bare_thread_cpu_us"] = hiloDesnudo / (2 * n) * 1e6;
        state.counters["engine_cpu_us"] = propio * enMotor;
        state.counters["window_us"] = propio * (1 - enMotor);
        // One standard error of the sampled share, in the same unit.
        state.counters["window_err_us"] =
            propio * std::sqrt(enMotor * (1 - enMotor) / std::max(1, muestreo.muestras()));
        state.counters["samples"] = muestreo.muestras();
        state.counters["pasadas"] = 2 * n;
    }
}

} // namespace

// A pass on PostgreSQL waits on durable commits: it runs longer for as many samples of the
// window's processor time.
BENCHMARK(Pasadas)->Arg(0)->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(Pasadas)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(8.0);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
