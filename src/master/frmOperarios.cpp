/*
 * Drives the users window. The password box is bound to no column: it shows only while editing and
 * starts empty. When it is filled, Completar_Registro hashes it into PASSWORD. The level shows as
 * a fixed box outside edit mode and as a list that takes no typed keys while editing; Al_Abrir
 * refills that list on each opening. The "Instalador" level is offered and assigned only when the
 * current user's Nivel_Usuario is "Instalador", and only then is a record at that level edited or
 * deleted.
 */
#include "master/frmOperarios.h"

#include "foundation/ControlDatos.h"
#include "foundation/Contrasenias.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kInstalador = QStringLiteral("Instalador");
constexpr int kPassword = 1;
constexpr int kJerarquia = 2;

DefinicionVentana Operarios()
{
    DefinicionVentana d;
    d.nombre = "frmOperarios";
    d.titulo = QStringLiteral("Operarios");
    d.tamanio = QSize(6015, 2220);
    d.palabra = QStringLiteral("Operarios");
    d.ordenInicial = QStringLiteral("OPERADOR");
    d.contador = QStringLiteral("Operario: ");
    d.campos = {
        CampoRegistro::Caja(0, QStringLiteral("OPERADOR"), {1080, 120, 3855, 285})
            .Titulo(QStringLiteral("Nombre:"), {120, 120})
            .Largo(30)
            .Busqueda(1)
            .Filtro(3)
            .Con_Rol(CampoRegistro::Nombre),
        // Bound to no column: what is typed is hashed into PASSWORD.
        CampoRegistro::Caja(kPassword, QString(), {1080, 480, 2055, 285})
            .Titulo(QStringLiteral("Password:"), {120, 480})
            .Largo(15)
            .Filtro(3),
        CampoRegistro::Caja(kJerarquia, QStringLiteral("JERARQUIA"), {1080, 840, 2055, 285})
            .Titulo(QStringLiteral("Jerarquia:"), {120, 840})
            .Largo(15)
            .Fija(),
    };
    d.filaBotones = 1320;
    d.preguntaEliminar = QStringLiteral("Desea eliminar el usuario ");
    d.listadoYGrilla = false;
    d.sellarOperador = false;
    // This message shows when the typed name is already taken.
    d.yaExiste = QStringLiteral("Este Nombre ya existe. Ingrese otro.");
    return d;
}

void Error(const QString &mensaje)
{
    MsgBox(mensaje, Msg::Exclamation, QStringLiteral("Error"));
}

} // namespace

frmOperarios::frmOperarios(QWidget *parent) : VentanaRegistros(Operarios(), parent)
{
    auto *password = static_cast<QLineEdit *>(txt_Dato.value(kPassword));
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    QWidget *jerarquia = txt_Dato.value(kJerarquia);
    ListaJerarquias = new QComboBox(this);
    ListaJerarquias->setObjectName(QStringLiteral("ListaJerarquias"));
    ListaJerarquias->setFont(jerarquia->font());
    // The list takes the level box's place and font, 4 pixels taller.
    ListaJerarquias->setGeometry(jerarquia->geometry().adjusted(0, 0, 0, 4));
    // A list that takes no typing is drawn as a button, which the styles paint in their own colour.
    Fijar_Fondo(ListaJerarquias, QColor(255, 255, 192));
    // The sheet's background would also fill the chosen entry of the open list, under its
    // highlighted (white) text: that entry keeps the system's highlight.
    ListaJerarquias->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 255, 192); "
                                                  "selection-background-color: palette(highlight); "
                                                  "selection-color: palette(highlighted-text); }"));
    ListaJerarquias->installEventFilter(this);
    // In the tab order where the level box stands.
    setTabOrder(password, ListaJerarquias);
    // Hidden until edit mode shows it in place of the level box.
    ListaJerarquias->hide();
}

void frmOperarios::Al_Abrir()
{
    QStringList niveles{QStringLiteral("Operador"), QStringLiteral("Superior"), QStringLiteral("Gerencia")};
    if (Nivel_Usuario == kInstalador)
        niveles << kInstalador;
    // Once sorted, an installer sees Gerencia, Instalador, Operador, Superior; anyone else sees
    // the same list without Instalador.
    niveles.sort();
    // Cleared first, so that reopening the window does not duplicate the entries.
    ListaJerarquias->clear();
    ListaJerarquias->addItems(niveles);
}

