/*
 * Checks the pieces that turn what the operator types into filters and searches. Formato_Fecha
 * writes a settings-style date pattern using the default locale's separator. Filtro_Numero,
 * Filtro_Texto and Filtro_Fechas each build a Condicion whose SQL placeholders, bound values and
 * display text must agree. Criterio_Busqueda matches text literally without regard to case, and
 * matches numbers by the leading number typed. Two tests change process-wide state (the default
 * QLocale and Fecha_Frm) and put it back before they end.
 */
#include "foundation/Filtros.h"
#include "foundation/Globals.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(Formato_Fecha, WritesTheSettingsFormatWithTheUsersSeparator)
{
    const QDate date(2024, 3, 5);
    EXPECT_EQ(Formato_Fecha(date, QStringLiteral("DD/MM/YYYY")), QStringLiteral("05/03/2024"));
    EXPECT_EQ(Formato_Fecha(date, QStringLiteral("YYYY/MM/DD")), QStringLiteral("2024/03/05"));
    EXPECT_EQ(Formato_Fecha(date, QStringLiteral("d-m-yy")), QStringLiteral("5-3-24"));

    // Saved because QLocale::setDefault affects every later test in the process; the expectations
    // below don't stop the test, so the restore always runs.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The slashes in the pattern stand for the locale's separator, so the German default gives
    // dots: 05.03.2024.
    EXPECT_EQ(Formato_Fecha(date, QStringLiteral("DD/MM/YYYY")), QStringLiteral("05.03.2024"));
    QLocale::setDefault(previous);
}

TEST(Filtro_Numero, RewritesEmptyAndUnreadableBoxes)
{
    const struct {
        const char *desde, *hasta;
        const char *desdeAfter, *hastaAfter;
        double from, to;
    } cases[] = {
        {"10", "20", "10", "20", 10, 20}, {"10", "", "10", "10", 10, 10}, // an empty "Hasta:" selects exactly "Desde:"
        {"abc", "20", "0", "20", 0, 20},                                  // letters read as 0
        {"", "", "0", "0", 0, 0},         {"12kg", "0.0", "12kg", "0", 12, 0}, {"5.5", "x", "5.5", "0", 5.5, 0},
    };
    // The boxes are passed so that Filtro_Numero can rewrite them. For example, "10" and "" leave
    // Hasta as "10" and bind {10, 10}, while "12kg" keeps its text but binds 12.
    for (const auto &c : cases) {
        QString desde = QString::fromLatin1(c.desde);
        QString hasta = QString::fromLatin1(c.hasta);
        const Condicion cond = Filtro_Numero(QStringLiteral("TICKET"), desde, hasta);
        EXPECT_EQ(desde, QString::fromLatin1(c.desdeAfter)) << c.desde;
        EXPECT_EQ(hasta, QString::fromLatin1(c.hastaAfter)) << c.hasta;
        EXPECT_EQ(cond.valores, (QVariantList{c.from, c.to})) << c.desde << " " << c.hasta;
        // The description is built from the boxes after they were rewritten, not from what was
        // typed.
        EXPECT_EQ(cond.texto, QStringLiteral(" entre ") + desde + QStringLiteral(" y ") + hasta);
    }
}

TEST(Filtro_Texto, KeepsTheTypedTextOutOfTheSql)
{
    for (const Motor motor : {Motor::Ninguno, Motor::SQLite, Motor::PostgreSQL}) {
        for (const QString &tecleado : {QStringLiteral("O'B%_\\*"), QStringLiteral("O'B%_\\*'*")}) {
            const Condicion cond = Filtro_Texto(QStringLiteral("PATENTE"), tecleado, motor);
            // The typed text reaches the engine only as bound values, one for each '?'.
            EXPECT_FALSE(cond.sql.contains(QStringLiteral("O'B"))) << int(motor);
            EXPECT_EQ(cond.sql.count(QLatin1Char('?')), cond.valores.size()) << int(motor);
            EXPECT_EQ(cond.texto, QStringLiteral(" = ") + tecleado);
        }
    }
    EXPECT_EQ(Filtro_Texto(QStringLiteral("PATENTE"), QStringLiteral("O'B%_\\*"), Motor::Ninguno).valores,
              QVariantList{QStringLiteral("O'B\\%\\_\\\\%")});
    // Empty text binds a lone %, which matches any value.
    EXPECT_EQ(Filtro_Texto(QStringLiteral("PATENTE"), QString(), Motor::SQLite).valores, QVariantList{QStringLiteral("%")});
}

