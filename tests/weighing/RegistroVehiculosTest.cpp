/*
 * Tests Registrar_Vehiculo on both database engines. Weighings run in order check how many
 * Vehiculos and Choferes rows each one adds. A renamed or rebuilt table checks that a failure
 * throws RuntimeError. Eight stations registering at once check that FICHA numbers stay distinct
 * and gapless. The fixture's helpers read counts and rows through `base` and through a separate
 * CDatos connection.
 */
#include "common/TestDatabase.h"
#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"
#include "weighing/RegistroVehiculos.h"

#include <vector>

namespace {

class VehiculosTest : public BothEnginesTest
{
protected:
    qint64 cuenta(const char *tabla)
    {
        // The table name is pasted straight into the SQL, so only the literal names these tests
        // pass reach it.
        return base->valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toLongLong();
    }
    // The first column of every row of a query, joined by ";".
    QString filas(const QString &sql)
    {
        // Opens its own CDatos connection on base's connection string and closes it before
        // returning; a query with no rows gives an empty string.
        CDatos datos;
        datos.AbrirBase(base->cadena());
        datos.AbreRegistro(sql);
        QStringList textos;
        for (; !datos.registro.Eof(); datos.registro.MoveNext())
            textos << datos.registro.Fields(0).toString();
        datos.CierraRegistro();
        datos.CerrarBase();
        return textos.join(QLatin1Char(';'));
    }
    // Every combination in number order, "FICHA|PATENTE|TRANSPORTE|ACOPLADO|CHOFER".
    QString combinaciones()
    {
        // A combination stored without a driver document shows CHOFER 0, and one without a trailer
        // shows an empty field, as in "1|AB123|4||0".
        return filas(
            QStringLiteral("SELECT CAST(FICHA AS VARCHAR(10)) || '|' || PATENTE || '|' || CAST(TRANSPORTE AS VARCHAR(10)) "
                           "|| '|' || ACOPLADO || '|' || CAST(CHOFER AS VARCHAR(10)) FROM Vehiculos ORDER BY FICHA"));
    }
};

TEST_P(VehiculosTest, WeighingsInTurnAddWhatIsMissing)
{
    struct Paso {
        const char *que;
        qint32 transporte;
        const char *patente, *acoplado;
        qint32 dni;
        const char *chofer;
        int vehiculos, choferes; // rows afterwards
    };
    // Step 3 adds row 2 because the trailer is new. Step 4 adds row 3 because DNI 123 is new, but
    // its blank name stores no driver. Step 5 matches row 3 despite the lower case and only adds
    // JUAN. Step 6 adds row 4 for transport 5 and keeps the name JUAN.
    const Paso pasos[] = {
        {"first weighing, no trailer, no document", 4, "AB123", "", 0, "JUAN", 1, 0},
        {"the same truck again", 4, "AB123", "", 0, "JUAN", 1, 0},
        {"the same truck with a trailer", 4, "AB123", "TRL1", 0, "", 2, 0},
        {"a document with a blank name", 4, "AB123", "TRL1", 123, "   ", 3, 0},
        {"the known combination with a name", 4, "ab123", "trl1", 123, "JUAN", 3, 1},
        {"another company, the number under another name", 5, "AB123", "TRL1", 123, "PEDRO", 4, 1},
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.que);
        Registrar_Vehiculo(p.transporte, QString::fromLatin1(p.patente), QString::fromLatin1(p.acoplado), p.dni,
                           QString::fromLatin1(p.chofer));
        EXPECT_EQ(cuenta("Vehiculos"), p.vehiculos);
        EXPECT_EQ(cuenta("Choferes"), p.choferes);
    }
    EXPECT_EQ(combinaciones(), QStringLiteral("1|AB123|4||0;2|AB123|4|TRL1|0;3|AB123|4|TRL1|123;4|AB123|5|TRL1|123"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT NOMBRE FROM Choferes WHERE DNI = 123")).toString(), QStringLiteral("JUAN"));
    // A driver created by a weighing gets Fec_Defecto for all three dates.
    for (const char *fecha : {"VPOLIZA", "VRECIBO", "CARNET"})
        EXPECT_EQ(base->valor(QStringLiteral("SELECT %1 FROM Choferes").arg(QLatin1String(fecha))).toDate(), Fec_Defecto)
            << fecha;
}

TEST_P(VehiculosTest, AFailureReachesTheCaller)
{
    // A combination that cannot be stored registers no driver either.
    base->ejecutar(QStringLiteral("ALTER TABLE Vehiculos RENAME TO Vehiculos_Fuera"));
    // With Vehiculos unreachable the call throws before any driver row is written.
    EXPECT_THROW(Registrar_Vehiculo(4, QStringLiteral("AB123"), QString(), 123, QStringLiteral("JUAN")), RuntimeError);
    EXPECT_EQ(cuenta("Choferes"), 0);
    base->ejecutar(QStringLiteral("ALTER TABLE Vehiculos_Fuera RENAME TO Vehiculos"));

    // A driver row the table refuses is no silent loss; the combination before it stays.
    base->ejecutar(QStringLiteral("DROP TABLE Choferes"));
    // The NOT NULL column with no value makes the driver insert fail, while the combination
    // inserted before it is kept.
    base->ejecutar(QStringLiteral("CREATE TABLE Choferes (ID INTEGER, DNI INTEGER, NOMBRE VARCHAR(30), VPOLIZA DATE, "
                                  "VRECIBO DATE, CARNET DATE, OBLIGATORIO INTEGER NOT NULL)"));
    EXPECT_THROW(Registrar_Vehiculo(4, QStringLiteral("AB123"), QString(), 123, QStringLiteral("JUAN")), RuntimeError);
    EXPECT_EQ(cuenta("Vehiculos"), 1);
    EXPECT_EQ(cuenta("Choferes"), 0);
}

TEST_P(VehiculosTest, EightWorkstationsRegisteringAtOnce)
{
    constexpr int kEstaciones = 8;
    constexpr int kCamiones = 10;
    // Runs the lambda once per station index e and collects one error text per station; an empty
    // text means no failure.
    const std::vector<QString> errores = En_Estaciones(kEstaciones, [](int e) {
        for (int i = 0; i < kCamiones; ++i) {
            // Each station its own trucks, all of them one new driver and one shared truck.
            Registrar_Vehiculo(e + 1, QStringLiteral("E%1C%2").arg(e).arg(i), QString(), 777, QStringLiteral("LUIS"));
            // All eight stations race on the same combination and the same driver 888 ten times
            // each.
            Registrar_Vehiculo(9, QStringLiteral("COMUN"), QStringLiteral("TRL"), 888, QStringLiteral("ANA"));
        }
    });
    for (const QString &error : errores)
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const qint64 total = cuenta("Vehiculos");
    // Together with the MAX check, FICHA must run 1..total with no duplicates or gaps.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(DISTINCT FICHA) FROM Vehiculos")).toLongLong(), total);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT MAX(FICHA) FROM Vehiculos")).toLongLong(), total) << "no number skipped";
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM Vehiculos WHERE PATENTE <> 'COMUN'")).toInt(),
              kEstaciones * kCamiones)
        << "none lost";
    // The shared truck may be stored by several stations at the same instant; the plate entry
    // reads distinct values.
    const int comunes = base->valor(QStringLiteral("SELECT COUNT(*) FROM Vehiculos WHERE PATENTE = 'COMUN'")).toInt();
    EXPECT_GE(comunes, 1);
    // At most one COMUN row per station, since each station finds its own after its first insert.
    EXPECT_LE(comunes, kEstaciones);
    EXPECT_EQ(filas(QStringLiteral("SELECT CAST(DNI AS VARCHAR(10)) || NOMBRE FROM Choferes ORDER BY DNI")),
              QStringLiteral("777LUIS;888ANA"));
}

VORTA_ON_BOTH_ENGINES(VehiculosTest);

} // namespace
