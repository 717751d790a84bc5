/*
 * Builds the browser of pending weighings on top of NavegadorRegistros, adding the gross weight,
 * the first-pass scale and the INFO box to the shared field list. The constructor places the extra
 * captions and buttons and creates the serial port the ticket reprint uses. Double-clicks on value
 * labels are routed by index to a plate search, a five-hour listing or an entry for the sixth
 * auxiliary value. The first-pass time turns light cyan while the mouse is over it, and a move
 * over the bare window surface restores it. The free helpers compute the five-hour limit, read a
 * leading number and match a wildcard pattern for these methods.
 */
#include "records/frmPENDFILE.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Disenio.h"
#include "foundation/Filtros.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "tickets/ModeloTicket.h"
#include "foundation/Ventanas.h"
#include "foundation/frmBusqueda.h"
#include "foundation/frmDataGrid.h"
#include "link/PuertoSerie.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/ListaReporte.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

using namespace Disenio::Truncado;

namespace {

constexpr int kAncho = 8700;
constexpr int kAlto = 6780;
constexpr int kFila10 = Fila_Inferior;
constexpr int kFila11 = 4040;
constexpr int kFila12 = 4440;
constexpr int kFilaBotones = 5520;
const QColor kCeleste(192, 255, 255);
const QPoint kSinTitulo(-1, -1);

// Appends three entries to the common list. Index 17 is the gross weight, right-aligned. Index 2
// is the first-pass scale in the middle column. Index 34 is the INFO text, which spans the window
// less a 120-twip margin on each side and has no caption.
QList<Dato_Lista> Datos_Lista_Pendiente()
{
    QList<Dato_Lista> datos = Datos_Comunes();
    datos += {
        {17,
         "PESO",
         "Bruto:",
         0,
         QRect(Columna_Nombre, kFila10, 1500, Alto_Fila),
         {120, kFila10},
         Qt::AlignRight | Qt::AlignVCenter},
        {2, "BALPAS1", "Bal. 1º pasada:", 0, QRect(Columna_Valor_Mitad, kFila11, 1500, Alto_Fila), {Columna_Mitad, kFila11}},
        {34, "INFO", nullptr, 0, QRect(120, kFila12, kAncho - 240, 900), kSinTitulo, Qt::AlignLeft | Qt::AlignTop},
    };
    return datos;
}

} // namespace

// The limit is five hours before `ahora`, given as a day and a minute counted from that day's
// midnight. At 14:30, h >= 5, so the day is today and the minute is 60*9+30 = 570 (09:30). At
// 03:10, the day is yesterday and the minute is 60*(3-5+24)+10 = 1330 (22:10).
LimiteCincoHoras Limite_Cinco_Horas(const QDateTime &ahora)
{
    const int h = ahora.time().hour();
    const int m = ahora.time().minute();
    if (h >= 5)
        return {ahora.date(), 60 * (h - 5) + m};
    return {ahora.date().addDays(-1), 60 * (h - 5 + 24) + m};
}

// Blanks are removed everywhere before matching, so " 1 2.5kg" reads as 12.5. A 'd' or 'D'
// exponent becomes 'e' before conversion, so "1.5d2" gives 150. Text that starts with no digit,
// such as "kg5", gives 0.
double Numero_Inicial(const QString &texto)
{
    QString t;
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    static const QRegularExpression numero(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][-+]?\\d+)?"));
    const QRegularExpressionMatch m = numero.match(t);
    if (!m.hasMatch())
        return 0;
    QString leido = m.captured(0);
    leido.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return leido.toDouble();
}

// Each piece between asterisks is escaped so it matches literally, and the pieces are joined by
// ".*". The expression is unanchored, so a match anywhere counts: "ab*12" matches "XAB-012Y".
bool Contiene_Patron(const QString &valor, const QString &patron)
{
    QStringList partes;
    for (const QString &parte : patron.split(QLatin1Char('*')))
        partes << QRegularExpression::escape(parte);
    const QRegularExpression expresion(partes.join(QStringLiteral(".*")),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    return expresion.match(valor).hasMatch();
}

frmPENDFILE::frmPENDFILE(QWidget *parent)
    : NavegadorRegistros({QStringLiteral("Pendientes"), QStringLiteral("Pendientes"), QStringLiteral("Pendiente: "),
                          QStringLiteral("pendiente")},
                         Datos_Lista_Pendiente(), QSize(kAncho, kAlto), parent)
{
    setObjectName(QStringLiteral("frmPENDFILE"));
    // Needed so mouseMoveEvent arrives with no button held; it is what clears the first-pass
    // time's highlight.
    setMouseTracking(true);
    Crear_Controles();
    // Must follow Crear_Controles, because it connects cmd_Imprimir and Cmd_Exportar, which that
    // method creates.
    Crear_Controles_Listas();
}

void frmPENDFILE::Crear_Controles()
{
    Lbl_Dato.value(15)->setToolTip(QStringLiteral("Doble clic para ver torvanes con mas de 5 horas de permanencia"));
    Label_2.insert(0, Texto_Fijo(this, QStringLiteral("Label_2_0"), QStringLiteral("kg"), {Columna_Nombre + 1560, kFila10}));
    Label_2.insert(4, Texto_Fijo(this, QStringLiteral("Label_2_4"), QStringLiteral("Sentido:"), {120, kFila11}));
    Label12->move(px(Columna_Nombre), px(kFila11) + 2);
    lblCV2 = Texto_Fijo(this, QStringLiteral("lblCV2"), QStringLiteral("Ctrl. Vehicular:"), {Columna_Mitad, kFila10});
    lblCV->move(px(Columna_Valor_Mitad), px(kFila10) + 2);
    // The longest weight shows whole: its "kg" and the check that follow move right as far.
    Correr_Fila({Lbl_Campo.value(17), Lbl_Dato.value(17), Label_2.value(0), lblCV2, lblCV}, px(60));
    // The window grows to the check label's right edge plus a 120-twip margin.
    Ensanchar_A(lblCV->geometry().right() + 1 + px(120));

    constexpr int alto = 375;
    Cmd_Ticket = Boton(this, "Cmd_Ticket", QStringLiteral("Ticket"), QStringLiteral("Imprimir Ticket"), {});
    cmd_Imprimir = Boton(this, "cmd_Imprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir Pendientes"), {});
    cmdGrid->setToolTip(QStringLiteral("Tabla de Pendientes"));
    Cmd_Exportar = Boton(this, "Cmd_Exportar", QStringLiteral("E&xportar"), QString(), {});
    Ubicar_Fila_Botones({Cmd_Ticket, cmd_Imprimir, cmdGrid, Cmd_Exportar}, 1020, kAncho - 120, kFilaBotones, alto, 60);
    cmdDelete->setToolTip(QStringLiteral("Eliminar Pendiente"));
    Ubicar_Boton(cmdDelete, {7440, kFila11 - 45, 1140, alto});
    for (QWidget *derecha : {Cmd_Ticket, cmd_Imprimir, cmdGrid, Cmd_Exportar, cmdDelete})
        Anclar_Derecha(derecha);
    // Stays hidden until Cargar checks the user level.
    cmdDelete->hide();
    connect(Cmd_Ticket, &QPushButton::clicked, this, &frmPENDFILE::Cmd_Ticket_Click);

    // The port ImpEltron prints on when the ModoIDAP setting is not 0.
    Comm3 = new PuertoSerie(QStringLiteral("Comm3"), this);
}

