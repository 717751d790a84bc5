#include "foundation/CDatos.h"
#include "foundation/frmFiltro.h"
#include "foundation/Globals.h"

#include "common/ModalDialogs.h"
#include "common/OtraHerramienta.h"
#include "common/TestDatabase.h"
#include "platform/Clock.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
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

    Condicion texto(const QString &typed) const
    {
        whenModal<frmFiltro>([typed](frmFiltro &d) {
            d.TxtDato->setText(typed);
            QTest::keyClick(d.TxtDato, Qt::Key_Return);
        });
        return Arma_Filtro(QStringLiteral("PATENTE"), 0, base->motor());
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

// The tickets of the rows each pattern picks out through the range of the index, beside those the
// plain comparison of every row picks out, on plates another tool wrote: the two must agree.
TEST_P(FiltroDatabase, APatternThatStartsWithTextPicksTheRowsEveryRowComparedWouldPick)
{
    base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
    const QStringList patentes = {
        "p12",  "P12", "P120", "p12x", "P1",  "P13", "P12~", "P12ÿ", "peña", "PEÑA", "PENA", "Peñb", "ñu",
        "ÑU",   "ñ",   "Ábc",  "ábc",  "abc", "a%b", "a_b",  "axb",  "a\\b", "ßa",   "ÿz",   "Ÿz",   "µm",
        "z",    "~",   "~x",   "",     "Öoa", "öoa", "i1",   "I2",   "úa",  "Úb",   "Ç1",   "ç2",
        "NORTE", "Nº123",
    };
    for (int i = 0; i < patentes.size(); ++i)
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (%1, '%2')").arg(i).arg(patentes[i]));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET) VALUES (999)"));
    const auto patentesDe = [&](const QList<int> &filas) {
        QStringList halladas;
        for (const int ticket : filas)
            halladas << patentes.value(ticket);
        return halladas.join(QLatin1Char(' '));
    };

    const struct {
        const char *tecleado;
        const char *esperadas; // "": compared only with every row compared
    } casos[] = {
        {"p12*", "p12 P12 P120 p12x P12~ P12ÿ"}, {"P12", "p12 P12"},      {"peñ*", "peña PEÑA Peñb"},
        {"PEÑ*", "peña PEÑA Peñb"},               {"pe*", ""},             {"ñ*", "ñu ÑU ñ"},
        {"Ñ*", "ñu ÑU ñ"},                        {"á*", "Ábc ábc"},       {"a%*", "a%b"},
        {"a_*", "a_b"},                           {"a\\*", "a\\b"},    {"a*b", ""},
        {"~*", "~ ~x"},                           {"z*", "z"},             {"p*2*", ""},
        {"i*", "i1 I2"},                          {"ú*", "úa Úb"},         {"ç*", "Ç1 ç2"},
        {"ö*", ""},                               {"ÿ*", ""},              {"ß*", ""},
        {"µ*", ""},                               {"*b", ""},              {"", ""},
        // Capitals shorter than the literal start: the range is of "N" alone, the pattern decides.
        {"Nº12*", "Nº123"},
    };
    for (const auto &caso : casos) {
        const QString tecleado = QString::fromUtf8(caso.tecleado);
        const Condicion rango = Filtro_Texto(QStringLiteral("PATENTE"), tecleado, base->motor());
        const QString halladas = patentesDe(tickets(rango));
        EXPECT_EQ(halladas, patentesDe(tickets(Filtro_Texto(QStringLiteral("PATENTE"), tecleado, Motor::Ninguno))))
            << caso.tecleado;
        if (*caso.esperadas) {
            EXPECT_EQ(halladas, QString::fromUtf8(caso.esperadas)) << caso.tecleado;
            EXPECT_TRUE(rango.sql.contains(QLatin1String(">="))) << caso.tecleado << ": read as a range";
        }
    }

    // Plant names longer than the start of a key that the index holds: a pattern whose literal
    // start is longer reads the range of that start and compares the rest.
    base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
    const int k = kCaracteresClave;
    const QString largo = Texto_Incompresible(3000);
    QString otro = largo; // alike in its first k + 50 characters
    otro[k + 50] = largo[k + 50] == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
    const QStringList plantas = {largo,         largo.toUpper(),   otro, largo.left(k), largo.left(k - 1),
                                 largo.left(k + 1), QStringLiteral("PLANTA NORTE")};
    for (int i = 0; i < plantas.size(); ++i)
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PLANTA) VALUES (%1, '%2')").arg(i).arg(plantas[i]));
    const struct {
        QString tecleado;
        QList<int> esperadas;
    } largos[] = {
        {largo.left(k + 51) + QLatin1Char('*'), {0, 1}},
        {largo.left(k) + QLatin1Char('*'), {0, 1, 2, 3, 5}},
        {largo.left(k - 1) + QLatin1Char('*'), {0, 1, 2, 3, 4, 5}},
        {largo.left(k + 1) + QLatin1Char('*'), {0, 1, 2, 5}},
        {largo, {0, 1}},
        {largo.left(k + 5).toUpper() + QLatin1Char('*'), {0, 1, 2}},
        {largo.left(k + 10) + QLatin1Char('*') + largo.mid(2000, 20) + QLatin1Char('*'), {0, 1, 2}},
    };
    for (const auto &caso : largos) {
        const Condicion rango = Filtro_Texto(QStringLiteral("PLANTA"), caso.tecleado, base->motor());
        const QList<int> halladas = tickets(rango);
        EXPECT_EQ(halladas, tickets(Filtro_Texto(QStringLiteral("PLANTA"), caso.tecleado, Motor::Ninguno)))
            << caso.tecleado.size() << " characters";
        EXPECT_EQ(halladas, caso.esperadas) << caso.tecleado.size() << " characters";
        EXPECT_TRUE(rango.sql.contains(QLatin1String(">="))) << caso.tecleado.size() << ": read as a range";
    }
}

