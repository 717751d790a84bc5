/*
 * Exercises the weighing window's lookup boxes. Writing a name or code into a client, carrier,
 * product or driver box looks up the row, rewrites the paired box and CUIT field, sets the tag,
 * and turns the text blue when a row is found. SetUp seeds clients, one carrier, one product and
 * four drivers, and raises the user level. The tests cover the name and code chains and how often
 * each box's text changes, and the direction letter the default client sets. They also cover
 * driver lookups by name or DNI, lookups through locked boxes, refills that must leave the fields
 * as shown, keyboard filtering per field, and numbered error messages when tables are missing.
 */
#include "common/GifFile.h"
#include "common/PesoVentana.h"
#include "common/Teclado.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

// Resolves a table word to the test database's table name through TestDatabase::tablaDe.
QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

// The text colour of a found row; plain text uses the window's own text colour instead.
const QColor kAzul(0, 0, 192);
// The text colour of a sanctioned driver on the first tab.
const QColor kRojo(255, 0, 0);

// Clients 1 (the default client), 20, 21 and 22, one company, one product and drivers: JUAN,
// two ANA GOMEZ, a sanctioned one without INFO.
class BusquedasTest : public PesoTest
{
protected:
    void SetUp() override
    {
        PesoTest::SetUp();
        ajuste(QStringLiteral("indicador_1"), 3);
        // Documents checked at the scale: the first-tab driver boxes take typing.
        ajuste(QStringLiteral("CtrlModulo"), 0, QStringLiteral("Control_Vehicular"));
        // Nivel_Usuario is a global, so TearDown clears it to keep it from reaching other tests.
        Nivel_Usuario = QStringLiteral("Instalador");
        sql("INSERT INTO " + tabla("Clientes")
            + " (CODIGO, NOMBRE, CUIT) VALUES (1, 'PLANTA', '30-1'), (20, 'Acme', '20-2'), "
              "(21, 'O''HARA', '20-3'), (22, 'Peña', NULL)");
        sql("INSERT INTO " + tabla("Transportes") + " (CODIGO, NOMBRE, CUIT) VALUES (5, 'RUTA SA', '30-5')");
        sql("INSERT INTO " + tabla("Productos") + " (CODIGO, NOMBRE) VALUES (7, 'MAIZ')");
        // SANCIONADO is bound as a boolean for both engines; MALO is the only sanctioned driver
        // and the only one with a NULL INFO.
        sql("INSERT INTO " + tabla("Choferes")
                + " (DNI, NOMBRE, SANCIONADO, INFO) VALUES (20111222, 'JUAN', ?, 'DNI-ARG'), "
                  "(30000001, 'ANA GOMEZ', ?, 'LE-URU'), (30000002, 'ANA GOMEZ', ?, 'LC-PAR'), (4000000, 'MALO', ?, NULL)",
            {false, false, false, true});
    }
    void TearDown() override
    {
        Nivel_Usuario.clear();
        PesoTest::TearDown();
    }
    void sql(const QString &statement, const QVariantList &values = {}) { base->ejecutar(statement, values); }
    static QString texto(const QComboBox *box) { return box->currentText(); }
    static QString tag(const QWidget *box) { return Tag(box); }
    // azul compares exactly with kAzul and plano with the window's text colour; the cases expect
    // each box to be one or the other.
    static bool azul(const QWidget *box) { return Color_Texto(box) == kAzul; }
    static bool plano(const QWidget *box) { return Color_Texto(box) == Color_Texto_Ventana(); }
    // Types into a box as an operator does.
    static void teclear(QComboBox *box, const QString &text) { Teclear(box, text); }
};

