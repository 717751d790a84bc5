/*
 * Lays out and runs the record window of a vehicle part keyed by its plate. Definicion_Unidad
 * builds the fields, printed list and cancel behaviour from a DefinicionUnidad. The VentanaUnidad
 * constructor then adds the controls that are bound to no column (up-down control, maximum weight,
 * description, type picture) at places computed with the same formulas, so both must change
 * together. A change of the type box loads the type's picture and looks up its weight and
 * description in the type table, and ArribaAbajo steps that box. The other overrides key the
 * window on the plate as typed.
 */
#include "master/VentanaUnidad.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "master/FechasDocumento.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <algorithm>
#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

using namespace Disenio::Truncado;

namespace {

// Twips shared by the line fields: the left edge of every box, and the width and height of a
// one-line box.
constexpr int kIzquierdaCampo = 2190;
constexpr int kAnchoCaja = 3855;
constexpr int kAltoCaja = 285;

} // namespace

ArribaAbajo::ArribaAbajo(const QString &name, QLineEdit *companero, int minimo, int maximo, QWidget *parent)
    : QWidget(parent), companero_(companero), minimo_(minimo), maximo_(maximo)
{
    setObjectName(name);
    cmdArriba = new QToolButton(this);
    cmdArriba->setArrowType(Qt::UpArrow);
    cmdAbajo = new QToolButton(this);
    cmdAbajo->setArrowType(Qt::DownArrow);
    // Without focus, a click on an arrow leaves the focus, and the cursor, in the companion box.
    for (QToolButton *flecha : {cmdArriba, cmdAbajo})
        flecha->setFocusPolicy(Qt::NoFocus);
    connect(cmdArriba, &QToolButton::clicked, this, &ArribaAbajo::Arriba);
    connect(cmdAbajo, &QToolButton::clicked, this, &ArribaAbajo::Abajo);
}

// Requires minimo_ <= maximo_, as std::clamp does. The box's number is first brought into range,
// then stepped and clamped again. With the range 0..6, "9" stepped up gives 7, clamped to 6. "3"
// stepped down gives 2. Text that is not a number gives minimo_ whichever arrow was pressed.
void ArribaAbajo::Paso(int paso)
{
    bool numero = false;
    const int actual = std::clamp(companero_->text().toInt(&numero), minimo_, maximo_);
    const int siguiente = std::clamp(numero ? actual + paso : minimo_, minimo_, maximo_);
    companero_->setText(QString::number(siguiente));
}

bool Cargar_Imagen_Tipo(QLabel *imagen, const QString &prefijo, const QString &tipo)
{
    QPixmap dibujo;
    if (!dibujo.load(Paths::inProgramFolder(QStringLiteral("Gif/") + prefijo + tipo + QStringLiteral(".gif"))))
        return false;
    imagen->setPixmap(dibujo);
    // The label takes the size of the picture.
    imagen->adjustSize();
    return true;
}

