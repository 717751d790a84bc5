// The first start on a database made before the newer indexes, with 1,000,000 report rows, on
// SQLite and on PostgreSQL: start-up up to its login, which brings the indexes up to date behind
// its progress window, in turns with the bare work: the same CREATE INDEX statements as the
// schema writes them, and the drop of the index they replace, one after another on one
// connection through the engine's own library, as the sqlite3 shell or psql would run them.
// And a second start while another workstation's upgrade builds an index: up to its question.
// The windows count as shown once painted on a display, the X server holding their pixels
// (EnPantalla.h): it runs on the X server of DISPLAY (Xvfb with a window manager will do), and
// skips without one.
// Counters: window_ms, when the progress window was first painted after the start began, its
// first step's text in it; loop_gap_ms, the longest stretch from then on that the event loop
// went without a turn (the program answers the desktop's pings at its turns); steps, the
// indexes it changed, of `changes` its window counts; question_ms, when the second start's
// question was painted.
// PostgreSQL runs need a server: scripts/bench index_upgrade_bench (under Xvfb)
#include "BenchBare.h"
#include "BenchReportes.h"
#include "EnPantalla.h"
#include "EnTurnos.h"
#include "VentanaBench.h"
#include "app/Startup.h"
#include "app/frmActualizacion.h"
#include "app/frmMain.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"

#include "platform/ActualizacionIndices.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <thread>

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

// Watches start-up on the display from its construction on: when the progress window and the
// question were first painted on it (AplicacionPantalla: the server holds their pixels), the
// progress window's text then, and the longest stretch between two turns of the event loop once
// the progress window was painted. It answers the question No once painted.
class Vigia
{
public:
    Vigia() : inicio_(AplicacionPantalla::Reloj::now())
    {
        AplicacionPantalla::instancia()->alPintar = [this](QWidget *ventana, AplicacionPantalla::Reloj::time_point cuando) {
            Pintada(ventana, cuando);
        };
        // A timer of 10 ms runs at every turn that comes that late.
        latido_.setInterval(10);
        QObject::connect(&latido_, &QTimer::timeout, [this] { Latir(); });
        latido_.start();
    }
    ~Vigia() { AplicacionPantalla::instancia()->alPintar = {}; }
    Vigia(const Vigia &) = delete;
    Vigia &operator=(const Vigia &) = delete;

    double ventanaMs = -1;
    double preguntaMs = -1;
    double mayorPausaMs = 0;
    QString texto;
    int pasos = 0;

private:
    void Pintada(QWidget *ventana, AplicacionPantalla::Reloj::time_point cuando)
    {
        if (auto *progreso = qobject_cast<frmActualizacion *>(ventana); progreso && ventanaMs < 0) {
            ventanaMs = Ms(cuando);
            texto = progreso->labelText();
            pasos = progreso->maximum();
            ultimoLatido_ = ventanaMs;
        } else if (auto *caja = qobject_cast<QMessageBox *>(ventana); caja && preguntaMs < 0) {
            preguntaMs = Ms(cuando);
            QTimer::singleShot(0, caja, [caja] { caja->done(QMessageBox::No); });
        }
    }
    double Ms(AplicacionPantalla::Reloj::time_point cuando) const
    {
        return std::chrono::duration<double, std::milli>(cuando - inicio_).count();
    }
    void Latir()
    {
        if (ventanaMs < 0)
            return;
        const double ahora = Ms(AplicacionPantalla::Reloj::now());
        mayorPausaMs = std::max(mayorPausaMs, ahora - ultimoLatido_);
        ultimoLatido_ = ahora;
    }
    AplicacionPantalla::Reloj::time_point inicio_;
    QTimer latido_;
    double ultimoLatido_ = 0;
};

// A program folder whose tables all lie in the database of `cs`, the login cancelled.
class CarpetaInicio
{
public:
    explicit CarpetaInicio(const QString &cs)
    {
        QFile(carpeta_.filePath(QStringLiteral("vorta.ini"))).open(QIODevice::WriteOnly);
        for (const QString &palabra : Palabras_Tabla()) {
            Guardar_Config(QStringLiteral("BaseDeDatos"), QStringLiteral("DataCS") + palabra, cs, true);
            Guardar_Config(QStringLiteral("BaseDeDatos"), QStringLiteral("DataTb") + palabra,
                           palabra == QLatin1String("Global") ? QStringLiteral("Tabla_Global") : palabra, true);
        }
        Fijar_Ventana_Modal([](const QString &) { return false; });
    }
    ~CarpetaInicio() { Fijar_Ventana_Modal({}); }
    CarpetaInicio(const CarpetaInicio &) = delete;
    CarpetaInicio &operator=(const CarpetaInicio &) = delete;

private:
    CarpetaBench carpeta_;
};

// As a new start of the program: its first connection looks at the database afresh.
void Nuevo_Inicio()
{
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    Conexion::OlvidarIndicesAlineados();
}

