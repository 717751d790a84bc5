// The operator's waits on the program's own windows, each timed once: from the click or key the
// operator gives (sent to the named control, or to the focus widget) until the windows have
// settled, that is, until the event loop has had nothing to do for kQuieto; the figure ends with
// the last event that did work. A window counts as open once painted on the display, the X
// server holding its pixels (EnPantalla.h), and not before, however long the window manager
// takes to map it. A grid's steps in the background (learning where its list's rows lie while
// it is idle) are no such work: a grid's lines give when they ended and the longest, and its
// scroll bar is moved once they have. Windows open as the program opens them: the main window's
// menu entries, the windows' own buttons. Each line gives the figure, the engine and its durability,
// the rows of the table it works over and the machine's load (1, 5 and 15 minutes).
//
//   scripts/bench espera_operador <cache> [row] [--motor=sqlite|postgresql] [--orden=<caption>]
//
// Without a row, every row on both engines, each in a process of its own (a first opening is
// then the process's first). The rows:
//   cuadricula  the report browser on 1,000,000 reports: each order its captions offer (a double
//               click on the caption; --orden=Patente keeps the captions that contain the text),
//               then the filter "peña*" on the driver: each time "Cuadrícula", and its scroll bar's
//               handle dragged to the middle (a press, a motion and a release), a click below it
//               for a screen on, dragged to three fifths and to the end: at once, while the grid
//               learns where its rows lie, and again in a grid opened anew once it has
//   totcli      "Tot. por Cliente" on 1,000,000 reports: opening, and Down in the client's box
//   maestros    the grid of every record window with one, 100,000 rows each, the products' first;
//               drivers, chassis and trailers reached through the vehicles window's pickers
//   partes      the chassis and trailer pickers of the vehicles window on a stored plate
//   pesar       "Pesar" on the toolbar, every master table and the plates the control station
//               registered at 100,000 rows, 2,000 trucks pending: the weighing window
//               to painted and to settled with its lists shown, and the longest the window
//               answered nothing else; twice, the first opening being the process's first
//   arranque    a start on 1,000,000 reports of a database made before the newer indexes: to the
//               first window painted, which must be the upgrade's, and to the login window
//               settled once the upgrade ends; then the same start on a copy made anew, the
//               program launched as a process and its windows (found by the process's id) watched
//               on the screen, to the first drawn (the upgrade's again) and to the screen settled
//   filtro      the browser opened ("Reporte" on the toolbar's menu entry), to settled and to its
//               counter painted with the count of every report; then
//               Return in "Filtro de datos" on the browser just opened, to its first row painted
//               and to its rows shown with their counter: "peña*" on 1,000,000 reports (the
//               process's first filter, 40,000 rows), then in a browser opened again "chofer 1*"
//               (200,000 rows), and a pattern that starts with "à" on 150,000
//   contador    the same Return with "chofer 1*" as the process's first filter, to its counter
//               painted with the count: cold when the system's caches were dropped and the
//               server started anew before it (scripts/bench-esperas --frio does both)
//   pesarprod   the same "Pesar" on 100,000 products and a few rows in every other table
// With --desnudo a row runs its bare side instead, the same work without the program, each time
// on a connection through the engine's own library opened beforehand, as the program's are:
//   pesar, pesarprod  the weighing window's lists read, put in Spanish order and shown in
//               editable boxes of a plain window, to painted and settled
//   cuadricula  the browser's opening list (every report) counted, its first page and its last
//               read; the filter "peña*" counted, and its page at the middle and at three fifths
//               read by walking the list from its start (OFFSET) and from a row of it (a key)
//   filtro, contador  each filter's first page read and its rows counted; contador first the
//               browser's opening list as cuadricula's
//   arranque    a plain window titled as the login window, launched and watched as the program
//   totcli, maestros, partes  none here (totals_bench and master_bench give theirs)
// The databases are made once, with plain SQL, and kept: SQLite files in <cache>, PostgreSQL
// databases on the server of VORTA_TEST_PG (made anew on the throwaway server of scripts/bench;
// kept on a lasting one). Their names carry a digest of the schema files, so a changed schema
// makes them again. Messages the program shows are answered at once and fail the row.
// Windows are real: run it on a display (DISPLAY=:1 beside Xvfb with a window manager); it
// refuses to run without one.
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "BenchReportes.h"
#include "Condiciones.h"
#include "EnPantalla.h"
#include "ListasDesnudas.h"
#include "PlantaBench.h"
#include "VentanaBench.h"

#include "app/Startup.h"
#include "app/frmActualizacion.h"
#include "app/frmMain.h"
#include "foundation/Contador.h"
#include "foundation/ControlDatos.h"
#include "foundation/Filtros.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/frmDataGrid.h"
#include "foundation/frmFiltro.h"
#include "foundation/frmLogin1.h"
#include "foundation/ListaPaginada.h"
#include "master/frmTRANSPOR.h"
#include "master/frmVehiculos.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "records/ListaReporte.h"
#include "records/frmPLANILLA.h"
#include "records/frmTOTCLI.h"
#include "weighing/frmPeso.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QEventLoop>
#include <QTimer>
#include <QToolBar>

#include <QSet>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Reloj = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the event loop must stay idle for the windows to count as settled: longer than any
// pause the program takes between two steps of its work (a label's repaint tick is 16 ms).
constexpr auto kQuieto = 300ms;
// The name of the driver's own timers, whose events are no work of the program.
const QString kVigia = QStringLiteral("espera-vigia");

const QStringList kFilas = {"cuadricula", "totcli", "maestros", "partes", "pesar", "pesarprod", "arranque", "filtro", "contador"};
constexpr int kReportes = 1000000;
constexpr int kReportesFiltro = 150000;
constexpr int kMaestros = 100000;
constexpr int kPendientes = 2000;

double Ms(Reloj::time_point desde, Reloj::time_point hasta)
{
    return std::chrono::duration<double, std::milli>(hasta - desde).count();
}

// Pings the window's thread from a thread of its own every few milliseconds, one ping at a time,
// as the window system pings a window, and keeps the longest a ping waited for its answer: every
// cause of a held window together (one long event, many back to back, a background step, a wait
// outside any event), as the operator meets them.
class Sonda : public QObject
{
public:
    Sonda()
    {
        setObjectName(kVigia);
        hilo_ = QThread::create([this] { pingar(); });
        hilo_->start();
    }
    ~Sonda() override
    {
        fin_ = true;
        hilo_->wait();
        delete hilo_;
    }
    // The longest wait since olvidar, a ping still unanswered counting as far as it has waited.
    double masLarga() const
    {
        const qint64 enviado = enviado_;
        const double abierta =
            enviado != 0 ? Ms(Reloj::time_point(Reloj::duration(enviado)), Reloj::now()) : 0;
        return std::max(masLarga_, abierta);
    }
    void olvidar() { masLarga_ = 0; }

private:
    void pingar()
    {
        while (!fin_) {
            if (enviado_ == 0) {
                const auto enviado = Reloj::now();
                enviado_ = enviado.time_since_epoch().count();
                QMetaObject::invokeMethod(
                    this,
                    [this, enviado] {
                        masLarga_ = std::max(masLarga_, Ms(enviado, Reloj::now()));
                        enviado_ = 0;
                    },
                    Qt::QueuedConnection);
            }
            std::this_thread::sleep_for(5ms);
        }
    }

    QThread *hilo_;
    std::atomic<bool> fin_{false};
    std::atomic<qint64> enviado_{0}; // when the unanswered ping was sent; 0 when none is
    double masLarga_ = 0;            // the window's thread only
};

// Notes when the delivery of each event ends, but for the driver's own timers and the program's
// slow housekeeping ones (the connection pool's sweep), which are no wait of the operator's.
class AplicacionEspera : public AplicacionPantalla
{
public:
    AplicacionEspera(int &argc, char **argv) : AplicacionPantalla(argc, argv) { }
    bool notify(QObject *receptor, QEvent *evento) override
    {
        // Before: the event may delete its receiver.
        const bool cuenta = !Propio(receptor, evento);
        const bool fondo = Fondo(receptor, evento);
        // The window's own thread: another one's events (a count or a page read apart) hold
        // no window.
        const bool ventana = QThread::currentThread() == thread();
        const auto inicio = Reloj::now();
        if (ventana)
            ++anidados_;
        const bool hecho = AplicacionPantalla::notify(receptor, evento);
        if (ventana)
            --anidados_;
        const auto fin = Reloj::now();
        if (fondo) {
            ++fondo_.pasos;
            fondo_.masLargo = std::max(fondo_.masLargo, Ms(inicio, fin));
            fondo_.fin = fin;
        } else if (cuenta) {
            ultimo_ = fin;
            if (ventana && anidados_ == base_)
                retenida_ = std::max(retenida_, Ms(inicio, fin));
        }
        return hecho;
    }
    Reloj::time_point ultimo() const { return ultimo_; }
    // The longest the window answered nothing else since olvidarRetenida was called: the longest
    // delivery of one event outermost from there, or a ping's longest wait (Sonda), which also
    // counts the background steps and events back to back.
    double retenida() const { return std::max(retenida_, sonda_.masLarga()); }
    void olvidarRetenida()
    {
        retenida_ = 0;
        base_ = anidados_;
        sonda_.olvidar();
    }

