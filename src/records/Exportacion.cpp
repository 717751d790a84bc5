#include "records/Exportacion.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>

bool Preguntar_Exportacion()
{
    return MsgBox(QStringLiteral("¿Desea exportar los datos a formato Excel?"), Msg::YesNo | Msg::Information,
                  QStringLiteral("ATENCION"))
           == Msg::Yes;
}

QString Elegir_Archivo_Exportacion()
{
    return Dialogs::instance().saveFileName(QString(),
                                            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                            QStringLiteral("Archivos Excel (*.xlsx)"));
}

void Informar_Fallo_Exportacion()
{
    MsgBox(QStringLiteral("No se pudo exportar los datos a formato Excel."), Msg::Critical, QStringLiteral("ERROR"));
}

QString Plantilla_Exportacion(const QString &nombre)
{
    return Paths::inProgramFolder(nombre);
}

QVariant Valor_Celda(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    QString comoPunto = texto;
    comoPunto.replace(QLocale().decimalPoint(), QStringLiteral("."));
    if (numero.match(comoPunto).hasMatch())
        return comoPunto.trimmed().toDouble();
    return texto;
}
