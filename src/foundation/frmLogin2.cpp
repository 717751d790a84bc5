/*
 * A first-run window in two steps, both driven by cmdOK. The first saves the user's name and
 * organisation to the global settings, then disables those boxes and enables the two password
 * frames. The second, after the operator confirms, saves a hash of each master password and
 * accepts. The step is kept only as the enabled state of Label2, which enPaso2 reads. In the
 * second step cmdOK stays disabled until txtPassword_Change finds both pairs of boxes equal and
 * filled. A settings file that cannot be written closes the window through reject, with OK false.
 */
#include "foundation/frmLogin2.h"

#include "foundation/Ayuda.h"
#include "foundation/Contrasenias.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/Ventanas.h"
#include "platform/Dialogs.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *passwordBox(const char *name, const QString &toolTip)
{
    QLineEdit *box = Caja_Contrasenia(name);
    box->setToolTip(toolTip);
    return box;
}

} // namespace

frmLogin2::frmLogin2(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogin2"));
    setWindowTitle(QStringLiteral("Primera vez"));

    Label1 = Nombrado(new QLabel(QStringLiteral("Ingrese su nombre y organización:")), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Frame1 = Nombrado(new QGroupBox, "Frame1");
    lblLabels_0 = Nombrado(new QLabel(QStringLiteral("Usuario:")), "lblLabels_0");
    txtUserName = Nombrado(new QLineEdit, "txtUserName");
    txtUserName->setFont(fixed);
    lblLabels_1 = Nombrado(new QLabel(QStringLiteral("Organización")), "lblLabels_1");
    txtPassword = Nombrado(new QLineEdit, "txtPassword");
    txtPassword->setFont(fixed);
    QGridLayout *usuario = Rejilla({{lblLabels_0, txtUserName}, {lblLabels_1, txtPassword}}, Frame1);

    Label2 = Nombrado(new QLabel, "Label2");
    QFont large = Label2->font();
    // The font grows to 1.6 times its default size, so a 9-point font becomes 14.4 points.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    Label2->setFont(large);
    Label2->setAlignment(Qt::AlignCenter);
    QPalette blue = Label2->palette();
    // Both the active and inactive palettes are set, so the welcome line stays blue when the
    // window loses the focus.
    blue.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
    blue.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
    Label2->setPalette(blue);
    Label3 = Nombrado(new QLabel(QStringLiteral("Antes de correr Vorta por primera vez, es necesario definir dos "
                                                "claves de ingreso: una contraseña para Supervisor y una contraseña "
                                                "para Operario.")),
                      "Label3");
    Label3->setWordWrap(true);

    Frame2 = Nombrado(new QGroupBox(QStringLiteral("Supervisor Maestro (Jerarquia Instalador)")), "Frame2");
    lblLabels_2 = Nombrado(new QLabel(QStringLiteral("Contraseña Supervisor:")), "lblLabels_2");
    txtPassword1 = passwordBox("txtPassword1", QStringLiteral("Contraseña de Supervisor"));
    lblLabels_3 = Nombrado(new QLabel(QStringLiteral("Verificacion:")), "lblLabels_3");
    txtPassword2 = passwordBox("txtPassword2", QStringLiteral("Reingrese la contraseña de Supervisor"));
    QGridLayout *supervisor = Rejilla({{lblLabels_2, txtPassword1}, {lblLabels_3, txtPassword2}}, Frame2);

    Frame3 = Nombrado(new QGroupBox(QStringLiteral("Operario Maestro (Jerarquia Operador)")), "Frame3");
    lblLabels_4 = Nombrado(new QLabel(QStringLiteral("Contraseña Operario:")), "lblLabels_4");
    txtPassword3 = passwordBox("txtPassword3", QStringLiteral("Contraseña de Operario"));
    lblLabels_5 = Nombrado(new QLabel(QStringLiteral("Verificacion:")), "lblLabels_5");
    txtPassword4 = passwordBox("txtPassword4", QStringLiteral("Reingrese la contraseña de Operario"));
    QGridLayout *operario = Rejilla({{lblLabels_4, txtPassword3}, {lblLabels_5, txtPassword4}}, Frame3);
    // One column of captions for the three frames, so that their boxes stand one under another.
    int captions = 0;
    // The widest of all six captions sets column 0 of each frame's grid, so the boxes of the three
    // frames start at one x.
    for (QLabel *caption : {lblLabels_0, lblLabels_1, lblLabels_2, lblLabels_3, lblLabels_4, lblLabels_5})
        captions = std::max(captions, caption->sizeHint().width());
    for (QGridLayout *grid : {usuario, supervisor, operario})
        grid->setColumnMinimumWidth(0, captions);

    cmdOK = Nombrado(new QPushButton(QStringLiteral("Continuar")), "cmdOK");
    cmdCancel = Nombrado(new QPushButton(QStringLiteral("Salir")), "cmdCancel");
    // Neither button is the default; each answers Return when it has the focus.
    for (QPushButton *button : {cmdOK, cmdCancel}) {
        button->setAutoDefault(false);
        Enter_Pulsa(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1);
    layout->addWidget(Frame1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3);
    layout->addLayout(Fila_Botones({cmdOK, cmdCancel}));
    // The wrapped text is held to 420 pixels, and the fixed-size layout sizes the window around
    // it.
    Label3->setFixedWidth(420);

    // The second step starts disabled. Label2, among these widgets, is the flag enPaso2 reads.
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, Label3, Frame2, Frame3, lblLabels_2, lblLabels_3, lblLabels_4,
                                                       lblLabels_5, txtPassword1, txtPassword2, txtPassword3, txtPassword4})
        w->setEnabled(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin2::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin2::cmdCancel_Click);
    for (QLineEdit *box : {txtPassword1, txtPassword2, txtPassword3, txtPassword4})
        connect(box, &QLineEdit::textChanged, this, &frmLogin2::txtPassword_Change);

    Form_Load();
}

