#include "records/SumaPesos.h"
#include "records/Totales.h"
#include "records/frmTOTCLI.h"
#include "records/frmTotProducto.h"

#include "FilasReporte.h"
#include "common/ModalDialogs.h"
#include "common/RevisionDisenio.h"
#include "common/OtraHerramienta.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "common/XlsxRead.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/frmFiltro.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QValueAxis>

namespace {

// Completed weighings: code, product, client, entry, exit, balance, completion date.
struct Pesada {
    QVariant codigo, producto, cliente;
    double ingreso, egreso, balance;
    QDate fecha;
};

const QVariant NULO_TEXTO = QVariant(QMetaType::fromType<QString>());

const Pesada PESADAS[] = {
    {2, "MAIZ", "ACME", 1000, 0, 1000, {2024, 3, 1}},    // entry
    {2, "MAIZ", "acme", 0, 300, -300, {2024, 3, 2}},     // exit; the client in other case
    {1, "TRIGO", "O'BRIEN", 0, 500, -500, {2024, 3, 5}}, // a negative balance
    {3, "MAIZ", "ACME", 200, 0, 200, {2024, 3, 5}},      // one name under a second code
    {4, NULO_TEXTO, "ACME", 50, 0, 50, {2024, 3, 5}},    // no product name
    {5, "", "", 0, 0, 0, {2024, 3, 6}},                  // neither: empty name and client
    {6, "GIRASOLES ALTO OLEICO", "ACME", 0, 900, -900, {2024, 3, 6}},
    {7, "SOJA", NULO_TEXTO, 0, 0, 0, {2024, 4, 1}},
};

void Sembrar(const TestDatabase &base)
{
    int ticket = 1;
    for (const Pesada &p : PESADAS)
        base.ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, "
                                     "BALANCE, FECHA_2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {ticket++, p.codigo, p.producto, p.cliente, p.ingreso, p.egreso, p.balance, p.fecha});
}

// Rows as "code|name|entry|exit|balance".
QStringList Textos(const Totales &t)
{
    QStringList filas;
    for (const FilaTotal &f : t.filas)
        filas << QStringList{Texto_Dato(f.codigo), Texto_Dato(f.nombre), Texto_Dato(f.ingreso),
                             Texto_Dato(f.egreso), Texto_Dato(f.balance)}
                     .join('|');
    return filas;
}

Condicion Rango(QDate desde, QDate hasta)
{
    return Filtro_Fechas(QStringLiteral("FECHA_2"), desde, hasta);
}

// ---------------------------------------------------------------- queries on both engines

class TotalesConsultas : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        if (!HasFatalFailure())
            Sembrar(*base);
    }
};

TEST_P(TotalesConsultas, SumsPerProductAndClientInTheirOrder)
{
    struct Case {
        const char *what;
        std::function<Totales()> query;
        QStringList rows;
        int count;
    };
    const Case cases[] = {
        {"all products, by code",
         [] { return Totales_Por_Producto({}); },
         {"1|TRIGO|0|500|-500", "2|MAIZ|1000|300|700", "3|MAIZ|200|0|200", "5||0|0|0", "6|GIRASOLES ALTO OLEICO|0|900|-900",
          "7|SOJA|0|0|0"},
         7},
        {"a range, by name",
         [] {
             return Totales_Por_Producto(Rango({2024, 3, 2}, {2024, 3, 5}));
         },
         {"2|MAIZ|0|300|-300", "3|MAIZ|200|0|200", "1|TRIGO|0|500|-500"},
         4},
        {"one day",
         [] {
             return Totales_Por_Producto(Rango({2024, 3, 1}, {2024, 3, 1}));
         },
         {"2|MAIZ|1000|0|1000"},
         1},
        {"a client without regard to case, by code",
         [] { return Totales_Por_Cliente("Acme", {}); },
         {"2|MAIZ|1000|300|700", "3|MAIZ|200|0|200", "6|GIRASOLES ALTO OLEICO|0|900|-900"},
         4},
        {"a client with an apostrophe", [] { return Totales_Por_Cliente("O'BRIEN", {}); }, {"1|TRIGO|0|500|-500"}, 1},
        {"a client in a range, by name",
         [] {
             return Totales_Por_Cliente("ACME", Rango({2024, 3, 5}, {2024, 3, 6}));
         },
         {"6|GIRASOLES ALTO OLEICO|0|900|-900", "3|MAIZ|200|0|200"},
         3},
        {"the empty client in a range",
         [] {
             return Totales_Por_Cliente("", Rango({2024, 3, 1}, {2024, 3, 31}));
         },
         {"5||0|0|0"},
         1},
        {"an unknown client", [] { return Totales_Por_Cliente("NADIE", {}); }, {}, 0},
    };
    for (const Case &c : cases) {
        const Totales t = c.query();
        EXPECT_EQ(Textos(t), c.rows) << c.what;
        EXPECT_EQ(t.cantidad, c.count) << c.what;
    }
    EXPECT_EQ(Productos_Del_Reporte(), (QStringList{"GIRASOLES ALTO OLEICO", "MAIZ", "SOJA", "TRIGO"}));
    EXPECT_EQ(Clientes_Del_Reporte(), (QStringList{"ACME", "O'BRIEN"}));
}

// Names that differ only in case are one client: the list shows each once, and the list's
// totals add up to what is stored.
TEST_P(TotalesConsultas, ClientEntriesAddUpToWhatIsStored)
{
    base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, BALANCE) "
                                  "VALUES (20, 2, 'MAIZ', 'Acme', 500.3, 0, 500.3), (21, 2, 'MAIZ', ?, 100.1, 0, 100.1), "
                                  "(22, 2, 'MAIZ', ?, 0, 50.6, -50.6)"),
                   {QStringLiteral("Ñandú SA"), QStringLiteral("ÑANDÚ SA")});
    const QStringList clientes = Clientes_Del_Reporte();
    EXPECT_EQ(clientes.count(QStringLiteral("ACME")), 1) << clientes.join('|').toStdString();
    EXPECT_FALSE(clientes.contains(QStringLiteral("acme")));
    EXPECT_FALSE(clientes.contains(QStringLiteral("Acme")));
    double lista = 0;
    for (const QString &cliente : clientes)
        for (const FilaTotal &f : Totales_Por_Cliente(cliente, {}).filas)
            lista += f.balance.toDouble();
    const double guardado =
        base->valor(QStringLiteral("SELECT SUM(BALANCE) FROM Reporte WHERE C_NOMBRE <> '' AND P_NOMBRE IS NOT NULL"))
            .toDouble();
    EXPECT_NEAR(lista, guardado, 1e-6);
    EXPECT_NEAR(lista, 1000 - 300 - 500 + 200 - 900 + 500.3 + 100.1 - 50.6, 1e-6);
}

