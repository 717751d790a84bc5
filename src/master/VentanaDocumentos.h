#pragma once

#include "master/Advertencia.h"
#include "master/VentanaRegistros.h"

#include <QDate>

// A record window whose row carries document due dates that the document check compares with
// today (chassis, trailers, drivers). The warning dialog opens it to correct a failed document:
// the window starts on the row the dialog names (or a new one, or in edit mode when asked),
// draws the failed dates in the dialog's colour, closes after a save or a cancel, and on
// closing tells the dialog the part's key and, in view mode, whether each document passes.
class VentanaDocumentos : public VentanaRegistros
{
    Q_OBJECT
public:
    // A control of the window (a date box or the horn box) and the dialog's picture it decides.
    struct Documento {
        int control;
        int imagen;
    };
    // What the window is to the warning dialog.
    struct Parte {
        int frame = 0;               // the dialog's frame of the part: 0 driver, 1 chassis, 2 trailer
        QString prefijo;             // its caption, followed by the key box's text
        int clave = 0;               // the key box
        QList<Documento> documentos; // in the order they are reported
        bool *editar = nullptr;      // the dialog's request to open this part in edit mode
    };

    // Set by an opener before it shows the window: the warning dialog's opening and the row
    // to start on.
    bool Llama_Advertencia = false;
    Filtro_Advertencia Filtro;

    // Change of a date box's content: the warning colour.
    void Fechas_Change(int index);

protected:
    VentanaDocumentos(DefinicionVentana definicion, Parte parte, QWidget *parent);

    void Al_Abrir() override;
    void Al_Cerrar() override;
    void Despues_De_Guardar() override;
    void Despues_De_Cancelar() override;

    // Whether the dialog's opening is in force: the failed dates are drawn in its colour.
    bool Desde_Advertencia = false;

private:
    void Marcar_Fechas();
    void Informar(Informe_Advertencia &dialogo);
    // Whether a document passes today: a date box holding a date of today or later, a ticked box.
    bool Vigente(const Documento &documento, const QDate &hoy) const;

    Parte parte_;
};

// The text colour of a colour value as stored (&H00BBGGRR: 255 is red).
QColor Color_Documento(qint32 valor);
