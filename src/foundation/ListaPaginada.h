#pragma once

#include "platform/Conexion.h"
#include "platform/Recordset.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class Contador;
class Cuenta_Aparte;

// The rows of a query walked one at a time without holding them all: it counts them once and
// reads only the row shown after opening or a jump (first, last, a place), and the page of
// rows around the current one when the rows are stepped through one by one. A page near the
// end is read in the reverse order, so the last row of a long list costs no more than the
// first; a page nearer a row read before than either end is read on from that row by the keys
// of the order, so that scrolling on from a jump walks no more than the rows scrolled over.
// The order is made complete with the surrogate key ID, so every row has one place.
//
//   ListaPaginada lista;
//   lista.Abrir(conexion, "SELECT * FROM reporte WHERE (TICKET BETWEEN ? AND ?)", {"TICKET"}, {1, 101});
//   lista.MoveLast();
//   lista.Fields("PATENTE");
//
// Its moves and markers behave as the Recordset's; every failure throws RuntimeError.
class ListaPaginada
{
public:
    static constexpr int kTamanioPagina = 64;

    // `seleccion` is a SELECT without ORDER BY; `orden` the terms it is sorted by, ascending:
    // checked column names or expressions (Orden_Columna), never a user's text. `enOrden`, when
    // given, is a condition every row of the selection meets that lets an index of the order
    // serve (Orden_Lista): named where rows are read in order, not where they are counted.
    // `valoresEnOrden` tells that the values bound only the order's first term (a filter on the
    // column the list is sorted by): a read on from a known row then keeps one plan whatever
    // they are, as a list without values does.
    // Stands on the first row. The same rows opened again in another order keep their count
    // when nothing has been written to the database since (PostgreSQL).
    void Abrir(const Conexion &conexion, const QString &seleccion, const QStringList &orden,
               const QVariantList &valores = {}, const QString &enOrden = {}, bool valoresEnOrden = false);
    // Opens the list `otra` holds (an open one) with its count and the places it has read, for a
    // second view of that list that moves on its own: nothing is counted again. Stands on the
    // first row. With `conexion`, another connection to the same database, the copy reads on
    // that one: for a read on the thread of that connection, of a copy made on the list's own
    // (where the list is not used meanwhile).
    void Abrir(const ListaPaginada &otra, const Conexion *conexion = nullptr);
    // From the next Abrir on, the rows are counted by `contador` on its connection to `cadena`
    // while the list reads its first page: a list shorter than a page is counted by that page; a
    // longer one stands on its first row before its count is known, and `contada` runs (in this
    // thread, from its event loop) once it is. Until then Contada is false, and whatever needs
    // the count (RecordCount, a move past the first row) waits for it. MoveLast meanwhile reads
    // the last page and stands on its last row without the count, and the arrows walk that page
    // back (AbsolutePosition waits for the count there). The count of a list closed or opened
    // anew before it ends is left (Cuenta_Aparte::Dejar). Not within a transaction
    // of the list's connection, whose rows another connection would not count, nor for a count
    // kept (see Abrir). None (the default): counted at Abrir.
    void Contar_Aparte(Contador *contador, const QString &cadena, std::function<void()> contada);
    bool Contada() const { return !pendiente_; }
    // Whether the list holds no row; known without its count once its first row was read.
    bool Vacia() const;
    // Whether the list is open on what Abrir would open with these arguments.
    bool Es(const Conexion &conexion, const QString &seleccion, const QStringList &orden, const QVariantList &valores,
            const QString &enOrden) const;
    bool IsOpen() const { return abierta_; }
    void Close();

    int RecordCount() const { return cantidad(); }
    // As Recordset::AbsolutePosition: 1-based place, -2 before the first row, -3 past the last.
    int AbsolutePosition() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void SetAbsolutePosition(int posicion);
    // Stands at 1-based place `posicion` on the row whose anchor values are `ancla`, as Filas or
    // Filas_Tras gave them: the row a view of the list showed there (a grid's row chosen). That
    // row is the one shown, read by its key, and the arrows read on from it as it was read,
    // whatever rows were added, deleted or renamed since; the place may be off by as many. With
    // no such values (a list of no single table), the row at that place, as SetAbsolutePosition.
    // Gives whether it stood on the row by its values.
    bool Situar(int posicion, const QVariantList &ancla);
    // The anchor values of the row the list stands on, as the list read it, for Situar on another
    // list of the same rows; empty when it has read none for that place yet.
    QVariantList Ancla_Mostrada() const;
    // The row key among anchor values `ancla` (as Filas, Filas_Tras or Ancla_Mostrada gave them),
    // which tells one row from another whatever its values became; null when they hold none.
    QVariant Clave(const QVariantList &ancla) const;
    // Stands on the first row, in the list's order, that meets `condicion` (SQL on the columns of
    // the selection, its "?" bound to `valores`), reading that row alone; past the last row when
    // no row does. Gives whether a row was found. The row is found and placed by the database:
    // its place is the count of the rows before it in the order.
    bool Ubicar(const QString &condicion, const QVariantList &valores);
    // The whole list in its order, with the values of its "?": for a caller that reads every row.
    QString Consulta() const;
    const QVariantList &Valores() const { return valores_; }

