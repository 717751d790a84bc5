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
    for (int ticket = 1; ticket <= 5; ++ticket)
        base->ejecutar(
            QStringLiteral("INSERT INTO %1 (TICKET, PATENTE, NETO, FECHA_1, HORA_1) VALUES (?, ?, ?, ?, ?)").arg(tabla),
            {ticket, QStringLiteral("P%1").arg(ticket), ticket == 3 ? QVariant() : QVariant(ticket * 100),
             QDate(2024, 1, ticket), QTime(9, ticket)});
    const QString sql =
        QStringLiteral("SELECT ID, TICKET, PATENTE, NETO, FECHA_1, HORA_1 FROM %1 WHERE TICKET >= ? ORDER BY TICKET DESC")
            .arg(tabla);
    Conexion conexion;
    conexion.Open(base->cadena());

    Recordset entero;
    entero.Open(sql, conexion, {2});
    Recordset avance;
    avance.OpenForwardOnly(sql, conexion, {2});
    EXPECT_EQ(avance.RecordCount(), 4);
    EXPECT_EQ(avance.RecordCount(), entero.RecordCount());
    EXPECT_EQ(avance.FieldCount(), entero.FieldCount());
    int filas = 0;
    for (; !entero.Eof(); entero.MoveNext(), avance.MoveNext(), ++filas) {
        ASSERT_FALSE(avance.Eof()) << filas;
        for (int i = 0; i < entero.FieldCount(); ++i)
            EXPECT_EQ(avance.Fields(i), entero.Fields(i)) << filas << " " << entero.FieldName(i).toStdString();
        EXPECT_EQ(avance.Fields("patente"), entero.Fields("PATENTE"));
        EXPECT_EQ(avance.Fields("FECHA_1").typeId(), QMetaType::QDate);
        EXPECT_EQ(avance.Fields("HORA_1").typeId(), QMetaType::QTime);
    }
    EXPECT_EQ(filas, 4);
    EXPECT_TRUE(avance.Eof());
    EXPECT_THROW(avance.MoveNext(), RuntimeError);

    avance.OpenForwardOnly(sql, conexion, {2});
    EXPECT_EQ(avance.Fields("TICKET").toInt(), 5);
    EXPECT_THROW(avance.MovePrevious(), RuntimeError);
    EXPECT_THROW(avance.MoveFirst(), RuntimeError);
    EXPECT_THROW(avance.Delete(), RuntimeError);
    EXPECT_THROW(avance.AddNew(), RuntimeError);
    avance.SetField("PATENTE", "OTRA");
    EXPECT_THROW(avance.MoveNext(), RuntimeError);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PATENTE = 'OTRA'").arg(tabla)).toInt(), 0);
    avance.Close();

    avance.OpenForwardOnly(sql, conexion, {6});
    EXPECT_TRUE(avance.Eof());
    EXPECT_EQ(avance.RecordCount(), 0);
}

} // namespace
