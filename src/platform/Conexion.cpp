#include "platform/Conexion.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>
#include <QDateTime>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <thread>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <condition_variable>
#include <limits>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <vector>

namespace {

std::atomic<quint64> numeroConexion{0};

[[noreturn]] void fallar(const QString &texto, int numero = ErrorDatos::Operacion)
{
    throw RuntimeError(texto, numero);
}

// A statement the engine refused, with the number that tells a repeated key from other causes.
[[noreturn]] void fallar(const QSqlError &error)
{
    fallar(TextoError(error), Es_Clave_Repetida(error) ? ErrorDatos::ClaveRepetida : ErrorDatos::Operacion);
}

// The same for a statement stepped through SQLite's library on connection `h`.
[[noreturn]] void fallarSqlite(sqlite3 *h)
{
    const int codigo = sqlite3_extended_errcode(h);
    fallar(QString::fromUtf8(sqlite3_errmsg(h)),
           codigo == SQLITE_CONSTRAINT_UNIQUE || codigo == SQLITE_CONSTRAINT_PRIMARYKEY ? ErrorDatos::ClaveRepetida
                                                                                        : ErrorDatos::Operacion);
}

// While another connection writes, try again every millisecond for up to 30 seconds. SQLite's
// own waiting grows to 100 ms between tries, which leaves the file idle most of the time when
// several workstations take counter numbers at once.
int esperarBloqueo(void *, int intentos)
{
    if (intentos >= 30000)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

PGconn *conexionPg(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type after libpq's struct.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

// Reads what is left of the last statement's answer. Qt leaves the end of a forward-only
// answer unread until the next statement, and until then libpq tells the connection busy.
void leerPendiente(PGconn *pg)
{
    while (PGresult *r = PQgetResult(pg))
        PQclear(r);
}

sqlite3 *conexionSqlite(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

void prepararSqlite(QSqlDatabase &db)
{
    sqlite3 *conexion = conexionSqlite(db);
    if (!conexion)
        fallar(QStringLiteral("El controlador SQLite no entrega su conexión"));
    sqlite3_busy_handler(conexion, esperarBloqueo, nullptr);
}

QString sinComillas(QString valor)
{
    valor = valor.trimmed();
    if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\''))
        && valor.back() == valor.front())
        return valor.mid(1, valor.size() - 2);
    return valor;
}

} // namespace

QString TextoError(const QSqlError &error)
{
    QString texto = error.databaseText().trimmed();
    if (texto.isEmpty())
        texto = error.driverText().trimmed();
    if (texto.isEmpty())
        texto = error.text().trimmed();
    return texto;
}

bool Es_Clave_Repetida(const QSqlError &error)
{
    const QString codigo = error.nativeErrorCode();
    if (codigo == QLatin1String("23505")) // PostgreSQL's unique_violation
        return true;
    // SQLite's unique and primary key constraints; a driver that gives the primary code alone
    // (19, any constraint) says which in its text.
    return codigo == QString::number(SQLITE_CONSTRAINT_UNIQUE) || codigo == QString::number(SQLITE_CONSTRAINT_PRIMARYKEY)
           || (codigo == QString::number(SQLITE_CONSTRAINT)
               && error.databaseText().startsWith(QLatin1String("UNIQUE constraint failed")));
}

bool Es_Clave_Repetida(const std::exception &error)
{
    const auto *e = dynamic_cast<const RuntimeError *>(&error);
    return e && e->number() == ErrorDatos::ClaveRepetida;
}

QString Causa_Corregible(const std::exception &error)
{
    const auto *e = dynamic_cast<const RuntimeError *>(&error);
    return e && e->number() == ErrorDatos::TextoNulo ? e->description() : QString();
}

QString Causa_Fallo(const std::exception &error)
{
    const auto *e = dynamic_cast<const RuntimeError *>(&error);
    if (!e)
        return QString::fromUtf8(error.what());
    return e->cause().isEmpty() ? e->description() : e->cause();
}

QString Causa_Breve(const std::exception &error)
{
    static const QRegularExpression severidad(QStringLiteral("^[A-Z]+:\\s+"));
    return Causa_Fallo(error).section(QLatin1Char('\n'), 0, 0).remove(severidad).trimmed();
}

void FallarCerrado(const QString &causa)
{
    throw RuntimeError(QStringLiteral("La operación no está permitida si el objeto está cerrado."), ErrorDatos::Cerrado,
                       causa);
}

namespace {
std::atomic<void (*)(const QString &, const QString &)> oyenteAvisos{nullptr};
} // namespace

void Escuchar_Avisos_Base(void (*oyente)(const QString &aviso, const QString &rutina))
{
    oyenteAvisos = oyente;
}

void Avisar_Base(const QString &aviso, const QString &rutina)
{
    qWarning().noquote() << aviso;
    if (const auto oyente = oyenteAvisos.load())
        oyente(aviso, rutina);
}

// PostgreSQL cannot hold a NUL character in a text, and its driver cuts the statement there; SQLite
// would store it, but other tools then show the text cut short. Refused alike on both engines.
void Rechazar_Nulo(const QString &texto)
{
    if (texto.contains(QChar(0)))
        fallar(QStringLiteral(
                   "El texto contiene un carácter nulo, que la base de datos no admite. Quítelo e intente de nuevo."),
               ErrorDatos::TextoNulo);
}

void Rechazar_Nulos(const QVariantList &valores)
{
    for (const QVariant &valor : valores)
        if (valor.typeId() == QMetaType::QString)
            Rechazar_Nulo(valor.toString());
}

namespace {
void vincular(QSqlQuery &q, const QVariantList &valores)
{
    Rechazar_Nulos(valores);
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(int(i), valores[i]);
}
} // namespace

void Preparar(QSqlQuery &q, const QString &sql)
{
    Rechazar_Nulo(sql);
    const Espera_Servidor espera(q.driver());
    if (!q.prepare(sql)) {
        espera.Comprobar();
        fallar(q.lastError());
    }
}

void Ejecutar(QSqlQuery &q, const QVariantList &valores)
{
    vincular(q, valores);
    const Espera_Servidor espera(q.driver());
    if (!q.exec()) {
        espera.Comprobar();
        fallar(q.lastError());
    }
}

void Consultar(QSqlQuery &q, const QString &sql, const QVariantList &valores)
{
    Preparar(q, sql);
    Ejecutar(q, valores);
}

bool EsIdentificador(const QString &nombre)
{
    // Every column of every row written is checked: by hand, which costs a pattern's tenth.
    auto letra = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    if (nombre.isEmpty() || !letra(nombre.front().unicode()))
        return false;
    return std::all_of(nombre.cbegin(), nombre.cend(),
                       [&](QChar c) { return letra(c.unicode()) || (c >= u'0' && c <= u'9'); });
}

QString Identificador(const QString &nombre)
{
    if (!EsIdentificador(nombre))
        fallar(QStringLiteral("Nombre de tabla o campo no válido: \"%1\"").arg(nombre));
    QString citado;
    citado.reserve(nombre.size() + 2);
    citado += QLatin1Char('"');
    for (const QChar c : nombre)
        citado += c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    citado += QLatin1Char('"');
    return citado;
}

QHash<QString, QString> CadenaConexion::pares(const QString &texto)
{
    QHash<QString, QString> resultado;
    QString actual;
    QChar comilla;
    auto cerrarPar = [&]() {
        const qsizetype igual = actual.indexOf(QLatin1Char('='));
        if (igual > 0)
            resultado.insert(actual.left(igual).trimmed().toLower(), sinComillas(actual.mid(igual + 1)));
        actual.clear();
    };
    for (const QChar c : texto) {
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
            actual += c;
        } else if (c == QLatin1Char(';')) {
            cerrarPar();
        } else {
            if ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && actual.contains(QLatin1Char('='))
                && actual.mid(actual.indexOf(QLatin1Char('=')) + 1).trimmed().isEmpty())
                comilla = c;
            actual += c;
        }
    }
    cerrarPar();
    return resultado;
}

