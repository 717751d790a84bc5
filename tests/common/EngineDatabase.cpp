/*
 * Gives each test a fresh database and the helpers that look into it. For SQLite it copies a
 * template file, built once per process from the schema; for PostgreSQL it creates a uniquely
 * named database through an admin connection to the server in VORTA_TEST_PG and drops it again in
 * the destructor. The helpers run a statement or read one value and report errors as gtest
 * failures rather than exceptions, run work on concurrent threads, read query plans, and list the
 * statements a connection holds prepared. Corridas counts executions in one of two ways: on SQLite
 * a trace callback appends each statement run to vistas_, and on PostgreSQL it compares the
 * server's counts with a snapshot taken at construction. Its destructor removes the SQLite trace,
 * so a held connection must outlive it.
 */
#include "common/EngineDatabase.h"

#include "platform/RuntimeError.h"

#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <atomic>
#include <sqlite3.h>

namespace {

// Together with the process id this makes each PostgreSQL database name distinct, even when
// threads create them at once: the second one in process 4321 is vt_4321_2.
std::atomic<int> numeroBase{0};

// A database file made once per test process, copied for every test.
QString plantillaSQLite()
{
    // The folder lives until the process exits and takes the template with it; `archivo` stays
    // empty until a build succeeds, so a build that throws is tried again on the next call.
    static QTemporaryDir carpeta;
    static QString archivo;
    if (archivo.isEmpty()) {
        const QString ruta = carpeta.filePath(QStringLiteral("plantilla.db"));
        QFile vacio(ruta);
        if (!vacio.open(QIODevice::WriteOnly))
            throw RuntimeError(QStringLiteral("No se puede crear ") + ruta);
        vacio.close();
        Conexion c;
        c.Open(QStringLiteral("Provider=SQLite;Data Source=") + ruta);
        c.ExecuteScript(TestDatabase::archivoEsquema(Motor::SQLite));
        c.Close();
        archivo = ruta;
    }
    return archivo;
}

QString cadenaPg(const CadenaConexion &c, const QString &base)
{
    // Port, user and password are added only when set: server "db", base "vt_1_1", port 0 and user
    // "u" give "Provider=PostgreSQL;Server=db;Database=vt_1_1;User Id=u".
    QString texto = QStringLiteral("Provider=PostgreSQL;Server=%1;Database=%2").arg(c.servidor, base);
    if (c.puerto > 0)
        texto += QStringLiteral(";Port=%1").arg(c.puerto);
    if (!c.usuario.isEmpty())
        texto += QStringLiteral(";User Id=") + c.usuario;
    if (!c.clave.isEmpty())
        texto += QStringLiteral(";Password=") + c.clave;
    return texto;
}

} // namespace

QString TestDatabase::archivoEsquema(Motor motor)
{
    return QStringLiteral(VORTA_SOURCE_DIR "/assets/")
           + (motor == Motor::SQLite ? QStringLiteral("schema-sqlite.sql") : QStringLiteral("schema-postgresql.sql"));
}

QString TestDatabase::tablaDe(const QString &palabra)
{
    // Only "Global" is renamed; any other word is its own table name.
    return palabra == QLatin1String("Global") ? QStringLiteral("Tabla_Global") : palabra;
}

