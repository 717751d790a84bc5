/*
 * Checks the database schema under each engine the BothEnginesTest fixture supplies. Each table
 * word must map to a table with exactly its listed columns plus an ID key. Inserts that repeat or
 * stretch a key must be accepted or refused as expected. Each vehicle-type row must carry a
 * description and a matching GIF in the source assets.
 */
#include "common/ProgramFolder.h"
#include "common/TestDatabase.h"
#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/RuntimeError.h"

#include <QImage>

namespace {

// The columns the program's windows and writers name, per table word.
const QList<QPair<QString, QStringList>> &columnas()
{
    // Pendientes, Reporte and Controlados all start from grupo, so a column added here must exist
    // in all three tables.
    static const QString grupo = QStringLiteral(
        "PATENTE T_NOMBRE T_CODIGO T_CUIT R_NOMBRE R_CODIGO R_CUIT D_NOMBRE D_CODIGO D_CUIT P_CODIGO P_NOMBRE "
        "AUX1 AUX2 AUX3 AUX4 AUX5 AUX6 AUX7 AUX8 AUX9 ING_EGR FECHA_1 HORA_1 TICKET INFO BALPAS1 OPERADOR "
        "ACOPLADO CHOFER DNI CONTROLV");
    // Clientes and Transportes share this list, so their column sets must stay identical.
    static const QString empresa = QStringLiteral(
        "CODIGO NOMBRE CALLE NUMERO PISO DEPARTAMENTO LOCALIDAD CPOSTAL PROVINCIA CPROVINCIA PAIS TIPO CUIT EMAIL "
        "TELEFONO FAX CELULAR INFO OPERADOR");
    // Chasis is this list plus BOCINA, and Acoplados is this list alone.
    static const QString vehiculo =
        QStringLiteral("PATENTE MARCA MODELO SEGURO POLIZA TARA INFO OPERADOR VPOLIZA VRECIBO VRTECNICA TIPO");
    // Names are split on single spaces with empty parts kept, so a doubled space would add an
    // empty column name to the expected list.
    static const QList<QPair<QString, QString>> texto = {
        {"Global", "VARIABLE VALOR DESCRIPCION"},
        {"Operarios", "OPERADOR PASSWORD JERARQUIA"},
        {"Productos", "CODIGO NOMBRE INFO OPERADOR"},
        {"Clientes", empresa},
        {"Transportes", empresa},
        {"Vehiculos", "FICHA PATENTE TRANSPORTE ACOPLADO CHOFER OPERADOR"},
        {"Chasis", vehiculo + " BOCINA"},
        {"Acoplados", vehiculo},
        {"TChasis", "TIPO PESO_MAX DESCRIPCION"},
        {"TAcoplados", "TIPO PESO_MAX DESCRIPCION"},
        {"Choferes", "DNI NOMBRE SEGURO POLIZA INFO OPERADOR VPOLIZA VRECIBO CARNET SANCIONADO"},
        {"Pendientes", grupo + " VALOR1 PESO VALOR3 PM OPCION2 CANTPASADASMALAS ULTIMALECTURAMALA"},
        {"Reporte", grupo
                        + " CANTPASADASMALAS ULTIMALECTURAMALA PLANTA BALPAS2 FECHA_2 HORA_2 TM OPCION1 BRUTO TARA "
                          "NETO C_NOMBRE C_CODIGO EGRESO INGRESO BALANCE PM PI PESOTEORICO DIFIEREPT "
                          "CTRLPESOTEORICO CTRLPESOMAX VALOR1 OPCION2"},
        {"Detalles", "FICHA TICKET P_NOMBRE P_CODIGO REMITO NETO"},
        {"Controlados", grupo},
    };
    // Built on the first call and reused afterwards, keeping the order of texto.
    static QList<QPair<QString, QStringList>> lista;
    if (lista.isEmpty())
        for (const auto &[palabra, nombres] : texto)
            lista.append({palabra, nombres.split(QLatin1Char(' '))});
    return lista;
}

using SchemaTest = BothEnginesTest;
VORTA_ON_BOTH_ENGINES(SchemaTest);

TEST_P(SchemaTest, EveryTableHasItsColumnsAndTheRowKey)
{
    // Only the counts are compared, so adding a table word without adding its columns here fails
    // at once.
    ASSERT_EQ(columnas().size(), Palabras_Tabla().size());
    for (const auto &[palabra, nombres] : columnas()) {
        CDatos datos;
        datos.AbrirBase(DataCS(palabra));
        // WHERE 1 = 0 returns no rows, so only the field list of the result is examined.
        datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabla_SQL(palabra)));
        ASSERT_TRUE(datos.registro.IsOpen()) << palabra.toStdString() << ": " << datos.UltimoError().toStdString();
        EXPECT_GE(datos.registro.FieldIndex("ID"), 0) << palabra.toStdString();
        for (const QString &columna : nombres)
            EXPECT_GE(datos.registro.FieldIndex(columna), 0) << palabra.toStdString() << "." << columna.toStdString();
        // The extra one is ID; TChasis, for example, lists three names and must have exactly four
        // fields, so an unlisted column also fails.
        EXPECT_EQ(datos.registro.FieldCount(), nombres.size() + 1) << palabra.toStdString();
        datos.CierraRegistro();
        datos.CerrarBase();
    }
}

