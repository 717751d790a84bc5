#include "foundation/Filtros.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "platform/Recordset.h"
#include "platform/TextoSql.h"
#include "platform/Textos.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace {

// The character that separates day, month and year in the user's short date form.
QChar separadorFecha()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return QLatin1Char('/');
}

// A LIKE pattern in which only "*" is a wildcard: the SQL wildcards and the escape
// character the user types stand for themselves.
QString patronLike(const QString &dato)
{
    QString patron;
    patron.reserve(dato.size() + 4);
    for (const QChar c : dato) {
        if (c == QLatin1Char('*')) {
            patron += QLatin1Char('%');
            continue;
        }
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            patron += QLatin1Char('\\');
        patron += c;
    }
    return patron.isEmpty() ? QStringLiteral("%") : patron;
}

// The first and the last start of the Spanish key of the texts whose capitals start with those
// of `literal`: both its Orden_Espaniol_Comun, but where the literal starts with a letter that
// one engine's upper() leaves small and another turns into a capital (à, ç): that letter capital
// and then small, each followed by the key of the rest. The keys between those two are those of
// texts that start with a letter with a mark of Latin-1 (Â, Ö, â), so the range stays narrow;
// without it no range of the key would serve the pattern, and every row would be read.
std::pair<QString, QString> extremosOrden(const QString &literal)
{
    const QString comun = Orden_Espaniol_Comun(literal);
    if (!comun.isEmpty() || Mayusculas_Comunes(literal.left(1)).isEmpty())
        return {comun, comun};
    const QChar letra = literal.front();
    const QString resto = Orden_Espaniol_Comun(literal.mid(1));
    return {letra.toUpper() + resto, letra.toLower() + resto};
}

// The capitals of `campo` that a pattern is compared with. On an engine, the start of them that
// the column's index holds (Clave_Filtro_SQL) where it is the whole: where the text's start that
// the index holds too (of kCaracteresClave characters) has at most a third of them, for upper()
// may turn one character into three (ß into SS). Rows walked through the index are then compared
// without being read; only a longer text is read for its capitals whole. With Motor::Ninguno, the
// capitals of every row read.
QString capitalesComparadas(const QString &campo, Motor motor)
{
    const QString todas = Mayusculas_SQL(campo);
    if (motor == Motor::Ninguno)
        return todas;
    // SQLite's index holds the text's start, PostgreSQL's the text itself where it is short (and
    // where it is not, the row is read either way): each measures what it holds.
    const QString largo = motor == Motor::PostgreSQL ? QStringLiteral("length(%1)").arg(campo)
                                                     : QStringLiteral("length(substr(%1, 1, %2))").arg(campo).arg(kCaracteresClave);
    return QStringLiteral("(CASE WHEN %1 <= %2 THEN %3 ELSE %4 END)")
        .arg(largo, QString::number(kCaracteresClave / 3), Clave_Filtro_SQL(campo, motor), todas);
}

} // namespace

Condicion Filtro_Texto(const QString &campo, const QString &dato, Motor motor)
{
    // The pattern's capitals in a subquery of their own, which the engine works out once a
    // statement rather than again for every row it compares.
    const QString like = QStringLiteral("%1 LIKE (SELECT %2) ESCAPE '\\'")
                             .arg(capitalesComparadas(campo, motor), Mayusculas_SQL(QStringLiteral("?")));
    Condicion c;
    c.columna = campo;
    c.texto = QStringLiteral(" = ") + dato;
    const QString literal = dato.section(QLatin1Char('*'), 0, 0);
    const QString capitales = motor == Motor::Ninguno ? QString() : Mayusculas_Comunes(literal);
    if (capitales.isEmpty()) {
        c.sql = QLatin1Char('(') + like + QLatin1Char(')');
        c.valores = {patronLike(dato)};
        c.patron = true;
        return c;
    }
    // The rows whose capitals start with the literal part are a range of the column's index:
    // of its Spanish key first, in whose order the list is read, then of its capitals. The index
    // holds the keys' first kCaracteresClave characters: a longer start is a range of its own
    // first characters.
    QStringList partes;
    // The keys from `primero` to the last one that starts with `ultimo`.
    const auto rango = [&](const QString &clave, const QString &primero, const QString &ultimo) {
        if (primero.isEmpty())
            return;
        const QString desde = Cortar_Texto(primero, kCaracteresClave);
        QString siguiente = Cortar_Texto(ultimo, kCaracteresClave);
        siguiente.back() = QChar(siguiente.back().unicode() + 1);
        partes << QStringLiteral("%1 >= ? AND %1 < ?").arg(clave);
        c.valores << desde << siguiente;
    };
    const auto [primero, ultimo] = extremosOrden(literal);
    rango(Inicio_Orden_Espaniol_SQL(campo, motor), primero, ultimo);
    rango(Clave_Filtro_SQL(campo, motor), capitales, capitales);
    // The pattern decides among them unless it is that literal part, whole in the range, and
    // one "*" after it.
    if (capitales.size() != literal.size() || capitales.size() > kCaracteresClave
        || dato.size() != literal.size() + 1) {
        partes << like;
        c.valores << patronLike(dato);
        c.patron = true;
    }
    c.sql = QLatin1Char('(') + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    return c;
}

