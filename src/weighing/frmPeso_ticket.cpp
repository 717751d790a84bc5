// The weighing window's ticket: the values of the ticket of a pass and its printing.

#include "weighing/frmPeso.h"

#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "tickets/ImprimeTicket.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

namespace {

// The last `n` characters of `n` blanks followed by `text`: right-aligned, cut on the left.
QString derecha(const QString &text, int n = 8)
{
    return (QString(n, QLatin1Char(' ')) + text).right(n);
}

// A date text, " - " and a time text.
QString fechaYHora(const QDate &date, const QTime &time)
{
    return Texto_Fecha(date) + QStringLiteral(" - ") + Texto_Hora(time);
}

// A slot as the label printer takes it: dates and times in the system's forms.
QString textoSlot(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return Texto_Fecha(value.toDate());
    if (value.typeId() == QMetaType::QTime)
        return Texto_Hora(value.toTime());
    return value.toString();
}

// Runs one step of a ticket build; a step that fails keeps what the last build left.
void paso(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace

void frmPeso::CargarValores1(float &bruto, float &Tara, float &neto)
{
    Cargar_Valores(false, bruto, Tara, neto);
}

void frmPeso::CargarValores2(float &bruto, float &Tara, float &neto)
{
    Cargar_Valores(true, bruto, Tara, neto);
}

void frmPeso::Cargar_Valores(bool segunda, float bruto, float tara, float neto)
{
    std::array<QVariant, 46> &v = Valores_Ticket;
    auto combo = [segunda](const QComboBox *primera, const QComboBox *otra, int n) {
        return (segunda ? otra : primera)->currentText().left(n);
    };
    auto linea = [segunda](const QLineEdit *primera, const QLineEdit *otra, int n) {
        return (segunda ? otra : primera)->text().left(n);
    };
    auto aux = [&](int n) { return linea(Text_Aux(n), Text_Aux_2(n), 30); };

    paso([&] {
        v[1] = QString();
        v[2] = QString();
    });
    paso([&] { v[3] = derecha(segunda ? Label_ticket_2->text() : QString::number(NroTicket)); });
    paso([&] {
        v[4] = combo(DBCombo_Remitente, DBCombo_Remitente_2, 25);
        v[5] = linea(Text_CUIT_R, Text_CUIT_R_2, 15);
        v[6] = combo(DBCombo_Destinatario, DBCombo_Destinatario_2, 25);
        v[7] = linea(Text_CUIT_D, Text_CUIT_D_2, 15);
        v[8] = combo(DBCombo_Transportista, DBCombo_Transportista_2, 25);
        v[9] = linea(Text_CUIT_T, Text_CUIT_T_2, 15);
        v[10] = combo(DBCombo_Patente, DBCombo_Patente_2, 8);
        v[11] = combo(DBCombo_Producto, DBCombo_Producto_2, 25);
        for (int n = 1; n <= 3; ++n)
            v[size_t(11 + n)] = aux(n);
    });
    paso([&] {
        const QDateTime ahora = Clock::now();
        bool cero = false;
        try {
            cero = CDbl(Leer_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("0"))) == 0;
        } catch (const std::exception &) {
            // A text that is no number counts as not 0.
        }
        if (cero) {
            v[15] = ahora.time();
            v[16] = ahora.date();
        } else {
            v[15] = fechaYHora(ahora.date(), ahora.time());
            if (segunda)
                v[16] = fechaYHora(Fecha_Pasada1.date(), Hora_Pasada1.time());
            else if (BzaFiscal == 2)
                v[16] = fechaYHora(Fecha_Multiple.date(), Hora_Multiple.time());
            else
                v[16] = fechaYHora(ahora.date(), ahora.time());
        }
    });
    paso([&] {
        v[17] = derecha(Texto_Numero(bruto)) + QStringLiteral(" kg");
        v[18] = derecha(Texto_Numero(tara)) + QStringLiteral(" kg");
        v[19] = derecha(Texto_Numero(neto)) + QStringLiteral(" kg");
        v[20] = QString();
    });
    paso([&] {
        for (int n = 4; n <= 6; ++n)
            v[size_t(22 + n)] = aux(n);
        v[29] = combo(DBCombo_Chofer, DBCombo_Chofer_2, 25);
        v[30] = combo(DBCombo_DNI, DBCombo_DNI_2, 25);
        v[31] = combo(DBCombo_Acoplado, DBCombo_Acoplado_2, 8);
        v[33] = Usuario_Actual.left(25);
        // The remarks keep their line breaks as the label printer splits them: CR LF.
        v[34] = (segunda ? Text_memo_2 : Text_memo)->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).left(255);
        for (int n = 7; n <= 9; ++n)
            v[size_t(31 + n)] = aux(n);
    });
    paso([&] {
        // The driver lookup keeps "type-nationality" in the tag of the document box.
        QString info = Tag(segunda ? DBCombo_DNI_2 : DBCombo_DNI);
        const std::array<QString, 3> partes = Dato_Compuesto(info, QString(), QStringLiteral("D"));
        (segunda ? Text_Aux12_2 : Text_Aux12)->setText(partes[1]);
        (segunda ? Text_Aux11_2 : Text_Aux11)->setText(partes[2]);
    });
    paso([&] {
        const QDateTime ahora = Clock::now();
        (segunda ? Text_Aux10_2 : Text_Aux10)->setText(fechaYHora(ahora.date(), ahora.time()));
    });
    paso([&] {
        for (int n = 10; n <= 12; ++n)
            v[size_t(31 + n)] = aux(n);
    });
    paso([&] {
        Datos_Etiqueta &e = DatosEtiqueta;
        auto sinKg = [](const QVariant &slot) { return slot.toString().remove(QStringLiteral(" kg")); };
        e.Ticket = textoSlot(v[3]);
        e.Bruto = sinKg(v[17]);
        e.Tara = sinKg(v[18]);
        e.Neto = sinKg(v[19]);
        e.Fecha = textoSlot(v[16]);
        e.Hora = textoSlot(v[15]);
        constexpr int columna1[9] = {4, 6, 8, 11, 10, 29, 12, 14, 27};
        constexpr int columna2[9] = {5, 7, 9, 32, 31, 30, 13, 26, 28};
        for (int i = 0; i < 9; ++i) {
            e.Codigo[size_t(i)] = QStringLiteral("0");
            e.Columna1[size_t(i)] = textoSlot(v[size_t(columna1[i])]);
            e.Columna2[size_t(i)] = textoSlot(v[size_t(columna2[i])]);
        }
    });
    paso([&] {
        Datos_Etiqueta &e = DatosEtiqueta;
        const QString memo = textoSlot(v[34]);
        e.LineaMemo.fill(QString());
        size_t linea = 0;
        for (qsizetype i = 0; i < memo.size(); ++i) {
            if (memo.at(i) == QLatin1Char('\r')) {
                ++linea;
                ++i;  // the line feed of the line break
            } else if (linea <= 8) {
                e.LineaMemo[linea] += memo.at(i);
            }
        }
        e.Memo = memo;
        e.Operador = textoSlot(v[33]);
    });
}

void frmPeso::Imprime(int pasada, int copias, int nbalanza)
{
    if (copias == 0)
        return;
    try {
        if (CDbl(Leer_Config(QStringLiteral("Global"), QStringLiteral("Imprimir"), 1)) == 1
            && MsgBox(QStringLiteral("¿Desea imprimir Ticket? "), Msg::YesNo | Msg::Information | Msg::DefaultButton2,
                      QStringLiteral("Atencion"))
                   != Msg::Yes)
            return;
        if (CDbl(Leer_Config(QStringLiteral("Global"), QStringLiteral("ModoIDAP"), 0)) == 0)
            Imprime_Ticket(pasada, copias, Valores_Ticket, nbalanza);
    } catch (const std::exception &) {
        // Printing never fails towards the pass: the weighing is stored whatever the printer does.
    }
}
