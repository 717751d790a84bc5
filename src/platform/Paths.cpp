#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString matchEntry(const QDir &dir, const QString &part)
{
    if (dir.exists(part))
        return part;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    return part;
}

// The working directory as the program set it last (or found it at the first look): settings
// are read from it at every turn, and asking the system each time would cost a call per read.
struct DirectorioConocido {
    QMutex mutex;
    QString ruta;
};

DirectorioConocido &directorioConocido()
{
    static DirectorioConocido d;
    return d;
}
} // namespace

namespace Paths {

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString currentDir()
{
    DirectorioConocido &d = directorioConocido();
    const QMutexLocker lock(&d.mutex);
    if (d.ruta.isEmpty())
        d.ruta = QDir::currentPath();
    return d.ruta;
}

bool setCurrentDir(const QString &folder)
{
    DirectorioConocido &d = directorioConocido();
    const QMutexLocker lock(&d.mutex);
    if (!QDir::setCurrent(folder))
        return false;
    d.ruta = QDir::currentPath();
    return true;
}

QString resolveNoCase(const QString &folder, const QString &name)
{
    QString normalized = name;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString path = folder;
    const QStringList parts = normalized.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        path = QDir(path).filePath(matchEntry(QDir(path), part));
    return path;
}

bool fileExistsNoCase(const QString &folder, const QString &name)
{
    const QFileInfo info(resolveNoCase(folder, name));
    return info.exists() && info.isFile() && !info.isHidden();
}

QString inProgramFolder(const QString &name)
{
    return resolveNoCase(programFolder(), name);
}

} // namespace Paths
