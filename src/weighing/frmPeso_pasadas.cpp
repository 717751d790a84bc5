// The weighing window's steps that every pass shares: the error reports, the capture of the
// tab, what a refused or abandoned pass puts back, the load-plan check and the report record's
// common part.

#include "weighing/frmPeso.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Clock.h"
#include "platform/Conexion.h"
#include "platform/TextoSql.h"
#include "platform/Dialogs.h"
#include "records/frmDetalle.h"
#include "tickets/ValoresTicket.h"
#include "weighing/RegistroPendiente.h"
#include "weighing/RegistroReporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

// ---------------------------------------------------------------------------------------------
// Error reports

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
    // A failure the action told already (the database out of reach again) is not told twice.
    if (Anotar_Error() && !Callar_Sin_Base())
        Mostrar_Error(icono);
}

namespace {

// Whether `actual` is still the plate that was being typed as `antes`: typed on or cut back at
// its end.
bool Misma_Patente_Tecleada(const QString &antes, const QString &actual)
{
    return antes.startsWith(actual, Qt::CaseInsensitive) || actual.startsWith(antes, Qt::CaseInsensitive);
}

} // namespace

bool frmPeso::Callar_Sin_Base()
{
    if (!tecleandoPatente2_ || !Ultima_Conexion_Fallida())
        return false;
    const QString patente = DBCombo_Patente_2->currentText();
    if (sinBaseAvisada_ && sinBaseAvisada_->conexiones == Conexiones_Logradas()
        && Misma_Patente_Tecleada(sinBaseAvisada_->patente, patente))
        return true;
    sinBaseAvisada_ = Sin_Base_Avisada{Conexiones_Logradas(), patente};
    return false;
}

// ---------------------------------------------------------------------------------------------
// Lists

void frmPeso::BloqueaCombos()
{
    for (QComboBox *box : {DBCombo_Acoplado_2, DBCombo_Chofer_2, DBCombo_DNI_2}) {
        Bloquear(box, true);
        Fijar_Fondo(box, Color_Boton());
    }
}

void frmPeso::Llena_Lista_Pendientes()
{
    // A list still coming from apart would otherwise come after this one, older.
    Esperar_Listas();
    Poner_Pendientes(Leer_Lista(Pedido_Pendientes(), false).columnas.value(0));
}

Pedido_Lista frmPeso::Pedido_Pendientes() const
{
    const QString palabra = QStringLiteral("Pendientes");
    return Pedido_Lista{DataCS(palabra),
                        QStringLiteral("SELECT PATENTE FROM ") + Tabla_SQL(palabra) + QStringLiteral(" ORDER BY PATENTE"),
                        1,
                        0,
                        {true}};
}

void frmPeso::Poner_Pendientes(const Textos &leidas, const std::vector<int> &orden)
{
    {
        // Filling the list must not load its first plate on the way: only the emptied box counts.
        const QSignalBlocker quieto(DBCombo_Patente_2);
        Rellenar_Lista(DBCombo_Patente_2, leidas, orden);
    }
    DBCombo_Patente_2_Change();
}

void frmPeso::Llena_Listas_Pasada(QString errorPendientes, QString errorPatentes)
{
    Esperar_Listas();
    Msg_Error = std::move(errorPendientes);
    std::optional<std::pair<Textos, Textos>> juntas;
    if (const std::optional<QList<Textos>> leidas = std::exchange(listasLeidas_, std::nullopt))
        juntas = Par_De_Listas(*leidas);
    else
        juntas = Leer_Listas_Juntas();
    if (juntas)
        Poner_Pendientes(juntas->first);
    else
        Llena_Lista_Pendientes();
    Msg_Error = std::move(errorPatentes);
    if (juntas)
        Poner_Patentes(juntas->second);
    else
        Llena_Lista_Patentes();
}

QString frmPeso::Consulta_Listas_Juntas() const
{
    // Anything that fails on the way leaves each list to its own read, whose failure then
    // names its list.
    try {
        QString palabra;
        const QString patentes = Consulta_Patentes(palabra);
        if (Limite_Listas() != 0 || DataCS(palabra) != DataCS(QStringLiteral("Pendientes")))
            return QString();
        return QStringLiteral("SELECT 0, PATENTE FROM ") + Tabla_SQL(QStringLiteral("Pendientes"))
               + QStringLiteral(" UNION ALL SELECT 1, PATENTE FROM (") + patentes + QStringLiteral(") AS patentes");
    } catch (const std::exception &) {
        return QString();
    }
}

