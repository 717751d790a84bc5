/*
 * Reads a schema file's CREATE TABLE statements into tables of typed columns and fills a test
 * database with rows built from those declarations alone. Tablas_Del_Esquema cuts the file into
 * table bodies, hands each line to Leer_Columna, and marks a table as carrying its own rows when
 * the file inserts into it. Escribir_Filas walks those tables for the engine of a database, skips
 * the ones with rows or named to be left out, and writes all rows of a table in one INSERT.
 * Llenar_Del_Esquema feeds it two rows of Valor_Mas_Ancho and Agregar_Angostas n rows of
 * Valor_Angosto, each asking the test's Valor_Propio first.
 */
#include "common/FilasEsquema.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Turns one line of a table body into a column, or nothing for a line that is no column: the
// comment after "--" and a trailing comma go first, then the first word is the name and the rest,
// upper-cased, the type. For example "PESO DOUBLE PRECISION, -- kg" gives the name PESO and the
// type DOUBLE PRECISION.
std::optional<ColumnaEsquema> Leer_Columna(const QString &tabla, QString linea)
{
    linea = linea.section(QStringLiteral("--"), 0, 0).trimmed();
    if (linea.endsWith(QLatin1Char(',')))
        linea.chop(1);
    static const QRegularExpression forma(QStringLiteral("^(\\w+)\\s+(.*)$"));
    const QRegularExpressionMatch partes = forma.match(linea);
    if (!partes.hasMatch())
        return std::nullopt;
    const QString nombre = partes.captured(1);
    // The surrogate key and table constraints are not columns to fill; both are matched in any
    // case.
    if (nombre.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
        || nombre.compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QString tipo = partes.captured(2).toUpper();
    ColumnaEsquema c{tabla, nombre};
    // A VARCHAR keeps the default type Texto with its declared length: VARCHAR(40) gives largo 40.
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)"));
    if (const QRegularExpressionMatch m = varchar.match(tipo); m.hasMatch()) {
        c.largo = m.captured(1).toInt();
        return c;
    }
    const struct {
        const char *prefijo;
        ColumnaEsquema::Tipo tipo;
    } tipos[] = {{"TEXT", ColumnaEsquema::Texto},       {"SMALLINT", ColumnaEsquema::Entero16},
                 {"INTEGER", ColumnaEsquema::Entero32}, {"DOUBLE PRECISION", ColumnaEsquema::Doble},
                 {"DATE", ColumnaEsquema::Fecha},       {"TIME", ColumnaEsquema::Hora},
                 {"BOOLEAN", ColumnaEsquema::Logico}};
    // The first prefix the declaration starts with decides the type, so anything after it, such as
    // NOT NULL or a DEFAULT, is ignored.
    for (const auto &t : tipos)
        if (tipo.startsWith(QLatin1String(t.prefijo))) {
            c.tipo = t.tipo;
            return c;
        }
    // An unknown type fails the running test but yields no column, so the rest of the table is
    // still read.
    ADD_FAILURE() << "the column " << (tabla + QLatin1Char('.') + nombre).toStdString() << " is of a type the layout rows do not know: "
                  << tipo.toStdString();
    return std::nullopt;
}

} // namespace

// The expression needs each column list to open at the end of the CREATE TABLE line and close with
// ");" alone on a line; the lazy match stops at the first such line, so each match holds exactly
// one table body. An unreadable file or one with no table fails the test and gives an empty list.
QList<TablaEsquema> Tablas_Del_Esquema(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << archivo.toStdString();
        return {};
    }
    const QString texto = QString::fromUtf8(f.readAll());
    QList<TablaEsquema> tablas;
    static const QRegularExpression creacion(QStringLiteral("CREATE TABLE (\\w+) \\(\\n(.*?)\\n\\);"),
                                             QRegularExpression::DotMatchesEverythingOption);
    for (auto it = creacion.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        TablaEsquema tabla;
        tabla.nombre = m.captured(1);
        for (const QString &linea : m.captured(2).split(QLatin1Char('\n')))
            if (const std::optional<ColumnaEsquema> c = Leer_Columna(tabla.nombre, linea))
                tabla.columnas << *c;
        // Any INSERT INTO naming the table anywhere in the file, in any case, marks it; the word
        // boundary keeps Clientes from matching an insert into ClientesViejos.
        tabla.conFilas = texto.contains(QRegularExpression(QStringLiteral("INSERT INTO %1\\b").arg(tabla.nombre),
                                                           QRegularExpression::CaseInsensitiveOption));
        tablas << tabla;
    }
    if (tablas.isEmpty())
        ADD_FAILURE() << "no table in " << archivo.toStdString();
    return tablas;
}