    // The names of the list's fields, in order; read with no row when no page was read yet.
    QStringList Campos();
    // The values of the rows of 0-based places [inicio, fin), in the list's order, read as one
    // page. The current row stays where it is; its page is read again when it is not among them.
    // With `anclas`, the values that place each row (the order's columns and the key) as read,
    // for a read of the rows next to it (Filas_Tras); for a list of one table's rows.
    QList<QVariantList> Filas(int inicio, int fin, QList<QVariantList> *anclas = nullptr);
    // The values of up to `cuantas` rows after (`adelante`) or before the row `ancla` placed
    // (as Filas gave it) at 0-based place `lugar`, in the list's order, read as one page from
    // that row as the list read it, the row itself left out wherever it lies now: the rows next
    // to it, whatever rows were added, deleted or renamed meanwhile. Fewer after it than asked
    // for end the list there. None when the list cannot be read on from a row (a list of no
    // single table, a row whose values cannot be bound).
    std::optional<QList<QVariantList>> Filas_Tras(const QVariantList &ancla, int lugar, bool adelante, int cuantas,
                                                  QList<QVariantList> *anclas = nullptr);

    // How many rows a read of [inicio, fin) by Filas would walk: from the nearest row whose place
    // is known (one read before) or, when none is near enough, the OFFSET from the nearer end.
    int Recorrido(int inicio, int fin) const;
    // Whether a copy read on another connection (Abrir with a connection) reads the rows this
    // list would: its count is known and its connection is within no transaction, whose rows
    // no other connection sees.
    bool Legible_Aparte() const;
    // The places of rows a copy of the list read (the ends of its last page), as it read them,
    // for the list it is a copy of (Aprender).
    class Lugares
    {
        friend class ListaPaginada;
        quint64 generacion_ = 0;
        QMap<int, QVariantList> marcas_;
        QList<int> indices_;
        QStringList nombres_;
    };
    Lugares Lugares_Leidos() const;
    // Learns the places a copy of this list read, as if it had read them itself, unless the list
    // has been opened again or has forgotten its places (Olvidar) since the copy was made.
    void Aprender(const Lugares &lugares);

    // The page that holds the current row, standing on it; fails with no current row.
    Recordset &Fila();
    QVariant Fields(const QString &nombre);
    // Learns the place of one more row while the user looks at the list, `paso` places on from a
    // row or an end whose place is known (a walk of at most three times as many rows): into the
    // longest stretch with no known row, from its side nearer an end of the list. Called until it
    // gives false, it leaves every place within `paso` rows of a known one, so that a later jump
    // anywhere reads on from a row near it instead of walking from an end. Gives false, reading
    // nothing, once no stretch is longer or for a list of less than all of one table's rows but
    // for one whose values bound only the order's first term; and when the step finds that the
    // list has changed. The current row and its page stay as they are.
    bool Explorar(int paso);
    // How a step of Explorar bounded by a deadline ended.
    enum class Paso {
        Aprendido, // a place more is known
        Vencido,   // stopped at the deadline, nothing learnt: the same step may be taken again
        Final,     // Explorar(paso) would give false
    };
    // Explorar's step, its statements stopped at `plazo` (Plazo_Sentencias): one that does not
    // end by then leaves the known places as they were, so that taken again later it places
    // the same row.
    Paso Explorar(int paso, QDeadlineTimer plazo);

    // Drops the page read and the places known, so that the current row is read again at its
    // next use (after a write): the row shown, by its key, which the arrows go on reading on from.
    void Olvidar()
    {
        paginaInicio_ = -1;
        salto_ = true;
        marcas_.clear();
        ++generacion_;
    }

private:
    // Reading on from a row read costs up to four statements, as much as walking a few pages of
    // an index, and at worst walks the rows between twice, as much as an OFFSET over three times
    // as many: a page is read so only when that walks this many rows fewer than an OFFSET would.
    static constexpr int kSaltoPorMarca = 4 * kTamanioPagina;

