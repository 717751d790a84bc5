/*
 * Fills one sheet of a workbook template with values and bold marks set by a caller, then saves
 * the result as a new package while leaving the template untouched. Set cells are kept in ordered
 * maps by row and column, and they spill to temporary run files once the buffer is full. At save
 * time, SetRows merges the runs and the buffer back in row order while writeSheet streams the
 * template sheet, placing each set cell among the template's own cells. StyleBook adds bold or
 * number-format copies of the template's cell formats for the cells that need them. After
 * streamRowsFrom, rows below the template are instead rendered and deflated on a worker thread
 * into a file, and save splices that packed stretch between the deflated head and tail of the
 * sheet. createEmpty builds a minimal one-sheet package that can serve as such a template.
 */
#include "platform/Spreadsheet.h"

#include "platform/RuntimeError.h"
#include "platform/TipoValor.h"
#include "platform/Textos.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// The relationships namespace: findParts matches a sheet's id attribute by this URI rather than by
// its prefix, and createEmpty declares it on the workbook and worksheet it writes.
const QString relationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Every failure in this file leaves through here as a RuntimeError carrying a Spanish message;
// only the dimension reckoning in writeSheet catches one, and it ignores it.
[[noreturn]] void fail(const QString &what)
{
    throw RuntimeError(what);
}

// ---------------------------------------------------------------- cells

enum class Kind : qint8 { None, Text, Number, Boolean, Date, Time, DateTime, Formula };

// What the caller set in one cell: a value, a bold switch, or both. Unset parts leave
// the template's own.
struct Cell {
    // None means no value was set, so mergeFrom keeps an earlier value and writeSheet keeps the
    // template cell's content when only bold was set.
    Kind kind = Kind::None;
    qint8 bold = -1; // -1 unset, 0 normal, 1 bold
    QString text;
    // One slot for every non-text value: the number itself, a boolean as 1 or 0, days since
    // serialEpoch for a date, a fraction of a day for a time, or both added together for a date
    // and time.
    double number = 0;

    // The value parts (kind, text, number) move together and bold moves on its own; for example,
    // {Number 5, bold unset} merged with a later {None, bold 1} gives {Number 5, bold 1}.
    void mergeFrom(const Cell &later)
    {
        if (later.kind != Kind::None) {
            kind = later.kind;
            text = later.text;
            number = later.number;
        }
        if (later.bold >= 0)
            bold = later.bold;
    }
};

using Row = std::map<int, Cell>;

// The field order here must match operator>> exactly, because run files carry no field tags.
QDataStream &operator<<(QDataStream &out, const Cell &cell)
{
    return out << qint8(cell.kind) << cell.bold << cell.text << cell.number;
}

// The kind is read as its raw byte and turned back into the enum after the read.
QDataStream &operator>>(QDataStream &in, Cell &cell)
{
    qint8 kind = 0;
    in >> kind >> cell.bold >> cell.text >> cell.number;
    cell.kind = Kind(kind);
    return in;
}

// Cells spilled to a file, rows ascending: row number, cell count, then column and cell each.
void writeRun(const QString &path, const std::map<int, Row> &rows)
{
    // The rows come from a std::map, so they are written in ascending order; SetRows and
    // Spreadsheet::value depend on that ascending order when they step through a run.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("No se puede escribir %1").arg(path));
    QDataStream out(&file);
    for (const auto &[number, row] : rows) {
        out << qint32(number) << qint32(row.size());
        for (const auto &[column, cell] : row)
            out << qint32(column) << cell;
    }
    // A failed write is reported either by the stream status or by the flush; either one stops the
    // spill before the buffer is cleared.
    if (out.status() != QDataStream::Ok || !file.flush())
        fail(QStringLiteral("No se puede escribir %1").arg(path));
}

// Reads one run file a row at a time, holding only the current row. The constructor already loads
// the first row, so atEnd, rowNumber and row can be used straight away.
class RunReader
{
public:
    explicit RunReader(const QString &path) : file_(path), in_(&file_)
    {
        if (!file_.open(QIODevice::ReadOnly))
            fail(QStringLiteral("No se puede leer %1").arg(path));
        advance();
    }
    bool atEnd() const { return atEnd_; }
    int rowNumber() const { return rowNumber_; }
    const Row &row() const { return row_; }

    // Clears the row before reading the next one, so at the end of the file row() is empty and
    // rowNumber keeps its last value. A file cut short shows up as a bad stream status and fails.
    void advance()
    {
        row_.clear();
        if (in_.atEnd()) {
            atEnd_ = true;
            return;
        }
        qint32 number = 0, count = 0;
        in_ >> number >> count;
        for (qint32 i = 0; i < count; ++i) {
            qint32 column = 0;
            Cell cell;
            in_ >> column >> cell;
            row_[column] = cell;
        }
        if (in_.status() != QDataStream::Ok)
            fail(QStringLiteral("Archivo temporal dañado: %1").arg(file_.fileName()));
        // rowNumber_ is changed only after the whole row has been read correctly.
        rowNumber_ = number;
    }

private:
    QFile file_;
    QDataStream in_;
    bool atEnd_ = false;
    int rowNumber_ = 0;
    Row row_;
};

// ---------------------------------------------------------------- zip

class Archive
{
public:
    // flags come from the callers: ZIP_RDONLY to read the template, 0 to edit the saved copy, and
    // ZIP_CREATE | ZIP_EXCL in createEmpty. When opening fails, libzip's error code is turned into
    // its text for the message.
    Archive(const QString &path, int flags)
    {
        int error = 0;
        zip_ = zip_open(QFile::encodeName(path).constData(), flags, &error);
        if (!zip_) {
            zip_error_t zipError;
            zip_error_init_with_code(&zipError, error);
            const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
            zip_error_fini(&zipError);
            fail(QStringLiteral("No se puede abrir el libro %1: %2").arg(path, reason));
        }
    }
    // An archive that was never closed is discarded, so libzip writes none of its pending changes.
    // An exception thrown before close() therefore leaves the file on disk as it was.
    ~Archive()
    {
        if (zip_)
            zip_discard(zip_);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    zip_t *handle() const { return zip_; }
    QString lastError() const { return QString::fromUtf8(zip_strerror(zip_)); }

    // Looks up the exact entry name; a missing entry gives a negative index.
    bool contains(const QString &name) const { return zip_name_locate(zip_, name.toUtf8().constData(), 0) >= 0; }

    // Loads the whole entry into memory 64 KiB at a time. It is used for the small parts; sheets
    // are read through EntryDevice. A negative read result is checked only after the entry has
    // been closed, so the handle is not leaked.
    QByteArray read(const QString &name) const
    {
        zip_file_t *file = zip_fopen(zip_, name.toUtf8().constData(), 0);
        if (!file)
            fail(QStringLiteral("Falta %1 en el libro").arg(name));
        QByteArray data;
        char buffer[65536];
        zip_int64_t n;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        zip_fclose(file);
        if (n < 0)
            fail(QStringLiteral("No se puede leer %1 del libro").arg(name));
        return data;
    }

    // Replaces or adds an entry with `data`, which must live until close().
    void put(const QString &name, const QByteArray &data)
    {
        // With freep set to 0, libzip neither copies nor frees the bytes. This is why save
        // declares its QByteArrays outside the scope in which the archive closes.
        zip_source_t *source = zip_source_buffer(zip_, data.constData(), data.size(), 0);
        putSource(name, source);
    }

    // Replaces or adds an entry with the content of a file, read when the archive closes.
    // A large sheet is packed at the fastest level (the library's default is its slowest, and
    // most of a long export's time went into packing). The library keeps the level of an entry
    // that was deflated already, so the entry is dropped and added anew.
    void putFile(const QString &name, const QString &path)
    {
        // Dropping the entry first makes libzip compress it anew instead of keeping the old
        // entry's compression settings.
        remove(name);
        // Start 0 and length -1 take the whole file, and libzip reads it only while closing. In
        // save the file sits in a temporary folder that outlives the archive for that reason.
        zip_source_t *source = zip_source_file(zip_, QFile::encodeName(path).constData(), 0, -1);
        const zip_int64_t index = putSource(name, source);
        // Level 1 is deflate's fastest level.
        if (zip_set_file_compression(zip_, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0)
            fail(lastError());
    }

    // Replaces or adds an entry whose data `source` hands over deflated already (its stat
    // says so): the library copies it as it is.
    void putDeflated(const QString &name, zip_source_t *source)
    {
        // As in putFile, the old entry is removed so the source's own stat (already deflated)
        // decides how the entry is stored.
        remove(name);
        putSource(name, source);
    }

    // Removing a name that is not in the archive does nothing.
    void remove(const QString &name)
    {
        const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), 0);
        if (index >= 0 && zip_delete(zip_, index) != 0)
            fail(lastError());
    }

    // zip_ is cleared only after a successful close. After a failure, the destructor still
    // discards the handle.
    void close()
    {
        if (zip_close(zip_) != 0)
            fail(QStringLiteral("No se puede guardar el libro: %1").arg(lastError()));
        zip_ = nullptr;
    }

private:
    // A source that could not be added still belongs to the caller and is freed here. A null
    // source carries libzip's last error.
    zip_int64_t putSource(const QString &name, zip_source_t *source)
    {
        if (!source)
            fail(lastError());
        // ZIP_FL_OVERWRITE replaces an entry of the same name, and names are stored as UTF-8.
        const zip_int64_t index = zip_file_add(zip_, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail(lastError());
        }
        return index;
    }

    zip_t *zip_ = nullptr;
};

// A sequential device over one entry of an archive, so a large sheet is read as a stream.
class EntryDevice : public QIODevice
{
public:
    // The archive must outlive the device, because only its zip_t handle is borrowed. A missing
    // entry fails at construction.
    EntryDevice(const Archive &archive, const QString &name)
    {
        file_ = zip_fopen(archive.handle(), name.toUtf8().constData(), 0);
        if (!file_)
            fail(QStringLiteral("Falta %1 en el libro").arg(name));
        // The device opens itself, so a QXmlStreamReader can read from it right away.
        open(QIODevice::ReadOnly);
    }
    ~EntryDevice() override
    {
        if (file_)
            zip_fclose(file_);
    }
    bool isSequential() const override { return true; }

protected:
    // zip_fread returns 0 at the end of the entry and -1 on error, which is what QIODevice expects
    // from readData.
    qint64 readData(char *data, qint64 maxSize) override { return zip_fread(file_, data, maxSize); }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *file_ = nullptr;
};

// ---------------------------------------------------------------- parts of the package

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"
QString relsPathOf(const QString &part)
{
    // With no slash, the part lives at the root. The empty part gives "_rels/.rels", the package's
    // own relationships, and "workbook.xml" gives "_rels/workbook.xml.rels".
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A relationship target resolved against the folder of the part that names it.
QString resolveTarget(const QString &part, const QString &target)
{
    // Archive entry names have no leading slash, so an absolute target only loses its slash. For
    // example, "/xl/styles.xml" becomes "xl/styles.xml".
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    // For example, part "xl/workbook.xml" with target "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml". cleanPath folds any "../" in the target.
    return QDir::cleanPath(part.left(slash + 1) + target);
}

struct Relationship {
    QString id, type, target;
};

// Collects every Relationship element in document order, at any depth. A malformed part fails.
QList<Relationship> readRelationships(const QByteArray &xml)
{
    QList<Relationship> result;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"Relationship") {
            const auto attributes = reader.attributes();
            result.append({attributes.value(QLatin1String("Id")).toString(),
                           attributes.value(QLatin1String("Type")).toString(),
                           attributes.value(QLatin1String("Target")).toString()});
        }
    }
    if (reader.hasError())
        fail(QStringLiteral("Libro dañado: %1").arg(reader.errorString()));
    return result;
}

// Only the end of the type URI is compared, and the first match wins. Returns an empty string when
// none matches; callers treat that as "the part is absent".
QString targetOfType(const QList<Relationship> &relationships, const QString &typeEnd, const QString &part)
{
    for (const Relationship &relationship : relationships)
        if (relationship.type.endsWith(typeEnd))
            return resolveTarget(part, relationship.target);
    return {};
}

// ---------------------------------------------------------------- XML copying

