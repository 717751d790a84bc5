// The control station's lookups: each party, product and driver field completes its other half
// from the master tables as its text changes, with the colours that show a match and the
// direction mark that follows from the plant's own client.

#include "control/frmControl.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Recolours only the edit box inside the field, so the field must be editable; the colour stays
// until the field's next lookup sets it again.
void colorTexto(QComboBox *field, const QColor &color)
{
    QPalette p = field->lineEdit()->palette();
    p.setColor(QPalette::Text, color);
    field->lineEdit()->setPalette(p);
}

// The application palette's text colour, which each lookup puts back before it searches, so a blue
// or red never outlives the text that earned it.
QColor textoVentana()
{
    return QApplication::palette().color(QPalette::Text);
}

// A code or document number as the tables hold it; nothing for a text that is no whole number.
std::optional<qint64> numero(const QString &text)
{
    // Surrounding spaces are ignored, so " 12 " gives 12, while "12a", an empty text or a number
    // too large for 64 bits gives nothing and the caller skips its lookup.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

// One party's fields, held as member pointers into frmControl so that one routine serves transport
// company, sender and recipient alike; palabra names the master table, and mensaje, rutina and
// paso are the error context of a name lookup.
struct frmControl::Parte {
    QComboBox *frmControl::*nombre;
    QComboBox *frmControl::*codigo;
    QLineEdit *frmControl::*cuit;
    const char *palabra;
    // Sender and recipient only.
    const char *marca = nullptr;
    // The opposite party, which a match of this party's name fills with the plant's own client
    // when it is still empty.
    QComboBox *frmControl::*otro = nullptr;
    const char *mensaje = nullptr;
    const char *rutina = nullptr;
    int paso = 0;
};

// Index 0 is the transport company, 1 the sender, 2 the recipient. The index is not checked. The
// table is built once, on first use. A sender that is the plant marks "E" and a recipient that is
// the plant marks "I".
const frmControl::Parte &frmControl::parte(int n) const
{
    static const Parte partes[] = {
        {&frmControl::DBCombo_Transportista, &frmControl::DBC_T_Codigo, &frmControl::Text_CUIT_T, "Transportes",
         nullptr, nullptr, "No se pudo actualizar los datos del transportista.",
         "Rutina: Cambia_Nombre_Transportista1", 301},
        {&frmControl::DBCombo_Remitente, &frmControl::DBC_R_Codigo, &frmControl::Text_CUIT_R, "Clientes", "E",
         &frmControl::DBCombo_Destinatario, "No se pudo actualizar los datos del remitente.(1)",
         "Rutina: Cambia_Nombre_Remitente1", 302},
        {&frmControl::DBCombo_Destinatario, &frmControl::DBC_D_Codigo, &frmControl::Text_CUIT_D, "Clientes", "I",
         &frmControl::DBCombo_Remitente, "No se pudo actualizar los datos del destinatario.(1)",
         "Rutina: Cambia_Nombre_Destinatario1", 303},
    };
    return partes[n];
}

// Opens the base for the word, replaces %1 with its table, binds the values in order and copies
// the first `columns` fields of the first row. Nothing comes back when no row matches. Each lookup
// opens and closes its own connection.
std::optional<QVariantList> frmControl::primeraFila(const QString &word, const QString &sql,
                                                    const QVariantList &values, int columns)
{
    CDatos datos;
    datos.AbrirBase(DataCS(word));
    datos.AbreRegistro(sql.arg(Tabla_SQL(word)), values);
    std::optional<QVariantList> fila;
    if (!datos.registro.Eof()) {
        QVariantList v;
        for (int i = 0; i < columns; ++i)
            v << datos.registro.Fields(i);
        fila = v;
    }
    datos.CierraRegistro();
    datos.CerrarBase();
    return fila;
}

// ---------------------------------------------------------------------------------------------
// Parties

void frmControl::Cambia_Codigo_Parte(const Parte &p)
{
    QComboBox *codigo = this->*p.codigo;
    // Colour and tax number are reset first. A code that is empty, not a number or not found
    // therefore leaves the code in window colour and the tax number blank, while the name keeps
    // its text.
    colorTexto(codigo, textoVentana());
    (this->*p.cuit)->clear();
    const QString texto = codigo->currentText();
    if (texto.trimmed().isEmpty())
        return;
    const std::optional<qint64> n = numero(texto);
    if (!n)
        return;
    try {
        const std::optional<QVariantList> fila = primeraFila(
            QString::fromLatin1(p.palabra), QStringLiteral("SELECT NOMBRE, CUIT FROM %1 WHERE CODIGO = ? ORDER BY ID"), {*n}, 2);
        if (!fila)
            return;
        // Poner runs the name's rule when the name differs. That rule looks the name up and writes
        // the code back through Poner; the code has the same text, so the chain stops there.
        Poner(this->*p.nombre, Texto_Valor(fila->at(0)));
        (this->*p.cuit)->setText(Texto_Valor(fila->at(1)));
        colorTexto(codigo, AzulOscuro);
    } catch (const RuntimeError &) {
        // Code lookups report nothing.
    }
}

void frmControl::Cambia_Nombre_Parte(const Parte &p)
{
    // Set before the lookup, so that Error_Manager in the catch reports this party's own message,
    // routine and step.
    Msg_Error = QString::fromUtf8(p.mensaje);
    Rutina_Error = QString::fromLatin1(p.rutina);
    Paso_Error = p.paso;
    QComboBox *nombre = this->*p.nombre;
    QComboBox *codigo = this->*p.codigo;
    (this->*p.cuit)->clear();
    colorTexto(nombre, textoVentana());
    const QString word = QString::fromLatin1(p.palabra);
    try {
        // Names compare without regard to case, as the master tables always have.
        const std::optional<QVariantList> fila = primeraFila(
            word, QStringLiteral("SELECT CODIGO, CUIT FROM %1 WHERE ") + Igual_Sin_Caso(QStringLiteral("NOMBRE")) + QStringLiteral(" ORDER BY ID"),
            {nombre->currentText()}, 2);
        // No match: both fields stay in window colour. The code keeps its text.
        if (!fila) {
            colorTexto(codigo, textoVentana());
            // A party that is no longer the plant takes its direction mark with it: with no
            // party left the registration stores "-".
            if (p.marca && Lbl_Ing_Egr->text() == QLatin1String(p.marca))
                Lbl_Ing_Egr->clear();
            return;
        }
        const QVariant code = fila->at(0);
        Poner(codigo, Texto_Valor(code));
        // Example with CliDefecto 1: a sender whose code is 1 sets the mark to "E". A sender with
        // code 7 clears an "E" left by an earlier sender, but leaves an "I" that the recipient
        // set.
        const bool planta = !code.isNull() && code.toLongLong() == CliDefecto;
        if (p.marca) {
            const QString marca = QString::fromLatin1(p.marca);
            if (planta)
                Lbl_Ing_Egr->setText(marca);
            else if (Lbl_Ing_Egr->text() == marca)
                Lbl_Ing_Egr->clear();
        }
        (this->*p.cuit)->setText(Texto_Valor(fila->at(1)));
        colorTexto(nombre, AzulOscuro);
        colorTexto(codigo, AzulOscuro);
        // Sender and recipient only. Take a sender with code 7 and an empty recipient: the
        // recipient gets the name of client CliDefecto from the same table. Its own rule then sets
        // its code and the mark "I". If the plant has no row, the other side stays empty.
        if (p.otro && (this->*p.otro)->currentText().isEmpty() && !planta) {
            const std::optional<QVariantList> defecto =
                primeraFila(word, QStringLiteral("SELECT NOMBRE FROM %1 WHERE CODIGO = ? ORDER BY ID"), {CliDefecto}, 1);
            if (defecto)
                Poner(this->*p.otro, Texto_Valor(defecto->at(0)));
        }
    } catch (const RuntimeError &) {
        // Unlike the code lookups, a failed name lookup is reported, with the context set above.
        Error_Manager();
    }
}

void frmControl::Cambia_Codigo_Transportista1()
{
    Cambia_Codigo_Parte(parte(0));
}

void frmControl::Cambia_Codigo_Remitente1()
{
    Cambia_Codigo_Parte(parte(1));
}

void frmControl::Cambia_Codigo_Destinatario1()
{
    Cambia_Codigo_Parte(parte(2));
}

void frmControl::Cambia_Nombre_Transportista1()
{
    Cambia_Nombre_Parte(parte(0));
}

void frmControl::Cambia_Nombre_Remitente1()
{
    Cambia_Nombre_Parte(parte(1));
}

void frmControl::Cambia_Nombre_Destinatario1()
{
    Cambia_Nombre_Parte(parte(2));
}

// ---------------------------------------------------------------------------------------------
// Product and driver

void frmControl::Cambia_Codigo_Producto1()
{
    colorTexto(DBC_P_Codigo, textoVentana());
    // An empty code needs no check of its own here, because numero already gives nothing for it.
    const std::optional<qint64> n = numero(DBC_P_Codigo->currentText());
    if (!n)
        return;
    try {
        const std::optional<QVariantList> fila = primeraFila(
            QStringLiteral("Productos"), QStringLiteral("SELECT NOMBRE FROM %1 WHERE CODIGO = ? ORDER BY ID"), {*n}, 1);
        if (!fila)
            return;
        Poner(DBCombo_Producto, Texto_Valor(fila->at(0)));
        colorTexto(DBC_P_Codigo, AzulOscuro);
    } catch (const RuntimeError &) {
    }
}

void frmControl::Cambia_Nombre_Producto1()
{
    colorTexto(DBCombo_Producto, textoVentana());
    const QString nombre = DBCombo_Producto->currentText();
    if (nombre.trimmed().isEmpty())
        return;
    try {
        const std::optional<QVariantList> fila =
            primeraFila(QStringLiteral("Productos"),
                        QStringLiteral("SELECT CODIGO FROM %1 WHERE ") + Igual_Sin_Caso(QStringLiteral("NOMBRE")) + QStringLiteral(" ORDER BY ID"), {nombre}, 1);
        if (!fila)
            return;
        // The code goes in through Poner, whose rule writes back the table's spelling of the name.
        // If that spelling differs only in case, this rule runs once more and finds the same row.
        // The second Poner of the code then has the same text and stops.
        Poner(DBC_P_Codigo, Texto_Valor(fila->at(0)));
        colorTexto(DBCombo_Producto, AzulOscuro);
    } catch (const RuntimeError &) {
    }
}

void frmControl::Cambia_DNI()
{
    colorTexto(DBCombo_DNI, textoVentana());
    // A DNI that matches writes the driver's name through Poner, so the driver rule runs and
    // recolours the name by sanction.
    const std::optional<qint64> n = numero(DBCombo_DNI->currentText());
    if (!n)
        return;
    try {
        const std::optional<QVariantList> fila = primeraFila(
            QStringLiteral("Choferes"), QStringLiteral("SELECT NOMBRE FROM %1 WHERE DNI = ? ORDER BY ID"), {*n}, 1);
        if (!fila)
            return;
        Poner(DBCombo_Chofer, Texto_Valor(fila->at(0)));
        colorTexto(DBCombo_DNI, AzulOscuro);
    } catch (const RuntimeError &) {
    }
}

void frmControl::Cambia_Chofer()
{
    colorTexto(DBCombo_Chofer, textoVentana());
    const QString nombre = DBCombo_Chofer->currentText();
    if (nombre.trimmed().isEmpty())
        return;
    try {
        const std::optional<QVariantList> fila = primeraFila(
            QStringLiteral("Choferes"),
            QStringLiteral("SELECT NOMBRE, DNI, SANCIONADO FROM %1 WHERE ") + Igual_Sin_Caso(QStringLiteral("NOMBRE")) + QStringLiteral(" ORDER BY ID"), {nombre}, 3);
        if (!fila)
            return;
        Poner(DBCombo_DNI, Texto_Valor(fila->at(1)));
        // The sanction shows only on the name: red when SANCIONADO holds. The DNI field turns blue
        // through its own rule, which Poner ran on the line above.
        colorTexto(DBCombo_Chofer, Valor_Logico(fila->at(2)) ? Rojo : AzulOscuro);
    } catch (const RuntimeError &) {
    }
}
