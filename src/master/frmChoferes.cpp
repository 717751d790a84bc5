/*
 * Drives the drivers window on VentanaDocumentos. Document type and nationality have no columns of
 * their own: they are parts of INFO. Registro_Cambiado splits them into the unbound boxes 7 and 6,
 * and Completar_Registro joins them back into INFO before a save. In edit mode a list covers each
 * part box; choosing "OTRO" or "OTRA" hides that list and opens the box for typing, and leaving
 * edit mode brings the lists back. The sanction field is a check box while editing and a SI/NO
 * label otherwise.
 */
#include "master/frmChoferes.h"

#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Disenio.h"
#include "foundation/TextHelpers.h"
#include "master/FechasDocumento.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <utility>

using namespace Disenio::Truncado;

namespace {

const QColor kAmarilloEdicion(255, 255, 192);
const QString kOtroTipo = QStringLiteral("OTRO");
const QString kOtraNacionalidad = QStringLiteral("OTRA");
// The most characters a part of INFO takes.
constexpr int kLargoParte = 25;

DefinicionVentana Choferes()
{
    auto linea = [](int indice, const char *columna, const char *titulo, const QRect &caja, const QPoint &etiqueta,
                    int largo, int busqueda) {
        return CampoRegistro::Caja(indice, QString::fromLatin1(columna), caja)
            .Titulo(QString::fromLatin1(titulo), etiqueta)
            .Largo(largo)
            .Busqueda(busqueda);
    };
    auto fecha = [](int indice, const char *columna, const char *titulo, int arriba, int arribaEtiqueta) {
        // The three date boxes share one column and one size; only their tops differ.
        return CampoRegistro::Caja(indice, QString::fromLatin1(columna), {2085, arriba, 1455, 300}, CampoRegistro::Fecha)
            .Titulo(QString::fromLatin1(titulo), {705, arribaEtiqueta})
            .Control("Fechas");
    };

    DefinicionVentana d;
    d.nombre = "frmChoferes";
    d.titulo = QStringLiteral("Choferes");
    d.tamanio = QSize(6090, 4935);
    d.centrada = false;
    d.posicion = QPoint(3105, 2460);
    d.palabra = QStringLiteral("Choferes");
    d.ordenInicial = QStringLiteral("DNI");
    d.contador = QStringLiteral("Chofer: ");
    d.campos = {
        // As long as the names the weighing window writes into the column: a name of 30 shows
        // whole and is saved as it stands, never cut to 25.
        linea(1, "NOMBRE", "Nombre:", {2078, 140, 3000, 285}, {705, 180}, 30, 1),
        linea(0, "DNI", "Nro Documento:", {2078, 855, 1500, 285}, {705, 900}, 30, 0)
            .Filtro(1)
            .Con_Rol(CampoRegistro::Codigo),
        linea(2, "SEGURO", "Seguro:", {2078, 1545, 1500, 285}, {705, 1620}, 25, 1),
        linea(3, "POLIZA", "Poliza:", {2078, 1905, 3000, 285}, {705, 1965}, 30, 1),
        fecha(102, "CARNET", "Carnet:", 2250, 2325),
        fecha(100, "VPOLIZA", "Venc. Poliza:", 2625, 2685),
        fecha(101, "VRECIBO", "Venc. Recibo:", 2985, 3045),
        CampoRegistro::Caja(frmChoferes::kSancionado, QStringLiteral("SANCIONADO"), {2085, 3360, 255, 255},
                            CampoRegistro::Casilla)
            .Control("ChkSancionado"),
        linea(5, "OPERADOR", "Operador:", {2078, 3720, 3000, 285}, {720, 3765}, 30, 1).Con_Rol(CampoRegistro::Operador),
        CampoRegistro::Caja(4, QStringLiteral("INFO"), {160, 3420, 5770, 570}, CampoRegistro::Memo),
    };
    d.filaBotones = 4155;
    d.indiceFoco = 1;
    d.preguntaEliminar = QStringLiteral("Desea eliminar el chofer de DNI ");
    d.listado.pregunta = QStringLiteral("Desea imprimir la lista de Choferes? ");
    d.listado.titulo = QStringLiteral("Listado de Choferes");
    d.listado.encabezados = {{3, QStringLiteral("DNI")}, {23, QStringLiteral("Nombre")}, {47, QStringLiteral("Seguro")}};
    d.listado.columnas = {{1, QStringLiteral("DNI")}, {12, QStringLiteral("NOMBRE")}, {44, QStringLiteral("SEGURO")}};
    d.listado.lineaAntesDelCierre = false;
    d.grillaTablaEntera = false;
    // Cancelling rereads the table and returns to the first row.
    d.cancelar = DefinicionVentana::ReleerYPrimeraFila;
    return d;
}

// Licence, policy and receipt, as the warning dialog is told of them; the name is the key it knows.
VentanaDocumentos::Parte Documentos()
{
    // The pairs begin with the date boxes 102, 100 and 101, that is Carnet, Venc. Poliza and Venc.
    // Recibo.
    return {0, QStringLiteral("Chofer: "), 1, {{102, 0}, {100, 1}, {101, 2}}, &Editar_Chofer};
}

} // namespace

