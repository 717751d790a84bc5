#include "common/ModalDialogs.h"
#include "common/PesoVentana.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"
#include "weighing/ControlDocumentos.h"
#include "weighing/EstadoControl.h"
#include "weighing/frmAdvertencia.h"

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

const QDate kHoy(2026, 12, 14);

// The switches of the check.
void interruptores(int chofer, int chasis, int acoplado)
{
    const QString seccion = QStringLiteral("Control_Vehicular");
    Guardar_Config(seccion, QStringLiteral("CtrlChofer"), chofer);
    Guardar_Config(seccion, QStringLiteral("CtrlChasis"), chasis);
    Guardar_Config(seccion, QStringLiteral("CtrlAcoplado"), acoplado);
}

// Driver 123 JUAN, chassis AAA111 with its horn, trailer TRL1: every document due in a month.
void vehiculoEnRegla(const TestDatabase &base)
{
    const QDate mes = kHoy.addMonths(1);
    base.ejecutar("INSERT INTO " + tabla("Choferes") + " (DNI, NOMBRE, CARNET, VPOLIZA, VRECIBO) VALUES (123, 'JUAN', ?, ?, ?)",
                  {mes, mes, mes});
    base.ejecutar("INSERT INTO " + tabla("Chasis") + " (PATENTE, VRTECNICA, VPOLIZA, VRECIBO, BOCINA) VALUES ('AAA111', ?, ?, ?, ?)",
                  {mes, mes, mes, true});
    base.ejecutar("INSERT INTO " + tabla("Acoplados") + " (PATENTE, VRTECNICA, VPOLIZA, VRECIBO) VALUES ('TRL1', ?, ?, ?)",
                  {mes, mes, mes});
}

const Vehiculo_Control kVehiculo{QStringLiteral("AAA111"), QStringLiteral("TRL1"), QStringLiteral("JUAN"), QStringLiteral("123")};

class ControlMotorTest : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        vehiculoEnRegla(*base);
    }
};

TEST_P(ControlMotorTest, EachDocumentAgainstToday)
{
    QString traza;
    ASSERT_TRUE(Controlar_Documentos(kVehiculo, kHoy, traza));
    EXPECT_FALSE(Chofer_Nuevo || Chasis_Nuevo || Acoplado_Nuevo);
    EXPECT_TRUE(Bocina_OK);

    struct Slot {
        int slot;
        const char *palabra, *columna, *clave, *valor;
    };
    const Slot casos[] = {
        {0, "Choferes", "CARNET", "DNI", "123"},        {1, "Choferes", "VPOLIZA", "DNI", "123"},
        {2, "Choferes", "VRECIBO", "DNI", "123"},       {3, "Chasis", "VRTECNICA", "PATENTE", "AAA111"},
        {4, "Chasis", "VPOLIZA", "PATENTE", "AAA111"},  {5, "Chasis", "VRECIBO", "PATENTE", "AAA111"},
        {6, "Acoplados", "VRTECNICA", "PATENTE", "TRL1"}, {7, "Acoplados", "VPOLIZA", "PATENTE", "TRL1"},
        {8, "Acoplados", "VRECIBO", "PATENTE", "TRL1"},
    };
    struct Fecha {
        const char *what;
        QVariant valor;
        bool pasa;
        QDate guardada;
    };
    const Fecha fechas[] = {
        {"today", kHoy, true, kHoy},
        {"yesterday", kHoy.addDays(-1), false, kHoy.addDays(-1)},
        {"the no-date value", Fec_Defecto, false, Fec_Defecto},
        {"empty", QVariant(QMetaType(QMetaType::QDate)), false, Fec_Defecto},
    };
    const QDate mes = kHoy.addMonths(1);
    for (const Slot &s : casos) {
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                   .arg(tabla(s.palabra), QString::fromLatin1(s.columna), QString::fromLatin1(s.clave));
        const QVariant clave = QString::fromLatin1(s.clave) == QLatin1String("DNI") ? QVariant(123) : QVariant(QString::fromLatin1(s.valor));
        for (const Fecha &f : fechas) {
            base->ejecutar(update, {f.valor, clave});
            EXPECT_EQ(Controlar_Documentos(kVehiculo, kHoy, traza), f.pasa) << s.slot << " " << f.what;
            EXPECT_EQ(Vencimientos[size_t(s.slot)], f.guardada) << s.slot << " " << f.what;
        }
        base->ejecutar(update, {mes, clave});
    }

    for (const QVariant &bocina : {QVariant(false), QVariant(QMetaType(QMetaType::Bool))}) {
        base->ejecutar("UPDATE " + tabla("Chasis") + " SET BOCINA = ?", {bocina});
        EXPECT_FALSE(Controlar_Documentos(kVehiculo, kHoy, traza)) << "horn " << bocina.toString().toStdString();
        EXPECT_FALSE(Bocina_OK);
    }
}

