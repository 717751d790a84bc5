// Every window of the program, opened on rows that hold the longest values a record keeps,
// shows its texts whole at the default font, its controls apart and inside it, its grids,
// charts, dropped lists and pictures whole, and stands where it opens: on the screen, centred
// on the screen or on its owner where it does not open at a place of its own.

#include "app/frmActualizacion.h"
#include "app/frmMain.h"
#include "common/ModalDialogs.h"
#include "common/Teclado.h"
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
#include "records/RejillaTotales.h"
#include "tickets/frmTicket.h"
#include "vehicles/EstadoControl.h"
#include "vehicles/frmAdvertencia.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The longest values the records keep where the windows show them: a plate or trailer of eight
// of the widest letter, a code of the ten digits its column takes, names of thirty of the widest
// letters, a CUIT of fifteen characters, a ticket of the eight digits a ticket prints, weights of
// eight digits and of three decimals, a first weight below nought (a scale that read short of
// its zero), a date of two two-digit numbers.
const QString PATENTE = QStringLiteral("WWWWWWWW");
constexpr qint64 CODIGO = 2147483647;
const QString NOMBRE_W = QString(30, QLatin1Char('W'));
const QString NOMBRE_M = QString(30, QLatin1Char('M'));
const QString CUIT = QStringLiteral("30-99999999-999");
constexpr qint64 TICKET = 99999999;
constexpr double PESO = 99999999;
constexpr double PESO_FRACCION = 99999.999;
constexpr double PRIMER_PESO = -99999.999;
const QDate FECHA(2026, 11, 30);
const QTime HORA(23, 58, 48);
constexpr qint64 DNI = CODIGO;

// Where a window opens: on the screen, centred on it or on its owner, or at a place of its own
// (designed or remembered).
enum class Centro { Propio, Pantalla, Duenio };

class DisenioVentanas;

