// Every window of the program, opened on rows that hold the longest values a record keeps,
// shows its texts whole at the default font, its controls apart and inside it.

#include "app/frmActualizacion.h"
#include "app/frmMain.h"
#include "common/ModalDialogs.h"
#include "common/RevisionDisenio.h"
#include "common/TestDatabase.h"
#include "control/frmControl.h"
#include "foundation/Globals.h"
#include "foundation/frmAbout.h"
#include "foundation/frmBusqueda.h"
#include "foundation/frmCContrasenias.h"
#include "foundation/frmDataGrid.h"
#include "foundation/frmFiltro.h"
#include "foundation/frmLogin1.h"
#include "foundation/frmLogin2.h"
#include "foundation/frmMenu.h"
#include "foundation/frmTip.h"
#include "master/frmAcoplados.h"
#include "master/frmCLIENTES.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"
#include "master/frmOperarios.h"
#include "master/frmPRODUCTO.h"
#include "master/frmTRANSPOR.h"
#include "master/frmVehiculos.h"
#include "options/frmOptions.h"
#include "records/frmControlados.h"
#include "records/frmDetalle.h"
#include "records/frmPENDFILE.h"
#include "records/frmPLANILLA.h"
#include "records/frmTOTCLI.h"
#include "records/frmTotProducto.h"
#include "tickets/frmTicket.h"
#include "vehicles/EstadoControl.h"
#include "vehicles/frmAdvertencia.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>

#include <functional>
#include <memory>

