// The look-ups of the entry fields: each party, product and driver field completes its other
// half from the master tables as its text changes, with the colours that show a match, the tags
// the passes read, and the direction mark that follows from the plant's own client.

#include "vehicles/EntradaVehiculo.h"

#include "foundation/Controles.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "vehicles/Busquedas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <exception>

void Entrada_Vehiculo::Cambia_Codigo_Transportista1()
{
    Buscar_Codigo(Rol::Transportista, 0);
}
void Entrada_Vehiculo::Cambia_Codigo_Remitente1()
{
    Buscar_Codigo(Rol::Remitente, 0);
}
void Entrada_Vehiculo::Cambia_Codigo_Destinatario1()
{
    Buscar_Codigo(Rol::Destinatario, 0);
}
void Entrada_Vehiculo::Cambia_Codigo_Producto1()
{
    Buscar_Codigo(Rol::Producto, 0);
}
void Entrada_Vehiculo::Cambia_Nombre_Transportista1()
{
    Buscar_Nombre(Rol::Transportista, 0);
}
void Entrada_Vehiculo::Cambia_Nombre_Remitente1()
{
    Buscar_Nombre(Rol::Remitente, 0);
}
void Entrada_Vehiculo::Cambia_Nombre_Destinatario1()
{
    Buscar_Nombre(Rol::Destinatario, 0);
}
void Entrada_Vehiculo::Cambia_Nombre_Producto1()
{
    Buscar_Nombre(Rol::Producto, 0);
}
void Entrada_Vehiculo::Cambia_Chofer()
{
    Buscar_Chofer(0);
}
void Entrada_Vehiculo::Cambia_DNI()
{
    Buscar_DNI(0);
}

// ---------------------------------------------------------------------------------------------
// Parties and product

void Entrada_Vehiculo::Buscar_Nombre(Rol rol, int tab)
{
    const Campos_Entrada &c = pestanias_[tab];
    const Campos_Rol p = Campos_De(c, rol);
    if (rol == Rol::Producto) {
        try {
            Fijar_Color_Texto(p.nombre, Color_Texto_Ventana());
            const QString nombre = p.nombre->currentText();
            if (nombre.trimmed().isEmpty())
                return;
            if (const auto fila = Buscar_Por_Nombre(QStringLiteral("Productos"), nombre)) {
                Poner(p.codigo, QString::number(fila->Codigo));
                Fijar_Color_Texto(p.nombre, COLOR_ENCONTRADO);
            }
        } catch (const std::exception &) {
            // A product that cannot be looked up stays unmatched, without a message.
        }
        return;
    }
    // The sender's and recipient's direction mark when the party is the plant, and the other
    // party, which the plant fills when it is empty.
    QLabel *direccion = rol == Rol::Transportista ? nullptr : c.Ing_Egr;
    const QString letra = rol == Rol::Remitente ? QStringLiteral("E") : QStringLiteral("I");
    QComboBox *otra = rol == Rol::Remitente ? c.Destinatario : rol == Rol::Destinatario ? c.Remitente : nullptr;
    const QString pestania = QString::number(tab + 1);
    const QString nombres[] = {QStringLiteral("Transportista"), QStringLiteral("Remitente"), QStringLiteral("Destinatario")};
    const int indice = int(rol);
    auto contexto = [&] {
        Paso_Error = (tab == 0 ? 300 : 400) + indice + 1;
        Rutina_Error = QStringLiteral("Rutina: Cambia_Nombre_") + nombres[indice] + pestania;
        if (rol == Rol::Transportista)
            Msg_Error = tab == 0 ? QStringLiteral("No se pudo actualizar los datos del transportista.")
                                 : QStringLiteral("No se pudo actualizar los datos del transportista.    ");
        else
            Msg_Error = QStringLiteral("No se pudo actualizar los datos del ")
                        + (rol == Rol::Remitente ? QStringLiteral("remitente") : QStringLiteral("destinatario"))
                        + QStringLiteral(".(") + pestania + QLatin1Char(')');
    };
    contexto();
    const QString word = rol == Rol::Transportista ? QStringLiteral("Transportes") : QStringLiteral("Clientes");
    try {
        p.cuit->clear();
        Fijar_Color_Texto(p.nombre, Color_Texto_Ventana());
        Fijar_Tag(p.nombre, QStringLiteral("0"));
        const auto fila = Buscar_Por_Nombre(word, p.nombre->currentText());
        if (!fila) {
            Fijar_Color_Texto(p.codigo, Color_Texto_Ventana());
            if (reglas_.Marca_De_Parte && direccion && direccion->text() == letra)
                direccion->clear();
            return;
        }
        Poner(p.codigo, QString::number(fila->Codigo));
        const qint32 planta = Cliente_Planta();
        if (direccion) {
            if (fila->Codigo == planta)
                direccion->setText(letra);
            else if (direccion->text() == letra)
                direccion->clear();
        }
        p.cuit->setText(Texto_Valor(fila->Cuit));
        Fijar_Color_Texto(p.nombre, COLOR_ENCONTRADO);
        Fijar_Color_Texto(p.codigo, COLOR_ENCONTRADO);
        Fijar_Tag(p.nombre, QString::number(fila->Codigo));
        if (otra && !restaurando_ && otra->currentText().isEmpty() && fila->Codigo != planta) {
            if (const auto defecto = Buscar_Por_Codigo(QStringLiteral("Clientes"), planta))
                Poner(otra, Texto_Valor(defecto->Nombre));
        }
    } catch (const std::exception &) {
        // A nested lookup may have set its own context before this one failed.
        contexto();
        Error_Manager();
    }
}

