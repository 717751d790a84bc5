/*
 * Builds the firm layout shared by the VentanaEmpresas windows, and the clients window on top of
 * it. Definicion_Empresas places the boxes through Caja_Empresa and leaves only the operator row
 * and the button row to the caller. The clients window reads the default-client code from the
 * settings into cliDefecto_ in Antes_De_Enlazar. Es_Cliente_Defecto compares that code with the
 * current CODIGO, and Registro_Cambiado, Puede_Editar and Puede_Eliminar act on its answer. Until
 * a code has been read, or when the setting holds none, no record counts as the default.
 */
#include "master/frmCLIENTES.h"

#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLineEdit>

namespace {

constexpr int kAltoCaja = 285;
const QColor kRojo(255, 0, 0);

// A box of the firms' layout: its row (0 to 10, 360 twips apart), its caption at `etiqueta`
// and the box at `izquierda`, `ancho` wide.
CampoRegistro Caja_Empresa(int indice, const char *columna, int fila, const char *titulo, int etiqueta, int izquierda,
                           int ancho, int largo)
{
    // For example, row 3 gives a top of 120 + 3 × 360 = 1200, the line that NUMERO, PISO and
    // DEPARTAMENTO share.
    const int arriba = 120 + fila * 360;
    // Every box built here gets search level 1; CODIGO overrides it afterwards with Busqueda(0).
    return CampoRegistro::Caja(indice, QString::fromLatin1(columna), {izquierda, arriba, ancho, kAltoCaja})
        .Titulo(QString::fromLatin1(titulo), {etiqueta, arriba})
        .Largo(largo)
        .Busqueda(1);
}

} // namespace

DefinicionVentana Definicion_Empresas(int filaOperador, int filaBotones)
{
    DefinicionVentana d;
    d.ordenInicial = QStringLiteral("CODIGO");
    // In the order Enter and Tab go through them.
    d.campos = {
        Caja_Empresa(16, "CODIGO", 0, "Codigo:", 120, 1080, 1455, 10).Busqueda(0).Filtro(1).Con_Rol(CampoRegistro::Codigo),
        Caja_Empresa(0, "NOMBRE", 1, "Nombre:", 120, 1080, 3855, 30).Con_Rol(CampoRegistro::Nombre),
        Caja_Empresa(1, "CALLE", 2, "Calle:", 120, 1080, 3255, 25),
        Caja_Empresa(2, "NUMERO", 3, "Nro:", 120, 1080, 855, 5),
        Caja_Empresa(3, "PISO", 3, "Piso:", 1980, 2520, 495, 2),
        Caja_Empresa(4, "DEPARTAMENTO", 3, "Dto:", 3240, 3720, 615, 3),
        Caja_Empresa(5, "LOCALIDAD", 4, "Localidad:", 120, 1080, 3255, 25),
        Caja_Empresa(6, "CPOSTAL", 4, "CP:", 4440, 4850, 1045, 8),
        Caja_Empresa(7, "PROVINCIA", 5, "Povincia:", 120, 1080, 3255, 25),
        Caja_Empresa(8, "CPROVINCIA", 5, "C. Pcia:", 4560, 5400, 495, 2),
        Caja_Empresa(9, "PAIS", 6, "Pais:", 120, 1080, 3255, 25),
        Caja_Empresa(10, "TIPO", 7, "Tipo Doc.:", 120, 1080, 495, 2),
        Caja_Empresa(11, "CUIT", 7, "CUIT:", 1980, 2520, 1815, 15),
        Caja_Empresa(12, "EMAIL", 8, "EMail:", 120, 1080, 3255, 50),
        Caja_Empresa(13, "TELEFONO", 9, "Telefono:", 120, 1080, 2055, 30),
        Caja_Empresa(14, "FAX", 9, "Fax:", 3360, 3840, 2055, 20),
        Caja_Empresa(17, "CELULAR", 10, "Celular:", 120, 1080, 2055, 20),
        CampoRegistro::Caja(15, QStringLiteral("INFO"), {120, 4080, 5775, 570}, CampoRegistro::Memo),
        CampoRegistro::Caja(18, QStringLiteral("OPERADOR"), {1080, filaOperador, 2055, kAltoCaja})
            .Titulo(QStringLiteral("Operador:"), {120, filaOperador})
            .Largo(30)
            .Busqueda(1)
            .Con_Rol(CampoRegistro::Operador),
    };
    d.filaBotones = filaBotones;
    d.preguntaEliminar = QStringLiteral("Desea eliminar el cliente ");
    // The printed list has three columns, each heading standing over its field: CODIGO, NOMBRE and
    // CUIT.
    d.listado.encabezados = {{3, QStringLiteral("Codigo")}, {23, QStringLiteral("Nombre")}, {47, QStringLiteral("CUIT")}};
    d.listado.columnas = {{1, QStringLiteral("CODIGO")}, {12, QStringLiteral("NOMBRE")}, {44, QStringLiteral("CUIT")}};
    // The last row's line break ends the list's rows: no empty line before the closing hyphens.
    d.listado.lineaAntesDelCierre = false;
    d.grillaTablaEntera = false;
    return d;
}

