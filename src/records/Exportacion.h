#pragma once

#include <QString>
#include <QRect>
#include <QVariant>

class QFrame;
class QLabel;
class QProgressBar;
class QWidget;

// What every export of a list into a spreadsheet template shares.

// "¿Desea exportar los datos a formato Excel?": true on Yes.
bool Preguntar_Exportacion();

// The save dialog of an export, offering the template's own name ("REPORTE.xlsx") on the
// user's desktop; the chosen path exactly as the dialog gives it, or the empty text when
// cancelled.
QString Elegir_Archivo_Exportacion(const QString &plantilla);

// The path of a template of the program folder ("TOTPRO.xlsx"), found without regard to case.
QString Plantilla_Exportacion(const QString &nombre);

// The template copied byte for byte over `destino`, replacing it.
void Copiar_Plantilla(const QString &plantilla, const QString &destino);
// The same through a temporary file beside `destino` that replaces it only once complete.
void Copiar_Plantilla_Entera(const QString &plantilla, const QString &destino);

// A grid text as typing it into a spreadsheet would store it: a number when it reads as one
// (with the user's decimal separator or a point), else the text.
QVariant Valor_Celda(const QString &texto);

// The export progress box of a window: a status label over a bar, hidden until an export runs.
struct CuadroExportacion {
    QFrame *CUADRO = nullptr;
    QLabel *Label = nullptr;
    QProgressBar *BARRA = nullptr;
};

// "No se pudo exportar los datos a formato Excel." under "ERROR", logged as the failure of the
// routine `rutina` of the window that shows `cuadro`.
void Informar_Fallo_Exportacion(const QString &rutina, const CuadroExportacion &cuadro);

// Moves an export's bar on by one row at a time, redrawing it only each thousandth of its
// range: redrawing it for every row of a long list cost more than writing the rows.
class AvanceBarra
{
public:
    // Takes the bar's range as it stands.
    explicit AvanceBarra(QProgressBar *barra);
    void Paso();
    // Shows the rows counted so far, within the range.
    void Terminar();

private:
    QProgressBar *barra_;
    int valor_ = 0;
    int paso_ = 1;
    int proximo_ = 1;
};

// The box at `lugar` (pixels) with its label named `etiqueta` showing `texto`.
CuadroExportacion Crear_Cuadro_Exportacion(QWidget *ventana, const QRect &lugar,
                                           const QString &etiqueta = QStringLiteral("Label6"),
                                           const QString &texto = QStringLiteral("EXPORTANDO"));
// The box of the browsers: white, "Exportando:" in Label1 over a bar without its figure.
CuadroExportacion Crear_Cuadro_Navegador(QWidget *ventana, const QRect &lugar);
