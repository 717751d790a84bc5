#pragma once

#include "platform/Textos.h"

#include <QAbstractListModel>

#include <vector>

// The entries of one master-table list that several boxes show at once (both tabs, the name
// boxes of two parties): held once, in the one model all those boxes show, each box keeping its
// own current entry. The texts stay in one buffer as they were read, the order shown being
// their positions; an entry becomes a string only when a view asks for it. A refill with the
// rows the table gave last time changes nothing.
class Lista_Compartida : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The rows read become the entries, put in Spanish order (Orden_Espaniol) when `ordenar`:
    // in `orden` when that order was found already where they were read.
    void Poner(Textos leidas, bool ordenar, std::vector<int> orden = {});

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringView Entrada(int fila) const { return leidas_.at(orden_.empty() ? fila : orden_[size_t(fila)]); }

    Textos leidas_;          // the rows of the last refill, as read
    std::vector<int> orden_; // their positions in the order shown; empty when that is as read
};