    // The steps a grid takes in the background while it is idle (learning its list's places):
    // no wait of the operator's, unless one is long.
    struct Fondo_ {
        int pasos = 0;
        double masLargo = 0;
        Reloj::time_point fin;
    };
    Fondo_ fondo() const { return fondo_; }
    void olvidarFondo() { fondo_ = {}; }

private:
    static bool Propio(QObject *receptor, QEvent *evento)
    {
        if (receptor->objectName() == kVigia)
            return true;
        const auto *temporizador = qobject_cast<QTimer *>(receptor);
        return evento->type() == QEvent::Timer && temporizador && temporizador->interval() >= 1000;
    }
    static bool Fondo(QObject *receptor, QEvent *evento)
    {
        return evento->type() == QEvent::Timer && receptor->objectName() == QLatin1String("exploracion");
    }
    Reloj::time_point ultimo_ = Reloj::now();
    Sonda sonda_;
    Fondo_ fondo_;
    int anidados_ = 0; // events being delivered, one within another
    int base_ = 0;
    double retenida_ = 0;
};

// Runs the event loop until it has been idle for kQuieto; gives the end of the last event.
Reloj::time_point Asentarse()
{
    const auto *app = static_cast<AplicacionEspera *>(QCoreApplication::instance());
    const auto limite = Reloj::now() + 120s;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto ahora = Reloj::now();
        if (ahora - app->ultimo() >= kQuieto)
            return app->ultimo();
        if (ahora > limite) {
            std::fprintf(stderr, "the event loop did not go idle in 120 s\n");
            return ahora;
        }
        std::this_thread::sleep_for(1ms);
    }
}

// One row's run: its lines and its failures.
class Corrida
{
public:
    Corrida(QString fila, Motor motor) : fila_(std::move(fila)), motor_(motor) { }
    // The database the next lines work over, and the rows of the table they read.
    void Base(const QString &cs, qint64 filas)
    {
        motor_texto_ = std::string(nombreMotor(motor_)) + ' ' + Durabilidad(cs);
        filas_ = filas;
    }
    void Linea(const QString &que, double ms)
    {
        std::printf("%s | %s | %s | %.0f ms | %lld rows | load %s\n", qPrintable(fila_), motor_texto_.c_str(),
                    qPrintable(que), ms, static_cast<long long>(filas_), Carga().c_str());
        std::fflush(stdout);
    }
    void Fallo(const QString &que)
    {
        std::fprintf(stderr, "%s | %s | FAILED: %s\n", qPrintable(fila_), nombreMotor(motor_), qPrintable(que));
        fallos_ = true;
    }
    bool Fallida() const { return fallos_; }
    Motor motor() const { return motor_; }

private:
    QString fila_;
    Motor motor_;
    std::string motor_texto_;
    qint64 filas_ = 0;
    bool fallos_ = false;
};

// Every message answered at once, and the row failed: no wait of the operator's shows one.
class SinMensajes : public ScreenDialogs
{
public:
    explicit SinMensajes(Corrida &corrida) : corrida_(corrida) { }
    int msgBox(const QString &texto, int style, const QString &) override
    {
        corrida_.Fallo(QStringLiteral("message \"%1\"").arg(texto));
        return Msg::buttons(style) == Msg::OKOnly ? Msg::OK : Msg::buttons(style) == Msg::YesNo ? Msg::No : Msg::Cancel;
    }
    std::optional<QString> inputBox(const QString &texto, const QString &, const QString &) override
    {
        corrida_.Fallo(QStringLiteral("input box \"%1\"").arg(texto));
        return std::nullopt;
    }

private:
    Corrida &corrida_;
};

// What runs inside a modal window once it has settled: the window and the milliseconds from the
// action to then. It must close the window.
using Dentro = std::function<void(QWidget &, double)>;

struct Vigilancia {
    Dentro dentro;
    QPointer<QWidget> antes;
    int nivel = 0;
    Reloj::time_point inicio;
    bool activa = true;
    bool abierta = false;
    bool pintada = false;
};

// Looks every millisecond, from whatever event loop runs, for a modal window newer than the one
// up before the action and shown by an event loop of its own; runs `dentro` in it once settled.
void Vigilar(const std::shared_ptr<Vigilancia> &v)
{
    auto *tic = new QTimer(QCoreApplication::instance());
    tic->setObjectName(kVigia);
    tic->setSingleShot(true);
    QObject::connect(tic, &QTimer::timeout, [v, tic] {
        tic->deleteLater();
        if (!v->activa)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == v->antes || !modal->isVisible() || QThread::currentThread()->loopLevel() <= v->nivel) {
            Vigilar(v);
            return;
        }
        v->abierta = true;
        // Open once painted on the display, which may come after the loop went idle.
        const auto pintada = AplicacionPantalla::instancia()->EsperarPintura(modal, v->inicio, 120s);
        v->pintada = pintada.has_value();
        const auto asentada = Asentarse();
        v->dentro(*modal, Ms(v->inicio, pintada ? std::max(*pintada, asentada) : asentada));
    });
    tic->start(1);
}

struct Tiempos {
    Reloj::time_point inicio;
    Reloj::time_point asentada; // the windows settled after the action returned
    double ms() const { return Ms(inicio, asentada); }
};

// Sends the operator's action once the windows have settled, and times it until they settle
// again. With `dentro`, the action opens a modal window, in which `dentro` then runs.
Tiempos Medir(Corrida &corrida, const QString &que, const std::function<void()> &accion, const Dentro &dentro = {})
{
    Asentarse();
    auto v = std::make_shared<Vigilancia>();
    v->dentro = dentro;
    v->antes = QApplication::activeModalWidget();
    v->nivel = QThread::currentThread()->loopLevel();
    if (dentro)
        Vigilar(v);
    v->inicio = Reloj::now();
    accion();
    v->activa = false;
    const auto devuelta = Reloj::now();
    const Tiempos t{v->inicio, std::max(devuelta, Asentarse())};
    if (dentro && !v->abierta)
        corrida.Fallo(que + QStringLiteral(": no window opened"));
    else if (dentro && !v->pintada)
        corrida.Fallo(que + QStringLiteral(": the window was not painted on the display"));
    return t;
}

// The window as the class expected; another one is closed and fails the row.
template <class V>
V *Como(Corrida &corrida, QWidget &ventana)
{
    if (auto *v = qobject_cast<V *>(&ventana))
        return v;
    corrida.Fallo(QStringLiteral("%1 opened where %2 was expected")
                      .arg(QLatin1String(ventana.metaObject()->className()), QLatin1String(V::staticMetaObject.className())));
    ventana.close();
    return nullptr;
}

// What holds the focus in `ventana`, the window made active first as the desktop makes a window
// the operator works in.
QWidget *Foco(QWidget &ventana)
{
    QWidget *w = ventana.window();
    if (!w->isActiveWindow()) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }
    QWidget *foco = QApplication::focusWidget();
    return foco ? foco : w;
}