bool VentanaEmpresas::Puede_Editar()
{
    return Data1->Hay_Registro();
}

QString VentanaEmpresas::Pregunta_Eliminar() const
{
    const QVariant nombre = Valor(QStringLiteral("NOMBRE"));
    // A null stored name leaves only the question followed by " ? ".
    return Definicion().preguntaEliminar + (nombre.isNull() ? QString() : nombre.toString()) + QStringLiteral(" ? ");
}

void VentanaEmpresas::Valores_Nuevos()
{
    // Boxes 9 and 10 are PAIS and TIPO. They are filled before the base class sets its own new
    // values.
    Fijar_Texto(9, QStringLiteral("Argentina"));
    Fijar_Texto(10, QStringLiteral("80"));
    VentanaRegistros::Valores_Nuevos();
}

namespace {

DefinicionVentana Clientes()
{
    DefinicionVentana d = Definicion_Empresas(4750, 5200);
    d.nombre = "frmCLIENTES";
    d.titulo = QStringLiteral("Clientes");
    d.tamanio = QSize(6015, 5925);
    d.centrada = false;
    d.posicion = QPoint(3675, 2070);
    d.palabra = QStringLiteral("Clientes");
    d.contador = QStringLiteral("Cliente: ");
    d.listado.pregunta = QStringLiteral("Desea imprimir la lista de clientes? ");
    d.listado.titulo = QStringLiteral("Listado de Clientes");
    return d;
}

} // namespace

std::optional<qint16> Codigo_Cliente_Defecto(const QVariant &valor)
{
    const std::optional<qint32> codigo = Entero_Ajuste(valor.toString());
    // A text that is no whole number gives no code, and so does one outside the 16-bit range, such
    // as 40000. The range check keeps the narrowing cast below from wrapping.
    if (!codigo || *codigo < -32768 || *codigo > 32767)
        return std::nullopt;
    return qint16(*codigo);
}

frmCLIENTES::frmCLIENTES(QWidget *parent) : VentanaEmpresas(Clientes(), parent) { }

void frmCLIENTES::Antes_De_Enlazar()
{
    // An unusable setting leaves cliDefecto_ empty, and Es_Cliente_Defecto then answers false for
    // every record.
    cliDefecto_ = Codigo_Cliente_Defecto(Leer_Config(QStringLiteral("Global"), QStringLiteral("CliDefecto"), 1));
}

bool frmCLIENTES::Es_Cliente_Defecto() const
{
    // With no code, or no current record, the answer is false; the record check comes before
    // CODIGO is read.
    if (!cliDefecto_ || !Data1->Hay_Registro())
        return false;
    const QVariant codigo = Valor(QStringLiteral("CODIGO"));
    // A null CODIGO never matches, not even a default code of 0.
    return !codigo.isNull() && Mismo_Valor(codigo, int(*cliDefecto_));
}

void frmCLIENTES::Registro_Cambiado()
{
    // Every move to another record repaints the name, so the red stays with the default client
    // only.
    Pintar_Nombre(Es_Cliente_Defecto());
}

void frmCLIENTES::Valores_Nuevos()
{
    // A new record is not the default client, even when added while it was shown.
    Pintar_Nombre(false);
    VentanaEmpresas::Valores_Nuevos();
}

void frmCLIENTES::Pintar_Nombre(bool defecto)
{
    // Box 0 is NOMBRE.
    QWidget *nombre = txt_Dato.value(0);
    QPalette colores = nombre->palette();
    // Only the text colour changes; the rest of the box's palette is kept.
    colores.setColor(QPalette::Text, defecto ? kRojo : QApplication::palette().color(QPalette::ButtonText));
    nombre->setPalette(colores);
}

bool frmCLIENTES::Puede_Editar()
{
    if (!VentanaEmpresas::Puede_Editar())
        return false;
    // A record that is not the default is edited without asking. For the default client the second
    // button is preselected, so only an explicit Yes lets the edit go on.
    return !Es_Cliente_Defecto()
           || MsgBox(QStringLiteral("Desea editar el Cliente por defecto? "),
                     Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Atencion"))
                  == Msg::Yes;
}

bool frmCLIENTES::Puede_Eliminar()
{
    // Deleting is refused, after a message, only when the record is the default client.
    if (!Es_Cliente_Defecto())
        return true;
    MsgBox(QStringLiteral("No se puede eliminar el Cliente por defecto"), Msg::Critical, QStringLiteral("Atencion"));
    return false;
}
