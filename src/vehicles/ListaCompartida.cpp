#include "vehicles/ListaCompartida.h"

#include "platform/TextoSql.h"

void Lista_Compartida::Poner(Textos leidas, bool ordenar)
{
    if (leidas == leidas_)
        return;
    std::vector<int> orden = ordenar ? Orden_Espaniol(leidas) : std::vector<int>();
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
