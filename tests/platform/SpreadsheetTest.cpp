/*
 * Checks Spreadsheet, which opens an xlsx workbook as a template on a named sheet, takes cell
 * values, bold and formats, and saves a new workbook. Results are read back in two ways.
 * readXlsxSheet gives raw cells, number-format ids, style counts and the dimension;
 * readWithOpenpyxl gives typed values and the format each cell shows. putEntries rewrites parts of
 * a template inside its zip, adding shared texts, a calculation chain, styles, columns or a second
 * sheet that the empty template from createEmpty lacks. Most tests build their template with
 * makeTemplate, which leaves row 7 as the last row holding anything. Cells set in rows 8 and below
 * are therefore always new rows.
 */
#include "common/Openpyxl.h"
#include "common/ProgramFolder.h"
#include "common/XlsxRead.h"
#include "platform/RuntimeError.h"
#include "platform/Spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <zip.h>

namespace {

// The spreadsheetml main namespace, put on the root element of each part that the tests write by
// hand.
const QByteArray mainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// Replaces or adds entries of a zip file.
void putEntries(const QString &file, const QList<std::pair<const char *, QByteArray>> &entries)
{
    int error = 0;
    // Flags 0 open an existing archive; a failure code goes to error.
    zip_t *zip = zip_open(QFile::encodeName(file).constData(), 0, &error);
    // A failed ASSERT inside a void helper returns only from putEntries, and the calling test goes
    // on.
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, data] : entries) {
        // Read at zip_close, while `entries` still holds the bytes: libzip neither copies nor frees them.
        zip_source_t *source = zip_source_buffer(zip, data.constData(), data.size(), 0);
        // ZIP_FL_OVERWRITE replaces an entry of the same name; without one, the entry is added.
        ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written here, which is the moment each source buffer is read.
    ASSERT_EQ(zip_close(zip), 0);
}

class SpreadsheetTest : public ProgramFolderTest
{
protected:
    // A template: title in A4, bold headings in row 7, a styled cell C5 next to A5.
    QString makeTemplate(const QString &sheet = QStringLiteral("REPORTE"))
    {
        // The template goes to plantilla.xlsx, the file name that other tests check for in the
        // folder listing.
        const QString file = path("plantilla.xlsx");
        Spreadsheet::createEmpty(file, sheet, {8, 20});
        Spreadsheet book(file, sheet);
        book.setText(4, 1, QStringLiteral("Título"));
        book.setText(5, 1, QStringLiteral("izquierda"));
        // 2020-01-02 is stored as serial 43832, which later tests read back from C5.
        book.setDate(5, 3, QDate(2020, 1, 2));
        book.setRangeValue(QStringLiteral("A7:C7"), QStringLiteral("Columna"));
        // A7:C7 become bold headings, which sets the template's used columns to A to C.
        book.setRangeBold(QStringLiteral("A7:C7"));
        book.save(file);
        return file;
    }

    XlsxSheet saveAndRead(Spreadsheet &book, const QString &sheet = QStringLiteral("REPORTE"))
    {
        // Every read goes through salida.xlsx, so each save replaces the last one.
        book.save(path("salida.xlsx"));
        XlsxSheet read = readXlsxSheet(path("salida.xlsx"), sheet);
        // EXPECT rather than ASSERT, so the sheet is returned even when it was not found.
        EXPECT_TRUE(read.found) << read.error.toStdString();
        return read;
    }
};

