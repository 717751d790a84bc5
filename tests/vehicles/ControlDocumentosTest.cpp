/*
 * Tests Controlar_Documentos and the frmAdvertencia warning dialog against a vehicle whose driver,
 * chassis and trailer rows are all due one month after kHoy. The check reads the three tables as
 * the configuration switches allow and returns whether every document passes. It leaves its
 * findings in shared globals: the nine Vencimientos slots, Bocina_OK and the three *_Nuevo flags,
 * and it builds a step-by-step trace as it goes. The dialog tests skip the database and preset
 * those globals in SetUp. They then verify the pictures, colours and titles, the verdict written
 * to Resultado_Control on closing, and the filter handed to Abrir_Ventana on a double click.
 */
#include "common/ModalDialogs.h"
#include "common/ProgramFolder.h"
#include "common/Rotulos.h"
#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"
#include "vehicles/ControlDocumentos.h"
#include "vehicles/DocumentosPrueba.h"
#include "vehicles/EstadoControl.h"
#include "vehicles/frmAdvertencia.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <optional>

namespace {

// Resolves a table word to the test database's table name through TestDatabase::tablaDe, so every
// SQL string below names tables the same way.
QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

// The switches of the check.
void interruptores(int chofer, int chasis, int acoplado)
{
    // Each switch is stored under Control_Vehicular; as the switch cases below show, 1 turns a
    // part's check on and 0 turns it off.
    const QString seccion = QStringLiteral("Control_Vehicular");
    Guardar_Config(seccion, QStringLiteral("CtrlChofer"), chofer);
    Guardar_Config(seccion, QStringLiteral("CtrlChasis"), chasis);
    Guardar_Config(seccion, QStringLiteral("CtrlAcoplado"), acoplado);
}

// Matches the rows vehiculoEnRegla inserts, in field order chassis plate, trailer plate, driver
// name, document number.
const Vehiculo_Control kVehiculo{QStringLiteral("AAA111"), QStringLiteral("TRL1"), QStringLiteral("JUAN"),
                                 QStringLiteral("123")};

// Runs on both database engines through VORTA_ON_BOTH_ENGINES, with the vehicle seeded in order
// before every case.
class ControlMotorTest : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        // Must follow the base SetUp, which provides base.
        vehiculoEnRegla(*base);
    }
};