TEST_F(BusquedasTest, NameAndCodeChains)
{
    abrir();
    w->show();
    QComboBox *nombre = w->DBCombo_Remitente;
    QComboBox *codigo = w->DBC_R_Codigo;
    // Builds an action that writes the box's edit text directly rather than typing keys.
    auto poner = [](QComboBox *box, const char *t) { return [box, t] { box->setEditText(QString::fromUtf8(t)); }; };
    // Gives the expected name, code, CUIT and tag after the action, whether each box turns blue,
    // and how many times each box's edit text changes.
    const struct {
        const char *what;
        std::function<void()> act;
        const char *nombre, *codigo, *cuit, *tag;
        bool nombreAzul, codigoAzul;
        int corridasNombre, corridasCodigo;
    } cases[] = {
        // The stored name comes back and is looked up once more; the code is found once.
        {"name in another case", poner(nombre, "ACME"), "Acme", "20", "20-2", "20", true, true, 2, 1},
        {"name with an apostrophe", poner(nombre, "o'hara"), "O'HARA", "21", "20-3", "21", true, true, 2, 1},
        {"Ñ in another case", poner(nombre, "PEÑA"), "Peña", "22", "", "22", true, true, 2, 1},
        // The code is rewritten without its zeros and looked up once more.
        {"code with leading zeros", poner(codigo, "0021"), "O'HARA", "21", "20-3", "21", true, true, 1, 2},
        {"no match by name", poner(nombre, "NADIE"), "NADIE", "21", "", "0", false, false, 1, 0},
        {"no match by code", poner(codigo, "999"), "NADIE", "999", "", "0", false, false, 0, 1},
        {"code that is no number", poner(codigo, "12a"), "NADIE", "12a", "", "0", false, false, 0, 1},
        {"code too big for a key", poner(codigo, "12345678901"), "NADIE", "12345678901", "", "0", false, false, 0, 1},
        {"empty name", poner(nombre, ""), "", "12345678901", "", "0", false, false, 1, 0},
    };
    // The cases run in sequence and build on one another: a miss leaves the other box as the
    // previous case left it, so "no match by name" keeps code 21 while the tag drops to 0.
    for (const auto &c : cases) {
        // The spies are recreated for each case so their counts cover only that case's action.
        QSignalSpy corridasNombre(nombre, &QComboBox::editTextChanged);
        QSignalSpy corridasCodigo(codigo, &QComboBox::editTextChanged);
        c.act();
        EXPECT_EQ(texto(nombre), QString::fromUtf8(c.nombre)) << c.what;
        EXPECT_EQ(texto(codigo), QString::fromUtf8(c.codigo)) << c.what;
        EXPECT_EQ(w->Text_CUIT_R->text(), QString::fromUtf8(c.cuit)) << c.what;
        EXPECT_EQ(tag(nombre), QString::fromUtf8(c.tag)) << c.what;
        EXPECT_EQ(azul(nombre), c.nombreAzul) << c.what;
        EXPECT_EQ(plano(nombre), !c.nombreAzul) << c.what;
        EXPECT_EQ(azul(codigo), c.codigoAzul) << c.what;
        EXPECT_EQ(corridasNombre.count(), c.corridasNombre) << c.what;
        EXPECT_EQ(corridasCodigo.count(), c.corridasCodigo) << c.what;
    }

    // Company and product: no direction, no default party; the product keeps its tag.
    w->Lbl_Ing_Egr->setText(QStringLiteral("E"));
    w->DBCombo_Destinatario->setEditText(QString());
    w->DBCombo_Transportista_2->setEditText(QStringLiteral("ruta sa"));
    EXPECT_EQ(texto(w->DBC_T_Codigo_2), QStringLiteral("5"));
    EXPECT_EQ(w->Text_CUIT_T_2->text(), QStringLiteral("30-5"));
    EXPECT_EQ(tag(w->DBCombo_Transportista_2), QStringLiteral("5"));
    // A tag preset on the product name must survive a lookup by code.
    Fijar_Tag(w->DBCombo_Producto, QStringLiteral("x"));
    w->DBC_P_Codigo->setEditText(QStringLiteral("7"));
    EXPECT_EQ(texto(w->DBCombo_Producto), QStringLiteral("MAIZ"));
    EXPECT_TRUE(azul(w->DBCombo_Producto));
    EXPECT_TRUE(azul(w->DBC_P_Codigo));
    EXPECT_EQ(tag(w->DBCombo_Producto), QStringLiteral("x"));
    EXPECT_EQ(w->Lbl_Ing_Egr->text(), QStringLiteral("E"));
    EXPECT_EQ(texto(w->DBCombo_Destinatario), QString());
    // No message box may appear during any of these lookups.
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();
}