TEST_F(SpreadsheetTest, EachKindOfValueIsStoredWithItsType)
{
    // The sheet name is given in lower case while the template names it REPORTE.
    Spreadsheet book(makeTemplate(), QStringLiteral("reporte"));
    // Leading blanks, XML special characters, a control character and ñ. The expected A8 keeps
    // everything except the \x01.
    book.setText(8, 1, QStringLiteral("  AB <&> \"c\" \x01ñ"));
    book.setNumber(8, 2, -1234.5);
    book.setBoolean(8, 3, true);
    // The serial counts days from 1899-12-30, so 2024-03-15 is 45366, shown with number format 14.
    book.setDate(8, 4, QDate(2024, 3, 15));
    // 18:00 is 18/24 of a day, 0.75.
    book.setTime(8, 5, QTime(18, 0));
    // From 1899-12-30 to 1900-01-01 is 2 days, and then 59 days to March 1, giving 61. The 06:00
    // adds 0.25, for 61.25 with format 22.
    book.setDateTime(8, 6, QDateTime(QDate(1900, 3, 1), QTime(6, 0)));
    // The formula is stored without its '=' and with an empty value, as G8 shows.
    book.setFormula(8, 7, QStringLiteral("=B8*2"));
    // 1810 is expected as text in the locale's short date form, not as a serial.
    book.setDate(8, 8, QDate(1810, 5, 25));
    // A value beyond 32 bits stays a plain number: "5000000000".
    book.setValue(9, 1, QVariant(qlonglong(5000000000)));
    // A QString holding digits stays text.
    book.setValue(9, 2, QVariant(QStringLiteral("1234")));
    book.setValue(9, 3, QVariant(QMetaType(QMetaType::Double))); // null: nothing
    book.setValue(9, 4, QVariant(false));
    book.setText(9, 5, QStringLiteral("línea 1\r\nlínea 2\tfin"));
    book.setFormula(9, 6, QStringLiteral("=IF(B8<0,\"<0\",\"&\")"));
    const XlsxSheet sheet = saveAndRead(book);

    struct Case {
        const char *cell;
        XlsxCell expected;
    };
    const Case cases[] = {
        {"A8", {"inlineStr", QStringLiteral("  AB <&> \"c\" ñ"), {}, false, 0}},
        {"B8", {"n", "-1234.5", {}, false, 0}},
        {"C8", {"b", "1", {}, false, 0}},
        {"D8", {"n", "45366", {}, false, 14}},
        {"E8", {"n", "0.75", {}, false, 21}},
        {"F8", {"n", "61.25", {}, false, 22}},
        {"G8", {"n", "", "B8*2", false, 0}},
        {"H8", {"inlineStr", QLocale().toString(QDate(1810, 5, 25), QLocale::ShortFormat), {}, false, 0}},
        {"A9", {"n", "5000000000", {}, false, 0}},
        {"B9", {"inlineStr", "1234", {}, false, 0}},
        {"D9", {"b", "0", {}, false, 0}},
        {"E9", {"inlineStr", QStringLiteral("línea 1\r\nlínea 2\tfin"), {}, false, 0}},
        {"F9", {"n", "", "IF(B8<0,\"<0\",\"&\")", false, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sheet.cells.value(c.cell), c.expected) << c.cell;
    EXPECT_FALSE(sheet.has("C9"));
    // True here, where formulas were written; the next test, which writes none, expects false.
    EXPECT_TRUE(sheet.fullCalcOnLoad);
    // The end column H and end row 9 come from the cells set here.
    EXPECT_EQ(sheet.dimension, "A1:H9"); // the empty template named A1
}

TEST_F(SpreadsheetTest, TemplateCellsStayAndMergeWithTheNewOnesInOrder)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("REPORTE"));
    book.setNumber(5, 4, 4);     // after the template's cells of row 5
    book.setText(5, 2, "medio"); // between them
    book.setBold(5, 1);          // bold only: the text stays
    book.setNumber(7, 2, 99);    // over a bold heading: its style stays
    book.setNumber(2, 2, 1);     // a row before the template's rows
    book.setNumber(1000, 1, 7);  // a row after them
    const XlsxSheet sheet = saveAndRead(book);

    EXPECT_EQ(sheet.text("A4"), QStringLiteral("Título"));
    // A5 keeps its text and gains bold.
    EXPECT_EQ(sheet.cells.value("A5"), (XlsxCell{"inlineStr", "izquierda", {}, true, 0}));
    EXPECT_EQ(sheet.text("B5"), "medio");
    // C5 keeps the template's date serial and its format 14.
    EXPECT_EQ(sheet.cells.value("C5"), (XlsxCell{"n", "43832", {}, false, 14}));
    EXPECT_EQ(sheet.text("D5"), "4");
    EXPECT_EQ(sheet.cells.value("B7"), (XlsxCell{"n", "99", {}, true, 0}));
    EXPECT_EQ(sheet.cells.value("C7"), (XlsxCell{"inlineStr", "Columna", {}, true, 0}));
    EXPECT_EQ(sheet.text("B2"), "1");
    EXPECT_EQ(sheet.text("A1000"), "7");
    // Six template cells (A4, A5, C5, A7, B7, C7) plus B5, D5, B2 and A1000; A5 and B7 changed in
    // place.
    EXPECT_EQ(sheet.cells.size(), 10);
    EXPECT_FALSE(sheet.fullCalcOnLoad);
}

TEST_F(SpreadsheetTest, RangesAndLaterSettingsWin)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("REPORTE"));
    // The corners are given reversed; all four cells of A8:B9 get 5.
    book.setRangeValue(QStringLiteral("B9:A8"), 5);
    // A later setting replaces the range's value in B9.
    book.setText(9, 2, "otro");
    // Bold set before any value stays once the value comes.
    book.setRangeBold(QStringLiteral("B11"));
    book.setRangeValue(QStringLiteral("B11"), 3000);
    book.setBold(8, 1);
    // Setting bold to false undoes the earlier bold on A8.
    book.setBold(8, 1, false);
    const XlsxSheet sheet = saveAndRead(book);
    EXPECT_EQ(sheet.text("A8"), "5");
    EXPECT_FALSE(sheet.cells.value("A8").bold);
    EXPECT_EQ(sheet.text("B8"), "5");
    EXPECT_EQ(sheet.text("A9"), "5");
    EXPECT_EQ(sheet.text("B9"), "otro");
    EXPECT_EQ(sheet.cells.value("B11"), (XlsxCell{"n", "3000", {}, true, 0}));
    EXPECT_EQ(book.value(9, 2), QVariant("otro"));
    // value returns numbers as double, so 5 comes back as 5.0.
    EXPECT_EQ(book.value(8, 1), QVariant(5.0));
    EXPECT_EQ(book.value(4, 1), QVariant(QStringLiteral("Título"))); // the template's
    // A template date reads as its serial, 43832.0.
    EXPECT_EQ(book.value(5, 3), QVariant(43832.0));
    // An empty cell and a row beyond everything both give an invalid QVariant.
    EXPECT_FALSE(book.value(5, 2).isValid());
    EXPECT_FALSE(book.value(60, 1).isValid());
}

