#pragma once

// The weighing window set up as its display and entry tests want it, for the tests of the
// window itself and for those that open it beside the program's other windows.

#include "common/PesoVentana.h"
#include "foundation/Globals.h"

namespace peso {

// Both scales on training weights, the window open.
class DisplayTest : public PesoTest
{
protected:
    void SetUp() override
    {
        PesoTest::SetUp();
        ajuste(QStringLiteral("indicador_1"), 3);
        ajuste(QStringLiteral("indicador_2"), 3);
        ajuste(QStringLiteral("BzaOn_2"), 1);
        abrir();
    }
    // Scale n's display shows `texto` with the weight a reading of it stands for (none for a
    // text that is no weight, such as the watchdog's).
    void mostrar(int n, const QString &texto)
    {
        const Lectura lectura = Leer_Peso(texto, true);
        w->Mostrar_Peso(n, texto, lectura.numero ? std::optional<double>(lectura.valor) : std::nullopt);
    }
};

// A weighing window on training weights, so that no serial port is needed.
class EntradaTest : public PesoTest
{
protected:
    void SetUp() override
    {
        PesoTest::SetUp();
        ajuste(QStringLiteral("indicador_1"), 3);
        Nivel_Usuario = QStringLiteral("Instalador");
    }
    void TearDown() override
    {
        Nivel_Usuario.clear();
        PesoTest::TearDown();
    }

    void sql(const QString &statement, const QVariantList &values = {}) { base->ejecutar(statement, values); }
};

} // namespace peso
