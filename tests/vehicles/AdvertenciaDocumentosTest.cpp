#include "vehicles/frmAdvertencia.h"

#include "master/DocumentosTest.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"

#include "common/ModalDialogs.h"
#include "vehicles/EstadoControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace documentos;

// The real dialog over the document-check state: a double-click on a failed picture opens the
// window, and what the window saves shows in the dialog's frame and pictures.
TEST_F(DocumentosTest, TheWarningDialogShowsWhatTheWindowSaved)
{
    Vencimientos.fill(kHoy);
    Vencimientos[4] = kHoy.addDays(-3); // B'OB's policy
    Bocina_OK = true;
    Chofer_Nuevo = Chasis_Nuevo = Acoplado_Nuevo = Vehiculo_Nuevo = false;
    Advertencia_Datos = {QStringLiteral("ALFA"), QStringLiteral("B'OB"), QStringLiteral("ACP100"), QStringLiteral("ANA")};
    frmAdvertencia d;
    ASSERT_EQ(d.Tag_Imagen(4), QStringLiteral("ERROR"));
    ASSERT_EQ(Colores_Documento[4], 255);

    whenModal<frmChasis>([](frmChasis &w) {
        EXPECT_TRUE(w.En_Edicion());
        EXPECT_EQ(w.Texto(0), QStringLiteral("B'OB"));
        EXPECT_EQ(colorTexto(w, 100), kRojo);
        w.Fijar_Texto(100, texto(kHoy.addYears(1)));
        w.Fijar_Texto(101, texto(kHoy));
        w.cmdActualizar->click();
    });
    d.Image1_DblClick(4);
    EXPECT_EQ(d.Frame[1]->title(), QStringLiteral("Chasis: B'OB"));
    for (int i : {3, 4, 5, 9})
        EXPECT_EQ(d.Tag_Imagen(i), QStringLiteral("OK")) << i;
    EXPECT_EQ(d.Image1[4]->pixmap().toImage(), d.ImageOK->pixmap().toImage());

    // Cancel leaves the dialog as it was.
    const QString antes = d.Frame[0]->title();
    whenModal<frmChoferes>([](frmChoferes &w) {
        w.cmdEditar->click();
        w.Fijar_Texto(1, QStringLiteral("OTRO NOMBRE"));
        w.cmdCancelar->click();
    });
    d.Image1_DblClick(2);
    EXPECT_EQ(d.Frame[0]->title(), antes);
}

// The part frames stand side by side while they fit the width given, margins and gaps counted;
// the frames that do not begin rows below, and a frame wider than the width stands alone.
TEST(FilasDeMarcos, FramesThatDoNotFitBeginARowBelow)
{
    constexpr int izquierda = 8, entre = 23, ancho = 1014;
    const struct {
        const char *caso;
        QList<int> anchos;
        QList<QList<int>> filas;
    } casos[] = {
        {"the design's frames", {185, 185, 185}, {{0, 1, 2}}},
        {"two fit, the third does not", {450, 476, 470}, {{0, 1}, {2}}},
        {"none fits beside another", {505, 505, 520}, {{0}, {1}, {2}}},
        {"the last pixel fits", {480, 495, 185}, {{0, 1}, {2}}},
        {"one pixel past it does not", {480, 496, 185}, {{0}, {1, 2}}},
        {"wider than the width, alone", {1100, 185, 185}, {{0}, {1, 2}}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Filas_De_Marcos(c.anchos, izquierda, entre, ancho), c.filas) << c.caso;
}

} // namespace
