#include "foundation/frmFiltro.h"
#include "foundation/Globals.h"

#include "common/ModalDialogs.h"
#include "common/TestDatabase.h"
#include "platform/Clock.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The conditions the filter dialog gives, run against the report table of each engine.
class FiltroDatabase : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        if (HasFatalFailure())
            return;
        Clock::setNow(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        const struct {
            int ticket;
            QVariant patente;
            QVariant fecha;
        } rows[] = {
            {1, QStringLiteral("ABC123"), QDate(2024, 3, 1)},
            {2, QStringLiteral("abc999"), QDate(2024, 3, 5)},
            {3, QStringLiteral("XYZ%1"), QDate(2024, 3, 5)},
            {4, QStringLiteral("X_Z"), QDate(2024, 3, 6)},
            {5, QStringLiteral("O'B"), QDate(2024, 2, 28)},
            {6, QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QDate>())},
            {7, QStringLiteral("PEÑA"), QDate(2024, 3, 31)},
            {8, QStringLiteral("XAZ"), QDate(2023, 12, 31)},
        };
        for (const auto &r : rows)
            base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, FECHA_2) VALUES (?, ?, ?)"),
                           {r.ticket, r.patente, r.fecha});
    }

    // The tickets of the rows that meet the condition.
    QList<int> tickets(const Condicion &c) const
    {
        QList<int> found;
        try {
            Conexion conexion;
            conexion.Open(base->cadena());
            Recordset rs;
            rs.Open(QStringLiteral("SELECT TICKET FROM Reporte WHERE ") + c.sql + QStringLiteral(" ORDER BY TICKET"),
                    conexion, c.valores);
            for (; !rs.Eof(); rs.MoveNext())
                found << rs.Fields(0).toInt();
        } catch (const RuntimeError &e) {
            ADD_FAILURE() << c.sql.toStdString() << ": " << e.description().toStdString();
        }
        return found;
    }

    static Condicion texto(const QString &typed)
    {
        whenModal<frmFiltro>([typed](frmFiltro &d) {
            d.TxtDato->setText(typed);
            QTest::keyClick(d.TxtDato, Qt::Key_Return);
        });
        return Arma_Filtro(QStringLiteral("PATENTE"), 0);
    }
    static Condicion numeros(const QString &desde, const QString &hasta)
    {
        whenModal<frmFiltro>([desde, hasta](frmFiltro &d) {
            d.TxtNumero_0->setText(desde);
            d.TxtNumero_1->setText(hasta);
            d.CmdOkNumero->click();
        });
        return Arma_Filtro(QStringLiteral("TICKET"), 1);
    }
    static Condicion fechas(const QDate &desde, const QDate &hasta)
    {
        whenModal<frmFiltro>([desde, hasta](frmFiltro &d) {
            d.Fecha1->setDate(desde);
            d.Fecha2->setDate(hasta);
            d.CmdOkFecha->click();
        });
        return Arma_Filtro(QStringLiteral("FECHA_2"), 3);
    }
};

TEST_P(FiltroDatabase, TextPatternsMatchWithoutCaseAndOnlyStarIsAWildcard)
{
    const struct {
        const char *typed;
        QList<int> rows;
    } cases[] = {
        {"", {1, 2, 3, 4, 5, 7, 8}}, // every row where the column has a value
        {"ABC*", {1, 2}},
        {"abc123", {1}}, // without "*" only equal values
        {"ABC", {}},
        {"*Z", {4, 8}},
        {"X_Z", {4}}, // "_" is no wildcard
        {"*%*", {3}}, // nor is "%"
        {"O'B", {5}},
        {"' OR '1'='1", {}},
        {"peña", {7}},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const Condicion cond = texto(typed);
        EXPECT_EQ(cond.texto, QStringLiteral(" = ") + typed);
        EXPECT_EQ(tickets(cond), c.rows) << c.typed;
    }
}

TEST_P(FiltroDatabase, NumberRangesWithEmptyOrInvalidBounds)
{
    const struct {
        const char *desde, *hasta;
        QList<int> rows;
        const char *description;
    } cases[] = {
        {"2", "4", {2, 3, 4}, " entre 2 y 4"}, {"3", "", {3}, " entre 3 y 3"},          {"abc", "2", {1, 2}, " entre 0 y 2"},
        {"7x", "zz", {}, " entre 7x y 0"},     {"2.5", "3.5", {3}, " entre 2.5 y 3.5"}, // fractional bounds are not rounded
        {"5", "2", {}, " entre 5 y 2"},
    };
    for (const auto &c : cases) {
        const Condicion cond = numeros(QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        EXPECT_EQ(cond.texto, QString::fromLatin1(c.description));
        EXPECT_EQ(tickets(cond), c.rows) << c.desde << " " << c.hasta;
    }
}

TEST_P(FiltroDatabase, DateRangesAreBoundDatesWhateverTheDelimiterSetting)
{
    const QString previous = Fecha_Chr;
    for (const QString &delimiter : {QStringLiteral("#"), QStringLiteral("'")}) {
        Fecha_Chr = delimiter;
        const Condicion range = fechas(QDate(2024, 3, 1), QDate(2024, 3, 5));
        EXPECT_EQ(range.texto, QStringLiteral(" entre 01/03/2024 y 05/03/2024"));
        EXPECT_EQ(tickets(range), (QList<int>{1, 2, 3}));

        const Condicion day = fechas(QDate(2024, 3, 5), QDate(2024, 3, 5));
        EXPECT_EQ(day.texto, QStringLiteral(" = 05/03/2024"));
        EXPECT_EQ(tickets(day), (QList<int>{2, 3}));
        EXPECT_EQ(tickets(fechas(QDate(2023, 12, 31), QDate(2024, 2, 28))), (QList<int>{5, 8}));
    }
    Fecha_Chr = previous;
}

TEST_P(FiltroDatabase, ConditionsJoinWithTheirValuesInOrder)
{
    const Condicion a = texto(QStringLiteral("X*"));
    const Condicion b = fechas(QDate(2024, 3, 5), QDate(2024, 3, 31));
    const Condicion c = numeros(QStringLiteral("4"), QStringLiteral("8"));
    Condicion all;
    all.sql = a.sql + QStringLiteral(" AND ") + b.sql + QStringLiteral(" AND ") + c.sql;
    all.valores = a.valores + b.valores + c.valores;
    EXPECT_EQ(tickets(all), (QList<int>{4}));
}

VORTA_ON_BOTH_ENGINES(FiltroDatabase);

} // namespace
