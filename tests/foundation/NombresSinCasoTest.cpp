#include "common/OtraHerramienta.h"
#include "common/TestDatabase.h"
#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

#include <numeric>
#include <random>

namespace {

// The name indexes of the schema: table, column, index, whether names are unique in it.
struct IndiceNombre {
    const char *tabla;
    const char *columna;
    const char *indice;
    bool unico;
};
const IndiceNombre kIndices[] = {
    {"Productos", "NOMBRE", "ux_productos_nombre_ci", true},
    {"Clientes", "NOMBRE", "ux_clientes_nombre_ci", true},
    {"Transportes", "NOMBRE", "ux_transportes_nombre_ci", true},
    // Accounts may differ in case alone; the login tells them apart.
    {"Operarios", "OPERADOR", "ix_operarios_operador_ci", false},
    {"Choferes", "NOMBRE", "ix_choferes_nombre_ci", false},
    {"Tabla_Global", "VARIABLE", "ux_tabla_global_variable", true},
    {"Controlados", "PATENTE", "ux_controlados_patente", true},
    // A truck may be pending more than once; every pass looks its plate up.
    {"Pendientes", "PATENTE", "ix_pendientes_patente_ci", false},
};

// A name as long as the column takes it (a plate takes 8 characters).
QString ajustado(const IndiceNombre &i, const QString &nombre)
{
    return nombre.left(QLatin1String(i.columna) == QLatin1String("PATENTE") ? 8 : 30);
}

// The columns a row of each table needs besides the name.
QString insertar(const IndiceNombre &i, int numero, const QString &texto)
{
    const QString tabla = QLatin1String(i.tabla);
    const QString nombre = ajustado(i, texto);
    QString columnas = QLatin1String(i.columna);
    QString valores = QLatin1Char('\'') + nombre + QLatin1Char('\'');
    if (tabla == QLatin1String("Productos") || tabla == QLatin1String("Clientes") || tabla == QLatin1String("Transportes")) {
        columnas += QStringLiteral(", CODIGO");
        valores += QStringLiteral(", %1").arg(numero);
    } else if (tabla == QLatin1String("Choferes")) {
        columnas += QStringLiteral(", DNI");
        valores += QStringLiteral(", %1").arg(numero);
    } else if (tabla == QLatin1String("Controlados")) {
        columnas += QStringLiteral(", TICKET, CONTROLV");
        valores += QStringLiteral(", %1, FALSE").arg(numero);
    } else if (tabla == QLatin1String("Pendientes")) {
        columnas += QStringLiteral(", TICKET, PESO, FECHA_1, HORA_1, BALPAS1, CONTROLV");
        valores += QStringLiteral(", %1, 12000.3, '2026-12-15', '08:00:00', 'B1', FALSE").arg(numero);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, valores);
}

bool aceptada(const QString &cadena, const QString &sql)
{
    Conexion conexion;
    conexion.Open(cadena);
    try {
        conexion.Execute(sql);
        return true;
    } catch (const RuntimeError &) {
        return false;
    }
}

QString codigoDe(const QString &cadena, const IndiceNombre &i, const QString &texto)
{
    const QString nombre = ajustado(i, texto);
    Conexion conexion;
    conexion.Open(cadena);
    Recordset r;
    r.Open(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
               .arg(QLatin1String(i.columna), QLatin1String(i.tabla), Igual_Sin_Caso(QLatin1String(i.columna))),
           conexion, {nombre});
    return r.Eof() ? QString() : r.Fields(0).toString();
}

using NombresSinCasoTest = BothEnginesTest;
VORTA_ON_BOTH_ENGINES(NombresSinCasoTest);

TEST_P(NombresSinCasoTest, NamesMatchInAnyCaseThroughTheirIndex)
{
    for (const IndiceNombre &i : kIndices) {
        SCOPED_TRACE(i.tabla);
        Otra_Herramienta(*base, insertar(i, 1, QStringLiteral("Peña Ñandú Çé Àèìòù Âêô")));
        EXPECT_EQ(codigoDe(base->cadena(), i, QStringLiteral("PEÑA ñANDÚ çÉ àÈÌÒÙ âÊÔ")),
                  ajustado(i, QStringLiteral("Peña Ñandú Çé Àèìòù Âêô")));
        EXPECT_TRUE(codigoDe(base->cadena(), i, QStringLiteral("PENA NANDU CE AEIOU AEO")).isEmpty());

        Conexion conexion;
        conexion.Open(base->cadena());
        const QString consulta = QStringLiteral("SELECT * FROM %1 WHERE %2")
                                     .arg(QLatin1String(i.tabla), Mayusculas_SQL(QLatin1String(i.columna)) + " = "
                                                                      + Mayusculas_SQL(QStringLiteral("'PEÑA'")));
        // A small table is read whole unless that is ruled out; the index must then serve.
        if (base->motor() == Motor::PostgreSQL)
            conexion.Execute(QStringLiteral("SET enable_seqscan = off"));
        QSqlQuery q(conexion.db());
        ASSERT_TRUE(
            q.exec((base->motor() == Motor::SQLite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN "))
                   + consulta));
        QStringList plan;
        while (q.next())
            plan << q.value(q.record().count() - 1).toString();
        EXPECT_TRUE(plan.join(' ').contains(QLatin1String(i.indice), Qt::CaseInsensitive)) << plan.join('\n').toStdString();
    }
}

TEST_P(NombresSinCasoTest, UniqueNamesAreUniqueWithoutRegardToCase)
{
    for (const IndiceNombre &i : kIndices) {
        SCOPED_TRACE(i.tabla);
        ASSERT_TRUE(aceptada(base->cadena(), insertar(i, 1, QStringLiteral("Trigo Añejo"))));
        EXPECT_EQ(aceptada(base->cadena(), insertar(i, 2, QStringLiteral("TRIGO AÑEJO"))), !i.unico);
        EXPECT_EQ(aceptada(base->cadena(), insertar(i, 3, QStringLiteral("trigo añejo"))), !i.unico);
        EXPECT_TRUE(aceptada(base->cadena(), insertar(i, 4, QStringLiteral("Trigo Anejo"))));
    }
}

// The program's next run, which finds the database as another tool left it.
void nuevaCorrida()
{
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    Conexion::OlvidarIndicesAlineados();
}

TEST_P(NombresSinCasoTest, AnIndexOnUpperAloneIsMadeAgainWhenTheProgramOpensTheDatabase)
{
    Otra_Herramienta(*base, QStringLiteral("DROP INDEX ux_clientes_nombre_ci"));
    Otra_Herramienta(*base, QStringLiteral("CREATE INDEX ix_clientes_nombre_ci ON Clientes (UPPER(NOMBRE))"));
    nuevaCorrida();
    Conexion conexion;
    conexion.Open(base->cadena());
    Recordset r;
    r.Open(base->motor() == Motor::SQLite
               ? QStringLiteral(
                   "SELECT name FROM sqlite_master WHERE tbl_name = 'Clientes' AND sql LIKE '%replace(upper(NOMBRE)%'")
               : QStringLiteral(
                   "SELECT indexname FROM pg_indexes WHERE tablename = 'clientes' AND indexdef LIKE '%replace(upper%'"),
           conexion);
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r.Fields(0).toString(), QStringLiteral("ux_clientes_nombre_ci"));
    EXPECT_TRUE(aceptada(base->cadena(), insertar(kIndices[1], 1, QStringLiteral("Peña"))));
    EXPECT_FALSE(aceptada(base->cadena(), insertar(kIndices[1], 2, QStringLiteral("PEÑA"))));
}

// The definition of the pending plates' index through a connection of the program, empty
// when the database lacks it.
QString indicePatentes(const TestDatabase &base)
{
    Conexion conexion;
    conexion.Open(base.cadena());
    Recordset r;
    r.Open(base.motor() == Motor::SQLite
               ? QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'ix_pendientes_patente_ci'")
               : QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'ix_pendientes_patente_ci'"),
           conexion);
    return r.Eof() ? QString() : r.Fields(0).toString();
}

TEST_P(NombresSinCasoTest, AnIndexTheSchemaGainedIsMadeWhenTheProgramOpensTheDatabase)
{
    // A database made before the pending plates were looked up through their own index.
    Otra_Herramienta(*base, QStringLiteral("DROP INDEX ix_pendientes_patente_ci"));
    Otra_Herramienta(*base, insertar(kIndices[7], 1, QStringLiteral("ab 12 ñ")));
    nuevaCorrida();
    const QString indice = indicePatentes(*base);
    EXPECT_TRUE(indice.contains(QLatin1String("replace(upper"), Qt::CaseInsensitive)) << indice.toStdString();
    EXPECT_EQ(codigoDe(base->cadena(), kIndices[7], QStringLiteral("AB 12 Ñ")), QStringLiteral("ab 12 ñ"));
}

// Reading the catalogue costs a new connection two statements: it is read by the first
// connection of a run to the database, or to a file put in its place.
TEST_P(NombresSinCasoTest, OnlyTheFirstConnectionOfARunToADatabaseLooksAtItsIndexes)
{
    ASSERT_FALSE(indicePatentes(*base).isEmpty());
    Otra_Herramienta(*base, QStringLiteral("DROP INDEX ix_pendientes_patente_ci"));
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    EXPECT_EQ(indicePatentes(*base), QString()) << "a later connection of the run read the catalogue again";
    if (base->motor() != Motor::SQLite)
        return;
    const QString archivo = Archivo_De(base->cadena());
    ASSERT_TRUE(QFile::copy(archivo, archivo + QStringLiteral(".copia")));
    ASSERT_TRUE(QFile::remove(archivo));
    ASSERT_TRUE(QFile::rename(archivo + QStringLiteral(".copia"), archivo));
    EXPECT_FALSE(indicePatentes(*base).isEmpty()) << "a file put in place of the database was not looked at";
}

// The indexes of a table (the report's unless named) by name, each with what it is made on (the
// text from its first "(" on, without spaces), as the engine's catalogue holds them.
QMap<QString, QString> indicesDelReporte(const QString &cadena, Motor motor, const QString &tabla = QStringLiteral("Reporte"))
{
    Conexion conexion;
    conexion.Open(cadena);
    Recordset r;
    r.Open(motor == Motor::SQLite
               ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                "AND sql IS NOT NULL")
               : QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE tablename = lower(?)"),
           conexion, {tabla});
    QMap<QString, QString> indices;
    for (; !r.Eof(); r.MoveNext()) {
        const QString definicion = r.Fields(1).toString();
        indices.insert(r.Fields(0).toString(), definicion.mid(definicion.indexOf(QLatin1Char('('))).remove(QLatin1Char(' ')).remove(QLatin1Char('\n')));
    }
    return indices;
}

