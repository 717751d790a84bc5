/*
 * Drives the vehicle-control station window (frmControl) through its public fields and methods
 * against a test database, with no real user. Each test writes the Vorta.ini settings, seeds
 * master rows, opens a window and runs Form_Load, then sends keys, focus or mouse events, or calls
 * Poner and the list fillers. It checks the texts, colours, visibility, locks and message boxes
 * that result. Queued answers from scripted() stand in for the operator at every dialog. Form_Load
 * is always called after the settings are written, because the tests expect the layout to come
 * from the file.
 */
#include "common/OtraHerramienta.h"
#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "common/TestDatabase.h"
#include "control/frmControl.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

// Types `text` key by key into `field`, letters outside ASCII included.
void teclear(QWidget *field, const QString &text)
{
    // Sends one press and one release per character. A letter's key code is its upper-case code
    // point and any other character gets Qt::Key_unknown. The event text always carries the
    // character itself, so 'ñ' arrives with the key code of 'Ñ' and the text "ñ".
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.isLetter() ? int(c.toUpper().unicode()) : int(Qt::Key_unknown), Qt::NoModifier,
                        QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

QColor colorDe(const QComboBox *field)
{
    // The lookups show their result by recoloring the combo's line edit, so reading its palette's
    // Text role is how the tests check for a match (AzulOscuro), a sanctioned driver (Rojo) or no
    // match (the application default).
    return field->lineEdit()->palette().color(QPalette::Text);
}

class ControlTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Every test starts from this minimal settings file. Tests that need other settings
        // overwrite it before the window loads.
        writeFile("Vorta.ini", "[Global]\r\nModTicket=1.\r\n");
        // Vehiculo_Nuevo is a global that Form_Activate reads. It is cleared here and in TearDown
        // so one test's new-vehicle flag never reaches the next test.
        Vehiculo_Nuevo = false;
    }
    void TearDown() override
    {
        Vehiculo_Nuevo = false;
        DatabaseTest::TearDown();
    }
    void cliente(int codigo, const char *nombre, const char *cuit = nullptr)
    {
        // A null cuit binds an invalid QVariant, so the CUIT column is left NULL rather than an
        // empty string.
        base->ejecutar("INSERT INTO Clientes (CODIGO, NOMBRE, CUIT) VALUES (?, ?, ?)",
                       {codigo, QString::fromLatin1(nombre), cuit ? QVariant(QString::fromLatin1(cuit)) : QVariant()});
    }
    // One row per master table: client 1 is the plant and client 25 another party. Driver 456 is
    // sanctioned and driver 123 is not, which lets the tests tell red names from blue ones.
    void datosMaestros()
    {
        cliente(1, "PLANTA NORTE", "30-1");
        cliente(25, "ACME SA", "30-25");
        base->ejecutar("INSERT INTO Transportes (CODIGO, NOMBRE, CUIT) VALUES (7, 'TRANS SUR', '20-7')");
        base->ejecutar("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (3, 'MAIZ')");
        base->ejecutar("INSERT INTO Choferes (DNI, NOMBRE, SANCIONADO) VALUES (123, 'JUAN PEREZ', ?)", {false});
        base->ejecutar("INSERT INTO Choferes (DNI, NOMBRE, SANCIONADO) VALUES (456, 'ROBERTO MAL', ?)", {true});
    }
    // A station loaded with every row shown.
    std::unique_ptr<frmControl> abrir(const QByteArray &global = {})
    {
        // The extra global settings are spliced between the [Global] defaults and the
        // [Control_Vehicular] section. OcultarDatos=0 keeps the data rows visible.
        writeFile("Vorta.ini", "[Global]\r\nModTicket=1.\r\n" + global + "[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
        auto w = std::make_unique<frmControl>();
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros can only be used in
        // functions returning void.
        EXPECT_TRUE(w->Form_Load());
        return w;
    }
};

// ---------------------------------------------------------------------------------------------
// Layout from the settings