TEST_F(BusquedasTest, DirectionAndDefaultParty)
{
    struct Case {
        const char *what;
        const char *remitente, *destinatario; // written in this order
        const char *finRemitente, *finDestinatario, *direccion;
    };
    // Sender is written before recipient. The default client PLANTA as sender gives E and as
    // recipient gives I; when it is both, the recipient's later lookup wins. An empty sender is
    // filled with the default client, but blanks are not empty and stay.
    const Case cases[] = {
        {"sender the default client", "PLANTA", "ACME", "PLANTA", "Acme", "E"},
        {"recipient the default client", "ACME", "PLANTA", "Acme", "PLANTA", "I"},
        {"neither", "ACME", "O'HARA", "Acme", "O'HARA", ""},
        {"both: the later lookup", "PLANTA", "PLANTA", "PLANTA", "PLANTA", "I"},
        {"an empty sender takes the default client", "", "ACME", "PLANTA", "Acme", "E"},
        {"a sender of blanks is not filled", "  ", "ACME", "  ", "Acme", ""},
    };
    abrir();
    for (const Case &c : cases) {
        // Resetting the names to "-" and clearing the codes and the letter keeps each case from
        // inheriting the previous one.
        for (QComboBox *box : {w->DBCombo_Remitente, w->DBCombo_Destinatario})
            box->setEditText(QStringLiteral("-"));
        for (QComboBox *box : {w->DBC_R_Codigo, w->DBC_D_Codigo})
            box->setEditText(QString());
        w->Lbl_Ing_Egr->clear();
        w->DBCombo_Remitente->setEditText(QString::fromUtf8(c.remitente));
        w->DBCombo_Destinatario->setEditText(QString::fromUtf8(c.destinatario));
        EXPECT_EQ(texto(w->DBCombo_Remitente), QString::fromUtf8(c.finRemitente)) << c.what;
        EXPECT_EQ(texto(w->DBCombo_Destinatario), QString::fromUtf8(c.finDestinatario)) << c.what;
        EXPECT_EQ(w->Lbl_Ing_Egr->text(), QString::fromUtf8(c.direccion)) << c.what;
    }
    // The last case's blank sender has no row, so its tag is 0.
    EXPECT_EQ(tag(w->DBCombo_Remitente), QStringLiteral("0"));
    // An empty sender followed by a recipient fills the sender with the default client: tag 1 and
    // CUIT 30-1.
    w->DBCombo_Remitente->setEditText(QString());
    w->DBCombo_Destinatario->setEditText(QStringLiteral("O'HARA"));
    EXPECT_EQ(tag(w->DBCombo_Remitente), QStringLiteral("1")) << "the default client's code";
    EXPECT_EQ(w->Text_CUIT_R->text(), QStringLiteral("30-1"));

    // Without a row for the default client nothing is filled and no letter is set.
    sql("DELETE FROM " + tabla("Clientes") + " WHERE CODIGO = 1");
    // Uses the second tab's boxes, which are expected to behave the same way.
    w->DBCombo_Remitente_2->setEditText(QString());
    w->DBCombo_Destinatario_2->setEditText(QStringLiteral("ACME"));
    EXPECT_EQ(texto(w->DBCombo_Remitente_2), QString());
    EXPECT_EQ(w->Lbl_Ing_Egr_2->text(), QString());
}

