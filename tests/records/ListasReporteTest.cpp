/*
 * Tests the report list form frmPLANILLA by opening it, printing to a recording device and
 * rebuilding the printed lines as text, with each text placed at its column. The fixture resets
 * the globals, locale and clock the form reads and installs the device before each test. Disenio
 * writes a layout as numbered config entries, and Lineas and Negritas read back what was printed.
 * The tests cover the fixed list, layouts with their net totals (checked on both engines), faulty
 * layouts, the layout loader Carga_Columnas and the column-name check.
 */
#include "records/frmPLANILLA.h"

#include "common/RecordingPrinter.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "FilasReporte.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"
#include "records/Columnas.h"

#include <QDate>
#include <QPushButton>
#include <QLocale>
#include <QTime>

namespace {

// A line holding each text at its column.
QString En(const QList<QPair<int, QString>> &textos)
{
    // Columns are 1-based: the line is padded with spaces to column - 1 before each text, so {{2,
    // "Ticket"}} gives " Ticket"; a column already passed is not cut back, and its text just
    // follows the line.
    QString linea;
    for (const auto &[columna, texto] : textos)
        linea = linea.leftJustified(columna - 1, QLatin1Char(' ')) + texto;
    return linea;
}

// A layout column: name, position, heading.
struct Col {
    // Each field is kept as text because it is written straight into the config, which lets a test
    // store a position such as "uno".
    QString c, l, t;
};

// Writes the keys Cnn, Lnn and Tnn in the section, numbered from 01 with two digits; entries above
// the last column are left as they were, so tests that shorten a layout blank the next C key
// themselves.
void Disenio(const QString &seccion, const QList<Col> &columnas)
{
    int n = 0;
    for (const Col &col : columnas) {
        const QString nn = QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0'));
        Guardar_Config(seccion, QStringLiteral("C") + nn, col.c);
        Guardar_Config(seccion, QStringLiteral("L") + nn, col.l);
        Guardar_Config(seccion, QStringLiteral("T") + nn, col.t);
    }
}

class ListadoReporteTest : public DatabaseTest
{
protected:
    // Resets the globals the form reads so that no earlier test leaks into this one; CantColumnas
    // = 0 means no layout is loaded.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Lista_Abierta = false;
        Nivel_Usuario = QStringLiteral("Operador");
        Fecha_Chr = QStringLiteral("#");
        // With the UK locale, dates print day first, as the expected "07/06/2024" needs.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The fixed clock is the time printed in the header line "07/06/2024 - 09:15:30".
        Clock::setNow(QDateTime(QDate(2024, 6, 7), QTime(9, 15, 30)));
        CantColumnas = 0;
        // From here on, printing goes to the recording device instead of a printer.
        dispositivo.instalar();
    }
    void TearDown() override
    {
        // Restores the C locale so that later tests are not left with the UK format.
        QLocale::setDefault(QLocale::c());
        DatabaseTest::TearDown();
    }

