#pragma once

#include "platform/RuntimeError.h"
#include "platform/Textos.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QSqlQuery>
#include <QVariant>
#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

// The database engines a connection string may name.
enum class Motor { Ninguno, SQLite, PostgreSQL };

// A connection string of the ADO form: key=value pairs separated by ";", keys without
// regard to case, a value in double or single quotes may hold ";".
//   "Provider=SQLite;Data Source=data.db"  (a relative path is taken against the current directory)
//   "Provider=PostgreSQL;Server=host;Port=5432;Database=vorta;User Id=...;Password=..."
// A PostgreSQL connection without a password lets the engine find one in its own password
// file (~/.pgpass) or use peer authentication; Server may name the folder of a local socket.
// "Connect Timeout" (seconds, 10 when not given) bounds a PostgreSQL connection's every wait for
// its server: the connecting and each statement (Espera_Servidor).
struct CadenaConexion {
    Motor motor = Motor::Ninguno;
    QString archivo;  // SQLite: the database file as written
    QString servidor; // PostgreSQL
    int puerto = -1;
    QString base;
    QString usuario;
    QString clave;
    int espera = 10; // seconds

    // Throws RuntimeError when the text names no known provider or lacks what it needs.
    static CadenaConexion leer(const QString &texto);
    // The pairs of the text, keys in lower case.
    static QHash<QString, QString> pares(const QString &texto);
};

// Whether two connection strings name one database.
bool Misma_Base(const QString &cadena1, const QString &cadena2);

class Enlace;
struct pg_cancel;

// A connection to the database of a connection string, taken from the pool of open connections
// of the calling thread: opening takes an idle connection of that string when there is one
// that is still alive (a broken one is dropped), else opens a new one; closing gives it back
// idle, with any transaction left open rolled back. Two objects open at once never share a
// connection. Idle connections close after a while (CerrarInactivas) and when the program ends.
// The first new connection of a run to each database brings its indexes in line
// (Alinear_Indices); later ones find them so. Every failure throws RuntimeError with the
// engine's message.
class Conexion
{
public:
    Conexion() = default;
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;

    void Open(const QString &cadena);
    // Opens as Open does, but the run's first connection to its database leaves the alignment
    // of its indexes to the caller (Pasos_Indices), as start-up does to show how far it is:
    // true when this was that first connection, false when the run saw the database before.
    bool AbrirParaAlinear(const QString &cadena);
    bool IsOpen() const;
    // SQLite: whether the file the connection opened is no longer the one its path names (a
    // restored copy put in its place, or the file removed): what it reads is then nobody else's
    // and nothing it writes lasts. An opening after that takes the file the path names now.
    bool Archivo_Reemplazado() const;
    // Gives the connection back; fails when it is not open.
    void Close();

    void BeginTrans();
    // A transaction that holds the write lock from its start: on SQLite the whole database, so
    // a second workstation waits for the first one's rows instead of failing at its commit; on
    // PostgreSQL an ordinary one, whose rows lock as they are read FOR UPDATE or written.
    // With `bloquear` (a table's quoted name) no other connection writes that table until the
    // transaction ends, while others may still read it: SQLite's write transaction holds the
    // whole database already; PostgreSQL locks the table in the same exchange as its BEGIN.
    void BeginTransEscritura(const QString &bloquear = QString());
    void CommitTrans();
    void RollbackTrans();
    bool EnTransaccion() const { return enTransaccion_; }