TEST_P(NombresSinCasoTest, TheReportIndexesTheSchemaGainedAreMadeWhenAConnectionOpens)
{
    const QMap<QString, QString> esquema = indicesDelReporte(base->cadena(), base->motor());
    // A database made before the report's text filters and sums had indexes of their own.
    QStringList nuevos = {QStringLiteral("ix_reporte_producto_sumas"), QStringLiteral("ix_reporte_cliente_sumas")};
    if (base->motor() == Motor::PostgreSQL)
        nuevos << QStringLiteral("ix_reporte_ticket_id");
    for (const QString &nombre : esquema.keys())
        if (nombre.startsWith(QLatin1String("ix_reporte_")) && nombre.endsWith(QLatin1String("_ci")))
            nuevos << nombre;
    ASSERT_EQ(nuevos.size(), base->motor() == Motor::PostgreSQL ? 20 : 19);
    for (const QString &nombre : nuevos)
        Otra_Herramienta(*base, QStringLiteral("DROP INDEX ") + nombre);
    Otra_Herramienta(*base, QStringLiteral("CREATE INDEX ix_reporte_producto ON Reporte (P_NOMBRE, P_CODIGO)"));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, P_NOMBRE) VALUES (1, 'ñu 4', 'Maíz')"));

    nuevaCorrida();
    EXPECT_EQ(indicesDelReporte(base->cadena(), base->motor()), esquema);
    Conexion conexion;
    conexion.Open(base->cadena());
    Recordset r;
    r.Open(QStringLiteral("SELECT TICKET FROM Reporte WHERE ") + Clave_Filtro_SQL(QStringLiteral("PATENTE"), base->motor())
               + QStringLiteral(" = ?"),
           conexion, {QStringLiteral("ÑU 4")});
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r.Fields(0).toInt(), 1);
}

