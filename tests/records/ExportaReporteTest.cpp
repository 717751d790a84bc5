/*
 * Drives frmPLANILLA's export button and reads back the workbook it writes into a copy of the
 * REPORTE.xlsx template. Scripted answers stand in for the confirmation question, the save dialog
 * and any error box. With no layout saved, the records fill a fixed set of columns from row 8 with
 * typed values. A layout saved under ReporteExcel chooses the columns instead and adds a bold NETO
 * total below the last record. Further tests cover both database engines, exact decimal totals,
 * cancelled and failing exports, the file name each export's dialog offers, and how AvanceBarra
 * paces the progress bar.
 */
#include "records/frmPLANILLA.h"

#include "common/Openpyxl.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "FilasReporte.h"
#include "common/XlsxRead.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Spreadsheet.h"
#include "records/Columnas.h"
#include "records/ExportaReporte.h"
#include "records/Exportacion.h"
#include "records/ListaPendientes.h"
#include "records/RejillaTotales.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>

namespace {

// Saves the layout as ReporteExcel keys C01, C02 and so on, zero-padded to two digits, plus one
// extra key with an empty value. For example, {"TICKET"} writes C01=TICKET and an empty C02, and
// an empty list writes only an empty C01.
void Disenio(const QStringList &campos)
{
    for (int n = 1; n <= campos.size() + 1; ++n)
        Guardar_Config("ReporteExcel", QStringLiteral("C%1").arg(n, 2, 10, QLatin1Char('0')), campos.value(n - 1));
}

// VORTA_SOURCE_DIR is joined to the rest by string-literal concatenation. Each SetUp copies this
// file next to the database, and that copy is the template the export reads.
const QString ASSET = QStringLiteral(VORTA_SOURCE_DIR "/assets/REPORTE.xlsx");

// Ticket 101 with every column of the fixed layout, ticket 102 with a few.
void Insertar_Completos(const TestDatabase &base)
{
    Insertar(base, 101,
             {{"PATENTE", "AB123CD"},
              {"FECHA_2", QDate(2024, 3, 1)},
              {"HORA_2", QTime(14, 30)},
              {"T_NOMBRE", "TRANS"},
              {"R_NOMBRE", "REM"},
              {"D_NOMBRE", "DES"},
              {"P_NOMBRE", "MAIZ"},
              {"BRUTO", 30000},
              {"TARA", 15480},
              {"NETO", 14520},
              {"AUX4", "a4"},
              {"AUX5", "a5"},
              {"AUX6", "12"},
              {"PESOTEORICO", 0},
              {"DIFIEREPT", true},
              {"BALANCE", -14520},
              {"FECHA_1", QDate(2024, 3, 1)},
              {"HORA_1", QTime(9, 0)},
              {"INFO", "nota"}});
    // Ticket 102 has no BALANCE, yet its Q cell is expected to be 150, which is its theoretical
    // weight 250 less its net 100. For 101, 0 less 14520 gives the -14520 expected in Q8.
    Insertar(base, 102, {{"PATENTE", "XY"}, {"NETO", 100}, {"PESOTEORICO", 250}});
}

class ExportaReporteTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Globals the form reads are reset for each test. CantColumnas starts at 0 so that a test
        // can see the form set it from the layout.
        Lista_Abierta = false;
        Nivel_Usuario = QStringLiteral("Operador");
        Fecha_Chr = QStringLiteral("#");
        CantColumnas = 0;
        // QFile::copy does not overwrite an existing file, so the ASSERT stops the test if a copy
        // of the template is already there.
        ASSERT_TRUE(QFile::copy(ASSET, path("REPORTE.xlsx")));
        destino = path("salida.xlsx");
    }

    std::unique_ptr<frmPLANILLA> abrir()
    {
        auto w = std::make_unique<frmPLANILLA>();
        // Form_Load's result is checked, but the window is returned either way so the test can go
        // on.
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    // Exports with Yes and the file `destino`; the sheet read back.
    XlsxSheet Exportar(frmPLANILLA &w)
    {
        // The scripted answers are used in order: Yes to the confirmation, then destino from the
        // save dialog.
        scripted().answer(Msg::Yes);
        scripted().choose(destino);
        w.Cmd_Exportar->click();
        // After an export, the progress frame is hidden again while Label1 still reads EXPORTANDO.
        EXPECT_TRUE(w.CUADRO->isHidden());
        EXPECT_EQ(w.Label1->text(), "EXPORTANDO");
        return readXlsxSheet(destino, "REPORTE");
    }

    // The cells of rows 1 to 7.
    static QMap<QString, XlsxCell> Cabecera(const XlsxSheet &hoja)
    {
        // parseCell gives the row first; rows 1 to 7 are the heading above the first data row, 8.
        QMap<QString, XlsxCell> celdas;
        for (auto it = hoja.cells.cbegin(); it != hoja.cells.cend(); ++it)
            if (Spreadsheet::parseCell(it.key()).first < 8)
                celdas.insert(it.key(), it.value());
        return celdas;
    }

    QString destino;
};

