/*
 * Checks settings kept in the Tabla_Global table of a database, read and written through
 * Leer_Config and Guardar_Config with their last argument true, and the counters that Tomar_Numero
 * takes from that table. VORTA_ON_BOTH_ENGINES instantiates each TEST_P of the fixture, so every
 * test below runs against each engine it supplies. The tests check the table itself through base,
 * the fixture's connection, and fila reads single cells through it, so each claim about what was
 * stored is checked against the rows and not only through the functions under test.
 */
#include "common/TestDatabase.h"
#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/RuntimeError.h"

#include <QList>
#include <algorithm>
#include <numeric>
#include <thread>
#include <vector>

namespace {

class SettingsTableTest : public BothEnginesTest
{
protected:
    // The column name is spliced into the SQL text while the key is bound as a parameter, so pass
    // only literal column names; an absent row gives whatever base->valor returns for no result.
    QVariant fila(const char *columna, const QString &clave) const
    {
        return base->valor(QStringLiteral("SELECT %1 FROM Tabla_Global WHERE VARIABLE = ?").arg(columna), {clave});
    }
};
VORTA_ON_BOTH_ENGINES(SettingsTableTest);

TEST_P(SettingsTableTest, ReadsAndWritesRowsByKeyWithoutCase)
{
    // A key with no row gives back the default untouched; the first save then inserts the row,
    // with "-" as its description.
    EXPECT_EQ(Leer_Config("Global", "Planta", "def", false, true), QVariant("def"));
    Guardar_Config("Global", "Planta", "Norte", false, true);
    EXPECT_EQ(fila("VALOR", "Planta").toString(), "Norte");
    EXPECT_EQ(fila("DESCRIPCION", "Planta").toString(), "-");
    // The section passed here is "cualquiera", yet the Planta row is found and the key matches in
    // another case, so in this mode neither the section nor the key's case chooses a different
    // row.
    EXPECT_EQ(Leer_Config("cualquiera", "PLANTA", "def", false, true), QVariant("Norte"));

    // An existing row keeps its description; a number is stored as its text.
    base->ejecutar("UPDATE Tabla_Global SET DESCRIPCION = 'planta' WHERE VARIABLE = 'Planta'");
    // Saving under "planta" updates the existing "Planta" row, which keeps its own spelling and
    // description; the count of 1 shows no second row was added.
    Guardar_Config("Global", "planta", 12, false, true);
    EXPECT_EQ(fila("VALOR", "Planta").toString(), "12");
    EXPECT_EQ(fila("DESCRIPCION", "Planta").toString(), "planta");
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Tabla_Global").toInt(), 1);

    // A row whose value is empty reads as Null, not as the default.
    base->ejecutar("INSERT INTO Tabla_Global (VARIABLE, VALOR) VALUES ('Vacia', NULL)");
    // The default is given only when the row is absent; a present row with a NULL value reads as a
    // null QVariant.
    const QVariant vacia = Leer_Config("Global", "Vacia", "def", false, true);
    EXPECT_TRUE(vacia.isNull());
    EXPECT_NE(vacia, QVariant("def"));
}

TEST_P(SettingsTableTest, AnEmptyValueIsStoredAsTheEmptyTextForNewAndExistingKeys)
{
    // Covers both paths of the save: inserting a new row and updating an existing one, each
    // storing '' and reading back as an empty text.
    Guardar_Config("Global", "Nueva", "", false, true);
    Guardar_Config("Global", "Existente", "x", false, true);
    Guardar_Config("Global", "Existente", "", false, true);
    for (const char *clave : {"Nueva", "Existente"}) {
        EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Tabla_Global WHERE VARIABLE = ? AND VALOR = ''", {clave}).toInt(), 1)
            << clave;
        EXPECT_EQ(Leer_Config("Global", clave, "def", false, true), QVariant("")) << clave;
    }
}

TEST_P(SettingsTableTest, ScrambledValuesRoundTrip)
{
    Guardar_Config("Global", "Clave", QStringLiteral("Peña 1"), true, true);
    EXPECT_NE(fila("VALOR", "Clave").toString(), QStringLiteral("Peña 1"));
    EXPECT_EQ(Leer_Config("Global", "Clave", "", true, true), QVariant(QStringLiteral("Peña 1")));
    // For a missing key in scrambled mode the default comes back passed through Codificar, not as
    // the plain text given.
    EXPECT_EQ(Leer_Config("Global", "Falta", "x", true, true), QVariant(Codificar("x")));
}

TEST_P(SettingsTableTest, ErrorsReachTheCaller)
{
    // A table that does not exist makes both the read and the take throw rather than return the
    // default.
    Fijar_Tabla("Global", base->cadena(), "NoHayTabla");
    EXPECT_THROW(Leer_Config("Global", "Ticket", "1", false, true), RuntimeError);
    EXPECT_THROW(Tomar_Numero("Ticket"), RuntimeError);
    // A table name carrying a second statement also ends in RuntimeError on the read.
    Fijar_Tabla("Global", base->cadena(), "Tabla_Global; DELETE FROM Reporte");
    EXPECT_THROW(Leer_Config("Global", "Ticket", "1", false, true), RuntimeError);
    // With an empty connection string the save throws.
    Fijar_Tabla("Global", QString(), "Tabla_Global");
    EXPECT_THROW(Guardar_Config("Global", "Ticket", "1", false, true), RuntimeError);
}

// Each take returns the stored value and writes value + 1; the key matches without case ("TICKET"
// continues "Ticket") and every key counts on its own ("Control" starts at 1).
TEST_P(SettingsTableTest, TakingANumber)
{
    // The first take from a table without the row gives 1 and leaves 2 with "-".
    EXPECT_EQ(Tomar_Numero("Ticket"), 1);
    EXPECT_EQ(fila("VALOR", "Ticket").toString(), "2");
    EXPECT_EQ(fila("DESCRIPCION", "Ticket").toString(), "-");
    EXPECT_EQ(Tomar_Numero("TICKET"), 2);
    EXPECT_EQ(Tomar_Numero("Control"), 1);
    EXPECT_EQ(Leer_Config("Global", "Ticket", "1", false, true).toString(), "3");

    struct Caso {
        const char *valor;
        int error; // 0: the take succeeds
    };
    // Blanks, leading zeros and a minus sign are accepted; 2147483646 is the largest that succeeds
    // because the value written back, 2147483647, still fits a qint32; 2147483647 and anything
    // wider fail with 6, text that is no whole number with 13.
    const QList<Caso> casos = {{"41", 0}, {" 7 ", 0}, {"007", 0},        {"-3", 0},          {"2147483646", 0},  {"abc", 13},
                               {"", 13},  {"4x", 13}, {"2147483647", 6}, {"99999999999", 6}, {"-99999999999", 6}};
    for (const Caso &c : casos) {
        base->ejecutar("UPDATE Tabla_Global SET VALOR = ? WHERE VARIABLE = 'Ticket'", {QString::fromLatin1(c.valor)});
        try {
            const qint32 n = Tomar_Numero("Ticket");
            EXPECT_EQ(c.error, 0) << c.valor;
            // The expected take is the trimmed text read as an int, for example " 7 " gives 7 and
            // then "8" is stored.
            EXPECT_EQ(n, QString::fromLatin1(c.valor).trimmed().toInt()) << c.valor;
            EXPECT_EQ(fila("VALOR", "Ticket").toString(), QString::number(n + 1)) << c.valor;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), c.error) << c.valor;
            // Nothing is written when the take fails.
            EXPECT_EQ(fila("VALOR", "Ticket").toString(), QString::fromLatin1(c.valor)) << c.valor;
        }
    }
    // A NULL value makes the take throw as well.
    base->ejecutar("UPDATE Tabla_Global SET VALOR = NULL WHERE VARIABLE = 'Ticket'");
    EXPECT_THROW(Tomar_Numero("Ticket"), RuntimeError);
}

