#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The entries of one master-table list that several boxes show at once (both tabs, the name
// boxes of two parties): held once, in the one model all those boxes show, each box keeping its
// own current entry. A refill with the rows the table gave last time changes nothing.
class Lista_Compartida : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The rows read become the entries, put in Spanish order (Ordenar_Espaniol) when `ordenar`.
    void Poner(const QStringList &leidas, bool ordenar);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList leidas_;   // the rows of the last refill, as read
    QStringList entradas_; // the same in the order shown
};
