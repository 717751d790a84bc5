#include "foundation/Settings.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/YesNo.h"

#include <QFileInfo>

namespace {

const QString kSettingsFile = QStringLiteral("Vorta.ini");

// The settings file of the working directory, found without regard to case; empty when the
// directory holds none.
QString existingSettingsFile()
{
    const QString path = Paths::resolveNoCase(Paths::currentDir(), kSettingsFile);
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden() ? path : QString();
}

QVariant scrambleIf(bool scrambled, const QVariant &value)
{
    return scrambled ? QVariant(Codificar(value)) : value;
}

} // namespace

QString Texto_Valor(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString Codificar(const QVariant &text, unsigned char key)
{
    QString result = Texto_Valor(text);
    for (QChar &c : result) {
        if (c.unicode() <= 0xFF)
            c = QChar(ushort(c.unicode() ^ key));
    }
    return result;
}

QVariant Leer_Config(const QString &section, const QString &key, const QVariant &defaultValue,
                     bool scrambled, bool fromTable)
{
    if (fromTable)
        return scrambleIf(scrambled, Leer_Config_Tabla(key, defaultValue));

    const QString path = existingSettingsFile();
    if (path.isEmpty())
        return scrambleIf(scrambled, defaultValue);
    QString stored;
    const int copied = ProfileFile::getString(path, section, key, QString(), stored, 255);
    if (copied == 0)
        return scrambleIf(scrambled, defaultValue);
    return scrambleIf(scrambled, stored.left(copied - 1));
}

void Guardar_Config(const QString &section, const QString &key, const QVariant &value,
                    bool scrambled, bool toTable)
{
    const QVariant stored = scrambleIf(scrambled, value);
    if (toTable) {
        Guardar_Config_Tabla(key, stored);
        return;
    }
    Guardar_Config_Seccion(section, {{key, stored}});
}

bool Guardar_Config_Seccion(const QString &section, const QList<QPair<QString, QVariant>> &values)
{
    QString path = existingSettingsFile();
    if (path.isEmpty())
        path = Paths::resolveNoCase(Paths::currentDir(), kSettingsFile);
    QList<QPair<QString, QString>> texts;
    for (const auto &[key, value] : values)
        texts.append({key, Texto_Valor(value) + QLatin1Char('.')});
    return ProfileFile::writeStrings(path, section, texts);
}

bool Valor_Logico(const QVariant &value, bool defaultValue)
{
    return Texto_SiNo(Texto_Valor(value)).value_or(defaultValue);
}
