// The weighing window's passes: the options of the pass tabs, the first pass with its capture
// line, the pending record writers and the error log.

#include "weighing/frmPeso.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "link/Temporizador.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "vehicles/Combinaciones.h"
#include "weighing/LineaAuditoria.h"
#include "weighing/RegistroPendiente.h"
#include "weighing/RegistroReporte.h"
#include "records/frmDetalle.h"
#include "platform/Conexion.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>

#include <cmath>

void frmPeso::Error_Manager()
{
    Registrar_Error(Msg::Critical);
}

void frmPeso::Aviso_Error()
{
    Registrar_Error(Msg::Exclamation);
}

// Both error entries end here. The error is always logged through Anotar_Error, even when the
// dialog is held back. Only the dialog depends on Callar_Sin_Base, so a repeated outage while the
// second-pass plate is being typed is still recorded each time.
void frmPeso::Registrar_Error(int icono)
{
    Anotar_Error();
    if (!Callar_Sin_Base())
        Mostrar_Error(icono);
}

// Holds back a dialog only while a second-pass plate is loading (tecleandoPatente2_, set by
// DBCombo_Patente_2_Click) and the last connection failed. sinBaseAvisada_ keeps the count of
// connections made when the failure was last shown. While that count stands still, nothing has
// connected since, so it is the same outage. Example: a failure is shown at count 5 and 5 is
// stored. The next keystroke fails at 5 and stays silent. A success makes it 6, so the next
// failure is shown and 6 is stored.
bool frmPeso::Callar_Sin_Base()
{
    if (!tecleandoPatente2_ || !Ultima_Conexion_Fallida())
        return false;
    if (sinBaseAvisada_ == Conexiones_Logradas())
        return true;
    sinBaseAvisada_ = Conexiones_Logradas();
    return false;
}

// Locks the trailer, driver and DNI boxes of the second-pass tab and paints them in the button
// colour, so they read as not editable there.
void frmPeso::BloqueaCombos()
{
    for (QComboBox *box : {DBCombo_Acoplado_2, DBCombo_Chofer_2, DBCombo_DNI_2}) {
        Bloquear(box, true);
        Fijar_Fondo(box, Color_Boton());
    }
}

// Reloads the second-pass plate list from the pending table, sorted by plate, and then lets the
// plate box react to what it ends up holding.
void frmPeso::Llena_Lista_Pendientes()
{
    const QString word = QStringLiteral("Pendientes");
    // value(0) takes the first column of the read and gives an empty list when no column came
    // back, so an empty table empties the list rather than failing.
    const QList<QStringList> rows =
        Leer_Columnas(word, QStringLiteral("SELECT PATENTE FROM ") + Tabla_SQL(word) + QStringLiteral(" ORDER BY PATENTE"), 1);
    {
        // Filling the list must not load its first plate on the way: only the emptied box counts.
        const QSignalBlocker quieto(DBCombo_Patente_2);
        Llenar_Listas({DBCombo_Patente_2}, rows.value(0), true);
    }
    // Runs once after the fill on whatever text the box ends with. Under six characters it empties
    // the tab; otherwise it loads that plate's pending row.
    DBCombo_Patente_2_Change();
}

// ---------------------------------------------------------------------------------------------
// Options of the pass tabs

void frmPeso::Check_tara_Click()
{
    // Turning the manual tare on shows the tare box. The typed-gross option is offered only when
    // the PesoManual setting reads as 1.
    if (Check_tara->isChecked()) {
        Text_Tara->show();
        bool pesoManual = false;
        try {
            // CSng throws on a setting that is not a number. The catch leaves pesoManual false.
            pesoManual = CSng(Ajuste(QStringLiteral("PesoManual"), QStringLiteral("0"))) == 1;
        } catch (const std::exception &) {
            // A setting that is no number offers no typed gross.
        }
        if (pesoManual) {
            Check_PesoManual->show();
            Frame_PesoManual->show();
        }
        // On a platform with BzaFiscal 1 the container box is cleared and locked while manual tare
        // is on. It is unlocked again when manual tare goes off, but left unchecked.
        if (BzaFiscal == 1) {
            Chk_Contenedor->setChecked(false);
            Chk_Contenedor->setEnabled(false);
        }
    } else {
        Text_Tara->hide();
        Check_PesoManual->hide();
        Frame_PesoManual->hide();
        // The typed-gross box is unchecked as it is hidden, so it comes back off the next time
        // manual tare is turned on.
        Check_PesoManual->setChecked(false);
        if (BzaFiscal == 1)
            Chk_Contenedor->setEnabled(true);
    }
}

void frmPeso::Check_tara_KeyPress(int &KeyAscii)
{
    // Enter (13) is swallowed by zeroing the key and moves focus to the next control instead.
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
    // PesadaMultiple1 mirrors the box and goes into the PM field of the first-pass record through
    // Datos_Pasada. The writers clear it once a row is stored.
    PesadaMultiple1 = Chk_PMultiples_1->isChecked();
}

void frmPeso::Chk_PMultiples_2_Click()
{
    PesadaMultiple2 = Chk_PMultiples_2->isChecked();
}

