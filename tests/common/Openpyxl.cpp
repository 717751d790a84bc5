/*
 * Builds and reads back spreadsheet files through Python scripts that use openpyxl, and turns
 * their JSON output into a PyxlBook that tests compare with expectations. runScript starts
 * /usr/bin/python3 on a script from the source tree and waits with no time limit;
 * saveForeignTemplate keeps only its error, readWithOpenpyxl parses its output. A failure at any
 * step is returned as text, not as a test failure, so the caller decides how to report it.
 */
#include "common/Openpyxl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs one of the scripts beside this file with Debian's interpreter, which the package
// installs openpyxl for; its output, or the error.
std::pair<QByteArray, QString> runScript(const char *script, const QStringList &arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(VORTA_SOURCE_DIR "/tests/common/") + QLatin1String(script)} + arguments);
    // A failure to start, a crash or a non-zero exit discards the output and gives the process
    // error followed by the script's stderr.
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return {{},
                QStringLiteral("openpyxl: ") + python.errorString() + QLatin1Char(' ')
                    + QString::fromUtf8(python.readAllStandardError())};
    return {python.readAllStandardOutput(), {}};
}

} // namespace

// The value is wrapped in a one-element array because a QJsonDocument holds only an array or
// object, so the number 3 prints as [3].
void PrintTo(const QJsonValue &value, std::ostream *out)
{
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).constData();
}

void expectCells(const PyxlBook &book, std::initializer_list<PyxlExpected> cells)
{
    for (const PyxlExpected &e : cells) {
        // A reference the book lacks compares as a default cell: empty type, null value, no
        // styles.
        const PyxlCell cell = book.cell(QString::fromLatin1(e.cell));
        EXPECT_EQ(cell.type, QString::fromLatin1(e.type)) << e.cell;
        EXPECT_EQ(cell.value, e.value) << e.cell;
        EXPECT_EQ(cell.bold, e.bold) << e.cell;
        EXPECT_EQ(cell.italic, e.italic) << e.cell;
        EXPECT_EQ(cell.fill, e.fill) << e.cell;
        // The number format is checked only when the expectation names one.
        if (!e.format.isEmpty()) {
            EXPECT_EQ(cell.format, e.format) << e.cell;
        }
    }
}

QString saveForeignTemplate(const QString &source, const QString &target, const QString &sheet)
{
    return runScript("xlsx_fixture.py", {source, target, sheet}).second;
}

PyxlBook readWithOpenpyxl(const QString &path, const QString &sheet)
{
    PyxlBook book;
    const auto [output, error] = runScript("xlsx_dump.py", {path, sheet});
    if (!error.isEmpty()) {
        book.error = error;
        return book;
    }
    QJsonParseError parseError;
    const QJsonObject root = QJsonDocument::fromJson(output, &parseError).object();
    // Missing keys in otherwise valid output leave the matching list, map or flag empty, as an
    // absent key reads as an undefined value.
    if (parseError.error != QJsonParseError::NoError) {
        book.error = QStringLiteral("openpyxl output: ") + parseError.errorString();
        return book;
    }
    for (const QJsonValue &name : root.value(QLatin1String("sheets")).toArray())
        book.sheets << name.toString();
    for (const QJsonValue &range : root.value(QLatin1String("merged")).toArray())
        book.merged << range.toString();
    book.fullCalcOnLoad = root.value(QLatin1String("fullCalcOnLoad")).toBool();
    const QJsonObject names = root.value(QLatin1String("names")).toObject();
    for (auto it = names.begin(); it != names.end(); ++it)
        book.names.insert(it.key(), it.value().toString());
    const QJsonObject cells = root.value(QLatin1String("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        // Cells are keyed by whatever reference string the script wrote.
        book.cells.insert(it.key(),
                          PyxlCell{c.value(QLatin1String("type")).toString(), c.value(QLatin1String("value")),
                                   c.value(QLatin1String("bold")).toBool(), c.value(QLatin1String("italic")).toBool(),
                                   c.value(QLatin1String("format")).toString(), c.value(QLatin1String("fill")).toString()});
    }
    return book;
}