// A window the case shows and returns; or one it opens modally, as the program does, and checks
// while it is up (DisenioVentanas::revisarModal), returning none.
struct CasoVentana {
    const char *nombre;
    std::function<QWidget *(DisenioVentanas &)> abrir;
    Centro centro = Centro::Propio;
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
        principal.reset();
        frmMainInstance = nullptr;
        frmMain::Fabrica_Ventanas() = nullptr;
        Lista_Abierta = false;
        DatabaseTest::TearDown();
    }

    // One row in every table, each value as long as the record keeps it.
    void Llenar() const
    {
        const QString cliente = QStringLiteral(
            "(CODIGO, NOMBRE, CALLE, NUMERO, PISO, DEPARTAMENTO, LOCALIDAD, CPOSTAL, PROVINCIA, CPROVINCIA, PAIS, TIPO, CUIT, "
            "EMAIL, TELEFONO, FAX, CELULAR, INFO, OPERADOR) VALUES (?, ?, 'AVENIDA DE LOS INMIGRANTES', '99999', '99', '999', "
            "'GENERAL VILLEGAS', 'B6230XAA', 'BUENOS AIRES', '99', 'ARGENTINA', 'RI', ?, 'ventas@coop.com.ar', '4999-9999', "
            "'4999-9998', '15-4999-9997', 'SOCIO', 'ADMINISTRADOR')");
        base->ejecutar(QStringLiteral("INSERT INTO Clientes ") + cliente, {CODIGO, NOMBRE_W, CUIT});
        base->ejecutar(QStringLiteral("INSERT INTO Transportes ") + cliente, {CODIGO, NOMBRE_W, CUIT});
        base->ejecutar(QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE, INFO, OPERADOR) VALUES "
                                      "(?, ?, 'A GRANEL', 'ADMINISTRADOR')"),
                       {CODIGO, NOMBRE_M});
        base->ejecutar(QStringLiteral("INSERT INTO Operarios (OPERADOR, PASSWORD, JERARQUIA) VALUES "
                                      "('ADMINISTRADOR', 'x', 'Instalador')"));
        for (const QString tabla : {QStringLiteral("Chasis"), QStringLiteral("Acoplados")})
            base->ejecutar(QStringLiteral("INSERT INTO %1 (PATENTE, MARCA, MODELO, SEGURO, POLIZA, TARA, INFO, OPERADOR, "
                                          "VPOLIZA, VRECIBO, VRTECNICA, TIPO) VALUES (?, 'MERCEDES BENZ', 'ACTROS 2041', "
                                          "'LA SEGUNDA', '999999999999', ?, 'PROPIO', 'ADMINISTRADOR', ?, ?, ?, 4)")
                               .arg(tabla),
                           {PATENTE, PESO_FRACCION, FECHA, FECHA, FECHA});
        base->ejecutar(QStringLiteral("UPDATE Chasis SET BOCINA = ?"), {true});
        base->ejecutar(QStringLiteral("INSERT INTO Choferes (DNI, NOMBRE, SEGURO, POLIZA, INFO, OPERADOR, VPOLIZA, VRECIBO, "
                                      "CARNET, SANCIONADO) VALUES (?, ?, 'LA SEGUNDA', "
                                      "'999999999999', 'L.E.-ARGENTINA', 'ADMINISTRADOR', ?, ?, ?, ?)"),
                       {DNI, NOMBRE_M, FECHA, FECHA, FECHA, false});
        base->ejecutar(QStringLiteral("INSERT INTO Vehiculos (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER, OPERADOR) VALUES "
                                      "(?, ?, ?, ?, ?, 'ADMINISTRADOR')"),
                       {CODIGO, PATENTE, CODIGO, PATENTE, DNI});
        const QString partes = QStringLiteral(
            "PATENTE, ACOPLADO, TICKET, FECHA_1, HORA_1, T_NOMBRE, T_CODIGO, T_CUIT, R_NOMBRE, R_CODIGO, R_CUIT, D_NOMBRE, "
            "D_CODIGO, D_CUIT, P_NOMBRE, P_CODIGO, CHOFER, DNI, AUX1, AUX2, AUX3, AUX4, AUX5, AUX6, ING_EGR, INFO, "
            "BALPAS1, OPERADOR, CONTROLV");
        const QVariantList valores = {PATENTE,
                                      PATENTE,
                                      TICKET,
                                      FECHA,
                                      HORA,
                                      NOMBRE_W,
                                      CODIGO,
                                      CUIT,
                                      NOMBRE_W,
                                      CODIGO,
                                      CUIT,
                                      NOMBRE_M,
                                      CODIGO,
                                      CUIT,
                                      NOMBRE_M,
                                      CODIGO,
                                      NOMBRE_M,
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
                       valores + QVariantList{PRIMER_PESO, 23 * 60 + 58});
        base->ejecutar(QStringLiteral("INSERT INTO Controlados (%1) VALUES (%2)").arg(partes, marcas), valores);
        base->ejecutar(QStringLiteral("INSERT INTO Reporte (%1, PLANTA, BALPAS2, FECHA_2, HORA_2, BRUTO, TARA, NETO, "
                                      "C_NOMBRE, C_CODIGO, EGRESO, INGRESO, BALANCE, PESOTEORICO, CANTPASADASMALAS, "
                                      "ULTIMALECTURAMALA) VALUES (%2, 'PLANTA NORTE', 'PLANT', ?, ?, ?, ?, ?, "
                                      "?, ?, ?, 0, ?, ?, 99, ?)")
                           .arg(partes, marcas),
                       valores
                           + QVariantList{FECHA, HORA, PESO, PRIMER_PESO, PESO - PRIMER_PESO, NOMBRE_W, CODIGO,
                                          PESO_FRACCION, -PESO_FRACCION, PESO, PESO});
        base->ejecutar(QStringLiteral("INSERT INTO Detalles (FICHA, TICKET, P_NOMBRE, P_CODIGO, REMITO, NETO) VALUES "
                                      "(1, ?, ?, '2147483647', '0001-99999999', '99999.999')"),
                       {TICKET, NOMBRE_M});
    }