// Rows another tool wrote, whose index keys that tool computed: each client's totals are read
// from the index of its name as compared, and hold exactly its own rows, in any case and with
// accents, while a name that differs by an accent is another client.
TEST_P(TotalesConsultas, AClientsTotalsAreReadFromTheIndexOfItsNameWhoeverWroteTheRows)
{
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, "
                                           "BALANCE) VALUES (30, 2, 'MAIZ', 'Ñandú SA', 100.1, 0, 100.1), "
                                           "(31, 2, 'MAIZ', 'ñandú sa', 0, 20.3, -20.3), "
                                           "(32, 8, 'Cebada', 'ÑANDÚ SA', 0.6, 0, 0.6), "
                                           "(33, 2, 'MAIZ', 'Nandu SA', 5000, 0, 5000), "
                                           "(34, 2, 'MAIZ', NULL, 7000, 0, 7000)"));
    EXPECT_EQ(Clientes_Del_Reporte(), (QStringList{"ACME", "Nandu SA", "ÑANDÚ SA", "O'BRIEN"}));
    for (const char *cliente : {"ñandú sa", "ÑANDÚ SA", "Ñandú Sa"})
        EXPECT_EQ(Textos(Totales_Por_Cliente(QString::fromUtf8(cliente), {})),
                  (QStringList{"2|MAIZ|100.1|20.3|79.8", "8|Cebada|0.6|0|0.6"}))
            << cliente;
    EXPECT_EQ(Textos(Totales_Por_Cliente(QStringLiteral("nandu sa"), {})), QStringList{"2|MAIZ|5000|0|5000"});

    const SentenciaTotales sentencia = Sentencia_Totales_Cliente(QStringLiteral("ñandú sa"), {});
    const QString plan = Plan(*base, sentencia.sql, sentencia.valores);
    EXPECT_TRUE(plan.contains(QLatin1String("ix_reporte_cliente_sumas"))) << plan.toStdString();
    EXPECT_TRUE(
        plan.contains(base->motor() == Motor::SQLite ? QLatin1String("COVERING INDEX") : QLatin1String("Index Only Scan")))
        << plan.toStdString();
}

// Each weight counts to its nearest millionth (1.001 kg is no double and lies just under it), and
// a product without weights has no sum, not a sum of 0.
TEST_P(TotalesConsultas, WeightsCountToTheNearestMillionthAndNoWeightsToNoSum)
{
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, "
                                           "BALANCE, FECHA_2) VALUES (40, 8, 'AVENA', 'ACME', 1.001, NULL, 1.001, "
                                           "'2024-03-01'), (41, 9, 'CEBADA', 'ACME', NULL, NULL, NULL, '2024-03-01')"));
    EXPECT_EQ(Textos(Totales_Por_Producto(Rango({2024, 3, 1}, {2024, 3, 1}))),
              (QStringList{"8|AVENA|1.001||1.001", "9|CEBADA|||", "2|MAIZ|1000|0|1000"}));

    SumaPesos suma;
    suma.Sumar(1.001);
    EXPECT_EQ(suma.Kilos(), 1.001);
}

// A sum in millionths is read as the decimal it is, also beyond the whole numbers a double holds.
TEST(SumaPesos, MillionthsAreReadAsTheirDecimal)
{
    const std::pair<qint64, double> casos[] = {{72499999999275000, 72499999999.275},
                                               {-999999999999999000, -999999999999.999},
                                               {1, 0.000001},
                                               {-1001000, -1.001},
                                               {0, 0}};
    for (const auto &[millonesimas, kilos] : casos)
        EXPECT_EQ(Kilos_Suma(millonesimas).toDouble(), kilos) << millonesimas;
    EXPECT_TRUE(Kilos_Suma(QVariant(QMetaType::fromType<qint64>())).isNull());
}

TEST_P(TotalesConsultas, UnreadableTableIsAnError)
{
    Fijar_Tabla(QStringLiteral("Reporte"), base->cadena(), QStringLiteral("NoHay"));
    EXPECT_THROW(Productos_Del_Reporte(), RuntimeError);
    EXPECT_THROW(Totales_Por_Producto({}), RuntimeError);
    EXPECT_THROW(Totales_Por_Cliente("ACME", {}), RuntimeError);
}

VORTA_ON_BOTH_ENGINES(TotalesConsultas);

// ---------------------------------------------------------------- windows

class TotalesVentana : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        Sembrar(*base);
        Clock::setNow(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DatabaseTest::TearDown();
    }

    static QStringList Filas(const RejillaTotales &t)
    {
        QStringList filas;
        for (int r = 0; r < t.Rows(); ++r) {
            QStringList celdas;
            for (int c = 0; c < 5; ++c)
                celdas << t.TextMatrix(r, c);
            filas << celdas.join('|');
        }
        return filas;
    }
    static QList<int> Resaltadas(const RejillaTotales &t)
    {
        QList<int> filas;
        for (int r = 1; r < t.Rows(); ++r)
            if (t.Resaltada(r))
                filas << r;
        return filas;
    }
    static QStringList Cifras(const VentanaTotales &v)
    {
        return {v.txtProducto->text(), v.txtIngreso->text(), v.txtEgreso->text(), v.txtNeto->text()};
    }
    static void Clic(RejillaTotales &t, int fila, int columna = 2)
    {
        const QModelIndex indice = t.model()->index(fila - 1, columna);
        t.scrollTo(indice);
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(indice).center());
    }
    // The client chosen in the list, as a click on its entry does.
    static void Elegir_Cliente(frmTOTCLI &v, const QString &cliente)
    {
        v.DBCombo_Cliente->setCurrentIndex(v.DBCombo_Cliente->findText(cliente));
        v.DBCombo_Cliente_Click();
    }
    static void Filtrar(VentanaTotales &v, QDate desde, QDate hasta)
    {
        whenModal<frmFiltro>([desde, hasta](frmFiltro &d) {
            d.Fecha1->setDate(desde);
            d.Fecha2->setDate(hasta);
            d.CmdOkFecha->click();
        });
        v.cmdFiltro->click();
    }
    QString Plantilla(const char *nombre)
    {
        const QString destino = path(nombre);
        QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/") + nombre, destino);
        return destino;
    }
    XlsxSheet Exportar(VentanaTotales &v)
    {
        scripted().answer(Msg::Yes);
        scripted().choose(path("salida.xlsx"));
        v.cmdImprimir->click();
        EXPECT_TRUE(v.CUADRO->isHidden());
        EXPECT_EQ(v.Label6->text(), "EXPORTANDO");
        const XlsxSheet hoja = readXlsxSheet(path("salida.xlsx"), "REPORTE");
        EXPECT_TRUE(hoja.found) << hoja.error.toStdString();
        return hoja;
    }
};

