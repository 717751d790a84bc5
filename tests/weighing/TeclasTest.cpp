/*
 * These tests cover the weighing window's keyboard and mouse rules: text fields and list boxes
 * keep their case, blank and digit rules; Enter and Tab move focus on; double-clicking a caption
 * opens a master window and refills the lists; the logo animates back to its designed place; and
 * leaving a box runs its lookup. The fixture writes its settings and user level before any test
 * opens the window with `abrir`. Each test then drives the window through QTest or the keyboard
 * helpers, and seeds tables through `sql` on the test database.
 */
#include "common/ModalDialogs.h"
#include "common/PesoVentana.h"
#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "common/GifFile.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Temporizador.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

QString tabla(const char *palabra)
{
    // Turns a table word into the name TestDatabase gives that table, so the inserts below hit the
    // table the window reads.
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

class TeclasTest : public PesoTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first; the settings and user level are written after it and before
        // any test opens the window.
        PesoTest::SetUp();
        ajuste(QStringLiteral("indicador_1"), 3);
        ajuste(QStringLiteral("CtrlModulo"), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("A_AUX8"), QStringLiteral("10"));
        Nivel_Usuario = QStringLiteral("Instalador");
    }
    void TearDown() override
    {
        // Cleared because the user level is a global that outlives this fixture.
        Nivel_Usuario.clear();
        PesoTest::TearDown();
    }
    // Runs on the fixture's test database, with `values` bound to the statement's placeholders.
    void sql(const QString &statement, const QVariantList &values = {}) { base->ejecutar(statement, values); }
};

TEST_F(TeclasTest, TextFieldKeys)
{
    // `avanza` states whether focus must have left the field after the keys; `texto` is the exact
    // content expected.
    struct Case {
        int bzaFiscal;
        const char *campo;
        const char *teclas;
        bool enter;
        const char *texto;
        bool avanza;
    };
    // Text_Aux8 typed "a1" keeps "A1" with BzaFiscal 0 but only "1" with BzaFiscal 1. The memo
    // takes Enter as a newline after "hola" ("HOLA\n", focus stays), but moves on after only two
    // blanks, which stay as typed.
    const Case cases[] = {
        {0, "Text_Aux1", "ab c", true, "AB C", true}, {0, "Text_CUIT_R", "x-1", true, "X-1", true},
        {0, "Text_Aux8", "a1", true, "A1", true},     {1, "Text_Aux8", "a1", true, "1", true},
        {0, "Text_memo", "  ", true, "  ", true},     {0, "Text_memo", "hola", true, "HOLA\n", false},
    };
    // Restored at the start of each case, so one case's BzaFiscal does not carry into the next.
    const QByteArray inicial = readFile("Vorta.ini");
    for (const Case &c : cases) {
        writeFile("Vorta.ini", inicial);
        ajuste(QStringLiteral("BzaFiscal"), c.bzaFiscal);
        // The window is deleted and opened again, so each case meets a fresh window opened after
        // its own setting.
        delete w.data();
        abrir();
        w->show();
        w->Form_Activate();
        auto *campo = w->findChild<QWidget *>(QString::fromLatin1(c.campo));
        ASSERT_TRUE(campo) << c.campo;
        // Enabled by the test so the keys reach the field whatever state the window opened it in.
        campo->setEnabled(true);
        // Only line edits are cleared; the memo starts as the opened window leaves it.
        if (auto *linea = qobject_cast<QLineEdit *>(campo))
            linea->clear();
        campo->setFocus();
        QTest::keyClicks(campo, QString::fromLatin1(c.teclas));
        if (c.enter)
            QTest::keyClick(campo, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The memo is read as plain text; every other field in the cases is a line edit.
        const QString texto = qobject_cast<QPlainTextEdit *>(campo) ? qobject_cast<QPlainTextEdit *>(campo)->toPlainText()
                                                                    : qobject_cast<QLineEdit *>(campo)->text();
        const std::string name = std::string(c.campo) + " " + c.teclas + " fiscal " + std::to_string(c.bzaFiscal);
        EXPECT_EQ(texto, QString::fromLatin1(c.texto)) << name;
        EXPECT_EQ(w->focusWidget() != campo, c.avanza) << name;
    }
}

TEST_F(TeclasTest, TabMovesOnFromTheRemarks)
{
    abrir();
    w->show();
    w->Form_Activate();
    Teclear(w->Text_memo, QStringLiteral("hola"));
    // Tab must move focus on rather than enter the memo, whose text stays "HOLA" with no tab
    // added.
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w->Text_memo);
    EXPECT_EQ(w->Text_memo->toPlainText(), QStringLiteral("HOLA"));
}