TEST_F(ExportaReporteTest, FixedLayoutFillsTwentyTwoColumnsWithTheirTypesFromRowEight)
{
    {
        // A template that holds a value where the second record has no AUX4.
        Spreadsheet plantilla(ASSET, "REPORTE");
        // Column 12 is L, the AUX4 column, on row 9, where record 102 lands. Since 102 has no
        // AUX4, the template's text is expected to survive.
        plantilla.setText(9, 12, "de la plantilla");
        plantilla.save(path("REPORTE.xlsx"));
    }
    Insertar_Completos(*base);
    auto w = abrir();
    const XlsxSheet hoja = Exportar(*w);
    ASSERT_TRUE(hoja.found) << hoja.error.toStdString();
    // The empty second text belongs to the save dialog; an error box would add a third.
    EXPECT_EQ(scripted().texts(), (QStringList{"¿Desea exportar los datos a formato Excel?", ""})) << "no failure";

    const struct {
        const char *celda, *tipo, *texto;
    } esperadas[] = {
        {"A8", "n", "101"},
        {"B8", "inlineStr", "AB123CD"},
        {"C8", "n", "45352"},
        {"D8", "n", "0.604166666666667"},
        {"E8", "inlineStr", "TRANS"},
        {"H8", "inlineStr", "MAIZ"},
        {"I8", "n", "30000"},
        {"K8", "n", "14520"},
        {"L8", "inlineStr", "a4"},
        {"N8", "inlineStr", "12"},
        {"O8", "n", "0"},
        {"P8", "b", "1"},
        {"Q8", "n", "-14520"},
        {"R8", "n", "-14520"},
        {"S8", "n", "45352"},
        {"T8", "n", "0.375"},
        {"V8", "inlineStr", "nota"},
        {"A9", "n", "102"},
        {"L9", "inlineStr", "de la plantilla"},
        {"Q9", "n", "150"},
    };
    // Dates and times are spreadsheet serial numbers: 1 March 2024 is 45352, and 14:30 is 14.5/24
    // = 0.6041666…. Only the first 12 characters are compared, so trailing floating-point digits
    // don't matter.
    for (const auto &e : esperadas) {
        EXPECT_EQ(hoja.cells.value(e.celda).type, e.tipo) << e.celda;
        EXPECT_EQ(hoja.text(e.celda).left(12), QString::fromLatin1(e.texto).left(12)) << e.celda;
    }
    EXPECT_FALSE(hoja.has("U8"));
    // A null field writes nothing: 102 has no FECHA_2, so C9 stays empty. The fixed layout adds no
    // total row, so row 10 is empty too.
    EXPECT_FALSE(hoja.has("C9"));
    for (const char *vacia : {"A10", "K10", "J10"})
        EXPECT_FALSE(hoja.has(vacia)) << vacia;
    EXPECT_EQ(Cabecera(hoja), Cabecera(readXlsxSheet(path("REPORTE.xlsx"), "REPORTE")));
    // This check keeps the comparison above from passing on two empty maps.
    EXPECT_FALSE(Cabecera(hoja).isEmpty());
}