CadenaConexion CadenaConexion::leer(const QString &texto)
{
    // Every opening and every pass reads the few strings a run uses: each is taken apart once.
    thread_local QHash<QString, CadenaConexion> leidas;
    if (const auto it = leidas.constFind(texto); it != leidas.constEnd())
        return it.value();
    const QHash<QString, QString> p = pares(texto);
    auto valor = [&p](std::initializer_list<const char *> claves) {
        for (const char *clave : claves) {
            const auto it = p.constFind(QLatin1String(clave));
            if (it != p.constEnd())
                return it.value();
        }
        return QString();
    };
    CadenaConexion c;
    const QString proveedor = valor({"provider"}).trimmed();
    if (proveedor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        c.motor = Motor::SQLite;
        c.archivo = valor({"data source"});
        if (c.archivo.trimmed().isEmpty())
            fallar(QStringLiteral("La cadena de conexión no indica el archivo de la base de datos"));
    } else if (proveedor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        c.motor = Motor::PostgreSQL;
        c.servidor = valor({"server", "host", "data source"});
        const QString puerto = valor({"port"}).trimmed();
        if (!puerto.isEmpty()) {
            bool ok = false;
            c.puerto = puerto.toInt(&ok);
            if (!ok || c.puerto <= 0 || c.puerto > 65535)
                fallar(QStringLiteral("Puerto no válido en la cadena de conexión: %1").arg(puerto));
        }
        c.base = valor({"database", "initial catalog"});
        c.usuario = valor({"user id", "uid", "user", "username"});
        c.clave = valor({"password", "pwd"});
        const QString espera = valor({"connect timeout", "connection timeout", "timeout"}).trimmed();
        if (!espera.isEmpty()) {
            bool ok = false;
            c.espera = espera.toInt(&ok);
            if (!ok || c.espera <= 0 || c.espera > 3600)
                fallar(QStringLiteral("Tiempo de espera no válido en la cadena de conexión: %1").arg(espera));
        }
        if (c.base.isEmpty())
            fallar(QStringLiteral("La cadena de conexión no indica la base de datos"));
    } else {
        fallar(QStringLiteral("No se encontró el proveedor \"%1\" de la cadena de conexión").arg(proveedor));
    }
    if (leidas.size() >= 64)
        leidas.clear();
    leidas.insert(texto, c);
    return c;
}

// One underlying Qt SQL connection of the pool, lent to one Conexion at a time.
class Enlace
{
public:
    // Which file a path names, to tell a file replaced under the same name.
    struct Identidad {
        bool existe = false; // a regular file (a link followed)
        quint64 dispositivo = 0;
        quint64 nodo = 0;
        bool operator==(const Identidad &) const = default;
        static Identidad de(const QString &archivo);
    };

    // SQLite: `identidad` is that of `archivo` as the caller found it just before. The run's
    // first connection to its database brings its indexes in line unless `alinear` is false.
    Enlace(const QString &clave, const CadenaConexion &c, const QString &archivo, const Identidad &identidad,
           bool alinear);
    ~Enlace();
    Enlace(const Enlace &) = delete;
    Enlace &operator=(const Enlace &) = delete;

    // Whether it can be lent again: open, and on SQLite still on the file its path names now
    // (`actual`), on PostgreSQL with the server still there.
    bool vivo(const Identidad &actual) const;
    // Ends what the last opening left behind (results, a transaction); false when the
    // connection cannot be kept.
    bool liberar();

    const QString clave;
    const QString nombre;
    const QString archivo; // SQLite: the file it opened
    Motor motor = Motor::Ninguno;
    QSqlDatabase db;
    // The engine's own connection under db, taken once it opened: asking the driver for it
    // builds a QVariant and compares type names at every statement.
    PGconn *pg = nullptr;
    sqlite3 *lite = nullptr;
    // The deadline of the Plazo_Sentencias alive on it; null while none is.
    const QDeadlineTimer *plazo = nullptr;
    Identidad identidad;
    bool primera = false; // the run's first connection to its database
    quint64 sesion = 0; // the opening it is lent to; 0 while idle
    qint64 libreDesde = 0; // Clock::elapsedMs when it was given back
    std::map<QString, std::unique_ptr<QSqlQuery>> preparadas;
    // Conexion::Consultar's statements by their text, with when each was last used.
    struct EnCache {
        std::unique_ptr<QSqlQuery> q;
        quint64 uso = 0;
        std::any anexo; // Conexion::Anexo
        // SQLite: the column names read straight from the engine (Leer_Filas), of the statement
        // as it stood after `preparaciones` re-preparations by the engine.
        QStringList nombres;
        int preparaciones = -1;
    };
    std::map<QString, EnCache> consultas;
    quint64 usos = 0;
    // The statements of `consultas` used since the connection was last given back, by their
    // text: only they can have been left running, and giving it back finishes them.
    std::vector<QString> usadas;
    quint64 usosAlDevolver = 0; // `usos` then
    // Statements PostgreSQL refused to run again inside a transaction: freed once it ended.
    std::vector<std::unique_ptr<QSqlQuery>> descartadas;
    // SQLite: the schema version the statements and types below were made at, and the
    // declared column types by table.
    qint64 esquema = -1;
    QHash<QString, QHash<QString, QString>> tipos;
    // SQLite: the statement that reads the schema version, kept through the engine's own
    // library (it runs before every statement outside a transaction).
    sqlite3_stmt *version = nullptr;
    // PostgreSQL: the names under which Conexion::Canalizar keeps its statements prepared, by
    // their text.
    std::map<QString, QByteArray> canalizadas;
    quint64 nombradas = 0;

    // PostgreSQL: the watch on its waits for the server (Espera_Servidor), shared with the
    // thread that cuts a connection whose server keeps a statement waiting too long.
    struct Guardia {
        int socket = -1;
        qint64 limite = 0;            // nanoseconds without an answer
        std::atomic<qint64> vence{0}; // while a statement waits, when it is cut (steady clock); else 0
        std::atomic<bool> cortada{false};
    };
    Guardia guardia;
    int segundos = 0;          // the limit as the connection string gives it
    int esperas = 0;           // Espera_Servidor alive on it
    bool cortadaVista = false; // the cut was taken note of (Espera_Servidor)
    // Cuts it at once, from its own thread.
    void cortar();

    // PostgreSQL: counts the exchanges with the server while `contar`, from libpq's trace.
    void contarVueltas(bool contar);
    // The counted exchanges so far.
    qint64 vueltas() const;

private:
    static ssize_t anotarTraza(void *enlace, const char *datos, size_t largo);
    FILE *traza_ = nullptr;
    qint64 vueltas_ = 0;
    bool enviado_ = false;     // the last message traced went to the server
    bool inicioLinea_ = true;
};

