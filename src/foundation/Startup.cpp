/*
 * Reads the settings and starts the program. Leer_Direcciones reads a connection text and a table
 * name for each word Palabras_Tabla gives and passes them to Fijar_Tabla, then fills the three
 * date globals. Main makes the main window and publishes it through frmMainInstance, reads the
 * addresses, and loads and shows the window only when the settings file is found.
 */
#include "foundation/Startup.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

void Leer_Direcciones()
{
    const QString section = QStringLiteral("BaseDeDatos");
    for (const QString &word : Palabras_Tabla()) {
        const QString cs = Leer_Config(section, QStringLiteral("DataCS") + word, QString(), true).toString();
        const QString tb = Leer_Config(section, QStringLiteral("DataTb") + word, QString(), true).toString();
        Fijar_Tabla(word, cs, tb);
    }
    const QString global = QStringLiteral("global");
    // Each default applies when the setting is absent from section "global".
    Fecha_Frm = Leer_Config(global, QStringLiteral("Fecha_Frm"), QStringLiteral("DD/MM/YYYY")).toString();
    Fecha_Chr = Leer_Config(global, QStringLiteral("Fecha_Chr"), QStringLiteral("#")).toString();
    Fecha_Msk = Leer_Config(global, QStringLiteral("Fecha_Msk"), QStringLiteral("##/##/####")).toString();
}

bool Main()
{
    auto *main = new frmMain;
    frmMainInstance = main;
    Leer_Direcciones();
    // The file name is matched in any letter case, inside the program's folder. When it is
    // missing, false comes back before Form_Load and show run.
    if (!Paths::fileExistsNoCase(Paths::programFolder(), QStringLiteral("vorta.ini"))) {
        MsgBox(QStringLiteral("No se encuentra vorta.ini o la ruta de trabajo no es correcta.\n\n"),
               Msg::Critical | Msg::OKOnly, QStringLiteral("Error"));
        return false;
    }
    main->Form_Load();
    main->show();
    return true;
}