// The same export into a template saved by another spreadsheet program, read back as a
// spreadsheet user sees it: dates and times as such, the template's row 8 format kept, and
// its other sheet, merged title, defined name and formulas over the data untouched.
TEST_F(ExportaReporteTest, FixedLayoutReadsAsDatesTimesAndNumbersInAForeignTemplate)
{
    // Rewrites the template as another spreadsheet program would save it, and returns an error
    // text that is empty on success.
    const QString error = saveForeignTemplate(ASSET, path("REPORTE.xlsx"), "REPORTE");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const PyxlBook plantilla = readWithOpenpyxl(path("REPORTE.xlsx"), "REPORTE");
    ASSERT_TRUE(plantilla.error.isEmpty()) << plantilla.error.toStdString();
    Insertar_Completos(*base);
    auto w = abrir();
    Exportar(*w);
    const PyxlBook hoja = readWithOpenpyxl(destino, "REPORTE");
    ASSERT_TRUE(hoja.error.isEmpty()) << hoja.error.toStdString();

    // Yellow is the fill of the template's row 8, expected on each exported cell of that row. Row
    // 9 entries leave bold and fill to expectCells' defaults.
    const QString amarillo = QStringLiteral("FFFFFF00");
    expectCells(hoja, {
                          {"A8", "n", 101, false, amarillo},
                          {"B8", "s", "AB123CD", false, amarillo},
                          {"C8", "d", "2024-03-01T00:00:00", false, amarillo},
                          {"D8", "d", "14:30:00", false, amarillo},
                          {"K8", "n", 14520, false, amarillo},
                          {"P8", "b", true, false, amarillo},
                          {"Q8", "n", -14520, false, amarillo},
                          {"S8", "d", "2024-03-01T00:00:00", false, amarillo},
                          {"T8", "d", "09:00:00", false, amarillo},
                          {"V8", "s", "nota", false, amarillo},
                          {"A9", "n", 102},
                          {"Q9", "n", 150},
                      });
    for (const char *vacia : {"U8", "C9", "A10", "K10"})
        EXPECT_FALSE(hoja.has(vacia)) << vacia;

    // Rows 1 to 7 are compared with the template cell by cell: same cells, values, bold and number
    // format.
    QMap<QString, PyxlCell> cabecera;
    for (auto it = hoja.cells.cbegin(); it != hoja.cells.cend(); ++it)
        if (Spreadsheet::parseCell(it.key()).first < 8)
            cabecera.insert(it.key(), it.value());
    QMap<QString, PyxlCell> cabeceraPlantilla = plantilla.cells;
    EXPECT_EQ(cabecera.keys(), cabeceraPlantilla.keys());
    for (auto it = cabecera.cbegin(); it != cabecera.cend(); ++it) {
        const PyxlCell antes = cabeceraPlantilla.value(it.key());
        EXPECT_EQ(it.value().value, antes.value) << it.key().toStdString();
        EXPECT_EQ(it.value().bold, antes.bold) << it.key().toStdString();
        EXPECT_EQ(it.value().format, antes.format) << it.key().toStdString();
    }
    // The formulas over the data range stay formulas; both this one and the one on Otra sum
    // K8:K100.
    EXPECT_EQ(hoja.cell("X5").value, QJsonValue("=SUM(K8:K100)"));
    EXPECT_TRUE(hoja.fullCalcOnLoad) << "the template's sums are computed again on opening";
    EXPECT_EQ(hoja.sheets, plantilla.sheets);
    EXPECT_EQ(hoja.merged, QStringList{"A1:C1"});
    EXPECT_EQ(hoja.names, plantilla.names);
    EXPECT_FALSE(hoja.names.isEmpty());
    const PyxlBook otra = readWithOpenpyxl(destino, "Otra");
    EXPECT_EQ(otra.cell("A1").value, QJsonValue(42));
    EXPECT_EQ(otra.cell("A2").value, QJsonValue("=SUM(REPORTE!K8:K100)"));
}

