/*
 * Storage for the state shared between the warning dialog and its windows.
 */
#include "master/Advertencia.h"

Informe_Advertencia *Advertencia_Abierta = nullptr;
std::array<qint32, 9> Colores_Documento{};
bool Editar_Chofer = false, Editar_Chasis = false, Editar_Acoplado = false;
