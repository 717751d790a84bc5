#include "platform/TextoSql.h"

#include "platform/RuntimeError.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

QString Reemplazar(QString sql, const QList<QPair<QString, QString>> &cambios)
{
    for (const auto &[de, a] : cambios)
        sql = QStringLiteral("replace(%1, '%2', '%3')").arg(sql, de, a);
    return sql;
}

// SQLite's parser takes about 28 functions one inside another: the letters of Spanish names
// and of the names of its neighbours' languages, not the whole of Latin-1.
const QList<QPair<QString, QString>> &Capitales()
{
    static const QList<QPair<QString, QString>> cambios = [] {
        const QString pequenias = QStringLiteral("áéíóúüñçàèìòùâêô");
        QList<QPair<QString, QString>> lista;
        for (const QChar c : pequenias)
            lista.append({QString(c), QString(c.toUpper())});
        return lista;
    }();
    return cambios;
}

// The accented letters of Spanish in either case give their plain capital; Ñ sorts after
// every N and before O ("~" follows every letter and digit).
const QList<QPair<QString, QString>> &Letras_Llanas()
{
    static const QList<QPair<QString, QString>> cambios = [] {
        const QList<QPair<QString, QString>> grupos = {
            {QStringLiteral("áÁ"), QStringLiteral("A")},   {QStringLiteral("éÉ"), QStringLiteral("E")},
            {QStringLiteral("íÍ"), QStringLiteral("I")},   {QStringLiteral("óÓ"), QStringLiteral("O")},
            {QStringLiteral("úÚüÜ"), QStringLiteral("U")}, {QStringLiteral("ñÑ"), QStringLiteral("N~")}};
        QList<QPair<QString, QString>> lista;
        for (const auto &[letras, llana] : grupos)
            for (const QChar c : letras)
                lista.append({QString(c), llana});
        return lista;
    }();
    return cambios;
}

// The Spanish key of Orden_Espaniol_SQL, without its collation.
QString Clave_Espaniol_SQL(const QString &expresion)
{
    return Reemplazar(QStringLiteral("upper(%1)").arg(expresion), Letras_Llanas());
}

// The first kCaracteresClave characters of a key: both engines count characters, not bytes.
QString Inicio_Clave(const QString &clave)
{
    return QStringLiteral("substr(%1, 1, %2)").arg(clave).arg(kCaracteresClave);
}

// A key compared byte by byte: PostgreSQL would otherwise compare it in the database's locale.
QString Bytes_En_Orden(const QString &clave, Motor motor)
{
    return motor == Motor::PostgreSQL ? QStringLiteral("(%1) COLLATE \"C\"").arg(clave) : clave;
}

} // namespace

QString Mayusculas_SQL(const QString &expresion)
{
    // Made once per expression: the nested text costs more to build than a look-up by name
    // costs to run.
    thread_local QHash<QString, QString> hechas;
    auto it = hechas.constFind(expresion);
    if (it == hechas.constEnd()) {
        if (hechas.size() >= 256)
            hechas.clear();
        it = hechas.insert(expresion, Reemplazar(QStringLiteral("upper(%1)").arg(expresion), Capitales()));
    }
    return *it;
}

QString Mayusculas_SQL_Para(const QString &expresion, const QString &buscado)
{
    QList<QPair<QString, QString>> cambios;
    for (const auto &cambio : Capitales())
        if (buscado.contains(cambio.first) || buscado.contains(cambio.second))
            cambios << cambio;
    return Reemplazar(QStringLiteral("upper(%1)").arg(expresion), cambios);
}

QString Igual_Sin_Caso(const QString &columna)
{
    return Mayusculas_SQL(columna) + QStringLiteral(" = ") + Mayusculas_SQL(QStringLiteral("?"));
}

QString Clave_Filtro_SQL(const QString &expresion, Motor motor)
{
    return Bytes_En_Orden(Inicio_Clave(Mayusculas_SQL(expresion)), motor);
}

QString Mayusculas_Comunes(const QString &texto)
{
    QString comunes;
    comunes.reserve(texto.size());
    for (const QChar c : texto) {
        if (c.unicode() < 0x80) {
            comunes += c.toUpper();
            continue;
        }
        const auto cambio = std::find_if(Capitales().cbegin(), Capitales().cend(), [c](const auto &par) {
            return par.first.front() == c || par.second.front() == c;
        });
        if (cambio == Capitales().cend())
            break;
        comunes += cambio->second;
    }
    return comunes;
}

