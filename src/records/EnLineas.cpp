#include "records/EnLineas.h"

#include <QFontMetricsF>

QStringList En_Lineas(const QString &texto, const QFontMetricsF &letras, qreal ancho)
{
    const auto cabe = [&letras, ancho](const QString &linea) { return letras.horizontalAdvance(linea) <= ancho; };
    QStringList lineas;
    QString linea;
    for (QString palabra : texto.split(QLatin1Char(' '))) {
        const QString seguida = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
        if (cabe(seguida)) {
            linea = seguida;
            continue;
        }
        if (!linea.isEmpty())
            lineas << linea;
        while (palabra.size() > 1 && !cabe(palabra)) {
            qsizetype n = palabra.size() - 1;
            while (n > 1 && !cabe(palabra.left(n)))
                --n;
            lineas << palabra.left(n);
            palabra = palabra.mid(n);
        }
        linea = palabra;
    }
    return lineas << linea;
}

void DelegadoEnLineas::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The style measures and draws a text of several lines as it is given them: the size of the
    // entry and its drawing so always agree.
    if (ancho > 0 && (option->features & QStyleOptionViewItem::HasDisplay))
        option->text = En_Lineas(option->text, QFontMetricsF(option->font), ancho).join(QChar::LineSeparator);
}
