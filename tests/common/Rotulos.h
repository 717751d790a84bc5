#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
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

// Whether an editable combo box shows `texto` whole as it stands after being typed, the cursor
// after its last character: its first character stands where it does in a box that scrolled
// nothing. The box's own handlers do not hear of the text.
inline bool Muestra_Entero(QComboBox *caja, const QString &texto)
{
    const QSignalBlocker quieta(caja);
    QLineEdit *linea = caja->lineEdit();
    // A line edit works out how far it scrolls its text when it paints it.
    auto inicio = [linea] {
        linea->setCursorPosition(0);
        return linea->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    caja->setEditText(texto.left(1));
    caja->grab();
    const int sinCorrer = inicio();
    caja->setEditText(texto);
    linea->end(false);
    caja->grab();
    return inicio() == sinCorrer;
}

// Where a control shows something in its parent: a caption's text, any other control whole.
inline QRect Lugar_Visible(const QWidget *control)
{
    if (const auto *rotulo = qobject_cast<const QLabel *>(control))
        return {rotulo->pos(), QSize(rotulo->fontMetrics().horizontalAdvance(rotulo->text()), rotulo->height())};
    return control->geometry();
}

// What overlaps in a row of controls given left to right: the first control that reaches into
// the next, or the last one when it ends past its panel's edge, by name; empty when nothing does.
inline QString Encimados(const QList<QWidget *> &fila)
{
    for (qsizetype i = 1; i < fila.size(); ++i)
        if (Lugar_Visible(fila[i - 1]).intersects(Lugar_Visible(fila[i])))
            return fila[i - 1]->objectName() + QStringLiteral(" / ") + fila[i]->objectName();
    if (Lugar_Visible(fila.last()).right() >= fila.last()->parentWidget()->width())
        return fila.last()->objectName() + QStringLiteral(" / panel");
    return {};
}
