#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <system_error>

// INI files read and written as the Windows profile-string functions do: section and key
// names compare without regard to case, blanks around a value are dropped on reading, a read
// copies at most bufferSize - 1 characters, a write creates the file, section and key as
// needed, and a failure is silent. Text is Latin-1, so every byte round-trips.
namespace ProfileFile {

// The sections and keys of a profile file's text, as getString finds them: where a section
// name comes more than once only its first occurrence counts, and within it the first line of
// a key; lines before the first section belong to none.
class Contents
{
public:
    Contents() = default;
    explicit Contents(const QByteArray &text);

    // The value of `key` in `section`, without its surrounding blanks; nothing when the text
    // holds no such section or key.
    std::optional<QString> value(const QString &section, const QString &key) const;

private:
    QHash<QString, QHash<QString, QString>> sections_; // by case-folded section and key
};

// Copies the value of `key` in `section` of the file at `path` (or `defaultValue` when the
// file, the section or the key is missing) into `result`, cut to bufferSize - 1 characters.
// Returns the number of characters copied.
int getString(const QString &path, const QString &section, const QString &key, const QString &defaultValue, QString &result,
              int bufferSize = 255);

// Stores `value` under `section` and `key`. Returns false when the file could not be written.
bool writeString(const QString &path, const QString &section, const QString &key, const QString &value);
// Stores every pair of `values` (key, value) under `section` in one rewrite of the file, as
// writeString would one after the other. Returns false when the file could not be written, with
// the system's reason in `fallo` when given.
bool writeStrings(const QString &path, const QString &section, const QList<QPair<QString, QString>> &values,
                  std::error_code *fallo = nullptr);

} // namespace ProfileFile
