#include "common/ProgramFolder.h"
#include "common/XlsxRead.h"
#include "platform/RuntimeError.h"
#include "platform/Spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <zip.h>

namespace {

class SpreadsheetTest : public ProgramFolderTest
{
protected:
    // A template: title in A4, bold headings in row 7, a styled cell C5 next to A5.
    QString makeTemplate(const QString &sheet = QStringLiteral("REPORTE"))
    {
        const QString file = path("plantilla.xlsx");
        Spreadsheet::createEmpty(file, sheet, {8, 20});
        Spreadsheet book(file, sheet);
        book.setText(4, 1, QStringLiteral("Título"));
        book.setText(5, 1, QStringLiteral("izquierda"));
        book.setDate(5, 3, QDate(2020, 1, 2));
        book.setRangeValue(QStringLiteral("A7:C7"), QStringLiteral("Columna"));
        book.setRangeBold(QStringLiteral("A7:C7"));
        book.save(file);
        return file;
    }

    XlsxSheet saveAndRead(Spreadsheet &book, const QString &sheet = QStringLiteral("REPORTE"))
    {
        book.save(path("salida.xlsx"));
        XlsxSheet read = readXlsxSheet(path("salida.xlsx"), sheet);
        EXPECT_TRUE(read.found) << read.error.toStdString();
        return read;
    }
};

TEST_F(SpreadsheetTest, EachKindOfValueIsStoredWithItsType)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("reporte"));
    book.setText(8, 1, QStringLiteral("  AB <&> \"c\" \x01ñ"));
    book.setNumber(8, 2, -1234.5);
    book.setBoolean(8, 3, true);
    book.setDate(8, 4, QDate(2024, 3, 15));
    book.setTime(8, 5, QTime(18, 0));
    book.setDateTime(8, 6, QDateTime(QDate(1900, 3, 1), QTime(6, 0)));
    book.setFormula(8, 7, QStringLiteral("=B8*2"));
    book.setDate(8, 8, QDate(1810, 5, 25));
    book.setValue(9, 1, QVariant(qlonglong(5000000000)));
    book.setValue(9, 2, QVariant(QStringLiteral("1234")));
    book.setValue(9, 3, QVariant(QMetaType(QMetaType::Double))); // null: nothing
    book.setValue(9, 4, QVariant(false));
    const XlsxSheet sheet = saveAndRead(book);

    struct Case { const char *cell; XlsxCell expected; };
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
    };
    for (const Case &c : cases)
        EXPECT_EQ(sheet.cells.value(c.cell), c.expected) << c.cell;
    EXPECT_FALSE(sheet.has("C9"));
    EXPECT_TRUE(sheet.fullCalcOnLoad);
    EXPECT_EQ(sheet.dimension, "A1:H9"); // the empty template named A1
}

TEST_F(SpreadsheetTest, TemplateCellsStayAndMergeWithTheNewOnesInOrder)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("REPORTE"));
    book.setNumber(5, 4, 4);    // after the template's cells of row 5
    book.setText(5, 2, "medio"); // between them
    book.setBold(5, 1);          // bold only: the text stays
    book.setNumber(7, 2, 99);    // over a bold heading: its style stays
    book.setNumber(2, 2, 1);     // a row before the template's rows
    book.setNumber(1000, 1, 7);  // a row after them
    const XlsxSheet sheet = saveAndRead(book);

    EXPECT_EQ(sheet.text("A4"), QStringLiteral("Título"));
    EXPECT_EQ(sheet.cells.value("A5"), (XlsxCell{"inlineStr", "izquierda", {}, true, 0}));
    EXPECT_EQ(sheet.text("B5"), "medio");
    EXPECT_EQ(sheet.cells.value("C5"), (XlsxCell{"n", "43832", {}, false, 14}));
    EXPECT_EQ(sheet.text("D5"), "4");
    EXPECT_EQ(sheet.cells.value("B7"), (XlsxCell{"n", "99", {}, true, 0}));
    EXPECT_EQ(sheet.cells.value("C7"), (XlsxCell{"inlineStr", "Columna", {}, true, 0}));
    EXPECT_EQ(sheet.text("B2"), "1");
    EXPECT_EQ(sheet.text("A1000"), "7");
    EXPECT_EQ(sheet.cells.size(), 10);
    EXPECT_FALSE(sheet.fullCalcOnLoad);
}

