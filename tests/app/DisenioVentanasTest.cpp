// Every window of the program, opened on rows that hold the longest values a record keeps,
// shows its texts whole at the default font, its controls apart and inside it, its grids,
// charts, dropped lists and pictures whole, and stands where it opens: on the screen, centred
// on the screen or on its owner where it does not open at a place of its own.

#include "app/frmActualizacion.h"
#include "app/frmMain.h"
#include "app/Startup.h"
#include "common/FilasEsquema.h"
#include "common/ModalDialogs.h"
#include "common/Teclado.h"
#include "common/RevisionDisenio.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "control/frmControl.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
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
#include "foundation/ListaPaginada.h"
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
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QTabWidget>
#include <QTranslator>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Values the test gives where the program computes or is told them, not read from a row: a
// weight on the scale of eight digits (what a ticket prints of it) and the dates of documents.
constexpr double PESO = 99999999;
const QDate FECHA(2026, 11, 30);
const QTime HORA(23, 58, 48);

// Where a window opens: on the screen, centred on it or on its owner, or at a place of its own
// (designed or remembered).
enum class Centro { Propio, Pantalla, Duenio };

class DisenioBase;

// A window the case shows and returns; or one it opens modally, as the program does, and checks
// while it is up (DisenioBase::revisarModal), returning none.
struct CasoVentana {
    const char *nombre;
    std::function<QWidget *(DisenioBase &)> abrir;
    Centro centro = Centro::Propio;
    QList<Encimado_Permitido> permitidos = {};
    // The operator's click made the window take another size, as it is meant to.
    bool tamanioPedido = false;
};

// A case run on rows written in one of the widest letters: in one font W is the wider, in
// another M.
struct CasoLetra {
    CasoVentana caso;
    char letra;
};

// A failing case names its window and its letter.
void PrintTo(const CasoLetra &c, std::ostream *os)
{
    *os << c.caso.nombre << '_' << c.letra;
}

// A text column of no declared length holds the remarks, which their boxes take up to 255
// characters, and the client a report keeps, the whole text of the sender's or recipient's box.
constexpr int LARGO_NOTAS = 255;

// Where the program reads a meaning into a column, the widest value of that meaning in row
// `fila` (0 or 1, -1 for the rows of everyday width) of a run of `letra`; none where the value
// made from the column's type stands.
std::optional<QVariant> Valor_Con_Sentido(const ColumnaEsquema &c, int fila, QChar letra, int tipoChasis, int tipoAcoplado)
{
    const auto es = [&c](const char *tabla, std::initializer_list<const char *> columnas) {
        if (tabla && c.tabla.compare(QLatin1String(tabla), Qt::CaseInsensitive) != 0)
            return false;
        return std::any_of(columnas.begin(), columnas.end(), [&c](const char *columna) {
            return c.nombre.compare(QLatin1String(columna), Qt::CaseInsensitive) == 0;
        });
    };
    const auto texto = [&](int largo) {
        return Valor_Mas_Ancho(ColumnaEsquema{c.tabla, c.nombre, ColumnaEsquema::Texto, largo}, letra, fila, 0);
    };
    // The type of a chassis or trailer names a row the program ships, with its pictures: the one
    // of the longest description.
    if (es("Chasis", {"TIPO"}))
        return tipoChasis;
    if (es("Acoplados", {"TIPO"}))
        return tipoAcoplado;
    // The level of an operator is one the program knows; "Instalador" is the longest.
    if (es("Operarios", {"JERARQUIA"}))
        return QStringLiteral("Instalador");
    // The rows of everyday width keep theirs.
    if (fila < 0)
        return std::nullopt;
    // The names of the scales and of the plant, which the options window takes 5 long at most.
    if (es(nullptr, {"BALPAS1", "BALPAS2", "PLANTA"}))
        return texto(5);
    // The control station stores the trailer and the driver as its boxes hold them: at most the
    // 30 characters of the plate and name columns they come from.
    if (es("Controlados", {"ACOPLADO", "CHOFER"}))
        return texto(30);
    // A code or document number kept as a double-precision number is a whole number of the
    // code or document it copies, none below nought.
    if (c.tipo == ColumnaEsquema::Doble && (c.nombre.endsWith(QLatin1String("CODIGO"), Qt::CaseInsensitive) || es(nullptr, {"DNI"})))
        return Valor_Mas_Ancho(ColumnaEsquema{c.tabla, c.nombre, ColumnaEsquema::Entero32}, letra, fila, 0);
    // A product line's code and net are kept as typed, in boxes that take digits only.
    if (es("Detalles", {"P_CODIGO", "NETO"}))
        return QString(c.largo, QLatin1Char('9'));
    // A driver's document type and nationality, each of the 25 characters its box takes.
    if (es("Choferes", {"INFO"}))
        return texto(25).toString() + QLatin1Char('-') + texto(25).toString();
    return std::nullopt;
}

