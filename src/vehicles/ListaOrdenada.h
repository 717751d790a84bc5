#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

#include "platform/Textos.h"


class QAbstractItemModel;
class QComboBox;

// The list of a box refilled again and again with what its table holds, kept in Spanish order
// (Ordenar_Espaniol). A refill hands over the rows it read: rows equal to the last refill's sort
// nothing and touch no entry, and a few rows added or gone are put in or taken out at their
// place; only many changes rebuild the list. The box ends as a rebuild leaves it: its entries
// in order, the first one current and its text empty. An entry that anything else puts in or
// takes out of the box makes the next refill a rebuild.
class Lista_Ordenada
{
public:
    explicit Lista_Ordenada(QComboBox *box) : box_(box) { }
    // The rows as the engine gave them: rows that stay make no text of their own. `orden`, when
    // not empty, gives their positions in Spanish order (Orden_Espaniol), put in order where they
    // were read: a rebuild then sorts nothing.
    void Llenar(const Textos &leidas, const std::vector<int> &orden = {});

private:
    bool Vigente() const;
    void Dejar_Primera();
    void Reconstruir(const Textos &leidas, const std::vector<int> &orden);
    bool Cambiar(const Textos &leidas);
    void Vigilar();

    QComboBox *box_;
    Textos leidas_;         // the rows of the last refill, as read
    QStringList ordenadas_; // the same in order: the box's entries
    QPointer<QAbstractItemModel> modelo_;
    bool vigente_ = false; // the box's entries are still ordenadas_
    bool propio_ = false;  // this refill is changing the entries
    QObject vigia_;        // the watch on the box's model ends with this list
};
