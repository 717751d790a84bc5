#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include "foundation/Exploracion.h"

#include <optional>

class LectorPaginas;
class ListaPaginada;

// The rows of a paged list as a table for a view: its count and its columns at once, its rows a
// page at a time as the view asks for them, so that a list of a million rows costs the rows
// shown. The pages read last are kept; the list must stay open while the model lives. A page
// next to a kept one is read on from the row where the two meet, as the list read it, so that
// rows next to each other in the view are next to each other in the list whatever another
// workstation added, deleted or renamed between the two reads; a page with no kept page next
// to it is read by its place, and the kept pages that would meet it are dropped, to be read on
// from it when they show again. A place may so be off by the rows added or deleted since the
// count; the rows next to a row shown never are. A page that cannot be read shows empty cells.
class ModeloPaginado : public QAbstractTableModel
{
    Q_OBJECT
public:
    // With `cadena`, the connection string of the list's database, a page whose read would walk
    // far (ListaPaginada::Recorrido more than kLejos) is read on a connection of its own, on a
    // thread of its own (LectorPaginas): its cells show empty meanwhile, and dataChanged tells
    // when its rows are in, the places they lie at learnt by the list. Not for a list whose
    // connection is within a transaction (ListaPaginada::Legible_Aparte).
    explicit ModeloPaginado(ListaPaginada &lista, QObject *parent = nullptr, const QString &cadena = {});

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Stands the list on the row the view shows at `fila` (0-based), by the values that place
    // it as they were read (ListaPaginada::Situar), reading its page when it is not kept: the
    // row the operator chose, whatever rows another workstation added or deleted since. Gives
    // false when it stood the list at that place alone: the row is being read apart, or this
    // list's rows cannot be read on from a row. A row past the list's count moves nothing.
    bool Situar(int fila);
    // Reads the row the list stands on, by its key, and the rows around it, read on from it as
    // the list read it, as the pages of view row `fila` (the list's place) and the one after it:
    // the list's row shows there whatever rows another workstation added or deleted before it
    // since, or higher up when fewer rows than its place lie before it. Gives the view row it
    // shows at; -1, reading nothing, for a list that stands on no row or whose rows cannot be
    // read on from a row. From then on, the view row that shows the list's row (this one, or
    // the one Situar stood the list on) follows that row whenever its page is read again:
    // Fila_Movida tells where it went.
    int Leer_Fila_De_La_Lista(int fila);

    // Pages kept at most: several screens of rows, whichever way the view scrolls.
    static constexpr int kPaginasGuardadas = 16;
    // The most rows a page's read walks in the view's thread: what a step of learning the list
    // walks (Exploracion::kPaso), a few milliseconds, so that a read holds the window no longer
    // than a step does. Once the list is learnt every place lies within half as many rows of a
    // known one: every page then shows at once, as it always did.
    static constexpr int kLejos = Exploracion::kPaso;

signals:
    // The list's row, shown at the view's current row, shows at view row `fila` now: its page
    // was read again at its place after rows before it were added or deleted. Told once the
    // view is done painting.
    void Fila_Movida(int fila);

private:
    // Takes the list's count, which a read corrects when it finds the list shorter or longer.
    void seguirCuenta();
    const QVariantList *fila(int fila) const;
    // Reads page `numero` (with the one after it); false when it cannot be read.
    bool leer(int numero) const;
    // Reads page `numero` on from the edge row of a kept page next to it (the page before: with
    // the one after it): false when no kept page can be read on from. When fewer than a page of
    // rows lie before the page after it, they are all the list holds before it: those rows and
    // the kept pages from it on move to the list's start (correr).
    bool leerJunto(int numero) const;
    // The kept pages from `numero` on, up to the first not kept, come after `antes` (whose
    // anchors are `anclas`), the list's first rows: they are kept from the list's start on, in
    // place of every page kept.
    void correr(int numero, QList<QVariantList> antes, QList<QVariantList> anclas) const;
    // After a read: when the page of the view row that shows the list's row (actual_) holds
    // another row there now, that row is looked for among the pages kept, and read with the rows
    // around it when none holds it (Leer_Fila_De_La_Lista), and the view told where it shows.
    void seguirActual() const;
    // Keeps `filas` as the pages from `numero` on, with the anchors of their rows (ListaPaginada::
    // Filas), in place of any kept; gives the number of the page after the last one kept.
    int guardar(int numero, const QList<QVariantList> &filas, const QList<QVariantList> &anclas) const;
    // Drops the kept pages from `numero` on, going by `paso` (+1 or -1), up to the first not kept:
    // pages read apart from the one next to them.
    void soltar(int numero, int paso) const;
    // Once the view is done painting: the view follows the list's count (a read found the list
    // shorter or longer), paints again the rows of the pages dropped or read anew (cambiadas_)
    // and is told where the list's row moved (movida_).
    void avisar() const;
    void avisados();
    // Asks the reader for the `paginas` pages from page `primera` on, in place of the pages
    // asked for before.
    void pedir(int primera, int paginas) const;
    // Whether page `numero` is being read apart.
    bool pedida(int numero) const;

    ListaPaginada &lista_;
    int filas_ = 0;
    QStringList campos_;
    // A page kept: its rows, and the anchors of its rows (what places them), for the pages read
    // on from its first and last rows and for the list to stand on one of them; none for a list
    // whose rows cannot be read on from a row.
    struct Pagina {
        QList<QVariantList> filas;
        QList<QVariantList> anclas;
        QVariantList primera() const { return anclas.value(0); }
        QVariantList ultima() const { return anclas.value(anclas.size() - 1); }
    };
    mutable QHash<int, Pagina> paginas_; // by page number
    mutable QList<int> usadas_;          // page numbers, the one used last at the end
    // Once the view has shown its first rows, the model learns where the list's rows lie while
    // the view is idle, so that a jump of the scroll bar reads on from a row near it.
    Exploracion *exploracion_;
    LectorPaginas *lector_ = nullptr; // with a connection string, for a list longer than kLejos
    struct Pedido {
        int primera;
        int paginas;
    };
    mutable std::optional<Pedido> pedido_; // the pages being read apart
    mutable QSet<int> cambiadas_;          // pages whose rows the view is to paint again (avisar)
    // The list's row (its key), which the view's current row shows: the one the list was stood
    // on or opened on, once read with the rows around it.
    struct Actual {
        int fila;
        QVariant clave;
    };
    mutable std::optional<Actual> actual_;
    mutable bool movida_ = false;   // actual_ moved to another view row: Fila_Movida is to tell
    mutable bool avisando_ = false; // avisados is to run
};
