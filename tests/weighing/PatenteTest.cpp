/*
 * Tests how the weighing window reacts to a plate on the first pass, and how it lays out its
 * second-pass panel. Typing a plate and pressing Enter looks up its rows in Vehiculos and the
 * master tables. That fills the company, trailer, driver, tare, maximum weight and description, or
 * reports a chassis type that has no row. A plate with a control-station record fills the tab and
 * the control result instead. The tests also cover the locked state of the boxes, the type
 * pictures loaded from the gif folder, and which second-pass boxes the settings show. The fixture
 * resets the globals that a plate lookup writes, and its helpers seed master rows and type plates
 * as an operator would.
 */
#include "common/GifFile.h"
#include "common/Teclado.h"
#include "common/ModalDialogs.h"
#include "common/PesoVentana.h"
#include "common/PickLists.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/frmMenu.h"
#include "link/Temporizador.h"
#include "platform/RuntimeError.h"
#include "vehicles/EstadoControl.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Maps a logical table word to the table name the test database uses, so the SQL below works on
// either naming.
QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

class PatenteTest : public PesoTest
{
protected:
    // Sets indicator 1 to 3, the same value the pass fixture uses for training weights. It also
    // resets the globals a lookup writes (control result, description, maximum), so one test's
    // truck never reaches the next test.
    void SetUp() override
    {
        PesoTest::SetUp();
        ajuste(QStringLiteral("indicador_1"), 3);
        Nivel_Usuario = QStringLiteral("Instalador");
        Resultado_Control = false;
        Descripcion_Vehiculo.clear();
        Peso_Maximo = 0;
    }
    // Only Nivel_Usuario is cleared here; the other globals are put back by the next SetUp.
    void TearDown() override
    {
        Nivel_Usuario.clear();
        PesoTest::TearDown();
    }
    // Runs one statement against the test database, binding `values` to its `?` placeholders in
    // order.
    void sql(const QString &statement, const QVariantList &values = {}) { base->ejecutar(statement, values); }

    // Writes CtrlModulo in the Control_Vehicular section; every test here that sets it uses 0.
    void modulo(int valor) { ajuste(QStringLiteral("CtrlModulo"), valor, QStringLiteral("Control_Vehicular")); }

    // Types 13 (chassis, 18000 kg), 17 (chassis without a maximum) and 14 (trailer, 27000 kg),
    // companies 5 and 6, two drivers.
    void maestros()
    {
        // Beyond the types listed above: SIN001 has neither tare nor type, MAL001 has type 12,
        // which has no TChasis row here, and TRL002 has a tare but no type.
        sql("INSERT INTO " + tabla("TChasis")
            + " (TIPO, PESO_MAX, DESCRIPCION) VALUES (13, 18000, 'TRACTOR'), (17, NULL, 'CHICO')");
        sql("INSERT INTO " + tabla("TAcoplados") + " (TIPO, PESO_MAX, DESCRIPCION) VALUES (14, 27000, 'SEMI')");
        sql("INSERT INTO " + tabla("Transportes") + " (CODIGO, NOMBRE) VALUES (5, 'RUTA SA'), (6, 'VIAL SRL')");
        sql("INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE) VALUES (20111222, 'PEREZ JUAN'), (30222333, 'GOMEZ ANA')");
        sql("INSERT INTO " + tabla("Chasis")
            + " (PATENTE, TARA, TIPO) VALUES ('AAA001', 9000, 13), ('SIN001', NULL, NULL), "
              "('CHI001', 3000, 17), ('MAL001', 8000, 12)");
        sql("INSERT INTO " + tabla("Acoplados")
            + " (PATENTE, TARA, TIPO) VALUES ('TRL001', 6500, 14), ('TRL002', 5000, NULL)");
    }
    // Adds one Vehiculos row. A plate given several rows offers its differing companies, trailers
    // or drivers as picks, which the tests answer through responder.
    void combinacion(int ficha, const char *patente, const QVariant &transporte, const QVariant &acoplado,
                     const QVariant &chofer)
    {
        sql("INSERT INTO " + tabla("Vehiculos") + " (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER) VALUES (?, ?, ?, ?, ?)",
            {ficha, QString::fromLatin1(patente), transporte, acoplado, chofer});
    }
    // Clears the edit text first, so the typed plate replaces the old one instead of adding to it.
    // Enter then starts the lookup.
    void escribirPatente(const QString &patente)
    {
        w->DBCombo_Patente->setEditText(QString());
        Teclear(w->DBCombo_Patente, patente);
        Pulsar_Foco(Qt::Key_Return);
    }
    // A plate without combinations leaves these boxes as they were, so each case starts from empty
    // ones to test only its own lookup.
    void vaciar()
    {
        for (QComboBox *box : {w->DBCombo_Transportista, w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI})
            box->setEditText(QString());
    }
};

