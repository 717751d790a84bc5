/*
 * Checks and fills a record window's due-date boxes before a save, and makes date boxes select
 * their text on focus. Validar_Fechas reads each box through the window, writes Fec_Defecto in
 * dd/MM/yyyy into an unfilled one, and stops at the first unreadable date.
 */
#include "master/FechasDocumento.h"

#include "foundation/Globals.h"
#include "master/VentanaRegistros.h"
#include "platform/Dialogs.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");

class SeleccionAlEnfocar : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto *linea = qobject_cast<QLineEdit *>(watched))
                // After the focus change has placed the cursor.
                QMetaObject::invokeMethod(linea, &QLineEdit::selectAll, Qt::QueuedConnection);
        // Returning false lets the focus event reach the box as usual.
        return false;
    }
};

} // namespace

bool Fecha_Vacia(const QString &texto)
{
    // Prompt characters are not digits, so "__/__/____" counts as empty while "1_/__/____" does
    // not.
    for (const QChar c : texto)
        if (c.isDigit())
            return false;
    return true;
}

bool Validar_Fechas(VentanaRegistros &ventana, std::initializer_list<FechaDocumento> fechas)
{
    for (const FechaDocumento &fecha : fechas) {
        const QString texto = ventana.Texto(fecha.indice);
        if (Fecha_Vacia(texto)) {
            ventana.Fijar_Texto(fecha.indice, Fec_Defecto.toString(kFormato));
        } else if (!QDate::fromString(texto, kFormato).isValid()) {
            MsgBox(QString::fromLatin1(fecha.mensaje), Msg::Exclamation, QStringLiteral("Error"));
            return false;
        }
    }
    return true;
}

void Seleccionar_Al_Enfocar(QWidget *fecha)
{
    // Parented to the box, the filter is deleted along with it.
    fecha->installEventFilter(new SeleccionAlEnfocar(fecha));
}