void frmLogin2::Form_Load()
{
    Label2->setText(QStringLiteral("Bienvenido a ") + TITULO_PROGRAMA);
    Centrar_Ventana(this);
}

// The window is in its second step, the passwords, once the welcome line is enabled.
bool frmLogin2::enPaso2() const
{
    return Label2->isEnabled();
}

void frmLogin2::cmdOK_Click()
{
    if (enPaso2())
        paso2();
    else
        paso1();
}

void frmLogin2::paso1()
{
    // When saving fails, Guardar has already closed the window, so nothing of step 2 is enabled.
    if (!Guardar(
            {{QStringLiteral("Usuario"), txtUserName->text()}, {QStringLiteral("Organización"), txtPassword->text()}}))
        return;
    for (QWidget *w :
         std::initializer_list<QWidget *>{Label2, Label3, lblLabels_2, lblLabels_3, Frame2, txtPassword1, txtPassword2,
                                          lblLabels_4, lblLabels_5, Frame3, txtPassword3, txtPassword4})
        w->setEnabled(true);
    // cmdOK is disabled here too; only txtPassword_Change turns it on again, once the passwords
    // qualify.
    for (QWidget *w :
         std::initializer_list<QWidget *>{txtUserName, txtPassword, lblLabels_0, lblLabels_1, Label1, Frame1, cmdOK})
        w->setEnabled(false);
    txtPassword1->setFocus();
}

void frmLogin2::txtPassword_Change()
{
    // For example, supervisor "ab" twice with operator "x" then "y" leaves the button disabled,
    // and so does any empty box. The two passwords may be the same.
    cmdOK->setEnabled(txtPassword3->text() == txtPassword4->text() && txtPassword1->text() == txtPassword2->text()
                      && !txtPassword3->text().isEmpty() && !txtPassword1->text().isEmpty());
}

// Pass1 takes the operator password and Pass2 the supervisor password. The login window matches
// Pass1 to level Operador and Pass2 to Instalador.
void frmLogin2::paso2()
{
    const int answer = MsgBox(QStringLiteral("La contraseña le sera solicitada cada vez que ejecute el programa.\n"
                                             " Es importante que recuerde las contraseñas. Desea guardar estas "
                                             "contraseñas?"),
                              Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Atencion"));
    // Any answer but Yes, the default one included, leaves the window in step 2 with the passwords
    // as typed.
    if (answer != Msg::Yes)
        return;
    // Only a salted hash of each master password is kept (see Contrasenias.h).
    if (!Guardar({{QStringLiteral("Pass1"), Hash_Contrasenia(txtPassword3->text())},
                  {QStringLiteral("Pass2"), Hash_Contrasenia(txtPassword1->text())}}))
        return;
    // Reached only after both hashes are stored.
    Ayuda_Contenido();
    OK = true;
    accept();
}

bool frmLogin2::Guardar(const QList<QPair<QString, QVariant>> &valores)
{
    QString aviso;
    // On failure Guardar_Config_Seccion leaves its reason in aviso, which is shown above the
    // closing notice.
    if (Guardar_Config_Seccion(SECCION_GLOBAL, valores, &aviso))
        return true;
    // Nothing typed here would be there at the login: the program ends, as without a settings
    // file, and this window comes again at the next start.
    MsgBox(aviso + QStringLiteral("\n\nEl programa se cerrará."), Msg::Critical | Msg::OKOnly, QStringLiteral("Error"));
    // reject clears OK and hides through cmdCancel_Click before the dialog ends as rejected, so
    // the caller sees an unfinished installation.
    reject();
    return false;
}

void frmLogin2::cmdCancel_Click()
{
    // OK false tells the caller the installation was not completed.
    OK = false;
    hide();
}

void frmLogin2::reject()
{
    cmdCancel_Click();
    QDialog::reject();
}
