#include "foundation/ListaPaginada.h"

#include "foundation/Contador.h"
#include "platform/RuntimeError.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSet>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

QString ordenSql(const QStringList &orden, bool invertido)
{
    const QString sentido = invertido ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList partes;
    for (const QString &termino : orden)
        partes << termino + sentido;
    partes << Identificador(QStringLiteral("ID")) + sentido;
    return partes.join(QStringLiteral(", "));
}

QString clave(int i)
{
    return QStringLiteral("k.k") + QString::number(i);
}

// Whether a row comes before the row whose terms are k.k0, k.k1, ... in the ascending order of
// `terminos`, once it equals that row on the terms before `desde`; as the engine sorts: SQLite
// puts empty values first, PostgreSQL last.
QString antesDe(const QStringList &terminos, Motor motor, int desde = 0)
{
    const bool vaciasPrimero = motor != Motor::PostgreSQL;
    QStringList alternativas;
    for (int i = desde; i < terminos.size(); ++i) {
        QStringList partes;
        for (int j = desde; j < i; ++j)
            partes << terminos[j] + (vaciasPrimero ? QStringLiteral(" IS ") : QStringLiteral(" IS NOT DISTINCT FROM "))
                          + clave(j);
        if (vaciasPrimero)
            partes << QStringLiteral("(%1 IS NOT NULL AND (%2 IS NULL OR %2 < %1))").arg(clave(i), terminos[i]);
        else
            partes << QStringLiteral("(%2 IS NOT NULL AND (%1 IS NULL OR %2 < %1))").arg(clave(i), terminos[i]);
        alternativas << QLatin1Char('(') + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return alternativas.join(QStringLiteral(" OR "));
}

// The rows before the row whose terms are k.k0, k.k1, ... as conditions of disjoint parts,
// whose counts add up to its place. One condition reads every row once; when an index starts
// with the first term, four parts each read a range of that index instead: the empty values
// on the side the engine puts them, the smaller values, and the equal ones (empty or not)
// that the other terms put before it.
QStringList partesAntes(const QStringList &terminos, Motor motor, bool primeroIndexado)
{
    if (!primeroIndexado || terminos.size() < 2)
        return {antesDe(terminos, motor)};
    const QString &t = terminos[0];
    const QString k = clave(0);
    const QString resto = antesDe(terminos, motor, 1);
    const QString vacias = motor == Motor::PostgreSQL ? QStringLiteral("%1 IS NOT NULL AND %2 IS NULL")
                                                      : QStringLiteral("%1 IS NULL AND %2 IS NOT NULL");
    return {vacias.arg(t, k), QStringLiteral("%1 < %2").arg(t, k), QStringLiteral("%1 = %2 AND (%3)").arg(t, k, resto),
            QStringLiteral("%1 IS NULL AND %2 IS NULL AND (%3)").arg(t, k, resto)};
}

// The column a term names when it is a plain column ("CODIGO" or "\"codigo\""), else empty.
QString columnaDe(const QString &termino)
{
    QString nombre = termino;
    if (nombre.size() > 2 && nombre.startsWith(QLatin1Char('"')) && nombre.endsWith(QLatin1Char('"')))
        nombre = nombre.mid(1, nombre.size() - 2);
    return EsIdentificador(nombre) ? nombre.toLower() : QString();
}

// The rows that follow the row "ancla" of the list, going `adelante` or back, as conditions of
// disjoint parts in the order they come: first those equal to it on every term but the last,
// then on every term but the last two, and so on; each is a range of an index of the order.
// `vacias[i]` says whether the row's term i is empty, which decides where its equals and the
// rows past it lie: SQLite puts empty values first, PostgreSQL last. A part's rows equal on
// the terms before `desde`, so the terms from there on sort it: SQLite walks its index in that
// order only when told so.
struct Parte {
    QString condicion;
    qsizetype desde;
};
QList<Parte> partesDesde(const QStringList &terminos, const QList<bool> &vacias, Motor motor, bool adelante)
{
    // Whether, on the way, the empty values of a term come after all the others.
    const bool vaciasAlFinal = (motor == Motor::PostgreSQL) == adelante;
    const QString pasada = adelante ? QStringLiteral(" > ") : QStringLiteral(" < ");
    // A term that is not empty. SQLite reads "IS NOT NULL" of an expression row by row through
    // the whole table; every value it stores, number, text or blob, sorts from minus infinity
    // on, which is a range of the index. Not for a column, whose type would make that bound a
    // text ("-Inf", past the empty text): its "IS NOT NULL" is a range of its index.
    const auto llena = [motor](const QString &termino) {
        return motor == Motor::PostgreSQL || !columnaDe(termino).isEmpty() ? QStringLiteral(" IS NOT NULL")
                                                                          : QStringLiteral(" >= -1e999");
    };
    QList<Parte> partes;
    for (qsizetype i = terminos.size() - 1; i >= 0; --i) {
        QStringList iguales;
        for (qsizetype j = 0; j < i; ++j)
            iguales << (vacias[j] ? terminos[j] + QStringLiteral(" IS NULL")
                                  : QStringLiteral("%1 = (SELECT k%2 FROM ancla)").arg(terminos[j]).arg(j));
        const QString prefijo = iguales.isEmpty() ? QString() : iguales.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ");
        if (!vacias[i]) {
            partes << Parte{prefijo + QStringLiteral("%1%2(SELECT k%3 FROM ancla)").arg(terminos[i], pasada).arg(i), i};
            if (vaciasAlFinal)
                partes << Parte{prefijo + terminos[i] + QStringLiteral(" IS NULL"), i};
        } else if (!vaciasAlFinal) {
            partes << Parte{prefijo + terminos[i] + llena(terminos[i]), i};
        }
    }
    return partes;
}

// The rows that follow a row of the list going `adelante` or back, read on from the row as the
// list read it, its place known with those values, whatever it holds now or whether it is still
// there: the start of the statement, which binds the values of its anchor columns (`nombres`)
// as the engine gave them, so that its terms compare exactly as the stored row's did (they come
// first among the statement's values); the order's terms with the key; and the parts the rows
// lie in, in the order they come. None when the row's values cannot be bound.
struct Siguientes {
    QString con;
    QStringList terminos;
    QList<Parte> partes;
};
std::optional<Siguientes> siguientesDe(const Conexion &conexion, const QString &tabla, const QStringList &nombres,
                                       const QStringList &orden, const QVariantList &fila, bool adelante)
{
    QStringList terminos = orden;
    terminos << Identificador(QStringLiteral("ID"));
    // The table's columns come first, with no row, for the types of the values (PostgreSQL
    // takes them from there).
    const QString conFila = QStringLiteral("WITH fila AS (SELECT %1 FROM %2 WHERE 1 = 0 UNION ALL SELECT %3)")
                                .arg(nombres.join(QStringLiteral(", ")), Identificador(tabla),
                                     QStringList(fila.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    // Which of the row's terms are empty decides the parts to read.
    QStringList vaciasSql;
    QStringList anclaSql;
    for (int i = 0; i < terminos.size(); ++i) {
        vaciasSql << QStringLiteral("(%1) IS NULL").arg(terminos[i]);
        anclaSql << terminos[i] + QStringLiteral(" AS k") + QString::number(i);
    }
    QList<bool> vacias;
    {
        QSqlQuery &q =
            conexion.Consultar(conFila + QStringLiteral(" SELECT %1 FROM fila").arg(vaciasSql.join(QStringLiteral(", "))),
                               fila);
        if (q.next()) {
            for (int i = 0; i < terminos.size(); ++i)
                vacias << q.value(i).toBool();
        }
        q.finish();
    }
    if (vacias.isEmpty())
        return std::nullopt;
    return Siguientes{conFila + QStringLiteral(", ancla AS (SELECT %1 FROM fila) ").arg(anclaSql.join(QStringLiteral(", "))),
                      terminos, partesDesde(terminos, vacias, conexion.motor(), adelante)};
}

// Whether an index on every row of `tabla` starts with `columna`.
bool indiceEmpiezaPorColumna(const Conexion &conexion, const QString &tabla, const QString &columna)
{
    const QString sql =
        conexion.motor() == Motor::PostgreSQL
            ? QStringLiteral("SELECT COUNT(*) FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                             "AND a.attnum = i.indkey[0] WHERE i.indrelid = to_regclass(CAST(? AS text)) "
                             "AND a.attname = ? AND i.indpred IS NULL")
            : QStringLiteral("SELECT COUNT(*) FROM pragma_index_list(?) l, pragma_index_info(l.name) c "
                             "WHERE l.partial = 0 AND c.seqno = 0 AND lower(c.name) = ?");
    QSqlQuery &q = conexion.Consultar(sql, {tabla.toLower(), columna});
    const bool hay = q.next() && q.value(0).toInt() > 0;
    q.finish();
    return hay;
}

// An expression as the engines write it back, brought to one form: without blanks, quotes,
// brackets or the casts PostgreSQL adds, in small letters.
QString huella(QString expresion)
{
    static const QRegularExpression signos(QStringLiteral(R"([\s"()])"));
    static const QRegularExpression conversiones(QStringLiteral("::(text|charactervarying|bpchar)"));
    return expresion.toLower().remove(signos).remove(conversiones);
}

// Whether an index on every row of `tabla` starts with the expression `termino`: the catalogue
// holds each index as its statement (SQLite) or each of its keys as text (PostgreSQL), which are
// compared with the term in one form.
bool indiceEmpiezaPorExpresion(const Conexion &conexion, const QString &tabla, const QString &termino)
{
    const bool sqlite = conexion.motor() != Motor::PostgreSQL;
    const QString sql =
        sqlite ? QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = ? "
                                "AND sql IS NOT NULL AND lower(sql) NOT LIKE '% where %'")
               // The key's text leaves out its collation, which the order's terms name.
               : QStringLiteral("SELECT pg_get_indexdef(i.indexrelid, 1, false) || CASE WHEN c.collname = 'C' "
                                "THEN ' COLLATE \"C\"' ELSE '' END FROM pg_index i LEFT JOIN pg_collation c "
                                "ON c.oid = i.indcollation[0] WHERE i.indrelid = to_regclass(CAST(? AS text)) "
                                "AND i.indpred IS NULL");
    const QString buscada = huella(termino);
    QSqlQuery &q = conexion.Consultar(sql, {tabla.toLower()});
    bool hay = false;
    while (!hay && q.next()) {
        QString definicion = q.value(0).toString();
        if (sqlite)
            definicion = definicion.mid(definicion.indexOf(QLatin1Char('(')));
        const QString claves = huella(definicion);
        hay = claves == buscada || claves.startsWith(buscada + QLatin1Char(','));
    }
    q.finish();
    return hay;
}

// While it lives, PostgreSQL reads in the one server process: starting parallel workers costs
// more than the pages of a list take (a far page of a filtered list 142 ms against 39 ms). The
// count of a whole list is left to the workers, which share out its walk: a million rows in
// 58-122 ms against 178-221 ms in one process, even with every core busy. With `generico`, it
// also keeps one plan for each statement instead of planning it again for every value: the
// statements that read on from a row name the order's terms several times, and matching those
// against the table's many indexes of such expressions took 6-17 ms each time, against 2-5 ms
// of reading; their plan walks the order's index whatever the values. The connection is lent to
// other windows afterwards, whose sums gain from the workers: the settings go back as they were.
class EnUnProceso
{
public:
    explicit EnUnProceso(const Conexion &conexion, bool generico = false)
        : db_(conexion.motor() == Motor::PostgreSQL ? conexion.db() : QSqlDatabase())
    {
        if (!db_.isValid())
            return;
        const Espera_Servidor espera(db_);
        QSqlQuery q(db_);
        if (q.exec(Sql_En_Un_Proceso(generico)) && q.next()) {
            antes_ << q.value(0).toString();
            if (generico)
                antes_ << q.value(1).toString();
        }
    }
    ~EnUnProceso()
    {
        if (antes_.isEmpty())
            return;
        const Espera_Servidor espera(db_);
        QSqlQuery(db_).exec(Sql_Reponer_Proceso(antes_));
    }
    EnUnProceso(const EnUnProceso &) = delete;
    EnUnProceso &operator=(const EnUnProceso &) = delete;

private:
    QSqlDatabase db_;
    QStringList antes_; // the settings to put back; empty: nothing
};

// The selection as its rows are read in order: with the condition that lets the order's index
// serve, when there is one.
QString enOrdenDe(const QString &seleccion, const QString &enOrden)
{
    return enOrden.isEmpty() ? seleccion : QStringLiteral("SELECT * FROM (%1) ordenada WHERE %2").arg(seleccion, enOrden);
}

// What the statements of `conexion` see of the database, as a text that stays the same exactly
// while no transaction ends or writes anything (a PostgreSQL snapshot: the transactions under
// way and the next to begin). Empty when it cannot tell: on SQLite, and within a transaction of
// this connection's that has written, whose own rows change no snapshot.
QString estadoVisible(const Conexion &conexion)
{
    if (conexion.motor() != Motor::PostgreSQL)
        return {};
    QSqlQuery &q = conexion.Consultar(
        QStringLiteral("SELECT txid_current_snapshot()::text, txid_current_if_assigned() IS NULL"), {});
    const QString estado = q.next() && q.value(1).toBool() ? q.value(0).toString() : QString();
    q.finish();
    return estado;
}

} // namespace

std::optional<int> ListaPaginada::cuentaGuardada(const Conexion &conexion, const QString &seleccion,
                                                 const QVariantList &valores, const QString &estado) const
{
    if (!estado.isEmpty() && cuenta_.estado == estado && cuenta_.conexion == conexion.db().connectionName()
        && cuenta_.seleccion == seleccion && cuenta_.valores == valores)
        return cuenta_.cantidad;
    return std::nullopt;
}

int ListaPaginada::contar(const Conexion &conexion, const QString &seleccion, const QVariantList &valores)
{
    // Taken before the count: a state seen again later means that the count saw it too.
    const QString estado = estadoVisible(conexion);
    if (const std::optional<int> guardada = cuentaGuardada(conexion, seleccion, valores, estado))
        return *guardada;
    QSqlQuery &q = conexion.Consultar(Sql_Cuenta(seleccion), valores);
    const int cantidad = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    cuenta_ = {conexion.db().connectionName(), seleccion, valores, estado, cantidad};
    return cantidad;
}

void ListaPaginada::Contar_Aparte(Contador *contador, const QString &cadena, std::function<void()> contada)
{
    contador_ = contador;
    cadenaAparte_ = cadena;
    contada_ = std::move(contada);
}

int ListaPaginada::cantidad() const
{
    if (!pendiente_)
        return cantidad_;
    const std::shared_ptr<const Cuenta_Aparte> cuenta = pendiente_;
    int cantidad = 0;
    try {
        cantidad = cuenta->Esperar();
    } catch (const std::exception &) {
        // Counted on the list's own connection instead, failing as an opening does.
        QSqlQuery &q = conexion_->Consultar(Sql_Cuenta(seleccion_), valores_);
        cantidad = q.next() ? q.value(0).toInt() : 0;
        q.finish();
    }
    pendiente_.reset();
    cuenta_ = {conexion_->db().connectionName(), seleccion_, valores_, estadoPendiente_, cantidad};
    if (alFinal_)
        situarAlFinal(cantidad);
    else
        cantidad_ = cantidad;
    return cantidad_;
}

void ListaPaginada::situarAlFinal(int cantidad) const
{
    alFinal_ = false;
    // Rows added or deleted between the last page's read and the count move the places of the
    // rows read by as many: the rows next to them are read on from them all the same.
    int menor = pos_ - 1;
    if (paginaInicio_ >= 0)
        menor = std::min(menor, paginaInicio_);
    if (mostrada_)
        menor = std::min(menor, mostrada_->lugar);
    if (!marcas_.isEmpty())
        menor = std::min(menor, marcas_.firstKey());
    const int corrimiento = std::max(cantidad, cantidad_ - menor) - cantidad_;
    cantidad_ += corrimiento;
    pos_ += corrimiento;
    if (paginaInicio_ >= 0) {
        paginaInicio_ += corrimiento;
        paginaFin_ += corrimiento;
    }
    if (mostrada_)
        mostrada_->lugar += corrimiento;
    QMap<int, QVariantList> marcas;
    for (auto marca = marcas_.cbegin(); marca != marcas_.cend(); ++marca)
        marcas.insert(marca.key() + corrimiento, marca.value());
    marcas_ = std::move(marcas);
}

void ListaPaginada::leerFinal()
{
    // The statement a read of the last page from the end makes (leer).
    Recordset filas;
    {
        const EnUnProceso unProceso(*conexion_);
        filas.Open(QStringLiteral("%1 ORDER BY %2 LIMIT %3").arg(ordenada_, ordenSql(orden_, true)).arg(kTamanioPagina),
                   *conexion_, valores_);
    }
    const int leidas = filas.RecordCount();
    // The places read from the start are of no use counted from the end.
    marcas_.clear();
    mostrada_.reset();
    if (leidas < kTamanioPagina) {
        // Rows deleted since the opening left fewer than a page: they are all the list holds.
        pendiente_->Dejar();
        pendiente_.reset();
        avisar_ = false;
        cantidad_ = leidas;
    } else {
        alFinal_ = true;
        cantidad_ = kFinProvisional;
    }
    ponerPagina(std::move(filas), cantidad_ - leidas, cantidad_, true);
    if (!tablaDeFilas().isEmpty())
        marcarPagina();
}

bool ListaPaginada::Vacia() const
{
    return !abierta_ || (!pendiente_ && cantidad_ == 0);
}

void ListaPaginada::Abrir(const Conexion &conexion, const QString &seleccion, const QStringList &orden,
                          const QVariantList &valores, const QString &enOrden, bool valoresEnOrden)
{
    Close();
    QString estado;
    std::optional<int> guardada;
    const bool aparte = contador_ && !conexion.EnTransaccion();
    if (aparte) {
        estado = estadoVisible(conexion);
        guardada = cuentaGuardada(conexion, seleccion, valores, estado);
    }
    if (!aparte)
        cantidad_ = contar(conexion, seleccion, valores);
    else if (guardada)
        cantidad_ = *guardada;

    conexion_ = &conexion;
    seleccion_ = seleccion;
    ordenada_ = enOrdenDe(seleccion, enOrden);
    orden_ = orden;
    valores_ = valores;
    valoresEnOrden_ = valoresEnOrden;
    abierta_ = true;
    salto_ = true;
    if (!aparte || guardada) {
        pos_ = cantidad_ > 0 ? 1 : 0;
        return;
    }

    // The count begins apart while the first page is read here; its end finds this opening, or
    // none. A list shorter than a page is counted by that page, at once; a longer one stands on
    // its first row until its count is known.
    const quint64 apertura = apertura_;
    const std::shared_ptr<const Cuenta_Aparte> cuenta =
        contador_->Contar(cadenaAparte_, seleccion, valores, [this, vida = std::weak_ptr<char>(vida_), apertura] {
            if (!vida.expired() && apertura == apertura_ && avisar_)
                contada();
        });
    pos_ = 1;
    try {
        leer(0, kTamanioPagina);
    } catch (...) {
        cuenta->Dejar();
        throw;
    }
    const int leidas = pagina_.RecordCount();
    if (leidas < kTamanioPagina) {
        cuenta->Dejar();
        cantidad_ = leidas;
        cuenta_ = {conexion.db().connectionName(), seleccion, valores, estado, leidas};
        pos_ = leidas > 0 ? 1 : 0;
        paginaInicio_ = leidas > 0 ? 0 : -1;
        paginaFin_ = leidas;
        return;
    }
    estadoPendiente_ = estado;
    pendiente_ = cuenta;
    avisar_ = true;
}

void ListaPaginada::contada()
{
    avisar_ = false;
    try {
        cantidad();
    } catch (const std::exception &) {
        // Whatever needs the count next fails as a read of the list does.
        return;
    }
    if (contada_)
        contada_();
}

bool ListaPaginada::Es(const Conexion &conexion, const QString &seleccion, const QStringList &orden,
                       const QVariantList &valores, const QString &enOrden) const
{
    return abierta_ && conexion_ == &conexion && seleccion_ == seleccion && orden_ == orden && valores_ == valores
        && ordenada_ == enOrdenDe(seleccion, enOrden);
}

void ListaPaginada::Abrir(const ListaPaginada &otra, const Conexion *conexion)
{
    otra.exigirAbierta();
    Close();
    conexion_ = conexion ? conexion : otra.conexion_;
    generacion_ = otra.generacion_;
    seleccion_ = otra.seleccion_;
    ordenada_ = otra.ordenada_;
    orden_ = otra.orden_;
    valores_ = otra.valores_;
    valoresEnOrden_ = otra.valoresEnOrden_;
    cantidad_ = otra.cantidad();
    indexadas_ = otra.indexadas_;
    marcas_ = otra.marcas_;
    ancla_ = otra.ancla_;
    abierta_ = true;
    pos_ = cantidad_ > 0 ? 1 : 0;
    salto_ = true;
}

void ListaPaginada::Close()
{
    if (pagina_.IsOpen())
        pagina_.Close();
    abierta_ = false;
    cantidad_ = 0;
    pos_ = 0;
    paginaInicio_ = -1;
    // A count of rows no longer shown would hold up the next list's.
    if (pendiente_)
        pendiente_->Dejar();
    pendiente_.reset();
    alFinal_ = false;
    avisar_ = false;
    ++apertura_;
    ++generacion_;
    marcas_.clear();
    ancla_ = {};
    mostrada_.reset();
    conexion_ = nullptr;
}

void ListaPaginada::exigirAbierta() const
{
    if (!abierta_)
        FallarCerrado();
}

int ListaPaginada::AbsolutePosition() const
{
    if (!abierta_)
        return -3;
    if (sinCuenta())
        return pos_ == 0 ? -2 : pos_;
    const int cantidad = this->cantidad(); // first: it may move the places
    if (pos_ > cantidad)
        return -3;
    return pos_ == 0 ? -2 : pos_;
}

bool ListaPaginada::Eof() const
{
    exigirAbierta();
    if (sinCuenta())
        return false;
    // Standing on the last rows, the list has rows up to the provisional end.
    if (alFinal_)
        return pos_ > cantidad_;
    return cantidad() == 0 || pos_ > cantidad_;
}

bool ListaPaginada::Bof() const
{
    exigirAbierta();
    return pos_ == 0 || (!pendiente_ && cantidad_ == 0);
}

void ListaPaginada::MoveFirst()
{
    exigirAbierta();
    if (alFinal_)
        cantidad(); // the places counted from the end move first
    pos_ = Vacia() ? 0 : 1;
    salto_ = true;
}

void ListaPaginada::MoveLast()
{
    exigirAbierta();
    salto_ = true;
    if (pendiente_) {
        if (!alFinal_)
            leerFinal();
        pos_ = cantidad_;
        return;
    }
    pos_ = cantidad();
}

void ListaPaginada::MoveNext()
{
    if (Eof())
        throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
    paso(true);
}

void ListaPaginada::MovePrevious()
{
    if (Bof())
        throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
    paso(false);
}

void ListaPaginada::SetAbsolutePosition(int posicion)
{
    exigirAbierta();
    if (posicion < 1 || posicion > cantidad())
        throw RuntimeError(QStringLiteral("Posición fuera del rango."), ErrorDatos::ArgumentoInvalido);
    pos_ = posicion;
    salto_ = true;
}

bool ListaPaginada::Situar(int posicion, const QVariantList &ancla)
{
    SetAbsolutePosition(posicion);
    const QVariant clave = Clave(ancla);
    if (clave.isNull() || tablaDeFilas().isEmpty())
        return false;
    // No page read holds it as it was read: Fila reads it by its key.
    mostrada_ = Mostrada{posicion - 1, ancla, clave, kSinLectura};
    return true;
}

QVariant ListaPaginada::Clave(const QVariantList &ancla) const
{
    const qsizetype clave = ancla_.nombres.indexOf(Identificador(QStringLiteral("ID")));
    return clave < 0 || ancla.size() != ancla_.nombres.size() ? QVariant() : ancla[clave];
}

QVariantList ListaPaginada::Ancla_Mostrada() const
{
    return mostrada_ && mostrada_->lugar == pos_ - 1 ? mostrada_->marca : QVariantList();
}

Recordset &ListaPaginada::Fila()
{
    if (Eof() || Bof())
        throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
    int lugar = pos_ - 1;
    if (!enPagina(lugar) || deOtraLectura(lugar)) {
        if (alFinal_) {
            // A row read anew has its place by the count: the places counted from the end move first.
            cantidad();
            lugar = pos_ - 1;
        }
        if (mostrada_ && mostrada_->lugar == lugar) {
            // The row shown, read again (after a write, or a read of other rows): the same row,
            // by its key, in the place the list read it at.
            const QVariantList marca = mostrada_->marca;
            if (leerFila(mostrada_->id)) {
                marcas_.insert(lugar, marca);
                mostrada_->lectura = lectura_;
            }
        } else if (salto_) {
            // A jump shows one row, and the user may well jump again: the page waits for a step.
            leer(lugar, lugar + 1);
        } else {
            const int inicio = lugar / kTamanioPagina * kTamanioPagina;
            leer(inicio, qMin(inicio + kTamanioPagina, cantidad()));
        }
        if (!enPagina(lugar)) {
            // Fewer rows than the count: another workstation deleted rows since. The list is
            // counted again and stands on its last row when it stood past it.
            recontar();
            if (pos_ < 1)
                throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
            lugar = pos_ - 1;
            leer(lugar, lugar + 1);
            if (!enPagina(lugar))
                throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
        }
    }
    const int indice = paginaInvertida_ ? paginaFin_ - 1 - lugar : lugar - paginaInicio_;
    // Standing on it already: a change being made to the row stays pending.
    if (pagina_.AbsolutePosition() != indice + 1)
        pagina_.SetAbsolutePosition(indice + 1);
    // The row the list shows now, for the arrows to read on from; for a list of one table's
    // rows, which have their key.
    if ((!mostrada_ || mostrada_->lugar != lugar || mostrada_->lectura != lectura_) && !tablaDeFilas().isEmpty()) {
        const QVariantList marca = anclaActual();
        mostrada_ = Mostrada{lugar, marca, pagina_.Fields(QStringLiteral("ID")), lectura_};
    }
    return pagina_;
}

bool ListaPaginada::Ubicar(const QString &condicion, const QVariantList &valores)
{
    exigirAbierta();
    cantidad(); // the row found is placed by the count
    QStringList terminos = orden_;
    terminos << Identificador(QStringLiteral("ID"));
    QStringList claves;
    for (int i = 0; i < terminos.size(); ++i)
        claves << terminos[i] + QStringLiteral(" AS k") + QString::number(i);
    // One statement: the ID of the first row that meets the condition, and the count of the
    // rows before it. PostgreSQL is kept from walking the order's index row by row in hope of
    // an early match (OFFSET 0 filters before sorting): a rare match then costs a plain scan,
    // not two or three.
    const Motor motor = conexion_->motor();
    QStringList cuentas;
    QVariantList todos;
    for (const QString &parte : partesAntes(terminos, motor, primeroIndexado())) {
        cuentas << QStringLiteral("(SELECT COUNT(*) FROM (") + ordenada_ + QStringLiteral(") lista WHERE ") + parte
                       + QLatin1Char(')');
        todos << valores_;
    }
    todos << valores_ << valores;
    const QString sql = QStringLiteral("SELECT ") + clave(int(terminos.size()) - 1) + QStringLiteral(", ")
                        + cuentas.join(QStringLiteral(" + ")) + QStringLiteral(" FROM (SELECT ")
                        + claves.join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT * FROM (") + ordenada_
                        + QStringLiteral(") hallada WHERE ") + condicion
                        + (motor == Motor::PostgreSQL ? QStringLiteral(" OFFSET 0") : QString())
                        + QStringLiteral(") fila ORDER BY ") + ordenSql(orden_, false) + QStringLiteral(" LIMIT 1) k");
    const EnUnProceso unProceso(*conexion_);
    QSqlQuery &q = conexion_->Consultar(sql, todos);
    const bool hallada = q.next();
    const QVariant id = hallada ? q.value(0) : QVariant();
    const int anteriores = hallada ? q.value(1).toInt() : 0;
    q.finish();
    salto_ = true;
    if (!hallada) {
        pos_ = cantidad() > 0 ? cantidad_ + 1 : 0;
        return false;
    }
    pos_ = anteriores + 1;
    // A row added by another user since the count still has its place; those read before may
    // have moved.
    if (pos_ > cantidad()) {
        cantidad_ = pos_;
        marcas_.clear();
    }
    leerFila(id);
    return true;
}

bool ListaPaginada::Explorar(int paso)
{
    return Explorar(paso, QDeadlineTimer(QDeadlineTimer::Forever)) == Paso::Aprendido;
}

ListaPaginada::Paso ListaPaginada::Explorar(int paso, QDeadlineTimer plazo)
{
    exigirAbierta();
    if (paso < 1 || !(todaLaTabla() || valoresEnOrden_))
        return Paso::Final;
    // The longest stretch of places between two known ones; the ends count as known, as a page
    // near either is read from it.
    const int cantidad = this->cantidad();
    int desde = -1, hasta = -1;
    int anterior = -1;
    for (auto marca = marcas_.cbegin();; ++marca) {
        const int siguiente = marca == marcas_.cend() ? cantidad : marca.key();
        if (siguiente - anterior > hasta - desde) {
            desde = anterior;
            hasta = siguiente;
        }
        if (marca == marcas_.cend())
            break;
        anterior = marca.key();
    }
    if (hasta - desde - 1 <= paso)
        return Paso::Final;
    // From the side nearer its end of the list, so that the known places grow from both ends
    // alike and meet in the middle.
    const int lugar = desde + 1 <= cantidad - hasta ? desde + paso : hasta - paso;
    const QMap<int, QVariantList> sabidas = marcas_;
    const Ancla ancla = ancla_;
    try {
        const Plazo_Sentencias limite(*conexion_, plazo);
        // The rows are walked by their keys alone; only the row of the place is read, as it
        // stands as the walk reaches it, for a later read on from it.
        if (const std::optional<Marca> marca = marcaCercana(lugar, lugar + 1, qMin(lugar, cantidad - lugar - 1))) {
            const EnUnProceso unProceso(*conexion_, unPlanBasta());
            const QList<QVariantList> filas = clavesDesdeMarca(tablaDeFilas(), *marca, lugar, lugar + 1, true);
            if (!filas.isEmpty())
                marcas_.insert(lugar, filas.first());
        } else {
            // Read by a list of its own, so that this one's page, which may hold a change being
            // made, stays.
            ListaPaginada exploradora;
            exploradora.Abrir(*this);
            exploradora.leer(lugar, lugar + 1);
            marcas_ = exploradora.marcas_;
            ancla_ = exploradora.ancla_;
            indexadas_ = exploradora.indexadas_;
        }
    } catch (const RuntimeError &) {
        if (!plazo.hasExpired())
            throw;
    }
    // A statement stopped while its rows were read looks as if it had read them all, and a
    // walk cut short as a list that changed: what a step past the deadline found is not kept.
    if (plazo.hasExpired()) {
        marcas_ = sabidas;
        ancla_ = ancla;
        return Paso::Vencido;
    }
    // A step that finds the list changed forgets the places known before: exploring it stops
    // there, rather than start over on a list that may keep changing.
    return marcas_.size() == sabidas.size() + 1 && marcas_.contains(lugar) ? Paso::Aprendido : Paso::Final;
}

bool ListaPaginada::primeroIndexado()
{
    const QString tabla = Tabla_De_Consulta(seleccion_);
    if (tabla.isEmpty() || orden_.isEmpty())
        return false;
    const QString columna = columnaDe(orden_.first());
    // Asked once per database, table and term: a wrong answer costs time, never a wrong place.
    const QString cual = conexion_->db().databaseName() + QLatin1Char('\n') + tabla.toLower() + QLatin1Char('.')
                         + (columna.isEmpty() ? orden_.first() : columna);
    auto hallado = indexadas_.constFind(cual);
    if (hallado == indexadas_.constEnd())
        hallado = indexadas_.insert(cual, columna.isEmpty() ? indiceEmpiezaPorExpresion(*conexion_, tabla, orden_.first())
                                                            : indiceEmpiezaPorColumna(*conexion_, tabla, columna));
    return hallado.value();
}

QString ListaPaginada::Consulta() const
{
    return ordenada_ + QStringLiteral(" ORDER BY ") + ordenSql(orden_, false);
}

QStringList ListaPaginada::Campos()
{
    exigirAbierta();
    if (!pagina_.IsOpen())
        leer(0, 0);
    QStringList campos;
    for (int c = 0; c < pagina_.FieldCount(); ++c)
        campos << pagina_.FieldName(c);
    return campos;
}

QList<QVariantList> ListaPaginada::Filas(int inicio, int fin, QList<QVariantList> *anclas)
{
    exigirAbierta();
    inicio = qBound(0, inicio, cantidad());
    fin = qBound(inicio, fin, cantidad_);
    leer(inicio, fin);
    // Fewer rows than asked for: the list is counted again, for its view to follow.
    if (pagina_.RecordCount() < fin - inicio)
        recontar();
    return filasDePagina(anclas);
}

std::optional<QList<QVariantList>> ListaPaginada::Filas_Tras(const QVariantList &ancla, int lugar, bool adelante,
                                                             int cuantas, QList<QVariantList> *anclas)
{
    exigirAbierta();
    const QString tabla = tablaDeFilas();
    if (tabla.isEmpty() || ancla.size() != ancla_.nombres.size() || cuantas < 1)
        return std::nullopt;
    cantidad(); // a count under way ends first: the read may correct it
    Recordset filas;
    {
        const EnUnProceso unProceso(*conexion_, unPlanBasta());
        filas = filasJunto(tabla, ancla, adelante, cuantas);
    }
    if (!filas.IsOpen())
        return std::nullopt;
    const int leidas = filas.RecordCount();
    if (adelante)
        finTras(lugar, leidas, cuantas);
    const int inicio = adelante ? lugar + 1 : lugar - leidas;
    ponerPagina(std::move(filas), inicio, inicio + leidas, false);
    // Fewer rows before it than asked for lie elsewhere than at those places: not kept as places.
    if (leidas > 0 && (adelante || leidas == cuantas))
        marcarPagina();
    return filasDePagina(anclas);
}

void ListaPaginada::finTras(int lugar, int leidas, int cuantas)
{
    const int fin = lugar + 1 + leidas;
    if (leidas < cuantas) {
        cantidad_ = fin;
        marcas_.erase(marcas_.lowerBound(fin), marcas_.end());
    } else {
        cantidad_ = std::max(cantidad_, fin);
    }
}

QList<QVariantList> ListaPaginada::filasDePagina(QList<QVariantList> *anclas)
{
    QList<QVariantList> filas;
    const int leidas = pagina_.IsOpen() ? pagina_.RecordCount() : 0;
    filas.reserve(leidas);
    if (anclas)
        anclas->clear();
    const bool conAnclas = anclas && !tablaDeFilas().isEmpty();
    const int columnas = pagina_.FieldCount();
    for (int i = 0; i < leidas; ++i) {
        pagina_.SetAbsolutePosition(paginaInvertida_ ? leidas - i : i + 1);
        QVariantList fila;
        fila.reserve(columnas);
        for (int c = 0; c < columnas; ++c)
            fila << pagina_.Fields(c);
        filas << fila;
        if (conAnclas)
            *anclas << anclaActual();
    }
    return filas;
}

QVariant ListaPaginada::Fields(const QString &nombre)
{
    return Fila().Fields(nombre);
}

ListaPaginada::Via ListaPaginada::via(int inicio, int fin) const
{
    // A page nearer the end is read from the end, so its OFFSET stays small.
    // The first row needs no count, which may be under way.
    const bool invertida = inicio > 0 && inicio > cantidad() - fin;
    const int desde = invertida ? cantidad_ - fin : inicio;
    return {invertida, desde,
            desde > 0 && !tablaDeFilas().isEmpty() ? marcaCercana(inicio, fin, desde) : std::nullopt};
}

int ListaPaginada::Recorrido(int inicio, int fin) const
{
    exigirAbierta();
    inicio = qBound(0, inicio, cantidad());
    fin = qBound(inicio, fin, cantidad_);
    const Via camino = via(inicio, fin);
    return camino.marca ? camino.marca->saltadas : camino.desde;
}

bool ListaPaginada::Legible_Aparte() const
{
    return abierta_ && !pendiente_ && !conexion_->EnTransaccion();
}

ListaPaginada::Lugares ListaPaginada::Lugares_Leidos() const
{
    Lugares lugares;
    lugares.generacion_ = generacion_;
    lugares.indices_ = ancla_.indices;
    lugares.nombres_ = ancla_.nombres;
    if (paginaInicio_ >= 0 && paginaFin_ > paginaInicio_) {
        for (const int lugar : {paginaInicio_, paginaFin_ - 1}) {
            const auto marca = marcas_.constFind(lugar);
            if (marca != marcas_.cend())
                lugares.marcas_.insert(lugar, marca.value());
        }
    }
    return lugares;
}

void ListaPaginada::Aprender(const Lugares &lugares)
{
    if (!abierta_ || lugares.generacion_ != generacion_ || lugares.marcas_.isEmpty())
        return;
    if (ancla_.nombres.isEmpty()) {
        ancla_.indices = lugares.indices_;
        ancla_.nombres = lugares.nombres_;
    } else if (ancla_.nombres != lugares.nombres_) {
        return;
    }
    marcas_.insert(lugares.marcas_);
}

void ListaPaginada::leer(int inicio, int fin)
{
    paginaInicio_ = -1;
    const auto [invertida, desde, marca] = via(inicio, fin);
    const QString tabla = tablaDeFilas();
    const EnUnProceso unProceso(*conexion_, marca && unPlanBasta());
    if (marca && leerDesdeMarca(tabla, *marca, inicio, fin)) {
        marcarPagina();
        return;
    }
    const QString orden = ordenSql(orden_, invertida);
    QString sql = QStringLiteral("%1 ORDER BY %2").arg(ordenada_, orden);
    QVariantList valores = valores_;
    // A read from either end, as the opening's, has its LIMIT written in: PostgreSQL plans a
    // LIMIT given as a value anew at every run, where this one keeps a plan.
    if (desde == 0) {
        sql += QStringLiteral(" LIMIT %1").arg(fin - inicio);
    } else if (!tabla.isEmpty()) {
        // The rows skipped are walked by their keys alone, which an index of the order holds;
        // only the page's rows are then read whole.
        const QString clave = Identificador(QStringLiteral("ID"));
        sql = QStringLiteral("SELECT * FROM %1 WHERE %2 IN (SELECT %2 FROM (%3) lista ORDER BY %4 LIMIT ? OFFSET ?) "
                             "ORDER BY %4")
                  .arg(Identificador(tabla), clave, ordenada_, orden);
        valores << (fin - inicio) << desde;
    } else {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        valores << (fin - inicio) << desde;
    }
    Recordset filas;
    filas.Open(sql, *conexion_, valores);
    ponerPagina(std::move(filas), inicio, fin, invertida);
    if (!tabla.isEmpty())
        marcarPagina();
}

std::optional<ListaPaginada::Marca> ListaPaginada::marcaCercana(int inicio, int fin, int desde) const
{
    // The nearest row read before the page and the nearest after it.
    auto anterior = marcas_.lowerBound(inicio);
    const bool hayAnterior = anterior != marcas_.begin();
    if (hayAnterior)
        --anterior;
    const auto siguiente = marcas_.lowerBound(fin);
    const int antes = hayAnterior ? inicio - anterior.key() - 1 : INT_MAX;
    const int despues = siguiente != marcas_.end() ? siguiente.key() - fin : INT_MAX;
    const bool adelante = antes <= despues;
    const int saltadas = qMin(antes, despues);
    // A page past the part that follows the row's first term has the rows between walked twice,
    // counted and then skipped, and a row counted costs more than one skipped: a far row read
    // before may then cost more than an OFFSET from the end.
    if (saltadas == INT_MAX || 3 * qint64(saltadas) + kSaltoPorMarca >= desde)
        return std::nullopt;
    return Marca{(adelante ? anterior : siguiente).value(), adelante, saltadas};
}

QList<QVariantList> ListaPaginada::clavesDesdeMarca(const QString &tabla, const Marca &marca, int inicio, int fin,
                                                   bool entera)
{
    const bool adelante = marca.adelante;
    const int saltadas = marca.saltadas;
    const std::optional<Siguientes> siguientes =
        siguientesDe(*conexion_, tabla, ancla_.nombres, orden_, marca.fila, adelante);
    if (!siguientes)
        return {};
    const QString clave = Identificador(QStringLiteral("ID"));
    const QString columnas = ancla_.nombres.join(QStringLiteral(", "));
    const QString &con = siguientes->con;
    const QStringList &terminos = siguientes->terminos;
    const QList<Parte> &partes = siguientes->partes;
    const auto filas = [&](const QString &columnas, const QString &parte) {
        return QStringLiteral("SELECT %1 FROM (%2) lista WHERE %3").arg(columnas, ordenada_, parte);
    };
    const int hasta = saltadas + (fin - inicio);
    // How many rows each of the first `cuantas` parts holds, up to those the page needs: one
    // statement, whose walks add up to about the rows from the known row to the page's end. A
    // part is counted only when those before it hold fewer: on PostgreSQL the empty values
    // follow the larger ones, and counting them too would walk the step twice. On PostgreSQL
    // each sum is kept (MATERIALIZED): written in place, it counted the first parts again for
    // every later one. SQLite, told so, took eight times as long over a few hundred rows.
    const QString guardada =
        conexion_->motor() == Motor::PostgreSQL ? QStringLiteral(" AS MATERIALIZED") : QStringLiteral(" AS");
    const auto contar = [&](qsizetype cuantas) {
        QString cuentas;
        QVariantList valores = marca.fila;
        QStringList contadas;
        for (qsizetype i = 0; i < cuantas; ++i) {
            const QString cuenta = QStringLiteral("(SELECT COUNT(*) FROM (%1 LIMIT ?) parte)")
                                       .arg(filas(QStringLiteral("1 AS x"), partes[i].condicion));
            const QString n = QStringLiteral("n") + QString::number(i);
            if (i == 0) {
                cuentas += QStringLiteral(", c0%1 (SELECT %2 AS n0)").arg(guardada, cuenta);
            } else {
                cuentas += QStringLiteral(", c%1%2 (SELECT c%3.*, CASE WHEN %4 < ? THEN %5 ELSE 0 END AS %6 FROM c%3)")
                               .arg(i)
                               .arg(guardada)
                               .arg(i - 1)
                               .arg(contadas.join(QLatin1Char('+')), cuenta, n);
                valores << hasta;
            }
            valores << valores_ << hasta;
            contadas << n;
        }
        QList<int> tamanios;
        QSqlQuery &q = conexion_->Consultar(con + cuentas + QStringLiteral(" SELECT * FROM c") + QString::number(cuantas - 1),
                                            valores);
        if (q.next()) {
            for (qsizetype i = 0; i < cuantas; ++i)
                tamanios << q.value(int(i)).toInt();
        }
        q.finish();
        return tamanios;
    };
    // The keys of the page's rows (or its one row whole), the parts holding `tamanios` rows: each
    // part's share read from its place in it, in one statement. None when fewer rows follow the
    // known row than that.
    const auto leerClaves = [&](const QList<int> &tamanios) -> std::optional<QList<QVariantList>> {
        const QString sentido = adelante ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        QStringList tramos;
        QVariantList valores = marca.fila;
        int previas = 0;
        for (qsizetype i = 0; i < tamanios.size() && previas < hasta; ++i) {
            const int desdeParte = qMax(0, saltadas - previas);
            const int hastaParte = qMin(tamanios[i], hasta - previas);
            previas += tamanios[i];
            if (hastaParte <= desdeParte)
                continue;
            QStringList orden;
            for (qsizetype j = partes[i].desde; j < terminos.size(); ++j)
                orden << terminos[j] + sentido;
            tramos << QStringLiteral("SELECT %1 FROM (%2 ORDER BY %3 LIMIT ? OFFSET ?) tramo%4")
                          .arg(clave, filas(clave, partes[i].condicion), orden.join(QStringLiteral(", ")))
                          .arg(i);
            valores << valores_ << (hastaParte - desdeParte) << desdeParte;
        }
        if (previas < hasta)
            return std::nullopt;
        QString sql = tramos.join(QStringLiteral(" UNION ALL "));
        // The row by its one key: PostgreSQL, which plans the walk for any LIMIT, would join a
        // list of keys to the whole table.
        if (entera)
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = (SELECT %3 FROM (%4) clave LIMIT 1)")
                      .arg(columnas, Identificador(tabla), clave, sql);
        QList<QVariantList> claves;
        QSqlQuery &q = conexion_->Consultar(con + sql, valores);
        const qsizetype leidas = entera ? ancla_.nombres.size() : 1;
        while (q.next()) {
            QVariantList valoresFila;
            valoresFila.reserve(leidas);
            for (int c = 0; c < leidas; ++c)
                valoresFila << q.value(c);
            claves << valoresFila;
        }
        q.finish();
        return claves;
    };

    // The parts before the first that leaves the row's first term hold the rows tied with it on
    // that term, mostly few; a far page mostly lies in that next part. Only the tied rows are
    // counted, and that part is walked once, from where they end, rather than counted up to the
    // page and walked again: a long step costs half as much. When it holds fewer rows than the
    // page needs, the parts are all counted as below.
    const auto principal = std::find_if(partes.cbegin(), partes.cend(), [](const Parte &p) { return p.desde == 0; });
    if (principal != partes.cend()) {
        const qsizetype antes = principal - partes.cbegin();
        QList<int> tamanios = antes > 0 ? contar(antes) : QList<int>();
        int atadas = 0;
        for (int n : tamanios)
            atadas += n;
        if (tamanios.size() == antes) {
            if (atadas < hasta)
                tamanios << hasta - atadas;
            const std::optional<QList<QVariantList>> claves = leerClaves(tamanios);
            if (claves && claves->size() == fin - inicio)
                return *claves;
        }
    }

    const QList<int> tamanios = contar(partes.size());
    const std::optional<QList<QVariantList>> claves = leerClaves(tamanios);
    if (!claves || claves->size() != fin - inicio) {
        // Fewer rows follow the row than the count said: the list has changed.
        marcas_.clear();
        return {};
    }
    return *claves;
}

Recordset ListaPaginada::filasJunto(const QString &tabla, const QVariantList &fila, bool adelante, int cuantas)
{
    Recordset filas;
    const std::optional<Siguientes> siguientes = siguientesDe(*conexion_, tabla, ancla_.nombres, orden_, fila, adelante);
    if (!siguientes)
        return filas;
    const QString clave = Identificador(QStringLiteral("ID"));
    const QString sentido = adelante ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The first rows of each part, walked by the order's index; the parts taken in turn, as
    // UNION ALL gives them, hold the rows that come next. The row itself, renamed since by
    // another workstation to lie past where it stood, is none of them: its key is left out of
    // every part but the key's own.
    const qsizetype ultimo = siguientes->terminos.size() - 1;
    const QString otraFila = QStringLiteral(" AND %1 <> (SELECT k%2 FROM ancla)").arg(clave).arg(ultimo);
    QStringList tramos;
    QVariantList valores = fila;
    for (qsizetype i = 0; i < siguientes->partes.size(); ++i) {
        const Parte &parte = siguientes->partes[i];
        QStringList orden;
        for (qsizetype j = parte.desde; j < siguientes->terminos.size(); ++j)
            orden << siguientes->terminos[j] + sentido;
        tramos << QStringLiteral("SELECT %1 FROM (SELECT %1 FROM (%2) lista WHERE %3 ORDER BY %4 LIMIT %5) tramo%6")
                      .arg(clave, ordenada_, parte.condicion + (parte.desde < ultimo ? otraFila : QString()),
                           orden.join(QStringLiteral(", ")))
                      .arg(cuantas)
                      .arg(i);
        valores << valores_;
    }
    // One statement reads the keys and the rows, and sorts them by the values it read itself: a
    // row another workstation changes meanwhile is seen as it stood for the walk, in its place.
    // The rows come from their one table by their keys, so that they can be written through; the
    // keys are few and counted (LIMIT written in), so that the engine looks each one up rather
    // than reading the table.
    filas.Open(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3SELECT %2 FROM (%4) siguientes LIMIT %5) ORDER BY %6")
                   .arg(Identificador(tabla), clave, siguientes->con, tramos.join(QStringLiteral(" UNION ALL ")))
                   .arg(cuantas)
                   .arg(ordenSql(orden_, false)),
               *conexion_, valores);
    return filas;
}

bool ListaPaginada::leerDesdeMarca(const QString &tabla, const Marca &marca, int inicio, int fin)
{
    // The row next to the page, reached from the known row by its keys alone; the page is then
    // read on from it.
    QVariantList desde = marca.fila;
    if (marca.saltadas > 0) {
        const int borde = marca.adelante ? inicio - 1 : fin;
        const QList<QVariantList> filas =
            clavesDesdeMarca(tabla, Marca{marca.fila, marca.adelante, marca.saltadas - 1}, borde, borde + 1, true);
        if (filas.isEmpty())
            return false;
        desde = filas.first();
    }
    Recordset filas = filasJunto(tabla, desde, marca.adelante, fin - inicio);
    if (!filas.IsOpen() || filas.RecordCount() != fin - inicio) {
        // Fewer rows follow the row than the count said: the list has changed.
        marcas_.clear();
        return false;
    }
    ponerPagina(std::move(filas), inicio, fin, false);
    return true;
}

void ListaPaginada::ponerPagina(Recordset &&filas, int inicio, int fin, bool invertida)
{
    pagina_ = std::move(filas);
    // A read that found fewer rows holds the places it reached from its side.
    const int leidas = std::min(pagina_.RecordCount(), fin - inicio);
    paginaInicio_ = invertida ? fin - leidas : inicio;
    paginaFin_ = invertida ? fin : inicio + leidas;
    paginaInvertida_ = invertida;
    ++lectura_;
}

bool ListaPaginada::enPagina(int lugar) const
{
    return paginaInicio_ >= 0 && lugar >= paginaInicio_ && lugar < paginaFin_;
}

bool ListaPaginada::deOtraLectura(int lugar) const
{
    return mostrada_ && mostrada_->lugar == lugar && mostrada_->lectura != lectura_;
}

void ListaPaginada::paso(bool adelante)
{
    // Whether the row shown and the next one are on the page read with it.
    const auto leidas = [this, adelante] {
        const int lugar = pos_ - 1;
        return enPagina(lugar) && !deOtraLectura(lugar) && enPagina(lugar + (adelante ? 1 : -1));
    };
    // Past the last page read standing on the last rows, the places counted from the end move
    // to the count first.
    if (alFinal_ && !leidas())
        cantidad();
    const int lugar = pos_ - 1;
    // The row that follows the row shown is the one that followed it when the list read it: on
    // the page read with it, or else read on from it, wherever the count puts the ends.
    // The row shown keeps the values it was shown with, when it was read again since.
    if (lugar >= 0 && !tablaDeFilas().isEmpty()) {
        if (leidas()) {
        } else if (mostrada_ && mostrada_->lugar == lugar) {
            leerTras(mostrada_->marca, lugar, adelante);
        } else if (enPagina(lugar)) {
            const int indice = paginaInvertida_ ? paginaFin_ - 1 - lugar : lugar - paginaInicio_;
            if (pagina_.AbsolutePosition() != indice + 1)
                pagina_.SetAbsolutePosition(indice + 1);
            leerTras(anclaActual(), lugar, adelante);
        }
    }
    pos_ += adelante ? 1 : -1;
    salto_ = false;
}

void ListaPaginada::leerTras(const QVariantList &fila, int lugar, bool adelante)
{
    cantidad(); // a count under way ends first: the read may correct it
    const int cuantas = kTamanioPagina;
    Recordset filas;
    {
        const EnUnProceso unProceso(*conexion_, unPlanBasta());
        filas = filasJunto(tablaDeFilas(), fila, adelante, cuantas);
    }
    if (!filas.IsOpen())
        return;
    const int leidas = filas.RecordCount();
    int inicio = 0;
    if (adelante) {
        // Fewer rows than a page: the list ends there, wherever the count put its end.
        inicio = lugar + 1;
        finTras(lugar, leidas, cuantas);
    } else {
        // Fewer rows than a page before the row: they are all there are, and the row's place is
        // their count. Every place known moves with it.
        const int suyo = leidas < cuantas ? leidas : std::max(lugar, cuantas);
        if (suyo != lugar)
            correr(suyo - lugar);
        inicio = suyo - leidas;
    }
    // None: the page of the row stays, and the arrow stops at the end.
    if (leidas == 0)
        return;
    ponerPagina(std::move(filas), inicio, inicio + leidas, false);
    marcarPagina();
}

void ListaPaginada::correr(int cuanto)
{
    pos_ += cuanto;
    cantidad_ = std::max(0, cantidad_ + cuanto);
    if (mostrada_)
        mostrada_->lugar += cuanto;
    if (paginaInicio_ >= 0) {
        paginaInicio_ += cuanto;
        paginaFin_ += cuanto;
    }
    // The places read before were counted from the list's start, which has moved by as much
    // somewhere before the row: they are read anew.
    marcas_.clear();
    ++generacion_;
}

void ListaPaginada::recontar()
{
    if (alFinal_)
        cantidad(); // the places counted from the end move first
    pendiente_.reset();
    cantidad_ = contar(*conexion_, seleccion_, valores_);
    marcas_.clear();
    ++generacion_;
    pos_ = std::min(pos_, cantidad_);
}

QVariantList ListaPaginada::anclaActual()
{
    if (ancla_.nombres.isEmpty()) {
        // Every name in the terms, a column's or not: one too many costs a value bound.
        static const QRegularExpression nombre(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        QSet<QString> nombrados;
        for (const QString &termino : orden_ + QStringList{QStringLiteral("ID")})
            for (const QRegularExpressionMatch &m : nombre.globalMatch(termino))
                nombrados.insert(m.captured().toLower());
        for (int c = 0; c < pagina_.FieldCount(); ++c) {
            if (nombrados.contains(pagina_.FieldName(c).toLower())) {
                ancla_.indices << c;
                ancla_.nombres << Identificador(pagina_.FieldName(c));
            }
        }
    }
    const QVariantList leidos = pagina_.Leidos();
    QVariantList valores;
    valores.reserve(ancla_.indices.size());
    for (int c : std::as_const(ancla_.indices))
        valores << leidos.value(c);
    return valores;
}

void ListaPaginada::marcarPagina()
{
    const int filas = pagina_.RecordCount();
    if (filas == 0 || filas != paginaFin_ - paginaInicio_)
        return;
    pagina_.SetAbsolutePosition(paginaInvertida_ ? filas : 1);
    marcar(paginaInicio_);
    pagina_.SetAbsolutePosition(paginaInvertida_ ? 1 : filas);
    marcar(paginaFin_ - 1);
}

void ListaPaginada::marcar(int lugar)
{
    marcas_.insert(lugar, anclaActual());
}

bool ListaPaginada::todaLaTabla() const
{
    static const QRegularExpression entera(QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+("?)[A-Za-z_][A-Za-z0-9_]*\1\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return entera.match(seleccion_).hasMatch();
}

QString ListaPaginada::tablaDeFilas() const
{
    if (!seleccion_.startsWith(QLatin1String("SELECT * FROM "), Qt::CaseInsensitive))
        return {};
    return Tabla_De_Consulta(seleccion_);
}

bool ListaPaginada::leerFila(const QVariant &id)
{
    // Read from its table by its key, so that it can be written; a list of no single table
    // reads it by its place.
    const QString tabla = Tabla_De_Consulta(seleccion_);
    paginaInicio_ = -1;
    if (!tabla.isEmpty()) {
        const QString clave = Identificador(QStringLiteral("ID"));
        Recordset fila;
        fila.Open(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(Identificador(tabla), clave), *conexion_, {id});
        if (fila.RecordCount() == 1) {
            ponerPagina(std::move(fila), pos_ - 1, pos_, false);
            marcar(pos_ - 1);
            return true;
        }
    }
    leer(pos_ - 1, pos_);
    return false;
}

QString Sql_En_Un_Proceso(bool generico)
{
    return generico ? QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather'), "
                                     "current_setting('plan_cache_mode'), "
                                     "set_config('max_parallel_workers_per_gather', '0', false), "
                                     "set_config('plan_cache_mode', 'force_generic_plan', false)")
                    : QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather'), "
                                     "set_config('max_parallel_workers_per_gather', '0', false)");
}

QString Sql_Reponer_Proceso(const QStringList &antes)
{
    // One plain statement, as the server gave the values: a prepared one costs three exchanges.
    const auto literal = [](QString valor) { return valor.replace(QLatin1Char('\''), QStringLiteral("''")); };
    QString sql = QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', '%1', false)").arg(literal(antes.value(0)));
    if (antes.size() > 1)
        sql += QStringLiteral(", set_config('plan_cache_mode', '%1', false)").arg(literal(antes[1]));
    return sql;
}