public:
    // Report rows of one client and product enough for totals of twelve digits and three
    // decimals: 9999 times 99999999,999 is 999.899.999.990,001.
    void Totales_Largos() const
    {
        base->ejecutar(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
                           "INSERT INTO Reporte (TICKET, FECHA_1, HORA_1, FECHA_2, P_CODIGO, P_NOMBRE, C_CODIGO, C_NOMBRE, "
                           "INGRESO, EGRESO, BALANCE, NETO, CONTROLV) SELECT i, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ? FROM n"),
                       {FECHA, HORA, FECHA, CODIGO, NOMBRE_M, CODIGO, NOMBRE_W, 99999999.999, 99999999.999, 99999999.999,
                        true});
    }

    // A truck of chassis and trailer of type 4 whose company and driver have names of everyday
    // length, alone in their tables.
    void Camion_Comun() const
    {
        for (const char *tabla : {"Transportes", "Choferes", "Vehiculos"})
            base->ejecutar(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabla)));
        base->ejecutar(QStringLiteral("INSERT INTO Transportes (CODIGO, NOMBRE, CUIT) VALUES (7, 'RUTA SUR SA', '30-70999999-1')"));
        base->ejecutar(QStringLiteral("INSERT INTO Choferes (DNI, NOMBRE) VALUES (20111222, 'PEREZ JUAN')"));
        for (const char *tabla : {"Chasis", "Acoplados"})
            base->ejecutar(QStringLiteral("INSERT INTO %1 (PATENTE, TIPO) VALUES ('AC123BD', 4)").arg(QString::fromLatin1(tabla)));
        base->ejecutar(QStringLiteral("INSERT INTO Vehiculos (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER) VALUES "
                                      "(7, 'AC123BD', 7, 'AC123BD', 20111222)"));
    }

    // The main window, standing off the middle of the screen, as the window the user works in
    // and the owner of the windows opened from it.
    QWidget *duenio()
    {
        if (!principal) {
            frmMain::Fabrica_Ventanas() = [](const QString &, QWidget *) -> QWidget * { return nullptr; };
            principal = std::make_unique<frmMain>();
            principal->Form_Load();
            principal->move(lugarDuenio);
            principal->show();
            principal->activateWindow();
            QCoreApplication::processEvents();
            frmMainInstance = principal.get();
        }
        return principal.get();
    }

    // What the case's window shows cut or out of place, and where it stands against its place.
    QStringList revisar(QWidget &w) const
    {
        QCoreApplication::sendPostedEvents();
        QStringList faltas = Faltas_De_Disenio(&w, GetParam().permitidos);
        std::optional<QRect> centro;
        if (GetParam().centro == Centro::Pantalla)
            centro = w.screen()->geometry();
        else if (GetParam().centro == Centro::Duenio)
            centro = (w.parentWidget() ? w.parentWidget()->window() : principal.get())->frameGeometry();
        return faltas << Faltas_De_Lugar(&w, centro);
    }

    // Checks the modal window that `abrir` shows, while it is up, once `preparar` has run on it.
    // `preparar` may instead open a modal window of its own from it and check that one (with
    // revisarModal again), giving false.
    void revisarModal(const std::function<void()> &abrir, const std::function<bool(QWidget &)> &preparar = {})
    {
        QString abierta;
        closeNextModal(abierta, [this, preparar](QWidget &w) {
            if (preparar && !preparar(w))
                return;
            faltasModal = revisar(w);
            revisada = true;
        });
        abrir();
        // A window that never opened leaves the check queued: it runs now, while `abierta` lives.
        QCoreApplication::processEvents();
        EXPECT_FALSE(abierta.isEmpty()) << "no window opened";
    }

    // Opens the case's window and checks it, or the modal one it opened while that was up.
    void revisarCaso()
    {
        QWidget *w = GetParam().abrir(*this);
        QStringList faltas;
        if (w) {
            ASSERT_TRUE(w->isVisible());
            faltas = revisar(*w);
        } else {
            ASSERT_TRUE(revisada) << "the window was never up to be looked at";
            faltas = faltasModal;
        }
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }

    QStringList faltasModal;
    bool revisada = false;
    // Where the main window stands, off the middle of the screen.
    QPoint lugarDuenio{68, 106};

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
    // The type pictures the program ships, of the chassis and trailer type of the rows.
    void Imagenes_Tipo() const
    {
        QDir(path(QString())).mkpath(QStringLiteral("Gif"));
        for (const char *nombre : {"Gif/CAM04.gif", "Gif/ACO04.gif"})
            copiarAsset(QString::fromLatin1(nombre));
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
    std::unique_ptr<frmMain> principal;
};

