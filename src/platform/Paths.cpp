#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <filesystem>

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

// The entries of a folder, listed again only when the folder's own time says something came,
// went or was renamed in it: a name looked for and not there (a vehicle type without its
// picture, at every plate) would otherwise read the whole folder every time.
QStringList folderEntries(const QDir &dir)
{
    struct Listing {
        std::filesystem::file_time_type changed;
        QStringList entries;
    };
    static QMutex mutex;
    static QHash<QString, Listing> listings;
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(QFile::encodeName(dir.path()).toStdString(), error);
    const QMutexLocker lock(&mutex);
    if (!error) {
        const auto it = listings.constFind(dir.path());
        if (it != listings.constEnd() && it->changed == changed)
            return it->entries;
    }
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // A folder changed a moment ago may change again within the same tick of its clock, which
    // its time would not show: such a listing is not kept.
    using namespace std::chrono_literals;
    if (!error && std::filesystem::file_time_type::clock::now() - changed > 2s) {
        if (listings.size() >= 64)
            listings.clear();
        listings.insert(dir.path(), {changed, entries});
    }
    return entries;
}

QString matchEntry(const QDir &dir, const QString &part)
{
    if (dir.exists(part))
        return part;
    const QStringList entries = folderEntries(dir);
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
    const QStringList parts = normalized.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The name as written is what nearly every look finds: one look at the disk for it.
    QString path = folder;
    for (const QString &part : parts)
        path = QDir(path).filePath(part);
    if (QFileInfo::exists(path))
        return path;
    path = folder;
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