const QStringList CABECERA = {"COD.|PRODUCTO|INGRESO [Kg]|EGRESO [Kg]|NETO [Kg]"};

TEST_F(TotalesVentana, ProductWindowShowsAllTotalsThenARangeThenAllAgain)
{
    frmTotProducto v;
    v.show();
    EXPECT_EQ(Filas(*v.Tabla), (CABECERA
                                + QStringList{"1|TRIGO|0|500|-500", "2|MAIZ|1000|300|700", "3|MAIZ|200|0|200", "5|0|0|0|0",
                                              "6|GIRASOLES ALTO OLEICO|0|900|-900", "7|SOJA|0|0|0", "||||", "||||"}));
    EXPECT_TRUE(v.lblEtiqueta->isHidden());
    EXPECT_EQ(v.DBCombo_Producto->count(), 4);
    // As wide as designed, or as its longest values need; centred.
    EXPECT_GE(v.Tabla->width(), 6890 / 15);
    EXPECT_EQ(v.Tabla->x(), (v.width() - v.Tabla->width()) / 2);
    // The first activation chose the alphabetically first product.
    EXPECT_EQ(Resaltadas(*v.Tabla), QList<int>{5});
    EXPECT_EQ(Cifras(v), (QStringList{"GIRASOLES ALTO OLEICO", "0", "900", "-900"}));

    Filtrar(v, {2024, 3, 2}, {2024, 3, 5});
    EXPECT_EQ(Filas(*v.Tabla),
              (CABECERA + QStringList{"2|MAIZ|0|300|-300", "3|MAIZ|200|0|200", "1|TRIGO|0|500|-500", "||||", "||||"}));
    EXPECT_EQ(v.lblEtiqueta->text(), "Entre: 3/2/24 y 3/5/24");
    EXPECT_FALSE(v.lblEtiqueta->isHidden());
    EXPECT_TRUE(v.Tabla->Tag.isEmpty());
    EXPECT_TRUE(Resaltadas(*v.Tabla).isEmpty());
    EXPECT_EQ(v.DBCombo_Producto->count(), 3); // the range's products

    // A cancelled filter changes nothing.
    whenModal<frmFiltro>([](frmFiltro &d) { d.CmdCancelFecha->click(); });
    v.cmdFiltro->click();
    EXPECT_EQ(v.Tabla->Rows(), 6);
    EXPECT_FALSE(v.lblEtiqueta->isHidden());

    v.cmdTotales->click();
    EXPECT_EQ(v.Tabla->Rows(), 9);
    EXPECT_EQ(v.Tabla->TextMatrix(1, 1), "TRIGO");
    EXPECT_TRUE(v.lblEtiqueta->isHidden());
    EXPECT_EQ(v.DBCombo_Producto->count(), 3); // the list keeps the filter's names

    frmTotProducto otra; // a second opening starts on all weighings
    otra.show();
    EXPECT_EQ(otra.Tabla->Rows(), 9);
    EXPECT_TRUE(otra.lblEtiqueta->isHidden());
}

// The boxes under the grid show the figures of the grid in force, never those it had before.
TEST_F(TotalesVentana, ProductFiguresFollowTheFilterAndTheTotals)
{
    frmTotProducto v;
    v.show();
    Clic(*v.Tabla, 2); // MAIZ, code 2
    ASSERT_EQ(Cifras(v), (QStringList{"MAIZ", "1000", "300", "700"}));

    Filtrar(v, {2024, 3, 2}, {2024, 3, 5});
    EXPECT_EQ(Cifras(v), (QStringList{"MAIZ", "0", "300", "-300"}));
    EXPECT_EQ(Resaltadas(*v.Tabla), QList<int>{1});

    v.cmdTotales->click();
    EXPECT_EQ(Cifras(v), (QStringList{"MAIZ", "1000", "300", "700"}));

    // A product the range does not have leaves the boxes empty.
    Clic(*v.Tabla, 5); // GIRASOLES ALTO OLEICO, only on 6 March
    Filtrar(v, {2024, 3, 1}, {2024, 3, 2});
    EXPECT_EQ(Cifras(v), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(Resaltadas(*v.Tabla).isEmpty());
}

TEST_F(TotalesVentana, RangeCaptionFollowsTheUserLocale)
{
    const std::pair<const char *, const char *> cases[] = {{"es_AR", "Entre: 1/3/24 y 1/3/24"},
                                                           {"en_US", "Entre: 3/1/24 y 3/1/24"}};
    for (const auto &[locale, caption] : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        frmTotProducto v;
        v.show();
        Filtrar(v, {2024, 3, 1}, {2024, 3, 1});
        EXPECT_EQ(v.lblEtiqueta->text(), caption) << locale;
        EXPECT_EQ(Filas(*v.Tabla), (CABECERA + QStringList{"2|MAIZ|1000|0|1000", "||||"})) << locale;
    }
}

TEST_F(TotalesVentana, ProductSelectionByClick)
{
    frmTotProducto v;
    v.show();
    struct Case {
        int clicked;
        int highlighted;
        QStringList boxes;
    };
    const Case cases[] = {
        {3, 2, {"MAIZ", "1000", "300", "700"}}, // the first row of the name
        {2, 2, {"MAIZ", "1000", "300", "700"}}, // the highlighted row itself
        {1, 1, {"TRIGO", "0", "500", "-500"}},
        {7, 7, {"", "", "", ""}}, // the first empty row
    };
    for (const Case &c : cases) {
        Clic(*v.Tabla, c.clicked);
        EXPECT_EQ(Resaltadas(*v.Tabla), QList<int>{c.highlighted}) << c.clicked;
        EXPECT_EQ(v.Tabla->Tag, QString::number(c.highlighted)) << c.clicked;
        EXPECT_EQ(Cifras(v), c.boxes) << c.clicked;
    }
}

TEST_F(TotalesVentana, MoreProductsThanTheGridIsGivenAreAllShown)
{
    base->ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                                  "INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, INGRESO, EGRESO, BALANCE, FECHA_2) "
                                  "SELECT i, i, 'P' || i, 1, 0, 1, '2024-03-01' FROM n"));
    frmTotProducto v;
    v.show();
    EXPECT_EQ(v.Tabla->Rows(), 300 + 7 + 2);
    EXPECT_EQ(v.Tabla->TextMatrix(306, 1), "P399"); // the row without a name takes none
    Filtrar(v, {2024, 3, 1}, {2024, 3, 1});
    EXPECT_EQ(v.Tabla->Rows(), 301 + 2);
    EXPECT_EQ(v.Tabla->TextMatrix(301, 1), "P399");
}