std::pair<Textos, Textos> frmPeso::Par_De_Listas(QList<Textos> listas)
{
    listas.resize(2);
    return {std::move(listas[0]), std::move(listas[1])};
}

std::optional<std::pair<Textos, Textos>> frmPeso::Leer_Listas_Juntas()
{
    // Where both tables are in one database both lists come in one exchange with it. Only a
    // database that cannot be reached fails here, as the pending list's read would.
    const QString sql = Consulta_Listas_Juntas();
    if (sql.isEmpty())
        return std::nullopt;
    Conexion conexion;
    conexion.Open(DataCS(QStringLiteral("Pendientes")));
    QList<Textos> listas;
    try {
        // Straight from the engine's rows into each list: a pass reads both whole lists again.
        listas = conexion.Leer_Listas(sql, 2);
    } catch (const std::exception &) {
        conexion.Close();
        return std::nullopt;
    }
    conexion.Close();
    return Par_De_Listas(std::move(listas));
}

// ---------------------------------------------------------------------------------------------
// Capture and the pass that ends without storing

bool frmPeso::Sin_Lectura() const
{
    for (int n : {1, 2}) {
        if (!lamp(n)->isHidden() && (display(n)->text() == ErrorPeso || lamp(n)->FillColor() != Verde))
            return true;
    }
    return false;
}

