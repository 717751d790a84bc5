#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QFontMetricsF;

// `texto` in lines no wider than `ancho` in `letras`, broken after a word, or within a word
// longer than a line.
QStringList En_Lineas(const QString &texto, const QFontMetricsF &letras, qreal ancho);

// Draws each entry of a list on as many lines as En_Lineas breaks it into at `ancho` pixels, so
// that an entry longer than the list is wide reads whole; 0 leaves every entry on one line.
class DelegadoEnLineas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int ancho = 0;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
