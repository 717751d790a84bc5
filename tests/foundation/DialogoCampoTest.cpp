// The filter and search dialogs take the size of their kind before their window shows: a window
// that changes its fixed size while it is being shown stays black under a window manager.

#include "foundation/frmBusqueda.h"
#include "foundation/frmFiltro.h"

#include "common/ProgramFolder.h"
#include "common/TamanioAlMostrar.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace {

using DialogoCampoTamanio = ProgramFolderTest;

TEST_F(DialogoCampoTamanio, EachKindHasItsSizeBeforeTheWindowShows)
{
    const auto filtro = [](int tipo) {
        return [tipo]() -> std::unique_ptr<DialogoCampo> {
            auto d = std::make_unique<frmFiltro>();
            d->Tipo = tipo;
            return d;
        };
    };
    const auto busqueda = [](int tipo) {
        return [tipo]() -> std::unique_ptr<DialogoCampo> {
            auto d = std::make_unique<frmBusqueda>();
            d->Tipo = tipo;
            return d;
        };
    };
    const struct {
        const char *nombre;
        std::function<std::unique_ptr<DialogoCampo>()> crear;
    } casos[] = {{"filtro de texto", filtro(frmFiltro::TipoTexto)},
                 {"filtro de numero", filtro(frmFiltro::TipoNumero)},
                 {"filtro de fecha", filtro(frmFiltro::TipoFecha)},
                 {"busqueda de numero", busqueda(Criterio::Numero)},
                 {"busqueda de texto", busqueda(Criterio::Texto)}};
    for (const auto &caso : casos) {
        std::unique_ptr<DialogoCampo> d = caso.crear();
        TamanioAlMostrar vigia;
        d->installEventFilter(&vigia);
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(vigia.tamanio, d->size()) << caso.nombre;
        // Shown again, it keeps its size: it loads once.
        const QSize primera = d->size();
        d->hide();
        vigia.tamanio = {};
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(vigia.tamanio, primera) << caso.nombre;
        d->removeEventFilter(&vigia);
    }
}

} // namespace
