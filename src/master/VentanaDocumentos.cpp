#include "master/VentanaDocumentos.h"

#include "foundation/ControlDatos.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLineEdit>

QColor Color_Documento(qint32 valor)
{
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

namespace {

// The text colour of a box in every state, a disabled box included; the background stays.
void Color_Texto(QWidget *caja, const QColor &color)
{
    QPalette paleta = caja->palette();
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        paleta.setColor(grupo, QPalette::Text,
                        color.isValid() ? color : QApplication::palette().color(grupo, QPalette::Text));
    caja->setPalette(paleta);
}

} // namespace

VentanaDocumentos::VentanaDocumentos(DefinicionVentana definicion, Parte parte, QWidget *parent)
    : VentanaRegistros(std::move(definicion), parent), parte_(std::move(parte))
{
    for (const Documento &documento : std::as_const(parte_.documentos))
        if (auto *fecha = qobject_cast<QLineEdit *>(txt_Dato.value(documento.control)))
            connect(fecha, &QLineEdit::textChanged, this, [this, i = documento.control] { Fechas_Change(i); });
}

void VentanaDocumentos::Fechas_Change(int index)
{
    if (!Desde_Advertencia)
        return;
    for (const Documento &documento : std::as_const(parte_.documentos)) {
        if (documento.control != index || documento.imagen < 0 || documento.imagen >= int(Colores_Documento.size()))
            continue;
        const qint32 color = Colores_Documento[size_t(documento.imagen)];
        QWidget *fecha = txt_Dato.value(index);
        if (color == 0 || !fecha)
            return;
        // Nothing sets it back while the window stays open, whatever row it moves to.
        Color_Texto(fecha, Color_Documento(color));
        return;
    }
}

void VentanaDocumentos::Marcar_Fechas()
{
    for (const Documento &documento : std::as_const(parte_.documentos))
        Fechas_Change(documento.control);
}

void VentanaDocumentos::Al_Abrir()
{
    // Every opening starts with the normal text colour.
    for (const Documento &documento : std::as_const(parte_.documentos))
        if (QWidget *control = txt_Dato.value(documento.control))
            Color_Texto(control, QColor());
    // An empty table opens empty in view mode; the dialog's opening still reports on closing.
    if (!Llama_Advertencia || Data1->Cantidad() == 0)
        return;
    Desde_Advertencia = true;
    if (Filtro.Nuevo) {
        cmdAgregar_Click();
        return;
    }
    // The row whose column holds exactly the value, whatever characters it holds; none found
    // leaves the window past the last row.
    Buscar_Clave(Filtro.Columna, Filtro.Valor);
    // Standing on the first row already, no box changed: the failed dates are marked anyway.
    Marcar_Fechas();
    if (parte_.editar && *parte_.editar) {
        *parte_.editar = false;
        cmdEditar_Click();
    }
}

void VentanaDocumentos::Despues_De_Guardar()
{
    // The report on closing runs on the saved row.
    if (Llama_Advertencia)
        accept();
}

void VentanaDocumentos::Despues_De_Cancelar()
{
    // A cancelled correction tells the dialog nothing.
    if (Llama_Advertencia) {
        Llama_Advertencia = false;
        reject();
    }
}

void VentanaDocumentos::Al_Cerrar()
{
    if (Llama_Advertencia && Advertencia_Abierta)
        Informar(*Advertencia_Abierta);
    Llama_Advertencia = false;
    Desde_Advertencia = false;
}

bool VentanaDocumentos::Vigente(const Documento &documento, const QDate &hoy) const
{
    const CampoRegistro *campo = Campo(documento.control);
    if (campo && campo->clase == CampoRegistro::Casilla)
        return Texto(documento.control) == QLatin1String("1");
    // A box without a valid date fails, as the document check counts a document without a date.
    const QDate fecha = QDate::fromString(Texto(documento.control), QStringLiteral("dd/MM/yyyy"));
    return fecha.isValid() && fecha >= hoy;
}

void VentanaDocumentos::Informar(Informe_Advertencia &dialogo)
{
    dialogo.Titulo_Parte(parte_.frame, parte_.prefijo + Texto(parte_.clave));
    // A window closed in edit mode names its row only: its boxes hold what was not saved.
    if (En_Edicion())
        return;
    const QDate hoy = Clock::today();
    for (const Documento &documento : std::as_const(parte_.documentos))
        dialogo.Marcar_Documento(documento.imagen, Vigente(documento, hoy));
}