TEST_F(SpreadsheetTest, LargeFillSpillsAndStillLetsLaterCellsWin)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("REPORTE"));
    const int rows = 60000; // more cells than the buffer holds
    // Column A of rows 8 to 60007 gets its row number.
    for (int r = 8; r < 8 + rows; ++r)
        book.setNumber(r, 1, r);
    book.setText(8, 1, QStringLiteral("primero")); // a row long spilled
    // Bold set on a spilled cell keeps its value 9.
    book.setBold(9, 1);
    EXPECT_EQ(book.value(8, 1), QVariant("primero"));
    EXPECT_EQ(book.value(30000, 1), QVariant(30000.0));
    EXPECT_EQ(book.value(9, 1), QVariant(9.0));
    const XlsxSheet sheet = saveAndRead(book);
    // The six template cells plus one cell per filled row; A8 and A9 changed in place.
    EXPECT_EQ(sheet.cells.size(), rows + 6);
    EXPECT_EQ(sheet.text("A8"), "primero");
    EXPECT_EQ(sheet.cells.value("A9"), (XlsxCell{"n", "9", {}, true, 0}));
    EXPECT_EQ(sheet.text(QStringLiteral("A%1").arg(7 + rows)), QString::number(7 + rows));
    // Column C comes from the template's headings, and the last row is 60007.
    EXPECT_EQ(sheet.dimension, QStringLiteral("A1:C%1").arg(7 + rows));
}

// Rows written straight into the packed sheet give the workbook the same rows kept until the
// save give: cells, formats (copies made for the template's rows and for the rows written),
// dimension; over more packed bytes than one buffer holds, with a last row set twice.
TEST_F(SpreadsheetTest, RowsWrittenStraightIntoTheSheetReadBackAsRowsKeptUntilTheSave)
{
    const QString plantilla = makeTemplate();
    const int rows = 5000;
    // The same settings run either kept until the save or streamed, so the two results can be
    // compared.
    auto fill = [&](bool straight) {
        Spreadsheet book(plantilla, QStringLiteral("REPORTE"));
        book.setBold(5, 1);
        book.setTime(6, 2, QTime(8, 30));
        if (straight) {
            // Allowed at 8 because the template ends at row 7 and only rows 5 and 6 were set.
            EXPECT_TRUE(book.streamRowsFrom(8));
        }
        for (int r = 8; r < 8 + rows; ++r) {
            book.setNumber(r, 1, r + 0.1);
            book.setText(r, 2, QStringLiteral("fila <%1> & ñ").arg(r));
            if (r % 3 == 0)
                book.setDate(r, 4, QDate(2024, 1, 1).addDays(r % 365));
        }
        // Row 5008 is the last row. It takes column 5 before column 4 and then bold, and it is
        // read back, while it is still the row being filled.
        const int total = 8 + rows;
        book.setNumber(total, 5, 0.3);
        book.setText(total, 4, QStringLiteral("Total:"));
        book.setBold(total, 5);
        EXPECT_EQ(book.value(total, 5), QVariant(0.3));
        book.save(path(straight ? "directo.xlsx" : "guardado.xlsx"));
        return readXlsxSheet(path(straight ? "directo.xlsx" : "guardado.xlsx"), QStringLiteral("REPORTE"));
    };
    const XlsxSheet kept = fill(false);
    const XlsxSheet straight = fill(true);
    ASSERT_TRUE(straight.found) << straight.error.toStdString();
    EXPECT_EQ(straight.cells.size(), kept.cells.size());
    EXPECT_TRUE(straight.cells == kept.cells);
    EXPECT_EQ(straight.dimension, kept.dimension);
    // Bold and dated cells must make the same number of format copies whichever way the rows were
    // written.
    EXPECT_EQ(straight.cellFormatCount, kept.cellFormatCount);
    EXPECT_EQ(straight.fontCount, kept.fontCount);
    EXPECT_EQ(straight.cells.value("A5").bold, true);
    EXPECT_EQ(straight.text(QStringLiteral("B%1").arg(7 + rows)), QStringLiteral("fila <%1> & ñ").arg(7 + rows));
}

