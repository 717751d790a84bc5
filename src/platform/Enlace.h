#pragma once

// What the files of the database layer share: the pooled connection under a Conexion, the
// calling thread's pool, and the steps each concern lends the others. Code elsewhere uses
// Conexion.h, which declares them all. The concerns, each in a file of its name:
//   ErroresDatos.cpp          error classification
//   CadenaConexion.cpp        the connection string
//   PoolConexiones.cpp        the pool of kept connections
//   Enlace.cpp                one connection of the pool
//   EsperaServidor.cpp        the watch on a silent server
//   PlazoSentencias.cpp       statement deadlines and stops
//   SentenciasPreparadas.cpp  prepared statements
//   LectoresFilas.cpp         fast row readers for each engine
//   SentenciasCanalizadas.cpp pipelined statements
//   Conexion.cpp              opening, transactions, statements run as they are, scripts

#include "platform/Conexion.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <any>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <vector>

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

namespace Conexiones {

// Error classification (ErroresDatos.cpp): the failure of an operation, with the engine's text.
[[noreturn]] void fallar(const QString &texto, int numero = ErrorDatos::Operacion);
[[noreturn]] void fallar(const QSqlError &error);
[[noreturn]] void fallarSqlite(sqlite3 *h);

// The pooled connection (Enlace.cpp).
void leerPendiente(PGconn *pg);

// The pool of kept connections (PoolConexiones.cpp).
// Qt SQL connections belong to the thread that opened them: each thread keeps its own pool.
struct Pool {
    // The thread's PostgreSQL connections by their driver, for an Espera_Servidor on a query
    // or a QSqlDatabase. Before `libres`, so that it outlasts them.
    QHash<const QSqlDriver *, Enlace *> postgres;
    std::vector<std::shared_ptr<Enlace>> libres; // idle; the most recently returned last
    QTimer *temporizador = nullptr;
};
extern thread_local Pool pool;
bool primeraDeLaCorrida(const QString &clave, const Enlace::Identidad &identidad);

// The watch on a silent server (EsperaServidor.cpp).
qint64 ahoraNs();
// The thread that cuts the PostgreSQL connections whose server keeps a statement waiting past
// their limit (Espera_Servidor). It sleeps until the nearest end of a wait, or for the shortest
// limit while nothing waits: a wait that begins meanwhile ends later than that. Shutting the
// socket down ends the wait in libpq at once, over a local socket as over TCP, whatever made
// the server stop. Never destroyed: connections of other threads may close after the
// program's static objects have gone.
class Vigia
{
public:
    static Vigia &una();
    void alta(Enlace::Guardia *guardia);
    // Before its socket closes.
    void baja(Enlace::Guardia *guardia);

private:
    Vigia();
    void vigilar();

    std::mutex mutex_;
    std::condition_variable cambio_;
    std::vector<Enlace::Guardia *> guardias_;
};
QString textoCorte(const Enlace &e);
extern thread_local Sin_Reintentos *reintentosDelHilo;
// The server a pool key names (a PostgreSQL one: its host and port).
QString servidorDe(const QString &clave);
// Notes that a statement was cut on `servidor` for want of an answer (`corte` says so): no
// opening of the action under way connects to it again (corteDelServidor).
void notarSilencioso(const QString &servidor, const QString &corte);
// The cut noted on `servidor` during the action under way; empty when none was.
QString corteDelServidor(const QString &servidor);

// Statement deadlines and stops (PlazoSentencias.cpp).
void exigirPlazo(const Enlace &e);

// Prepared statements (SentenciasPreparadas.cpp).
sqlite3_stmt *alEsquemaActual(Enlace &e, bool retener = false);
sqlite3_stmt *sentenciaSqlite(const QSqlQuery &q);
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
std::map<QString, Enlace::EnCache>::iterator guardadaEn(Enlace &e, const QString &sql);

// Fast row readers (LectoresFilas.cpp).
void leerPg(const PGresult *r, QList<Textos> &textos, qsizetype maximo, bool repartir);

} // namespace Conexiones
