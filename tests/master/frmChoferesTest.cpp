/*
 * Tests for the drivers master window, run against a fresh test database. Each test seeds rows
 * straight into the choferes table with cargar, loads the form, and drives it through its click
 * handlers and its numbered text boxes. It then reads back both what the table holds, through
 * guardado, and what the boxes show, through Texto. Any action that raises a message box needs an
 * answer queued with scripted().answer first, and esperarMensaje checks the last box recorded.
 * SetUp names the logged-in user, whom saves stamp into the OPERADOR column.
 */
#include "master/frmChoferes.h"

#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Globals.h"
#include "foundation/Listado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

class ChoferesTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Saved rows carry this name in OPERADOR, as the duplicate test checks after its save.
        Usuario_Actual = QStringLiteral("ANA");
    }

    // Writes the row directly, bypassing every check the form makes, so tests can set up
    // sanctioned drivers or INFO strings the form would never build itself.
    void cargar(int dni, const char *nombre, const QVariant &info = {}, bool sancionado = false) const
    {
        base->ejecutar(QStringLiteral("INSERT INTO choferes (DNI, NOMBRE, INFO, SANCIONADO) VALUES (?, ?, ?, ?)"),
                       {dni, QString::fromLatin1(nombre), info, sancionado});
    }

    // The column name is spliced into the SQL text because a placeholder cannot name a column; the
    // result is invalid when no row has that DNI, which the date test uses to prove a refused save
    // stored nothing.
    QVariant guardado(const char *columna, int dni) const
    {
        return base->valor(QStringLiteral("SELECT %1 FROM choferes WHERE DNI = ?").arg(QString::fromLatin1(columna)), {dni});
    }

    // Qt emits activated only on user interaction, not on setCurrentIndex, so it is emitted by
    // hand to run the form's reaction to a choice; a failed ASSERT here leaves only this helper,
    // not the test.
    static void elegir(QComboBox *lista, const QString &texto)
    {
        const int i = lista->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        lista->setCurrentIndex(i);
        emit lista->activated(i);
    }

    // Every refusal in this form comes as an exclamation box titled "Error", so the helper checks
    // all three parts of the last message.
    static void esperarMensaje(const QString &texto)
    {
        ASSERT_FALSE(scripted().messages().isEmpty());
        EXPECT_EQ(scripted().messages().last().text, texto);
        EXPECT_EQ(scripted().messages().last().style, int(Msg::Exclamation));
        EXPECT_EQ(scripted().messages().last().title, QStringLiteral("Error"));
    }
};

