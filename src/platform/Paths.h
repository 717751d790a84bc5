#pragma once

#include <QString>

// The program folder and the working directory. Tests point the program folder at a
// temporary folder; the working directory is the process's own.
namespace Paths {

// Folder of the executable, or the folder set with setProgramFolder.
QString programFolder();
void setProgramFolder(const QString &folder);

// The process's working directory as the program knows it: asked of the system at the first
// look, then kept, so that a look makes no system call. The program changes its working
// directory through setCurrentDir alone; a change made around it is not seen.
QString currentDir();
// Makes `folder` the working directory, and the one currentDir gives; false, with nothing
// changed, when the system refuses.
bool setCurrentDir(const QString &folder);

// Path of `name` inside `folder`, each part of the name matched without regard to case.
// A backslash separates folders as a forward slash does. Gives the path with the name as
// written when nothing matches, so a caller can create it there.
QString resolveNoCase(const QString &folder, const QString &name);

// True when `name` names an existing ordinary file inside `folder`, matched without case.
bool fileExistsNoCase(const QString &folder, const QString &name);

// resolveNoCase against the program folder.
QString inProgramFolder(const QString &name);

} // namespace Paths
