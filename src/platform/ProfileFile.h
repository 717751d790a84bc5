#pragma once

#include <QList>
#include <QPair>
#include <QString>

// INI files read and written as the Windows profile-string functions do: section and key
// names compare without regard to case, blanks around a value are dropped on reading, a read
// copies at most bufferSize - 1 characters, a write creates the file, section and key as
// needed, and a failure is silent. Text is Latin-1, so every byte round-trips.
namespace ProfileFile {

// Copies the value of `key` in `section` of the file at `path` (or `defaultValue` when the
// file, the section or the key is missing) into `result`, cut to bufferSize - 1 characters.
// Returns the number of characters copied.
int getString(const QString &path, const QString &section, const QString &key,
              const QString &defaultValue, QString &result, int bufferSize = 255);

// Stores `value` under `section` and `key`. Returns false when the file could not be written.
bool writeString(const QString &path, const QString &section, const QString &key, const QString &value);
// Stores every pair of `values` (key, value) under `section` in one rewrite of the file, as
// writeString would one after the other. Returns false when the file could not be written.
bool writeStrings(const QString &path, const QString &section, const QList<QPair<QString, QString>> &values);

} // namespace ProfileFile