void Clic(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

void Tecla(QWidget &ventana, Qt::Key tecla)
{
    QTest::keyClick(Foco(ventana), tecla);
}

// Types `texto` into the focus widget, each character as a Spanish keyboard sends it.
void Teclear(QWidget &ventana, const QString &texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(Foco(ventana), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, Foco(ventana), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// ---- The databases ----

// What the report rows of the browser and the totals need beside the shared weighings: drivers
// to filter by text, among them "PEÑA" and, as another tool writes them, capitals and small
// letters after an accent; the client of the totals; entries and exits.
void Sembrar_Reportes(Conexion &c, int filas)
{
    // Each row written once, as the gate writes a weighing: rewriting them all would leave every
    // index of the table half empty on PostgreSQL, as no gate's table is.
    sembrarReportes(c, filas,
                    {{QStringLiteral("CHOFER"),
                      QStringLiteral("CASE x % 50 WHEN 0 THEN 'PEÑA ' || (x % 997) WHEN 1 THEN 'PEÑALOZA ' || (x % 991) "
                                     "WHEN 2 THEN 'ÀLVAREZ ' || (x % 983) WHEN 3 THEN 'àlvarez ' || (x % 977) "
                                     "WHEN 4 THEN 'ÇELIK ' || (x % 971) ELSE 'CHOFER ' || (x % 5003) END")},
                     {QStringLiteral("C_NOMBRE"), QStringLiteral("'CLIENTE ' || (x % 300)")},
                     {QStringLiteral("INGRESO"), QStringLiteral("CASE WHEN x % 2 = 0 THEN 30000 ELSE 0 END")},
                     {QStringLiteral("EGRESO"), QStringLiteral("CASE WHEN x % 2 = 1 THEN 30000 ELSE 0 END")},
                     {QStringLiteral("BALANCE"), QStringLiteral("CASE WHEN x % 2 = 0 THEN 30000 ELSE -30000 END")}});
}

// Every master table at kMaestros rows; each vehicle combination's trailer and plate stored in
// the trailers and chassis tables; as many plates registered by the control station, which the
// weighing window lists, and kPendientes trucks waiting for their second pass.
void Sembrar_Maestros(Conexion &c)
{
    Llenar_Planta(c, {kMaestros, kMaestros, kMaestros, kMaestros, kMaestros, kMaestros});
    c.Execute(QStringLiteral("UPDATE Vehiculos SET ACOPLADO = 'AC' || CAST((FICHA * 7919) % 1000003 AS VARCHAR(10))"));
    Serie(c, kMaestros, QStringLiteral("INSERT INTO Chasis (PATENTE) SELECT 'P' || CAST(i AS VARCHAR(10)) FROM n"));
    Serie(c, kMaestros,
          QStringLiteral("INSERT INTO Controlados (PATENTE, TICKET, CONTROLV) SELECT 'C' || CAST((i * 7919) % 1000003 AS "
                         "VARCHAR(10)), i, TRUE FROM n"));
    Serie(c, kPendientes,
          QStringLiteral("INSERT INTO Pendientes (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) SELECT 'Q' || "
                         "CAST((i * 7919) % 1000003 AS VARCHAR(10)), 15000.3, '2026-12-13', '08:00:01', i, 'BALANZA A', "
                         "TRUE FROM n"));
}

// 100,000 products and a few rows in every other master table.
void Sembrar_Productos(Conexion &c)
{
    Llenar_Planta(c, {20, 20, 20, 20, kMaestros, 20});
}

// A database of reports taken back to before the report's text filters and sums had indexes
// (and, on PostgreSQL, its tickets with their row keys): the program makes them at its first
// start. `c` opened without bringing them in line (Conexion::AbrirParaAlinear).
void Envejecer(Conexion &c)
{
    Recordset r;
    r.Open(c.motor() == Motor::SQLite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")
                                      : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = 'public'"),
           c);
    QStringList nuevos;
    for (; !r.Eof(); r.MoveNext()) {
        const QString nombre = r.Fields(0).toString().toLower();
        if ((nombre.startsWith(QLatin1String("ix_reporte_")) && nombre.endsWith(QLatin1String("_ci")))
            || nombre == QLatin1String("ix_reporte_producto_sumas") || nombre == QLatin1String("ix_reporte_ticket_id")
            || nombre == QLatin1String("ix_pendientes_patente_ci"))
            nuevos << nombre;
    }
    r.Close();
    for (const QString &nombre : nuevos)
        c.Execute(QStringLiteral("DROP INDEX ") + nombre);
    c.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_reporte_producto ON Reporte (P_NOMBRE, P_CODIGO)"));
}

// The reports of a database made before those indexes.
void Sembrar_Antigua(Conexion &c)
{
    sembrarReportes(c, kReportes);
    Envejecer(c);
}

// Whether the database of `cs` has indexes for its start to bring in line, looked at without
// bringing them in line.
bool Por_Alinear(const QString &cs)
{
    Conexion c;
    c.AbrirParaAlinear(cs);
    return !Pasos_Indices(c.db(), c.motor()).isEmpty();
}

// A digest of the schema files: databases made from another schema are made again.
QString Huella_Esquema()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char *archivo : {"schema-sqlite.sql", "schema-postgresql.sql"}) {
        QFile f(QStringLiteral(VORTA_SOURCE_DIR "/assets/") + QLatin1String(archivo));
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    h.addData(QByteArrayView("espera_operador 2")); // the fillings above
    return QString::fromLatin1(h.result().toHex().left(10));
}

// Whether database `nombre` of the server of `servidor` was made to its end (its comment says so).
bool Hecha_En_Servidor(const QString &servidor, const QString &nombre)
{
    Conexion admin;
    admin.Open(servidor);
    Recordset r;
    r.Open(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ? AND shobj_description(oid, 'pg_database') = 'hecha'"),
           admin, {nombre});
    return !r.Eof();
}

// The connection string of the kept database `tipo` (e.g. "reportes_1000000"), made by `sembrar`
// when it is not there yet; empty after a line on stderr when it cannot be made.
QString Base_Guardada(Motor motor, const QString &cache, const QString &tipo, const std::function<void(Conexion &)> &sembrar)
{
    const QString nombre = QStringLiteral("espera_%1_%2").arg(tipo, Huella_Esquema());
    const QString servidor = qEnvironmentVariable("VORTA_TEST_PG");
    if (motor == Motor::SQLite) {
        const QString archivo = QDir(cache).filePath(nombre + QStringLiteral(".db"));
        if (QFile::exists(archivo))
            return QStringLiteral("Provider=SQLite;Data Source=") + archivo;
    } else if (servidor.isEmpty()) {
        std::fprintf(stderr, "PostgreSQL needs VORTA_TEST_PG (scripts/bench runs a server)\n");
        return {};
    } else if (Hecha_En_Servidor(servidor, nombre)) {
        return QString(servidor).replace(QStringLiteral("Database=postgres"), QStringLiteral("Database=") + nombre);
    }
    std::fprintf(stderr, "making %s on %s...\n", qPrintable(nombre), nombreMotor(motor));
    const auto desde = Reloj::now();
    // SQLite's file takes its name once complete.
    const QString haciendo = motor == Motor::SQLite ? nombre + QStringLiteral("_haciendo") : nombre;
    QString cs = nuevaBaseBench(motor, cache, haciendo, sembrar);
    if (cs.isEmpty())
        return {};
    if (motor == Motor::SQLite) {
        const QString archivo = QDir(cache).filePath(nombre + QStringLiteral(".db"));
        if (!QFile::rename(QDir(cache).filePath(haciendo + QStringLiteral(".db")), archivo))
            return {};
        cs = QStringLiteral("Provider=SQLite;Data Source=") + archivo;
    } else {
        Conexion admin;
        admin.Open(servidor);
        admin.Execute(QStringLiteral("COMMENT ON DATABASE %1 IS 'hecha'").arg(nombre));
    }
    std::fprintf(stderr, "made in %.0f s\n", Ms(desde, Reloj::now()) / 1000);
    return cs;
}

// The kept database of reports made before the newer indexes (Sembrar_Antigua), still to be
// brought in line: one that something brought in line is taken back first, so that a start on
// a copy of it times its upgrade. Empty after a line on stderr when there is none such.
QString Base_Antigua(Motor motor, const QString &cache)
{
    const QString cs = Base_Guardada(motor, cache, QStringLiteral("antigua_%1").arg(kReportes), Sembrar_Antigua);
    if (cs.isEmpty() || Por_Alinear(cs))
        return cs;
    std::fprintf(stderr, "the kept old database has its indexes in line: taken back before them\n");
    {
        Conexion c;
        c.AbrirParaAlinear(cs);
        Envejecer(c);
    }
    if (Por_Alinear(cs))
        return cs;
    std::fprintf(stderr, "the kept old database still has nothing for its start to bring in line\n");
    return {};
}

// A copy of the kept database of `cs` that the run may change: in `carpeta` on SQLite, another
// database of the server on PostgreSQL.
QString Copia(const QString &cs, const QString &carpeta)
{
    const CadenaConexion origen = CadenaConexion::leer(cs);
    if (origen.motor == Motor::SQLite) {
        const QString archivo = QDir(carpeta).filePath(QStringLiteral("copia.db"));
        return QFile::copy(origen.archivo, archivo) ? QStringLiteral("Provider=SQLite;Data Source=") + archivo : QString();
    }
    Conexion::CerrarInactivas(0ms); // the template must have no session
    Conexion admin;
    admin.Open(esperaLarga(qEnvironmentVariable("VORTA_TEST_PG")));
    admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS espera_copia WITH (FORCE)"));
    admin.Execute(QStringLiteral("CREATE DATABASE espera_copia TEMPLATE %1").arg(origen.base));
    return QString(cs).replace(QStringLiteral("Database=") + origen.base, QStringLiteral("Database=espera_copia"));
}

// ---- The workstation ----

// A program folder made by scripts/prepare-folder on the database of `cs`, as a workstation in
// use has it (no first-run marker): the working directory while it lives.
class Puesto
{
public:
    explicit Puesto(const QString &cs) : anterior_(Paths::currentDir())
    {
        listo_ = QProcess::execute(QStringLiteral(VORTA_SOURCE_DIR "/scripts/prepare-folder"), {carpeta_.path(), cs}) == 0;
        QFile::remove(carpeta_.filePath(QStringLiteral("vorta.inf")));
        Paths::setCurrentDir(carpeta_.path());
        Paths::setProgramFolder(carpeta_.path());
    }
    ~Puesto() { Paths::setCurrentDir(anterior_); }
    bool listo() const { return listo_; }
    QString path() const { return carpeta_.path(); }

private:
    QString anterior_;
    QTemporaryDir carpeta_;
    bool listo_ = false;
};

// A workstation on the database of `cs`, whose table has `filas` rows, which the run's next
// lines work over; none, the run failed, when there is no database or no workstation.
std::unique_ptr<Puesto> Puesto_De(Corrida &corrida, const QString &cs, qint64 filas)
{
    if (cs.isEmpty()) {
        corrida.Fallo(QStringLiteral("no database"));
        return nullptr;
    }
    corrida.Base(cs, filas);
    auto puesto = std::make_unique<Puesto>(cs);
    if (!puesto->listo()) {
        corrida.Fallo(QStringLiteral("scripts/prepare-folder failed"));
        return nullptr;
    }
    return puesto;
}

// The program's start-up to its main window, logged in with the installer's master password;
// the tip window over it closed.
std::unique_ptr<frmMain> Principal()
{
    Fijar_Ventana_Modal([](const QString &) {
        Usuario_Actual = QStringLiteral("Maestro");
        Nivel_Usuario = QStringLiteral("Instalador");
        return true;
    });
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget();
            modal && QLatin1String(modal->metaObject()->className()) == QLatin1String("frmTip"))
            modal->close();
    });
    std::unique_ptr<frmMain> principal = Main();
    Fijar_Ventana_Modal({});
    return principal;
}

// ---- The rows ----

// Waits, as an operator looking at the grid, until it has learnt where its rows lie, which it
// began at its opening: the lines give when that ended, from the click that opened the grid
// (`abierta` ms before the grid settled), and its longest step.
void Explorada(Corrida &corrida, frmDataGrid &grid, const QString &que, double abierta)
{
    auto *app = static_cast<AplicacionEspera *>(QCoreApplication::instance());
    const auto asentada = app->ultimo();
    const auto *exploracion = grid.findChild<QTimer *>(QStringLiteral("exploracion"));
    // The program's own event loop, as the operator's desktop runs it: a step follows the one
    // before as soon as the loop is idle, where a driver that slept between its looks would
    // space them out.
    if (exploracion && exploracion->isActive()) {
        QEventLoop bucle;
        QTimer vigia;
        vigia.setObjectName(kVigia);
        const auto limite = Reloj::now() + 120s;
        QObject::connect(&vigia, &QTimer::timeout, &bucle, [&] {
            if (!exploracion->isActive() || Reloj::now() > limite)
                bucle.quit();
        });
        vigia.start(1);
        bucle.exec();
    }
    const auto fondo = app->fondo();
    app->olvidarFondo();
    if (fondo.pasos == 0)
        return;
    corrida.Linea(que + QStringLiteral(": rows placed in the background (%1 steps), from the click").arg(fondo.pasos),
                  abierta + Ms(asentada, fondo.fin));
    corrida.Linea(que + QStringLiteral(": the longest background step"), fondo.masLargo);
}