// A record window on its row, in view mode or in edit mode, opened as the main window's menu
// opens it.
template <class W>
QWidget *Registros(DisenioVentanas &f, bool edicion, const std::function<void(W &)> &preparar = {})
{
    f.duenio();
    W w;
    if (preparar)
        preparar(w);
    f.revisarModal([&w] { w.exec(); },
                   [edicion](QWidget &abierta) {
                       if (edicion)
                           static_cast<W &>(abierta).cmdEditar->click();
                       return true;
                   });
    return nullptr;
}

// The grid ("Cuadrícula") of a record window's rows.
template <class W>
QWidget *Cuadricula(DisenioVentanas &f, const std::function<void(W &)> &preparar = {})
{
    f.duenio();
    W w;
    if (preparar)
        preparar(w);
    f.revisarModal([&w] { w.exec(); },
                   [&f](QWidget &abierta) {
                       f.revisarModal([&abierta] { static_cast<W &>(abierta).cmdGrid->click(); });
                       return false;
                   });
    return nullptr;
}

// A grid a browser opens with `boton`.
template <class W>
QWidget *Cuadricula_De(DisenioVentanas &f, QPushButton *W::*boton)
{
    auto *w = f.cargar(new W);
    f.revisarModal([w, boton] { (w->*boton)->click(); });
    return nullptr;
}

// The filter or search dialog of a field of a kind.
template <class D>
QWidget *Dialogo(DisenioVentanas &f, int tipo, const char *campo)
{
    auto *w = new D(f.duenio());
    w->Tipo = tipo;
    w->Campo = QString::fromLatin1(campo);
    return f.mostrar(w);
}

void Vehiculos_Del_Transporte(frmVehiculos &w)
{
    w.Codigo_Transporte = CODIGO;
    w.Nombre_Transporte = NOMBRE_W;
}

// The chosen row of a totals grid: the one of the long totals.
void Elegir_Totales(VentanaTotales &w)
{
    const QModelIndex celda = w.Tabla->model()->index(0, 2);
    QTest::mouseClick(w.Tabla->viewport(), Qt::LeftButton, {}, w.Tabla->visualRect(celda).center());
}

// A totals window over the long totals, their row chosen.
template <class Totales>
QWidget *Totales_Elegidos(DisenioVentanas &f)
{
    f.Totales_Largos();
    auto *w = f.mostrar(new Totales(f.duenio()));
    Elegir_Totales(*w);
    return w;
}

// The client window on the client of the long totals, its chart shown.
frmTOTCLI *Grafico_Cliente(DisenioVentanas &f)
{
    f.Totales_Largos();
    auto *w = f.mostrar(new frmTOTCLI(f.duenio()));
    w->DBCombo_Cliente->setCurrentIndex(w->DBCombo_Cliente->findText(NOMBRE_W));
    w->DBCombo_Cliente_Click();
    w->cmdGrafico->click();
    return w;
}