// A plant or scale name takes any length: its text-filter index holds a bounded start of it.
TEST_P(NombresSinCasoTest, ALongPlantOrScaleNameIsStored)
{
    const QString largo = Texto_Incompresible(3000);
    Conexion conexion;
    conexion.Open(base->cadena());
    EXPECT_NO_THROW(conexion.Execute(QStringLiteral("INSERT INTO Reporte (TICKET, PLANTA, BALPAS1, BALPAS2) "
                                                    "VALUES (1, ?, ?, ?)"),
                                     {largo, Texto_Incompresible(3000, 2), Texto_Incompresible(3000, 3)}));
    Recordset r;
    r.Open(QStringLiteral("SELECT PLANTA FROM Reporte WHERE ") + Clave_Filtro_SQL(QStringLiteral("PLANTA"), base->motor())
               + QStringLiteral(" = ?"),
           conexion, {Mayusculas_Comunes(largo).left(kCaracteresClave)});
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r.Fields(0).toString(), largo);
}

// A database of an earlier version: some text-filter indexes made on whole keys, the others
// missing, a long plant name another tool wrote, and a column the index of which cannot be made.
TEST_P(NombresSinCasoTest, AnOldDatabaseGetsEveryIndexItCanAndTheLogSaysWhichNot)
{
    const QMap<QString, QString> esquema = indicesDelReporte(base->cadena(), base->motor());
    for (const QString &nombre : esquema.keys())
        if (nombre.endsWith(QLatin1String("_ci")))
            Otra_Herramienta(*base, QStringLiteral("DROP INDEX ") + nombre);
    for (const QString &columna : {QStringLiteral("PATENTE"), QStringLiteral("BALPAS2")}) {
        const QString mayusculas = base->motor() == Motor::PostgreSQL
                                       ? QStringLiteral("(%1) COLLATE \"C\"").arg(Mayusculas_SQL(columna))
                                       : Mayusculas_SQL(columna);
        Otra_Herramienta(*base, QStringLiteral("CREATE INDEX ix_reporte_%1_ci ON Reporte (%2, %3)")
                                    .arg(columna.toLower(), Orden_Espaniol_SQL(columna, base->motor()), mayusculas));
    }
    Otra_Herramienta(*base, QStringLiteral("ALTER TABLE Reporte DROP COLUMN AUX6"));
    const QString largo = Texto_Incompresible(3000);
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, PLANTA, BALPAS2) "
                                           "VALUES (1, 'ñu 4', '%1', 'B1')")
                                .arg(largo));

    nuevaCorrida();
    QMap<QString, QString> sinAux6 = esquema;
    sinAux6.remove(QStringLiteral("ix_reporte_aux6_ci"));
    EXPECT_EQ(indicesDelReporte(base->cadena(), base->motor()), sinAux6);
    const QString log = QString::fromLatin1(readFile(QStringLiteral("Datos.log")));
    static const QRegularExpression noHecho(
        QStringLiteral("\\r\\nNo se pudo crear el [^\\r]+ ix_reporte_aux6_ci: [^\\r]*aux6[^\\r]*\\r\\nRutina: Alinear_Indices\\r\\n"),
        QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(noHecho.match(log).hasMatch()) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Nuevo Error")), 1) << log.toStdString();
}

