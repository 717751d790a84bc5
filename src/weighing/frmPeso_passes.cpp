// The weighing window's passes: the options of the pass tabs, the first pass with its capture
// line, the pending record writers and the error log.

#include "weighing/frmPeso.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "weighing/LineaAuditoria.h"
#include "weighing/RegistroPendiente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>

void frmPeso::Error_Manager()
{
    Registrar_Error(Msg::Critical);
}

void frmPeso::Aviso_Error()
{
    Registrar_Error(Msg::Exclamation);
}

void frmPeso::Registrar_Error(int icono)
{
    Anotar_Error();
    MsgBox(QStringLiteral("Error de validacion Nº ") + QString::number(Paso_Error) + QStringLiteral(".\r") + Msg_Error,
           Msg::OKOnly | icono, QStringLiteral("Error!!!"));
}

void frmPeso::Anotar_Error()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString header = QStringLiteral("******************* Nuevo Error *******************") + crlf
                           + QStringLiteral("Version ") + QStringLiteral(VORTA_VERSION);
    QFile log(Paths::inProgramFolder(QStringLiteral("Datos.log")));
    const QDateTime now = Clock::now();
    // A log that cannot be written loses the block; the operator still sees the box.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QString block = header + crlf + QString::number(Paso_Error) + crlf + QStringLiteral("Fecha y Hora: ")
                              + Texto_Momento(now) + crlf + Msg_Error + crlf + Rutina_Error + crlf + crlf;
        log.write(block.toLatin1());
        log.close();
    }
}

void frmPeso::BloqueaCombos()
{
    for (QComboBox *box : {DBCombo_Acoplado_2, DBCombo_Chofer_2, DBCombo_DNI_2}) {
        Bloquear(box, true);
        Fijar_Fondo(box, Color_Boton());
    }
}

void frmPeso::Llena_Lista_Pendientes()
{
    const QString word = QStringLiteral("Pendientes");
    const QList<QStringList> rows =
        Leer_Columnas(word, QStringLiteral("SELECT PATENTE FROM ") + Tabla_SQL(word) + QStringLiteral(" ORDER BY PATENTE"), 1);
    Llenar_Lista(DBCombo_Patente_2, rows.value(0), true);
}

// ---------------------------------------------------------------------------------------------
// Options of the pass tabs

void frmPeso::Check_tara_Click()
{
    if (Check_tara->isChecked()) {
        Text_Tara->show();
        bool pesoManual = false;
        try {
            pesoManual = CSng(Ajuste(QStringLiteral("PesoManual"), QStringLiteral("0"))) == 1;
        } catch (const std::exception &) {
            // A setting that is no number offers no typed gross.
        }
        if (pesoManual) {
            Check_PesoManual->show();
            Frame_PesoManual->show();
        }
        if (BzaFiscal == 1) {
            Chk_Contenedor->setChecked(false);
            Chk_Contenedor->setEnabled(false);
        }
    } else {
        Text_Tara->hide();
        Check_PesoManual->hide();
        Frame_PesoManual->hide();
        Check_PesoManual->setChecked(false);
        if (BzaFiscal == 1)
            Chk_Contenedor->setEnabled(true);
    }
}

void frmPeso::Check_tara_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        focusNextChild();
    }
}

void frmPeso::Check_PesoManual_Click()
{
    Text_PesoManual->setVisible(Check_PesoManual->isChecked());
}

void frmPeso::Chk_PMultiples_1_Click()
{
    PesadaMultiple1 = Chk_PMultiples_1->isChecked();
}

void frmPeso::Chk_PMultiples_2_Click()
{
    PesadaMultiple2 = Chk_PMultiples_2->isChecked();
}

void frmPeso::Chk_Repesada_2_Click()
{
    PesadaIntermedia = Chk_Repesada_2->isChecked();
    if (PesadaIntermedia
        && MsgBox(QStringLiteral("Desea activar la pesada intermedia?"),
                  Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, QStringLiteral("Pesadas Multiples"))
               != Msg::Yes)
        Chk_Repesada_2->setChecked(false);
}

// ---------------------------------------------------------------------------------------------
// First pass