const Encimado_Permitido ASIDERO = {"grdDataGrid", "QSizeGrip",
                                    "a window the user sizes keeps its grip in the corner, over the grid"};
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
     },
     Centro::Pantalla},
    {"frmActualizacion_Espera",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmActualizacion;
         w->Rotular(QStringLiteral("Otro puesto actualiza los índices de la base de datos"), 20, 21);
         return f.mostrar(w);
     },
     Centro::Pantalla},
    {"frmLogin1", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmLogin1); }, Centro::Pantalla},
    {"frmLogin2", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmLogin2); }, Centro::Pantalla},
    {"frmCContrasenias", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmCContrasenias); }, Centro::Pantalla},
    {"frmAbout", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmAbout(f.duenio())); }, Centro::Duenio},
    {"frmTip",
     [](DisenioVentanas &f) -> QWidget * {
         f.copiarAsset(QStringLiteral("TIPOFDAY.TXT"));
         return f.cargar(new frmTip(f.duenio()));
     },
     Centro::Duenio},
    {"frmMenu",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmMenu(f.duenio());
         w->setWindowTitle(QStringLiteral("Tipo de Documento"));
         w->Lista->addItems({QStringLiteral("D.N.I."), QStringLiteral("L.E."), QStringLiteral("PASAPORTE")});
         return f.mostrar(w);
     },
     Centro::Duenio},
    {"frmDataGrid",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmDataGrid(f.duenio());
         auto *modelo = new QStandardItemModel(1, 3, w);
         modelo->setHorizontalHeaderLabels({QStringLiteral("PATENTE"), QStringLiteral("TICKET"), QStringLiteral("PESO")});
         modelo->setItem(0, 0, new QStandardItem(PATENTE));
         w->Asignar_Registros(modelo);
         w->setWindowTitle(QStringLiteral("Tabla de Pendientes"));
         return f.mostrar(w);
     },
     Centro::Duenio,
     {ASIDERO}},
    {"frmFiltroTexto", [](DisenioVentanas &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoTexto, "DEPARTAMENTO"); },
     Centro::Duenio},
    {"frmFiltroNumero", [](DisenioVentanas &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoNumero, "TICKET"); },
     Centro::Duenio},
    {"frmFiltroFecha", [](DisenioVentanas &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoFecha, "FECHA_1"); },
     Centro::Duenio},
    {"frmBusqueda", [](DisenioVentanas &f) { return Dialogo<frmBusqueda>(f, 1, "DEPARTAMENTO"); }, Centro::Duenio},
    {"frmTicket",
     [](DisenioVentanas &f) -> QWidget * { return f.cargar(new frmTicket); },
     Centro::Pantalla,
     {{"picture_hoja2", "*", "the sheet shows the ticket model as its items stand, one on another where they do"}}},
    {"frmOptions", [](DisenioVentanas &f) -> QWidget * { return f.mostrar(new frmOptions); }, Centro::Pantalla},
    {"frmAdvertencia",
     [](DisenioVentanas &f) -> QWidget * {
         f.duenio();
         Vencimientos.fill(FECHA);
         Bocina_OK = false;
         Chofer_Nuevo = Chasis_Nuevo = Acoplado_Nuevo = Vehiculo_Nuevo = false;
         Advertencia_Datos = {NOMBRE_W, PATENTE, PATENTE, NOMBRE_M};
         Descripcion_Vehiculo = QStringLiteral("TRACTOR 3 EJES + SEMIRREMOLQUE 3 EJES");
         Peso_Maximo = 99999;
         return f.mostrar(new frmAdvertencia);
     },
     Centro::Pantalla},
    {"frmPRODUCTO", [](DisenioVentanas &f) { return Registros<frmPRODUCTO>(f, false); }, Centro::Duenio},
    {"frmPRODUCTO_Edicion", [](DisenioVentanas &f) { return Registros<frmPRODUCTO>(f, true); }, Centro::Duenio},
    {"frmPRODUCTO_Cuadricula", [](DisenioVentanas &f) { return Cuadricula<frmPRODUCTO>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmCLIENTES", [](DisenioVentanas &f) { return Registros<frmCLIENTES>(f, false); }},
    {"frmCLIENTES_Edicion", [](DisenioVentanas &f) { return Registros<frmCLIENTES>(f, true); }},
    {"frmCLIENTES_Cuadricula", [](DisenioVentanas &f) { return Cuadricula<frmCLIENTES>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmTRANSPOR", [](DisenioVentanas &f) { return Registros<frmTRANSPOR>(f, false); }, Centro::Duenio},
    {"frmTRANSPOR_Edicion", [](DisenioVentanas &f) { return Registros<frmTRANSPOR>(f, true); }, Centro::Duenio},
    {"frmTRANSPOR_Cuadricula", [](DisenioVentanas &f) { return Cuadricula<frmTRANSPOR>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmVehiculos",
     [](DisenioVentanas &f) { return Registros<frmVehiculos>(f, false, Vehiculos_Del_Transporte); },
     Centro::Propio,
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmVehiculos_Edicion",
     [](DisenioVentanas &f) { return Registros<frmVehiculos>(f, true, Vehiculos_Del_Transporte); },
     Centro::Propio,
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmVehiculos_Cuadricula",
     [](DisenioVentanas &f) { return Cuadricula<frmVehiculos>(f, Vehiculos_Del_Transporte); },
     Centro::Duenio, {ASIDERO}},
    {"frmChasis", [](DisenioVentanas &f) { return Registros<frmChasis>(f, false); }},
    {"frmChasis_Edicion", [](DisenioVentanas &f) { return Registros<frmChasis>(f, true); }},
    {"frmChasis_Cuadricula", [](DisenioVentanas &f) { return Cuadricula<frmChasis>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmAcoplados", [](DisenioVentanas &f) { return Registros<frmAcoplados>(f, false); }},
    {"frmAcoplados_Edicion", [](DisenioVentanas &f) { return Registros<frmAcoplados>(f, true); }},
    {"frmAcoplados_Cuadricula", [](DisenioVentanas &f) { return Cuadricula<frmAcoplados>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmChoferes", [](DisenioVentanas &f) { return Registros<frmChoferes>(f, false); }},
    {"frmChoferes_Edicion", [](DisenioVentanas &f) { return Registros<frmChoferes>(f, true); }},
    {"frmChoferes_Cuadricula", [](DisenioVentanas &f) { return Cuadricula<frmChoferes>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmOperarios", [](DisenioVentanas &f) { return Registros<frmOperarios>(f, false); }, Centro::Duenio},
    {"frmOperarios_Edicion", [](DisenioVentanas &f) { return Registros<frmOperarios>(f, true); }, Centro::Duenio},
    {"frmPENDFILE", [](DisenioVentanas &f) -> QWidget * { return f.cargar(new frmPENDFILE); }, Centro::Pantalla},
    {"frmPENDFILE_Cuadricula", [](DisenioVentanas &f) { return Cuadricula_De<frmPENDFILE>(f, &frmPENDFILE::cmdGrid); },
     Centro::Duenio, {ASIDERO}},
    {"frmPLANILLA", [](DisenioVentanas &f) -> QWidget * { return f.cargar(new frmPLANILLA); }, Centro::Pantalla},
    {"frmPLANILLA_Cuadricula", [](DisenioVentanas &f) { return Cuadricula_De<frmPLANILLA>(f, &frmPLANILLA::cmdGrid); },
     Centro::Duenio, {ASIDERO}},
    {"frmPLANILLA_Detalle", [](DisenioVentanas &f) { return Cuadricula_De<frmPLANILLA>(f, &frmPLANILLA::cmdDetalle); },
     Centro::Duenio, {ASIDERO}},
    {"frmControlados", [](DisenioVentanas &f) -> QWidget * { return f.cargar(new frmControlados(f.duenio())); },
     Centro::Duenio},
    {"frmControlados_Cuadricula",
     [](DisenioVentanas &f) { return Cuadricula_De<frmControlados>(f, &frmControlados::cmdGrid); }, Centro::Duenio, {ASIDERO}},
    {"frmDetalle",
     [](DisenioVentanas &f) -> QWidget * {
         auto *w = new frmDetalle(f.duenio());
         w->Label_Indice->setText(QString::number(TICKET));
         w->Fijar_Neto(PESO);
         // A line being entered: the product of the longest name, as typed or chosen.
         w->DBCombo_Producto->setEditText(NOMBRE_W);
         return f.mostrar(w);
     },
     Centro::Duenio},
    {"frmTotProducto", Totales_Elegidos<frmTotProducto>, Centro::Duenio},
    {"frmTOTCLI", Totales_Elegidos<frmTOTCLI>, Centro::Duenio},
    // The chart stands where the totals stood, centred on their owner, and gives them back that place.
    {"frmTOTCLI_Grafico", [](DisenioVentanas &f) -> QWidget * { return Grafico_Cliente(f); }, Centro::Duenio,
     {{"Grafico", "*", "the chart covers the window's controls while it shows"}}},
    {"frmTOTCLI_Vuelta",
     [](DisenioVentanas &f) -> QWidget * {
         frmTOTCLI *w = Grafico_Cliente(f);
         QTest::mouseClick(w->Grafico->viewport(), Qt::LeftButton);
         return w;
     },
     Centro::Duenio},
    {"frmPeso",
     [](DisenioVentanas &f) -> QWidget * {
         f.Imagenes_Tipo();
         auto *w = f.mostrar(new frmPeso);
         EXPECT_TRUE(w->Form_Load());
         // A truck entered on the first pass, and the pending one on the second, a reading on
         // the scale giving its net.
         w->tbsOptions->setCurrentIndex(0);
         Teclear(w->DBCombo_Patente, PATENTE);
         Pulsar_Foco(Qt::Key_Return);
         w->tbsOptions->setCurrentIndex(1);
         w->Llena_Lista_Pendientes();
         w->DBCombo_Patente_2->setEditText(PATENTE);
         w->Peso_Visor[1] = PESO;
         w->Shape_led_1->show();
         w->Label_Neto_Change();
         return w;
     },
     Centro::Pantalla,
     {{"ImageControl", "ImgChasis", "the pass or fail mark stands at the left of the truck's picture"},
      {"ImageControl_2", "ImgChasis_2", "the pass or fail mark stands at the left of the truck's picture"}}},
    {"frmControl",
     [](DisenioVentanas &f) -> QWidget * {
         f.Imagenes_Tipo();
         auto *w = f.mostrar(new frmControl);
         EXPECT_TRUE(w->Form_Load());
         Teclear(w->DBCombo_Patente, PATENTE);
         Pulsar_Foco(Qt::Key_Return);
         return w;
     },
     Centro::Pantalla,
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmControl_Imagenes",
     [](DisenioVentanas &f) -> QWidget * {
         // The pictures of a truck whose company and driver have names of everyday length.
         f.Imagenes_Tipo();
         f.Camion_Comun();
         auto *w = f.mostrar(new frmControl);
         EXPECT_TRUE(w->Form_Load());
         Teclear(w->DBCombo_Patente, QStringLiteral("AC123BD"));
         Pulsar_Foco(Qt::Key_Return);
         EXPECT_FALSE(w->ImgChasis->pixmap().isNull());
         EXPECT_FALSE(w->ImgAcoplado->pixmap().isNull());
         return w;
     },
     Centro::Pantalla,
     {ACOPLADO_SOBRE_CHASIS}},
};

TEST_P(DisenioVentanas, EveryWindowShowsItsTextsWhole)
{
    revisarCaso();
}

std::string Nombre_Caso(const ::testing::TestParamInfo<CasoVentana> &info)
{
    return info.param.nombre;
}

INSTANTIATE_TEST_SUITE_P(Ventanas, DisenioVentanas, ::testing::ValuesIn(CASOS), Nombre_Caso);

// The windows that open centred on their owner, the main window dragged into the bottom right
// corner of the screen and partly off it: each stands as near its owner's centre as it can
// wholly on the screen, borders and all. Qt's own centring of a dialog keeps only its inside on
// the screen, and its right and bottom borders out of it.
class DuenioEnLaEsquina : public DisenioVentanas
{
protected:
    void SetUp() override
    {
        DisenioVentanas::SetUp();
        lugarDuenio = {900, 650};
    }
};

TEST_P(DuenioEnLaEsquina, EveryWindowCentredOnItsOwnerStandsWhollyOnTheScreen)
{
    revisarCaso();
}

std::vector<CasoVentana> Centrados_En_Duenio()
{
    std::vector<CasoVentana> casos;
    std::copy_if(std::begin(CASOS), std::end(CASOS), std::back_inserter(casos),
                 [](const CasoVentana &caso) { return caso.centro == Centro::Duenio; });
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Ventanas, DuenioEnLaEsquina, ::testing::ValuesIn(Centrados_En_Duenio()), Nombre_Caso);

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
