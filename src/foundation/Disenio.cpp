/*
 * Builds controls for window designs given in twips and converts them to pixels through px.
 * Buttons get their font shrunk to fit, and a row of buttons shares one width and is laid out
 * leftward from a right edge.
 */
#include "foundation/Disenio.h"

#include "foundation/Controles.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

using namespace Disenio::Truncado;

QLabel *Texto_Fijo(QWidget *parent, const QString &name, const QString &text, QPoint twips)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(px(twips.x()), px(twips.y()) + 2);
    // The label takes the size of its text, so only the design position is kept.
    label->adjustSize();
    return label;
}

QPushButton *Boton(QWidget *parent, const char *name, const QString &caption, const QString &tip, QRect twips)
{
    auto *boton = new QPushButton(caption, parent);
    boton->setObjectName(QString::fromLatin1(name));
    boton->setToolTip(tip);
    boton->setAutoDefault(false);
    // A button placed later by its window is fitted there.
    if (twips.isEmpty())
        boton->setGeometry(px(twips));
    else
        Ubicar_Boton(boton, twips);
    return boton;
}

void Ubicar_Boton(QPushButton *boton, QRect twips)
{
    boton->setGeometry(px(twips));
    Ajustar_Fuente_Al_Ancho(boton);
}

int Ancho_Fila_Botones(const QList<QPushButton *> &fila, int ancho)
{
    // The row's width is the larger of the design width and every button's needed width. For
    // example, 80 px against needs of 70 and 95 gives 95.
    int anchoPx = px(ancho);
    for (const QPushButton *boton : fila)
        anchoPx = std::max(anchoPx, Ancho_Necesario(boton));
    return anchoPx;
}

void Ubicar_Fila_Botones(const QList<QPushButton *> &fila, int ancho, int derecha, int arriba, int alto, int separacion)
{
    const int anchoPx = Ancho_Fila_Botones(fila, ancho);
    int derechaPx = px(derecha);
    // Walks from the last button back, so the last one ends at `derecha`. Each earlier button
    // stands one width plus `separacion` further left.
    for (auto boton = fila.rbegin(); boton != fila.rend(); ++boton) {
        (*boton)->setGeometry(derechaPx - anchoPx, px(arriba), anchoPx, px(alto));
        derechaPx -= anchoPx + px(separacion);
    }
}

QFrame *Regla(QWidget *parent, QRect twips, QFrame::Shape forma)
{
    auto *regla = new QFrame(parent);
    regla->setFrameShape(forma);
    regla->setFrameShadow(QFrame::Sunken);
    regla->setGeometry(px(twips));
    return regla;
}

QPixmap Logo_Vorta(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0x1F, 0x3A, 0x5F));
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // Kept at least 1, since a pixmap under 3 pixels tall would otherwise get a zero pixel size.
    font.setPixelSize(std::max(1, size.height() / 3));
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("VORTA"));
    return pixmap;
}
