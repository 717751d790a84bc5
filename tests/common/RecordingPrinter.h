#pragma once

#include "platform/Printer.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

// A page device that keeps what is painted on it instead of printing: every text with its
// baseline position and font, every line, and the number of pages. Its unit is the twip (1440
// dots per inch), so positions read as the program's own.
class RecordingDevice : public QPaintDevice
{
public:
    struct Texto {
        int pagina;
        QPointF lugar; // left end of the baseline
        QString texto;
        QFont fuente;
    };
    struct Raya {
        int pagina;
        QLineF linea;
        qreal grosor;
    };
    struct Imagen {
        int pagina;
        QRectF lugar;
    };
    // A paper (0) or orientation (1) setting asked of the printer, by its code.
    struct Ajuste {
        int que;
        int codigo;
        bool tomado;
    };

    // A printable area of `ancho` by `alto` twips.
    explicit RecordingDevice(int ancho = 11000, int alto = 15500);
    ~RecordingDevice() override;

    QList<Texto> textos;
    QList<Raya> rayas;
    QList<Imagen> imagenes;
    QList<Ajuste> ajustes;
    int paginas = 1;
    // Paper and orientation codes the printer refuses.
    QList<int> papelesRechazados;
    QList<int> orientacionesRechazadas;
    // The document was dropped (KillDoc) rather than ended.
    bool abortado = false;

    QPaintEngine *paintEngine() const override;
    // A Printer on this device; `paginasPosibles` pages at most, a further page fails.
    std::unique_ptr<Printer> impresora(int paginasPosibles = 1000);
    // Makes Printer::Predeterminada print on this device until the object goes.
    void instalar();

    // Width in twips of one character cell of a font on this device.
    double anchoCelda(const QFont &fuente) const;
    // Column (from 1) of a text, by the character cells of its own font.
    int columna(const Texto &texto) const;
    // The texts of one line of output (one baseline), left to right.
    QList<Texto> linea(int pagina, qreal baseline) const;
    // Every baseline that holds text, top to bottom, on all pages in order.
    QList<QPair<int, qreal>> baselines() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int ancho_;
    int alto_;
    std::unique_ptr<QPaintEngine> motor_;
    bool instalado_ = false;
};