// Rows are written straight only below the template's rows and the cells set, and once
// written they can be neither changed nor read.
TEST_F(SpreadsheetTest, RowsAreWrittenStraightOnlyBelowWhatIsSetAndOnlyOnce)
{
    const QString plantilla = makeTemplate();
    {
        Spreadsheet book(plantilla, QStringLiteral("REPORTE"));
        // A start at the template's last row is refused.
        EXPECT_FALSE(book.streamRowsFrom(7)); // the template's last row
        book.setNumber(9, 1, 1);
        // A start at a row already set is refused; the next row below is allowed.
        EXPECT_FALSE(book.streamRowsFrom(9));
        EXPECT_TRUE(book.streamRowsFrom(10));
        // Once streaming has started, another start is refused.
        EXPECT_FALSE(book.streamRowsFrom(20));
        book.setNumber(10, 1, 1);
        book.setNumber(11, 1, 2);
        // Row 10 is closed as soon as row 11 starts, so setting it or reading it throws, as does
        // any row above it. The open row 11 can still be read.
        EXPECT_THROW(book.setNumber(10, 2, 3), RuntimeError);
        EXPECT_THROW(book.value(10, 1), RuntimeError);
        EXPECT_THROW(book.setNumber(8, 1, 3), RuntimeError);
        EXPECT_EQ(book.value(11, 1), QVariant(2.0));
        const XlsxSheet sheet = saveAndRead(book);
        EXPECT_EQ(sheet.text("A9"), "1");
        EXPECT_EQ(sheet.text("A10"), "1");
        EXPECT_EQ(sheet.text("A11"), "2");
        EXPECT_FALSE(sheet.has("B10"));
        // B10 was refused, so the end column stays C from the template.
        EXPECT_EQ(sheet.dimension, "A1:C11");
        // A second save holds the same rows; nothing is set once they are packed.
        EXPECT_THROW(book.setNumber(12, 1, 3), RuntimeError);
        book.save(path("otra.xlsx"));
        const XlsxSheet again = readXlsxSheet(path("otra.xlsx"), QStringLiteral("REPORTE"));
        ASSERT_TRUE(again.found) << again.error.toStdString();
        EXPECT_TRUE(again.cells == sheet.cells);
    }
}

TEST_F(SpreadsheetTest, OpeningFailsWithoutTemplateWorkbookOrSheet)
{
    // The cases are a missing file, a file that is not a zip workbook, and a workbook without the
    // named sheet.
    writeFile("texto.xlsx", "no es un libro");
    const QString good = makeTemplate();
    for (const auto &[file, sheet] :
         {std::pair{path("falta.xlsx"), QStringLiteral("REPORTE")}, std::pair{path("texto.xlsx"), QStringLiteral("REPORTE")},
          std::pair{good, QStringLiteral("Hoja1")}})
        EXPECT_THROW(Spreadsheet(file, sheet), RuntimeError) << file.toStdString() << " " << sheet.toStdString();
}

TEST_F(SpreadsheetTest, FailedSaveLeavesTheTargetAndNoTemporaryFiles)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("REPORTE"));
    book.setNumber(8, 1, 1);
    ASSERT_TRUE(QDir(folder.path()).mkdir("carpeta"));
    writeFile("carpeta/x", "x");
    // The target is a folder holding a file; the save throws and the folder's content stays.
    EXPECT_THROW(book.save(path("carpeta")), RuntimeError); // a folder cannot be replaced by a file
    EXPECT_THROW(book.save(path("no/existe.xlsx")), RuntimeError);
    EXPECT_EQ(readFile("carpeta/x"), "x");
    // Hidden files are listed as well, so a temporary file left by either failed save would show
    // here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"plantilla.xlsx"}));

    writeFile("salida.xlsx", "anterior");
    // An existing file that is not a workbook is replaced by the save.
    book.save(path("salida.xlsx")); // an existing target is replaced
    EXPECT_EQ(readXlsxSheet(path("salida.xlsx"), "REPORTE").text("A8"), "1");
}

