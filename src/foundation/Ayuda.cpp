/*
 * Both help entries open the same help file from the program folder, telling the user in a message
 * box when it is missing or when no desktop program can open it.
 */
#include "foundation/Ayuda.h"

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace {
const QString ARCHIVO_AYUDA = QStringLiteral("Torvanes.html");

void Abrir_Ayuda()
{
    const QString path = Paths::inProgramFolder(ARCHIVO_AYUDA);
    // A desktop viewer says nothing about a missing file, so the program does.
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("No se encuentra el archivo de ayuda ") + ARCHIVO_AYUDA + QStringLiteral("."),
               Msg::Exclamation, QStringLiteral("Ayuda"));
        return;
    }
    // openDocument returning false means the desktop found no program for the file, which gets its
    // own message.
    if (!Desktop::instance().openDocument(path))
        MsgBox(QStringLiteral("La ayuda no está disponible: no hay en este equipo un programa que abra ") + ARCHIVO_AYUDA
                   + QStringLiteral("."),
               Msg::Exclamation, QStringLiteral("Ayuda"));
}
} // namespace

void Ayuda_Contenido()
{
    Abrir_Ayuda();
}

void Ayuda_Buscar()
{
    Abrir_Ayuda();
}
