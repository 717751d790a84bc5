// The plate lists a pass refills: what the tables hold now, another workstation's rows among
// them, in Spanish order, with only the plates that came or went put in or taken out.

#include "common/EngineDatabase.h"
#include "common/OtraHerramienta.h"
#include "foundation/Globals.h"
#include "platform/TextoSql.h"
#include "weighing/PasadaTest.h"

#include <QAbstractItemModel>
#include <QPushButton>

namespace {
using namespace pasadas;

class ListasPasadaTest : public PasadaTest, public ::testing::WithParamInterface<Motor>
{
protected:
    Motor motorDePrueba() const override { return GetParam(); }
    void otra(const QString &sql) { Otra_Herramienta(*base, sql); }
    void otroPendiente(const QString &patente, int ticket)
    {
        otra(QStringLiteral("INSERT INTO %1 (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                            "VALUES ('%2', 9000.3, '2026-12-13', '08:00:01', %3, 'B', 1 = 1)")
                 .arg(tabla("Pendientes"), patente)
                 .arg(ticket));
    }
    static QStringList entradas(const QComboBox *box)
    {
        QStringList t;
        for (int i = 0; i < box->count(); ++i)
            t << box->itemText(i);
        return t;
    }
};

// Rows put into and taken out of a box's list.
struct Movimientos {
    int puestas = 0, quitadas = 0;
    explicit Movimientos(const QComboBox *box)
    {
        QObject::connect(box->model(), &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int a, int b) { puestas += b - a + 1; });
        QObject::connect(box->model(), &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int a, int b) { quitadas += b - a + 1; });
    }
};

