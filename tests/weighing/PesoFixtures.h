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
