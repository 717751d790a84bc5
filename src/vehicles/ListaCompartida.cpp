#include "vehicles/ListaCompartida.h"

#include "platform/TextoSql.h"

void Lista_Compartida::Poner(const QStringList &leidas, bool ordenar)
{
    if (leidas == leidas_)
        return;
    QStringList entradas = leidas;
    if (ordenar)
        Ordenar_Espaniol(entradas);
    beginResetModel();
    leidas_ = leidas;
    entradas_ = std::move(entradas);
    endResetModel();
}

int Lista_Compartida::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entradas_.size());
}

QVariant Lista_Compartida::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entradas_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return entradas_.at(index.row());
}
