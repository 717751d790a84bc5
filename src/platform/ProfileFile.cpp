/*
 * Reads and rewrites INI-style profile text held as Latin-1. Reading parses the whole file into
 * Contents, a case-folded map from sections to keys, and getString takes one value from it or the
 * default. Writing reads the file's lines and keeps its line ending. setKey then changes or adds
 * one line for each pair, and everything is written through QSaveFile, which replaces the file
 * only when commit succeeds. Both paths share the line splitting and the section-header test, and
 * both take the first occurrence of a repeated section or key.
 */
#include "platform/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>

namespace {

// Only space and tab count as blanks, so other whitespace such as a form feed stays part of a name
// or value.
const QString kBlanks = QStringLiteral(" \t");

// Walks in from both ends instead of using QString::trimmed, so only kBlanks are dropped. An
// all-blank text gives an empty string.
QString trimBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && kBlanks.contains(text[start]))
        ++start;
    while (end > start && kBlanks.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start).toString();
}

QStringList splitLines(const QByteArray &bytes)
{
    // Latin-1 maps each byte to one character, which is what lets toLatin1 write the same bytes
    // back.
    QString text = QString::fromLatin1(bytes);
    // Removing every carriage return lets CRLF and LF files split alike. A lone CR inside a line
    // is dropped too.
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A trailing newline leaves an empty last piece. Dropping it keeps writeStrings, which appends
    // lineEnd once more, from adding a blank line on every rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool readLines(const QString &path, QStringList &lines, QString &lineEnd)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A single CRLF anywhere in the file makes the whole rewrite use CRLF; otherwise LF is used.
    lineEnd = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    lines = splitLines(bytes);
    return true;
}

// Name of the section that `line` opens, or a null string when it opens none.
QString sectionName(const QString &line)
{
    const QString trimmed = trimBlanks(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    // A header with no closing bracket takes the rest of the line as its name. For "[Main]", close
    // is 5 and mid(1, 4) gives "Main". Text after the bracket is ignored.
    const QString name = trimBlanks(QStringView(trimmed).mid(1, close < 0 ? -1 : close - 1));
    // A header such as "[]" may yield a null string. Turning it into an empty non-null one keeps
    // the line a section header for callers that test isNull.
    return name.isNull() ? QString(QLatin1String("")) : name;
}

bool isKeyLine(const QString &line, const QString &key)
{
    // Only the first '=' splits the line. The key is the trimmed text before it, so "Path = a=b"
    // has the key Path.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 && trimBlanks(QStringView(line).left(eq)).compare(key, Qt::CaseInsensitive) == 0;
}

// Rewrites `key` of `section` in place, or adds it at the end of its section, or adds the
// section at the end of the file.
void setKey(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    const QString newLine = key + QLatin1Char('=') + value;
    qsizetype sectionStart = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        if (!name.isNull()) {
            // The next header after the matched section ends the search, so a later section with
            // the same name is never looked at.
            if (sectionStart >= 0)
                break;
            if (name.compare(section, Qt::CaseInsensitive) == 0)
                sectionStart = insertAt = i + 1;
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (isKeyLine(lines[i], key)) {
            lines[i] = newLine;
            return;
        }
        // insertAt follows the last non-blank line. With lines "[A]", "x=1", "", "[B]", a new key
        // goes at index 2, before the blank line that separates the sections.
        if (!trimBlanks(lines[i]).isEmpty())
            insertAt = i + 1;
    }
    // A section that was never found is appended with its header after the last existing line.
    if (sectionStart >= 0)
        lines.insert(insertAt, newLine);
    else
        lines << QLatin1Char('[') + section + QLatin1Char(']') << newLine;
}

} // namespace

namespace ProfileFile {

Contents::Contents(const QByteArray &text)
{
    QHash<QString, QString> *current = nullptr;
    for (const QString &line : splitLines(text)) {
        const QString name = sectionName(line);
        if (!name.isNull()) {
            const QString folded = name.toCaseFolded();
            // A section name seen before gets a null target, so lines under a repeated header are
            // skipped.
            current = sections_.contains(folded) ? nullptr : &sections_[folded];
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = trimBlanks(QStringView(line).left(eq)).toCaseFolded();
        // The first line of a key wins, and later duplicates are ignored.
        if (!current->contains(key))
            current->insert(key, trimBlanks(QStringView(line).mid(eq + 1)));
    }
}

std::optional<QString> Contents::value(const QString &section, const QString &key) const
{
    const auto s = sections_.constFind(section.toCaseFolded());
    if (s == sections_.cend())
        return std::nullopt;
    const auto k = s->constFind(key.toCaseFolded());
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

int getString(const QString &path, const QString &section, const QString &key, const QString &defaultValue, QString &result,
              int bufferSize)
{
    QFile file(path);
    std::optional<QString> found;
    if (file.open(QIODevice::ReadOnly))
        found = Contents(file.readAll()).value(section, key);
    // bufferSize counts a terminator, so 255 keeps at most 254 characters and 0 or less keeps
    // none. The return value is the kept length.
    result = found.value_or(defaultValue).left(qMax(0, bufferSize - 1));
    return int(result.size());
}

bool writeString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    return writeStrings(path, section, {{key, value}});
}

bool writeStrings(const QString &path, const QString &section, const QList<QPair<QString, QString>> &values,
                  std::error_code *fallo)
{
    // The system's reason, taken at once: anything called after the failing call may change it.
    const auto fallar = [fallo] {
        const int numero = errno;
        if (fallo)
            *fallo = std::error_code(numero != 0 ? numero : EIO, std::generic_category());
        return false;
    };
    QStringList lines;
    QString lineEnd = QStringLiteral("\r\n");
    // errno is reset before each step. A step that sets no code is then reported by fallar as EIO.
    errno = 0;
    // A missing file starts empty with CRLF line ends. A file that exists but can't be read stops
    // the write before anything changes.
    if (QFile::exists(path) && !readLines(path, lines, lineEnd))
        return fallar();
    for (const auto &[key, value] : values)
        setKey(lines, section, key, value);

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fallar();
    file.write((lines.join(lineEnd) + lineEnd).toLatin1());
    errno = 0;
    // Nothing replaces the file until commit, so a failure here leaves the old file as it was.
    if (!file.commit())
        return fallar();
    return true;
}

} // namespace ProfileFile
