/*
 * Changes the password of Usuario_Actual's account. Form_Load runs once from the constructor: it
 * reads the stored hash into Clave_Actual and appends the user name to the title. Accepting checks
 * the old password against that hash, rejects new passwords that are blank after trimming, and
 * requires the two new entries to match. guardar then writes the hash of the new password. Because
 * reject does nothing, the window closes only through done() from its buttons.
 */
#include "foundation/frmCContrasenias.h"

#include "foundation/CDatos.h"
#include "foundation/DatosLog.h"
#include "foundation/Contrasenias.h"
#include "foundation/Globals.h"
#include "foundation/Ventanas.h"
#include "foundation/frmLogin1.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void error(const QString &text)
{
    MsgBox(text, Msg::Critical, QStringLiteral("ERROR"));
}

} // namespace

frmCContrasenias::frmCContrasenias(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCContrasenias"));
    setWindowTitle(QStringLiteral("Cambiar Contraseña del Usuario: "));

    Label1 = Nombrado(new QLabel(QStringLiteral("Contraseña Anterior:")), "Label1");
    txtCAnterior = Caja_Contrasenia("txtCAnterior");
    Label3 = Nombrado(new QLabel(QStringLiteral("Contraseña Nueva:")), "Label3");
    txtCNueva = Caja_Contrasenia("txtCNueva");
    Label2 = Nombrado(new QLabel(QStringLiteral("Confirmación Contraseña Nueva:")), "Label2");
    txtCCNueva = Caja_Contrasenia("txtCCNueva");
    cmdAceptar = Nombrado(new QPushButton(QStringLiteral("Aceptar")), "cmdAceptar");
    cmdCancelar = Nombrado(new QPushButton(QStringLiteral("Cancelar")), "cmdCancelar");
    cmdAceptar->setDefault(true);
    cmdCancelar->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(Rejilla({{Label1, txtCAnterior}, {Label3, txtCNueva}, {Label2, txtCCNueva}}));
    layout->addLayout(Fila_Botones({cmdAceptar, cmdCancelar}));

    connect(cmdAceptar, &QPushButton::clicked, this, &frmCContrasenias::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmCContrasenias::cmdCancelar_Click);

    Form_Load();
}

void frmCContrasenias::Form_Load()
{
    // Reset first, so that a missing account record leaves the value null.
    Clave_Actual = QVariant();
    try {
        CDatos datos;
        Abrir_Cuenta(datos, Usuario_Actual);
        if (datos.Existe_Registro())
            Clave_Actual = datos.registro.Fields(QStringLiteral("PASSWORD"));
        datos.CierraRegistro();
        datos.CerrarBase();
    } catch (const std::exception &) {
        // Without the stored password no old password passes, so nothing can be changed.
        Clave_Actual = QVariant();
        error(SIN_CONEXION);
    }
    Centrar_Ventana(this);
    // Each call appends the name again, so Form_Load runs only once.
    setWindowTitle(windowTitle() + Usuario_Actual);
}

void frmCContrasenias::cmdAceptar_Click()
{
    if (!Verifica_Contrasenia(txtCAnterior->text(), Clave_Actual)) {
        error(QStringLiteral("La clave anterior no es valida."));
        return;
    }
    // Blank entries are refused. The comparison below and the stored hash both use the untrimmed
    // text.
    if (txtCNueva->text().trimmed().isEmpty() || txtCCNueva->text().trimmed().isEmpty()) {
        error(QStringLiteral("No ha ingresado nuevas claves."));
        return;
    }
    if (txtCNueva->text() != txtCCNueva->text()) {
        error(QStringLiteral("Las claves nuevas son diferentes."));
        return;
    }
    guardar();
}

void frmCContrasenias::guardar()
{
    // This becomes true only after Update returns without throwing.
    bool guardada = false;
    {
        // The block's scope ends datos before any message is shown.
        CDatos datos;
        try {
            Abrir_Cuenta(datos, Usuario_Actual);
            if (datos.Existe_Registro()) {
                datos.registro.SetField(QStringLiteral("PASSWORD"), Hash_Contrasenia(txtCCNueva->text()));
                datos.registro.Update();
                guardada = true;
            }
        } catch (const std::exception &) {
            guardada = false;
        }
        // Each close has its own try, so a failed record close still lets the base close, and
        // neither failure changes the result.
        try {
            datos.CierraRegistro();
        } catch (const std::exception &) {
        }
        try {
            datos.CerrarBase();
        } catch (const std::exception &) {
        }
    }
    if (!guardada) {
        error(QStringLiteral("No se pudo cambiar la contraseña"));
        return;
    }
    MsgBox(QStringLiteral("La contraseña se ha cambiado exitosamente."), Msg::Information, QStringLiteral("Contraseña"));
    // done() is used directly because the overridden reject does nothing.
    done(QDialog::Accepted);
}

void frmCContrasenias::cmdCancelar_Click()
{
    done(QDialog::Rejected);
}

// Escape calls this, so it leaves the window open.
void frmCContrasenias::reject() { }