TestDatabase::TestDatabase(Motor motor, const QString &folder) : motor_(motor)
{
    try {
        if (motor == Motor::SQLite) {
            const QString archivo = QDir(folder).filePath(QStringLiteral("data.db"));
            // QFile::copy does not overwrite, so a leftover file would make the copy fail.
            QFile::remove(archivo);
            if (!QFile::copy(plantillaSQLite(), archivo))
                throw RuntimeError(QStringLiteral("No se puede copiar la base de prueba a ") + archivo);
            // Makes the copy readable and writable by its owner, whatever permissions it came
            // with.
            QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
            cadena_ = QStringLiteral("Provider=SQLite;Data Source=") + archivo;
            return;
        }
        // The variable holds the admin connection string, used both here and by the destructor.
        const QString servidor = qEnvironmentVariable("VORTA_TEST_PG");
        if (servidor.isEmpty())
            throw RuntimeError(QStringLiteral("VORTA_TEST_PG no está definida: las pruebas de PostgreSQL necesitan "
                                              "el servidor que inicia scripts/test"));
        const CadenaConexion c = CadenaConexion::leer(servidor);
        const QString nombre = QStringLiteral("vt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++numeroBase);
        {
            Conexion admin;
            admin.Open(servidor);
            // Drops any leftover of the same name; FORCE ends sessions still connected to it.
            admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
            admin.Execute(QStringLiteral("CREATE DATABASE %1").arg(nombre));
        }
        // Set before the schema runs, so the destructor drops the database even when the schema
        // fails.
        basePg_ = nombre;
        const QString cadena = cadenaPg(c, nombre);
        Conexion conexion;
        conexion.Open(cadena);
        conexion.ExecuteScript(archivoEsquema(Motor::PostgreSQL));
        cadena_ = cadena;
    } catch (const RuntimeError &e) {
        // An empty string makes ok() false; SetUp then fails the test with this description.
        error_ = e.description();
        cadena_.clear();
    }
}

TestDatabase::~TestDatabase()
{
    // A SQLite file stays in the test's folder; nothing here removes it.
    if (basePg_.isEmpty())
        return;
    try {
        Conexion admin;
        admin.Open(qEnvironmentVariable("VORTA_TEST_PG"));
        admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(basePg_));
    } catch (const RuntimeError &e) {
        // The failure is reported instead of letting an exception leave the destructor.
        ADD_FAILURE() << "no se pudo borrar la base de prueba: " << e.description().toStdString();
    }
}

void TestDatabase::ejecutar(const QString &sql, const QVariantList &valores) const
{
    try {
        // Stands for another tool, which does not give up on its server as the program does: a
        // fixture filling tens of thousands of rows on a busy machine may outlast the program's
        // wait.
        Conexion c;
        // The long timeout is appended only on PostgreSQL; the SQLite string is used as it is.
        c.Open(motor_ == Motor::PostgreSQL ? cadena_ + QStringLiteral(";Connect Timeout=3600") : cadena_);
        c.Execute(sql, valores);
    } catch (const RuntimeError &e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.description().toStdString();
    }
}

QVariant TestDatabase::valor(const QString &sql, const QVariantList &valores) const
{
    try {
        Conexion c;
        c.Open(cadena_);
        // Values bind to the "?" placeholders in order; a query that returns no row gives an
        // invalid value, the same as an error does.
        QSqlQuery q(c.db());
        q.prepare(sql);
        for (const QVariant &v : valores)
            q.addBindValue(v);
        if (!q.exec()) {
            ADD_FAILURE() << sql.toStdString() << ": " << TextoError(q.lastError()).toStdString();
            return {};
        }
        return q.next() ? q.value(0) : QVariant();
    } catch (const RuntimeError &e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.description().toStdString();
        return {};
    }
}

void EngineDatabaseTest::SetUp()
{
    // The folder comes first because the SQLite file is made inside folder.path(); a failed
    // database stops the test here.
    ProgramFolderTest::SetUp();
    base = std::make_unique<TestDatabase>(motorDePrueba(), folder.path());
    ASSERT_TRUE(base->ok()) << base->error().toStdString();
}

void EngineDatabaseTest::TearDown()
{
    // The database goes before the folder, so the PostgreSQL database is dropped and the SQLite
    // file released before the folder's teardown.
    base.reset();
    ProgramFolderTest::TearDown();
}

std::string nombreMotor(const ::testing::TestParamInfo<Motor> &info)
{
    // Becomes the suffix in the names of the parameterised tests.
    return info.param == Motor::SQLite ? "SQLite" : "PostgreSQL";
}

std::vector<QString> En_Estaciones(int n, const std::function<void(int)> &trabajo)
{
    // Each thread writes only its own slot, and the slots are read only after every join, so no
    // lock is needed.
    std::vector<QString> errores(static_cast<size_t>(n));
    std::vector<std::thread> hilos;
    for (int e = 0; e < n; ++e) {
        // `e` is copied into each thread; `errores` and `trabajo` are captured by reference and
        // outlive the threads because all of them are joined below.
        hilos.emplace_back([&, e] {
            try {
                trabajo(e);
            } catch (const RuntimeError &error) {
                errores[size_t(e)] = error.description();
            }
        });
    }
    for (std::thread &h : hilos)
        h.join();
    return errores;
}