    // Runs one statement with bound values; gives the number of rows it changed.
    int Execute(const QString &sql, const QVariantList &valores = {});
    // Runs the statements of an SQL script file (statements end with ";", "--" starts a
    // comment), as an installation makes its database from the schema.
    void ExecuteScript(const QString &archivo);
    // A statement prepared once for the life of the underlying connection, so that running it
    // again costs no new prepare (on PostgreSQL no PREPARE and DEALLOCATE per use).
    QSqlQuery &Preparada(const QString &sql);
    // Runs `sql` with `valores` bound to its "?" placeholders through a statement the
    // underlying connection keeps prepared, keyed by its text (the least recently used go past
    // a limit): on PostgreSQL one exchange with the server instead of three, its rows taken in
    // one piece; on SQLite no new compile. Read its rows forward. The query stays the
    // connection's: read its rows and finish it before the next statement runs on the
    // connection. Recordset::OpenForwardOnly reads a long list without holding it.
    QSqlQuery &Consultar(const QString &sql, const QVariantList &valores) const;
    // The first `columnas` columns of the rows of `sql` (no parameters), run as Consultar runs
    // it, each column as one list of texts: a Null as the empty text, a number with a fraction
    // as QString::number(valor, 'g', 15), a PostgreSQL boolean as "True" or "False". With
    // `maximo` (not 0) no more rows than that are read. The rows go straight from the engine's
    // own result into the lists, without a QVariant per value: a list of a hundred thousand
    // names is read at the engine's pace.
    QList<Textos> Leer_Textos(const QString &sql, int columnas, qsizetype maximo = 0) const;
    // Several lists of texts in one statement, read as Leer_Textos reads them: the first column
    // of each row of `sql`, a whole number from 0 to `listas` - 1, names the list the text of
    // its second column goes to. Rows numbered otherwise are left out.
    QList<Textos> Leer_Listas(const QString &sql, int listas) const;
    // SQLite: the rows of `sql`, a statement that gives rows (a query, a write's RETURNING), run
    // as Consultar runs it (kept prepared, the schema checked) but stepped straight through the
    // engine's library, each value as Qt's driver gives it (a whole number as qint64, a real as a
    // double, a text, bytes, a NULL as a null text), and in `columnas` the names of its columns:
    // no record of them made at every run. False, nothing run, where this does not apply
    // (PostgreSQL, a statement without columns, values it does not take): the caller runs it
    // through Consultar.
    bool Leer_Filas(const QString &sql, const QVariantList &valores, QStringList &columnas,
                    QList<QVariantList> &filas) const;
    // What a caller keeps beside the statement `sql` that Consultar keeps prepared on the
    // underlying connection (what it learned of the statement's columns, say), null when no
    // such statement is kept. Empty at first and again whenever the statement is prepared anew
    // (another connection changed the schema, the table changed shape under it), so that it
    // never outlives the columns it was learned from.
    std::any *Anexo(const QString &sql) const;
    // SQLite: the declared types of a table's columns by upper-case name, as the schema was at
    // the last Consultar; read once per underlying connection and table and again after any
    // connection changed the schema.
    QHash<QString, QString> TiposDeclarados(const QString &tabla) const;

    // One statement of Canalizar: its text with "?" placeholders and the values bound to them.
    struct Sentencia {
        QString sql;
        QVariantList valores;
        int textos = 0; // columns read straight into Resultado::textos, in place of its filas
        bool listas = false; // with textos: lists numbered by the first column, as Leer_Listas reads
        // Resultado::filas hold each value with the type a recordset reads it with (a number,
        // a date, a time, a boolean), and Resultado::columnas the names of the columns.
        bool tipados = false;
    };
    // What one statement of Canalizar gave: its rows, each field as the server's text (null
    // for NULL), the rows it changed, or the engine's text when it failed. A statement after a
    // failed one of the same call is not run (`hecho` false, no error of its own).
    struct Resultado {
        bool hecho = false;
        QString error;
        QList<QVariantList> filas;
        QList<Textos> textos; // the columns (or lists) of a statement read as texts (Sentencia::textos)
        QStringList columnas; // the names of the columns, in lower case (Sentencia::tipados)
        int cambiadas = 0;
    };
    // PostgreSQL: sends `sentencias` to the server at once and reads their outcomes, one
    // exchange with it for all of them (a libpq pipeline); each is kept prepared on the
    // connection by its text, so a statement new to the connection is prepared in the same
    // exchange. A transaction the statements begin stays open when they do not end it
    // (EnTransaccion). A statement the server refuses does not throw: its Resultado says why;
    // a connection that breaks on the way throws RuntimeError with the engine's text.
    QList<Resultado> Canalizar(const QList<Sentencia> &sentencias);