// Writes element and attribute names exactly as the source has them, prefixes included,
// so the output declares and uses the same prefixes (which the package's markup
// compatibility attributes name).
void writeStart(QXmlStreamWriter &writer, const QXmlStreamReader &reader, const QXmlStreamAttributes &attributes)
{
    // Namespace declarations are written back as plain attributes, so the writer neither invents
    // prefixes nor moves declarations to other elements.
    writer.writeStartElement(reader.qualifiedName().toString());
    for (const auto &declaration : reader.namespaceDeclarations()) {
        const QString name = declaration.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                            : QStringLiteral("xmlns:") + declaration.prefix().toString();
        writer.writeAttribute(name, declaration.namespaceUri().toString());
    }
    for (const auto &attribute : attributes)
        writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
}

// Copies one token as it stands. DTD and invalid tokens are not written.
void copyToken(QXmlStreamWriter &writer, const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartDocument:
        // Every copied part gets an XML 1.0 declaration with standalone="yes", whatever the source
        // declared.
        writer.writeStartDocument(QStringLiteral("1.0"), true);
        break;
    case QXmlStreamReader::EndDocument:
        writer.writeEndDocument();
        break;
    case QXmlStreamReader::StartElement:
        writeStart(writer, reader, reader.attributes());
        break;
    case QXmlStreamReader::EndElement:
        writer.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (reader.isCDATA())
            writer.writeCDATA(reader.text().toString());
        else
            writer.writeCharacters(reader.text().toString());
        break;
    case QXmlStreamReader::Comment:
        writer.writeComment(reader.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                          reader.processingInstructionData().toString());
        break;
    case QXmlStreamReader::EntityReference:
        writer.writeEntityReference(reader.name().toString());
        break;
    default:
        break;
    }
}

// Copies the element the reader stands on, with everything inside it.
void copyElement(QXmlStreamWriter &writer, QXmlStreamReader &reader)
{
    // Counts start and end tags so nested elements are copied whole. The reader is left on the
    // element's own end tag, ready for the caller's next readNext. Called on a token that is not a
    // start tag, it copies just that token.
    int depth = 0;
    do {
        copyToken(writer, reader);
        if (reader.isStartElement())
            ++depth;
        else if (reader.isEndElement())
            --depth;
        if (depth > 0)
            reader.readNext();
    } while (depth > 0 && !reader.hasError());
}

void skipElement(QXmlStreamReader &reader)
{
    reader.skipCurrentElement();
}

QString prefixOf(const QXmlStreamReader &reader)
{
    // The root element's prefix with its colon (for example "x:"), or an empty string.
    // Hand-spelled elements use it so they land in the part's main namespace.
    return reader.prefix().isEmpty() ? QString() : reader.prefix().toString() + QLatin1Char(':');
}

void checkReader(const QXmlStreamReader &reader, const QString &part)
{
    if (reader.hasError())
        fail(QStringLiteral("Libro dañado (%1): %2").arg(part, reader.errorString()));
}

// Characters that XML 1.0 cannot carry are left out; a cell holds at most 32767 characters.
QString cellText(const QString &text)
{
    // True for the characters XML 1.0 allows one unit at a time. Surrogates are rejected here and
    // kept below only as proper pairs.
    const auto carried = [](QChar c) {
        return (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xFFFE) || c == u'\t' || c == u'\n' || c == u'\r';
    };
    if (!text.isNull() && text.size() <= 32767 && std::all_of(text.begin(), text.end(), carried))
        return text; // the common case, kept without a copy
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
        } else if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            continue;
        } else if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') {
            clean += c;
        }
    }
    return Cortar_Texto(clean, 32767);
}

QString numberText(double value)
{
    // Whole values below 1e15 print as integers (12.0 gives "12"). Others use the shortest
    // round-trip form (12.5 gives "12.5"). Used for column widths in createEmpty.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// ---------------------------------------------------------------- styles

// A written cell shows as the template shows that place: its cell format is the template's
// cell's there, else its row's, else its column's. Bold is added as a copy of that format, so
// fill, borders, alignment and the rest stay as the template has them. A value whose kind the
// place's number format does not show (a date where plain numbers show, a weight in a date
// column of a template that a column layout fills otherwise) gets a copy with a format that does.

// What a number format shows a number as.
struct FormatShape {
    // A format can show both; a datetime format sets date and time.
    bool date = false;
    bool time = false;
};

FormatShape shapeOfBuiltIn(int id)
{
    // Classes built-in number format ids into date-only, time-only, or both (id 22). Any id
    // outside the listed ranges is treated as showing neither.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return {true, false};
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return {false, true};
    if (id == 22)
        return {true, true};
    return {};
}

// A format code shows a date where it names days, months or years outside quoted text and
// brackets (which hold colours and locales, but also elapsed hours, minutes and seconds).
FormatShape shapeOfCode(const QString &code)
{
    // Scans the code character by character, case-insensitively. An unclosed quote or bracket
    // stops the scan with what was found so far.
    FormatShape shape;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // An escaped or padding character is skipped, so "\d" does not count as a day.
            ++i; // the next character is shown as it is
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            // A bracket of one repeated letter (h, m or s) is an elapsed-time field; for example
            // "[hh]" or "[mm]". Anything else in brackets, such as a colour, is ignored.
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size()
                && (inside.at(0) == u'h' || inside.at(0) == u'm' || inside.at(0) == u's'))
                shape.time = true;
            i = end;
        } else if (c == u'd' || c == u'y' || c == u'm') {
            shape.date = true;
        } else if (c == u'h' || c == u's') {
            shape.time = true;
        }
    }
    // "mm" next to hours or seconds counts minutes, not months.
    if (shape.time && !code.contains(u'd', Qt::CaseInsensitive) && !code.contains(u'y', Qt::CaseInsensitive))
        shape.date = false;
    return shape;
}

// The number format a value of `kind` needs where the place has `current`, whose shape is given.
int suitedFormat(Kind kind, int current, FormatShape shape)
{
    // Number needs a place that shows neither dates nor times, otherwise it gets General. Date
    // keeps any format that shows a date (with or without a time). Time needs a time-only format.
    // DateTime needs both. Text, Boolean, Formula and None keep the current format.
    switch (kind) {
    case Kind::Number:
        return shape.date || shape.time ? Spreadsheet::GeneralFormat : current;
    case Kind::Date:
        return shape.date ? current : Spreadsheet::ShortDateFormat;
    case Kind::Time:
        return shape.time && !shape.date ? current : Spreadsheet::TimeFormat;
    case Kind::DateTime:
        return shape.date && shape.time ? current : Spreadsheet::DateTimeFormat;
    default:
        return current;
    }
}

QStringView localName(QStringView qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(u':');
    // Drops the prefix, if any: "x:b" gives "b".
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

// One element of a part with everything inside it, names spelled as the source has them.
struct Element {
    QString name;
    QXmlStreamAttributes attributes; // namespace declarations included
    QList<Element> children;
    // Non-whitespace character data of the element itself, concatenated. writeElement writes it
    // back after the children.
    QString text;

    // Matched by qualified name, so callers pass names as the source spells them. A missing
    // attribute gives an empty string.
    QString attribute(QStringView key) const
    {
        for (const auto &a : attributes)
            if (a.qualifiedName() == key)
                return a.value().toString();
        return {};
    }

    // Any attribute of the same name is dropped and the new one goes last, so the attribute order
    // may change.
    void setAttribute(const QString &key, const QString &value)
    {
        QXmlStreamAttributes kept;
        for (const auto &a : attributes)
            if (a.qualifiedName() != key)
                kept.append(a);
        kept.append(key, value);
        attributes = kept;
    }
};

// Reads the element the reader stands on, leaving the reader on its end.
Element readElement(QXmlStreamReader &reader)
{
    // Recursive. Whitespace-only text is dropped. Namespace declarations are stored first as xmlns
    // attributes so that writeElement reproduces them.
    Element element;
    element.name = reader.qualifiedName().toString();
    for (const auto &declaration : reader.namespaceDeclarations())
        element.attributes.append(declaration.prefix().isEmpty()
                                      ? QStringLiteral("xmlns")
                                      : QStringLiteral("xmlns:") + declaration.prefix().toString(),
                                  declaration.namespaceUri().toString());
    for (const auto &attribute : reader.attributes())
        element.attributes.append(attribute.qualifiedName().toString(), attribute.value().toString());
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            element.children.append(readElement(reader));
        else if (reader.isCharacters() && !reader.isWhitespace())
            element.text += reader.text();
        else if (reader.isEndElement())
            break;
    }
    return element;
}

// Attributes are written by qualified name in stored order; this includes the xmlns ones.
void writeElement(QXmlStreamWriter &writer, const Element &element)
{
    writer.writeStartElement(element.name);
    for (const auto &attribute : element.attributes)
        writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    for (const Element &child : element.children)
        writeElement(writer, child);
    if (!element.text.isEmpty())
        writer.writeCharacters(element.text);
    writer.writeEndElement();
}

// The template's fonts and cell formats, and the copies a fill adds to them.
class StyleBook
{
public:
    // Reads the styles part once. Depth 2 is a list under the root, and depth 3 is an item in that
    // list. Items of fonts and cellXfs are read whole and kept in order, so an index in these
    // lists equals the fontId or style index that cells use. Custom number format codes are kept
    // by id.
    explicit StyleBook(const QByteArray &xml) : xml_(xml)
    {
        QXmlStreamReader reader(xml);
        int depth = 0;
        QString listName;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                ++depth;
                if (depth == 2) {
                    listName = reader.name().toString();
                } else if (depth == 3 && (listName == u"fonts" || listName == u"cellXfs")) {
                    (listName == u"fonts" ? fonts_ : formats_).append(readElement(reader));
                    // readElement has already read up to the item's end tag, so that end tag never
                    // reaches the else branch; the depth is lowered here instead.
                    --depth;
                } else if (depth == 3 && listName == u"numFmts" && reader.name() == u"numFmt") {
                    const auto attributes = reader.attributes();
                    codes_[attributes.value(QLatin1String("numFmtId")).toInt()] =
                        attributes.value(QLatin1String("formatCode")).toString();
                }
            } else if (reader.isEndElement()) {
                --depth;
            }
        }
        checkReader(reader, QStringLiteral("styles"));
        // derived and boldCopyOf fall back to index 0 for a bad index, so both lists need at least
        // one item.
        if (fonts_.isEmpty() || formats_.isEmpty())
            fail(QStringLiteral("La plantilla no tiene formatos de celda"));
        templateFonts_ = int(fonts_.size());
        templateFormats_ = int(formats_.size());
        // One slot for each combination of template format, kind and bold: 8 kinds times 2 fills
        // the 16-slot stride.
        cache_.assign(size_t(templateFormats_) * cacheStride, -1);
    }

    // The cell format for a value of `kind` in a place whose format is `base`: `base` itself,
    // or a copy in bold if asked and with a number format that shows the value's kind.
    // Each base gets one copy for each such need.
    int derived(int base, bool bold, Kind kind)
    {
        // A template cell whose s is out of range (for example s="999" in a book of 10 formats) is
        // treated as format 0.
        if (base < 0 || base >= templateFormats_)
            base = 0;
        // For example, base 3, Kind::Date (value 4) and bold give slot 3*16 + 4*2 + 1 = 57. Only
        // template formats are bases, so copies never get slots of their own.
        int &cached = cache_[size_t(base) * cacheStride + size_t(kind) * 2 + (bold ? 1 : 0)];
        if (cached < 0)
            cached = copyFor(base, bold, kind);
        return cached;
    }

    // A bold font copy is made only together with a new cell format, so comparing the formats
    // alone shows whether anything was added.
    bool changed() const { return formats_.size() > templateFormats_; }

    // The styles part with the added fonts and cell formats at the ends of their lists.
    QByteArray write() const;