TEST_F(PatenteTest, CombinationsFillCompanyTrailerDriverTareAndMaximum)
{
    const QVariant nulo;
    maestros();
    combinacion(1, "AAA001", 5, "TRL001", 20111222);
    // Two companies (one code without a company), an empty and a real trailer, a driver without a row.
    combinacion(2, "BBB002", 6, "", 44555666);
    combinacion(3, "BBB002", 99, "TRL002", 44555666);
    // Neither unit on record, driver number 0 without a row, one empty trailer.
    combinacion(4, "CCC003", 5, "", 0);
    // A trailer type without a chassis type; two drivers to pick from.
    combinacion(5, "SIN001", 6, "TRL001", 20111222);
    combinacion(6, "SIN001", 6, "TRL001", 30222333);
    // Both maxima empty.
    combinacion(7, "CHI001", 5, "TRL002", 0);
    modulo(0);
    abrir();
    w->show();

    // `picks` are the scripted answers, in order, to the pick lists the plate raises. A null
    // answer leaves that box empty, as the third case expects for the company.
    struct Case {
        const char *patente;
        QList<Respuesta> picks;
        const char *transporte, *acoplado, *chofer, *dni, *tara;
        qint32 pesoMax;
        const char *descripcion;
    };
    // Worked numbers for AAA001: tare 9000 + 6500 = 15500 and maximum 18000 + 27000 = 45000. When
    // both maxima are missing, the default 45500 is used, and CHI001 gets 3000 + 5000 = 8000.
    // SIN001 has only the trailer's maximum and tare, so 27000 and 6500.
    const Case cases[] = {
        {"aaa001", {}, "RUTA SA", "TRL001", "PEREZ JUAN", "", "15500", 45000, "TRACTOR con SEMI"},
        {"BBB002",
         {{"TRANSPORTES", {"VIAL SRL"}, "VIAL SRL"}, {"ACOPLADOS", {"", "TRL002"}, ""}},
         "VIAL SRL",
         "",
         "",
         "44555666",
         "",
         45500,
         ""},
        {"BBB002",
         {{"TRANSPORTES", {"VIAL SRL"}, nullptr}, {"ACOPLADOS", {"", "TRL002"}, "TRL002"}},
         "",
         "TRL002",
         "",
         "44555666",
         "5000",
         45500,
         ""},
        {"CCC003", {}, "RUTA SA", "", "", "", "", 45500, ""},
        {"SIN001",
         {{"CHOFERES", {"PEREZ JUAN", "GOMEZ ANA"}, "GOMEZ ANA"}},
         "VIAL SRL",
         "TRL001",
         "GOMEZ ANA",
         "",
         "6500",
         27000,
         "SEMI"},
        {"CHI001", {}, "RUTA SA", "TRL002", "", "", "8000", 45500, "CHICO"},
    };
    for (const Case &c : cases) {
        vaciar();
        responder(c.picks);
        escribirPatente(QString::fromLatin1(c.patente));
        const std::string name = c.patente;
        // The lookup writes the plate back in upper case, so the typed "aaa001" shows as "AAA001".
        EXPECT_EQ(w->DBCombo_Patente->currentText(), QString::fromLatin1(c.patente).toUpper()) << name;
        EXPECT_EQ(w->DBCombo_Transportista->currentText(), QString::fromUtf8(c.transporte)) << name;
        EXPECT_EQ(w->DBCombo_Acoplado->currentText(), QString::fromUtf8(c.acoplado)) << name;
        EXPECT_EQ(w->DBCombo_Chofer->currentText(), QString::fromUtf8(c.chofer)) << name;
        // An empty expected DNI means the case makes no claim about that box.
        if (*c.dni) {
            EXPECT_EQ(w->DBCombo_DNI->currentText(), QString::fromUtf8(c.dni)) << name;
        }
        EXPECT_EQ(w->Text_Tara->text(), QString::fromUtf8(c.tara)) << name;
        EXPECT_EQ(w->PesoMax1, c.pesoMax) << name;
        EXPECT_EQ(Peso_Maximo, c.pesoMax) << name;
        EXPECT_EQ(Descripcion_Vehiculo, QString::fromUtf8(c.descripcion)) << name;
        // Each of these plates has a combination, so none counts as a vehicle entering for the
        // first time.
        EXPECT_FALSE(Vehiculo_Nuevo);
    }
    // No case may raise a message box; the joined texts explain any failure.
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();

    // A plate without combinations after one with them: the fields stay, the limits do not.
    vaciar();
    escribirPatente(QStringLiteral("AAA001"));
    ASSERT_EQ(w->PesoMax1, 45000);
    escribirPatente(QStringLiteral("ZZZ999"));
    EXPECT_EQ(w->DBCombo_Transportista->currentText(), QStringLiteral("RUTA SA"));
    EXPECT_EQ(w->Text_Tara->text(), QString()) << "no tare of another plate";
    // The limits fall back to the default 45500 rather than keeping AAA001's 45000.
    EXPECT_EQ(w->PesoMax1, 45500);
    EXPECT_EQ(Peso_Maximo, 45500);
    EXPECT_EQ(Descripcion_Vehiculo, QString());
    EXPECT_TRUE(Vehiculo_Nuevo) << "a plate without combinations enters for the first time";
    // Typing a plate that has combinations clears the new-vehicle flag again.
    escribirPatente(QStringLiteral("AAA001"));
    EXPECT_FALSE(Vehiculo_Nuevo);
}