namespace {

std::atomic<quint64> numeroSesion{0};
constexpr std::size_t kMaxInactivas = 8;
constexpr std::size_t kMaxConsultas = 128;

// Qt SQL connections belong to the thread that opened them: each thread keeps its own pool.
struct Pool {
    // The thread's PostgreSQL connections by their driver, for an Espera_Servidor on a query
    // or a QSqlDatabase. Before `libres`, so that it outlasts them.
    QHash<const QSqlDriver *, Enlace *> postgres;
    std::vector<std::shared_ptr<Enlace>> libres; // idle; the most recently returned last
    QTimer *temporizador = nullptr;
};
thread_local Pool pool;

// At the end of the program, while Qt is still there.
void vaciarPool()
{
    pool.libres.clear();
    delete pool.temporizador;
    pool.temporizador = nullptr;
}

// In the program's main thread a timer closes the connections left idle.
void vigilarInactivas()
{
    if (pool.temporizador) {
        if (!pool.temporizador->isActive())
            pool.temporizador->start();
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    static bool registrado = false;
    if (!registrado) {
        qAddPostRoutine(vaciarPool);
        registrado = true;
    }
    pool.temporizador = new QTimer;
    pool.temporizador->setInterval(Conexion::TiempoInactiva / 2);
    QObject::connect(pool.temporizador, &QTimer::timeout, [] { Conexion::CerrarInactivas(); });
    pool.temporizador->start();
}

// The databases a connection brought in line in this run (Alinear_Indices), by pool key and, on
// SQLite, the file under the name: reading the catalogue takes two statements, and an old
// database comes back only as another run's or as a file put in the place of its own.
struct Alineadas {
    std::mutex mutex;
    QSet<QString> bases;
};
Alineadas &alineadas()
{
    static Alineadas a;
    return a;
}

bool primeraDeLaCorrida(const QString &clave, const Enlace::Identidad &identidad)
{
    const QString base = clave + QStringLiteral("\n%1:%2").arg(identidad.dispositivo).arg(identidad.nodo);
    Alineadas &a = alineadas();
    const std::lock_guard<std::mutex> guard(a.mutex);
    if (a.bases.contains(base))
        return false;
    a.bases.insert(base);
    return true;
}

// Closes the idle connections idle at least `edad`, and the one of each database given back
// last once idle at least `edadUltima`.
int cerrarInactivas(qint64 edad, qint64 edadUltima)
{
    const qint64 ahora = Clock::elapsedMs();
    // Every opening asks: mostly none is that old, which needs no sorting out.
    const qint64 menor = std::min(edad, edadUltima);
    if (std::none_of(pool.libres.begin(), pool.libres.end(),
                     [&](const std::shared_ptr<Enlace> &e) { return ahora - e->libreDesde >= menor; })) {
        if (pool.libres.empty() && pool.temporizador)
            pool.temporizador->stop();
        return 0;
    }
    QSet<QString> conUltima;
    std::vector<std::shared_ptr<Enlace>> quedan;
    // From the one given back last: the first met of each database is its last.
    for (auto it = pool.libres.rbegin(); it != pool.libres.rend(); ++it) {
        const bool ultima = !conUltima.contains((*it)->clave);
        conUltima.insert((*it)->clave);
        if (ahora - (*it)->libreDesde < (ultima ? edadUltima : edad))
            quedan.push_back(*it);
    }
    std::reverse(quedan.begin(), quedan.end());
    const int cerradas = int(pool.libres.size() - quedan.size());
    pool.libres = std::move(quedan);
    if (pool.libres.empty() && pool.temporizador)
        pool.temporizador->stop();
    return cerradas;
}

QString clavePool(const CadenaConexion &c, const QString &archivo)
{
    if (c.motor == Motor::SQLite)
        return QStringLiteral("SQLite\n") + archivo;
    return QStringList{QStringLiteral("PostgreSQL"), c.servidor, QString::number(c.puerto), c.base, c.usuario, c.clave,
                       QString::number(c.espera)}
        .join(QLatin1Char('\n'));
}

qint64 ahoraNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The thread that cuts the PostgreSQL connections whose server keeps a statement waiting past
// their limit (Espera_Servidor). It sleeps until the nearest end of a wait, or for the shortest
// limit while nothing waits: a wait that begins meanwhile ends later than that. Shutting the
// socket down ends the wait in libpq at once, over a local socket as over TCP, whatever made
// the server stop. Never destroyed: connections of other threads may close after the
// program's static objects have gone.
class Vigia
{
public:
    static Vigia &una()
    {
        static Vigia *const vigia = new Vigia;
        return *vigia;
    }
    void alta(Enlace::Guardia *guardia)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        guardias_.push_back(guardia);
        cambio_.notify_one();
    }
    // Before its socket closes.
    void baja(Enlace::Guardia *guardia)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        std::erase(guardias_, guardia);
    }

private:
    Vigia() { std::thread([this] { vigilar(); }).detach(); }
    void vigilar()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (guardias_.empty()) {
                cambio_.wait(lock);
                continue;
            }
            const qint64 ahora = ahoraNs();
            qint64 despertar = std::numeric_limits<qint64>::max();
            for (Enlace::Guardia *g : guardias_) {
                qint64 vence = g->vence.load();
                // A statement that ended meanwhile leaves another value: it is not cut.
                if (vence != 0 && vence <= ahora && g->vence.compare_exchange_strong(vence, 0)) {
                    g->cortada = true;
                    ::shutdown(g->socket, SHUT_RDWR);
                } else {
                    despertar = std::min(despertar, vence != 0 ? vence : ahora + g->limite);
                }
            }
            using Reloj = std::chrono::steady_clock;
            cambio_.wait_until(lock, Reloj::time_point(std::chrono::duration_cast<Reloj::duration>(
                                         std::chrono::nanoseconds(despertar))));
        }
    }

    std::mutex mutex_;
    std::condition_variable cambio_;
    std::vector<Enlace::Guardia *> guardias_;
};

// A statement begun past the deadline of a Plazo_Sentencias fails before it runs: a PostgreSQL
// server would give it the whole statement_timeout, and SQLite's progress handler would let a
// short one through.
void exigirPlazo(const Enlace &e)
{
    if (e.plazo && e.plazo->hasExpired())
        fallar(QStringLiteral("La sentencia no terminó a tiempo."));
}

QString textoCorte(const Enlace &e)
{
    return QStringLiteral("El servidor de la base de datos no respondió en %1 s: se cortó la conexión.")
        .arg(e.segundos);
}

} // namespace

void Enlace::cortar()
{
    cortadaVista = true;
    if (guardia.socket >= 0 && !guardia.cortada.exchange(true))
        ::shutdown(guardia.socket, SHUT_RDWR);
}

Enlace::Identidad Enlace::Identidad::de(const QString &archivo)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(archivo).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino)};
}

Enlace::Enlace(const QString &clave_, const CadenaConexion &c, const QString &archivo_, const Identidad &identidad_,
               bool alinear)
    : clave(clave_), nombre(QStringLiteral("vorta_%1").arg(++numeroConexion)), archivo(archivo_), motor(c.motor),
      identidad(identidad_)
{
    if (c.motor == Motor::SQLite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(c.servidor);
        if (c.puerto > 0)
            db.setPort(c.puerto);
        db.setDatabaseName(c.base);
        db.setUserName(c.usuario);
        db.setPassword(c.clave);
        // An idle connection is kept for minutes: probes on a quiet network link keep a
        // firewall from forgetting it and tell one whose server has gone, which then is
        // never lent (Enlace::vivo).
        db.setConnectOptions(
            QStringLiteral("connect_timeout=%1;keepalives_idle=60;keepalives_interval=10;keepalives_count=3").arg(c.espera));
        segundos = c.espera;
    }
    try {
        if (!db.isValid() || !db.open())
            fallar(db.isValid() ? TextoError(db.lastError())
                                : QStringLiteral("No está instalado el controlador de la base de datos"));
        if (motor == Motor::SQLite) {
            prepararSqlite(db);
            lite = conexionSqlite(db);
        } else {
            pg = conexionPg(db);
        }
        primera = primeraDeLaCorrida(clave, identidad);
        // Not bounded: building an index may take long on a large table, and start-up shows
        // how far it is.
        if (primera && alinear)
            Alinear_Indices(db, motor);
        if (pg) {
            guardia.socket = PQsocket(pg);
            guardia.limite = qint64(segundos) * 1000000000;
            Vigia::una().alta(&guardia);
            pool.postgres.insert(db.driver(), this);
        }
    } catch (...) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
        throw;
    }
}

Enlace::~Enlace()
{
    contarVueltas(false);
    sqlite3_finalize(version); // before the connection closes: it would not close with it
    // The driver frees on the server each statement kept prepared there: no longer than one
    // limit in all when the server has stopped answering.
    if (guardia.socket >= 0 && !guardia.cortada)
        guardia.vence = ahoraNs() + guardia.limite;
    preparadas.clear();
    consultas.clear();
    descartadas.clear();
    if (guardia.socket >= 0) {
        Vigia::una().baja(&guardia);
        pool.postgres.remove(db.driver());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre);
}

namespace {
thread_local qint64 vueltasDelHilo = 0;
std::atomic<bool> contandoVueltas{false};
} // namespace

void Enlace::contarVueltas(bool contar)
{
    PGconn *conexion = db.isOpen() ? pg : nullptr;
    if (contar == (traza_ != nullptr) || (contar && !conexion))
        return;
    if (!contar) {
        if (conexion)
            PQuntrace(conexion);
        fclose(traza_); // writes out what is left, counted
        traza_ = nullptr;
        return;
    }
    traza_ = fopencookie(this, "w", cookie_io_functions_t{nullptr, &Enlace::anotarTraza, nullptr, nullptr});
    if (!traza_)
        return;
    setvbuf(traza_, nullptr, _IONBF, 0); // counted as it is written
    PQtrace(conexion, traza_);
    PQsetTraceFlags(conexion, PQTRACE_SUPPRESS_TIMESTAMPS);
}

qint64 Enlace::vueltas() const
{
    return vueltas_;
}