private:
    static constexpr size_t cacheStride = 16; // two entries for each kind of value

    // A missing numFmtId reads as 0. Codes declared by the template take precedence over the
    // built-in table for the same id.
    int copyFor(int base, bool bold, Kind kind)
    {
        Element format = formats_.at(base);
        const int current = format.attribute(u"numFmtId").toInt();
        const auto code = codes_.find(current);
        const int wanted =
            suitedFormat(kind, current, code != codes_.end() ? shapeOfCode(code->second) : shapeOfBuiltIn(current));
        // For example, Text and Number in a place with a General format both want the current id
        // without bold. They share one key and get the base itself back, without a copy.
        const auto key = std::tuple(base, bold, wanted); // kinds that need the same share one copy
        if (const auto it = copies_.find(key); it != copies_.end())
            return it->second;
        bool changed = false;
        // applyNumberFormat is set together with the new id so that the number format of the cell
        // format is actually applied.
        if (wanted != current) {
            format.setAttribute(QStringLiteral("numFmtId"), QString::number(wanted));
            format.setAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
            changed = true;
        }
        const int font = format.attribute(u"fontId").toInt();
        // Only bold is ever added. A cell set to normal weight (bold 0) gets no copy, so a place
        // whose font is bold stays bold.
        if (bold && !isBold(font)) {
            format.setAttribute(QStringLiteral("fontId"), QString::number(boldCopyOf(font)));
            format.setAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
            changed = true;
        }
        // When nothing had to change, the base itself is recorded, so later asks for the same key
        // make no copy.
        int index = base;
        if (changed) {
            formats_.append(format);
            index = int(formats_.size()) - 1;
        }
        copies_.emplace(key, index);
        return index;
    }

    static bool isBoldElement(const Element &child)
    {
        // A <b> element counts as bold unless its val is "0" or "false"; an absent val counts as
        // bold.
        const QString value = child.attribute(u"val");
        return localName(child.name) == u"b" && value != u"0" && value != u"false";
    }

    bool isBold(int font) const
    {
        if (font < 0 || font >= fonts_.size())
            return false;
        const auto &children = fonts_.at(font).children;
        return std::any_of(children.begin(), children.end(), isBoldElement);
    }

    int boldCopyOf(int font);

    // The original text, streamed again by write() so that every part of it other than the two
    // lists is copied unchanged.
    QByteArray xml_;
    QList<Element> fonts_;
    QList<Element> formats_;
    std::map<int, QString> codes_; // the template's own number formats
    int templateFonts_ = 0;
    int templateFormats_ = 0;
    std::vector<int> cache_;                           // by base, kind and bold; -1 not made yet
    std::map<std::tuple<int, bool, int>, int> copies_; // by base, bold and number format
    // From a template font index to the index of its bold copy, so each font is copied at most
    // once.
    std::map<int, int> boldFonts_;
};

// Streams the original styles part through unchanged, except in fonts and cellXfs. Their count
// attribute is replaced with the new size, and the added items are written just before each list's
// end tag. Other lists, such as numFmts, are left as they were.
QByteArray StyleBook::write() const
{
    QByteArray result;
    QXmlStreamWriter writer(&result);
    QXmlStreamReader reader(xml_);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 2 && (reader.name() == u"fonts" || reader.name() == u"cellXfs")) {
                const qsizetype count = reader.name() == u"fonts" ? fonts_.size() : formats_.size();
                QXmlStreamAttributes attributes;
                for (const auto &attribute : reader.attributes())
                    if (attribute.name() != u"count")
                        attributes.append(attribute);
                attributes.append(QStringLiteral("count"), QString::number(count));
                writeStart(writer, reader, attributes);
                // The start tag has already been written with the new count, so the generic copy
                // below is skipped for it.
                continue;
            }
        } else if (reader.isEndElement()) {
            // depth is still 2 at a list's own end tag, because it is lowered only after this
            // check.
            if (depth == 2 && reader.name() == u"fonts")
                for (qsizetype i = templateFonts_; i < fonts_.size(); ++i)
                    writeElement(writer, fonts_.at(i));
            else if (depth == 2 && reader.name() == u"cellXfs")
                for (qsizetype i = templateFormats_; i < formats_.size(); ++i)
                    writeElement(writer, formats_.at(i));
            --depth;
        }
        copyToken(writer, reader);
    }
    checkReader(reader, QStringLiteral("styles"));
    return result;
}

int StyleBook::boldCopyOf(int font)
{
    // An out-of-range font is treated as font 0. Any existing b child (for example <b val="0"/>)
    // is removed before a plain <b/> goes first.
    if (font < 0 || font >= templateFonts_)
        font = 0;
    if (const auto it = boldFonts_.find(font); it != boldFonts_.end())
        return it->second;
    Element copy = fonts_.at(font);
    copy.children.removeIf([](const Element &child) { return localName(child.name) == u"b"; });
    const QStringView name(copy.name);
    Element b;
    // The new element takes the font element's prefix: a font named "x:font" gets "x:b".
    b.name = name.left(name.size() - localName(name).size()).toString() + QStringLiteral("b");
    copy.children.prepend(b);
    fonts_.append(copy);
    const int index = int(fonts_.size()) - 1;
    boldFonts_.emplace(font, index);
    return index;
}

// ---------------------------------------------------------------- small parts

// The workbook part asked to compute every formula when it opens.
QByteArray withFullCalculation(const QByteArray &xml)
{
    // The elements that, by the set used here, come after calcPr inside the workbook. A new calcPr
    // is put in before the first of them so the workbook's element order is kept.
    static const QSet<QString> afterCalcPr = {
        QStringLiteral("oleSize"),        QStringLiteral("customWorkbookViews"), QStringLiteral("pivotCaches"),
        QStringLiteral("smartTagPr"),     QStringLiteral("smartTagTypes"),       QStringLiteral("webPublishing"),
        QStringLiteral("fileRecoveryPr"), QStringLiteral("webPublishObjects"),   QStringLiteral("extLst")};
    QByteArray result;
    QXmlStreamWriter writer(&result);
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool done = false;
    QString prefix;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            // The root's prefix is kept so that an inserted calcPr is spelled in the workbook's
            // own namespace.
            if (depth == 1)
                prefix = prefixOf(reader);
            // An existing calcPr is written with every attribute it had, except that
            // fullCalcOnLoad is set to "1". Its content and end tag are copied as usual.
            if (depth == 2 && reader.name() == u"calcPr") {
                QXmlStreamAttributes attributes;
                for (const auto &attribute : reader.attributes())
                    if (attribute.name() != u"fullCalcOnLoad")
                        attributes.append(attribute);
                attributes.append(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                writeStart(writer, reader, attributes);
                done = true;
                continue;
            }
            // done ensures that at most one calcPr is written. The element that triggered the
            // insertion is copied right after the new calcPr.
            if (depth == 2 && !done && afterCalcPr.contains(reader.name().toString())) {
                writer.writeEmptyElement(prefix + QStringLiteral("calcPr"));
                writer.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                done = true;
            }
        } else if (reader.isEndElement()) {
            // When the workbook has none of the elements above, the calcPr goes just before the
            // root's end tag.
            if (depth == 1 && !done) {
                writer.writeEmptyElement(prefix + QStringLiteral("calcPr"));
                writer.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                done = true;
            }
            --depth;
        }
        copyToken(writer, reader);
    }
    checkReader(reader, QStringLiteral("workbook"));
    return result;
}

// A part with the elements named `element` whose attribute `attribute` satisfies `drop` left out.
template <typename Predicate>
QByteArray withoutElements(const QByteArray &xml, QStringView element, QStringView attribute, Predicate drop)
{
    // Each matching element is skipped whole, and every other token is copied unchanged. The
    // attribute is looked up by its plain name.
    QByteArray result;
    QXmlStreamWriter writer(&result);
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == element && drop(reader.attributes().value(attribute.toString()))) {
            skipElement(reader);
            continue;
        }
        copyToken(writer, reader);
    }
    checkReader(reader, element.toString());
    return result;
}

// ---------------------------------------------------------------- serial dates

const QDate serialEpoch(1899, 12, 30);
const QDate firstSerialDate(1900, 3, 1); // before it the spreadsheet's calendar is off by a day

// For example, 12:00 gives 43200000 / 86400000 = 0.5, and 06:00 gives 0.25.
double timeFraction(const QTime &time)
{
    return time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

namespace {
class SheetWriter;
struct Stream;
class PackedSheet;
} // namespace

// ==================================================================== Spreadsheet

struct Spreadsheet::Impl {
    // The template is opened again by each read (templateValue, lastTemplateRow, streamRowsFrom,
    // save) rather than kept open between calls.
    QString templatePath;
    QString sheetPart; // "xl/worksheets/sheet1.xml"
    QString workbookPart;
    QString stylesPart;
    // Each of calcChainPart and sharedStringsPart stays empty when the workbook's relationships
    // name no such part.
    QString calcChainPart;
    QString sharedStringsPart;

    // Cells set since the last spill, kept by row and then by column; these are the newest values
    // when rows are merged.
    std::map<int, Row> rows;
    // The pointer stays valid across insertions because std::map nodes do not move; spill() resets
    // it to null because it clears the map.
    Row *lastRow = nullptr; // the row of `rows` written last, and its number
    int lastRowNumber = 0;
    // Counts distinct buffered cells, not calls: setting the same cell twice counts once.
    qsizetype bufferedCells = 0;
    // Holds the run files and the streamed-row file "filas". It is removed together with Impl.
    QTemporaryDir spillFolder;
    // Run file paths, oldest first; SetRows and value() apply them in this order, so later runs
    // override earlier ones.
    QStringList runs;

    // Set by any setFormula; save then asks the workbook to recalculate on opening.
    bool hasFormula = false;
    // maxRow == 0 means nothing has been set yet, because rows start at 1.
    int minRow = 0, minColumn = 0, maxRow = 0, maxColumn = 0;

    // Cells held in memory before they go to a run file.
    static constexpr qsizetype spillLimit = 50000;

    // The template's cell formats with the copies made for the cells set: made once, kept by
    // rows written straight into the sheet until the workbook is saved.
    std::unique_ptr<StyleBook> styles;
    StyleBook *styleBook(const Archive &archive);
    // Rows written straight into the compressed sheet, when the caller asked for it.
    std::unique_ptr<Stream> stream;
    Cell &streamedCell(int row, int column);

    // Rows run from 1 to 1048576 and columns from 1 to 16384. Once streaming has started, every
    // set goes through streamedCell, so rows before the streamed range can no longer be set.
    Cell &cell(int row, int column)
    {
        if (row < 1 || row > 1048576 || column < 1 || column > 16384)
            fail(QStringLiteral("Celda fuera de la hoja: fila %1, columna %2").arg(row).arg(column));
        Cell &c = stream ? streamedCell(row, column) : bufferedCell(row, column);
        widen(row, column);
        return c;
    }

    // The check comes before the lookup. At 50000 buffered cells, even a change to a cell already
    // in the buffer spills first and goes into a fresh buffer, where the merge later prefers it.
    Cell &bufferedCell(int row, int column)
    {
        if (bufferedCells >= spillLimit)
            spill();
        // A filler writes a row's cells one after another: the row is looked up once for them.
        if (row != lastRowNumber || !lastRow) {
            // operator[] creates an empty row the first time a row number is used.
            lastRow = &rows[row];
            lastRowNumber = row;
        }
        Row &r = *lastRow;
        auto [it, added] = r.try_emplace(column);
        if (added)
            ++bufferedCells;
        return it->second;
    }

    // The range of the cells set, for the sheet's dimension.
    void widen(int row, int column)
    {
        if (maxRow == 0) {
            minRow = maxRow = row;
            minColumn = maxColumn = column;
        } else {
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
        }
    }

    // Replaces the value parts and leaves bold as set before.
    void set(int row, int column, Kind kind, const QString &text, double number = 0)
    {
        Cell &c = cell(row, column);
        c.kind = kind;
        c.text = text;
        c.number = number;
        if (kind == Kind::Formula)
            hasFormula = true;
    }

    // Run files are named run0, run1 and so on in the spill folder. One row may appear in several
    // runs; SetRows merges them.
    void spill()
    {
        if (!spillFolder.isValid())
            fail(QStringLiteral("No se puede crear una carpeta temporal"));
        const QString path = spillFolder.filePath(QStringLiteral("run%1").arg(runs.size()));
        writeRun(path, rows);
        runs.append(path);
        rows.clear();
        lastRow = nullptr;
        bufferedCells = 0;
    }

    void findParts(const Archive &archive, const QString &sheet);
    QVariant templateValue(int row, int column) const;
    mutable int templateLastRow = -1; // -1 not read yet
    QString sharedString(const Archive &archive, int index) const;
    bool templateHasFormulas(const Archive &archive) const;
    // Writes the filled sheet to `output`; `atEndOfRows`, when given, runs where the last row
    // ends, with the writer of the rows.
    void writeSheet(const Archive &archive, QIODevice &output, StyleBook *styles,
                    const std::function<void(SheetWriter &)> &atEndOfRows = {});
    // Puts the sheet with the streamed rows into the archive; what is returned must live until
    // the archive closes.
    std::unique_ptr<PackedSheet> packStreamed(Archive &archive);
};

// Follows the package relationships to the workbook, finds the sheet by name (compared
// case-insensitively), and follows its relationship id to the sheet part. Styles, calculation
// chain and shared strings are looked up as well and may stay empty.
void Spreadsheet::Impl::findParts(const Archive &archive, const QString &sheet)
{
    const auto packageRels = readRelationships(archive.read(QStringLiteral("_rels/.rels")));
    // The empty part makes the target resolve from the package root.
    workbookPart = targetOfType(packageRels, QStringLiteral("/officeDocument"), QString());
    if (workbookPart.isEmpty())
        fail(QStringLiteral("El archivo no es un libro de planilla"));
    const auto workbookRels = readRelationships(archive.read(relsPathOf(workbookPart)));

    QString sheetId;
    QXmlStreamReader reader(archive.read(workbookPart));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"sheet"
            && reader.attributes().value(QLatin1String("name")).compare(sheet, Qt::CaseInsensitive) == 0) {
            // The sheet's id attribute is matched by its namespace URI, so any prefix the workbook
            // uses for it works. When several sheets match the name, the last one's id is kept.
            for (const auto &attribute : reader.attributes())
                if (attribute.name() == u"id" && attribute.namespaceUri() == relationshipsNs)
                    sheetId = attribute.value().toString();
        }
    }
    checkReader(reader, workbookPart);
    for (const Relationship &relationship : workbookRels)
        if (!sheetId.isEmpty() && relationship.id == sheetId)
            sheetPart = resolveTarget(workbookPart, relationship.target);
    if (sheetPart.isEmpty() || !archive.contains(sheetPart))
        fail(QStringLiteral("La plantilla no tiene la hoja %1").arg(sheet));
    stylesPart = targetOfType(workbookRels, QStringLiteral("/styles"), workbookPart);
    calcChainPart = targetOfType(workbookRels, QStringLiteral("/calcChain"), workbookPart);
    sharedStringsPart = targetOfType(workbookRels, QStringLiteral("/sharedStrings"), workbookPart);
}

