#pragma once

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

class ListaPaginada;
class QTimer;

// The rows of a paged list as a table for a view: its count and its columns at once, its rows a
// page at a time as the view asks for them, so that a list of a million rows costs the rows
// shown. The pages read last are kept; the list must stay open while the model lives. A page
// that cannot be read shows empty cells.
class ModeloPaginado : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloPaginado(ListaPaginada &lista, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Pages kept at most: several screens of rows, whichever way the view scrolls.
    static constexpr int kPaginasGuardadas = 16;
    // While the view is idle, once it has shown its first rows, the model learns where the list's
    // rows lie, a step at a time (ListaPaginada::Explorar), so that a jump of the scroll bar then
    // reads on from a row near it instead of walking the list from an end: a step walks at most
    // this many rows, a few milliseconds, and a jump afterwards half as many.
    static constexpr int kPasoExploracion = 8192;
    // How long after the view last read a page the steps wait, milliseconds.
    static constexpr qint64 kPausaExploracion = 150;
    // A step that takes longer, milliseconds, is the last: well above a step that a stall of
    // the machine's disk lengthens (150 ms seen), well below one the index does not serve (1 s).
    static constexpr qint64 kPasoLento = 250;

private:
    void explorar();
    const QVariantList *fila(int fila) const;
    // Reads page `numero` (with the one after it when that one is not kept); false when it
    // cannot be read.
    bool leer(int numero) const;
    void guardar(int numero, const QList<QVariantList> &filas) const;

    ListaPaginada &lista_;
    int filas_ = 0;
    QStringList campos_;
    mutable QHash<int, QList<QVariantList>> paginas_; // by page number
    mutable QList<int> usadas_;                       // page numbers, the one used last at the end
    QTimer *exploracion_;
    mutable bool exploracionEmpezada_ = false;
    mutable QElapsedTimer leida_; // since the view last read a page, once exploring began
};