void frmPeso::Chk_Repesada_2_Click()
{
    // The flag follows the box before the question. A No unchecks the box. saveReporte later reads
    // this box and the Repesada setting to offer keeping the truck pending.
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
    // Paso_Error marks the step reached so an error report can tell where the pass stopped.
    // guardado stays false until a row is stored, and the final catch uses it to choose between a
    // warning and abandoning the pass.
    Paso_Error = 100;
    bool guardado = false;
    // Once the pending record is stored, a later failure is logged and shown as a warning and
    // the pass completes: its ticket is printed and the tab cleared, so pressing again is not
    // refused as pending for a truck that never got its ticket.
    try {
        const QString control = QStringLiteral("Control_Vehicular");
        // Vehicle control is wanted when CtrlModulo in section Control_Vehicular is 1 (default 1)
        // or the control button is shown, unless the truck is already controlled. Going on without
        // it stores Resultado_Control false, which Datos_Pasada puts in the record's ControlV.
        if ((CInt(Ajuste(QStringLiteral("CtrlModulo"), 1, control)) == 1 || !cmdCtrlVec->isHidden()) && !Es_Controlado) {
            if (MsgBox(QStringLiteral("Falta hacer control vehicular.\r¿Desea continuar?"),
                       Msg::YesNo | Msg::Exclamation | Msg::DefaultButton1, QStringLiteral("Atención"))
                != Msg::Yes)
                return;
            Resultado_Control = false;
        }

        // The audit line is written before any check of the press. Any failure building or writing
        // it is swallowed, so it never stops a weighing.
        try {
            Datos_Auditoria linea;
            try {
                // A failure reading the Global/Ticket value leaves the line's ticket empty but
                // still writes the rest.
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
        if (Sin_Lectura())
            return;
        // Scale 1 unless its lamp is hidden. The same choice of lamp decides BalanzaActual in the
        // writers.
        const int balanza = Shape_led_1->isHidden() ? 2 : 1;
        if (DBCombo_Patente->currentText().trimmed().isEmpty())
            return;
        const QString patente = Patente_Registro(DBCombo_Patente->currentText());

        // From here the exits below resume the links, either directly or through Abandonar_Pasada.
        // The early returns above never paused them.
        Pausar_Enlaces();

        {
            const QString palabra = QStringLiteral("Pendientes");
            CDatos datos;
            Paso_Error = 1001;
            Msg_Error = QStringLiteral("No se pudo verificar si la patente esta en pendientes.");
            datos.AbrirBase(DataCS(palabra));
            Paso_Error = 1002;
            datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(palabra)
                                   + QStringLiteral(" WHERE ") + Igual_Sin_Caso(QStringLiteral("PATENTE")),
                               {patente});
            Paso_Error = 1003;
            const bool pendiente = !datos.registro.Eof();
            // A plate already in the pending table is refused only for an ordinary first pass.
            // With manual tare on, this check lets it through.
            if (!Check_tara->isChecked() && pendiente) {
                Paso_Error = 1004;
                // Patente_Pendiente is used here only for its message. The same text is shown by
                // the catch below when the store itself throws it.
                Rechazar(Patente_Pendiente().description());
                Reanudar_Enlaces();
                Paso_Error = 1005;
                // The record and database are closed on both the refusal and the path that goes
                // on.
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

        const bool taraManual = Check_tara->isChecked();
        // Requisitos_Tara_Manual shows its own refusal, so only the links are resumed here.
        if (taraManual && !Requisitos_Tara_Manual()) {
            Reanudar_Enlaces();
            return;
        }

        Paso_Error = 10014;
        // The active reading is taken once. Every later step of the press uses this figure even if
        // the scale moves meanwhile.
        PesoCapturado = PesoActivo;
        const bool pesoManual = taraManual && Check_PesoManual->isChecked();
        // With the typed gross chosen, the typed text is checked and shown instead of the scale
        // reading. Peso_Imposible refuses zero or less with a message naming which one.
        if (Peso_Imposible(pesoManual ? Peso_Tecleado(Text_PesoManual->text()) : PesoCapturado, pesoManual)) {
            Reanudar_Enlaces();
            return;
        }
        const QString acepta = pesoManual ? QStringLiteral("Acepta Peso Manual: ") + Texto_Peso(Peso_Tecleado(Text_PesoManual->text()))
                                                + QStringLiteral(" kg")
                                          : QStringLiteral("Acepta Peso: ") + Texto_Peso(PesoCapturado) + QStringLiteral(" kg");
        // The second button (No) is the default, so a stray Enter does not accept the weight.
        if (MsgBox(acepta, Msg::YesNo | Msg::Information | Msg::DefaultButton2,
                   pesoManual ? QStringLiteral("Peso Ingresado Manualmente") : QStringLiteral("Peso"))
            != Msg::Yes) {
            Reanudar_Enlaces();
            return;
        }

        Paso_Error = 101;
        // The other tab and this panel are put away and both buttons disabled so no second press
        // overlaps. Abandonar_Pasada and Limpiar_Primera put them back.
        tbsOptions->setTabVisible(1, false);
        picPrimera[0]->setEnabled(false);
        cmdActualizar1->setEnabled(false);
        cmdActualizar2->setEnabled(false);

        // Accumulation happens only when the PMultiples setting is 1. Each press adds its rounded
        // reading and counts it. Example: 12000 then 11500 gives a total of 23500 with a count of
        // 2. On BzaFiscal 2 the count goes to Aux7, and the first press stamps the multiple's time
        // and date.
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
                // True means the operator will add another reading: the links are resumed and this
                // press ends without storing. False means the total now stands as the captured
                // weight.
                if (Acumular_Multiple(Chk_PMultiples_1))
                    return;
            }
        }

        // Manual tare writes a complete report in Tara_Manual, which sets guardado through the
        // reference once its row is stored.
        if (taraManual) {
            if (!Tara_Manual(balanza, guardado))
                return;
        } else {
            Paso_Error = 110;
            // An ordinary first pass stores the gross alone as a pending row: tare 0 and net equal
            // to the gross, completed by the second pass.
            Peso_Bruto = PesoCapturado;
            Peso_Tara = 0;
            Peso_Neto = Peso_Bruto;
            Msg_Error = QStringLiteral("No se pudo guardar el pendiente.");
            savePendiente(Peso_Bruto);
            guardado = true;
            Chk_PMultiples_1->setEnabled(true);

            // Printing uses the Captura that savePendiente just filled, loaded as first-pass
            // values.
            Tras_Guardar([&] {
                Paso_Error = 111;
                Msg_Error = QStringLiteral("No se pudo cargar los valores para la impresión del pendiente.");
                Cargar_Valores(false, Captura);
                Msg_Error = QStringLiteral("No se pudo imprimir el pendiente.");
                Imprime(1, HScroll_copias->value(), balanza);
                Paso_Error = 112;
            });
        }
        // Clearing, the list refresh and the control step each run in their own Tras_Guardar. A
        // failure in one is warned about without skipping the rest, and the links are resumed
        // between them.
        Tras_Guardar([this] { Limpiar_Primera(); });
        Reanudar_Enlaces();
        Paso_Error = 103;
        Tras_Guardar([this] {
            Msg_Error = QStringLiteral("No se pudo actualizar la lista de pendientes.");
            Llena_Lista_Pendientes();
            Msg_Error = QStringLiteral("No se pudo actualizar la lista de patentes.");
            Llena_Lista_Patentes();
        });
        // A CtrlModulo of 0 calls Controlado(false); any other value calls PreControlado(false).
        Tras_Guardar([this, control] {
            if (CInt(Ajuste(QStringLiteral("CtrlModulo"), 1, control)) == 0)
                Controlado(false);
            else
                PreControlado(false);
        });
    } catch (const Patente_Pendiente &pendiente) {
        // Another workstation stored the truck while this one asked: refused as by the check.
        Rechazar(pendiente.description());
        // This handler comes before the general one, so the refusal is shown as a refusal and the
        // pass is put back, not reported as an error.
        Abandonar_Pasada(false);
    } catch (const std::exception &e) {
        // A correctable cause from the exception is added to Msg_Error before it is shown. A
        // failure before any row is stored abandons the pass through Falla_Primera.
        Agregar_Causa(e);
        if (guardado)
            Aviso_Error();
        else
            Falla_Primera();
    }
}

// A scale whose lamp is shown blocks the press when its display shows ErrorPeso or its lamp is not
// green. A hidden lamp's scale is never checked. Example: lamp 2 hidden and lamp 1 green gives
// false, so the press goes on.
bool frmPeso::Sin_Lectura() const
{
    for (int n : {1, 2}) {
        if (!lamp(n)->isHidden() && (display(n)->text() == ErrorPeso || lamp(n)->FillColor() != Verde))
            return true;
    }
    return false;
}

// Shows the current and accumulated weights and asks for more, with No as the default. Yes resumes
// the links and locks the multiple box until the pass ends or is abandoned. No makes the total the
// captured weight and shows it in Label_Peso_1 for the store that follows.
bool frmPeso::Acumular_Multiple(QCheckBox *casilla)
{
    const QString pregunta = QStringLiteral("Peso actual: ") + Texto_Peso(PesoCapturado) + QStringLiteral(" kg\nPeso acumulado: ")
                             + Texto_Peso(TotalMultiple) + QStringLiteral(" kg\n\nDesea acumular mas peso?")
                             + QString(16, QLatin1Char(' '));
    if (MsgBox(pregunta, Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Pesadas Multiples")) == Msg::Yes) {
        Reanudar_Enlaces();
        casilla->setEnabled(false);
        return true;
    }
    PesoCapturado = TotalMultiple;
    Label_Peso_1->setText(Texto_Peso(TotalMultiple));
    return false;
}

void frmPeso::Tras_Guardar(const std::function<void()> &paso)
{
    // The weighing is stored: a failure from here on is shown as a warning and the pass goes
    // on to its ticket and a clear tab, so pressing again never stores the truck twice.
    try {
        // Only std::exception is caught. What Aviso_Error reports is whatever Msg_Error the step
        // had set when it failed.
        paso();
    } catch (const std::exception &) {
        Aviso_Error();
    }
}

void frmPeso::Agregar_Causa(const std::exception &e)
{
    // Causa_Corregible gives empty text when the exception carries no cause to show. Otherwise the
    // cause goes on a new line of the message.
    const QString causa = Causa_Corregible(e);
    if (!causa.isEmpty())
        Msg_Error += QStringLiteral("\r") + causa;
}

// For a first pass that failed before anything was stored: the error is shown as critical and the
// tab is put back for another try.
void frmPeso::Falla_Primera()
{
    Error_Manager();
    Abandonar_Pasada(false);
}

// Puts back what a press put away. For the second pass that is tab 0 and the second panel; for the
// first pass it is the first panel, and tab 1 unless BzaFiscal is 2. Both buttons are re-enabled
// and the links resumed.
void frmPeso::Abandonar_Pasada(bool segunda)
{
    if (segunda) {
        tbsOptions->setTabVisible(0, true);
        picSegunda[0]->setEnabled(true);
    } else {
        if (BzaFiscal != 2)
            tbsOptions->setTabVisible(1, true);
        picPrimera[0]->setEnabled(true);
    }
    cmdActualizar1->setEnabled(true);
    cmdActualizar2->setEnabled(true);
    // The partial weighings of a pass that was not stored belong to no later pass: the next
    // one starts from nothing, its count with its total.
    TotalMultiple = 0;
    CantMultiple = 0;
    Chk_PMultiples_1->setEnabled(true);
    Chk_PMultiples_2->setEnabled(true);
    Reanudar_Enlaces();
}

void frmPeso::Rechazar(const QString &mensaje)
{
    MsgBox(mensaje, Msg::OKOnly | Msg::Exclamation, TITULO_PROGRAMA);
}

// Only refuses zero or negative weights. The message names a typed weight or a captured one.
bool frmPeso::Peso_Imposible(double peso, bool manual)
{
    if (peso > 0)
        return false;
    Rechazar(manual ? QStringLiteral("¡El peso manual debe ser mayor a cero!")
                    : QStringLiteral("¡El peso capturado debe ser mayor a cero!"));
    return true;
}

// Empties the first-pass tab after a stored weighing, ready for the next truck. Paso_Error 102 and
// its message cover any failure here.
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
    // Aux1 to Aux6 go back to their D_AUX1..D_AUX6 defaults, falling back to a single space. Aux7
    // to Aux9 and the tare are emptied.
    for (int n = 1; n <= 6; ++n)
        Text_Aux(n)->setText(Texto_Valor(Ajuste(QStringLiteral("D_AUX") + QString::number(n), QStringLiteral(" "))));
    for (QLineEdit *box : {Text_Aux7, Text_Aux8, Text_Aux9, Text_Tara})
        box->clear();
    // With BzaFiscal 2 the tare option and the hidden second tab are left as they are, matching
    // Abandonar_Pasada.
    if (BzaFiscal != 2) {
        Check_tara->setChecked(false);
        tbsOptions->setTabVisible(1, true);
    }
    picPrimera[0]->setEnabled(true);
    TotalMultiple = 0;
    CantMultiple = 0;
}

// Tab 0 moves the first-pass pictures; any other value moves the second-pass ones. Step k moves
// each picture (k+14)/15 pixels: 0 at k=0, 1 for k=1..15, 2 for k=16..30, so the drive speeds up.
// There are at most 2001 steps, 200 microseconds apart.
void frmPeso::Salida_Vehiculo(int tab)
{
    // The truck's pictures drive off to the left, then the empty places are put back. Only
    // pictures that show something are moved; once both are past the left edge nothing more
    // can be seen.
    QLabel *const pictures[] = {tab == 0 ? ImgChasis : ImgChasis_2, tab == 0 ? ImgAcoplado : ImgAcoplado_2};
    QWidget *const panel = tab == 0 ? PicCamion : PicCamion_2;
    const int left[] = {pictures[0]->x(), pictures[1]->x()};
    // When neither picture holds a pixmap the loop is skipped, and only the clear and restore
    // below run.
    const bool shown = !pictures[0]->pixmap().isNull() || !pictures[1]->pixmap().isNull();
    for (int k = 0; shown && k <= 2000; ++k) {
        bool gone = true;
        for (QLabel *picture : pictures) {
            picture->move(picture->x() - (k + 14) / 15, picture->y());
            gone = gone && picture->x() + picture->width() < 0;
        }
        // repaint paints at once, since the event loop does not run while this loop blocks.
        panel->repaint();
        if (gone)
            break;
        QThread::usleep(200);
    }
    // Each picture is emptied and moved back to where it started, so the next truck's pictures
    // appear in place.
    for (int i = 0; i < 2; ++i) {
        pictures[i]->clear();
        pictures[i]->move(left[i], pictures[i]->y());
    }
}

// ---------------------------------------------------------------------------------------------
// Pending record writers

Datos_Pendiente frmPeso::Datos_Pasada(bool segunda) const
{
    // Every field is read from the first-pass control or its second-pass twin, chosen once by
    // segunda.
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
    // Aux boxes 1 to 9 fill the zero-based Aux array, indexes 0 to 8.
    for (int n = 1; n <= 9; ++n)
        d.Aux[size_t(n - 1)] = linea(Text_Aux(n), Text_Aux_2(n));
    d.Ing_Egr = (segunda ? Lbl_Ing_Egr_2 : Lbl_Ing_Egr)->text();
    d.Memo = (segunda ? Text_memo_2 : Text_memo)->toPlainText();
    d.Chofer = texto(DBCombo_Chofer, DBCombo_Chofer_2);
    d.DNI = texto(DBCombo_DNI, DBCombo_DNI_2);
    d.Primera = !segunda;
    d.PM = segunda ? PesadaMultiple2 : PesadaMultiple1;
    // The second pass carries the control result loaded with the pending row; the first pass
    // carries the result of this press.
    d.ControlV = segunda ? ControlV_Pendiente : Resultado_Control;
    // Only the first tab's container box is read here. Capturar sets the second tab's own box
    // afterwards.
    d.Contenedor = !segunda && Chk_Contenedor->isChecked();
    return d;
}

Pesada frmPeso::Capturar(bool segunda, const Pesos_Pasada &pesos, qint32 ticket) const
{
    Pesada p;
    // The tab, weights, ticket and moment are captured together. Printing and the report then all
    // use this one reading of the tab.
    p.tab = Datos_Pasada(segunda);
    if (segunda)
        p.tab.Contenedor = Chk_Contenedor2->isChecked();
    p.pesos = pesos;
    p.ticket = ticket;
    p.momento = Clock::now();
    return p;
}

void frmPeso::savePendiente(double &peso)
{
    // Takes the ticket and the scale, then captures the tab with gross = net = peso and tare 0.
    // Captura stays filled for the printing that follows.
    NroTicket = Tomar_Ticket_Libre();
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    Captura = Capturar(false, {peso, 0, peso}, NroTicket);
    const QList<CampoValor> campos =
        Campos_Pendiente(Captura.tab, Captura.pesos.bruto, Captura.ticket, BalanzaActual, Usuario_Actual, Captura.momento);
    Guardar_Pendiente(campos, true);
    // The flag goes with the row once it is stored, as in the manual-tare writer.
    PesadaMultiple1 = false;

    // Removing the truck from the controlled table happens only after the pending row is stored.
    Msg_Error = QStringLiteral("No se pude eliminar el vehiculo de la tabla de Controlados.");
    Rutina_Error = QStringLiteral("Rutina: SavePendiente (Eliminando Controlado)");
    try {
        Eliminar_Controlado(Patente_Registro(Captura.tab.Patente), Rutina_Error);
    } catch (const std::exception &) {
        // The pending row is committed: the truck is weighed and the pass must end with its
        // ticket, so this failure is logged and shown without stopping the pass.
        Aviso_Error();
    }
}

void frmPeso::savePendiente_2(double &peso)
{
    // Keeps the truck pending after an intermediate weighing under a fresh ticket. It reuses the
    // tab that saveReporte captured and the weight passed in, stamped now.
    NroTicket = Tomar_Ticket_Libre();
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    // The truck stays pending with the tab of the weighing just captured, under a new ticket.
    Guardar_Pendiente(Campos_Pendiente(Captura.tab, peso, NroTicket, BalanzaActual, Usuario_Actual, Clock::now()), false);
}

// ---------------------------------------------------------------------------------------------
// Second-pass data panel: the data controls of the second-pass tab and its plate box

void frmPeso::DBCombo_Patente_2_Change()
{
    // A plate under six characters counts as incomplete: the tab is emptied and its pictures
    // cleared without any read.
    if (DBCombo_Patente_2->currentText().size() < 6) {
        Datos_2(false);
        ImageControl_2->hide();
        ImgChasis_2->clear();
        ImgAcoplado_2->clear();
        return;
    }
    DBCombo_Patente_2_Click();
}

void frmPeso::DBCombo_Patente_2_Click()
{
    // tecleandoPatente2_ is true only during the three calls below, so Callar_Sin_Base can tell
    // typing failures apart. The rollback restores it even when one of them throws.
    const QScopedValueRollback tecleando(tecleandoPatente2_, true);
    // The row is loaded first, because the picture and the maximum weight read the trailer box
    // that this load fills.
    Cambia_Patente_2();
    Imagen_Chasis();
    Actualiza_Peso_Max();
}

namespace {

// The type of the chassis or trailer of a plate: 0 without a row or without a type.
qint16 Tipo_Vehiculo(const QString &palabra, const QString &patente)
{
    return Leer_Unidad(palabra, patente).Tipo;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Second-pass plate load, maximum weight and live net

namespace {

// A pending row read whole before anything of it is shown.
struct Pendiente_Leido {
    qint64 id = 0;
    // Indexes 0 to 10 are the party and product boxes and 11 to 19 the nine Aux boxes. Index 20 is
    // the memo (INFO), and 21 to 23 are trailer, driver and DNI. This is the order Leer_Pendiente
    // appends and Cambia_Patente_2 reads.
    QStringList textos;  // the boxes, in the order they are filled
    QString peso, ticket;
    QDateTime hora, fecha;
    QString balanza;
    bool controlV = false;
    qint32 pasadasMalas = 0, lecturaMala = 0;
    bool pm = false, contenedor = false;
};

// Null reads as empty. Numeric columns go through Texto_Numero, so they show as the program writes
// numbers rather than in the engine's format.
QString textoCampo(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Texto_Numero(v.toDouble());
    default:
        return v.toString();
    }
}

// A null in a field the second pass cannot do without throws RuntimeError with code 94. That makes
// the whole read fail before the tab changes.
QVariant requerido(const Recordset &r, const QString &campo)
{
    const QVariant v = r.Fields(campo);
    if (v.isNull())
        throw RuntimeError(QStringLiteral("Uso no válido de Null"), 94);
    return v;
}

// Null reads as 0, so a row never refused counts no bad passes.
qint32 enteroONulo(const Recordset &r, const QString &campo)
{
    const QVariant v = r.Fields(campo);
    return v.isNull() ? 0 : CLng(v);
}

Pendiente_Leido Leer_Pendiente(const Recordset &r)
{
    Pendiente_Leido p;
    p.id = r.Fields(QStringLiteral("ID")).toLongLong();
    for (const char *campo : {"T_CODIGO", "T_NOMBRE", "T_CUIT", "R_CODIGO", "R_NOMBRE", "R_CUIT", "D_CODIGO", "D_NOMBRE", "D_CUIT",
                              "P_CODIGO", "P_NOMBRE", "AUX1", "AUX2", "AUX3", "AUX4", "AUX5", "AUX6", "AUX7", "AUX8", "AUX9",
                              "INFO"})
        p.textos << textoCampo(r.Fields(QString::fromLatin1(campo)));
    p.peso = Texto_Peso(requerido(r, QStringLiteral("PESO")).toDouble());
    p.ticket = QString::number(requerido(r, QStringLiteral("TICKET")).toLongLong());
    for (const char *campo : {"ACOPLADO", "CHOFER", "DNI"})
        p.textos << textoCampo(r.Fields(QString::fromLatin1(campo)));
    // Only the time of HORA_1 and only the date of FECHA_1 are kept, on a fixed date and at
    // midnight. saveReporte then takes .time() and .date() from them separately.
    p.hora = QDateTime(QDate(1899, 12, 30), requerido(r, QStringLiteral("HORA_1")).toTime());
    p.fecha = QDateTime(requerido(r, QStringLiteral("FECHA_1")).toDate(), QTime(0, 0));
    p.balanza = requerido(r, QStringLiteral("BALPAS1")).toString();
    p.controlV = CDbl(requerido(r, QStringLiteral("CONTROLV"))) != 0;
    p.pasadasMalas = enteroONulo(r, QStringLiteral("CANTPASADASMALAS"));
    p.lecturaMala = enteroONulo(r, QStringLiteral("ULTIMALECTURAMALA"));
    const QVariant pm = r.Fields(QStringLiteral("PM"));
    // A null PM or OPCION2 reads as off.
    p.pm = !pm.isNull() && CDbl(pm) != 0;
    const QVariant opcion2 = r.Fields(QStringLiteral("OPCION2"));
    p.contenedor = !opcion2.isNull() && CDbl(opcion2) != 0;
    return p;
}

} // namespace

void frmPeso::Cambia_Patente_2()
{
    // These messages and step 400 describe any failure of the load to Error_Manager.
    Msg_Error = QStringLiteral("Error al actualizar la patente.(2)");
    Rutina_Error = QStringLiteral("Rutina: Cambia_Patente_2");
    Paso_Error = 400;
    try {
        const QString palabra = QStringLiteral("Pendientes");
        CDatos datos;
        datos.AbrirBase(DataCS(palabra));
        // The first row of the plate by ID is the one shown. Actualiza_Pendientes counts refusals
        // on that same row.
        datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(palabra)
                               + QStringLiteral(" WHERE ") + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID"),
                           {Patente_Registro(DBCombo_Patente_2->currentText())});
        if (datos.registro.Eof()) {
            Datos_2(false);
            datos.CierraRegistro();
            datos.CerrarBase();
            ImageControl_2->hide();
            ImgChasis_2->clear();
            ImgAcoplado_2->clear();
            return;
        }
        // The whole row is read before the tab shows any of it, so a row that cannot be read
        // leaves no half of it beside another truck's data.
        const Pendiente_Leido p = Leer_Pendiente(datos.registro);
        datos.CierraRegistro();
        datos.CerrarBase();

        Datos_2(true);
        QList<QWidget *> cajas = {DBC_T_Codigo_2, DBCombo_Transportista_2, Text_CUIT_T_2, DBC_R_Codigo_2, DBCombo_Remitente_2,
                                  Text_CUIT_R_2, DBC_D_Codigo_2, DBCombo_Destinatario_2, Text_CUIT_D_2, DBC_P_Codigo_2,
                                  DBCombo_Producto_2};
        for (int n = 1; n <= 9; ++n)
            cajas << Text_Aux_2(n);
        // Each box gets its text by index. Anything that is not a combo is treated as a line edit,
        // and the list holds only those two kinds.
        for (int i = 0; i < cajas.size(); ++i) {
            if (auto *combo = qobject_cast<QComboBox *>(cajas[i]))
                combo->setEditText(p.textos[i]);
            else
                static_cast<QLineEdit *>(cajas[i])->setText(p.textos[i]);
        }
        Text_memo_2->setPlainText(p.textos[20]);
        Label_Neto->setText(p.peso);
        Label_ticket_2->setText(p.ticket);
        DBCombo_Acoplado_2->setEditText(p.textos[21]);
        DBCombo_Chofer_2->setEditText(p.textos[22]);
        DBCombo_DNI_2->setEditText(p.textos[23]);
        Hora_Pasada1 = p.hora;
        Fecha_Pasada1 = p.fecha;
        Balanza_Pasada1 = p.balanza;
        ControlV_Pendiente = p.controlV;
        ImageControl_2->show();
        // The control icon shows the pending row's result, copied from ImageOK or ImageMal.
        ImageControl_2->setPixmap((p.controlV ? ImageOK : ImageMal)->pixmap());
        Pasadas_Malas = p.pasadasMalas;
        Lectura_Mala = p.lecturaMala;
        Chk_PMultiples_2->setChecked(p.pm);
        Chk_Contenedor2->setChecked(p.contenedor);
        ID_Pendiente = p.id;
        // A nonzero count of bad passes means the truck was sent back over a weight difference,
        // and the operator is told so.
        if (Pasadas_Malas != 0)
            MsgBox(QStringLiteral("Este camion se reingreso a planta por diferencia de peso"), Msg::OKOnly | Msg::Information,
                   QStringLiteral("Repesada"));
    } catch (const std::exception &) {
        // This failure happens while a plate is being typed, so a repeated outage stays silent
        // through Callar_Sin_Base. The tab is emptied so no half-loaded truck remains.
        Error_Manager();
        Limpiar_Segunda();
    }
}

void frmPeso::Limpiar_Segunda()
{
    // No truck's data stay on the tab, and nothing can be completed until a plate loads.
    for (QComboBox *box : {DBC_T_Codigo_2, DBCombo_Transportista_2, DBC_R_Codigo_2, DBCombo_Remitente_2, DBC_D_Codigo_2,
                           DBCombo_Destinatario_2, DBC_P_Codigo_2, DBCombo_Producto_2, DBCombo_Acoplado_2, DBCombo_Chofer_2,
                           DBCombo_DNI_2})
        box->setEditText(QString());
    for (QLineEdit *box : {Text_CUIT_T_2, Text_CUIT_R_2, Text_CUIT_D_2})
        box->clear();
    for (int n = 1; n <= 9; ++n)
        Text_Aux_2(n)->clear();
    Text_memo_2->clear();
    Label_Neto->setText(QString());
    Label_NetoAux->clear();
    Label_ticket_2->setText(QString());
    tbsOptions->setTabText(1, QStringLiteral("Segunda Pasada"));
    ImageControl_2->hide();
    Datos_2(false);
    // The second-pass button stays off until a plate loads.
    cmdActualizar2->setEnabled(false);
}

// The maximum is PESO_MAX of the chassis type plus PESO_MAX of the trailer type, and a type of 0
// adds nothing. A sum of 0 falls back to 45500. Example: chassis 30000 with no trailer gives
// 30000, and both unknown gives 45500. saveReporte compares the gross against PesoMax2.
void frmPeso::Actualiza_Peso_Max()
{
    Msg_Error = QStringLiteral("Error al actualizar el peso máximo");
    Rutina_Error = QStringLiteral("Rutina: Actualiza_Peso_Max");
    Paso_Error = 800;
    try {
        const QString patente = DBCombo_Patente_2->currentText();
        // An empty plate leaves PesoMax2 as it was.
        if (patente.isEmpty())
            return;
        const qint16 chasis = Tipo_Vehiculo(QStringLiteral("Chasis"), patente);
        const QString acoplado = DBCombo_Acoplado_2->currentText();
        const qint16 tipoAcoplado = acoplado.isEmpty() ? 0 : Tipo_Vehiculo(QStringLiteral("Acoplados"), acoplado);
        // A type without its row in the type table is an error: the first row is read blind.
        auto maximo = [](const QString &palabra, qint16 tipo) -> double {
            if (tipo == 0)
                return 0;
            CDatos datos;
            datos.AbrirBase(DataCS(palabra));
            datos.AbreRegistro(QStringLiteral("SELECT PESO_MAX FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE TIPO = ?"),
                               {tipo});
            const QVariant valor = datos.registro.Fields(QStringLiteral("PESO_MAX"));
            datos.CierraRegistro();
            datos.CerrarBase();
            return valor.isNull() ? 0 : CDbl(valor);
        };
        const qint32 suma = CLng(maximo(QStringLiteral("TChasis"), chasis) + maximo(QStringLiteral("TAcoplados"), tipoAcoplado));
        PesoMax2 = suma == 0 ? 45500 : suma;
    } catch (const std::exception &) {
        Error_Manager();
    }
}

void frmPeso::Tmr_Neto_Timer()
{
    // The same figure a change of the first weight or of the active display writes.
    Label_Neto_Change();
}

// ---------------------------------------------------------------------------------------------
// Second pass

namespace {

bool encontrado(const QWidget *box)
{
    // The font colour marks a box whose text was matched in the database.
    return Color_Letra(box) == AZUL_ENCONTRADO;
}

double tagNumero(const QWidget *box)
{
    // The box's Tag read as a number. Requisitos_Tara_Manual takes 0 as nothing selected.
    return Numero_Texto(Tag(box));
}

} // namespace

bool frmPeso::Comprobar_Datos_Segunda()
{
    struct Requisito {
        int paso;
        bool falla;
        const char *mensaje;
    };
    Msg_Error = QStringLiteral("No se pudieron controlar los datos de la segunda pasada.");
    // Every condition is worked out when the table is built. The loop refuses the first failing
    // one in this order, and Paso_Error is left at that entry's step. TBD, CBD, PBD and CLIENTEP
    // decide which entries can fail.
    const Requisito requisitos[] = {
        {2001, TBD && !encontrado(DBCombo_Transportista_2), "¡No se ha seleccionado un Transportista de la base de datos!"},
        {2002, CBD && !encontrado(DBCombo_Remitente_2), "¡No se ha seleccionado un Remitente de la base de datos!"},
        {2003, CBD && !encontrado(DBCombo_Destinatario_2), "¡No se ha seleccionado un Destinatario de la base de datos!"},
        {2004, PBD && !encontrado(DBCombo_Producto_2), "¡No se ha seleccionado un Producto de la base de datos!"},
        {20045,
         CLIENTEP && tagNumero(DBCombo_Remitente_2) != CliDefecto && tagNumero(DBCombo_Destinatario_2) != CliDefecto,
         "¡No se ha seleccionado el Cliente por defecto!"},
    };
    for (const Requisito &r : requisitos) {
        Paso_Error = r.paso;
        if (r.falla) {
            Rechazar(QString::fromUtf8(r.mensaje));
            return false;
        }
    }
    return true;
}

bool frmPeso::Control_Plan_Carga(double neto, bool segunda)
{
    const std::optional<qint32> plan = Plan_Tecleado(
        InputBox(QStringLiteral("Ingrese el peso del plan de carga.\rPresione cancelar para no controlar el plan de carga."),
                 QStringLiteral("PLAN DE CARGA")));
    // Cancelling, or a value Plan_Tecleado does not take, skips the plan check and lets the pass
    // go on.
    if (!plan)
        return true;
    PlanCarga = *plan;
    // Inside the band around the plan the weighing is marked within plan. Outside it the operator
    // may still go on (Yes is the default), which marks it as differing.
    if (Banda_Plan_Carga(PlanCarga).contiene(neto)) {
        Dentro_Plan = true;
        return true;
    }
    if (MsgBox(QStringLiteral("El peso del camión difiere del plan de carga\r¿Desea Continuar?"),
               Msg::YesNo | Msg::Information | Msg::DefaultButton1, QStringLiteral("PLAN DE CARGA"))
        == Msg::Yes) {
        Difiere_Plan = true;
        return true;
    }
    // A refused second pass counts the refusal in the pending row and in memory. Either pass is
    // then put back and false ends the press.
    if (segunda) {
        // The truck stays pending with its refusal counted, ready to be weighed again.
        Msg_Error = QStringLiteral("No se pudo actualizar las repesadas.");
        QString patente = DBCombo_Patente_2->currentText();
        Actualiza_Pendientes(neto, patente);
        Pasadas_Malas += 1;
        Lectura_Mala = CLng(neto);
    }
    Abandonar_Pasada(segunda);
    return false;
}

void frmPeso::Actualiza_Pendientes(double &neto, QString &patente)
{
    const QString palabra = QStringLiteral("Pendientes");
    const QString tabla = Tabla_SQL(palabra);
    Conexion conexion;
    conexion.Open(DataCS(palabra));
    // The first row of the plate, counted in one statement so no second workstation's count is lost.
    conexion.Execute(QStringLiteral("UPDATE ") + tabla
                         + QStringLiteral(" SET ULTIMALECTURAMALA = ?, CANTPASADASMALAS = COALESCE(CANTPASADASMALAS, 0) + 1 "
                                          "WHERE ID = (SELECT ID FROM ")
                         + tabla + QStringLiteral(" WHERE ") + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID LIMIT 1)"),
                     {neto, Patente_Registro(patente)});
    conexion.Close();
}

