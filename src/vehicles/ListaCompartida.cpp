/*
 * Refills one list model with the rows read, skipping a read identical to the last, and serves
 * each row's text for display or editing, mapped through the Spanish order when one is kept.
 */
#include "vehicles/ListaCompartida.h"

#include "platform/TextoSql.h"

void Lista_Compartida::Poner(Textos leidas, bool ordenar, std::vector<int> orden)
{
    if (leidas == leidas_)
        return;
    // Without sorting, an empty order makes Entrada show the rows as read.
    if (!ordenar)
        orden.clear();
    else if (orden.empty())
        orden = Orden_Espaniol(leidas);
    beginResetModel();
    leidas_ = std::move(leidas);
    orden_ = std::move(orden);
    endResetModel();
}

int Lista_Compartida::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(leidas_.size());
}

QVariant Lista_Compartida::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= leidas_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return Entrada(index.row()).toString();
}
