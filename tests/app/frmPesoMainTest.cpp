// The weighing window beside the main window: what it does to it, and what it does when
// another window of the program is left for it.

#include "app/frmMain.h"

#include "common/ModalDialogs.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "weighing/PesoFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>

namespace {

// Keeps the Pty for the whole test, beyond the call that hands it to puerto.
class PesoLinkTest : public PesoTest
{
protected:
    Pty pty;
};

TEST_F(PesoLinkTest, ClosingAsksClosesThePortsAndShowsTheMainWindowAgain)
{
    puerto(2, pty);
    auto *main = new frmMain;
    // Set before abrir so the weighing window is opened beside this main window, which stays
    // hidden while it shows.
    frmMainInstance = main;
    abrir();
    ASSERT_TRUE(w->Comm1->PortOpen());

    // Answering No keeps the window: close() returns false, the port stays open, and exactly one
    // "Salir" question with the second button as default was shown.
    scripted().answer(Msg::No);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->Comm1->PortOpen());
    EXPECT_TRUE(main->isHidden());
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Salir"));
    EXPECT_EQ(scripted().messages()[0].style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);

    scripted().answer(Msg::Yes);
    // Taken before closing, because `w` is a QPointer that turns null once the window is deleted.
    PuertoSerie *port = w->Comm1;
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(port->PortOpen());
    EXPECT_FALSE(main->isHidden());
    EXPECT_EQ(frmMainInstance, main) << "the one main window, not a second one";
    // The window was only scheduled for deletion; sending the posted DeferredDelete events carries
    // the deletion out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window ends with its closing";
    // The test created the main window and deletes it itself.
    delete main;
}

using peso::DisplayTest;

TEST_F(DisplayTest, ActivationComesFromOtherWindowsOfTheProgramOnly)
{
    w->show();
    ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == w; }));
    EXPECT_EQ(w->tbsOptions->currentIndex(), 0);

    // Back from a message box: no activation.
    w->tbsOptions->setCurrentIndex(1);
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("m"), QMessageBox::Ok, w);
    box->show();
    box->activateWindow();
    ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == box; }));
    box->close();
    // Deleted at once, because a box parented to `w` would otherwise live on as its child.
    delete box;
    w->activateWindow();
    ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == w; }));
    EXPECT_EQ(w->tbsOptions->currentIndex(), 1);

    // Back from another window of the program: the first-pass tab comes to the front.
    frmMain other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == &other; }));
    w->activateWindow();
    ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == w; }));
    EXPECT_EQ(w->tbsOptions->currentIndex(), 0);
}

using peso::EntradaTest;

TEST_F(EntradaTest, ASettingThatCannotBeReadEndsTheLoadWithWhatCameBefore)
{
    // The faulty setting for each run and what is expected after it.
    struct Case {
        const char *key, *value;
        int auxRows; // aux rows already set when the load stops
    };
    // A value stored as one character reads as the empty text.
    const Case cases[] = {
        {"A_AUX3", "", 2},        {"A_AUX3", "x1", 2}, {"A_AUX3", "1x", 2},
        {"TaraManual", "uno", 0}, {"MCUIT", "si", 6},  {"MCODIGOS", "", 6},
    };
    // An operator, whom the manual tare is never offered, still has its setting read.
    Nivel_Usuario = QStringLiteral("Operador");
    // Read once so that every case starts from the same addresses file; rewriting it drops the
    // previous case's setting.
    const QByteArray addresses = readFile("Vorta.ini");
    for (const Case &c : cases) {
        const std::string name = std::string(c.key) + "=" + c.value;
        writeFile("Vorta.ini", addresses);
        ajuste(QStringLiteral("indicador_1"), 3);
        ajuste(QStringLiteral("28_T"), QStringLiteral("CONDUCTOR:"), QStringLiteral("Ticket1"));
        ajuste(QStringLiteral("A_AUX2"), QStringLiteral("01"));
        ajuste(QStringLiteral("D_AUX1"), QStringLiteral("LOTE"));
        ajuste(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        // Deletes the previous window, whether the fixture's or the last case's, before a new one
        // is built.
        delete w.data();
        scripted().clear();
        // Two answers queued in order: OK for the validation error and Yes for the question
        // whether to close.
        scripted().answer(Msg::OK);
        scripted().answer(Msg::Yes);
        auto *main = new frmMain;
        frmMainInstance = main;
        w = new frmPeso;
        // Form_Load returns false when a setting stops the load.
        EXPECT_FALSE(w->Form_Load()) << name;
        // Exactly the error and the question are expected; on failure all texts shown are printed.
        ASSERT_EQ(scripted().messages().size(), 2) << name << scripted().texts().join(" | ").toStdString();
        EXPECT_EQ(scripted().messages()[0].text,
                  QStringLiteral("Error de validacion Nº %1.\rLa referencia de datos es incorrecta.").arg(w->Paso_Error))
            << name;
        EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Desea cerrar la ventana?")) << name;
        EXPECT_TRUE(readFile("Datos.log").contains("Rutina: Form_Load (Formulario frmPeso)")) << name;
        EXPECT_EQ(w->Label_1.value(0)->text(), QStringLiteral("CONDUCTOR:")) << name << ": the captions come first";
        // The thresholds are checked against what was loaded: with TaraManual auxRows is 0, so
        // Text_Aux1 is not "LOTE", label 13 is visible and Text_Aux3 is empty; with MCUIT auxRows
        // is 6, so all three are set.
        EXPECT_EQ(w->Text_Aux1->text() == QStringLiteral("LOTE"), c.auxRows >= 1) << name;
        EXPECT_EQ(w->Label_1.value(13)->isHidden(), c.auxRows >= 2) << name;
        EXPECT_EQ(w->Text_Aux3->text(), c.auxRows >= 3 ? QStringLiteral(" ") : QString())
            << name << ": nothing after the faulty setting";
        // Answering Yes closes the window and brings the main window back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << name;
        EXPECT_FALSE(main->isHidden()) << name;
        // Cleared before deletion, so the next case never sees a dangling pointer.
        frmMainInstance = nullptr;
        delete main;
    }
}

} // namespace
