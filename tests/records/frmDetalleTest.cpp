/*
 * Tests for the product-detail window frmDetalle and the deviation helpers it relies on.
 * Desvio_Detalle and Desvio_Excesivo are checked on their own: the sum of a ticket's lines against
 * its net weight. The fixture seeds products 7 MAIZ and 8 SOJA and installs its own
 * ScriptedDialogs for the test's duration. abrir puts the ticket number in the hidden
 * Label_Indice, passes the net weight through Fijar_Neto and shows the window, while linea inserts
 * detalles rows directly. The tests cover the window's layout, adding lines with field truncation,
 * refused inserts, more rows than the grid starts with, product lookups, the weight box's key
 * filter and the finishing questions.
 */
#include "records/frmDetalle.h"

#include "common/RevisionDisenio.h"
#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "common/TestDatabase.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "link/Conversion.h"
#include "records/Detalles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

TEST(DesvioDetalle, AsksAboveTenPerCentEitherWay)
{
    struct Case {
        double suma;
        double neto;
        bool pregunta;
        bool formable;
    };
    // 9000 against 10000 is exactly -10 per cent and is not asked about. A net of 0 or NaN yields
    // no deviation at all, so it never asks.
    const Case cases[] = {
        {9000, 10000, false, true},                                     // exactly -10
        {10999, 10000, false, true},        {11000, 10000, true, true}, // 1.1 times 100 minus 100 comes out just above 10
        {11001, 10000, true, true},         {0, 10000, true, true},     {8999, 10000, true, true}, {5000, 0, false, false},
        {5000, std::nan(""), false, false},
    };
    for (const Case &c : cases) {
        const std::optional<double> d = Desvio_Detalle(c.suma, c.neto);
        EXPECT_EQ(d.has_value(), c.formable) << c.suma << " " << c.neto;
        // The && short-circuits, so a missing deviation counts as no question.
        EXPECT_EQ(d && Desvio_Excesivo(*d), c.pregunta) << c.suma << " " << c.neto;
    }
}

class DetalleTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Dialogs go to this fixture's dialogos instead of the shared scripted() instance until
        // TearDown puts the shared one back.
        Dialogs::install(&dialogos);
        base->ejecutar(QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES (7, 'MAIZ'), (8, 'SOJA')"));
    }
    void TearDown() override
    {
        // The window is destroyed first, then the shared dialogs are reinstalled, and only then
        // does the database fixture tear down.
        d.reset();
        Dialogs::install(&scripted());
        DatabaseTest::TearDown();
    }
    frmDetalle &abrir(const QString &ticket = QStringLiteral("41"), double neto = 10000)
    {
        d = std::make_unique<frmDetalle>();
        // The ticket is held in a label that stays hidden (checked in TheWindowAsItOpens) and
        // decides which lines the grid shows.
        d->Label_Indice->setText(ticket);
        // The net is given as a number; TheNetIsTheNumberGivenNotWhatItsLabelShows checks that
        // Label_Neto's text is not read back.
        d->Fijar_Neto(neto);
        d->show();
        return *d;
    }
    void linea(const QString &ticket, const QString &neto)
    {
        // FICHA is the table's highest plus one, starting at 1 when it is empty. NETO is bound as
        // text, so a value like "5000 kg" can be stored.
        base->ejecutar(
            QStringLiteral("INSERT INTO detalles (FICHA, TICKET, NETO) VALUES ((SELECT COALESCE(MAX(FICHA), 0) + 1 FROM "
                           "detalles), ?, ?)"),
            {ticket.toInt(), neto});
    }
    qint64 lineas() { return base->valor(QStringLiteral("SELECT COUNT(*) FROM detalles")).toLongLong(); }

    ScriptedDialogs dialogos;
    std::unique_ptr<frmDetalle> d;
};

TEST_F(DetalleTest, TheWindowAsItOpens)
{
    frmDetalle &w = abrir();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalle de Productos"));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.Label_Indice->isHidden());
    // The grid starts with 99 empty rows in four columns. Both combo boxes list the two seeded
    // products.
    EXPECT_EQ(w.TABLA->columnCount(), 4);
    EXPECT_EQ(w.TABLA->rowCount(), 99);
    QStringList titulos;
    for (int c = 0; c < 4; ++c)
        titulos << w.TABLA->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, (QStringList{"PRODUCTO", "REMITO", "NETO", "CODIGO"}));
    EXPECT_EQ(w.DBCombo_Producto->count(), 2);
    EXPECT_EQ(w.DBCombo_Codigo->itemText(0), QStringLiteral("7"));
    // Escape does not end it; a close box that the window manager draws all the same finishes
    // the load as "Aceptar" does.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    // Closing asks whether to finish, and No keeps the window open. Two Yes answers are needed to
    // close: one to finish and one to go on past 0 kg against a 10000 kg net.
    dialogos.answer(Msg::No);
    w.close();
    EXPECT_TRUE(w.isVisible());
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::Yes);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("Desea finalizar la carga de productos?"),
                                             QStringLiteral("Desea finalizar la carga de productos?"),
                                             QStringLiteral("Se han ingresado 0 kg\nEl peso neto es 10000 kg\n"
                                                            "Desea continuar de todos modos?")}));
}