// Another plate, typed without Enter or picked from the list, is another truck: the limits and
// the tare of the truck looked up before go, and the live weight is coloured against the
// default maximum. A tare typed by hand stays, and the same plate written back keeps them.
TEST_F(PatenteTest, AnotherPlateDropsThePreviousTrucksLimits)
{
    maestros();
    combinacion(1, "AAA001", 5, "TRL001", 20111222);
    combinacion(2, "CCC003", 5, "", 0);
    modulo(0);
    abrir();
    w->show();
    w->Form_Activate();
    // After activation the reading indicator for scale 1 is shown.
    ASSERT_FALSE(w->Shape_led_1->isHidden());
    // A live weight of 45200.3 lies above AAA001's 45000 but below the default 45500. It is shown
    // red while AAA001 is the truck and blue once the limits fall back.
    w->Mostrar_Peso(1, QStringLiteral("45200.3"), 45200.3);
    // Two ways the plate can change without Enter: one typed key, or a pick from the list.
    const struct {
        const char *what;
        std::function<void()> cambio;
    } cases[] = {
        {"typed", [this] { Teclear_Foco(QStringLiteral("X")); }},
        {"picked from the list",
         [this] {
             w->DBCombo_Patente->setCurrentIndex(w->DBCombo_Patente->findText(QStringLiteral("CCC003")));
             // setCurrentIndex alone does not emit activated, so the signal a user's pick would
             // raise is emitted by hand.
             emit w->DBCombo_Patente->activated(w->DBCombo_Patente->currentIndex());
         }},
    };
    for (const auto &c : cases) {
        escribirPatente(QStringLiteral("AAA001"));
        ASSERT_EQ(w->PesoMax1, 45000) << c.what;
        ASSERT_EQ(w->Text_Tara->text(), QStringLiteral("15500")) << c.what;
        EXPECT_EQ(w->Label_Peso_1->ForeColor(), frmPeso::Rojo) << "above this truck's maximum: " << c.what;
        // Refilling the plate list writes the same plate back into the box; the limits and tare
        // must survive that.
        w->Llena_Lista_Patentes();
        EXPECT_EQ(w->PesoMax1, 45000) << "the same plate written back: " << c.what;
        EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("15500")) << c.what;
        Enfocar(w->DBCombo_Patente);
        // A single typed character, with no Enter and no lookup, already counts as another truck.
        c.cambio();
        EXPECT_EQ(w->PesoMax1, 45500) << c.what;
        EXPECT_EQ(Peso_Maximo, 45500) << c.what;
        EXPECT_EQ(Descripcion_Vehiculo, QString()) << c.what;
        EXPECT_EQ(w->Text_Tara->text(), QString()) << c.what;
        EXPECT_EQ(w->Label_Peso_1->ForeColor(), frmPeso::Azul) << c.what;
    }
    escribirPatente(QStringLiteral("AAA001"));
    // A tare typed by hand after the lookup survives the next plate change, while the maximum
    // still goes back to 45500.
    w->Text_Tara->setText(QStringLiteral("9000"));
    Teclear(w->DBCombo_Patente, QStringLiteral("Y"));
    EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("9000")) << "a tare typed by hand stays";
    EXPECT_EQ(w->PesoMax1, 45500);
}