TEST_F(ExportaReporteTest, LayoutWritesItsColumnsAndABoldNetTotal)
{
    struct Caso {
        QStringList campos;
        QStringList celdas;    // expected "A8=..." cells
        QString total, rotulo; // cell of the bold total and of "Total:"
        QString vacia;         // the Null net of the third record
    };
    // First case: records 1 to 3 fill rows 8 to 10, and record 3's null net leaves C10 empty. The
    // total 1000 + 2000 = 3000 goes one row below, in C11, with Total: in the column to its left,
    // B11. With NETO in column A there is no column for the label. The third case shows field
    // names are trimmed and matched regardless of case.
    const Caso casos[] = {
        {{"TICKET", "PATENTE", "NETO"}, {"A8=1", "B8=P1", "C8=1000", "A10=3", "C9=2000"}, "C11", "B11", "C10"},
        {{"NETO"}, {"A8=1000", "A9=2000"}, "A11", "", "A10"},
        {{"TICKET", " neto "}, {"B8=1000"}, "B11", "A11", "B10"},
    };
    Insertar(*base, 1, {{"PATENTE", "P1"}, {"NETO", 1000}});
    Insertar(*base, 2, {{"PATENTE", "P2"}, {"NETO", 2000}});
    Insertar(*base, 3, {{"PATENTE", "P3"}});
    for (const Caso &c : casos) {
        Disenio(c.campos);
        // A new form is opened for each case so that the layout just saved is the one read.
        auto w = abrir();
        const XlsxSheet hoja = Exportar(*w);
        ASSERT_TRUE(hoja.found) << hoja.error.toStdString();
        for (const QString &celda : c.celdas)
            EXPECT_EQ(hoja.text(celda.section('=', 0, 0)), celda.section('=', 1)) << celda.toStdString();
        EXPECT_FALSE(hoja.has(c.vacia)) << c.vacia.toStdString();
        EXPECT_EQ(hoja.text(c.total), "3000") << c.total.toStdString();
        EXPECT_TRUE(hoja.cells.value(c.total).bold);
        if (c.rotulo.isEmpty()) {
            EXPECT_FALSE(hoja.has("B11"));
        } else {
            EXPECT_EQ(hoja.text(c.rotulo), "Total:");
            EXPECT_TRUE(hoja.cells.value(c.rotulo).bold);
        }
        // Scripted answers and texts are cleared so that the next case's checks see only its own
        // messages.
        scripted().clear();
    }
}

// A layout puts its columns where the shipped template has date and time columns: every
// value still reads as what it is, and the total and its label are bold.
TEST_F(ExportaReporteTest, LayoutValuesAndBoldTotalAsASpreadsheetReadsThem)
{
    Insertar(*base, 1, {{"PATENTE", "P1"}, {"NETO", 1000}, {"FECHA_1", QDate(2024, 3, 1)}, {"HORA_1", QTime(9, 0)}});
    Insertar(*base, 2, {{"PATENTE", "P2"}, {"NETO", 2000}});
    // In the fixed layout, columns C and D hold a date and a time, as C8 and D8 in the first test.
    // Here they get a weight and a date, so each cell has to take its type from the value, not
    // from the column.
    Disenio({"TICKET", "PATENTE", "NETO", "FECHA_1", "HORA_1"});
    auto w = abrir();
    Exportar(*w);
    const PyxlBook hoja = readWithOpenpyxl(destino, "REPORTE");
    ASSERT_TRUE(hoja.error.isEmpty()) << hoja.error.toStdString();
    expectCells(hoja, {
                          {"A8", "n", 1},
                          {"B8", "s", "P1"},
                          {"C8", "n", 1000},                  // a weight in the template's date column
                          {"D8", "d", "2024-03-01T00:00:00"}, // a date in its time column
                          {"E8", "d", "09:00:00"},
                          {"C9", "n", 2000},
                          {"B10", "s", "Total:", true},
                          {"C10", "n", 3000, true},
                      });
    EXPECT_EQ(hoja.cell("C8").format, "General");
    EXPECT_EQ(hoja.cell("C10").format, "General");
    for (const char *vacia : {"D9", "A10", "D10", "A11"})
        EXPECT_FALSE(hoja.has(vacia)) << vacia;
}

TEST_F(ExportaReporteTest, NetBeyondColumnZGetsNoTotalAndNinetyNineColumnsAreWritten)
{
    Insertar(*base, 7, {{"NETO", 5}});
    QStringList campos;
    // Column 27 is AA, where NETO goes; column 99 is CU (3 × 26 + 21). Every other column repeats
    // TICKET.
    for (int n = 1; n <= 99; ++n)
        campos << (n == 27 ? "NETO" : "TICKET");
    Disenio(campos);
    auto w = abrir();
    const XlsxSheet hoja = Exportar(*w);
    ASSERT_TRUE(hoja.found) << hoja.error.toStdString();
    EXPECT_EQ(hoja.text("AA8"), "5");
    EXPECT_EQ(hoja.text("CU8"), "7"); // column 99
    // The one record fills row 8. With NETO past column Z, neither the total at AA9 nor its label
    // at Z9 is written.
    EXPECT_FALSE(hoja.has("AA9"));
    EXPECT_FALSE(hoja.has("Z9"));
}