TEST_F(BusquedasTest, DriversByNameOrDocument)
{
    abrir();
    w->show();
    // The same end state whichever box was typed into.
    teclear(w->DBCombo_Chofer, QStringLiteral("juan"));
    EXPECT_EQ(texto(w->DBCombo_DNI), QStringLiteral("20111222"));
    EXPECT_TRUE(azul(w->DBCombo_Chofer));
    EXPECT_TRUE(azul(w->DBCombo_DNI));
    EXPECT_EQ(tag(w->DBCombo_DNI), QStringLiteral("DNI-ARG"));
    // The second tab must be enabled, made current and its DNI box unlocked before typing reaches
    // it.
    w->DBCombo_Chofer_2->setEditText(QString());
    w->Datos_2(true);
    w->tbsOptions->setCurrentIndex(1);
    Bloquear(w->DBCombo_DNI_2, false);
    // Non-digits are dropped as they are typed, so 2011a1222 becomes 20111222.
    teclear(w->DBCombo_DNI_2, QStringLiteral("2011a1222"));
    EXPECT_EQ(texto(w->DBCombo_DNI_2), QStringLiteral("20111222")) << "digits only";
    EXPECT_EQ(texto(w->DBCombo_Chofer_2), QStringLiteral("JUAN"));
    EXPECT_TRUE(azul(w->DBCombo_Chofer_2));
    EXPECT_TRUE(azul(w->DBCombo_DNI_2));
    EXPECT_EQ(tag(w->DBCombo_DNI_2), QStringLiteral("DNI-ARG"));
    w->tbsOptions->setCurrentIndex(0);

    // Sanctioned: red on the first tab, blue on the second; no INFO, an empty tag.
    w->DBCombo_DNI->setEditText(QStringLiteral("4000000"));
    EXPECT_EQ(texto(w->DBCombo_Chofer), QStringLiteral("MALO"));
    // Red is used for a sanctioned driver only on the first tab; the second tab still shows blue.
    EXPECT_EQ(Color_Texto(w->DBCombo_Chofer), kRojo);
    EXPECT_EQ(tag(w->DBCombo_DNI), QString());
    w->DBCombo_Chofer_2->setEditText(QStringLiteral("MALO"));
    EXPECT_TRUE(azul(w->DBCombo_Chofer_2));

    // A DNI written by an intermediate name goes back when the completed name has no row;
    // a DNI the operator typed stays.
    for (QComboBox *box : {w->DBCombo_Chofer, w->DBCombo_DNI})
        box->setEditText(QString());
    w->DBCombo_DNI->setEditText(QStringLiteral("555"));
    w->DBCombo_Chofer->setEditText(QString());
    // Typing JUAN PEREZ passes through JUAN, whose DNI gets written. The completed name has no
    // row, so the 555 set earlier comes back.
    teclear(w->DBCombo_Chofer, QStringLiteral("JUAN PEREZ"));
    EXPECT_EQ(texto(w->DBCombo_Chofer), QStringLiteral("JUAN PEREZ"));
    EXPECT_EQ(texto(w->DBCombo_DNI), QStringLiteral("555")) << "JUAN's number never stays";
    EXPECT_TRUE(plano(w->DBCombo_Chofer));
    EXPECT_EQ(tag(w->DBCombo_DNI), QString());
    w->DBCombo_Chofer->setEditText(QStringLiteral("NADIE"));
    EXPECT_EQ(texto(w->DBCombo_DNI), QStringLiteral("555"));

    // Two drivers of one name: the second's number stays, with his own tag.
    w->DBCombo_DNI->setEditText(QString());
    // ANA GOMEZ is found, and the DNI must stay 30000002 rather than become the first ANA GOMEZ's
    // 30000001.
    teclear(w->DBCombo_DNI, QStringLiteral("30000002"));
    EXPECT_EQ(texto(w->DBCombo_Chofer), QStringLiteral("ANA GOMEZ"));
    EXPECT_EQ(texto(w->DBCombo_DNI), QStringLiteral("30000002"));
    EXPECT_EQ(tag(w->DBCombo_DNI), QStringLiteral("LC-PAR"));
    EXPECT_TRUE(azul(w->DBCombo_Chofer));
    EXPECT_TRUE(azul(w->DBCombo_DNI));
}

TEST_F(BusquedasTest, LockedBoxesStillLookUpAndRefreshTheTrailerPicture)
{
    abrir();
    // Controlado and BloqueaCombos lock the boxes, yet writes to them still trigger lookups on
    // both tabs.
    w->Controlado(true);
    w->BloqueaCombos();
    ASSERT_TRUE(Bloqueado(w->DBCombo_Chofer));
    w->DBCombo_Chofer->setEditText(QStringLiteral("JUAN"));
    EXPECT_EQ(texto(w->DBCombo_DNI), QStringLiteral("20111222"));
    w->DBCombo_DNI_2->setEditText(QStringLiteral("30000001"));
    EXPECT_EQ(texto(w->DBCombo_Chofer_2), QStringLiteral("ANA GOMEZ"));

    // The trailer type picture follows the trailer: more than 5 characters on the first tab.
    sql("INSERT INTO " + tabla("Acoplados") + " (PATENTE, TIPO) VALUES ('TRL01', 1), ('TRL001', 2)");
    // GIFs of different sizes show which type picture was loaded: TRL01 is type 1 at 1x1 and
    // TRL001 is type 2 at 2x2.
    QDir(folder.path()).mkpath(QStringLiteral("Gif"));
    ASSERT_TRUE(writeGif(path("Gif/ACO01.gif"), 1, 1));
    ASSERT_TRUE(writeGif(path("Gif/ACO02.gif"), 2, 2));
    w->DBCombo_Acoplado->setEditText(QStringLiteral("TRL01"));
    // On the first tab a 5-character plate is not looked up yet; a 6-character one is.
    EXPECT_TRUE(w->ImgAcoplado->pixmap().isNull()) << "5 characters: not yet";
    w->DBCombo_Acoplado->setEditText(QStringLiteral("TRL001"));
    EXPECT_EQ(w->ImgAcoplado->pixmap().size(), QSize(2, 2));
    w->tbsOptions->setCurrentIndex(1);
    w->DBCombo_Acoplado_2->setEditText(QStringLiteral("TRL01"));
    // The second tab refreshes on every change, so even the 5-character TRL01 loads type 1.
    EXPECT_EQ(w->ImgAcoplado_2->pixmap().size(), QSize(1, 1)) << "every change on the second tab";
}