// MAL001's type 12 has no TChasis row. AAA001 is looked up first so that there are limits and a
// tare to see dropped.
TEST_F(PatenteTest, AChassisTypeWithoutItsRowIsReportedAndKeepsTheChoices)
{
    maestros();
    combinacion(1, "MAL001", 5, "TRL001", 0);
    combinacion(2, "AAA001", 5, "TRL001", 0);
    modulo(0);
    abrir();
    w->show();
    escribirPatente(QStringLiteral("AAA001"));
    ASSERT_EQ(w->PesoMax1, 45000);
    vaciar();
    // Answers the one error box the failed lookup raises.
    scripted().answer(Msg::OK);
    escribirPatente(QStringLiteral("MAL001"));
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("Error de validacion Nº 300.\rError al cambiar la patente en la 1º pasada."));
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error!!!"));
    // The error log gets the error number and the routine's name on lines of their own.
    const QString log = QString::fromLatin1(readFile("Datos.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n300\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Rutina: Cambia_Patente_1")));
    EXPECT_EQ(w->DBCombo_Transportista->currentText(), QStringLiteral("RUTA SA")) << "choices made so far stay";
    EXPECT_EQ(w->DBCombo_Acoplado->currentText(), QStringLiteral("TRL001"));
    EXPECT_EQ(w->Text_Tara->text(), QString()) << "never the previous truck's tare";
    EXPECT_EQ(w->PesoMax1, 45500) << "never the previous truck's maximum";
    EXPECT_EQ(Peso_Maximo, 45500);
    EXPECT_EQ(Descripcion_Vehiculo, QString());
}