// Eight workstations, each with a connection of its own, take 500 numbers each at the same time.
// (Each workstation keeps its connection: opening one costs more than the take itself.)
TEST_P(SettingsTableTest, EightWorkstationsDrawDistinctNumbersWithoutGaps)
{
    // 8 workstations times 500 takes give 4000 numbers; sorted, they must be exactly 1 to 4000, so
    // a duplicate or a gap fails, and the row must end at 4001.
    constexpr int kEstaciones = 8;
    constexpr int kTomas = 500;
    std::vector<std::vector<qint32>> numeros(kEstaciones);
    std::vector<QString> errores(kEstaciones);
    std::vector<std::thread> hilos;
    for (int e = 0; e < kEstaciones; ++e) {
        // e is captured by value because the loop changes it; each thread writes only to its own
        // slot of numeros and errores, so the vectors need no lock.
        hilos.emplace_back([&, e] {
            try {
                Conexion conexion;
                conexion.Open(DataCS(QStringLiteral("Global")));
                for (int i = 0; i < kTomas; ++i)
                    numeros[e].push_back(Tomar_Numero(conexion, QStringLiteral("Ticket")));
            } catch (const RuntimeError &error) {
                // The error is kept rather than rethrown: an exception leaving a std::thread's
                // function ends the program through std::terminate.
                errores[e] = error.description();
            }
        });
    }
    for (std::thread &h : hilos)
        h.join();
    std::vector<qint32> todos;
    for (int e = 0; e < kEstaciones; ++e) {
        EXPECT_TRUE(errores[e].isEmpty()) << errores[e].toStdString();
        todos.insert(todos.end(), numeros[e].begin(), numeros[e].end());
    }
    std::sort(todos.begin(), todos.end());
    std::vector<qint32> esperados(kEstaciones * kTomas);
    std::iota(esperados.begin(), esperados.end(), 1);
    EXPECT_EQ(todos, esperados);
    EXPECT_EQ(fila("VALOR", "Ticket").toString(), QString::number(kEstaciones * kTomas + 1));
    // Still one row: no concurrent first take inserted a second Ticket row.
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Tabla_Global").toInt(), 1);
}

} // namespace
