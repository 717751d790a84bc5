/*
 * Drives the vehicle-control station through its plate entry and its document check, against a
 * test database of chassis and trailer types, companies, drivers and known plate combinations.
 * PatenteControlTest fixes the clock and the hide-data layout, resets the globals the window
 * writes (Peso_Maximo, Descripcion_Vehiculo and the check result) and opens a fresh frmControl for
 * each test. entrarPatente types a plate and presses Enter, and campos reads back the four fields
 * that plate entry fills. CheckControlTest adds a driver, chassis and trailer whose documents fall
 * due in a month and fills the five fields directly, so cmdCtrlVec can be pressed and the lock,
 * result and status picture compared.
 */
#include "common/GifFile.h"
#include "common/Teclado.h"
#include "common/ModalDialogs.h"
#include "common/PickLists.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "control/frmControl.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/frmMenu.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "vehicles/EstadoControl.h"
#include "vehicles/frmAdvertencia.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Every statement names its table through TestDatabase::tablaDe rather than writing the bare word
// into the SQL.
QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

// The fixed today for every test here; CheckControlTest sets its due dates a month ahead of it or
// a day behind it.
const QDate kHoy(2026, 12, 14);

class PatenteControlTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // OcultarDatos=1 selects the hide-data layout for every window the tests in this file
        // open.
        writeFile("Vorta.ini", "[Global]\r\nModTicket=1.\r\n[Control_Vehicular]\r\nOcultarDatos=1.\r\n");
        Clock::setNow(QDateTime(kHoy, QTime(9, 0)));
        // These globals are written by the window and outlive each test, so they are reset here;
        // otherwise one test's plate could carry its maximum weight or description into the next.
        Vehiculo_Nuevo = false;
        Resultado_Control = false;
        Descripcion_Vehiculo.clear();
        Peso_Maximo = 0;
    }
    void TearDown() override
    {
        // The window is destroyed first, while the fixed clock and the database it was opened on
        // still exist.
        w.reset();
        Clock::setNow(QDateTime());
        DatabaseTest::TearDown();
    }
    // Runs one statement on the test base, binding the ? placeholders from values in order.
    void sql(const QString &statement, const QVariantList &values = {}) const { base->ejecutar(statement, values); }

    // Chassis types 13 (18000 kg), 17 (no maximum), trailer types 14 (27000 kg) and 15 (no
    // maximum), companies 5 and 6, two drivers.
    void maestros() const
    {
        sql("INSERT INTO " + tabla("TChasis")
            + " (TIPO, PESO_MAX, DESCRIPCION) VALUES (13, 18000, 'TRACTOR'), (17, NULL, 'CHICO')");
        sql("INSERT INTO " + tabla("TAcoplados")
            + " (TIPO, PESO_MAX, DESCRIPCION) VALUES (14, 27000, 'SEMI'), (15, NULL, 'VACIO')");
        sql("INSERT INTO " + tabla("Transportes") + " (CODIGO, NOMBRE) VALUES (5, 'RUTA SA'), (6, 'VIAL SRL')");
        sql("INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE) VALUES (20111222, 'PEREZ JUAN'), (30222333, 'GOMEZ ANA')");
        // MAL001 points at chassis type 12, which has no TChasis row; the test for a missing type
        // relies on this.
        sql("INSERT INTO " + tabla("Chasis") + " (PATENTE, TIPO) VALUES ('AAA001', 13), ('CHI001', 17), ('MAL001', 12)");
        sql("INSERT INTO " + tabla("Acoplados") + " (PATENTE, TIPO) VALUES ('TRL001', 14), ('TRL003', 15)");
    }
    // Adds one plate combination to Vehiculos; an empty trailer is stored as an empty string and a
    // missing driver as 0.
    void combinacion(int ficha, const char *patente, const QVariant &transporte, const char *acoplado,
                     const QVariant &chofer) const
    {
        sql("INSERT INTO " + tabla("Vehiculos") + " (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER) VALUES (?, ?, ?, ?, ?)",
            {ficha, QString::fromLatin1(patente), transporte, QString::fromLatin1(acoplado), chofer});
    }
    void abrir()
    {
        w = std::make_unique<frmControl>();
        w->show();
    }
    // Types the plate and presses Enter, as the operator does.
    void entrarPatente(const char *patente)
    {
        // The field is emptied first so the typed characters make up the whole plate instead of
        // being added to the previous one.
        w->DBCombo_Patente->setEditText(QString());
        Teclear(w->DBCombo_Patente, QString::fromLatin1(patente));
        Pulsar_Foco(Qt::Key_Return);
    }
    // Returns the four fields plate entry fills, in the order the cases list them: company,
    // trailer, driver, document number.
    QStringList campos() const
    {
        return {w->DBCombo_Transportista->currentText(), w->DBCombo_Acoplado->currentText(),
                w->DBCombo_Chofer->currentText(), w->DBCombo_DNI->currentText()};
    }

    std::unique_ptr<frmControl> w;
};

