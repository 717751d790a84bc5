// The control station's registration of the truck shown ("Actualizar"): the refusal of a plate
// already controlled, the record under the next control number, the window emptied for the
// next truck while the truck leaves the picture; and the list of controlled vehicles.

#include "control/frmControl.h"

#include "control/RegistroControlado.h"
#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/frmControlados.h"
#include "vehicles/ColumnasPartes.h"
#include "platform/TextoSql.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace {

// The truck moves one step a tick; it is out of sight after some twenty steps.
constexpr int kIntervaloCamion = 20;
// Upper bound on ticks. The timer stops after this many steps even if the pictures never leave the
// box.
constexpr int kPasosCamion = 2000;

} // namespace

// The timer is only created here; salidaCamion is what starts it.
void frmControl::construirRegistro()
{
    TimerCamion = new QTimer(this);
    TimerCamion->setObjectName(QStringLiteral("TimerCamion"));
    TimerCamion->setInterval(kIntervaloCamion);
    connect(TimerCamion, &QTimer::timeout, this, &frmControl::TimerCamion_Timer);
    connect(cmdActualizar1, &QPushButton::clicked, this, &frmControl::cmdActualizar1_Click);
    connect(cmdControlados, &QPushButton::clicked, this, &frmControl::cmdControlados_Click);
}

void frmControl::avisarControlado()
{
    MsgBox(QStringLiteral("¡Este vehiculo se encuentra controlado!"), Msg::OKOnly | Msg::Exclamation);
}

void frmControl::cmdActualizar1_Click()
{
    // While a truck is still leaving, another click does nothing.
    if (Registrando())
        return;
    Paso_Error = 100;
    try {
        if (!Es_Controlado) {
            if (MsgBox(QStringLiteral("Falta hacer control vehicular.\r¿Desea continuar?"),
                       Msg::YesNo | Msg::Question | Msg::DefaultButton1, QStringLiteral("Atención"))
                != Msg::Yes)
                return;
            // The user went on without a check. The stored verdict is forced to false, so an
            // earlier check of another vehicle is not stored for this one.
            Resultado_Control = false;
        }
        if (DBCombo_Patente->currentText().trimmed().isEmpty())
            return;

        // The plate as the record keeps it is the plate that is looked for.
        const QString patente = Patente_Registro(DBCombo_Patente->currentText());
        const QString palabra = QStringLiteral("Controlados");
        Msg_Error = QStringLiteral("No se pudo verificar si la patente esta en pendientes.");
        Paso_Error = 1001;
        CDatos datos;
        datos.AbrirBase(DataCS(palabra));
        Paso_Error = 1002;
        // Any existing row whose plate matches without regard to case refuses the plate, whatever
        // its other fields hold.
        datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE ")
                               + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID"),
                           {patente});
        Paso_Error = 1003;
        const bool controlado = !datos.registro.Eof();
        // Paso_Error follows each step, so a failure names the step reached. On the refused path
        // the connection is still closed before the return.
        if (controlado) {
            Paso_Error = 1004;
            avisarControlado();
        }
        Paso_Error = controlado ? 1005 : 1008;
        datos.CierraRegistro();
        Paso_Error = controlado ? 1006 : 1009;
        datos.CerrarBase();
        Paso_Error = controlado ? 1007 : 10010;
        if (controlado)
            return;

        Paso_Error = 10014;
        if (MsgBox(QStringLiteral("Desea almacenar el vehiculo ") + DBCombo_Patente->currentText() + QStringLiteral("?"),
                   Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Vehiculo"))
            != Msg::Yes)
            return;

        Paso_Error = 101;
        // The window stays disabled through the save and the truck's departure. finRegistro, a
        // refused save or a failure enables it again.
        setEnabled(false);
        Msg_Error = QStringLiteral("No se pudo guardar el controlado.");
        Paso_Error = 110;
        // The plate got a record between the check above and this save. The same warning is shown,
        // and the fields are kept for the user.
        if (!savePendiente()) {
            avisarControlado();
            setEnabled(true);
            return;
        }
        Paso_Error = 111;
        Msg_Error = QStringLiteral("No se pudo limpiar la ventana de control.");
        Paso_Error = 112;
        vaciarVentana();
        salidaCamion();
    } catch (const std::exception &) {
        Error_Manager();
        setEnabled(true);
    }
}

