#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The database engines a connection string may name.
enum class Motor { Ninguno, SQLite, PostgreSQL };

// A connection string of the ADO form: key=value pairs separated by ";", keys without
// regard to case, a value in double or single quotes may hold ";".
//   "Provider=SQLite;Data Source=data.db"  (a relative path is taken against the current directory)
//   "Provider=PostgreSQL;Server=host;Port=5432;Database=vorta;User Id=...;Password=..."
// A PostgreSQL connection without a password lets the engine find one in its own password
// file (~/.pgpass) or use peer authentication; Server may name the folder of a local socket.
struct CadenaConexion {
    Motor motor = Motor::Ninguno;
    QString archivo;     // SQLite: the database file as written
    QString servidor;    // PostgreSQL
    int puerto = -1;
    QString base;
    QString usuario;
    QString clave;

    // Throws RuntimeError when the text names no known provider or lacks what it needs.
    static CadenaConexion leer(const QString &texto);
    // The pairs of the text, keys in lower case.
    static QHash<QString, QString> pares(const QString &texto);
};

// One Qt SQL connection of its own, under a unique name, closed and removed when done.
// Every failure throws RuntimeError with the engine's message.
class Conexion
{
public:
    Conexion() = default;
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;

    void Open(const QString &cadena);
    bool IsOpen() const;
    // Closes the connection; fails when it is not open.
    void Close();

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool EnTransaccion() const { return enTransaccion_; }

    // Runs one statement with bound values; gives the number of rows it changed.
    int Execute(const QString &sql, const QVariantList &valores = {});
    // Runs the statements of an SQL script file (statements end with ";", "--" starts a
    // comment), as an installation makes its database from the schema.
    void ExecuteScript(const QString &archivo);

    Motor motor() const { return motor_; }
    QString nombre() const { return nombre_; }
    // The Qt connection; valid while open. Callers must not keep copies past Close.
    QSqlDatabase db() const;

private:
    void cerrar();

    QString nombre_;
    Motor motor_ = Motor::Ninguno;
    bool enTransaccion_ = false;
};

// Error numbers of the recordset and connection operations, as callers' messages show them.
namespace ErrorDatos {
constexpr int Operacion = -2147217900;      // the engine refused a statement
constexpr int Cerrado = 3704;               // operation on a closed object
constexpr int SinRegistroActual = 3021;     // BOF or EOF, or the row was deleted
constexpr int CampoInexistente = 3265;      // no field of that name
constexpr int Conflicto = -2147217864;      // the row changed or vanished since it was read
constexpr int TipoIncorrecto = 13;
constexpr int Desbordamiento = 6;
constexpr int NoActualizable = 3251;
constexpr int ArgumentoInvalido = 3001;    // a place or value out of the acceptable range
} // namespace ErrorDatos

// Checks a table or column name (letters, digits, underscore, not starting with a digit) and
// gives it quoted as an identifier, folded to lower case as PostgreSQL folds an unquoted name,
// so it addresses the table the schema created on both engines. Throws RuntimeError otherwise.
QString Identificador(const QString &nombre);
bool EsIdentificador(const QString &nombre);

// Text of an engine error for messages and logs.
QString TextoError(const class QSqlError &error);
