#include "foundation/DatosLog.h"

#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QFile>

void Anotar_Datos_Log(qint32 paso, const QString &mensaje, const QString &rutina)
{
    const QString crlf = QStringLiteral("\r\n");
    QFile log(Paths::inProgramFolder(QStringLiteral("Datos.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString block = QStringLiteral("******************* Nuevo Error *******************") + crlf
                          + QStringLiteral("Version ") + QStringLiteral(VORTA_VERSION) + crlf + QString::number(paso) + crlf
                          + QStringLiteral("Fecha y Hora: ") + Texto_Momento(Clock::now()) + crlf + mensaje + crlf + rutina
                          + crlf + crlf;
    log.write(block.toLatin1());
}

void Anotar_Fallo_Conexion(const QString &causa, const QString &rutina)
{
    Anotar_Datos_Log(0, SIN_CONEXION + QStringLiteral(": ") + causa, rutina);
}

void Mostrar_Error_Validacion(qint32 paso, const QString &mensaje, int icono)
{
    MsgBox(QStringLiteral("Error de validacion Nº ") + QString::number(paso) + QStringLiteral(".\r") + mensaje,
           Msg::OKOnly | icono, QStringLiteral("Error!!!"));
}