bool frmControl::savePendiente()
{
    // The control number is taken before the record is built and is kept in Nro_Control.
    Nro_Control = Tomar_Numero(QStringLiteral("Control"));
    Datos_Controlado d;
    d.Patente = DBCombo_Patente->currentText();
    d.Transportista = DBCombo_Transportista->currentText();
    d.T_Codigo = DBC_T_Codigo->currentText();
    d.T_Cuit = Text_CUIT_T->text();
    d.Remitente = DBCombo_Remitente->currentText();
    d.R_Codigo = DBC_R_Codigo->currentText();
    d.R_Cuit = Text_CUIT_R->text();
    d.Destinatario = DBCombo_Destinatario->currentText();
    d.D_Codigo = DBC_D_Codigo->currentText();
    d.D_Cuit = Text_CUIT_D->text();
    d.Producto = DBCombo_Producto->currentText();
    d.P_Codigo = DBC_P_Codigo->currentText();
    for (int n = 1; n <= 6; ++n)
        d.Aux[size_t(n - 1)] = Text_Aux(n)->text();
    d.Ing_Egr = Lbl_Ing_Egr->text();
    d.Memo = Text_memo->toPlainText();
    d.Balanza = BalCam1;
    d.Operador = Usuario_Actual;
    d.Acoplado = DBCombo_Acoplado->currentText();
    d.Chofer = DBCombo_Chofer->currentText();
    d.DNI = DBCombo_DNI->currentText();
    // Either the last check's verdict, or false when the user went on without a check.
    d.ControlV = Resultado_Control;
    return Guardar_Controlado(Campos_Controlado(d, Nro_Control, Clock::now()));
}

void frmControl::vaciarVentana()
{
    const QList<QComboBox *> campos = {DBCombo_Patente,   DBCombo_Transportista, DBC_T_Codigo,
                                       DBCombo_Remitente, DBC_R_Codigo,          DBCombo_Destinatario,
                                       DBC_D_Codigo,      DBCombo_Producto,      DBC_P_Codigo};
    // Each field is emptied through Poner, so any field that held text also runs its own rule on
    // the empty text.
    for (QComboBox *campo : campos)
        Poner(campo, QString());
    Text_memo->clear();
    for (QComboBox *campo : {DBCombo_Acoplado, DBCombo_Chofer, DBCombo_DNI})
        Poner(campo, QString());
    // The next truck gets its own direction from its own parties.
    Lbl_Ing_Egr->clear();
}

void frmControl::salidaCamion()
{
    // The start positions are kept so that finRegistro can put the pictures back. A step of 0
    // marks a registration as in progress.
    inicioChasis_ = ImgChasis->pos();
    inicioAcoplado_ = ImgAcoplado->pos();
    pasoCamion_ = 0;
    if (Animar)
        TimerCamion->start();
    else
        finRegistro();
}

void frmControl::TimerCamion_Timer()
{
    if (!Registrando())
        return;
    const int n = pasoCamion_;
    // Step n moves both pictures n pixels to the left, so the truck speeds up. After 20 ticks it
    // has moved 0+1+…+19 = 190 pixels.
    ImgChasis->move(ImgChasis->x() - n, ImgChasis->y());
    ImgAcoplado->move(ImgAcoplado->x() - n, ImgAcoplado->y());
    ++pasoCamion_;
    // Out of sight means both right edges lie left of the parent's left edge.
    const bool fuera = ImgChasis->geometry().right() < 0 && ImgAcoplado->geometry().right() < 0;
    if (fuera || pasoCamion_ > kPasosCamion) {
        TimerCamion->stop();
        finRegistro();
    }
}

void frmControl::finRegistro()
{
    // Cleared first, so the registration counts as ended even if a later step throws, and
    // Actualizar works again.
    pasoCamion_ = -1;
    try {
        ImgChasis->clear();
        ImgAcoplado->clear();
        ImgChasis->move(inicioChasis_);
        ImgAcoplado->move(inicioAcoplado_);
        for (QComboBox *nombre : {DBCombo_Transportista, DBCombo_Remitente, DBCombo_Destinatario})
            Fijar_Tag(nombre, QStringLiteral("0"));
        // The aux boxes are refilled from the global settings D_AUX1 to D_AUX6. A missing key
        // gives a single space.
        for (int n = 1; n <= 6; ++n)
            Text_Aux(n)->setText(
                Texto_Valor(Leer_Config(SECCION_GLOBAL, QStringLiteral("D_AUX%1").arg(n), QStringLiteral(" "))));
        setEnabled(true);
        Msg_Error = QStringLiteral("No se pudo actualizar la lista de patentes.");
        Paso_Error = 103;
        Llena_Lista_Patentes();
        // Last step: the check is cleared, so the next truck starts unchecked.
        Controlado(false);
    } catch (const std::exception &) {
        Error_Manager();
        setEnabled(true);
    }
}

void frmControl::cmdControlados_Click()
{
    // The flag is set before the list opens. The list is modal: exec returns only when it closes.
    Lista_Abierta = true;
    frmControlados lista(this);
    lista.exec();
}