TEST_F(TotalesVentana, EmptyReportAndUnreadableReport)
{
    base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
    {
        frmTotProducto v;
        v.show();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(Filas(*v.Tabla), (CABECERA + QStringList{"||||"}));
        EXPECT_TRUE(Resaltadas(*v.Tabla).isEmpty());
        frmTOTCLI c;
        c.show();
        EXPECT_EQ(c.Tabla->Rows(), 1);
        EXPECT_EQ(c.DBCombo_Cliente->count(), 0);
    }
    EXPECT_TRUE(scripted().messages().isEmpty());

    Fijar_Tabla(QStringLiteral("Reporte"), base->cadena(), QStringLiteral("NoHay"));
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    for (auto *v : std::initializer_list<VentanaTotales *>{new frmTotProducto, new frmTOTCLI}) {
        EXPECT_EQ(v->exec(), QDialog::Rejected);
        EXPECT_FALSE(v->isVisible());
        delete v;
    }
    EXPECT_EQ(scripted().texts(), QStringList(2, "La referencia de datos es incorrecta."));
    EXPECT_EQ(scripted().messages().value(0).title, "Error");
    EXPECT_EQ(scripted().messages().value(0).style, Msg::Critical);
    EXPECT_EQ(avisosLog(),
              (QStringList{"La referencia de datos es incorrecta.\r\nRutina: Form_Load (Formulario frmTotProducto)",
                           "La referencia de datos es incorrecta.\r\nRutina: Form_Load (Formulario frmTOTCLI)"}));
}

TEST_F(TotalesVentana, ActionsThatCannotReadKeepWhatTheWindowShows)
{
    frmTotProducto p;
    frmTOTCLI c;
    p.show();
    c.show();
    const QStringList antesP = Filas(*p.Tabla), antesC = Filas(*c.Tabla);
    Fijar_Tabla(QStringLiteral("Reporte"), base->cadena(), QStringLiteral("NoHay"));
    for (int i = 0; i < 6; ++i)
        scripted().answer(Msg::OK);
    p.cmdTotales->click();
    Filtrar(p, {2024, 3, 1}, {2024, 3, 2});
    c.cmdTotales->click();
    Filtrar(c, {2024, 3, 1}, {2024, 3, 2}); // reported, then all-time totals: reported again
    c.DBCombo_Cliente->setEditText("O'BRIEN");
    EXPECT_EQ(Filas(*p.Tabla), antesP);
    EXPECT_EQ(Filas(*c.Tabla), antesC);
    EXPECT_TRUE(p.lblEtiqueta->isHidden());
    EXPECT_TRUE(c.lblEtiqueta->isHidden());
    EXPECT_EQ(scripted().texts(), QStringList(6, "La referencia de datos es incorrecta."));
    QStringList rutinas;
    for (const char *rutina : {"cmdTotales_Click (Formulario frmTotProducto)", "cmdFiltro_Click (Formulario frmTotProducto)",
                               "DBCombo_Cliente_Click (Formulario frmTOTCLI)", "cmdFiltro_Click (Formulario frmTOTCLI)",
                               "DBCombo_Cliente_Click (Formulario frmTOTCLI)", "DBCombo_Cliente_Change (Formulario frmTOTCLI)"})
        rutinas << QStringLiteral("La referencia de datos es incorrecta.\r\nRutina: ") + QLatin1String(rutina);
    EXPECT_EQ(avisosLog(), rutinas);
}

TEST_F(TotalesVentana, ClientWindowFollowsTheChosenClient)
{
    frmTOTCLI v;
    v.show();
    EXPECT_EQ(v.DBCombo_Cliente->currentText(), "ACME");
    EXPECT_EQ(Filas(*v.Tabla), (CABECERA
                                + QStringList{"2|MAIZ|1000|300|700", "3|MAIZ|200|0|200",
                                              "6|GIRASOLES ALTO OLEICO|0|900|-900", "||||", "||||"}));
    EXPECT_TRUE(Cifras(v).join("").isEmpty());

    Clic(*v.Tabla, 2); // the clicked row itself, also under a repeated name
    EXPECT_EQ(Resaltadas(*v.Tabla), QList<int>{2});
    EXPECT_EQ(Cifras(v), (QStringList{"MAIZ", "200", "0", "200"}));
    Clic(*v.Tabla, 2);
    EXPECT_EQ(Resaltadas(*v.Tabla), QList<int>{2});

    // Another client from the list: grid and chart follow, and so do the boxes: they never keep
    // the figures of a client no longer shown.
    Elegir_Cliente(v, "O'BRIEN");
    EXPECT_EQ(Filas(*v.Tabla), (CABECERA + QStringList{"1|TRIGO|0|500|-500", "||||"}));
    EXPECT_TRUE(Resaltadas(*v.Tabla).isEmpty());
    EXPECT_EQ(Cifras(v), (QStringList{"", "", "", ""}));
    EXPECT_EQ(v.Grafico->chart()->title(), "CLIENTE: O'BRIEN [Kg/Prod.]");

    // A typed unknown client: the grid follows, the chart does not.
    v.DBCombo_Cliente->setEditText("NADIE");
    EXPECT_EQ(Filas(*v.Tabla), (CABECERA + QStringList{"||||"}));
    EXPECT_EQ(v.Grafico->chart()->title(), "CLIENTE: O'BRIEN [Kg/Prod.]");

    // An empty text leaves the grid.
    v.DBCombo_Cliente->setEditText("");
    EXPECT_EQ(v.Tabla->Rows(), 2);

    v.DBCombo_Cliente->setEditText("ACME");
    Clic(*v.Tabla, 1); // MAIZ of all time
    Filtrar(v, {2024, 3, 5}, {2024, 3, 6});
    EXPECT_EQ(Filas(*v.Tabla),
              (CABECERA + QStringList{"6|GIRASOLES ALTO OLEICO|0|900|-900", "3|MAIZ|200|0|200", "||||", "||||"}));
    // The boxes show the product they showed as the range holds it.
    EXPECT_EQ(Cifras(v), (QStringList{"MAIZ", "200", "0", "200"}));
    EXPECT_EQ(Resaltadas(*v.Tabla), QList<int>{2});
    EXPECT_EQ(v.lblEtiqueta->text(), "Entre: 3/5/24 y 3/6/24");
    EXPECT_FALSE(v.lblEtiqueta->isHidden());
    Filtrar(v, {2024, 1, 1}, {2024, 1, 2}); // nothing of the client in the range
    EXPECT_EQ(Filas(*v.Tabla), (CABECERA + QStringList{"||||"}));
    EXPECT_FALSE(v.lblEtiqueta->isHidden());
    EXPECT_EQ(Cifras(v), (QStringList{"", "", "", ""}));
    v.cmdTotales->click();
    EXPECT_EQ(v.Tabla->Rows(), 6);
    EXPECT_TRUE(v.lblEtiqueta->isHidden());
    EXPECT_TRUE(scripted().messages().isEmpty());
}