    std::unique_ptr<frmPLANILLA> abrir()
    {
        auto w = std::make_unique<frmPLANILLA>();
        // A failed load is reported without stopping the test, and the form is still returned.
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    void Imprimir(frmPLANILLA &w)
    {
        // The answer is queued before the click so that the question the click asks is met with OK
        // and printing goes ahead.
        scripted().answer(Msg::OK);
        w.cmd_Imprimir->click();
    }

    // The printed lines as text, each text at its column.
    QStringList Lineas() const
    {
        QStringList lineas;
        // Each page and baseline pair becomes one line; trailing spaces are chopped so that
        // expectations need no padding.
        for (const auto &[pagina, base] : dispositivo.baselines()) {
            QString linea;
            for (const RecordingDevice::Texto &t : dispositivo.linea(pagina, base)) {
                linea = linea.leftJustified(dispositivo.columna(t) - 1, QLatin1Char(' '));
                linea += t.texto;
            }
            while (linea.endsWith(QLatin1Char(' ')))
                linea.chop(1);
            lineas << linea;
        }
        return lineas;
    }
    // The printed texts in bold.
    QStringList Negritas() const
    {
        QStringList textos;
        for (const RecordingDevice::Texto &t : dispositivo.textos)
            if (t.fuente.bold())
                textos << t.texto;
        return textos;
    }

    // The rules checked in the first test count as full width when their length equals this 17000.
    RecordingDevice dispositivo{17000, 11000};
};

// ---------------------------------------------------------------- the fixed list

TEST_F(ListadoReporteTest, FixedListPrintsTheFilteredRowsInTheBrowsersOrderAndReturnsToItsRecord)
{
    for (int t = 1; t <= 5; ++t)
        Insertar(*base, 100 + t,
                 {{"PATENTE", QStringLiteral("PAT%1XYZW").arg(t)},
                  {"FECHA_2", QDate(2024, 6, t)},
                  {"HORA_2", QTime(8, t, 9)},
                  {"T_NOMBRE", "TRANSPORTES DEL SUR SA"},
                  {"R_NOMBRE", "ACME"},
                  {"D_NOMBRE", "PLANTA"},
                  {"BRUTO", 30000 + t},
                  {"TARA", 10000},
                  {"NETO", 20000 + t}});
    // Tickets up to 202 pass the filter, and the header shows the low bound as 102, so ticket 101
    // is left out and only 102 to 105 print: 3 header lines plus 4 rows make the 7 lines.
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), 202, false, true); // tickets 102 to 202
    auto w = abrir();
    // Last then previous leaves the browser on ticket 104, the third of four; the test checks that
    // printing returns to this record.
    w->Data1->MoveLast();
    w->Data1->MovePrevious();
    ASSERT_EQ(w->Lbl_Dato.value(3)->text(), "104");

    Imprimir(*w);

    const QStringList lineas = Lineas();
    ASSERT_EQ(lineas.size(), 7) << lineas.join('\n').toStdString();
    EXPECT_EQ(lineas[0], " Reporte Parcial de Pesadas realizadas");
    EXPECT_EQ(lineas[1], "  07/06/2024 - 09:15:30   (Ticket entre 102 y 202)");
    EXPECT_EQ(lineas[2], En({{2, "Ticket"},
                             {11, "Patente"},
                             {23, "Fecha"},
                             {35, "Hora"},
                             {43, "Transporte"},
                             {64, "Remitente"},
                             {85, "Destino"},
                             {106, "Bruto"},
                             {114, "Tara"},
                             {122, "Neto"}}));
    // Numbers are aligned to the right of their column and "TRANSPORTES DEL SUR SA" is cut to
    // "TRANSPORTES DEL".
    EXPECT_EQ(lineas[3], En({{6, "102"},
                             {11, "PAT2XYZW"},
                             {21, "02/06/2024"},
                             {34, "08:02"},
                             {41, "TRANSPORTES DEL"},
                             {62, "ACME"},
                             {83, "PLANTA"},
                             {105, "30002"},
                             {113, "10000"},
                             {121, "20002"}}));
    EXPECT_TRUE(lineas[6].startsWith("     105  PAT5XYZW"));
    EXPECT_EQ(w->Lbl_Dato.value(3)->text(), "104");
    EXPECT_EQ(w->Data1->Caption().left(13), "Reporte: 3/4 ");
    EXPECT_TRUE(Negritas().isEmpty());
    // A text is underlined only if it belongs to the heading line and has no surrounding spaces.
    for (const RecordingDevice::Texto &t : dispositivo.textos)
        EXPECT_EQ(t.fuente.underline(), lineas[2].contains(t.texto.trimmed()) && t.texto.trimmed() == t.texto)
            << t.texto.toStdString();
    int reglas = 0;
    for (const RecordingDevice::Raya &r : dispositivo.rayas)
        reglas += r.linea.length() == 17000 ? 1 : 0;
    // Three rules span the full width of the device.
    EXPECT_EQ(reglas, 3);
}

TEST_F(ListadoReporteTest, WeightsLongerThanTheirColumnPrintWhole)
{
    // A nine-digit ticket and seven-digit weights overflow their columns but print uncut.
    Insertar(*base, 123456789, {{"BRUTO", 1234567}, {"TARA", 0}, {"NETO", 1234567}});
    auto w = abrir();
    Imprimir(*w);
    const QString fila = Lineas().value(3);
    EXPECT_TRUE(fila.startsWith("123456789")) << fila.toStdString();
    EXPECT_TRUE(fila.contains("1234567")) << fila.toStdString();
    EXPECT_EQ(fila.mid(103).simplified(), "1234567 0 1234567") << fila.toStdString();
}