TEST_P(NombresSinCasoTest, TheIndexesOfTheListsOrdersAreMadeWhenAConnectionOpens)
{
    // The report's text columns, numbers and dates the browser sorts by and does not filter, the
    // plates of chassis and trailers, and the names of transport companies.
    const QStringList tablas = {QStringLiteral("Reporte"), QStringLiteral("Chasis"), QStringLiteral("Acoplados"),
                                QStringLiteral("Transportes")};
    QMap<QString, QMap<QString, QString>> esquema;
    QStringList ordenes;
    QStringList enteras; // PostgreSQL's of the plant's and scales' whole names, and of the long ones
    for (const QString &tabla : tablas) {
        esquema[tabla] = indicesDelReporte(base->cadena(), base->motor(), tabla);
        for (const QString &nombre : esquema[tabla].keys()) {
            if (nombre.endsWith(QLatin1String("_orden")))
                ordenes << nombre;
            if (nombre.endsWith(QLatin1String("_entera")) || nombre.endsWith(QLatin1String("_larga")))
                enteras << nombre;
        }
    }
    ASSERT_EQ(ordenes.size(), 13);
    ASSERT_EQ(enteras.size(), base->motor() == Motor::PostgreSQL ? 6 : 0);
    // A database made before, whose chassis table (on SQLite) has no index but its unique plate's,
    // whose plant's filter index holds the Spanish key and the capitals alone, whose date index
    // has no row key, and which holds a plant name longer than any index key may be.
    for (const QString &nombre : ordenes + enteras)
        Otra_Herramienta(*base, QStringLiteral("DROP INDEX ") + nombre);
    Otra_Herramienta(*base, QStringLiteral("DROP INDEX ix_reporte_fecha1"));
    Otra_Herramienta(*base, QStringLiteral("CREATE INDEX ix_reporte_fecha1 ON Reporte (FECHA_1, HORA_1)"));
    Otra_Herramienta(*base, QStringLiteral("DROP INDEX ix_reporte_planta_ci"));
    Otra_Herramienta(*base, QStringLiteral("CREATE INDEX ix_reporte_planta_ci ON Reporte (%1, %2)")
                                .arg(Inicio_Orden_Espaniol_SQL(QStringLiteral("PLANTA"), base->motor()),
                                     Clave_Filtro_SQL(QStringLiteral("PLANTA"), base->motor())));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Chasis (PATENTE) VALUES ('ñu 4')"));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PLANTA) VALUES (1, '%1')")
                                .arg(Texto_Incompresible(3000)));

    nuevaCorrida();
    for (const QString &tabla : tablas)
        EXPECT_EQ(indicesDelReporte(base->cadena(), base->motor(), tabla), esquema[tabla]) << qPrintable(tabla);
}