// A template saved by a spreadsheet program keeps its texts in a shared table and lists its
// formulas in a calculation chain; once cells change, the chain goes so that the program
// rebuilds it.
TEST_F(SpreadsheetTest, TemplateWithSharedTextsAndCalculationChain)
{
    const QString file = makeTemplate();
    // The common prefix of the relationship types written below.
    const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Shared text 1 is made of two runs plus a phonetic run; B4 holds the formula 1+1 with cached
    // value 2 and is named in the chain.
    putEntries(
        file,
        {
            {"xl/calcChain.xml", "<calcChain " + mainNs + "><c r=\"B4\" i=\"1\"/></calcChain>"},
            {"xl/sharedStrings.xml", "<sst " + mainNs
                                         + " count=\"2\"><si><t>cero</t></si>"
                                           "<si><r><t>Totales </t></r><r><t>x</t></r><rPh><t>no</t></rPh></si></sst>"},
            // Prefixed names that markup-compatibility attributes refer to must come through as they are.
            {"xl/worksheets/sheet1.xml",
             "<worksheet " + mainNs
                 + " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                   "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\">"
                   "<sheetData><row r=\"4\" spans=\"1:2\" x14ac:dyDescent=\"0.25\"><c r=\"A4\" t=\"s\"><v>1</v></c>"
                   "<c r=\"B4\"><f>1+1</f><v>2</v></c></row></sheetData></worksheet>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\""
                 + type
                 + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                   "<Relationship Id=\"rId2\" Type=\""
                 + type
                 + "styles\" Target=\"styles.xml\"/>"
                   "<Relationship Id=\"rId3\" Type=\""
                 + type
                 + "calcChain\" Target=\"calcChain.xml\"/>"
                   "<Relationship Id=\"rId4\" Type=\""
                 + type
                 + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
                   "</Relationships>"},
        });
    Spreadsheet book(file, QStringLiteral("REPORTE"));
    // A4 reads shared text 1: the runs joined as "Totales x", with the phonetic text left out.
    EXPECT_EQ(book.value(4, 1), QVariant(QStringLiteral("Totales x")));
    // The formula cell reads as its cached value.
    EXPECT_EQ(book.value(4, 2), QVariant(2.0));
    book.setText(4, 1, book.value(4, 1).toString() + QStringLiteral("  Entre"));
    book.setNumber(4, 2, 5); // the formula the chain names is gone
    const XlsxSheet sheet = saveAndRead(book);
    EXPECT_EQ(sheet.text("A4"), "Totales x  Entre");
    EXPECT_EQ(sheet.cells.value("B4"), (XlsxCell{"n", "5", {}, false, 0}));
    const QStringList entries = zipEntries(path("salida.xlsx"));
    // The chain is dropped while the shared texts stay.
    EXPECT_FALSE(entries.contains("xl/calcChain.xml"));
    EXPECT_TRUE(entries.contains("xl/sharedStrings.xml"));
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path("salida.xlsx")).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    zip_file_t *entry = zip_fopen(zip, "xl/worksheets/sheet1.xml", 0);
    ASSERT_NE(entry, nullptr);
    // Up to 64 KiB of the sheet entry is read; the buffer is cut to the byte count zip_fread
    // returns.
    QByteArray xml(1 << 16, '\0');
    xml.truncate(zip_fread(entry, xml.data(), xml.size()));
    zip_fclose(entry);
    zip_discard(zip);
    EXPECT_TRUE(xml.contains("mc:Ignorable=\"x14ac\"")) << xml.constData();
    // The row loses its spans but keeps the prefixed attribute and its namespace.
    EXPECT_TRUE(xml.contains("<row r=\"4\" x14ac:dyDescent=\"0.25\">")) << xml.constData();
}

TEST_F(SpreadsheetTest, CellReferences)
{
    // Each case is a reference, its row and its column. XFD1048576 is the last cell of a sheet,
    // and "$b$11" shows that anchors and lower case are accepted.
    const std::tuple<const char *, int, int> cases[] = {
        {"A1", 1, 1}, {"Z9", 9, 26}, {"AA10", 10, 27}, {"AZ1", 1, 52}, {"XFD1048576", 1048576, 16384}, {"$b$11", 11, 2}};
    for (const auto &[text, row, column] : cases) {
        EXPECT_EQ(Spreadsheet::parseCell(text), std::pair(row, column)) << text;
        // columnName reverses the column part. For example, "$b$11" loses its '$' and digits and
        // becomes "B", which is column 2.
        EXPECT_EQ(Spreadsheet::columnName(column), QString(text).remove('$').toUpper().remove(QRegularExpression("[0-9]")));
    }
    // These cover empty text, no row, no column, row 0, a column past XFD, a range, and a row
    // before its column.
    for (const char *bad : {"", "A", "11", "A0", "XFE1", "A1:B2", "1A"})
        EXPECT_THROW(Spreadsheet::parseCell(bad), RuntimeError) << bad;
}

} // namespace

namespace {

// The templates an installation ships: sheet "REPORTE", a title in A4, headings in row 7,
// nothing from row 8 on, and a copy that the program can fill.
TEST_F(SpreadsheetTest, ShippedTemplatesHoldTheirSheetTitleAndHeadings)
{
    // Each entry names a template file, the title expected in A4 and its number of columns.
    const std::tuple<const char *, const char *, int> templates[] = {
        {"TOTPRO.xlsx", "Totales por Productos", 5},
        {"TOTCLI.xlsx", "Totales por Cliente", 5},
        {"PENDIENTES.xlsx", "Listado de pendientes", 9},
        {"REPORTE.xlsx", "Reporte de pesadas", 22},
    };
    for (const auto &[name, title, columns] : templates) {
        // VORTA_SOURCE_DIR points to the source tree, so the shipped files are read where they
        // sit.
        const QString file = QStringLiteral(VORTA_SOURCE_DIR "/assets/") + name;
        const XlsxSheet sheet = readXlsxSheet(file, "REPORTE");
        ASSERT_TRUE(sheet.found) << name << ": " << sheet.error.toStdString();
        EXPECT_EQ(sheet.text("A4"), QString::fromUtf8(title)) << name;
        int headings = 0;
        for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it) {
            const int row = Spreadsheet::parseCell(it.key()).first;
            // Every template cell must be above row 8, so the exports start on an empty row.
            EXPECT_LT(row, 8) << name << " " << it.key().toStdString();
            headings += row == 7 && it.value().bold;
        }
        EXPECT_GE(headings, columns - 1) << name; // the report's column U has no heading
        Spreadsheet book(file, "REPORTE");
        // Writing into the last column checks that columnName and the template agree on its width.
        book.setNumber(8, columns, 1);
        book.save(path("copia.xlsx"));
        EXPECT_EQ(readXlsxSheet(path("copia.xlsx"), "REPORTE").text(Spreadsheet::columnName(columns) + "8"), "1") << name;
    }