// libpq writes a line of its trace for every message, beginning with "F" for one sent to the
// server and "B" for one received: the first received after one sent ends an exchange.
ssize_t Enlace::anotarTraza(void *enlace, const char *datos, size_t largo)
{
    auto *e = static_cast<Enlace *>(enlace);
    for (size_t i = 0; i < largo; ++i) {
        if (e->inicioLinea_ && datos[i] == 'F') {
            e->enviado_ = true;
        } else if (e->inicioLinea_ && datos[i] == 'B' && e->enviado_) {
            e->enviado_ = false;
            ++e->vueltas_;
            ++vueltasDelHilo;
        }
        e->inicioLinea_ = datos[i] == '\n';
    }
    return ssize_t(largo);
}

bool Enlace::vivo(const Identidad &actual) const
{
    if (!db.isOpen())
        return false;
    if (motor == Motor::SQLite) {
        // The file may have been replaced (a compaction, a restored copy): the connection
        // would still see the old one.
        return actual == identidad;
    }
    if (!pg || guardia.cortada || PQstatus(pg) != CONNECTION_OK || PQtransactionStatus(pg) != PQTRANS_IDLE)
        return false;
    // Nothing comes on an idle connection unless the server is closing it (or has gone).
    pollfd espera{PQsocket(pg), POLLIN, 0};
    return ::poll(&espera, 1, 0) == 0;
}

bool Enlace::liberar()
{
    for (auto &[sql, q] : preparadas)
        q->finish();
    for (const QString &sql : usadas)
        if (const auto it = consultas.find(sql); it != consultas.end())
            it->second.q->finish();
    usadas.clear();
    usosAlDevolver = usos;
    if (!db.isOpen())
        return false;
    if (motor == Motor::SQLite) {
        sqlite3 *h = lite;
        if (!h)
            return false;
        // A statement still running would keep the file locked for the other workstations.
        for (sqlite3_stmt *st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
            if (sqlite3_stmt_busy(st))
                return false;
        if (!sqlite3_get_autocommit(h))
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return sqlite3_get_autocommit(h) != 0;
    }
    if (!pg || guardia.cortada || PQstatus(pg) != CONNECTION_OK)
        return false;
    const Espera_Servidor espera(this);
    leerPendiente(pg);
    const PGTransactionStatusType estado = PQtransactionStatus(pg);
    if (estado == PQTRANS_INTRANS || estado == PQTRANS_INERROR)
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    descartadas.clear();
    return !guardia.cortada && PQstatus(pg) == CONNECTION_OK && PQtransactionStatus(pg) == PQTRANS_IDLE;
}

Conexion::~Conexion()
{
    devolver();
}

namespace {

// What openings of one connection string need of it: read, its SQLite file found (a relative
// path against the working directory of the time), its key in the pool.
struct Destino {
    CadenaConexion c;
    QString archivo;
    QString clave;
};
thread_local QHash<QString, Destino> destinos;

Destino destinoDe(const QString &cadena, const QString &directorio)
{
    Destino d;
    d.c = CadenaConexion::leer(cadena);
    if (d.c.motor == Motor::SQLite)
        d.archivo = QFileInfo(d.c.archivo).isAbsolute() ? d.c.archivo : Paths::resolveNoCase(directorio, d.c.archivo);
    d.clave = clavePool(d.c, d.archivo);
    return d;
}

} // namespace

void Conexion::Open(const QString &cadena)
{
    abrir(cadena, true);
}

bool Conexion::AbrirParaAlinear(const QString &cadena)
{
    return abrir(cadena, false);
}

bool Conexion::abrir(const QString &cadena, bool alinear)
{
    devolver();
    motivoCierre_.clear();
    try {
        return tomarEnlace(cadena, alinear);
    } catch (const std::exception &e) {
        motivoCierre_ = Causa_Fallo(e);
        throw;
    }
}

namespace {
thread_local Sin_Reintentos *reintentosDelHilo = nullptr;
} // namespace

Sin_Reintentos::Sin_Reintentos() : activo_(!reintentosDelHilo)
{
    if (activo_)
        reintentosDelHilo = this;
}

Sin_Reintentos::~Sin_Reintentos()
{
    if (activo_)
        reintentosDelHilo = nullptr;
}

namespace {
thread_local quint64 cortadasDelHilo = 0;
} // namespace

quint64 Conexion::Cortadas_Del_Hilo()
{
    return cortadasDelHilo;
}

Espera_Servidor::Espera_Servidor(Enlace *enlace) : enlace_(enlace && enlace->guardia.socket >= 0 ? enlace : nullptr)
{
    if (!enlace_)
        return;
    ++enlace_->esperas;
    if (!enlace_->guardia.cortada)
        enlace_->guardia.vence = ahoraNs() + enlace_->guardia.limite;
}

Espera_Servidor::Espera_Servidor(const QSqlDriver *driver) : Espera_Servidor(pool.postgres.value(driver))
{
}

Espera_Servidor::Espera_Servidor(const QSqlDatabase &db) : Espera_Servidor(db.driver())
{
}

Espera_Servidor::~Espera_Servidor()
{
    if (!enlace_)
        return;
    Enlace &e = *enlace_;
    // The statement of an outer one goes on: it has the whole limit again.
    e.guardia.vence = --e.esperas > 0 && !e.guardia.cortada ? ahoraNs() + e.guardia.limite : 0;
    if (!e.guardia.cortada || e.cortadaVista)
        return;
    e.cortadaVista = true;
    ++cortadasDelHilo;
    if (reintentosDelHilo)
        reintentosDelHilo->fallidas_.insert(e.clave,
                                            std::make_exception_ptr(RuntimeError(textoCorte(e), ErrorDatos::Operacion)));
    // The server that stopped answering keeps the idle ones waiting as well.
    for (const std::shared_ptr<Enlace> &otra : pool.libres)
        if (otra->clave == e.clave)
            otra->cortar();
}

void Espera_Servidor::Comprobar() const
{
    if (enlace_ && enlace_->guardia.cortada)
        fallar(textoCorte(*enlace_));
}

namespace {

int pasadoDelPlazo(void *hasta)
{
    return static_cast<const QDeadlineTimer *>(hasta)->hasExpired() ? 1 : 0;
}

int pedidaLaParada(void *parar)
{
    return (*static_cast<const std::function<bool()> *>(parar))() ? 1 : 0;
}

} // namespace

Parada_Sentencias::Parada_Sentencias(const Conexion &conexion, std::function<bool()> parar)
    : enlace_(conexion.IsOpen() ? conexion.enlace_ : nullptr), parar_(std::move(parar))
{
    if (enlace_ && enlace_->lite)
        sqlite3_progress_handler(enlace_->lite, 1000, pedidaLaParada, &parar_);
}

Parada_Sentencias::~Parada_Sentencias()
{
    if (enlace_ && enlace_->lite)
        sqlite3_progress_handler(enlace_->lite, 0, nullptr, nullptr);
}

Plazo_Sentencias::Plazo_Sentencias(const Conexion &conexion, QDeadlineTimer hasta)
    : enlace_(conexion.IsOpen() ? conexion.enlace_ : nullptr), hasta_(hasta)
{
    if (!enlace_ || hasta_.isForever())
        return;
    Enlace &e = *enlace_;
    if (e.lite) {
        // Looked at every thousand steps of the engine's program: a few microseconds apart.
        sqlite3_progress_handler(e.lite, 1000, pasadoDelPlazo, &hasta_);
    } else if (e.pg && PQtransactionStatus(e.pg) == PQTRANS_IDLE) {
        // Set for a transaction of its own, which its end undoes whatever happened in it: a
        // setting put back by a statement of its own would stay on the connection, and stop
        // every later statement of any window, were that statement itself stopped.
        const Espera_Servidor espera(&e);
        const qint64 ms = std::max<qint64>(1, hasta_.remainingTime());
        QSqlQuery(e.db).exec(QStringLiteral("BEGIN; SET LOCAL statement_timeout = %1").arg(ms));
        transaccion_ = PQtransactionStatus(e.pg) != PQTRANS_IDLE;
    }
    e.plazo = &hasta_;
}

Plazo_Sentencias::~Plazo_Sentencias()
{
    if (!enlace_ || !enlace_->plazo)
        return;
    Enlace &e = *enlace_;
    e.plazo = nullptr;
    if (e.lite)
        sqlite3_progress_handler(e.lite, 0, nullptr, nullptr);
    if (transaccion_) {
        const Espera_Servidor espera(&e);
        // The end of a forward-only answer left unread keeps the connection busy.
        leerPendiente(e.pg);
        QSqlQuery(e.db).exec(QStringLiteral("ROLLBACK"));
    }
}

bool Conexion::tomarEnlace(const QString &cadena, bool alinear)
{
    // Worked out once per text and working directory: every opening of the program's tables
    // would otherwise read the text and search the folder again.
    const QString directorio = Paths::currentDir();
    const QString claveDestino = directorio + QChar(0) + cadena;
    auto it = destinos.find(claveDestino);
    const bool recordado = it != destinos.end();
    if (!recordado) {
        if (destinos.size() >= 64)
            destinos.clear();
        it = destinos.insert(claveDestino, destinoDe(cadena, directorio));
    }
    // A copy: opening a new connection may open others on the way and so add to the table.
    Destino d = it.value();
    // One look at the SQLite file tells both whether it is there and whether an idle
    // connection on it still has the file its path names.
    Enlace::Identidad identidad;
    if (d.c.motor == Motor::SQLite) {
        identidad = Enlace::Identidad::de(d.archivo);
        if (!identidad.existe && recordado) {
            // Renamed or gone since: found again as a first opening would.
            d = destinoDe(cadena, directorio);
            it.value() = d;
            identidad = Enlace::Identidad::de(d.archivo);
        }
        // The driver would create a missing file: an empty database is not the one meant.
        if (!identidad.existe)
            fallar(QStringLiteral("No se encuentra el archivo de base de datos \"%1\"").arg(d.archivo));
    }
    const CadenaConexion &c = d.c;
    const QString &archivo = d.archivo;
    const QString &clave = d.clave;
    CerrarInactivas();
    // A database found out of reach during this action is not tried again, not even through an
    // idle connection, which would wait for the same server.
    Sin_Reintentos *sinReintentos = reintentosDelHilo;
    if (sinReintentos) {
        if (const std::exception_ptr fallo = sinReintentos->fallidas_.value(clave))
            std::rethrow_exception(fallo);
    }
    std::shared_ptr<Enlace> enlace;
    for (auto it = pool.libres.end(); !enlace && it != pool.libres.begin();) {
        --it;
        if ((*it)->clave != clave)
            continue;
        std::shared_ptr<Enlace> candidato = *it;
        it = pool.libres.erase(it);
        if (candidato->vivo(identidad))
            enlace = std::move(candidato);
    }
    bool primera = false;
    if (!enlace) {
        try {
            enlace = std::make_shared<Enlace>(clave, c, archivo, identidad, alinear);
        } catch (...) {
            if (sinReintentos)
                sinReintentos->fallidas_.insert(clave, std::current_exception());
            throw;
        }
        primera = enlace->primera;
    }
    enlace->contarVueltas(contandoVueltas);
    enlace->sesion = ++numeroSesion;
    enlace_ = std::move(enlace);
    sesion_ = enlace_->sesion;
    enTransaccion_ = false;
    return primera;
}

void Conexion::devolver()
{
    if (!enlace_)
        return;
    std::shared_ptr<Enlace> enlace = std::move(enlace_);
    enlace_.reset();
    enlace->sesion = 0;
    sesion_ = 0;
    enTransaccion_ = false;
    if (!enlace->liberar())
        return; // dropped: closes when the last reference goes
    enlace->libreDesde = Clock::elapsedMs();
    pool.libres.push_back(std::move(enlace));
    if (pool.libres.size() > kMaxInactivas)
        pool.libres.erase(pool.libres.begin());
    vigilarInactivas();
}

int Conexion::CerrarInactivas()
{
    return cerrarInactivas(TiempoInactiva.count(), TiempoUltimaInactiva.count());
}

int Conexion::CerrarInactivas(std::chrono::milliseconds edad)
{
    return cerrarInactivas(edad.count(), edad.count());
}

void Conexion::OlvidarIndicesAlineados()
{
    Alineadas &a = alineadas();
    const std::lock_guard<std::mutex> guard(a.mutex);
    a.bases.clear();
}

int Conexion::Inactivas()
{
    return int(pool.libres.size());
}

QString Conexion::motivo() const
{
    // The driver takes a connection that broke for closed: the cut says why.
    return enlace_ && enlace_->guardia.cortada ? textoCorte(*enlace_) : motivoCierre_;
}

bool Conexion::IsOpen() const
{
    return enlace_ && enlace_->db.isOpen();
}

void Conexion::Close()
{
    if (!IsOpen())
        FallarCerrado(motivo());
    devolver();
}

Motor Conexion::motor() const
{
    return enlace_ ? enlace_->motor : Motor::Ninguno;
}

QSqlDatabase Conexion::db() const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    return enlace_->db;
}