DefinicionVentana Definicion_Unidad(const QString &palabra, const DefinicionUnidad &unidad)
{
    // The horn layout moves the captions and the wide boxes slightly. A wide box is centred in
    // 6315 twips: with the horn it starts at 272 and is 5771 wide, so it ends 272 before 6315.
    const int izquierdaEtiqueta = unidad.bocina ? 810 : 800;
    const int izquierdaAncha = unidad.bocina ? 272 : 240;
    const int anchoAncho = 6315 - 2 * izquierdaAncha;
    auto linea = [&](int indice, const char *columna, const char *titulo, int arriba, int largo, int busqueda) {
        return CampoRegistro::Caja(indice, QString::fromLatin1(columna), {kIzquierdaCampo, arriba, kAnchoCaja, kAltoCaja})
            .Titulo(QString::fromLatin1(titulo), {izquierdaEtiqueta, arriba})
            .Largo(largo)
            .Busqueda(busqueda);
    };
    // Date boxes go into the "Fechas" control array with no length and no search. Indices 100 to
    // 102 keep them clear of the line boxes.
    auto fecha = [&](int indice, const char *columna, const char *titulo, int arriba) {
        return CampoRegistro::Caja(indice, QString::fromLatin1(columna), {kIzquierdaCampo, arriba, 1455, 300},
                                   CampoRegistro::Fecha)
            .Titulo(QString::fromLatin1(titulo), {izquierdaEtiqueta, arriba})
            .Control("Fechas");
    };

    DefinicionVentana d;
    d.palabra = palabra;
    d.ordenInicial = QStringLiteral("PATENTE");
    // PATENTE has the Codigo role, so it is the key that finds a saved row again and the box
    // focused first. TARA searches as a number, and the other line fields search as text. INFO has
    // no caption, so it has no label and no sort.
    d.campos = {
        linea(0, "PATENTE", "Patente:", 128, 30, 1).Con_Rol(CampoRegistro::Codigo),
        linea(1, "MARCA", "Marca:", 488, 25, 1),
        linea(2, "MODELO", "Modelo:", 848, 25, 1),
        linea(3, "SEGURO", "Seguro:", 1200, 30, 1),
        linea(4, "POLIZA", "Poliza:", 1560, 25, 1),
        linea(5, "TARA", "Tara:", 1920, 25, 0),
        fecha(100, "VPOLIZA", "Venc. Poliza:", 2280),
        fecha(101, "VRECIBO", "Venc. Recibo:", 2640),
        fecha(102, "VRTECNICA", "Venc. R. Tecnica:", 3000),
        linea(7, "OPERADOR", "Operador:", 3360, 30, 1).Con_Rol(CampoRegistro::Operador),
        CampoRegistro::Caja(6, QStringLiteral("INFO"), {izquierdaAncha, 3720, anchoAncho, 570}, CampoRegistro::Memo)
            .Busqueda(1),
    };
    if (unidad.bocina)
        d.campos << CampoRegistro::Caja(VentanaUnidad::kBocina, QStringLiteral("BOCINA"), {810, 4320, 1665, 285},
                                        CampoRegistro::Casilla)
                        .Control("chkBocina");
    // The type row, and every row the constructor places below it, moves up by corrimiento twips.
    const int arribaTipo = 4680 - unidad.corrimiento;
    d.campos << CampoRegistro::Caja(VentanaUnidad::kTipo, QStringLiteral("TIPO"),
                                    {unidad.bocina ? kIzquierdaCampo : 2160, arribaTipo, 495, kAltoCaja})
                    .Titulo(QStringLiteral("Tipo:"), {unidad.bocina ? 810 : 780, arribaTipo})
                    .Control("txtTipo");
    d.listado.encabezados = {{3, QStringLiteral("Patente")}, {23, QStringLiteral("Marca")}, {47, QStringLiteral("Modelo")}};
    d.listado.columnas = {{1, QStringLiteral("PATENTE")}, {12, QStringLiteral("MARCA")}, {44, QStringLiteral("MODELO")}};
    // The empty line before the closing hyphens is printed only when there are no rows.
    d.listado.lineaAntesDelCierre = false;
    d.grillaTablaEntera = false;
    d.cancelar = DefinicionVentana::ReleerYPrimeraFila;
    return d;
}