    void exigirAbierta() const;
    // Whether an index of the list's table starts with the order's first term, a plain column or
    // an expression (a text column's Spanish key).
    bool primeroIndexado();
    // Reads the rows of 0-based places [inicio, fin).
    void leer(int inicio, int fin);
    // Makes `filas`, read for places [inicio, fin) (`invertida`: in the reverse order), the page:
    // the places its rows reached when it holds fewer.
    void ponerPagina(Recordset &&filas, int inicio, int fin, bool invertida);
    bool enPagina(int lugar) const;
    // Whether the row shown at `lugar` came from another read than the page's.
    bool deOtraLectura(int lugar) const;
    // A step of the arrows (MoveNext, MovePrevious).
    void paso(bool adelante);
    // Reads the page after (`adelante`) or before the row of 0-based place `lugar` whose anchor
    // values, as the list read them, are `fila`: the rows that follow it in one read. The
    // count and every place known follow what the read found of the list's ends.
    void leerTras(const QVariantList &fila, int lugar, bool adelante);
    // Up to `cuantas` rows after (or before) the row whose anchor values are `fila`, as the
    // page of the list's one table `tabla`, in the list's order: one statement reads them.
    Recordset filasJunto(const QString &tabla, const QVariantList &fila, bool adelante, int cuantas);
    // Moves every place known by `cuanto`, the count with them: rows before them were added or
    // deleted since the count.
    void correr(int cuanto);
    // Counts the rows again, after a read found fewer than the count; the current row stays
    // no further than the last.
    void recontar();
    // The values of the anchor columns of the page's current row, as read.
    QVariantList anclaActual();
    // The page's rows in the list's order, with their anchors when asked for.
    QList<QVariantList> filasDePagina(QList<QVariantList> *anclas);
    // The count after a read of `leidas` of `cuantas` rows after the row at `lugar`: the list
    // ends there when there were fewer, and goes on at least as far when there were not.
    void finTras(int lugar, int leidas, int cuantas);
    // A row read before that the rows of [inicio, fin) are read on from, the nearest on either
    // side: none when that would walk more than `desde`, the OFFSET from the nearer end, does.
    struct Marca {
        QVariantList fila; // the values of its anchor columns as it was read (marcas_)
        bool adelante; // the page follows it
        int saltadas;  // the rows between it and the page
    };
    std::optional<Marca> marcaCercana(int inicio, int fin, int desde) const;
    // How the rows of [inicio, fin) are read: from the nearer end, skipping `desde` rows, or on
    // from `marca`.
    struct Via {
        bool invertida;
        int desde;
        std::optional<Marca> marca;
    };
    Via via(int inicio, int fin) const;
    // The keys of the rows of [inicio, fin), in no order, read on from that row as a seek in an
    // index of the order; none when the list has changed, whose known places are then dropped.
    // With `entera`, for a page of one row, the values of that row's anchor columns, as a mark.
    QList<QVariantList> clavesDesdeMarca(const QString &tabla, const Marca &marca, int inicio, int fin,
                                         bool entera = false);
    // Reads those rows by their keys: gives whether it did (not when the list has changed).
    bool leerDesdeMarca(const QString &tabla, const Marca &marca, int inicio, int fin);
    // Whether one plan serves every read on from a known row (EnUnProceso): not for a list whose
    // values bound other columns than the order's, which only their values tell the engine
    // whether to walk the order's index or another.
    bool unPlanBasta() const { return valores_.isEmpty() || valoresEnOrden_; }
    // Keeps the places of the page's first and last rows for such a seek; for a list of one
    // table's rows, which have their key.
    void marcarPagina();
    // Keeps the current row of the page as the row read at 0-based place `lugar`.
    void marcar(int lugar);
    // Whether the list holds every row of its one table. Reading on from a known row then walks
    // the order's index alone; under a condition on other columns the engine may read every row
    // the condition picks instead, more than an OFFSET over them costs.
    bool todaLaTabla() const;
    // The table whose whole rows the list holds ("SELECT * FROM" one table), else empty.
    QString tablaDeFilas() const;
    // Reads the row of that ID alone as the page of the current place; when it is gone, the row
    // at that place instead (false).
    bool leerFila(const QVariant &id);