// The value of a cell of the template's sheet, read by streaming the sheet (and the shared
// texts when the cell names one); null for an empty or missing cell.
QVariant Spreadsheet::Impl::templateValue(int row, int column) const
{
    // Opens the template afresh on every call. Rows before the wanted one are skipped whole, and
    // the walk stops at the first row beyond it.
    Archive archive(templatePath, ZIP_RDONLY);
    EntryDevice input(archive, sheetPart);
    QXmlStreamReader reader(&input);
    int lastRow = 0, lastColumn = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"row") {
            const auto number = reader.attributes().value(QLatin1String("r"));
            // A row or cell without r counts as one past the one before it, as in writeSheet.
            lastRow = number.isEmpty() ? lastRow + 1 : number.toInt();
            lastColumn = 0;
            if (lastRow > row)
                break;
            if (lastRow < row)
                skipElement(reader);
            continue;
        }
        if (reader.name() != u"c")
            continue;
        const auto reference = reader.attributes().value(QLatin1String("r"));
        lastColumn = reference.isEmpty() ? lastColumn + 1 : parseCell(reference.toString()).second;
        if (lastColumn != column) {
            skipElement(reader);
            continue;
        }
        const QString type = reader.attributes().value(QLatin1String("t")).toString();
        QString value, inlineText;
        bool hasValue = false;
        // Counts nesting inside the cell; v and t are read by readElementText, which consumes
        // their end tags, so they add nothing to the depth.
        int depth = 1;
        while (depth > 0 && !reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                ++depth;
                if (reader.name() == u"v") {
                    value = reader.readElementText();
                    hasValue = true;
                    --depth;
                } else if (reader.name() == u"t") {
                    // Text of an inline string is gathered from every t inside the cell, in order.
                    inlineText += reader.readElementText();
                    --depth;
                }
            } else if (reader.isEndElement()) {
                --depth;
            }
        }
        checkReader(reader, sheetPart);
        // Inline strings return their text; s looks up the shared text by index; b gives a bool;
        // str and e give the text as stored. Anything else reads as a double, so a template date
        // comes back as its serial number, such as 61 for 1900-03-01.
        if (type == u"inlineStr")
            return inlineText;
        if (!hasValue)
            return {};
        if (type == u"s")
            return sharedString(archive, value.toInt());
        if (type == u"b")
            return value == u"1";
        if (type == u"str" || type == u"e")
            return value;
        return value.toDouble();
    }
    checkReader(reader, sheetPart);
    return {};
}

// Whether a sheet of the template holds a formula, whose result the filled cells may change.
bool Spreadsheet::Impl::templateHasFormulas(const Archive &archive) const
{
    // Walks every worksheet of the workbook, not only the one being filled, and stops at the first
    // f element found. A sheet without formulas is streamed to its end.
    for (const Relationship &relationship : readRelationships(archive.read(relsPathOf(workbookPart)))) {
        const QString part = resolveTarget(workbookPart, relationship.target);
        if (!relationship.type.endsWith(QLatin1String("/worksheet")) || !archive.contains(part))
            continue;
        EntryDevice input(archive, part);
        QXmlStreamReader reader(&input);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"f")
                return true;
        }
        checkReader(reader, part);
    }
    return false;
}

// Streams the shared texts each time it is called. current counts si elements from -1, so when the
// si after the wanted one starts, the gathered text is complete. For index 0, the first si sets
// current to 0, its t elements are gathered, and the second si returns them.
QString Spreadsheet::Impl::sharedString(const Archive &archive, int index) const
{
    if (sharedStringsPart.isEmpty())
        fail(QStringLiteral("La plantilla no tiene textos compartidos"));
    EntryDevice input(archive, sharedStringsPart);
    QXmlStreamReader reader(&input);
    int current = -1;
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si") {
            if (current == index)
                return text;
            ++current;
        } else if (current == index && reader.isStartElement() && reader.name() == u"t") {
            text += reader.readElementText();
        } else if (current == index && reader.isStartElement() && reader.name() == u"rPh") {
            skipElement(reader); // phonetic hints are not part of the text
        }
    }
    checkReader(reader, sharedStringsPart);
    // The wanted item is the last one when the loop ends on it without another si.
    if (current == index)
        return text;
    fail(QStringLiteral("Texto compartido %1 inexistente").arg(index));
}

namespace {

// Rows set by the caller, merged from the spilled runs (oldest first) and the buffer, ascending.
class SetRows
{
public:
    // The buffer is only referenced, not copied, so Impl::rows must not change while a SetRows is
    // in use. One reader is opened for each run, oldest first.
    SetRows(const QStringList &runs, const std::map<int, Row> &buffer) : buffer_(buffer), next_(buffer.begin())
    {
        for (const QString &run : runs)
            readers_.push_back(std::make_unique<RunReader>(run));
    }

    // The next row number, or 0 when none is left.
    int peek() const
    {
        // The lowest next row among the buffer and the unfinished runs; row numbers start at 1, so
        // 0 can mean "none left".
        int lowest = next_ != buffer_.end() ? next_->first : 0;
        for (const auto &reader : readers_)
            if (!reader->atEnd() && (lowest == 0 || reader->rowNumber() < lowest))
                lowest = reader->rowNumber();
        return lowest;
    }

    // Must be called with the row that peek() gives. Runs are merged oldest first and the buffer
    // last, so the latest write wins. For example, B2 = 5 in run0 followed by bold B2 in the
    // buffer gives a bold 5.
    Row take(int number)
    {
        Row merged;
        auto mergeRow = [&merged](const Row &row) {
            for (const auto &[column, cell] : row)
                merged[column].mergeFrom(cell);
        };
        for (const auto &reader : readers_)
            if (!reader->atEnd() && reader->rowNumber() == number) {
                mergeRow(reader->row());
                reader->advance();
            }
        if (next_ != buffer_.end() && next_->first == number) {
            mergeRow(next_->second);
            ++next_;
        }
        return merged;
    }

private:
    std::vector<std::unique_ptr<RunReader>> readers_;
    const std::map<int, Row> &buffer_;
    std::map<int, Row>::const_iterator next_;
};

// A workbook without cell formats shows everything in the general format: it cannot show a
// cell that needs a format of its own.
bool needsFormat(const Cell &cell)
{
    return cell.bold == 1 || cell.kind == Kind::Date || cell.kind == Kind::Time || cell.kind == Kind::DateTime;
}

// Writes the rows of the sheet. It is used for rows the template holds and for new rows alike, and
// it keeps the column formats, the prefix and the style lookup they share.
class SheetWriter
{
public:
    // A writer made with the second constructor has no XML writer, so only appendRow and styleFor
    // may be called on it; writeCell and writeRow would use w.
    SheetWriter(QXmlStreamWriter &writer, StyleBook *styles) : w(&writer), styles_(styles) { }
    // One that only renders rows, laid out as `other`.
    SheetWriter(const SheetWriter &other, StyleBook *styles)
        : w(nullptr), prefix(other.prefix), styles_(styles), columnStyles_(other.columnStyles_)
    {
    }

    QXmlStreamWriter *w;
    // The root's prefix with its colon; every element spelled by hand here carries it.
    QString prefix;

    // A column range of the template with its cell format.
    void setColumnStyle(int first, int last, int style)
    {
        // Ranges are clamped to columns 1 through 16384, and a range with style 0 stores nothing,
        // since 0 already means the default. A later col element overrides an earlier one. For
        // example, min 2, max 4 and style 7 fill slots 2 to 4 with 7; slot 0 is never used.
        first = std::max(first, 1);
        last = std::min(last, 16384);
        if (first > last || style <= 0)
            return;
        if (columnStyles_.size() <= size_t(last))
            columnStyles_.resize(size_t(last) + 1, 0);
        std::fill(columnStyles_.begin() + first, columnStyles_.begin() + last + 1, style);
    }

    int columnStyle(int column) const { return size_t(column) < columnStyles_.size() ? columnStyles_[size_t(column)] : 0; }

    // A cell of ours; `base` is the template's cell format at its place.
    void writeCell(int row, int column, const Cell &cell, int base)
    {
        text_.clear();
        appendCell(text_, row, column, cell, base);
        put();
    }

    // A row the template does not hold: its cells take their columns' formats.
    void writeRow(int number, const Row &row)
    {
        text_.clear();
        appendRow(text_, number, row);
        put();
    }

    // The text of such a row added to `out`; `row` holds (column, cell) pairs by column.
    template <typename Cells>
    void appendRow(std::string &out, int number, const Cells &row)
    {
        // A template, so that both a Row map and a span of (column, cell) pairs from a RowBatch
        // can be rendered. Cells take their column's format, or 0.
        const std::string &p = prefixBytes();
        out += '<';
        out += p;
        out += "row r=\"";
        appendInteger(out, number);
        out += "\">";
        for (const auto &[column, cell] : row)
            appendCell(out, number, column, cell, columnStyle(column));
        out += "</";
        out += p;
        out += "row>";
    }
    // Without a styles part, a cell that needs bold or a date or time format fails, and any other
    // cell keeps base as it is.
    int styleFor(const Cell &cell, int base) const
    {
        if (styles_)
            return styles_->derived(base, cell.bold == 1, cell.kind);
        if (needsFormat(cell))
            fail(QStringLiteral("La plantilla no tiene formatos de celda"));
        return base;
    }

private:
    // Our cells are written as text of their own rather than element by element through the
    // XML writer: they are the bulk of a long export, and the writer's work for each attribute
    // cost more than the rest of the filling.
    void appendCell(std::string &out, int row, int column, const Cell &cell, int base)
    {
        const std::string &p = prefixBytes();
        out += '<';
        out += p;
        out += "c r=\"";
        out += columnBytes(column);
        appendInteger(out, row);
        out += '"';
        const int style = styleFor(cell, base);
        // Format 0 is the default, so the s attribute is left out for it.
        if (style != 0) {
            out += " s=\"";
            appendInteger(out, style);
            out += '"';
        }
        auto open = [&](const char *name) {
            out += '<';
            out += p;
            out += name;
            out += '>';
        };
        auto close = [&](const char *name) {
            out += "</";
            out += p;
            out += name;
            out += '>';
        };
        switch (cell.kind) {
        case Kind::Text:
            // The text goes in as an inline string, and xml:space="preserve" keeps leading and
            // trailing spaces.
            out += " t=\"inlineStr\">";
            open("is");
            out += '<';
            out += p;
            out += "t xml:space=\"preserve\">";
            appendEscaped(out, cell.text);
            close("t");
            close("is");
            break;
        case Kind::Boolean:
            out += " t=\"b\">";
            open("v");
            out += cell.number != 0 ? '1' : '0';
            close("v");
            break;
        // Only the formula is written, without a cached result; the hasFormula flag makes save ask
        // for a full calculation on opening.
        case Kind::Formula:
            out += '>';
            open("f");
            appendEscaped(out, cell.text);
            close("f");
            break;
        // A cell set only to bold in a row the template lacks: an empty cell that carries its
        // format.
        case Kind::None:
            out += '>';
            break;
        // Number, Date, Time and DateTime are all plain numbers here; their look comes from the
        // format chosen above.
        default:
            out += '>';
            open("v");
            appendNumber(out, cell.number);
            close("v");
            break;
        }
        close("c");
    }

