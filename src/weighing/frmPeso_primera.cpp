// The weighing window's first-pass tab: its capture, the pending record it stores and the tab
// put back for the next truck.

#include "weighing/frmPeso.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Clock.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/TextoSql.h"
#include "vehicles/Combinaciones.h"
#include "weighing/LineaAuditoria.h"
#include "weighing/PrimeraJunta.h"
#include "weighing/RegistroPendiente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>

void frmPeso::Chk_PMultiples_1_Click()
{
    PesadaMultiple1 = Chk_PMultiples_1->isChecked();
}

void frmPeso::cmdActualizar1_Click()
{
    const auto alTerminar = qScopeGuard([this] { Aplicar_Aspecto_Pendiente(); });
    const Sin_Reintentos unIntento;
    Paso_Error = 100;
    // The pass's own trace, a line per step. A record writer it calls puts its own trace in its
    // place while it runs, which a failure there logs; a step after it puts the pass's head line
    // back in front, so that what the writer did stays and the last line names the step.
    const QString rutina = QStringLiteral("Rutina: cmdActualizar1_Click (Primera pasada)");
    Rutina_Error = rutina;
    const auto paso = [this, &rutina](const QString &linea) {
        if (!Rutina_Error.startsWith(rutina))
            Rutina_Error = rutina + QStringLiteral("\r\n") + Rutina_Error;
        Rutina_Error += QStringLiteral("\r\n") + linea;
    };
    bool guardado = false;
    // Once the pending record is stored, a later failure is logged and shown as a warning and
    // the pass completes: its ticket is printed and the tab cleared, so pressing again is not
    // refused as pending for a truck that never got its ticket.
    try {
        const QString control = QStringLiteral("Control_Vehicular");
        if ((CInt(Ajuste(QStringLiteral("CtrlModulo"), 1, control)) == 1 || !cmdCtrlVec->isHidden()) && !Es_Controlado) {
            if (MsgBox(QStringLiteral("Falta hacer control vehicular.\r¿Desea continuar?"),
                       Msg::YesNo | Msg::Exclamation | Msg::DefaultButton1, QStringLiteral("Atención"))
                != Msg::Yes)
                return;
            Resultado_Control = false;
        }

        // A press that goes on to weigh reads the counter for the capture line and looks for
        // the plate's pending row in one statement where it can.
        const bool pesa = !Sin_Lectura() && !DBCombo_Patente->currentText().trimmed().isEmpty();
        const std::optional<Antes_De_Primera> antes =
            pesa ? Leer_Antes_De_Primera(Patente_Registro(DBCombo_Patente->currentText())) : std::nullopt;
        try {
            Datos_Auditoria linea;
            try {
                linea.Ticket = antes ? antes->contador
                                     : Texto_Valor(Leer_Config(QStringLiteral("Global"), QStringLiteral("Ticket"),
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
        if (!pesa)
            return;
        const int balanza = Shape_led_1->isHidden() ? 2 : 1;
        const QString patente = Patente_Registro(DBCombo_Patente->currentText());

        Pausar_Enlaces();
        const bool taraManual = Check_tara->isChecked();
        const Tara_Tecleada tecleada = Leer_Tara_Tecleada();

        {
            bool pendiente = antes && antes->pendiente;
            if (!antes) {
                paso(QStringLiteral("Verificar si la patente esta en pendientes."));
                const QString palabra = QStringLiteral("Pendientes");
                CDatos datos;
                Paso_Error = 1001;
                Msg_Error = QStringLiteral("No se pudo verificar si la patente esta en pendientes.");
                datos.AbrirBase(DataCS(palabra));
                Paso_Error = 1002;
                datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE ")
                                       + Igual_Sin_Caso(QStringLiteral("PATENTE")),
                                   {patente});
                Paso_Error = 1003;
                pendiente = !datos.registro.Eof();
                Paso_Error = 1008;
                datos.CierraRegistro();
                Paso_Error = 1009;
                datos.CerrarBase();
            }
            if (!taraManual && pendiente) {
                Paso_Error = 1004;
                Rechazar(Patente_Pendiente().description());
                Reanudar_Enlaces();
                Paso_Error = 1007;
                return;
            }
            Paso_Error = 10010;
        }

        if (taraManual && !Requisitos_Tara_Manual(tecleada)) {
            Reanudar_Enlaces();
            return;
        }

        Paso_Error = 10014;
        PesoCapturado = PesoActivo;
        const bool pesoManual = taraManual && tecleada.pesoManual;
        if (Peso_Imposible(pesoManual ? tecleada.bruto : PesoCapturado, pesoManual)) {
            Reanudar_Enlaces();
            return;
        }
        const QString acepta =
            pesoManual ? QStringLiteral("Acepta Peso Manual: ") + Texto_Peso(tecleada.bruto) + QStringLiteral(" kg")
                       : QStringLiteral("Acepta Peso: ") + Texto_Peso(PesoCapturado) + QStringLiteral(" kg");
        if (MsgBox(acepta, Msg::YesNo | Msg::Information | Msg::DefaultButton2,
                   pesoManual ? QStringLiteral("Peso Ingresado Manualmente") : QStringLiteral("Peso"))
            != Msg::Yes) {
            Reanudar_Enlaces();
            return;
        }

        Paso_Error = 101;
        Ocultar_Pestania(1);
        Bloquear_Panel(picPrimera[0]);
        cmdActualizar1->setEnabled(false);
        cmdActualizar2->setEnabled(false);

        if (Chk_PMultiples_1->isChecked()) {
            Msg_Error = QStringLiteral("No se pudo controlar la pesada múltiple.");
            if (CSng(Ajuste(QStringLiteral("PMultiples"), QStringLiteral("0"))) == 1) {
                TotalMultiple = Peso_Redondeado(TotalMultiple + PesoCapturado);
                CantMultiple += 1;
                if (BzaFiscal == 2) {
                    Text_Aux7->setText(Texto_Numero(CantMultiple));
                    if (CantMultiple == 1) {
                        Hora_Multiple = Clock::now();
                        Fecha_Multiple = Clock::now();
                    }
                }
                if (Acumular_Multiple(Chk_PMultiples_1))
                    return;
            }
        }

        if (taraManual) {
            if (!Tara_Manual(balanza, guardado, tecleada))
                return;
        } else {
            Paso_Error = 110;
            Peso_Bruto = PesoCapturado;
            Peso_Tara = 0;
            Peso_Neto = Peso_Bruto;
            Msg_Error = QStringLiteral("No se pudo guardar el pendiente.");
            paso(QStringLiteral("Guardar el pendiente."));
            savePendiente(Peso_Bruto);
            guardado = true;
            Chk_PMultiples_1->setEnabled(true);

            Tras_Guardar([&] {
                paso(QStringLiteral("Imprimir el pendiente."));
                Paso_Error = 111;
                Msg_Error = QStringLiteral("No se pudo cargar los valores para la impresión del pendiente.");
                Cargar_Valores(false, Captura);
                Msg_Error = QStringLiteral("No se pudo imprimir el pendiente.");
                Imprime(1, HScroll_copias->value(), balanza);
                Paso_Error = 112;
            });
        }
        Tras_Guardar([this, &paso] {
            paso(QStringLiteral("Limpiar la ventana."));
            Limpiar_Primera();
        });
        Reanudar_Enlaces();
        Paso_Error = 103;
        Tras_Guardar([this, &paso] {
            paso(QStringLiteral("Actualizar las listas."));
            Llena_Listas_Pasada(QStringLiteral("No se pudo actualizar la lista de pendientes."),
                                QStringLiteral("No se pudo actualizar la lista de patentes."));
        });
        Tras_Guardar([this, &paso, control] {
            paso(QStringLiteral("Control vehicular."));
            if (CInt(Ajuste(QStringLiteral("CtrlModulo"), 1, control)) == 0)
                Controlado(false);
            else
                PreControlado(false);
        });
    } catch (const Patente_Pendiente &pendiente) {
        // Another workstation stored the truck while this one asked: refused as by the check.
        Rechazar(pendiente.description());
        Abandonar_Pasada(false);
    } catch (const std::exception &e) {
        Agregar_Causa(e);
        if (guardado)
            Aviso_Error();
        else
            Falla_Primera();
    }
}

void frmPeso::Falla_Primera()
{
    Error_Manager();
    Abandonar_Pasada(false);
}

void frmPeso::Limpiar_Primera()
{
    Paso_Error = 102;
    Msg_Error = QStringLiteral("No se pudo limpiar la ventana de pesaje.");
    for (QComboBox *box : {DBCombo_Patente, DBCombo_Transportista, DBC_T_Codigo, DBCombo_Remitente, DBC_R_Codigo,
                           DBCombo_Destinatario, DBC_D_Codigo, DBCombo_Producto, DBC_P_Codigo})
        Poner_Texto(box, QString());
    if (!Nota_Vacia(Text_memo))
        Text_memo->clear();
    for (QComboBox *box : {DBCombo_Acoplado, DBCombo_Chofer, DBCombo_DNI})
        Poner_Texto(box, QString());
    Salida_Vehiculo();
    for (QComboBox *box : {DBCombo_Transportista, DBCombo_Remitente, DBCombo_Destinatario})
        Fijar_Tag(box, QStringLiteral("0"));
    for (int n = 1; n <= 6; ++n)
        Poner_Texto(Text_Aux(n), Texto_Valor(Ajuste(QStringLiteral("D_AUX") + QString::number(n), QStringLiteral(" "))));
    for (QLineEdit *box : {Text_Aux7, Text_Aux8, Text_Aux9, Text_Tara})
        Vaciar_Texto(box);
    if (BzaFiscal != 2) {
        Check_tara->setChecked(false);
        Mostrar_Pestania(1);
    }
    Desbloquear_Panel(picPrimera[0]);
    TotalMultiple = 0;
    CantMultiple = 0;
}

void frmPeso::savePendiente(double &peso)
{
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    Captura = Capturar(false, {peso, 0, peso}, 0);
    // The texts are checked before a number is taken: one the database refuses would leave the
    // number unused.
    auto campos = [this] {
        return Campos_Pendiente(Captura.tab, Captura.pesos.bruto, Captura.ticket, BalanzaActual, Usuario_Actual,
                                Captura.momento);
    };
    Rechazar_Textos(campos());
    const QString patente = Patente_Registro(Captura.tab.Patente);
    // On PostgreSQL the writes and the lists after them go in one exchange; anything they
    // refused is done again the careful way below, which tells why it fails.
    const std::optional<Primera_Junta> junta = Guardar_Primera_Junta(campos(), patente, Consulta_Listas_Juntas());
    if (junta) {
        NroTicket = junta->ticket;
        Captura.ticket = NroTicket;
        listasLeidas_ = junta->listas;
    } else {
        NroTicket = Tomar_Ticket_Libre();
        Captura.ticket = NroTicket;
        Guardar_Pendiente(campos(), true);
    }
    // The flag goes with the row once it is stored, as in the manual-tare writer.
    PesadaMultiple1 = false;

    Msg_Error = QStringLiteral("No se pude eliminar el vehiculo de la tabla de Controlados.");
    Rutina_Error = QStringLiteral("Rutina: SavePendiente (Eliminando Controlado)");
    if (junta && junta->controlados) {
        Traza_Controlado_Eliminado(Rutina_Error, *junta->controlados > 0);
        return;
    }
    try {
        Eliminar_Controlado(patente, Rutina_Error);
    } catch (const std::exception &) {
        // The pending row is committed: the truck is weighed and the pass must end with its
        // ticket, so this failure is logged and shown without stopping the pass.
        Aviso_Error();
    }
}