    // The exports write plain date values: the templates' columns make them show as dates and times.
    const std::tuple<const char *, QStringList, QStringList> dated[] = {
        {"REPORTE.xlsx", {"C", "S"}, {"D", "T"}},
        {"PENDIENTES.xlsx", {"C"}, {"D"}},
    };
    for (const auto &[name, dates, times] : dated) {
        Spreadsheet book(QStringLiteral(VORTA_SOURCE_DIR "/assets/") + name, "REPORTE");
        for (const QString &column : dates)
            book.setRangeValue(column + "8", QDate(2024, 3, 1));
        for (const QString &column : times)
            book.setRangeValue(column + "8", QTime(9, 30));
        // 45352 is the serial of 2024-03-01. A date format on column A would show it as a date, so
        // A8 must stay General.
        book.setNumber(8, 1, 45352);
        book.save(path("copia.xlsx"));
        const PyxlBook read = readWithOpenpyxl(path("copia.xlsx"), "REPORTE");
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        for (const QString &column : dates)
            EXPECT_EQ(read.cell(column + "8").value, QJsonValue("2024-03-01T00:00:00")) << name << column.toStdString();
        for (const QString &column : times)
            EXPECT_EQ(read.cell(column + "8").value, QJsonValue("09:30:00")) << name << column.toStdString();
        EXPECT_EQ(read.cell("A8").format, "General") << name << ": a ticket is no date";
    }
}

} // namespace