    static void appendInteger(std::string &out, long long value)
    {
        // 24 bytes hold any 64-bit integer with its sign.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, size_t(end - digits));
    }

    // Whole numbers as integers, others as the shortest text that reads back as the same double.
    static void appendNumber(std::string &out, double value)
    {
        // For example, 3.0 gives "3". Otherwise to_chars gives the shortest text that reads back
        // exactly, so 0.1 gives "0.1", and 1e20 gives "1e+20".
        if (value == std::trunc(value) && std::abs(value) < 1e15) {
            appendInteger(out, qint64(value));
            return;
        }
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, size_t(end - digits));
    }

    // Character data as UTF-8: markup characters as references, a carriage return as one so
    // that a reader keeps it.
    static void appendEscaped(std::string &out, const QString &value)
    {
        // Runs of non-ASCII units are converted together, so a surrogate pair stays within one run
        // and becomes one UTF-8 sequence. Quotes are not escaped, because this text only goes into
        // element content.
        const QChar *const begin = value.constData();
        const QChar *const end = begin + value.size();
        for (const QChar *c = begin; c < end;) {
            const char16_t u = c->unicode();
            if (u >= 0x80) {
                const QChar *run = c;
                while (c < end && c->unicode() >= 0x80)
                    ++c;
                out += QStringView(run, c).toUtf8().toStdString();
                continue;
            }
            switch (u) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // A literal carriage return in XML content is read back as a line feed, so it is
            // written as a reference.
            case '\r':
                out += "&#13;";
                break;
            default:
                out += char(u);
            }
            ++c;
        }
    }

    // Hands the text to the file after what the XML writer wrote, closing first a start tag
    // the writer still holds open.
    void put()
    {
        w->writeCharacters(QString());
        // A short write fails the fill, since the row text would be cut off.
        if (w->device()->write(text_.data(), qint64(text_.size())) != qint64(text_.size()))
            fail(QStringLiteral("No se puede escribir la hoja"));
    }

    const std::string &prefixBytes()
    {
        // The byte form is rebuilt only when prefix changes.
        if (prefixFor_ != prefix) {
            prefixFor_ = prefix;
            prefixBytes_ = prefix.toStdString();
        }
        return prefixBytes_;
    }

    const std::string &columnBytes(int column)
    {
        if (columnNames_.size() <= size_t(column))
            columnNames_.resize(size_t(column) + 1);
        std::string &name = columnNames_[size_t(column)];
        if (name.empty())
            name = Spreadsheet::columnName(column).toStdString();
        return name;
    }

    StyleBook *styles_;
    std::vector<int> columnStyles_; // by column number; 0 the default format
    // Filled lazily by column number; an empty string means not made yet.
    std::vector<std::string> columnNames_;
    QString prefixFor_;
    std::string prefixBytes_;
    // Reused for every cell and row so its capacity is kept between them.
    std::string text_;
};

// Raw deflate of what is written through it into another device, at the fastest level (most
// of a long export's time went into packing at the library's default). A stretch ended with
// cut() can be packed apart and joined to others, as the parts of one entry of the package.
class Deflater : public QIODevice
{
public:
    // Level 1 is the fastest. Negative window bits give raw deflate with no zlib header or
    // trailer, which is how a zip entry stores its data.
    explicit Deflater(QIODevice &target) : target_(target)
    {
        if (deflateInit2(&z_, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            fail(QStringLiteral("No se puede comprimir la hoja"));
        open(QIODevice::WriteOnly);
    }
    ~Deflater() override { deflateEnd(&z_); }
    bool isSequential() const override { return true; }

    // What a stretch holds before packing: its CRC-32 and length.
    struct Stretch {
        // The CRC starts at zlib's initial value; size counts the uncompressed bytes, both needed
        // for crc32_combine.
        uLong crc = crc32(0, nullptr, 0);
        qint64 size = 0;
    };

    // Ends the stretch on a byte boundary, without marking it the last one, and starts the
    // next with nothing to refer back to.
    Stretch cut()
    {
        // The sync flush writes out everything pending and ends on a byte boundary. The reset
        // means the next stretch refers back to nothing before it, so separately packed stretches
        // can be joined into one deflate stream, as long as only the last one is finished.
        pack(Z_SYNC_FLUSH);
        deflateReset(&z_);
        return std::exchange(stretch_, Stretch{});
    }
    // Ends the stretch as the last one of the entry.
    Stretch finish()
    {
        pack(Z_FINISH);
        return std::exchange(stretch_, Stretch{});
    }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // CRC and length are taken over the uncompressed input, for the entry's stat.
        stretch_.crc = crc32_z(stretch_.crc, reinterpret_cast<const Bytef *>(data), size_t(size));
        stretch_.size += size;
        z_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        z_.avail_in = uInt(size);
        // Every byte is accepted; pack either consumes the input or throws.
        pack(Z_NO_FLUSH);
        return size;
    }
    qint64 readData(char *, qint64) override { return -1; }

private:
    void pack(int flush)
    {
        // The loop runs again while the 64 KiB buffer was filled completely, since more output may
        // be waiting. When finishing, it also runs again while input remains.
        char buffer[1 << 16];
        do {
            z_.next_out = reinterpret_cast<Bytef *>(buffer);
            z_.avail_out = sizeof buffer;
            const int result = deflate(&z_, flush);
            if (result == Z_STREAM_ERROR)
                fail(QStringLiteral("No se puede comprimir la hoja"));
            const qint64 packed = qint64(sizeof buffer - z_.avail_out);
            if (packed > 0 && target_.write(buffer, packed) != packed)
                fail(QStringLiteral("No se puede escribir la hoja"));
        } while (z_.avail_out == 0 || (flush == Z_FINISH && z_.avail_in > 0));
    }

    QIODevice &target_;
    z_stream z_{};
    Stretch stretch_;
};

// A device that keeps nothing.
class Discard : public QIODevice
{
public:
    // writeSheet writes into it when only its side effects are wanted: the layout it learns and
    // the format copies it makes.
    Discard() { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char *, qint64 size) override { return size; }
    qint64 readData(char *, qint64) override { return -1; }
};

// Rows set and not rendered yet, in order: each row's number and the index of its first cell
// in `cells`, where its cells follow one another by column.
struct RowBatch {
    // Each entry is a row number with the index of that row's first cell in cells.
    std::vector<std::pair<int, size_t>> rows;
    std::vector<std::pair<int, Cell>> cells;

    // A row's cells run up to the next row's start, or to the end of cells for the last row. For
    // example, rows {(10,0),(11,3)} with 5 cells give row 10 cells 0 to 2 and row 11 cells 3 and
    // 4.
    std::span<const std::pair<int, Cell>> cellsOf(size_t row) const
    {
        const size_t end = row + 1 < rows.size() ? rows[row + 1].second : cells.size();
        return std::span(cells).subspan(rows[row].second, end - rows[row].second);
    }
};

// Renders batches of rows and packs them into a file on a thread of its own, so that a long
// list's next rows are read while the last ones are written (rendering and packing took half
// of an export). At most a few batches wait, which bounds the memory held. While rows are
// streamed the renderer's cell formats are used by this thread only.
class RowPacker
{
public:
    // The worker starts during member initialization, and worker_ is declared last, so every
    // member it uses already exists.
    RowPacker(QIODevice &target, const SheetWriter &renderer)
        : packer_(target), renderer_(renderer), worker_([this] { run(); })
    {
    }
    // The worker still renders any batch already waiting before it sees stop_ with an empty queue,
    // so join returns only after those rows are packed.
    ~RowPacker()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    RowPacker(const RowPacker &) = delete;
    RowPacker &operator=(const RowPacker &) = delete;

    // Blocks while maxWaiting batches are queued, which bounds memory. A failure on the worker is
    // rethrown here, on the caller's thread.
    void write(RowBatch &&batch)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_.size() < maxWaiting || !failure_.isEmpty(); });
        failIfFailed();
        waiting_.push_back(std::move(batch));
        changed_.notify_all();
    }

    // Once every row is packed, ends the stretch as Deflater::cut() does.
    Deflater::Stretch cut()
    {
        // Waits until the queue is empty and the worker is idle, so packing the last unsent text
        // and cutting here, under the lock, does not race the worker over text_ or packer_.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return (waiting_.empty() && !busy_) || !failure_.isEmpty(); });
        failIfFailed();
        pack();
        return packer_.cut();
    }

private:
    static constexpr size_t maxWaiting = 4;
    // Rendered text is handed to the deflater once it reaches this size; a smaller remainder stays
    // in text_ until cut().
    static constexpr size_t packed = 1 << 16; // bytes of text handed to the packer at once

    void failIfFailed() const
    {
        if (!failure_.isEmpty())
            fail(failure_);
    }

    void run()
    {
        // The lock is held only to take a batch and to report back; rendering and packing run
        // unlocked, so the caller can queue the next batch meanwhile.
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !waiting_.empty() || stop_; });
            if (waiting_.empty())
                return;
            const RowBatch batch = std::move(waiting_.front());
            waiting_.pop_front();
            busy_ = true;
            changed_.notify_all();
            lock.unlock();
            QString failure;
            try {
                for (size_t i = 0; i < batch.rows.size(); ++i) {
                    renderer_.appendRow(text_, batch.rows[i].first, batch.cellsOf(i));
                    if (text_.size() >= packed)
                        pack();
                }
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
            lock.lock();
            busy_ = false;
            if (!failure.isEmpty()) {
                failure_ = failure;
                waiting_.clear();
            }
            changed_.notify_all();
        }
    }

    void pack()
    {
        if (packer_.write(text_.data(), qint64(text_.size())) != qint64(text_.size()))
            fail(QStringLiteral("No se puede escribir la hoja"));
        text_.clear();
    }

    // Used by the worker, and by cut() while the worker waits.
    Deflater packer_;
    // A copy made for rendering only. Its StyleBook pointer is the same one the main thread uses.
    SheetWriter renderer_;
    std::string text_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<RowBatch> waiting_;
    bool busy_ = false;
    bool stop_ = false;
    QString failure_;
    std::thread worker_; // last: it starts once the rest is ready
};

// Rows written straight into the compressed sheet: once a later row is set, a row goes to be
// rendered and packed, a batch of rows at a time, into a file of packed rows that the saved
// sheet takes whole.
struct Stream {
    // The render-only writer takes the layout's prefix and column formats, together with the
    // styles passed here.
    Stream(int firstRow, const SheetWriter &layout, StyleBook *styles, const QString &path)
        : first(firstRow), formats(styles != nullptr), file(path)
    {
        if (!file.open(QIODevice::WriteOnly))
            fail(QStringLiteral("No se puede escribir %1").arg(path));
        packer = std::make_unique<RowPacker>(file, SheetWriter(layout, styles));
    }

    int first = 0;           // the first row written so
    int current = 0;         // the row being set, 0 none yet
    bool formats;            // whether the workbook has cell formats
    RowBatch batch;          // the rows not handed over yet, the one being set last
    size_t currentStart = 0; // where its cells start in the batch
    QFile file;
    std::unique_ptr<RowPacker> packer;
    std::optional<Deflater::Stretch> packedRows; // once finished

    // Rows per batch handed to the packer.
    static constexpr size_t rowsPerBatch = 256;