TEST_F(ListadoReporteTest, DefaultsPrintLandscapeCourierTenAndOrientationOnePortrait)
{
    Insertar(*base, 1);
    struct Caso {
        QString orientacion, tamanio;
        int codigo;
        double puntos;
    };
    // With no config the print is landscape with code 2 at 10 points; "1" with "12" gives code 1
    // at 12 points; the unknown "7" and "grande" fall back to the defaults.
    for (const Caso &c : {Caso{"", "", 2, 10}, Caso{"1", "12", 1, 12}, Caso{"7", "grande", 2, 10}}) {
        if (!c.orientacion.isEmpty()) {
            Guardar_Config("Reporte", "Orientation", c.orientacion);
            Guardar_Config("Reporte", "Size", c.tamanio);
        }
        // The record is cleared on each pass so that the first text and the last setting belong to
        // this print; the config written by one case stays for the next.
        dispositivo.textos.clear();
        dispositivo.ajustes.clear();
        auto w = abrir();
        Imprimir(*w);
        ASSERT_FALSE(dispositivo.ajustes.isEmpty());
        EXPECT_EQ(dispositivo.ajustes.last().que, 1);
        EXPECT_EQ(dispositivo.ajustes.last().codigo, c.codigo) << c.orientacion.toStdString();
        ASSERT_FALSE(dispositivo.textos.isEmpty());
        EXPECT_EQ(dispositivo.textos.first().fuente.pointSizeF(), c.puntos);
        EXPECT_EQ(dispositivo.textos.first().fuente.family(), "Courier");
    }
}

TEST_F(ListadoReporteTest, CancelPrintsNothingAndNoPrinterSaysSo)
{
    Insertar(*base, 1);
    auto w = abrir();
    scripted().answer(Msg::Cancel);
    w->cmd_Imprimir->click();
    EXPECT_TRUE(dispositivo.textos.isEmpty());

    // Every printer the factory is asked for throws, so the second click fails after its question;
    // two OKs are queued, one for the question and one for the error box.
    Printer::instalar([]() -> std::unique_ptr<Printer> { throw RuntimeError("sin impresora"); });
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    w->cmd_Imprimir->click();
    EXPECT_EQ(scripted().texts().last(), "No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.");
    EXPECT_EQ(scripted().messages().last().title, "Error!!!");
    EXPECT_EQ(avisosLog(), QStringList{"No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.\r\n"
                                       "Rutina: cmd_Imprimir_Click (Formulario frmPLANILLA)"});
    // Reinstalls the recording device for the rest of the test.
    dispositivo.instalar();
}

// ---------------------------------------------------------------- layouts

TEST_F(ListadoReporteTest, LayoutPlacesNumbersByTheirLastDigitAndTotalsTheNet)
{
    // Ticket 9 has a Null net: its cell prints blank and adds nothing, so the total is 1500 +
    // 20000 = 21500 and it is the only bold text.
    Insertar(*base, 7, {{"NETO", 1500}});
    Insertar(*base, 12345, {{"NETO", 20000}});
    Insertar(*base, 9, {{"NETO", QVariant()}});
    Disenio("Reporte", {{"TICKET", "1", "Ticket"}, {"NETO", "10", "Neto"}});
    auto w = abrir();
    Imprimir(*w);
    const QStringList lineas = Lineas();
    ASSERT_EQ(lineas.size(), 7) << lineas.join('\n').toStdString();
    EXPECT_EQ(lineas[2], "Ticket   Neto");
    // The rows print in ticket order: 7, 9, 12345.
    EXPECT_EQ(lineas[3], "      7     1500");
    EXPECT_EQ(lineas[4], "      9");
    EXPECT_EQ(lineas[5], "  12345    20000");
    EXPECT_EQ(lineas[6], "Neto Total: 21500 kg");
    EXPECT_EQ(Negritas(), QStringList{"Neto Total: 21500 kg"});
}

class ListadoReporteMotores : public OnBothEngines<ListadoReporteTest>
{
};

TEST_P(ListadoReporteMotores, NetTotalIsTheExactDecimalSum)
{
    // The exact decimal total is -1664753.705 kg, a value that summing doubles does not give.
    Insertar_Fracciones(*base);
    Disenio("Reporte", {{"TICKET", "1", "Ticket"}, {"NETO", "10", "Neto"}});
    auto w = abrir();
    Imprimir(*w);
    EXPECT_EQ(Negritas(), QStringList{"Neto Total: -1664753.705 kg"});
}

TEST_P(ListadoReporteMotores, NetTotalOfHeavyWeightsIsTheExactDecimalSum)
{
    // 100 × 99999999.999 gives exactly 9999999999.9 kg.
    Insertar_Toneladas(*base);
    Disenio("Reporte", {{"TICKET", "1", "Ticket"}, {"NETO", "10", "Neto"}});
    auto w = abrir();
    Imprimir(*w);
    EXPECT_EQ(Negritas(), QStringList{"Neto Total: 9999999999.9 kg"});
}

VORTA_ON_BOTH_ENGINES(ListadoReporteMotores);