void frmPeso::cmdActualizar1_Click()
{
    Paso_Error = 100;
    bool guardado = false;
    // Once the pending record is stored, a later failure is logged and shown as a warning and
    // the pass completes: its ticket is printed and the tab cleared, so pressing again is not
    // refused as pending for a truck that never got its ticket.
    auto despues = [this](const std::function<void()> &paso) {
        try {
            paso();
        } catch (const std::exception &) {
            Aviso_Error();
        }
    };
    try {
        const QString control = QStringLiteral("Control_Vehicular");
        if ((CInt(Ajuste(QStringLiteral("CtrlModulo"), 1, control)) == 1 || !cmdCtrlVec->isHidden()) && !Es_Controlado) {
            if (MsgBox(QStringLiteral("Falta hacer control vehicular.\r¿Desea continuar?"),
                       Msg::YesNo | Msg::Exclamation | Msg::DefaultButton1, QStringLiteral("Atención"))
                != Msg::Yes)
                return;
            Resultado_Control = false;
        }

        try {
            Datos_Auditoria linea;
            try {
                linea.Ticket = Texto_Valor(Leer_Config(QStringLiteral("Global"), QStringLiteral("Ticket"),
                                                       QStringLiteral("1"), false, true));
            } catch (const std::exception &) {
            }
            linea.Patente = DBCombo_Patente->currentText();
            linea.Acoplado = DBCombo_Acoplado->currentText();
            linea.DNI = DBCombo_DNI->currentText();
            linea.Chofer = DBCombo_Chofer->currentText();
            linea.Controlado = Es_Controlado;
            linea.Resultado = Resultado_Control;
            linea.Momento = Clock::now();
            linea.Usuario = Usuario_Actual;
            Escribir_Captura(Linea_Auditoria(linea));
        } catch (const std::exception &) {
        }

        // A scale without a good reading, or no plate: the press does nothing.
        for (int n : {1, 2}) {
            if (!lamp(n)->isHidden() && (display(n)->text() == ErrorPeso || lamp(n)->FillColor() != Verde))
                return;
        }
        const int balanza = Shape_led_1->isHidden() ? 2 : 1;
        if (DBCombo_Patente->currentText().trimmed().isEmpty())
            return;
        const QString patente = Patente_Registro(DBCombo_Patente->currentText());

        Pausar_Enlaces();

        {
            const QString palabra = QStringLiteral("Pendientes");
            CDatos datos;
            Paso_Error = 1001;
            Msg_Error = QStringLiteral("No se pudo verificar si la patente esta en pendientes.");
            datos.AbrirBase(DataCS(palabra));
            Paso_Error = 1002;
            datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(palabra)
                                   + QStringLiteral(" WHERE UPPER(PATENTE) = UPPER(?)"),
                               {patente});
            Paso_Error = 1003;
            const bool pendiente = !datos.registro.Eof();
            if (!Check_tara->isChecked() && pendiente) {
                Paso_Error = 1004;
                MsgBox(QStringLiteral("¡Este vehiculo se encuentra pendiente!"), Msg::OKOnly | Msg::Exclamation,
                       TITULO_PROGRAMA);
                Reanudar_Enlaces();
                Paso_Error = 1005;
                datos.CierraRegistro();
                Paso_Error = 1006;
                datos.CerrarBase();
                Paso_Error = 1007;
                return;
            }
            Paso_Error = 1008;
            datos.CierraRegistro();
            Paso_Error = 1009;
            datos.CerrarBase();
            Paso_Error = 10010;
        }

        if (Check_tara->isChecked()) {
            // The single pass with a typed tare completes in the report table, whose writer
            // this window does not have yet: the press stops with the link running again.
            Reanudar_Enlaces();
            return;
        }

        Paso_Error = 10014;
        PesoCapturado = PesoActivo;
        if (MsgBox(QStringLiteral("Acepta Peso: ") + Texto_Numero(PesoCapturado) + QStringLiteral(" kg"),
                   Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Peso"))
            != Msg::Yes) {
            Reanudar_Enlaces();
            return;
        }

        Paso_Error = 101;
        tbsOptions->setTabVisible(1, false);
        picPrimera[0]->setEnabled(false);
        cmdActualizar1->setEnabled(false);
        cmdActualizar2->setEnabled(false);

        if (Chk_PMultiples_1->isChecked()) {
            Msg_Error = QStringLiteral("No se pudo controlar la pesada múltiple.");
            if (CSng(Ajuste(QStringLiteral("PMultiples"), QStringLiteral("0"))) == 1) {
                TotalMultiple += PesoCapturado;
                CantMultiple += 1;
                if (BzaFiscal == 2) {
                    Text_Aux7->setText(Texto_Numero(CantMultiple));
                    if (CantMultiple == 1) {
                        Hora_Multiple = Clock::now();
                        Fecha_Multiple = Clock::now();
                    }
                }
                const QString pregunta = QStringLiteral("Peso actual: ") + Texto_Numero(PesoCapturado)
                                         + QStringLiteral(" kg\nPeso acumulado: ") + Texto_Numero(TotalMultiple)
                                         + QStringLiteral(" kg\n\nDesea acumular mas peso?") + QString(16, QLatin1Char(' '));
                if (MsgBox(pregunta, Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Pesadas Multiples"))
                    == Msg::Yes) {
                    Reanudar_Enlaces();
                    Chk_PMultiples_1->setEnabled(false);
                    return;
                }
                PesoCapturado = TotalMultiple;
                Label_Peso_1->setText(Texto_Numero(TotalMultiple));
            }
        }

        Paso_Error = 110;
        Peso_Bruto = PesoCapturado;
        Peso_Tara = 0;
        Peso_Neto = Peso_Bruto;
        Msg_Error = QStringLiteral("No se pudo guardar el pendiente.");
        savePendiente(Peso_Bruto);
        guardado = true;
        Chk_PMultiples_1->setEnabled(true);

        despues([&] {
            Paso_Error = 111;
            Msg_Error = QStringLiteral("No se pudo cargar los valores para la impresión del pendiente.");
            CargarValores1(Peso_Bruto, Peso_Tara, Peso_Neto);
            Msg_Error = QStringLiteral("No se pudo imprimir el pendiente.");
            Imprime(1, HScroll_copias->value(), balanza);
            Paso_Error = 112;
        });
        despues([this] { Limpiar_Primera(); });
        Reanudar_Enlaces();
        Paso_Error = 103;
        despues([this] {
            Msg_Error = QStringLiteral("No se pudo actualizar la lista de pendientes.");
            Llena_Lista_Pendientes();
            Msg_Error = QStringLiteral("No se pudo actualizar la lista de patentes.");
            Llena_Lista_Patentes();
        });
        despues([this, control] {
            if (CInt(Ajuste(QStringLiteral("CtrlModulo"), 1, control)) == 0)
                Controlado(false);
            else
                PreControlado(false);
        });
    } catch (const std::exception &) {
        if (guardado)
            Aviso_Error();
        else
            Falla_Primera();
    }
}

void frmPeso::Falla_Primera()
{
    Error_Manager();
    if (BzaFiscal != 2)
        tbsOptions->setTabVisible(1, true);
    picPrimera[0]->setEnabled(true);
    cmdActualizar1->setEnabled(true);
    cmdActualizar2->setEnabled(true);
    // A failed series starts again from nothing: its count goes with its total.
    TotalMultiple = 0;
    CantMultiple = 0;
    Reanudar_Enlaces();
}

void frmPeso::Limpiar_Primera()
{
    Paso_Error = 102;
    Msg_Error = QStringLiteral("No se pudo limpiar la ventana de pesaje.");
    for (QComboBox *box : {DBCombo_Patente, DBCombo_Transportista, DBC_T_Codigo, DBCombo_Remitente, DBC_R_Codigo,
                           DBCombo_Destinatario, DBC_D_Codigo, DBCombo_Producto, DBC_P_Codigo})
        box->setEditText(QString());
    Text_memo->clear();
    for (QComboBox *box : {DBCombo_Acoplado, DBCombo_Chofer, DBCombo_DNI})
        box->setEditText(QString());
    Salida_Vehiculo();
    for (QComboBox *box : {DBCombo_Transportista, DBCombo_Remitente, DBCombo_Destinatario})
        Fijar_Tag(box, QStringLiteral("0"));
    for (int n = 1; n <= 6; ++n)
        Text_Aux(n)->setText(Texto_Valor(Ajuste(QStringLiteral("D_AUX") + QString::number(n), QStringLiteral(" "))));
    for (QLineEdit *box : {Text_Aux7, Text_Aux8, Text_Aux9, Text_Tara})
        box->clear();
    if (BzaFiscal != 2) {
        Check_tara->setChecked(false);
        tbsOptions->setTabVisible(1, true);
    }
    picPrimera[0]->setEnabled(true);
    TotalMultiple = 0;
    CantMultiple = 0;
}

void frmPeso::Salida_Vehiculo()
{
    // The truck's pictures drive off to the left, then the empty places are put back. Only
    // pictures that show something are moved; once both are past the left edge nothing more
    // can be seen.
    QLabel *const pictures[] = {ImgChasis, ImgAcoplado};
    const int left[] = {ImgChasis->x(), ImgAcoplado->x()};
    const bool shown = !ImgChasis->pixmap().isNull() || !ImgAcoplado->pixmap().isNull();
    for (int k = 0; shown && k <= 2000; ++k) {
        bool gone = true;
        for (QLabel *picture : pictures) {
            picture->move(picture->x() - (k + 14) / 15, picture->y());
            gone = gone && picture->x() + picture->width() < 0;
        }
        PicCamion->repaint();
        if (gone)
            break;
        QThread::usleep(200);
    }
    for (int i = 0; i < 2; ++i) {
        pictures[i]->clear();
        pictures[i]->move(left[i], pictures[i]->y());
    }
}

// ---------------------------------------------------------------------------------------------
// Pending record writers

Datos_Pendiente frmPeso::Datos_Pasada(bool segunda) const
{
    auto texto = [segunda](const QComboBox *primera, const QComboBox *otra) {
        return (segunda ? otra : primera)->currentText();
    };
    auto linea = [segunda](const QLineEdit *primera, const QLineEdit *otra) { return (segunda ? otra : primera)->text(); };
    Datos_Pendiente d;
    d.Patente = texto(DBCombo_Patente, DBCombo_Patente_2);
    d.Acoplado = texto(DBCombo_Acoplado, DBCombo_Acoplado_2);
    d.Transportista = texto(DBCombo_Transportista, DBCombo_Transportista_2);
    d.T_Codigo = texto(DBC_T_Codigo, DBC_T_Codigo_2);
    d.T_Cuit = linea(Text_CUIT_T, Text_CUIT_T_2);
    d.Remitente = texto(DBCombo_Remitente, DBCombo_Remitente_2);
    d.R_Codigo = texto(DBC_R_Codigo, DBC_R_Codigo_2);
    d.R_Cuit = linea(Text_CUIT_R, Text_CUIT_R_2);
    d.Destinatario = texto(DBCombo_Destinatario, DBCombo_Destinatario_2);
    d.D_Codigo = texto(DBC_D_Codigo, DBC_D_Codigo_2);
    d.D_Cuit = linea(Text_CUIT_D, Text_CUIT_D_2);
    d.Producto = texto(DBCombo_Producto, DBCombo_Producto_2);
    d.P_Codigo = texto(DBC_P_Codigo, DBC_P_Codigo_2);
    for (int n = 1; n <= 9; ++n)
        d.Aux[size_t(n - 1)] = linea(Text_Aux(n), Text_Aux_2(n));
    d.Ing_Egr = (segunda ? Lbl_Ing_Egr_2 : Lbl_Ing_Egr)->text();
    d.Memo = (segunda ? Text_memo_2 : Text_memo)->toPlainText();
    d.Chofer = texto(DBCombo_Chofer, DBCombo_Chofer_2);
    d.DNI = texto(DBCombo_DNI, DBCombo_DNI_2);
    d.Primera = !segunda;
    d.PM = segunda ? PesadaMultiple2 : PesadaMultiple1;
    d.ControlV = segunda ? ControlV_Pendiente : Resultado_Control;
    d.Contenedor = !segunda && Chk_Contenedor->isChecked();
    return d;
}

void frmPeso::savePendiente(float &peso)
{
    NroTicket = Tomar_Numero(QStringLiteral("Ticket"));
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    const Datos_Pendiente datos = Datos_Pasada(false);
    const QList<CampoValor> campos = Campos_Pendiente(datos, peso, NroTicket, BalanzaActual, Usuario_Actual, Clock::now());
    // The flag goes with the row it was written into, whether or not the row is stored.
    PesadaMultiple1 = false;
    Guardar_Pendiente(campos);

    Msg_Error = QStringLiteral("No se pude eliminar el vehiculo de la tabla de Controlados.");
    Rutina_Error = QStringLiteral("Rutina: SavePendiente (Eliminando Controlado)");
    try {
        Eliminar_Controlado(Patente_Registro(datos.Patente), Rutina_Error);
    } catch (const std::exception &) {
        // The pending row is committed: the truck is weighed and the pass must end with its
        // ticket, so this failure is logged and shown without stopping the pass.
        Aviso_Error();
    }
}

void frmPeso::savePendiente_2(float &peso)
{
    NroTicket = Tomar_Numero(QStringLiteral("Ticket"));
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    Guardar_Pendiente(Campos_Pendiente(Datos_Pasada(true), peso, NroTicket, BalanzaActual, Usuario_Actual, Clock::now()));
}