    // A cell of the row being set. A filler sets them left to right, so a cell is mostly added
    // at the end.
    Cell &cell(int column)
    {
        // Only the current row's cells, from currentStart on, are searched. With the row holding
        // columns 1, 2 and 5, setting 3 inserts between 2 and 5, and setting 2 returns the
        // existing cell. The reference is valid only until the next cell is added.
        auto &cells = batch.cells;
        if (cells.size() == currentStart || cells.back().first < column)
            return cells.emplace_back(column, Cell()).second;
        const auto at = std::lower_bound(cells.begin() + qsizetype(currentStart), cells.end(), column,
                                         [](const auto &entry, int c) { return entry.first < c; });
        if (at->first == column)
            return at->second;
        return cells.insert(at, {column, Cell()})->second;
    }

    // A linear scan over the current row; earlier rows are not searchable.
    const Cell *find(int column) const
    {
        for (size_t i = currentStart; i < batch.cells.size(); ++i)
            if (batch.cells[i].first == column)
                return &batch.cells[i].second;
        return nullptr;
    }

    // Ends the row being set and starts `row`.
    void startRow(int row)
    {
        // The previous row is checked before the batch may go, and a full batch is handed over
        // before the new row is recorded, so the new row starts the next batch.
        endRow();
        if (batch.rows.size() >= rowsPerBatch)
            handOver();
        current = row;
        currentStart = batch.cells.size();
        batch.rows.emplace_back(row, currentStart);
    }

    // Hands over every row and ends the packed stretch of rows, once: a later save takes the
    // same rows, and no row is set after it.
    const Deflater::Stretch &finish()
    {
        // Only the first call does the work; later saves get the same stretch back and pack the
        // same file of rows again.
        if (!packedRows) {
            endRow();
            handOver();
            packedRows = packer->cut();
        }
        return *packedRows;
    }
    bool finished() const { return packedRows.has_value(); }

private:
    // A workbook without cell formats cannot show what needs one: said when the row ends, as
    // it was when rows were rendered then.
    void endRow() const
    {
        // Fails on the first cell that needs a format in the row that just ended, when the
        // workbook has no cell formats.
        if (current == 0 || formats)
            return;
        for (size_t i = currentStart; i < batch.cells.size(); ++i)
            if (needsFormat(batch.cells[i].second))
                fail(QStringLiteral("La plantilla no tiene formatos de celda"));
    }

    void handOver()
    {
        // The batch is moved out, and the fresh one reserves room so it does not grow row by row.
        if (batch.rows.empty())
            return;
        packer->write(std::exchange(batch, RowBatch()));
        batch.rows.reserve(rowsPerBatch + 1);
    }
};

// Hands the library a sheet packed already, from its three parts: what comes before the
// streamed rows and what follows them (packed in memory, `antes` bytes then the rest), and
// the file of packed rows between them.
class PackedSheet
{
public:
    // packed is the deflated head followed by the deflated tail, and antes is the head's length in
    // bytes. size and crc describe the whole uncompressed sheet.
    PackedSheet(QByteArray packed, qsizetype antes, const QString &rowsPath, zip_uint64_t size, uLong crc)
        : packed_(packed), antes_(antes), rows_(rowsPath), size_(size), crc_(crc)
    {
    }

    // The object is the source's state, so it must live until the archive has closed; packStreamed
    // returns it so that save can keep it.
    zip_source_t *source(zip_t *archive) { return zip_source_function(archive, &PackedSheet::callback, this); }

private:
    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<PackedSheet *>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // Opening again starts from the beginning, so the source can be read more than once.
            self->part_ = 0;
            self->offset_ = 0;
            return self->rows_.open(QIODevice::ReadOnly) ? 0 : -1;
        case ZIP_SOURCE_READ:
            return self->read(static_cast<char *>(data), qint64(length));
        case ZIP_SOURCE_CLOSE:
            self->rows_.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *st = static_cast<zip_stat_t *>(data);
            zip_stat_init(st);
            // With a deflate method, the compressed size and the CRC given, libzip stores the
            // bytes as they come.
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
            st->size = self->size_;
            // The compressed size is the head, the rows file and the tail together.
            st->comp_size = zip_uint64_t(self->packed_.size() + self->rows_.size());
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = zip_uint32_t(self->crc_);
            st->mtime = time(nullptr);
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error_, data, length);
        // Nothing is freed, because the object is owned by a unique_ptr.
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // The packed bytes before the rows, the rows, then the packed bytes after them.
    qint64 read(char *data, qint64 length)
    {
        // offset_ runs over packed_ as a whole. Part 0 reads up to antes_, and part 2 continues
        // from there to the end; with 1000 packed bytes and antes 300, part 0 gives bytes 0 to 299
        // and part 2 gives bytes 300 to 999. An exhausted part moves on to the next.
        while (part_ < 3) {
            qint64 n = 0;
            if (part_ == 1) {
                n = rows_.read(data, length);
                if (n < 0) {
                    zip_error_set(&error_, ZIP_ER_READ, errno);
                    return -1;
                }
            } else {
                const qsizetype end = part_ == 0 ? antes_ : packed_.size();
                n = std::min<qint64>(length, end - offset_);
                memcpy(data, packed_.constData() + offset_, size_t(n));
                offset_ += n;
            }
            if (n > 0)
                return n;
            ++part_;
        }
        return 0;
    }

    const QByteArray packed_;
    qsizetype antes_;
    QFile rows_;
    zip_uint64_t size_;
    uLong crc_;
    int part_ = 0;
    qsizetype offset_ = 0;
    zip_error_t error_{};
};

} // namespace

// Made once, on first use, and only when the template has a styles part; without one, null is
// returned and SheetWriter rejects cells that need a format.
StyleBook *Spreadsheet::Impl::styleBook(const Archive &archive)
{
    if (!styles && !stylesPart.isEmpty() && archive.contains(stylesPart))
        styles = std::make_unique<StyleBook>(archive.read(stylesPart));
    return styles.get();
}

Cell &Spreadsheet::Impl::streamedCell(int row, int column)
{
    // For example, with first 20 and current row 25, setting row 24 fails, row 25 adds to the
    // current row, and row 30 ends row 25 and starts row 30.
    if (row < stream->current || row < stream->first)
        fail(QStringLiteral("La fila %1 ya está escrita en la hoja").arg(row));
    if (stream->finished())
        fail(QStringLiteral("La hoja ya está guardada"));
    if (row > stream->current)
        stream->startRow(row);
    return stream->cell(column);
}

std::unique_ptr<PackedSheet> Spreadsheet::Impl::packStreamed(Archive &archive)
{
    // Waits for every streamed row to be packed before the head and tail are made.
    const Deflater::Stretch rows = stream->finish();
    // Closing flushes the file, so its size and content are final for the source's stat and reads.
    stream->file.close();
    if (stream->file.error() != QFile::NoError)
        fail(QStringLiteral("No se puede escribir la hoja"));

    QByteArray packed;
    QBuffer buffer(&packed);
    buffer.open(QIODevice::WriteOnly);
    Deflater packer(buffer);
    std::optional<Deflater::Stretch> before;
    // writeSheet also writes the buffered rows above the streamed ones. The callback runs where
    // sheetData would end, so the head stops right where the streamed rows begin.
    writeSheet(archive, packer, styles.get(), [&](SheetWriter &sheet) {
        sheet.w->writeCharacters(QString()); // closes the start tag the writer holds open
        before = packer.cut();
    });
    // The callback never runs when the template sheet has no sheetData.
    if (!before)
        fail(QStringLiteral("La plantilla no tiene datos en la hoja"));
    // The cut has already pushed the head's bytes into the buffer, so its size here is the head's
    // length.
    const qsizetype antes = packed.size();
    const Deflater::Stretch after = packer.finish();
    buffer.close();
    // The CRC of the joined data comes from each stretch's CRC and length, in order: head, rows,
    // tail.
    const uLong crc = crc32_combine(crc32_combine(before->crc, rows.crc, rows.size), after.crc, after.size);
    auto sheet = std::make_unique<PackedSheet>(packed, antes, stream->file.fileName(),
                                               zip_uint64_t(before->size + rows.size + after.size), crc);
    archive.putDeflated(sheetPart, sheet->source(archive.handle()));
    return sheet;
}

void Spreadsheet::Impl::writeSheet(const Archive &archive, QIODevice &output, StyleBook *styles,
                                   const std::function<void(SheetWriter &)> &atEndOfRows)
{
    // Streams the template sheet into output, copying it token by token. The dimension is widened
    // to the set cells, and set rows are woven in by number.
    QXmlStreamWriter writer(&output);
    SheetWriter sheet(writer, styles);
    SetRows setRows(runs, rows);

    EntryDevice input(archive, sheetPart);
    QXmlStreamReader reader(&input);

    // The range the template's dimension names, widened to the cells set here.
    auto dimension = [&](const QString &ref) {
        // Starts from the range of the cells set and widens it by the template's corners. For
        // example, template "A1:D10" with cells set from B5 to F40 gives "A1:F40". An unreadable
        // corner stops the widening, and with nothing at all the result is "A1".
        int top = minRow, left = minColumn, bottom = maxRow, right = maxColumn;
        const QStringList corners = ref.split(QLatin1Char(':'));
        try {
            for (const QString &corner : corners) {
                const auto [r, c] = parseCell(corner);
                if (bottom == 0) {
                    top = bottom = r;
                    left = right = c;
                }
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, c);
                right = std::max(right, c);
            }
        } catch (const RuntimeError &) {
        }
        if (bottom == 0)
            return QStringLiteral("A1");
        const QString first = columnName(left) + QString::number(top);
        const QString last = columnName(right) + QString::number(bottom);
        return first == last ? first : first + QLatin1Char(':') + last;
    };

    // Copies what the reader stands on: a whole element, or one other token.
    auto copyThrough = [&] {
        if (reader.isStartElement())
            copyElement(writer, reader);
        else
            copyToken(writer, reader);
    };

    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 1)
                sheet.prefix = prefixOf(reader);
            // col elements come before sheetData in the stream, so the column formats are known by
            // the time rows are written.
            if (depth == 3 && reader.name() == u"col") {
                const auto attributes = reader.attributes();
                sheet.setColumnStyle(attributes.value(QLatin1String("min")).toInt(),
                                     attributes.value(QLatin1String("max")).toInt(),
                                     attributes.value(QLatin1String("style")).toInt());
            }
            if (depth == 2 && reader.name() == u"dimension") {
                // The element is rewritten with only the new ref and the namespace declarations;
                // its other attributes are dropped.
                QXmlStreamAttributes attributes;
                attributes.append(QStringLiteral("ref"),
                                  dimension(reader.attributes().value(QLatin1String("ref")).toString()));
                writeStart(writer, reader, attributes);
                writer.writeEndElement();
                skipElement(reader);
                --depth;
                continue;
            }
            if (depth == 2 && reader.name() == u"sheetData") {
                copyToken(writer, reader);
                int lastRow = 0;
                while (!reader.atEnd()) {
                    reader.readNext();
                    if (reader.isEndElement()) // </sheetData>
                        break;
                    if (!reader.isStartElement() || reader.name() != u"row") {
                        copyThrough();
                        continue;
                    }
                    const auto rowText = reader.attributes().value(QLatin1String("r"));
                    // For example, if the template holds rows 3 and 8 and rows 1, 5 and 9 are set,
                    // rows 1 and 5 are written as new rows before template row 8, and row 9 after
                    // all of them.
                    const int number = rowText.isEmpty() ? lastRow + 1 : rowText.toInt();
                    lastRow = number;
                    while (setRows.peek() != 0 && setRows.peek() < number) {
                        const int before = setRows.peek();
                        sheet.writeRow(before, setRows.take(before));
                    }
                    // A template row without set cells is copied whole.
                    if (setRows.peek() != number) {
                        copyElement(writer, reader);
                        continue;
                    }
                    Row row = setRows.take(number);
                    // A row's own format counts only when the row says it applies to its cells.
                    const QXmlStreamAttributes rowAttributes = reader.attributes();
                    const QStringView custom = rowAttributes.value(QLatin1String("customFormat"));
                    // Without customFormat, rowStyle is -1 and each cell falls back to its
                    // column's format.
                    const int rowStyle =
                        custom == u"1" || custom == u"true" ? rowAttributes.value(QLatin1String("s")).toInt() : -1;
                    auto placeStyle = [&](int column) { return rowStyle >= 0 ? rowStyle : sheet.columnStyle(column); };
                    QXmlStreamAttributes attributes;
                    for (const auto &attribute : reader.attributes())
                        if (attribute.name() != u"spans") // a hint that our cells may outgrow
                            attributes.append(attribute);
                    writeStart(writer, reader, attributes);
                    int lastColumn = 0;
                    while (!reader.atEnd()) {
                        reader.readNext();
                        if (reader.isEndElement()) // </row>
                            break;
                        if (!reader.isStartElement() || reader.name() != u"c") {
                            copyThrough();
                            continue;
                        }
                        const auto reference = reader.attributes().value(QLatin1String("r"));
                        // For example, template cells B5 and D5 with A5, D5 and F5 set: A5 is
                        // written before B5, B5 is copied, D5 is replaced with the template cell's
                        // format as its base, and F5 comes after the loop.
                        const int column = reference.isEmpty() ? lastColumn + 1 : parseCell(reference.toString()).second;
                        lastColumn = column;
                        while (!row.empty() && row.begin()->first < column) {
                            sheet.writeCell(number, row.begin()->first, row.begin()->second, placeStyle(row.begin()->first));
                            row.erase(row.begin());
                        }
                        const auto ours = row.find(column);
                        if (ours == row.end()) {
                            copyThrough();
                            continue;
                        }
                        // A template cell without s has format 0.
                        const int templateStyle = reader.attributes().value(QLatin1String("s")).toInt();
                        if (ours->second.kind != Kind::None) {
                            sheet.writeCell(number, column, ours->second, templateStyle);
                            skipElement(reader);
                        } else {
                            // Only the weight changes: the template's content stays.
                            QXmlStreamAttributes cellAttributes;
                            for (const auto &attribute : reader.attributes())
                                if (attribute.name() != u"s")
                                    cellAttributes.append(attribute);
                            const int style = sheet.styleFor(ours->second, templateStyle);
                            if (style != 0)
                                cellAttributes.append(QStringLiteral("s"), QString::number(style));
                            writeStart(writer, reader, cellAttributes);
                            // Moves past the cell's start tag and copies its content up to the
                            // cell's end tag, which is then written by writeEndElement.
                            reader.readNext();
                            while (!reader.isEndElement() && !reader.atEnd()) {
                                if (reader.isStartElement())
                                    copyElement(writer, reader);
                                else
                                    copyToken(writer, reader);
                                reader.readNext();
                            }
                            writer.writeEndElement();
                        }
                        row.erase(ours);
                    }
                    for (const auto &[column, cell] : row)
                        sheet.writeCell(number, column, cell, placeStyle(column));
                    writer.writeEndElement();
                }
                // Set rows beyond the template's last row follow the last template row.
                while (setRows.peek() != 0) {
                    const int number = setRows.peek();
                    sheet.writeRow(number, setRows.take(number));
                }
                if (atEndOfRows)
                    atEndOfRows(sheet);
                writer.writeEndElement();
                --depth;
                continue;
            }
        } else if (reader.isEndElement()) {
            --depth;
        }
        copyToken(writer, reader);
    }
    checkReader(reader, sheetPart);
    // A write error in the XML writer fails the save instead of leaving a cut-off sheet.
    if (writer.hasError())
        fail(QStringLiteral("No se puede escribir la hoja"));
}