    // Exchanges with the server (a request answered: a round trip) of the underlying
    // PostgreSQL connection, counted while Contar_Vueltas is on; 0 on SQLite, which has none.
    qint64 Vueltas() const;
    // All the counted exchanges of the calling thread's connections.
    static qint64 Vueltas_Del_Hilo();
    // Statements of the calling thread cut because their server did not answer in time
    // (Espera_Servidor): the database was out of reach then, as when an opening fails.
    static quint64 Cortadas_Del_Hilo();
    // Why the last opening of a connection on the calling thread that failed did (Causa_Fallo:
    // the engine's words for a server that refused it, a file that cannot be opened...); empty
    // while none failed.
    static QString Apertura_Fallida_Del_Hilo();
    // Counting watches every message to and from the server: it is for tests and benches,
    // off unless they turn it on. It applies to each connection from its next opening on.
    static void Contar_Vueltas(bool contar);

    Motor motor() const;
    // The Qt connection; valid while open. Callers must not keep copies past Close.
    QSqlDatabase db() const;

    // One opening of a connection: it stays valid until that opening is closed, even when the
    // same underlying connection is open again for another object.
    class Sesion
    {
    public:
        // The Qt connection while the opening lasts; fails as on a closed object otherwise.
        QSqlDatabase db() const;
        // Conexion::Consultar on the connection while the opening lasts.
        QSqlQuery &Consultar(const QString &sql, const QVariantList &valores) const;
        // Conexion::Leer_Filas on the connection while the opening lasts.
        bool Leer_Filas(const QString &sql, const QVariantList &valores, QStringList &columnas,
                        QList<QVariantList> &filas) const;
        // Conexion::Anexo on the connection while the opening lasts.
        std::any *Anexo(const QString &sql) const;

    private:
        friend class Conexion;
        std::weak_ptr<Enlace> enlace_;
        quint64 numero_ = 0;
    };
    Sesion sesion() const;

    // Closes the idle connections of the calling thread that have been idle TiempoInactiva, but
    // the one of each database given back last only once it has been idle TiempoUltimaInactiva:
    // the first statement after a pause of a few minutes then needs no new connection. Gives
    // how many it closed. A timer runs it in the program's main thread; idle times are read
    // from Clock::elapsedMs.
    static int CerrarInactivas();
    // Closes every idle connection of the calling thread that has been idle at least `edad`.
    static int CerrarInactivas(std::chrono::milliseconds edad);
    // Idle connections of the calling thread.
    static int Inactivas();
    static constexpr std::chrono::milliseconds TiempoInactiva{60000};
    static constexpr std::chrono::milliseconds TiempoUltimaInactiva{600000};

    // The next new connection to each database brings its indexes in line again, as the first
    // one of a new run of the program does (tests of that alignment).
    static void OlvidarIndicesAlineados();

private:
    friend class Plazo_Sentencias;
    friend class Parada_Sentencias;
    // Both give whether a new connection was the run's first to its database; abrir notes why
    // it failed.
    bool abrir(const QString &cadena, bool alinear);
    bool tomarEnlace(const QString &cadena, bool alinear);
    void devolver();
    // Why it is not open, for the failure of an operation on it.
    QString motivo() const;

    std::shared_ptr<Enlace> enlace_;
    quint64 sesion_ = 0;
    bool enTransaccion_ = false;
    QString motivoCierre_; // why the last opening failed
};

// Runs `fin` on the calling thread once the operator's action under way there has ended: when
// control is back in the event loop that dispatched it (a box the action shows runs a loop of
// its own, and the operator's answer there is still the action). False, with nothing run, when
// no action is under way: no event loop runs on the thread.
bool Al_Fin_De_Accion(std::function<void()> fin);

// While one lives on a thread (the outermost, when several do), a database whose connection
// could not be opened is not tried again: each later opening of it fails at once with the
// failure the first one had. So an operator's action that reaches the database in several
// steps waits for an unreachable server once, within one connection timeout, not once a step.
class Sin_Reintentos
{
public:
    Sin_Reintentos();
    ~Sin_Reintentos();
    Sin_Reintentos(const Sin_Reintentos &) = delete;
    Sin_Reintentos &operator=(const Sin_Reintentos &) = delete;

private:
    friend class Conexion;
    friend class Espera_Servidor;
    QHash<QString, std::exception_ptr> fallidas_; // by the connection pool's key
    bool activo_;
};