// Where the handle and the groove of `barra` stand, as its style draws them.
std::pair<QRect, QRect> Mango_Y_Surco(const QScrollBar *barra)
{
    QStyleOptionSlider opcion;
    opcion.initFrom(barra);
    opcion.orientation = barra->orientation();
    if (opcion.orientation == Qt::Horizontal)
        opcion.state |= QStyle::State_Horizontal;
    opcion.minimum = barra->minimum();
    opcion.maximum = barra->maximum();
    opcion.sliderPosition = barra->sliderPosition();
    opcion.sliderValue = barra->value();
    opcion.singleStep = barra->singleStep();
    opcion.pageStep = barra->pageStep();
    opcion.upsideDown = barra->invertedAppearance();
    const QStyle *estilo = barra->style();
    return {estilo->subControlRect(QStyle::CC_ScrollBar, &opcion, QStyle::SC_ScrollBarSlider, barra),
            estilo->subControlRect(QStyle::CC_ScrollBar, &opcion, QStyle::SC_ScrollBarGroove, barra)};
}

// The handle of vertical `barra` dragged as the operator drags it, a press on it, one motion and a
// release, to where it stands at `valor`: the value it ends at is that place's, as near as a pixel
// takes it. False when it ends further than a pixel's worth from `valor`.
bool Arrastrar(QScrollBar *barra, int valor)
{
    const auto [mango, surco] = Mango_Y_Surco(barra);
    const int hasta = QStyle::sliderPositionFromValue(barra->minimum(), barra->maximum(), valor,
                                                      surco.height() - mango.height(), barra->invertedAppearance());
    const QPoint desde = mango.center();
    const QPoint destino(desde.x(), surco.top() + hasta + (desde.y() - mango.top()));
    QTest::mousePress(barra, Qt::LeftButton, Qt::NoModifier, desde);
    QTest::mouseMove(barra, destino);
    QTest::mouseRelease(barra, Qt::LeftButton, Qt::NoModifier, destino);
    const int porPixel = (barra->maximum() - barra->minimum()) / std::max(1, surco.height() - mango.height()) + 1;
    return std::abs(barra->value() - valor) <= porPixel;
}

// A click in the groove of vertical `barra` below its handle: a screen on.
void Pantalla_Abajo(QScrollBar *barra)
{
    const auto [mango, surco] = Mango_Y_Surco(barra);
    const QPoint debajo(mango.center().x(), std::min(mango.bottom() + 3, surco.bottom() - 1));
    QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, debajo);
}

// The grid's scroll bar dragged to the middle, a screen on from it, further on to three fifths,
// and to the end, each timed to its rows shown, and the longest the window was held on the way.
void Saltos(Corrida &corrida, frmDataGrid &grid, const QString &que)
{
    QScrollBar *barra = grid.grdDataGrid->verticalScrollBar();
    const std::pair<QString, std::function<int()>> pasos[] = {
        {QStringLiteral("scroll bar to the middle"), [barra] { return barra->maximum() / 2; }},
        {QStringLiteral("a screen on"), [barra] { return barra->value() + barra->pageStep(); }},
        {QStringLiteral("scroll bar to three fifths"), [barra] { return int(barra->maximum() * 0.6); }},
        {QStringLiteral("scroll bar to the end"), [barra] { return barra->maximum(); }},
    };
    auto *app = static_cast<AplicacionEspera *>(QCoreApplication::instance());
    for (const auto &[donde, valor] : pasos) {
        double movida = 0;
        const Tiempos t = Medir(corrida, que, [&] {
            app->olvidarRetenida();
            const auto inicio = Reloj::now();
            // A screen on is a click below the handle; the others, drags of it.
            if (donde == QLatin1String("a screen on"))
                Pantalla_Abajo(barra);
            else if (!Arrastrar(barra, valor()))
                corrida.Fallo(que + QStringLiteral(": the drag to ") + donde + QStringLiteral(" ended elsewhere"));
            movida = Ms(inicio, Reloj::now());
        });
        corrida.Linea(que + QStringLiteral(": ") + donde, t.ms());
        // A page read apart leaves the window free meanwhile: the figure above ends with its
        // rows shown, this one with the longest the window answered nothing else.
        corrida.Linea(que + QStringLiteral(": ") + donde + QStringLiteral(", the window held at most"),
                      std::max(movida, app->retenida()));
    }
}

// The grid of `boton`'s window: its opening and, with `saltos`, its scroll bar set to the middle,
// a screen on, to three fifths and to the end.
void Cuadricula(Corrida &corrida, QPushButton *boton, const QString &que, bool saltos)
{
    static_cast<AplicacionEspera *>(QCoreApplication::instance())->olvidarFondo();
    Medir(corrida, que, [boton] { Clic(boton); }, [&](QWidget &ventana, double ms) {
        auto *grid = Como<frmDataGrid>(corrida, ventana);
        if (!grid)
            return;
        const int filas = grid->grdDataGrid->model() ? grid->grdDataGrid->model()->rowCount() : 0;
        corrida.Linea(que + QStringLiteral(": open the grid (%1 rows in it)").arg(filas), ms);
        Explorada(corrida, *grid, que, ms);
        if (saltos)
            Saltos(corrida, *grid, que);
        grid->close();
    });
}

// The grid of `boton`'s window opened and its scroll bar set at once, while the grid still
// learns where its rows lie: to the middle, a screen on, to three fifths and to the end, each
// as soon as the one before has settled. A drag that comes while a step of that learning runs
// waits for the rest of it as well: the line after the jumps gives the longest step.
void Saltos_En_Seguida(Corrida &corrida, QPushButton *boton, const QString &que)
{
    auto *app = static_cast<AplicacionEspera *>(QCoreApplication::instance());
    app->olvidarFondo();
    const QString cual = que + QStringLiteral(", at once");
    Medir(corrida, cual, [boton] { Clic(boton); }, [&](QWidget &ventana, double ms) {
        auto *grid = Como<frmDataGrid>(corrida, ventana);
        if (!grid)
            return;
        corrida.Linea(cual + QStringLiteral(": open the grid"), ms);
        Saltos(corrida, *grid, cual);
        const auto fondo = app->fondo();
        corrida.Linea(cual + QStringLiteral(": the longest background step meanwhile (%1 steps)").arg(fondo.pasos),
                      fondo.masLargo);
        app->olvidarFondo();
        grid->close();
    });
}

// The browser opened from the main window; `hacer` runs in it, which stays open for it.
// When a browser's counter ("Reporte: 1000000/1000000") was first painted with its count, which
// another connection may count after the window has settled: watched from before the browser
// exists.
class CuentaPintada : public QObject
{
public:
    CuentaPintada() { QCoreApplication::instance()->installEventFilter(this); }
    ~CuentaPintada() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!cuando && evento->type() == QEvent::Paint && objeto->objectName() == QLatin1String("lblCaption")) {
            const auto *etiqueta = qobject_cast<QLabel *>(objeto);
            if (etiqueta && etiqueta->text().startsWith(QLatin1String("Reporte: ")) && etiqueta->text().contains(QLatin1Char('/')))
                cuando = Reloj::now();
        }
        return false;
    }
    std::optional<Reloj::time_point> cuando;
};

void Navegador(Corrida &corrida, frmMain &principal, const std::function<void(frmPLANILLA &)> &hacer)
{
    const CuentaPintada cuenta;
    Reloj::time_point clic;
    Medir(corrida, QStringLiteral("browser"),
          [&] {
              clic = Reloj::now();
              principal.mnuViewDataPLANILLA->trigger();
          },
          [&](QWidget &ventana, double ms) {
              auto *nav = Como<frmPLANILLA>(corrida, ventana);
              if (!nav)
                  return;
              corrida.Linea(QStringLiteral("open the report browser"), ms);
              const auto limite = Reloj::now() + 30s;
              while (!cuenta.cuando && Reloj::now() < limite) {
                  QCoreApplication::processEvents(QEventLoop::AllEvents);
                  std::this_thread::sleep_for(1ms);
              }
              if (cuenta.cuando)
                  corrida.Linea(QStringLiteral("open the report browser: to its counter painted with the count"),
                                Ms(clic, *cuenta.cuando));
              else
                  corrida.Fallo(QStringLiteral("the browser's counter was not painted with its count"));
              hacer(*nav);
              nav->close();
          });
}

// When a label is first painted with another text than it held when asked.
class PrimeraPintura : public QObject
{
public:
    explicit PrimeraPintura(Etiqueta *etiqueta) : etiqueta_(etiqueta), antes_(etiqueta->text())
    {
        etiqueta_->installEventFilter(this);
    }
    ~PrimeraPintura() override { etiqueta_->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && !cuando && etiqueta_->text() != antes_)
            cuando = Reloj::now();
        return false;
    }
    std::optional<Reloj::time_point> cuando;

private:
    Etiqueta *etiqueta_;
    QString antes_;
};