VentanaUnidad::VentanaUnidad(DefinicionVentana definicion, DefinicionUnidad unidad, Parte parte, QWidget *parent)
    : VentanaDocumentos(std::move(definicion), std::move(parte), parent), unidad_(std::move(unidad))
{
    // These three values repeat the formulas of Definicion_Unidad, so the added controls line up
    // with the type box and the INFO box.
    const int arriba = 4680 - unidad_.corrimiento;
    const int izquierdaTipo = unidad_.bocina ? kIzquierdaCampo : 2160;
    const int izquierdaAncha = unidad_.bocina ? 272 : 240;

    // The cast assumes the definition came from Definicion_Unidad, which gives index kTipo a line
    // box.
    txtTipo = static_cast<QLineEdit *>(txt_Dato.value(kTipo));
    txtTipo->setObjectName(QStringLiteral("txtTipo"));
    connect(txtTipo, &QLineEdit::textChanged, this, &VentanaUnidad::txtTipo_Change);
    UpDown1 = new ArribaAbajo(QStringLiteral("UpDown1"), txtTipo, 0, unidad_.tipoMaximo, this);
    // The up-down control starts at the type box's right edge (left + 495) and has the box's
    // height. Each arrow takes half of that height.
    UpDown1->setGeometry(px({izquierdaTipo + 495, arriba, 255, kAltoCaja}));
    const QSize flecha(UpDown1->width(), UpDown1->height() / 2);
    UpDown1->cmdArriba->setGeometry(QRect(QPoint(0, 0), flecha));
    UpDown1->cmdAbajo->setGeometry(QRect(QPoint(0, flecha.height()), flecha));

    lblPMaximo = new QLabel(QStringLiteral("Peso Maximo:"), this);
    lblPMaximo->setObjectName(QStringLiteral("lblPMaximo"));
    lblPMaximo->move(px({unidad_.bocina ? 810 : 780, arriba + 360 + 30, 0, 0}).topLeft());
    txtPMaximo = new QLineEdit(QStringLiteral("0"), this);
    txtPMaximo->setObjectName(QStringLiteral("txtPMaximo"));
    txtPMaximo->setGeometry(px({izquierdaTipo, arriba + 360, 1095, kAltoCaja}));
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    txtDescripcion->setGeometry(px({izquierdaAncha, arriba + 840, 6315 - 2 * izquierdaAncha, kAltoCaja}));
    txtDescripcion->setFont(txtTipo->font());
    // Weight and description are derived from the type and bound to no column. They are shown
    // read-only on the window's colour, and no save writes them.
    for (QLineEdit *fija : {txtPMaximo, txtDescripcion}) {
        fija->setReadOnly(true);
        Fijar_Fondo(fija, Color_Ventana());
    }

    PicCamion = new QFrame(this);
    PicCamion->setObjectName(QStringLiteral("PicCamion"));
    PicCamion->setGeometry(px({unidad_.bocina ? 3720 : 3690, arriba, 2055, 750}));
    PicCamion->setAutoFillBackground(true);
    PicCamion->setPalette(QPalette(QColor(192, 192, 192)));
    ImgChasis = new Imagen(QStringLiteral("ImgChasis"), PicCamion);
    connect(ImgChasis, &Imagen::Click, this, &VentanaUnidad::ImgChasis_Click);

    if (unidad_.bocina) {
        chkBocina = static_cast<QCheckBox *>(txt_Dato.value(kBocina));
        chkBocina->setObjectName(QStringLiteral("chkBocina"));
        chkBocina->setText(QStringLiteral("Bocina Ret."));
        // Puts the check mark to the right of its text.
        chkBocina->setLayoutDirection(Qt::RightToLeft);
        // clicked fires only on a user click, so showing a row in the box does not write it back.
        connect(chkBocina, &QCheckBox::clicked, this, &VentanaUnidad::chkBocina_Click);
    }
    // Runs after lblPMaximo is in place, so that caption is aligned together with the bound ones.
    Dar_Lugar_A_Titulos();
    for (int fecha : {100, 101, 102})
        Seleccionar_Al_Enfocar(txt_Dato.value(fecha));
    // This must come last, because it runs Al_Cambiar_Modo, which uses UpDown1 and chkBocina.
    Modo_Edicion(false);
}

void VentanaUnidad::Al_Cambiar_Modo(bool edicion)
{
    UpDown1->setVisible(edicion);
    // The horn box belongs to neither mode.
    if (chkBocina)
        chkBocina->setEnabled(true);
}

void VentanaUnidad::txtTipo_Change()
{
    // An empty box leaves the picture, weight and description as they were.
    const QString tipo = txtTipo->text();
    if (tipo.isEmpty())
        return;
    bool entero = false;
    tipo.toInt(&entero);
    // The picture file uses the text as typed, while the lookup uses its number: "03" loads prefix
    // + "03" but looks up type 3. Non-numeric text skips the picture, and Peso_Max then reports
    // the type as unknown.
    if (entero)
        Cargar_Imagen_Tipo(ImgChasis, unidad_.prefijoImagen, tipo);
    txtPMaximo->setText(QString::number(Peso_Max()));
}