// Two control-station records, the first passed and the second failed, which give the expected
// control result of each plate.
TEST_F(PatenteTest, ControlStationRecordFillsTheTabAndItsResult)
{
    const QString ctl = tabla("Controlados");
    sql("INSERT INTO " + ctl
            + " (PATENTE, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, AUX1, AUX6, INFO, ACOPLADO, CHOFER, CONTROLV, TICKET) "
              "VALUES "
              "('OKA111', 'RUTA SA', 'ACME', 'BETA', 'MAIZ', 'A1', 'A6', 'nota', 'TRL001', 'PEREZ JUAN', ?, 1), "
              "('MAL222', 'VIAL SRL', '', '', '', '', '', '', '', '', ?, 2)",
        {true, false});
    abrir();
    w->show();

    struct Case {
        const char *patente;
        bool resultado;
        const char *transporte;
    };
    for (const Case &c : {Case{"OKA111", true, "RUTA SA"}, Case{"MAL222", false, "VIAL SRL"}}) {
        // Resets the controlled state before each plate. The control result is set to the opposite
        // of the expected one, so the check proves the lookup wrote it.
        w->PreControlado(false);
        Resultado_Control = !c.resultado;
        escribirPatente(QString::fromLatin1(c.patente));
        EXPECT_EQ(Resultado_Control, c.resultado) << c.patente;
        EXPECT_TRUE(w->Es_Controlado) << c.patente;
        EXPECT_FALSE(w->ImageControl->isHidden()) << c.patente;
        // The control picture is the window's OK or bad picture, chosen by the record's result.
        EXPECT_EQ(w->ImageControl->pixmap().toImage(), (c.resultado ? w->ImageOK : w->ImageMal)->pixmap().toImage());
        EXPECT_EQ(w->DBCombo_Transportista->currentText(), QString::fromLatin1(c.transporte));
    }
    EXPECT_EQ(w->Text_Aux6->text(), QString()) << "the second record's empty texts";
    // Puts text in the box so that OKA111's lookup is seen to overwrite it with A6.
    w->Text_Aux6->setText(QStringLiteral("x"));
    escribirPatente(QStringLiteral("OKA111"));
    EXPECT_EQ(w->DBCombo_Remitente->currentText(), QStringLiteral("ACME"));
    EXPECT_EQ(w->DBCombo_Producto->currentText(), QStringLiteral("MAIZ"));
    EXPECT_EQ(w->Text_Aux1->text(), QStringLiteral("A1"));
    EXPECT_EQ(w->Text_Aux6->text(), QStringLiteral("A6"));
    EXPECT_EQ(w->Text_Aux7->text(), QString()) << "never written by the control station";
    EXPECT_EQ(w->Text_memo->toPlainText(), QStringLiteral("nota"));
    EXPECT_EQ(w->DBCombo_Acoplado->currentText(), QStringLiteral("TRL001"));
    EXPECT_EQ(w->DBCombo_Chofer->currentText(), QStringLiteral("PEREZ JUAN"));
    EXPECT_TRUE(scripted().messages().isEmpty());

    // No record: trailer, driver and document emptied, the rest kept, the state stays cleared.
    w->DBCombo_DNI->setEditText(QStringLiteral("123"));
    escribirPatente(QStringLiteral("NADA99"));
    EXPECT_FALSE(w->Es_Controlado);
    EXPECT_TRUE(w->ImageControl->isHidden());
    for (QComboBox *box : {w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI})
        EXPECT_EQ(box->currentText(), QString()) << box->objectName().toStdString();
    EXPECT_EQ(w->DBCombo_Transportista->currentText(), QStringLiteral("RUTA SA"));
    EXPECT_EQ(w->Text_memo->toPlainText(), QStringLiteral("nota"));
}

// The steps run in order, each from the state the one before left. A box is locked exactly when
// its background is the button colour, and free when it is the window colour.
TEST_F(PatenteTest, PlateBoxKeysAndTheControlledState)
{
    modulo(0);
    abrir();
    w->show();
    // Blanks are dropped and letters upper-cased as they are typed: "ab c1" becomes "ABC1".
    Teclear(w->DBCombo_Patente, QStringLiteral("ab c1"));
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("ABC1")) << "blanks dropped, upper case";

    // Events of the plate box and what each leaves of the controlled state.
    struct Step {
        const char *what;
        std::function<void()> act;
        bool controlado, bloqueado;
    };
    // The step where the program writes the plate clears the controlled state but keeps the lock;
    // only Controlado(false) unlocks.
    const Step steps[] = {
        {"locked by the check", [&] { w->Controlado(true); }, true, true},
        {"a key in the locked plate box",
         [&] {
             Pulsar_Foco(Qt::Key_Left);
             Teclear_Foco(QStringLiteral("x"));
         },
         false, true},
        {"locked again", [&] { w->Controlado(true); }, true, true},
        {"the program writes the plate", [&] { w->DBCombo_Patente->setEditText(QStringLiteral("OTRA")); }, false, true},
        {"first pass done", [&] { w->Controlado(false); }, false, false},
        {"pre-controlled", [&] { w->PreControlado(true); }, true, false},
        {"a plate picked from the list",
         [&] {
             // LISTA1 is the box's first item, so activated(0) stands for the operator picking it.
             w->DBCombo_Patente->addItem(QStringLiteral("LISTA1"));
             emit w->DBCombo_Patente->activated(0);
         },
         false, false},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(w->Es_Controlado, s.controlado) << s.what;
        EXPECT_EQ(!w->ImageControl->isHidden(), s.controlado) << s.what;
        for (QComboBox *box : {w->DBCombo_Patente, w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI}) {
            EXPECT_EQ(Bloqueado(box), s.bloqueado) << s.what;
            EXPECT_EQ(Fondo(box), s.bloqueado ? Color_Boton() : Color_Ventana()) << s.what;
        }
    }
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("LISTA1"));

    // Locked boxes open no list and take no arrow keys; free ones do.
    w->DBCombo_Patente->addItem(QStringLiteral("LISTA2"));
    // With LISTA1 current and LISTA2 next in the list, a click near the arrow end must open no
    // popup and Down must not move to LISTA2 while the box is locked.
    w->Controlado(true);
    QTest::mouseClick(w->DBCombo_Patente, Qt::LeftButton, {}, QPoint(w->DBCombo_Patente->width() - 5, 5));
    EXPECT_FALSE(w->DBCombo_Patente->view()->isVisible());
    Enfocar(w->DBCombo_Patente);
    Pulsar_Foco(Qt::Key_Down);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("LISTA1"));
    w->Controlado(false);
    // Once unlocked, the same Down key moves to LISTA2.
    Pulsar_Foco(Qt::Key_Down);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("LISTA2"));

    // A disabled plate box leaves the state alone.
    w->PreControlado(true);
    // Disabled, the box's text change leaves Es_Controlado set, unlike the enabled write in the
    // steps above.
    w->DBCombo_Patente->setEnabled(false);
    w->DBCombo_Patente->setEditText(QStringLiteral("OTRA2"));
    EXPECT_TRUE(w->Es_Controlado);
}