// The failure of an opening refused without trying, because the action under way already found
// its database out of reach (Sin_Reintentos) or its server silent: the same text as that first
// failure, which whoever met it has reported.
class Apertura_Rehusada : public RuntimeError
{
public:
    explicit Apertura_Rehusada(const RuntimeError &primera)
        : RuntimeError(primera.description(), primera.number(), primera.cause())
    {
    }
};

// While one lives, the calling thread waits for the PostgreSQL server of a connection no longer
// than that connection's limit (its connection timeout) without an answer: past it the
// connection is cut. A server that stopped (a paused machine, a stuck disk) answers neither the
// statement nor a request to cancel it, and over a local socket, or a network link whose other
// end still acknowledges, nothing else notices. The statement waiting then fails as on a lost
// connection; the server, should it go on, finds the connection closed and rolls back what was
// not committed; the connection is never lent again, the others idle on that database are cut
// too, and while a Sin_Reintentos lives the database is not tried again. Conexion's operations
// and Preparar, Ejecutar and Consultar hold one; code that runs statements on a connection's
// db() by other means holds one around them. Nested ones give each statement the whole limit.
// Nothing on SQLite, whose wait for a locked file has its own limit.
class Espera_Servidor
{
public:
    explicit Espera_Servidor(const QSqlDatabase &db);
    explicit Espera_Servidor(const QSqlDriver *driver);
    // On the connection itself (Conexion's own operations); nothing for null.
    explicit Espera_Servidor(Enlace *enlace);
    ~Espera_Servidor();
    Espera_Servidor(const Espera_Servidor &) = delete;
    Espera_Servidor &operator=(const Espera_Servidor &) = delete;

    // Throws, when the wait was cut, the failure that says so: for a caller whose statement
    // failed, where the engine would only say that the connection closed.
    void Comprobar() const;

private:
    Enlace *enlace_ = nullptr;
};

// While one lives, the statements run on a connection end by a deadline: one still running then
// is stopped, one begun past it fails at once, each throwing RuntimeError. For reads that can be
// left and taken up again later, as learning where a list's rows lie while the operator is idle,
// so that the window answers again by then. SQLite stops the statement itself (a progress
// handler); PostgreSQL's server stops one that runs longer than the time left when the deadline
// began (statement_timeout), so a statement begun just before the deadline may end up to that
// much past it: its statements run in a read transaction of its own, rolled back at its end,
// which undoes the setting. Within a transaction of the caller's, which a stopped statement
// would spoil, a PostgreSQL server is not asked to stop one. Not nested.
class Plazo_Sentencias
{
public:
    Plazo_Sentencias(const Conexion &conexion, QDeadlineTimer hasta);
    ~Plazo_Sentencias();
    Plazo_Sentencias(const Plazo_Sentencias &) = delete;
    Plazo_Sentencias &operator=(const Plazo_Sentencias &) = delete;

private:
    std::shared_ptr<Enlace> enlace_;
    QDeadlineTimer hasta_;
    bool transaccion_ = false; // PostgreSQL: the statements run in a transaction of its own
};

// While one lives, a statement SQLite runs on a connection stops as soon as `parar` gives true
// (asked on the connection's thread every thousand steps of the engine, a few microseconds
// apart), throwing RuntimeError; the connection goes on as before. For a read on a thread of its
// own that may stop being wanted while it runs (a far page of a grid the operator has since
// scrolled away from, or closed). Nothing on PostgreSQL for `parar`, whose statement can only be
// stopped through a connection of its own to the server: Parar does that. Not with a
// Plazo_Sentencias on the same connection. Made on the connection's thread.
class Parada_Sentencias
{
public:
    Parada_Sentencias(const Conexion &conexion, std::function<bool()> parar);
    ~Parada_Sentencias();
    Parada_Sentencias(const Parada_Sentencias &) = delete;
    Parada_Sentencias &operator=(const Parada_Sentencias &) = delete;

    // Stops the statement the connection runs now, on either engine, from another thread while
    // this object lives (its caller sees to that): it fails on the connection's thread as above.
    // A step of SQLite that walks a whole index (a count of a whole table) stops too, which
    // `parar` alone would not. On PostgreSQL it opens a connection to the server to ask, and waits
    // for the server to have taken the request: not for the window's thread. A statement that
    // has not begun yet, or has already ended, goes on as if nothing had been asked.
    void Parar() const;

private:
    std::shared_ptr<Enlace> enlace_;
    std::function<bool()> parar_;
    // PostgreSQL: what a request to stop the connection's statement needs (libpq's PGcancel),
    // taken on its thread.
    std::unique_ptr<pg_cancel, void (*)(pg_cancel *)> cancelacion_;
};

