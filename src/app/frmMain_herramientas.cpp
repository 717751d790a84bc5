// The main window's tools: the scale-profile choice, the database copy and the help.

#include "app/frmMain.h"

#include "foundation/ArchivoBase.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "foundation/frmMenu.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

namespace {
// The database's file name, used both as the default name offered for the copy and as the source
// looked up in the program folder.
const QString BASE_DATOS = QStringLiteral("data.db");

// Resolves both paths through links and dots and compares them without regard to letter case. A
// path whose canonical form is empty (it does not exist) is compared as given, only cleaned:
// "/opt/app/" and "/OPT/app" both missing clean to "/opt/app" and "/OPT/app", which match.
bool Misma_Carpeta(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return QDir::cleanPath(ca.isEmpty() ? a : ca).compare(QDir::cleanPath(cb.isEmpty() ? b : cb), Qt::CaseInsensitive) == 0;
}
} // namespace

// Rows without a name are skipped, so a profile's place in the list differs from its row. With
// only Comunicacion3 named "Norte", the list is {0, "Kelta\Vesko"}, {3, "Norte"}.
QList<Perfil_Balanza> Perfiles_Balanza()
{
    QList<Perfil_Balanza> perfiles;
    perfiles.append({0, QStringLiteral("Kelta\\Vesko")});
    for (int fila = 1; fila <= 9; ++fila) {
        const QString section = Seccion_Comunicacion(fila);
        const QString nombre = Leer_Config(section, QStringLiteral("Nombre"), QString()).toString();
        if (!nombre.isEmpty())
            perfiles.append({fila, nombre});
    }
    return perfiles;
}

// Names can repeat because each section's name is free text. With rows 2 and 5 both named "Norte",
// "Norte" gives 5. A row named "Kelta\Vesko" beats row 0 the same way.
int Fila_Perfil(const QList<Perfil_Balanza> &perfiles, const QString &nombre)
{
    int fila = 0;
    for (const Perfil_Balanza &perfil : perfiles)
        if (perfil.nombre == nombre)
            fila = qMax(fila, perfil.fila);
    return fila;
}

void frmMain::mnuCopiarBase_Click()
{
    // Hiding the entry is not enough: its toolbar key and any other call end here too.
    if (!Puede_Copiar_Base()) {
        MsgBox(QStringLiteral("Su Jerarquia no le permite copiar la base de datos."), Msg::Critical,
               QStringLiteral("Atención!"));
        return;
    }
    // Tested only after the level check, so a user without the right level gets that message even
    // on a network terminal.
    if (Terminal_En_Red()) {
        MsgBox(QStringLiteral("La utilidad no está disponible para una terminal en red."), Msg::Information,
               QStringLiteral("Atención!"));
        return;
    }
    const QString destino = Dialogs::instance().saveFileName(QStringLiteral("Copiar Base de Datos"),
                                                             QDir(Paths::programFolder()).filePath(BASE_DATOS),
                                                             QStringLiteral("Base de datos (*.db)"));
    // An empty name means the save dialog was left without choosing a file.
    if (destino.isEmpty())
        return;
    const QString error = Copiar_Base_Datos(Paths::inProgramFolder(BASE_DATOS), destino);
    if (!error.isEmpty()) {
        // A copy that silently failed would leave the operator believing there is a backup.
        MsgBox(QStringLiteral("No se pudo copiar la base de datos.\n") + error, Msg::Critical, QStringLiteral("Error"));
        return;
    }
    // Tested only after a copy succeeded. A working folder that differs from the program folder
    // ends the program right after the message, which shows both paths in upper case.
    if (!Misma_Carpeta(Paths::currentDir(), Paths::programFolder())) {
        MsgBox(QStringLiteral("No se encuentra data.db o la ruta de trabajo no es correcta.\n")
                   + Paths::currentDir().toUpper() + QStringLiteral("\n") + Paths::programFolder().toUpper(),
               Msg::Critical, QStringLiteral("Error"));
        Terminar_Programa();
    }
}

void frmMain::Terminar_Programa()
{
    // The program ends at once: the main window's closing handler does not run.
    cerrando_ = true;
    hide();
    QCoreApplication::quit();
}

void frmMain::mnuBalanza1_Click()
{
    Elegir_Perfil(QStringLiteral("Balanza 1"), QStringLiteral("ComuBal1"));
}

void frmMain::mnuBalanza2_Click()
{
    Elegir_Perfil(QStringLiteral("Balanza 2"), QStringLiteral("ComuBal2"));
}

void frmMain::Elegir_Perfil(const QString &caption, const QString &key)
{
    const QString global = SECCION_GLOBAL;
    const QList<Perfil_Balanza> perfiles = Perfiles_Balanza();
    // The stored row for this scale. Entero_Ajuste gives nothing for text it cannot read, and then
    // no entry is preselected. The default "0" preselects the Kelta\Vesko row.
    const std::optional<qint32> actual = Entero_Ajuste(Leer_Config(global, key, QStringLiteral("0")).toString());

    frmMenu picker(this);
    picker.setWindowTitle(caption);
    picker.Lista->clear();
    QString preseleccion;
    for (const Perfil_Balanza &perfil : perfiles) {
        picker.Lista->addItem(perfil.nombre);
        // Rows in the list are distinct, so at most one profile matches the stored row.
        if (actual && perfil.fila == *actual)
            preseleccion = perfil.nombre;
    }
    // A row without a name, or a number outside the rows, opens on the first entry.
    picker.Dato = preseleccion;
    picker.exec();
    // The list shows only names, so the chosen name is turned back into a row. A name shared by
    // several rows stores the highest of them.
    if (!picker.Dato.isEmpty())
        Guardar_Config(global, key, QString::number(Fila_Perfil(perfiles, picker.Dato)));
}