namespace {

// The plan of `sql` with its "?" bound to `valores`; on PostgreSQL the plan the server keeps for
// every value, under the settings `ajustes` ("name = value").
QString planCon(const TestDatabase &base, const QString &sql, const QVariantList &valores, const QStringList &ajustes)
{
    Conexion conexion;
    conexion.Open(base.cadena());
    QSqlQuery q(conexion.db());
    QString texto = sql;
    QStringList literales;
    // Each "?" in turn becomes $1, $2 and so on, and its value becomes a quoted literal with
    // single quotes doubled: "a = ? AND b = ?" with {"x'y", 3} gives "a = $1 AND b = $2" and
    // 'x''y', '3'.
    for (int i = 1; texto.contains(QLatin1Char('?')); ++i) {
        texto.replace(texto.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(i));
        literales << QLatin1Char('\'') + valores.value(i - 1).toString().replace(QLatin1Char('\''), QStringLiteral("''"))
                         + QLatin1Char('\'');
    }
    // SQLite plans the unchanged text with the values bound; `ajustes` apply only to PostgreSQL.
    if (base.motor() == Motor::SQLite) {
        q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (const QVariant &valor : valores)
            q.addBindValue(valor);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    } else {
        for (const QString &ajuste : ajustes)
            EXPECT_TRUE(q.exec(QStringLiteral("SET ") + ajuste)) << q.lastError().text().toStdString();
        // A named PREPARE followed by EXPLAIN EXECUTE, under force_generic_plan, shows the plan
        // the server keeps for every value instead of one fitted to these literals.
        EXPECT_TRUE(q.exec(QStringLiteral("PREPARE plan_filtro AS ") + texto)) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN EXECUTE plan_filtro(%1)").arg(literales.join(QStringLiteral(", ")))))
            << q.lastError().text().toStdString();
    }
    QStringList plan;
    while (q.next())
        plan << q.value(q.record().count() - 1).toString();
    if (base.motor() == Motor::PostgreSQL) {
        // Frees the name so it can be prepared again on this session, and undoes the SETs so they
        // do not carry over to later statements.
        q.exec(QStringLiteral("DEALLOCATE plan_filtro"));
        q.exec(QStringLiteral("RESET ALL"));
    }
    return plan.join(QLatin1Char('\n'));
}

} // namespace

QString Plan(const TestDatabase &base, const QString &sql, const QVariantList &valores)
{
    // Sequential scans and sorts are discouraged, so the plan shows whether an index can serve
    // both the filter and the order.
    return planCon(base, sql, valores,
                   {QStringLiteral("enable_seqscan = off"), QStringLiteral("enable_sort = off"),
                    QStringLiteral("plan_cache_mode = force_generic_plan")});
}

QString Plan_Guardado(const TestDatabase &base, const QString &sql, const QVariantList &valores)
{
    // Sorts stay allowed and parallel workers are turned off, unlike in Plan.
    return planCon(base, sql, valores,
                   {QStringLiteral("enable_seqscan = off"), QStringLiteral("plan_cache_mode = force_generic_plan"),
                    QStringLiteral("max_parallel_workers_per_gather = 0")});
}

void Nueva_Corrida()
{
    // With a zero limit, every idle connection is closed.
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    Conexion::OlvidarIndicesAlineados();
}

