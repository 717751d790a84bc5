/*
 * Holds the steps the list exports share: the yes/no question, the save dialog, the template's
 * path and copy, the reading of grid text as cell values, and the progress box with a bar that
 * redraws sparingly. An export calls them in turn: it asks, picks a file, shows the box built by
 * Crear_Cuadro_Exportacion, copies or opens the template, then moves the bar row by row with
 * AvanceBarra.
 */
#include "records/Exportacion.h"

#include "foundation/DatosLog.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QSaveFile>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

bool Preguntar_Exportacion()
{
    return MsgBox(QStringLiteral("¿Desea exportar los datos a formato Excel?"), Msg::YesNo | Msg::Information,
                  QStringLiteral("ATENCION"))
           == Msg::Yes;
}

QString Elegir_Archivo_Exportacion(const QString &plantilla)
{
    // The dialog takes a folder that does not exist for the name of the file to save.
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // When the desktop folder is missing, the home folder takes its place.
    if (!QFileInfo(carpeta).isDir())
        carpeta = QDir::homePath();
    return Dialogs::instance().saveFileName(QString(), QDir(carpeta).filePath(plantilla),
                                            QStringLiteral("Archivos Excel (*.xlsx)"));
}

void Informar_Fallo_Exportacion(const QString &rutina, const CuadroExportacion &cuadro)
{
    Avisar_Fallo(rutina, cuadro.CUADRO->window(), QStringLiteral("No se pudo exportar los datos a formato Excel."),
                 Msg::Critical, QStringLiteral("ERROR"));
}

QString Plantilla_Exportacion(const QString &nombre)
{
    return Paths::inProgramFolder(nombre);
}

void Copiar_Plantilla(const QString &plantilla, const QString &destino)
{
    if (!QFile::exists(plantilla))
        throw RuntimeError(QStringLiteral("No se encuentra la plantilla %1").arg(plantilla));
    // QFile::copy does not overwrite an existing file, so destino is removed first; a copy that
    // then fails leaves no file there.
    if (QFile::exists(destino) && !QFile::remove(destino))
        throw RuntimeError(QStringLiteral("No se puede reemplazar %1").arg(destino));
    if (!QFile::copy(plantilla, destino))
        throw RuntimeError(QStringLiteral("No se puede copiar la plantilla a %1").arg(destino));
}

void Copiar_Plantilla_Entera(const QString &plantilla, const QString &destino)
{
    QFile origen(plantilla);
    // QSaveFile writes to a temporary file and only commit() puts it in destino's place, so a
    // failure before that leaves destino as it was.
    QSaveFile copia(destino);
    if (!origen.open(QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly))
        throw RuntimeError(QStringLiteral("No se puede copiar la plantilla a %1").arg(destino));
    while (!origen.atEnd()) {
        const QByteArray parte = origen.read(1 << 16);
        // An empty read before atEnd counts as a read error, as does a short write.
        if (parte.isEmpty() || copia.write(parte) != parte.size())
            throw RuntimeError(QStringLiteral("No se puede copiar la plantilla a %1").arg(destino));
    }
    if (!copia.commit())
        throw RuntimeError(QStringLiteral("No se puede copiar la plantilla a %1").arg(destino));
}

QVariant Valor_Celda(const QString &texto)
{
    // Accepts surrounding spaces, a sign, digits with at most one point or a leading point, and an
    // exponent: "-3", " .5 " and "2e3" match.
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    QString comoPunto = texto;
    // The user's decimal separator becomes a point before matching: with a comma, "1,5" reads as
    // 1.5, while "1.234,5" becomes "1.234.5", does not match and stays text.
    comoPunto.replace(QLocale().decimalPoint(), QStringLiteral("."));
    if (numero.match(comoPunto).hasMatch())
        return comoPunto.trimmed().toDouble();
    return texto;
}

// paso_ is a thousandth of the range, at least 1: a range of 50000 redraws every 50 rows, one of
// 500 every row. proximo_ starts one ahead so the first Paso redraws.
AvanceBarra::AvanceBarra(QProgressBar *barra)
    : barra_(barra), valor_(barra->value()), paso_(std::max(1, (barra->maximum() - barra->minimum()) / 1000)),
      proximo_(valor_ + 1)
{
}

void AvanceBarra::Paso()
{
    // Example: from 0 with paso_ 50 the bar is redrawn at 1, 51, 101 and so on.
    if (++valor_ < proximo_)
        return;
    barra_->setValue(valor_);
    proximo_ = valor_ + paso_;
}

void AvanceBarra::Terminar()
{
    // Clamped because valor_ counts every Paso, even past the bar's maximum.
    barra_->setValue(std::min(valor_, barra_->maximum()));
}

CuadroExportacion Crear_Cuadro_Exportacion(QWidget *ventana, const QRect &lugar, const QString &etiqueta,
                                           const QString &texto)
{
    CuadroExportacion cuadro;
    // Every widget has ventana as ancestor, so Qt deletes them with it.
    cuadro.CUADRO = new QFrame(ventana);
    cuadro.CUADRO->setObjectName(QStringLiteral("CUADRO"));
    cuadro.CUADRO->setFrameShape(QFrame::Box);
    cuadro.CUADRO->setAutoFillBackground(true);
    QPalette paleta = cuadro.CUADRO->palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::ToolTipBase));
    cuadro.CUADRO->setPalette(paleta);
    cuadro.CUADRO->setGeometry(lugar);
    cuadro.Label = new QLabel(texto, cuadro.CUADRO);
    cuadro.Label->setObjectName(etiqueta);
    cuadro.Label->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    // Label along the top and bar below from y 22, both with 8-pixel margins; the bar keeps 8
    // pixels clear at the bottom.
    cuadro.Label->setGeometry(8, 4, lugar.width() - 16, 16);
    cuadro.BARRA = new QProgressBar(cuadro.CUADRO);
    cuadro.BARRA->setObjectName(QStringLiteral("BARRA"));
    cuadro.BARRA->setGeometry(8, 22, lugar.width() - 16, lugar.height() - 30);
    cuadro.CUADRO->hide();
    return cuadro;
}

CuadroExportacion Crear_Cuadro_Navegador(QWidget *ventana, const QRect &lugar)
{
    const CuadroExportacion cuadro =
        Crear_Cuadro_Exportacion(ventana, lugar, QStringLiteral("Label1"), QStringLiteral("Exportando:"));
    // Replaces the tooltip colour set by Crear_Cuadro_Exportacion with white.
    QPalette blanco = cuadro.CUADRO->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    cuadro.CUADRO->setPalette(blanco);
    cuadro.BARRA->setTextVisible(false);
    return cuadro;
}
