// Conexion itself: opening and closing, transactions, statements run as they are and scripts.
// Each other concern of the database layer has a file of its name (see Enlace.h).

#include "platform/Enlace.h"

#include "platform/RuntimeError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

using namespace Conexiones;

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

Conexion::~Conexion()
{
    devolver();
}

void Conexion::Open(const QString &cadena)
{
    abrir(cadena, true);
}

bool Conexion::AbrirParaAlinear(const QString &cadena)
{
    return abrir(cadena, false);
}

namespace {
thread_local QString aperturaFallidaDelHilo;
} // namespace

QString Conexion::Apertura_Fallida_Del_Hilo()
{
    return aperturaFallidaDelHilo;
}

bool Conexion::abrir(const QString &cadena, bool alinear)
{
    devolver();
    motivoCierre_.clear();
    try {
        return tomarEnlace(cadena, alinear);
    } catch (const std::exception &e) {
        motivoCierre_ = Causa_Fallo(e);
        aperturaFallidaDelHilo = motivoCierre_;
        throw;
    }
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

bool Conexion::Archivo_Reemplazado() const
{
    // The rule by which the pool lends an idle connection no more.
    return IsOpen() && enlace_->motor == Motor::SQLite && !enlace_->vivo(Enlace::Identidad::de(enlace_->archivo));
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