namespace {

sqlite3 *manejadorLite(const Conexion &c)
{
    // The driver's handle is a QVariant that holds the sqlite3 pointer; this is valid only for a
    // SQLite connection.
    return *static_cast<sqlite3 *const *>(c.db().driver()->handle().data());
}

// The texts of the statements the connection holds prepared.
QStringList preparadas(const Conexion &c)
{
    QStringList textos;
    // The server's view lists the statements prepared on this session only.
    if (c.motor() == Motor::PostgreSQL) {
        QSqlQuery q(c.db());
        q.exec("SELECT statement FROM pg_prepared_statements");
        while (q.next())
            textos << q.value(0).toString();
        return textos;
    }
    sqlite3 *h = manejadorLite(c);
    // Walks every statement the handle holds prepared, whether or not it is running.
    for (sqlite3_stmt *st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        textos << QString::fromUtf8(sqlite3_sql(st));
    return textos;
}

int anotarCorrida(unsigned, void *vistas, void *sentencia, void *)
{
    // For SQLITE_TRACE_STMT the third argument is the statement, and the context is the `vistas_`
    // list Corridas passed in; every run appends one entry, so a statement run twice counts twice.
    if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(sentencia)))
        static_cast<QStringList *>(vistas)->append(QString::fromUtf8(sql));
    return 0;
}

} // namespace

int Preparadas(const Conexion &c, const QString &parte)
{
    // QStringList::filter is case-sensitive here, unlike Corridas::de.
    return int(preparadas(c).filter(parte).size());
}

QString Preparada(const Conexion &c, const QString &parte)
{
    // Qt's drivers hand the engines a statement whose "?" they numbered in order: "$1" on
    // PostgreSQL, after "PREPARE <name> AS"; ":0" on SQLite.
    static const QRegularExpression preparacion(QStringLiteral("^PREPARE \\S+ AS "));
    static const QRegularExpression marca(QStringLiteral("(\\$[0-9]+|:[0-9]+)\\b"));
    // "PREPARE <name> AS SELECT a FROM t WHERE b = $1" becomes "SELECT a FROM t WHERE b = ?"; with
    // no match, value(0) gives the empty text.
    return preparadas(c).filter(parte).value(0).remove(preparacion).replace(marca, QStringLiteral("?"));
}

template <class F> auto Corridas::conEnlace(F &&f) const
{
    // A held connection is used as it is; otherwise a connection is opened from `cadena_` on each
    // call.
    if (conexion_)
        return f(*conexion_);
    Conexion c;
    c.Open(cadena_);
    return f(c);
}

Corridas::Corridas(const QString &cadena) : cadena_(cadena)
{
    empezar();
}

Corridas::Corridas(const Conexion &conexion) : conexion_(&conexion)
{
    empezar();
}

void Corridas::empezar()
{
    conEnlace([this](const Conexion &c) {
        // PostgreSQL keeps a snapshot of the current counts; SQLite installs the trace with a
        // pointer to `vistas_`, which stays valid because Corridas cannot be copied.
        if (c.motor() == Motor::PostgreSQL)
            antes_ = ejecucionesPg(c);
        else
            sqlite3_trace_v2(manejadorLite(c), SQLITE_TRACE_STMT, anotarCorrida, &vistas_);
    });
}

Corridas::~Corridas()
{
    conEnlace([](const Conexion &c) {
        if (c.motor() == Motor::SQLite)
            sqlite3_trace_v2(manejadorLite(c), 0, nullptr, nullptr);
    });
}

QHash<QString, qint64> Corridas::ejecucionesPg(const Conexion &c)
{
    QHash<QString, qint64> n;
    QSqlQuery q(c.db());
    // Generic and custom plans together make the execution count; += adds up any texts listed more
    // than once.
    q.exec(QStringLiteral("SELECT statement, generic_plans + custom_plans FROM pg_prepared_statements"));
    while (q.next())
        n[q.value(0).toString()] += q.value(1).toLongLong();
    return n;
}

int Corridas::de(const QString &parte) const
{
    qint64 n = 0;
    // The lambda returns true only when PostgreSQL counted, which leaves the SQLite list to the
    // branch below.
    const bool pg = conEnlace([this, &n, &parte](const Conexion &c) {
        if (c.motor() != Motor::PostgreSQL)
            return false;
        const QHash<QString, qint64> ahora = ejecucionesPg(c);
        for (auto it = ahora.cbegin(); it != ahora.cend(); ++it)
            n += it.key().contains(parte, Qt::CaseInsensitive) ? it.value() - antes_.value(it.key()) : 0;
        return true;
    });
    if (!pg)
        for (const QString &sql : vistas_)
            n += sql.contains(parte, Qt::CaseInsensitive) ? 1 : 0;
    return int(n);
}