TEST_F(BusquedasTest, RefillsKeepWhatTheFieldsShow)
{
    abrir();
    // Tab 2 as a pending weighing loads it (its own CUITs), tab 1 half typed.
    struct Campo {
        QComboBox *codigo, *nombre;
        QLineEdit *cuit;
        const char *c, *n, *u;
    };
    // These CUITs differ from the stored ones (99-9 against 30-5), so a refill that reran the
    // lookups would overwrite them.
    const Campo campos[] = {
        {w->DBC_T_Codigo_2, w->DBCombo_Transportista_2, w->Text_CUIT_T_2, "5", "RUTA SA", "99-9"},
        {w->DBC_R_Codigo_2, w->DBCombo_Remitente_2, w->Text_CUIT_R_2, "20", "Acme", "88-8"},
        {w->DBC_D_Codigo_2, w->DBCombo_Destinatario_2, w->Text_CUIT_D_2, "1", "PLANTA", "77-7"},
        {w->DBC_P_Codigo_2, w->DBCombo_Producto_2, nullptr, "7", "MAIZ", ""},
    };
    for (const Campo &c : campos) {
        c.codigo->setEditText(QString::fromUtf8(c.c));
        c.nombre->setEditText(QString::fromUtf8(c.n));
        if (c.cuit)
            c.cuit->setText(QString::fromUtf8(c.u));
    }
    // Tab 1 gets half-typed or unmatched values: AC, a driver with no row, and DNI 123.
    w->DBCombo_DNI_2->setEditText(QStringLiteral("30000002"));
    w->DBCombo_Acoplado_2->setEditText(QStringLiteral("TRX9"));
    w->DBCombo_Remitente->setEditText(QStringLiteral("AC"));
    w->DBCombo_Chofer->setEditText(QStringLiteral("SIN FICHA"));
    w->DBCombo_DNI->setEditText(QStringLiteral("123"));
    // The new drivers land at both ends of the DNI list, so the refill's text ordering can be
    // checked.
    sql("INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE) VALUES (1, '00 NUEVO'), (900000000, 'ZZ')");

    // Snapshots the text, colour and tag of every combo box except the plate boxes, along with the
    // six CUIT fields and both direction letters.
    auto estado = [&] {
        QStringList s;
        for (QComboBox *box : w->findChildren<QComboBox *>()) {
            if (box == w->DBCombo_Patente || box == w->DBCombo_Patente_2)
                continue;
            s << box->objectName() + "=" + box->currentText() + "/" + Color_Texto(box).name() + "/" + Tag(box);
        }
        for (QLineEdit *cuit :
             {w->Text_CUIT_T, w->Text_CUIT_R, w->Text_CUIT_D, w->Text_CUIT_T_2, w->Text_CUIT_R_2, w->Text_CUIT_D_2})
            s << cuit->objectName() + "=" + cuit->text();
        s << w->Lbl_Ing_Egr->text() << w->Lbl_Ing_Egr_2->text();
        return s;
    };
    const QStringList antes = estado();
    // None of the five refills may change that snapshot.
    w->Llena_Lista_Clientes();
    w->Llena_Lista_Transportes();
    w->Llena_Lista_Acoplados();
    w->Llena_Lista_Choferes();
    w->Llena_Lista_Productos();
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(w->Text_CUIT_R_2->text(), QStringLiteral("88-8"));
    EXPECT_EQ(texto(w->DBCombo_Chofer), QStringLiteral("SIN FICHA")) << "a name its DNI does not bring back";
    EXPECT_EQ(w->DBCombo_DNI->itemText(0), QStringLiteral("1"));
    // As text, 900000000 sorts after 4000000 and 1 sorts before 20111222.
    EXPECT_EQ(w->DBCombo_DNI->itemText(w->DBCombo_DNI->count() - 1), QStringLiteral("900000000")) << "DNIs sort as text";
}

