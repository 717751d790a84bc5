#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// Room a push button leaves beside its caption, both sides together, frame included: a caption
// with little more than the frame beside it looks cut.
inline int Holgura_Rotulo(const QPushButton *boton)
{
    QString texto = boton->text();
    texto.remove(QLatin1Char('&'));
    return boton->width() - boton->fontMetrics().horizontalAdvance(texto);
}

// Least room a push button leaves: more than five pixels on either side.
constexpr int Holgura_Minima = 12;

// Whether a caption's text ends before the left edge of the box it names.
inline bool Termina_Antes(const QLabel *rotulo, const QWidget *caja)
{
    return rotulo->x() + rotulo->fontMetrics().horizontalAdvance(rotulo->text()) < caja->x();
}

// Whether a label shows its text whole: no wider than the room inside its frame.
inline bool Muestra_Entero(const QLabel *rotulo)
{
    return rotulo->fontMetrics().horizontalAdvance(rotulo->text()) <= rotulo->contentsRect().width();
}
