/*
 * Converts between texts and values for entry boxes, settings, displays and tickets. Several
 * readers apply different number rules: digits only, leading number, locale-aware, whole number.
 * Others read typed dates and key codes, and the formatters write dates, times and stored values.
 * Peso_Mostrado tries Numero_Digitos first and Valor_Decimal builds on it; Numero_Registro and
 * Numero_Con_Signo share leerNumero; Entero_Ajuste narrows Numero_Ajuste. Texto_Momento and
 * Texto_Dato reuse the date and time writers, and Texto_Hora keeps a per-thread time format that
 * is rebuilt only when the locale changes.
 */
#include "foundation/TextHelpers.h"

#include "platform/Clock.h"
#include "platform/RuntimeError.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>
#include <cmath>
#include <limits>

std::optional<double> Numero_Digitos(QStringView text)
{
    text = text.trimmed();
    const bool negativo = text.startsWith(u'-');
    if (negativo)
        text = text.sliced(1);
    // At most 15 digits: 999999999999999 stays inside qint64 and below 2^53, so the sum cannot
    // overflow and the double is exact. A sign with nothing after it ("-") gives none.
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 valor = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    // " -12 " gives -12.0; "-0" gives negative zero.
    return negativo ? -double(valor) : double(valor);
}

double Valor_Decimal(const QString &text)
{
    // Only the truly empty text gives 0. A text of blanks reaches Peso_Mostrado, finds no digits
    // and throws.
    if (text.isEmpty())
        return 0;
    const std::optional<double> peso = Peso_Mostrado(text);
    if (!peso)
        throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
    return *peso;
}

double Numero_Texto(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    QString number;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        number += text.at(i++);
    // A second point ends the number: "12.5.3" reads 12.5. A sign or point with no digit, as "+"
    // or ".", gives 0.
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A number too long for a double (hundreds of digits) gives 0 through this check rather than
    // infinity.
    return ok && std::isfinite(value) ? value : 0;
}

namespace {

// Only these four ASCII blanks count, narrower than the isSpace that Numero_Texto uses.
bool esBlanco(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The leading number of `texto`: blanks skipped anywhere, an optional sign first, digits and
// one point.
double leerNumero(const QString &texto)
{
    QString numero;
    bool punto = false;
    for (const QChar c : texto) {
        // Blanks are skipped even between digits, so "1 5" reads 15 here, unlike in Numero_Texto.
        if (esBlanco(c))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            numero += c;
        } else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            numero += c;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && numero.isEmpty()) {
            numero += c;
        } else {
            break;
        }
    }
    // "12." is read as "12". A text of only "." or "-" leaves nothing parseable and gives 0.
    if (numero.endsWith(QLatin1Char('.')))
        numero.chop(1);
    bool ok = false;
    const double valor = numero.toDouble(&ok);
    return ok ? valor : 0;
}

} // namespace

double Numero_Registro(const QString &texto)
{
    // The "0" in front gives "" the value 0, gives ".5" the value 0.5, and stops any sign from
    // counting.
    return leerNumero(QLatin1Char('0') + texto);
}

double Numero_Con_Signo(const QString &texto)
{
    return leerNumero(texto);
}

std::optional<qint32> Numero_Clave(const QString &texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok, 10);
    // "+" is refused explicitly. Base 10 refuses "0x10". "99999999999" fits qlonglong but not 32
    // bits, so it gives none.
    if (!ok || t.startsWith(QLatin1Char('+')) || n < std::numeric_limits<qint32>::min()
        || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

double Peso_Tecleado(const QString &texto)
{
    return Numero_Texto(texto);
}

std::optional<double> Peso_Mostrado(const QString &texto)
{
    // Read at every frame of an indicator: the common form skips the rest.
    if (const std::optional<double> digitos = Numero_Digitos(texto))
        return digitos;
    const QStringView t = QStringView(texto).trimmed();
    const QString separador = QLocale().decimalPoint();
    QByteArray numero; // the same number written for the C locale
    numero.reserve(t.size());
    qsizetype i = 0;
    // Numero_Digitos takes no "+", so "+5" reaches this loop and is read here.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        numero += char(t[i++].unicode());
    bool digitos = false;
    bool decimal = false;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            numero += char(c.unicode());
            digitos = true;
            ++i;
        } else if (decimal) {
            return std::nullopt;
        } else if (c == u'.') {
            decimal = true;
            numero += '.';
            ++i;
        } else if (!separador.isEmpty() && t.sliced(i).startsWith(separador)) {
            decimal = true;
            numero += '.';
            i += separador.size();
        } else {
            return std::nullopt;
        }
    }
    if (!digitos)
        return std::nullopt;
    bool ok = false;
    // Every separator is already a point, so the C locale reads the result whatever the user's
    // locale.
    const double valor = QLocale::c().toDouble(QLatin1StringView(numero), &ok);
    return ok && std::isfinite(valor) ? std::optional<double>(valor) : std::nullopt;
}

std::optional<double> Numero_Ajuste(const QString &texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    double valor = QLocale().toDouble(t, &ok);
    // Only when the user's locale refuses the text is it read again with a point as separator.
    if (!ok)
        valor = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(valor) ? std::optional<double>(valor) : std::nullopt;
}

std::optional<qint32> Entero_Ajuste(const QString &texto)
{
    const std::optional<double> n = Numero_Ajuste(texto);
    // "3.0" gives 3; "3.5" fails the trunc test; 3000000000 is outside 32 bits. Each of these
    // others gives none.
    if (!n || std::trunc(*n) != *n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*n);
}