void frmPeso::cmdActualizar2_Click()
{
    // The plan figures start clear, so a previous pass's plan never reaches this report.
    PlanCarga = 0;
    Dentro_Plan = false;
    Difiere_Plan = false;
    Paso_Error = 200;
    bool guardado = false;
    try {
        if (Sin_Lectura())
            return;
        const int balanza = Shape_led_1->isHidden() ? 2 : 1;
        // Without a pending record shown whole there is nothing to complete.
        if (DBCombo_Patente_2->currentText().trimmed().isEmpty() || ID_Pendiente == 0)
            return;
        Pausar_Enlaces();

        if (!Comprobar_Datos_Segunda()) {
            Reanudar_Enlaces();
            return;
        }
        Paso_Error = 2005;
        // The direction label is emptied first, then set by Direccion_Pesada from whether all four
        // party boxes were found and from their tags.
        Lbl_Ing_Egr_2->setText(QString());
        const bool partes = encontrado(DBCombo_Remitente_2) && encontrado(DBC_R_Codigo_2) && encontrado(DBCombo_Destinatario_2)
                            && encontrado(DBC_D_Codigo_2);
        Lbl_Ing_Egr_2->setText(
            Direccion_Pesada(partes, tagNumero(DBCombo_Remitente_2), tagNumero(DBCombo_Destinatario_2), CliDefecto));

        Paso_Error = 201;
        Msg_Error = QStringLiteral("No se pudo aceptar el peso.");
        // The reading is taken once here and used by the check, the question, the accumulation and
        // the weights below.
        PesoCapturado = PesoActivo;
        if (Peso_Imposible(PesoCapturado, false)) {
            Reanudar_Enlaces();
            return;
        }
        // The question also shows the live net from Label_NetoAux, with No as the default button.
        if (MsgBox(QStringLiteral("Acepta Peso: ") + Texto_Peso(PesoCapturado) + QStringLiteral(" kg.\rCon Peso Neto de ")
                       + Label_NetoAux->text() + QStringLiteral(" kg."),
                   Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Peso"))
            != Msg::Yes) {
            Reanudar_Enlaces();
            return;
        }

        Paso_Error = 202;
        Msg_Error = QStringLiteral("No se pudo setear las solapas de 1º y 2º pasada.");
        tbsOptions->setTabVisible(0, false);
        picSegunda[0]->setEnabled(false);
        cmdActualizar2->setEnabled(false);
        cmdActualizar1->setEnabled(false);

        // Unlike the first pass, the second pass adds to the total but keeps no count.
        if (Chk_PMultiples_2->isChecked()) {
            Msg_Error = QStringLiteral("No se pudo hacer la pesada multiple de la 2º pasada.");
            if (CSng(Ajuste(QStringLiteral("PMultiples"), QStringLiteral("0"))) == 1) {
                TotalMultiple = Peso_Redondeado(TotalMultiple + PesoCapturado);
                if (Acumular_Multiple(Chk_PMultiples_2))
                    return;
            }
        }

        // The plan check runs when EncuestarPT in SECCION_CONTROL is 1 (default 1). It checks the
        // rounded difference between the two passes. Example: first 42000 and now 15000 checks
        // 27000.
        if (CInt(Ajuste(QStringLiteral("EncuestarPT"), 1, SECCION_CONTROL)) == 1) {
            Msg_Error = QStringLiteral("No se pudo hacer el control del peso teórico.");
            if (!Control_Plan_Carga(Peso_Redondeado(std::fabs(Primer_Peso() - PesoCapturado)), true))
                return;
        }

        // Pesos_Segunda decides from the two readings which is gross and which is tare.
        const Pesos_Pasada pesos = Pesos_Segunda(PesoCapturado, Primer_Peso());
        Peso_Bruto = pesos.bruto;
        Peso_Tara = pesos.tara;
        Peso_Neto = pesos.neto;
        // With BzaFiscal 1, Aux9 gets the net plus the typed Aux8 when the container box is on,
        // and the net alone otherwise. Example: Aux8 2000 with a net of 25000 gives 27000.
        if (BzaFiscal == 1)
            Text_Aux9_2->setText(Texto_Peso(Chk_Contenedor2->isChecked() ? Peso_Tecleado(Text_Aux8_2->text()) + Peso_Neto : Peso_Neto));

        Paso_Error = 203;
        Msg_Error = QStringLiteral("No se pudo guardar el reporte.");
        QString ticket;
        // saveReporte fills ticket with the ticket of the pending row that was completed, for the
        // detail and printing that follow.
        saveReporte(Peso_Bruto, Peso_Tara, Peso_Neto, ticket);
        guardado = true;
        Chk_PMultiples_2->setEnabled(true);

        // The weighing is stored: from here a failure is a warning and the pass goes on to
        // its ticket and a clear tab.
        Tras_Guardar([&] {
            Msg_Error = QStringLiteral("No se pudo guardar los detalles de la carga.");
            Detalle_Productos(ticket, Peso_Neto);
        });
        Tras_Guardar([&] {
            Paso_Error = 2051;
            Msg_Error = QStringLiteral("No se pudo cargar los valores para la impresión en 2º pasada.");
            Cargar_Valores(true, Captura);
            Msg_Error = QStringLiteral("No se pudo imprimir en segunda pasada.");
            Imprime(2, HScroll_copias_2->value(), balanza);
        });
        Tras_Guardar([this] { Reinicio_Segunda(); });
    } catch (const std::exception &e) {
        Agregar_Causa(e);
        if (guardado)
            Aviso_Error();
        else
            Restaurar_Segunda();
    }
}

void frmPeso::Detalle_Productos(const QString &ticket, double neto)
{
    // Offered only when the PDetalle setting reads as true, and then only if the operator answers
    // Yes (No is the default).
    if (!Valor_Logico(Ajuste(QStringLiteral("PDetalle"), QStringLiteral("0"))))
        return;
    if (MsgBox(QStringLiteral("Desea detallar los productos?"), Msg::YesNo | Msg::Information | Msg::DefaultButton2,
               QStringLiteral("Detalle de Productos"))
        != Msg::Yes)
        return;
    frmDetalle detalle(this);
    detalle.Label_Indice->setText(ticket);
    detalle.Label_Neto->setText(Texto_Peso(neto));
    detalle.exec();
}

void frmPeso::Restaurar_Segunda()
{
    Error_Manager();
    Abandonar_Pasada(true);
}

// Readies the window for the next truck after a stored second pass. It empties the plate, shows
// tab 0 again, re-enables the panel, resets the multiple total and restarts both timers. The list
// refresh then reruns the plate change handler on the empty box, which empties the tab.
void frmPeso::Reinicio_Segunda()
{
    Paso_Error = 206;
    Datos_2(false);
    DBCombo_Patente_2->setEditText(QString());
    Paso_Error = 207;
    Msg_Error = QStringLiteral("No se pudo actualizar la ventana para un nueva pesada.");
    Reanudar_Enlaces();
    tbsOptions->setTabVisible(0, true);
    picSegunda[0]->setEnabled(true);
    TotalMultiple = 0;
    Paso_Error = 208;
    Timer1->restart();
    Timer2->restart();
    tbsOptions->setTabText(1, QStringLiteral("Segunda Pasada"));
    Llena_Lista_Pendientes();
    Llena_Lista_Patentes();
    Salida_Vehiculo(1);
}

// ---------------------------------------------------------------------------------------------
// Report record writers

Datos_Reporte frmPeso::Datos_Reporte_Pasada(bool segunda) const
{
    // Only the part both report writers share, taken from the last Captura and the plan flags.
    // Each caller adds its own times, scale and checks.
    Datos_Reporte d;
    d.tab = Captura.tab;
    d.segunda = segunda;
    d.ticket = Captura.ticket;
    d.pesos = Captura.pesos;
    d.planta = Planta;
    d.balpas2 = BalanzaActual;
    d.operador = Usuario_Actual;
    d.plan = PlanCarga;
    d.difierePlan = Difiere_Plan;
    d.dentroPlan = Dentro_Plan;
    return d;
}

namespace {

// Drops the milliseconds: 10:15:30.742 becomes 10:15:30.
QTime sinMilisegundos(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

} // namespace

void frmPeso::saveReporte(double &bruto, double &Tara, double &neto, QString &indice)
{
    // Captures the second tab with ticket 0 first. The pending row's ticket, shown in
    // Label_ticket_2, is set only once the trace text has been built.
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    const QString ticket = Label_ticket_2->text();
    Captura = Capturar(true, {bruto, Tara, neto}, 0);
    Datos_Reporte d = Datos_Reporte_Pasada(true);
    const Datos_Pendiente &t = Captura.tab;
    d.cliente = Cliente_Balance(t.Ing_Egr, t.Remitente, t.R_Codigo, t.Destinatario, t.D_Codigo, neto);
    d.fecha1 = Fecha_Pasada1.date();
    d.hora1 = sinMilisegundos(Hora_Pasada1.time());
    d.balpas1 = Balanza_Pasada1;
    d.pasadasMalas = Pasadas_Malas;
    d.lecturaMala = Lectura_Mala;
    d.fecha2 = Captura.momento.date();
    d.hora2 = sinMilisegundos(Captura.momento.time());
    d.intermedia = PesadaIntermedia;
    // CtrlPesoMax is true when the gross does not exceed PesoMax2. Example: 46000 against the
    // default 45500 gives false.
    CtrlPesoMax = !(bruto > PesoMax2);
    d.ctrlPesoMax = CtrlPesoMax;
    Rutina_Error = QStringLiteral("Rutina: SaveReporte - Ticket : ") + ticket
                   + QStringLiteral("\r\nComienzo a dar el alta del reporte.\r\n") + Traza_Datos_Segunda(d)
                   + QStringLiteral("\r\nVerifico la existencia del ticket.");
    // The pending row's ticket, as the tab shows it: read once, after the trace names it.
    Captura.ticket = d.ticket = CLng(ticket);
    const Pendiente_Cargado pendiente{ID_Pendiente, d.ticket};
    // A false result means the report is stored but the pending row was not removed with it, so
    // removal is tried on its own below.
    const bool completo = Guardar_Reporte(d, &pendiente, Msg_Error, Rutina_Error);
    indice = ticket;
    // The intermediate flag is cleared as soon as the report is stored, whether or not a new
    // pending row follows.
    PesadaIntermedia = false;
    if (!completo) {
        // The weighing is stored: a pending row in another database that cannot be removed is
        // reported with how to remove it, and the pass goes on to its ticket.
        try {
            Eliminar_Pendiente_Aparte(pendiente, Msg_Error, Rutina_Error);
        } catch (const std::exception &) {
            Msg_Error += QStringLiteral("\rEl pesaje quedó guardado con el Ticket ") + ticket
                         + QStringLiteral(". Elimine ese pendiente desde la lista de Pendientes (botón Eliminar).");
            Aviso_Error();
        }
    }

    // The report row is stored and its pending row gone: what follows only adds to it, and a
    // failure is shown without undoing the weighing.
    try {
        Msg_Error = QStringLiteral("No se pude hacer la pesada intermadia.");
        Rutina_Error = QStringLiteral("Rutina: SaveReporte (Guardando pesada intermadia)");
        // A new pending row is offered only when the box is checked, the Repesada setting is not
        // zero and the operator answers Yes (No is the default). It stores the captured weight.
        if (Chk_Repesada_2->isChecked() && CSng(Ajuste(QStringLiteral("Repesada"), QStringLiteral("0"))) != 0
            && MsgBox(QStringLiteral("¿Desea mantener los datos en Pendientes?"),
                      Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, QStringLiteral("Pesada Intermedia"))
                   == Msg::Yes) {
            Msg_Error = QStringLiteral("No se pude guardar la pesada intermadia.");
            savePendiente_2(PesoCapturado);
        }
    } catch (const std::exception &) {
        Aviso_Error();
    }
    // The box is unchecked whatever the answer, so the next truck starts without it.
    Chk_Repesada_2->setChecked(false);
    // A transport tag of 0 registers no vehicle. Otherwise plate and trailer are cut to 8
    // characters and the DNI to 9 before registering.
    const qint32 transporte = qint32(tagNumero(DBCombo_Transportista_2));
    if (transporte != 0) {
        Msg_Error = QStringLiteral("No se pudo dar de alta la nueva combianacin del vehiculo.");
        Rutina_Error = QStringLiteral("Rutina: SaveReporte (Guardando nuevo vehiculo)");
        // The weighing is stored: a registration that fails is reported and the pass goes on
        // to its ticket.
        try {
            Vehiculos(transporte, t.Patente.left(8), t.Acoplado.left(8), qint32(Numero_Registro(t.DNI.left(9))), t.Chofer);
        } catch (const std::exception &) {
            Error_Manager();
        }
    }
}

void frmPeso::saveReporteTM(double &bruto, double &Tara, double &neto, QString &indice, bool PesoIManual)
{
    // A manual tare is one complete report under its own ticket, with no pending row. Both passes
    // carry the same scale, and their times are taken moments apart.
    NroTicket = Tomar_Numero(QStringLiteral("Ticket"));
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    Captura = Capturar(false, {bruto, Tara, neto}, NroTicket);
    Datos_Reporte d = Datos_Reporte_Pasada(false);
    const Datos_Pendiente &t = Captura.tab;
    d.cliente = Cliente_Balance(t.Ing_Egr, t.Remitente, t.R_Codigo, t.Destinatario, t.D_Codigo, neto);
    Rutina_Error = QStringLiteral("Rutina: SaveReporteTM - Ticket : ") + QString::number(NroTicket)
                   + QStringLiteral("\r\nVerifico la existencia del ticket.");
    const QDateTime primera = Captura.momento;
    d.fecha1 = primera.date();
    d.hora1 = sinMilisegundos(primera.time());
    d.balpas1 = BalanzaActual;
    const QDateTime segunda = Clock::now();
    d.fecha2 = segunda.date();
    d.hora2 = sinMilisegundos(segunda.time());
    d.pesoManual = PesoIManual;
    // The gross is checked against PesoMax1, the first-pass maximum, rather than PesoMax2.
    CtrlPesoMax = !(bruto > PesoMax1);
    d.ctrlPesoMax = CtrlPesoMax;
    // nullptr means there is no pending row to remove with the report.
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
            Vehiculos(transporte, t.Patente.left(8), t.Acoplado.left(8), qint32(Numero_Registro(t.DNI.left(9))), t.Chofer);
        } catch (const std::exception &) {
            Error_Manager();
        }
    }
    Msg_Error = QStringLiteral("No se pude eliminar el vehiculo de la tabla de Controlados.");
    Rutina_Error = QStringLiteral("Rutina: SaveReporteTM (Eliminando Controlado)");
    try {
        // The truck leaves the controlled table only after its report is stored.
        Eliminar_Controlado(Patente_Registro(t.Patente), Rutina_Error);
    } catch (const std::exception &) {
        Aviso_Error();
    }
}