// ---------------------------------------------------------------------------------------------
// Plate entry

TEST_F(PatenteControlTest, CombinationsFillTheVehicleFields)
{
    maestros();
    combinacion(1, "AAA001", 5, "TRL001", 20111222);
    // Without trailer, driver number 0.
    combinacion(2, "SOL001", 5, "", 0);
    // Same company and trailer, two drivers.
    combinacion(3, "DOS001", 6, "TRL001", 20111222);
    combinacion(4, "DOS001", 6, "TRL001", 30222333);
    // A trailer and none.
    combinacion(5, "ACO001", 5, "TRL001", 20111222);
    combinacion(6, "ACO001", 5, "", 20111222);
    // Two company codes without a company row.
    combinacion(7, "TRA001", 98, "TRL001", 20111222);
    combinacion(8, "TRA001", 99, "TRL001", 20111222);
    // A driver number without a row; both types without maximum.
    combinacion(9, "CHI001", 6, "TRL003", 44555666);
    abrir();

    struct Caso {
        const char *patente;
        QList<Respuesta> listas;
        QStringList campos; // company, trailer, driver, document number
        qint32 pesoMaximo;
        const char *descripcion;
    };
    // The cases run in order on one window, each one against the markers set in the loop.
    // Peso_Maximo adds the two maximums when both types have one: TRACTOR 18000 plus SEMI 27000
    // gives 45000 for AAA001. With only the trailer's maximum it is that value, 27000 for DOS001.
    // With neither maximum, or with no combination at all as for NADA01, it is 45500.
    const Caso casos[] = {
        {"NADA01", {}, {"OTRA SA", "PREV01", "NADIE", ""}, 45500, ""},
        {"AAA001", {}, {"RUTA SA", "TRL001", "PEREZ JUAN", "20111222"}, 45000, "TRACTOR con SEMI"},
        {"SOL001", {}, {"RUTA SA", "", "NADIE", ""}, 45500, ""},
        {"DOS001",
         {{"CHOFERES", {"PEREZ JUAN", "GOMEZ ANA"}, "GOMEZ ANA"}},
         {"VIAL SRL", "TRL001", "GOMEZ ANA", "30222333"},
         27000,
         "SEMI"},
        {"ACO001", {{"ACOPLADOS", {"", "TRL001"}, ""}}, {"RUTA SA", "PREV01", "PEREZ JUAN", "20111222"}, 45500, ""},
        {"TRA001", {{"TRANSPORTES", {}, nullptr}}, {"OTRA SA", "TRL001", "PEREZ JUAN", "20111222"}, 27000, "SEMI"},
        {"CHI001", {}, {"VIAL SRL", "TRL003", "NADIE", "44555666"}, 45500, "CHICO con VACIO"},
    };
    for (const Caso &c : casos) {
        // These are marker values: a field that still holds OTRA SA, PREV01 or NADIE after Enter
        // was left alone by the plate, and NADA01 leaves all four that way.
        w->DBCombo_Transportista->setEditText(QStringLiteral("OTRA SA"));
        w->DBCombo_Acoplado->setEditText(QStringLiteral("PREV01"));
        w->DBCombo_Chofer->setEditText(QStringLiteral("NADIE"));
        w->DBCombo_DNI->setEditText(QString());
        // The vehicle entered before.
        Descripcion_Vehiculo = QStringLiteral("ANTERIOR");
        // No case expects a weight of 1, so the check below shows that the plate entry set the
        // weight itself.
        Peso_Maximo = 1;
        // Queues the choices for the pick lists this plate opens. DOS001 has two drivers and picks
        // GOMEZ ANA. ACO001 has a trailer and no trailer and picks the empty entry, so its trailer
        // field keeps PREV01 and its weight is 45500.
        responder(c.listas);
        entrarPatente(c.patente);
        EXPECT_EQ(campos(), c.campos) << c.patente;
        EXPECT_EQ(Peso_Maximo, c.pesoMaximo) << c.patente;
        EXPECT_EQ(Descripcion_Vehiculo, QString::fromLatin1(c.descripcion)) << c.patente;
    }
    // No case may raise a message box, whichever lookups it ran.
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();
    EXPECT_EQ(w->focusWidget(), w->DBCombo_Acoplado) << "Enter moves on to the trailer";

    // An empty plate is no entry: the values of the last vehicle stay.
    w->DBCombo_Patente->setEditText(QString());
    // Called directly, without typing, so only the empty-plate path runs; the description left by
    // CHI001, the last case, must survive it.
    w->Cambia_Patente_1();
    EXPECT_EQ(Descripcion_Vehiculo, QStringLiteral("CHICO con VACIO"));
}