void frmOperarios::Al_Cambiar_Modo(bool edicion)
{
    // The password box and its caption show only while editing, and the level box and the list
    // swap places.
    txt_Dato.value(kPassword)->setVisible(edicion);
    Lbl_Campo.value(kPassword)->setVisible(edicion);
    txt_Dato.value(kJerarquia)->setVisible(!edicion);
    ListaJerarquias->setVisible(edicion);
}

bool frmOperarios::Jerarquia_Permite(const QString &mensaje) const
{
    // For example, a "Superior" user on an "Instalador" record gets the message and false; on an
    // "Operador" record the answer is true.
    if (Nivel_Usuario == kInstalador || Texto(kJerarquia) != kInstalador)
        return true;
    Error(mensaje);
    return false;
}

bool frmOperarios::Puede_Editar()
{
    // The level check runs first, so a refused user sees the message before the record check is
    // reached.
    if (!Jerarquia_Permite(QStringLiteral("Su Jerarquia no le permite modificar este usuario")) || !Data1->Hay_Registro())
        return false;
    // A stored level missing from the list gives index -1, an empty choice that Validar then
    // refuses.
    ListaJerarquias->setCurrentIndex(ListaJerarquias->findText(Texto(kJerarquia)));
    // The stored password is never shown: an empty box keeps it.
    Fijar_Texto(kPassword, QString());
    return true;
}

bool frmOperarios::Puede_Eliminar()
{
    return Jerarquia_Permite(QStringLiteral("Su Jerarquia no le permite eliminar este usuario"));
}

void frmOperarios::Valores_Nuevos()
{
    // A new user starts at the "Operador" level.
    ListaJerarquias->setCurrentIndex(ListaJerarquias->findText(QStringLiteral("Operador")));
}

QString frmOperarios::Password() const
{
    return Texto(kPassword).trimmed();
}

bool frmOperarios::Validar()
{
    const QString nivel = ListaJerarquias->currentText().trimmed();
    const bool agregando = Agregando();
    if (Texto(0).trimmed().isEmpty()) {
        Error(QStringLiteral("Este Nombre no es valido. Ingrese otro."));
        return false;
    }
    // An edit may leave the password empty, which keeps the stored hash; a new user must give one.
    if (agregando && Password().isEmpty()) {
        Error(QStringLiteral("Este Password no es valido. Ingrese otro."));
        return false;
    }
    // Whatever the list offered, only an "Instalador" gives that level.
    if (nivel.isEmpty() || (nivel == kInstalador && Nivel_Usuario != kInstalador)) {
        Error(QStringLiteral("Esta Jerarquia no es valida. Ingrese otra."));
        return false;
    }
    return true;
}

void frmOperarios::Completar_Registro()
{
    Recordset &registros = Registro();
    registros.SetField(QStringLiteral("JERARQUIA"), ListaJerarquias->currentText());
    // An empty box writes nothing, so the stored hash stays as it is.
    if (!Password().isEmpty())
        registros.SetField(QStringLiteral("PASSWORD"), Hash_Contrasenia(Password()));
}

void frmOperarios::ListaJerarquias_KeyPress(int &KeyAscii)
{
    // Every key it is given is cleared, so no printable key reaches the list.
    KeyAscii = 0;
}

bool frmOperarios::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListaJerarquias && event->type() == QEvent::KeyPress) {
        // Keys that type a character; the arrows still move through the list.
        const QString texto = static_cast<QKeyEvent *>(event)->text();
        // For example, "a" has printable text and is swallowed, while an arrow key has no text and
        // passes on.
        if (!texto.isEmpty() && texto.at(0).isPrint()) {
            int KeyAscii = texto.at(0).unicode();
            ListaJerarquias_KeyPress(KeyAscii);
            // Returning true stops the event once the key has been cleared.
            return KeyAscii == 0;
        }
        return false;
    }
    // Events of any other widget go to the base filter.
    return VentanaRegistros::eventFilter(watched, event);
}