TEST_P(ControlMotorTest, EachDocumentAgainstToday)
{
    QString traza;
    // A vehicle in order passes, finds every row so no *_Nuevo flag is set, and has a working
    // horn.
    ASSERT_TRUE(Controlar_Documentos(kVehiculo, kHoy, traza));
    EXPECT_FALSE(Chofer_Nuevo || Chasis_Nuevo || Acoplado_Nuevo);
    EXPECT_TRUE(Bocina_OK);

    // One of the nine Vencimientos slots: the table and date column that feed it, and the key
    // column and value of the seeded row.
    struct Slot {
        int slot;
        const char *palabra, *columna, *clave, *valor;
    };
    // Slots 0-2 read CARNET, VPOLIZA and VRECIBO of Choferes, slots 3-5 read VRTECNICA, VPOLIZA
    // and VRECIBO of Chasis, and slots 6-8 read the same three columns of Acoplados.
    const Slot casos[] = {
        {0, "Choferes", "CARNET", "DNI", "123"},          {1, "Choferes", "VPOLIZA", "DNI", "123"},
        {2, "Choferes", "VRECIBO", "DNI", "123"},         {3, "Chasis", "VRTECNICA", "PATENTE", "AAA111"},
        {4, "Chasis", "VPOLIZA", "PATENTE", "AAA111"},    {5, "Chasis", "VRECIBO", "PATENTE", "AAA111"},
        {6, "Acoplados", "VRTECNICA", "PATENTE", "TRL1"}, {7, "Acoplados", "VPOLIZA", "PATENTE", "TRL1"},
        {8, "Acoplados", "VRECIBO", "PATENTE", "TRL1"},
    };
    struct Fecha {
        const char *what;
        QVariant valor;
        bool pasa;
        QDate guardada;
    };
    // A date passes only if it is not before kHoy, so yesterday fails. Fec_Defecto fails too, and
    // a NULL date fails and is stored as Fec_Defecto.
    const Fecha fechas[] = {
        {"today", kHoy, true, kHoy},
        {"yesterday", kHoy.addDays(-1), false, kHoy.addDays(-1)},
        {"the no-date value", Fec_Defecto, false, Fec_Defecto},
        {"empty", QVariant(QMetaType(QMetaType::QDate)), false, Fec_Defecto},
    };
    // The passing date the rows were seeded with, one month after kHoy.
    const QDate mes = kHoy.addMonths(1);
    for (const Slot &s : casos) {
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                   .arg(tabla(s.palabra), QString::fromLatin1(s.columna), QString::fromLatin1(s.clave));
        // DNI is an integer column and plates are text, so the key is bound with the matching
        // type.
        const QVariant clave =
            QString::fromLatin1(s.clave) == QLatin1String("DNI") ? QVariant(123) : QVariant(QString::fromLatin1(s.valor));
        for (const Fecha &f : fechas) {
            base->ejecutar(update, {f.valor, clave});
            // With the other eight slots passing, the overall result depends on this one date
            // alone.
            EXPECT_EQ(Controlar_Documentos(kVehiculo, kHoy, traza), f.pasa) << s.slot << " " << f.what;
            // Vencimientos keeps the date the check read, or Fec_Defecto for NULL, whether or not
            // it passed.
            EXPECT_EQ(Vencimientos[size_t(s.slot)], f.guardada) << s.slot << " " << f.what;
        }
        // Puts the slot back to a passing date before the next slot is tried, so only one slot can
        // fail at a time.
        base->ejecutar(update, {mes, clave});
    }

    // Both false and a NULL boolean in BOCINA fail the check and clear Bocina_OK.
    for (const QVariant &bocina : {QVariant(false), QVariant(QMetaType(QMetaType::Bool))}) {
        // No WHERE clause is needed, because the table holds only the seeded chassis row.
        base->ejecutar("UPDATE " + tabla("Chasis") + " SET BOCINA = ?", {bocina});
        EXPECT_FALSE(Controlar_Documentos(kVehiculo, kHoy, traza)) << "horn " << bocina.toString().toStdString();
        EXPECT_FALSE(Bocina_OK);
    }
}

VORTA_ON_BOTH_ENGINES(ControlMotorTest);

// Uses the same seed on a single engine, for cases that change switches, drop tables or read the
// trace.
class ControlTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        vehiculoEnRegla(*base);
    }
};