frmChoferes::frmChoferes(QWidget *parent) : VentanaDocumentos(Choferes(), Documentos(), parent)
{
    // The joined INFO box is never typed into; Completar_Registro writes it from the two parts.
    txt_Dato.value(4)->hide();
    // The part boxes sit where the lists will stand, 285 twips high against the lists' 315.
    QLineEdit *tipo = Crear_Parte(7, QStringLiteral("Tipo Documento:"), {2078, 480, 2535, 285}, {705, 540});
    QLineEdit *nacionalidad = Crear_Parte(6, QStringLiteral("Nacionalidad:"), {2078, 1200, 3000, 285}, {705, 1260});
    DBC_Tipo_7 = Crear_Lista(
        "DBC_Tipo_7",
        {QStringLiteral("DNI"), QStringLiteral("DNU"), QStringLiteral("CEDULA"), QStringLiteral("REGISTRO"), kOtroTipo},
        {2078, 480, 2535, 315});
    // The document-type list takes no typed key, yet shows a stored free type.
    DBC_Tipo_7->lineEdit()->setReadOnly(true);
    DBC_Nac_6 = Crear_Lista("DBC_Nac_6",
                            {QStringLiteral("ARGENTINA"), QStringLiteral("BOLIVIANA"), QStringLiteral("BRASILERA"),
                             QStringLiteral("CHILENA"), QStringLiteral("PARAGUAYA"), QStringLiteral("PERUANA"),
                             QStringLiteral("URUGUAYA"), kOtraNacionalidad},
                            {2078, 1200, 3000, 315});
    // activated comes only from a user's choice, so Vaciar_Listas and setEditText never set off
    // the "OTRO"/"OTRA" handling.
    connect(DBC_Tipo_7, &QComboBox::activated, this, &frmChoferes::DBC_Tipo_7_Click);
    connect(DBC_Nac_6, &QComboBox::activated, this, &frmChoferes::DBC_Nac_6_Click);

    // The field is declared as a Casilla, so the control array holds a check box at kSancionado.
    ChkSancionado = static_cast<QCheckBox *>(txt_Dato.value(kSancionado));
    ChkSancionado->setObjectName(QStringLiteral("ChkSancionado"));
    lblSancionado = new QLabel(QStringLiteral("NO"), this);
    lblSancionado->setObjectName(QStringLiteral("lblSancionado"));
    lblSancionado->setGeometry(px({2085, 3360, 1095, 285}));
    lblSancionado->setAlignment(Qt::AlignCenter);
    lblSancionado->setFrameShape(QFrame::Box);
    lblSancionado->setAutoFillBackground(true);
    lblSancionado->setBackgroundRole(QPalette::Base);
    // The label follows every change of the check box. It starts at "NO", which matches an
    // unchecked box.
    connect(ChkSancionado, &QCheckBox::toggled, this,
            [this](bool si) { lblSancionado->setText(si ? QStringLiteral("SI") : QStringLiteral("NO")); });
    Lbl_Sancionado = new QLabel(QStringLiteral("Sancionado:"), this);
    Lbl_Sancionado->setObjectName(QStringLiteral("Lbl_Sancionado"));
    Lbl_Sancionado->move(px({720, 3420, 0, 0}).topLeft() + QPoint(0, 2));

    Dar_Lugar_A_Titulos();
    for (int fecha : {100, 101, 102})
        Seleccionar_Al_Enfocar(txt_Dato.value(fecha));
    // Enter and Tab go down the window as the boxes stand.
    QWidget *orden[] = {txt_Dato.value(1),   DBC_Tipo_7,          tipo,
                        txt_Dato.value(0),   DBC_Nac_6,           nacionalidad,
                        txt_Dato.value(2),   txt_Dato.value(3),   txt_Dato.value(102),
                        txt_Dato.value(100), txt_Dato.value(101), ChkSancionado,
                        txt_Dato.value(5)};
    // Links each widget to the next one: thirteen widgets give twelve links.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    Modo_Edicion(false);
}