TEST_F(ListadoReporteTest, LayoutWithoutATotalOrWithoutAnyNet)
{
    Insertar(*base, 1, {{"NETO", QVariant()}, {"PATENTE", "AB"}});
    QList<Col> veintisiete;
    for (int n = 1; n <= 26; ++n)
        veintisiete << Col{"TICKET", QString::number(n * 8), ""};
    // 26 TICKET columns and then NETO make a 27-column layout.
    veintisiete << Col{"NETO", "300", ""};
    const QList<QList<Col>> casos = {
        veintisiete,
        {{"TICKET", "1", "T"}, {"PATENTE", "10", "P"}},
        {{"TICKET", "1", "T"}, {"NETO", "10", "N"}}, // every net Null
    };
    for (const QList<Col> &casoBase : casos) {
        QList<Col> caso = casoBase;
        // The address test picks the first case: it gives every net the value 500, so only its
        // layout can account for the missing total, while the other cases make every net Null.
        if (&casoBase == &casos[0])
            base->ejecutar("UPDATE Reporte SET NETO = 500");
        else
            base->ejecutar("UPDATE Reporte SET NETO = NULL");
        // Blanks every C key up to kMaxColumnas so that a shorter layout does not pick up columns
        // from the previous case.
        for (int n = 1; n <= kMaxColumnas; ++n)
            Guardar_Config("Reporte", QStringLiteral("C%1").arg(n, 2, 10, QLatin1Char('0')), "");
        Disenio("Reporte", caso);
        dispositivo.textos.clear();
        auto w = abrir();
        Imprimir(*w);
        EXPECT_TRUE(Negritas().isEmpty()) << caso.size();
        EXPECT_FALSE(Lineas().join('\n').contains("Total")) << caso.size();
    }
}

TEST_F(ListadoReporteTest, LayoutCutsTextsFormatsDatesAndTimesAndSkipsBlankHeadings)
{
    Insertar(*base, 1,
             {{"R_NOMBRE", "ABCDEFGHIJKLMNOP"},
              {"FECHA_1", QDate(2024, 1, 9)},
              {"HORA_2", QTime(7, 5, 59)},
              {"P_NOMBRE", "TRIGO CANDEAL FINO"}});
    // The blank heading " " is left out of the heading line, and the lowercase name with spaces is
    // accepted.
    Disenio("Reporte", {{"R_NOMBRE", "1", "Remitente"},
                        {"FECHA_1", "13", " "},
                        {"HORA_2", "23", "Hora"},
                        {" p_nombre ", "30", "Producto"}});
    auto w = abrir();
    Imprimir(*w);
    const QStringList lineas = Lineas();
    ASSERT_EQ(lineas.size(), 4) << lineas.join('\n').toStdString();
    EXPECT_EQ(lineas[2], "Remitente             Hora   Producto");
    // Texts are cut to fit before the next column ("ABCDEFGHIJK" in 11 places), dates print with a
    // two-digit year and times as hours and minutes.
    EXPECT_EQ(lineas[3], "ABCDEFGHIJK 09/01/24  07:05  TRIGO CAND");
}

TEST_F(ListadoReporteTest, FaultyLayoutSendsNothingAndSaysSo)
{
    Insertar(*base, 1, {{"NETO", 10}, {"PATENTE", "AB"}});
    // The cases are an unknown column, a position that is not a number, positions out of order (10
    // then 5) and a name holding SQL.
    const QList<QList<Col>> casos = {
        {{"TICKET", "1", "T"}, {"NO_HAY", "10", "X"}},
        {{"TICKET", "uno", "T"}, {"NETO", "10", "N"}},
        {{"PATENTE", "10", "P"}, {"NETO", "5", "N"}},
        {{"TICKET; DROP TABLE reporte", "1", "T"}},
    };
    for (const QList<Col> &caso : casos) {
        Disenio("Reporte", caso);
        // Blanks the key after the case so that no column from the previous case is loaded.
        Guardar_Config("Reporte", QStringLiteral("C%1").arg(caso.size() + 1, 2, 10, QLatin1Char('0')), "");
        scripted().clear();
        dispositivo.textos.clear();
        scripted().answer(Msg::OK);
        scripted().answer(Msg::OK);
        auto w = abrir();
        w->cmd_Imprimir->click();
        EXPECT_EQ(scripted().texts(), (QStringList{"Desea imprimir un reporte? ", "La referencia de datos es incorrecta."}));
        EXPECT_TRUE(dispositivo.textos.isEmpty()) << caso.first().c.toStdString() << caso.last().c.toStdString();
    }
    // The table still holds its one row, so the name holding SQL never ran.
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Reporte").toInt(), 1);
}