namespace {

// The longest values the records keep where the windows show them: a plate or trailer of eight
// of the widest letter, a ticket of the eight digits a ticket prints, the widest weight a
// ticket's slot takes (eight digits: a fraction's point is narrower than a digit), a date of
// two two-digit numbers.
const QString PATENTE = QStringLiteral("WWWWWWWW");
constexpr qint64 TICKET = 99999999;
constexpr double PESO = 99999999;
const QDate FECHA(2026, 11, 30);
const QTime HORA(23, 58, 48);
constexpr qint64 DNI = 999999999;

class DisenioVentanas;

struct CasoVentana {
    const char *nombre;
    std::function<QWidget *(DisenioVentanas &)> abrir;
    QList<Encimado_Permitido> permitidos = {};
};

// A failing case names its window.
void PrintTo(const CasoVentana &caso, std::ostream *os)
{
    *os << caso.nombre;
}

class DisenioVentanas : public DatabaseTest, public ::testing::WithParamInterface<CasoVentana>
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The settings file the program ships, with the table addresses of this database.
        QFile enviado(QStringLiteral(VORTA_SOURCE_DIR "/assets/Vorta.ini"));
        ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
        writeFile(QStringLiteral("Vorta.ini"), enviado.readAll() + "\r\n" + readFile(QStringLiteral("Vorta.ini")));
        Usuario_Actual = QStringLiteral("ADMINISTRADOR");
        Nivel_Usuario = QStringLiteral("Instalador");
        Fecha_Frm = QStringLiteral("DD/MM/YYYY");
        Fecha_Chr = QStringLiteral("#");
        Lista_Abierta = true;
        Llenar();
    }
    void TearDown() override
    {
        ventana.reset();
        frmMain::Fabrica_Ventanas() = nullptr;
        Lista_Abierta = false;
        DatabaseTest::TearDown();
    }

    // One row in every table, each value as long as the record keeps it.
    void Llenar() const
    {
        base->ejecutar(QStringLiteral(
            "INSERT INTO Clientes (CODIGO, NOMBRE, CALLE, NUMERO, PISO, DEPARTAMENTO, LOCALIDAD, CPOSTAL, PROVINCIA, "
            "CPROVINCIA, PAIS, TIPO, CUIT, EMAIL, TELEFONO, FAX, CELULAR, INFO, OPERADOR) VALUES (99999, "
            "'COOPERATIVA AGRICOLA', 'AVENIDA DE LOS INMIGRANTES', '99999', '99', '999', 'GENERAL VILLEGAS', "
            "'B6230XAA', 'BUENOS AIRES', '99', 'ARGENTINA', 'RI', '30-71234567-9', 'ventas@coop.com.ar', "
            "'4999-9999', '4999-9998', '15-4999-9997', 'SOCIO', 'ADMINISTRADOR')"));
        base->ejecutar(QStringLiteral(
            "INSERT INTO Transportes (CODIGO, NOMBRE, CALLE, NUMERO, LOCALIDAD, PROVINCIA, PAIS, CUIT, OPERADOR) VALUES "
            "(99999, 'TRANSPORTES DEL SUR S.R.L.', 'RUTA NACIONAL 33', '99999', 'RUFINO', 'SANTA FE', 'ARGENTINA', "
            "'30-70999999-1', 'ADMINISTRADOR')"));
        base->ejecutar(QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE, INFO, OPERADOR) VALUES "
                                      "(99999, 'GIRASOL ALTO OLEICO', 'A GRANEL', 'ADMINISTRADOR')"));
        base->ejecutar(QStringLiteral("INSERT INTO Operarios (OPERADOR, PASSWORD, JERARQUIA) VALUES "
                                      "('ADMINISTRADOR', 'x', 'Instalador')"));
        for (const QString tabla : {QStringLiteral("Chasis"), QStringLiteral("Acoplados")})
            base->ejecutar(QStringLiteral("INSERT INTO %1 (PATENTE, MARCA, MODELO, SEGURO, POLIZA, TARA, INFO, OPERADOR, "
                                          "VPOLIZA, VRECIBO, VRTECNICA, TIPO) VALUES (?, 'MERCEDES BENZ', 'ACTROS 2041', "
                                          "'LA SEGUNDA', '999999999999', ?, 'PROPIO', 'ADMINISTRADOR', ?, ?, ?, 4)")
                               .arg(tabla),
                           {PATENTE, PESO, FECHA, FECHA, FECHA});
        base->ejecutar(QStringLiteral("UPDATE Chasis SET BOCINA = ?"), {true});
        base->ejecutar(QStringLiteral("INSERT INTO Choferes (DNI, NOMBRE, SEGURO, POLIZA, INFO, OPERADOR, VPOLIZA, VRECIBO, "
                                      "CARNET, SANCIONADO) VALUES (?, 'GONZALEZ JUAN CARLOS', 'LA SEGUNDA', "
                                      "'999999999999', 'L.E.-ARGENTINA', 'ADMINISTRADOR', ?, ?, ?, ?)"),
                       {DNI, FECHA, FECHA, FECHA, false});
        base->ejecutar(QStringLiteral("INSERT INTO Vehiculos (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER, OPERADOR) VALUES "
                                      "(99999, ?, 99999, ?, ?, 'ADMINISTRADOR')"),
                       {PATENTE, PATENTE, DNI});
        const QString partes = QStringLiteral(
            "PATENTE, ACOPLADO, TICKET, FECHA_1, HORA_1, T_NOMBRE, T_CODIGO, T_CUIT, R_NOMBRE, R_CODIGO, R_CUIT, D_NOMBRE, "
            "D_CODIGO, D_CUIT, P_NOMBRE, P_CODIGO, CHOFER, DNI, AUX1, AUX2, AUX3, AUX4, AUX5, AUX6, ING_EGR, INFO, "
            "BALPAS1, OPERADOR, CONTROLV");
        const QVariantList valores = {PATENTE,
                                      PATENTE,
                                      TICKET,
                                      FECHA,
                                      HORA,
                                      QStringLiteral("TRANSPORTES DEL SUR S.R.L."),
                                      99999,
                                      QStringLiteral("30-70999999-1"),
                                      QStringLiteral("COOPERATIVA AGRICOLA"),
                                      99999,
                                      QStringLiteral("30-71234567-9"),
                                      QStringLiteral("ACEITERA GENERAL DEHEZA SA"),
                                      99998,
                                      QStringLiteral("30-50999999-7"),
                                      QStringLiteral("GIRASOL ALTO OLEICO"),
                                      99999,
                                      QStringLiteral("GONZALEZ JUAN CARLOS"),
                                      DNI,
                                      QStringLiteral("12345678"),
                                      QStringLiteral("R-0001-00099999"),
                                      QStringLiteral("C. DE PORTE 9999"),
                                      QStringLiteral("99999999"),
                                      QStringLiteral("0001-99999"),
                                      QStringLiteral("CAMPO LA ESTRELLA"),
                                      QStringLiteral("E"),
                                      QStringLiteral("CARGA COMPLETA"),
                                      QStringLiteral("PLANT"),
                                      QStringLiteral("ADMINISTRADOR"),
                                      true};
        const QString marcas = QStringList(valores.size(), QStringLiteral("?")).join(QLatin1Char(','));
        base->ejecutar(QStringLiteral("INSERT INTO Pendientes (%1, PESO, VALOR3) VALUES (%2, ?, ?)").arg(partes, marcas),
                       valores + QVariantList{PESO, 23 * 60 + 58});
        base->ejecutar(QStringLiteral("INSERT INTO Controlados (%1) VALUES (%2)").arg(partes, marcas), valores);
        base->ejecutar(QStringLiteral("INSERT INTO Reporte (%1, PLANTA, BALPAS2, FECHA_2, HORA_2, BRUTO, TARA, NETO, "
                                      "C_NOMBRE, C_CODIGO, EGRESO, INGRESO, BALANCE, PESOTEORICO, CANTPASADASMALAS, "
                                      "ULTIMALECTURAMALA) VALUES (%2, 'PLANTA NORTE', 'PLANT', ?, ?, ?, ?, ?, "
                                      "'COOPERATIVA AGRICOLA', 99999, ?, 0, ?, ?, 99, ?)")
                           .arg(partes, marcas),
                       valores + QVariantList{FECHA, HORA, PESO, PESO, PESO, PESO, -PESO, PESO, PESO});
        base->ejecutar(QStringLiteral("INSERT INTO Detalles (FICHA, TICKET, P_NOMBRE, P_CODIGO, REMITO, NETO) VALUES "
                                      "(1, ?, 'GIRASOL ALTO OLEICO', '9999999999', '0001-99999999', '99999999')"),
                       {TICKET});
    }