namespace {

// A template as a spreadsheet program saves one: formats on a cell, a row and columns, a
// merged title, a defined name and a second sheet.
void writeStyledTemplate(const QString &file)
{
    // The empty workbook from createEmpty is then rewritten with styles, both sheets, the
    // workbook, its relations and the content types.
    Spreadsheet::createEmpty(file, QStringLiteral("REPORTE"));
    const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Cell format 1 is italic red on yellow and centered, 2 shows dd/mm/yyyy, 3 shows hh:mm, 4 is
    // a yellow fill and 5 uses number format 4. Column C takes 2 and column D takes 3. Row 9 takes
    // 4 with customFormat, and row 10 takes 5 without it.
    putEntries(
        file,
        {
            {"xl/styles.xml",
             "<styleSheet " + mainNs
                 + ">"
                   "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
                   "<numFmt numFmtId=\"165\" formatCode=\"hh:mm\"/></numFmts>"
                   "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
                   "<font><i/><sz val=\"10\"/><color rgb=\"FFFF0000\"/><name val=\"Arial\"/></font></fonts>"
                   "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
                   "patternType=\"gray125\"/></fill>"
                   "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/></patternFill></fill></fills>"
                   "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                   "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                   "<cellXfs count=\"6\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                   "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\">"
                   "<alignment horizontal=\"center\"/></xf>"
                   "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                   "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                   "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\"/>"
                   "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                   "applyNumberFormat=\"1\"/></cellXfs>"
                   "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
                   "builtinId=\"0\"/></cellStyles></styleSheet>"},
            {"xl/worksheets/sheet1.xml",
             "<worksheet " + mainNs
                 + "><dimension ref=\"A1:D10\"/>"
                   "<cols><col min=\"3\" max=\"3\" width=\"11\" style=\"2\" customWidth=\"1\"/>"
                   "<col min=\"4\" max=\"4\" width=\"9\" style=\"3\" customWidth=\"1\"/></cols>"
                   "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Título</t></is></c></row>"
                   "<row r=\"8\"><c r=\"B8\" s=\"1\" t=\"inlineStr\"><is><t>pre</t></is></c></row>"
                   "<row r=\"9\" s=\"4\" customFormat=\"1\"/>"
                   "<row r=\"10\" s=\"5\"><c r=\"A10\"><v>1</v></c></row></sheetData>"
                   "<mergeCells count=\"1\"><mergeCell ref=\"A1:C1\"/></mergeCells></worksheet>"},
            {"xl/worksheets/sheet2.xml",
             "<worksheet " + mainNs + "><sheetData><row r=\"1\"><c r=\"A1\"><v>42</v></c></row></sheetData></worksheet>"},
            {"xl/workbook.xml",
             "<workbook " + mainNs
                 + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                   "<sheets><sheet name=\"REPORTE\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Otra\" sheetId=\"2\" "
                   "r:id=\"rId3\"/></sheets>"
                   "<definedNames><definedName name=\"Datos\">REPORTE!$A$8:$D$10</definedName></definedNames></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\""
                 + type
                 + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                   "<Relationship Id=\"rId2\" Type=\""
                 + type
                 + "styles\" Target=\"styles.xml\"/>"
                   "<Relationship Id=\"rId3\" Type=\""
                 + type
                 + "worksheet\" Target=\"worksheets/sheet2.xml\"/>"
                   "</Relationships>"},
            {"[Content_Types].xml",
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
             "<Override PartName=\"/xl/worksheets/sheet2.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
             "<Override PartName=\"/xl/styles.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
             "</Types>"},
        });
}

// A written cell shows as the template shows its place (its cell, else its row, else its
// column); bold and dates add copies of that format, one for each format and need.
TEST_F(SpreadsheetTest, WrittenCellsTakeTheFormatOfTheirPlaceAndBoldIsACopyOfIt)
{
    const QString file = path("plantilla.xlsx");
    writeStyledTemplate(file);
    // Format counts before the fill: 2 fonts and 6 cell formats, which the last checks compare
    // against.
    Spreadsheet book(file, QStringLiteral("REPORTE"));
    // B8 already has format 1 in the template, so its yellow fill stays when the cell is made
    // bold.
    book.setText(8, 2, QStringLiteral("nuevo"));
    book.setBold(8, 2);
    book.setDate(8, 3, QDate(2024, 3, 1));
    book.setTime(8, 4, QTime(14, 30));
    book.setNumber(9, 1, 5);
    // Row 9's custom format wins over column C's date format, so the date takes a copy of the
    // yellow fill made to show dates.
    book.setDate(9, 3, QDate(2024, 3, 2));
    // Row 10's format has no customFormat, so neither A10 nor B10 takes it.
    book.setNumber(10, 1, 7);
    book.setNumber(10, 2, 8);
    book.setDate(10, 3, QDate(2024, 3, 3));
    book.setNumber(11, 3, 1000);            // a weight where the template shows dates
    book.setDate(11, 4, QDate(2024, 3, 7)); // a date where it shows times
    book.setText(12, 1, QStringLiteral("Total:"));
    book.setNumber(12, 2, 3000);
    // Bold comes before the values, and B13 gets bold without ever getting a value.
    book.setRangeBold(QStringLiteral("A12:C13"));
    book.setDate(12, 3, QDate(2024, 3, 4));
    book.setDate(13, 3, QDate(2024, 3, 5));
    // Column E has no format in the cell, the row or the column, so the date takes a default date
    // copy.
    book.setDate(12, 5, QDate(2024, 3, 6));
    book.setTime(12, 6, QTime(6, 0, 30));
    book.save(path("salida.xlsx"));

    // openpyxl reports each cell's type, value, bold, fill and shown format, which expectCells
    // compares with the rows below.
    const PyxlBook read = readWithOpenpyxl(path("salida.xlsx"), QStringLiteral("REPORTE"));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    const QString yellow = QStringLiteral("FFFFFF00");
    expectCells(read, {
                          {"B8", "s", "nuevo", true, yellow, "General", true},         // the cell's own, made bold
                          {"C8", "d", "2024-03-01T00:00:00", false, {}, "dd/mm/yyyy"}, // its column's
                          {"D8", "d", "14:30:00", false, {}, "hh:mm"},
                          {"A9", "n", 5, false, yellow, "General"},                      // its row's
                          {"C9", "d", "2024-03-02T00:00:00", false, yellow, "mm-dd-yy"}, // the row's before the column's
                          {"A10", "n", 7, false, {}, "General"}, // the template's cell; the row's format does not apply
                          {"B10", "n", 8, false, {}, "General"},
                          {"C10", "d", "2024-03-03T00:00:00", false, {}, "dd/mm/yyyy"},
                          {"C11", "n", 1000, false, {}, "General"},
                          {"D11", "d", "2024-03-07T00:00:00", false, {}, "mm-dd-yy"},
                          {"A12", "s", "Total:", true, {}, "General"}, // a row the template lacks
                          {"B12", "n", 3000, true, {}, "General"},
                          {"C12", "d", "2024-03-04T00:00:00", true, {}, "dd/mm/yyyy"},
                          {"C13", "d", "2024-03-05T00:00:00", true, {}, "dd/mm/yyyy"},
                          {"E12", "d", "2024-03-06T00:00:00", false, {}, "mm-dd-yy"}, // no format anywhere
                          {"F12", "d", "06:00:30", false, {}, "h:mm:ss"},
                      });
    EXPECT_TRUE(read.cell("B13").bold) << "a bold cell without a value";

    // What the fill does not touch.
    EXPECT_EQ(read.sheets, (QStringList{"REPORTE", "Otra"}));
    // The merged title, the defined name and the second sheet come through the save unchanged.
    EXPECT_EQ(read.merged, QStringList{"A1:C1"});
    EXPECT_EQ(read.names.value("Datos"), "REPORTE!$A$8:$D$10");
    EXPECT_EQ(read.cell("A1").value, QJsonValue("Título"));
    EXPECT_EQ(readWithOpenpyxl(path("salida.xlsx"), QStringLiteral("Otra")).cell("A1").value, QJsonValue(42));

    // One bold font for each font made bold, one copy for each format and need: B8 bold;
    // C9 dated; C12 and C13 bold of the column's; A12, B12, A13 and B13 bold of the default;
    // E12 dated; F12 timed; C11 and D11 with formats that show their values.
    const XlsxSheet raw = readXlsxSheet(path("salida.xlsx"), QStringLiteral("REPORTE"));
    ASSERT_TRUE(raw.found) << raw.error.toStdString();
    // The two template fonts plus a bold copy of the italic one and a bold copy of the default
    // one.
    EXPECT_EQ(raw.fontCount, 2 + 2);
    // Each copy is made once however many cells share it, so four bold defaults count as one.
    EXPECT_EQ(raw.cellFormatCount, 6 + 8);
}

} // namespace