TEST_F(ControlTest, SwitchesEmptyFieldsAndUnknownParts)
{
    QString traza;
    struct Case {
        const char *what;
        int chofer, chasis, acoplado;
        Vehiculo_Control vehiculo;
        bool pasa;
    };
    // An empty trailer plate skips the trailer check. An empty or non-numeric DNI fails while the
    // driver switch is on. Turning a part's switch off lets an unknown or empty value pass.
    const Case cases[] = {
        {"all in order", 1, 1, 1, kVehiculo, true},
        {"no trailer: not checked", 1, 1, 1, {"AAA111", "", "JUAN", "123"}, true},
        {"no document number with the driver switch on", 1, 1, 1, {"AAA111", "TRL1", "JUAN", ""}, false},
        {"no document number, driver switch off", 0, 1, 1, {"AAA111", "TRL1", "JUAN", ""}, true},
        {"unknown document number", 1, 1, 1, {"AAA111", "TRL1", "JUAN", "999"}, false},
        {"document number that is no number", 1, 1, 1, {"AAA111", "TRL1", "JUAN", "12a"}, false},
        {"unknown plate", 1, 1, 1, {"ZZZ999", "TRL1", "JUAN", "123"}, false},
        {"unknown plate, chassis switch off", 1, 0, 1, {"ZZZ999", "TRL1", "JUAN", "123"}, true},
        {"unknown trailer", 1, 1, 1, {"AAA111", "TRLX", "JUAN", "123"}, false},
    };
    for (const Case &c : cases) {
        // The switches persist in configuration, so each case sets all three.
        interruptores(c.chofer, c.chasis, c.acoplado);
        EXPECT_EQ(Controlar_Documentos(c.vehiculo, kHoy, traza), c.pasa) << c.what;
    }
    // Turns every switch back on before the all-empty lookup.
    interruptores(1, 1, 1);
    // With an unknown plate and an empty trailer and driver, none of the three rows is found.
    // Every *_Nuevo flag is set and every slot falls back to Fec_Defecto.
    Controlar_Documentos({"ZZZ999", "", "", ""}, kHoy, traza);
    EXPECT_TRUE(Chofer_Nuevo) << "an empty number looks up no driver";
    EXPECT_TRUE(Chasis_Nuevo);
    EXPECT_TRUE(Acoplado_Nuevo);
    for (const QDate &d : Vencimientos)
        EXPECT_EQ(d, Fec_Defecto);

    // All switches off: no table is read at all.
    interruptores(0, 0, 0);
    // Dropping the tables shows the switches stop every read: a query on a missing table throws
    // RuntimeError, as a later test checks.
    for (const char *palabra : {"Choferes", "Chasis", "Acoplados"})
        base->ejecutar("DROP TABLE " + tabla(palabra));
    EXPECT_TRUE(Controlar_Documentos(kVehiculo, kHoy, traza));
    // With no part checked, Bocina_OK is false and every part counts as new, even though the check
    // passes.
    EXPECT_FALSE(Bocina_OK);
    EXPECT_TRUE(Chofer_Nuevo && Chasis_Nuevo && Acoplado_Nuevo);
}