TEST_F(SpreadsheetTest, RangesAndLaterSettingsWin)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("REPORTE"));
    book.setRangeValue(QStringLiteral("B9:A8"), 5);
    book.setText(9, 2, "otro");
    book.setRangeBold(QStringLiteral("B11"));
    book.setRangeValue(QStringLiteral("B11"), 3000);
    book.setBold(8, 1);
    book.setBold(8, 1, false);
    const XlsxSheet sheet = saveAndRead(book);
    EXPECT_EQ(sheet.text("A8"), "5");
    EXPECT_FALSE(sheet.cells.value("A8").bold);
    EXPECT_EQ(sheet.text("B8"), "5");
    EXPECT_EQ(sheet.text("A9"), "5");
    EXPECT_EQ(sheet.text("B9"), "otro");
    EXPECT_EQ(sheet.cells.value("B11"), (XlsxCell{"n", "3000", {}, true, 0}));
    EXPECT_EQ(book.value(9, 2), QVariant("otro"));
    EXPECT_EQ(book.value(8, 1), QVariant(5.0));
    EXPECT_EQ(book.value(4, 1), QVariant(QStringLiteral("Título"))); // the template's
    EXPECT_EQ(book.value(5, 3), QVariant(43832.0));
    EXPECT_FALSE(book.value(5, 2).isValid());
    EXPECT_FALSE(book.value(60, 1).isValid());
}

TEST_F(SpreadsheetTest, LargeFillSpillsAndStillLetsLaterCellsWin)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("REPORTE"));
    const int rows = 60000; // more cells than the buffer holds
    for (int r = 8; r < 8 + rows; ++r)
        book.setNumber(r, 1, r);
    book.setText(8, 1, QStringLiteral("primero")); // a row long spilled
    book.setBold(9, 1);
    EXPECT_EQ(book.value(8, 1), QVariant("primero"));
    EXPECT_EQ(book.value(30000, 1), QVariant(30000.0));
    EXPECT_EQ(book.value(9, 1), QVariant(9.0));
    const XlsxSheet sheet = saveAndRead(book);
    EXPECT_EQ(sheet.cells.size(), rows + 6);
    EXPECT_EQ(sheet.text("A8"), "primero");
    EXPECT_EQ(sheet.cells.value("A9"), (XlsxCell{"n", "9", {}, true, 0}));
    EXPECT_EQ(sheet.text(QStringLiteral("A%1").arg(7 + rows)), QString::number(7 + rows));
    EXPECT_EQ(sheet.dimension, QStringLiteral("A1:C%1").arg(7 + rows));
}

TEST_F(SpreadsheetTest, OpeningFailsWithoutTemplateWorkbookOrSheet)
{
    writeFile("texto.xlsx", "no es un libro");
    const QString good = makeTemplate();
    for (const auto &[file, sheet] : {std::pair{path("falta.xlsx"), QStringLiteral("REPORTE")},
                                      std::pair{path("texto.xlsx"), QStringLiteral("REPORTE")},
                                      std::pair{good, QStringLiteral("Hoja1")}})
        EXPECT_THROW(Spreadsheet(file, sheet), RuntimeError) << file.toStdString() << " " << sheet.toStdString();
}

TEST_F(SpreadsheetTest, FailedSaveLeavesTheTargetAndNoTemporaryFiles)
{
    Spreadsheet book(makeTemplate(), QStringLiteral("REPORTE"));
    book.setNumber(8, 1, 1);
    ASSERT_TRUE(QDir(folder.path()).mkdir("carpeta"));
    writeFile("carpeta/x", "x");
    EXPECT_THROW(book.save(path("carpeta")), RuntimeError); // a folder cannot be replaced by a file
    EXPECT_THROW(book.save(path("no/existe.xlsx")), RuntimeError);
    EXPECT_EQ(readFile("carpeta/x"), "x");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"plantilla.xlsx"}));

    writeFile("salida.xlsx", "anterior");
    book.save(path("salida.xlsx")); // an existing target is replaced
    EXPECT_EQ(readXlsxSheet(path("salida.xlsx"), "REPORTE").text("A8"), "1");
}