// The benchmark's database of 1,000,000 reports and the statements of the indexes the schema
// gained, on a display; false, the benchmark skipped, without one of them.
struct BaseBench {
    Motor motor = Motor::SQLite;
    QString cs;
    QStringList nuevos;
};
bool Preparar(benchmark::State &state, BaseBench &base)
{
    if (!AplicacionPantalla::EnPantalla()) {
        state.SkipWithError("needs a display: run it with DISPLAY set (Xvfb and a window manager)");
        return false;
    }
    base.motor = motorDelBench(state);
    base.cs = baseDelBench(state, base.motor, QStringLiteral("vorta_index_upgrade_bench"),
                           [](Conexion &c) { sembrarReportes(c, FILAS); });
    base.nuevos = Indices_Nuevos(base.motor);
    if (base.cs.isEmpty() || base.nuevos.isEmpty()) {
        state.SkipWithError("no database or no schema");
        return false;
    }
    return true;
}

void Actualizacion(benchmark::State &state)
{
    BaseBench base;
    if (!Preparar(state, base))
        return;
    const Motor motor = base.motor;
    const QString &cs = base.cs;
    const QStringList &nuevos = base.nuevos;
    CarpetaInicio carpeta(cs);

    ConexionDesnuda desnuda(cs);
    double ventanaMs = 0;
    double pausaMs = 0;
    int cambios = 0;
    int turnos = 0;
    std::string error;
    const auto envejecer = [&] {
        const int hallados = Envejecer(desnuda, nuevos, motor);
        if (turnos++ > 0 && hallados != nuevos.size())
            error = "a turn left indexes unmade";
        Nuevo_Inicio();
    };
    const auto inicio = [&] {
        Vigia vigia;
        benchmark::DoNotOptimize(Main());
        ventanaMs += vigia.ventanaMs;
        pausaMs = std::max(pausaMs, vigia.mayorPausaMs);
        cambios = vigia.pasos;
        // The first text painted is the first step's: "n de m" of the changes made so far.
        if (vigia.ventanaMs < 0 || !vigia.texto.endsWith(QStringLiteral(" %1 de %2").arg(vigia.pasos - nuevos.size()).arg(vigia.pasos)))
            error = "the progress window was not painted with its first step's text: " + vigia.texto.toStdString();
    };
    const auto desnudo = [&] {
        for (const QString &crear : nuevos)
            desnuda.filas(crear);
        desnuda.filas(QStringLiteral("DROP INDEX ix_reporte_producto"));
    };
    EnTurnos(state, envejecer, inicio, envejecer, desnudo);
    Envejecer(desnuda, nuevos, motor);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["window_ms"] = ventanaMs / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["loop_gap_ms"] = pausaMs;
    state.counters["steps"] = double(nuevos.size() + 1);
    state.counters["changes"] = cambios;
    describirBench(state, cs, FILAS, "first start after the schema gained indexes");
}
BENCHMARK(Actualizacion)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);

// A second start while the first one's upgrade builds an index of 1,000,000 rows: up to its
// question, painted.
void Segundo_Inicio(benchmark::State &state)
{
    BaseBench base;
    if (!Preparar(state, base))
        return;
    const QString &cs = base.cs;
    const QStringList &nuevos = base.nuevos;
    const auto deReporte = std::find_if(nuevos.cbegin(), nuevos.cend(), [](const QString &crear) {
        return crear.contains(QStringLiteral(" ON Reporte"), Qt::CaseInsensitive);
    });
    if (deReporte == nuevos.cend()) {
        state.SkipWithError("no new index of the reports");
        return;
    }
    CarpetaInicio carpeta(cs);
    {
        ConexionDesnuda desnuda(cs);
        Envejecer(desnuda, nuevos, base.motor);
    }
    Nuevo_Inicio();
    double preguntaMs = 0;
    std::string error;
    for (auto _ : state) {
        // The first start: its mark taken, its step building an index on a connection of its own.
        Actualizacion_Indices primero;
        primero.Abrir(cs);
        primero.Tomar();
        Nuevo_Inicio();
        std::thread paso([&] {
            ConexionDesnuda obra(cs);
            obra.filas(*deReporte);
        });
        // Until the build is under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Vigia vigia;
        QElapsedTimer reloj;
        reloj.start();
        benchmark::DoNotOptimize(Main());
        state.SetIterationTime(double(reloj.nsecsElapsed()) / 1e9);
        preguntaMs += vigia.preguntaMs;
        if (vigia.preguntaMs < 0)
            error = "the second start asked nothing";
        paso.join();
        ConexionDesnuda(cs).filas(QStringLiteral("DROP INDEX ") + Nombre(*deReporte));
        primero.Soltar();
        Nuevo_Inicio();
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["question_ms"] = preguntaMs / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["load1"] = CargaUnMinuto();
    describirBench(state, cs, FILAS, "second start while the first one builds an index");
}
BENCHMARK(Segundo_Inicio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // On the display, where a window counts as shown once painted.
    AplicacionPantalla app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