TEST_P(SchemaTest, KeysAreUniqueAndWideEnough)
{
    struct Caso {
        const char *sql;
        bool aceptada;
    };
    // The refusals rely on rows from earlier accepted cases still being present. 2147483647 checks
    // that CODIGO holds the largest 32-bit value. Product (1, 'A') repeats only the NOMBRE of an
    // accepted row. 'TICKET' differs from 'Ticket' only in case. FICHA 40000 is above 32767.
    const QList<Caso> casos = {
        {"INSERT INTO Productos (CODIGO, NOMBRE) VALUES (2147483647, 'A')", true},
        {"INSERT INTO Productos (CODIGO, NOMBRE) VALUES (2147483647, 'B')", false},
        {"INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'A')", false},
        {"INSERT INTO Reporte (TICKET) VALUES (7)", true},
        {"INSERT INTO Reporte (TICKET) VALUES (7)", false},
        {"INSERT INTO Choferes (DNI, NOMBRE) VALUES (30111222, 'A')", true},
        {"INSERT INTO Choferes (DNI, NOMBRE) VALUES (30111222, 'B')", false},
        {"INSERT INTO Tabla_Global (VARIABLE, VALOR) VALUES ('Ticket', '1')", true},
        {"INSERT INTO Tabla_Global (VARIABLE, VALOR) VALUES ('TICKET', '1')", false},
        {"INSERT INTO Vehiculos (FICHA) VALUES (40000)", true},
        {"INSERT INTO Detalles (FICHA) VALUES (1)", true},
        {"INSERT INTO Detalles (FICHA) VALUES (1)", false},
    };
    for (const Caso &c : casos) {
        Conexion conexion;
        conexion.Open(base->cadena());
        // Any RuntimeError from Execute counts as a refusal, whatever its cause.
        bool aceptada = true;
        try {
            conexion.Execute(QString::fromLatin1(c.sql), {});
        } catch (const RuntimeError &) {
            aceptada = false;
        }
        EXPECT_EQ(aceptada, c.aceptada) << c.sql;
    }
}

TEST_P(SchemaTest, VehicleTypesShipWithTheirPictures)
{
    for (const char *palabra : {"TChasis", "TAcoplados"}) {
        // TIPO 3 in TChasis maps to assets/Gif/CAM03.gif and in TAcoplados to ACO03.gif.
        const QString prefijo = QLatin1String(palabra) == QLatin1String("TChasis") ? "CAM0" : "ACO0";
        CDatos datos;
        datos.AbrirBase(DataCS(palabra));
        datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 ORDER BY TIPO").arg(Tabla_SQL(palabra)));
        // Requiring at least five rows means an empty table fails even though the loop below would
        // then pass.
        EXPECT_GE(datos.Cant_Registros(), 5) << palabra;
        for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
            const QString archivo = QStringLiteral(VORTA_SOURCE_DIR "/assets/Gif/%1%2.gif")
                                        .arg(prefijo)
                                        .arg(datos.registro.Fields("TIPO").toInt());
            // QImage is null when the file is missing or cannot be decoded.
            EXPECT_FALSE(QImage(archivo).isNull()) << archivo.toStdString();
            EXPECT_FALSE(datos.registro.Fields("DESCRIPCION").toString().isEmpty());
        }
        datos.CierraRegistro();
        datos.CerrarBase();
    }
}

} // namespace