void frmChoferes::Al_Ubicar_Textos()
{
    // Each list stands on its part's box and shows a part as whole as the box does, in its own
    // font.
    for (const auto &[lista, indice] : {std::pair{DBC_Tipo_7, 7}, std::pair{DBC_Nac_6, 6}}) {
        QWidget *parte = txt_Dato.value(indice);
        // The box is made wide enough for 25 of whichever letter, W or M, is wider in the list's
        // font. A part of full length then shows whole in both the box and the list.
        Dar_Ancho(parte, std::max(Ancho_Para(lista, QString(kLargoParte, QLatin1Char('W'))),
                                  Ancho_Para(lista, QString(kLargoParte, QLatin1Char('M')))));
        // The list takes the box's position and width but keeps its own height.
        lista->setGeometry(parte->x(), parte->y(), parte->width(), lista->height());
    }
}

QLineEdit *frmChoferes::Crear_Parte(int indice, const QString &titulo, const QRect &caja, const QPoint &etiqueta)
{
    // A box of the control array without a column: it shows one part of INFO.
    auto *parte = new QLineEdit(this);
    // The box and its label are filed under the index in txt_Dato and Lbl_Campo, like the bound
    // boxes, so Texto and Fijar_Texto reach them by number.
    parte->setObjectName(QStringLiteral("txt_Dato_%1").arg(indice));
    parte->setGeometry(px(caja));
    // The 25-character limit is the same one Al_Ubicar_Textos sizes the box for.
    Fijar_Largo(parte, kLargoParte);
    // Box 1 is NOMBRE, and the parts share its font.
    parte->setFont(txt_Dato.value(1)->font());
    parte->installEventFilter(this);
    txt_Dato.insert(indice, parte);
    auto *label = new QLabel(titulo, this);
    label->setObjectName(QStringLiteral("Lbl_Campo_%1").arg(indice));
    label->move(px({etiqueta.x(), etiqueta.y(), 0, 0}).topLeft() + QPoint(0, 2));
    label->installEventFilter(this);
    Lbl_Campo.insert(indice, label);
    return parte;
}

QComboBox *frmChoferes::Crear_Lista(const char *nombre, const QStringList &entradas, const QRect &caja)
{
    auto *lista = new QComboBox(this);
    lista->setObjectName(QString::fromLatin1(nombre));
    // Editable so that a stored value not among the entries can still be shown; NoInsert keeps
    // typed text out of the entries.
    lista->setEditable(true);
    lista->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays as typed: no completion from the entries.
    lista->setCompleter(nullptr);
    lista->addItems(entradas);
    lista->setGeometry(px(caja));
    Fijar_Fondo(lista, kAmarilloEdicion);
    return lista;
}

void frmChoferes::Vaciar_Listas()
{
    for (QComboBox *lista : {DBC_Tipo_7, DBC_Nac_6}) {
        // Both steps are needed because an editable list keeps its edit text after its index goes
        // to -1.
        lista->setCurrentIndex(-1);
        lista->clearEditText();
    }
}

// There are three cases. Out of edit mode, the box shows, locked, in the window colour, and the
// list hides. In edit mode with a list choice, the box hides behind the visible list. In edit mode
// after "OTRO" or "OTRA", the box shows unlocked in yellow and the list hides.
void frmChoferes::Mostrar_Partes(bool edicion)
{
    const struct {
        QComboBox *lista;
        int caja;
        bool libre;
    } partes[] = {{DBC_Tipo_7, 7, tipoLibre_}, {DBC_Nac_6, 6, nacionalidadLibre_}};
    for (const auto &parte : partes) {
        QWidget *caja = txt_Dato.value(parte.caja);
        const bool abierta = edicion && parte.libre;
        caja->setVisible(!edicion || parte.libre);
        Bloquear(caja, !abierta);
        Fijar_Fondo(caja, abierta ? kAmarilloEdicion : Color_Ventana());
        parte.lista->setVisible(edicion && !parte.libre);
    }
}