// Fails early when the template is missing or does not contain the sheet. The archive is discarded
// at the end of the constructor, and only the part names are kept.
Spreadsheet::Spreadsheet(const QString &templatePath, const QString &sheet) : d(std::make_unique<Impl>())
{
    d->templatePath = templatePath;
    if (!QFileInfo(templatePath).isFile())
        fail(QStringLiteral("No se encuentra la plantilla %1").arg(templatePath));
    Archive archive(templatePath, ZIP_RDONLY);
    d->findParts(archive, sheet);
}

Spreadsheet::~Spreadsheet() = default;

void Spreadsheet::setText(int row, int column, const QString &text)
{
    // Text is cleaned and limited by cellText before it is stored.
    d->set(row, column, Kind::Text, cellText(text));
}

void Spreadsheet::setNumber(int row, int column, double value)
{
    // NaN and infinities are rejected, because appendNumber would otherwise write text that no
    // number reads as.
    if (!std::isfinite(value))
        fail(QStringLiteral("Número no válido para una celda"));
    d->set(row, column, Kind::Number, QString(), value);
}

void Spreadsheet::setBoolean(int row, int column, bool value)
{
    d->set(row, column, Kind::Boolean, QString(), value ? 1 : 0);
}

void Spreadsheet::setDate(int row, int column, const QDate &date)
{
    if (!date.isValid())
        fail(QStringLiteral("Fecha no válida para una celda"));
    // Dates before 1900-03-01 become short locale text. Later ones become days since serialEpoch,
    // so 1900-03-01 gives 61.
    if (date < firstSerialDate)
        d->set(row, column, Kind::Text, QLocale().toString(date, QLocale::ShortFormat));
    else
        d->set(row, column, Kind::Date, QString(), serialEpoch.daysTo(date));
}

void Spreadsheet::setTime(int row, int column, const QTime &time)
{
    if (!time.isValid())
        fail(QStringLiteral("Hora no válida para una celda"));
    d->set(row, column, Kind::Time, QString(), timeFraction(time));
}

void Spreadsheet::setDateTime(int row, int column, const QDateTime &moment)
{
    if (!moment.isValid())
        fail(QStringLiteral("Fecha no válida para una celda"));
    // For example, 1900-03-01 18:00 gives 61 + 0.75 = 61.75.
    if (moment.date() < firstSerialDate)
        d->set(row, column, Kind::Text, QLocale().toString(moment, QLocale::ShortFormat));
    else
        d->set(row, column, Kind::DateTime, QString(), serialEpoch.daysTo(moment.date()) + timeFraction(moment.time()));
}

void Spreadsheet::setFormula(int row, int column, const QString &formula)
{
    // Only one leading '=' is removed: "=SUM(A1:A3)" is stored as "SUM(A1:A3)".
    QString text = formula.startsWith(QLatin1Char('=')) ? formula.mid(1) : formula;
    d->set(row, column, Kind::Formula, cellText(text));
}

void Spreadsheet::setValue(int row, int column, const QVariant &value)
{
    // A null value leaves the cell as it is, including what the template holds there.
    if (value.isNull())
        return;
    // Values that Es_Numero accepts are stored as numbers before the type switch, so those types
    // never reach the default text branch.
    if (Es_Numero(value)) {
        setNumber(row, column, value.toDouble());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        setBoolean(row, column, value.toBool());
        break;
    case QMetaType::QDate:
        setDate(row, column, value.toDate());
        break;
    case QMetaType::QTime:
        setTime(row, column, value.toTime());
        break;
    case QMetaType::QDateTime:
        setDateTime(row, column, value.toDateTime());
        break;
    default:
        // Every other type is stored as text through its toString form.
        setText(row, column, value.toString());
        break;
    }
}

void Spreadsheet::setBold(int row, int column, bool bold)
{
    // Only the weight is set; any value set before stays.
    d->cell(row, column).bold = bold ? 1 : 0;
}

namespace {
template <typename Each>
void forRange(const QString &range, Each each)
{
    // Accepts one corner or two, in either order. "C3:A1" covers rows 1 to 3 and columns A to C,
    // nine cells, and "B2" is one cell. An empty range fails in parseCell.
    const QStringList corners = range.split(QLatin1Char(':'));
    if (corners.size() > 2)
        fail(QStringLiteral("Rango no válido: %1").arg(range));
    const auto [r1, c1] = Spreadsheet::parseCell(corners.first());
    const auto [r2, c2] = Spreadsheet::parseCell(corners.last());
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            each(r, c);
}
} // namespace

void Spreadsheet::setRangeValue(const QString &range, const QVariant &value)
{
    forRange(range, [&](int r, int c) { setValue(r, c, value); });
}

void Spreadsheet::setRangeBold(const QString &range, bool bold)
{
    forRange(range, [&](int r, int c) { setBold(r, c, bold); });
}

// Merges what is set in the same order as save: first the current streamed row, then the runs
// oldest first, then the buffer. When nothing is set, the template's value is returned.
QVariant Spreadsheet::value(int row, int column) const
{
    Cell found;
    if (const Stream *stream = d->stream.get(); stream && row >= stream->first) {
        // A streamed row that has already been handed over cannot be read back. A later streamed
        // row not yet set has no value here and falls through to the template, which has no such
        // row.
        if (row < stream->current)
            fail(QStringLiteral("La fila %1 ya está escrita en la hoja").arg(row));
        if (const Cell *c = stream->find(column); row == stream->current && c)
            found = *c;
    }
    // Each run is reopened and read from its start on every call.
    for (const QString &run : d->runs) {
        RunReader reader(run);
        while (!reader.atEnd() && reader.rowNumber() < row)
            reader.advance();
        if (!reader.atEnd() && reader.rowNumber() == row) {
            const auto it = reader.row().find(column);
            if (it != reader.row().end())
                found.mergeFrom(it->second);
        }
    }
    if (const auto r = d->rows.find(row); r != d->rows.end())
        if (const auto c = r->second.find(column); c != r->second.end())
            found.mergeFrom(c->second);
    switch (found.kind) {
    case Kind::None:
        return d->templateValue(row, column);
    case Kind::Text:
    case Kind::Formula:
        return found.text;
    case Kind::Number:
        return found.number;
    case Kind::Boolean:
        return found.number != 0;
    case Kind::Date:
        // The serial is truncated back to whole days, so 61 gives 1900-03-01.
        return serialEpoch.addDays(qint64(found.number));
    case Kind::Time:
        return QTime::fromMSecsSinceStartOfDay(int(std::llround(found.number * 86400000.0)));
    case Kind::DateTime: {
        const qint64 days = qint64(std::floor(found.number));
        // For example, 61.75 gives 61 days and 0.75 * 86400000 = 64800000 ms, which is 1900-03-01
        // 18:00.
        const int msecs = int(std::llround((found.number - days) * 86400000.0));
        return QDateTime(serialEpoch.addDays(days), QTime(0, 0)).addMSecs(msecs);
    }
    }
    return {};
}

bool Spreadsheet::streamRowsFrom(int firstRow)
{
    // Refuses (returning false) when already streaming, when the row is below 1, or when it is not
    // after every row set so far and every template row. Streamed rows must all follow the rest,
    // since they are spliced in after it.
    if (d->stream || firstRow < 1 || firstRow <= d->maxRow || firstRow <= lastTemplateRow())
        return false;
    if (!d->spillFolder.isValid())
        fail(QStringLiteral("No se puede crear una carpeta temporal"));
    Archive archive(d->templatePath, ZIP_RDONLY);
    StyleBook *styles = d->styleBook(archive);
    // A pass over the sheet as it stands learns its layout, and makes the format copies the
    // cells set so far need before those of the rows to come, in the order of the sheet.
    Discard nothing;
    std::unique_ptr<SheetWriter> layout;
    // The dry pass writes into Discard. Its callback copies the writer's prefix and column formats
    // at the end of sheetData.
    d->writeSheet(archive, nothing, styles,
                  [&](SheetWriter &sheet) { layout = std::make_unique<SheetWriter>(sheet, styles); });
    // A sheet without sheetData never runs the callback, so rows cannot be streamed into it.
    if (!layout)
        return false;
    d->stream = std::make_unique<Stream>(firstRow, *layout, styles, d->spillFolder.filePath(QStringLiteral("filas")));
    return true;
}

int Spreadsheet::lastTemplateRow() const
{
    // Cached in the mutable field, so only the first call streams the sheet.
    if (d->templateLastRow >= 0)
        return d->templateLastRow;
    Archive archive(d->templatePath, ZIP_RDONLY);
    EntryDevice input(archive, d->sheetPart);
    QXmlStreamReader reader(&input);
    int last = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"row")
            continue;
        const auto number = reader.attributes().value(QLatin1String("r"));
        // A row without r counts as one past the previous row; each row is skipped whole.
        last = number.isEmpty() ? last + 1 : number.toInt();
        skipElement(reader);
    }
    checkReader(reader, d->sheetPart);
    d->templateLastRow = last;
    return last;
}

