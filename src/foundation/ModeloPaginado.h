#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

class Exploracion;
class ListaPaginada;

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

private:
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
    // Once the view has shown its first rows, the model learns where the list's rows lie while
    // the view is idle, so that a jump of the scroll bar reads on from a row near it.
    Exploracion *exploracion_;
};