// The statement with which BeginTransEscritura keeps other PostgreSQL connections from writing
// `tabla` (a quoted name) until the transaction ends, for a caller that begins it in a pipeline.
QString Bloqueo_Escritura(const QString &tabla);

// Error numbers of the recordset and connection operations, as callers' messages show them.
namespace ErrorDatos {
constexpr int Operacion = -2147217900;  // the engine refused a statement
constexpr int Cerrado = 3704;           // operation on a closed object
constexpr int SinRegistroActual = 3021; // BOF or EOF, or the row was deleted
constexpr int CampoInexistente = 3265;  // no field of that name
constexpr int Conflicto = -2147217864;  // the row changed or vanished since it was read
constexpr int TipoIncorrecto = 13;
constexpr int Desbordamiento = 6;
constexpr int NoActualizable = 3251;
constexpr int ArgumentoInvalido = 3001; // a place or value out of the acceptable range
constexpr int TextoNulo = 3367;         // a text holding a NUL character, which PostgreSQL cannot store
constexpr int ClaveRepetida = -2147217873; // the row repeats a value a unique key or index holds already
} // namespace ErrorDatos

// Whether the engine refused a row because another row holds its value of a unique key or
// index already (PostgreSQL's unique violation, SQLite's unique or primary key constraint), and
// for nothing else: another constraint, a trigger, a read-only database are other causes.
bool Es_Clave_Repetida(const class QSqlError &error);
// Whether an operation failed so (ErrorDatos::ClaveRepetida).
bool Es_Clave_Repetida(const std::exception &error);

// Checks a table or column name (letters, digits, underscore, not starting with a digit) and
// gives it quoted as an identifier, folded to lower case as PostgreSQL folds an unquoted name,
// so it addresses the table the schema created on both engines. Throws RuntimeError otherwise.
QString Identificador(const QString &nombre);
bool EsIdentificador(const QString &nombre);

// Throws RuntimeError (ErrorDatos::TextoNulo, whose text Causa_Corregible gives) for a text
// holding a NUL character, which no statement may carry; Rechazar_Nulos for each text of
// `valores`. Every bound value is checked; a writer that must refuse before it starts calls them
// itself.
void Rechazar_Nulo(const QString &texto);
void Rechazar_Nulos(const QVariantList &valores);

// What the operator can mend of a failed operation, to be added to the message that reports it
// (a text holding a NUL character); empty for every other failure.
QString Causa_Corregible(const std::exception &error);

// Why an operation failed, for the error log: the engine's text of the statement or opening
// that failed, also when the operation only used a connection or recordset that failure had
// left closed.
QString Causa_Fallo(const std::exception &error);
// The same as a message shows it: its first line, without PostgreSQL's severity word
// ("ERROR:  "); the lines after it (where, which row) are for the log.
QString Causa_Breve(const std::exception &error);

// Text of an engine error for messages and logs.
QString TextoError(const class QSqlError &error);

// The failure of an operation on a connection or recordset that is not open; `causa` is why
// its opening failed, when it did.
[[noreturn]] void FallarCerrado(const QString &causa = QString());

// Tells whoever looks after the database what opening it found wrong and left as it was (a
// name index that cannot be unique over the names stored): on standard error, and to the
// listener set with Escuchar_Avisos_Base, which the program's error log sets. `rutina` names
// the step that found it.
void Avisar_Base(const QString &aviso, const QString &rutina);
void Escuchar_Avisos_Base(void (*oyente)(const QString &aviso, const QString &rutina));

// Prepares `sql` on `q`; binds `valores` to its "?" placeholders in order and runs a prepared
// query. Both throw RuntimeError (ErrorDatos::Operacion) with the engine's text on failure.
void Preparar(QSqlQuery &q, const QString &sql);
void Ejecutar(QSqlQuery &q, const QVariantList &valores);
// Both at once on `q` (set up by the caller, e.g. forward only).
void Consultar(QSqlQuery &q, const QString &sql, const QVariantList &valores);