void Spreadsheet::save(const QString &target)
{
    const QFileInfo targetInfo(target);
    // The copy sits hidden beside the target, so the final rename stays within one folder.
    QTemporaryFile copy(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName()
                        + QStringLiteral(".XXXXXX"));
    {
        QFile source(d->templatePath);
        if (!source.open(QIODevice::ReadOnly) || !copy.open())
            fail(QStringLiteral("No se puede copiar la plantilla a %1").arg(target));
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(1 << 20);
            if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
                fail(QStringLiteral("No se puede copiar la plantilla a %1").arg(target));
        }
        if (!copy.flush())
            fail(QStringLiteral("No se puede copiar la plantilla a %1").arg(target));
        // The temporary file is created readable by its owner only. These permissions let the
        // saved workbook be read by others.
        copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        copy.close();
    }

    // Holds sheet.xml, which libzip reads while the archive closes, so it is declared outside the
    // archive's scope.
    QTemporaryDir work;
    if (!work.isValid())
        fail(QStringLiteral("No se puede crear una carpeta temporal"));
    // Buffers given to Archive::put must live until close, so they are declared outside the
    // archive's scope.
    QByteArray styles, workbook, contentTypes, workbookRels;
    {
        Archive archive(copy.fileName(), 0);
        const bool recalculate = d->hasFormula || d->templateHasFormulas(archive);
        // The style book is fetched before the sheet is written, and the sheet adds format copies
        // to it; that is why the styles part is written only after the sheet.
        StyleBook *book = d->styleBook(archive);
        std::unique_ptr<PackedSheet> packed; // read by the archive while it closes
        if (d->stream) {
            packed = d->packStreamed(archive);
        } else {
            const QString sheetPath = work.filePath(QStringLiteral("sheet.xml"));
            QFile output(sheetPath);
            if (!output.open(QIODevice::WriteOnly))
                fail(QStringLiteral("No se puede escribir %1").arg(sheetPath));
            d->writeSheet(archive, output, book);
            if (!output.flush())
                fail(QStringLiteral("No se puede escribir %1").arg(sheetPath));
            output.close();
            archive.putFile(d->sheetPart, sheetPath);
        }
        if (book && book->changed()) {
            styles = book->write();
            archive.put(d->stylesPart, styles);
        }
        if (recalculate) {
            workbook = withFullCalculation(archive.read(d->workbookPart));
            archive.put(d->workbookPart, workbook);
        }
        // The template's calculation chain may name cells that no longer hold formulas,
        // which spreadsheet programs report as damage; they rebuild it when it is missing.
        if (!d->calcChainPart.isEmpty() && archive.contains(d->calcChainPart)) {
            // Content type overrides name parts with a leading slash.
            const QString part = QLatin1Char('/') + d->calcChainPart;
            contentTypes = withoutElements(archive.read(QStringLiteral("[Content_Types].xml")), u"Override", u"PartName",
                                           [&](QStringView name) { return name == part; });
            workbookRels = withoutElements(archive.read(relsPathOf(d->workbookPart)), u"Relationship", u"Type",
                                           [](QStringView type) { return type.endsWith(u"/calcChain"); });
            archive.put(QStringLiteral("[Content_Types].xml"), contentTypes);
            archive.put(relsPathOf(d->workbookPart), workbookRels);
            archive.remove(d->calcChainPart);
        }
        // All the changes are written here. An exception before this point discards them, and the
        // temporary copy is then removed.
        archive.close();
    }

    std::error_code error;
    // Renaming replaces any existing target in one step.
    std::filesystem::rename(QFile::encodeName(copy.fileName()).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    if (error)
        fail(QStringLiteral("No se puede guardar %1: %2").arg(target, QString::fromStdString(error.message())));
    // Once renamed, the temporary file is the saved workbook, so it must not be removed.
    copy.setAutoRemove(false);
}

QString Spreadsheet::columnName(int column)
{
    QString name;
    // Bijective base 26: 1 gives "A", 26 gives "Z", and 28 gives "B" and then "A" prepended, "AB".
    // Zero or a negative column gives an empty name.
    for (int n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

std::pair<int, int> Spreadsheet::parseCell(const QString &reference)
{
    // Optional dollar signs, one to three letters and one to seven digits; surrounding space is
    // trimmed and letters may be lower case.
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto match = pattern.match(reference.trimmed());
    if (!match.hasMatch())
        fail(QStringLiteral("Referencia de celda no válida: %1").arg(reference));
    int column = 0;
    // For example, "$B$7" gives row 7, column 2. "ZZZ1" gives column 18278 and fails below.
    for (const QChar c : match.captured(1).toUpper())
        column = column * 26 + (c.unicode() - u'A' + 1);
    const int row = match.captured(2).toInt();
    if (row < 1 || column > 16384 || row > 1048576)
        fail(QStringLiteral("Referencia de celda no válida: %1").arg(reference));
    // Returns the row first, then the column.
    return {row, column};
}

void Spreadsheet::createEmpty(const QString &path, const QString &sheet, const QList<double> &columnWidths,
                              const QList<int> &columnFormats)
{
    // Each part is a standalone XML 1.0 document produced by the lambda passed in.
    auto xml = [](auto fill) {
        QByteArray data;
        QXmlStreamWriter w(&data);
        w.writeStartDocument(QStringLiteral("1.0"), true);
        fill(w);
        w.writeEndDocument();
        return data;
    };
    const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString packageRels = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
    const QString officeRels = relationshipsNs;

    const QByteArray contentTypes = xml([](QXmlStreamWriter &w) {
        w.writeStartElement(QStringLiteral("Types"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        auto entry = [&w](const char *kind, const char *key, const QString &name, const char *type) {
            w.writeEmptyElement(QLatin1String(kind));
            w.writeAttribute(QLatin1String(key), name);
            w.writeAttribute(QStringLiteral("ContentType"), QLatin1String(type));
        };
        entry("Default", "Extension", QStringLiteral("rels"), "application/vnd.openxmlformats-package.relationships+xml");
        entry("Default", "Extension", QStringLiteral("xml"), "application/xml");
        entry("Override", "PartName", QStringLiteral("/xl/workbook.xml"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
        entry("Override", "PartName", QStringLiteral("/xl/worksheets/sheet1.xml"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
        entry("Override", "PartName", QStringLiteral("/xl/styles.xml"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
        w.writeEndElement();
    });
    // Ids are given in list order as rId1, rId2 and so on; the workbook's sheet relies on the
    // worksheet coming first, as rId1.
    auto relationships = [&](QList<std::pair<QString, QString>> entries) {
        return xml([&](QXmlStreamWriter &w) {
            w.writeStartElement(QStringLiteral("Relationships"));
            w.writeDefaultNamespace(packageRels);
            int id = 1;
            for (const auto &[type, target] : entries) {
                w.writeEmptyElement(QStringLiteral("Relationship"));
                w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(id++));
                w.writeAttribute(QStringLiteral("Type"), officeRels + QStringLiteral("/") + type);
                w.writeAttribute(QStringLiteral("Target"), target);
            }
            w.writeEndElement();
        });
    };
    // Only the paths registered in the content types are used for the parts.
    const QByteArray rootRels = relationships({{QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")}});
    const QByteArray workbookRels = relationships({{QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml")},
                                                   {QStringLiteral("styles"), QStringLiteral("styles.xml")}});
    const QByteArray workbook = xml([&](QXmlStreamWriter &w) {
        w.writeStartElement(QStringLiteral("workbook"));
        w.writeDefaultNamespace(main);
        w.writeNamespace(officeRels, QStringLiteral("r"));
        w.writeStartElement(QStringLiteral("sheets"));
        w.writeEmptyElement(QStringLiteral("sheet"));
        w.writeAttribute(QStringLiteral("name"), sheet);
        w.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        w.writeAttribute(officeRels, QStringLiteral("id"), QStringLiteral("rId1"));
        w.writeEndElement();
        w.writeEndElement();
    });
    // Cell format 0 is the default; each number format the columns name gets the next one.
    QList<int> numberFormats;
    // Each distinct non-zero number format gets one cell format, in order of first appearance.
    for (const int format : columnFormats)
        if (format != 0 && !numberFormats.contains(format))
            numberFormats << format;
    // For example, formats {0, 7, 3, 7} give numberFormats [7, 3]; column 1 keeps style 0, columns
    // 2 and 4 get style 1, and column 3 gets style 2.
    auto styleOfColumn = [&](int i) {
        const int format = columnFormats.value(i);
        return format == 0 ? 0 : int(numberFormats.indexOf(format)) + 1;
    };
    const QByteArray worksheet = xml([&](QXmlStreamWriter &w) {
        w.writeStartElement(QStringLiteral("worksheet"));
        w.writeDefaultNamespace(main);
        w.writeNamespace(officeRels, QStringLiteral("r"));
        w.writeEmptyElement(QStringLiteral("dimension"));
        w.writeAttribute(QStringLiteral("ref"), QStringLiteral("A1"));
        // Each column up to the longer list gets a col element; a width is written only where one
        // is given.
        const qsizetype columns = std::max(columnWidths.size(), columnFormats.size());
        if (columns > 0) {
            w.writeStartElement(QStringLiteral("cols"));
            for (int i = 0; i < columns; ++i) {
                w.writeEmptyElement(QStringLiteral("col"));
                w.writeAttribute(QStringLiteral("min"), QString::number(i + 1));
                w.writeAttribute(QStringLiteral("max"), QString::number(i + 1));
                if (i < columnWidths.size()) {
                    w.writeAttribute(QStringLiteral("width"), numberText(columnWidths.at(i)));
                    w.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
                }
                if (const int style = styleOfColumn(i); style > 0)
                    w.writeAttribute(QStringLiteral("style"), QString::number(style));
            }
            w.writeEndElement();
        }
        // An empty sheetData, so writeSheet finds a place for the rows and streamRowsFrom works on
        // the new file.
        w.writeEmptyElement(QStringLiteral("sheetData"));
        w.writeEndElement();
    });
    const QByteArray styles = xml([&](QXmlStreamWriter &w) {
        w.writeStartElement(QStringLiteral("styleSheet"));
        w.writeDefaultNamespace(main);
        // Each list states its item count; every list here has one item except cellXfs.
        auto list = [&w](const char *name, auto item, qsizetype count = 1) {
            w.writeStartElement(QLatin1String(name));
            w.writeAttribute(QStringLiteral("count"), QString::number(count));
            item();
            w.writeEndElement();
        };
        list("fonts", [&] {
            w.writeStartElement(QStringLiteral("font"));
            w.writeEmptyElement(QStringLiteral("sz"));
            w.writeAttribute(QStringLiteral("val"), QStringLiteral("10"));
            w.writeEmptyElement(QStringLiteral("name"));
            w.writeAttribute(QStringLiteral("val"), QStringLiteral("Arial"));
            w.writeEndElement();
        });
        list("fills", [&] {
            w.writeStartElement(QStringLiteral("fill"));
            w.writeEmptyElement(QStringLiteral("patternFill"));
            w.writeAttribute(QStringLiteral("patternType"), QStringLiteral("none"));
            w.writeEndElement();
        });
        list("borders", [&] {
            w.writeStartElement(QStringLiteral("border"));
            for (const char *side : {"left", "right", "top", "bottom", "diagonal"})
                w.writeEmptyElement(QLatin1String(side));
            w.writeEndElement();
        });
        // The single cellStyleXfs entry has no parent, and each cellXfs entry points to it through
        // xfId 0.
        auto plainFormat = [&w](bool withParent, int numberFormat = 0) {
            w.writeEmptyElement(QStringLiteral("xf"));
            w.writeAttribute(QStringLiteral("numFmtId"), QString::number(numberFormat));
            for (const char *key : {"fontId", "fillId", "borderId"})
                w.writeAttribute(QLatin1String(key), QStringLiteral("0"));
            if (withParent)
                w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            if (numberFormat != 0)
                w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        };
        list("cellStyleXfs", [&] { plainFormat(false); });
        list(
            "cellXfs",
            [&] {
                plainFormat(true);
                for (const int format : numberFormats)
                    plainFormat(true, format);
            },
            numberFormats.size() + 1);
        list("cellStyles", [&] {
            w.writeEmptyElement(QStringLiteral("cellStyle"));
            w.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
            w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
        });
        w.writeEndElement();
    });

    // ZIP_EXCL refuses an existing file, so any old file at the path is removed first.
    QFile::remove(path);
    Archive archive(path, ZIP_CREATE | ZIP_EXCL);
    archive.put(QStringLiteral("[Content_Types].xml"), contentTypes);
    archive.put(QStringLiteral("_rels/.rels"), rootRels);
    archive.put(QStringLiteral("xl/workbook.xml"), workbook);
    archive.put(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels);
    archive.put(QStringLiteral("xl/worksheets/sheet1.xml"), worksheet);
    archive.put(QStringLiteral("xl/styles.xml"), styles);
    archive.close();
}