// Row 0 and row 1 are equally wide yet distinct: texts differ in their last character, whole
// numbers by one, dates by a day, times by a second.
QVariant Valor_Mas_Ancho(const ColumnaEsquema &columna, QChar letra, int fila, int sinLargo)
{
    const bool primera = fila == 0;
    switch (columna.tipo) {
    case ColumnaEsquema::Texto: {
        // With largo 3 and letra W, row 0 is WWW and row 1 WWM; a text of no declared length takes
        // sinLargo characters.
        QString texto(columna.largo > 0 ? columna.largo : sinLargo, letra);
        if (!primera)
            texto.back() = letra == QLatin1Char('W') ? QLatin1Char('M') : QLatin1Char('W');
        return texto;
    }
    case ColumnaEsquema::Entero16:
        // The 16-bit largest is 32767, so row 1 gets 32766; the 32-bit case is returned as a
        // qint64.
        return int(std::numeric_limits<qint16>::max()) - fila;
    case ColumnaEsquema::Entero32:
        return qint64(std::numeric_limits<qint32>::max()) - fila;
    case ColumnaEsquema::Doble:
        // Row 0 is 2147483647.0 and row 1 is -2147483646.999.
        return primera ? double(std::numeric_limits<qint32>::max()) : -(double(std::numeric_limits<qint32>::max()) - 0.001);
    case ColumnaEsquema::Fecha:
        return QDate(2026, 11, 30).addDays(-fila);
    case ColumnaEsquema::Hora:
        return QTime(23, 58, 48).addSecs(-fila);
    case ColumnaEsquema::Logico:
        return letra == QLatin1Char('W');
    }
    // Reached only for a Tipo outside the enum, giving an invalid QVariant.
    return {};
}

QVariant Valor_Angosto(const ColumnaEsquema &columna, int fila)
{
    switch (columna.tipo) {
    case ColumnaEsquema::Texto:
        // A text of declared length keeps the rightmost digits that fit: row 123 in a VARCHAR(2)
        // gives "23".
        return columna.largo > 0 ? QString::number(fila).right(columna.largo) : QString::number(fila);
    case ColumnaEsquema::Entero16:
    case ColumnaEsquema::Entero32:
        return fila;
    case ColumnaEsquema::Doble:
        return double(fila);
    case ColumnaEsquema::Fecha:
    case ColumnaEsquema::Hora:
        // Dates and times take row 0 of the widest values; the letter and sinLargo play no part
        // for those types.
        return Valor_Mas_Ancho(columna, QLatin1Char('W'), 0, 0);
    case ColumnaEsquema::Logico:
        return false;
    }
    return {};
}

namespace {

// Writes `n` rows into every table the schema of `base` creates empty but those of `omitir`,
// column `c` of row i (0 to n - 1) holding valor(c, i).
void Escribir_Filas(const TestDatabase &base, const QStringList &omitir, int n,
                    const std::function<QVariant(const ColumnaEsquema &, int)> &valor)
{
    // The schema is read from the file of the database's own engine, so each engine fills the
    // tables its schema creates.
    for (const TablaEsquema &tabla : Tablas_Del_Esquema(TestDatabase::archivoEsquema(base.motor()))) {
        if (tabla.conFilas || omitir.contains(tabla.nombre, Qt::CaseInsensitive))
            continue;
        QStringList nombres;
        for (const ColumnaEsquema &c : tabla.columnas)
            nombres << c.nombre;
        // One statement for all the rows: each statement is a connection and a transaction.
        const QString fila = QStringLiteral("(%1)").arg(QStringList(nombres.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        QVariantList valores;
        for (int i = 0; i < n; ++i)
            for (const ColumnaEsquema &c : tabla.columnas)
                valores << valor(c, i);
        base.ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                          .arg(tabla.nombre, nombres.join(QStringLiteral(", ")), QStringList(n, fila).join(QStringLiteral(", "))),
                      valores);
    }
}

} // namespace

void Llenar_Del_Esquema(const TestDatabase &base, QChar letra, int sinLargo, const Valor_Propio &propio,
                        const QStringList &omitir)
{
    // The test's answer for a column of row 0 or 1 wins; only an empty answer, or no propio at
    // all, falls back to the widest value.
    Escribir_Filas(base, omitir, 2, [&](const ColumnaEsquema &c, int fila) {
        const std::optional<QVariant> suyo = propio ? propio(c, fila) : std::nullopt;
        return suyo ? *suyo : Valor_Mas_Ancho(c, letra, fila, sinLargo);
    });
}

void Agregar_Angostas(const TestDatabase &base, int n, const Valor_Propio &propio, const QStringList &omitir)
{
    Escribir_Filas(base, omitir, n, [&](const ColumnaEsquema &c, int i) {
        // propio is asked with row -1 for every row, so an override is the same value in all n
        // rows; the narrow values are numbered from 1 through i + 1.
        const std::optional<QVariant> suyo = propio ? propio(c, -1) : std::nullopt;
        return suyo ? *suyo : Valor_Angosto(c, i + 1);
    });
}