// The program's settings and counters (the settings table) are no record a window shows.
const QStringList SIN_FILAS = {QStringLiteral("Tabla_Global")};

// Notes the size each window has as it shows the first time, before its own handler runs.
class TamaniosAlMostrarse : public QObject
{
public:
    QHash<const QObject *, QSize> tamanios;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
            && !tamanios.contains(watched)) {
            tamanios.insert(watched, static_cast<QWidget *>(watched)->size());
            connect(watched, &QObject::destroyed, this, [this, watched] { tamanios.remove(watched); });
        }
        return QObject::eventFilter(watched, event);
    }
};

class DisenioBase : public DatabaseTest
{
protected:
    void SetUp() override
    {
        qApp->installEventFilter(&alMostrarse);
        // The forms of the program's own locale, as a system that names none gives it.
        localeAnterior = QLocale();
        Fijar_Idioma(QLocale::c(), textosQt);
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The settings file the program ships, with the table addresses of this database.
        QFile enviado(QStringLiteral(VORTA_SOURCE_DIR "/assets/Vorta.ini"));
        ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
        writeFile(QStringLiteral("Vorta.ini"), enviado.readAll() + "\r\n" + readFile(QStringLiteral("Vorta.ini")));
        Llenar();
        Usuario_Actual = valor(QStringLiteral("Operarios"), QStringLiteral("OPERADOR")).toString();
        Nivel_Usuario = QStringLiteral("Instalador");
        Fecha_Frm = QStringLiteral("DD/MM/YYYY");
        Fecha_Chr = QStringLiteral("#");
        Lista_Abierta = true;
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&alMostrarse);
        ventana.reset();
        principal.reset();
        frmMainInstance = nullptr;
        frmMain::Fabrica_Ventanas() = nullptr;
        Lista_Abierta = false;
        DatabaseTest::TearDown();
        QCoreApplication::removeTranslator(&textosQt);
        QLocale::setDefault(localeAnterior);
    }

    // Two rows in every table, each value as wide as its column takes, made from the schema.
    void Llenar() const
    {
        Llenar_Del_Esquema(*base, letra, LARGO_NOTAS, sentido(), SIN_FILAS);
    }
    // The values of Valor_Con_Sentido for the types the schema ships.
    Valor_Propio sentido() const
    {
        const auto mas_largo = [this](const char *tabla) {
            return base
                ->valor(QStringLiteral("SELECT TIPO FROM %1 ORDER BY length(DESCRIPCION) DESC, TIPO").arg(QString::fromLatin1(tabla)))
                .toInt();
        };
        return [l = letra, tipoChasis = mas_largo("TChasis"), tipoAcoplado = mas_largo("TAcoplados")](
                   const ColumnaEsquema &c, int fila) { return Valor_Con_Sentido(c, fila, l, tipoChasis, tipoAcoplado); };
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
                       {FECHA, HORA, FECHA, valor(QStringLiteral("Productos"), QStringLiteral("CODIGO")),
                        valor(QStringLiteral("Productos"), QStringLiteral("NOMBRE")),
                        valor(QStringLiteral("Clientes"), QStringLiteral("CODIGO")),
                        valor(QStringLiteral("Reporte"), QStringLiteral("C_NOMBRE")), 99999999.999, 99999999.999,
                        99999999.999, true});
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
        QStringList faltas = Faltas_De_Disenio(&w, caso->permitidos);
        // The window checked, and the one the case showed, keep the size they showed at,
        // whatever was done in them since: a window that changes its fixed size once shown may
        // keep a black inside under a window manager.
        QList<const QWidget *> vistas;
        if (!caso->tamanioPedido)
            vistas << &w;
        if (ventana && ventana.get() != &w)
            vistas << ventana.get();
        for (const QWidget *v : vistas) {
            const QSize alMostrar = alMostrarse.tamanios.value(v);
            if (alMostrar.isValid() && alMostrar != v->size())
                faltas << QStringLiteral("%1: it showed at %2x%3 and then took %4x%5")
                              .arg(v->objectName())
                              .arg(alMostrar.width())
                              .arg(alMostrar.height())
                              .arg(v->width())
                              .arg(v->height());
        }
        std::optional<QRect> centro;
        if (caso->centro == Centro::Pantalla)
            centro = w.screen()->geometry();
        else if (caso->centro == Centro::Duenio)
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
        QWidget *w = caso->abrir(*this);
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

    // The case checked, and the letter its rows are written in.
    const CasoVentana *caso = nullptr;
    QChar letra = QLatin1Char('W');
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
    // The type pictures the program ships.
    void Imagenes_Tipo() const
    {
        QDir(path(QString())).mkpath(QStringLiteral("Gif"));
        for (const QString &nombre : QDir(QStringLiteral(VORTA_SOURCE_DIR "/assets/Gif")).entryList(QDir::Files))
            copiarAsset(QStringLiteral("Gif/") + nombre);
    }
    // A column of one of the two widest rows of a table: the first, or the second.
    QVariant valor(const QString &tabla, const QString &columna, int fila = 0) const
    {
        return base->valor(QStringLiteral("SELECT %1 FROM %2 WHERE ID <= 2 ORDER BY ID LIMIT 1 OFFSET %3").arg(columna, tabla).arg(fila));
    }
    // Adds a setting to the program's settings file, before the window that reads it opens: under
    // its section's heading, since the program reads a section only where it first stands.
    void Ajustar(const char *seccion, const char *clave, const char *valor) const
    {
        QByteArray texto = readFile(QStringLiteral("Vorta.ini"));
        const QByteArray titulo = QByteArray("[") + seccion + "]\r\n";
        const QByteArray linea = QByteArray(clave) + '=' + valor + ".\r\n";
        const qsizetype donde = texto.indexOf(titulo);
        if (donde < 0)
            texto += "\r\n" + titulo + linea;
        else
            texto.insert(donde + titulo.size(), linea);
        writeFile(QStringLiteral("Vorta.ini"), texto);
    }
    // Every box the options can show in the weighing window and at the control station: the
    // codes, the tax numbers and the aux values 7 to 9.
    void Mostrar_Todo() const
    {
        for (const char *clave : {"MCUIT", "MCODIGOS"})
            Ajustar("Global", clave, "1");
        for (const char *clave : {"A_AUX7", "A_AUX8", "A_AUX9"})
            Ajustar("Global", clave, "10");
    }
    // Rows of everyday width beside the widest, more than a grid's screen holds: a grid opens on
    // them and finds the widest at the end of its order.
    void Filas_Angostas() const
    {
        Agregar_Angostas(*base, 40, sentido(), SIN_FILAS);
    }
    QString texto(const QString &tabla, const QString &columna, int fila = 0) const
    {
        return valor(tabla, columna, fila).toString();
    }
    // Loads a window that says whether it could, and shows it.
    template <class W>
    W *cargar(W *w)
    {
        EXPECT_TRUE(w->Form_Load()) << w->metaObject()->className();
        return mostrar(w);
    }

