#include "platform/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

const QString kBlanks = QStringLiteral(" \t");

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

bool readLines(const QString &path, QStringList &lines, QString &lineEnd)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    lineEnd = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = QString::fromLatin1(bytes);
    text.remove(QLatin1Char('\r'));
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

// Name of the section that `line` opens, or a null string when it opens none.
QString sectionName(const QString &line)
{
    const QString trimmed = trimBlanks(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    const QString name = trimBlanks(QStringView(trimmed).mid(1, close < 0 ? -1 : close - 1));
    return name.isNull() ? QString(QLatin1String("")) : name;
}

bool isKeyLine(const QString &line, const QString &key, QString *value = nullptr)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (trimBlanks(QStringView(line).left(eq)).compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = trimBlanks(QStringView(line).mid(eq + 1));
    return true;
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
        if (!trimBlanks(lines[i]).isEmpty())
            insertAt = i + 1;
    }
    if (sectionStart >= 0)
        lines.insert(insertAt, newLine);
    else
        lines << QLatin1Char('[') + section + QLatin1Char(']') << newLine;
}

} // namespace

namespace ProfileFile {

int getString(const QString &path, const QString &section, const QString &key,
              const QString &defaultValue, QString &result, int bufferSize)
{
    QString found = defaultValue;
    QStringList lines;
    QString lineEnd;
    if (readLines(path, lines, lineEnd)) {
        bool inSection = false;
        for (const QString &line : lines) {
            const QString name = sectionName(line);
            if (!name.isNull()) {
                if (inSection)
                    break;
                inSection = name.compare(section, Qt::CaseInsensitive) == 0;
                continue;
            }
            QString value;
            if (inSection && isKeyLine(line, key, &value)) {
                found = value;
                break;
            }
        }
    }
    result = found.left(qMax(0, bufferSize - 1));
    return int(result.size());
}

bool writeString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    return writeStrings(path, section, {{key, value}});
}

bool writeStrings(const QString &path, const QString &section, const QList<QPair<QString, QString>> &values)
{
    QStringList lines;
    QString lineEnd = QStringLiteral("\r\n");
    if (QFile::exists(path) && !readLines(path, lines, lineEnd))
        return false;
    for (const auto &[key, value] : values)
        setKey(lines, section, key, value);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(lineEnd) + lineEnd).toLatin1());
    return file.commit();
}

} // namespace ProfileFile