// Texts in Spanish order: without regard to case, accents beside their letter, Ñ after N.
const QStringList kEspaniol = {QStringLiteral("Aceite"), QStringLiteral("ALIMENTO"), QStringLiteral("Álvarez Íñigo"),
                               QStringLiteral("árbol"),  QStringLiteral("Nube"),     QStringLiteral("NÚÑEZ"),
                               QStringLiteral("Ñame"),   QStringLiteral("ñu"),       QStringLiteral("Oso")};

TEST(OrdenEspaniol, ListsSortedInTheProgram)
{
    QStringList textos = {kEspaniol[8], kEspaniol[6], kEspaniol[1], kEspaniol[3], kEspaniol[0],
                          kEspaniol[7], kEspaniol[2], kEspaniol[5], kEspaniol[4]};
    Ordenar_Espaniol(textos);
    EXPECT_EQ(textos, kEspaniol);
    EXPECT_TRUE(Antes_Espaniol(QStringLiteral("ACME"), QStringLiteral("acme"))); // one key: by code points
    EXPECT_FALSE(Antes_Espaniol(QStringLiteral("acme"), QStringLiteral("ACME")));
}

// Texts held in one buffer sort the same, their positions given: equal texts keep the order
// they came in.
TEST(OrdenEspaniol, PositionsOfTextsHeldInOneBuffer)
{
    const QStringList leidas = {kEspaniol[8], kEspaniol[6], QStringLiteral("acme"), kEspaniol[1],
                                kEspaniol[3], kEspaniol[0], QStringLiteral("ACME"), kEspaniol[7],
                                kEspaniol[2], kEspaniol[5], QStringLiteral("acme"), kEspaniol[4]};
    Textos textos;
    for (const QString &t : leidas)
        textos.Agregar(t);
    const std::vector<int> orden = Orden_Espaniol(textos);
    QStringList ordenadas;
    for (const int i : orden)
        ordenadas << textos.at(i).toString();
    const QStringList esperadas = kEspaniol.mid(0, 1) + QStringList{"ACME", "acme", "acme"} + kEspaniol.mid(1);
    EXPECT_EQ(ordenadas, esperadas);
    EXPECT_LT(std::find(orden.cbegin(), orden.cend(), 2), std::find(orden.cbegin(), orden.cend(), 10));
}