protected:
    // The size each window had as it showed.
    TamaniosAlMostrarse alMostrarse;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<frmMain> principal;
    QLocale localeAnterior;
    QTranslator textosQt;
};

// The text boxes of a record window that do not hold the whole text their column holds in the
// row shown: a box that takes fewer characters than its column cuts what another tool stored,
// and a save writes it back cut.
QStringList Textos_Cortados(VentanaRegistros &w)
{
    QStringList faltas;
    for (auto it = w.txt_Dato.cbegin(); it != w.txt_Dato.cend(); ++it) {
        const CampoRegistro *campo = w.Campo(it.key());
        if (!campo || campo->columna.isEmpty() || campo->clase != CampoRegistro::Linea)
            continue;
        const QVariant guardado = w.Data1->Lista().Fields(campo->columna);
        if (guardado.metaType().id() == QMetaType::QString && w.Texto(it.key()) != guardado.toString())
            faltas << QStringLiteral("%1: %2 holds \"%3\" of the %4 \"%5\"")
                          .arg(w.objectName(), it.value()->objectName(), w.Texto(it.key()), campo->columna, guardado.toString());
    }
    return faltas;
}

// A record window on its row, in view mode or in edit mode, opened as the main window's menu
// opens it.
template <class W>
QWidget *Registros(DisenioBase &f, bool edicion, const std::function<void(W &)> &preparar = {})
{
    f.duenio();
    W w;
    if (preparar)
        preparar(w);
    QStringList cortados;
    f.revisarModal([&w] { w.exec(); },
                   [edicion, &cortados](QWidget &abierta) {
                       if (edicion)
                           static_cast<W &>(abierta).cmdEditar->click();
                       cortados = Textos_Cortados(static_cast<W &>(abierta));
                       return true;
                   });
    f.faltasModal << cortados;
    return nullptr;
}