void frmChoferes::Al_Cambiar_Modo(bool edicion)
{
    if (!edicion) {
        // A list hidden by "OTRO" or "OTRA" comes back with the next edit.
        tipoLibre_ = nacionalidadLibre_ = false;
        Vaciar_Listas();
    }
    // The part boxes and the sanction widgets switch along with the mode.
    Mostrar_Partes(edicion);
    lblSancionado->setVisible(!edicion);
    ChkSancionado->setVisible(edicion);
}

void frmChoferes::DBC_Tipo_7_Click(int index)
{
    // Any other entry leaves the box hidden; Completar_Registro later copies the chosen text into
    // it.
    if (DBC_Tipo_7->itemText(index) != kOtroTipo)
        return;
    tipoLibre_ = true;
    // The box is emptied so that the typed type replaces the stored one instead of extending it.
    Fijar_Texto(7, QString());
    Mostrar_Partes(true);
    txt_Dato.value(7)->setFocus();
}

void frmChoferes::DBC_Nac_6_Click(int index)
{
    if (DBC_Nac_6->itemText(index) != kOtraNacionalidad)
        return;
    nacionalidadLibre_ = true;
    Fijar_Texto(6, QString());
    Mostrar_Partes(true);
    txt_Dato.value(6)->setFocus();
}

// Each list shows the stored part, even one that was typed after "OTRO" and is not among its
// entries. The edit is never refused here, even with no current record.
bool frmChoferes::Puede_Editar()
{
    DBC_Tipo_7->setEditText(Texto(7));
    DBC_Nac_6->setEditText(Texto(6));
    return true;
}

void frmChoferes::Valores_Nuevos()
{
    // No number is proposed; the lists show no entry.
    Vaciar_Listas();
}

bool frmChoferes::Validar()
{
    // An empty DNI box is refused before any date is checked.
    if (Texto(0).isEmpty()) {
        MsgBox(QStringLiteral("Este DNI no es valido. Ingrese otro."), Msg::Exclamation, QStringLiteral("Error"));
        return false;
    }
    // Each date box is checked with its own message, and the answer of that check is the result.
    return Validar_Fechas(*this, {{100, "Esta fecha de VENCIMIENTO DE POLIZA no es valida. Ingrese otra."},
                                  {101, "Esta fecha de VENCIMIENTO DE RECIBO no es valida. Ingrese otra."},
                                  {102, "Esta fecha de CARNET no es valida. Ingrese otra."}});
}

void frmChoferes::Completar_Registro()
{
    // A part chosen from its list replaces the box; after "OTRO" or "OTRA" the typed text stays.
    if (DBC_Nac_6->currentText() != kOtraNacionalidad)
        Fijar_Texto(6, DBC_Nac_6->currentText());
    if (DBC_Tipo_7->currentText() != kOtroTipo)
        Fijar_Texto(7, DBC_Tipo_7->currentText());
    QString tipo = Texto(7);
    // The joined text is the first element the call returns in mode "A".
    const QString info = Dato_Compuesto(tipo, Texto(6), QStringLiteral("A"))[0];
    Fijar_Texto(4, info);
    // The hidden box and the record's INFO get the same text.
    Registro().SetField(QStringLiteral("INFO"), info);
}

QString frmChoferes::Pregunta_Eliminar() const
{
    // A null DNI gives only the question followed by " ? ".
    return Definicion().preguntaEliminar + Valor(QStringLiteral("DNI")).toString() + QStringLiteral(" ? ");
}

void frmChoferes::Registro_Cambiado()
{
    // Without a current row the boxes keep the parts of the last row split.
    if (!Data1->Hay_Registro())
        return;
    QString info = Valor(QStringLiteral("INFO")).toString();
    // Read back in mode "D": elements 1 and 2 go to boxes 7 and 6, the reverse of what
    // Completar_Registro reads from them.
    const auto partes = Dato_Compuesto(info, QString(), QStringLiteral("D"));
    Fijar_Texto(7, partes[1]);
    Fijar_Texto(6, partes[2]);
}