public:
    // Shows a window its case made and loaded, and keeps it for the length of the test.
    template <class W>
    W *mostrar(W *w)
    {
        ventana.reset(w);
        w->show();
        return w;
    }
    // Copies a file the program ships into the program folder.
    void copiarAsset(const QString &nombre) const
    {
        QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/") + nombre, path(nombre));
    }
    // Loads a window that says whether it could, and shows it.
    template <class W>
    W *cargar(W *w)
    {
        EXPECT_TRUE(w->Form_Load()) << w->metaObject()->className();
        return mostrar(w);
    }

protected:
    std::unique_ptr<QWidget> ventana;
};

// A record window on its row, in view mode or in edit mode.
template <class W>
QWidget *Registros(DisenioVentanas &f, bool edicion, const std::function<void(W &)> &preparar = {})
{
    auto *w = new W;
    if (preparar)
        preparar(*w);
    f.cargar(w);
    if (edicion)
        w->cmdEditar->click();
    return w;
}

// The filter or search dialog of a field of a kind.
template <class D>
QWidget *Dialogo(DisenioVentanas &f, int tipo, const char *campo)
{
    auto *w = new D;
    w->Tipo = tipo;
    w->Campo = QString::fromLatin1(campo);
    return f.mostrar(w);
}

void Vehiculos_Del_Transporte(frmVehiculos &w)
{
    w.Codigo_Transporte = 99999;
    w.Nombre_Transporte = QStringLiteral("TRANSPORTES DEL SUR S.R.L.");
}

const Encimado_Permitido ACOPLADO_SOBRE_CHASIS = {"ImgAcoplado", "ImgChasis",
                                                  "the trailer's picture stands over the back of the chassis's"};

