// The weighing window's second-pass tab: the pending weighing its plate loads, the vehicle's
// maximum, the capture that completes the weighing and the report record it stores.

#include "weighing/frmPeso.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "link/Temporizador.h"
#include "platform/Clock.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "vehicles/Combinaciones.h"
#include "weighing/RegistroPendiente.h"
#include "weighing/NotaSegunda.h"
#include "weighing/RegistroReporte.h"
#include "platform/Textos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

// ---------------------------------------------------------------------------------------------
// Options of the tab

void frmPeso::Chk_PMultiples_2_Click()
{
    PesadaMultiple2 = Chk_PMultiples_2->isChecked();
}

void frmPeso::Chk_Repesada_2_Click()
{
    PesadaIntermedia = Chk_Repesada_2->isChecked();
    if (PesadaIntermedia
        && MsgBox(QStringLiteral("Desea activar la pesada intermedia?"), Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2,
                  QStringLiteral("Pesadas Multiples"))
               != Msg::Yes)
        Chk_Repesada_2->setChecked(false);
}

// ---------------------------------------------------------------------------------------------
// Plate load, maximum weight and live net

void frmPeso::DBCombo_Patente_2_Change()
{
    if (DBCombo_Patente_2->currentText().size() < 6) {
        // The box emptied for the next truck: its plate tells an outage again.
        sinBaseAvisada_.reset();
        patente2SinBase_ = false;
        Datos_2(false);
        ImageControl_2->hide();
        Vaciar_Imagen(ImgChasis_2);
        Vaciar_Imagen(ImgAcoplado_2);
        return;
    }
    DBCombo_Patente_2_Click();
}

void frmPeso::DBCombo_Patente_2_Click()
{
    const QScopedValueRollback tecleando(tecleandoPatente2_, true);
    Cargar_Patente_2();
}