// ---------------------------------------------------------------------------------------------
// Single pass with manual tare

bool frmPeso::Requisitos_Tara_Manual()
{
    struct Requisito {
        int paso;  // 0: the step that stands
        bool falla;
        const char *mensaje;
    };
    // An entry with step 0 leaves Paso_Error where it stood. Example: a product failure is
    // reported under step 10013.
    Msg_Error = QStringLiteral("No se pudo verificar los datos de la Tara Manual.");
    const double remitente = tagNumero(DBCombo_Remitente);
    const double destinatario = tagNumero(DBCombo_Destinatario);
    // Transport, remitter and receiver count as selected by a nonzero tag; the product counts as
    // selected by being found. The default-client entry fails only when neither party is the
    // default client.
    const Requisito requisitos[] = {
        {10011, tagNumero(DBCombo_Transportista) == 0 && TBD, "¡No se ha seleccionado un Transportista de la base de datos!"},
        {10012, remitente == 0 && CBD, "¡No se ha seleccionado un Remitente de la base de datos!"},
        {10013, destinatario == 0 && CBD, "¡No se ha seleccionado un Destinatario de la base de datos!"},
        {0, !encontrado(DBCombo_Producto) && PBD, "¡No se ha seleccionado un Producto de la base de datos!"},
        {0, remitente != CliDefecto && destinatario != CliDefecto && CLIENTEP, "¡No se ha seleccionado el Cliente por defecto!"},
        // An empty box would store a tare of 0 as typed by hand.
        {0, !(Peso_Tecleado(Text_Tara->text()) > 0), "¡La tara manual debe ser mayor a cero!"},
    };
    for (const Requisito &r : requisitos) {
        if (r.paso)
            Paso_Error = r.paso;
        if (r.falla) {
            Rechazar(QString::fromUtf8(r.mensaje));
            return false;
        }
    }
    // On success the direction label is set, as in the second pass, from the four party boxes and
    // the two tags.
    const bool partes =
        encontrado(DBCombo_Remitente) && encontrado(DBC_R_Codigo) && encontrado(DBCombo_Destinatario) && encontrado(DBC_D_Codigo);
    Lbl_Ing_Egr->setText(QString());
    Lbl_Ing_Egr->setText(Direccion_Pesada(partes, remitente, destinatario, CliDefecto));
    return true;
}

