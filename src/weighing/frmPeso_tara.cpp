// The weighing window's single pass with a manual tare: its options on the first-pass tab, the
// typed weights, and the report record it stores under a ticket of its own.

#include "weighing/frmPeso.h"

#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "vehicles/Combinaciones.h"
#include "weighing/RegistroReporte.h"
#include "platform/Textos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <cmath>

// ---------------------------------------------------------------------------------------------
// Options and typed weights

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

void frmPeso::Tecla_Peso(const QLineEdit *box, int &KeyAscii)
{
    // Enter moves on as Tab does; the box takes digits only.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        focusNextChild();
        return;
    }
    Valida_Tecla(box->text(), KeyAscii, 1);
}

void frmPeso::Text_Tara_KeyPress(int &KeyAscii)
{
    Tecla_Peso(Text_Tara, KeyAscii);
}

void frmPeso::Text_PesoManual_KeyPress(int &KeyAscii)
{
    Tecla_Peso(Text_PesoManual, KeyAscii);
}

// ---------------------------------------------------------------------------------------------
// The pass

frmPeso::Tara_Tecleada frmPeso::Leer_Tara_Tecleada() const
{
    Tara_Tecleada t;
    t.tara = Peso_Tecleado(Text_Tara->text());
    t.pesoManual = Check_PesoManual->isChecked();
    t.bruto = Peso_Tecleado(Text_PesoManual->text());
    return t;
}

bool frmPeso::Requisitos_Tara_Manual(const Tara_Tecleada &tecleada)
{
    struct Requisito {
        int paso; // 0: the step that stands
        bool falla;
        const char *mensaje;
    };
    Msg_Error = QStringLiteral("No se pudo verificar los datos de la Tara Manual.");
    const double remitente = tagNumero(DBCombo_Remitente);
    const double destinatario = tagNumero(DBCombo_Destinatario);
    const Requisito requisitos[] = {
        {10011, tagNumero(DBCombo_Transportista) == 0 && TBD,
         "¡No se ha seleccionado un Transportista de la base de datos!"},
        {10012, remitente == 0 && CBD, "¡No se ha seleccionado un Remitente de la base de datos!"},
        {10013, destinatario == 0 && CBD, "¡No se ha seleccionado un Destinatario de la base de datos!"},
        {0, !encontrado(DBCombo_Producto) && PBD, "¡No se ha seleccionado un Producto de la base de datos!"},
        {0, remitente != CliDefecto && destinatario != CliDefecto && CLIENTEP,
         "¡No se ha seleccionado el Cliente por defecto!"},
        // An empty box would store a tare of 0 as typed by hand.
        {0, !(tecleada.tara > 0), "¡La tara manual debe ser mayor a cero!"},
    };
    for (const Requisito &r : requisitos) {
        if (r.paso)
            Paso_Error = r.paso;
        if (r.falla) {
            Rechazar(QString::fromUtf8(r.mensaje));
            return false;
        }
    }
    const bool partes = encontrado(DBCombo_Remitente) && encontrado(DBC_R_Codigo) && encontrado(DBCombo_Destinatario)
                        && encontrado(DBC_D_Codigo);
    Lbl_Ing_Egr->setText(QString());
    Lbl_Ing_Egr->setText(Direccion_Pesada(partes, remitente, destinatario, CliDefecto));
    return true;
}