// The picture name is a prefix, a 0 and the type number, so type 12 gives CAM012, 8 gives CAM08, 0
// gives CAM00, and trailer type 14 gives ACO014. Each file's size tells which one was shown.
TEST_F(PatenteTest, TypePicturesFromTheGifFolder)
{
    maestros();
    sql("INSERT INTO " + tabla("Chasis") + " (PATENTE, TIPO) VALUES ('DOCE12', 12), ('OCHO08', 8)");
    QDir(folder.path()).mkpath(QStringLiteral("gif"));
    ASSERT_TRUE(writeGif(path("gif/cam012.GIF"), 12, 5));
    ASSERT_TRUE(writeGif(path("gif/CAM00.gif"), 10, 3));
    ASSERT_TRUE(writeGif(path("gif/ACO014.gif"), 4, 4));
    modulo(0);
    abrir();
    w->show();

    // Types 12 and 8 and the three combinations are stored only after the window opened; the
    // lookups below still find them.
    sql("INSERT INTO " + tabla("TChasis") + " (TIPO, PESO_MAX, DESCRIPCION) VALUES (12, 1000, 'DOCE'), (8, 1000, 'OCHO')");
    combinacion(11, "DOCE12", 5, "", 0);
    combinacion(12, "OCHO08", 5, "", 0);
    // NADA has a combination but no Chasis row, so its type is taken as 0 and CAM00 shows.
    combinacion(13, "NADA", 5, "", 0);
    escribirPatente(QStringLiteral("DOCE12"));
    EXPECT_EQ(w->ImgChasis->pixmap().size(), QSize(12, 5)) << "CAM012.gif found without regard to case";
    escribirPatente(QStringLiteral("OCHO08"));
    EXPECT_EQ(w->ImgChasis->pixmap().size(), QSize(12, 5)) << "a missing CAM08.gif keeps the picture";
    escribirPatente(QStringLiteral("NADA"));
    EXPECT_EQ(w->ImgChasis->pixmap().size(), QSize(10, 3)) << "no chassis row: type 0";
    escribirPatente(QStringLiteral("DOCE12B"));
    EXPECT_TRUE(w->ImgChasis->pixmap().isNull()) << "a vehicle entering for the first time shows no other truck";
    // A picture someone replaces shows as it is now, not as it was decoded before.
    ASSERT_TRUE(QFile::remove(path("gif/cam012.GIF")));
    ASSERT_TRUE(writeGif(path("gif/cam012.GIF"), 7, 7));
    escribirPatente(QStringLiteral("DOCE12"));
    EXPECT_EQ(w->ImgChasis->pixmap().size(), QSize(7, 7));

    w->DBCombo_Acoplado->setEditText(QStringLiteral("TRL001"));
    w->Imagen_Acoplado();
    EXPECT_EQ(w->ImgAcoplado->pixmap().size(), QSize(4, 4));
    // With the trailer table gone, the trailer picture stays and no message is raised.
    sql("DROP TABLE " + tabla("Acoplados"));
    w->Imagen_Acoplado();
    EXPECT_EQ(w->ImgAcoplado->pixmap().size(), QSize(4, 4)) << "a table that cannot be read keeps the picture";
    EXPECT_TRUE(scripted().messages().isEmpty());
}