TEST_F(TeclasTest, CaptionDoubleClicksOpenTheMasterWindowAndRefill)
{
    sql("INSERT INTO " + tabla("Clientes") + " (CODIGO, NOMBRE) VALUES (1, 'PLANTA')");
    sql("INSERT INTO " + tabla("Transportes") + " (CODIGO, NOMBRE) VALUES (5, 'RUTA')");
    sql("INSERT INTO " + tabla("Productos") + " (CODIGO, NOMBRE) VALUES (7, 'MAIZ')");
    sql("INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE) VALUES (123, 'JUAN')");
    sql("INSERT INTO " + tabla("Chasis") + " (PATENTE) VALUES ('AAA111')");
    sql("INSERT INTO " + tabla("Acoplados") + " (PATENTE) VALUES ('TRL1')");
    // This master data lets the lists refill with known entries, and gives DNI 123 its driver
    // JUAN.
    sql("INSERT INTO " + tabla("Vehiculos") + " (FICHA, PATENTE) VALUES (1, 'AAA111')");
    abrir();
    w->show();
    w->DBCombo_Remitente_2->setEditText(QStringLiteral("PLANTA"));
    w->DBCombo_DNI->setEditText(QStringLiteral("123"));
    // These texts are set before the double-clicks; the checks after the loop show the refills
    // kept them.
    w->DBCombo_Acoplado->setEditText(QStringLiteral("TR"));

    struct Case {
        int tab, index;
        const char *ventana; // nullptr: nothing opens
        const char *alta;    // what the window stores
        QComboBox *lista;
        const char *entrada;
    };
    const Case cases[] = {
        {0, 0, "frmChoferes", "INSERT INTO Choferes (DNI, NOMBRE) VALUES (456, 'PEDRO')", w->DBCombo_Chofer_2, "PEDRO"},
        {0, 1, "frmAcoplados", "INSERT INTO Acoplados (PATENTE) VALUES ('TRL2')", w->DBCombo_Acoplado, "TRL2"},
        {0, 4, "frmCLIENTES", "INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (2, 'ACME')", w->DBCombo_Destinatario_2, "ACME"},
        {1, 6, "frmCLIENTES", "INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (3, 'BETA')", w->DBCombo_Remitente, "BETA"},
        {0, 8, "frmTRANSPOR", "INSERT INTO Acoplados (PATENTE) VALUES ('TRL3')", w->DBCombo_Acoplado_2, "TRL3"},
        {1, 8, "frmTRANSPOR", "INSERT INTO Transportes (CODIGO, NOMBRE) VALUES (6, 'VIAL')", w->DBCombo_Transportista,
         "VIAL"},
        {0, 10, "frmChasis", "INSERT INTO Vehiculos (FICHA, PATENTE) VALUES (2, 'BBB222')", w->DBCombo_Patente, "BBB222"},
        {1, 11, "frmPRODUCTO", "INSERT INTO Productos (CODIGO, NOMBRE) VALUES (8, 'SOJA')", w->DBCombo_Producto, "SOJA"},
        {1, 1, nullptr, nullptr, nullptr, nullptr},
        {1, 10, nullptr, nullptr, nullptr, nullptr},
        {0, 91, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        QString vista;
        // The window that opens is closed at once. Its class name goes into `vista`, and the
        // case's insert runs as if that window had stored the row.
        closeNextModal(vista, [&](QWidget &) {
            if (c.alta)
                sql(QString::fromLatin1(c.alta));
        });
        // Tab 0 captions come from Label_1 and tab 1 captions from Label_2, looked up by index.
        QLabel *caption = (c.tab == 0 ? w->Label_1 : w->Label_2).value(c.index);
        ASSERT_TRUE(caption) << c.tab << " " << c.index;
        QTest::mouseDClick(caption, Qt::LeftButton);
        QCoreApplication::processEvents();
        const std::string name = std::to_string(c.tab) + "/" + std::to_string(c.index);
        // For cases with a null `ventana`, nothing may open, so `vista` must stay empty.
        EXPECT_EQ(vista, c.ventana ? QString::fromLatin1(c.ventana) : QString()) << name;
        if (c.lista) {
            // The entry the insert added must be in the checked list after the window closed,
            // whichever table that insert wrote to.
            EXPECT_GE(c.lista->findText(QString::fromLatin1(c.entrada)), 0) << name;
        }
    }
    EXPECT_EQ(w->DBCombo_Remitente_2->currentText(), QStringLiteral("PLANTA"));
    EXPECT_EQ(w->DBCombo_DNI->currentText(), QStringLiteral("123"));
    // JUAN is the driver seeded with DNI 123, which is still the text of the DNI box.
    EXPECT_EQ(w->DBCombo_Chofer->currentText(), QStringLiteral("JUAN"));
    EXPECT_EQ(w->DBCombo_Acoplado->currentText(), QStringLiteral("TR"));
    // No message box of any kind may have shown across all the double-clicks.
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();
}

TEST_F(TeclasTest, TheLogoShrinksAndGrowsBackToItsPlace)
{
    abrir();
    w->show();
    const QRect disenio = w->Img_Vorta->geometry();
    // The double-click only starts the timer; each call below advances the animation by one tick.
    QTest::mouseDClick(w->Img_Vorta, Qt::LeftButton);
    EXPECT_TRUE(w->Tmr_Logo->Enabled());
    for (int i = 0; i < 20; ++i)
        w->Tmr_Logo_Timer();
    EXPECT_EQ(w->Img_Vorta->width(), 0) << "halfway it is gone";
    for (int i = 0; i < 5; ++i)
        w->Tmr_Logo_Timer();
    const QRect r = w->Img_Vorta->geometry();
    EXPECT_LT(r.width(), disenio.width());
    // Compares doubled centres (2x + width), so no halving is needed. For example, designed x 10
    // and width 100 give 120, so a width of 60 must sit at x 30, within 1 pixel.
    EXPECT_LE(std::abs(2 * r.x() + r.width() - (2 * disenio.x() + disenio.width())), 1) << "about its centre";
    EXPECT_LE(std::abs(2 * r.y() + r.height() - (2 * disenio.y() + disenio.height())), 1);
    // Ten double-clicks, some during the animation: it still ends at its designed size and place.
    for (int i = 0; i < 10; ++i) {
        w->Img_Vorta_DblClick();
        // Clicks arrive after 0, 3, 6 … 27 ticks, so some come mid-animation and some after it
        // ended.
        for (int k = 0; k < i * 3; ++k)
            w->Tmr_Logo_Timer();
    }
    // Ticks until the animation switches its own timer off.
    while (w->Tmr_Logo->Enabled())
        w->Tmr_Logo_Timer();
    EXPECT_EQ(w->Img_Vorta->geometry(), disenio);
}

// Every editable list box of the window, typed into from the keyboard: the application hands
// the keys to the box itself, and its rules (upper case, no blank, digits only, Enter moves on)
// hold there. The key after Enter lands in the next field, never in the box left.
TEST_F(TeclasTest, EveryListBoxFollowsItsKeyRulesFromTheKeyboard)
{
    // Written before the window opens.
    ajuste(QStringLiteral("MCODIGOS"), 1);
    abrir();
    w->show();
    w->Form_Activate();
    // Shows the second-pass fields, so their boxes can take focus.
    w->Datos_2(true);
    struct Case {
        QComboBox *box;
        const char *teclas;
        const char *texto;
    };
    // Examples of the rules: DBC_T_Codigo keeps only the digits of "1a2 3", giving "123".
    // DBCombo_Patente drops the blank and upper-cases "ab 12" to "AB12". DBCombo_Acoplado_2 and
    // DBCombo_Chofer_2 keep lower case.
    const Case cases[] = {
        {w->DBCombo_Patente, "ab 12", "AB12"},
        {w->DBCombo_Acoplado, "tr l", "TRL"},
        {w->DBCombo_Transportista, "ruta ñ", "RUTA Ñ"},
        {w->DBC_T_Codigo, "1a2 3", "123"},
        {w->DBCombo_Remitente, "enter test", "ENTER TEST"},
        {w->DBC_R_Codigo, "4-5", "45"},
        {w->DBCombo_Destinatario, "destino 1", "DESTINO 1"},
        {w->DBC_D_Codigo, "x6", "6"},
        {w->DBCombo_Producto, "maiz", "MAIZ"},
        {w->DBC_P_Codigo, "7y", "7"},
        {w->DBCombo_Chofer, "juan", "JUAN"},
        {w->DBCombo_DNI, "2x0", "20"},
        {w->DBCombo_Patente_2, "ab 1", "AB 1"},
        {w->DBCombo_Acoplado_2, "tr l", "trl"},
        {w->DBCombo_Transportista_2, "vial", "VIAL"},
        {w->DBC_T_Codigo_2, "8z", "8"},
        {w->DBCombo_Remitente_2, "remi", "REMI"},
        {w->DBC_R_Codigo_2, "9 ", "9"},
        {w->DBCombo_Destinatario_2, "dest", "DEST"},
        {w->DBC_D_Codigo_2, "1.0", "10"},
        {w->DBCombo_Producto_2, "soja", "SOJA"},
        {w->DBC_P_Codigo_2, "a11", "11"},
        {w->DBCombo_Chofer_2, "pedro", "pedro"},
        {w->DBCombo_DNI_2, "3q3", "33"},
    };
    // Compared with every QComboBox in the window, so a list box added without a case here fails
    // the test.
    EXPECT_EQ(std::size(cases), size_t(w->findChildren<QComboBox *>().size())) << "every list box of the window";
    for (const Case &c : cases) {
        const std::string name = c.box->objectName().toStdString();
        // Boxes named with "_2" live on tab 1 and the rest on tab 0.
        const bool segunda = c.box->objectName().endsWith(QLatin1String("_2"));
        w->tbsOptions->setCurrentIndex(segunda ? 1 : 0);
        if (segunda)
            w->Datos_2(true); // typing a short plate hid the panel
        // Unlocked and emptied, so only the case's keys make up the text.
        Bloquear(c.box, false);
        c.box->setEditText(QString());
        Teclear(c.box, QString::fromUtf8(c.teclas));
        EXPECT_EQ(c.box->currentText(), QString::fromUtf8(c.texto)) << name;
        Pulsar_Foco(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), c.box) << "Enter moves on: " << name;
        // Typed into whatever has focus now; the box left must keep its text unchanged.
        Teclear_Foco(QStringLiteral("X"));
        EXPECT_EQ(c.box->currentText(), QString::fromUtf8(c.texto)) << "the next key goes to the next field: " << name;
    }
}

