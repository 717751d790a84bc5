// A list refilled after every pass: the entries always those read, in Spanish order, and only the
// entries that changed taken out or put in.

#include "platform/TextoSql.h"
#include "vehicles/ListaOrdenada.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Reads the box's entries in display order.
QStringList entradas(const QComboBox &box)
{
    QStringList t;
    for (int i = 0; i < box.count(); ++i)
        t << box.itemText(i);
    return t;
}

// The rows as the engine gives them.
void llenar(Lista_Ordenada &lista, const QStringList &leidas)
{
    Textos textos;
    for (const QString &leida : leidas)
        textos.Agregar(leida);
    // Llenar does the sorting and the comparison against what the box already holds.
    lista.Llenar(textos);
}

TEST(ListaOrdenadaTest, EachRefillShowsTheRowsReadInOrderTouchingOnlyWhatChanged)
{
    QComboBox box;
    box.setEditable(true);
    // The counters add up the rows inserted into and removed from the box's model during each
    // refill.
    Lista_Ordenada lista(&box);
    int puestas = 0, quitadas = 0;
    QObject::connect(box.model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int a, int b) { puestas += b - a + 1; });
    QObject::connect(box.model(), &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex &, int a, int b) { quitadas += b - a + 1; });

    QStringList muchas;
    for (int i = 0; i < 40; ++i)
        muchas << QStringLiteral("Z%1").arg(i, 2, 10, QLatin1Char('0'));
    // A table read in its stored order: rows gone leave holes, new rows come at its end.
    QStringList guardadas;
    for (int i = 0; i < 200; ++i)
        guardadas << QStringLiteral("K%1").arg(i * 37 % 200, 3, 10, QLatin1Char('0'));
    // Drops the first row, renames one, and appends K200 plus a second copy of guardadas[50],
    // which makes 3 insertions and 2 removals.
    QStringList siguientes = guardadas.mid(1);
    siguientes[100] = QStringLiteral("k100 nueva");
    siguientes << QStringLiteral("K200") << guardadas.at(50);
    QStringList sinUna = siguientes;
    // Removes only the later copy of the duplicate, so exactly one removal follows.
    sinUna.removeAt(sinUna.lastIndexOf(guardadas.at(50)));
    struct Paso {
        const char *que;
        QStringList leidas;
        int puestas, quitadas; // -1: a rebuild, whatever it takes
    };
    // Duplicates count as separate entries. After the reversed step the box holds 40 Z entries,
    // Z99 and abc1, so emptying it removes 42.
    const Paso pasos[] = {
        {"first fill", {"OPQ12", "ñandu", "Nube", "abc1", "", "Ábaco"}, -1, -1},
        {"the same rows", {"OPQ12", "ñandu", "Nube", "abc1", "", "Ábaco"}, 0, 0},
        {"the same rows in another order", {"", "abc1", "Ábaco", "Nube", "ñandu", "OPQ12"}, 0, 0},
        {"one added, one gone", {"", "abc1", "Ábaco", "NUBE", "ñandu", "OPQ12"}, 1, 1},
        {"a plate twice", {"", "abc1", "Ábaco", "NUBE", "ñandu", "OPQ12", "abc1"}, 1, 0},
        {"many added", muchas + QStringList{"abc1"}, -1, -1},
        {"all in another order, one more", QStringList{"Z99", "abc1"} + QStringList(muchas.crbegin(), muchas.crend()), 1, 0},
        {"none left", {}, 0, 42},
        {"a long table", guardadas, -1, -1},
        {"its first row gone, one changed, two at its end", siguientes, 3, 2},
        {"a plate held twice gone once", sinUna, 0, 1},
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.que);
        // Each refill must leave index 0 current, or -1 when the box is empty, with an empty edit
        // text whatever was typed before.
        box.setEditText(QStringLiteral("TECLEADO"));
        puestas = quitadas = 0;
        llenar(lista, p.leidas);
        QStringList ordenadas = p.leidas;
        Ordenar_Espaniol(ordenadas);
        EXPECT_EQ(entradas(box), ordenadas);
        EXPECT_EQ(box.currentIndex(), ordenadas.isEmpty() ? -1 : 0);
        EXPECT_EQ(box.currentText(), QString());
        if (p.puestas >= 0) {
            EXPECT_EQ(puestas, p.puestas);
            EXPECT_EQ(quitadas, p.quitadas);
        }
    }

    // An entry put in by anything else is gone at the next refill.
    llenar(lista, {QStringLiteral("B2"), QStringLiteral("A1")});
    // Entries added, renamed or removed by other code are set right on the next refill.
    box.addItem(QStringLiteral("AJENA"));
    llenar(lista, {QStringLiteral("B2"), QStringLiteral("A1")});
    EXPECT_EQ(entradas(box), (QStringList{"A1", "B2"}));
    box.setItemText(1, QStringLiteral("OTRA"));
    llenar(lista, {QStringLiteral("B2"), QStringLiteral("A1")});
    EXPECT_EQ(entradas(box), (QStringList{"A1", "B2"}));
    box.removeItem(0);
    llenar(lista, {QStringLiteral("B2"), QStringLiteral("A1"), QStringLiteral("C3")});
    EXPECT_EQ(entradas(box), (QStringList{"A1", "B2", "C3"}));
}

} // namespace