bool frmPeso::Tara_Manual(int balanza, bool &guardado, const Tara_Tecleada &tecleada)
{
    const bool pesoManual = tecleada.pesoManual;
    const double bruto = pesoManual ? tecleada.bruto : PesoCapturado;
    const double tara = tecleada.tara;
    // The gross is known once a multiple weighing has added its last reading. A tare at or above
    // it is a typing mistake, not a weighing whose weights could be exchanged; on a fiscal
    // platform the reading is the load alone and the gross is made from the tare.
    if (BzaFiscal != 2 && tara >= bruto) {
        Rechazar(QStringLiteral("¡La tara manual debe ser menor que el peso bruto!"));
        Abandonar_Pasada(false);
        return false;
    }
    const Pesos_Manual pesos =
        Pesos_Tara_Manual(bruto, tara, BzaFiscal, Chk_Contenedor->isChecked(), Peso_Tecleado(Text_Aux8->text()));
    if (Pesos_Exceden_Ticket(pesos.pesos)) {
        Abandonar_Pasada(false);
        return false;
    }
    PlanCarga = 0;
    Dentro_Plan = false;
    Difiere_Plan = false;
    if (CInt(Ajuste(QStringLiteral("EncuestarPT"), 1, SECCION_CONTROL)) == 1) {
        Msg_Error = QStringLiteral("No se pudo controlar el peso teórico  en tara manual.");
        if (!Control_Plan_Carga(Peso_Redondeado(std::fabs(tara - bruto)), false))
            return false;
    }

    Paso_Error = 120;
    Peso_Bruto = pesos.pesos.bruto;
    Peso_Tara = pesos.pesos.tara;
    Peso_Neto = pesos.pesos.neto;
    if (pesos.aux9)
        Text_Aux9->setText(Texto_Peso(*pesos.aux9));

    Msg_Error = QStringLiteral("No se pudo guardar el reporte de la tara manual.");
    QString ticket;
    saveReporteTM(Peso_Bruto, Peso_Tara, Peso_Neto, ticket, pesoManual);
    guardado = true;
    Chk_PMultiples_1->setEnabled(true);

    // Stored under its own ticket: a later failure is a warning, and the pass ends with its
    // ticket and a clear tab, so pressing again cannot store the truck twice.
    Tras_Guardar([&] {
        Msg_Error = QStringLiteral("No se pudo acceder al detalle de la carga.");
        Detalle_Productos(ticket, Peso_Neto);
    });
    Tras_Guardar([&] {
        Paso_Error = 123;
        Msg_Error = QStringLiteral("No se pudo cargar los valores para impresion de la tara manual.");
        Cargar_Valores(false, Captura);
        Msg_Error = QStringLiteral("No se pudo imprimir la tara manual.");
        Imprime(0, HScroll_copias->value(), balanza);
        Paso_Error = 124;
    });
    return true;
}

void frmPeso::saveReporteTM(double &bruto, double &Tara, double &neto, QString &indice, bool PesoIManual)
{
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    Captura = Capturar(false, {bruto, Tara, neto}, 0);
    Datos_Reporte d = Datos_Reporte_Pasada(false);
    const Datos_Pendiente &t = Captura.tab;
    d.cliente = Cliente_Balance(t.Ing_Egr, t.Remitente, t.R_Codigo, t.Destinatario, t.D_Codigo, neto);
    const QDateTime primera = Captura.momento;
    d.fecha1 = primera.date();
    d.hora1 = sinMilisegundos(primera.time());
    d.balpas1 = BalanzaActual;
    const QDateTime segunda = Clock::now();
    d.fecha2 = segunda.date();
    d.hora2 = sinMilisegundos(segunda.time());
    d.pesoManual = PesoIManual;
    CtrlPesoMax = !(bruto > PesoMax1);
    d.ctrlPesoMax = CtrlPesoMax;
    // The one rule of every pass that takes a number: none a report or pending row holds. It
    // is taken once the row's texts are known to be storable, so a refused text leaves no gap.
    Rechazar_Textos(d);
    NroTicket = Tomar_Ticket_Libre();
    Captura.ticket = d.ticket = NroTicket;
    Rutina_Error = QStringLiteral("Rutina: SaveReporteTM - Ticket : ") + QString::number(NroTicket)
                   + QStringLiteral("\r\nVerifico la existencia del ticket.");
    Guardar_Reporte(d, nullptr, Msg_Error, Rutina_Error);
    // The flag goes with the row once it is stored: a weighing refused here (a ticket already
    // reported) and stored on the next press still carries it.
    PesadaMultiple1 = false;
    indice = QString::number(NroTicket);

    // Stored: what follows is shown as a warning when it fails, and the pass completes.
    const qint32 transporte = qint32(tagNumero(DBCombo_Transportista));
    if (transporte != 0) {
        Msg_Error = QStringLiteral("No se pudo dar de alta la nueva combianacin del vehiculo.");
        Rutina_Error += QStringLiteral("\r\nGuardar la nueva combinacion del vehiculo.");
        try {
            Vehiculos(transporte, Cortar_Texto(t.Patente, 8), Cortar_Texto(t.Acoplado, 8), qint32(Numero_Registro(Cortar_Texto(t.DNI, 9))), t.Chofer);
        } catch (const std::exception &) {
            Error_Manager();
        }
    }
    Msg_Error = QStringLiteral("No se pude eliminar el vehiculo de la tabla de Controlados.");
    Rutina_Error = QStringLiteral("Rutina: SaveReporteTM (Eliminando Controlado)");
    try {
        Eliminar_Controlado(Patente_Registro(t.Patente), Rutina_Error);
    } catch (const std::exception &) {
        Aviso_Error();
    }
}