TEST_P(ListasPasadaTest, AFirstPassRefillsBothListsWithTheNewPlatesAlone)
{
    otra(QStringLiteral("INSERT INTO %1 (FICHA, PATENTE) VALUES (1, 'OPQ12'), (2, 'ñandu'), (3, 'Nube'), "
                        "(4, 'abc1'), (5, 'abc1'), (6, 'Ábaco')")
             .arg(tabla("Vehiculos")));
    otroPendiente(QStringLiteral("ZZ900"), 7);
    otroPendiente(QStringLiteral("ábaco2"), 8);
    abrirConLectura(12000.3);
    ASSERT_EQ(entradas(w->DBCombo_Patente), (QStringList{"Ábaco", "abc1", "Nube", "ñandu", "OPQ12"}));
    ASSERT_EQ(entradas(w->DBCombo_Patente_2), (QStringList{"ábaco2", "ZZ900"}));
    Movimientos listaVehiculos(w->DBCombo_Patente), listaPendientes(w->DBCombo_Patente_2);

    // Another workstation stores a truck and a vehicle while this one weighs its own.
    otroPendiente(QStringLiteral("Ñu77"), 9);
    otra(QStringLiteral("INSERT INTO %1 (FICHA, PATENTE) VALUES (7, 'nz4')").arg(tabla("Vehiculos")));
    describir(QStringLiteral("KLM300"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    ASSERT_EQ(pendientes(), 4);

    EXPECT_EQ(entradas(w->DBCombo_Patente_2), (QStringList{"ábaco2", "KLM300", "Ñu77", "ZZ900"}));
    EXPECT_EQ(entradas(w->DBCombo_Patente), (QStringList{"Ábaco", "abc1", "Nube", "nz4", "ñandu", "OPQ12"}));
    EXPECT_EQ(w->DBCombo_Patente_2->currentText(), QString());
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QString());
    EXPECT_EQ(listaPendientes.puestas, 2);
    EXPECT_EQ(listaPendientes.quitadas, 0);
    EXPECT_EQ(listaVehiculos.puestas, 1);
    EXPECT_EQ(listaVehiculos.quitadas, 0);
}

// Both lists come from one statement where their tables share a database, after either pass.
TEST_P(ListasPasadaTest, BothListsAreReadByOneStatement)
{
    abrirConLectura(12000.3);
    describir(QStringLiteral("KLM300"));
    dialogos.answer(Msg::Yes);
    {
        const Corridas corridas(DataCS(QStringLiteral("Pendientes")));
        w->cmdActualizar1->click();
        EXPECT_EQ(corridas.de(QStringLiteral("PATENTE FROM")), 1);
    }
    ASSERT_EQ(pendientes(), 1);
    EXPECT_EQ(entradas(w->DBCombo_Patente_2), QStringList{"KLM300"});

    w->tbsOptions->setCurrentIndex(1);
    w->DBCombo_Patente_2->setEditText(QStringLiteral("KLM300"));
    leer(42000.6);
    dialogos.answer(Msg::Yes);
    dialogos.type(std::nullopt); // no load plan to check
    dialogos.answer(Msg::No);    // no ticket
    {
        const Corridas corridas(DataCS(QStringLiteral("Pendientes")));
        w->cmdActualizar2->click();
        EXPECT_EQ(corridas.de(QStringLiteral("PATENTE FROM")), 1);
    }
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(entradas(w->DBCombo_Patente_2), QStringList{});
}

// A list whose table cannot be read is reported by its own message; the list before it is
// refilled all the same.
TEST_P(ListasPasadaTest, AListThatCannotBeReadAfterAPassIsNamedInTheWarning)
{
    abrirConLectura(12000.3);
    sql(QStringLiteral("DROP TABLE ") + tabla("Vehiculos"));
    describir(QStringLiteral("KLM300"));
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->cmdActualizar1->click();
    ASSERT_EQ(pendientes(), 1);
    EXPECT_EQ(entradas(w->DBCombo_Patente_2), QStringList{"KLM300"});
    ASSERT_FALSE(dialogos.messages().isEmpty());
    EXPECT_TRUE(dialogos.messages().last().text.endsWith(QStringLiteral("No se pudo actualizar la lista de patentes.")))
        << dialogos.messages().last().text.toStdString();
    EXPECT_EQ(dialogos.messages().last().style, Msg::OKOnly | Msg::Exclamation);
}

// The boxes of one master list, on both tabs, show one model: a refill that finds the table as
// it was leaves it alone, and a row another tool stored reaches every box; each box keeps a
// current entry of its own.
TEST_P(ListasPasadaTest, TheBoxesOfAListShareOneModelRefilledWhenItsTableChanged)
{
    otra(QStringLiteral("INSERT INTO %1 (CODIGO, NOMBRE) VALUES (7, 'trigo'), (3, 'Avena'), (5, 'Ñame')")
             .arg(tabla("Productos")));
    abrirConLectura(12000.3);
    QComboBox *const nombres[] = {w->DBCombo_Producto, w->DBCombo_Producto_2};
    ASSERT_EQ(nombres[0]->model(), nombres[1]->model());
    ASSERT_EQ(w->DBC_P_Codigo->model(), w->DBC_P_Codigo_2->model());
    const QStringList antes = entradas(nombres[0]);
    ASSERT_TRUE(antes.contains(QStringLiteral("Ñame")));
    int rehechas = 0;
    QObject::connect(nombres[0]->model(), &QAbstractItemModel::modelReset, [&rehechas] { ++rehechas; });

    nombres[1]->setCurrentIndex(2);
    EXPECT_EQ(nombres[0]->currentIndex(), 0);
    w->Llena_Lista_Productos();
    EXPECT_EQ(rehechas, 0);
    EXPECT_EQ(entradas(nombres[1]), antes);

    otra(QStringLiteral("INSERT INTO %1 (CODIGO, NOMBRE) VALUES (9, 'cebada')").arg(tabla("Productos")));
    w->Llena_Lista_Productos();
    QStringList despues = antes + QStringList{QStringLiteral("cebada")};
    Ordenar_Espaniol(despues);
    for (QComboBox *box : nombres)
        EXPECT_EQ(entradas(box), despues);
    // The window writes back what each box showed.
    EXPECT_EQ(nombres[0]->currentText(), QString());
    EXPECT_EQ(nombres[1]->currentText(), antes.at(2));
    EXPECT_TRUE(entradas(w->DBC_P_Codigo_2).contains(QStringLiteral("9")));
}

// Another workstation renames a product to a name of the same length: the refill shows the new
// name in every box, though the list keeps its number of rows.
TEST_P(ListasPasadaTest, ARefillAfterAnotherWorkstationRenamedAnEntryShowsTheNewName)
{
    otra(QStringLiteral("INSERT INTO %1 (CODIGO, NOMBRE) VALUES (7, 'trigo'), (3, 'Avena')").arg(tabla("Productos")));
    abrirConLectura(12000.3);
    const QStringList antes = entradas(w->DBCombo_Producto);
    ASSERT_TRUE(antes.contains(QStringLiteral("trigo")));

    otra(QStringLiteral("UPDATE %1 SET NOMBRE = 'sorgo' WHERE CODIGO = 7").arg(tabla("Productos")));
    w->Llena_Lista_Productos();
    QStringList despues = antes;
    despues.replace(antes.indexOf(QStringLiteral("trigo")), QStringLiteral("sorgo"));
    Ordenar_Espaniol(despues);
    for (QComboBox *box : {w->DBCombo_Producto, w->DBCombo_Producto_2})
        EXPECT_EQ(entradas(box), despues);
}

VORTA_ON_BOTH_ENGINES(ListasPasadaTest);

} // namespace