TEST_F(ControlTest, TheChassisLeavesItsTraceLineForLine)
{
    // A NULL policy date on the chassis makes the check fail and adds the trace line for the
    // default date.
    base->ejecutar("UPDATE " + tabla("Chasis") + " SET VPOLIZA = NULL");
    QString traza;
    EXPECT_FALSE(Controlar_Documentos(kVehiculo, kHoy, traza));
    // The header lists routine, plate, trailer, driver and DNI, then a blank line. Each part
    // prints its CONTROLO line, but in this trace only the chassis block details its steps. Every
    // string must match exactly, including its spelling and trailing blanks.
    const QStringList esperadas = {
        "Rutina: Control_Vehicular ",
        "Chasis: AAA111",
        "Acoplado: TRL1",
        "Chofer: JUAN",
        "DNI: 123",
        "",
        "CONTROLO CHOFER ",
        "CONTROLO CHASIS ",
        "la patente del cahsis no es vacio",
        "asigno la ruta de la base ",
        "abro una nueva instancia de la clase cdatos",
        "abro la base",
        "armo la consulta SQL",
        "abro el recorset",
        "el recorset es <> de vacio",
        "el vencimiento de poliza es nulo y asigno la fecha por defecto",
        "la fecha de vencimiento del recibo no es nula ",
        "asigno el valor del campo vencimiento de recibo",
        "el campo vrtecnica no es nulo",
        "asigno el valor del campo vencimiento de revision tecnica",
        "asigno el valor del campo bocina",
        "cierro recorset",
        "cierro base",
        "cierro la instancia de la clase datos",
        "controlo las fechas de la revicion tecnica",
        "controlo la bocina",
        "controlo las fechas del recibo",
        "controlo las fechas de LA POLIZA",
        "CONTROLO ACOPLADO ",
    };
    // Every line, the last one included, ends in CR LF.
    EXPECT_EQ(traza, esperadas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    QString sinFila;
    // An unknown plate takes the empty-recordset branch, and the trace must hold its three lines
    // in sequence.
    Controlar_Documentos({"NADA", "", "", ""}, kHoy, sinFila);
    EXPECT_TRUE(sinFila.contains(QStringLiteral(
        "abro el recorset\r\nel recorset esta vacio y entocesa se asignan los valores por defecto a los vencimientos\r\n"
        "cierro recorset\r\n")));
}

TEST_F(ControlTest, ATableThatCannotBeReadThrowsWithTheTraceSoFar)
{
    // With Chasis gone, opening its recordset throws.
    base->ejecutar("DROP TABLE " + tabla("Chasis"));
    QString traza;
    EXPECT_THROW(Controlar_Documentos(kVehiculo, kHoy, traza), RuntimeError);
    // The trace is filled in as the check goes, so when the exception leaves it already ends at
    // the step that failed.
    EXPECT_TRUE(traza.endsWith(QStringLiteral("abro el recorset\r\n"))) << traza.toStdString();
}

// These dialog tests need no database; SetUp pins the clock to 10:00 on kHoy and presets every
// global the dialog reads.
class AdvertenciaTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        Clock::setNow(QDateTime(kHoy, QTime(10, 0)));
        // Slots 1 and 7 fail, one with a date before kHoy and one with Fec_Defecto.
        Vencimientos.fill(kHoy);
        Vencimientos[1] = kHoy.addDays(-1);
        Vencimientos[7] = Fec_Defecto;
        // Bocina_OK set to false makes picture 9, the horn, fail.
        Bocina_OK = false;
        Chofer_Nuevo = Chasis_Nuevo = Acoplado_Nuevo = Vehiculo_Nuevo = false;
        // Holds carrier, chassis plate, trailer plate and driver name in that order; the
        // apostrophe must carry through into titles and filters.
        Advertencia_Datos = {QStringLiteral("RUTA SA"), QStringLiteral("AAA111"), QString(), QStringLiteral("O'NEIL")};
        Descripcion_Vehiculo = QStringLiteral("TRACTOR con SEMI");
        Peso_Maximo = 45000;
    }
    void TearDown() override
    {
        // Resets the clock with an empty QDateTime so the pinned time does not carry into later
        // tests.
        Clock::setNow(QDateTime());
        ProgramFolderTest::TearDown();
    }
};

TEST_F(AdvertenciaTest, LoadShowsTheLastCheck)
{
    // With the trailer switch off, the trailer frame is hidden but its pictures still reflect the
    // dates.
    Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("CtrlAcoplado"), 0);
    frmAdvertencia d;
    for (int i = 0; i <= 9; ++i) {
        // Pictures 0-8 follow the nine Vencimientos slots and picture 9 follows the horn: 1 and 7
        // fail by date, and 9 fails by Bocina_OK.
        const bool ok = i != 1 && i != 7 && i != 9;
        EXPECT_EQ(d.Tag_Imagen(i), ok ? QStringLiteral("OK") : QStringLiteral("ERROR")) << i;
        EXPECT_EQ(d.Image1[size_t(i)]->pixmap().toImage(), Imagen_Control(ok).toImage()) << i;
        if (i < 9) {
            // Colores_Documento has nine entries, one per document and none for the horn; 255
            // marks a failed document and 0 a passing one.
            EXPECT_EQ(Colores_Documento[size_t(i)], ok ? 0 : 255) << i;
        }
    }
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Control Vehicular   Transportista: RUTA SA"));
    EXPECT_EQ(d.Frame[0]->title(), QStringLiteral("Chofer: O'NEIL"));
    EXPECT_EQ(d.Frame[1]->title(), QStringLiteral("Chasis: AAA111"));
    EXPECT_EQ(d.Frame[2]->title(), QStringLiteral("Acoplado: "));
    EXPECT_FALSE(d.Frame[0]->isHidden());
    EXPECT_TRUE(d.Frame[2]->isHidden()) << "trailer switch off";
    EXPECT_EQ(d.lblDescripcion->text(), QStringLiteral("TRACTOR con SEMI"));
    EXPECT_EQ(d.lblPM->text(), QStringLiteral("45000 Kg"));
    EXPECT_TRUE(d.lblAnuncio->isHidden());
    EXPECT_EQ(d.Lbl_Campo[9]->text(), QStringLiteral("Bocina:"));

    // Escape presses Aceptar: a hidden frame's failed picture counts too.
    Resultado_Control = true;
    // whenModal queues the key press for the moment the dialog runs modal, so the exec call below
    // returns.
    whenModal<frmAdvertencia>([](frmAdvertencia &x) { QTest::keyClick(&x, Qt::Key_Escape); });
    d.exec();
    // Picture 7 failed even though its frame is hidden, so the verdict is false.
    EXPECT_FALSE(Resultado_Control);
    // Closing the dialog clears Colores_Documento and Advertencia_Datos.
    EXPECT_EQ(Colores_Documento, (std::array<qint32, 9>{}));
    EXPECT_EQ(Advertencia_Datos, (std::array<QString, 4>{}));
}