TEST_F(ControlTest, DefaultSettingsHideTheDataRowsAndMoveTheDriverUp)
{
    // This test does not use abrir, so the file from SetUp has no OcultarDatos key and the default
    // hiding of the data rows applies.
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    for (QWidget *c : std::initializer_list<QWidget *>{w.DBCombo_Remitente, w.DBCombo_Destinatario, w.DBCombo_Producto,
                                                       w.Text_Aux1, w.Text_Aux6, w.Label_1[4], w.Label_1[12], w.Text_CUIT_T,
                                                       w.DBC_T_Codigo, w.Label_1[9], w.Label_1[29]})
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    for (QWidget *c : std::initializer_list<QWidget *>{w.DBCombo_Patente, w.DBCombo_Acoplado, w.DBCombo_Transportista,
                                                       w.DBCombo_Chofer, w.DBCombo_DNI, w.Text_memo})
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    // The sender's row: the third, the trailer having a row of its own under the plate.
    EXPECT_EQ(w.DBCombo_Chofer->y(), (720 + 360) / 15);
    EXPECT_EQ(w.DBCombo_DNI->y(), (720 + 360) / 15);
    EXPECT_EQ(w.Label_1[0]->y(), w.Label_1[4]->y());
    // The expected single blank shows that the window leaves a space in this aux box when no
    // setting gives it a value.
    EXPECT_EQ(w.Text_Aux3->text(), QStringLiteral(" "));
    // A ticket model without the caption's key reads "1"; the design captions stay.
    EXPECT_EQ(w.Label_1[10]->text(), QStringLiteral("1"));
    EXPECT_EQ(w.Label_1[1]->text(), QStringLiteral("Ac.:"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Control Vehicular"));
}

TEST_F(ControlTest, FieldSettingsShowHideAndLock)
{
    // ModTicket=2 makes the captions come from [Ticket2]: 9_T relabels Label_1[10] and 3_T
    // relabels Label_1[4]. The other keys are paired, field by field, with the expected hidden and
    // locked states in the table below.
    writeFile("Vorta.ini", "[Global]\r\nModTicket=2.\r\nA_AUX1=01.\r\nA_AUX2=1.\r\nA_AUX3=10.\r\nMCUIT=1.\r\nTBD=1.\r\n"
                           "CBD=0.\r\nMCODIGOS=1.\r\nD_AUX2=LOTE .\r\n[Ticket2]\r\n9_T=Dominio.\r\n3_T=Origen.\r\n"
                           "[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    struct Caso {
        QWidget *campo;
        bool oculto;
        bool bloqueado;
    };
    // Each row gives a field, whether it should be hidden, and whether it should be locked as
    // Bloqueado reports it.
    const Caso casos[] = {{w.Text_Aux1, true, true},          {w.Label_1[12], true, false},   {w.Text_Aux2, false, true},
                          {w.Text_Aux3, false, false},        {w.Text_CUIT_T, false, true},   {w.Text_CUIT_R, false, false},
                          {w.Text_CUIT_D, false, false},      {w.DBC_P_Codigo, false, false}, {w.Label_1[29], false, false},
                          {w.DBCombo_Remitente, false, false}};
    for (const Caso &c : casos) {
        EXPECT_EQ(c.campo->isHidden(), c.oculto) << c.campo->objectName().toStdString();
        EXPECT_EQ(Bloqueado(c.campo), c.bloqueado) << c.campo->objectName().toStdString();
    }
    EXPECT_EQ(w.Text_Aux2->text(), QStringLiteral("LOTE "));
    EXPECT_EQ(w.Label_1[10]->text(), QStringLiteral("Dominio"));
    EXPECT_EQ(w.Label_1[4]->text(), QStringLiteral("Origen"));
    // With the data rows shown, the driver row sits at (1800 + 360) / 15 = 144 pixels instead of
    // 72.
    EXPECT_EQ(w.DBCombo_Chofer->y(), (1800 + 360) / 15);
}

// The aux boxes take the room their widest values need, and widen the window for it, only where
// the aux rows show: with the default layout hiding them the window ends the design's margin past
// the tax numbers.
TEST_F(ControlTest, TheAuxRowsWidenTheWindowOnlyWhereTheyShow)
{
    frmControl oculta;
    ASSERT_TRUE(oculta.Form_Load());
    ASSERT_TRUE(oculta.Text_Aux5->isHidden());
    // QRect::right() is left + width - 1, so the + 1 gives the box's outer edge. The gap expected
    // is (8475 - 8355) / 15 = 8 pixels.
    EXPECT_EQ(oculta.picPrimera->width() - (oculta.Text_CUIT_T->geometry().right() + 1), (8475 - 8355) / 15);

    writeFile("Vorta.ini", "[Control_Vehicular]\r\nOcultarDatos=0.\r\n[Global]\r\nA_AUX2=1.\r\nA_AUX5=1.\r\n");
    frmControl vista;
    ASSERT_TRUE(vista.Form_Load());
    // Thirty 'W's serve as a wide sample. Each visible aux box must be at least as wide as
    // Ancho_Para says this text needs, and must still fit inside picPrimera.
    const QString mas_ancho(30, QLatin1Char('W'));
    for (QLineEdit *aux : {vista.Text_Aux2, vista.Text_Aux3, vista.Text_Aux5, vista.Text_Aux6}) {
        EXPECT_GE(aux->width(), Ancho_Para(aux, mas_ancho)) << aux->objectName().toStdString();
        EXPECT_LE(aux->geometry().right(), vista.picPrimera->width()) << aux->objectName().toStdString();
    }
    // The label beside Text_Aux2 must be pushed right of the widened box, not overlapped by it.
    EXPECT_GT(vista.Label_1[27]->x(), vista.Text_Aux2->geometry().right());
    EXPECT_GT(vista.width(), oculta.width());
    // Loaded again, it stays as it is.
    const QSize tamanio = vista.size();
    // A second load must not widen the window again. The widening is applied relative to the
    // design size, not added to the current size.
    ASSERT_TRUE(vista.Form_Load());
    EXPECT_EQ(vista.size(), tamanio);
}

// A_AUX1=x0 makes Form_Load fail. Showing the window triggers the load, which reports error 0,
// logs it, and asks whether to close. The loop covers both answers.
TEST_F(ControlTest, ALoadFailureIsLoggedAndAsksTheClosingQuestion)
{
    QMainWindow principal;
    // The window hides or shows this main window depending on the answer, so it is pointed at a
    // local main window. It is reset to null at the end, before the local is destroyed.
    frmMainInstance = &principal;
    for (const bool cerrar : {false, true}) {
        writeFile("Vorta.ini", "[Global]\r\nA_AUX1=x0.\r\n");
        // Removing the log first lets the contains() check see only this iteration's entry.
        QFile::remove(path("Datos.log"));
        frmControl w;
        // Answers are consumed in order: OK for the error box, then Yes or No for the closing
        // question.
        scripted().answer(Msg::OK);
        scripted().answer(cerrar ? Msg::Yes : Msg::No);
        w.show();
        ASSERT_EQ(scripted().messages().size(), 2);
        EXPECT_EQ(scripted().messages()[0].text,
                  QStringLiteral("Error de validacion Nº 0.\rLa referencia de datos es incorrecta."));
        EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Desea cerrar la ventana?"));
        EXPECT_TRUE(readFile("Datos.log").contains("La referencia de datos es incorrecta."));
        EXPECT_EQ(w.isVisible(), !cerrar);
        // Closing the failed window brings the main window back. Keeping the failed window open
        // leaves the main window hidden.
        EXPECT_EQ(principal.isVisible(), cerrar);
        principal.hide();
        scripted().clear();
        if (!cerrar) {
            // The window that stayed open still asks "Salir" on close, so a Yes is queued to let
            // it close.
            scripted().answer(Msg::Yes);
            w.close();
        }
        scripted().clear();
    }
    frmMainInstance = nullptr;
}

TEST_F(ControlTest, ClosingAnsweredNoKeepsTheWindowAsItWas)
{
    auto w = abrir();
    w->show();
    w->Controlado(true);
    w->DBCombo_Patente->setEditText(QStringLiteral("AB123"));
    scripted().answer(Msg::No);
    // Answering No makes close() return false. The controlled flag and the typed plate survive,
    // showing the window did not reset itself on the way.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Es_Controlado);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Salir"));
    EXPECT_EQ(scripted().messages()[0].style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    // Yes to the same question lets the window close, so the test leaves no window open.
    scripted().answer(Msg::Yes);
    EXPECT_TRUE(w->close());
}

TEST_F(ControlTest, TheControlledStateLocksAndShadesTheVehicleFields)
{
    auto w = abrir();
    for (const bool activar : {true, false}) {
        // Setting the flag on and then off checks that both directions apply the lock, the
        // background colour and the image visibility. The transport field stays editable in both
        // states.
        w->Controlado(activar);
        EXPECT_EQ(w->Es_Controlado, activar);
        EXPECT_EQ(w->ImageControl->isHidden(), !activar);
        for (QComboBox *c : {w->DBCombo_Patente, w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI}) {
            EXPECT_EQ(Bloqueado(c), activar);
            EXPECT_EQ(Fondo(c), activar ? Color_Boton() : Color_Ventana());
        }
        EXPECT_FALSE(Bloqueado(w->DBCombo_Transportista));
    }
}

// ---------------------------------------------------------------------------------------------
// Lookups

class ControlLookupTest : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        base->ejecutar("INSERT INTO Clientes (CODIGO, NOMBRE, CUIT) VALUES (1, 'PLANTA NORTE', '30-1')");
        base->ejecutar("INSERT INTO Clientes (CODIGO, NOMBRE, CUIT) VALUES (25, 'ACME SA', '30-25')");
        // Names with accents in mixed case, as an import or the sqlite3 shell writes them.
        Otra_Herramienta(*base, "INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (26, 'Peña Hnos'), (27, 'Gómez S.A.')");
        Otra_Herramienta(*base, "INSERT INTO Choferes (DNI, NOMBRE) VALUES (789, 'Núñez Íñigo')");
        Otra_Herramienta(*base, "INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (28, 'Álvarez Íñigo'), (29, 'ÑANDÚ SRL')");
        base->ejecutar("INSERT INTO Transportes (CODIGO, NOMBRE, CUIT) VALUES (7, 'TRANS SUR', '20-7')");
        base->ejecutar("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (3, 'MAIZ')");
        base->ejecutar("INSERT INTO Choferes (DNI, NOMBRE, SANCIONADO) VALUES (123, 'JUAN PEREZ', ?)", {false});
        base->ejecutar("INSERT INTO Choferes (DNI, NOMBRE, SANCIONADO) VALUES (456, 'ROBERTO MAL', ?)", {true});
    }
};
VORTA_ON_BOTH_ENGINES(ControlLookupTest);

TEST_P(ControlLookupTest, TypedInputCompletesTheOtherHalf)
{
    using F = QComboBox *frmControl::*;
    // One typed lookup per case. campo is the combo typed into and tecleado the text typed. textos
    // and colores are the expected texts and colours of other combos. marca is the expected text
    // of Lbl_Ing_Egr ("I", "E" or empty). antes, when set, prepares the window before typing.
    struct Caso {
        const char *nombre;
        const char *global; // settings besides the layout
        std::function<void(frmControl &)> antes;
        F campo;
        const char *tecleado;
        QList<std::pair<F, const char *>> textos;
        const char *marca;
        QList<std::pair<F, QColor>> colores;
    };
    const QColor azul = frmControl::AzulOscuro;
    const QColor rojo = frmControl::Rojo;
    const QColor normal = QApplication::palette().color(QPalette::Text);
    // Example of the first case: "0025" typed as sender code becomes "25" and fills "ACME SA".
    // Client 1, the plant, is filled in as recipient with mark "I". The case with CliDefecto=99,
    // which matches no client row, fills no plant and leaves the mark blank.
    const QList<Caso> casos = {
        {"sender code with zeros brings the plant as recipient",
         "",
         nullptr,
         &frmControl::DBC_R_Codigo,
         "0025",
         {{&frmControl::DBC_R_Codigo, "25"},
          {&frmControl::DBCombo_Remitente, "ACME SA"},
          {&frmControl::DBCombo_Destinatario, "PLANTA NORTE"},
          {&frmControl::DBC_D_Codigo, "1"}},
         "I",
         {{&frmControl::DBCombo_Remitente, azul},
          {&frmControl::DBCombo_Destinatario, azul},
          {&frmControl::DBC_R_Codigo, azul}}},
        {"recipient typed in other case brings the plant as sender",
         "",
         nullptr,
         &frmControl::DBCombo_Destinatario,
         "acme sa",
         {{&frmControl::DBC_D_Codigo, "25"}, {&frmControl::DBCombo_Remitente, "PLANTA NORTE"}},
         "E",
         {{&frmControl::DBCombo_Destinatario, azul}, {&frmControl::DBCombo_Remitente, azul}}},
        {"accented name in other case",
         "",
         nullptr,
         &frmControl::DBCombo_Remitente,
         "peña hnos",
         {{&frmControl::DBC_R_Codigo, "26"}},
         "I",
         {{&frmControl::DBCombo_Remitente, azul}}},
        {"accented name in small letters",
         "",
         nullptr,
         &frmControl::DBCombo_Destinatario,
         "gómez s.a.",
         {{&frmControl::DBC_D_Codigo, "27"}},
         "E",
         {{&frmControl::DBCombo_Destinatario, azul}}},
        {"the plant as recipient fills no sender",
         "",
         nullptr,
         &frmControl::DBCombo_Destinatario,
         "PLANTA NORTE",
         {{&frmControl::DBCombo_Remitente, ""}},
         "I",
         {}},
        {"another recipient clears an I",
         "",
         [](frmControl &w) {
             // A preset "I" and sender make the case show that choosing a non-plant recipient
             // clears the mark but leaves the sender as typed.
             w.Lbl_Ing_Egr->setText("I");
             w.DBCombo_Remitente->setEditText("X");
         },
         &frmControl::DBCombo_Destinatario,
         "ACME SA",
         {{&frmControl::DBCombo_Remitente, "X"}},
         "",
         {}},
        {"another recipient keeps an E",
         "",
         [](frmControl &w) {
             // The same setup with "E" shows that a non-plant recipient leaves an "E" untouched.
             w.Lbl_Ing_Egr->setText("E");
             w.DBCombo_Remitente->setEditText("X");
         },
         &frmControl::DBCombo_Destinatario,
         "ACME SA",
         {{&frmControl::DBCombo_Remitente, "X"}},
         "E",
         {}},
        {"no row for the plant",
         "CliDefecto=99.\r\n",
         nullptr,
         &frmControl::DBCombo_Destinatario,
         "ACME SA",
         {{&frmControl::DBCombo_Remitente, ""}, {&frmControl::DBC_D_Codigo, "25"}},
         "",
         {}},
        {"a name that matches nothing keeps the code",
         "",
         [](frmControl &w) { w.DBC_T_Codigo->setEditText("7"); },
         &frmControl::DBCombo_Transportista,
         "NADIE",
         {{&frmControl::DBC_T_Codigo, "7"}},
         "",
         {{&frmControl::DBC_T_Codigo, normal}, {&frmControl::DBCombo_Transportista, normal}}},
        {"transport code",
         "",
         nullptr,
         &frmControl::DBC_T_Codigo,
         "7",
         {{&frmControl::DBCombo_Transportista, "TRANS SUR"}},
         "",
         {{&frmControl::DBC_T_Codigo, azul}, {&frmControl::DBCombo_Transportista, azul}}},
        {"product code",
         "",
         nullptr,
         &frmControl::DBC_P_Codigo,
         "3",
         {{&frmControl::DBCombo_Producto, "MAIZ"}},
         "",
         {{&frmControl::DBC_P_Codigo, azul}, {&frmControl::DBCombo_Producto, azul}}},
        {"sanctioned driver by DNI",
         "",
         nullptr,
         &frmControl::DBCombo_DNI,
         "456",
         {{&frmControl::DBCombo_Chofer, "ROBERTO MAL"}},
         "",
         {{&frmControl::DBCombo_Chofer, rojo}, {&frmControl::DBCombo_DNI, azul}}},
        {"driver by name",
         "",
         nullptr,
         &frmControl::DBCombo_Chofer,
         "juan perez",
         {{&frmControl::DBCombo_DNI, "123"}},
         "",
         {{&frmControl::DBCombo_Chofer, azul}, {&frmControl::DBCombo_DNI, azul}}},
        {"driver by an accented name",
         "",
         nullptr,
         &frmControl::DBCombo_Chofer,
         "NÚÑEZ ÍÑIGO",
         {{&frmControl::DBCombo_DNI, "789"}},
         "",
         {{&frmControl::DBCombo_Chofer, azul}, {&frmControl::DBCombo_DNI, azul}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets its own settings file and a fresh window, so no case sees another case's
        // texts or marks.
        writeFile("Vorta.ini", QByteArray("[Global]\r\n") + c.global + "[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
        frmControl w;
        ASSERT_TRUE(w.Form_Load());
        if (c.antes)
            c.antes(w);
        // Typing through key events, rather than setting text, drives the same edit signals an
        // operator would.
        teclear(w.*c.campo, QString::fromUtf8(c.tecleado));
        for (const auto &[campo, texto] : c.textos)
            EXPECT_EQ((w.*campo)->currentText(), QString::fromUtf8(texto)) << (w.*campo)->objectName().toStdString();
        EXPECT_EQ(w.Lbl_Ing_Egr->text(), QString::fromLatin1(c.marca));
        for (const auto &[campo, color] : c.colores)
            EXPECT_EQ(colorDe(w.*campo), color) << (w.*campo)->objectName().toStdString();
        // A lookup is expected to finish without any message box, whether or not it matches.
        EXPECT_TRUE(scripted().texts().isEmpty());
    }
}

// The expected order is Spanish collation that ignores case and accents. "Álvarez" sorts among the
// A's, "ÑANDÚ" comes after "Gómez" and before "Peña", and "PLANTA" follows "Peña" because 'e' <
// 'l'.
TEST_P(ControlLookupTest, PartyListsAreInSpanishOrder)
{
    writeFile("Vorta.ini", "[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    QStringList lista;
    for (int i = 0; i < w.DBCombo_Remitente->count(); ++i)
        lista << w.DBCombo_Remitente->itemText(i);
    EXPECT_EQ(lista, (QStringList{"ACME SA", "Álvarez Íñigo", "Gómez S.A.", "ÑANDÚ SRL", "Peña Hnos", "PLANTA NORTE"}));
}

TEST_P(ControlLookupTest, AnEmptyCodeOnlyResetsColourAndTaxNumber)
{
    writeFile("Vorta.ini", "[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    w.Poner(w.DBC_T_Codigo, QStringLiteral("7"));
    EXPECT_EQ(w.Text_CUIT_T->text(), QStringLiteral("20-7"));
    // An empty code clears the tax number and restores the default colour. It leaves the name that
    // the code found earlier.
    w.Poner(w.DBC_T_Codigo, QString());
    EXPECT_TRUE(w.Text_CUIT_T->text().isEmpty());
    EXPECT_EQ(colorDe(w.DBC_T_Codigo), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(w.DBCombo_Transportista->currentText(), QStringLiteral("TRANS SUR"));
}

// Pasted codes find what the weighing window's code boxes find: blanks around fall away, a plus
// sign finds nothing.
TEST_P(ControlLookupTest, PastedCodesFindWhatTheWeighingWindowFinds)
{
    writeFile("Vorta.ini", "[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    // " 7 " is trimmed and finds transport 7 with CUIT "20-7". "+7" finds nothing, so the CUIT
    // stays empty.
    for (const auto &[texto, cuit] : {std::pair{" 7 ", "20-7"}, {"+7", ""}}) {
        // Clearing the code first means each pasted value is looked up from an empty field.
        w.Poner(w.DBC_T_Codigo, QString());
        w.Poner(w.DBC_T_Codigo, QString::fromLatin1(texto));
        EXPECT_EQ(w.Text_CUIT_T->text(), QString::fromLatin1(cuit)) << texto;
    }
}

TEST_P(ControlLookupTest, AFailingPartyLookupIsReportedWithItsStep)
{
    writeFile("Vorta.ini", "[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    // The Clientes table is redirected to a table that does not exist, so the next party lookup
    // fails in its first step.
    Fijar_Tabla("Clientes", base->cadena(), "NoHayTabla");
    scripted().answer(Msg::OK);
    // One typed letter in the sender name is enough to run the failing lookup. The error message
    // carries step "(1)" and the log records the routine's name.
    QTest::keyClicks(w.DBCombo_Remitente, QStringLiteral("A"));
    EXPECT_EQ(scripted().texts(),
              QStringList{QStringLiteral("Error de validacion Nº 302.\rNo se pudo actualizar los datos del remitente.(1)")});
    EXPECT_TRUE(readFile("Datos.log").contains("Rutina: Cambia_Nombre_Remitente1"));
}

// ---------------------------------------------------------------------------------------------
// Lists, keys and captions

TEST_F(ControlTest, APickFromAListIsLookedUpWhenTheFieldIsLeft)
{
    datosMaestros();
    auto w = abrir();
    ASSERT_EQ(w->DBC_T_Codigo->count(), 1);
    // Picking from the list only sets the code's text. The name is looked up when focus leaves the
    // field.
    w->DBC_T_Codigo->setCurrentIndex(0);
    EXPECT_EQ(w->DBC_T_Codigo->currentText(), QStringLiteral("7"));
    EXPECT_TRUE(w->DBCombo_Transportista->currentText().isEmpty());
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w->DBC_T_Codigo, &salida);
    EXPECT_EQ(w->DBCombo_Transportista->currentText(), QStringLiteral("TRANS SUR"));
}

// The station completes its fields by the weighing window's rules: a code is a plain whole
// number, and a document number a driver's name wrote goes when the name finds nobody.
TEST_F(ControlTest, CodesAndDriversFollowTheWeighingWindowsRules)
{
    datosMaestros();
    auto w = abrir();
    w->show();
    // None of these is a plain whole number, so each leaves the sender empty. A leading blank is
    // trimmed, so " 25" still finds ACME SA.
    for (const char *pegado : {"+25", "25.0", "2 5"}) {
        w->Poner(w->DBCombo_Remitente, QString());
        w->Poner(w->DBC_R_Codigo, QString::fromLatin1(pegado));
        EXPECT_TRUE(w->DBCombo_Remitente->currentText().isEmpty()) << pegado;
    }
    w->Poner(w->DBC_R_Codigo, QStringLiteral(" 25"));
    EXPECT_EQ(w->DBCombo_Remitente->currentText(), QStringLiteral("ACME SA"));

    // The operator's DNI "999" is replaced by 123 when "juan perez" is found. Typing "X" into the
    // focused name then finds nobody, which restores "999" and the default colour.
    Teclear(w->DBCombo_DNI, QStringLiteral("999"));
    Teclear(w->DBCombo_Chofer, QStringLiteral("juan perez"));
    ASSERT_EQ(w->DBCombo_DNI->currentText(), QStringLiteral("123"));
    Teclear_Foco(QStringLiteral("X"));
    EXPECT_EQ(w->DBCombo_DNI->currentText(), QStringLiteral("999")) << "the operator's number is back";
    EXPECT_EQ(colorDe(w->DBCombo_Chofer), QApplication::palette().color(QPalette::Text));
}

TEST_F(ControlTest, PlateTrailerAndDriverListsHoldAtMostFiftyRows)
{
    datosMaestros();
    for (int i = 0; i < 50; ++i) {
        base->ejecutar("INSERT INTO Vehiculos (FICHA, PATENTE) VALUES (?, ?)",
                       {i + 1, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))});
        base->ejecutar("INSERT INTO Acoplados (PATENTE) VALUES (?)",
                       {QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'))});
    }
    // Together with the two drivers from datosMaestros this makes 49 drivers, and there are 50
    // plates and 50 trailers. These are the largest lists the test expects to be filled.
    for (int i = 0; i < 47; ++i)
        base->ejecutar("INSERT INTO Choferes (DNI, NOMBRE) VALUES (?, ?)", {1000 + i, QStringLiteral("CHOFER %1").arg(i)});
    auto w = abrir();
    EXPECT_EQ(w->DBCombo_Patente->count(), 50);
    EXPECT_EQ(w->DBCombo_Acoplado->count(), 50);
    EXPECT_EQ(w->DBCombo_Chofer->count(), 49);
    EXPECT_EQ(w->DBCombo_Patente->itemText(0), QStringLiteral("P00"));

    // One more plate makes 51 plates and two more drivers make 51 drivers. Refilled, both lists
    // are expected to be empty.
    base->ejecutar("INSERT INTO Vehiculos (FICHA, PATENTE) VALUES (99, 'ZZ999')");
    for (int i = 47; i < 49; ++i)
        base->ejecutar("INSERT INTO Choferes (DNI, NOMBRE) VALUES (?, ?)", {1000 + i, QStringLiteral("CHOFER %1").arg(i)});
    w->DBCombo_Patente->setEditText(QStringLiteral("AB1"));
    // The DNI is set and the name cleared before the refill. After the refill, the test expects
    // the DNI to bring "JUAN PEREZ" back and the typed plate "AB1" to survive the empty list.
    w->Poner(w->DBCombo_DNI, QStringLiteral("123"));
    w->DBCombo_Chofer->setEditText(QString());
    w->Llena_Lista_Patentes();
    w->Llena_Lista_Choferes();
    EXPECT_EQ(w->DBCombo_Patente->count(), 0);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB1"));
    EXPECT_EQ(w->DBCombo_Chofer->count(), 0);
    EXPECT_EQ(w->DBCombo_DNI->count(), 0);
    EXPECT_EQ(w->DBCombo_DNI->currentText(), QStringLiteral("123"));
    EXPECT_EQ(w->DBCombo_Chofer->currentText(), QStringLiteral("JUAN PEREZ")) << "the DNI brings the name back";
}

TEST_F(ControlTest, KeysArePassedAsEachFieldsRuleSays)
{
    auto w = abrir();
    w->show();
    struct Caso {
        QWidget *campo;
        const char *tecleado;
        const char *texto;
    };
    // Each field's key rule as the examples show it. Codes and the DNI keep digits only, so "1a2
    // \r" gives "12". Plates and trailers are upper-cased with blanks dropped. The transport name
    // and Text_Aux2 keep blanks. Text_Aux1 stops at eight characters, so "abcdefghij" gives
    // "ABCDEFGH". The CUIT keeps its '-'.
    const Caso casos[] = {
        {w->DBC_T_Codigo, "1a2 \r", "12"},
        {w->DBCombo_DNI, "9x-8", "98"},
        {w->DBCombo_Transportista, "abc d", "ABC D"},
        {w->DBCombo_Patente, "ab 12", "AB12"},
        {w->DBCombo_Acoplado, "x y\r", "XY"},
        {w->Text_Aux1, "abcdefghij", "ABCDEFGH"},
        {w->Text_Aux2, "lote 4", "LOTE 4"},
        {w->Text_CUIT_T, "a-1", "A-1"},
    };
    for (const Caso &c : casos) {
        // Every field is emptied before typing, so the result is only what the keys produced.
        if (auto *combo = qobject_cast<QComboBox *>(c.campo))
            combo->setEditText(QString());
        else
            static_cast<QLineEdit *>(c.campo)->clear();
        QTest::keyClicks(c.campo, QString::fromLatin1(c.tecleado));
        const QString texto = qobject_cast<QComboBox *>(c.campo) ? static_cast<QComboBox *>(c.campo)->currentText()
                                                                 : static_cast<QLineEdit *>(c.campo)->text();
        EXPECT_EQ(texto, QString::fromLatin1(c.texto)) << c.campo->objectName().toStdString();
    }
    // Enter in empty remarks goes on; in remarks with text it starts a line.
    w->Text_memo->clear();
    // Blanks alone count as empty remarks, so Enter adds no line. After "ok" the text is
    // upper-cased and Enter starts a line: "  OK\n".
    QTest::keyClicks(w->Text_memo, QStringLiteral("  "));
    QTest::keyClick(w->Text_memo, Qt::Key_Return);
    EXPECT_EQ(w->Text_memo->toPlainText(), QStringLiteral("  "));
    QTest::keyClicks(w->Text_memo, QStringLiteral("ok"));
    QTest::keyClick(w->Text_memo, Qt::Key_Return);
    EXPECT_EQ(w->Text_memo->toPlainText(), QStringLiteral("  OK\n"));
    // Yes answers the "Salir" question so the window closes at the end of the test.
    scripted().answer(Msg::Yes);
    w->close();
}

TEST_F(ControlTest, ACaptionDoubleClickOpensItsMasterWindowAndRefillsItsLists)
{
    QStringList abiertas;
    const frmControl::Fabrica anterior = frmControl::Abrir_Maestro();
    frmControl::Abrir_Maestro() = [&](const QString &nombre, QWidget *) {
        abiertas << nombre;
        base->ejecutar("INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (?, ?)",
                       {abiertas.size(), QStringLiteral("NUEVO %1").arg(abiertas.size())});
        base->ejecutar("INSERT INTO Transportes (CODIGO, NOMBRE) VALUES (?, ?)",
                       {abiertas.size(), QStringLiteral("FLETES %1").arg(abiertas.size())});
        return true;
    };
    auto w = abrir();
    w->show();
    w->DBCombo_Remitente->setEditText(QStringLiteral("ESCRITO"));
    // Label_1[4] opens the client window and Label_1[8] the transport window. Label_1[9] opens
    // nothing, so exactly two windows open.
    QTest::mouseDClick(w->Label_1[4], Qt::LeftButton);
    QTest::mouseDClick(w->Label_1[9], Qt::LeftButton); // the tax-number heading opens nothing
    QTest::mouseDClick(w->Label_1[8], Qt::LeftButton);
    frmControl::Abrir_Maestro() = anterior;

    EXPECT_EQ(abiertas, (QStringList{"frmCLIENTES", "frmTRANSPOR"}));
    EXPECT_EQ(w->DBCombo_Remitente->findText(QStringLiteral("NUEVO 1")), 0);
    // One recipient shows that the client lists were refilled after the first window only. Two
    // transports show that the transport list was refilled after the second window, when both rows
    // existed. The typed "ESCRITO" is cleared by the refill.
    EXPECT_EQ(w->DBCombo_Destinatario->count(), 1);
    EXPECT_TRUE(w->DBCombo_Remitente->currentText().isEmpty());
    EXPECT_EQ(w->DBCombo_Transportista->count(), 2);
    scripted().answer(Msg::Yes);
    w->close();
}

TEST_F(ControlTest, ActivationWithANewVehicleRefillsThePlateDriverAndTrailerLists)
{
    datosMaestros();
    auto w = abrir();
    w->DBCombo_Patente->setEditText(QStringLiteral("AB1"));
    w->DBCombo_Acoplado->setEditText(QStringLiteral("AC9"));
    base->ejecutar("INSERT INTO Vehiculos (FICHA, PATENTE) VALUES (1, 'NUEVA')");
    // Activation refills the vehicle lists only while Vehiculo_Nuevo is set. The first call leaves
    // the new plate out of the list, and the second includes it. The typed plate and trailer stay
    // as they were.
    w->Form_Activate();
    EXPECT_EQ(w->DBCombo_Patente->count(), 0) << "nothing without a new vehicle";
    Vehiculo_Nuevo = true;
    w->Form_Activate();
    EXPECT_EQ(w->DBCombo_Patente->count(), 1);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB1"));
    EXPECT_EQ(w->DBCombo_Acoplado->currentText(), QStringLiteral("AC9"));
}

} // namespace