QString Orden_Espaniol_Comun(const QString &texto)
{
    QString clave;
    for (const QChar c : texto) {
        if (c.unicode() < 0x80) {
            clave += c.toUpper();
            continue;
        }
        const auto llana = std::find_if(Letras_Llanas().cbegin(), Letras_Llanas().cend(),
                                        [c](const auto &par) { return par.first.front() == c; });
        if (llana == Letras_Llanas().cend())
            break;
        clave += llana->second;
    }
    return clave;
}

QString Orden_Espaniol_SQL(const QString &expresion, Motor motor)
{
    return Bytes_En_Orden(Clave_Espaniol_SQL(expresion), motor);
}

QString Inicio_Orden_Espaniol_SQL(const QString &expresion, Motor motor)
{
    return Bytes_En_Orden(Inicio_Clave(Clave_Espaniol_SQL(expresion)), motor);
}

namespace {

// The order of a text: the start of its Spanish key, then of itself as stored. The capitals
// follow from that start and sort nothing more, but make the order that of the column's index,
// which holds them for the text filter.
QStringList Terminos_Texto(const QString &expresion, Motor motor, int largo)
{
    return {Inicio_Orden_Espaniol_SQL(expresion, motor),
            Entera_En_Indice(motor, largo) ? expresion : Inicio_Clave(expresion), Clave_Filtro_SQL(expresion, motor)};
}

} // namespace

bool Entera_En_Indice(Motor motor, int largo)
{
    return motor == Motor::PostgreSQL && largo > 0 && largo <= kCaracteresClave;
}

QStringList Terminos_Orden(const QString &columna, bool texto, Motor motor, int largo)
{
    const QString nombre = Identificador(columna);
    if (!texto)
        return {nombre};
    return Terminos_Texto(nombre, motor, largo);
}

QString Indice_Texto_SQL(const QString &columna, Motor motor, int largo)
{
    QString indice = Terminos_Texto(columna, motor, largo).join(QStringLiteral(", "));
    if (motor == Motor::PostgreSQL)
        indice += QStringLiteral(", ID");
    return indice;
}

QString Cabe_En_Clave_SQL(const QString &columna)
{
    return QStringLiteral("coalesce(length(%1), 0) <= %2").arg(Identificador(columna)).arg(kCaracteresClave);
}

QString Excede_Clave_SQL(const QString &columna)
{
    return QStringLiteral("length(%1) > %2").arg(Identificador(columna)).arg(kCaracteresClave);
}

QString Alguna_Excede_Clave_SQL(const QString &tabla, const QString &columna)
{
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 ORDER BY ID LIMIT 1").arg(tabla, Excede_Clave_SQL(columna));
}

QString Clave_Espaniol(const QString &texto)
{
    // Most names are plain ASCII, which has no accents to take off: their key is their capitals.
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return texto.toUpper();
    QString clave;
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    clave.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        if (c.category() != QChar::Mark_NonSpacing) {
            clave += QString(c).toUpper();
        } else if (c == QChar(0x0303) && clave.endsWith(QLatin1Char('N'))) {
            clave += QLatin1Char('~');
        }
    }
    return clave;
}

bool Antes_Espaniol(const QString &a, const QString &b)
{
    const int orden = QString::compare(Clave_Espaniol(a), Clave_Espaniol(b));
    return orden != 0 ? orden < 0 : QString::compare(a, b) < 0;
}

namespace {

// A sort of positions by their keys, four characters at a time (a radix sort from the first
// characters): each position is paired with the next four characters of its key packed in one
// number, the pairs are sorted by that number a byte at a time, and only positions alike in those
// four characters go on to the next four. Names of a list share long starts ("TRANSPORTE ",
// "CHOFER "), which a sort comparing whole keys reads again at every comparison; and a look at a
// key is a read from anywhere in the list's memory, made here once for four characters.
template <typename Texto>
class Orden_Por_Claves
{
public:
    Orden_Por_Claves(const Textos &claves, Texto texto) : claves_(claves), texto_(texto)
    {
        const size_t n = size_t(claves.size());
        lugares_.reserve(n);
        pares_.resize(n);
        otros_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const QStringView clave = claves.at(qsizetype(i));
            lugares_.push_back({clave.utf16(), int(clave.size())});
            pares_[i].pos = int(i);
        }
    }