TEST_F(DetalleTest, AddingStoresTheLineAndShowsTheTicketsLines)
{
    // A line for ticket 99 takes FICHA 1 and must not appear in ticket 41's grid.
    linea(QStringLiteral("99"), QStringLiteral("500")); // another weighing's line
    frmDetalle &w = abrir();
    w.DBCombo_Producto->setEditText(QString(35, QLatin1Char('P')));
    w.DBCombo_Codigo->setEditText(QStringLiteral("123456789012"));
    w.Text_Remito->setText(QString(20, QLatin1Char('R')));
    w.Text_Peso->setText(QStringLiteral("4000"));
    w.cmdUpdate->click();
    // Each field is cut to the length its column keeps: 35 letters of product become 30, 12 code
    // digits become 10, 20 remito letters become 15. FICHA is 2 because of the ticket 99 line.
    EXPECT_EQ(base->valor(QStringLiteral(
                              "SELECT P_NOMBRE || '|' || P_CODIGO || '|' || REMITO || '|' || NETO || '|' || TICKET || '|' "
                              "|| FICHA FROM detalles WHERE TICKET = 41"))
                  .toString(),
              QString(30, QLatin1Char('P')) + QStringLiteral("|1234567890|") + QString(15, QLatin1Char('R'))
                  + QStringLiteral("|4000|41|2"));
    for (QComboBox *box : {w.DBCombo_Producto, w.DBCombo_Codigo})
        EXPECT_TRUE(box->currentText().isEmpty());
    EXPECT_TRUE(w.Text_Remito->text().isEmpty());
    EXPECT_TRUE(w.Text_Peso->text().isEmpty());

    // Empty boxes make a line all the same; the grid shows this ticket's lines only.
    w.cmdUpdate->click();
    EXPECT_EQ(lineas(), 3);
    EXPECT_EQ(w.TABLA->item(0, 2)->text(), QStringLiteral("4000"));
    EXPECT_EQ(w.TABLA->item(0, 3)->text(), QStringLiteral("1234567890"));
    EXPECT_TRUE(w.TABLA->item(1, 0)->text().isEmpty());
    EXPECT_EQ(w.TABLA->item(2, 0), nullptr);
}

// A line as long as each column keeps, in either of the widest letters, shows whole in the
// grid, and the boxes show what is typed into them whole, on a window that stands on the screen.
TEST_F(DetalleTest, TheLongestLineShowsWholeInTheGridAndTheBoxes)
{
    for (const QChar letra : {QLatin1Char('W'), QLatin1Char('M')}) {
        // The two letters use different tickets so each pass's grid holds only its own line. The
        // window is destroyed at the end of each pass.
        frmDetalle &w = abrir(letra == QLatin1Char('W') ? QStringLiteral("41") : QStringLiteral("42"));
        // Each box is filled to the full length its column keeps, so nothing is cut when the line
        // is stored.
        w.DBCombo_Producto->setEditText(QString(LARGO_PRODUCTO_DETALLE, letra));
        w.DBCombo_Codigo->setEditText(QString(LARGO_CODIGO_DETALLE, QLatin1Char('9')));
        w.Text_Remito->setText(QString(LARGO_REMITO, letra));
        w.Text_Peso->setText(QString(LARGO_NETO_DETALLE, QLatin1Char('9')));
        // Before it is added, in its boxes.
        EXPECT_EQ(Faltas_De_Disenio(&w), QStringList()) << letra.toLatin1();
        w.cmdUpdate->click();
        ASSERT_NE(w.TABLA->item(0, 1), nullptr);
        EXPECT_EQ(w.TABLA->item(0, 1)->text(), QString(LARGO_REMITO, letra));
        EXPECT_EQ(Faltas_De_Disenio(&w), QStringList()) << letra.toLatin1();
        // The placement check is expected to report nothing for the window as shown.
        EXPECT_EQ(Faltas_De_Lugar(&w, std::nullopt), QStringList()) << letra.toLatin1();
        d.reset();
    }
}