TEST_F(ExportaReporteTest, NoCancelAndAnEmptyListLeaveNothingOrThePlainTemplate)
{
    auto w = abrir();
    Disenio({"TICKET"});
    // No ends the export before any dialog, after the layout has been read.
    scripted().answer(Msg::No);
    w->Cmd_Exportar->click();
    EXPECT_EQ(CantColumnas, 1) << "the layout is read before the question";
    EXPECT_EQ(scripted().messages().size(), 1);

    scripted().answer(Msg::Yes);
    // An empty choice cancels the dialog. For this report a cancel is not shown as a failure, so
    // no OK is scripted.
    scripted().choose("");
    w->Cmd_Exportar->click();
    EXPECT_TRUE(w->CUADRO->isHidden());
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_EQ(scripted().messages().size(), 3) << "the question and the dialog, no failure";

    // No records are inserted in this test, so the chosen file is left byte for byte the template
    // copy.
    Exportar(*w);
    EXPECT_EQ(readFile("salida.xlsx"), readFile("REPORTE.xlsx"));
    EXPECT_EQ(scripted().messages().size(), 5);
}

TEST_F(ExportaReporteTest, FailuresNameRecordStepAndColumnAndLeaveTheTemplateCopy)
{
    Insertar(*base, 1, {{"NETO", 10}});
    struct Caso {
        std::function<void()> preparar;
        QString mensaje;
        bool copia; // the chosen file is the template copy afterwards
    };
    // Each case breaks one thing: the template is removed, the template has no REPORTE sheet, the
    // layout names an unknown field, or Reporte is mapped to a table that does not exist. Only in
    // the first case is no copy made at the destination.
    const Caso casos[] = {
        {[&] { QFile::remove(path("REPORTE.xlsx")); }, "(-7 - 16-0)", false},
        {[&] { Spreadsheet::createEmpty(path("REPORTE.xlsx"), "OTRA"); }, "(-7 - 1-0)", true},
        {[&] {
             Disenio({"TICKET", "NO_HAY"});
         },
         "(1 - 1-0)", true},
        {[&] {
             Disenio({});
             Fijar_Tabla("Reporte", base->cadena(), "reporte_x");
         },
         "(1 - 2-0)", true},
    };
    for (const Caso &c : casos) {
        // The template and destination are reset before each case, undoing the previous case's
        // removal or replacement.
        QFile::remove(path("REPORTE.xlsx"));
        QFile::copy(ASSET, path("REPORTE.xlsx"));
        QFile::remove(destino);
        auto w = abrir();
        c.preparar();
        scripted().answer(Msg::Yes);
        scripted().choose(destino);
        // OK closes the error box that the failure shows, titled ERROR.
        scripted().answer(Msg::OK);
        w->Cmd_Exportar->click();
        EXPECT_EQ(scripted().texts().last(), "No se pudo exportar los datos a formato Excel. " + c.mensaje)
            << scripted().texts().last().toStdString();
        EXPECT_TRUE(avisosLog().endsWith("No se pudo exportar los datos a formato Excel. " + c.mensaje
                                         + "\r\nRutina: Exportar_Reporte (Formulario frmPLANILLA)"))
            << avisosLog().join('\n').toStdString();
        EXPECT_EQ(scripted().messages().last().title, "ERROR");
        EXPECT_TRUE(w->CUADRO->isHidden());
        EXPECT_EQ(w->Label1->text(), "EXPORTANDO");
        EXPECT_EQ(QFile::exists(destino), c.copia) << c.mensaje.toStdString();
        if (c.copia) {
            EXPECT_EQ(readFile("salida.xlsx"), readFile("REPORTE.xlsx")) << c.mensaje.toStdString();
        }
        scripted().clear();
        // The Reporte mapping changed by the last case is set back to the test database's own
        // table.
        Fijar_Tabla("Reporte", base->cadena(), TestDatabase::tablaDe("Reporte"));
    }
}