// When a label was first painted showing a text that contains `buscado`, which may be given
// once the paints have come.
class PinturaCon : public QObject
{
public:
    explicit PinturaCon(QLabel *etiqueta) : etiqueta_(etiqueta) { etiqueta_->installEventFilter(this); }
    ~PinturaCon() override { etiqueta_->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && !primeras_.contains(etiqueta_->text()))
            primeras_.insert(etiqueta_->text(), Reloj::now());
        return false;
    }
    std::optional<Reloj::time_point> cuando(const QString &buscado) const
    {
        std::optional<Reloj::time_point> primera;
        for (auto it = primeras_.cbegin(); it != primeras_.cend(); ++it)
            if (it.key().contains(buscado) && (!primera || it.value() < *primera))
                primera = it.value();
        return primera;
    }

private:
    QLabel *etiqueta_;
    QHash<QString, Reloj::time_point> primeras_;
};

// A double click on the driver's value, `patron` typed in "Filtro de datos" and Return: from the
// Return to the browser's first row painted, to the browser's rows shown once the window's
// thread idled, and to the counter that another connection counts painted with the whole count
// ("Reporte: 1/199980").
void Filtrar(Corrida &corrida, frmPLANILLA &nav, const QString &patron)
{
    Reloj::time_point retorno;
    const QString que = QStringLiteral("filter \"%1\" on the driver").arg(patron);
    const PrimeraPintura fila(nav.Lbl_Dato.value(21));
    const PinturaCon contador(nav.Data1->lblCaption);
    const Tiempos t = Medir(corrida, que, [&] { QTest::mouseDClick(nav.Lbl_Dato.value(21), Qt::LeftButton); },
                            [&](QWidget &ventana, double) {
                                auto *filtro = Como<frmFiltro>(corrida, ventana);
                                if (!filtro)
                                    return;
                                Teclear(*filtro, patron);
                                if (filtro->TxtDato->text() != patron)
                                    corrida.Fallo(QStringLiteral("the pattern went elsewhere than the filter's box"));
                                retorno = Reloj::now();
                                Tecla(*filtro, Qt::Key_Return);
                            });
    if (fila.cuando)
        corrida.Linea(que + QStringLiteral(": Return to the first row painted"), Ms(retorno, *fila.cuando));
    corrida.Linea(que + QStringLiteral(": Return to the rows shown"), Ms(retorno, t.asentada));
    // The counter as the operator reads it: the loop runs on, as the desktop's does, until the
    // count comes from its connection and is painted. Asking the list its count before that would
    // hold the window's thread until the count ends, which no operator's click does.
    const auto limite = Reloj::now() + 120s;
    while (!nav.Data1->Contada() && Reloj::now() < limite) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(1ms);
    }
    const QString cuenta = QStringLiteral("/%1 ").arg(nav.Data1->Cantidad());
    while (!contador.cuando(cuenta) && Reloj::now() < limite) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(1ms);
    }
    if (const auto pintado = contador.cuando(cuenta))
        corrida.Linea(que + QStringLiteral(": Return to the counter painted with the count (%1 rows)")
                                .arg(nav.Data1->Cantidad()),
                      Ms(retorno, *pintado));
    else
        corrida.Fallo(que + QStringLiteral(": the counter was never painted with its count"));
}

void Fila_Cuadricula(Corrida &corrida, frmMain &principal, const QString &orden)
{
    Navegador(corrida, principal, [&](frmPLANILLA &nav) {
        for (auto it = nav.Lbl_Campo.cbegin(); it != nav.Lbl_Campo.cend(); ++it) {
            QLabel *titulo = it.value();
            if (!titulo->isVisible() || !titulo->isEnabled() || titulo->text().isEmpty()
                || !titulo->text().contains(orden, Qt::CaseInsensitive))
                continue;
            const QString que = QStringLiteral("order \"%1\"").arg(titulo->text());
            const Tiempos t = Medir(corrida, que, [titulo] { QTest::mouseDClick(titulo, Qt::LeftButton); });
            corrida.Linea(que + QStringLiteral(" (") + nav.Lista.Campo_Orden + QStringLiteral("): read the list"), t.ms());
            Saltos_En_Seguida(corrida, nav.cmdGrid, que);
            Cuadricula(corrida, nav.cmdGrid, que, true);
        }
        Filtrar(corrida, nav, QStringLiteral("peña*"));
        Saltos_En_Seguida(corrida, nav.cmdGrid, QStringLiteral("filter \"peña*\""));
        Cuadricula(corrida, nav.cmdGrid, QStringLiteral("filter \"peña*\""), true);
    });
}

void Fila_Totcli(Corrida &corrida, frmMain &principal)
{
    Medir(corrida, QStringLiteral("totals by client"), [&] { principal.mnuViewDataTotCli->trigger(); },
          [&](QWidget &ventana, double ms) {
              auto *tot = Como<frmTOTCLI>(corrida, ventana);
              if (!tot)
                  return;
              corrida.Linea(QStringLiteral("open \"Totales por Cliente\" (%1 clients)").arg(tot->DBCombo_Cliente->count()), ms);
              tot->DBCombo_Cliente->setFocus(Qt::MouseFocusReason);
              const Tiempos t = Medir(corrida, QStringLiteral("another client"), [tot] { Tecla(*tot, Qt::Key_Down); });
              corrida.Linea(QStringLiteral("Down to another client (%1)").arg(tot->DBCombo_Cliente->currentText()), t.ms());
              tot->close();
          });
}

// A record window opened by `abrir`: its opening timed, then `hacer` in it (the grid, unless
// told otherwise), then closed.
void Registros(Corrida &corrida, const QString &nombre, const std::function<void()> &abrir,
               const std::function<void(VentanaRegistros &)> &hacer)
{
    Medir(corrida, nombre, abrir, [&](QWidget &ventana, double ms) {
        auto *w = Como<VentanaRegistros>(corrida, ventana);
        if (!w)
            return;
        corrida.Linea(QStringLiteral("open ") + nombre, ms);
        hacer(*w);
        w->close();
    });
}

// The grid of a record window.
std::function<void(VentanaRegistros &)> Su_Cuadricula(Corrida &corrida, const QString &nombre)
{
    return [&corrida, nombre](VentanaRegistros &w) { Cuadricula(corrida, w.cmdGrid, nombre, false); };
}

// The transport companies, their first company's vehicles and, in edit mode, the pickers of its
// stored combination; with `grillas`, every one's grid.
void Vehiculos(Corrida &corrida, frmMain &principal, bool grillas)
{
    const std::function<void(VentanaRegistros &)> nada = [](VentanaRegistros &) {};
    Registros(corrida, QStringLiteral("transport companies"), [&] { principal.transportistas->trigger(); },
              [&](VentanaRegistros &t) {
                  if (grillas)
                      Su_Cuadricula(corrida, QStringLiteral("transport companies"))(t);
                  auto &empresas = static_cast<frmTRANSPOR &>(t);
                  Registros(corrida, QStringLiteral("vehicles"), [&] { Clic(empresas.Cmd_Vehiculos); },
                            [&](VentanaRegistros &w) {
                                auto *v = qobject_cast<frmVehiculos *>(&w);
                                if (!v)
                                    return corrida.Fallo(QStringLiteral("no vehicles window"));
                                if (grillas)
                                    Su_Cuadricula(corrida, QStringLiteral("vehicles"))(*v);
                                Clic(v->cmdEditar);
                                // Each picker with the box it starts from: plate, trailer, driver.
                                struct Parte {
                                    QPushButton *boton;
                                    int caja;
                                    QString nombre;
                                };
                                QList<Parte> partes = {{v->cmdChasis, 0, QStringLiteral("chassis")},
                                                       {v->cmdAcoplado, 1, QStringLiteral("trailers")}};
                                if (grillas)
                                    partes.append({v->cmdChoferes, 2, QStringLiteral("drivers")});
                                for (const Parte &p : partes) {
                                    const QString guardado = v->Texto(p.caja);
                                    Registros(corrida,
                                              p.nombre + QStringLiteral(" from the vehicles' picker on \"") + guardado
                                                  + QLatin1Char('"'),
                                              [&p] { Clic(p.boton); }, grillas ? Su_Cuadricula(corrida, p.nombre) : nada);
                                }
                                Clic(v->cmdCancelar);
                            });
              });
}

void Fila_Maestros(Corrida &corrida, frmMain &principal)
{
    Registros(corrida, QStringLiteral("products"), [&] { principal.Productos->trigger(); },
              Su_Cuadricula(corrida, QStringLiteral("products (the run's first grid)")));
    Registros(corrida, QStringLiteral("clients"), [&] { principal.clientes->trigger(); },
              Su_Cuadricula(corrida, QStringLiteral("clients")));
    Vehiculos(corrida, principal, true);
}

