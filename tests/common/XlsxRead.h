#pragma once

#include <QMap>
#include <QString>

#include <ostream>

// Reads back a workbook written by the program, by unzipping it and parsing its XML,
// independently of the program's own spreadsheet code.
struct XlsxCell {
    QString type;    // "n" number, "s" shared text, "inlineStr", "b" Boolean, "str" formula text
    QString text;    // the shown text for texts, the stored value for numbers and Booleans
    QString formula; // without "="
    bool bold = false;
    int numberFormat = 0;
    bool operator==(const XlsxCell &) const = default;
};

void PrintTo(const XlsxCell &cell, std::ostream *out);

struct XlsxSheet {
    bool found = false;            // the workbook opened and holds the sheet
    QString error;                 // why not
    QMap<QString, XlsxCell> cells; // by A1 reference
    QString dimension;
    bool fullCalcOnLoad = false;
    int fontCount = 0;       // entries of the styles' font list
    int cellFormatCount = 0; // entries of the styles' cell format list

    // The cell's text or value, empty for a missing cell.
    QString text(const QString &reference) const { return cells.value(reference).text; }
    bool has(const QString &reference) const { return cells.contains(reference); }
};

XlsxSheet readXlsxSheet(const QString &path, const QString &sheetName);

// The names of the entries of a zip file, empty when it cannot be opened.
QStringList zipEntries(const QString &path);
