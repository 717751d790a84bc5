#include "common/EngineDatabase.h"
#include "common/OtraHerramienta.h"
#include "platform/Conexion.h"

#include <QStringList>

namespace {

using LeerTextosTest = OnBothEngines<EngineDatabaseTest>;
VORTA_ON_BOTH_ENGINES(LeerTextosTest);

QStringList Lista(const Textos &textos)
{
    QStringList lista;
    for (qsizetype i = 0; i < textos.size(); ++i)
        lista << textos.at(i).toString();
    return lista;
}

// Products another tool wrote, `valores` the rows of (CODIGO, NOMBRE); gives their table.
QString Productos_De_Otra_Herramienta(const TestDatabase &base, const char *valores)
{
    const QString tabla = TestDatabase::tablaDe("Productos");
    Otra_Herramienta(base, QStringLiteral("INSERT INTO %1 (CODIGO, NOMBRE) VALUES %2").arg(tabla, QString::fromUtf8(valores)));
    return tabla;
}

// Rows another tool wrote, read straight from the engine's result: texts with accents as
// written, a Null as the empty text, whole numbers as they are and a fraction as the program
// writes a number, on either engine; a limit stops the read.
TEST_P(LeerTextosTest, GivesEveryValueAsTheProgramWritesIt)
{
    if (HasFatalFailure())
        return;
    const QString tabla = Productos_De_Otra_Herramienta(*base, "(5, 'Ñandú'), (12, NULL), (30, 'MAIZ 2,6 t')");
    Conexion conexion;
    conexion.Open(base->cadena());
    const QString sql =
        QStringLiteral("SELECT CODIGO, NOMBRE, CODIGO / 4.0, -CODIGO, CODIGO + 9007199254740992 FROM %1 ORDER BY CODIGO")
            .arg(tabla);

    const QList<Textos> columnas = conexion.Leer_Textos(sql, 5);
    ASSERT_EQ(columnas.size(), 5);
    EXPECT_EQ(Lista(columnas[0]), (QStringList{"5", "12", "30"}));
    EXPECT_EQ(Lista(columnas[1]), (QStringList{QStringLiteral("Ñandú"), QString(), QStringLiteral("MAIZ 2,6 t")}));
    EXPECT_EQ(Lista(columnas[2]), (QStringList{"1.25", "3", "7.5"}));
    // Every digit of a whole number, beyond what a double holds too.
    EXPECT_EQ(Lista(columnas[3]), (QStringList{"-5", "-12", "-30"}));
    EXPECT_EQ(Lista(columnas[4]), (QStringList{"9007199254740997", "9007199254741004", "9007199254741022"}));

    const QList<Textos> primeras = conexion.Leer_Textos(sql, 1, 2);
    EXPECT_EQ(Lista(primeras.value(0)), (QStringList{"5", "12"}));
    // The statement was finished: the connection runs the next one.
    EXPECT_EQ(Lista(conexion.Leer_Textos(sql, 1).value(0)).size(), 3);
}

// Lists told apart by the first column, from rows another tool wrote in any order: each text
// goes to the list its row numbers, in the order read; rows numbered otherwise or not at all
// are left out.
TEST_P(LeerTextosTest, ListsNumberedByTheFirstColumnComeApart)
{
    if (HasFatalFailure())
        return;
    const QString tabla = Productos_De_Otra_Herramienta(
        *base, "(5, 'Ñandú'), (12, NULL), (30, 'MAIZ 2,6 t'), (7, 'SOJA'), (15, 'TRIGO'), (40, 'GIRASOL')");
    Conexion conexion;
    conexion.Open(base->cadena());
    const QString sql = QStringLiteral("SELECT CASE WHEN CODIGO < 10 THEN 0 WHEN CODIGO < 20 THEN 1 WHEN CODIGO < 35 "
                                       "THEN 2 END, NOMBRE FROM %1 ORDER BY CODIGO DESC")
                            .arg(tabla);
    const QList<Textos> listas = conexion.Leer_Listas(sql, 2);
    ASSERT_EQ(listas.size(), 2);
    EXPECT_EQ(Lista(listas[0]), (QStringList{"SOJA", QStringLiteral("Ñandú")}));
    EXPECT_EQ(Lista(listas[1]), (QStringList{"TRIGO", QString()}));
    // The statement was finished: the connection runs the next one.
    EXPECT_EQ(Lista(conexion.Leer_Listas(sql, 3).value(2)), (QStringList{"MAIZ 2,6 t"}));
}

} // namespace