// A template saved by a spreadsheet program keeps its texts in a shared table and lists its
// formulas in a calculation chain; once cells change, the chain goes so that the program
// rebuilds it.
TEST_F(SpreadsheetTest, TemplateWithSharedTextsAndCalculationChain)
{
    const QString file = makeTemplate();
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(file).constData(), 0, &error);
        ASSERT_NE(zip, nullptr);
        auto put = [zip](const char *name, const QByteArray &data) {
            zip_source_t *source = zip_source_buffer(zip, qstrdup(data.constData()), data.size(), 1);
            ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_OVERWRITE), 0);
        };
        const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
        const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        put("xl/calcChain.xml", "<calcChain " + main + "><c r=\"B4\" i=\"1\"/></calcChain>");
        put("xl/sharedStrings.xml", "<sst " + main + " count=\"2\"><si><t>cero</t></si>"
                                    "<si><r><t>Totales </t></r><r><t>x</t></r><rPh><t>no</t></rPh></si></sst>");
        // Prefixed names that markup-compatibility attributes refer to must come through as they are.
        put("xl/worksheets/sheet1.xml",
            "<worksheet " + main + " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
            "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\">"
            "<sheetData><row r=\"4\" spans=\"1:2\" x14ac:dyDescent=\"0.25\"><c r=\"A4\" t=\"s\"><v>1</v></c>"
            "<c r=\"B4\"><f>1+1</f><v>2</v></c></row></sheetData></worksheet>");
        put("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + type + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"" + type + "styles\" Target=\"styles.xml\"/>"
            "<Relationship Id=\"rId3\" Type=\"" + type + "calcChain\" Target=\"calcChain.xml\"/>"
            "<Relationship Id=\"rId4\" Type=\"" + type + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "</Relationships>");
        ASSERT_EQ(zip_close(zip), 0);
    }
    Spreadsheet book(file, QStringLiteral("REPORTE"));
    EXPECT_EQ(book.value(4, 1), QVariant(QStringLiteral("Totales x")));
    EXPECT_EQ(book.value(4, 2), QVariant(2.0));
    book.setText(4, 1, book.value(4, 1).toString() + QStringLiteral("  Entre"));
    book.setNumber(4, 2, 5); // the formula the chain names is gone
    const XlsxSheet sheet = saveAndRead(book);
    EXPECT_EQ(sheet.text("A4"), "Totales x  Entre");
    EXPECT_EQ(sheet.cells.value("B4"), (XlsxCell{"n", "5", {}, false, 0}));
    const QStringList entries = zipEntries(path("salida.xlsx"));
    EXPECT_FALSE(entries.contains("xl/calcChain.xml"));
    EXPECT_TRUE(entries.contains("xl/sharedStrings.xml"));
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path("salida.xlsx")).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    zip_file_t *entry = zip_fopen(zip, "xl/worksheets/sheet1.xml", 0);
    ASSERT_NE(entry, nullptr);
    QByteArray xml(1 << 16, '\0');
    xml.truncate(zip_fread(entry, xml.data(), xml.size()));
    zip_fclose(entry);
    zip_discard(zip);
    EXPECT_TRUE(xml.contains("mc:Ignorable=\"x14ac\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("<row r=\"4\" x14ac:dyDescent=\"0.25\">")) << xml.constData();
}

TEST_F(SpreadsheetTest, CellReferences)
{
    const std::tuple<const char *, int, int> cases[] = {
        {"A1", 1, 1}, {"Z9", 9, 26}, {"AA10", 10, 27}, {"AZ1", 1, 52}, {"XFD1048576", 1048576, 16384}, {"$b$11", 11, 2}};
    for (const auto &[text, row, column] : cases) {
        EXPECT_EQ(Spreadsheet::parseCell(text), std::pair(row, column)) << text;
        EXPECT_EQ(Spreadsheet::columnName(column), QString(text).remove('$').toUpper().remove(QRegularExpression("[0-9]")));
    }
    for (const char *bad : {"", "A", "11", "A0", "XFE1", "A1:B2", "1A"})
        EXPECT_THROW(Spreadsheet::parseCell(bad), RuntimeError) << bad;
}

} // namespace

namespace {

// The templates an installation ships: sheet "REPORTE", a title in A4, headings in row 7,
// nothing from row 8 on, and a copy that the program can fill.
TEST_F(SpreadsheetTest, ShippedTemplatesHoldTheirSheetTitleAndHeadings)
{
    const std::tuple<const char *, const char *, int> templates[] = {
        {"TOTPRO.xlsx", "Totales por Productos", 5},
        {"TOTCLI.xlsx", "Totales por Cliente", 5},
        {"PENDIENTES.xlsx", "Listado de pendientes", 9},
        {"REPORTE.xlsx", "Reporte de pesadas", 22},
    };
    for (const auto &[name, title, columns] : templates) {
        const QString file = QStringLiteral(VORTA_SOURCE_DIR "/assets/") + name;
        const XlsxSheet sheet = readXlsxSheet(file, "REPORTE");
        ASSERT_TRUE(sheet.found) << name << ": " << sheet.error.toStdString();
        EXPECT_EQ(sheet.text("A4"), QString::fromUtf8(title)) << name;
        int headings = 0;
        for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it) {
            const int row = Spreadsheet::parseCell(it.key()).first;
            EXPECT_LT(row, 8) << name << " " << it.key().toStdString();
            headings += row == 7 && it.value().bold;
        }
        EXPECT_GE(headings, columns - 1) << name; // the report's column U has no heading
        Spreadsheet book(file, "REPORTE");
        book.setNumber(8, columns, 1);
        book.save(path("copia.xlsx"));
        EXPECT_EQ(readXlsxSheet(path("copia.xlsx"), "REPORTE").text(Spreadsheet::columnName(columns) + "8"), "1") << name;
    }
}

} // namespace