TEST_F(AdvertenciaTest, EnterGivesThePicturesVerdict)
{
    // With every date on kHoy and a working horn, all ten pictures pass and Return sets the
    // verdict to true.
    Vencimientos.fill(kHoy);
    Bocina_OK = true;
    Resultado_Control = false;
    frmAdvertencia d;
    whenModal<frmAdvertencia>([](frmAdvertencia &x) { QTest::keyClick(&x, Qt::Key_Return); });
    d.exec();
    EXPECT_TRUE(Resultado_Control);
}

TEST_F(AdvertenciaTest, DoubleClicksOpenThePartsWindow)
{
    // nuevo sets Chofer_Nuevo in the driver cases. abre says whether Abrir_Ventana is called.
    // filtroNuevo, columna and valor give the expected filter, and editar is the part's expected
    // Editar_* flag.
    struct Case {
        const char *what;
        int imagen;
        bool nuevo;       // the part's flag
        const char *dato; // its name or plate
        bool abre, filtroNuevo;
        const char *columna, *valor;
        bool editar;
    };
    const Case cases[] = {
        {"driver without a row", 0, true, "", true, true, "", "", false},
        {"driver failed", 1, false, "O'NEIL", true, false, "NOMBRE", "O'NEIL", true},
        {"driver passed", 2, false, "O'NEIL", true, false, "NOMBRE", "O'NEIL", false},
        {"driver with an empty name", 0, false, "", false, false, "", "", false},
        {"the horn", 9, false, "AAA111", true, false, "PATENTE", "AAA111", true},
        {"trailer passed", 6, false, "TRL1", true, false, "PATENTE", "TRL1", false},
    };
    for (const Case &c : cases) {
        // Parte_De maps a picture index to its part: here 0-2 are the driver, 6 the trailer and 9
        // the chassis.
        const frmAdvertencia::Parte parte = frmAdvertencia::Parte_De(c.imagen);
        Chofer_Nuevo = parte == frmAdvertencia::Chofer && c.nuevo;
        Advertencia_Datos = {QStringLiteral("RUTA SA"),
                             parte == frmAdvertencia::Chasis ? QString::fromLatin1(c.dato) : QString(),
                             parte == frmAdvertencia::Acoplado ? QString::fromLatin1(c.dato) : QString(),
                             parte == frmAdvertencia::Chofer ? QString::fromLatin1(c.dato) : QString()};
        // Each Editar_* flag starts opposite to the expected value, so a match proves the double
        // click wrote it.
        Editar_Chofer = Editar_Chasis = Editar_Acoplado = !c.editar;
        frmAdvertencia d;
        d.show();
        std::optional<std::pair<frmAdvertencia::Parte, Filtro_Advertencia>> abierta;
        // Replacing Abrir_Ventana captures the part and filter instead of opening a window.
        d.Abrir_Ventana = [&](frmAdvertencia::Parte p, const Filtro_Advertencia &f) { abierta = std::pair{p, f}; };
        QTest::mouseDClick(d.Image1[size_t(c.imagen)], Qt::LeftButton);
        ASSERT_EQ(abierta.has_value(), c.abre) << c.what;
        // A driver with an empty name and no new flag opens nothing and leaves Editar_Chofer
        // untouched.
        if (!c.abre) {
            EXPECT_EQ(Editar_Chofer, !c.editar) << "nothing changes: " << c.what;
            continue;
        }
        EXPECT_EQ(abierta->first, parte) << c.what;
        EXPECT_EQ(abierta->second.Nuevo, c.filtroNuevo) << c.what;
        EXPECT_EQ(abierta->second.Columna, QString::fromLatin1(c.columna)) << c.what;
        EXPECT_EQ(abierta->second.Valor, QString::fromLatin1(c.valor)) << c.what;
        // A new-record filter carries no row, so the Editar_* flag is checked only for filters on
        // an existing row. It ends true for failed pictures such as 1 and 9 and false for passed
        // ones.
        if (!c.filtroNuevo) {
            // Indexed by Parte, which works only if Chofer, Chasis and Acoplado are 0, 1 and 2.
            bool *editar[] = {&Editar_Chofer, &Editar_Chasis, &Editar_Acoplado};
            EXPECT_EQ(*editar[parte], c.editar) << c.what;
        }
    }
}