// The grid ("Cuadrícula") of a record window's rows.
template <class W>
QWidget *Cuadricula(DisenioBase &f, const std::function<void(W &)> &preparar = {})
{
    f.Filas_Angostas();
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
QWidget *Cuadricula_De(DisenioBase &f, QPushButton *W::*boton)
{
    f.Filas_Angostas();
    auto *w = f.cargar(new W);
    f.revisarModal([w, boton] { (w->*boton)->click(); });
    return nullptr;
}

// The filter or search dialog of a field of a kind.
template <class D>
QWidget *Dialogo(DisenioBase &f, int tipo, const char *campo)
{
    auto *w = new D(f.duenio());
    w->Tipo = tipo;
    w->Campo = QString::fromLatin1(campo);
    return f.mostrar(w);
}

// The vehicles of the first transport company, as its window opens them.
std::function<void(frmVehiculos &)> Vehiculos_Del_Transporte(DisenioBase &f)
{
    return [&f](frmVehiculos &w) {
        w.Codigo_Transporte = f.valor(QStringLiteral("Transportes"), QStringLiteral("CODIGO"));
        w.Nombre_Transporte = f.texto(QStringLiteral("Transportes"), QStringLiteral("NOMBRE"));
    };
}

// The chosen row of a totals grid: the one of the long totals.
void Elegir_Totales(VentanaTotales &w)
{
    const QModelIndex celda = w.Tabla->model()->index(0, 2);
    QTest::mouseClick(w.Tabla->viewport(), Qt::LeftButton, {}, w.Tabla->visualRect(celda).center());
}

// A totals window over the long totals, their row chosen.
template <class Totales>
QWidget *Totales_Elegidos(DisenioBase &f)
{
    f.Totales_Largos();
    auto *w = f.mostrar(new Totales(f.duenio()));
    Elegir_Totales(*w);
    return w;
}

// The client window on the client of the long totals, its chart shown.
frmTOTCLI *Grafico_Cliente(DisenioBase &f)
{
    f.Totales_Largos();
    auto *w = f.mostrar(new frmTOTCLI(f.duenio()));
    w->DBCombo_Cliente->setCurrentIndex(w->DBCombo_Cliente->findText(f.texto(QStringLiteral("Reporte"), QStringLiteral("C_NOMBRE"))));
    w->DBCombo_Cliente_Click();
    w->cmdGrafico->click();
    return w;
}

const Encimado_Permitido ASIDERO = {"grdDataGrid", "QSizeGrip",
                                    "a window the user sizes keeps its grip in the corner, over the grid"};
const Encimado_Permitido ACOPLADO_SOBRE_CHASIS = {"ImgAcoplado", "ImgChasis",
                                                  "the trailer's picture stands over the back of the chassis's"};
const QList<Encimado_Permitido> MARCAS_PESO = {
    {"ImageControl", "ImgChasis", "the pass or fail mark stands at the left of the truck's picture"},
    {"ImageControl_2", "ImgChasis_2", "the pass or fail mark stands at the left of the truck's picture"}};

// The weighing window on a truck entered on the first pass and the pending one on the second, a
// reading on the scale giving its net.
QWidget *Peso_En_Segunda(DisenioBase &f)
{
    f.Imagenes_Tipo();
    auto *w = f.mostrar(new frmPeso);
    EXPECT_TRUE(w->Form_Load());
    w->tbsOptions->setCurrentIndex(0);
    Teclear(w->DBCombo_Patente, f.texto(QStringLiteral("Vehiculos"), QStringLiteral("PATENTE")));
    Pulsar_Foco(Qt::Key_Return);
    w->tbsOptions->setCurrentIndex(1);
    w->Llena_Lista_Pendientes();
    // The pending row counts re-weighings: loading it says so.
    scripted().answer(Msg::OK);
    w->DBCombo_Patente_2->setEditText(f.texto(QStringLiteral("Pendientes"), QStringLiteral("PATENTE")));
    w->Peso_Visor[1] = PESO;
    w->Shape_led_1->show();
    w->Label_Neto_Change();
    return w;
}

// The control station on the truck of the widest plate.
QWidget *Control_Con_Camion(DisenioBase &f)
{
    f.Imagenes_Tipo();
    auto *w = f.mostrar(new frmControl);
    EXPECT_TRUE(w->Form_Load());
    Teclear(w->DBCombo_Patente, f.texto(QStringLiteral("Vehiculos"), QStringLiteral("PATENTE")));
    Pulsar_Foco(Qt::Key_Return);
    return w;
}

const CasoVentana CASOS[] = {
    {"frmMain",
     [](DisenioBase &f) -> QWidget * {
         // The tip of the day is a window of its own.
         frmMain::Fabrica_Ventanas() = [](const QString &, QWidget *) -> QWidget * { return nullptr; };
         auto *w = new frmMain;
         f.mostrar(w);
         w->Form_Load();
         return w;
     }},
    {"frmActualizacion",
     [](DisenioBase &f) -> QWidget * {
         auto *w = new frmActualizacion;
         w->Rotular(QStringLiteral("Actualizando los índices de la base de datos"), 20, 21);
         return f.mostrar(w);
     },
     Centro::Pantalla},
    {"frmActualizacion_Espera",
     [](DisenioBase &f) -> QWidget * {
         auto *w = new frmActualizacion;
         w->Rotular(QStringLiteral("Otro puesto actualiza los índices de la base de datos"), 20, 21);
         return f.mostrar(w);
     },
     Centro::Pantalla},
    {"frmLogin1", [](DisenioBase &f) -> QWidget * { return f.mostrar(new frmLogin1); }, Centro::Pantalla},
    {"frmLogin2", [](DisenioBase &f) -> QWidget * { return f.mostrar(new frmLogin2); }, Centro::Pantalla},
    {"frmCContrasenias", [](DisenioBase &f) -> QWidget * { return f.mostrar(new frmCContrasenias); }, Centro::Pantalla},
    {"frmAbout", [](DisenioBase &f) -> QWidget * { return f.mostrar(new frmAbout(f.duenio())); }, Centro::Duenio},
    {"frmTip",
     [](DisenioBase &f) -> QWidget * {
         f.copiarAsset(QStringLiteral("TIPOFDAY.TXT"));
         return f.cargar(new frmTip(f.duenio()));
     },
     Centro::Duenio},
    {"frmMenu",
     [](DisenioBase &f) -> QWidget * {
         // The choice of a transport company at the control station: two names that differ
         // only at their end.
         auto *w = new frmMenu(f.duenio());
         w->setWindowTitle(QStringLiteral("TRANSPORTES"));
         for (int fila : {0, 1})
             w->Lista->addItem(f.texto(QStringLiteral("Transportes"), QStringLiteral("NOMBRE"), fila));
         return f.mostrar(w);
     },
     Centro::Duenio},
    {"frmDataGrid",
     [](DisenioBase &f) -> QWidget * {
         auto *w = new frmDataGrid(f.duenio());
         auto *modelo = new QStandardItemModel(1, 3, w);
         modelo->setHorizontalHeaderLabels({QStringLiteral("PATENTE"), QStringLiteral("TICKET"), QStringLiteral("PESO")});
         modelo->setItem(0, 0, new QStandardItem(f.texto(QStringLiteral("Pendientes"), QStringLiteral("PATENTE"))));
         w->Asignar_Registros(modelo);
         w->setWindowTitle(QStringLiteral("Tabla de Pendientes"));
         return f.mostrar(w);
     },
     Centro::Duenio,
     {ASIDERO}},
    {"frmFiltroTexto", [](DisenioBase &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoTexto, "DEPARTAMENTO"); },
     Centro::Duenio},
    {"frmFiltroNumero", [](DisenioBase &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoNumero, "TICKET"); },
     Centro::Duenio},
    {"frmFiltroFecha", [](DisenioBase &f) { return Dialogo<frmFiltro>(f, frmFiltro::TipoFecha, "FECHA_1"); },
     Centro::Duenio},
    {"frmBusqueda", [](DisenioBase &f) { return Dialogo<frmBusqueda>(f, 1, "DEPARTAMENTO"); }, Centro::Duenio},
    {"frmTicket",
     [](DisenioBase &f) -> QWidget * { return f.cargar(new frmTicket); },
     Centro::Pantalla,
     {{"picture_hoja2", "*", "the sheet shows the ticket model as its items stand, one on another where they do"}}},
    {"frmOptions", [](DisenioBase &f) -> QWidget * { return f.mostrar(new frmOptions); }, Centro::Pantalla},
    {"frmAdvertencia",
     [](DisenioBase &f) -> QWidget * {
         f.duenio();
         Vencimientos.fill(FECHA);
         Bocina_OK = false;
         Chofer_Nuevo = Chasis_Nuevo = Acoplado_Nuevo = Vehiculo_Nuevo = false;
         // The truck the plate and trailer boxes show: its plates as the vehicles table keeps
         // them, as long as a plate column holds.
         Advertencia_Datos = {f.texto(QStringLiteral("Transportes"), QStringLiteral("NOMBRE")),
                              f.texto(QStringLiteral("Vehiculos"), QStringLiteral("PATENTE")),
                              f.texto(QStringLiteral("Vehiculos"), QStringLiteral("ACOPLADO")),
                              f.texto(QStringLiteral("Choferes"), QStringLiteral("NOMBRE"))};
         Descripcion_Vehiculo = QStringLiteral("TRACTOR 3 EJES + SEMIRREMOLQUE 3 EJES");
         Peso_Maximo = 99999;
         return f.mostrar(new frmAdvertencia);
     },
     Centro::Pantalla},
    {"frmPRODUCTO", [](DisenioBase &f) { return Registros<frmPRODUCTO>(f, false); }, Centro::Duenio},
    {"frmPRODUCTO_Edicion", [](DisenioBase &f) { return Registros<frmPRODUCTO>(f, true); }, Centro::Duenio},
    {"frmPRODUCTO_Cuadricula", [](DisenioBase &f) { return Cuadricula<frmPRODUCTO>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmCLIENTES", [](DisenioBase &f) { return Registros<frmCLIENTES>(f, false); }},
    {"frmCLIENTES_Edicion", [](DisenioBase &f) { return Registros<frmCLIENTES>(f, true); }},
    {"frmCLIENTES_Cuadricula", [](DisenioBase &f) { return Cuadricula<frmCLIENTES>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmTRANSPOR", [](DisenioBase &f) { return Registros<frmTRANSPOR>(f, false); }, Centro::Duenio},
    {"frmTRANSPOR_Edicion", [](DisenioBase &f) { return Registros<frmTRANSPOR>(f, true); }, Centro::Duenio},
    {"frmTRANSPOR_Cuadricula", [](DisenioBase &f) { return Cuadricula<frmTRANSPOR>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmVehiculos",
     [](DisenioBase &f) { return Registros<frmVehiculos>(f, false, Vehiculos_Del_Transporte(f)); },
     Centro::Propio,
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmVehiculos_Edicion",
     [](DisenioBase &f) { return Registros<frmVehiculos>(f, true, Vehiculos_Del_Transporte(f)); },
     Centro::Propio,
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmVehiculos_Cuadricula",
     [](DisenioBase &f) { return Cuadricula<frmVehiculos>(f, Vehiculos_Del_Transporte(f)); },
     Centro::Duenio, {ASIDERO}},
    {"frmChasis", [](DisenioBase &f) { return Registros<frmChasis>(f, false); }},
    {"frmChasis_Edicion", [](DisenioBase &f) { return Registros<frmChasis>(f, true); }},
    {"frmChasis_Cuadricula", [](DisenioBase &f) { return Cuadricula<frmChasis>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmAcoplados", [](DisenioBase &f) { return Registros<frmAcoplados>(f, false); }},
    {"frmAcoplados_Edicion", [](DisenioBase &f) { return Registros<frmAcoplados>(f, true); }},
    {"frmAcoplados_Cuadricula", [](DisenioBase &f) { return Cuadricula<frmAcoplados>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmChoferes", [](DisenioBase &f) { return Registros<frmChoferes>(f, false); }},
    {"frmChoferes_Edicion", [](DisenioBase &f) { return Registros<frmChoferes>(f, true); }},
    {"frmChoferes_Cuadricula", [](DisenioBase &f) { return Cuadricula<frmChoferes>(f); }, Centro::Duenio, {ASIDERO}},
    {"frmOperarios", [](DisenioBase &f) { return Registros<frmOperarios>(f, false); }, Centro::Duenio},
    {"frmOperarios_Edicion", [](DisenioBase &f) { return Registros<frmOperarios>(f, true); }, Centro::Duenio},
    {"frmPENDFILE", [](DisenioBase &f) -> QWidget * { return f.cargar(new frmPENDFILE); }, Centro::Pantalla},
    {"frmPENDFILE_Cuadricula", [](DisenioBase &f) { return Cuadricula_De<frmPENDFILE>(f, &frmPENDFILE::cmdGrid); },
     Centro::Duenio, {ASIDERO}},
    {"frmPLANILLA", [](DisenioBase &f) -> QWidget * { return f.cargar(new frmPLANILLA); }, Centro::Pantalla},
    {"frmPLANILLA_Cuadricula", [](DisenioBase &f) { return Cuadricula_De<frmPLANILLA>(f, &frmPLANILLA::cmdGrid); },
     Centro::Duenio, {ASIDERO}},
    {"frmPLANILLA_Detalle", [](DisenioBase &f) { return Cuadricula_De<frmPLANILLA>(f, &frmPLANILLA::cmdDetalle); },
     Centro::Duenio, {ASIDERO}},
    {"frmControlados", [](DisenioBase &f) -> QWidget * { return f.cargar(new frmControlados(f.duenio())); },
     Centro::Duenio},
    {"frmControlados_Cuadricula",
     [](DisenioBase &f) { return Cuadricula_De<frmControlados>(f, &frmControlados::cmdGrid); }, Centro::Duenio, {ASIDERO}},
    {"frmDetalle",
     [](DisenioBase &f) -> QWidget * {
         auto *w = new frmDetalle(f.duenio());
         w->Label_Indice->setText(f.texto(QStringLiteral("Reporte"), QStringLiteral("TICKET")));
         w->Fijar_Neto(PESO);
         // A line added, shown in the grid with the lines of the ticket stored before.
         w->DBCombo_Producto->setEditText(f.texto(QStringLiteral("Productos"), QStringLiteral("NOMBRE"), 1));
         w->DBCombo_Codigo->setEditText(f.texto(QStringLiteral("Productos"), QStringLiteral("CODIGO"), 1));
         w->Text_Remito->setText(f.texto(QStringLiteral("Detalles"), QStringLiteral("REMITO"), 1));
         w->Text_Peso->setText(f.texto(QStringLiteral("Detalles"), QStringLiteral("NETO"), 1));
         w->cmdUpdate->click();
         // A line being entered: the product of the longest name, as typed or chosen.
         w->DBCombo_Producto->setEditText(f.texto(QStringLiteral("Productos"), QStringLiteral("NOMBRE")));
         return f.mostrar(w);
     },
     Centro::Duenio},
    {"frmTotProducto", Totales_Elegidos<frmTotProducto>, Centro::Duenio},
    {"frmTOTCLI", Totales_Elegidos<frmTOTCLI>, Centro::Duenio},
    // The chart stands where the totals stood, centred on their owner, in the window grown for it,
    // and gives them back that place and size.
    {"frmTOTCLI_Grafico", [](DisenioBase &f) -> QWidget * { return Grafico_Cliente(f); }, Centro::Duenio,
     {{"Grafico", "*", "the chart covers the window's controls while it shows"}}, true},
    {"frmTOTCLI_Vuelta",
     [](DisenioBase &f) -> QWidget * {
         frmTOTCLI *w = Grafico_Cliente(f);
         QTest::mouseClick(w->Grafico->viewport(), Qt::LeftButton);
         return w;
     },
     Centro::Duenio},
    {"frmPeso", [](DisenioBase &f) -> QWidget * { return Peso_En_Segunda(f); }, Centro::Pantalla, MARCAS_PESO},
    {"frmPeso_Todo",
     [](DisenioBase &f) -> QWidget * {
         f.Mostrar_Todo();
         return Peso_En_Segunda(f);
     },
     Centro::Pantalla, MARCAS_PESO},
    {"frmControl", [](DisenioBase &f) -> QWidget * { return Control_Con_Camion(f); }, Centro::Pantalla,
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmControl_Todo",
     [](DisenioBase &f) -> QWidget * {
         f.Mostrar_Todo();
         return Control_Con_Camion(f);
     },
     Centro::Pantalla, {ACOPLADO_SOBRE_CHASIS}},
    {"frmControl_Datos",
     [](DisenioBase &f) -> QWidget * {
         // Every row shown, each aux box holding as many characters as it takes.
         f.Ajustar("Control_Vehicular", "OcultarDatos", "0");
         auto *w = f.mostrar(new frmControl);
         EXPECT_TRUE(w->Form_Load());
         Teclear(w->DBCombo_Patente, f.texto(QStringLiteral("Vehiculos"), QStringLiteral("PATENTE")));
         Pulsar_Foco(Qt::Key_Return);
         for (int n = 1; n <= 6; ++n) {
             EXPECT_TRUE(w->Text_Aux(n)->isVisible()) << n;
             w->Text_Aux(n)->setText(f.texto(QStringLiteral("Controlados"), QStringLiteral("AUX9")).left(Largo_Caja(w->Text_Aux(n))));
         }
         return w;
     },
     Centro::Pantalla,
     {ACOPLADO_SOBRE_CHASIS}},
    {"frmControl_Imagenes",
     [](DisenioBase &f) -> QWidget * {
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

// Each case on rows of each of the widest letters.
class DisenioVentanas : public DisenioBase, public ::testing::WithParamInterface<CasoLetra>
{
protected:
    void SetUp() override
    {
        caso = &GetParam().caso;
        letra = QLatin1Char(GetParam().letra);
        DisenioBase::SetUp();
    }
};

std::vector<CasoLetra> En_Cada_Letra(const std::vector<CasoVentana> &casos)
{
    std::vector<CasoLetra> conLetra;
    for (const CasoVentana &caso : casos)
        for (char letra : {'W', 'M'})
            conLetra.push_back({caso, letra});
    return conLetra;
}

TEST_P(DisenioVentanas, EveryWindowShowsItsTextsWhole)
{
    revisarCaso();
}

std::string Nombre_Caso(const ::testing::TestParamInfo<CasoLetra> &info)
{
    return std::string(info.param.caso.nombre) + '_' + info.param.letra;
}

INSTANTIATE_TEST_SUITE_P(Ventanas, DisenioVentanas,
                         ::testing::ValuesIn(En_Cada_Letra(std::vector<CasoVentana>(std::begin(CASOS), std::end(CASOS)))),
                         Nombre_Caso);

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

INSTANTIATE_TEST_SUITE_P(Ventanas, DuenioEnLaEsquina, ::testing::ValuesIn(En_Cada_Letra(Centrados_En_Duenio())), Nombre_Caso);

// The menu opens these record windows without an owner; they stand centred on the main window
// the user opened them from, wherever it stands, not on the screen, also when the desktop names
// no window active (no window manager).
class VentanasDelMenu : public DisenioBase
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