    // The positions from first to last.
    std::vector<int> ordenar()
    {
        ordenar(0, int(pares_.size()), 0);
        std::vector<int> orden;
        orden.reserve(pares_.size());
        for (const Par &par : pares_)
            orden.push_back(par.pos);
        return orden;
    }

private:
    static constexpr int kPorTrozo = 4;
    // Fewer positions than this are sorted comparing their keys: a pass of the radix sort costs
    // its table of counts whatever their number.
    static constexpr int kPocas = 64;

    struct Par {
        quint64 trozo; // the key's characters at the depth sorted, 16 bits each, first on top
        int pos;
    };
    struct Lugar {
        const char16_t *inicio;
        int largo;
    };

    // The characters `d` to `d` + 3 of the key at `pos`, each past its end 0: a key before every
    // longer key that starts with it.
    quint64 trozo(int pos, int d) const
    {
        const Lugar &l = lugares_[size_t(pos)];
        quint64 t = 0;
        for (int k = d; k < d + kPorTrozo; ++k)
            t = (t << 16) | (k < l.largo ? quint64(l.inicio[k]) : 0);
        return t;
    }
    // Whether keys whose characters at the depth sorted are `trozo` may end in them: its last
    // character is 0, past their end or the character U+0000, which the number does not tell
    // apart. Keys with any other last character go on past it, and a 0 before it is a U+0000.
    static bool puedeTerminar(quint64 trozo) { return (trozo & 0xFFFF) == 0; }

    // Sorts the `n` pairs from `desde` on, their keys alike up to depth `d`.
    void ordenar(int desde, int n, int d)
    {
        while (n > 1) {
            Par *a = pares_.data() + desde;
            if (n < kPocas) {
                comparando(a, n, d);
                return;
            }
            for (int i = 0; i < n; ++i)
                a[i].trozo = trozo(a[i].pos, d);
            porBytes(a, n, otros_.data() + desde);
            // Each run alike in these characters goes on to the next ones: a run that is all of
            // them without a call of its own.
            int siguiente = -1;
            for (int inicio = 0, i = 1; i <= n; ++i) {
                if (i < n && a[i].trozo == a[inicio].trozo)
                    continue;
                const int m = i - inicio;
                if (m > 1 && puedeTerminar(a[inicio].trozo))
                    comparando(a + inicio, m, d);
                else if (m == n)
                    siguiente = desde;
                else if (m > 1)
                    ordenar(desde + inicio, m, d + kPorTrozo);
                inicio = i;
            }
            if (siguiente < 0)
                return;
            d += kPorTrozo;
        }
    }

    // The pairs by their number, a byte at a time from the lowest, a byte alike in all of them
    // skipped (`otros`: room for as many pairs).
    void porBytes(Par *a, int n, Par *otros)
    {
        for (std::array<int, 256> &cuenta : cuentas_)
            cuenta.fill(0);
        for (int i = 0; i < n; ++i) {
            const quint64 t = a[i].trozo;
            for (int b = 0; b < 8; ++b)
                ++cuentas_[size_t(b)][(t >> (8 * b)) & 0xFF];
        }
        Par *de = a, *a_ = otros;
        for (int b = 0; b < 8; ++b) {
            std::array<int, 256> &cuenta = cuentas_[size_t(b)];
            if (cuenta[(de[0].trozo >> (8 * b)) & 0xFF] == n)
                continue;
            int antes = 0;
            for (int &c : cuenta)
                antes += std::exchange(c, antes);
            for (int i = 0; i < n; ++i)
                a_[cuenta[(de[i].trozo >> (8 * b)) & 0xFF]++] = de[i];
            std::swap(de, a_);
        }
        if (de != a)
            std::copy(de, de + n, a);
    }

    void comparando(Par *a, int n, int d) const
    {
        std::sort(a, a + n, [this, d](const Par &x, const Par &y) { return antes(x.pos, y.pos, d); });
    }
    // Keys alike up to depth `d`: by the rest of the key, then by the texts, then by position.
    bool antes(int x, int y, int d) const
    {
        const int c = claves_.at(x).sliced(d).compare(claves_.at(y).sliced(d));
        if (c != 0)
            return c < 0;
        const int t = texto_(x).compare(texto_(y));
        return t != 0 ? t < 0 : x < y;
    }

