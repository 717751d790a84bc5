/*
 * Runs the queries behind the plate entry on both engines in one test. They cover the distinct
 * values a plate has been combined with, a name read by number, reads of units and unit types, and
 * the controlled-vehicle record. The test checks how each query reports a missing row, a NULL
 * column and a missing table.
 */
#include "common/TestDatabase.h"
#include "platform/RuntimeError.h"
#include "vehicles/Combinaciones.h"

#include <algorithm>

namespace {

QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

// The plate entry's queries on both engines.
class CombinacionesTest : public BothEnginesTest
{
protected:
    // Executes one statement on the test base, with optional bound values.
    void sql(const QString &statement, const QVariantList &values = {}) { base->ejecutar(statement, values); }
};

TEST_P(CombinacionesTest, QueriesOfThePlateEntry)
{
    // Three rows share the plate in different case; plate XYZ must not be counted.
    sql("INSERT INTO " + tabla("Vehiculos")
        + " (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER) VALUES "
          "(1, 'abc123', 7, 'T1', 5), (2, 'ABC123', 7, NULL, 5), (3, 'ABC123', 9, 'T1', NULL), (4, 'XYZ', 1, 'T9', 1)");
    // Plate matching ignores case; rows 1 to 3 hold transports 7, 7 and 9, which gives 2 distinct
    // values.
    EXPECT_EQ(Valores_Combinacion(QStringLiteral("Abc123"), QStringLiteral("TRANSPORTE")).size(), 2);
    // Trailers T1, NULL and T1 give T1 and one NULL.
    const QVariantList acoplados = Valores_Combinacion(QStringLiteral("ABC123"), QStringLiteral("ACOPLADO"));
    ASSERT_EQ(acoplados.size(), 2);
    EXPECT_TRUE(acoplados.contains(QVariant(QStringLiteral("T1"))));
    EXPECT_EQ(std::count_if(acoplados.begin(), acoplados.end(), [](const QVariant &v) { return v.isNull(); }), 1);
    EXPECT_TRUE(Valores_Combinacion(QStringLiteral("NADA"), QStringLiteral("CHOFER")).isEmpty());

    sql("INSERT INTO " + tabla("Transportes") + " (CODIGO, NOMBRE) VALUES (7, 'RUTA'), (8, NULL)");
    EXPECT_EQ(Nombre_Por_Numero(QStringLiteral("Transportes"), QStringLiteral("CODIGO"), 7)->toString(),
              QStringLiteral("RUTA"));
    // A row with a NULL name gives a null value; a missing row gives no value.
    EXPECT_TRUE(Nombre_Por_Numero(QStringLiteral("Transportes"), QStringLiteral("CODIGO"), 8)->isNull());
    EXPECT_FALSE(Nombre_Por_Numero(QStringLiteral("Transportes"), QStringLiteral("CODIGO"), 9).has_value());

    sql("INSERT INTO " + tabla("Chasis") + " (PATENTE, TARA, TIPO) VALUES ('CH1', 9000.5, 3), ('CH2', NULL, NULL)");
    // Plate lookup ignores case here too.
    const Unidad ch1 = Leer_Unidad(QStringLiteral("Chasis"), QStringLiteral("ch1"));
    EXPECT_DOUBLE_EQ(ch1.Tara, 9000.5);
    EXPECT_EQ(ch1.Tipo, 3);
    // A row with NULL columns and a missing row both read as zeros.
    for (const char *patente : {"CH2", "NADA"}) {
        const Unidad u = Leer_Unidad(QStringLiteral("Chasis"), QString::fromLatin1(patente));
        EXPECT_EQ(u.Tara, 0) << patente;
        EXPECT_EQ(u.Tipo, 0) << patente;
    }

    sql("INSERT INTO " + tabla("TChasis") + " (TIPO, PESO_MAX, DESCRIPCION) VALUES (33, NULL, NULL)");
    const Tipo_Unidad t = Leer_Tipo(QStringLiteral("TChasis"), 33);
    EXPECT_EQ(t.Peso_Max, 0);
    EXPECT_TRUE(t.Descripcion.isNull());
    // Unlike Leer_Unidad, a missing type throws RuntimeError.
    EXPECT_THROW(Leer_Tipo(QStringLiteral("TChasis"), 44), RuntimeError);

    sql("INSERT INTO " + tabla("Controlados")
            + " (PATENTE, T_NOMBRE, AUX1, CONTROLV, TICKET) VALUES ('ctl1', 'RUTA', 'a', ?, 1)",
        {true});
    const auto registro = Leer_Controlado(QStringLiteral("CTL1"));
    ASSERT_TRUE(registro.has_value());
    EXPECT_EQ(registro->T_Nombre, QStringLiteral("RUTA"));
    // Aux is indexed from zero: AUX1 lands in Aux[0], and an unwritten entry such as Aux[8] reads
    // empty.
    EXPECT_EQ(registro->Aux[0], QStringLiteral("a"));
    EXPECT_EQ(registro->Aux[8], QString());
    EXPECT_TRUE(registro->ControlV.toBool());
    EXPECT_FALSE(Leer_Controlado(QStringLiteral("OTRA")).has_value());

    sql("DROP TABLE " + tabla("Chasis"));
    // With the table gone, the read throws RuntimeError instead of returning zeros.
    EXPECT_THROW(Leer_Unidad(QStringLiteral("Chasis"), QStringLiteral("CH1")), RuntimeError);
}

VORTA_ON_BOTH_ENGINES(CombinacionesTest);

} // namespace
