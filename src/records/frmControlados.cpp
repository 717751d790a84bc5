/*
 * Lays out the controlled-vehicles window over the shared record navigator. It uses the common
 * fields plus a top-left aligned INFO field across the window. The Sentido and vehicle-control
 * captions go on the bottom row, and the delete and grid buttons sit on their own row.
 */
#include "records/frmControlados.h"

#include "foundation/Disenio.h"

#include <QLabel>
#include <QPushButton>

using namespace Disenio::Truncado;

namespace {

// Window, INFO row and button row sizes in twips.
constexpr int kAncho = 8700;
constexpr int kAlto = 6330;
constexpr int kFilaInfo = 4080;
constexpr int kFilaBotones = 5100;

QList<Dato_Lista> Datos_Controlado()
{
    QList<Dato_Lista> datos = Datos_Comunes();
    // Field 34 spans the window less 120 twips on each side and is 900 twips high.
    datos.append(
        {34, "INFO", nullptr, 0, QRect(120, kFilaInfo, kAncho - 240, 900), QPoint(-1, -1), Qt::AlignLeft | Qt::AlignTop});
    return datos;
}

} // namespace

frmControlados::frmControlados(QWidget *parent)
    : NavegadorRegistros({QStringLiteral("Controlados"), QStringLiteral("Controlados"), QStringLiteral("Controlado: "),
                          QStringLiteral("controlado")},
                         Datos_Controlado(), QSize(kAncho, kAlto), parent)
{
    setObjectName(QStringLiteral("frmControlados"));
    Label_Sentido = Texto_Fijo(this, QStringLiteral("Label_Sentido"), QStringLiteral("Sentido:"), {120, Fila_Inferior});
    // Moved 2 pixels lower than the row, like lblCV, so the value lines up with its caption.
    Label12->move(px(Columna_Nombre), px(Fila_Inferior) + 2);
    Label_Control = Texto_Fijo(this, QStringLiteral("Label_Control"), QStringLiteral("Ctrl. Vehicular:"),
                               {Columna_Mitad, Fila_Inferior});
    lblCV->move(px(Columna_Valor_Mitad), px(Fila_Inferior) + 2);
    constexpr int ancho = 1140;
    constexpr int alto = 375;
    // Both buttons are 1140 by 375 twips.
    Ubicar_Fila_Botones({cmdDelete, cmdGrid}, ancho, kAncho - 120, kFilaBotones, alto, 60);
    Anclar_Derecha(cmdDelete);
    Anclar_Derecha(cmdGrid);
}
