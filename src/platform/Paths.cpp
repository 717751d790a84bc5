#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <atomic>

#ifdef Q_OS_LINUX
#include <sys/syscall.h>
#include <unistd.h>
#endif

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
// Bumped at every change of the working directory, so that the directory is asked of the
// system once per change and not at every settings read.
std::atomic<quint64> cambiosDirectorio{1};

struct DirectorioConocido {
    QMutex mutex;
    quint64 cambio = 0;
    QString ruta;
};

DirectorioConocido &directorioConocido()
{
    static DirectorioConocido d;
    return d;
}
} // namespace

#ifdef Q_OS_LINUX
// Every change of the working directory goes through chdir or fchdir (QDir::setCurrent included):
// the program's own definitions come before the C library's, run the system call themselves and
// note the change.
extern "C" int chdir(const char *path)
{
    const long r = ::syscall(SYS_chdir, path);
    if (r == 0)
        cambiosDirectorio.fetch_add(1, std::memory_order_release);
    return int(r);
}

extern "C" int fchdir(int fd)
{
    const long r = ::syscall(SYS_fchdir, fd);
    if (r == 0)
        cambiosDirectorio.fetch_add(1, std::memory_order_release);
    return int(r);
}
#endif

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
#ifdef Q_OS_LINUX
    const quint64 cambio = cambiosDirectorio.load(std::memory_order_acquire);
    DirectorioConocido &d = directorioConocido();
    const QMutexLocker lock(&d.mutex);
    if (d.cambio != cambio) {
        d.ruta = QDir::currentPath();
        d.cambio = cambio;
    }
    return d.ruta;
#else
    return QDir::currentPath();
#endif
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
