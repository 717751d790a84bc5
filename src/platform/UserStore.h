#pragma once

#include <QString>

// The per-user store of program settings: text values addressed by application name,
// section and key, kept in the desktop's per-user settings.
namespace UserStore {

QString read(const QString &app, const QString &section, const QString &key, const QString &defaultValue);
void write(const QString &app, const QString &section, const QString &key, const QString &value);

} // namespace UserStore