// A pattern the literal start cannot decide compares the capitals the index holds for a short
// text and the whole text for a longer one: around each length where that changes, a text whose
// end alone decides is found or left out as every row compared finds or leaves it.
TEST_P(FiltroDatabase, APatternDecidedByTheEndOfATextOfAnyLengthPicksTheRowsEveryRowComparedWouldPick)
{
    base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
    const int k = kCaracteresClave;
    const QList<int> largos = {k / 3 - 1, k / 3, k / 3 + 1, k - 1, k, k + 1, 3 * k};
    for (int i = 0; i < largos.size(); ++i) {
        const QString planta = QString(largos[i] - 4, QChar(u'ñ')) + QStringLiteral("peña");
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PLANTA) VALUES (%1, '%2')").arg(i).arg(planta));
    }
    const QList<int> todas = {0, 1, 2, 3, 4, 5, 6};
    const struct {
        QString tecleado;
        QList<int> esperadas;
    } casos[] = {
        {QStringLiteral("*PEÑA"), todas},
        {QStringLiteral("ñ*peña"), todas},
        {QStringLiteral("Ññ*ÑA"), todas},
        {QStringLiteral("*pena"), {}},
        {QStringLiteral("ñ*peñas"), {}},
    };
    for (const auto &caso : casos) {
        const Condicion c = Filtro_Texto(QStringLiteral("PLANTA"), caso.tecleado, base->motor());
        const QList<int> halladas = tickets(c);
        EXPECT_EQ(halladas, caso.esperadas) << caso.tecleado.toStdString();
        EXPECT_EQ(halladas, tickets(Filtro_Texto(QStringLiteral("PLANTA"), caso.tecleado, Motor::Ninguno)))
            << caso.tecleado.toStdString();
    }
}

// Whether the plan sorts the rows it reads, wholly or within runs of one key.
bool OrdenaTodo(const QString &plan)
{
    static const QRegularExpression ordena(QStringLiteral("FOR ORDER BY|(^|->)\\s*(Incremental )?Sort\\s+\\(cost"),
                                           QRegularExpression::MultilineOption);
    return ordena.match(plan).hasMatch();
}