TEST_F(DetalleTest, ARefusedLineIsSaidAndStaysInTheBoxes)
{
    // The trigger aborts every INSERT on detalles, so adding a line fails.
    base->ejecutar(
        QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON detalles BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    frmDetalle &w = abrir();
    w.Text_Remito->setText(QStringLiteral("R-1"));
    w.Text_Peso->setText(QStringLiteral("4000"));
    // One OK dismisses the error message; the error is also logged with the routine's name.
    dialogos.answer(Msg::OK);
    w.cmdUpdate->click();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("No se pudo guardar los detalles de la carga.")});
    EXPECT_EQ(avisosLog(), QStringList{QStringLiteral("No se pudo guardar los detalles de la carga.\r\nRutina: "
                                                      "cmdUpdate_Click (Formulario frmDetalle)")});
    // On failure the typed values stay in the boxes so the line can be tried again.
    EXPECT_EQ(w.Text_Peso->text(), QStringLiteral("4000"));
    EXPECT_EQ(w.Text_Remito->text(), QStringLiteral("R-1"));
    EXPECT_EQ(lineas(), 0);
}

TEST_F(DetalleTest, MoreLinesThanTheGridHoldsAreAllShown)
{
    for (int i = 0; i < 120; ++i)
        linea(QStringLiteral("41"), QString::number(i));
    frmDetalle &w = abrir();
    // The click adds an empty 121st line. The grid grows past its 99 starting rows, with lines in
    // insertion order, so row 119 holds NETO "119".
    w.cmdUpdate->click();
    EXPECT_EQ(w.TABLA->rowCount(), 121);
    EXPECT_EQ(w.TABLA->item(119, 2)->text(), QStringLiteral("119"));
}

TEST_F(DetalleTest, ProductLookupsByNameAndByCode)
{
    frmDetalle &w = abrir();
    // Name lookup ignores case: "maiz" finds MAIZ, fills its code 7 and turns the product text
    // blue.
    w.DBCombo_Producto->setEditText(QStringLiteral("maiz"));
    EXPECT_EQ(w.DBCombo_Codigo->currentText(), QStringLiteral("7"));
    EXPECT_EQ(Color_Letra(w.DBCombo_Producto), AZUL_ENCONTRADO);
    // An unknown name leaves the code as it was and the letters lose the blue.
    w.DBCombo_Producto->setEditText(QStringLiteral("TRIGO"));
    EXPECT_EQ(w.DBCombo_Codigo->currentText(), QStringLiteral("7")) << "an unknown name changes nothing";
    EXPECT_NE(Color_Letra(w.DBCombo_Producto), AZUL_ENCONTRADO);
    w.DBCombo_Codigo->setEditText(QStringLiteral("8"));
    EXPECT_EQ(w.DBCombo_Producto->currentText(), QStringLiteral("SOJA"));
    EXPECT_EQ(Color_Letra(w.DBCombo_Producto), AZUL_ENCONTRADO);
    // A code that is not a number, or not a known product, leaves the product as it was.
    for (const char *codigo : {"8x", "99"}) {
        w.DBCombo_Codigo->setEditText(QString::fromLatin1(codigo));
        EXPECT_EQ(w.DBCombo_Producto->currentText(), QStringLiteral("SOJA")) << codigo;
    }
}

TEST_F(DetalleTest, TheWeightBoxTakesEightDigitsOnly)
{
    frmDetalle &w = abrir();
    w.Text_Peso->setFocus();
    // Letters, separators and spaces are dropped, so "12a.,3 4" becomes "1234".
    QTest::keyClicks(w.Text_Peso, QStringLiteral("12a.,3 4"));
    EXPECT_EQ(w.Text_Peso->text(), QStringLiteral("1234"));
    QTest::keyClick(w.Text_Peso, Qt::Key_Return);
    EXPECT_EQ(lineas(), 0) << "Enter adds no line";
    // Only eight digits are kept: adding "567890" to "1234" gives "12345678".
    QTest::keyClicks(w.Text_Peso, QStringLiteral("567890"));
    EXPECT_EQ(w.Text_Peso->text(), QStringLiteral("12345678"));
    QTest::keyClick(w.Text_Peso, Qt::Key_Backspace);
    EXPECT_EQ(w.Text_Peso->text(), QStringLiteral("1234567"));
}

TEST_F(DetalleTest, TabMovesOnFromTheWeightBox)
{
    frmDetalle &w = abrir();
    // Teclear and Pulsar_Foco type into the box and send Tab to the focused widget. Focus leaves
    // the box and its text is kept.
    Teclear(w.Text_Peso, QStringLiteral("12"));
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w.Text_Peso);
    EXPECT_EQ(w.Text_Peso->text(), QStringLiteral("12"));
}