TEST_F(TotalesVentana, ChartOfTheGridAndItsView)
{
    frmTOTCLI v;
    v.show();
    auto series = [&v] { return v.Grafico->chart()->series(); };
    ASSERT_EQ(series().size(), 1);
    auto *barras = qobject_cast<QBarSeries *>(series().first());
    ASSERT_NE(barras, nullptr);
    QStringList leyendas;
    QList<QList<double>> valores;
    for (QBarSet *set : barras->barSets()) {
        leyendas << set->label();
        valores << QList<double>();
        for (int i = 0; i < set->count(); ++i)
            valores.last() << set->at(i);
    }
    EXPECT_EQ(leyendas, (QStringList{"INGRESO", "EGRESO", "NETO"}));
    EXPECT_EQ(valores, (QList<QList<double>>{{1000, 200, 0}, {300, 0, 900}, {700, 200, -900}}));
    auto *productos = qobject_cast<QBarCategoryAxis *>(v.Grafico->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(productos, nullptr);
    QStringList categorias = productos->categories();
    for (QString &c : categorias)
        c.remove(QChar(0x200B));
    EXPECT_EQ(categorias, (QStringList{"MAIZ*", "MAIZ*", "GIRASOLE*"}));
    EXPECT_EQ(productos->titleText(), "PRODUCTO");
    auto *kilos = qobject_cast<QValueAxis *>(v.Grafico->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(kilos, nullptr);
    EXPECT_EQ(kilos->titleText(), "[Kg]");
    EXPECT_LE(kilos->min(), -900);
    EXPECT_GE(kilos->max(), 1000);
    EXPECT_EQ(v.Grafico->chart()->title(), "CLIENTE: ACME [Kg/Prod.]");
    EXPECT_EQ(v.Grafico->chart()->titleBrush().color(), QColor(0, 0, 255));
    EXPECT_EQ(v.Grafico->chart()->legend()->alignment(), Qt::AlignBottom);

    // A client without product rows gives an empty chart.
    v.DBCombo_Cliente->setEditText("NADIE");
    v.Actualiza_Grafico();
    ASSERT_EQ(series().size(), 1);
    EXPECT_EQ(qobject_cast<QBarSeries *>(series().first())->barSets().value(0)->count(), 0);

    EXPECT_TRUE(v.Grafico->isHidden());
    const QSize totales = v.size();
    v.cmdGrafico->click();
    EXPECT_FALSE(v.Grafico->isHidden());
    // As designed, or as wide as the grid window its longest values widened, which it covers.
    EXPECT_EQ(v.frameGeometry().height(), 7000 / 15);
    EXPECT_EQ(v.frameGeometry().width(), std::max(9500 / 15, v.Exterior_Disenio().width()));
    // As high as designed where the window's inside has room for it.
    EXPECT_EQ(v.Grafico->geometry(), QRect(0, 0, v.width(), std::min(6865 / 15, v.height())));
    QTest::mouseClick(v.Grafico->viewport(), Qt::LeftButton);
    EXPECT_TRUE(v.Grafico->isHidden());
    // The designed window, as wide as its values made it: the size it had before.
    EXPECT_EQ(v.size(), totales);
    EXPECT_EQ(v.Exterior_Disenio().height(), 4215 / 15);
    EXPECT_GE(v.Exterior_Disenio().width(), 7140 / 15);
}

// The chart takes the place of the totals: it stands centred on the frame they stood in (as near
// as the screen lets it), and closing it gives them back their place, carried as far as the user
// moved the chart, time after time without drifting.
TEST_F(TotalesVentana, TheChartStandsWhereTheTotalsStoodAndGivesThePlaceBack)
{
    const struct {
        const char *caso;
        QPoint totales;  // where the totals' frame stands as the chart is asked for
        QPoint arrastre; // how far the user then drags the chart
    } casos[] = {
        {"off the screen's centre", {90, 240}, {0, 0}},
        {"near the top edge, the taller chart kept on the screen", {300, 10}, {0, 0}},
        {"near the bottom edge, the taller chart kept on the screen", {90, 500}, {0, 0}},
        {"the chart dragged by the user", {90, 240}, {-37, 55}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        frmTOTCLI v;
        v.show();
        v.move(caso.totales);
        for (int vez = 1; vez <= 3; ++vez) {
            SCOPED_TRACE(vez);
            const QRect totales = v.frameGeometry();
            v.cmdGrafico->click();
            ASSERT_FALSE(v.Grafico->isHidden());
            EXPECT_EQ(Faltas_De_Lugar(&v, totales), QStringList());
            v.move(v.frameGeometry().topLeft() + caso.arrastre);
            QTest::mouseClick(v.Grafico->viewport(), Qt::LeftButton);
            ASSERT_TRUE(v.Grafico->isHidden());
            EXPECT_EQ(Faltas_De_Lugar(&v, totales.translated(caso.arrastre)), QStringList());
        }
    }
}

// The texts the chart draws whole and within its view, each with the invisible marks that keep
// look-alike labels apart, so that one label never stands for another.
QStringList Dibujados(const GraficoTotales &g)
{
    const QRectF vista = g.mapToScene(g.viewport()->rect()).boundingRect();
    QStringList textos;
    for (const QGraphicsItem *item : g.scene()->items())
        if (const auto *texto = dynamic_cast<const QGraphicsTextItem *>(item);
            texto && texto->isVisible() && vista.contains(texto->sceneBoundingRect()))
            textos << texto->toPlainText();
    return textos;
}

TEST_F(TotalesVentana, TheChartShowsEveryProductLabelWhole)
{
    // Names of every width up to the eight characters a label takes, few and many of them, more
    // than the window's width holds upright.
    const char *nombres[] = {"Maíz Colorado",    "Soja",         "Girasol Alto Oleico", "Harina de Soja", "Sorgo Granífero",
                             "Cebada Cervecera", "Aceite Crudo", "Trigo Pan",           "WWWWWWWW"};
    const int cantidades[] = {3, 5, 6, 7, 9, 24, 34, 41};
    for (const int cantidad : cantidades) {
        const QString cliente = QStringLiteral("CLIENTE %1").arg(cantidad);
        for (int p = 0; p < cantidad; ++p)
            base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, "
                                          "BALANCE, FECHA_2) VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
                           {1000 * cantidad + p, 100 + p, QString::fromUtf8(nombres[p % 9]) + QString::number(p / 9),
                            cliente, 1000 + 250 * p, 1000 + 250 * p, QDate(2024, 3, 1)});
    }
    // The chart as designed, and as much lower as a window manager's title bar leaves it.
    for (const int barraDeTitulo : {0, 27})
    for (const int cantidad : cantidades) {
        SCOPED_TRACE(barraDeTitulo);
        frmTOTCLI v;
        v.show();
        v.DBCombo_Cliente->setCurrentIndex(v.DBCombo_Cliente->findText(QStringLiteral("CLIENTE %1").arg(cantidad)));
        v.cmdTotales->click();
        v.cmdGrafico->click();
        v.Grafico->resize(v.Grafico->width(), v.Grafico->height() - barraDeTitulo);
        QCoreApplication::processEvents();
        auto *productos = qobject_cast<QBarCategoryAxis *>(v.Grafico->chart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(productos, nullptr);
        ASSERT_EQ(productos->count(), cantidad);
        auto *kilos = qobject_cast<QValueAxis *>(v.Grafico->chart()->axes(Qt::Vertical).value(0));
        ASSERT_NE(kilos, nullptr);
        const std::pair<qreal, qreal> escala{kilos->min(), kilos->max()};
        // As large as the kilograms' labels.
        EXPECT_EQ(productos->labelsFont(), kilos->labelsFont()) << cantidad;

        // The scroll bar, when there is one, lies whole inside the window.
        QScrollBar *barra = v.Grafico->Desplazamiento;
        if (barra->isVisible()) {
            EXPECT_TRUE(v.rect().contains(QRect(barra->mapTo(&v, QPoint(0, 0)), barra->size())))
                << cantidad << ": " << barra->geometry().y() << " + " << barra->height() << " in " << v.height();
        }
        // Title, axis titles and legend whole in view at the opening and wherever the bars are
        // scrolled to, the kilograms' scale staying as it was.
        const QStringList fijos = {QStringLiteral("CLIENTE: CLIENTE %1 [Kg/Prod.]").arg(cantidad), "PRODUCTO", "[Kg]",
                                   "INGRESO", "EGRESO", "NETO"};
        QStringList vistos;
        for (int primero = 0;; primero = std::min(primero + barra->pageStep(), barra->maximum())) {
            barra->setValue(primero);
            QCoreApplication::processEvents();
            const QStringList dibujados = Dibujados(*v.Grafico);
            for (const QString &texto : fijos)
                EXPECT_TRUE(dibujados.contains(texto))
                    << cantidad << " from " << primero << ": " << texto.toStdString() << " in "
                    << dibujados.join('|').toStdString();
            EXPECT_TRUE(dibujados.contains(QStringLiteral("0"))) << cantidad << " from " << primero;
            EXPECT_EQ((std::pair<qreal, qreal>{kilos->min(), kilos->max()}), escala) << cantidad;
            vistos += dibujados;
            if (primero == barra->maximum())
                break;
        }
        if (barra->isVisible()) { // a click on the scroll bar is no click on the chart
            QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(barra->width() / 2, barra->height() / 2));
            EXPECT_FALSE(v.Grafico->isHidden()) << cantidad;
        }
        // Every product's label, whole, at one place of the scroll bar or another.
        for (const QString &categoria : productos->categories())
            EXPECT_TRUE(vistos.contains(categoria))
                << cantidad << ": " << categoria.toStdString() << " in " << vistos.join('|').toStdString();
    }
}

// What a text reads, whatever lines it was laid in.
QString Sin_Espacios(QString texto)
{
    texto.removeIf([](QChar c) { return c.isSpace(); });
    return texto;
}

// A client's name longer than a line of the chart: its title takes as many lines as it needs,
// each whole and in view, never cut short with dots, the client's box showing the name whole
// where its line fits on the screen.
TEST_F(TotalesVentana, TheChartsTitleShowsTheClientsNameWhole)
{
    const QString palabras = QStringLiteral("MARIA DE LOS ANGELES GUTIERREZ & <HIJOS> ");
    const QStringList clientes = {QStringLiteral("O'BRIEN"), QString(60, QLatin1Char('W')), QString(60, QLatin1Char('M')),
                                  QString(255, QLatin1Char('W')), palabras.repeated(6).trimmed()};
    for (qsizetype i = 0; i < clientes.size(); ++i)
        base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, "
                                      "BALANCE, FECHA_2) VALUES (?, 7, 'MAIZ', ?, 1000, 0, 1000, '2024-03-01')"),
                       {900 + i, clientes[i]});
    frmTOTCLI v;
    v.show();
    for (const QString &cliente : clientes) {
        SCOPED_TRACE(cliente.toStdString());
        Elegir_Cliente(v, cliente);
        ASSERT_EQ(v.DBCombo_Cliente->currentText(), cliente);
        if (cliente.size() <= 60) {
            EXPECT_EQ(Faltas_De_Disenio(&v), QStringList());
        }
        v.cmdGrafico->click();
        QCoreApplication::processEvents();
        const QString titulo = QStringLiteral("CLIENTE: ") + cliente + QStringLiteral(" [Kg/Prod.]");
        const QStringList dibujados = Dibujados(*v.Grafico);
        EXPECT_TRUE(std::any_of(dibujados.cbegin(), dibujados.cend(),
                                [&titulo](const QString &t) { return Sin_Espacios(t) == Sin_Espacios(titulo); }))
            << dibujados.join('|').toStdString();
        for (const QString &texto : dibujados)
            EXPECT_FALSE(texto.contains(QLatin1String("...")) || texto.contains(QChar(0x2026))) << texto.toStdString();
        v.Grafico_Click();
    }
}