// ---------------------------------------------------------------- the layout loader

class CargaColumnasTest : public ProgramFolderTest
{
protected:
    // Writes the ini with a [Reporte] header and CRLF line ends.
    void Ini(const QByteArray &texto) { writeFile("Vorta.ini", "[Reporte]\r\n" + texto); }
};

TEST_F(CargaColumnasTest, LoadsUpToTheFirstEmptyColumn)
{
    struct Caso {
        QByteArray ini;
        int cantidad;
        QString lista;
    };
    // The loader drops the last character of each value: "NETO." gives "NETO", "BB" gives "B", and
    // "B" gives an empty name, which ends the load; a missing C01, or a gap such as C04, stops it
    // too, and with no columns ListaCampos keeps its earlier text.
    const Caso casos[] = {
        {"T01=x.\r\n", 0, "previa"},
        {"C01=.\r\nC02=NETO.\r\n", 0, "previa"},
        {"C01=TICKET.\r\nC02=PATENTE.\r\n", 2, "TICKET, PATENTE"},
        {"C01=A.\r\nC02=B.\r\nC03=C.\r\nC05=E.\r\n", 3, "A, B, C"},
        {"C01=A.\r\nC02=B\r\nC03=C.\r\n", 1, "A"}, // a value without its trailing character
        {"C01=A.\r\nC02=BB\r\n", 2, "A, B"},
    };
    for (const Caso &c : casos) {
        // Presetting the count and the list shows that each load replaces them.
        CantColumnas = 5;
        ListaCampos = "previa";
        Ini(c.ini);
        Carga_Columnas("Reporte");
        EXPECT_EQ(CantColumnas, c.cantidad) << c.ini.toStdString();
        EXPECT_EQ(ListaCampos, c.lista) << c.ini.toStdString();
    }
}

TEST_F(CargaColumnasTest, KeepsTextsAsReadAndEarlierEntriesAboveTheCount)
{
    // Only that last character is removed: "ticket ." keeps its inner space, and L02 and T02 are
    // absent and read as empty.
    Ini("C01=ticket .\r\nL01=1.\r\nT01=Nro.\r\nC02=NETO.\r\nC03=TARA.\r\nL03=x.\r\n");
    Carga_Columnas("Reporte");
    ASSERT_EQ(CantColumnas, 3);
    EXPECT_EQ(Campos[1], "ticket ");
    EXPECT_EQ(Posiciones[1], "1");
    EXPECT_EQ(Titulos[1], "Nro");
    EXPECT_EQ(Posiciones[2], "");
    EXPECT_EQ(Titulos[2], "");
    EXPECT_EQ(Posiciones[3], "x");

    // A shorter load sets the count to 1, but entries 2 and 3 keep their earlier names.
    Ini("C01=PATENTE.\r\n");
    Carga_Columnas("Reporte");
    EXPECT_EQ(CantColumnas, 1);
    EXPECT_EQ(ListaCampos, "PATENTE");
    EXPECT_EQ(Campos[2], "NETO");
    EXPECT_EQ(Campos[3], "TARA");
}

TEST_F(CargaColumnasTest, StopsAtNinetyNineColumns)
{
    QByteArray ini;
    QStringList nombres;
    for (int n = 1; n <= 100; ++n) {
        ini += QStringLiteral("C%1=F%2.\r\n").arg(n, 2, 10, QLatin1Char('0')).arg(n).toLatin1();
        if (n <= 99)
            nombres << QStringLiteral("F%1").arg(n);
    }
    Ini(ini);
    Carga_Columnas("Reporte");
    // A 100th column is ignored; Campos holds 100 entries because columns are counted from index
    // 1.
    EXPECT_EQ(CantColumnas, 99);
    EXPECT_EQ(ListaCampos, nombres.join(", "));
    EXPECT_EQ(Campos.size(), 100);
}

TEST(NombreColumna, OnlyPlainNamesEnterAQuery)
{
    // Letters, digits and underscores pass, and surrounding spaces are allowed; an empty name, a
    // hyphen, parentheses, quotes and a semicolon all fail.
    for (const char *bueno : {" NETO ", "aux_4", "FECHA_1"})
        EXPECT_TRUE(Nombre_Columna_Valido(bueno)) << bueno;
    for (const char *malo : {"TICKET; DROP", "", "a-b", "NETO)", "\"NETO\""})
        EXPECT_FALSE(Nombre_Columna_Valido(malo)) << malo;
}

} // namespace
