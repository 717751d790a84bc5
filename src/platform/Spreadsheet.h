#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <memory>
#include <utility>

// A workbook filled from a template (.xlsx): cells of one sheet of the template are set,
// and the filled copy is saved under another name. The template itself is never changed.
// Cells set here are kept in a bounded buffer that spills to temporary files, and the
// sheet is streamed when saved, so a fill of hundreds of thousands of rows needs little memory;
// a long list below the template's rows goes straight into the packed sheet instead
// (streamRowsFrom).
// A cell set here takes the template's cell format of its place: the template's cell there,
// else its row's format, else its column's, so the template decides how values show.
// Rows and columns count from 1; column 1 is A. Every failure throws RuntimeError.
class Spreadsheet
{
public:
    // The spreadsheet's built-in number formats this program uses.
    enum NumberFormat { GeneralFormat = 0, ShortDateFormat = 14, TimeFormat = 21, DateTimeFormat = 22 };

    // Opens the template and picks its sheet named `sheet` (compared without regard to case).
    Spreadsheet(const QString &templatePath, const QString &sheet);
    ~Spreadsheet();
    Spreadsheet(const Spreadsheet &) = delete;
    Spreadsheet &operator=(const Spreadsheet &) = delete;

    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);
    void setBoolean(int row, int column, bool value);
    // Dates and times become the spreadsheet's date values and keep the number format of
    // their place; where that format shows plain numbers they get a copy of it with the
    // short date, time or date-and-time format, as a spreadsheet does when one types a date.
    // A date before 1 March 1900, which a spreadsheet cannot hold as a date, becomes text.
    void setDate(int row, int column, const QDate &date);
    void setTime(int row, int column, const QTime &time);
    void setDateTime(int row, int column, const QDateTime &moment);
    // A formula in A1 notation without the leading "=" ("O8-K8"); computed when the workbook opens.
    void setFormula(int row, int column, const QString &formula);
    // By the value's type: numbers, Booleans, dates, times, moments, everything else as text.
    // A null value leaves the cell as it is.
    void setValue(int row, int column, const QVariant &value);
    // Bold is a bold copy of the cell's format (one copy for each format made bold);
    // false leaves the format as the template has it.
    void setBold(int row, int column, bool bold = true);

    // The same for every cell of an A1 range: "B11" or "A8:E8".
    void setRangeValue(const QString &range, const QVariant &value);
    void setRangeBold(const QString &range, bool bold = true);

    // The value of a cell: what this object put into it (numbers as double, dates as QDate
    // and so on, a formula as its text), else the template's (texts, numbers as double,
    // Booleans; a formula's last computed value), or a null QVariant for an empty cell.
    // Reading a template cell streams the template's sheet: meant for a few cells.
    QVariant value(int row, int column) const;
    // The number of the last row the template's sheet holds (0 for none): cells below it are
    // empty in the template. Read once.
    int lastTemplateRow() const;

    // From row `firstRow` down, cells are set row by row: a row is rendered and packed into the
    // sheet as soon as a later one is set, and is then neither held nor read back nor changed
    // (setting or reading a cell of it fails; so does setting a cell above `firstRow`). Taken
    // only where the template holds no row from `firstRow` down and no cell was set there;
    // false, and cells kept as before, otherwise.
    bool streamRowsFrom(int firstRow);

    // Writes the filled workbook to `target`: a temporary file in the target's folder that
    // replaces the target only once it is complete, so a failure leaves the target as it was.
    void save(const QString &target);

    // "A", "Z", "AA"...
    static QString columnName(int column);
    // "B11" -> (11, 2); throws on anything else.
    static std::pair<int, int> parseCell(const QString &reference);

    // Writes a new workbook holding one empty sheet named `sheet`, with the given column
    // widths (in characters, from column A) and column number formats (the spreadsheet's
    // built-in format numbers, from column A; 0 none): the start of a template.
    static void createEmpty(const QString &path, const QString &sheet, const QList<double> &columnWidths = {},
                            const QList<int> &columnFormats = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