// Another client's chart starts from its first product, wherever the last one's was scrolled to.
TEST_F(TotalesVentana, TheNextClientsChartStartsFromItsFirstProduct)
{
    for (const char *cliente : {"UNO", "DOS"})
        for (int p = 0; p < 40; ++p)
            base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, "
                                          "BALANCE, FECHA_2) VALUES (?, ?, ?, ?, 1000, 0, 1000, '2024-03-01')"),
                           {(cliente[0] == 'U' ? 1000 : 2000) + p, 100 + p,
                            QStringLiteral("%1 %2").arg(QString::fromLatin1(cliente)).arg(p, 2, 10, QLatin1Char('0')),
                            QString::fromLatin1(cliente)});
    frmTOTCLI v;
    v.show();
    Elegir_Cliente(v, "UNO");
    v.cmdGrafico->click();
    QCoreApplication::processEvents();
    QScrollBar *barra = v.Grafico->Desplazamiento;
    ASSERT_TRUE(barra->isVisible());
    barra->setValue(barra->maximum());
    QCoreApplication::processEvents();
    ASSERT_FALSE(Dibujados(*v.Grafico).contains("UNO 00*"));

    v.Grafico_Click();
    Elegir_Cliente(v, "DOS");
    v.cmdGrafico->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(barra->value(), 0);
    const QStringList dibujados = Dibujados(*v.Grafico);
    EXPECT_TRUE(dibujados.contains("DOS 00*")) << dibujados.join('|').toStdString();
}

