/*
 * Serves the one Desktop in use: the object passed to install, else a SystemDesktop made on first
 * use, which hands documents to Qt's desktop services and programs to detached processes.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
Desktop *&installed()
{
    static Desktop *desktop = nullptr;
    return desktop;
}
} // namespace

Desktop &Desktop::instance()
{
    static SystemDesktop system;
    return installed() ? *installed() : system;
}

void Desktop::install(Desktop *desktop)
{
    installed() = desktop;
}

bool SystemDesktop::openDocument(const QString &pathOrUrl)
{
    // Text naming an existing file becomes a file URL; anything else is read as a web address.
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