// "Pesar" clicked on the toolbar: from the click to the weighing window painted and settled, and
// the longest the window answered nothing else meanwhile. The window is then closed without its
// question, as a workstation's next opening finds it.
void Fila_Pesar(Corrida &corrida, frmMain &principal)
{
    auto *app = static_cast<AplicacionEspera *>(QCoreApplication::instance());
    QWidget *boton = nullptr;
    for (QAction *accion : principal.tbToolBar->actions())
        if (accion->property("Key").toString() == QLatin1String("Pesar"))
            boton = principal.tbToolBar->widgetForAction(accion);
    if (!boton)
        return corrida.Fallo(QStringLiteral("no \"Pesar\" on the toolbar"));
    for (const QString &vez : {QStringLiteral("the process's first"), QStringLiteral("again")}) {
        QPointer<frmPeso> peso;
        std::optional<Reloj::time_point> pintada;
        app->alPintar = [&](QWidget *ventana, Reloj::time_point cuando) {
            if (!pintada && qobject_cast<frmPeso *>(ventana))
                pintada = cuando;
        };
        const Tiempos t = Medir(corrida, QStringLiteral("weighing"), [&] {
            app->olvidarRetenida();
            Clic(boton);
        });
        app->alPintar = {};
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<frmPeso *>(w); p && p->isVisible())
                peso = p;
        if (!peso)
            return corrida.Fallo(QStringLiteral("no weighing window opened"));
        if (!pintada)
            return corrida.Fallo(QStringLiteral("the weighing window was not painted on the display"));
        // Its lists come from apart while it answers, the products' last: a thread that reads
        // longer than the loop's idle spell leaves them out of the settled window. Each list
        // shown is an event of the loop, as on the operator's desktop, and counts among what
        // held the window.
        auto listas = t.asentada;
        const auto limite = Reloj::now() + 120s;
        while (peso->DBCombo_Producto->count() != kMaestros && Reloj::now() < limite) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(1ms);
            listas = app->ultimo();
        }
        const double retenida = app->retenida();
        const QString que = QStringLiteral("\"Pesar\", %1 opening (%2 products, %3 drivers, %4 plates, %5 pending listed)")
                                .arg(vez)
                                .arg(peso->DBCombo_Producto->count())
                                .arg(peso->DBCombo_Chofer->count())
                                .arg(peso->DBCombo_Patente->count())
                                .arg(peso->DBCombo_Patente_2->count());
        corrida.Linea(que + QStringLiteral(": the window painted"), Ms(t.inicio, *pintada));
        // Its lists come from apart while it answers; the last one shown ends this figure.
        corrida.Linea(que + QStringLiteral(": the window settled, its lists shown"),
                      Ms(t.inicio, std::max(*pintada, listas)));
        corrida.Linea(que + QStringLiteral(": the window held at most"), retenida);
        delete peso.data();
        Asentarse();
    }
}

// From the call of the program's start-up to the first window painted, the upgrade's, and to the
// login window settled. Nothing of the program opens the kept database, which would bring it in
// line.
void Fila_Arranque(Corrida &corrida, const QString &cs)
{
    // The start changes the database: it runs on a copy.
    QTemporaryDir carpeta;
    const QString copia = Copia(cs, carpeta.path());
    if (copia.isEmpty())
        return corrida.Fallo(QStringLiteral("no copy of the database"));
    Puesto puesto(copia);
    if (!puesto.listo())
        return corrida.Fallo(QStringLiteral("scripts/prepare-folder failed"));

    Reloj::time_point primera{};
    bool actualizacion = false;
    AplicacionPantalla *app = AplicacionPantalla::instancia();
    app->alPintar = [&](QWidget *ventana, Reloj::time_point cuando) {
        if (primera == Reloj::time_point{}) {
            primera = cuando;
            actualizacion = qobject_cast<frmActualizacion *>(ventana) != nullptr;
        }
    };
    std::unique_ptr<frmMain> principal;
    double login = -1;
    const Tiempos t = Medir(corrida, QStringLiteral("start"), [&] { principal = Main(); },
                            [&](QWidget &ventana, double ms) {
                                if (auto *w = Como<frmLogin1>(corrida, ventana)) {
                                    login = ms;
                                    w->close();
                                }
                            });
    app->alPintar = {};
    // Said only now: what the lines say of the database opens it, which would bring it in line.
    corrida.Base(copia, kReportes);
    if (primera != Reloj::time_point{} && !actualizacion)
        corrida.Fallo(QStringLiteral("the first window painted was not the upgrade's"));
    else if (primera != Reloj::time_point{})
        corrida.Linea(QStringLiteral("start to the first window painted, the upgrade's"), Ms(t.inicio, primera));
    if (login >= 0)
        corrida.Linea(QStringLiteral("start to the login window settled"), login);
}

// ---- The program launched, seen from outside ----

// The X server's answers through the driver's own connection to it.
xcb_connection_t *Conexion_X()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atomo(xcb_connection_t *c, const char *nombre)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(nombre)), nombre), nullptr);
    const xcb_atom_t atomo = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atomo;
}

// The 32-bit values of property `propiedad` of `ventana`.
std::vector<quint32> Propiedad(xcb_connection_t *c, xcb_window_t ventana, xcb_atom_t propiedad)
{
    std::vector<quint32> valores;
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, ventana, propiedad, XCB_ATOM_ANY, 0, 1024), nullptr);
    if (r && r->format == 32) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
        valores.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return valores;
}

// The title the program gave `ventana` (_NET_WM_NAME, in UTF-8).
QString Titulo(xcb_connection_t *c, xcb_window_t ventana)
{
    static const xcb_atom_t nombre = Atomo(c, "_NET_WM_NAME");
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, ventana, nombre, XCB_ATOM_ANY, 0, 256), nullptr);
    QString titulo;
    if (r && r->format == 8)
        titulo = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return titulo;
}

// What the screen shows of the windows of process `pid` that the window manager lists: the
// pixels of the rectangle they cover on the root window, whatever covers them; empty while it
// shows none of them. `titulos` receives the titles of those shown.
QByteArray Pantalla_De(xcb_connection_t *c, qint64 pid, QStringList &titulos)
{
    titulos.clear();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    static const xcb_atom_t lista = Atomo(c, "_NET_CLIENT_LIST");
    static const xcb_atom_t proceso = Atomo(c, "_NET_WM_PID");
    QRect zona;
    for (const quint32 ventana : Propiedad(c, raiz, lista)) {
        const std::vector<quint32> suyo = Propiedad(c, ventana, proceso);
        if (suyo.empty() || suyo.front() != quint32(pid))
            continue;
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, ventana), nullptr);
        const bool vista = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, ventana), nullptr);
        xcb_translate_coordinates_reply_t *t =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, ventana, raiz, 0, 0), nullptr);
        if (vista && g && t) {
            zona |= QRect(t->dst_x, t->dst_y, g->width, g->height);
            titulos << Titulo(c, ventana);
        }
        std::free(g);
        std::free(t);
    }
    if (zona.isEmpty())
        return {};
    xcb_get_image_reply_t *imagen = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, raiz, qint16(zona.x()), qint16(zona.y()), quint16(zona.width()),
                      quint16(zona.height()), ~0u),
        nullptr);
    QByteArray pixeles;
    if (imagen)
        pixeles = QByteArray(reinterpret_cast<const char *>(xcb_get_image_data(imagen)), xcb_get_image_data_length(imagen));
    std::free(imagen);
    return pixeles;
}

// Whether the pixels show something drawn: more than a frame's few colours.
bool Dibujada(const QByteArray &pixeles)
{
    QSet<quint32> colores;
    const auto *p = reinterpret_cast<const quint32 *>(pixeles.constData());
    for (qsizetype i = 0; i < pixeles.size() / 4 && colores.size() <= 8; i += 7)
        colores.insert(p[i] & 0xFFFFFF);
    return colores.size() > 8;
}