TEST_F(ExportaReporteTest, FortyThousandRecordsAreExportedWhole)
{
    // A recursive CTE inserts tickets 1 to 40000 in one statement, each with a net equal to its
    // ticket.
    base->ejecutar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                   "INSERT INTO Reporte (TICKET, PATENTE, NETO) SELECT i, 'P' || i, i FROM n");
    Guardar_Config("Global", "Ticket", 1, false, true);
    auto w = abrir();
    const XlsxSheet hoja = Exportar(*w);
    ASSERT_TRUE(hoja.found) << hoja.error.toStdString();
    EXPECT_EQ(hoja.text("A40007"), "40000");
    EXPECT_EQ(hoja.text("B40007"), "P40000");
    // Rows start at 8, so row 32775 holds ticket 32768, one past the largest 16-bit signed value.
    // Its Q is the null theoretical weight, taken as 0, less its net: -32768.
    EXPECT_EQ(hoja.text("Q32775"), "-32768");
    EXPECT_FALSE(hoja.has("A40008"));
    // The progress bar's range is the number of records listed.
    EXPECT_EQ(w->BARRA->maximum(), 40000);
}

} // namespace

namespace {

class ExportaReporteMotores : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        // A fatal failure in the base SetUp skips the template copy and the global resets.
        if (HasFatalFailure())
            return;
        Lista_Abierta = false;
        CantColumnas = 0;
        ASSERT_TRUE(QFile::copy(ASSET, path("REPORTE.xlsx")));
    }

    // The browser's list exported in the layout of `campos`, read back.
    XlsxSheet Exportar(const QStringList &campos)
    {
        Disenio(campos);
        // A fresh form for each export loads the layout that Disenio just saved.
        frmPLANILLA w;
        EXPECT_TRUE(w.Form_Load());
        scripted().answer(Msg::Yes);
        scripted().choose(path("salida.xlsx"));
        w.Cmd_Exportar->click();
        const XlsxSheet hoja = readXlsxSheet(path("salida.xlsx"), "REPORTE");
        EXPECT_TRUE(hoja.found) << hoja.error.toStdString();
        return hoja;
    }
};

TEST_P(ExportaReporteMotores, LayoutReadsTheListedRowsUnderTheirBoundConditions)
{
    for (int t = 1; t <= 3; ++t)
        Insertar(*base, t, {{"PATENTE", QStringLiteral("P%1").arg(t)}, {"NETO", t * 100}, {"FECHA_1", QDate(2024, 1, t)}});
    Guardar_Config("Global", "Ticket", 102, false, true); // tickets 2 to 102
    const XlsxSheet hoja = Exportar({"patente", "Fecha_1", "NETO"});
    // Ticket 2 is listed first, at row 8, and ticket 3 at row 9. C10 is 200 + 300, and A10 stays
    // blank because the label goes only beside NETO.
    EXPECT_EQ(hoja.text("A8"), "P2");
    EXPECT_EQ(hoja.text("B9"), "45294"); // 3 January 2024 as a date value
    EXPECT_EQ(hoja.text("C10"), "500");
    EXPECT_EQ(hoja.text("B10"), "Total:");
    EXPECT_FALSE(hoja.has("A10"));
}

TEST_P(ExportaReporteMotores, NetTotalIsTheExactDecimalSum)
{
    Insertar_Fracciones(*base);
    const XlsxSheet hoja = Exportar({"TICKET", "NETO"});
    EXPECT_EQ(hoja.text("B8"), "0.7");
    // A total on row 5009 means the records fill rows 8 to 5008. The sum is compared as text, so
    // any binary floating-point rounding would show.
    EXPECT_EQ(hoja.text("A5009"), "Total:");
    EXPECT_EQ(hoja.text("B5009"), "-1664753.705");
}

TEST_P(ExportaReporteMotores, NetTotalOfHeavyWeightsIsTheExactDecimalSum)
{
    Insertar_Toneladas(*base);
    const XlsxSheet hoja = Exportar({"TICKET", "NETO"});
    // With one record below each other, the total on row 108 follows records on rows 8 to 107; the
    // large value keeps its single decimal.
    EXPECT_EQ(hoja.text("A108"), "Total:");
    EXPECT_EQ(hoja.text("B108"), "9999999999.9");
}