Conexion::Sesion Conexion::sesion() const
{
    Sesion s;
    s.enlace_ = enlace_;
    s.numero_ = sesion_;
    return s;
}

QSqlDatabase Conexion::Sesion::db() const
{
    const std::shared_ptr<Enlace> enlace = enlace_.lock();
    if (!enlace || numero_ == 0 || enlace->sesion != numero_ || !enlace->db.isOpen())
        FallarCerrado();
    return enlace->db;
}

QSqlQuery &Conexion::Preparada(const QString &sql)
{
    if (!IsOpen())
        FallarCerrado(motivo());
    std::unique_ptr<QSqlQuery> &q = enlace_->preparadas[sql];
    if (!q) {
        auto nueva = std::make_unique<QSqlQuery>(enlace_->db);
        try {
            Preparar(*nueva, sql);
        } catch (...) {
            enlace_->preparadas.erase(sql);
            throw;
        }
        q = std::move(nueva);
    }
    return *q;
}

namespace {

QSqlQuery &consultarEn(Enlace &e, const QString &sql, const QVariantList &valores);

// SQLite re-prepares a statement by itself once any connection changed the schema, but Qt
// reads the rows of a statement whose columns changed so into room for the old columns; and
// the declared types may have changed. So what was made under another schema goes.
// Checked outside transactions only (and as one begins): inside a deferred one the read would
// hold the file before the transaction's first write asks for it, and two workstations doing
// so at once deadlock.
// With `retener`, when nothing changed, gives the check still reading: the read it began goes
// on into the caller's next statement, which so takes no lock of its own.
// The check runs straight through the engine's library: through Qt its own work cost more than
// reading the version.
sqlite3_stmt *alEsquemaActual(Enlace &e, bool retener = false)
{
    sqlite3 *h = e.lite;
    if (!e.version
        && sqlite3_prepare_v3(h, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &e.version, nullptr) != SQLITE_OK)
        fallar(QString::fromUtf8(sqlite3_errmsg(h)));
    const int paso = sqlite3_step(e.version);
    if (paso != SQLITE_ROW) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(e.version);
        fallar(error);
    }
    const qint64 version = sqlite3_column_int64(e.version, 0);
    if (version == e.esquema) {
        if (retener)
            return e.version;
        sqlite3_reset(e.version);
        return nullptr;
    }
    sqlite3_reset(e.version);
    e.consultas.clear();
    e.tipos.clear();
    e.esquema = version;
    // The connection may still hold the schema as it was: a statement prepared now would be
    // made against that and re-prepared at its first step, with the same trouble. Reading the
    // schema's table makes it load the schema as it is.
    QSqlQuery(e.db).exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
    return nullptr;
}

// The engine's statement under `q`, when it is SQLite's.
sqlite3_stmt *sentenciaSqlite(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    return h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0 ? *static_cast<sqlite3_stmt *const *>(h.data())
                                                                      : nullptr;
}

bool soloLee(const QSqlQuery &q)
{
    sqlite3_stmt *st = sentenciaSqlite(q);
    return st && sqlite3_stmt_readonly(st);
}

// The version check's read, let go once the statement has begun (or failed to).
struct LecturaRetenida {
    sqlite3_stmt *q = nullptr;
    void soltar()
    {
        if (q)
            sqlite3_reset(q);
        q = nullptr;
    }
    ~LecturaRetenida() { soltar(); }
};