// The ORDER BY the report browser gives a list sorted by `campo`, its types read on `base`.
QString Orden_Del_Navegador(const TestDatabase &base, const QString &campo)
{
    Conexion conexion;
    conexion.Open(base.cadena());
    return (Orden_Columna(conexion, QStringLiteral("Reporte"), campo) << QStringLiteral("ID")).join(QStringLiteral(", "));
}

TEST_P(FiltroDatabase, EveryColumnTheBrowserFiltersByTextIsReadThroughItsIndexInTheListsOrder)
{
    for (const char *columna : {"PATENTE", "ACOPLADO", "T_NOMBRE", "R_NOMBRE", "D_NOMBRE", "P_NOMBRE", "CHOFER", "AUX1",
                                "AUX2", "AUX3", "AUX4", "AUX5", "AUX6", "ING_EGR", "PLANTA", "BALPAS1", "BALPAS2"}) {
        const QString campo = QString::fromLatin1(columna);
        const QString indice = QStringLiteral("ix_reporte_%1_ci").arg(campo.toLower());
        // The last one's literal start is longer than the start of the key the index holds.
        for (const QString &tecleado : {QStringLiteral("ñu 4*"), QStringLiteral("ñu*4"),
                                        QStringLiteral("ñu 4") + QString(kCaracteresClave, QLatin1Char('x')) + QLatin1Char('*')}) {
            const Condicion c = Filtro_Texto(campo, tecleado, base->motor());
            const QString seleccion = QStringLiteral("SELECT * FROM Reporte WHERE ") + c.sql;
            const QString cuenta = Plan(*base, seleccion, c.valores);
            EXPECT_TRUE(cuenta.contains(indice)) << columna << " " << tecleado.left(8).toStdString() << "\n" << cuenta.toStdString();
            const QString primera =
                Plan(*base,
                     seleccion + QStringLiteral(" ORDER BY ") + Orden_Del_Navegador(*base, campo)
                         + QStringLiteral(" LIMIT 1"),
                     c.valores);
            EXPECT_TRUE(primera.contains(indice) && !OrdenaTodo(primera))
                << columna << " " << tecleado.left(8).toStdString() << "\n" << primera.toStdString();
        }
    }
}