const CasoVentana CASOS[] = {
    {"frmMain",
     [](DisenioVentanas &f) -> QWidget * {
         // The tip of the day is a window of its own.
         frmMain::Fabrica_Ventanas() = [](const QString &, QWidget *) -> QWidget * { return nullptr; };
         auto *w = new frmMain;
         f.mostrar(w);
         w->Form_Load();
         return w;
     }},
    {"frmActualizacion",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmActualizacion;
         w->Rotular(QStringLiteral("Actualizando los índices de la base de datos"), 20, 21);
         return f.mostrar(w);
     }},
    {"frmActualizacion_Espera",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmActualizacion;
         w->Rotular(QStringLiteral("Otro puesto actualiza los índices de la base de datos"), 20, 21);
         return f.mostrar(w);
     }},
    {"frmLogin1", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmLogin1); }},
    {"frmLogin2", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmLogin2); }},
    {"frmCContrasenias", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmCContrasenias); }},
    {"frmAbout", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmAbout); }},
    {"frmTip",
     [](DisenioVentanas &f) -> QWidget * {
         f.copiarAsset(QStringLiteral("TIPOFDAY.TXT"));
         return f.cargar(new frmTip);
     }},
    {"frmMenu",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmMenu;
         w->setWindowTitle(QStringLiteral("Tipo de Documento"));
         w->Lista->addItems({QStringLiteral("D.N.I."), QStringLiteral("L.E."), QStringLiteral("PASAPORTE")});
         return f.mostrar(w);
     }},
    {"frmDataGrid",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmDataGrid;
         auto *modelo = new QStandardItemModel(1, 3, w);
         modelo->setHorizontalHeaderLabels({QStringLiteral("PATENTE"), QStringLiteral("TICKET"), QStringLiteral("PESO")});
         modelo->setItem(0, 0, new QStandardItem(PATENTE));
         w->Asignar_Registros(modelo);
         w->setWindowTitle(QStringLiteral("Tabla de Pendientes"));
         return f.mostrar(w);
     },
     {{"grdDataGrid", "QSizeGrip", "a window the user sizes keeps its grip in the corner, over the grid"}}},
    {"frmFiltroTexto", [](DisenioVentanas &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoTexto, "DEPARTAMENTO"); }},
    {"frmFiltroNumero", [](DisenioVentanas &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoNumero, "TICKET"); }},
    {"frmFiltroFecha", [](DisenioVentanas &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoFecha, "FECHA_1"); }},
    {"frmBusqueda", [](DisenioVentanas &f) { return Dialogo<frmBusqueda>(f, 1, "DEPARTAMENTO"); }},
    {"frmTicket",
     [](DisenioVentanas &f) -> QWidget * { return f.cargar(new frmTicket); },
     {{"picture_hoja2", "*", "the sheet shows the ticket model as its items stand, one on another where they do"}}},
    {"frmOptions", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmOptions); }},
    {"frmAdvertencia",
     [](DisenioVentanas &f) -> QWidget * {
         Vencimientos.fill(FECHA);
         Bocina_OK = false;
         Chofer_Nuevo = Chasis_Nuevo = Acoplado_Nuevo = Vehiculo_Nuevo = false;
         Advertencia_Datos = {QStringLiteral("TRANSPORTES DEL SUR S.R.L."), PATENTE, PATENTE,
                              QStringLiteral("GONZALEZ JUAN CARLOS")};
         Descripcion_Vehiculo = QStringLiteral("TRACTOR 3 EJES + SEMIRREMOLQUE 3 EJES");
         Peso_Maximo = 99999;
         return f.mostrar(new frmAdvertencia);
     }},
    {"frmPRODUCTO", [](DisenioVentanas &f) { return Registros<frmPRODUCTO>(f, false); }},
    {"frmPRODUCTO_Edicion", [](DisenioVentanas &f) { return Registros<frmPRODUCTO>(f, true); }},
    {"frmCLIENTES", [](DisenioVentanas &f) { return Registros<frmCLIENTES>(f, false); }},
    {"frmCLIENTES_Edicion", [](DisenioVentanas &f) { return Registros<frmCLIENTES>(f, true); }},
    {"frmTRANSPOR", [](DisenioVentanas &f) { return Registros<frmTRANSPOR>(f, false); }},
    {"frmTRANSPOR_Edicion", [](DisenioVentanas &f) { return Registros<frmTRANSPOR>(f, true); }},
    {"frmVehiculos",
     [](DisenioVentanas &f) { return Registros<frmVehiculos>(f, false, Vehiculos_Del_Transporte); },
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmVehiculos_Edicion",
     [](DisenioVentanas &f) { return Registros<frmVehiculos>(f, true, Vehiculos_Del_Transporte); },
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmChasis", [](DisenioVentanas &f) { return Registros<frmChasis>(f, false); }},
    {"frmChasis_Edicion", [](DisenioVentanas &f) { return Registros<frmChasis>(f, true); }},
    {"frmAcoplados", [](DisenioVentanas &f) { return Registros<frmAcoplados>(f, false); }},
    {"frmAcoplados_Edicion", [](DisenioVentanas &f) { return Registros<frmAcoplados>(f, true); }},
    {"frmChoferes", [](DisenioVentanas &f) { return Registros<frmChoferes>(f, false); }},
    {"frmChoferes_Edicion", [](DisenioVentanas &f) { return Registros<frmChoferes>(f, true); }},
    {"frmOperarios", [](DisenioVentanas &f) { return Registros<frmOperarios>(f, false); }},
    {"frmOperarios_Edicion", [](DisenioVentanas &f) { return Registros<frmOperarios>(f, true); }},
    {"frmPENDFILE", [](DisenioVentanas &f) -> QWidget * { return f.cargar(new frmPENDFILE); }},
    {"frmPLANILLA", [](DisenioVentanas &f) -> QWidget * { return f.cargar(new frmPLANILLA); }},
    {"frmControlados", [](DisenioVentanas &f) -> QWidget * { return f.cargar(new frmControlados); }},
    {"frmDetalle",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmDetalle;
         w->Label_Indice->setText(QString::number(TICKET));
         w->Fijar_Neto(PESO);
         return f.mostrar(w);
     }},
    {"frmTotProducto", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmTotProducto); }},
    {"frmTOTCLI", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmTOTCLI); }},
    {"frmPeso", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmPeso); }},
    {"frmControl", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmControl); }},
};

