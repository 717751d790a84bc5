// Counter numbers taken per second (Tomar_Numero) from one database, by one workstation and by
// eight at once, on SQLite and on PostgreSQL. Each workstation is a thread with a connection of
// its own, kept open ("held") or opened for every take as the program does ("fresh").
// PostgreSQL runs need a server: scripts/with-postgres build/bench/counter_bench
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Conexion.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <mutex>

namespace {

QString schemaFile(Motor motor)
{
    return QStringLiteral(VORTA_SOURCE_DIR "/assets/")
           + (motor == Motor::SQLite ? QStringLiteral("schema-sqlite.sql") : QStringLiteral("schema-postgresql.sql"));
}

// One database per engine for the whole run; empty text when it cannot be made.
QString database(Motor motor)
{
    static std::mutex lock;
    static QTemporaryDir folder;
    static QString sqlite;
    static QString postgres;
    std::lock_guard<std::mutex> guard(lock);
    QString &cs = motor == Motor::SQLite ? sqlite : postgres;
    if (!cs.isEmpty())
        return cs;
    try {
        if (motor == Motor::SQLite) {
            const QString file = folder.filePath(QStringLiteral("bench.db"));
            QFile empty(file);
            empty.open(QIODevice::WriteOnly);
            empty.close();
            cs = QStringLiteral("Provider=SQLite;Data Source=") + file;
        } else {
            const QString server = qEnvironmentVariable("VORTA_TEST_PG");
            if (server.isEmpty())
                return {};
            Conexion admin;
            admin.Open(server);
            admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS vorta_bench WITH (FORCE)"));
            admin.Execute(QStringLiteral("CREATE DATABASE vorta_bench"));
            cs = server;
            cs.replace(QStringLiteral("Database=postgres"), QStringLiteral("Database=vorta_bench"));
        }
        Conexion c;
        c.Open(cs);
        c.ExecuteScript(schemaFile(motor));
    } catch (const RuntimeError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        cs.clear();
    }
    return cs;
}

void TakeNumbers(benchmark::State &state)
{
    const Motor motor = state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
    const bool fresh = state.range(1) != 0;
    const QString cs = database(motor);
    if (cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    // The other threads read the address only inside the timed loop, which they all enter together.
    if (state.thread_index() == 0)
        Fijar_Tabla(QStringLiteral("Global"), cs, QStringLiteral("Tabla_Global"));
    try {
        Conexion held;
        if (!fresh)
            held.Open(cs);
        for (auto _ : state) {
            if (fresh)
                benchmark::DoNotOptimize(Tomar_Numero(QStringLiteral("Ticket")));
            else
                benchmark::DoNotOptimize(Tomar_Numero(held, QStringLiteral("Ticket")));
        }
    } catch (const RuntimeError &e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(motor == Motor::SQLite ? "SQLite" : "PostgreSQL") + (fresh ? " fresh" : " held"));
}
BENCHMARK(TakeNumbers)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