// A page far into the list, in any order the browser offers, is reached by walking an index of
// that order. SQLite reads a row of the table only for the rows it gives; PostgreSQL reads each
// row it walks past unless the index holds every column the statement names: a text column's
// index holds the column whole wherever it is a VARCHAR, and the plant's and scales' names, of
// any length, are held whole by an index of the rows whose name fits a key, which all do here.
TEST_P(FiltroDatabase, AFarPageInEveryOrderOfTheBrowserIsReachedThroughAnIndex)
{
    Conexion conexion;
    conexion.Open(base->cadena());
    const QStringList ordenes = {
        "PATENTE",  "ACOPLADO", "T_NOMBRE", "R_NOMBRE",    "D_NOMBRE",         "P_NOMBRE",          "CHOFER",
        "AUX1",     "AUX2",     "AUX3",     "AUX4",        "AUX5",             "AUX6",              "ING_EGR",
        "PLANTA",   "BALPAS1",  "BALPAS2",  "AUX7",        "AUX8",             "AUX9",              "OPERADOR",
        "TICKET",   "BRUTO",    "TARA",     "NETO",        "PESOTEORICO",      "CANTPASADASMALAS",  "ULTIMALECTURAMALA",
        "FECHA_1, HORA_1",      "FECHA_2, HORA_2"};
    for (const QString &orden : ordenes) {
        QStringList terminos;
        QStringList condiciones;
        for (const QString &campo : orden.split(QStringLiteral(", ")))
            terminos << Orden_Lista(conexion, QStringLiteral("Reporte"), campo, condiciones);
        const QString seleccion = QStringLiteral("SELECT * FROM Reporte")
                                  + (condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")));
        const QString plan = Plan(*base,
                                  QStringLiteral("SELECT ID FROM (%1) lista ORDER BY ").arg(seleccion)
                                      + (terminos << QStringLiteral("ID")).join(QStringLiteral(", "))
                                      + QStringLiteral(" LIMIT 64 OFFSET ?"),
                                  {1000});
        // The index is named after the order's first column (a date's without its "_"); SQLite
        // names the unique ticket's itself.
        const QString columna = orden.section(QLatin1Char(','), 0, 0).toLower();
        const QRegularExpression indice(
            QStringLiteral("(ix|uq)_reporte_%1(_\\w+)?\\b|sqlite_autoindex_reporte")
                .arg(columna.startsWith(QLatin1String("fecha_")) ? QString(columna).remove(QLatin1Char('_')) : columna),
            QRegularExpression::CaseInsensitiveOption);
        EXPECT_TRUE(indice.match(plan).hasMatch() && !OrdenaTodo(plan)) << qPrintable(orden) << "\n" << plan.toStdString();
        if (base->motor() == Motor::PostgreSQL) {
            EXPECT_TRUE(plan.contains(QLatin1String("Index Only Scan"))) << qPrintable(orden) << "\n" << plan.toStdString();
        }
    }
}

// A list sorted by the plant's or a scale's name holds the rows in the order of the column's
// Spanish order, whether the whole names fit the keys of the index or another tool wrote one
// longer; the long one is then still in the list, in its place.
TEST_P(FiltroDatabase, AListSortedByANameOfAnyLengthHoldsEveryRowInItsOrder)
{
    base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
    const QString larga = QStringLiteral("Planta ") + QString(250, QLatin1Char('z'));
    const QVariant nula(QMetaType::fromType<QString>());
    const QList<QVariant> nombres = {QStringLiteral("peña"), QStringLiteral("Pena"), nula, QStringLiteral("álamo"),
                                     QStringLiteral("Bosque"), QStringLiteral("planta")};
    for (int i = 0; i < nombres.size(); ++i)
        base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, PLANTA) VALUES (?, ?)"), {i, nombres[i]});
    Conexion conexion;
    conexion.Open(base->cadena());
    const auto lista = [&] {
        QStringList condiciones;
        const QStringList terminos = Orden_Lista(conexion, QStringLiteral("Reporte"), QStringLiteral("PLANTA"), condiciones);
        const QString seleccion = QStringLiteral("SELECT TICKET, ID FROM Reporte")
                                  + (condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")));
        Recordset rs;
        rs.Open(QStringLiteral("%1 ORDER BY %2, ID").arg(seleccion, terminos.join(QStringLiteral(", "))), conexion);
        QList<int> tickets;
        for (; !rs.Eof(); rs.MoveNext())
            tickets << rs.Fields(0).toInt();
        return tickets;
    };
    // Álamo among the A, Pena before Peña, the empty name where the engine puts it.
    const QList<int> nulasPrimero = {2, 3, 4, 1, 0, 5};
    const QList<int> nulasAlFinal = {3, 4, 1, 0, 5, 2};
    const QList<int> esperadas = base->motor() == Motor::PostgreSQL ? nulasAlFinal : nulasPrimero;
    EXPECT_EQ(lista(), esperadas);

    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PLANTA) VALUES (6, '%1')").arg(larga));
    QList<int> conLarga = esperadas;
    conLarga.insert(conLarga.indexOf(5) + 1, 6);
    EXPECT_EQ(lista(), conLarga);
}