    const Textos &claves_;
    Texto texto_;
    std::vector<Lugar> lugares_;
    std::vector<Par> pares_;
    std::vector<Par> otros_;
    // The counts of each byte's values in one sort's pairs: one table for all, each sort done
    // before the runs it leaves are sorted.
    std::array<std::array<int, 256>, 8> cuentas_{};
};

// The Spanish order of the `n` texts that `texto` gives by their position: the positions from
// first to last. Each text's key is made once, all keys in one buffer; texts with one key keep
// their order by code points, and equal texts the order they came in.
template <typename Texto>
std::vector<int> ordenEspaniol(qsizetype n, Texto texto)
{
    Textos claves;
    claves.reserve(n);
    QString clave;
    for (qsizetype i = 0; i < n; ++i) {
        const QStringView t = texto(i);
        if (std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
            // ASCII's capitals without a look-up of the character's properties.
            clave.resize(t.size());
            std::transform(t.cbegin(), t.cend(), clave.begin(), [](QChar c) {
                return c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
            });
            claves.Agregar(clave);
        } else {
            claves.Agregar(Clave_Espaniol(t.toString()));
        }
    }
    return Orden_Por_Claves<Texto>(claves, texto).ordenar();
}

} // namespace

void Ordenar_Espaniol(QStringList &textos)
{
    const std::vector<int> orden =
        ordenEspaniol(textos.size(), [&textos](qsizetype i) { return QStringView(textos.at(i)); });
    QStringList ordenados;
    ordenados.reserve(textos.size());
    for (const int i : orden)
        ordenados << textos.at(i);
    textos = std::move(ordenados);
}

std::vector<int> Orden_Espaniol(const Textos &textos)
{
    return ordenEspaniol(textos.size(), [&textos](qsizetype i) { return textos.at(i); });
}

namespace {

struct IndiceViejo {
    QString nombre;
    QString tabla;
    QString columna;
    bool unico = false;
};

struct Indice {
    QString nombre;
    QString tabla;
    QString definicion;
};

// The indexes of the database as SQLite keeps their statement and PostgreSQL describes them
// ("CREATE INDEX ... USING btree (upper((nombre)::text))"); one of them alone when named. SQLite's
// own indexes of unique columns have no statement: they come with an empty one, so that a table
// whose only index is such one is known to be in the database.
QList<Indice> Leer_Indices(const QSqlDatabase &db, Motor motor, const QString &soloNombre = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString filtro = soloNombre.isEmpty() ? QString() : QStringLiteral(" AND %1 = ?");
    const QString sql =
        motor == Motor::SQLite
            ? QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index'")
                  + (filtro.isEmpty() ? filtro : filtro.arg(QStringLiteral("name")))
            : QStringLiteral("SELECT indexname, tablename, indexdef FROM pg_indexes WHERE schemaname = current_schema()")
                  + (filtro.isEmpty() ? filtro : filtro.arg(QStringLiteral("indexname")));
    // A file that is no database fails as the statement is prepared: that is the cause to tell.
    Consultar(q, sql, soloNombre.isEmpty() ? QVariantList() : QVariantList{soloNombre});
    QList<Indice> indices;
    while (q.next())
        indices.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed()});
    return indices;
}

// Of `indices`, those on upper() of one column.
QList<IndiceViejo> Sobre_Upper(const QList<Indice> &indices)
{
    static const QRegularExpression sobreUpper(
        QStringLiteral(R"re(\(\s*upper\s*\(\s*\(?\s*"?(\w+)"?\s*\)?(?:::[\w ]+)?\s*\)\s*\)\s*$)re"),
        QRegularExpression::CaseInsensitiveOption);
    QList<IndiceViejo> viejos;
    for (const Indice &indice : indices) {
        const QRegularExpressionMatch m = sobreUpper.match(indice.definicion);
        if (m.hasMatch())
            viejos.append({indice.nombre, indice.tabla, m.captured(1),
                           indice.definicion.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive)});
    }
    return viejos;
}

// An index's keys from its first "(" on as both engines' catalogues give them alike: in lower
// case, without spaces, quotes, parentheses or PostgreSQL's casts.
QString Claves_Comparables(const QString &definicion)
{
    static const QRegularExpression sobra(QStringLiteral(R"re(::\s*(character varying|\w+)|[\s"()])re"));
    return definicion.mid(definicion.indexOf(QLatin1Char('('))).toLower().remove(sobra);
}