void frmPeso::Cargar_Patente_2()
{
    const Sin_Reintentos unIntento;
    // The trailer's picture, the chassis picture and the maximum weight read each unit once.
    const Unidades_Leidas unidades;
    Cambia_Patente_2();
    // Without the database there is no truck to show, and each of these would wait for the
    // server again: one try is all a key or a click waits for.
    if (patente2SinBase_)
        return;
    // A truck whose failed save the server may have stored is no longer pending then: the plate
    // typed again finds out, and ends its pass.
    if (ID_Pendiente == 0) {
        QList<qint32> tickets;
        for (auto i = segundasInciertas_.cbegin(); i != segundasInciertas_.cend(); ++i)
            if (i->nota.patente.compare(DBCombo_Patente_2->currentText(), Qt::CaseInsensitive) == 0)
                tickets.append(i.key());
        if (!tickets.isEmpty()) {
            for (const qint32 ticket : tickets)
                if (Resolver_Segunda_Incierta(ticket, true) != Segunda_Resuelta::Sin_Guardar)
                    break;
            return;
        }
    }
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

namespace {

// A pending row read whole before anything of it is shown.
struct Pendiente_Leido {
    qint64 id = 0;
    QStringList textos; // the boxes, in the order they are filled
    double peso = 0;
    qint64 ticket = 0;
    QDateTime hora, fecha;
    QString balanza;
    bool controlV = false;
    qint32 pasadasMalas = 0, lecturaMala = 0;
    bool pm = false, contenedor = false;
};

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

// An empty remarks box that holds no edit to undo stays as it is for empty remarks.
void Poner_Nota(QPlainTextEdit *caja, const QString &texto)
{
    if (texto.isEmpty() && Nota_Vacia(caja))
        return;
    caja->setPlainText(texto);
}

// A field of the row read, by its name.
using Campo_Leido = std::function<QVariant(const QString &)>;

QVariant requerido(const Campo_Leido &campo, const QString &nombre)
{
    const QVariant v = campo(nombre);
    if (v.isNull())
        throw RuntimeError(QStringLiteral("Uso no válido de Null"), 94);
    return v;
}

qint32 enteroONulo(const Campo_Leido &campo, const QString &nombre)
{
    const QVariant v = campo(nombre);
    return v.isNull() ? 0 : CLng(v);
}

Pendiente_Leido Leer_Pendiente(const Campo_Leido &campo)
{
    Pendiente_Leido p;
    p.id = campo(QStringLiteral("ID")).toLongLong();
    for (const char *nombre : {"T_CODIGO", "T_NOMBRE", "T_CUIT",   "R_CODIGO", "R_NOMBRE", "R_CUIT", "D_CODIGO",
                               "D_NOMBRE", "D_CUIT",   "P_CODIGO", "P_NOMBRE", "AUX1",     "AUX2",   "AUX3",
                               "AUX4",     "AUX5",     "AUX6",     "AUX7",     "AUX8",     "AUX9",   "INFO"})
        p.textos << textoCampo(campo(QString::fromLatin1(nombre)));
    p.peso = requerido(campo, QStringLiteral("PESO")).toDouble();
    p.ticket = requerido(campo, QStringLiteral("TICKET")).toLongLong();
    for (const char *nombre : {"ACOPLADO", "CHOFER", "DNI"})
        p.textos << textoCampo(campo(QString::fromLatin1(nombre)));
    // Wall-clock values, as stored: no time zone of the day can move them (a zone whose clocks
    // jump at midnight has no 00:00 that day), and working out one for 1899 is slow.
    p.hora = QDateTime(QDate(1899, 12, 30), requerido(campo, QStringLiteral("HORA_1")).toTime(), Qt::UTC);
    p.fecha = QDateTime(requerido(campo, QStringLiteral("FECHA_1")).toDate(), QTime(0, 0), Qt::UTC);
    p.balanza = requerido(campo, QStringLiteral("BALPAS1")).toString();
    p.controlV = CDbl(requerido(campo, QStringLiteral("CONTROLV"))) != 0;
    p.pasadasMalas = enteroONulo(campo, QStringLiteral("CANTPASADASMALAS"));
    p.lecturaMala = enteroONulo(campo, QStringLiteral("ULTIMALECTURAMALA"));
    const QVariant pm = campo(QStringLiteral("PM"));
    p.pm = !pm.isNull() && CDbl(pm) != 0;
    const QVariant opcion2 = campo(QStringLiteral("OPCION2"));
    p.contenedor = !opcion2.isNull() && CDbl(opcion2) != 0;
    return p;
}

// Where the chassis and trailer tables lie beside the pending table on PostgreSQL: reads on
// `conexion` (open on the pending table's database) the first pending row of the plate `texto`
// with the plate's chassis and the row's trailer, which it keeps for the steps of the plate load
// (Leer_Unidad), in one exchange through the connection's pipeline, its statement kept
// prepared. Gives the row read whole, or none when the plate has none; nothing elsewhere or when
// the statement fails: the rows are then read alone.
std::optional<std::optional<Pendiente_Leido>> Leer_Con_Unidades(Conexion &conexion, const QString &texto)
{
    const QString chasis = QStringLiteral("Chasis");
    const QString acoplados = QStringLiteral("Acoplados");
    const QString pendientes = QStringLiteral("Pendientes");
    const QString cadena = DataCS(pendientes);
    if (!conexion.IsOpen() || conexion.motor() != Motor::PostgreSQL || DataCS(chasis) != cadena
        || DataCS(acoplados) != cadena)
        return std::nullopt;
    Conexion::Sentencia lectura{
        QStringLiteral("SELECT p.*, chasis.TARA AS CHASIS_TARA, chasis.TIPO AS CHASIS_TIPO, acoplado.TARA AS "
                       "ACOPLADO_TARA, acoplado.TIPO AS ACOPLADO_TIPO FROM %1 AS p LEFT JOIN (%2 LIMIT 1) AS chasis "
                       "ON TRUE LEFT JOIN LATERAL (%3 LIMIT 1) AS acoplado ON TRUE WHERE %4 ORDER BY p.ID LIMIT 1")
            .arg(Tabla_SQL(pendientes), Consulta_Unidad(chasis), Consulta_Unidad(acoplados, QStringLiteral("p.ACOPLADO")),
                 Igual_Sin_Caso(QStringLiteral("p.PATENTE"))),
        {texto, Patente_Registro(texto)}};
    lectura.tipados = true;
    Conexion::Resultado r;
    try {
        r = conexion.Canalizar({lectura}).value(0);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (!r.hecho)
        return std::nullopt;
    if (r.filas.isEmpty())
        return std::optional<Pendiente_Leido>();
    const QVariantList &fila = r.filas.first();
    QHash<QString, qsizetype> lugares; // by the upper-case names the row is read with
    for (qsizetype i = 0; i < r.columnas.size(); ++i)
        lugares.insert(r.columnas[i].toUpper(), i);
    const Campo_Leido campo = [&](const QString &nombre) { return fila.value(lugares.value(nombre, -1)); };
    const Pendiente_Leido p = Leer_Pendiente(campo);
    Recordar_Unidad(chasis, texto, Unidad_Leida(campo(QStringLiteral("CHASIS_TARA")), campo(QStringLiteral("CHASIS_TIPO"))));
    // The trailer box shows the row's trailer as it stands.
    Recordar_Unidad(acoplados, textoCampo(campo(QStringLiteral("ACOPLADO"))),
                    Unidad_Leida(campo(QStringLiteral("ACOPLADO_TARA")), campo(QStringLiteral("ACOPLADO_TIPO"))));
    return std::optional<Pendiente_Leido>(p);
}

// The first pending row of the plate `texto`, read alone on `datos`.
std::optional<Pendiente_Leido> Leer_Pendiente_Solo(CDatos &datos, const QString &texto)
{
    const QString palabra = QStringLiteral("Pendientes");
    datos.AbreRegistro(QStringLiteral("SELECT * FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE ")
                           + Igual_Sin_Caso(QStringLiteral("PATENTE")) + QStringLiteral(" ORDER BY ID"),
                       {Patente_Registro(texto)});
    if (datos.registro.Eof())
        return std::nullopt;
    const Recordset &r = datos.registro;
    return Leer_Pendiente([&r](const QString &nombre) { return r.Fields(nombre); });
}

} // namespace

void frmPeso::Cambia_Patente_2()
{
    Msg_Error = QStringLiteral("Error al actualizar la patente.(2)");
    Rutina_Error = QStringLiteral("Rutina: Cambia_Patente_2");
    Paso_Error = 400;
    patente2SinBase_ = false;
    try {
        const QString texto = DBCombo_Patente_2->currentText();
        CDatos datos;
        datos.AbrirBase(DataCS(QStringLiteral("Pendientes")));
        // The whole row is read before the tab shows any of it, so a row that cannot be read
        // leaves no half of it beside another truck's data.
        const std::optional<std::optional<Pendiente_Leido>> junto = Leer_Con_Unidades(datos.conexion, texto);
        const std::optional<Pendiente_Leido> leido = junto ? *junto : Leer_Pendiente_Solo(datos, texto);
        if (datos.registro.IsOpen())
            datos.CierraRegistro();
        datos.CerrarBase();
        if (!leido) {
            Datos_2(false);
            ImageControl_2->hide();
            Vaciar_Imagen(ImgChasis_2);
            Vaciar_Imagen(ImgAcoplado_2);
            return;
        }
        const Pendiente_Leido &p = *leido;

        Datos_2(true);
        QList<QWidget *> cajas = {DBC_T_Codigo_2,      DBCombo_Transportista_2, Text_CUIT_T_2,     DBC_R_Codigo_2,
                                  DBCombo_Remitente_2, Text_CUIT_R_2,           DBC_D_Codigo_2,    DBCombo_Destinatario_2,
                                  Text_CUIT_D_2,       DBC_P_Codigo_2,          DBCombo_Producto_2};
        for (int n = 1; n <= 9; ++n)
            cajas << Text_Aux_2(n);
        for (int i = 0; i < cajas.size(); ++i)
            Poner_Texto(cajas[i], p.textos[i]);
        Poner_Nota(Text_memo_2, p.textos[20]);
        Mostrar_Primer_Peso(p.peso);
        Ticket_Pendiente = p.ticket;
        Label_ticket_2->setText(QString::number(p.ticket));
        Poner_Texto(DBCombo_Acoplado_2, p.textos[21]);
        Poner_Texto(DBCombo_Chofer_2, p.textos[22]);
        Poner_Texto(DBCombo_DNI_2, p.textos[23]);
        Hora_Pasada1 = p.hora;
        Fecha_Pasada1 = p.fecha;
        Balanza_Pasada1 = p.balanza;
        ControlV_Pendiente = p.controlV;
        ImageControl_2->show();
        ImageControl_2->setPixmap((p.controlV ? ImageOK : ImageMal)->pixmap());
        Pasadas_Malas = p.pasadasMalas;
        Lectura_Mala = p.lecturaMala;
        Chk_PMultiples_2->setChecked(p.pm);
        Chk_Contenedor2->setChecked(p.contenedor);
        ID_Pendiente = p.id;
        if (Pasadas_Malas != 0)
            MsgBox(QStringLiteral("Este camion se reingreso a planta por diferencia de peso"),
                   Msg::OKOnly | Msg::Information, QStringLiteral("Repesada"));
    } catch (const std::exception &) {
        patente2SinBase_ = Ultima_Conexion_Fallida();
        Error_Manager();
        Limpiar_Segunda();
    }
}

void frmPeso::Limpiar_Segunda()
{
    // No truck's data stay on the tab, and nothing can be completed until a plate loads.
    for (QComboBox *box :
         {DBC_T_Codigo_2, DBCombo_Transportista_2, DBC_R_Codigo_2, DBCombo_Remitente_2, DBC_D_Codigo_2,
          DBCombo_Destinatario_2, DBC_P_Codigo_2, DBCombo_Producto_2, DBCombo_Acoplado_2, DBCombo_Chofer_2, DBCombo_DNI_2})
        box->setEditText(QString());
    for (QLineEdit *box : {Text_CUIT_T_2, Text_CUIT_R_2, Text_CUIT_D_2})
        box->clear();
    for (int n = 1; n <= 9; ++n)
        Text_Aux_2(n)->clear();
    Text_memo_2->clear();
    Mostrar_Primer_Peso(std::nullopt);
    Label_NetoAux->clear();
    Ticket_Pendiente = 0;
    Label_ticket_2->setText(QString());
    Titulo_Segunda(QStringLiteral("Segunda Pasada"));
    ImageControl_2->hide();
    Datos_2(false);
    cmdActualizar2->setEnabled(false);
}

void frmPeso::Actualiza_Peso_Max()
{
    Msg_Error = QStringLiteral("Error al actualizar el peso máximo");
    Rutina_Error = QStringLiteral("Rutina: Actualiza_Peso_Max");
    Paso_Error = 800;
    try {
        const QString patente = DBCombo_Patente_2->currentText();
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
            datos.AbreRegistro(
                QStringLiteral("SELECT PESO_MAX FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE TIPO = ?"), {tipo});
            const QVariant valor = datos.registro.Fields(QStringLiteral("PESO_MAX"));
            datos.CierraRegistro();
            datos.CerrarBase();
            return valor.isNull() ? 0 : CDbl(valor);
        };
        const qint32 suma =
            CLng(maximo(QStringLiteral("TChasis"), chasis) + maximo(QStringLiteral("TAcoplados"), tipoAcoplado));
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
// Capture

bool frmPeso::Comprobar_Datos_Segunda()
{
    struct Requisito {
        int paso;
        bool falla;
        const char *mensaje;
    };
    Msg_Error = QStringLiteral("No se pudieron controlar los datos de la segunda pasada.");
    const Requisito requisitos[] = {
        {2001, TBD && !encontrado(DBCombo_Transportista_2), "¡No se ha seleccionado un Transportista de la base de datos!"},
        {2002, CBD && !encontrado(DBCombo_Remitente_2), "¡No se ha seleccionado un Remitente de la base de datos!"},
        {2003, CBD && !encontrado(DBCombo_Destinatario_2), "¡No se ha seleccionado un Destinatario de la base de datos!"},
        {2004, PBD && !encontrado(DBCombo_Producto_2), "¡No se ha seleccionado un Producto de la base de datos!"},
        {20045, CLIENTEP && tagNumero(DBCombo_Remitente_2) != CliDefecto && tagNumero(DBCombo_Destinatario_2) != CliDefecto,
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
                         + tabla + QStringLiteral(" WHERE ") + Igual_Sin_Caso(QStringLiteral("PATENTE"))
                         + QStringLiteral(" ORDER BY ID LIMIT 1)"),
                     {neto, Patente_Registro(patente)});
    conexion.Close();
}

void frmPeso::cmdActualizar2_Click()
{
    const auto alTerminar = qScopeGuard([this] { Aplicar_Aspecto_Pendiente(); });
    const Sin_Reintentos unIntento;
    // A save of this truck that failed may have stored it all the same.
    const qint32 ticketPendiente = qint32(Ticket_Pendiente);
    if (ID_Pendiente != 0 && segundasInciertas_.value(ticketPendiente).nota.id == ID_Pendiente
        && Resolver_Segunda_Incierta(ticketPendiente, true) != Segunda_Resuelta::Sin_Guardar)
        return;
    PlanCarga = 0;
    Dentro_Plan = false;
    Difiere_Plan = false;
    Paso_Error = 200;
    bool guardado = false;
    try {
        if (Sin_Lectura())
            return;
        const int balanza = Shape_led_1->isHidden() ? 2 : 1;
        if (DBCombo_Patente_2->currentText().trimmed().isEmpty())
            return;
        // A plate typed while the database was out of reach is looked up now, telling what
        // fails; a truck it finds is shown before anything of it is stored.
        if (patente2SinBase_ && ID_Pendiente == 0) {
            Cargar_Patente_2();
            return;
        }
        // Without a pending record shown whole there is nothing to complete.
        if (ID_Pendiente == 0)
            return;
        Pausar_Enlaces();

        if (!Comprobar_Datos_Segunda()) {
            Reanudar_Enlaces();
            return;
        }
        Paso_Error = 2005;
        Lbl_Ing_Egr_2->setText(QString());
        const bool partes = encontrado(DBCombo_Remitente_2) && encontrado(DBC_R_Codigo_2)
                            && encontrado(DBCombo_Destinatario_2) && encontrado(DBC_D_Codigo_2);
        Lbl_Ing_Egr_2->setText(
            Direccion_Pesada(partes, tagNumero(DBCombo_Remitente_2), tagNumero(DBCombo_Destinatario_2), CliDefecto));

        Paso_Error = 201;
        Msg_Error = QStringLiteral("No se pudo aceptar el peso.");
        PesoCapturado = PesoActivo;
        if (Peso_Imposible(PesoCapturado, false)) {
            Reanudar_Enlaces();
            return;
        }
        if (MsgBox(QStringLiteral("Acepta Peso: ") + Texto_Peso(PesoCapturado) + QStringLiteral(" kg.\rCon Peso Neto de ")
                       + Texto_Peso(Pesos_Segunda(PesoCapturado, Primer_Peso()).neto) + QStringLiteral(" kg."),
                   Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Peso"))
            != Msg::Yes) {
            Reanudar_Enlaces();
            return;
        }

        Paso_Error = 202;
        Msg_Error = QStringLiteral("No se pudo setear las solapas de 1º y 2º pasada.");
        Ocultar_Pestania(0);
        Bloquear_Panel(picSegunda[0]);
        cmdActualizar2->setEnabled(false);
        cmdActualizar1->setEnabled(false);

        if (Chk_PMultiples_2->isChecked()) {
            Msg_Error = QStringLiteral("No se pudo hacer la pesada multiple de la 2º pasada.");
            if (CSng(Ajuste(QStringLiteral("PMultiples"), QStringLiteral("0"))) == 1) {
                TotalMultiple = Peso_Redondeado(TotalMultiple + PesoCapturado);
                if (Acumular_Multiple(Chk_PMultiples_2))
                    return;
            }
        }

        const Pesos_Pasada pesos = Pesos_Segunda(PesoCapturado, Primer_Peso());
        if (Pesos_Exceden_Ticket(pesos)) {
            Abandonar_Pasada(true);
            return;
        }
        if (CInt(Ajuste(QStringLiteral("EncuestarPT"), 1, SECCION_CONTROL)) == 1) {
            Msg_Error = QStringLiteral("No se pudo hacer el control del peso teórico.");
            if (!Control_Plan_Carga(pesos.neto, true))
                return;
        }

        Peso_Bruto = pesos.bruto;
        Peso_Tara = pesos.tara;
        Peso_Neto = pesos.neto;
        if (BzaFiscal == 1)
            Text_Aux9_2->setText(
                Texto_Peso(Chk_Contenedor2->isChecked() ? Peso_Tecleado(Text_Aux8_2->text()) + Peso_Neto : Peso_Neto));

        Paso_Error = 203;
        Msg_Error = QStringLiteral("No se pudo guardar el reporte.");
        QString ticket;
        saveReporte(Peso_Bruto, Peso_Tara, Peso_Neto, ticket, balanza);
        guardado = true;
        Terminar_Segunda(ticket, balanza);
    } catch (const std::exception &e) {
        Agregar_Causa(e);
        if (guardado)
            Aviso_Error();
        else if (!Resolver_Ticket_Duplicado())
            Restaurar_Segunda();
    }
}

void frmPeso::Terminar_Segunda(const QString &ticket, int balanza)
{
    Chk_PMultiples_2->setEnabled(true);
    // The weighing is stored: from here a failure is a warning and the pass goes on to its
    // ticket and a clear tab.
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
}

std::optional<Segunda_Hallada> frmPeso::Buscar_Captura_Guardada(qint32 ticket, const QList<QDateTime> &momentos)
{
    const QString texto = QString::number(ticket);
    Paso_Error = 209;
    Msg_Error = QStringLiteral("No se pudo verificar si el reporte del Ticket ") + texto + QStringLiteral(" quedó guardado.");
    Rutina_Error = QStringLiteral("Rutina: Verificando el reporte - Ticket : ") + texto;
    try {
        // Which capture the stored row is, by the moment it holds; another workstation's pass
        // of the same truck is none of them.
        return Captura_Guardada(momentos, Momento_Reporte(ticket));
    } catch (const std::exception &e) {
        Agregar_Causa(e);
        Error_Manager();
        return std::nullopt;
    }
}

namespace {

void Avisar_Guardado_Sin_Confirmar(const QString &ticket)
{
    MsgBox(QStringLiteral("El reporte del Ticket ") + ticket
               + QStringLiteral(" quedó guardado, aunque no se pudo confirmar al guardarlo.\rSe completa la pesada."),
           Msg::OKOnly | Msg::Information, QStringLiteral("Segunda Pasada"));
}

} // namespace

frmPeso::Segunda_Resuelta frmPeso::Resolver_Segunda_Incierta(qint32 ticket, bool enPestania)
{
    const Segunda_Incierta incierta = segundasInciertas_.value(ticket);
    QList<QDateTime> momentos;
    for (const Nota_Segunda::Captura &c : incierta.nota.capturas)
        momentos.append(c.momento);
    const std::optional<Segunda_Hallada> hallada = Buscar_Captura_Guardada(ticket, momentos);
    if (!hallada)
        return Segunda_Resuelta::Desconocida;
    // None stored yet: the pass may be made again, while a server that has not yet taken an
    // earlier commit may still take it, which the next action finds.
    if (hallada->estado == Segunda_Hallada::Sin_Reporte)
        return Segunda_Resuelta::Sin_Guardar;
    segundasInciertas_.remove(ticket);
    // The ticket's one row is another pass's: none of these can be stored any more.
    if (hallada->estado == Segunda_Hallada::Ajena) {
        Borrar_Nota_Segunda(ticket);
        return Segunda_Resuelta::Sin_Guardar;
    }
    const Nota_Segunda::Captura guardada = incierta.nota.capturas.at(hallada->captura);
    const auto propia = std::find_if(incierta.capturas.cbegin(), incierta.capturas.cend(),
                                     [&guardada](const Captura_Segunda &c) { return c.pesada.momento == guardada.momento; });
    const QString texto = QString::number(ticket);
    Avisar_Guardado_Sin_Confirmar(texto);
    if (enPestania) {
        Pausar_Enlaces();
        Ocultar_Pestania(0);
        Bloquear_Panel(picSegunda[0]);
        cmdActualizar2->setEnabled(false);
        cmdActualizar1->setEnabled(false);
    }
    if (DataCS(QStringLiteral("Pendientes")) != DataCS(QStringLiteral("Reporte")))
        Tras_Guardar([&] {
            Eliminar_Pendiente_Aparte(Pendiente_Cargado{incierta.nota.id, ticket}, Msg_Error, Rutina_Error);
        });
    if (propia != incierta.capturas.cend()) {
        // Weighed by this window: it ends as the save would have ended it.
        Captura = propia->pesada;
        PesoCapturado = propia->pesoCapturado;
        Peso_Bruto = Captura.pesos.bruto;
        Peso_Tara = Captura.pesos.tara;
        Peso_Neto = Captura.pesos.neto;
        Tras_Reporte_Segunda();
        Terminar_Segunda(texto, propia->balanza);
    } else {
        // Weighed by a program before this window: the ticket is the stored row's, as a reprint
        // makes it.
        Tras_Guardar([&] {
            Paso_Error = 2051;
            Msg_Error = QStringLiteral("No se pudo cargar los valores para la impresión en 2º pasada.");
            Valores_Ticket = Valores_Reporte_Guardado(ticket, Clock::now());
            DatosEtiqueta = Datos_De_Ticket(Valores_Ticket);
            Msg_Error = QStringLiteral("No se pudo imprimir en segunda pasada.");
            Imprime(2, incierta.nota.copias, guardada.balanza);
        });
        if (enPestania) {
            Chk_PMultiples_2->setEnabled(true);
            Tras_Guardar([this] { Reinicio_Segunda(); });
        }
    }
    // Only once its ticket is out: a program ended before then tells it again.
    Borrar_Nota_Segunda(ticket);
    return Segunda_Resuelta::Terminada;
}

bool frmPeso::Resolver_Ticket_Duplicado()
{
    const qint32 ticket = qint32(Ticket_Pendiente);
    if (!segundasInciertas_.contains(ticket) || Msg_Error != Mensaje_Ticket_Duplicado(QString::number(ticket)))
        return false;
    // The refusal is what is shown when the stored row is none of the truck's captures.
    const QString mensaje = Msg_Error;
    const QString rutina = Rutina_Error;
    const auto paso = Paso_Error;
    switch (Resolver_Segunda_Incierta(ticket, true)) {
    case Segunda_Resuelta::Terminada:
        return true;
    case Segunda_Resuelta::Desconocida:
        // Told already: the truck stays for the next try.
        Abandonar_Pasada(true);
        return true;
    case Segunda_Resuelta::Sin_Guardar:
        break;
    }
    Msg_Error = mensaje;
    Rutina_Error = rutina;
    Paso_Error = paso;
    return false;
}

void frmPeso::Anotar_Segunda_Incierta(qint32 ticket)
{
    const auto incierta = segundasInciertas_.constFind(ticket);
    if (incierta == segundasInciertas_.cend()) {
        Borrar_Nota_Segunda(ticket);
        return;
    }
    std::error_code fallo;
    if (Escribir_Nota_Segunda(incierta->nota, &fallo))
        return;
    // The pass is stored without it: only a program ended while the save commits misses it.
    const DatosLog aviso{QStringLiteral("No se pudo anotar la segunda pasada del Ticket %1: %2")
                             .arg(ticket)
                             .arg(QString::fromLocal8Bit(fallo.message())),
                         Rutina_Error, Paso_Error};
    aviso.Anotar_Error();
}

void frmPeso::Resolver_Notas_Segunda()
{
    for (const Nota_Segunda &nota : Leer_Notas_Segunda())
        segundasInciertas_.insert(nota.ticket, Segunda_Incierta{nota, {}});
    // A database that cannot be reached is told once: the notes not looked at wait for the next
    // action on their trucks.
    for (const qint32 ticket : segundasInciertas_.keys())
        if (Resolver_Segunda_Incierta(ticket, false) == Segunda_Resuelta::Desconocida)
            return;
}

void frmPeso::Restaurar_Segunda()
{
    Error_Manager();
    Abandonar_Pasada(true);
}

void frmPeso::Reinicio_Segunda()
{
    Paso_Error = 206;
    Datos_2(false);
    DBCombo_Patente_2->setEditText(QString());
    Paso_Error = 207;
    Msg_Error = QStringLiteral("No se pudo actualizar la ventana para un nueva pesada.");
    Reanudar_Enlaces();
    Mostrar_Pestania(0);
    Desbloquear_Panel(picSegunda[0]);
    TotalMultiple = 0;
    Paso_Error = 208;
    Timer1->restart();
    Timer2->restart();
    Titulo_Segunda(QStringLiteral("Segunda Pasada"));
    Llena_Listas_Pasada(Msg_Error, Msg_Error);
    Salida_Vehiculo(1);
}

// ---------------------------------------------------------------------------------------------
// Records

void frmPeso::saveReporte(double &bruto, double &Tara, double &neto, QString &indice, int balanza)
{
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    const QString ticket = QString::number(Ticket_Pendiente);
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
    CtrlPesoMax = !(bruto > PesoMax2);
    d.ctrlPesoMax = CtrlPesoMax;
    Rutina_Error = QStringLiteral("Rutina: SaveReporte - Ticket : ") + ticket
                   + QStringLiteral("\r\nComienzo a dar el alta del reporte.\r\n") + Traza_Datos_Segunda(d)
                   + QStringLiteral("\r\nVerifico la existencia del ticket.");
    // The pending row's ticket, checked for its range after the trace names it.
    Captura.ticket = d.ticket = CLng(Ticket_Pendiente);
    const Pendiente_Cargado pendiente{ID_Pendiente, d.ticket};
    // Until the row is known to be stored, this capture may be the one that is, and so may the
    // ticket's earlier ones.
    Segunda_Incierta &incierta = segundasInciertas_[d.ticket];
    if (incierta.nota.id != pendiente.id)
        incierta = Segunda_Incierta{Nota_Segunda{pendiente.id, d.ticket, {}, 0, {}}, {}};
    incierta.nota.patente = t.Patente;
    incierta.nota.copias = HScroll_copias_2->value();
    incierta.nota.capturas.append({Captura.momento, balanza});
    incierta.capturas.append({Captura, PesoCapturado, balanza});
    // Left in the program folder before the save is sent: a program killed while it commits
    // finds out at its next weighing window whether the report was stored.
    Anotar_Segunda_Incierta(d.ticket);
    // On PostgreSQL the row, the pending row's removal and the lists after them go in one
    // exchange; what it refused is stored again the careful way, which tells why it fails.
    const std::optional<Reporte_Junto> junto =
        Guardar_Reporte_Junto(d, pendiente, Msg_Error, Rutina_Error, Consulta_Listas_Juntas());
    const bool completo = junto || Guardar_Reporte(d, &pendiente, Msg_Error, Rutina_Error);
    segundasInciertas_.remove(d.ticket);
    Anotar_Segunda_Incierta(d.ticket);
    if (junto)
        listasLeidas_ = junto->listas;
    indice = ticket;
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

    Tras_Reporte_Segunda();
}

void frmPeso::Tras_Reporte_Segunda()
{
    const Datos_Pendiente &t = Captura.tab;
    // The report row is stored and its pending row gone: what follows only adds to it, and a
    // failure is shown without undoing the weighing.
    try {
        Msg_Error = QStringLiteral("No se pude hacer la pesada intermadia.");
        Rutina_Error = QStringLiteral("Rutina: SaveReporte (Guardando pesada intermadia)");
        if (Chk_Repesada_2->isChecked() && CSng(Ajuste(QStringLiteral("Repesada"), QStringLiteral("0"))) != 0
            && MsgBox(QStringLiteral("¿Desea mantener los datos en Pendientes?"),
                      Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, QStringLiteral("Pesada Intermedia"))
                   == Msg::Yes) {
            Msg_Error = QStringLiteral("No se pude guardar la pesada intermadia.");
            // The truck stays pending: the lists read with the report row miss it.
            listasLeidas_.reset();
            savePendiente_2(PesoCapturado);
        }
    } catch (const std::exception &) {
        Aviso_Error();
    }
    Chk_Repesada_2->setChecked(false);
    const qint32 transporte = qint32(tagNumero(DBCombo_Transportista_2));
    if (transporte != 0) {
        Msg_Error = QStringLiteral("No se pudo dar de alta la nueva combianacin del vehiculo.");
        Rutina_Error = QStringLiteral("Rutina: SaveReporte (Guardando nuevo vehiculo)");
        // A new combination may bring a plate the lists read with the report row miss.
        listasLeidas_.reset();
        // The weighing is stored: a registration that fails is reported and the pass goes on
        // to its ticket.
        try {
            Vehiculos(transporte, Cortar_Texto(t.Patente, 8), Cortar_Texto(t.Acoplado, 8), qint32(Numero_Registro(Cortar_Texto(t.DNI, 9))), t.Chofer);
        } catch (const std::exception &) {
            Error_Manager();
        }
    }
}

void frmPeso::savePendiente_2(double &peso)
{
    NroTicket = Tomar_Ticket_Libre();
    BalanzaActual = Shape_led_1->isHidden() ? BalCam2 : BalCam1;
    // The truck stays pending with the tab of the weighing just captured, under a new ticket.
    Guardar_Pendiente(Campos_Pendiente(Captura.tab, peso, NroTicket, BalanzaActual, Usuario_Actual, Clock::now()), false);
}
