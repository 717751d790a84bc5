// Error classification of the database layer: the engine's text of a failure, which failures
// are a repeated key or something the operator can mend, the cause for the log, the texts no
// statement may carry. Declared in Conexion.h.

#include "platform/Enlace.h"

#include "platform/RuntimeError.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSqlError>
#include <atomic>

namespace Conexiones {

[[noreturn]] void fallar(const QString &texto, int numero)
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

} // namespace Conexiones

using namespace Conexiones;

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