TEST_F(PatenteControlTest, AChassisTypeWithoutItsRowIsReportedWithTheStepInForce)
{
    maestros();
    QDir(folder.path()).mkpath(QStringLiteral("Gif"));
    // The picture for type 12 exists, so the chassis picture still loads although the type has no
    // row; its size of 12 by 5 pixels tells it apart from any other picture.
    ASSERT_TRUE(writeGif(path("Gif/CAM012.gif"), 12, 5));
    combinacion(1, "MAL001", 5, "TRL001", 20111222);
    combinacion(2, "AAA001", 5, "TRL001", 20111222);
    abrir();
    // AAA001 is entered first so Peso_Maximo holds 45000; the 45500 expected later then proves
    // that the failed entry did not keep the previous truck's weight.
    entrarPatente("AAA001");
    ASSERT_EQ(Peso_Maximo, 45000);

    // The company written runs its lookup, whose step is then in force; the second time the
    // company stands already and the plate entry's own step is reported.
    struct Caso {
        const char *transportista;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"OTRA SA", "Error de validacion Nº 301.\rNo se pudo actualizar los datos del transportista."},
        {"RUTA SA", "Error de validacion Nº 300.\rError al cambiar la patente en la 1º pasada."},
    };
    for (const Caso &c : casos) {
        w->DBCombo_Transportista->setEditText(QString::fromLatin1(c.transportista));
        w->DBCombo_Acoplado->setEditText(QString());
        // Cleared on each pass so the size check below shows that this entry loaded the picture.
        w->ImgChasis->clear();
        scripted().clear();
        // One OK answer for the single error box each entry is expected to raise.
        scripted().answer(Msg::OK);
        entrarPatente("MAL001");
        ASSERT_EQ(scripted().messages().size(), 1);
        EXPECT_EQ(scripted().messages()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error!!!"));
        // These are the values of MAL001's own combination, filled before the failure and not
        // rolled back.
        EXPECT_EQ(campos(), QStringList({"RUTA SA", "TRL001", "PEREZ JUAN", "20111222"})) << "what was filled stays";
        EXPECT_EQ(Peso_Maximo, 45500) << "never the truck before";
        EXPECT_EQ(Descripcion_Vehiculo, QString());
        EXPECT_EQ(w->ImgChasis->pixmap().size(), QSize(12, 5)) << "the chassis picture still loads";
    }
    // The failure is also written to Datos.log under the name of the routine in which it happened.
    EXPECT_TRUE(QString::fromLatin1(readFile("Datos.log")).contains(QStringLiteral("Rutina: Cambia_Patente_1")));
}

