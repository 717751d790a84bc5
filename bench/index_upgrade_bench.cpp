// The first start on a database made before the newer indexes, with 1,000,000 report rows, on
// SQLite and on PostgreSQL: start-up up to its login, which brings the indexes up to date behind
// its progress window, in turns with the bare work: the same CREATE INDEX statements as the
// schema writes them, and the drop of the index they replace, one after another on one
// connection through the engine's own library, as the sqlite3 shell or psql would run them.
// Counters: window_ms, when the progress window showed after the start began; steps, the
// indexes it changed. PostgreSQL runs need a server: scripts/bench index_upgrade_bench
#include "BenchBare.h"
#include "BenchReportes.h"
#include "EnTurnos.h"
#include "VentanaBench.h"
#include "app/Startup.h"
#include "app/frmActualizacion.h"
#include "app/frmMain.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace {

const int FILAS = 1000000;

// The indexes the schema gained after databases were made with it, by their statements in the
// schema: the pending plates', the report's text filters', its sums by product, the orders of
// the lists and, on PostgreSQL, its tickets with their row keys and the plant's and scales'
// whole names.
QStringList Indices_Nuevos(Motor motor)
{
    QFile esquema(QStringLiteral(VORTA_SOURCE_DIR "/assets/")
                  + (motor == Motor::SQLite ? QStringLiteral("schema-sqlite.sql") : QStringLiteral("schema-postgresql.sql")));
    if (!esquema.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression comentario(QStringLiteral("--[^\n]*"));
    static const QRegularExpression nuevo(QStringLiteral(
        R"(^\s*CREATE INDEX (ix_reporte_\w+_(ci|entera|larga)|ix_\w+_orden|ix_reporte_producto_sumas|ix_reporte_ticket_id|)"
        R"(ix_pendientes_patente_ci) )"));
    QStringList sentencias;
    for (const QString &sentencia : QString::fromUtf8(esquema.readAll()).remove(comentario).split(QLatin1Char(';')))
        if (nuevo.match(sentencia).hasMatch())
            sentencias << sentencia.trimmed();
    return sentencias;
}

QString Nombre(const QString &crear)
{
    return crear.section(QLatin1Char(' '), 2, 2);
}

// The database as an older program left it: without the new indexes, with the product index
// the sums' one replaced. Gives how many of the new indexes it found there, to check the turn
// before it made them all.
int Envejecer(ConexionDesnuda &base, const QStringList &nuevos, Motor motor)
{
    QStringList nombres;
    for (const QString &crear : nuevos)
        nombres << QLatin1Char('\'') + Nombre(crear) + QLatin1Char('\'');
    const QString contar =
        motor == Motor::SQLite
            ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN (%1)")
            : QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname IN (%1)");
    const int hallados = base.ejecutar(contar.arg(nombres.join(QLatin1Char(',')))).first.toInt();
    for (const QString &crear : nuevos)
        base.filas(QStringLiteral("DROP INDEX IF EXISTS ") + Nombre(crear));
    base.filas(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_reporte_producto ON Reporte (P_NOMBRE, P_CODIGO)"));
    return hallados;
}

void Actualizacion(benchmark::State &state)
{
    const Motor motor = motorDelBench(state);
    const QString cs = baseDelBench(state, motor, QStringLiteral("vorta_index_upgrade_bench"),
                                    [](Conexion &c) { sembrarReportes(c, FILAS); });
    const QStringList nuevos = Indices_Nuevos(motor);
    if (cs.isEmpty() || nuevos.isEmpty()) {
        state.SkipWithError("no database or no schema");
        return;
    }
    CarpetaBench carpeta;
    QFile(carpeta.filePath(QStringLiteral("vorta.ini"))).open(QIODevice::WriteOnly);
    for (const QString &palabra : Palabras_Tabla()) {
        Guardar_Config(QStringLiteral("BaseDeDatos"), QStringLiteral("DataCS") + palabra, cs, true);
        Guardar_Config(QStringLiteral("BaseDeDatos"), QStringLiteral("DataTb") + palabra,
                       palabra == QLatin1String("Global") ? QStringLiteral("Tabla_Global") : palabra, true);
    }
    Fijar_Ventana_Modal([](const QString &) { return false; }); // the login, cancelled

    ConexionDesnuda desnuda(cs);
    double ventanaMs = 0;
    int pasos = 0;
    int turnos = 0;
    std::string error;
    const auto envejecer = [&] {
        const int hallados = Envejecer(desnuda, nuevos, motor);
        if (turnos++ > 0 && hallados != nuevos.size())
            error = "a turn left indexes unmade";
        // As a new start of the program: its first connection looks at the database afresh.
        Conexion::CerrarInactivas(std::chrono::milliseconds(0));
        Conexion::OlvidarIndicesAlineados();
    };
    const auto inicio = [&] {
        QElapsedTimer reloj;
        reloj.start();
        // Runs at the first turn of the event loop, which the window's first step gives.
        QTimer::singleShot(0, [&] {
            if (auto *ventana = qobject_cast<frmActualizacion *>(QApplication::activeModalWidget())) {
                ventanaMs += double(reloj.nsecsElapsed()) / 1e6;
                pasos = ventana->maximum();
            }
        });
        benchmark::DoNotOptimize(Main());
    };
    const auto desnudo = [&] {
        for (const QString &crear : nuevos)
            desnuda.filas(crear);
        desnuda.filas(QStringLiteral("DROP INDEX ix_reporte_producto"));
    };
    EnTurnos(state, envejecer, inicio, envejecer, desnudo);
    Envejecer(desnuda, nuevos, motor);
    Fijar_Ventana_Modal({});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["window_ms"] = ventanaMs / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["steps"] = pasos;
    describirBench(state, cs, FILAS, "first start after the schema gained indexes");
}
BENCHMARK(Actualizacion)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
