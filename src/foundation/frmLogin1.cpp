#include "foundation/frmLogin1.h"

#include "foundation/CDatos.h"
#include "foundation/Contrasenias.h"
#include "foundation/DatosLog.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "foundation/Ventanas.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void Abrir_Cuenta(CDatos &datos, const QString &nombre)
{
    datos.AbrirBase(DataCS(QStringLiteral("Operarios")));
    datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(QStringLiteral("Operarios")) + QStringLiteral(" WHERE ")
                           + Igual_Sin_Caso(QStringLiteral("OPERADOR"))
                           + QStringLiteral(" ORDER BY CASE WHEN OPERADOR = ? THEN 0 ELSE 1 END"),
                       {nombre, nombre});
}

frmLogin1::frmLogin1(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogin1"));
    setWindowTitle(QStringLiteral("Inicio de sesión"));

    lblLabels_0 = Nombrado(new QLabel(QStringLiteral("Nombre:")), "lblLabels_0");
    // A list that cannot be edited: nothing typed or pasted can reach a text of its own.
    DBCombo_Operarrio = Nombrado(new QComboBox, "DBCombo_Operarrio");
    DBCombo_Operarrio->setEditable(false);
    DBCombo_Operarrio->setMinimumWidth(200);
    DBCombo_Operarrio->setAttribute(Qt::WA_InputMethodEnabled, false);
    DBCombo_Operarrio->installEventFilter(this);
    lblLabels_1 = Nombrado(new QLabel(QStringLiteral("Contraseña:")), "lblLabels_1");
    txtPassword = Caja_Contrasenia("txtPassword");
    lblLabels_0->setBuddy(DBCombo_Operarrio);
    lblLabels_1->setBuddy(txtPassword);

    cmdOK = Nombrado(new QPushButton(QStringLiteral("Aceptar")), "cmdOK");
    cmdCancel = Nombrado(new QPushButton(QStringLiteral("Cancelar")), "cmdCancel");
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(Rejilla({{lblLabels_0, DBCombo_Operarrio}, {lblLabels_1, txtPassword}}));
    layout->addLayout(Fila_Botones({cmdOK, cmdCancel}));

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin1::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin1::cmdCancel_Click);

    Form_Load();
}

void frmLogin1::Form_Load()
{
    try {
        llenaOperarios();
        Elegir_Nombre(Leer_Config(SECCION_GLOBAL, QStringLiteral("User"), QString()).toString());
        // The user of the remembered name types the password at once; without a name the list
        // keeps the focus, where a name is picked.
        if (DBCombo_Operarrio->currentIndex() >= 0)
            txtPassword->setFocus();
    } catch (const std::exception &) {
        // Without the accounts a master password still lets the user in.
        DBCombo_Operarrio->setCurrentIndex(-1);
        MsgBox(SIN_CONEXION, Msg::Exclamation);
    }
    // Centred at the width the longest name gives the list.
    Centrar_Ventana(this);
}

void frmLogin1::Elegir_Nombre(const QString &nombre)
{
    // The account of exactly that name; a remembered name that has no account shows nothing.
    DBCombo_Operarrio->setCurrentIndex(
        nombre.isEmpty() ? -1 : DBCombo_Operarrio->findText(nombre, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void frmLogin1::llenaOperarios()
{
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Operarios")));
    datos.AbreRegistro(QStringLiteral("SELECT OPERADOR FROM ") + Tabla_SQL(QStringLiteral("Operarios"))
                       + QStringLiteral(" ORDER BY OPERADOR "));
    DBCombo_Operarrio->clear();
    for (; !datos.registro.Eof(); datos.registro.MoveNext())
        DBCombo_Operarrio->addItem(Texto_Valor(datos.registro.Fields(QStringLiteral("OPERADOR"))));
    datos.CierraRegistro();
    datos.CerrarBase();
}

void frmLogin1::cmdOK_Click()
{
    Usuario_Actual = QStringLiteral("Maestro");
    const QString nombre = DBCombo_Operarrio->currentText();
    const QString clave = txtPassword->text();
    bool aceptada = false;
    bool maestra1 = false;
    bool maestra2 = false;
    if (!nombre.isEmpty()) {
        // An account's own password is the only one it takes; the master passwords no longer count.
        try {
            CDatos datos;
            Abrir_Cuenta(datos, nombre);
            if (datos.Existe_Registro()) {
                const QVariant nivel = datos.registro.Fields(QStringLiteral("JERARQUIA"));
                if (nivel.isNull())
                    throw RuntimeError(QStringLiteral("La cuenta no tiene jerarquía"));
                Nivel_Usuario = nivel.toString();
                aceptada = Verifica_Contrasenia(clave, datos.registro.Fields(QStringLiteral("PASSWORD")));
            }
            Usuario_Actual = nombre;
            datos.CierraRegistro();
            datos.CerrarBase();
        } catch (const std::exception &) {
            // The window stays open: the user may try again once the database answers.
            MsgBox(SIN_CONEXION, Msg::Exclamation);
            return;
        }
    } else {
        const QList<bool> maestras =
            Verifica_Contrasenias(clave, {Leer_Config(SECCION_GLOBAL, QStringLiteral("Pass1"), QVariant()),
                                          Leer_Config(SECCION_GLOBAL, QStringLiteral("Pass2"), QVariant())});
        maestra1 = maestras[0];
        maestra2 = maestras[1];
        aceptada = maestra1 || maestra2;
    }

    if (!aceptada) {
        MsgBox(QStringLiteral("Contraseña incorrecta. Vuelva a intentarlo"), Msg::OKOnly,
               QStringLiteral("Inicio de sesión"));
        txtPassword->setFocus();
        txtPassword->selectAll();
        return;
    }
    if (nombre.isEmpty()) {
        if (maestra1)
            Nivel_Usuario = QStringLiteral("Operador");
        if (maestra2)
            Nivel_Usuario = QStringLiteral("Instalador");
    }
    Guardar_Config(SECCION_GLOBAL, QStringLiteral("User"), nombre);
    OK = true;
    accept();
}

void frmLogin1::cmdCancel_Click()
{
    OK = false;
    hide();
}

void frmLogin1::reject()
{
    cmdCancel_Click();
    QDialog::reject();
}

void frmLogin1::DBCombo_Operarrio_KeyPress(int &KeyAscii)
{
    KeyAscii = 0;
}

bool frmLogin1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBCombo_Operarrio && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Delete removes the name, so the master passwords can be used.
        if (key->key() == Qt::Key_Delete) {
            DBCombo_Operarrio->setCurrentIndex(-1);
            return true;
        }
        int keyAscii = Codigo_Tecla(*key);
        // Enter and Escape keep their own work. Any other character, which a list would take as
        // a search, is discarded.
        if (keyAscii != 0 && keyAscii != '\r' && keyAscii != 27) {
            DBCombo_Operarrio_KeyPress(keyAscii);
            if (keyAscii == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