bool frmPeso::Tara_Manual(int balanza, bool &guardado)
{
    const bool pesoManual = Check_PesoManual->isChecked();
    const double bruto = pesoManual ? Peso_Tecleado(Text_PesoManual->text()) : PesoCapturado;
    const double tara = Peso_Tecleado(Text_Tara->text());
    // The gross is known once a multiple weighing has added its last reading. A tare at or above
    // it is a typing mistake, not a weighing whose weights could be exchanged; on a fiscal
    // platform the reading is the load alone and the gross is made from the tare.
    if (BzaFiscal != 2 && tara >= bruto) {
        Rechazar(QStringLiteral("¡La tara manual debe ser menor que el peso bruto!"));
        Abandonar_Pasada(false);
        return false;
    }
    // The plan figures start clear, so a previous pass's plan never reaches this report.
    PlanCarga = 0;
    Dentro_Plan = false;
    Difiere_Plan = false;
    // The plan check uses the rounded gap between tare and gross. Example: 30000 and 12000 checks
    // 18000.
    if (CInt(Ajuste(QStringLiteral("EncuestarPT"), 1, SECCION_CONTROL)) == 1) {
        Msg_Error = QStringLiteral("No se pudo controlar el peso teórico  en tara manual.");
        if (!Control_Plan_Carga(Peso_Redondeado(std::fabs(tara - bruto)), false))
            return false;
    }

    Paso_Error = 120;
    const Pesos_Manual pesos =
        Pesos_Tara_Manual(bruto, tara, BzaFiscal, Chk_Contenedor->isChecked(), Peso_Tecleado(Text_Aux8->text()));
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
        // Printing uses mode 0, unlike 1 for a pending row and 2 for a second pass.
        Imprime(0, HScroll_copias->value(), balanza);
        Paso_Error = 124;
    });
    return true;
}
