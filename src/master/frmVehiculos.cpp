/*
 * Keeps the vehicle combinations of one transport company. The opener must set Codigo_Transporte
 * before showing the window: Antes_De_Enlazar binds it to the single "?" of Seleccion, and
 * Completar_Registro writes it into every saved row. In edit mode the three "..." buttons let the
 * chassis, trailers and drivers windows fill the plate, trailer and driver boxes. Each text change
 * of the plate or trailer box reads that plate's TIPO from its own table and reloads the matching
 * picture. New rows get the next FICHA of the whole table.
 */
#include "master/frmVehiculos.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "master/VentanaUnidad.h"
#include "master/frmAcoplados.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"

#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using namespace Disenio::Truncado;

namespace {

// These constants place the box column shared by the four fields and the "..." buttons. The
// buttons start at 1440 + 2175 + 30 = 3645, just right of the boxes.
constexpr int kIzquierdaCaja = 1440;
constexpr int kAnchoCaja = 2175;
constexpr int kAltoCaja = 285;

DefinicionVentana Vehiculos()
{
    // Builds one titled box at the shared left and width. The box index, its column and its search
    // number come from the caller, and each title sits at 240 on the box's own line.
    auto linea = [](int indice, const char *columna, const char *titulo, int arriba, int largo, int busqueda) {
        return CampoRegistro::Caja(indice, QString::fromLatin1(columna), {kIzquierdaCaja, arriba, kAnchoCaja, kAltoCaja})
            .Titulo(QString::fromLatin1(titulo), {240, arriba})
            .Largo(largo)
            .Busqueda(busqueda);
    };
    DefinicionVentana d;
    d.nombre = "frmVehiculos";
    d.titulo = QStringLiteral("Vehiculos");
    d.tamanio = QSize(6315, 2610);
    // The window is not centred: it opens at 3300, 3000.
    d.centrada = false;
    d.posicion = QPoint(3300, 3000);
    d.palabra = QStringLiteral("Vehiculos");
    d.ordenInicial = QStringLiteral("FICHA");
    d.contador = QStringLiteral("Vehiculo: ");
    // The lines are 360 apart (150, 510, 870, 1230). The "..." buttons reuse the first three tops
    // so that each sits beside its box.
    d.campos = {
        linea(0, "PATENTE", "Patente:", 150, 30, 1).Con_Rol(CampoRegistro::Codigo),
        linea(1, "ACOPLADO", "Acoplado:", 510, 30, 1),
        linea(2, "CHOFER", "DNI Chofer:", 870, 25, 0),
        linea(3, "OPERADOR", "Operador:", 1230, 30, 1).Con_Rol(CampoRegistro::Operador),
    };
    d.filaBotones = 1740;
    d.listado.pregunta = QStringLiteral("Desea imprimir la lista de Vehiculos? ");
    d.listado.titulo = QStringLiteral("Listado de Vehiculos");
    d.listado.encabezados = {
        {3, QStringLiteral("Patente")}, {23, QStringLiteral("Acoplado")}, {47, QStringLiteral("Chofer")}};
    d.listado.columnas = {
        {1, QStringLiteral("PATENTE"), true}, {12, QStringLiteral("ACOPLADO"), true}, {44, QStringLiteral("CHOFER"), true}};
    d.listado.lineaAntesDelCierre = false;
    d.grillaTablaEntera = false;
    return d;
}

// The type of a plate in a part's table: TIPO of its first row as a 16-bit whole number; 0
// when no row holds the plate, the type is empty or the lookup fails.
int Tipo_De(const QString &palabra, const QString &patente)
{
    try {
        CDatos datos;
        datos.AbrirBase(DataCS(palabra));
        datos.AbreRegistro(QStringLiteral("SELECT TIPO FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE PATENTE = ?"),
                           {patente});
        int tipo = 0;
        if (datos.Existe_Registro()) {
            const QVariant valor = datos.registro.Fields(QStringLiteral("TIPO"));
            bool entero = false;
            // toInt with a flag refuses text that is not a whole number. The range test keeps 16
            // bits, so a stored 40000 or "A" gives 0, as does a Null TIPO.
            const int leido = valor.toInt(&entero);
            if (!valor.isNull() && entero && leido >= -32768 && leido <= 32767)
                tipo = leido;
        }
        // Each call opens and closes its own connection, so every keystroke in a plate box costs
        // one query.
        datos.CierraRegistro();
        datos.CerrarBase();
        return tipo;
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

frmVehiculos::frmVehiculos(QWidget *parent) : VentanaRegistros(Vehiculos(), parent)
{
    // Registers the compiled-in resources, so the ":/master/imagenes" paths below can be found.
    Q_INIT_RESOURCE(master);
    auto boton = [this](const char *nombre, int arriba) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        // Each button is 315 wide, sits at x 3645 and has a box's height, so it matches the line
        // given as "arriba".
        b->setGeometry(px({kIzquierdaCaja + kAnchoCaja + 30, arriba, 315, kAltoCaja}));
        return b;
    };
    cmdChasis = boton("cmdChasis", 150);
    cmdAcoplado = boton("cmdAcoplado", 510);
    cmdChoferes = boton("cmdChoferes", 870);
    connect(cmdChasis, &QPushButton::clicked, this, &frmVehiculos::cmdChasis_Click);
    connect(cmdAcoplado, &QPushButton::clicked, this, &frmVehiculos::cmdAcoplado_Click);
    connect(cmdChoferes, &QPushButton::clicked, this, &frmVehiculos::cmdChoferes_Click);

    PicCamion = new QFrame(this);
    PicCamion->setObjectName(QStringLiteral("PicCamion"));
    PicCamion->setGeometry(px({4080, 150, 2055, 750}));
    // The trailer stands behind the truck: its picture overlaps the right part of the chassis's.
    ImgAcoplado = new Imagen(QStringLiteral("ImgAcoplado"), PicCamion);
    ImgAcoplado->setPixmap(QPixmap(QStringLiteral(":/master/imagenes/acoplado.gif")));
    ImgAcoplado->adjustSize();
    // The trailer picture is pushed against the right edge of the frame: its x is the frame width
    // minus the picture width.
    ImgAcoplado->move(PicCamion->width() - ImgAcoplado->width(), 0);
    ImgChasis = new Imagen(QStringLiteral("ImgChasis"), PicCamion);
    ImgChasis->setPixmap(QPixmap(QStringLiteral(":/master/imagenes/chasis.gif")));
    ImgChasis->adjustSize();
    // The chassis picture is created second and raised, so it draws over the trailer where they
    // overlap.
    ImgChasis->raise();
    // Each shows the other through its background.
    ImgChasis->Fondo_Transparente(true);
    ImgAcoplado->Fondo_Transparente(true);

    // Only the plate box (0) and the trailer box (1) drive pictures; the driver box (2) has none.
    for (int index : {0, 1})
        connect(Caja(index), &QLineEdit::textChanged, this, [this, index] { txt_Dato_Change(index); });
    // Starting in browse mode runs Al_Cambiar_Modo(false), which hides the three "..." buttons.
    Modo_Edicion(false);
}

QLineEdit *frmVehiculos::Caja(int index) const
{
    // The cast takes entries 0 to 2 of txt_Dato to be line edits. Those are the only indexes this
    // file passes.
    return static_cast<QLineEdit *>(txt_Dato.value(index));
}

void frmVehiculos::Antes_De_Enlazar()
{
    // The title is set before the check, so a failed opening still has it. With "Acme" as the name
    // it reads "Vehiculos del transporte Acme".
    setWindowTitle(Definicion().titulo + QStringLiteral(" del transporte ") + Nombre_Transporte);
    // An empty list of companies hands no company over: the window cannot open.
    if (Codigo_Transporte.isNull() || Codigo_Transporte.toString().isEmpty())
        throw RuntimeError(QStringLiteral("Sin transporte"));
    // The company code fills the "?" of Seleccion for every read of the list.
    Data1->Valores = {Codigo_Transporte};
}

QString frmVehiculos::Seleccion() const
{
    // Every order keeps to the company's vehicles.
    return QStringLiteral("SELECT * FROM %1 WHERE TRANSPORTE = ?").arg(Tabla());
}

// Proximo_Codigo runs over the whole table, not over the company's rows, so FICHA numbers are not
// repeated across companies.
void frmVehiculos::Valores_Nuevos()
{
    // The number of the whole table, written into the new row: it has no box.
    Registro().SetField(QStringLiteral("FICHA"),
                        Proximo_Codigo(DataCS(Definicion().palabra), DataTb(Definicion().palabra), QStringLiteral("FICHA")));
}

bool frmVehiculos::Validar()
{
    // Only an empty plate is refused: a plate of blanks is stored as typed.
    if (Texto(0).isEmpty()) {
        MsgBox(QStringLiteral("Esta PATENTE no es valida. Ingrese otra."), Msg::Exclamation, QStringLiteral("Error"));
        return false;
    }
    return true;
}

void frmVehiculos::Completar_Registro()
{
    // The company code is stamped into every saved row, so a new row falls inside this window's
    // selection.
    Registro().SetField(QStringLiteral("TRANSPORTE"), Codigo_Transporte);
}

QVariant frmVehiculos::Clave_Guardada() const
{
    // The plate is returned as typed in the box, not as read from the record.
    return Texto(0);
}

QString frmVehiculos::Pregunta_Eliminar() const
{
    return QStringLiteral("Desea eliminar el vehiculo de patente ") + Valor(QStringLiteral("PATENTE")).toString()
           + QStringLiteral(" ? ");
}

void frmVehiculos::Al_Cambiar_Modo(bool edicion)
{
    // The pick buttons show only while editing, the opposite of the companies window's "Vehiculos"
    // button.
    for (QPushButton *boton : {cmdChasis, cmdAcoplado, cmdChoferes})
        boton->setVisible(edicion);
}

void frmVehiculos::cmdChasis_Click()
{
    // One shared chassis window serves every request; it is given the plate box as the box the
    // pick is for.
    Ventana_Unica<frmChasis>().Elegir(Caja(0), this);
}

void frmVehiculos::cmdAcoplado_Click()
{
    Ventana_Unica<frmAcoplados>().Elegir(Caja(1), this);
}

void frmVehiculos::cmdChoferes_Click()
{
    Ventana_Unica<frmChoferes>().Elegir(Caja(2), this);
}

void frmVehiculos::txt_Dato_Change(int index)
{
    if (index == 0)
        Imagen_Chasis();
    else if (index == 1)
        Imagen_Acoplado();
}

void frmVehiculos::Imagen_Chasis()
{
    // A plate with no row, an empty type or a failed lookup gives type 0. With TIPO 3,
    // Cargar_Imagen_Tipo gets "CAM0" and "3".
    Cargar_Imagen_Tipo(ImgChasis, QStringLiteral("CAM0"), QString::number(Tipo_De(QStringLiteral("Chasis"), Texto(0))));
}

void frmVehiculos::Imagen_Acoplado()
{
    Cargar_Imagen_Tipo(ImgAcoplado, QStringLiteral("ACO0"), QString::number(Tipo_De(QStringLiteral("Acoplados"), Texto(1))));
}
