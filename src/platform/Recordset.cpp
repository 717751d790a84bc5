/*
 * Loads the rows of a query into memory and moves a current position over them. When opened
 * forward only, it instead keeps a live cursor that holds one row at a time. Opening records the
 * columns, their types (from the engine or from the table's declared types) and where each column
 * sits in the driver's row. It reuses a Forma cached in the connection's slot for the same text.
 * Field writes go into an edit buffer with per-column marks. Update then sends an INSERT or an
 * ID-keyed UPDATE with RETURNING *, and reads the returned row back into the held row. Deleted
 * rows stay in the list, marked borrada, and every move steps over them.
 */
#include "platform/Recordset.h"
#include "platform/YesNo.h"

#include "platform/Conexion.h"
#include "platform/RuntimeError.h"
#include "platform/TipoValor.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>
#include <limits>

namespace {

// Every failure leaves through a RuntimeError that carries this text and number.
[[noreturn]] void fallar(const QString &texto, int numero)
{
    throw RuntimeError(texto, numero);
}

// PostgreSQL type numbers of the whole-number types.
constexpr int kInt8 = 20;
constexpr int kInt2 = 21;

// The statement's own text, its parentheses' contents and quoted texts blanked: what is left
// are its clauses, not those of the subqueries it holds.
QString fueraDeParentesis(const QString &sql)
{
    // Works on a copy of the same length as sql, so an offset in the result points at the same
    // place in the statement.
    QString fuera = sql;
    int nivel = 0;
    QChar comilla;
    for (QChar &c : fuera) {
        // Inside quotes every character, the closing quote included, becomes a blank. A doubled
        // quote just closes and reopens, which gives the same result.
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
            c = u' ';
        } else if (c == u'\'' || c == u'"') {
            comilla = c;
            c = u' ';
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (nivel > 0) {
            c = u' ';
        }
    }
    return fuera;
}

QString tablaDeConsulta(const QString &sql)
{
    // Matches a SELECT whose FROM names one plain or double-quoted identifier followed by a blank,
    // a semicolon or the end. "SELECT * FROM a, b" fails because a comma follows the name, so
    // comma joins give no table.
    static const QRegularExpression desde(
        QStringLiteral(R"(^\s*SELECT\s.+?\sFROM\s+("?)([A-Za-z_][A-Za-z0-9_]*)\1(?:\s|;|$))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression variasTablas(QStringLiteral(R"(\b(JOIN|UNION|GROUP\s+BY|DISTINCT|INTERSECT|EXCEPT)\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // A subquery in the conditions (the keys of the rows to read) leaves the rows one table's.
    const QRegularExpressionMatch m = desde.match(sql);
    // The table name is taken from the full text, but the multi-table keywords are searched for
    // only outside parentheses and quotes.
    if (!m.hasMatch() || variasTablas.match(fueraDeParentesis(sql)).hasMatch())
        return {};
    // Capture 2 is the name without its quotes.
    return m.captured(2);
}

// A number read from text with the point as decimal separator, as the engines write them.
std::optional<double> numeroDeTexto(const QString &texto)
{
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// The number written in `texto` from `desde` with `cifras` digits, or -1.
int cifrasEn(QStringView texto, qsizetype desde, qsizetype cifras)
{
    int n = 0;
    // The caller checks the length beforehand; this reads only the given range. Any non-digit, a
    // sign included, gives -1, which the QDate or QTime built from it rejects.
    for (qsizetype i = desde; i < desde + cifras; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Dates and times as the engines write them ("2024-01-31", "09:30:00") are read straight: the
// general parsers took a tenth of reading a long list. Anything else goes to them.
QDate fechaIso(QStringView texto)
{
    // "2024-01-31" gives year 2024, month 1, day 31. A year of 0000 or any bad digit falls through
    // to the general parser.
    if (texto.size() == 10 && texto[4] == u'-' && texto[7] == u'-') {
        const int anio = cifrasEn(texto, 0, 4);
        const QDate d(anio, cifrasEn(texto, 5, 2), cifrasEn(texto, 8, 2));
        if (anio > 0 && d.isValid())
            return d;
    }
    return QDate::fromString(texto, Qt::ISODate);
}

QTime horaIso(QStringView texto)
{
    // Only the eight-character hh:mm:ss form is read here. "09:30:00.5" goes to the ISO parsers,
    // tried first with milliseconds and then without.
    if (texto.size() == 8 && texto[2] == u':' && texto[5] == u':') {
        const QTime t(cifrasEn(texto, 0, 2), cifrasEn(texto, 3, 2), cifrasEn(texto, 6, 2));
        if (t.isValid())
            return t;
    }
    QTime t = QTime::fromString(texto, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(texto, Qt::ISODate);
    return t;
}

// The record of a query whose rows came straight from the engine: its columns' names.
QSqlRecord registroDe(const QStringList &columnas)
{
    // Fields carry only names, which is all that campos_ and origenesEn take from this record.
    QSqlRecord registro;
    for (const QString &columna : columnas)
        registro.append(QSqlField(columna));
    return registro;
}

// Lets go of a statement the connection keeps prepared once its rows are read, so that on
// SQLite it holds no lock on the file.
struct Terminar {
    QSqlQuery &q;
    // finish() runs when the guard leaves scope, including when reading the rows throws.
    ~Terminar() { q.finish(); }
};

// Qt binds a null QString as Null: an empty text must reach a text column as the empty text.
QString textoNoNulo(const QString &texto)
{
    return texto.isNull() ? QString(QLatin1String("")) : texto;
}

} // namespace

// An empty result means the rows can't be written back, as exigirTabla fails on an empty table
// name.
QString Tabla_De_Consulta(const QString &sql)
{
    return tablaDeConsulta(sql);
}

// Cuts the last top-level ORDER BY so the text can be wrapped in a count. Anything it can't cut
// cleanly is returned unchanged.
QString Sin_Orden_Final(const QString &sql)
{
    static const QRegularExpression orden(QStringLiteral(R"(\bORDER\s+BY\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cambiaCuenta(QStringLiteral(R"(\b(LIMIT|OFFSET|FETCH|FOR)\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    qsizetype ultimo = -1;
    int nivel = 0;
    QChar comilla;
    // Same scan as fueraDeParentesis, but on the original text, so the cut keeps its quotes and
    // subqueries intact.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
        } else if (c == u'\'' || c == u'"') {
            comilla = c;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (nivel == 0 && (c == u'O' || c == u'o')
                   && orden.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                          .hasMatch()) {
            ultimo = i;
        }
    }
    // With unbalanced parentheses or an open quote, the depth seen at each point may be wrong, so
    // nothing is cut.
    if (ultimo < 0 || nivel != 0 || !comilla.isNull())
        return sql;
    // A value bound in the order would be left without its place.
    const QStringView terminos = QStringView(sql).mid(ultimo);
    // LIMIT, OFFSET, FETCH or FOR after the order change which rows there are, so the order stays.
    // "SELECT * FROM t ORDER BY n LIMIT 5" is returned whole.
    if (terminos.contains(u'?') || cambiaCuenta.match(terminos).hasMatch())
        return sql;
    // "SELECT * FROM t ORDER BY n" becomes "SELECT * FROM t ".
    return sql.left(ultimo);
}

void Recordset::exigirAbierto() const
{
    // motivoCierre_ holds why the last open failed, if it did, so the error can say why the
    // recordset is closed.
    if (!abierto_)
        FallarCerrado(motivoCierre_);
}

void Recordset::exigirFilaActual() const
{
    exigirAbierto();
    // A row being added counts as current even though it isn't in filas_ yet.
    if (modo_ == Agregando)
        return;
    // pos_ is -1 before the first row (BOF) and filas_.size() past the last (EOF), the two bounds
    // moverA clamps it to.
    if (pos_ < 0 || pos_ >= filas_.size() || filas_[pos_].borrada)
        fallar(QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada "
                              "requiere un registro actual."),
               ErrorDatos::SinRegistroActual);
}

void Recordset::Open(const QString &sql, const Conexion &conexion, const QVariantList &valores)
{
    abrirCon([&] { abrir(sql, conexion, valores); });
}

void Recordset::OpenForwardOnly(const QString &sql, const Conexion &conexion, const QVariantList &valores)
{
    abrirCon([&] { abrirAvance(sql, conexion, valores); });
}

void Recordset::abrirCon(const std::function<void()> &apertura)
{
    // Reopening closes first, so no rows, cursor or edit of the earlier query survive.
    if (abierto_)
        Close();
    motivoCierre_.clear();
    try {
        apertura();
    } catch (const std::exception &e) {
        // The cause is kept and the exception rethrown. abierto_ is still false, so later calls
        // fail with that cause.
        motivoCierre_ = Causa_Fallo(e);
        throw;
    }
}

void Recordset::abrir(const QString &sql, const Conexion &conexion, const QVariantList &valores)
{
    // On SQLite the rows come straight from the engine: Qt's driver builds a record of every
    // column at every run, which cost a wide table's look-up more than reading its row.
    QStringList columnas;
    QList<QVariantList> leidas;
    // When Leer_Filas reports that it read the rows itself, it has filled columnas and leidas.
    // Otherwise the query runs through QSqlQuery below.
    if (conexion.Leer_Filas(sql, valores, columnas, leidas)) {
        // conexion.Anexo(sql) is the connection's slot for this text, where the shape found on the
        // first run is kept for later opens.
        abrirConsulta([&columnas] { return registroDe(columnas); }, sql, conexion, conexion.Anexo(sql));
        filas_.reserve(leidas.size());
        for (const QVariantList &valores : std::as_const(leidas)) {
            Fila fila;
            // Rows from Leer_Filas are read by position through the same leerFila as a QSqlQuery,
            // with their raw values kept for later writes.
            leerFila(valores, fila, origenes_);
            filas_ << fila;
        }
        abierto_ = true;
        return;
    }
    QSqlQuery &q = conexion.Consultar(sql, valores);
    const Terminar fin{q};
    // A statement that returns no rows leaves the recordset closed without an error.
    if (!q.isSelect())
        return;
    // The record is built only when no shape is cached, which is why it is passed as a lambda.
    abrirConsulta([&q] { return q.record(); }, sql, conexion, conexion.Anexo(sql));
    while (q.next()) {
        Fila fila;
        leerFila(q, fila, origenes_);
        filas_ << fila;
    }
    abierto_ = true;
}

void Recordset::abrirAvance(const QString &sql, const Conexion &conexion, const QVariantList &valores)
{
    // A forward-only list can't count its rows as it goes. RecordCount returns this count instead,
    // taken by a separate query over the same text and values.
    int filas = 0;
    {
        // Gone before the list's query runs: PostgreSQL streams that one, and a statement on
        // the connection meanwhile (such as freeing this one) would lose its rows.
        QSqlQuery &cuenta =
            conexion.Consultar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS filas").arg(Sin_Orden_Final(sql)), valores);
        const Terminar fin{cuenta};
        filas = cuenta.next() ? cuenta.value(0).toInt() : 0;
    }

    // Owned through cursor_ and kept open between calls. setForwardOnly has to come before the
    // query runs.
    auto q = std::make_shared<QSqlQuery>(conexion.db());
    q->setForwardOnly(true);
    Consultar(*q, sql, valores);
    if (!q->isSelect())
        return;
    // With nullptr the shape of a forward-only list is not cached, so indices_ stays empty until
    // FieldIndex fills it.
    abrirConsulta([&q] { return q->record(); }, sql, conexion, nullptr);
    cursor_ = q;
    cuenta_ = filas;
    abierto_ = true;
    // The first row is read at once, so Eof already holds for an empty list.
    leerSiguiente();
}

// What both openings take from the query: fields, their types, where they are in its rows.
void Recordset::abrirConsulta(const std::function<QSqlRecord()> &leerRegistro, const QString &sql,
                              const Conexion &conexion, std::any *anexo)
{
    // The connection's session is kept for the writes that run after Open returns.
    sesion_ = conexion.sesion();
    motor_ = conexion.motor();
    sql_ = sql;
    using FormaConocida = std::shared_ptr<const Forma>;
    // A cached shape replaces all the per-column work: fields, types, lengths and positions are
    // copied from it, and the record is never built.
    if (const FormaConocida *conocida = anexo ? std::any_cast<FormaConocida>(anexo) : nullptr) {
        forma_ = *conocida;
        tabla_ = forma_->tabla;
        campos_ = forma_->campos;
        indices_ = forma_->indices;
        tipos_ = forma_->tipos;
        largos_ = forma_->largos;
        origenes_ = forma_->origenes;
    } else {
        forma_.reset();
        tabla_ = tablaDeConsulta(sql);
        const QSqlRecord registro = leerRegistro();
        campos_.clear();
        indices_.clear();
        for (int i = 0; i < registro.count(); ++i)
            campos_ << registro.fieldName(i);
        cargarTipos(registro, conexion);
        origenes_ = origenesEn(registro);
        // Only a shape that can be stored gets its name index filled up front. It is then shared
        // by later opens of the same text, along with its altas.
        if (anexo) {
            llenarIndices();
            forma_ = std::make_shared<const Forma>(Forma{tabla_, campos_, tipos_, largos_, origenes_, indices_, {}});
            *anexo = forma_;
        }
    }
    // pos_ 0 makes the first row current when there are rows. With none, both Bof and Eof hold.
    filas_.clear();
    pos_ = 0;
    modo_ = SinEdicion;
}

// The next row of a list read forward only becomes the only row held, refilled in place;
// none past the last. Such a row is never written, so the driver's values are not kept.
void Recordset::leerSiguiente()
{
    pos_ = 0;
    // The wait is set up on the cursor's driver before next(), so Comprobar can report what
    // happened during that call.
    const Espera_Servidor espera(cursor_->driver());
    if (!cursor_->next()) {
        // With no row held, Eof holds, because pos_ 0 is not below an empty list's size.
        filas_.clear();
        cursor_->finish();
        // A list whose server stopped answering is not one that ended.
        espera.Comprobar();
        return;
    }
    // The single held row is reused, so after the first read only its values are overwritten.
    if (filas_.size() != 1)
        filas_ = {Fila{}};
    // With conCrudo false no raw values are kept, so Leidos fails on such a row.
    leerFila(*cursor_, filas_.first(), origenes_, false);
}

void Recordset::exigirRecorrible() const
{
    // cursor_ is set only for a forward-only list. Backward moves, positions and writes (through
    // exigirTabla) all check here.
    if (cursor_)
        fallar(QStringLiteral("El conjunto de registros solo se lee hacia adelante: no vuelve atrás ni escribe."),
               ErrorDatos::ArgumentoInvalido);
}

QList<int> Recordset::origenesEn(const QSqlRecord &registro) const
{
    QList<int> origenes;
    origenes.reserve(campos_.size());
    for (const QString &campo : campos_)
        origenes << registro.indexOf(campo);
    return origenes;
}

QList<int> Recordset::origenesDe(const std::function<QSqlRecord()> &registro, const QString &sql) const
{
    // Kept with the fields they were found for: recordsets of other fields may run the same text.
    struct Origenes {
        QStringList campos;
        QList<int> origenes;
    };
    using Conocidos = std::shared_ptr<const Origenes>;
    // The slot is the session's slot for the INSERT or UPDATE text, not the one holding the
    // SELECT's shape.
    std::any *anexo = sesion_.Anexo(sql);
    // A cached list is used only when it was found for the same field names in the same order.
    if (const Conocidos *conocidos = anexo ? std::any_cast<Conocidos>(anexo) : nullptr;
        conocidos && (*conocidos)->campos == campos_)
        return (*conocidos)->origenes;
    QList<int> origenes = origenesEn(registro());
    if (anexo)
        *anexo = std::make_shared<const Origenes>(Origenes{campos_, origenes});
    return origenes;
}

// Reading the row's values by position: building the query's record for every row of a long
// list cost more than the rest of reading it.
template <typename Origen>
void Recordset::leerFila(const Origen &q, Fila &fila, const QList<int> &origenes, bool conCrudo) const
{
    if (conCrudo)
        fila.crudo.resize(campos_.size());
    fila.valores.resize(campos_.size());
    for (int i = 0; i < campos_.size(); ++i) {
        // value(i, -1) also covers an origenes list shorter than campos_.
        const int origen = origenes.value(i, -1);
        if (origen < 0)
            continue; // a computed column of the query keeps what it held
        const QVariant crudo = q.value(origen);
        if (conCrudo)
            fila.crudo[i] = crudo;
        // Each raw value is turned into the column's type, so a SQLite text "2024-01-31" in a
        // Fecha column reads as a QDate.
        fila.valores[i] = convertirLeido(crudo, tipos_[i]);
    }
}

void Recordset::cargarTipos(const QSqlRecord &registro, const Conexion &conexion)
{
    // Every column starts as Otro with no length, and a column no rule below recognises keeps
    // that.
    tipos_ = QList<Tipo>(campos_.size(), Tipo::Otro);
    largos_ = QList<int>(campos_.size(), -1);
    if (motor_ == Motor::PostgreSQL) {
        for (int i = 0; i < registro.count(); ++i) {
            const QSqlField f = registro.field(i);
            // The driver's metatype gives the kind. The PostgreSQL type number then tells int2
            // from other Int columns, and int8 from other LongLong ones.
            switch (f.metaType().id()) {
            case QMetaType::Bool:
                tipos_[i] = Tipo::Logico;
                break;
            case QMetaType::Int:
                tipos_[i] = f.typeID() == kInt2 ? Tipo::Entero16 : Tipo::Entero32;
                break;
            case QMetaType::LongLong:
                tipos_[i] = f.typeID() == kInt8 ? Tipo::Entero64 : Tipo::Entero32;
                break;
            case QMetaType::Double:
                tipos_[i] = Tipo::Real;
                break;
            case QMetaType::QDate:
                tipos_[i] = Tipo::Fecha;
                break;
            case QMetaType::QTime:
                tipos_[i] = Tipo::Hora;
                break;
            case QMetaType::QDateTime:
                tipos_[i] = Tipo::FechaHora;
                break;
            case QMetaType::QString:
                tipos_[i] = Tipo::Texto;
                // A positive length from the driver is kept; otherwise the length stays -1.
                largos_[i] = f.length() > 0 ? f.length() : -1;
                break;
            default:
                break;
            }
        }
        return;
    }
    // SQLite keeps the declared type only in the table's definition.
    if (tabla_.isEmpty())
        return;
    const QHash<QString, QString> declarados = conexion.TiposDeclarados(tabla_);
    for (int i = 0; i < campos_.size(); ++i) {
        // Declared types are looked up by the upper-cased column name.
        const QString t = declarados.value(campos_[i].toUpper());
        Tipo tipo = Tipo::Otro;
        // The tests run in order and the first match decides. "BIGINT" hits BIGINT before the
        // general INT, and DATETIME is FechaHora before the exact DATE test is reached.
        if (t.contains(QLatin1String("BOOL")))
            tipo = Tipo::Logico;
        else if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
            tipo = Tipo::FechaHora;
        else if (t == QLatin1String("DATE"))
            tipo = Tipo::Fecha;
        else if (t == QLatin1String("TIME"))
            tipo = Tipo::Hora;
        else if (t.contains(QLatin1String("SMALLINT")))
            tipo = Tipo::Entero16;
        else if (t.contains(QLatin1String("BIGINT")))
            tipo = Tipo::Entero64;
        else if (t.contains(QLatin1String("INT")))
            tipo = campos_[i].compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ? Tipo::Entero64 : Tipo::Entero32;
        else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
            tipo = Tipo::Texto;
        else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
                 || t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
            tipo = Tipo::Real;
        tipos_[i] = tipo;
    }
}

QVariant Recordset::convertirLeido(const QVariant &crudo, Tipo tipo) const
{
    // A null stays null whatever the column's type.
    if (crudo.isNull())
        return crudo;
    switch (tipo) {
    case Tipo::Logico:
        if (crudo.typeId() == QMetaType::Bool)
            return crudo;
        // A number reads as true when it is non-zero, so 1 and -1 both give true.
        if (Es_Numero(crudo))
            return crudo.toDouble() != 0;
        if (crudo.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (crudo.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        break;
    case Tipo::Fecha:
        if (crudo.typeId() == QMetaType::QString) {
            // Only the first ten characters are tried, so a text such as "2024-01-31 09:30:00"
            // still gives its date.
            const QDate d = fechaIso(QStringView(crudo.toString()).left(10));
            if (d.isValid())
                return d;
        }
        break;
    case Tipo::Hora:
        if (crudo.typeId() == QMetaType::QString) {
            const QTime t = horaIso(crudo.toString());
            if (t.isValid())
                return t;
        }
        break;
    case Tipo::FechaHora:
        if (crudo.typeId() == QMetaType::QString) {
            const QDateTime dt = QDateTime::fromString(crudo.toString(), Qt::ISODateWithMs);
            if (dt.isValid())
                return dt;
        }
        break;
    case Tipo::Entero16:
    case Tipo::Entero32:
        // A double is left as it is, not truncated. Whole numbers outside int's range come back as
        // qlonglong instead of wrapping.
        if (Es_Numero(crudo) && crudo.typeId() != QMetaType::Double) {
            const qlonglong n = crudo.toLongLong();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return int(n);
            return n;
        }
        break;
    case Tipo::Entero64:
        if (Es_Numero(crudo) && crudo.typeId() != QMetaType::Double)
            return crudo.toLongLong();
        break;
    case Tipo::Real:
        if (Es_Numero(crudo))
            return crudo.toDouble();
        break;
    case Tipo::Texto:
        if (crudo.typeId() != QMetaType::QString)
            return crudo.toString();
        break;
    case Tipo::Otro:
        break;
    }
    // A value that no case converted is returned as read, so a text that doesn't parse as a date
    // stays a string rather than failing.
    return crudo;
}

QVariant Recordset::convertirParaEscribir(const QVariant &valor, Tipo tipo, const QString &campo) const
{
    // fallar throws, so this lambda never returns. Its return type only lets each case write
    // return noCoincide().
    auto noCoincide = [&]() -> QVariant {
        fallar(QStringLiteral("El valor \"%1\" no corresponde al tipo del campo %2").arg(valor.toString(), campo),
               ErrorDatos::TipoIncorrecto);
    };
    // Both null and invalid variants are written as NULL.
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    const bool esTexto = valor.typeId() == QMetaType::QString;
    switch (tipo) {
    case Tipo::Texto:
        if (valor.typeId() == QMetaType::Bool)
            return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (valor.typeId() == QMetaType::QDate)
            return valor.toDate().toString(Qt::ISODate);
        return textoNoNulo(valor.toString());
    case Tipo::Entero16:
    case Tipo::Entero32:
    case Tipo::Entero64:
    case Tipo::Real: {
        double d = 0;
        if (valor.typeId() == QMetaType::Bool) {
            // True counts as -1 and false as 0, so a true written to a number column stores -1.
            d = valor.toBool() ? -1 : 0;
        } else if (Es_Numero(valor)) {
            // A whole number going into a 64-bit column skips the double, which can't hold every
            // 64-bit value exactly.
            if (tipo == Tipo::Entero64 && valor.typeId() != QMetaType::Double && valor.typeId() != QMetaType::Float)
                return valor.toLongLong();
            d = valor.toDouble();
        } else if (esTexto) {
            // Blank text in a number column is written as NULL.
            if (valor.toString().trimmed().isEmpty())
                return QVariant();
            const auto n = numeroDeTexto(valor.toString());
            if (!n)
                return noCoincide();
            d = *n;
        } else {
            return noCoincide();
        }
        if (tipo == Tipo::Real)
            return d;
        // nearbyint rounds in the current mode, which by default goes to even: 2.5 gives 2 and 3.5
        // gives 4.
        const double redondeado = std::nearbyint(d);
        const double limite = tipo == Tipo::Entero16 ? 32767.0 : tipo == Tipo::Entero32 ? 2147483647.0 : 9.2e18;
        // For Entero16, 32767.4 rounds to 32767 and passes, while 32767.6 rounds to 32768 and
        // fails. The lower bound is one further, so -32768 passes.
        if (!std::isfinite(redondeado) || redondeado > limite || redondeado < -limite - 1)
            fallar(QStringLiteral("Desbordamiento en el campo %1").arg(campo), ErrorDatos::Desbordamiento);
        return qlonglong(redondeado);
    }
    case Tipo::Logico:
        if (valor.typeId() == QMetaType::Bool)
            return valor;
        if (Es_Numero(valor))
            return valor.toDouble() != 0;
        if (esTexto) {
            const QString t = valor.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            // Texto_SiNo decides which words mean yes or no. A text it doesn't recognise fails
            // below.
            if (const auto yes = Texto_SiNo(t))
                return *yes;
        }
        return noCoincide();
    case Tipo::Fecha:
        if (valor.typeId() == QMetaType::QDate)
            return valor;
        if (valor.typeId() == QMetaType::QDateTime)
            return valor.toDateTime().date();
        if (esTexto) {
            const QString t = valor.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            // ISO is tried on the first ten characters, then day first: "31/01/2024" gives 31
            // January 2024.
            QDate d = QDate::fromString(t.left(10), Qt::ISODate);
            if (!d.isValid())
                d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            if (d.isValid())
                return d;
        }
        return noCoincide();
    case Tipo::Hora:
        if (valor.typeId() == QMetaType::QTime)
            return valor;
        if (valor.typeId() == QMetaType::QDateTime)
            return valor.toDateTime().time();
        if (esTexto) {
            const QString t = valor.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            QTime h = QTime::fromString(t, Qt::ISODateWithMs);
            if (!h.isValid())
                h = QTime::fromString(t, Qt::ISODate);
            if (h.isValid())
                return h;
        }
        return noCoincide();
    case Tipo::FechaHora:
        if (valor.typeId() == QMetaType::QDateTime)
            return valor;
        // A date becomes the start of that day in local time.
        if (valor.typeId() == QMetaType::QDate)
            return valor.toDate().startOfDay();
        if (esTexto && valor.toString().trimmed().isEmpty())
            return QVariant();
        if (esTexto) {
            const QDateTime dt = QDateTime::fromString(valor.toString().trimmed(), Qt::ISODateWithMs);
            if (dt.isValid())
                return dt;
        }
        return noCoincide();
    case Tipo::Otro:
        if (esTexto)
            return textoNoNulo(valor.toString());
        break;
    }
    // An Otro column gets any non-text value unchanged.
    return valor;
}

void Recordset::Close()
{
    // Closing a recordset that is already closed fails, like any other call on it.
    exigirAbierto();
    abierto_ = false;
    // Resetting cursor_ gives up this recordset's hold on the forward-only query.
    cursor_.reset();
    cuenta_ = 0;
    filas_.clear();
    campos_.clear();
    indices_.clear();
    forma_.reset();
    tipos_.clear();
    largos_.clear();
    modo_ = SinEdicion;
    edicion_.clear();
    cambiados_.clear();
}

bool Recordset::Eof() const
{
    exigirAbierto();
    // While adding, the new row is current, so neither Eof nor Bof holds.
    if (modo_ == Agregando)
        return false;
    return pos_ >= filas_.size() || filas_.isEmpty();
}

bool Recordset::Bof() const
{
    exigirAbierto();
    if (modo_ == Agregando)
        return false;
    return pos_ < 0 || filas_.isEmpty();
}

// Rows marked deleted are not counted. A forward-only list reports the count taken when it opened.
int Recordset::RecordCount() const
{
    exigirAbierto();
    if (cursor_)
        return cuenta_;
    int n = 0;
    for (const Fila &f : filas_)
        n += f.borrada ? 0 : 1;
    return n;
}

int Recordset::AbsolutePosition() const
{
    exigirAbierto();
    exigirRecorrible();
    // -1 means a new or deleted row, -2 BOF and -3 EOF. Any other result counts live rows from 1.
    if (modo_ == Agregando)
        return -1;
    if (pos_ < 0)
        return -2;
    if (pos_ >= filas_.size())
        return -3;
    if (filas_[pos_].borrada)
        return -1;
    int n = 0;
    // With rows live, deleted, live and pos_ 2, the result is 2.
    for (int i = 0; i <= pos_; ++i)
        n += filas_[i].borrada ? 0 : 1;
    return n;
}

void Recordset::SetAbsolutePosition(int posicion)
{
    exigirAbierto();
    exigirRecorrible();
    int n = 0;
    for (int i = 0; i < filas_.size(); ++i) {
        // posicion counts live rows from 1. Zero, a negative value or one past the count ends in
        // the error below.
        if (!filas_[i].borrada && ++n == posicion) {
            moverA(i, 1);
            return;
        }
    }
    fallar(QStringLiteral("Los argumentos son de tipo incorrecto, están fuera del intervalo aceptable o están en "
                          "conflicto con otros."),
           ErrorDatos::ArgumentoInvalido);
}

void Recordset::moverA(int posicion, int paso)
{
    // Any pending edit or addition is stored before the move. An Update that throws leaves the
    // position unchanged.
    if (modo_ != SinEdicion)
        Update();
    // Deleted rows are skipped in the direction of paso. Running off either end stops at -1 or
    // filas_.size(), the BOF and EOF positions.
    while (posicion >= 0 && posicion < filas_.size() && filas_[posicion].borrada)
        posicion += paso;
    pos_ = std::clamp(posicion, -1, int(filas_.size()));
}

void Recordset::MoveFirst()
{
    exigirAbierto();
    exigirRecorrible();
    // With no live rows this reaches exigirFilaActual, which fails unless a row is being added.
    if (RecordCount() == 0)
        exigirFilaActual();
    moverA(0, 1);
}

void Recordset::MoveLast()
{
    exigirAbierto();
    exigirRecorrible();
    if (RecordCount() == 0)
        exigirFilaActual();
    moverA(int(filas_.size()) - 1, -1);
}

void Recordset::MoveNext()
{
    exigirAbierto();
    // Moving on from EOF fails, except while adding.
    if (modo_ != Agregando && Eof())
        exigirFilaActual();
    if (cursor_) {
        if (modo_ != SinEdicion)
            Update(); // fails: a list read once is not written
        leerSiguiente();
        return;
    }
    // The target is computed from pos_ before moverA stores any pending edit.
    moverA(pos_ + 1, 1);
}

void Recordset::MovePrevious()
{
    exigirAbierto();
    exigirRecorrible();
    if (modo_ != Agregando && Bof())
        exigirFilaActual();
    moverA(pos_ - 1, -1);
}

int Recordset::FieldCount() const
{
    exigirAbierto();
    return int(campos_.size());
}

QString Recordset::FieldName(int indice) const
{
    exigirAbierto();
    if (indice < 0 || indice >= campos_.size())
        fallar(QStringLiteral("No hay ningún campo con el número %1").arg(indice), ErrorDatos::CampoInexistente);
    return campos_[indice];
}

// Fills the indices_ cache once, from the last column to the first. Where two fields share an
// upper-cased name, the first one's index is the one that stays.
void Recordset::llenarIndices() const
{
    // A row written field by field looks each of its dozens of fields up by name.
    if (indices_.isEmpty())
        for (int i = int(campos_.size()) - 1; i >= 0; --i)
            indices_.insert(campos_[i].toUpper(), i);
}

int Recordset::FieldIndex(const QString &nombre) const
{
    llenarIndices();
    // Most callers name a field as the keys hold it: then no upper-case copy is made.
    int i = indices_.value(nombre, -1);
    // Keys are held upper-cased, so the name is tried as given and then upper-cased: "id" misses
    // first, then finds "ID".
    if (i < 0)
        i = indices_.value(nombre.toUpper(), -1);
    // A hit is confirmed by comparing the field itself without case. Otherwise every field is
    // compared in turn, and -1 means none matched.
    if (i >= 0 && campos_[i].compare(nombre, Qt::CaseInsensitive) == 0)
        return i;
    for (int j = 0; j < campos_.size(); ++j)
        if (campos_[j].compare(nombre, Qt::CaseInsensitive) == 0)
            return j;
    return -1;
}

int Recordset::indiceExigido(const QString &nombre) const
{
    exigirAbierto();
    const int i = FieldIndex(nombre);
    if (i < 0)
        fallar(QStringLiteral("No se encontró el elemento \"%1\" en la colección correspondiente al nombre "
                              "solicitado.")
                   .arg(nombre),
               ErrorDatos::CampoInexistente);
    return i;
}

bool Recordset::EsTexto(const QString &nombre) const
{
    // indiceExigido fails first on an unknown name, so only a known column is tested.
    return tipos_.value(indiceExigido(nombre)) == Tipo::Texto;
}

int Recordset::Largo(const QString &nombre) const
{
    return largos_.value(indiceExigido(nombre), -1);
}

QVariant Recordset::Fields(const QString &nombre) const
{
    return Fields(indiceExigido(nombre));
}

QVariant Recordset::Fields(int indice) const
{
    exigirAbierto();
    if (indice < 0 || indice >= campos_.size())
        FieldName(indice); // fails naming the field
    exigirFilaActual();
    // During an edit or addition the buffer is read, so values set but not yet stored are what a
    // caller sees.
    if (modo_ != SinEdicion)
        return edicion_[indice];
    return filas_[pos_].valores[indice];
}

QVariantList Recordset::Leidos() const
{
    exigirFilaActual();
    // Raw values exist only for rows read with them, so there are none for a new row or for a
    // forward-only list.
    if (modo_ == Agregando || filas_[pos_].crudo.isEmpty())
        fallar(QStringLiteral("La fila no se leyó de la base de datos."), ErrorDatos::SinRegistroActual);
    return filas_[pos_].crudo;
}

void Recordset::SetField(const QString &nombre, const QVariant &valor)
{
    const int i = indiceExigido(nombre);
    exigirFilaActual();
    // The value is checked and converted before any edit starts, so a bad value raises without
    // opening an edit.
    const QVariant convertido = convertirParaEscribir(valor, tipos_[i], campos_[i]);
    if (modo_ == SinEdicion) {
        // The first SetField on a row copies its values into edicion_ and marks no column as
        // changed.
        edicion_ = filas_[pos_].valores;
        cambiados_ = QList<bool>(campos_.size(), false);
        modo_ = Editando;
    }
    // The value is stored as it will read back: write conversion, then read conversion. "12" into
    // an Entero32 column becomes qlonglong 12 and then int 12.
    edicion_[i] = convertirLeido(convertido, tipos_[i]);
    cambiados_[i] = true;
}

void Recordset::AddNew()
{
    exigirAbierto();
    // A pending edit or addition is stored before the new one starts.
    if (modo_ != SinEdicion)
        Update();
    exigirTabla();
    // Every field starts invalid and unmarked. Only marked fields go into the INSERT, so the rest
    // take the table's defaults.
    edicion_ = QVariantList(campos_.size());
    cambiados_ = QList<bool>(campos_.size(), false);
    modo_ = Agregando;
}

void Recordset::CancelUpdate()
{
    exigirAbierto();
    modo_ = SinEdicion;
    edicion_.clear();
    cambiados_.clear();
}

void Recordset::exigirTabla() const
{
    exigirRecorrible();
    if (tabla_.isEmpty())
        fallar(QStringLiteral("El conjunto de registros no es actualizable: la consulta no lee una sola tabla."),
               ErrorDatos::NoActualizable);
}

// Outside an edit or an addition, Update does nothing.
void Recordset::Update()
{
    exigirAbierto();
    if (modo_ == Agregando)
        almacenarAgregada();
    else if (modo_ == Editando)
        almacenarCambios();
}

void Recordset::almacenarAgregada()
{
    exigirTabla();
    QVariantList valores;
    for (int i = 0; i < campos_.size(); ++i)
        if (cambiados_[i])
            valores << convertirParaEscribir(edicion_[i], tipos_[i], campos_[i]);
    QString sql;
    if (forma_) {
        // INSERT texts are cached on the shared shape by which columns were set, so rows that set
        // the same columns reuse one text.
        QString &escrita = forma_->altas[cambiados_];
        if (escrita.isEmpty())
            escrita = sentenciaAlta();
        sql = escrita;
    } else {
        sql = sentenciaAlta();
    }
    Fila fila;
    fila.valores = edicion_;
    // crudo starts as the edited values, so the stored row still has them if no row comes back.
    fila.crudo = edicion_;
    QStringList nombres;
    QList<QVariantList> leidas;
    if (sesion_.Leer_Filas(sql, valores, nombres, leidas)) {
        if (!leidas.isEmpty())
            leerFila(leidas.first(), fila, origenesDe([&nombres] { return registroDe(nombres); }, sql));
    } else {
        QSqlQuery &q = sesion_.Consultar(sql, valores);
        const Terminar fin{q};
        if (q.next())
            leerFila(q, fila, origenesDe([&q] { return q.record(); }, sql));
    }
    // The new row goes at the end of the list and becomes current, whatever order the query had.
    filas_ << fila;
    pos_ = int(filas_.size()) - 1;
    modo_ = SinEdicion;
    edicion_.clear();
    cambiados_.clear();
}

// Columns appear in field order, one placeholder each. With no field set, the row takes all
// defaults through DEFAULT VALUES.
QString Recordset::sentenciaAlta() const
{
    QStringList columnas;
    QStringList marcas;
    for (int i = 0; i < campos_.size(); ++i) {
        if (!cambiados_[i])
            continue;
        columnas << Identificador(campos_[i]);
        marcas << QStringLiteral("?");
    }
    const QString tabla = Identificador(tabla_);
    return columnas.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(tabla)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                                    .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

void Recordset::almacenarCambios()
{
    exigirTabla();
    const int id = FieldIndex(QStringLiteral("ID"));
    if (id < 0)
        fallar(QStringLiteral("El conjunto de registros no es actualizable: la consulta no incluye la columna ID."),
               ErrorDatos::NoActualizable);
    // Old values are matched with a null-aware equality, so a column that was NULL still matches
    // its row.
    const QString igual = motor_ == Motor::SQLite ? QStringLiteral(" IS ?") : QStringLiteral(" IS NOT DISTINCT FROM ?");
    QStringList asignaciones;
    // The row is found by its ID plus each changed column's old value, so a row changed by someone
    // else since it was read matches nothing.
    QStringList condiciones{QStringLiteral("%1 = ?").arg(Identificador(campos_[id]))};
    QVariantList nuevos;
    // Values bind in this order: the new values for SET, then the old ID, then the old value of
    // each changed column.
    QVariantList anteriores{filas_[pos_].crudo[id]};
    for (int i = 0; i < campos_.size(); ++i) {
        if (!cambiados_[i])
            continue;
        asignaciones << Identificador(campos_[i]) + QStringLiteral(" = ?");
        nuevos << convertirParaEscribir(edicion_[i], tipos_[i], campos_[i]);
        condiciones << Identificador(campos_[i]) + igual;
        anteriores << filas_[pos_].crudo[i];
    }
    // With no column marked, the edit simply ends without a statement.
    if (asignaciones.isEmpty()) {
        CancelUpdate();
        return;
    }
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING *")
            .arg(Identificador(tabla_), asignaciones.join(QStringLiteral(", ")), condiciones.join(QStringLiteral(" AND ")));
    QSqlQuery &q = sesion_.Consultar(sql, nuevos + anteriores);
    const Terminar fin{q};
    if (!q.next())
        fallar(QStringLiteral("No se encuentra la fila para actualizar: otro usuario la cambió o la eliminó "
                              "después de leerla."),
               ErrorDatos::Conflicto);
    // The returned row replaces the held one, raw values included, so a following Update compares
    // against what the table now holds.
    leerFila(q, filas_[pos_], origenesDe([&q] { return q.record(); }, sql));
    modo_ = SinEdicion;
    edicion_.clear();
    cambiados_.clear();
}

void Recordset::Delete()
{
    exigirAbierto();
    // Deleting a row that is still being added just drops it, and nothing reaches the table.
    if (modo_ == Agregando) {
        CancelUpdate();
        return;
    }
    exigirFilaActual();
    exigirTabla();
    const int id = FieldIndex(QStringLiteral("ID"));
    if (id < 0)
        fallar(QStringLiteral("El conjunto de registros no es actualizable: la consulta no incluye la columna ID."),
               ErrorDatos::NoActualizable);
    // A pending edit of this row is dropped, not stored, before the row is deleted.
    CancelUpdate();
    QSqlQuery &q = sesion_.Consultar(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Identificador(tabla_), Identificador(campos_[id])),
        {filas_[pos_].crudo[id]});
    const Terminar fin{q};
    // Exactly one row must go. Any other count raises, and the row stays unmarked.
    if (q.numRowsAffected() != 1)
        fallar(QStringLiteral("No se encuentra la fila para eliminar: otro usuario la eliminó."), ErrorDatos::Conflicto);
    // The row stays in filas_ marked as deleted, so other rows keep their places and moves step
    // over it.
    filas_[pos_].borrada = true;
}