void frmPENDFILE::Cargar()
{
    // Only the "Instalador" and "Superior" levels see the delete button.
    cmdDelete->setVisible(Nivel_Usuario == QLatin1String("Instalador") || Nivel_Usuario == QLatin1String("Superior"));
}

void frmPENDFILE::Ubicar()
{
    Centrar_Ventana(this);
}

void frmPENDFILE::Lbl_Dato_DblClick(int index)
{
    switch (index) {
    case 10:
        Busqueda_Patente();
        break;
    case 15:
        Cinco_Horas();
        break;
    case 28:
        Ingreso_Aux6();
        break;
    default:
        break;
    }
}

void frmPENDFILE::Busqueda_Patente()
{
    const Criterio criterio = Arma_Busqueda(QStringLiteral("PATENTE"), Criterio::Texto);
    // An empty criterion leaves the cursor where it was.
    if (criterio.vacio())
        return;
    Recordset &filas = Data1->Registros();
    try {
        if (filas.RecordCount() > 0) {
            filas.MoveLast();
            filas.MoveFirst();
            // Scans from the first row and stops on the first plate that contains the pattern;
            // with no match it ends at Eof.
            while (!filas.Eof() && !Contiene_Patron(filas.Fields(QStringLiteral("PATENTE")).toString(), criterio.texto))
                filas.MoveNext();
        }
    } catch (const std::exception &) {
    }
    // Runs even after a swallowed failure, so the window shows the row where the cursor stopped.
    Data1->Movido();
}

void frmPENDFILE::Cinco_Horas()
{
    const LimiteCincoHoras limite = Limite_Cinco_Horas(Clock::now());
    try {
        // Rows whose first-pass date is before the limit day, or on that day with VALOR3 below the
        // limit minute, ordered by date and hour.
        Leer(QStringLiteral("(FECHA_1 < ?) OR (FECHA_1 = ? AND VALOR3 < ?)"), {limite.dia, limite.dia, limite.minuto},
             QStringLiteral("FECHA_1, HORA_1"));
    } catch (const std::exception &) {
        // On failure the labels are redrawn from whatever Data1 holds.
        Data1_MoveComplete();
    }
}

void frmPENDFILE::Ingreso_Aux6()
{
    const QString titulo = Lbl_Campo.value(28)->text();
    const QString texto = InputBox(QStringLiteral("Ingrese ") + titulo, titulo);
    // A blank entry or no shown record writes nothing.
    if (texto.trimmed().isEmpty() || !Data1->Hay_Registro())
        return;
    const double numero = Numero_Inicial(texto);
    Recordset &fila = Data1->Registros();
    try {
        // Runs inside the try, so if Renovar fails the same cancel-and-warn path is taken. The
        // number is stored as text in AUX6 and as a number in VALOR1.
        Renovar();
        fila.SetField(QStringLiteral("AUX6"), Texto_Dato(numero));
        fila.SetField(QStringLiteral("VALOR1"), numero);
        fila.Update();
    } catch (const std::exception &) {
        // A failure to cancel is itself ignored, so the warning still appears.
        try {
            fila.CancelUpdate();
        } catch (const std::exception &) {
        }
        Avisar_Fallo(QStringLiteral("Ingreso_Aux6"), this, QStringLiteral("No se pudo guardar el valor en el pendiente."),
                     Msg::Critical, QStringLiteral("Error"));
    }
    Data1->Movido();
}

void frmPENDFILE::Lbl_Dato_MouseMove(int index)
{
    // Only the first-pass time (index 15), the label whose double-click lists the five-hour
    // trucks, lights up.
    if (index == 15)
        Lbl_Dato.value(15)->setBackColor(kCeleste);
}

void frmPENDFILE::Form_MouseMove()
{
    Lbl_Dato.value(15)->setBackColor(palette().color(QPalette::Window));
}

void frmPENDFILE::mouseMoveEvent(QMouseEvent *event)
{
    // Only moves over the window's own surface restore the colour, never moves over a child
    // control.
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
    QDialog::mouseMoveEvent(event);
}