TEST_F(BusquedasTest, KeysOfEachFieldKind)
{
    ajuste(QStringLiteral("MCODIGOS"), 1); // the code boxes in view, to be typed into
    abrir();
    w->show();
    w->Datos_2(true);
    struct Case {
        QComboBox *box;
        const char *keys;
        const char *text;
    };
    // The first tab's name boxes uppercase and keep spaces, code and DNI boxes keep digits only,
    // and the first tab's trailer uppercases and drops spaces. The second tab's driver and trailer
    // are not uppercased, though the trailer still drops the space.
    const Case cases[] = {
        {w->DBCombo_Transportista, "ruta ñ", "RUTA Ñ"},
        {w->DBC_T_Codigo, "1a2 3", "123"},
        {w->DBCombo_DNI, "2x0", "20"},
        {w->DBCombo_Chofer, "juan", "JUAN"},
        {w->DBCombo_Chofer_2, "pedro", "pedro"},
        {w->DBCombo_Acoplado, "tr l", "TRL"},
        {w->DBCombo_Acoplado_2, "tr l", "trl"},
    };
    for (const Case &c : cases) {
        // A second-tab box takes typing only while its tab is current.
        w->tbsOptions->setCurrentIndex(c.box == w->DBCombo_Chofer_2 || c.box == w->DBCombo_Acoplado_2 ? 1 : 0);
        // Unlocks the second tab's driver and trailer boxes so typing reaches them.
        for (QComboBox *b : {w->DBCombo_Acoplado_2, w->DBCombo_Chofer_2})
            Bloquear(b, false);
        c.box->setEditText(QString());
        teclear(c.box, QString::fromUtf8(c.keys));
        EXPECT_EQ(texto(c.box), QString::fromUtf8(c.text)) << c.box->objectName().toStdString();
        // Return, sent to the focused widget, must move focus on without changing the text.
        Pulsar_Foco(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(texto(c.box), QString::fromUtf8(c.text)) << "Enter leaves nothing behind";
        EXPECT_NE(QApplication::focusWidget(), c.box) << "Enter moves on: " << c.box->objectName().toStdString();
    }
}

TEST_F(BusquedasTest, AFailingNameLookupReportsItsStep)
{
    abrir();
    // With Clientes, Transportes and Productos gone, every name lookup fails.
    sql("DROP TABLE " + tabla("Clientes"));
    sql("DROP TABLE " + tabla("Transportes"));
    sql("DROP TABLE " + tabla("Productos"));
    struct Case {
        QComboBox *box;
        int paso;
        const char *mensaje;
    };
    // Steps 301-303 are the first tab's carrier, sender and recipient, and 401-403 the second
    // tab's. The messages keep their exact endings, including trailing spaces and (1) or (2).
    const Case cases[] = {
        {w->DBCombo_Transportista, 301, "No se pudo actualizar los datos del transportista."},
        {w->DBCombo_Remitente, 302, "No se pudo actualizar los datos del remitente.(1)"},
        {w->DBCombo_Destinatario, 303, "No se pudo actualizar los datos del destinatario.(1)"},
        {w->DBCombo_Transportista_2, 401, "No se pudo actualizar los datos del transportista.    "},
        {w->DBCombo_Remitente_2, 402, "No se pudo actualizar los datos del remitente.(2)"},
        {w->DBCombo_Destinatario_2, 403, "No se pudo actualizar los datos del destinatario.(2)"},
    };
    for (const Case &c : cases) {
        scripted().clear();
        // Answers the single expected message box with OK.
        scripted().answer(Msg::OK);
        c.box->setEditText(QStringLiteral("X"));
        ASSERT_EQ(scripted().messages().size(), 1) << c.paso;
        EXPECT_EQ(scripted().messages()[0].text,
                  QStringLiteral("Error de validacion Nº %1.\r").arg(c.paso) + QString::fromUtf8(c.mensaje));
        EXPECT_EQ(w->Paso_Error, c.paso);
        // A failed lookup leaves the tag at 0.
        EXPECT_EQ(tag(c.box), QStringLiteral("0"));
    }
    scripted().clear();
    // Lookups through the code boxes and the second tab's product name fail without any message.
    for (QComboBox *box : {w->DBC_T_Codigo, w->DBC_R_Codigo_2, w->DBC_P_Codigo, w->DBCombo_Producto_2})
        box->setEditText(QStringLiteral("1"));
    EXPECT_TRUE(scripted().messages().isEmpty()) << "code and product lookups are silent";
}

} // namespace
