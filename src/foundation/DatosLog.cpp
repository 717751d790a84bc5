#include "foundation/DatosLog.h"

#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QFile>

namespace {

// Appends a failure to "Datos.log" in the program folder: a block with the version, the step it
// failed at, the moment, the message and the routine. A log that cannot be written loses the
// block; the operator still sees the failure.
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

} // namespace

void Anotar_Fallo_Conexion(const QString &causa, const QString &rutina)
{
    Anotar_Datos_Log(0, SIN_CONEXION + QStringLiteral(": ") + causa, rutina);
}

void DatosLog::Anotar_Error() const
{
    Anotar_Datos_Log(Paso_Error, Msg_Error, Rutina_Error);
}

void DatosLog::Mostrar_Error(int icono) const
{
    MsgBox(QStringLiteral("Error de validacion Nº ") + QString::number(Paso_Error) + QStringLiteral(".\r") + Msg_Error,
           Msg::OKOnly | icono, QStringLiteral("Error!!!"));
}
