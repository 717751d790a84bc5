#pragma once

#include <QRect>
#include <QStringList>

#include <optional>

class QWidget;

// Where a shown window stands, one line per fault: its frame not wholly on its screen's free
// area, or, given `centro` (a screen or its owner's frame), its frame not centred on it as far as
// that area lets it.
QStringList Faltas_De_Lugar(const QWidget *ventana, const std::optional<QRect> &centro);