// The statement `sql` kept prepared on `e`, prepared now when it is new there (the least
// recently used goes past the limit).
std::map<QString, Enlace::EnCache>::iterator guardadaEn(Enlace &e, const QString &sql)
{
    auto it = e.consultas.find(sql);
    if (it == e.consultas.end()) {
        if (e.consultas.size() >= kMaxConsultas)
            e.consultas.erase(std::min_element(e.consultas.begin(), e.consultas.end(),
                                               [](const auto &a, const auto &b) { return a.second.uso < b.second.uso; }));
        auto q = std::make_unique<QSqlQuery>(e.db);
        // Every caller reads all the rows at once. The PostgreSQL driver streams a forward-only
        // query a row at a time, each row a result of its own to take apart: on a list of a
        // thousand plates that cost more than the rows themselves. Taken whole, the result comes
        // in one piece; SQLite steps the statement either way, and only forward-only it holds
        // no copy of the rows read.
        q->setForwardOnly(e.motor != Motor::PostgreSQL);
        Preparar(*q, sql);
        it = e.consultas.emplace(sql, Enlace::EnCache{std::move(q), 0, {}}).first;
    }
    if (it->second.uso <= e.usosAlDevolver)
        e.usadas.push_back(sql);
    it->second.uso = ++e.usos;
    return it;
}

QSqlQuery &consultarEn(Enlace &e, const QString &sql, const QVariantList &valores)
{
    exigirPlazo(e);
    // Also over preparing the statement, or freeing the one it replaces.
    const Espera_Servidor espera(&e);
    LecturaRetenida lectura;
    if (e.motor == Motor::SQLite && sqlite3_get_autocommit(e.lite))
        lectura.q = alEsquemaActual(e, true);
    const bool nueva = e.consultas.find(sql) == e.consultas.end();
    const auto it = guardadaEn(e, sql);
    QSqlQuery &q = *it->second.q;
    vincular(q, valores);
    // A statement that writes begins its own transaction, as it would without the check.
    if (!soloLee(q))
        lectura.soltar();
    const bool hecho = q.exec();
    lectura.soltar();
    if (hecho)
        return q;
    const QSqlError error = q.lastError();
    q.finish(); // SQLite: a statement left running keeps the file locked
    // PostgreSQL cannot run a statement again once its table changed shape under it ("cached
    // plan must not change result type", another tool altered it): prepared anew it runs,
    // unless the failure spoilt the transaction it ran in.
    PGconn *pg = e.motor == Motor::PostgreSQL ? e.pg : nullptr;
    if (pg && error.nativeErrorCode() == QLatin1String("0A000")) {
        leerPendiente(pg);
        std::unique_ptr<QSqlQuery> vieja = std::move(it->second.q);
        e.consultas.erase(it);
        if (PQtransactionStatus(pg) == PQTRANS_IDLE) {
            vieja.reset();
            if (!nueva)
                return consultarEn(e, sql, valores);
        } else {
            // Freeing it now would be one more statement the spoilt transaction refuses.
            e.descartadas.push_back(std::move(vieja));
        }
    }
    espera.Comprobar();
    fallar(error);
}

// Whether Qt's SQLite driver binds `v` as a NULL.
bool nuloParaQt(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

// Binds `v` to the parameter `i` of `st` as Qt's SQLite driver binds it. A text `v` holds is
// bound where it lies: `v` must outlive the binding (leerFilasEn clears them before it returns).
int vincularSqlite(sqlite3_stmt *st, int i, const QVariant &v)
{
    auto texto = [&](const QString &t) {
        return sqlite3_bind_text16(st, i, t.constData(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    };
    if (nuloParaQt(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString &t = *static_cast<const QString *>(v.constData());
        return sqlite3_bind_text16(st, i, t.constData(), int(t.size() * sizeof(QChar)), SQLITE_STATIC);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(st, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime:
        return texto(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return texto(v.toTime().toString(u"hh:mm:ss.zzz"));
    default:
        return texto(v.toString());
    }
}

// A value of the current row of `st` as Qt's SQLite driver gives it.
QVariant valorSqlite(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(st, c)),
                       sqlite3_column_bytes16(st, c) / qsizetype(sizeof(QChar)));
    }
}

bool leerFilasEn(Enlace &e, const QString &sql, const QVariantList &valores, QStringList &columnas,
                 QList<QVariantList> &filas)
{
    if (e.motor != Motor::SQLite)
        return false;
    Rechazar_Nulos(valores);
    exigirPlazo(e);
    sqlite3 *h = e.lite;
    LecturaRetenida lectura;
    if (sqlite3_get_autocommit(h))
        lectura.q = alEsquemaActual(e, true);
    Enlace::EnCache &guardada = guardadaEn(e, sql)->second;
    QSqlQuery &q = *guardada.q;
    sqlite3_stmt *st = sentenciaSqlite(q);
    // What gives rows and takes these values; the rest goes through Qt, which says why it fails.
    if (!st || sqlite3_column_count(st) == 0 || sqlite3_bind_parameter_count(st) != valores.size())
        return false;
    // A statement that writes begins its own transaction, as it would without the check.
    if (!sqlite3_stmt_readonly(st))
        lectura.soltar();
    q.finish();
    sqlite3_reset(st);
    const auto alFinal = qScopeGuard([st] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    });
    for (int i = 0; i < int(valores.size()); ++i)
        if (vincularSqlite(st, i + 1, valores[i]) != SQLITE_OK)
            fallar(QString::fromUtf8(sqlite3_errmsg(h)));
    const int antes = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    int paso = sqlite3_step(st);
    lectura.soltar();
    // The shape after the first step: the engine prepares there anew a statement whose tables
    // another connection changed (inside a transaction, where no version check ran). What was
    // learned of the statement and of the tables' types then goes, and its names are read again.
    const int n = sqlite3_column_count(st);
    const int preparaciones = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (preparaciones != antes) {
        guardada.anexo.reset();
        e.tipos.clear();
    }
    if (guardada.preparaciones != preparaciones || guardada.nombres.size() != n) {
        guardada.nombres.clear();
        for (int c = 0; c < n; ++c)
            guardada.nombres << QString(reinterpret_cast<const QChar *>(sqlite3_column_name16(st, c))).remove(u'"');
        guardada.preparaciones = preparaciones;
    }
    columnas = guardada.nombres;
    for (; paso == SQLITE_ROW; paso = sqlite3_step(st)) {
        QVariantList fila;
        fila.reserve(n);
        for (int c = 0; c < n; ++c)
            fila << valorSqlite(st, c);
        filas << fila;
    }
    if (paso != SQLITE_DONE)
        fallarSqlite(h);
    return true;
}

} // namespace

bool Conexion::Leer_Filas(const QString &sql, const QVariantList &valores, QStringList &columnas,
                          QList<QVariantList> &filas) const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    return leerFilasEn(*enlace_, sql, valores, columnas, filas);
}

QSqlQuery &Conexion::Consultar(const QString &sql, const QVariantList &valores) const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    return consultarEn(*enlace_, sql, valores);
}

namespace {

void agregarNumero(Textos &textos, double valor)
{
    textos.Agregar(QString::number(valor, 'g', 15));
}

// The value at row `f`, column `c` of `r`, of the column type `tipo`, added to `columna`.
void agregarPg(Textos &columna, const PGresult *r, int f, int c, Oid tipo)
{
    const char *valor = PQgetvalue(r, f, c);
    if (PQgetisnull(r, f, c))
        columna.Agregar({});
    else if (tipo == 16) // bool
        columna.Agregar(*valor == 't' ? u"True" : u"False");
    else if (tipo == 700 || tipo == 701 || tipo == 1700) // float4, float8, numeric
        agregarNumero(columna, QByteArray(valor).toDouble());
    else
        columna.Agregar_Utf8(valor, PQgetlength(r, f, c));
}

// Each column into its own list or, `repartir`, the second column into the list the first one
// numbers.
void leerPg(const PGresult *r, QList<Textos> &textos, qsizetype maximo, bool repartir)
{
    const int filas = maximo > 0 ? int(std::min<qsizetype>(PQntuples(r), maximo)) : PQntuples(r);
    if (repartir) {
        const Oid tipo = PQftype(r, 1);
        for (int f = 0; f < filas; ++f) {
            qint64 lista = -1;
            if (!PQgetisnull(r, f, 0)) {
                const char *numero = PQgetvalue(r, f, 0);
                std::from_chars(numero, numero + PQgetlength(r, f, 0), lista);
            }
            if (lista >= 0 && lista < textos.size())
                agregarPg(textos[lista], r, f, 1, tipo);
        }
        return;
    }
    for (int c = 0; c < textos.size(); ++c) {
        Textos &columna = textos[c];
        columna.reserve(filas);
        const Oid tipo = PQftype(r, c);
        for (int f = 0; f < filas; ++f)
            agregarPg(columna, r, f, c, tipo);
    }
}

// A value of a PostgreSQL row as Qt's driver types it for a recordset: the types of the
// schema's columns, the rest as text.
QVariant valorTipado(const char *valor, int largo, Oid tipo)
{
    const QByteArray texto = QByteArray::fromRawData(valor, largo);
    switch (tipo) {
    case 16: // bool
        return *valor == 't';
    case 20: // int8
        return texto.toLongLong();
    case 21: // int2
    case 23: // int4
        return texto.toInt();
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return texto.toDouble();
    case 1082: // date
        return QDate::fromString(QLatin1StringView(texto), Qt::ISODate);
    case 1083: // time
        return QTime::fromString(QLatin1StringView(texto), Qt::ISODateWithMs);
    case 1114: // timestamp
        return QDateTime::fromString(QLatin1StringView(texto), Qt::ISODateWithMs);
    default:
        return QString::fromUtf8(valor, largo);
    }
}

// The value of column `c` of the current row of `st`, added to `columna`.
void agregarSqlite(Textos &columna, sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
        columna.Agregar({});
        break;
    case SQLITE_FLOAT:
        agregarNumero(columna, sqlite3_column_double(st, c));
        break;
    case SQLITE_INTEGER: {
        // As the engine writes it, without making it turn the value into text.
        char cifras[24];
        const auto fin = std::to_chars(cifras, cifras + sizeof cifras, sqlite3_column_int64(st, c)).ptr;
        columna.Agregar_Utf8(cifras, fin - cifras);
        break;
    }
    default:
        columna.Agregar_Utf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    }
}