// INFO joins the document type and the nationality with a dash, and reading it back splits it at
// the first dash. For example, "carta-x" typed with CHILENA chosen is saved as "CARTA-X-CHILENA"
// and then shows as type "CARTA" and nationality "X-CHILENA". A stored "CEDULA" without a dash
// shows an empty nationality and is saved again as "CEDULA-". A save with nothing chosen stores a
// lone "-".
TEST_F(ChoferesTest, DocumentTypeAndNationalityAreJoinedInInfo)
{
    using Accion = std::function<void(frmChoferes &)>;
    const Accion nada = [](frmChoferes &) {};
    const struct {
        const char *caso;
        QVariant guardado;     // INFO of a stored driver; invalid: a new driver is added
        const char *antesTipo; // the parts shown before editing a stored driver
        const char *antesNac;
        Accion accion;
        // INFO expected in the table after the save; tipo and nacionalidad are what boxes 7 and 6
        // show afterwards.
        const char *info;
        const char *tipo;
        const char *nacionalidad;
    } cases[] = {
        {"nothing chosen", {}, "", "", nada, "-", "", ""},
        {"OTRO typed",
         {},
         "",
         "",
         [](frmChoferes &w) {
             // Choosing OTRO swaps the type list for free text box 7, where typed letters are
             // uppercased, while a nationality typed into its list below is kept in lower case.
             elegir(w.DBC_Tipo_7, QStringLiteral("OTRO"));
             EXPECT_TRUE(w.DBC_Tipo_7->isHidden());
             EXPECT_FALSE(w.txt_Dato[7]->isHidden());
             QTest::keyClicks(w.txt_Dato[7], QStringLiteral("pasaporte"));
             elegir(w.DBC_Nac_6, QStringLiteral("ARGENTINA"));
         },
         "PASAPORTE-ARGENTINA",
         "PASAPORTE",
         "ARGENTINA"},
        {"no dash", QStringLiteral("CEDULA"), "CEDULA", "", nada, "CEDULA-", "CEDULA", ""},
        {"outer blanks", QStringLiteral(" DNI-URUGUAYA "), "DNI", "URUGUAYA", nada, "DNI-URUGUAYA", "DNI", "URUGUAYA"},
        {"dash in a free type",
         {},
         "",
         "",
         [](frmChoferes &w) {
             elegir(w.DBC_Tipo_7, QStringLiteral("OTRO"));
             QTest::keyClicks(w.txt_Dato[7], QStringLiteral("carta-x"));
             elegir(w.DBC_Nac_6, QStringLiteral("CHILENA"));
         },
         "CARTA-X-CHILENA",
         "CARTA",
         "X-CHILENA"},
        {"nationality typed",
         {},
         "",
         "",
         [](frmChoferes &w) {
             elegir(w.DBC_Tipo_7, QStringLiteral("DNI"));
             w.show();
             Teclear(w.DBC_Nac_6, QStringLiteral("peruana"));
         },
         "DNI-peruana",
         "DNI",
         "peruana"},
        {"free type kept", QStringLiteral("PASAPORTE-ARGENTINA"), "PASAPORTE", "ARGENTINA",
         [](frmChoferes &w) { EXPECT_EQ(w.DBC_Tipo_7->currentText(), QStringLiteral("PASAPORTE")); }, "PASAPORTE-ARGENTINA",
         "PASAPORTE", "ARGENTINA"},
    };
    // The table is emptied on every pass so that DNI 100 is free for the new driver, or holds only
    // the seeded one.
    for (const auto &c : cases) {
        base->ejecutar(QStringLiteral("DELETE FROM choferes"));
        if (c.guardado.isValid())
            cargar(100, "GOMEZ", c.guardado);
        frmChoferes w;
        ASSERT_TRUE(w.Form_Load());
        if (c.guardado.isValid()) {
            EXPECT_EQ(w.Texto(7), QString::fromLatin1(c.antesTipo)) << c.caso;
            EXPECT_EQ(w.Texto(6), QString::fromLatin1(c.antesNac)) << c.caso;
            w.cmdEditar_Click();
        } else {
            w.cmdAgregar_Click();
            w.Fijar_Texto(0, QStringLiteral("100"));
        }
        c.accion(w);
        w.cmdActualizar_Click();
        EXPECT_TRUE(scripted().messages().isEmpty()) << c.caso;
        EXPECT_EQ(guardado("INFO", 100), QString::fromLatin1(c.info)) << c.caso;
        EXPECT_EQ(w.Texto(7), QString::fromLatin1(c.tipo)) << c.caso;
        EXPECT_EQ(w.Texto(6), QString::fromLatin1(c.nacionalidad)) << c.caso;
        // Once saved, the text boxes carry both values again, and the type list goes back to
        // hidden and the nationality list to empty.
        EXPECT_TRUE(w.DBC_Tipo_7->isHidden()) << c.caso;
        EXPECT_TRUE(w.DBC_Nac_6->currentText().isEmpty()) << c.caso;
    }
}

