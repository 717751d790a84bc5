#pragma once

class QLineEdit;
class QString;

// The width `box` needs to show `texto` whole in its font, frame and margins included: the box
// keeps two pixels either side of its text and its cursor takes one.
int Ancho_Caja_Para(const QLineEdit *box, const QString &texto);
