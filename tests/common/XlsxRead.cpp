/*
 * Reads one sheet of an xlsx file with libzip and QXmlStreamReader. readXlsxSheet walks the parts
 * in a fixed order. The workbook gives the sheet's relationship id and calcPr, and its
 * relationships give the sheet's part path. The shared strings come next, then the styles, for
 * each cell format's bold flag and number format. Last it parses the sheet itself, checking row
 * order, cell order and duplicates. Problems go into the result's error, and found is true only
 * when none was recorded. zipEntries only lists the entry names.
 */
#include "common/XlsxRead.h"

#include <QFile>
#include <QList>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

QByteArray entry(zip_t *zip, const QString &name)
{
    // A missing entry gives an empty array, which the readers below then parse as an empty
    // document.
    zip_file_t *file = zip_fopen(zip, name.toUtf8().constData(), 0);
    if (!file)
        return {};
    QByteArray data;
    char buffer[65536];
    zip_int64_t n;
    // Reads in 64 KiB chunks until zip_fread returns 0 at the end or -1 on error; after an error,
    // the bytes read so far are returned.
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
        data.append(buffer, n);
    zip_fclose(file);
    return data;
}

QString attributeByLocalName(const QXmlStreamReader &reader, QStringView name)
{
    // QXmlStreamAttribute::name() is the local name, so a prefixed attribute such as r:id matches
    // "id" whatever its prefix.
    for (const auto &attribute : reader.attributes())
        if (attribute.name() == name)
            return attribute.value().toString();
    return {};
}

} // namespace

void PrintTo(const XlsxCell &cell, std::ostream *out)
{
    *out << "{" << cell.type.toStdString() << " \"" << cell.text.toStdString() << "\" f=" << cell.formula.toStdString()
         << (cell.bold ? " bold" : "") << " fmt=" << cell.numberFormat << "}";
}

QStringList zipEntries(const QString &path)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names << QString::fromUtf8(zip_get_name(zip, i, 0));
    // zip_discard closes the archive without writing anything back; the names come in index order.
    zip_discard(zip);
    return names;
}