// Sorting by the plant's or a scale's name first asks whether a name outgrows a key. The answer
// comes from the index of such names, which is empty: the planner, which knows nothing of the
// names' lengths, would otherwise scan the whole table, half a second on a million reports.
TEST_P(FiltroDatabase, WhetherANameOutgrowsItsKeyIsAskedOfTheIndexOfLongNames)
{
    if (base->motor() != Motor::PostgreSQL)
        GTEST_SKIP() << "SQLite's order index holds any name whole";
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PLANTA, BALPAS1, BALPAS2) "
                                           "SELECT g, 'Planta ' || (g % 7), 'B' || (g % 3), NULL "
                                           "FROM generate_series(1000, 3999) g"));
    Conexion conexion;
    conexion.Open(base->cadena());
    conexion.Execute(QStringLiteral("ANALYZE Reporte"));
    for (const char *columna : {"PLANTA", "BALPAS1", "BALPAS2"}) {
        QSqlQuery q(conexion.db());
        ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN ")
                           + Alguna_Excede_Clave_SQL(Tabla_SQL(QStringLiteral("Reporte")), QLatin1String(columna))));
        QStringList plan;
        while (q.next())
            plan << q.value(0).toString();
        EXPECT_TRUE(plan.join('\n').contains(QStringLiteral("ix_reporte_%1_larga").arg(QString::fromLatin1(columna).toLower())))
            << columna << "\n" << plan.join('\n').toStdString();
        EXPECT_FALSE(plan.join('\n').contains(QLatin1String("Seq Scan"))) << columna;
    }
}

// Whether the plan reads a range of the Spanish order's key, the first of the column's filter
// index: SQLite searches the index by it; PostgreSQL's index conditions hold that key, the one
// expression that turns Ñ into "N~".
bool LeeRangoDelOrden(const QString &plan, const QString &indice)
{
    static const QRegularExpression condicion(QStringLiteral("Index Cond: .*'N~'"));
    return plan.contains(indice + QStringLiteral(" (<expr>>?")) || condicion.match(plan).hasMatch();
}

// A letter one engine's upper() leaves small and another turns into a capital (à, ç, ô) starts
// the key of the Spanish order small or capital: the rows of a pattern that starts with it are
// still read from a range of the index in the list's order, not every row compared, and they
// are the rows every row compared would give, whichever case another tool wrote them in.
TEST_P(FiltroDatabase, APatternThatStartsWithALetterTheEnginesCapitaliseApartReadsARangeOfTheIndex)
{
    base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
    const QStringList patentes = {"àb1", "Àb2", "ÀB3", "àc4", "a5", "ça6", "ÇA7", "Ça8", "ôx9", "ÔX10", "ox11", "èb12"};
    for (int i = 0; i < patentes.size(); ++i)
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (%1, '%2')").arg(i).arg(patentes[i]));
    const struct {
        const char *tecleado;
        QList<int> tickets;
    } casos[] = {
        {"àb*", {0, 1, 2}}, {"À*", {0, 1, 2, 3}}, {"Ça*", {5, 6, 7}}, {"ôx1*", {9}}, {"ôx*9", {8}}, {"è*", {11}},
    };
    for (const auto &caso : casos) {
        const Condicion c = Filtro_Texto(QStringLiteral("PATENTE"), QString::fromUtf8(caso.tecleado), base->motor());
        EXPECT_EQ(tickets(c), caso.tickets) << caso.tecleado;
        const QString seleccion = QStringLiteral("SELECT * FROM Reporte WHERE ") + c.sql;
        const QString cuenta = Plan(*base, seleccion, c.valores);
        EXPECT_TRUE(LeeRangoDelOrden(cuenta, QStringLiteral("ix_reporte_patente_ci"))) << caso.tecleado << "\n"
                                                                                       << cuenta.toStdString();
        const QString primera = Plan(*base,
                                     seleccion + QStringLiteral(" ORDER BY ")
                                         + Orden_Del_Navegador(*base, QStringLiteral("PATENTE"))
                                         + QStringLiteral(" LIMIT 1"),
                                     c.valores);
        EXPECT_TRUE(LeeRangoDelOrden(primera, QStringLiteral("ix_reporte_patente_ci")) && !OrdenaTodo(primera))
            << caso.tecleado << "\n" << primera.toStdString();
    }
}

VORTA_ON_BOTH_ENGINES(FiltroDatabase);

} // namespace