// Boxes 100, 101 and 102 hold the policy, receipt and licence due dates, stored in VPOLIZA,
// VRECIBO and CARNET. A blank date is saved as Fec_Defecto, while an impossible one is refused and
// the form stays in edit mode. "31/02/2024" fails on the day and "12/13/2025" on the month, read
// as day/month/year.
TEST_F(ChoferesTest, DueDatesAreCheckedInOrderAndSortable)
{
    const struct {
        const char *poliza;
        const char *recibo;
        const char *carnet;
        const char *mensaje; // nullptr: saved
    } cases[] = {
        {"", "", "", nullptr},
        {"", "31/02/2024", "", "Esta fecha de VENCIMIENTO DE RECIBO no es valida. Ingrese otra."},
        {"", "", "12/13/2025", "Esta fecha de CARNET no es valida. Ingrese otra."},
    };
    // The number advances only after a successful save, because a refused row is never stored and
    // its DNI can be reused.
    int dni = 1;
    for (const auto &c : cases) {
        frmChoferes w;
        ASSERT_TRUE(w.Form_Load());
        w.cmdAgregar_Click();
        w.Fijar_Texto(0, QString::number(dni));
        w.Fijar_Texto(100, QString::fromLatin1(c.poliza));
        w.Fijar_Texto(101, QString::fromLatin1(c.recibo));
        w.Fijar_Texto(102, QString::fromLatin1(c.carnet));
        // The refusal box waits for an answer, so one is queued only for the cases that expect it.
        if (c.mensaje)
            scripted().answer(Msg::OK);
        w.cmdActualizar_Click();
        // The policy box took the no-date value before any refusal.
        EXPECT_EQ(w.Texto(100), QStringLiteral("25/05/1810"));
        if (c.mensaje) {
            esperarMensaje(QString::fromLatin1(c.mensaje));
            EXPECT_TRUE(w.En_Edicion());
            EXPECT_FALSE(guardado("DNI", dni).isValid());
            continue;
        }
        for (const char *columna : {"VPOLIZA", "VRECIBO", "CARNET"})
            EXPECT_EQ(guardado(columna, dni).toDate(), Fec_Defecto) << columna;
        ++dni;
    }

    // Licence dates sort as dates, across years.
    frmChoferes w;
    ASSERT_TRUE(w.Form_Load());
    // The later year is entered first, so that sorting cannot simply follow insertion order.
    for (const auto &[numero, carnet] : {std::pair{7, "15/01/2027"}, std::pair{8, "20/11/2026"}}) {
        w.cmdAgregar_Click();
        w.Fijar_Texto(0, QString::number(numero));
        w.Fijar_Texto(102, QString::fromLatin1(carnet));
        w.cmdActualizar_Click();
        ASSERT_FALSE(w.En_Edicion());
    }
    EXPECT_EQ(guardado("CARNET", 8).toDate(), QDate(2026, 11, 20));
    // As text, "15/01/2027", "20/11/2026" and "25/05/1810" would sort 7, 8, 1; sorted as dates,
    // the blank-date driver 1 comes first, then 8 (2026), then 7 (2027).
    w.Lbl_Campo_DblClick(102);
    QStringList orden;
    for (w.Data1->MoveFirst(); !w.Data1->Eof(); w.Data1->MoveNext())
        orden << w.Texto(0);
    EXPECT_EQ(orden, QStringList({"1", "8", "7"}));
}

TEST_F(ChoferesTest, AnEmptyNumberOrADuplicateIsRefusedWithTheChoicesKept)
{
    cargar(200, "GOMEZ");
    frmChoferes w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(w.Form_Load());
    w.cmdAgregar_Click();
    // Adding puts the focus on the name box, not the DNI box.
    EXPECT_EQ(w.focusWidget(), w.txt_Dato[1]);
    w.Fijar_Texto(1, QStringLiteral("LOPEZ"));
    elegir(w.DBC_Tipo_7, QStringLiteral("DNU"));
    elegir(w.DBC_Nac_6, QStringLiteral("BOLIVIANA"));
    scripted().answer(Msg::OK);
    w.cmdActualizar_Click();
    // The DNI was left empty, and a number is checked before anything else.
    esperarMensaje(QStringLiteral("Este DNI no es valido. Ingrese otro."));

    // The DNI box drops the letter and keeps only the digits, giving 200, the seeded driver's
    // number.
    QTest::keyClicks(w.txt_Dato[0], QStringLiteral("2x00"));
    EXPECT_EQ(w.Texto(0), QStringLiteral("200"));
    scripted().answer(Msg::OK);
    w.cmdActualizar_Click();
    esperarMensaje(QStringLiteral("Este Codigo o Nombre ya existe. Ingrese otro."));
    EXPECT_TRUE(w.En_Edicion());
    // A refused save keeps the chosen type and nationality, so the user does not have to pick them
    // again.
    EXPECT_EQ(w.DBC_Tipo_7->currentText(), QStringLiteral("DNU"));
    EXPECT_EQ(w.DBC_Nac_6->currentText(), QStringLiteral("BOLIVIANA"));

    w.Fijar_Texto(0, QStringLiteral("201"));
    w.cmdActualizar_Click();
    EXPECT_FALSE(w.En_Edicion());
    EXPECT_EQ(guardado("INFO", 201), QStringLiteral("DNU-BOLIVIANA"));
    EXPECT_EQ(guardado("OPERADOR", 201), QStringLiteral("ANA"));
    // After the save the new row is current; sorted by DNI, 201 comes second of two.
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Chofer: 2/2"));

    // An empty name is accepted.
    w.cmdAgregar_Click();
    w.Fijar_Texto(0, QStringLiteral("5"));
    w.cmdActualizar_Click();
    EXPECT_FALSE(w.En_Edicion());
    // DNI 5 sorts ahead of 200 and 201, so the new row is first of three.
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Chofer: 1/3"));
}