Condicion Filtro_Numero(const QString &campo, QString &desde, QString &hasta)
{
    if (hasta.isEmpty())
        hasta = desde;
    const double valorDesde = Numero_Texto(desde);
    const double valorHasta = Numero_Texto(hasta);
    if (valorDesde == 0)
        desde = QStringLiteral("0");
    if (valorHasta == 0)
        hasta = QStringLiteral("0");

    // The casts keep a fractional bound from being rounded to the column's whole-number type.
    Condicion c;
    c.columna = campo;
    c.sql = QStringLiteral("(%1 BETWEEN CAST(? AS DOUBLE PRECISION) AND CAST(? AS DOUBLE PRECISION))").arg(campo);
    c.valores = {valorDesde, valorHasta};
    c.texto = QStringLiteral(" entre ") + desde + QStringLiteral(" y ") + hasta;
    return c;
}

Condicion Filtro_Fechas(const QString &campo, const QDate &desde, const QDate &hasta)
{
    Condicion c;
    c.columna = campo;
    c.sql = QStringLiteral("(%1 BETWEEN ? AND ?)").arg(campo);
    c.valores = {desde, hasta};
    const QString textoDesde = Formato_Fecha(desde, Fecha_Frm);
    if (desde == hasta)
        c.texto = QStringLiteral(" = ") + textoDesde;
    else
        c.texto = QStringLiteral(" entre ") + textoDesde + QStringLiteral(" y ") + Formato_Fecha(hasta, Fecha_Frm);
    return c;
}

Condicion Filtro_Igual_Numero(const QString &campo, double numero)
{
    Condicion c;
    c.columna = campo;
    if (numero == std::floor(numero) && std::fabs(numero) < 9e15) {
        c.sql = QStringLiteral("(%1 = ?)").arg(campo);
        c.valores = {qlonglong(numero)};
    } else {
        c.sql = QStringLiteral("(%1 = CAST(? AS DOUBLE PRECISION))").arg(campo);
        c.valores = {numero};
    }
    return c;
}

bool Criterio::matches(const QVariant &valor) const
{
    if (vacio() || valor.isNull() || !valor.isValid())
        return false;
    if (tipo == Numero) {
        bool ok = false;
        const double v = valor.toDouble(&ok);
        return ok && v == numero;
    }
    return valor.toString().contains(texto, Qt::CaseInsensitive);
}

Criterio Criterio_Busqueda(const QString &campo, int tipo, const QString &dato)
{
    Criterio c;
    c.campo = campo;
    c.tipo = tipo == Criterio::Numero ? Criterio::Numero : Criterio::Texto;
    if (c.tipo == Criterio::Numero)
        c.numero = Numero_Texto(dato);
    else
        c.texto = dato;
    return c;
}

Condicion Condicion_Busqueda(const Criterio &criterio, bool texto, Motor motor)
{
    if (criterio.vacio())
        return {};
    const QString columna = Identificador(criterio.campo);
    if (criterio.tipo == Criterio::Numero)
        return Filtro_Igual_Numero(columna, criterio.numero);
    const QString valor =
        texto ? Mayusculas_SQL_Para(columna, criterio.texto) : QStringLiteral("CAST(%1 AS TEXT)").arg(columna);
    const QString buscado = texto ? Mayusculas_SQL(QStringLiteral("?")) : QStringLiteral("?");
    Condicion c;
    c.columna = columna;
    c.sql = motor == Motor::PostgreSQL ? QStringLiteral("(strpos(%1, %2) > 0)").arg(valor, buscado)
                                       : QStringLiteral("(instr(%1, %2) > 0)").arg(valor, buscado);
    // A null text would be bound as Null, which no row contains.
    c.valores = {criterio.texto.isNull() ? QString(QLatin1String("")) : criterio.texto};
    return c;
}

bool Buscar_Registro(Recordset &registros, const Criterio &criterio)
{
    if (criterio.vacio())
        return false;
    if (registros.RecordCount() == 0)
        return false;
    for (registros.MoveFirst(); !registros.Eof(); registros.MoveNext()) {
        if (criterio.matches(registros.Fields(criterio.campo)))
            return true;
    }
    return false;
}

QString Formato_Fecha(const QDate &fecha, const QString &formato)
{
    const QLocale locale;
    // One run of "d" or "m": the number, two digits wide from "dd"/"mm", else the name.
    const auto parte = [](qsizetype run, int number, const QString &shortName, const QString &longName) {
        if (run >= 4)
            return longName;
        if (run == 3)
            return shortName;
        return QStringLiteral("%1").arg(number, int(run), 10, QLatin1Char('0'));
    };
    QString out;
    qsizetype i = 0;
    while (i < formato.size()) {
        const QChar c = formato.at(i).toLower();
        qsizetype run = 1;
        while (i + run < formato.size() && formato.at(i + run).toLower() == c)
            ++run;
        if (c == QLatin1Char('d')) {
            run = qMin<qsizetype>(run, 4);
            out += parte(run, fecha.day(), locale.dayName(fecha.dayOfWeek(), QLocale::ShortFormat),
                         locale.dayName(fecha.dayOfWeek(), QLocale::LongFormat));
        } else if (c == QLatin1Char('m')) {
            run = qMin<qsizetype>(run, 4);
            out += parte(run, fecha.month(), locale.monthName(fecha.month(), QLocale::ShortFormat),
                         locale.monthName(fecha.month(), QLocale::LongFormat));
        } else if (c == QLatin1Char('y') && run >= 4) {
            run = 4;
            out += QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('y') && run >= 2) {
            run = 2;
            out += QStringLiteral("%1").arg(fecha.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('/')) {
            run = 1;
            out += separadorFecha();
        } else {
            run = 1;
            out += formato.at(i);
        }
        i += run;
    }
    return out;
}