VORTA_ON_BOTH_ENGINES(ControlMotorTest);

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
        interruptores(c.chofer, c.chasis, c.acoplado);
        EXPECT_EQ(Controlar_Documentos(c.vehiculo, kHoy, traza), c.pasa) << c.what;
    }
    interruptores(1, 1, 1);
    Controlar_Documentos({"ZZZ999", "", "", ""}, kHoy, traza);
    EXPECT_TRUE(Chofer_Nuevo) << "an empty number looks up no driver";
    EXPECT_TRUE(Chasis_Nuevo);
    EXPECT_TRUE(Acoplado_Nuevo);
    for (const QDate &d : Vencimientos)
        EXPECT_EQ(d, Fec_Defecto);

    // All switches off: no table is read at all.
    interruptores(0, 0, 0);
    for (const char *palabra : {"Choferes", "Chasis", "Acoplados"})
        base->ejecutar("DROP TABLE " + tabla(palabra));
    EXPECT_TRUE(Controlar_Documentos(kVehiculo, kHoy, traza));
    EXPECT_FALSE(Bocina_OK);
    EXPECT_TRUE(Chofer_Nuevo && Chasis_Nuevo && Acoplado_Nuevo);
}

TEST_F(ControlTest, TheChassisLeavesItsTraceLineForLine)
{
    base->ejecutar("UPDATE " + tabla("Chasis") + " SET VPOLIZA = NULL");
    QString traza;
    EXPECT_FALSE(Controlar_Documentos(kVehiculo, kHoy, traza));
    const QStringList esperadas = {
        "Rutina: Control_Vehicular ", "Chasis: AAA111", "Acoplado: TRL1", "Chofer: JUAN", "DNI: 123", "",
        "CONTROLO CHOFER ", "CONTROLO CHASIS ", "la patente del cahsis no es vacio", "asigno la ruta de la base ",
        "abro una nueva instancia de la clase cdatos", "abro la base", "armo la consulta SQL", "abro el recorset",
        "el recorset es <> de vacio", "el vencimiento de poliza es nulo y asigno la fecha por defecto",
        "la fecha de vencimiento del recibo no es nula ", "asigno el valor del campo vencimiento de recibo",
        "el campo vrtecnica no es nulo", "asigno el valor del campo vencimiento de revision tecnica",
        "asigno el valor del campo bocina", "cierro recorset", "cierro base", "cierro la instancia de la clase datos",
        "controlo las fechas de la revicion tecnica", "controlo la bocina", "controlo las fechas del recibo",
        "controlo las fechas de LA POLIZA", "CONTROLO ACOPLADO ",
    };
    EXPECT_EQ(traza, esperadas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    QString sinFila;
    Controlar_Documentos({"NADA", "", "", ""}, kHoy, sinFila);
    EXPECT_TRUE(sinFila.contains(QStringLiteral(
        "abro el recorset\r\nel recorset esta vacio y entocesa se asignan los valores por defecto a los vencimientos\r\n"
        "cierro recorset\r\n")));
}

TEST_F(ControlTest, ATableThatCannotBeReadThrowsWithTheTraceSoFar)
{
    base->ejecutar("DROP TABLE " + tabla("Chasis"));
    QString traza;
    EXPECT_THROW(Controlar_Documentos(kVehiculo, kHoy, traza), RuntimeError);
    EXPECT_TRUE(traza.endsWith(QStringLiteral("abro el recorset\r\n"))) << traza.toStdString();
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
        Clock::setNow(QDateTime(kHoy, QTime(10, 0)));
        vehiculoEnRegla(*base);
        Resultado_Control = false;
    }
    void TearDown() override
    {
        Clock::setNow(QDateTime());
        Nivel_Usuario.clear();
        PesoTest::TearDown();
    }
    void vehiculo(const char *patente)
    {
        w->DBCombo_Patente->setEditText(QString::fromLatin1(patente));
        w->DBCombo_Acoplado->setEditText(QStringLiteral("TRL1"));
        w->DBCombo_Chofer->setEditText(QStringLiteral("JUAN"));
        w->DBCombo_DNI->setEditText(QStringLiteral("123"));
        w->DBCombo_Transportista->setEditText(QStringLiteral("RUTA SA"));
    }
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
        QTimer::singleShot(0, this, [this] { accept(); });
    }
    void done(int r) override
    {
        if (guardar_)
            guardar_();
        Advertencia_Abierta->Titulo_Parte(parte_, QStringLiteral("Corregido"));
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
    ASSERT_FALSE(w->Es_Controlado);
    whenModal<frmAdvertencia>([this](frmAdvertencia &d) {
        d.Abrir_Ventana = [this](frmAdvertencia::Parte parte, const Filtro_Advertencia &) {
            VentanaPrueba v(parte, true, [this] {
                base->ejecutar("UPDATE " + tabla("Chasis") + " SET VPOLIZA = ?", {kHoy});
            });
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
    scripted().answer(Msg::OK);
    EXPECT_FALSE(w->Control_Vehicular());
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Error de validacion Nº 966.\rNo se pudo realizar el control vehicular."));
    const QString log = QString::fromLatin1(readFile("Datos.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("Rutina: Control_Vehicular \r\nChasis: AAA111\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("CONTROLO CHOFER \r\n")));
}

class AdvertenciaTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        Clock::setNow(QDateTime(kHoy, QTime(10, 0)));
        Vencimientos.fill(kHoy);
        Vencimientos[1] = kHoy.addDays(-1);
        Vencimientos[7] = Fec_Defecto;
        Bocina_OK = false;
        Chofer_Nuevo = Chasis_Nuevo = Acoplado_Nuevo = Vehiculo_Nuevo = false;
        Advertencia_Datos = {QStringLiteral("RUTA SA"), QStringLiteral("AAA111"), QString(), QStringLiteral("O'NEIL")};
        Descripcion_Vehiculo = QStringLiteral("TRACTOR con SEMI");
        Peso_Maximo = 45000;
    }
    void TearDown() override
    {
        Clock::setNow(QDateTime());
        ProgramFolderTest::TearDown();
    }
};

TEST_F(AdvertenciaTest, LoadShowsTheLastCheck)
{
    Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("CtrlAcoplado"), 0);
    frmAdvertencia d;
    for (int i = 0; i <= 9; ++i) {
        const bool ok = i != 1 && i != 7 && i != 9;
        EXPECT_EQ(d.Tag_Imagen(i), ok ? QStringLiteral("OK") : QStringLiteral("ERROR")) << i;
        EXPECT_EQ(d.Image1[size_t(i)]->pixmap().toImage(), Imagen_Control(ok).toImage()) << i;
        if (i < 9) {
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
    whenModal<frmAdvertencia>([](frmAdvertencia &x) { QTest::keyClick(&x, Qt::Key_Escape); });
    d.exec();
    EXPECT_FALSE(Resultado_Control);
    EXPECT_EQ(Colores_Documento, (std::array<qint32, 9>{}));
    EXPECT_EQ(Advertencia_Datos, (std::array<QString, 4>{}));
}

TEST_F(AdvertenciaTest, EnterGivesThePicturesVerdict)
{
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
    struct Case {
        const char *what;
        int imagen;
        bool nuevo;          // the part's flag
        const char *dato;    // its name or plate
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
        const frmAdvertencia::Parte parte = frmAdvertencia::Parte_De(c.imagen);
        Chofer_Nuevo = parte == frmAdvertencia::Chofer && c.nuevo;
        Advertencia_Datos = {QStringLiteral("RUTA SA"), parte == frmAdvertencia::Chasis ? QString::fromLatin1(c.dato) : QString(),
                             parte == frmAdvertencia::Acoplado ? QString::fromLatin1(c.dato) : QString(),
                             parte == frmAdvertencia::Chofer ? QString::fromLatin1(c.dato) : QString()};
        Editar_Chofer = Editar_Chasis = Editar_Acoplado = !c.editar;
        frmAdvertencia d;
        d.show();
        std::optional<std::pair<frmAdvertencia::Parte, Filtro_Advertencia>> abierta;
        d.Abrir_Ventana = [&](frmAdvertencia::Parte p, const Filtro_Advertencia &f) { abierta = std::pair{p, f}; };
        QTest::mouseDClick(d.Image1[size_t(c.imagen)], Qt::LeftButton);
        ASSERT_EQ(abierta.has_value(), c.abre) << c.what;
        if (!c.abre) {
            EXPECT_EQ(Editar_Chofer, !c.editar) << "nothing changes: " << c.what;
            continue;
        }
        EXPECT_EQ(abierta->first, parte) << c.what;
        EXPECT_EQ(abierta->second.Nuevo, c.filtroNuevo) << c.what;
        EXPECT_EQ(abierta->second.Columna, QString::fromLatin1(c.columna)) << c.what;
        EXPECT_EQ(abierta->second.Valor, QString::fromLatin1(c.valor)) << c.what;
        if (!c.filtroNuevo) {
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
    EXPECT_FALSE(d.lblAnuncio->isHidden());
    EXPECT_EQ(d.lblAnuncio->text(), QStringLiteral("Este vehiculo ingresa por primera vez."));
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(d.Tag_Imagen(i), QStringLiteral("ERROR")) << i;
    EXPECT_EQ(Colores_Documento, (std::array<qint32, 9>{255, 255, 255, 255, 255, 255, 255, 255, 255}));
    for (int i : {0, 4, 9, 7}) {
        std::optional<Filtro_Advertencia> abierta;
        d.Abrir_Ventana = [&](frmAdvertencia::Parte, const Filtro_Advertencia &f) { abierta = f; };
        d.Image1_DblClick(i);
        ASSERT_TRUE(abierta.has_value()) << i;
        EXPECT_TRUE(abierta->Nuevo) << i;
    }
    Vehiculo_Nuevo = false;
    frmAdvertencia conocido;
    EXPECT_TRUE(conocido.lblAnuncio->isHidden());
    EXPECT_EQ(conocido.Tag_Imagen(0), QStringLiteral("OK"));
}

} // namespace
