/*
 * Reads and writes per-user text settings through QSettings in the native format, under one fixed
 * organization name and the caller's application name, each value stored under "section/key".
 */
#include "platform/UserStore.h"

#include <QSettings>

namespace {
QString entry(const QString &section, const QString &key)
{
    // QSettings takes the slash as a group path: section "Red", key "Host" gives the entry
    // "Red/Host".
    return section + QLatin1Char('/') + key;
}
} // namespace

namespace UserStore {

QString read(const QString &app, const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorta"), app);
    return settings.value(entry(section, key), defaultValue).toString();
}

void write(const QString &app, const QString &section, const QString &key, const QString &value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorta"), app);
    settings.setValue(entry(section, key), value);
}

} // namespace UserStore
