#pragma once

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <ostream>

// A workbook read back by openpyxl (Debian's python3-openpyxl, installed by scripts/deps):
// a second reader, written by others, for what a spreadsheet user would see.
struct PyxlCell {
    QString type;     // "n" number, "s" text, "b" Boolean, "d" date or time, "f" formula
    QJsonValue value; // numbers and Booleans as such, dates and times in ISO form, formulas with "="
    bool bold = false;
    bool italic = false;
    QString format; // the number format, "General" when none
    QString fill;   // ARGB of a solid fill, empty when none
};

struct PyxlBook {
    QString error; // empty when the workbook was read
    QStringList sheets;
    QMap<QString, QString> names; // defined names and what they refer to
    QStringList merged;           // merged ranges of the sheet read
    bool fullCalcOnLoad = false;
    QMap<QString, PyxlCell> cells; // by A1 reference: cells with a value or a format

    PyxlCell cell(const QString &reference) const { return cells.value(reference); }
    bool has(const QString &reference) const { return cells.contains(reference); }
};

void PrintTo(const QJsonValue &value, std::ostream *out);

// What a cell should read as; an empty `format` is not checked.
struct PyxlExpected {
    // A constructor rather than an aggregate, so that a table row leaves out what it does not check.
    PyxlExpected(const char *cell, const char *type, QJsonValue value, bool bold = false, QString fill = {},
                 QString format = {}, bool italic = false)
        : cell(cell), type(type), value(std::move(value)), bold(bold), fill(std::move(fill)), format(std::move(format)),
          italic(italic)
    {
    }

    const char *cell;
    const char *type;
    QJsonValue value;
    bool bold;
    QString fill;
    QString format;
    bool italic;
};

// Checks each cell of `book` against its expectation (as test failures).
void expectCells(const PyxlBook &book, std::initializer_list<PyxlExpected> cells);

PyxlBook readWithOpenpyxl(const QString &path, const QString &sheet);

// Saves `source` as `target` through openpyxl, as another spreadsheet program would save a
// template: shared parts rewritten, with a second sheet "Otra" (A1 42, A2 a sum over the
// data), the title merged over A1:C1, the defined name "Datos" over the data, a sum over
// column K in X5 and row 8 formatted with a yellow fill. Returns the error, empty when done.
QString saveForeignTemplate(const QString &source, const QString &target, const QString &sheet);