// A list of thousands of names, many of them sharing long starts, some alike but for case or an
// accent, some equal, some empty, some with characters outside the basic plane or a NUL another
// tool stored, which must not pass for the end of a text: the order of
// their positions is the one that compares whole keys, then the texts, then the positions.
TEST(OrdenEspaniol, LongListsSortAsWholeKeysCompare)
{
    const QStringList piezas = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("á"), QStringLiteral("Á"),
                                QStringLiteral("n"), QStringLiteral("ñ"), QStringLiteral("Ñ"), QStringLiteral("o"),
                                QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("ç"), QStringLiteral("\U0001F69A"),
                                QStringLiteral("\uFF21"), QStringLiteral("TRANSPORTE "), QStringLiteral("z"),
                                QString(1, QChar(0))};
    std::mt19937 azar(20261217);
    Textos textos;
    QStringList leidas;
    for (int i = 0; i < 4000; ++i) {
        QString texto;
        const int largo = int(azar() % 7);
        for (int j = 0; j < largo; ++j)
            texto += piezas[int(azar() % piezas.size())];
        leidas << texto;
        textos.Agregar(texto);
    }
    std::vector<int> esperado(size_t(leidas.size()));
    std::iota(esperado.begin(), esperado.end(), 0);
    std::sort(esperado.begin(), esperado.end(), [&leidas](int a, int b) {
        int c = QString::compare(Clave_Espaniol(leidas[a]), Clave_Espaniol(leidas[b]));
        if (c == 0)
            c = QString::compare(leidas[a], leidas[b]);
        return c != 0 ? c < 0 : a < b;
    });
    EXPECT_EQ(Orden_Espaniol(textos), esperado);
}

TEST_P(NombresSinCasoTest, TextColumnsSortInSpanishOrderNumbersAsNumbers)
{
    for (int i = 0; i < kEspaniol.size(); ++i)
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (%1, '%2')")
                                    .arg((i * 7) % kEspaniol.size() + 5)
                                    .arg(kEspaniol[(i * 4) % kEspaniol.size()]));
    auto leer = [this](const QString &columna) {
        Conexion conexion;
        conexion.Open(base->cadena());
        Recordset r;
        r.Open(QStringLiteral("SELECT %1 FROM Productos ORDER BY %2")
                   .arg(columna, Orden_Columna(QStringLiteral("Productos"), columna).join(QStringLiteral(", "))),
               conexion);
        QStringList valores;
        for (; !r.Eof(); r.MoveNext())
            valores << r.Fields(0).toString();
        return valores;
    };
    EXPECT_EQ(leer(QStringLiteral("NOMBRE")), kEspaniol);
    EXPECT_EQ(leer(QStringLiteral("CODIGO")), (QStringList{"5", "6", "7", "8", "9", "10", "11", "12", "13"}));
}

// ---------------------------------------------------------------------------------------------
// Databases the program did not make with its own connection.

class NombresBaseAjenaTest : public DatabaseTest
{
protected:
    QString archivo() const { return Archivo_De(base->cadena()); }

    // Changes and deletes the rows by name through the program, then asks the sqlite3
    // library whether the file is sound.
    void cambiarYBorrar(const QString &tabla, const QString &buscado, const QString &nuevo) const
    {
        Conexion conexion;
        conexion.Open(base->cadena());
        const QString donde = QStringLiteral(" WHERE ") + Igual_Sin_Caso(QStringLiteral("NOMBRE"));
        EXPECT_EQ(conexion.Execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET NOMBRE = ?") + donde,
                                   {nuevo, buscado}),
                  1);
        EXPECT_EQ(conexion.Execute(QStringLiteral("DELETE FROM ") + tabla + donde, {nuevo.toLower()}), 1);
        conexion.Close();
        EXPECT_EQ(Sqlite3_Integridad(archivo()), QStringLiteral("ok"));
    }
};

