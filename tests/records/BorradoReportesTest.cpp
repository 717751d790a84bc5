/*
 * Tests Eliminar_Reportes_Hasta, which deletes the reports up to a ticket together with their
 * detail rows. Each test fills the tables with Llenar, reads the tickets left with Tickets, and
 * can make the deletion of ticket 3 fail with a trigger from Trabar_Ticket_3. When both tables
 * live in one database, either everything up to the ticket is deleted or nothing is. When
 * Fijar_Tabla moves Detalles to a second SQLite database, deletion goes ticket by ticket. The
 * tickets before the failing one are then gone, and the failing one keeps both its report and its
 * details.
 */
#include "records/BorradoReportes.h"

#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"

#include <QDir>

namespace {

// Reports 1 to 6; tickets 2 and 5 have two detail rows each, 3 one, the others none; a detail
// row of ticket 40 has no report.
void Llenar(const TestDatabase &reportes, const TestDatabase &detalles)
{
    for (int t = 1; t <= 6; ++t)
        reportes.ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (?, ?)"),
                          {t, QStringLiteral("P%1").arg(t)});
    // FICHA numbers the six detail rows 1 to 6 in insertion order, so the two rows of one ticket
    // differ only in FICHA.
    int ficha = 0;
    for (int t : {2, 2, 3, 5, 5, 40})
        detalles.ejecutar(QStringLiteral("INSERT INTO Detalles (FICHA, TICKET, P_NOMBRE) VALUES (?, ?, 'X')"), {++ficha, t});
}

// Reads through its own connection on the database's connection string, and returns the tickets
// sorted and joined by spaces, or an empty string for an empty table.
QString Tickets(const TestDatabase &base, const char *tabla)
{
    Conexion c;
    c.Open(base.cadena());
    QSqlQuery q(c.db());
    Consultar(q, QStringLiteral("SELECT TICKET FROM %1 ORDER BY TICKET").arg(QString::fromLatin1(tabla)), {});
    QStringList tickets;
    while (q.next())
        tickets << q.value(0).toString();
    return tickets.join(QLatin1Char(' '));
}

// Makes the deletion of report 3 fail.
void Trabar_Ticket_3(const TestDatabase &base)
{
    // SQLite puts the condition in the trigger itself and aborts with RAISE. PostgreSQL needs a
    // plpgsql function, and it returns OLD so that the delete goes ahead for every other ticket.
    if (base.motor() == Motor::SQLite) {
        base.ejecutar(QStringLiteral("CREATE TRIGGER trabado BEFORE DELETE ON reporte WHEN OLD.TICKET = 3 "
                                     "BEGIN SELECT RAISE(ABORT, 'trabado'); END"));
        return;
    }
    base.ejecutar(QStringLiteral("CREATE FUNCTION trabado() RETURNS trigger AS $$ BEGIN "
                                 "IF OLD.ticket = 3 THEN RAISE EXCEPTION 'trabado'; END IF; RETURN OLD; END $$ "
                                 "LANGUAGE plpgsql"));
    base.ejecutar(QStringLiteral("CREATE TRIGGER trabado BEFORE DELETE ON reporte FOR EACH ROW EXECUTE FUNCTION trabado()"));
}

class BorradoEnMotor : public BothEnginesTest
{
};

TEST_P(BorradoEnMotor, OneDatabaseDeletesAllUpToTheTicketOrNothing)
{
    Llenar(*base, *base);
    // Ticket 1 has no detail rows, so only its report goes.
    Eliminar_Reportes_Hasta(1);
    EXPECT_EQ(Tickets(*base, "reporte"), QStringLiteral("2 3 4 5 6"));
    EXPECT_EQ(Tickets(*base, "detalles"), QStringLiteral("2 2 3 5 5 40"));
    // Up to 4 removes reports 2, 3 and 4 and their three detail rows (tickets 2, 2 and 3), leaving
    // ticket 40's orphan row.
    Eliminar_Reportes_Hasta(4);
    EXPECT_EQ(Tickets(*base, "reporte"), QStringLiteral("5 6"));
    EXPECT_EQ(Tickets(*base, "detalles"), QStringLiteral("5 5 40"))
        << "a detail row without its report is not ours to delete";

    // A report that cannot be deleted keeps every one of them, details included.
    base->ejecutar(QStringLiteral("DELETE FROM reporte"));
    // Both tables are emptied so that Llenar can insert the same tickets and FICHA values again.
    base->ejecutar(QStringLiteral("DELETE FROM detalles"));
    Llenar(*base, *base);
    Trabar_Ticket_3(*base);
    // Tickets 1 and 2 come before the locked ticket 3, yet the assertions below expect them kept.
    EXPECT_THROW(Eliminar_Reportes_Hasta(5), RuntimeError);
    EXPECT_EQ(Tickets(*base, "reporte"), QStringLiteral("1 2 3 4 5 6"));
    EXPECT_EQ(Tickets(*base, "detalles"), QStringLiteral("2 2 3 5 5 40"));
}

VORTA_ON_BOTH_ENGINES(BorradoEnMotor);

class BorradoDosBases : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        QDir(folder.path()).mkdir(QStringLiteral("detalle"));
        // The detail table lives in a separate SQLite file in the subfolder detalle, and
        // Fijar_Tabla points Detalles there; base keeps its own Detalles table empty.
        detalles = std::make_unique<TestDatabase>(Motor::SQLite, path(QStringLiteral("detalle")));
        ASSERT_TRUE(detalles->ok()) << detalles->error().toStdString();
        Fijar_Tabla(QStringLiteral("Detalles"), detalles->cadena(), QStringLiteral("detalles"));
        Llenar(*base, *detalles);
    }

    std::unique_ptr<TestDatabase> detalles;
};

TEST_F(BorradoDosBases, TicketByTicketNoReportIsLeftWithoutItsDetail)
{
    Trabar_Ticket_3(*base);
    EXPECT_THROW(Eliminar_Reportes_Hasta(5), RuntimeError);
    // Tickets 1 and 2 were deleted, with their details, before ticket 3 failed and stopped the
    // run.
    EXPECT_EQ(Tickets(*base, "reporte"), QStringLiteral("3 4 5 6"));
    EXPECT_EQ(Tickets(*detalles, "detalles"), QStringLiteral("3 5 5 40")) << "ticket 3 is kept whole";
    EXPECT_EQ(Tickets(*base, "detalles"), QString()) << "the report database's own detail table is not touched";

    // Without the trigger, a second run deletes tickets 3, 4 and 5 and their three detail rows.
    base->ejecutar(QStringLiteral("DROP TRIGGER trabado"));
    Eliminar_Reportes_Hasta(5);
    EXPECT_EQ(Tickets(*base, "reporte"), QStringLiteral("6"));
    EXPECT_EQ(Tickets(*detalles, "detalles"), QStringLiteral("40"));
}

} // namespace
