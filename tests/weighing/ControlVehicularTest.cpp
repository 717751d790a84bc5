/*
 * Tests the weighing window's vehicle-check button and the warning dialog it opens.
 * CheckButtonTest fixes the clock at 10:00 on kHoy, sets the installer user level and sets up a
 * vehicle whose first check passes. The first test shows how each press behaves. With a plate
 * filled, a press runs the check, locks the entry boxes and shows the OK or bad picture. A press
 * on a controlled vehicle unlocks it without checking. The other tests show that the verdict comes
 * from re-reading the records, not from the dialog's pictures, and that an unreadable drivers
 * table is reported and logged.
 */
#include "common/ModalDialogs.h"
#include "common/PesoVentana.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"
#include "vehicles/DocumentosPrueba.h"
#include "vehicles/EstadoControl.h"
#include "vehicles/frmAdvertencia.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

// The check button, the dialog and the controlled state of the weighing window.
class CheckButtonTest : public PesoTest
{
protected:
    void SetUp() override
    {
        PesoTest::SetUp();
        ajuste(QStringLiteral("indicador_1"), 3);
        ajuste(QStringLiteral("CtrlModulo"), 0, QStringLiteral("Control_Vehicular"));
        Nivel_Usuario = QStringLiteral("Instalador");
        // A fixed day lets the validity dates compare against a known date. The second test sets a
        // policy to the day before it to make that record out of date.
        Clock::setNow(QDateTime(kHoy, QTime(10, 0)));
        vehiculoEnRegla(*base);
        // Cleared so that a true after a press can only come from the check itself.
        Resultado_Control = false;
    }
    void TearDown() override
    {
        // Undoes the fixed time and the user level so neither reaches the next test.
        Clock::setNow(QDateTime());
        Nivel_Usuario.clear();
        PesoTest::TearDown();
    }
    // Fills every box the check reads from, not only the plate.
    void vehiculo(const char *patente)
    {
        w->DBCombo_Patente->setEditText(QString::fromLatin1(patente));
        w->DBCombo_Acoplado->setEditText(QStringLiteral("TRL1"));
        w->DBCombo_Chofer->setEditText(QStringLiteral("JUAN"));
        w->DBCombo_DNI->setEditText(QStringLiteral("123"));
        w->DBCombo_Transportista->setEditText(QStringLiteral("RUTA SA"));
    }
    // Compared with the ImageOK and ImageMal pixmaps to tell which verdict picture is shown.
    QImage imagen() const { return w->ImageControl->pixmap().toImage(); }
};