// Datos_2(true) shows group A, starts the net-weight timer, and shows aux boxes 1 to 9, the CUIT
// box and the codes box as each case's settings decide. Datos_2(false) hides them all and stops
// the timer.
TEST_F(PatenteTest, SecondPassPanelFollowsTheSettings)
{
    abrir();
    const QList<QWidget *> grupoA = {w->DBCombo_Transportista_2, w->DBCombo_Destinatario_2,
                                     w->DBCombo_Remitente_2,     w->DBCombo_Producto_2,
                                     w->DBCombo_Chofer_2,        w->DBCombo_DNI_2,
                                     w->DBCombo_Acoplado_2,      w->Label_Neto,
                                     w->Label_NetoAux,           w->Text_memo_2};
    auto shown = [](QWidget *x) { return !x->isHidden(); };
    struct Case {
        const char *what;
        QList<QPair<const char *, const char *>> settings;
        QList<int> auxShown;
        bool cuit, codigos;
    };
    const Case cases[] = {
        {"all missing", {}, {1, 2, 3, 4, 5, 6}, false, false},
        {"A_AUX4 01, A_AUX7 10", {{"A_AUX4", "01"}, {"A_AUX7", "10"}}, {1, 2, 3, 5, 6, 7}, false, false},
        {"MCUIT 1", {{"MCUIT", "1"}, {"MCODIGOS", "0"}}, {1, 2, 3, 4, 5, 6}, true, false},
        {"MCODIGOS 2", {{"MCODIGOS", "2"}}, {1, 2, 3, 4, 5, 6}, false, true},
    };
    // The settings file is restored before each case, so one case's keys never reach the next.
    const QByteArray inicial = readFile("Vorta.ini");
    for (const Case &c : cases) {
        writeFile("Vorta.ini", inicial);
        for (const auto &[key, value] : c.settings)
            ajuste(QString::fromLatin1(key), QString::fromLatin1(value));
        w->Datos_2(true);
        EXPECT_TRUE(w->Tmr_Neto->Enabled()) << c.what;
        for (QWidget *x : grupoA)
            EXPECT_TRUE(shown(x)) << c.what << " " << x->objectName().toStdString();
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(shown(w->Text_Aux_2(n)), c.auxShown.contains(n)) << c.what << " aux " << n;
        EXPECT_EQ(shown(w->Text_CUIT_R_2), c.cuit) << c.what;
        EXPECT_EQ(shown(w->DBC_P_Codigo_2), c.codigos) << c.what;
        EXPECT_TRUE(w->Text_Aux10_2->isHidden());

        w->Datos_2(false);
        EXPECT_FALSE(w->Tmr_Neto->Enabled());
        for (QWidget *x : grupoA)
            EXPECT_FALSE(shown(x)) << c.what;
        for (int n = 1; n <= 9; ++n)
            EXPECT_FALSE(shown(w->Text_Aux_2(n)));
        EXPECT_FALSE(shown(w->Text_CUIT_T_2));
        EXPECT_FALSE(shown(w->DBC_T_Codigo_2));
    }

    // Texts survive a false and a following true.
    w->Text_Aux1_2->setText(QStringLiteral("uno"));
    w->DBCombo_Chofer_2->setEditText(QStringLiteral("PEREZ"));
    w->Datos_2(false);
    w->Datos_2(true);
    EXPECT_EQ(w->Text_Aux1_2->text(), QStringLiteral("uno"));
    EXPECT_EQ(w->DBCombo_Chofer_2->currentText(), QStringLiteral("PEREZ"));

    // A flags value that is no digit ends the panel at its box: group A and the timer stand.
    w->Datos_2(false);
    ajuste(QStringLiteral("A_AUX1"), QStringLiteral("x"));
    EXPECT_THROW(w->Datos_2(true), RuntimeError);
    // The timer and the memo were stopped and hidden by the preceding false call, so seeing them
    // now proves the failing call got that far.
    EXPECT_TRUE(w->Tmr_Neto->Enabled());
    EXPECT_TRUE(shown(w->Text_memo_2));
    EXPECT_FALSE(shown(w->Text_Aux1_2));
}

} // namespace
