// Master lists read apart, several at once: each handed over in the order asked, whichever is
// read first, in Spanish order where asked; one that cannot be read in its place, with its
// failure.

#include "common/OtraHerramienta.h"
#include "common/TestDatabase.h"
#include "vehicles/LectorListas.h"

#include <QCoreApplication>

#include <exception>

namespace {

QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

class LectorListasTest : public BothEnginesTest
{
protected:
    // One list handed over: which, its first column's texts in the order they are shown, and
    // whether it failed.
    struct Entregada {
        int pedido;
        QStringList textos;
        bool fallida;
    };

    // Reads `pedidos` apart and waits for every one of them, as a window's first key does.
    QList<Entregada> leer(const QList<Pedido_Lista> &pedidos)
    {
        QList<Entregada> entregadas;
        Lector_Listas lector(pedidos, [&entregadas](int pedido, const Lista_Leida &lista, std::exception_ptr fallo) {
            QStringList textos;
            const Textos columna = lista.columnas.value(0);
            const std::vector<int> orden = lista.ordenes.value(0);
            for (qsizetype i = 0; i < columna.size(); ++i)
                textos << columna.at(orden.empty() ? int(i) : orden[size_t(i)]).toString();
            entregadas << Entregada{pedido, textos, fallo != nullptr};
        });
        lector.Esperar();
        EXPECT_TRUE(lector.Entregadas());
        return entregadas;
    }
    Pedido_Lista pedido(const QString &sql, QList<bool> ordenar = {false}) const
    {
        return Pedido_Lista{base->cadena(), sql, int(ordenar.size()), 0, ordenar};
    }
};

TEST_P(LectorListasTest, ListsReadAtOnceComeInTheOrderAsked)
{
    // The first list is long: the short ones asked after it are read meanwhile and end first.
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO %1 (DNI, NOMBRE) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                           "SELECT i + 1 FROM n WHERE i < 30000) SELECT i, 'CHOFER ' || i FROM n")
                                .arg(tabla("Choferes")));
    Otra_Herramienta(*base, "INSERT INTO " + tabla("Productos") + " (CODIGO, NOMBRE) VALUES (3, 'Trigo'), (8, 'avena'), (5, 'Maíz')");
    const QList<Entregada> entregadas = leer({
        pedido("SELECT NOMBRE FROM " + tabla("Choferes"), {true}),
        pedido("SELECT NOMBRE FROM " + tabla("Productos"), {true}),
        pedido("SELECT NOMBRE FROM " + tabla("Productos") + "_que_no_hay"),
        pedido("SELECT CODIGO FROM " + tabla("Productos") + " ORDER BY CODIGO"),
    });
    ASSERT_EQ(entregadas.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(entregadas[i].pedido, i);
    EXPECT_EQ(entregadas[0].textos.size(), 30000);
    EXPECT_FALSE(entregadas[0].fallida);
    EXPECT_EQ(entregadas[1].textos, (QStringList{"avena", "Maíz", "Trigo"}));
    EXPECT_TRUE(entregadas[2].fallida) << "the table that is not there";
    EXPECT_EQ(entregadas[3].textos, (QStringList{"3", "5", "8"}));
    EXPECT_FALSE(entregadas[3].fallida);
}

TEST_P(LectorListasTest, AReaderThatGoesWhileItReadsHandsNothingOver)
{
    Otra_Herramienta(*base, "INSERT INTO " + tabla("Productos") + " (CODIGO, NOMBRE) VALUES (3, 'Trigo')");
    int entregadas = 0;
    {
        const QList<Pedido_Lista> pedidos(6, pedido("SELECT NOMBRE FROM " + tabla("Productos"), {true}));
        Lector_Listas lector(pedidos, [&entregadas](int, const Lista_Leida &, std::exception_ptr) { ++entregadas; });
    }
    // What the threads posted went with the reader.
    QCoreApplication::processEvents();
    EXPECT_EQ(entregadas, 0);
}

VORTA_ON_BOTH_ENGINES(LectorListasTest);

} // namespace