// The cells of a totals grid, headings included, that do not show their text whole (bold in a
// highlighted row), as "row,column: text".
QStringList Celdas_Cortadas(const RejillaTotales &t)
{
    const int margen = 2 * (t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1);
    QStringList cortadas;
    for (int r = 0; r < t.Rows(); ++r)
        for (int c = 0; c < t.columnCount(); ++c) {
            const QString texto = t.TextMatrix(r, c);
            if (texto.isEmpty())
                continue;
            // An item's font sets what it changes of the grid's.
            const QFont letra = r == 0 ? t.horizontalHeader()->font() : t.item(r - 1, c)->font().resolve(t.font());
            const int tiene = t.columnWidth(c) - (r == 0 ? 0 : 1) - margen;
            // Laid out at its fractional width.
            if (QFontMetricsF(letra).horizontalAdvance(texto) > tiene)
                cortadas << QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(texto);
        }
    return cortadas;
}

// The entries of a combo box's dropped list that do not show whole.
QStringList Entradas_Cortadas(QComboBox &combo)
{
    combo.showPopup();
    QAbstractItemView *lista = combo.view();
    const int margen = 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
    QStringList cortadas;
    for (int i = 0; i < combo.count(); ++i) {
        const QRect lugar = lista->visualRect(lista->model()->index(i, 0)) & lista->viewport()->rect();
        if (lista->fontMetrics().horizontalAdvance(combo.itemText(i)) > lugar.width() - margen)
            cortadas << combo.itemText(i);
    }
    combo.hidePopup();
    return cortadas;
}

// A plant's all-time totals, the longest codes and names: every figure, code and name shows whole
// in the grids, the boxes and the client list, bold in a highlighted row.
TEST_F(TotalesVentana, TheLongestTotalsCodesAndNamesShowWhole)
{
    const QString w30(30, QLatin1Char('W')), m30(30, QLatin1Char('M'));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, "
                                           "BALANCE, FECHA_2) VALUES (50, 2147483647, '%1', '%1', 999999999999.999, "
                                           "999999999999.999, -999999999999.999, '2024-03-01'), (51, 2147483646, '%2', "
                                           "'%2', 99999998.999, 0, 99999998.999, '2024-03-01')")
                                .arg(w30, m30));
    frmTotProducto p;
    p.show();
    Clic(*p.Tabla, 8); // the row of the W's
    ASSERT_EQ(Cifras(p), (QStringList{w30, "999999999999.999", "999999999999.999", "-999999999999.999"}));
    EXPECT_EQ(Faltas_De_Disenio(&p), QStringList());
    EXPECT_EQ(Celdas_Cortadas(*p.Tabla), QStringList());

    frmTOTCLI c;
    c.show();
    Elegir_Cliente(c, w30);
    Clic(*c.Tabla, 1);
    ASSERT_EQ(Cifras(c), (QStringList{w30, "999999999999.999", "999999999999.999", "-999999999999.999"}));
    EXPECT_EQ(Faltas_De_Disenio(&c), QStringList());
    EXPECT_EQ(Celdas_Cortadas(*c.Tabla), QStringList());
    EXPECT_EQ(Entradas_Cortadas(*c.DBCombo_Cliente), QStringList());
    EXPECT_EQ(c.Tabla->TextMatrix(1, 0), "2147483647");
}

// ---------------------------------------------------------------- exact sums on both engines

class TotalesExactos : public OnBothEngines<TotalesVentana>
{
protected:
    void SetUp() override
    {
        TotalesVentana::SetUp();
        if (HasFatalFailure())
            return;
        base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
        Insertar_Fracciones(*base);
    }
};

const QStringList FRACCIONES = {"1|MAIZ|800|0|800", "2|SOJA|151.295|1665705|-1665553.705"};