// Leaving a box with Tab runs the lookups that belong to its focus loss.
TEST_F(TeclasTest, LeavingAListBoxRunsItsLookup)
{
    sql("INSERT INTO " + tabla("Clientes") + " (CODIGO, NOMBRE) VALUES (1, 'PLANTA'), (2, 'ACME')");
    // Trailer AC005 has type 14; the 4×4 picture written below is named for that type.
    sql("INSERT INTO " + tabla("Acoplados") + " (PATENTE, TIPO) VALUES ('AC005', 14)");
    QDir(folder.path()).mkpath(QStringLiteral("Gif"));
    ASSERT_TRUE(writeGif(path("Gif/ACO014.gif"), 4, 4));
    abrir();
    w->show();
    w->Form_Activate();

    // The sender emptied after the recipient matched: leaving the recipient fills it again.
    Teclear(w->DBCombo_Destinatario, QStringLiteral("acme"));
    // Typing the recipient already filled the sender with PLANTA; emptying the sender then tests
    // the lookup made on leaving the recipient box.
    EXPECT_EQ(w->DBCombo_Remitente->currentText(), QStringLiteral("PLANTA"));
    w->DBCombo_Remitente->setEditText(QString());
    Enfocar(w->DBCombo_Destinatario);
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_EQ(w->DBCombo_Remitente->currentText(), QStringLiteral("PLANTA")) << "looked up on leaving the recipient";

    // A trailer of five characters shows its picture only when its box is left.
    Teclear(w->DBCombo_Acoplado, QStringLiteral("ac005"));
    // Typing five characters alone shows no picture; it appears only once Tab leaves the box.
    EXPECT_TRUE(w->ImgAcoplado->pixmap().isNull());
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_EQ(w->ImgAcoplado->pixmap().size(), QSize(4, 4)) << "shown on leaving the trailer box";
}

} // namespace