// Whether `indice` is on Mayusculas_SQL of one column alone, as an index on upper() becomes.
bool Sobre_Mayusculas(const Indice &indice)
{
    static const QRegularExpression columna(QStringLiteral(R"re(upper\s*\(\s*\(?\s*"?(\w+))re"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = columna.match(indice.definicion);
    return m.hasMatch()
           && Claves_Comparables(indice.definicion)
                  == Claves_Comparables(QLatin1Char('(') + Mayusculas_SQL(m.captured(1)) + QLatin1Char(')'));
}

QList<IndiceViejo> Indices_Viejos(const QSqlDatabase &db, Motor motor, const QString &soloNombre = {})
{
    return Sobre_Upper(Leer_Indices(db, motor, soloNombre));
}

// The schema's names of the indexes that became unique ones.
QString Nombre_Nuevo(const QString &viejo)
{
    static const QHash<QString, QString> nuevos = {
        {QStringLiteral("ix_productos_nombre_ci"), QStringLiteral("ux_productos_nombre_ci")},
        {QStringLiteral("ix_clientes_nombre_ci"), QStringLiteral("ux_clientes_nombre_ci")},
        {QStringLiteral("ix_transportes_nombre_ci"), QStringLiteral("ux_transportes_nombre_ci")},
    };
    return nuevos.value(viejo.toLower(), viejo);
}

void Ejecutar_Texto(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw RuntimeError(TextoError(q.lastError()), ErrorDatos::Operacion);
}

// Runs `cambio` in a transaction of its own (which holds the write lock from its start on
// SQLite), so that two workstations opening at once make a change once; commits unless
// `cambio` gives false. A failure rolls back and reaches the caller with the engine's text of
// the statement that failed, never that of the rollback.
bool En_Transaccion(const QSqlDatabase &db, Motor motor, const std::function<bool()> &cambio)
{
    Ejecutar_Texto(db, motor == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    bool hecho = false;
    try {
        hecho = cambio();
        if (hecho)
            Ejecutar_Texto(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    if (!hecho)
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return hecho;
}

// Drops the old index and makes it again on Mayusculas_SQL; false when a unique index cannot
// be made over the rows stored.
bool Rehacer(const QSqlDatabase &db, Motor motor, const IndiceViejo &indice, bool unico)
{
    return En_Transaccion(db, motor, [&] {
        // Another workstation may have done it meanwhile.
        if (Indices_Viejos(db, motor, indice.nombre).isEmpty())
            return true;
        const QString nombre = unico ? Nombre_Nuevo(indice.nombre) : indice.nombre;
        Ejecutar_Texto(db, QStringLiteral("DROP INDEX \"%1\"").arg(indice.nombre));
        try {
            Ejecutar_Texto(db, QStringLiteral("CREATE %1INDEX \"%2\" ON \"%3\" (%4)")
                                   .arg(unico ? QStringLiteral("UNIQUE ") : QString(), nombre, indice.tabla,
                                        Mayusculas_SQL(indice.columna)));
        } catch (const RuntimeError &) {
            if (unico)
                return false;
            throw;
        }
        return true;
    });
}

const QString kRutinaAlinear = QStringLiteral("Rutina: Alinear_Indices");

// What an index the schema gained is made on: Mayusculas_SQL of a column, its Indice_Texto_SQL,
// columns as they are, or columns a list is sorted by as they are and then (on PostgreSQL, where
// an index holds no row key of itself) the row key that ends the list's order.
enum class Clave { Mayusculas, Texto, Columnas, Orden };

// Indexes that the schema gained after databases were made with it; some on one engine only.
struct IndiceNuevo {
    QString nombre;
    QString tabla;
    Clave clave;
    QString columnas;
    Motor solo = Motor::Ninguno;
    int largo = -1; // of a text column, as Entera_En_Indice takes it
    QString donde = {}; // the condition of the rows a partial index holds
};

const QList<IndiceNuevo> &Indices_Nuevos()
{
    static const QList<IndiceNuevo> nuevos = [] {
        QList<IndiceNuevo> lista = {
            {QStringLiteral("ix_pendientes_patente_ci"), QStringLiteral("Pendientes"), Clave::Mayusculas,
             QStringLiteral("PATENTE")},
            {QStringLiteral("ix_reporte_producto_sumas"), QStringLiteral("Reporte"), Clave::Columnas,
             QStringLiteral("P_NOMBRE, P_CODIGO, INGRESO, EGRESO, BALANCE")},
            {QStringLiteral("ix_reporte_cliente_sumas"), QStringLiteral("Reporte"), Clave::Columnas,
             Mayusculas_SQL(QStringLiteral("C_NOMBRE"))
                 + QStringLiteral(", P_NOMBRE, P_CODIGO, INGRESO, EGRESO, BALANCE, C_NOMBRE")},
            // SQLite's index of the unique ticket holds the row key already.
            {QStringLiteral("ix_reporte_ticket_id"), QStringLiteral("Reporte"), Clave::Columnas,
             QStringLiteral("TICKET, ID"), Motor::PostgreSQL},
        };
        // Every text column indexed is a VARCHAR of at most 30 characters, but the names of the
        // plant and of the scales, which are of any length.
        const auto largo = [](const QString &columna) {
            static const QStringList libres = {QStringLiteral("PLANTA"), QStringLiteral("BALPAS1"),
                                               QStringLiteral("BALPAS2")};
            return libres.contains(columna) ? -1 : 30;
        };
        // The columns the report browser filters by text: their indexes hold the list's order too.
        for (const char *columna : {"PATENTE", "ACOPLADO", "T_NOMBRE", "R_NOMBRE", "D_NOMBRE", "P_NOMBRE", "CHOFER",
                                    "AUX1", "AUX2", "AUX3", "AUX4", "AUX5", "AUX6", "ING_EGR", "PLANTA", "BALPAS1",
                                    "BALPAS2"}) {
            const QString nombre = QString::fromLatin1(columna);
            lista.append({QStringLiteral("ix_reporte_%1_ci").arg(nombre.toLower()), QStringLiteral("Reporte"),
                          Clave::Texto, nombre, Motor::Ninguno, largo(nombre)});
        }
        // The other text columns the report browser sorts by, and the plates the chassis and
        // trailers windows are sorted by and placed on when a picker opens them.
        for (const char *columna : {"AUX7", "AUX8", "AUX9", "OPERADOR"}) {
            const QString nombre = QString::fromLatin1(columna);
            lista.append({QStringLiteral("ix_reporte_%1_orden").arg(nombre.toLower()), QStringLiteral("Reporte"),
                          Clave::Texto, nombre, Motor::Ninguno, largo(nombre)});
        }
        // The names of the plant and of the scales whole where they fit a key, and the rows where
        // they do not: a list sorted by one of them is walked without its rows while none is longer.
        for (const char *columna : {"PLANTA", "BALPAS1", "BALPAS2"}) {
            const QString nombre = QString::fromLatin1(columna);
            lista.append({QStringLiteral("ix_reporte_%1_entera").arg(nombre.toLower()), QStringLiteral("Reporte"),
                          Clave::Texto, nombre, Motor::PostgreSQL, kCaracteresClave, Cabe_En_Clave_SQL(nombre)});
            lista.append({QStringLiteral("ix_reporte_%1_larga").arg(nombre.toLower()), QStringLiteral("Reporte"),
                          Clave::Columnas, QStringLiteral("ID"), Motor::PostgreSQL, -1, Excede_Clave_SQL(nombre)});
        }
        // The report browser's orders by a number or a date, which no filter reads so.
        for (const char *columna : {"PESOTEORICO", "CANTPASADASMALAS", "ULTIMALECTURAMALA", "BRUTO", "TARA", "NETO"}) {
            const QString nombre = QString::fromLatin1(columna);
            lista.append({QStringLiteral("ix_reporte_%1_orden").arg(nombre.toLower()), QStringLiteral("Reporte"),
                          Clave::Orden, nombre});
        }
        lista.append({QStringLiteral("ix_reporte_fecha1"), QStringLiteral("Reporte"), Clave::Orden,
                      QStringLiteral("FECHA_1, HORA_1")});
        lista.append({QStringLiteral("ix_reporte_fecha2"), QStringLiteral("Reporte"), Clave::Orden,
                      QStringLiteral("FECHA_2, HORA_2")});
        for (const char *tabla : {"Chasis", "Acoplados"}) {
            const QString nombre = QString::fromLatin1(tabla);
            lista.append({QStringLiteral("ix_%1_patente_orden").arg(nombre.toLower()), nombre, Clave::Texto,
                          QStringLiteral("PATENTE"), Motor::Ninguno, largo(QStringLiteral("PATENTE"))});
        }
        // The transport companies' window is sorted by their name.
        lista.append({QStringLiteral("ix_transportes_nombre_orden"), QStringLiteral("Transportes"), Clave::Texto,
                      QStringLiteral("NOMBRE"), Motor::Ninguno, largo(QStringLiteral("NOMBRE"))});
        return lista;
    }();
    return nuevos;
}

// Indexes that a new one above made redundant: the product index, the start of the sums'.
const QString kIndicesQuitados[] = {QStringLiteral("ix_reporte_producto")};

QString Definicion(const IndiceNuevo &nuevo, Motor motor)
{
    switch (nuevo.clave) {
    case Clave::Mayusculas:
        return Mayusculas_SQL(nuevo.columnas);
    case Clave::Texto:
        return Indice_Texto_SQL(nuevo.columnas, motor, nuevo.largo);
    case Clave::Orden:
        return motor == Motor::PostgreSQL ? nuevo.columnas + QStringLiteral(", ID") : nuevo.columnas;
    case Clave::Columnas:
        break;
    }
    return nuevo.columnas;
}

// Whether an index the schema gained is in the database as the schema makes it now: a text
// column's index made on whole keys (before keys were bounded), on its Spanish key and
// capitals alone (before it held the list's whole order), or on PostgreSQL on the cut start of
// a column it now holds whole, is not; nor, on PostgreSQL, an index of an order without the row
// key.
bool Como_Ahora(const IndiceNuevo &nuevo, const Indice &indice, Motor motor)
{
    static const QRegularExpression inicio(QStringLiteral(R"re(substr\s*\()re"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clave(QStringLiteral(R"re(,\s*"?id"?\s*\)\s*$)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    // A partial index's condition follows its keys.
    const QString partes = indice.definicion.left(indice.definicion.indexOf(QLatin1String(" WHERE "), 0, Qt::CaseInsensitive));
    const bool conClave = motor != Motor::PostgreSQL || clave.match(partes).hasMatch();
    switch (nuevo.clave) {
    case Clave::Texto:
        return partes.count(inicio) == (Entera_En_Indice(motor, nuevo.largo) ? 2 : 3) && conClave;
    case Clave::Orden:
        return conClave;
    case Clave::Mayusculas:
    case Clave::Columnas:
        break;
    }
    return true;
}

// Adds a step for each new index that `indices` lacks where its table is in this database (its
// table has indexes of its own: every table of the schema has), and for each one not made as
// the schema makes it now, which it makes again; then one for each index they replace, which it
// drops.
void Agregar_Nuevos(QList<Paso_Indices> &pasos, const QSqlDatabase &db, Motor motor, const QList<Indice> &indices)
{
    const auto buscar = [&indices](const QString &nombre) {
        return std::find_if(indices.cbegin(), indices.cend(), [nombre](const Indice &indice) {
            return indice.nombre.compare(nombre, Qt::CaseInsensitive) == 0;
        });
    };
    for (const IndiceNuevo &nuevo : Indices_Nuevos()) {
        const auto suya = std::find_if(indices.cbegin(), indices.cend(), [&nuevo](const Indice &indice) {
            return indice.tabla.compare(nuevo.tabla, Qt::CaseInsensitive) == 0;
        });
        if (suya == indices.cend() || (nuevo.solo != Motor::Ninguno && nuevo.solo != motor))
            continue;
        QString crear = QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON \"%2\" (%3)")
                            .arg(nuevo.nombre, suya->tabla, Definicion(nuevo, motor));
        if (!nuevo.donde.isEmpty())
            crear += QStringLiteral(" WHERE ") + nuevo.donde;
        const auto hecho = buscar(nuevo.nombre);
        if (hecho == indices.cend()) {
            // IF NOT EXISTS: another workstation opening at once may make it first.
            pasos.append({nuevo.nombre, QStringLiteral("No se pudo crear el índice ") + nuevo.nombre,
                          [db, crear] { Ejecutar_Texto(db, crear); }});
        } else if (!Como_Ahora(nuevo, *hecho, motor)) {
            pasos.append({nuevo.nombre, QStringLiteral("No se pudo rehacer el índice ") + nuevo.nombre,
                          [db, motor, nuevo, nombre = hecho->nombre, crear] {
                              En_Transaccion(db, motor, [&] {
                                  const QList<Indice> actual = Leer_Indices(db, motor, nombre);
                                  if (!actual.isEmpty() && Como_Ahora(nuevo, actual.front(), motor))
                                      return true; // another workstation did it meanwhile
                                  Ejecutar_Texto(db, QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(nombre));
                                  Ejecutar_Texto(db, crear);
                                  return true;
                              });
                          }});
        }
    }
    for (const QString &quitado : kIndicesQuitados)
        if (buscar(quitado) != indices.cend()) {
            const QString quitar = QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(quitado);
            pasos.append({quitado, QStringLiteral("No se pudo quitar el índice ") + quitado,
                          [db, quitar] { Ejecutar_Texto(db, quitar); }});
        }
}

// Makes an old index on upper() again on Mayusculas_SQL, unique where the schema's is, or plain
// (logged) where the names stored already clash without regard to case.
void Rehacer_Viejo(const QSqlDatabase &db, Motor motor, const IndiceViejo &indice)
{
    const bool unico = indice.unico || Nombre_Nuevo(indice.nombre) != indice.nombre;
    if (Rehacer(db, motor, indice, unico))
        return;
    Avisar_Base(QStringLiteral("%1 tiene nombres repetidos sin distinguir mayúsculas: el índice %2 "
                               "no puede ser único.")
                    .arg(indice.tabla, indice.nombre),
                kRutinaAlinear);
    Rehacer(db, motor, indice, false);
}

// How many changes of the kinds Pasos_Indices makes `indices` take, made or not: one for each
// index on upper() or Mayusculas_SQL of one column alone but the new ones, one for each new
// index whose table is there, one for each index the new ones replace. A step changes none of
// these counts.
int Cambios_Indices(Motor motor, const QList<Indice> &indices)
{
    const auto nuevo = [](const QString &nombre) {
        return std::any_of(Indices_Nuevos().cbegin(), Indices_Nuevos().cend(),
                           [&](const IndiceNuevo &n) { return n.nombre.compare(nombre, Qt::CaseInsensitive) == 0; });
    };
    int cambios = int(Sobre_Upper(indices).size()) + int(std::size(kIndicesQuitados));
    for (const Indice &indice : indices)
        cambios += int(Sobre_Mayusculas(indice) && !nuevo(indice.nombre));
    for (const IndiceNuevo &n : Indices_Nuevos())
        cambios += int((n.solo == Motor::Ninguno || n.solo == motor)
                       && std::any_of(indices.cbegin(), indices.cend(), [&](const Indice &indice) {
                              return indice.tabla.compare(n.tabla, Qt::CaseInsensitive) == 0;
                          }));
    return cambios;
}

} // namespace

Estado_Indices Leer_Estado_Indices(const QSqlDatabase &db, Motor motor)
{
    QList<Indice> indices;
    try {
        indices = Leer_Indices(db, motor);
    } catch (const std::exception &e) {
        Avisar_Base(QStringLiteral("No se pudieron leer los índices de la base de datos: ") + Causa_Fallo(e),
                    kRutinaAlinear);
        return {};
    }
    Estado_Indices estado;
    for (const IndiceViejo &indice : Sobre_Upper(indices))
        estado.pasos.append({indice.nombre, QStringLiteral("No se pudo rehacer el índice ") + indice.nombre,
                             [db, motor, indice] { Rehacer_Viejo(db, motor, indice); }});
    Agregar_Nuevos(estado.pasos, db, motor, indices);
    estado.total = Cambios_Indices(motor, indices);
    estado.hechos = estado.total - int(estado.pasos.size());
    return estado;
}

QList<Paso_Indices> Pasos_Indices(const QSqlDatabase &db, Motor motor)
{
    return Leer_Estado_Indices(db, motor).pasos;
}

void Dar_Paso(const Paso_Indices &paso)
{
    try {
        paso.dar();
    } catch (const std::exception &e) {
        Avisar_Base(paso.fallo + QStringLiteral(": ") + Causa_Fallo(e), kRutinaAlinear);
    }
}

void Alinear_Indices(const QSqlDatabase &db, Motor motor)
{
    for (const Paso_Indices &paso : Pasos_Indices(db, motor))
        Dar_Paso(paso);
}
