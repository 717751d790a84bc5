// The connection string: its pairs, the engine and database it names, and whether two strings
// name one database. Declared in Conexion.h.

#include "platform/Enlace.h"

#include <QDir>
#include <QFileInfo>

using namespace Conexiones;

namespace {

// Trims the value, then removes one matching pair of outer quotes. A lone quote or two different
// quote marks, as in 'abc", leave the trimmed text as it is.
QString sinComillas(QString valor)
{
    valor = valor.trimmed();
    if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\''))
        && valor.back() == valor.front())
        return valor.mid(1, valor.size() - 2);
    return valor;
}

} // namespace

// Splits key=value parts separated by semicolons; keys are trimmed and lowercased. A semicolon
// inside a quoted value does not end its pair: Password='a;b';Port=5 gives password a;b and port
// 5. A part with no equals sign, or with it first, is dropped; a repeated key keeps its last
// value.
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
            // A quote opens quoting only as the first non-blank character after the equals sign,
            // so pwd=a'b keeps that quote as ordinary text.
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
    // The cache is keyed by the exact text, so the same string with different spacing or key case
    // is read apart.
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
    // The provider name is compared without regard to case. Each field takes the first key present
    // in its alias list, e.g. server before host before data source.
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
            // Non-numeric text fails too. The port must be 1 to 65535, and the timeout below 1 to
            // 3600.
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
    // Rather than trimmed, the cache is emptied whole once it holds 64 strings, which bounds it
    // for each thread.
    if (leidas.size() >= 64)
        leidas.clear();
    leidas.insert(texto, c);
    return c;
}

namespace {

QString Archivo_Base(const QString &archivo)
{
    // A canonical path resolves links but is empty for a file that does not exist yet; the cleaned
    // absolute path stands in then, so a.db and ./a.db still match.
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
        // Password and timeout are not compared. Database and user names must match exactly, while
        // the server matches without regard to case.
        return a.servidor.compare(b.servidor, Qt::CaseInsensitive) == 0 && a.puerto == b.puerto && a.base == b.base
               && a.usuario == b.usuario;
    } catch (const std::exception &) {
        // A string that cannot be read matches nothing, not even the same text.
        return false;
    }
}
