#include "platform/Conexion.h"

#include "platform/Paths.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <thread>
#include <sqlite3.h>

namespace {

std::atomic<quint64> numeroConexion{0};

[[noreturn]] void fallar(const QString &texto, int numero = ErrorDatos::Operacion)
{
    throw RuntimeError(texto, numero);
}

// upper() of SQLite changes only ASCII letters; names with Ñ and accents must compare
// without regard to case as they do on PostgreSQL.
void mayusculas(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *texto = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int largo = sqlite3_value_bytes(argv[0]);
    const QByteArray resultado = QString::fromUtf8(texto, largo).toUpper().toUtf8();
    sqlite3_result_text(ctx, resultado.constData(), int(resultado.size()), SQLITE_TRANSIENT);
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

void registrarFunciones(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        fallar(QStringLiteral("El controlador SQLite no entrega su conexión"));
    sqlite3 *conexion = *static_cast<sqlite3 *const *>(handle.data());
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(conexion, "upper", 1, flags, nullptr, mayusculas, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        fallar(QString::fromUtf8(sqlite3_errmsg(conexion)));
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

bool EsIdentificador(const QString &nombre)
{
    static const QRegularExpression patron(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return patron.match(nombre).hasMatch();
}

QString Identificador(const QString &nombre)
{
    if (!EsIdentificador(nombre))
        fallar(QStringLiteral("Nombre de tabla o campo no válido: \"%1\"").arg(nombre));
    return QLatin1Char('"') + nombre.toLower() + QLatin1Char('"');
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
        if (c.base.isEmpty())
            fallar(QStringLiteral("La cadena de conexión no indica la base de datos"));
    } else {
        fallar(QStringLiteral("No se encontró el proveedor \"%1\" de la cadena de conexión").arg(proveedor));
    }
    return c;
}

Conexion::~Conexion()
{
    cerrar();
}

void Conexion::Open(const QString &cadena)
{
    cerrar();
    const CadenaConexion c = CadenaConexion::leer(cadena);
    const QString nombre = QStringLiteral("vorta_%1").arg(++numeroConexion);
    {
        QSqlDatabase db;
        if (c.motor == Motor::SQLite) {
            const QString ruta = QFileInfo(c.archivo).isAbsolute()
                                     ? c.archivo
                                     : Paths::resolveNoCase(Paths::currentDir(), c.archivo);
            // The driver would create a missing file: an empty database is not the one meant.
            if (!QFileInfo(ruta).isFile())
                fallar(QStringLiteral("No se encuentra el archivo de base de datos \"%1\"").arg(ruta));
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            db.setDatabaseName(ruta);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
            db.setHostName(c.servidor);
            if (c.puerto > 0)
                db.setPort(c.puerto);
            db.setDatabaseName(c.base);
            db.setUserName(c.usuario);
            db.setPassword(c.clave);
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        }
        if (!db.isValid() || !db.open()) {
            const QString texto = db.isValid() ? TextoError(db.lastError())
                                               : QStringLiteral("No está instalado el controlador de la base de datos");
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nombre);
            fallar(texto);
        }
        nombre_ = nombre;
        motor_ = c.motor;
        if (motor_ == Motor::SQLite) {
            try {
                registrarFunciones(db);
            } catch (...) {
                db = QSqlDatabase();
                cerrar();
                throw;
            }
        }
    }
}

bool Conexion::IsOpen() const
{
    return !nombre_.isEmpty() && QSqlDatabase::database(nombre_, false).isOpen();
}

void Conexion::Close()
{
    if (!IsOpen())
        fallar(QStringLiteral("La operación no está permitida si el objeto está cerrado."), ErrorDatos::Cerrado);
    cerrar();
}

void Conexion::cerrar()
{
    if (nombre_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(nombre_, false);
        if (enTransaccion_ && db.isOpen())
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre_);
    nombre_.clear();
    motor_ = Motor::Ninguno;
    enTransaccion_ = false;
}

QSqlDatabase Conexion::db() const
{
    if (!IsOpen())
        fallar(QStringLiteral("La operación no está permitida si el objeto está cerrado."), ErrorDatos::Cerrado);
    return QSqlDatabase::database(nombre_, false);
}

void Conexion::BeginTrans()
{
    QSqlDatabase base = db();
    if (!base.transaction())
        fallar(TextoError(base.lastError()));
    enTransaccion_ = true;
}

void Conexion::CommitTrans()
{
    QSqlDatabase base = db();
    if (!enTransaccion_)
        fallar(QStringLiteral("No hay ninguna transacción activa"));
    if (!base.commit()) {
        const QString texto = TextoError(base.lastError());
        base.rollback();
        enTransaccion_ = false;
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
    if (!base.rollback())
        fallar(TextoError(base.lastError()));
}

int Conexion::Execute(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(db());
    // PostgreSQL prepares no statement that defines the database (CREATE, DROP): run a
    // statement without values as it is.
    if (valores.isEmpty()) {
        if (!q.exec(sql))
            fallar(TextoError(q.lastError()));
        return q.numRowsAffected();
    }
    if (!q.prepare(sql))
        fallar(TextoError(q.lastError()));
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        fallar(TextoError(q.lastError()));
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