TEST_F(NombresBaseAjenaTest, ADatabaseTheShellMadeFromTheSchemaWorks)
{
    ASSERT_TRUE(QFile::remove(archivo()));
    Sqlite3_Shell(archivo(),
                  QStringLiteral(".read ") + TestDatabase::archivoEsquema(Motor::SQLite)
                      + QStringLiteral("\n"
                                       "INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (1, 'Rodríguez Martín');\n"
                                       "INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'Aceitera Añatuya');\n"));
    EXPECT_EQ(codigoDe(base->cadena(), kIndices[1], QStringLiteral("RODRÍGUEZ MARTÍN")), QStringLiteral("Rodríguez Martín"));
    cambiarYBorrar(QStringLiteral("Clientes"), QStringLiteral("rodríguez martín"), QStringLiteral("Rodríguez Martín Sur"));
    cambiarYBorrar(QStringLiteral("Productos"), QStringLiteral("ACEITERA AÑATUYA"), QStringLiteral("Aceitera Añatuya Sur"));
    EXPECT_EQ(Sqlite3_Shell(archivo(), QStringLiteral("PRAGMA integrity_check;\n")).trimmed(), QStringLiteral("ok"));
}

// upper() as the program once registered it on its own connections.
void mayusculasDeAntes(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QByteArray texto =
        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]))
            .toUpper()
            .toUtf8();
    sqlite3_result_text(ctx, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
}

TEST_F(NombresBaseAjenaTest, ADatabaseMadeBeforeGetsIndexesEveryToolKeysAlike)
{
    // The indexes as they were, keyed by the program's replaced upper().
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(archivo()).constData(), &db), SQLITE_OK);
    sqlite3_create_function_v2(db, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, mayusculasDeAntes, nullptr,
                               nullptr, nullptr);
    const char *antes = R"(
        DROP INDEX ux_productos_nombre_ci; DROP INDEX ux_clientes_nombre_ci; DROP INDEX ux_tabla_global_variable;
        CREATE INDEX ix_productos_nombre_ci ON Productos (UPPER(NOMBRE));
        CREATE INDEX ix_clientes_nombre_ci ON Clientes (UPPER(NOMBRE));
        CREATE UNIQUE INDEX ux_tabla_global_variable ON Tabla_Global (UPPER(VARIABLE));
        INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (1, 'Peña Ñandú');
        INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'maíz'), (2, 'MAÍZ'), (3, 'Aceitera Añatuya');
        INSERT INTO Tabla_Global (VARIABLE, VALOR) VALUES ('Ticket', '1');)";
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, antes, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);

    Conexion().Open(base->cadena());
    const QStringList indices =
        Sqlite3_Columna(archivo(), QStringLiteral("SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'index' "
                                                  "AND sql LIKE '%upper(%' ORDER BY name"));
    QStringList nombres;
    static const QRegularExpression columna(QStringLiteral(R"(upper\((\w+)\))"));
    for (const QString &i : indices) {
        // Every index on capitals holds them as every tool computes them.
        const QString nombre = columna.match(i).captured(1);
        EXPECT_TRUE(!nombre.isEmpty() && i.contains(Mayusculas_SQL(nombre))) << i.toStdString();
        nombres << i.section(QLatin1Char(' '), 0, 0) + (i.contains(QLatin1String("UNIQUE")) ? " unique" : "");
    }
    // The products already hold a name twice without regard to case: their index stays plain.
    EXPECT_TRUE(nombres.contains(QStringLiteral("ix_productos_nombre_ci")));
    EXPECT_TRUE(nombres.contains(QStringLiteral("ux_clientes_nombre_ci unique")));
    EXPECT_TRUE(nombres.contains(QStringLiteral("ux_tabla_global_variable unique")));
    EXPECT_EQ(Sqlite3_Integridad(archivo()), QStringLiteral("ok"));

    EXPECT_EQ(codigoDe(base->cadena(), kIndices[5], QStringLiteral("TICKET")), QStringLiteral("Ticket"));
    cambiarYBorrar(QStringLiteral("Clientes"), QStringLiteral("PEÑA ÑANDÚ"), QStringLiteral("Peña Ñandú Hnos"));
    cambiarYBorrar(QStringLiteral("Productos"), QStringLiteral("aceitera añatuya"), QStringLiteral("Aceitera Añatuya Sur"));
}

} // namespace
