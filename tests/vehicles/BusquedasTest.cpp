/*
 * Runs the lookups of Busquedas on both database engines. They find master rows and drivers by
 * name in any case, accented letters included, also when another tool wrote the rows. They also
 * find rows by code or DNI and turn typed text into a numeric key. The BothEnginesTest fixture
 * supplies the base each test writes to.
 */
#include "common/OtraHerramienta.h"
#include "common/TestDatabase.h"
#include "foundation/TextHelpers.h"
#include "vehicles/Busquedas.h"

#include <optional>

namespace {

// Returns TestDatabase's name for the given table word.
QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

// The lookups' queries on both engines.
class BusquedasMotorTest : public BothEnginesTest
{
};

TEST_P(BusquedasMotorTest, NamesAnotherToolWroteAreFoundInAnyCase)
{
    // The rows go in through Otra_Herramienta rather than the program's own statements, and the
    // lookups below must still find them.
    Otra_Herramienta(*base, "INSERT INTO " + tabla("Clientes") + " (CODIGO, NOMBRE) VALUES (30, 'Gómez S.A.')");
    Otra_Herramienta(*base, "INSERT INTO " + tabla("Transportes") + " (CODIGO, NOMBRE) VALUES (4, 'Logística Añatuya')");
    Otra_Herramienta(*base, "INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE) VALUES (456, 'Pérez Núñez')");
    // The same name in lower, upper and mixed case finds code 30; value_or gives a default row, so
    // a miss fails the comparison instead of dereferencing an empty optional.
    for (const char *nombre : {"gómez s.a.", "GÓMEZ S.A.", "Gómez S.A."})
        EXPECT_EQ(Buscar_Por_Nombre(QStringLiteral("Clientes"), QString::fromUtf8(nombre)).value_or(Fila_Maestra{}).Codigo,
                  30)
            << nombre;
    EXPECT_EQ(Buscar_Por_Nombre(QStringLiteral("Transportes"), QStringLiteral("LOGÍSTICA AÑATUYA"))
                  .value_or(Fila_Maestra{})
                  .Codigo,
              4);
    const auto chofer = Buscar_Chofer_Por_Nombre(QStringLiteral("PÉREZ NÚÑEZ"));
    ASSERT_TRUE(chofer.has_value());
    EXPECT_EQ(chofer->DNI, 456);
}

TEST_P(BusquedasMotorTest, NamesWithoutCaseAndCodesAsNumbers)
{
    // The doubled quote stores O'HARA, whose CUIT is NULL.
    base->ejecutar("INSERT INTO " + tabla("Clientes")
                   + " (CODIGO, NOMBRE, CUIT) VALUES (20, 'Peña Ñandú', '20-2'), (21, 'O''HARA', NULL)");
    base->ejecutar("INSERT INTO " + tabla("Productos") + " (CODIGO, NOMBRE) VALUES (7, 'Maíz')");
    base->ejecutar(
        "INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE, SANCIONADO, INFO) VALUES (123, 'José', ?, 'DNI-ARG')", {true});

    const auto pena = Buscar_Por_Nombre(QStringLiteral("Clientes"), QStringLiteral("PEÑA ÑANDÚ"));
    ASSERT_TRUE(pena.has_value());
    EXPECT_EQ(pena->Codigo, 20);
    EXPECT_EQ(pena->Cuit.toString(), QStringLiteral("20-2"));
    EXPECT_TRUE(Buscar_Por_Nombre(QStringLiteral("Clientes"), QStringLiteral("o'hara"))->Cuit.isNull());
    // A name must match whole: "PEÑA" alone finds nothing.
    EXPECT_FALSE(Buscar_Por_Nombre(QStringLiteral("Clientes"), QStringLiteral("PEÑA")).has_value());
    EXPECT_EQ(Buscar_Por_Nombre(QStringLiteral("Productos"), QStringLiteral("MAÍZ"))->Codigo, 7);
    EXPECT_EQ(Buscar_Por_Codigo(QStringLiteral("Productos"), 7)->Nombre.toString(), QStringLiteral("Maíz"));
    // An unknown code gives an empty optional.
    EXPECT_FALSE(Buscar_Por_Codigo(QStringLiteral("Clientes"), 99).has_value());

    const auto jose = Buscar_Chofer_Por_Nombre(QStringLiteral("JOSÉ"));
    ASSERT_TRUE(jose.has_value());
    EXPECT_EQ(jose->DNI, 123);
    EXPECT_TRUE(jose->Sancionado);
    EXPECT_EQ(jose->Info, QStringLiteral("DNI-ARG"));
    EXPECT_EQ(Buscar_Chofer_Por_DNI(123)->Nombre.toString(), QStringLiteral("José"));

    struct Caso {
        const char *texto;
        std::optional<qint32> numero;
    };
    // Numero_Clave accepts leading zeros, surrounding blanks and a minus sign. Letters, a decimal
    // point and empty text give no number, and so does 12345678901, which is past the qint32 limit
    // of 2147483647.
    for (const Caso &c : {Caso{"0020", 20}, Caso{" 7 ", 7}, Caso{"12a", std::nullopt}, Caso{"12345678901", std::nullopt},
                          Caso{"", std::nullopt}, Caso{"1.5", std::nullopt}, Caso{"-3", -3}})
        EXPECT_EQ(Numero_Clave(QString::fromLatin1(c.texto)), c.numero) << c.texto;
}

// Runs every test of the suite once for each engine.
VORTA_ON_BOTH_ENGINES(BusquedasMotorTest);

} // namespace