TEST_P(TotalesExactos, SumsAreTheExactDecimalSumsOfTheStoredWeights)
{
    const Condicion marzo = Rango({2024, 3, 1}, {2024, 3, 31});
    EXPECT_EQ(Textos(Totales_Por_Producto({})), FRACCIONES);
    EXPECT_EQ(Textos(Totales_Por_Producto(marzo)), FRACCIONES);
    EXPECT_EQ(Textos(Totales_Por_Cliente("ACME", {})), FRACCIONES);
    EXPECT_EQ(Textos(Totales_Por_Cliente("acme", marzo)), FRACCIONES);
    // The figures as numbers, not only as texts.
    const Totales t = Totales_Por_Producto({});
    ASSERT_EQ(t.filas.size(), 2);
    EXPECT_EQ(t.filas[0].ingreso.toDouble(), 800);
    EXPECT_EQ(t.filas[1].balance.toDouble(), -1665553.705);
}

TEST_P(TotalesExactos, WindowsShowChartAndExportTheExactSums)
{
    Plantilla("TOTPRO.xlsx");
    Plantilla("TOTCLI.xlsx");
    const QStringList filas = CABECERA + FRACCIONES + QStringList{"||||"};
    frmTotProducto p;
    p.show();
    EXPECT_EQ(Filas(*p.Tabla), filas);
    Clic(*p.Tabla, 2);
    EXPECT_EQ(Cifras(p), (QStringList{"SOJA", "151.295", "1665705", "-1665553.705"}));
    XlsxSheet hoja = Exportar(p);
    EXPECT_EQ(hoja.cells.value("C8"), (XlsxCell{"n", "800", {}, false, 0}));
    EXPECT_EQ(hoja.cells.value("C9"), (XlsxCell{"n", "151.295", {}, false, 0}));
    EXPECT_EQ(hoja.cells.value("E9"), (XlsxCell{"n", "-1665553.705", {}, false, 0}));

    frmTOTCLI c;
    c.show();
    EXPECT_EQ(Filas(*c.Tabla), filas);
    hoja = Exportar(c);
    EXPECT_EQ(hoja.cells.value("E8"), (XlsxCell{"n", "800", {}, false, 0}));
    EXPECT_EQ(hoja.cells.value("D9"), (XlsxCell{"n", "1665705", {}, false, 0}));
    auto *barras = qobject_cast<QBarSeries *>(c.Grafico->chart()->series().value(0));
    ASSERT_NE(barras, nullptr);
    ASSERT_EQ(barras->barSets().size(), 3);
    EXPECT_EQ(barras->barSets()[0]->at(0), 800);
    EXPECT_EQ(barras->barSets()[2]->at(1), -1665553.705);
    EXPECT_TRUE(scripted().texts().filter("No se pudo").isEmpty());
}

VORTA_ON_BOTH_ENGINES(TotalesExactos);

TEST_F(TotalesVentana, ExportsWriteTheGridFromRowEight)
{
    Plantilla("TOTPRO.xlsx");
    Plantilla("TOTCLI.xlsx");
    frmTotProducto p;
    p.show();
    XlsxSheet hoja = Exportar(p);
    EXPECT_EQ(hoja.text("A4"), "Totales por Productos");
    EXPECT_EQ(hoja.cells.value("A8"), (XlsxCell{"n", "1", {}, false, 0}));
    EXPECT_EQ(hoja.cells.value("B8"), (XlsxCell{"inlineStr", "TRIGO", {}, false, 0}));
    EXPECT_EQ(hoja.cells.value("E8"), (XlsxCell{"n", "-500", {}, false, 0}));
    EXPECT_EQ(hoja.text("B13"), "SOJA");
    for (const char *vacia : {"A14", "A15", "A16"})
        EXPECT_FALSE(hoja.has(vacia)) << vacia;
    EXPECT_EQ(hoja.text("A7"), "COD."); // the template's headings stay

    Filtrar(p, {2024, 3, 2}, {2024, 3, 5});
    hoja = Exportar(p);
    EXPECT_EQ(hoja.text("A4"), "Totales por Productos  Entre: 3/2/24 y 3/5/24");
    EXPECT_EQ(hoja.text("B10"), "TRIGO");
    EXPECT_FALSE(hoja.has("A11"));

    frmTOTCLI c;
    c.show();
    hoja = Exportar(c);
    EXPECT_EQ(hoja.text("A4"), "Cliente: ACME");
    EXPECT_EQ(hoja.cells.value("C8"), (XlsxCell{"n", "1000", {}, false, 0}));
    Filtrar(c, {2024, 3, 5}, {2024, 3, 6});
    hoja = Exportar(c);
    EXPECT_EQ(hoja.text("A4"), "Cliente: ACME  Entre: 3/5/24 y 3/6/24");
    EXPECT_EQ(hoja.text("B8"), "GIRASOLES ALTO OLEICO");
    EXPECT_EQ(scripted().texts().filter("No se pudo").size(), 0);
}

TEST_F(TotalesVentana, ExportRefusedCancelledOrWithoutTemplate)
{
    frmTotProducto v;
    v.show();
    scripted().answer(Msg::No);
    v.cmdImprimir->click();
    EXPECT_EQ(scripted().texts(), QStringList{"¿Desea exportar los datos a formato Excel?"});
    EXPECT_EQ(scripted().messages().value(0).style, Msg::YesNo | Msg::Information);
    EXPECT_EQ(scripted().messages().value(0).title, "ATENCION");

    for (const QString &destino : {QString(), path("salida.xlsx")}) { // cancelled; no template
        scripted().clear();
        scripted().answer(Msg::Yes);
        scripted().choose(destino);
        scripted().answer(Msg::OK);
        v.cmdImprimir->click();
        EXPECT_EQ(scripted().texts().value(2), "No se pudo exportar los datos a formato Excel.");
        EXPECT_TRUE(avisosLog().endsWith(
            "No se pudo exportar los datos a formato Excel.\r\nRutina: Exportar_Totales (Formulario frmTotProducto)"))
            << avisosLog().join('\n').toStdString();
        EXPECT_EQ(scripted().messages().value(2).title, "ERROR");
        EXPECT_EQ(scripted().messages().value(2).style, Msg::Critical);
        EXPECT_TRUE(v.CUADRO->isHidden());
    }
    EXPECT_FALSE(QFile::exists(path("salida.xlsx")));
}

} // namespace
