#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

#include "platform/Textos.h"


class QAbstractItemModel;
class QComboBox;
class QStringListModel;

// The list of a box refilled again and again with what its table holds, kept in Spanish order
// (Ordenar_Espaniol). A refill hands over the rows it read: rows equal to the last refill's sort
// nothing and touch no entry, and a few rows added or gone are put in or taken out at their
// place; only many changes rebuild the list. The box ends as a rebuild leaves it: its entries
// in order, the first one current and its text empty. An entry that anything else puts in or
// takes out of the box makes the next refill a rebuild.
class Lista_Ordenada
{
public:
    // The box shows its entries through a list of texts of this one's: a rebuild of 100,000
    // entries hands them over at once, where the box's own model would make an item of each.
    explicit Lista_Ordenada(QComboBox *box);
    // The rows as the engine gave them: rows that stay make no text of their own. `orden`, when
    // not empty, gives their positions in Spanish order (Orden_Espaniol), put in order where they
    // were read: a rebuild then sorts nothing; and `ordenadas`, when not empty, the rows as
    // strings in that order, made there too: a rebuild then makes none.
    void Llenar(const Textos &leidas, const std::vector<int> &orden = {}, const QStringList &ordenadas = {});

private:
    bool Vigente() const;
    void Dejar_Primera();
    void Reconstruir(const Textos &leidas, const std::vector<int> &orden, const QStringList &ordenadas);
    bool Cambiar(const Textos &leidas);
    void Vigilar();
    // The box on this list's texts, given back to it if anything else gave it others.
    void Propia();

    QComboBox *box_;
    Textos leidas_;         // the rows of the last refill, as read
    QStringList ordenadas_; // the same in order: the box's entries
    QPointer<QAbstractItemModel> modelo_;
    QPointer<QStringListModel> propia_; // the box's, which goes should the box get another one
    bool vigente_ = false; // the box's entries are still ordenadas_
    bool propio_ = false;  // this refill is changing the entries
    QObject vigia_;        // the watch on the box's model ends with this list
};