TEST_P(DisenioVentanas, EveryWindowShowsItsTextsWhole)
{
    QWidget *w = GetParam().abrir(*this);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    QCoreApplication::sendPostedEvents();
    const QStringList faltas = Faltas_De_Disenio(w, GetParam().permitidos);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ventanas, DisenioVentanas, ::testing::ValuesIn(CASOS),
                         [](const ::testing::TestParamInfo<CasoVentana> &info) { return std::string(info.param.nombre); });

// The menu opens these record windows without an owner; they stand centred on the main window
// the user opened them from, wherever it stands, not on the screen, also when the desktop names
// no window active (no window manager).
class VentanasDelMenu : public DisenioVentanas
{
};

TEST_F(VentanasDelMenu, ProductsTransportAndOperatorsOpenCentredOnTheMainWindow)
{
    frmMain::Fabrica_Ventanas() = [](const QString &, QWidget *) -> QWidget * { return nullptr; };
    frmMain main;
    main.Form_Load();
    frmMain::Fabrica_Ventanas() = nullptr;
    frmMainInstance = &main;
    // Low enough for the tallest of them, centred on it, to stand whole on the screen.
    main.move(68, 300);
    ASSERT_NE(main.frameGeometry().center(), main.screen()->geometry().center());
    const struct {
        void (frmMain::*entrada)();
        const char *ventana;
    } casos[] = {{&frmMain::Productos_Click, "frmPRODUCTO"},
                 {&frmMain::transportistas_Click, "frmTRANSPOR"},
                 {&frmMain::operarios_Click, "frmOperarios"}};
    for (const auto &caso : casos) {
        QRect lugar, marco;
        QString abierta;
        closeNextModal(abierta, [&](QWidget &w) {
            lugar = w.geometry();
            marco = main.frameGeometry();
        });
        (main.*caso.entrada)();
        ASSERT_EQ(abierta, QString::fromLatin1(caso.ventana));
        // Within the breadth of a window's frame.
        EXPECT_LE((lugar.center() - marco.center()).manhattanLength(), 8) << caso.ventana;
    }
}

} // namespace