// Chassis pictures come from CAM012.gif for type 12 and trailer pictures from ACO014.gif for type
// 14; the files are written here in a lower-case folder under mixed-case names.
TEST_F(PatenteControlTest, TypePicturesFollowThePlateAndTheTrailer)
{
    maestros();
    // Adds types 12 and 8, both without a maximum: the first has its picture file and the second
    // has none.
    sql("INSERT INTO " + tabla("TChasis") + " (TIPO, PESO_MAX, DESCRIPCION) VALUES (12, NULL, 'DOCE'), (8, NULL, 'OCHO')");
    sql("INSERT INTO " + tabla("Chasis") + " (PATENTE, TIPO) VALUES ('DOCE12', 12), ('OCHO08', 8)");
    sql("INSERT INTO " + tabla("Acoplados") + " (PATENTE, TIPO) VALUES ('AC005', 14)");
    // Both trucks came before: a vehicle entering for the first time shows no type picture.
    combinacion(1, "DOCE12", 5, "", 0);
    combinacion(2, "OCHO08", 5, "", 0);
    // The folder and file names are written in a case the window does not use, so the lookup must
    // ignore case to find them.
    QDir(folder.path()).mkpath(QStringLiteral("gif"));
    ASSERT_TRUE(writeGif(path("gif/cam012.GIF"), 12, 5));
    ASSERT_TRUE(writeGif(path("gif/ACO014.gif"), 4, 4));
    abrir();

    entrarPatente("DOCE12");
    EXPECT_EQ(w->ImgChasis->pixmap().size(), QSize(12, 5)) << "CAM012.gif, found without regard to case";
    // OCHO08 has type 8 and no picture file, and the picture left by DOCE12 must stay instead of
    // being cleared.
    entrarPatente("OCHO08");
    EXPECT_EQ(w->ImgChasis->pixmap().size(), QSize(12, 5)) << "a missing CAM08.gif keeps the picture";

    // Typed one character at a time into the trailer field: TRL001 needs six characters, so no
    // picture shows at five.
    Teclear(w->DBCombo_Acoplado, QStringLiteral("trl00"));
    EXPECT_TRUE(w->ImgAcoplado->pixmap().isNull()) << "five characters are no plate yet";
    // The sixth character completes TRL001, which is type 14 with a 4 by 4 picture.
    Teclear_Foco(QStringLiteral("1"));
    EXPECT_EQ(w->ImgAcoplado->pixmap().size(), QSize(4, 4)) << "shown at the sixth character";

    w->ImgAcoplado->clear();
    w->DBCombo_Acoplado->setEditText(QString());
    // AC005 is a whole plate of five characters and never reaches a sixth, so its picture must
    // appear when focus leaves the field.
    Teclear(w->DBCombo_Acoplado, QStringLiteral("AC005"));
    EXPECT_TRUE(w->ImgAcoplado->pixmap().isNull());
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_EQ(w->ImgAcoplado->pixmap().size(), QSize(4, 4)) << "shown on leaving the field";
    EXPECT_TRUE(scripted().messages().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Document check

class CheckControlTest : public PatenteControlTest
{
protected:
    // Driver 123 JUAN, chassis AAA111 with its horn, trailer TRL1: all due in a month.
    void SetUp() override
    {
        // The parent set-up runs first, so the clock is fixed and the ini written before these
        // rows and the window exist.
        PatenteControlTest::SetUp();
        // Every document falls due a month after the fixed today, so all of them pass until a test
        // moves one into the past.
        const QDate mes = kHoy.addMonths(1);
        sql("INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE, CARNET, VPOLIZA, VRECIBO) VALUES (123, 'JUAN', ?, ?, ?)",
            {mes, mes, mes});
        sql("INSERT INTO " + tabla("Chasis")
                + " (PATENTE, VRTECNICA, VPOLIZA, VRECIBO, BOCINA) VALUES ('AAA111', ?, ?, ?, ?)",
            {mes, mes, mes, true});
        sql("INSERT INTO " + tabla("Acoplados") + " (PATENTE, VRTECNICA, VPOLIZA, VRECIBO) VALUES ('TRL1', ?, ?, ?)",
            {mes, mes, mes});
        abrir();
    }
    // Writes the five fields straight into the editors, with no Enter, so no lookup or pick list
    // runs; RUTA SA, TRL1, JUAN and 123 match the rows added in SetUp.
    void vehiculo(const char *patente)
    {
        w->DBCombo_Transportista->setEditText(QStringLiteral("RUTA SA"));
        w->DBCombo_Patente->setEditText(QString::fromLatin1(patente));
        w->DBCombo_Acoplado->setEditText(QStringLiteral("TRL1"));
        w->DBCombo_Chofer->setEditText(QStringLiteral("JUAN"));
        w->DBCombo_DNI->setEditText(QStringLiteral("123"));
    }
    // Checks the checked state: the flag and the global result, the status picture shown and equal
    // pixel for pixel to ImageOK or ImageMal, and the four vehicle fields locked.
    void expectControlado(bool paso, const char *what)
    {
        EXPECT_TRUE(w->Es_Controlado) << what;
        EXPECT_EQ(Resultado_Control, paso) << what;
        EXPECT_FALSE(w->ImageControl->isHidden()) << what;
        EXPECT_EQ(w->ImageControl->pixmap().toImage(), (paso ? w->ImageOK : w->ImageMal)->pixmap().toImage()) << what;
        for (QComboBox *c : {w->DBCombo_Patente, w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI})
            EXPECT_TRUE(Bloqueado(c)) << what;
    }
    // Checks the unchecked state: no flag, no status picture and nothing locked.
    void expectLibre()
    {
        EXPECT_FALSE(w->Es_Controlado);
        EXPECT_TRUE(w->ImageControl->isHidden());
        for (QComboBox *c : {w->DBCombo_Patente, w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI})
            EXPECT_FALSE(Bloqueado(c));
    }
};

TEST_F(CheckControlTest, ValidDocumentsPassAndTheButtonThenUnlocks)
{
    ASSERT_FALSE(w->cmdCtrlVec->isHidden());
    w->cmdCtrlVec->click();
    expectLibre(); // an empty plate does nothing

    vehiculo("AAA111");
    w->cmdCtrlVec->click();
    expectControlado(true, "valid documents");

    // Pressed again: only unlocked, no check (the expired licence would open the dialog).
    sql("UPDATE " + tabla("Choferes") + " SET CARNET = ?", {kHoy.addDays(-1)});
    w->cmdCtrlVec->click();
    expectLibre();
    // Unlocking keeps the last result in Resultado_Control.
    EXPECT_TRUE(Resultado_Control);
    // No check stands now: a registration asks first.
    scripted().answer(Msg::No);
    // The check has been left, so registering asks whether to go on; No stops it after that one
    // message.
    w->cmdActualizar1->click();
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Falta hacer control vehicular.\r¿Desea continuar?"));
    scripted().clear();

    // With every switch off nothing is looked at.
    const QString seccion = QStringLiteral("Control_Vehicular");
    // Each switch in Control_Vehicular turns off one part of the check; with all three at 0 even
    // SINREG, which has no row in any table, passes without a message.
    for (const char *clave : {"CtrlChofer", "CtrlChasis", "CtrlAcoplado"})
        Guardar_Config(seccion, QString::fromLatin1(clave), 0);
    vehiculo("SINREG");
    w->cmdCtrlVec->click();
    expectControlado(true, "switches off");
    EXPECT_TRUE(scripted().messages().isEmpty());
}

// While a check stands, Enter on the locked plate neither asks for nor changes what was checked.
TEST_F(CheckControlTest, EnterOnTheLockedPlateLeavesTheCheckedFieldsAlone)
{
    // Two combinations for AAA111 with different trailers and drivers, so Enter on an unlocked
    // plate would open a pick list to choose between them.
    sql("INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE) VALUES (456, 'OTRO')");
    combinacion(1, "AAA111", 5, "TRL1", 123);
    combinacion(2, "AAA111", 5, "TRL2", 456);
    vehiculo("AAA111");
    w->cmdCtrlVec->click();
    expectControlado(true, "checked");

    QString mostrada;
    // If a list does open, closeNextModal fills mostrada and the lambda chooses its last row;
    // mostrada staying empty proves that no list opened.
    closeNextModal(mostrada, [](QWidget &lista) {
        auto &menu = static_cast<frmMenu &>(lista);
        menu.Lista->setCurrentRow(menu.Lista->count() - 1);
        QTest::keyClick(menu.Lista, Qt::Key_Return);
    });
    w->DBCombo_Patente->setFocus();
    ASSERT_NE(w->focusWidget(), nullptr);
    // Enter goes to whichever widget holds focus after setFocus, and processEvents runs whatever
    // the key left pending before the checks.
    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mostrada.isEmpty()) << mostrada.toStdString();
    EXPECT_EQ(campos(), (QStringList{"RUTA SA", "TRL1", "JUAN", "123"}));
    expectControlado(true, "the check stands");
}

TEST_F(CheckControlTest, AnExpiredLicenceOpensTheWarningAndIsCheckedAgain)
{
    // A licence due yesterday fails the check, so the warning dialog opens.
    sql("UPDATE " + tabla("Choferes") + " SET CARNET = ?", {kHoy.addDays(-1)});
    vehiculo("AAA111");

    // Accepted without a correction.
    whenModal<frmAdvertencia>([](frmAdvertencia &d) {
        // The dialog receives the company, plate, trailer and driver, and marks the driver's
        // document, image 0, as ERROR.
        EXPECT_EQ(Advertencia_Datos, (std::array<QString, 4>{"RUTA SA", "AAA111", "TRL1", "JUAN"}));
        EXPECT_EQ(d.Tag_Imagen(0), QStringLiteral("ERROR"));
        d.cmdAceptar->click();
    });
    // Accepting without a correction leaves a failed check that is still locked.
    w->cmdCtrlVec->click();
    expectControlado(false, "left uncorrected");

    // Corrected from the dialog through the driver's window.
    w->cmdCtrlVec->click();
    expectLibre();
    whenModal<frmAdvertencia>([this](frmAdvertencia &d) {
        // Abrir_Ventana is replaced so that opening a part runs this instead: it must be asked for
        // the driver, renews the licence to today and marks document 0 as good in the open
        // warning.
        d.Abrir_Ventana = [this](frmAdvertencia::Parte parte, const Filtro_Advertencia &) {
            EXPECT_EQ(parte, frmAdvertencia::Chofer);
            sql("UPDATE " + tabla("Choferes") + " SET CARNET = ?", {kHoy});
            Advertencia_Abierta->Marcar_Documento(0, true);
        };
        // Double-clicking image 0 opens the driver's part through Abrir_Ventana.
        d.Image1_DblClick(0);
        d.cmdAceptar->click();
    });
    w->cmdCtrlVec->click();
    expectControlado(true, "corrected");
    EXPECT_TRUE(scripted().messages().isEmpty());
}

// Dropping Choferes makes the document check fail from the inside; the failure is reported as step
// 966 and the truck counts as failed.
TEST_F(CheckControlTest, AFailureInsideTheCheckIsReportedByTheStation)
{
    vehiculo("AAA111");
    sql("DROP TABLE " + tabla("Choferes"));
    scripted().answer(Msg::OK);
    // The dialog opens on the failed check and the second run is reported again.
    whenModal<frmAdvertencia>([](frmAdvertencia &d) { d.cmdAceptar->click(); });
    scripted().answer(Msg::OK);
    w->cmdCtrlVec->click();
    // Two messages: step 966 first, then the report of the second run.
    ASSERT_EQ(scripted().messages().size(), 2);
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("Error de validacion Nº 966.\rNo se pudo realizar el control vehicular."));
    EXPECT_EQ(w->Paso_Error, 966);
    // Rutina_Error names the driver who was being read when the check failed.
    EXPECT_TRUE(w->Rutina_Error.contains(QStringLiteral("Chofer: JUAN")));
    expectControlado(false, "documents that cannot be read");
}

} // namespace