// Opens the type table afresh on each call and reads the row whose TIPO equals the box's number. A
// box that is not a number, or a type with no row, gives kMaximoDesconocido and "[NO HAY
// DESCRIPCION]". A null PESO_MAX gives 0.
int VentanaUnidad::Peso_Max()
{
    bool entero = false;
    const int tipo = txtTipo->text().toInt(&entero);
    bool hallado = false;
    QVariant peso;
    QVariant descripcion;
    if (entero) {
        CDatos datos;
        try {
            datos.AbrirBase(DataCS(unidad_.tablaTipos));
            datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(unidad_.tablaTipos)
                                   + QStringLiteral(" WHERE TIPO = ?"),
                               {tipo});
            hallado = datos.Existe_Registro();
            if (hallado) {
                peso = datos.registro.Fields(QStringLiteral("PESO_MAX"));
                descripcion = datos.registro.Fields(QStringLiteral("DESCRIPCION"));
            }
            datos.CierraRegistro();
            datos.CerrarBase();
        } catch (const std::exception &) {
            // A type table that cannot be read describes the type as unknown.
        }
    }
    if (!hallado) {
        txtDescripcion->setText(QStringLiteral("[NO HAY DESCRIPCION]"));
        return kMaximoDesconocido;
    }
    txtDescripcion->setText(descripcion.toString());
    return peso.toInt();
}

void VentanaUnidad::ImgChasis_Click()
{
    // A pending row is not walked off.
    if (En_Edicion())
        return;
    ListaPaginada &lista = Data1->Lista();
    try {
        if (lista.IsOpen() && lista.RecordCount() > 0) {
            // The walk starts at the current row, not the first, and ends past the last row.
            for (; !lista.Eof(); lista.MoveNext()) {
                Recordset &registros = lista.Fila();
                if (unidad_.bocina && registros.Fields(QStringLiteral("BOCINA")).isNull())
                    registros.SetField(QStringLiteral("BOCINA"), false);
                for (const QString &columna : {QStringLiteral("TIPO"), QStringLiteral("TARA")})
                    if (registros.Fields(columna).isNull())
                        registros.SetField(columna, 0);
                // A row is written only when a SetField above put it into edit mode, so rows
                // without nulls are left untouched.
                if (registros.EditMode() != Recordset::SinEdicion)
                    registros.Update();
            }
        }
    } catch (const std::exception &) {
        // The walk stops at a row that cannot be written.
    }
    // Runs after every walk, a failed one too, since the list's position has moved.
    Data1->Movido();
}

void VentanaUnidad::chkBocina_Click()
{
    // A change made while browsing is written to the row at once, without the operator stamp.
    if (En_Edicion() || !Data1->Hay_Registro())
        return;
    try {
        // Renovar makes the write land on this row even when the database file was replaced
        // underneath the window.
        Renovar();
        Registro().SetField(QStringLiteral("BOCINA"), chkBocina->isChecked());
        Registro().Update();
    } catch (const std::exception &) {
        try {
            // A failed write is abandoned, and a failure of the abandoning itself is ignored.
            Registro().CancelUpdate();
        } catch (const std::exception &) {
        }
    }
}

bool VentanaUnidad::Validar()
{
    // Only an empty plate is refused: a plate of blanks is stored as typed.
    if (Texto(0).isEmpty()) {
        MsgBox(QStringLiteral("Esta PATENTE no es valida. Ingrese otra."), Msg::Exclamation, QStringLiteral("Error"));
        return false;
    }
    // The date checks run in this order, each with its own message, and the first failure stops
    // the save.
    return Validar_Fechas(*this, {{100, "Esta fecha de VENCIMIENTO DE POLIZA no es valida. Ingrese otra."},
                                  {101, "Esta fecha de VENCIMIENTO DE RECIBO no es valida. Ingrese otra."},
                                  {102, "Esta fecha de VENCIMIENTO DE REVISION TECNICA no es valida. Ingrese otra."}});
}

QVariant VentanaUnidad::Clave_Guardada() const
{
    // The plate as typed, blanks included, is the key, in line with Validar storing it untrimmed.
    return Texto(0);
}

void VentanaUnidad::Valores_Nuevos()
{
    // This replaces the default, so the plate box gets no next code and stays empty. Setting "0"
    // also fires txtTipo_Change, which shows type 0's picture and weight.
    Fijar_Texto(kTipo, QStringLiteral("0"));
}

QString VentanaUnidad::Pregunta_Eliminar() const
{
    // Names the plate stored in the current row rather than a box's text, so an unsaved edit of
    // the plate does not appear in the question.
    return Definicion().preguntaEliminar + Valor(QStringLiteral("PATENTE")).toString() + QStringLiteral(" ? ");
}
