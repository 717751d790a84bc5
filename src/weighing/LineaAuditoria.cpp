#include "weighing/LineaAuditoria.h"

#include "link/Conversion.h"
#include "platform/Paths.h"
#include "weighing/RegistroPendiente.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace {

QString palabra(bool valor)
{
    return valor ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
}

// The time as the system writes it alone: hours, minutes and seconds, no time zone.
QString hora(const QTime &time)
{
    const QLocale locale;
    QString formato = locale.timeFormat(QLocale::LongFormat);
    formato.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return locale.toString(time, formato);
}

} // namespace

QString Linea_Auditoria(const Datos_Auditoria &d)
{
    const QLocale locale;
    return QStringList{d.Ticket,
                       Patente_Registro(d.Patente),
                       d.Acoplado,
                       Texto_Numero(Numero_Registro(d.DNI)),
                       d.Chofer,
                       palabra(d.Controlado),
                       palabra(d.Resultado),
                       locale.toString(d.Momento.date(), QLocale::ShortFormat),
                       hora(d.Momento.time()),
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
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((linea + QStringLiteral("\r\n")).toLatin1());
}
