#include "platform/Dialogs.h"

#include "common/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>

namespace {

// The desktop draws a message box's title in its title bar, bold, beside the window's icon and
// its three buttons: the box is wide enough for all of it, or the title shows cut in the middle.
TEST(ScreenDialogsTest, AMessageBoxIsWideEnoughForItsTitle)
{
    int ancho = 0;
    int necesario = 0;
    whenModal<QMessageBox>([&](QMessageBox &caja) {
        QFont titulo = QApplication::font("QMdiSubWindowTitleBar");
        titulo.setBold(true);
        const int boton = caja.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &caja);
        necesario = QFontMetrics(titulo).horizontalAdvance(caja.windowTitle()) + 4 * boton;
        ancho = caja.width();
        caja.button(QMessageBox::No)->click();
    });
    ScreenDialogs pantalla;
    EXPECT_EQ(pantalla.msgBox(QStringLiteral("Acepta Peso Manual: 30000 kg"),
                              Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Peso Ingresado Manualmente")),
              Msg::No);
    EXPECT_GE(ancho, necesario);
    EXPECT_GT(necesario, 0);
}

} // namespace