// The program launched as the operator launches it, in the program folder of `cs`, and watched
// from outside on the screen every 5 ms: from the launch to the first of its windows showing
// something drawn, which must be the window titled `primero` when given, and to its windows
// settled once the window titled `titulo` shows (the screen unchanged for kQuieto). The process
// is then ended.
void Lanzamiento(Corrida &corrida, const QString &cs, const QString &que, const QString &titulo, bool desnudo = false,
                 const QString &primero = {})
{
    Puesto puesto(cs);
    if (!puesto.listo())
        return corrida.Fallo(QStringLiteral("scripts/prepare-folder failed"));
    xcb_connection_t *c = Conexion_X();
    if (!c)
        return corrida.Fallo(QStringLiteral("no X connection"));
    QProcess programa;
    programa.setWorkingDirectory(puesto.path());
    programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program runs from its folder, as an installation has it.
    // The bare side launches this driver itself, which shows a plain window so titled.
    const QString ejecutable = QDir(puesto.path()).filePath(desnudo ? QStringLiteral("desnuda") : QStringLiteral("vorta"));
    if (!QFile::copy(desnudo ? QCoreApplication::applicationFilePath()
                             : QCoreApplication::applicationDirPath() + QStringLiteral("/../vorta"),
                     ejecutable))
        return corrida.Fallo(QStringLiteral("the program could not be copied to its folder"));
    const auto inicio = Reloj::now();
    programa.start(ejecutable, desnudo ? QStringList{QStringLiteral("--ventana-desnuda"), titulo} : QStringList());
    if (!programa.waitForStarted(10000))
        return corrida.Fallo(QStringLiteral("the program did not start"));
    std::optional<Reloj::time_point> dibujada, primeroDibujado;
    QByteArray ultima;
    auto cambio = inicio;
    bool titulada = false;
    QStringList titulos;
    const auto limite = inicio + 300s;
    while (Reloj::now() < limite && programa.state() == QProcess::Running) {
        const QByteArray pixeles = Pantalla_De(c, programa.processId(), titulos);
        const auto ahora = Reloj::now();
        if (!dibujada && Dibujada(pixeles))
            dibujada = ahora;
        if (dibujada && !primero.isEmpty() && !primeroDibujado && titulos == QStringList{primero})
            primeroDibujado = ahora;
        titulada = titulada || titulos.contains(titulo);
        if (pixeles != ultima) {
            ultima = pixeles;
            cambio = ahora;
        } else if (titulada && ahora - cambio >= kQuieto) {
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    const bool viva = programa.state() == QProcess::Running;
    programa.kill();
    programa.waitForFinished(10000);
    if (!dibujada || !titulada)
        std::fprintf(stderr, "the program %s; its windows last shown: %s\n", viva ? "ran on" : "ended",
                     qPrintable(titulos.join(QStringLiteral(", "))));
    if (!dibujada || !titulada)
        return corrida.Fallo(que + QStringLiteral(": the window \"%1\" was not drawn on the screen").arg(titulo));
    if (!primero.isEmpty() && primeroDibujado != dibujada)
        return corrida.Fallo(que + QStringLiteral(": the first window drawn was not \"%1\"").arg(primero));
    corrida.Linea(que
                      + (primero.isEmpty() ? QStringLiteral(": launch to its first window drawn on the screen")
                                           : QStringLiteral(": launch to its first window, \"%1\", drawn on the screen").arg(primero)),
                  Ms(inicio, *dibujada));
    corrida.Linea(que + QStringLiteral(": launch to \"%1\" settled on the screen").arg(titulo), Ms(inicio, cambio));
}

// ---- The bare sides ----

// The weighing window's lists, the plates from the table its control-station setting names.
QList<ListaDesnuda> Listas_Pesaje()
{
    QList<ListaDesnuda> listas{{"Controlados", "SELECT PATENTE FROM Controlados", {{true, 1}}}};
    for (const ListaDesnuda &lista : kListasDesnudas)
        if (qstrcmp(lista.tabla, "Vehiculos") != 0)
            listas << lista;
    return listas;
}

// The bare weighing window on the database of `cs`, twice: to painted and to settled.
void Desnudo_Pesar(Corrida &corrida, const QString &cs)
{
    ConexionDesnuda conexion(cs);
    for (const QString &vez : {QStringLiteral("first"), QStringLiteral("again")}) {
        Asentarse();
        const auto inicio = Reloj::now();
        VentanaListasDesnuda ventana(conexion, Listas_Pesaje());
        const auto pintada = AplicacionPantalla::instancia()->EsperarPintura(&ventana, inicio, 120s);
        const auto asentada = Asentarse();
        if (!pintada)
            return corrida.Fallo(QStringLiteral("the bare window was not painted on the display"));
        const QString que = QStringLiteral("bare weighing window, %1 (%2 products, %3 plates, %4 pending listed)")
                                .arg(vez)
                                .arg(ventana.cuantas("Productos", 1))
                                .arg(ventana.cuantas("Controlados", 0))
                                .arg(ventana.cuantas("Pendientes", 0));
        corrida.Linea(que + QStringLiteral(": painted"), Ms(inicio, *pintada));
        corrida.Linea(que + QStringLiteral(": settled, its lists shown"), Ms(inicio, std::max(*pintada, asentada)));
    }
}

// A statement of a list and its values, as the engine's own library is given them.
struct Sentencia {
    QString sql;
    QList<QByteArray> valores;
};

Sentencia De_Lista(const QString &sql, const QVariantList &valores)
{
    Sentencia s{sql, {}};
    for (const QVariant &v : valores)
        s.valores << v.toString().toUtf8();
    return s;
}

// The browser's list filtered by `patron` on the driver, in the driver's order, as a double
// click on its value makes it.
ListaReporte Lista_Chofer(const QString &patron, Motor motor)
{
    ListaReporte lista;
    lista.Filtrar(Filtro_Texto(QStringLiteral("CHOFER"), patron, motor), 21, QStringLiteral("Chofer:"), false);
    lista.Campo_Orden = QStringLiteral("CHOFER");
    return lista;
}

// Runs `s` to the end of its rows and gives the milliseconds it took and the rows it gave.
std::pair<double, int> Correr_Desnuda(ConexionDesnuda &conexion, const Sentencia &s)
{
    const auto inicio = Reloj::now();
    int filas = 0;
    conexion.recorrer(s.sql, s.valores, [&filas](const std::vector<QByteArrayView> &) { ++filas; });
    return {Ms(inicio, Reloj::now()), filas};
}

int Contar_Desnuda(ConexionDesnuda &conexion, const Sentencia &s, double &ms)
{
    const auto inicio = Reloj::now();
    int cantidad = 0;
    conexion.recorrer(s.sql, s.valores,
                      [&cantidad](const std::vector<QByteArrayView> &c) { cantidad = c[0].toByteArray().toInt(); });
    ms = Ms(inicio, Reloj::now());
    return cantidad;
}

// The first page of `lista` read and its rows counted: what a filter shows.
void Desnudo_Filtro(Corrida &corrida, ConexionDesnuda &conexion, const QString &que, const ListaReporte &lista)
{
    const int pagina = 2 * ListaPaginada::kTamanioPagina;
    const auto [primera, filas] =
        Correr_Desnuda(conexion, De_Lista(lista.Consulta() + QStringLiteral(" LIMIT %1").arg(pagina), lista.Valores()));
    corrida.Linea(que + QStringLiteral(": bare, its first page read (%1 rows)").arg(filas), primera);
    double ms = 0;
    const int cantidad = Contar_Desnuda(conexion, De_Lista(Sql_Cuenta(lista.Seleccion()), lista.Valores()), ms);
    corrida.Linea(que + QStringLiteral(": bare, its rows counted (%1)").arg(cantidad), ms);
}

// The rows of `lista` in its order as the browser reads them on the connection of `cs`: the
// order's terms, the row key last, and the condition that lets the order's index serve; `desde`,
// when given, a condition on the terms and the key.
QString Ordenada(const ListaReporte &lista, const QString &cs, const QString &columnas, const QString &desde = {})
{
    Conexion c;
    c.Open(cs);
    const ListaReporte::Orden orden = lista.Orden_En(c);
    c.Close();
    const QString id = Identificador(QStringLiteral("ID"));
    QStringList condiciones;
    if (!orden.condicion.isEmpty())
        condiciones << orden.condicion;
    if (!desde.isEmpty())
        condiciones << desde.arg(orden.terminos.join(QStringLiteral(", ")) + QStringLiteral(", ") + id);
    QStringList terminos;
    for (const QString &t : orden.terminos + QStringList{id})
        terminos << t + QStringLiteral(" ASC");
    QString sql = QStringLiteral("SELECT %1 FROM (%2) ordenada").arg(columnas, lista.Seleccion());
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE (") + condiciones.join(QStringLiteral(") AND (")) + QLatin1Char(')');
    return sql + QStringLiteral(" ORDER BY ") + terminos.join(QStringLiteral(", "));
}

// A page of `lista` `donde` of its `cantidad` rows, walked to from its start and read on from a
// row of it by its key, as the grid reads it before and after it learnt where its rows lie.
void Desnudo_Salto(Corrida &corrida, ConexionDesnuda &conexion, const QString &cs, const QString &que,
                   const ListaReporte &lista, int cantidad, double donde)
{
    const int pagina = 2 * ListaPaginada::kTamanioPagina;
    const int lugar = int(cantidad * donde);
    const auto [andada, filas] = Correr_Desnuda(
        conexion, De_Lista(Ordenada(lista, cs, QStringLiteral("*")) + QStringLiteral(" LIMIT %1 OFFSET %2").arg(pagina).arg(lugar),
                           lista.Valores()));
    corrida.Linea(que + QStringLiteral(": bare, the page walked to from the start (%1 rows)").arg(filas), andada);
    // The order's key of the row that starts the page, found once: a grid that learnt knows it.
    Conexion c;
    c.Open(cs);
    const QStringList terminos = lista.Orden_En(c).terminos;
    c.Close();
    QStringList columnas;
    for (int i = 0; i < terminos.size(); ++i)
        columnas << terminos[i] + QStringLiteral(" AS t%1").arg(i);
    columnas << Identificador(QStringLiteral("ID"));
    const Sentencia clave =
        De_Lista(Ordenada(lista, cs, columnas.join(QStringLiteral(", "))) + QStringLiteral(" LIMIT 1 OFFSET %1").arg(lugar),
                 lista.Valores());
    QList<QByteArray> marca;
    conexion.recorrer(clave.sql, clave.valores, [&marca](const std::vector<QByteArrayView> &campos) {
        for (const QByteArrayView &v : campos)
            marca << v.toByteArray();
    });
    if (marca.size() != terminos.size() + 1)
        return corrida.Fallo(que + QStringLiteral(": no row at that place"));
    const QStringList marcas(terminos.size() + 1, QStringLiteral("?"));
    Sentencia s = De_Lista(Ordenada(lista, cs, QStringLiteral("*"),
                                    QStringLiteral("(%1) >= (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'))
                               + QStringLiteral(" LIMIT %1").arg(pagina),
                           lista.Valores());
    s.valores << marca;
    const auto [leida, filasLeidas] = Correr_Desnuda(conexion, s);
    corrida.Linea(que + QStringLiteral(": bare, the page read on from its first row (%1 rows)").arg(filasLeidas), leida);
}

// The bare side of `fila` on the database of `cs` (a program folder on it, for the statements'
// table names).
void Desnudo(Corrida &corrida, const QString &fila, const QString &cs, qint64 filas)
{
    const std::unique_ptr<Puesto> puesto = Puesto_De(corrida, cs, filas);
    if (!puesto)
        return;
    Direccionar_Tablas(cs);
    if (fila.startsWith(QLatin1String("pesar")))
        return Desnudo_Pesar(corrida, cs);
    ConexionDesnuda conexion(cs);
    const Motor motor = corrida.motor();
    if (fila == QLatin1String("cuadricula") || fila == QLatin1String("contador")) {
        // The browser's opening, which the counter row times first.
        ListaReporte todos;
        Desnudo_Filtro(corrida, conexion, QStringLiteral("the browser's opening list"), todos);
        const Sentencia ultima = De_Lista(
            todos.Consulta().replace(QStringLiteral(" ASC"), QStringLiteral(" DESC")) + QStringLiteral(" LIMIT %1").arg(2 * ListaPaginada::kTamanioPagina), {});
        corrida.Linea(QStringLiteral("the browser's opening list: bare, its last page read"), Correr_Desnuda(conexion, ultima).first);
    }
    if (fila == QLatin1String("cuadricula")) {
        const ListaReporte pena = Lista_Chofer(QStringLiteral("peña*"), motor);
        Desnudo_Filtro(corrida, conexion, QStringLiteral("filter \"peña*\""), pena);
        double ms = 0;
        const int cantidad = Contar_Desnuda(conexion, De_Lista(Sql_Cuenta(pena.Seleccion()), pena.Valores()), ms);
        Desnudo_Salto(corrida, conexion, cs, QStringLiteral("filter \"peña*\", the middle"), pena, cantidad, 0.5);
        Desnudo_Salto(corrida, conexion, cs, QStringLiteral("filter \"peña*\", three fifths"), pena, cantidad, 0.6);
        return;
    }
    const QStringList patrones = fila == QLatin1String("contador") ? QStringList{QStringLiteral("chofer 1*")}
                                 : filas == kReportesFiltro        ? QStringList{QStringLiteral("àl*")}
                                                                   : QStringList{QStringLiteral("peña*"), QStringLiteral("chofer 1*")};
    for (const QString &patron : patrones)
        Desnudo_Filtro(corrida, conexion, QStringLiteral("filter \"%1\" on the driver").arg(patron), Lista_Chofer(patron, motor));
}

int Correr(const QString &fila, Motor motor, const QString &cache, const QString &orden, bool desnudo)
{
    Corrida corrida(fila, motor);
    SinMensajes mensajes(corrida);
    Dialogs::install(&mensajes);
    const auto reportes = [&](int filas) {
        return Base_Guardada(motor, cache, QStringLiteral("reportes_%1").arg(filas),
                             [filas](Conexion &c) { Sembrar_Reportes(c, filas); });
    };
    // The rows on the database of `cs`, through the main window of a workstation on it.
    const auto enPuesto = [&](const QString &cs, qint64 filas, const std::function<void(frmMain &)> &hacer) {
        const std::unique_ptr<Puesto> puesto = Puesto_De(corrida, cs, filas);
        if (!puesto)
            return;
        std::unique_ptr<frmMain> principal = Principal();
        if (!principal)
            return corrida.Fallo(QStringLiteral("no main window"));
        hacer(*principal);
    };
    const auto maestros = [&] {
        return fila == QLatin1String("pesarprod")
                   ? Base_Guardada(motor, cache, QStringLiteral("productos_%1").arg(kMaestros), Sembrar_Productos)
                   : Base_Guardada(motor, cache, QStringLiteral("maestros2_%1").arg(kMaestros), Sembrar_Maestros);
    };
    try {
        if (desnudo) {
            if (fila == QLatin1String("arranque")) {
                const QString cs = Base_Antigua(motor, cache);
                corrida.Base(cs, kReportes);
                Lanzamiento(corrida, cs, QStringLiteral("bare window launched"), QStringLiteral("Inicio de sesión"), true);
            } else if (fila.startsWith(QLatin1String("pesar"))) {
                Desnudo(corrida, fila, maestros(), kMaestros);
            } else if (fila == QLatin1String("cuadricula") || fila == QLatin1String("contador")) {
                Desnudo(corrida, fila, reportes(kReportes), kReportes);
            } else if (fila == QLatin1String("filtro")) {
                Desnudo(corrida, fila, reportes(kReportes), kReportes);
                Desnudo(corrida, fila, reportes(kReportesFiltro), kReportesFiltro);
            }
        } else if (fila == QLatin1String("cuadricula")) {
            enPuesto(reportes(kReportes), kReportes, [&](frmMain &p) { Fila_Cuadricula(corrida, p, orden); });
        } else if (fila == QLatin1String("totcli")) {
            enPuesto(reportes(kReportes), kReportes, [&](frmMain &p) { Fila_Totcli(corrida, p); });
        } else if (fila == QLatin1String("maestros") || fila == QLatin1String("partes") || fila.startsWith(QLatin1String("pesar"))) {
            enPuesto(maestros(), kMaestros, [&](frmMain &p) {
                if (fila == QLatin1String("maestros"))
                    Fila_Maestros(corrida, p);
                else if (fila.startsWith(QLatin1String("pesar")))
                    Fila_Pesar(corrida, p);
                else
                    Vehiculos(corrida, p, false);
            });
        } else if (fila == QLatin1String("arranque")) {
            const QString cs = Base_Antigua(motor, cache);
            if (cs.isEmpty())
                corrida.Fallo(QStringLiteral("no database"));
            else {
                Fila_Arranque(corrida, cs);
                // The same start launched as a process of its own, on a copy made anew.
                QTemporaryDir carpeta;
                const QString copia = Copia(cs, carpeta.path());
                if (copia.isEmpty())
                    corrida.Fallo(QStringLiteral("no copy of the database"));
                else
                    // The upgrade's window, titled as the program is named, comes first.
                    Lanzamiento(corrida, copia, QStringLiteral("start launched"), QStringLiteral("Inicio de sesión"), false,
                                QStringLiteral("Vorta"));
            }
        } else if (fila == QLatin1String("contador")) {
            enPuesto(reportes(kReportes), kReportes, [&](frmMain &p) {
                Navegador(corrida, p, [&](frmPLANILLA &nav) { Filtrar(corrida, nav, QStringLiteral("chofer 1*")); });
            });
        } else {
            enPuesto(reportes(kReportes), kReportes, [&](frmMain &p) {
                Navegador(corrida, p, [&](frmPLANILLA &nav) { Filtrar(corrida, nav, QStringLiteral("peña*")); });
                Navegador(corrida, p, [&](frmPLANILLA &nav) { Filtrar(corrida, nav, QStringLiteral("chofer 1*")); });
            });
            enPuesto(reportes(kReportesFiltro), kReportesFiltro, [&](frmMain &p) {
                Navegador(corrida, p, [&](frmPLANILLA &nav) { Filtrar(corrida, nav, QStringLiteral("àl*")); });
            });
        }
    } catch (const std::exception &e) {
        corrida.Fallo(QString::fromLocal8Bit(e.what()));
    }
    Dialogs::install(nullptr);
    return corrida.Fallida() ? 1 : 0;
}

} // namespace

// The bare side of the launch: a plain window titled `titulo`, with a caption and two boxes.
int Ventana_Desnuda(int argc, char **argv, const QString &titulo)
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(titulo);
    auto *etiqueta = new QLabel(QStringLiteral("Usuario:"), &ventana);
    etiqueta->move(10, 10);
    auto *usuario = new QLineEdit(&ventana);
    usuario->setGeometry(100, 10, 200, 25);
    auto *clave = new QLineEdit(&ventana);
    clave->setGeometry(100, 45, 200, 25);
    ventana.resize(320, 90);
    ventana.show();
    return app.exec();
}

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--ventana-desnuda") == 0)
            return Ventana_Desnuda(argc, argv, QString::fromUtf8(argv[i + 1]));
    AplicacionEspera app(argc, argv);
    if (!AplicacionPantalla::EnPantalla()) {
        std::fprintf(stderr, "espera_operador needs a display: run it with DISPLAY set (Xvfb and a window manager)\n");
        return 2;
    }
    QLocale::setDefault(Idioma_Programa(QLocale::system()));
    QStringList posicionales;
    QString motor, orden;
    bool desnudo = false;
    for (const QString &a : app.arguments().mid(1)) {
        if (a == QLatin1String("--desnudo"))
            desnudo = true;
        else if (a.startsWith(QLatin1String("--motor=")))
            motor = a.mid(8).toLower();
        else if (a.startsWith(QLatin1String("--orden=")))
            orden = a.mid(8);
        else
            posicionales << a;
    }
    const QString fila = posicionales.value(1);
    if (posicionales.isEmpty() || (!fila.isEmpty() && !kFilas.contains(fila))
        || !QStringList{"", "sqlite", "postgresql"}.contains(motor)) {
        std::fprintf(stderr, "usage: espera_operador <cache folder> [%s] [--motor=sqlite|postgresql] [--orden=<caption>] [--desnudo]\n",
                     qPrintable(kFilas.join(QLatin1Char('|'))));
        return 2;
    }
    const QString cache = QDir(posicionales[0]).absolutePath();
    QDir().mkpath(cache);
    const QStringList filas = fila.isEmpty() ? kFilas : QStringList{fila};
    const QStringList motores = motor.isEmpty() ? QStringList{"sqlite", "postgresql"} : QStringList{motor};
    if (filas.size() * motores.size() > 1) {
        int estado = 0;
        // Each row's program side and, without --desnudo, its bare side after it; with it, the
        // bare sides alone.
        const QStringList lados = desnudo ? QStringList{QStringLiteral("--desnudo")} : QStringList{QString(), QStringLiteral("--desnudo")};
        for (const QString &f : filas)
            for (const QString &m : motores)
                for (const QString &lado : lados) {
                    if (!lado.isEmpty() && QStringList{"totcli", "maestros", "partes"}.contains(f))
                        continue;
                    QProcess hijo;
                    hijo.setProcessChannelMode(QProcess::ForwardedChannels);
                    QStringList argumentos{cache, f, QStringLiteral("--motor=") + m};
                    if (!orden.isEmpty())
                        argumentos << QStringLiteral("--orden=") + orden;
                    if (!lado.isEmpty())
                        argumentos << lado;
                    hijo.start(QCoreApplication::applicationFilePath(), argumentos);
                    hijo.waitForFinished(-1);
                    estado |= hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0;
                }
        return estado;
    }
    int resultado = 1;
    QTimer::singleShot(0, [&] {
        resultado = Correr(filas[0], motores[0] == QLatin1String("sqlite") ? Motor::SQLite : Motor::PostgreSQL, cache, orden,
                           desnudo);
        app.quit();
    });
    app.exec();
    return resultado;
}