std::optional<qint64> Numero_Ticket(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::array<QString, 3> Dato_Compuesto(QString &first, const QString &second, const QString &mode)
{
    // Any mode other than "D" joins both texts: " a " and " b " give "a-b", and `first` is left as
    // it was.
    if (mode != QLatin1String("D"))
        return {first.trimmed() + QLatin1Char('-') + second.trimmed(), QString(), QString()};

    first = first.trimmed();
    if (first.isEmpty())
        return {QString(), QString(), QString()};
    const qsizetype dash = first.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {first, first, QString()};
    // "12-34" gives {"", "12", "34"}; "12" with no dash gives {"12", "12", ""}.
    return {QString(), first.left(dash), first.mid(dash + 1)};
}

namespace {
bool isLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}
// The key code Backspace arrives with in keyAscii.
constexpr int kBackspace = 8;
} // namespace

int Valida_Tecla(const QString &boxText, int &keyAscii, int mode)
{
    const int c = keyAscii;
    int keep = 0;
    switch (mode) {
    case 0:
        keep = (isLetter(c) || c == kBackspace) ? c : 0;
        break;
    case 1:
        keep = (isDigit(c) || c == kBackspace) ? c : 0;
        break;
    case 2:
        if (isDigit(c) || c == kBackspace)
            keep = c;
        else if (c == '.' || c == ',')
            keep = (boxText.contains(QLatin1Char('.')) || boxText.contains(QLatin1Char(','))) ? 0 : '.';
        break;
    case 3:
        keep = (isLetter(c) || isDigit(c) || c == ' ' || c == kBackspace) ? c : 0;
        break;
    // A mode outside 0 to 3 refuses every key, Backspace included.
    default:
        break;
    }
    // The caller's key is overwritten, so a refused key reaches the box as 0.
    keyAscii = keep;
    return keep;
}

int Codigo_Tecla(const QKeyEvent &tecla)
{
    // Tab and Shift+Tab move the focus on and Delete edits the box, whatever text the platform
    // gives them ("\t", "\x7f"): no key filter may take them for typed characters and refuse
    // them.
    switch (tecla.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const QString typedText = tecla.text();
    // A character outside the basic plane comes as two units: one character all the same,
    // outside Latin-1 as any other that the filters refuse.
    if (typedText.size() == 2 && typedText.at(0).isHighSurrogate() && typedText.at(1).isLowSurrogate())
        return 0x100;
    // An empty text (arrows, modifiers) or one of several characters types nothing here.
    if (typedText.size() != 1)
        return 0;
    const char16_t code = typedText.at(0).unicode();
    // "ñ" gives 241; "€" is beyond Latin-1 and gives 0x100.
    return code <= 0xFF ? int(code) : 0x100;
}

QString Texto_Fecha(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

std::optional<QDate> Fecha_Tecleada(const QString &texto)
{
    static const QRegularExpression conSeparadores(
        QStringLiteral("^([0-9]{1,2})[/.-]([0-9]{1,2})[/.-]([0-9]{2}|[0-9]{4})$"));
    static const QRegularExpression soloCifras(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{2}|[0-9]{4})$"));
    const QString limpio = texto.trimmed();
    QRegularExpressionMatch partes = conSeparadores.match(limpio);
    if (!partes.hasMatch())
        partes = soloCifras.match(limpio);
    if (!partes.hasMatch())
        return std::nullopt;
    int anio = partes.captured(3).toInt();
    if (partes.captured(3).size() == 2) {
        const int actual = Clock::today().year();
        // The two digits take today's century. A year more than 20 years ahead drops a century.
        // When today's year ends in 95, "10" lands 85 years back and moves a century ahead.
        anio += actual - actual % 100;
        if (anio > actual + 20)
            anio -= 100;
        else if (anio <= actual - 80)
            anio += 100;
    }
    // QDate takes year, month, day, so the groups are passed in reverse of their typed order. A
    // day such as 31/02 makes the date invalid.
    const QDate fecha(anio, partes.captured(2).toInt(), partes.captured(1).toInt());
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

QString Texto_Fecha_Ticket(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Texto_Hora(const QTime &time)
{
    // The long form without its time-zone part. A pass writes several times: the format is
    // made once for the locale in use, not at each of them.
    struct Formato {
        QLocale locale;
        QString texto;
        bool hecho = false;
    };
    // One cache per thread, so threads never share the struct.
    thread_local Formato formato;
    const QLocale locale;
    if (!formato.hecho || formato.locale != locale) {
        // Removes each run of "t" letters, with the blanks before it, from the long format.
        static const QRegularExpression zona(QStringLiteral("\\s*t+"));
        formato = {locale, locale.timeFormat(QLocale::LongFormat).remove(zona), true};
    }
    return locale.toString(time, formato.texto);
}

QString Texto_Momento(const QDateTime &moment)
{
    return Texto_Fecha(moment.date()) + QLatin1Char(' ') + Texto_Hora(moment.time());
}

QString Texto_Dato(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen digits, all a double holds: a sum's binary noise falls away, and a weight keeps
        // every digit it was stored with, where a view's own six round 99999999 to 1E+08.
        const double numero = valor.toDouble();
        // Whole values below 1e15 print as integers: 99999999.0 gives "99999999". Others take 15
        // significant digits, so 0.1+0.2 gives "0.3".
        QString texto = std::abs(numero) < 1e15 && numero == std::trunc(numero) ? QString::number(qint64(numero))
                                                                                : QString::number(numero, 'g', 15);
        return texto.replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    case QMetaType::QDate:
        // As the ticket prints it: a reprint carries the texts the browser shows.
        return Texto_Fecha_Ticket(valor.toDate());
    case QMetaType::QTime:
        return Texto_Hora(valor.toTime());
    default:
        return valor.toString();
    }
}