TEST_F(DetalleTest, FinishingComparesTheLinesWithTheNet)
{
    const QString primera = QStringLiteral("Desea finalizar la carga de productos?");
    // The lines add up to 6000 + 5000 = 11000; "5000 kg" still counts as 5000. That is 10 per cent
    // over 10000, which asks the deviation question.
    linea(QStringLiteral("41"), QStringLiteral("6000"));
    linea(QStringLiteral("41"), QStringLiteral("5000 kg"));
    frmDetalle &w = abrir();
    // No to either question keeps the window open with its lines.
    dialogos.answer(Msg::No);
    w.Command1->click();
    EXPECT_TRUE(w.isVisible());
    // Yes to finishing followed by No to the deviation keeps the window open; neither answer
    // deletes lines.
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::No);
    w.Command1->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(lineas(), 2);
    ASSERT_EQ(dialogos.texts(),
              (QStringList{primera, primera,
                           QStringLiteral("Se han ingresado 11000 kg\nEl peso neto es 10000 kg\nDesea continuar de "
                                          "todos modos?")}));
    EXPECT_EQ(dialogos.messages().at(2).title, QStringLiteral("Salir"));
    EXPECT_EQ(dialogos.messages().at(2).style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    // Yes to both questions accepts the dialog.
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::Yes);
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // A net of 0 asks once.
    dialogos.clear();
    // With a net of 0 no deviation can be worked out, so only the finishing question is asked.
    frmDetalle &otra = abrir(QStringLiteral("41"), 0);
    dialogos.answer(Msg::Yes);
    otra.Command1->click();
    EXPECT_EQ(dialogos.texts(), QStringList{primera});
    EXPECT_FALSE(otra.isVisible());
}

TEST_F(DetalleTest, TheNetIsTheNumberGivenNotWhatItsLabelShows)
{
    // 4620 kg of lines lie 9.99 % above a net of 4200.3 kg and 4621 kg 10.02 %: only the number
    // tells them apart; a label read back as 4200 or as no number would not.
    const QLocale antes;
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Spanish, QLocale::Argentina)}) {
        // The default locale changes how Texto_Peso writes 4200.3 in the expected message; it is
        // restored at the end.
        QLocale::setDefault(locale);
        for (const char *mostrado : {"4200", "4.200,3 kg", "4,200.3", "4200,3", "4200.3"}) {
            for (const int suma : {4620, 4621}) {
                const bool pregunta = suma == 4621;
                base->ejecutar(QStringLiteral("DELETE FROM detalles"));
                linea(QStringLiteral("41"), QString::number(suma));
                dialogos.clear();
                frmDetalle &w = abrir(QStringLiteral("41"), 4200.3);
                w.Label_Neto->setText(QString::fromLatin1(mostrado));
                dialogos.answer(Msg::Yes);
                if (pregunta)
                    dialogos.answer(Msg::Yes);
                w.Command1->click();
                QStringList esperados{QStringLiteral("Desea finalizar la carga de productos?")};
                if (pregunta)
                    esperados << QStringLiteral("Se han ingresado 4621 kg\nEl peso neto es ") + Texto_Peso(4200.3)
                                     + QStringLiteral(" kg\nDesea continuar de todos modos?");
                EXPECT_EQ(dialogos.texts().join(QStringLiteral(" | ")), esperados.join(QStringLiteral(" | ")))
                    << locale.name().toStdString() << " " << mostrado << " " << suma;
                EXPECT_FALSE(w.isVisible());
            }
        }
    }
    QLocale::setDefault(antes);
}

TEST_F(DetalleTest, LinesThatCannotBeReadAreSaidBeforeTheQuestions)
{
    frmDetalle &w = abrir();
    // Pointing the Detalles table at "NoHay" makes reading the lines fail.
    Fijar_Tabla(QStringLiteral("Detalles"), base->cadena(), QStringLiteral("NoHay"));
    // OK dismisses the read error and Yes answers the finishing question. No deviation question
    // follows because no lines could be read.
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::Yes);
    w.Command1->click();
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("No se pudo leer los detalles de la carga."),
                                             QStringLiteral("Desea finalizar la carga de productos?")}));
    EXPECT_EQ(avisosLog(), QStringList{QStringLiteral("No se pudo leer los detalles de la carga.\r\nRutina: "
                                                      "Command1_Click (Formulario frmDetalle)")});
    EXPECT_FALSE(w.isVisible());
}

} // namespace
