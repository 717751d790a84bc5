#pragma once

#include <QString>

#include <array>

// What the warning dialog and the driver, chassis and trailer windows it opens to correct a part
// tell each other. The windows own this side, so that they know nothing of the dialog.

// What the windows opened from the warning dialog report back to it when they close.
class Informe_Advertencia
{
public:
    virtual ~Informe_Advertencia() = default;
    // Caption of a part's frame: 0 driver, 1 chassis, 2 trailer.
    virtual void Titulo_Parte(int parte, const QString &titulo) = 0;
    // Marks document picture `indice` (0 to 8, 9 the horn) passed or failed.
    virtual void Marcar_Documento(int indice, bool ok) = 0;
};

// The warning dialog being shown, for the windows it opens; none while no dialog is up.
extern Informe_Advertencia *Advertencia_Abierta;

// The record a window opened from the dialog starts on: a new one, or the first whose column
// holds exactly the value (handed over as a value, never as query text).
struct Filtro_Advertencia {
    bool Nuevo = false;
    QString Columna, Valor;
};

// 0 (no mark) or 255 (red) per document slot while the warning dialog is open.
extern std::array<qint32, 9> Colores_Documento;
// The driver, chassis or trailer window opened from the dialog starts editing its record.
extern bool Editar_Chofer, Editar_Chasis, Editar_Acoplado;