void Entrada_Vehiculo::Buscar_Codigo(Rol rol, int tab)
{
    const Campos_Rol p = Campos_De(pestanias_[tab], rol);
    const QString word = rol == Rol::Transportista ? QStringLiteral("Transportes")
                         : rol == Rol::Producto    ? QStringLiteral("Productos")
                                                   : QStringLiteral("Clientes");
    try {
        Fijar_Color_Texto(p.codigo, Color_Texto_Ventana());
        if (p.cuit)
            p.cuit->clear();
        const QString texto = p.codigo->currentText();
        if (texto.trimmed().isEmpty())
            return;
        const std::optional<qint32> codigo = Numero_Clave(texto);
        if (!codigo)
            return;
        const auto fila = Buscar_Por_Codigo(word, *codigo);
        if (!fila || fila->Nombre.isNull())
            return;
        Poner(p.nombre, fila->Nombre.toString());
        if (p.cuit)
            p.cuit->setText(Texto_Valor(fila->Cuit));
        Fijar_Color_Texto(p.codigo, COLOR_ENCONTRADO);
    } catch (const std::exception &) {
        // A code that cannot be looked up stays unmatched, without a message.
    }
}

// ---------------------------------------------------------------------------------------------
// Driver

void Entrada_Vehiculo::Buscar_Chofer(int tab)
{
    QComboBox *nombre = pestanias_[tab].Chofer;
    QComboBox *dni = pestanias_[tab].DNI;
    Estado_Chofer &estado = choferes_[size_t(tab)];
    // A DNI that a name lookup wrote goes with that name: when the name no longer finds a
    // driver, the box gets back what it held before, so the vehicle never keeps another
    // driver's document.
    auto devolverDni = [&] {
        if (!estado.dniDeNombre)
            return;
        estado.dniDeNombre = false;
        estado.devolviendoDni = true;
        Poner(dni, estado.dniAnterior);
        estado.devolviendoDni = false;
    };
    try {
        Fijar_Color_Texto(nombre, Color_Texto_Ventana());
        Fijar_Tag(dni, QString());
        if (nombre->currentText().trimmed().isEmpty()) {
            devolverDni();
            return;
        }
        // Started by the DNI lookup's own write: the row is that DNI's, and the DNI stays.
        const std::optional<qint32> desdeDni = estado.nombreDesdeDni;
        const auto fila = desdeDni ? Buscar_Chofer_Por_DNI(*desdeDni) : Buscar_Chofer_Por_Nombre(nombre->currentText());
        if (!fila) {
            devolverDni();
            return;
        }
        if (!desdeDni) {
            const QString anterior = dni->currentText();
            const QString nuevo = QString::number(fila->DNI);
            if (nuevo != anterior) {
                if (!estado.dniDeNombre)
                    estado.dniAnterior = anterior;
                estado.escribiendoDni = true;
                Poner(dni, nuevo);
                estado.escribiendoDni = false;
                estado.dniDeNombre = true;
            }
        }
        Fijar_Color_Texto(nombre, COLOR_ENCONTRADO);
        Fijar_Tag(dni, fila->Info);
        // The sanction shows where the vehicle enters, on the first tab.
        if (tab == 0 && fila->Sancionado)
            Fijar_Color_Texto(nombre, COLOR_SANCIONADO);
    } catch (const std::exception &) {
        estado.escribiendoDni = false;
        // A driver that cannot be looked up stays unmatched, without a message.
    }
}

void Entrada_Vehiculo::Buscar_DNI(int tab)
{
    QComboBox *nombre = pestanias_[tab].Chofer;
    QComboBox *dni = pestanias_[tab].DNI;
    Estado_Chofer &estado = choferes_[size_t(tab)];
    try {
        Fijar_Color_Texto(dni, Color_Texto_Ventana());
        const std::optional<qint32> numero = Numero_Clave(dni->currentText());
        if (!numero)
            return;
        const auto fila = Buscar_Chofer_Por_DNI(*numero);
        if (!fila)
            return;
        if (estado.devolviendoDni) {
            Fijar_Color_Texto(dni, COLOR_ENCONTRADO);
            return;
        }
        const std::optional<qint32> antes = estado.nombreDesdeDni;
        estado.nombreDesdeDni = numero;
        Poner(nombre, Texto_Valor(fila->Nombre));
        estado.nombreDesdeDni = antes;
        Fijar_Color_Texto(dni, COLOR_ENCONTRADO);
    } catch (const std::exception &) {
        estado.nombreDesdeDni.reset();
        // A document number that cannot be looked up stays unmatched, without a message.
    }
}

void Entrada_Vehiculo::DNI_Escrito(int tab)
{
    Estado_Chofer &estado = choferes_[size_t(tab)];
    if (!estado.escribiendoDni)
        estado.dniDeNombre = false;
}
