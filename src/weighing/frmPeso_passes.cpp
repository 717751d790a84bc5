// The weighing window's error log and the pieces of the passes that its load uses.

#include "weighing/frmPeso.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QFile>
#include <QLocale>

void frmPeso::Error_Manager()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString header = QStringLiteral("******************* Nuevo Error *******************") + crlf
                           + QStringLiteral("Version ") + QStringLiteral(VORTA_VERSION);
    QFile log(Paths::inProgramFolder(QStringLiteral("Datos.log")));
    const QDateTime now = Clock::now();
    // A log that cannot be written loses the block; the operator still sees the box.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QString block = header + crlf + QString::number(Paso_Error) + crlf + QStringLiteral("Fecha y Hora: ")
                              + Texto_Momento(now) + crlf + Msg_Error + crlf + Rutina_Error + crlf + crlf;
        log.write(block.toLatin1());
        log.close();
    }
    MsgBox(QStringLiteral("Error de validacion Nº ") + QString::number(Paso_Error) + QStringLiteral(".\r") + Msg_Error,
           Msg::OKOnly | Msg::Critical, QStringLiteral("Error!!!"));
}

void frmPeso::BloqueaCombos()
{
    for (QComboBox *box : {DBCombo_Acoplado_2, DBCombo_Chofer_2, DBCombo_DNI_2}) {
        Bloquear(box, true);
        Fijar_Fondo(box, Color_Boton());
    }
}

void frmPeso::Llena_Lista_Pendientes()
{
    const QString word = QStringLiteral("Pendientes");
    const QList<QStringList> rows =
        Leer_Columnas(word, QStringLiteral("SELECT PATENTE FROM ") + Tabla_SQL(word) + QStringLiteral(" ORDER BY PATENTE"), 1);
    Llenar_Lista(DBCombo_Patente_2, rows.value(0), true);
}