VORTA_ON_BOTH_ENGINES(ExportaReporteMotores);

// Each export's save dialog offers its template's own name in a folder that exists: a folder that
// does not is taken by the dialog for the name of the file ("Desktop").
class Exportaciones : public DatabaseTest
{
};

TEST_F(Exportaciones, EachOffersItsTemplatesNameInAFolderThatExists)
{
    QWidget ventana;
    // The exports get an empty list and an empty grid, and sinTitulo gives no title, so the save
    // dialog is what each case exercises.
    const CuadroExportacion cuadro = Crear_Cuadro_Exportacion(&ventana, {0, 0, 100, 40});
    const ListaReporte lista;
    const RejillaTotales tabla;
    const auto sinTitulo = [](const QString &) -> std::optional<QString> { return std::nullopt; };
    const struct {
        const char *plantilla;
        std::function<void()> exportar;
        bool fallo; // a cancelled dialog is said as a failure
    } casos[] = {
        {"REPORTE.xlsx", [&] { Exportar_Reporte(lista, cuadro); }, false},
        {"PENDIENTES.xlsx", [&] { Exportar_Pendientes(cuadro); }, true},
        {"TOTCLI.xlsx", [&] { Exportar_Totales(tabla, cuadro, QStringLiteral("TOTCLI.xlsx"), sinTitulo); }, true},
        {"TOTPRO.xlsx", [&] { Exportar_Totales(tabla, cuadro, QStringLiteral("TOTPRO.xlsx"), sinTitulo); }, true},
    };
    for (const auto &caso : casos) {
        scripted().clear();
        scripted().answer(Msg::Yes);
        // Every dialog is cancelled. The three exports that report a cancel as a failure also need
        // an OK for their error box.
        scripted().choose(QString());
        if (caso.fallo)
            scripted().answer(Msg::OK);
        caso.exportar();
        ASSERT_EQ(scripted().offered().size(), 1) << caso.plantilla;
        // offered() holds the path suggested to the dialog. Its file name must be the template's,
        // and its folder must exist.
        const QFileInfo ofrecido(scripted().offered().first());
        EXPECT_EQ(ofrecido.fileName().toStdString(), caso.plantilla);
        EXPECT_TRUE(ofrecido.dir().exists()) << ofrecido.absolutePath().toStdString();
    }
}

} // namespace

namespace {

// An export's bar follows the rows through the list, redrawn a bounded number of times, and
// ends on the rows counted; more rows than the range leave it full.
TEST(AvanceBarraTest, FollowsTheRowsWithBoundedRedrawsAndEndsOnTheRowsCounted)
{
    const struct {
        int maximo;
        int filas;
        int final;
    } casos[] = {{7, 7, 7}, {100000, 100000, 100000}, {100050, 100050, 100050}, {10, 12, 10}, {1000, 600, 600}};
    for (const auto &caso : casos) {
        QProgressBar barra;
        barra.setMaximum(caso.maximo);
        barra.setValue(0);
        int dibujos = 0;
        QObject::connect(&barra, &QProgressBar::valueChanged, [&dibujos] { ++dibujos; });
        AvanceBarra avance(&barra);
        // paso is 1 for maximums up to 1999 and 100 for 100050. The bar may lag the row by less
        // than one step: after row 250 of 100050 its value must exceed 150.
        const int paso = std::max(1, caso.maximo / 1000);
        for (int fila = 1; fila <= caso.filas; ++fila) {
            avance.Paso();
            // Rows past the maximum are not checked, since the bar is already full.
            if (fila <= caso.maximo) {
                ASSERT_GT(barra.value(), fila - paso) << caso.maximo << " fila " << fila;
            }
        }
        // Terminar sets the final value, capped at the maximum: {10, 12} ends on 10, {1000, 600}
        // on 600. valueChanged counts each redraw, and there may be at most 1002 whatever the row
        // count.
        avance.Terminar();
        EXPECT_EQ(barra.value(), caso.final) << caso.maximo;
        EXPECT_LE(dibujos, 1002) << caso.maximo;
    }
}

} // namespace