// As leerPg. Qt's exec has already stepped the statement to its first row, which is current
// when the statement is still running.
void leerSqlite(sqlite3_stmt *st, QList<Textos> &textos, qsizetype maximo, bool repartir)
{
    if (!sqlite3_stmt_busy(st))
        return;
    qsizetype leidas = 0;
    int paso = SQLITE_ROW;
    while (paso == SQLITE_ROW && (maximo == 0 || leidas < maximo)) {
        if (repartir) {
            const qint64 lista = sqlite3_column_type(st, 0) == SQLITE_NULL ? -1 : sqlite3_column_int64(st, 0);
            if (lista >= 0 && lista < textos.size())
                agregarSqlite(textos[lista], st, 1);
        } else {
            for (int c = 0; c < textos.size(); ++c)
                agregarSqlite(textos[c], st, c);
        }
        ++leidas;
        paso = sqlite3_step(st);
    }
    if (paso != SQLITE_ROW && paso != SQLITE_DONE)
        fallar(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))));
}

// Runs `sql` as Consultar runs it and reads its rows into `textos` as leerPg says.
void leerTextos(QSqlQuery &q, QList<Textos> &textos, qsizetype maximo, bool repartir)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    const char *tipo = h.isValid() ? h.typeName() : "";
    try {
        if (sqlite3_stmt *st = sentenciaSqlite(q))
            leerSqlite(st, textos, maximo, repartir);
        else if (qstrcmp(tipo, "PGresult*") == 0 || qstrcmp(tipo, "pg_result*") == 0)
            leerPg(*static_cast<PGresult *const *>(h.data()), textos, maximo, repartir);
        else
            fallar(QStringLiteral("El controlador no entrega el resultado de la consulta"));
    } catch (...) {
        q.finish();
        throw;
    }
    q.finish();
}

} // namespace

QList<Textos> Conexion::Leer_Textos(const QString &sql, int columnas, qsizetype maximo) const
{
    QList<Textos> textos(columnas);
    leerTextos(Consultar(sql, {}), textos, maximo, false);
    return textos;
}

QList<Textos> Conexion::Leer_Listas(const QString &sql, int listas) const
{
    QList<Textos> textos(listas);
    leerTextos(Consultar(sql, {}), textos, 0, true);
    return textos;
}

QSqlQuery &Conexion::Sesion::Consultar(const QString &sql, const QVariantList &valores) const
{
    db(); // fails unless the opening lasts
    return consultarEn(*enlace_.lock(), sql, valores);
}

bool Conexion::Sesion::Leer_Filas(const QString &sql, const QVariantList &valores, QStringList &columnas,
                                  QList<QVariantList> &filas) const
{
    db(); // fails unless the opening lasts
    return leerFilasEn(*enlace_.lock(), sql, valores, columnas, filas);
}

namespace {

std::any *anexoEn(Enlace &e, const QString &sql)
{
    const auto it = e.consultas.find(sql);
    return it == e.consultas.end() ? nullptr : &it->second.anexo;
}

} // namespace

std::any *Conexion::Anexo(const QString &sql) const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    return anexoEn(*enlace_, sql);
}

std::any *Conexion::Sesion::Anexo(const QString &sql) const
{
    db(); // fails unless the opening lasts
    return anexoEn(*enlace_.lock(), sql);
}

QHash<QString, QString> Conexion::TiposDeclarados(const QString &tabla) const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    Enlace &e = *enlace_;
    if (e.esquema < 0)
        alEsquemaActual(e);
    const QString clave = tabla.toUpper();
    if (const auto it = e.tipos.constFind(clave); it != e.tipos.constEnd())
        return *it;
    QSqlQuery info(e.db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Identificador(tabla))))
        return {};
    QHash<QString, QString> &tipos = e.tipos[clave];
    while (info.next())
        tipos.insert(info.value(1).toString().toUpper(), info.value(2).toString().toUpper());
    return tipos;
}

QString Bloqueo_Escritura(const QString &tabla)
{
    return QStringLiteral("LOCK TABLE ") + tabla + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE");
}

void Conexion::BeginTrans()
{
    QSqlDatabase base = db();
    if (motor() == Motor::SQLite)
        alEsquemaActual(*enlace_);
    const Espera_Servidor espera(enlace_.get());
    if (!base.transaction()) {
        espera.Comprobar();
        fallar(TextoError(base.lastError()));
    }
    enTransaccion_ = true;
}

void Conexion::BeginTransEscritura(const QString &bloquear)
{
    if (motor() == Motor::SQLite) {
        alEsquemaActual(*enlace_);
        Execute(QStringLiteral("BEGIN IMMEDIATE"));
        enTransaccion_ = true;
        return;
    }
    if (bloquear.isEmpty()) {
        BeginTrans();
        return;
    }
    // Qt's driver would report only the first statement's outcome: libpq gives the last one's.
    db(); // fails unless open
    PGconn *pg = enlace_->pg;
    if (!pg)
        fallar(QStringLiteral("El controlador PostgreSQL no entrega su conexión"));
    const Espera_Servidor espera(enlace_.get());
    leerPendiente(pg);
    PGresult *r = PQexec(pg, (QStringLiteral("BEGIN; ") + Bloqueo_Escritura(bloquear)).toUtf8().constData());
    const bool hecho = PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString error = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
    PQclear(r);
    // The transaction may have begun even when the lock failed: it is rolled back as any other.
    enTransaccion_ = PQtransactionStatus(pg) != PQTRANS_IDLE;
    if (!hecho) {
        espera.Comprobar();
        fallar(error.isEmpty() ? QString::fromUtf8(PQerrorMessage(pg)).trimmed() : error);
    }
}

namespace {

// The text of a statement with libpq's "$1", "$2" ... where it has "?" outside quotes.
QByteArray conNumerales(const QString &sql)
{
    QString texto;
    texto.reserve(sql.size() + 16);
    QChar comilla;
    int n = 0;
    for (const QChar c : sql) {
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            comilla = c;
        } else if (c == QLatin1Char('?')) {
            texto += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        texto += c;
    }
    return texto.toUtf8();
}

// A bound value as the server reads it in text form; null for NULL.
QByteArray textoParametro(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QByteArray();
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        // Most are whole numbers (weights, codes, zeros): their digits are what 17 significant
        // ones give, without the general conversion's cost.
        const double numero = valor.toDouble();
        if (numero == std::trunc(numero) && std::abs(numero) < 1e15)
            return QByteArray::number(qint64(numero));
        return QByteArray::number(numero, 'g', 17);
    }
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    default:
        return valor.toString().toUtf8();
    }
}

QString textoResultado(const PGresult *r, PGconn *pg)
{
    const QString texto = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg)).trimmed();
    return texto.isEmpty() ? QString::fromUtf8(PQerrorMessage(pg)).trimmed() : texto;
}

} // namespace