    // The count of the rows last opened and the database's state it was taken in; kept past Close.
    struct Cuenta {
        QString conexion; // the underlying connection's name, one database's
        QString seleccion;
        QVariantList valores;
        QString estado;
        int cantidad = 0;
    };
    // The count kept for `seleccion` with `valores` when the database is in state `estado`.
    std::optional<int> cuentaGuardada(const Conexion &conexion, const QString &seleccion, const QVariantList &valores,
                                      const QString &estado) const;
    // The count of the rows, waited for when it is being counted apart.
    int cantidad() const;
    // Whether place `pos_` is known to hold a row or none without the count: the opening's.
    bool sinCuenta() const { return pendiente_ && !alFinal_ && pos_ <= 1; }
    // MoveLast while the count is under way: reads the last page alone, in the reverse order,
    // and stands on its last row, its places counted from the end (alFinal_).
    void leerFinal();
    // The places counted from the end move to the count `cantidad` (alFinal_): the list holds
    // at least the rows read from the lowest of them on.
    void situarAlFinal(int cantidad) const;
    // What alFinal_ counts from: far from either end of the places a list may hold.
    static constexpr int kFinProvisional = 1 << 30;
    // The rows of `seleccion` counted, or the count kept when the database is as it was then.
    int contar(const Conexion &conexion, const QString &seleccion, const QVariantList &valores);

    const Conexion *conexion_ = nullptr;
    bool abierta_ = false;
    QString seleccion_;
    QString ordenada_; // the selection with the order's condition, as rows are read in order
    QStringList orden_;
    QVariantList valores_;
    bool valoresEnOrden_ = false;
    // The places below move when a count apart ends for a list standing on its last rows
    // (alFinal_, situarAlFinal), whatever asks for the count.
    mutable int cantidad_ = 0;
    mutable int pos_ = 0;           // 0 before the first row, cantidad_ + 1 past the last
    mutable int paginaInicio_ = -1; // 0-based place of the page's first row; -1 no page
    mutable int paginaFin_ = -1;    // one past its last row
    // Standing on the last rows while the count is under way: the places are counted as if the
    // list held kFinProvisional rows, and move to the count once it is known. Only the rows of
    // the last page are walked so: a step past them, or a jump, waits for the count.
    mutable bool alFinal_ = false;
    bool paginaInvertida_ = false;
    bool salto_ = true; // the current row was reached by opening or a jump, not by a step
    Recordset pagina_;
    quint64 lectura_ = 0; // counts the pages read
    // The row the list stood on last (Fila), as it read it: the arrows read on from it.
    struct Mostrada {
        int lugar;          // 0-based
        QVariantList marca; // the values of its anchor columns, as in marcas_
        QVariant id;
        quint64 lectura; // the read whose page holds it; kSinLectura: none, it is read by its key
    };
    static constexpr quint64 kSinLectura = ~quint64(0);
    mutable std::optional<Mostrada> mostrada_;
    QHash<QString, bool> indexadas_; // by database, table and column; kept past Close
    // 0-based place -> the row read there since the count: the values of its columns of ancla_
    // as the engine gave them (Recordset::Leidos). A page is read on from a row as it stood when
    // it was read: another workstation that changes or deletes the row since moves that row
    // alone, not the rows read on from it.
    mutable QMap<int, QVariantList> marcas_;
    // The columns the order's terms name (the key among them), which alone make a row's terms: a
    // mark keeps their values, in this order. Learned from the first row marked.
    struct Ancla {
        QList<int> indices; // where they are among the fields of the table's rows
        QStringList nombres; // quoted
    };
    Ancla ancla_;
    mutable Cuenta cuenta_;
    // Contar_Aparte's; the count under way, with the state the database was in when it began.
    Contador *contador_ = nullptr;
    QString cadenaAparte_;
    std::function<void()> contada_;
    mutable std::shared_ptr<const Cuenta_Aparte> pendiente_;
    QString estadoPendiente_;
    quint64 apertura_ = 0; // counts the openings, so that a count's end finds the list it began for
    // Changes whenever the places known are dropped as a whole (an opening, Olvidar): a copy's
    // places count for the list only within the generation the copy was made in.
    quint64 generacion_ = 0;
    bool avisar_ = false;  // contada_ runs at the end of the count under way
    // The end of the count apart of a list that went on without it.
    void contada();
    std::shared_ptr<char> vida_ = std::make_shared<char>(); // gone with the list, for a count's end
};

// What a paged list does on PostgreSQL around a read of its rows (see ListaPaginada.cpp): the
// statement that reads the settings it changes and sets them, the server's parallel workers off
// and, with `generico`, one plan kept for every value; its row gives the settings as they were.
QString Sql_En_Un_Proceso(bool generico);
// The statement that puts back the settings `antes` that one read, in the order it read them.
QString Sql_Reponer_Proceso(const QStringList &antes);