// A vehicle entering for the first time: announced, every document failed, every part opened
// on a new record whatever its own flag says.
TEST_F(AdvertenciaTest, ANewVehicleIsAnnouncedFailedAndOpenedAsNew)
{
    Vencimientos.fill(kHoy);
    Bocina_OK = true;
    Vehiculo_Nuevo = true;
    Advertencia_Datos = {QStringLiteral("RUTA SA"), QStringLiteral("AAA111"), QStringLiteral("TRL1"), QStringLiteral("ANA")};
    frmAdvertencia d;
    // Vehiculo_Nuevo overrides the passing dates and horn: the notice shows, every picture fails
    // and all nine documents turn red.
    EXPECT_FALSE(d.lblAnuncio->isHidden());
    EXPECT_EQ(d.lblAnuncio->text(), QStringLiteral("Este vehiculo ingresa por primera vez."));
    // The notice must show in full and end inside the dialog's right edge.
    EXPECT_TRUE(Muestra_Entero(d.lblAnuncio));
    EXPECT_LE(d.lblAnuncio->geometry().right(), d.width() - 1);
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(d.Tag_Imagen(i), QStringLiteral("ERROR")) << i;
    EXPECT_EQ(Colores_Documento, (std::array<qint32, 9>{255, 255, 255, 255, 255, 255, 255, 255, 255}));
    // Opens the pictures of each part and the horn directly through Image1_DblClick. Each gets a
    // new-record filter although Chofer_Nuevo and the other part flags are false.
    for (int i : {0, 4, 9, 7}) {
        std::optional<Filtro_Advertencia> abierta;
        d.Abrir_Ventana = [&](frmAdvertencia::Parte, const Filtro_Advertencia &f) { abierta = f; };
        d.Image1_DblClick(i);
        ASSERT_TRUE(abierta.has_value()) << i;
        EXPECT_TRUE(abierta->Nuevo) << i;
    }
    Vehiculo_Nuevo = false;
    // A second dialog built after the flag is cleared hides the notice and passes picture 0.
    frmAdvertencia conocido;
    EXPECT_TRUE(conocido.lblAnuncio->isHidden());
    EXPECT_EQ(conocido.Tag_Imagen(0), QStringLiteral("OK"));
}

} // namespace