QList<Conexion::Resultado> Conexion::Canalizar(const QList<Sentencia> &sentencias)
{
    db(); // fails unless open
    PGconn *pg = motor() == Motor::PostgreSQL ? enlace_->pg : nullptr;
    if (!pg)
        fallar(QStringLiteral("El controlador PostgreSQL no entrega su conexión"));
    for (const Sentencia &s : sentencias) {
        Rechazar_Nulo(s.sql);
        Rechazar_Nulos(s.valores);
    }
    const Espera_Servidor espera(enlace_.get());
    leerPendiente(pg);
    if (!PQenterPipelineMode(pg))
        fallar(QString::fromUtf8(PQerrorMessage(pg)).trimmed());
    struct Enviada {
        QByteArray nombre;
        bool nueva = false;
    };
    std::vector<Enviada> enviadas;
    bool enviado = true;
    for (const Sentencia &s : sentencias) {
        Enviada e;
        const auto it = enlace_->canalizadas.find(s.sql);
        e.nueva = it == enlace_->canalizadas.end();
        e.nombre = e.nueva ? QByteArrayLiteral("vorta_c") + QByteArray::number(++enlace_->nombradas) : it->second;
        if (e.nueva)
            enviado = enviado && PQsendPrepare(pg, e.nombre.constData(), conNumerales(s.sql).constData(), 0, nullptr);
        std::vector<QByteArray> textos;
        std::vector<const char *> valores;
        for (const QVariant &v : s.valores)
            textos.push_back(textoParametro(v));
        for (qsizetype i = 0; i < s.valores.size(); ++i)
            valores.push_back(textos[size_t(i)].isNull() ? nullptr : textos[size_t(i)].constData());
        enviado = enviado
                  && PQsendQueryPrepared(pg, e.nombre.constData(), int(valores.size()), valores.data(), nullptr, nullptr, 0);
        enviadas.push_back(e);
    }
    enviado = enviado && PQpipelineSync(pg);

    QList<Resultado> resultados;
    QString roto;
    QStringList errores; // every error the server sent: a broken connection's cause among them
    // Each command's results end with a null; the sync's own result ends the exchange.
    auto tomar = [&]() -> PGresult * {
        PGresult *r = PQgetResult(pg);
        if (PQresultStatus(r) == PGRES_FATAL_ERROR)
            errores << textoResultado(r, pg);
        if (r)
            while (PGresult *resto = PQgetResult(pg)) {
                if (PQresultStatus(resto) == PGRES_FATAL_ERROR)
                    errores << textoResultado(resto, pg);
                PQclear(resto);
            }
        return r;
    };
    for (size_t i = 0; enviado && i < enviadas.size() && roto.isEmpty(); ++i) {
        const Sentencia &s = sentencias[qsizetype(i)];
        Resultado resultado;
        if (enviadas[i].nueva) {
            PGresult *r = tomar();
            if (PQresultStatus(r) == PGRES_COMMAND_OK)
                enlace_->canalizadas.emplace(s.sql, enviadas[i].nombre);
            else if (PQresultStatus(r) != PGRES_PIPELINE_ABORTED)
                resultado.error = textoResultado(r, pg);
            PQclear(r);
        }
        PGresult *r = tomar();
        const ExecStatusType estado = PQresultStatus(r);
        if (estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK) {
            resultado.hecho = true;
            resultado.cambiadas = QByteArray(PQcmdTuples(r)).toInt();
            if (s.textos > 0) {
                resultado.textos.resize(s.textos);
                leerPg(r, resultado.textos, 0, s.listas);
            }
            for (int c = 0; s.tipados && c < PQnfields(r); ++c)
                resultado.columnas << QString::fromUtf8(PQfname(r, c));
            for (int f = 0; s.textos == 0 && f < PQntuples(r); ++f) {
                QVariantList fila;
                for (int c = 0; c < PQnfields(r); ++c) {
                    const char *valor = PQgetvalue(r, f, c);
                    const int largo = PQgetlength(r, f, c);
                    if (PQgetisnull(r, f, c))
                        fila << QVariant();
                    else if (s.tipados)
                        fila << valorTipado(valor, largo, PQftype(r, c));
                    else
                        fila << QVariant(QString::fromUtf8(valor, largo));
                }
                resultado.filas << fila;
            }
        } else if (estado != PGRES_PIPELINE_ABORTED && resultado.error.isEmpty()) {
            resultado.error = textoResultado(r, pg);
            // Its table changed shape under it (another tool altered it): prepared anew next time.
            if (qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0)
                enlace_->canalizadas.erase(s.sql);
        }
        PQclear(r);
        if (PQstatus(pg) != CONNECTION_OK)
            roto = textoResultado(nullptr, pg);
        resultados << resultado;
    }
    if (enviado && roto.isEmpty()) {
        PGresult *r = PQgetResult(pg);
        if (PQresultStatus(r) != PGRES_PIPELINE_SYNC)
            roto = textoResultado(r, pg);
        PQclear(r);
    }
    if (!enviado && roto.isEmpty())
        roto = textoResultado(nullptr, pg);
    PQexitPipelineMode(pg);
    enTransaccion_ = PQstatus(pg) == CONNECTION_OK && PQtransactionStatus(pg) != PQTRANS_IDLE;
    if (!roto.isEmpty()) {
        espera.Comprobar();
        // What the server said before it went tells why.
        errores << roto;
        errores.removeDuplicates();
        fallar(errores.join(QLatin1Char('\n')));
    }
    return resultados;
}

qint64 Conexion::Vueltas() const
{
    return enlace_ ? enlace_->vueltas() : 0;
}

qint64 Conexion::Vueltas_Del_Hilo()
{
    return vueltasDelHilo;
}

void Conexion::Contar_Vueltas(bool contar)
{
    contandoVueltas = contar;
    for (const std::shared_ptr<Enlace> &e : pool.libres)
        e->contarVueltas(contar);
}

void Conexion::CommitTrans()
{
    QSqlDatabase base = db();
    if (!enTransaccion_)
        fallar(QStringLiteral("No hay ninguna transacción activa"));
    const Espera_Servidor espera(enlace_.get());
    if (!base.commit()) {
        const QString texto = TextoError(base.lastError());
        base.rollback();
        enTransaccion_ = false;
        espera.Comprobar();
        fallar(texto);
    }
    enTransaccion_ = false;
}

void Conexion::RollbackTrans()
{
    QSqlDatabase base = db();
    if (!enTransaccion_)
        fallar(QStringLiteral("No hay ninguna transacción activa"));
    enTransaccion_ = false;
    const Espera_Servidor espera(enlace_.get());
    if (!base.rollback()) {
        espera.Comprobar();
        fallar(TextoError(base.lastError()));
    }
}

int Conexion::Execute(const QString &sql, const QVariantList &valores)
{
    if (!valores.isEmpty()) {
        QSqlQuery &q = Consultar(sql, valores);
        const int filas = q.numRowsAffected();
        q.finish();
        return filas;
    }
    // PostgreSQL prepares no statement that defines the database (CREATE, DROP): run a
    // statement without values as it is.
    QSqlQuery q(db());
    const Espera_Servidor espera(enlace_.get());
    if (!q.exec(sql)) {
        espera.Comprobar();
        fallar(q.lastError());
    }
    return q.numRowsAffected();
}

void Conexion::ExecuteScript(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        fallar(QStringLiteral("No se puede leer ") + archivo, 53);
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    for (const QString &sentencia : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!sentencia.trimmed().isEmpty())
            Execute(sentencia.trimmed());
    }
}

namespace {

QString Archivo_Base(const QString &archivo)
{
    const QFileInfo info(archivo);
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonico;
}

} // namespace

bool Misma_Base(const QString &cadena1, const QString &cadena2)
{
    try {
        const CadenaConexion a = CadenaConexion::leer(cadena1);
        const CadenaConexion b = CadenaConexion::leer(cadena2);
        if (a.motor != b.motor)
            return false;
        if (a.motor == Motor::SQLite)
            return Archivo_Base(a.archivo) == Archivo_Base(b.archivo);
        return a.servidor.compare(b.servidor, Qt::CaseInsensitive) == 0 && a.puerto == b.puerto && a.base == b.base
               && a.usuario == b.usuario;
    } catch (const std::exception &) {
        return false;
    }
}