TEST(Filtro_Fechas, BindsDatesAndDescribesThemInTheSettingsFormat)
{
    // Fecha_Frm is a global that Filtro_Fechas reads, so it is saved here and restored at the end.
    const QString previous = Fecha_Frm;
    Fecha_Frm = QStringLiteral("DD/MM/YYYY");
    const Condicion range = Filtro_Fechas(QStringLiteral("FECHA_2"), QDate(2024, 3, 1), QDate(2024, 3, 5));
    EXPECT_EQ(range.valores, (QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 5)}));
    EXPECT_EQ(range.texto, QStringLiteral(" entre 01/03/2024 y 05/03/2024"));
    // When both dates are the same, the text reads " = date" instead of a range.
    const Condicion day = Filtro_Fechas(QStringLiteral("FECHA_2"), QDate(2024, 3, 5), QDate(2024, 3, 5));
    EXPECT_EQ(day.texto, QStringLiteral(" = 05/03/2024"));
    EXPECT_FALSE(day.sql.contains(QStringLiteral("2024")));
    Fecha_Frm = previous;
}

TEST(Criterio, TextMatchesLiterallyAnywhereWithoutCase)
{
    const struct {
        const char *typed;
        const char *value;
        bool found;
    } cases[] = {
        {"abc", "XXABCXX", true},
        {"ABC", "abc", true},
        {"", "anything", true},
        {"", "", true},
        {"O'Brien", "Sr. O'BRIEN", true},
        {"' OR '1'='1", "OR 1=1", false},
        {"50%", "DESCUENTO 50%", true},
        {"50%", "DESCUENTO 500", false},
        {"A_B", "A_B", true},
        {"A_B", "AXB", false},
        {"A*B", "A*B", true},
        {"A*B", "AXXB", false},
        {"[A]", "[A]", true},
        {"#1", "N#1", true},
        {"#1", "N51", false},
        {"?", "A", false},
    };
    // %, _, *, [ ], # and ? are matched as plain characters, not as wildcards, and quotes get no
    // special treatment.
    for (const auto &c : cases) {
        const Criterio crit = Criterio_Busqueda(QStringLiteral("NOMBRE"), Criterio::Texto, QString::fromLatin1(c.typed));
        EXPECT_EQ(crit.matches(QString::fromLatin1(c.value)), c.found) << c.typed << " in " << c.value;
    }
    const Criterio crit = Criterio_Busqueda(QStringLiteral("NOMBRE"), Criterio::Texto, QStringLiteral("peña"));
    EXPECT_TRUE(crit.matches(QStringLiteral("LA PEÑA")));
    // An empty text finds any value, but not a column without one.
    const Criterio any = Criterio_Busqueda(QStringLiteral("NOMBRE"), Criterio::Texto, QString());
    EXPECT_FALSE(any.matches(QVariant()));
    EXPECT_FALSE(any.matches(QVariant(QMetaType::fromType<QString>()))); // a Null column
}

TEST(Criterio, NumberMatchesTheLeadingNumberOfTheText)
{
    // Only the leading 15 of "15abc" is read. It matches 15 stored as an int, a double or the text
    // "15", but not 150.
    const Criterio fifteen = Criterio_Busqueda(QStringLiteral("CODIGO"), Criterio::Numero, QStringLiteral("15abc"));
    EXPECT_TRUE(fifteen.matches(15));
    EXPECT_TRUE(fifteen.matches(15.0));
    EXPECT_TRUE(fifteen.matches(QStringLiteral("15")));
    EXPECT_FALSE(fifteen.matches(150));
    EXPECT_FALSE(fifteen.matches(QStringLiteral("15abc")));
    EXPECT_FALSE(fifteen.matches(QVariant()));

    // Empty text reads as 0, which still doesn't match a null int column.
    const Criterio zero = Criterio_Busqueda(QStringLiteral("CODIGO"), Criterio::Numero, QString());
    EXPECT_TRUE(zero.matches(0));
    EXPECT_FALSE(zero.matches(QVariant(QMetaType::fromType<int>())));

    EXPECT_FALSE(Criterio().matches(QStringLiteral("x"))); // cancelled: nothing matches
}