bool frmPeso::Acumular_Multiple(QCheckBox *casilla)
{
    // A total the ticket cannot show ends the multiple weighing: no reading added to it could
    // be stored.
    if (Excede_Ticket(TotalMultiple, QStringLiteral("El peso acumulado"))) {
        Abandonar_Pasada(casilla == Chk_PMultiples_2);
        return true;
    }
    const QString pregunta = QStringLiteral("Peso actual: ") + Texto_Peso(PesoCapturado)
                             + QStringLiteral(" kg\nPeso acumulado: ") + Texto_Peso(TotalMultiple)
                             + QStringLiteral(" kg\n\nDesea acumular mas peso?") + QString(16, QLatin1Char(' '));
    if (MsgBox(pregunta, Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Pesadas Multiples"))
        == Msg::Yes) {
        Reanudar_Enlaces();
        casilla->setEnabled(false);
        return true;
    }
    PesoCapturado = TotalMultiple;
    Mostrar_Peso(1, Texto_Peso(TotalMultiple), TotalMultiple);
    return false;
}

void frmPeso::Tras_Guardar(const std::function<void()> &paso)
{
    // The weighing is stored: a failure from here on is shown as a warning and the pass goes
    // on to its ticket and a clear tab, so pressing again never stores the truck twice.
    try {
        paso();
    } catch (const std::exception &) {
        Aviso_Error();
    }
}

void frmPeso::Agregar_Causa(const std::exception &e)
{
    const QString causa = Causa_Corregible(e);
    if (!causa.isEmpty())
        Msg_Error += QStringLiteral("\r") + causa;
}

void frmPeso::Abandonar_Pasada(bool segunda)
{
    if (segunda) {
        Mostrar_Pestania(0);
        Desbloquear_Panel(picSegunda[0]);
    } else {
        if (BzaFiscal != 2)
            Mostrar_Pestania(1);
        Desbloquear_Panel(picPrimera[0]);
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

void frmPeso::Ocultar_Pestania(int tab)
{
    Aplicar_Aspecto_Pendiente();
    pestaniaPorOcultar_ = tab;
}

void frmPeso::Mostrar_Pestania(int tab)
{
    if (pestaniaPorOcultar_ == tab)
        pestaniaPorOcultar_ = -1;
    // A press of a multiple weighing that waits for the next one left it hidden.
    if (!tbsOptions->isTabVisible(tab))
        tbsOptions->setTabVisible(tab, true);
}

void frmPeso::Bloquear_Panel(QWidget *panel)
{
    if (panelPorBloquear_ && panelPorBloquear_ != panel)
        Aplicar_Aspecto_Pendiente();
    panelPorBloquear_ = panel;
    if (panel->isAncestorOf(panel->window()->focusWidget()))
        Aplicar_Aspecto_Pendiente();
}

void frmPeso::Desbloquear_Panel(QWidget *panel)
{
    if (panelPorBloquear_ == panel)
        panelPorBloquear_ = nullptr;
    // Off already when an earlier press left it so (a multiple weighing waiting for more).
    panel->setEnabled(true);
}

void frmPeso::Aplicar_Aspecto_Pendiente()
{
    // In the order a pass asks for them: the tab first, then the panel.
    if (pestaniaPorOcultar_ >= 0) {
        tbsOptions->setTabVisible(pestaniaPorOcultar_, false);
        pestaniaPorOcultar_ = -1;
    }
    if (QWidget *panel = std::exchange(panelPorBloquear_, nullptr))
        panel->setEnabled(false);
}

void frmPeso::Rechazar(const QString &mensaje)
{
    MsgBox(mensaje, Msg::OKOnly | Msg::Exclamation, TITULO_PROGRAMA);
}

bool frmPeso::Peso_Imposible(double peso, bool manual)
{
    const QString cual = manual ? QStringLiteral("El peso manual") : QStringLiteral("El peso capturado");
    if (peso > 0)
        return Excede_Ticket(peso, cual);
    Rechazar(QStringLiteral("¡") + cual + QStringLiteral(" debe ser mayor a cero!"));
    return true;
}

bool frmPeso::Excede_Ticket(double peso, const QString &cual)
{
    if (Peso_Cabe_En_Ticket(peso))
        return false;
    Rechazar(QStringLiteral("¡") + cual + QStringLiteral(" excede el máximo que el ticket puede mostrar!"));
    return true;
}

bool frmPeso::Pesos_Exceden_Ticket(const Pesos_Pasada &pesos)
{
    // The tare first: a gross made from it is refused for it.
    return Excede_Ticket(pesos.tara, QStringLiteral("La tara")) || Excede_Ticket(pesos.bruto, QStringLiteral("El peso bruto"))
           || Excede_Ticket(pesos.neto, QStringLiteral("El peso neto"));
}

void frmPeso::Salida_Vehiculo(int tab)
{
    // The truck's pictures drive off to the left, then the empty places are put back. Only
    // pictures that show something are moved; once both are past the left edge nothing more
    // can be seen.
    QLabel *const pictures[] = {tab == 0 ? ImgChasis : ImgChasis_2, tab == 0 ? ImgAcoplado : ImgAcoplado_2};
    QWidget *const panel = tab == 0 ? PicCamion : PicCamion_2;
    const int left[] = {pictures[0]->x(), pictures[1]->x()};
    const bool shown = !pictures[0]->pixmap().isNull() || !pictures[1]->pixmap().isNull();
    for (int k = 0; shown && k <= 2000; ++k) {
        bool gone = true;
        for (QLabel *picture : pictures) {
            picture->move(picture->x() - (k + 14) / 15, picture->y());
            gone = gone && picture->x() + picture->width() < 0;
        }
        panel->repaint();
        if (gone)
            break;
        QThread::usleep(200);
    }
    for (int i = 0; i < 2; ++i) {
        Vaciar_Imagen(pictures[i]);
        pictures[i]->move(left[i], pictures[i]->y());
    }
}

// ---------------------------------------------------------------------------------------------
// The tab read once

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

Pesada frmPeso::Capturar(bool segunda, const Pesos_Pasada &pesos, qint32 ticket) const
{
    Pesada p;
    p.tab = Datos_Pasada(segunda);
    if (segunda)
        p.tab.Contenedor = Chk_Contenedor2->isChecked();
    p.pesos = pesos;
    p.ticket = ticket;
    p.momento = Clock::now();
    return p;
}

bool frmPeso::encontrado(const QWidget *box)
{
    return Color_Letra(box) == AZUL_ENCONTRADO;
}

double frmPeso::tagNumero(const QWidget *box)
{
    return Numero_Texto(Tag(box));
}

QTime frmPeso::sinMilisegundos(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

// ---------------------------------------------------------------------------------------------
// Load plan, product detail and the report record

bool frmPeso::Control_Plan_Carga(double neto, bool segunda)
{
    const std::optional<qint32> plan = Plan_Tecleado(
        InputBox(QStringLiteral("Ingrese el peso del plan de carga.\rPresione cancelar para no controlar el plan de carga."),
                 QStringLiteral("PLAN DE CARGA")));
    if (!plan)
        return true;
    PlanCarga = *plan;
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

void frmPeso::Detalle_Productos(const QString &ticket, double neto)
{
    if (!Valor_Logico(Ajuste(QStringLiteral("PDetalle"), QStringLiteral("0"))))
        return;
    if (MsgBox(QStringLiteral("Desea detallar los productos?"), Msg::YesNo | Msg::Information | Msg::DefaultButton2,
               QStringLiteral("Detalle de Productos"))
        != Msg::Yes)
        return;
    frmDetalle detalle(this);
    detalle.Label_Indice->setText(ticket);
    detalle.Fijar_Neto(neto);
    detalle.exec();
}

Datos_Reporte frmPeso::Datos_Reporte_Pasada(bool segunda) const
{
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
