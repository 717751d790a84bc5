/*
 * Checks that a forward-only Recordset gives the same rows, values and count as a full Recordset
 * on both database engines. It also checks how dates and times stored as text in SQLite are read,
 * and how Sin_Orden_Final decides when a closing ORDER BY can be dropped before counting. Rows are
 * inserted through the fixture's base. They are then read through a separate Conexion opened on
 * base->cadena(), so the reads go through Recordset, not through the fixture. The forward-only
 * list is reopened several times on the same object to test a fresh start, refused moves and
 * writes, and an empty result.
 */
#include "common/EngineDatabase.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"

#include <QDate>
#include <QTime>

namespace {

using RecordsetAvanceTest = OnBothEngines<EngineDatabaseTest>;
VORTA_ON_BOTH_ENGINES(RecordsetAvanceTest);

// A list read once, forward, gives the rows, values and count the whole recordset gives,
// under the same bound condition and order, and refuses to go back or to write.
TEST_P(RecordsetAvanceTest, GivesWhatTheWholeRecordsetGivesAndOnlyGoesForward)
{
    if (HasFatalFailure())
        return;
    const QString tabla = TestDatabase::tablaDe("Reporte");
    // Tickets 1 to 5 get dates January 1 to 5 and times 9:01 to 9:05. Ticket 3 gets a null NETO,
    // so a null value is compared as well.
    for (int ticket = 1; ticket <= 5; ++ticket)
        base->ejecutar(
            QStringLiteral("INSERT INTO %1 (TICKET, PATENTE, NETO, FECHA_1, HORA_1) VALUES (?, ?, ?, ?, ?)").arg(tabla),
            {ticket, QStringLiteral("P%1").arg(ticket), ticket == 3 ? QVariant() : QVariant(ticket * 100),
             QDate(2024, 1, ticket), QTime(9, ticket)});
    // Bound with 2, the condition keeps tickets 2 to 5, which are read as 5, 4, 3, 2 because of
    // DESC.
    const QString sql =
        QStringLiteral("SELECT ID, TICKET, PATENTE, NETO, FECHA_1, HORA_1 FROM %1 WHERE TICKET >= ? ORDER BY TICKET DESC")
            .arg(tabla);
    Conexion conexion;
    conexion.Open(base->cadena());

    Recordset entero;
    entero.Open(sql, conexion, {2});
    Recordset avance;
    avance.OpenForwardOnly(sql, conexion, {2});
    // The count is known as soon as the list opens, before any row is read: 4.
    EXPECT_EQ(avance.RecordCount(), 4);
    EXPECT_EQ(avance.RecordCount(), entero.RecordCount());
    EXPECT_EQ(avance.FieldCount(), entero.FieldCount());
    int filas = 0;
    // Both lists advance together. The forward-only list must not reach Eof before the full one
    // does.
    for (; !entero.Eof(); entero.MoveNext(), avance.MoveNext(), ++filas) {
        ASSERT_FALSE(avance.Eof()) << filas;
        for (int i = 0; i < entero.FieldCount(); ++i)
            EXPECT_EQ(avance.Fields(i), entero.Fields(i)) << filas << " " << entero.FieldName(i).toStdString();
        // Field names are matched without regard to case.
        EXPECT_EQ(avance.Fields("patente"), entero.Fields("PATENTE"));
        EXPECT_EQ(avance.Fields("FECHA_1").typeId(), QMetaType::QDate);
        EXPECT_EQ(avance.Fields("HORA_1").typeId(), QMetaType::QTime);
    }
    EXPECT_EQ(filas, 4);
    EXPECT_TRUE(avance.Eof());
    // Moving past the end throws instead of staying at Eof.
    EXPECT_THROW(avance.MoveNext(), RuntimeError);

    // Reopening the same object starts again at the first row, ticket 5.
    avance.OpenForwardOnly(sql, conexion, {2});
    EXPECT_EQ(avance.Fields("TICKET").toInt(), 5);
    EXPECT_THROW(avance.MovePrevious(), RuntimeError);
    EXPECT_THROW(avance.MoveFirst(), RuntimeError);
    EXPECT_THROW(avance.Delete(), RuntimeError);
    EXPECT_THROW(avance.AddNew(), RuntimeError);
    // SetField itself is accepted. The MoveNext after it throws, and the count below shows that
    // nothing reached the table.
    avance.SetField("PATENTE", "OTRA");
    EXPECT_THROW(avance.MoveNext(), RuntimeError);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PATENTE = 'OTRA'").arg(tabla)).toInt(), 0);
    avance.Close();

    // No ticket is 6 or higher, so the list is at Eof at once with a count of 0.
    avance.OpenForwardOnly(sql, conexion, {6});
    EXPECT_TRUE(avance.Eof());
    EXPECT_EQ(avance.RecordCount(), 0);
}

// Dates and times another tool wrote as text into a SQLite table read as the engine's general
// parsers read them, whichever form they take; what neither reads stays text.
TEST_F(EngineDatabaseTest, DatesAndTimesWrittenAsTextReadAsTheGeneralParsersReadThem)
{
    const QString tabla = TestDatabase::tablaDe("Reporte");
    const struct {
        const char *fecha;
        const char *hora;
    } casos[] = {{"2024-01-31", "09:30:00"},     {"2024-02-30", "24:00:00"}, {"2024-01-31 10:00:00", "09:30"},
                 {"abcd-01-31", "09:30:00.250"}, {"0000-01-01", "9:30:00"},  {"2024-1-31", "23:59:60"},
                 {"1899-12-30", "00:00:00"},     {"2024-12-31", "12:3a:00"}, {"-001-01-01", "12:30:00Z"}};
    int ticket = 0;
    for (const auto &caso : casos)
        base->ejecutar(QStringLiteral("INSERT INTO %1 (TICKET, FECHA_1, HORA_1) VALUES (?, ?, ?)").arg(tabla),
                       {++ticket, QString::fromLatin1(caso.fecha), QString::fromLatin1(caso.hora)});
    Conexion conexion;
    conexion.Open(base->cadena());
    Recordset filas;
    filas.OpenForwardOnly(QStringLiteral("SELECT FECHA_1, HORA_1 FROM %1 ORDER BY TICKET").arg(tabla), conexion);
    for (const auto &caso : casos) {
        ASSERT_FALSE(filas.Eof()) << caso.fecha;
        const QString fecha = QString::fromLatin1(caso.fecha);
        // Only the first 10 characters are parsed as a date. For example, "2024-01-31 10:00:00"
        // reads as 2024-01-31, while "2024-02-30" is invalid and stays as its text.
        const QDate esperada = QDate::fromString(fecha.left(10), Qt::ISODate);
        EXPECT_EQ(filas.Fields(0), esperada.isValid() ? QVariant(esperada) : QVariant(fecha)) << caso.fecha;
        const QString hora = QString::fromLatin1(caso.hora);
        // Tries the form with milliseconds first, as in "09:30:00.250", then plain ISO. Text that
        // neither form parses is expected back unchanged.
        QTime leida = QTime::fromString(hora, Qt::ISODateWithMs);
        if (!leida.isValid())
            leida = QTime::fromString(hora, Qt::ISODate);
        EXPECT_EQ(filas.Fields(1), leida.isValid() ? QVariant(leida) : QVariant(hora)) << caso.hora;
        filas.MoveNext();
    }
    EXPECT_TRUE(filas.Eof());
    // Reopens the list to pin the first row to concrete values, without depending on the Qt
    // parsers.
    filas.OpenForwardOnly(QStringLiteral("SELECT FECHA_1, HORA_1 FROM %1 ORDER BY TICKET").arg(tabla), conexion);
    EXPECT_EQ(filas.Fields(0), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(filas.Fields(1), QVariant(QTime(9, 30)));
}

// A list is counted without the order that ends it, and only where leaving it out cannot change
// the count or the values bound.
TEST(SinOrdenFinalTest, DropsOnlyAClosingOrderThatCannotChangeTheCount)
{
    const struct {
        const char *sql;
        // Each case gives the text expected to be counted. Where the drop is allowed, the space
        // before ORDER stays at the end.
        const char *cuenta; // nullptr: kept whole
    } casos[] = {
        {"SELECT * FROM t WHERE a = ? ORDER BY TICKET", "SELECT * FROM t WHERE a = ? "},
        {"SELECT * FROM t order  by x DESC, y", "SELECT * FROM t "},
        {"SELECT * FROM t WHERE p = 'it''s' ORDER BY x", "SELECT * FROM t WHERE p = 'it''s' "},
        {"SELECT * FROM t WHERE a IN (SELECT b FROM u ORDER BY b LIMIT 1) ORDER BY a",
         "SELECT * FROM t WHERE a IN (SELECT b FROM u ORDER BY b LIMIT 1) "},
        {"SELECT * FROM t ORDER BY x LIMIT 5", nullptr},
        {"SELECT * FROM t ORDER BY x OFFSET 2", nullptr},
        {"SELECT * FROM t ORDER BY x FETCH FIRST 2 ROWS ONLY", nullptr},
        {"SELECT * FROM t ORDER BY x FOR UPDATE", nullptr},
        {"SELECT * FROM t ORDER BY CASE WHEN a = ? THEN 0 END", nullptr},
        {"SELECT * FROM (SELECT * FROM t ORDER BY x) AS s", nullptr},
        {"SELECT * FROM t WHERE n = 'ORDER BY x'", nullptr},
        {"SELECT \"ORDER BY\" FROM t", nullptr},
        {"SELECT BORDER BY FROM t", nullptr},
        {"SELECT * FROM t WHERE n = 'sin cerrar ORDER BY x", nullptr},
    };
    // Expected to stay whole are: an ORDER BY followed by LIMIT, OFFSET, FETCH or FOR UPDATE; one
    // that binds a parameter; one that only appears inside a subquery, a string, a quoted name or
    // a word like BORDER; and text with an unclosed quote.
    for (const auto &caso : casos) {
        const QString sql = QString::fromLatin1(caso.sql);
        EXPECT_EQ(Sin_Orden_Final(sql), caso.cuenta ? QString::fromLatin1(caso.cuenta) : sql) << caso.sql;
    }
}

} // namespace