XlsxSheet readXlsxSheet(const QString &path, const QString &sheetName)
{
    XlsxSheet result;
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on opening, so a damaged file
    // fails here.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        result.error = QStringLiteral("not a zip file");
        return result;
    }
    // Our workbooks keep the usual part names: workbook, its relationships, styles, shared strings.
    QString relationshipId;
    {
        QXmlStreamReader reader(entry(zip, QStringLiteral("xl/workbook.xml")));
        while (!reader.atEnd()) {
            reader.readNext();
            // A sheet is matched by its exact name. With no match, relationshipId stays empty;
            // normally no Relationship then matches, and the sheet is reported missing below.
            if (reader.isStartElement() && reader.name() == u"sheet"
                && reader.attributes().value(QLatin1String("name")) == sheetName)
                relationshipId = attributeByLocalName(reader, u"id");
            if (reader.isStartElement() && reader.name() == u"calcPr")
                result.fullCalcOnLoad = reader.attributes().value(QLatin1String("fullCalcOnLoad")) == u"1";
        }
        if (reader.hasError())
            result.error = QStringLiteral("workbook: ") + reader.errorString();
    }
    QString sheetPart;
    {
        QXmlStreamReader reader(entry(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"Relationship"
                && reader.attributes().value(QLatin1String("Id")) == relationshipId) {
                const QString target = reader.attributes().value(QLatin1String("Target")).toString();
                // Targets are relative to xl/ unless they start with '/': "worksheets/sheet1.xml"
                // and "/xl/worksheets/sheet1.xml" both become "xl/worksheets/sheet1.xml".
                sheetPart = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            }
        }
    }
    QStringList shared;
    {
        QXmlStreamReader reader(entry(zip, QStringLiteral("xl/sharedStrings.xml")));
        while (!reader.atEnd()) {
            reader.readNext();
            // Each si is one entry, indexed from 0. Every t inside it, such as the runs of rich
            // text, is appended to that entry.
            if (reader.isStartElement() && reader.name() == u"si")
                shared << QString();
            if (reader.isStartElement() && reader.name() == u"t")
                shared.last() += reader.readElementText();
        }
    }
    // Bold and number format of each cell format.
    QList<bool> boldFonts;
    // Index i of formats is cell format i: an xf with fontId 1 and numFmtId 14 gives {1, 14}. A b
    // element marks the last font bold unless its val is "0".
    QList<std::pair<int, int>> formats; // font, number format
    {
        QXmlStreamReader reader(entry(zip, QStringLiteral("xl/styles.xml")));
        QString list;
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            // list remembers the section being read, so that a font or xf counts only inside fonts
            // or cellXfs. cellStyleXfs is tracked so that its xf elements are not taken as cell
            // formats.
            if (reader.name() == u"fonts" || reader.name() == u"cellXfs" || reader.name() == u"cellStyleXfs")
                list = reader.name().toString();
            else if (reader.name() == u"font" && list == u"fonts")
                boldFonts << false;
            else if (reader.name() == u"b" && list == u"fonts")
                boldFonts.last() = reader.attributes().value(QLatin1String("val")) != u"0";
            else if (reader.name() == u"xf" && list == u"cellXfs")
                formats.append({reader.attributes().value(QLatin1String("fontId")).toInt(),
                                reader.attributes().value(QLatin1String("numFmtId")).toInt()});
        }
        if (reader.hasError())
            result.error = QStringLiteral("styles: ") + reader.errorString();
        result.fontCount = int(boldFonts.size());
        result.cellFormatCount = int(formats.size());
    }
    const QByteArray sheetXml = entry(zip, sheetPart);
    // The archive is closed once the sheet's XML is in memory; nothing below reads from it.
    zip_discard(zip);
    if (sheetPart.isEmpty() || sheetXml.isEmpty()) {
        result.error = QStringLiteral("no sheet ") + sheetName;
        return result;
    }
    QXmlStreamReader reader(sheetXml);
    // Spreadsheet programs refuse rows or cells out of order.
    auto position = [](const QString &ref) {
        int column = 0, i = 0;
        for (; i < ref.size() && ref[i].isLetter(); ++i)
            column = column * 26 + (ref[i].unicode() - u'A' + 1);
        return std::pair{ref.mid(i).toInt(), column};
    };
    int lastRow = 0;
    std::pair<int, int> lastCell{0, 0};
    QString reference;
    XlsxCell cell;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"dimension") {
                result.dimension = reader.attributes().value(QLatin1String("ref")).toString();
            } else if (reader.name() == u"row") {
                const int row = reader.attributes().value(QLatin1String("r")).toInt();
                // Row numbers must rise strictly, and since lastRow starts at 0 the first row must
                // be at least 1.
                if (row <= lastRow)
                    result.error = QStringLiteral("row out of order: %1").arg(row);
                lastRow = row;
            } else if (reader.name() == u"c") {
                reference = reader.attributes().value(QLatin1String("r")).toString();
                const auto here = position(reference);
                // Pairs compare row first, then column. B3 after C3 gives {3,2} <= {3,3} and
                // fails, and so does a cell whose row differs from its enclosing row element.
                if (here <= lastCell || here.first != lastRow)
                    result.error = QStringLiteral("cell out of order: ") + reference;
                lastCell = here;
                cell = XlsxCell();
                cell.type = reader.attributes().value(QLatin1String("t")).toString();
                if (cell.type.isEmpty())
                    cell.type = QStringLiteral("n");
                // A missing s reads as 0, the first cell format. An index past formats leaves bold
                // false and format 0, and a font index past the list reads as not bold.
                const int style = reader.attributes().value(QLatin1String("s")).toInt();
                if (style >= 0 && style < formats.size()) {
                    cell.numberFormat = formats[style].second;
                    cell.bold = boldFonts.value(formats[style].first);
                }
            } else if (reader.name() == u"v") {
                const QString v = reader.readElementText();
                // For shared text the value is an index into shared; an index out of range gives
                // an empty text.
                cell.text = cell.type == u"s" ? shared.value(v.toInt()) : v;
            } else if (reader.name() == u"f") {
                cell.formula = reader.readElementText();
            } else if (reader.name() == u"t") {
                // t elements come inside inline strings, and each is appended to the cell's text.
                cell.text += reader.readElementText();
            }
        } else if (reader.isEndElement() && reader.name() == u"c") {
            // A repeated reference records an error, but the later cell still replaces the earlier
            // one.
            if (result.cells.contains(reference))
                result.error = QStringLiteral("cell written twice: ") + reference;
            result.cells.insert(reference, cell);
        }
    }
    if (reader.hasError()) {
        // An XML error returns at once with found false, replacing any earlier error.
        result.error = QStringLiteral("sheet: ") + reader.errorString();
        return result;
    }
    // error holds only the last problem recorded, since each assignment replaces the one before.
    result.found = result.error.isEmpty();
    return result;
}