TEST_F(CheckButtonTest, PressesCheckLockAndUnlock)
{
    abrir();
    w->show();
    ASSERT_FALSE(w->cmdCtrlVec->isHidden());
    ASSERT_TRUE(w->cmdCtrlVec->isEnabled());
    w->cmdCtrlVec->click();
    EXPECT_FALSE(w->Es_Controlado) << "an empty plate does nothing";

    vehiculo("AAA111");
    w->cmdCtrlVec->click();
    EXPECT_TRUE(w->Es_Controlado);
    EXPECT_TRUE(Resultado_Control);
    EXPECT_EQ(imagen(), w->ImageOK->pixmap().toImage());
    EXPECT_TRUE(Bloqueado(w->DBCombo_DNI));

    // Pressed again: unlocked without a check (a failing record would show the dialog).
    base->ejecutar("UPDATE " + tabla("Choferes") + " SET CARNET = NULL");
    w->cmdCtrlVec->click();
    EXPECT_FALSE(w->Es_Controlado);
    EXPECT_TRUE(Resultado_Control);
    EXPECT_FALSE(Bloqueado(w->DBCombo_DNI));
    EXPECT_TRUE(w->ImageControl->isHidden());

    // Third press: the check runs again, fails, and the operator closes the dialog.
    whenModal<frmAdvertencia>([](frmAdvertencia &d) {
        EXPECT_EQ(d.Tag_Imagen(0), QStringLiteral("ERROR"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    w->cmdCtrlVec->click();
    EXPECT_TRUE(w->Es_Controlado);
    EXPECT_FALSE(Resultado_Control);
    EXPECT_EQ(imagen(), w->ImageMal->pixmap().toImage());
    EXPECT_TRUE(Bloqueado(w->DBCombo_Patente));
    // The failure reached the operator only through the warning dialog, with no plain message box.
    EXPECT_TRUE(scripted().messages().isEmpty());
}

// A stand-in for the driver, chassis and trailer windows: it closes as soon as it is shown
// (after `guardar`, the record's correction) and reports its part as those windows do,
// marking every picture of it.
class VentanaPrueba : public QDialog
{
public:
    VentanaPrueba(frmAdvertencia::Parte parte, bool ok, std::function<void()> guardar = {})
        : parte_(parte), ok_(ok), guardar_(std::move(guardar))
    {
        // The zero-delay timer queues accept(), so exec() returns as soon as its event loop runs.
        QTimer::singleShot(0, this, [this] { accept(); });
    }
    void done(int r) override
    {
        // guardar runs before anything is marked, so the database already holds the correction
        // once the dialog closes.
        if (guardar_)
            guardar_();
        Advertencia_Abierta->Titulo_Parte(parte_, QStringLiteral("Corregido"));
        // Marks every picture from 0 to IMAGEN_BOCINA whose part is this window's part.
        for (int i = 0; i <= IMAGEN_BOCINA; ++i) {
            if (frmAdvertencia::Parte_De(i) == parte_)
                Advertencia_Abierta->Marcar_Documento(i, ok_);
        }
        QDialog::done(r);
    }

private:
    frmAdvertencia::Parte parte_;
    bool ok_;
    std::function<void()> guardar_;
};

TEST_F(CheckButtonTest, TheVerdictIsTheRecheckNotThePictures)
{
    base->ejecutar("UPDATE " + tabla("Chasis") + " SET VPOLIZA = ?", {kHoy.addDays(-1)});
    abrir();
    w->show();
    vehiculo("AAA111");
    // The window marks its pictures from what it shows, the record is still out of date.
    whenModal<frmAdvertencia>([](frmAdvertencia &d) {
        d.Abrir_Ventana = [](frmAdvertencia::Parte parte, const Filtro_Advertencia &) {
            VentanaPrueba v(parte, true);
            v.exec();
        };
        // The assertions show that picture 4 belongs to the part framed by Frame[1], whose title
        // becomes "Corregido".
        d.Image1_DblClick(4);
        EXPECT_EQ(d.Tag_Imagen(4), QStringLiteral("OK"));
        EXPECT_EQ(d.Frame[1]->title(), QStringLiteral("Corregido"));
        d.cmdAceptar->click();
    });
    w->cmdCtrlVec->click();
    EXPECT_FALSE(Resultado_Control) << "the record still fails";
    EXPECT_EQ(imagen(), w->ImageMal->pixmap().toImage());

    // Corrected through the window: the re-check passes.
    w->cmdCtrlVec->click();
    // The press before this one released the failed check, so the press at the end checks again.
    ASSERT_FALSE(w->Es_Controlado);
    whenModal<frmAdvertencia>([this](frmAdvertencia &d) {
        d.Abrir_Ventana = [this](frmAdvertencia::Parte parte, const Filtro_Advertencia &) {
            VentanaPrueba v(parte, true,
                            [this] { base->ejecutar("UPDATE " + tabla("Chasis") + " SET VPOLIZA = ?", {kHoy}); });
            v.exec();
        };
        d.Image1_DblClick(4);
        QTest::keyClick(d.cmdAceptar, Qt::Key_Return);
    });
    w->cmdCtrlVec->click();
    EXPECT_TRUE(Resultado_Control);
    EXPECT_EQ(imagen(), w->ImageOK->pixmap().toImage());
    EXPECT_TRUE(w->Es_Controlado);
}

TEST_F(CheckButtonTest, ADriversTableThatCannotBeReadIsReportedAndFails)
{
    abrir();
    vehiculo("AAA111");
    base->ejecutar("DROP TABLE " + tabla("Choferes"));
    // The OK answers the single error box.
    scripted().answer(Msg::OK);
    EXPECT_FALSE(w->Control_Vehicular());
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("Error de validacion Nº 966.\rNo se pudo realizar el control vehicular."));
    const QString log = QString::fromLatin1(readFile("Datos.log"));
    // The log holds the routine, the plate and the step the check had reached.
    EXPECT_TRUE(log.contains(QStringLiteral("Rutina: Control_Vehicular \r\nChasis: AAA111\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("CONTROLO CHOFER \r\n")));
}

} // namespace
