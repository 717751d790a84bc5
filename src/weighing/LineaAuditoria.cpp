/*
 * Builds the capture-log line of one press of the first-pass button and appends it to the log
 * file. Linea_Auditoria joins ten fields with ", ", writing the booleans as "Verdadero" or "Falso"
 * and normalizing the plate and the DNI. Escribir_Captura adds CR LF, encodes the line in Latin-1
 * and appends it to the file named by Archivo_Captura.
 */
#include "weighing/LineaAuditoria.h"

#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Paths.h"
#include "weighing/RegistroPendiente.h"

#include <QFile>

namespace {

QString palabra(bool valor)
{
    return valor ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
}

} // namespace

QString Linea_Auditoria(const Datos_Auditoria &d)
{
    return QStringList{d.Ticket,
                       Patente_Registro(d.Patente),
                       d.Acoplado,
                       Texto_Numero(Numero_Registro(d.DNI)),
                       d.Chofer,
                       palabra(d.Controlado),
                       palabra(d.Resultado),
                       Texto_Fecha(d.Momento.date()),
                       Texto_Hora(d.Momento.time()),
                       d.Usuario}
        .join(QStringLiteral(", "));
}

QString Archivo_Captura()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/Vorta.log");
#else
    return Paths::inProgramFolder(QStringLiteral("Vorta.log"));
#endif
}

void Escribir_Captura(const QString &linea)
{
    QFile log(Archivo_Captura());
    // The file is opened in append mode for each line and closed when `log` leaves scope.
    // Characters outside Latin-1 are not kept as they were.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((linea + QStringLiteral("\r\n")).toLatin1());
}