TEST_F(ChoferesTest, SanctionShownAndCancelReadsTheRowsAgain)
{
    cargar(10, "ALVAREZ", {}, true);
    cargar(20, "BENITEZ");
    cargar(30, "CASTRO");
    cargar(40, "DIAZ");
    frmChoferes w;
    ASSERT_TRUE(w.Form_Load());
    // In view mode the sanction shows as SI or NO in a label, with the check box hidden.
    EXPECT_EQ(w.lblSancionado->text(), QStringLiteral("SI"));
    EXPECT_TRUE(w.ChkSancionado->isHidden());
    w.Data1->MoveNext();
    EXPECT_EQ(w.lblSancionado->text(), QStringLiteral("NO"));
    w.Data1->MovePrevious();
    // A new driver starts unsanctioned, and in edit mode the label gives way to the check box.
    w.cmdAgregar_Click();
    EXPECT_FALSE(w.ChkSancionado->isChecked());
    EXPECT_EQ(w.lblSancionado->text(), QStringLiteral("NO"));
    EXPECT_TRUE(w.lblSancionado->isHidden());
    w.cmdCancelar_Click();

    w.Data1->MoveLast();
    w.cmdEditar_Click();
    w.Fijar_Texto(1, QStringLiteral("CAMBIADO"));
    // The row is inserted behind the form's back, so only a re-read of the table can show it.
    cargar(5, "ACOSTA");
    // Cancel drops the edit and reloads the rows from the start, so ACOSTA (DNI 5) becomes current
    // and first of five, while DIAZ keeps the name the table holds.
    w.cmdCancelar_Click();
    EXPECT_FALSE(w.En_Edicion());
    EXPECT_EQ(w.Texto(1), QStringLiteral("ACOSTA"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Chofer: 1/5"));
    EXPECT_EQ(guardado("NOMBRE", 40), QStringLiteral("DIAZ"));

    // Cancel declines the deletion, so only the question's wording is checked.
    scripted().answer(Msg::Cancel);
    w.cmdDelete_Click();
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("Desea eliminar el chofer de DNI 5 ? "));
    const QStringList lineas = w.Armar_Listado().Textos();
    EXPECT_EQ(lineas.at(1), QStringLiteral("                             Listado de Choferes"));
    EXPECT_EQ(lineas.at(6), QStringLiteral(" 5         ACOSTA"));
    EXPECT_EQ(lineas.at(11), QString(80, QLatin1Char('-')));
}

// Nothing is stored by the form here: the name is seeded directly, then edited and saved back. A
// name that fills the whole 30-character column must show in full and survive the save unchanged.
TEST_F(ChoferesTest, ANameOfThirtyAsTheWeighingWindowWritesItShowsAndSavesWhole)
{
    // The weighing window adds drivers with names of up to 30 characters.
    const QString nombre = QStringLiteral("ETCHEVERRY ALBERDI JUAN MANUEL");
    ASSERT_EQ(nombre.size(), 30);
    cargar(10, nombre.toLatin1().constData());
    frmChoferes w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    EXPECT_EQ(w.Texto(1), nombre);

    w.cmdEditar_Click();
    // Box 2 is the insurer, stored in SEGURO.
    Teclear(w.txt_Dato[2], QStringLiteral("LA SEGUNDA"));
    // No more than the column holds.
    Teclear(w.txt_Dato[1], QStringLiteral("Z"));
    EXPECT_EQ(w.Texto(1), nombre);
    w.cmdActualizar_Click();
    EXPECT_FALSE(w.En_Edicion());
    EXPECT_EQ(guardado("NOMBRE", 10), nombre);
    EXPECT_EQ(guardado("SEGURO", 10), QStringLiteral("LA SEGUNDA"));
}

} // namespace