namespace {

// A number keeps its place's format unless that format would show it as a date or time, and
// a date keeps it only when it shows dates: a column layout may put a weight where the
// template has a date column.
TEST_F(SpreadsheetTest, ValuesGetAFormatThatShowsThemAsWhatTheyAre)
{
    // Each custom code is paired with whether it shows dates. Quoted text such as "day", a color
    // in brackets and a locale tag do not count as date letters, while [h] and mm:ss do.
    const struct {
        const char *code;
        bool showsDates;
    } formats[] = {
        {"#,##0.00\" Kg\"", false}, {"[Red]0.00", false}, {"0.00E+00", false},      {"\"day\" 0", false},
        {"[h]:mm:ss", true},        {"mm:ss", true},      {"[$-409]mmmm yy", true}, {"d/m/yyyy h:mm", true},
    };
    QByteArray numberFormats, cellFormats, columns;
    int i = 0;
    for (const auto &f : formats) {
        // Custom number formats are numbered here from 164 on.
        const QByteArray id = QByteArray::number(164 + i);
        numberFormats +=
            "<numFmt numFmtId=\"" + id + "\" formatCode=\"" + QByteArray(f.code).replace("\"", "&quot;") + "\"/>";
        cellFormats +=
            "<xf numFmtId=\"" + id + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
        // Column i + 1 takes cell format i + 1, because cell format 0 stays the plain default.
        columns += "<col min=\"" + QByteArray::number(i + 1) + "\" max=\"" + QByteArray::number(i + 1) + "\" style=\""
                   + QByteArray::number(i + 1) + "\"/>";
        ++i;
    }
    const QString file = path("plantilla.xlsx");
    Spreadsheet::createEmpty(file, QStringLiteral("REPORTE"));
    putEntries(
        file,
        {
            {"xl/styles.xml", "<styleSheet " + mainNs + "><numFmts>" + numberFormats
                                  + "</numFmts>"
                                    "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
                                    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                                    "<borders count=\"1\"><border/></borders>"
                                    "<cellXfs><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                                  + cellFormats
                                  + "</cellXfs>"
                                    "</styleSheet>"},
            {"xl/worksheets/sheet1.xml", "<worksheet " + mainNs + "><cols>" + columns + "</cols><sheetData/></worksheet>"},
        });
    Spreadsheet book(file, QStringLiteral("REPORTE"));
    // Each column gets a number in row 8 and a date in row 9.
    for (int c = 1; c <= i; ++c) {
        book.setNumber(8, c, 1.5);
        book.setDate(9, c, QDate(2024, 3, 1));
    }
    book.save(path("salida.xlsx"));
    const PyxlBook read = readWithOpenpyxl(path("salida.xlsx"), QStringLiteral("REPORTE"));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    for (int c = 1; c <= i; ++c) {
        const auto &f = formats[c - 1];
        const PyxlCell number = read.cell(Spreadsheet::columnName(c) + "8");
        EXPECT_EQ(number.type, "n") << f.code;
        EXPECT_EQ(number.value, QJsonValue(1.5)) << f.code;
        // A number keeps the column's code unless that code shows dates, in which case it falls
        // back to General.
        EXPECT_EQ(number.format, f.showsDates ? QString("General") : QString(f.code)) << f.code;
        const PyxlCell date = read.cell(Spreadsheet::columnName(c) + "9");
        EXPECT_EQ(date.type, "d") << f.code;
        // Whatever the column's code, the date reads back as a date.
        EXPECT_EQ(date.value, QJsonValue("2024-03-01T00:00:00")) << f.code;
    }
}

} // namespace
