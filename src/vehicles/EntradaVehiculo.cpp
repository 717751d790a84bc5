/*
 * Holds the entry-field logic that the weighing window and the control station share. Lists are
 * filled either here (Llena_Lista_*) or on a reader thread (Llena_Listas_Aparte). In the second
 * case an event filter on every entry box makes the first key, click or wheel turn wait for the
 * reader. Each synchronous fill waits for that reader first, so an older result never lands after
 * a newer one. Boxes of one table column share one Lista_Compartida in compartidas_, while
 * refilled boxes own a Lista_Ordenada in listas_. Refills keep the texts shown and write them back
 * through Poner, so the look-ups run as for typing, except the plate, which is restored silently.
 */
#include "vehicles/EntradaVehiculo.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "master/frmAcoplados.h"
#include "master/frmCLIENTES.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"
#include "master/frmPRODUCTO.h"
#include "master/frmTRANSPOR.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/TextoSql.h"
#include "vehicles/ColumnasPartes.h"
#include "vehicles/Combinaciones.h"
#include "vehicles/EstadoControl.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>
#include <vector>

Entrada_Vehiculo::Fabrica &Entrada_Vehiculo::Abrir_Maestro()
{
    // One function object for the whole program, returned by reference so it can be replaced. A
    // name not in the chain leaves `ventana` empty and gives false, the same as a window that
    // failed to load.
    static Fabrica fabrica = [](const QString &nombre, QWidget *dueno) {
        std::unique_ptr<VentanaRegistros> ventana;
        if (nombre == QLatin1String("frmChoferes"))
            ventana = std::make_unique<frmChoferes>(dueno);
        else if (nombre == QLatin1String("frmAcoplados"))
            ventana = std::make_unique<frmAcoplados>(dueno);
        else if (nombre == QLatin1String("frmCLIENTES"))
            ventana = std::make_unique<frmCLIENTES>(dueno);
        else if (nombre == QLatin1String("frmTRANSPOR"))
            ventana = std::make_unique<frmTRANSPOR>(dueno);
        else if (nombre == QLatin1String("frmChasis"))
            ventana = std::make_unique<frmChasis>(dueno);
        else if (nombre == QLatin1String("frmPRODUCTO"))
            ventana = std::make_unique<frmPRODUCTO>(dueno);
        return ventana && ventana->exec() != VentanaRegistros::SinCargar;
    };
    return fabrica;
}

void Ancho_Patente(QComboBox *box)
{
    // Width of the longest plate written all in 'W'; the box only grows, never shrinks below its
    // current width.
    const QString mas_ancha(LARGO_PATENTE_MAESTRO, QLatin1Char('W'));
    box->resize(std::max(box->width(), Ancho_Para(box, mas_ancha)), box->height());
    // The dropped list is widened for both an all-'W' and an all-'M' plate, whichever measures
    // wider there.
    Ensanchar_Lista_Para(box, {mas_ancha, QString(LARGO_PATENTE_MAESTRO, QLatin1Char('M'))});
}

int Filas_De_Patentes(QWidget *panel, QLabel *rotuloPatente, QComboBox *patente, QLabel *rotuloAcoplado,
                      QComboBox *acoplado, const QList<QWidget *> &trasAcoplado, const QWidget *nombre)
{
    // One row is the vertical distance from the plate box down to the name box. For example, plate
    // at y=10 and name at y=40 gives a 30-pixel row.
    const int fila = nombre->y() - patente->y();
    // Only direct children move. The plate and its caption stay, so the trailer box, also moved,
    // ends up on the new row under the plate.
    for (QWidget *control : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != patente && control != rotuloPatente)
            control->move(control->x(), control->y() + fila);
    for (QComboBox *box : {patente, acoplado}) {
        Ancho_Patente(box);
        // Both boxes go to the names' column and take the name box's width when that is wider than
        // their plate width.
        box->setGeometry(nombre->x(), box->y(), std::max(box->width(), nombre->width()), box->height());
    }
    if (rotuloAcoplado)
        rotuloAcoplado->move(rotuloPatente->x(), rotuloAcoplado->y());
    // The trailer box leads the list, followed by trasAcoplado in the order given.
    Correr_Fila(QList<QWidget *>{acoplado} << trasAcoplado, Disenio::Redondeado::px(90));
    return fila;
}

int Ancho_Nombre(const QComboBox *box)
{
    // The all-'W' text measures the longest name LARGO_NOMBRE allows; a box already wider keeps
    // its width.
    return std::max(box->width(), Ancho_Para(box, QString(LARGO_NOMBRE, QLatin1Char('W'))));
}

int Ancho_CUIT(const QLineEdit *box)
{
    return std::max(box->width(), Ancho_Para(box, QString(LARGO_CUIT, QLatin1Char('W'))));
}

void Entrada_Vehiculo::Abrir_Maestro_De(int tab, int index,
                                        const std::function<void(const std::function<void()> &refill)> &rellenar)
{
    // One entry per caption index: the master window's class name, the list fillers to rerun after
    // it closes, and whether it applies only on the first tab.
    struct Maestro {
        const char *ventana;
        QList<void (Entrada_Vehiculo::*)()> listas;
        bool soloPrimera; // the vehicle's own captions: the second tab's vehicle is the pending one
    };
    // Indices 4 and 6 both open the client window. The transport company's window refills trailers
    // and drivers too, not only transports.
    const QMap<int, Maestro> maestros = {
        {0, {"frmChoferes", {&Entrada_Vehiculo::Llena_Lista_Choferes}, true}},
        {1, {"frmAcoplados", {&Entrada_Vehiculo::Llena_Lista_Acoplados}, true}},
        {4, {"frmCLIENTES", {&Entrada_Vehiculo::Llena_Lista_Clientes}, false}},
        {6, {"frmCLIENTES", {&Entrada_Vehiculo::Llena_Lista_Clientes}, false}},
        {8,
         {"frmTRANSPOR",
          {&Entrada_Vehiculo::Llena_Lista_Transportes, &Entrada_Vehiculo::Llena_Lista_Acoplados,
           &Entrada_Vehiculo::Llena_Lista_Choferes},
          false}},
        {10, {"frmChasis", {&Entrada_Vehiculo::Llena_Lista_Patentes}, true}},
        {11, {"frmPRODUCTO", {&Entrada_Vehiculo::Llena_Lista_Productos}, false}},
    };
    const auto m = maestros.constFind(index);
    // Unknown captions, and the vehicle captions of any tab but the first, open nothing.
    if (m == maestros.constEnd() || (tab != 0 && m->soloPrimera))
        return;
    // A window that could not load has told the operator; its lists cannot have changed, and
    // reading them again would only fail a second time.
    if (!Abrir_Maestro()(QString::fromLatin1(m->ventana), nullptr))
        return;
    // Copied so the refill closure keeps its own list once the local map is gone, even if
    // `rellenar` holds the closure beyond this call.
    const QList<void (Entrada_Vehiculo::*)()> listas = m->listas;
    rellenar([this, listas] {
        for (auto lista : listas)
            (this->*lista)();
    });
}

void Entrada_Vehiculo::Poner(QComboBox *field, const QString &text)
{
    field->setEditText(text);
}

QList<Textos> Entrada_Vehiculo::Leer_Textos(const QString &word, const QString &sql, int columns, int limit)
{
    // No column is flagged for sorting; only the column texts of the result are kept.
    return Leer_Lista({DataCS(word), sql, columns, limit, {}}, false).columnas;
}

namespace {

// Waits for the lists read apart before an entry box takes what the operator gives it first.
class Necesidad_Listas : public QObject
{
public:
    explicit Necesidad_Listas(std::function<void()> esperar) : esperar_(std::move(esperar)) { }

protected:
    // Returns false in every case, so the event still reaches its box once the lists have been
    // shown. ShortcutOverride is included because it arrives ahead of the key press itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            esperar_();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> esperar_;
};

} // namespace

Entrada_Vehiculo::Entrada_Vehiculo(Reglas_Entrada reglas) : reglas_(reglas) { }

Entrada_Vehiculo::~Entrada_Vehiculo()
{
    // The reader first: it hands nothing over once it goes.
    lector_.reset();
    // Destroying the filter object also removes it from every box it was installed on.
    necesidad_.reset();
}

void Entrada_Vehiculo::Llena_Listas_Aparte(std::function<void()> fallida, QList<Lista_Propia> propias)
{
    // The plates first, as the operator's first box; then the window's own lists and the
    // master lists.
    propias.prepend({Pedido_Patentes(), [this](const Lista_Leida &leida) {
                         Poner_Patentes(leida.columnas.value(0), leida.ordenes.value(0), leida.cadenas);
                     }});
    // Appended after the window's own lists, so `poner[i]` matches `pedidos[i]` by position:
    // plates at 0, then the own lists, then these five.
    for (Lista lista : {Lista::Clientes, Lista::Transportes, Lista::Acoplados, Lista::Choferes, Lista::Productos})
        propias.append({Pedido_De(lista), [this, lista](const Lista_Leida &leida) { Poner_Lista(lista, leida); }});
    QList<Pedido_Lista> pedidos;
    QList<std::function<void(const Lista_Leida &)>> poner;
    for (Lista_Propia &propia : propias) {
        pedidos << std::move(propia.pedido);
        poner << std::move(propia.poner);
    }
    // Installed only on the first call; later calls reuse the filter. The line edit of an editable
    // box gets its own install because it, not the box, receives the keys.
    if (!necesidad_) {
        necesidad_ = std::make_unique<Necesidad_Listas>([this] { Esperar_Listas(); });
        for (const Campos_Entrada &c : pestanias_) {
            for (QComboBox *box : {c.Patente, c.Acoplado, c.Transportista, c.T_Codigo, c.Remitente, c.R_Codigo,
                                   c.Destinatario, c.D_Codigo, c.Producto, c.P_Codigo, c.Chofer, c.DNI}) {
                box->installEventFilter(necesidad_.get());
                if (QLineEdit *edit = box->lineEdit())
                    edit->installEventFilter(necesidad_.get());
            }
        }
    }
    // Shows whatever an earlier reader still holds before it is replaced, so its lists cannot
    // arrive after this round's.
    Esperar_Listas();
    listaFallida_ = false;
    lector_ = std::make_unique<Lector_Listas>(
        pedidos, [this, poner, fallida = std::move(fallida)](int i, const Lista_Leida &leida, std::exception_ptr fallo) {
            // After the first failure the remaining results are dropped, so `fallida` runs once
            // per call and no list appears after it.
            if (listaFallida_)
                return;
            if (fallo) {
                listaFallida_ = true;
                fallida();
                return;
            }
            poner[i](leida);
        });
}

void Entrada_Vehiculo::Esperar_Listas()
{
    if (lector_)
        lector_->Esperar();
}

Pedido_Lista Entrada_Vehiculo::Pedido_De(Lista lista) const
{
    // The column count is the size of `ordenar`. For example, {false, true} reads two columns
    // (code, name) and sorts only the second in the boxes.
    auto pedido = [](const QString &word, const QString &columnas, const QString &resto, QList<bool> ordenar, int limite) {
        return Pedido_Lista{DataCS(word),
                            QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + Tabla_SQL(word) + resto,
                            int(ordenar.size()), limite, ordenar};
    };
    // Names in Spanish order, codes in code order. The boxes put the names in order themselves:
    // an order in the query would only make the engine walk the name index row by row.
    const QString porCodigo = QStringLiteral(" ORDER BY CODIGO");
    switch (lista) {
    case Lista::Clientes:
        // Master tables pass 0 as the limit, so every row is listed; only trailers, drivers and
        // plates use the window's Limite.
        return pedido(QStringLiteral("Clientes"), QStringLiteral("CODIGO, NOMBRE"), porCodigo, {false, true}, 0);
    case Lista::Transportes:
        return pedido(QStringLiteral("Transportes"), QStringLiteral("CODIGO, NOMBRE"), porCodigo, {false, true}, 0);
    case Lista::Productos:
        return pedido(QStringLiteral("Productos"), QStringLiteral("CODIGO, NOMBRE"), porCodigo, {false, true}, 0);
    case Lista::Acoplados:
        return pedido(QStringLiteral("Acoplados"), QStringLiteral("PATENTE"), QString(), {true}, reglas_.Limite);
    case Lista::Choferes:
        break;
    }
    // The driver request sits after the switch, so every path returns a request.
    return pedido(QStringLiteral("Choferes"), QStringLiteral("DNI, NOMBRE"), QString(), {true, true}, reglas_.Limite);
}

Pedido_Lista Entrada_Vehiculo::Pedido_Patentes() const
{
    QString word;
    const QString sql = Consulta_Patentes(word);
    // One column, sorted in the box, under the window's row limit.
    return Pedido_Lista{DataCS(word), sql, 1, reglas_.Limite, {true}, true};
}

void Entrada_Vehiculo::Llena_Lista(Lista lista)
{
    // A list still coming from apart would otherwise come after this one, older.
    Esperar_Listas();
    // Read synchronously here, and any failure reaches the caller.
    Poner_Lista(lista, Leer_Lista(Pedido_De(lista), false));
}

void Entrada_Vehiculo::Poner_Lista(Lista lista, const Lista_Leida &leida)
{
    switch (lista) {
    case Lista::Clientes:
        return Poner_Nombres_Codigos(QStringLiteral("Clientes"), {Rol::Remitente, Rol::Destinatario},
                                     {Rol::Destinatario, Rol::Remitente}, leida);
    case Lista::Transportes:
        return Poner_Nombres_Codigos(QStringLiteral("Transportes"), {Rol::Transportista}, {Rol::Transportista}, leida);
    case Lista::Productos:
        return Poner_Nombres_Codigos(QStringLiteral("Productos"), {Rol::Producto}, {Rol::Producto}, leida);
    case Lista::Acoplados:
        return Poner_Acoplados(leida);
    case Lista::Choferes:
        return Poner_Choferes(leida);
    }
}

void Entrada_Vehiculo::Llenar_Listas(const QString &word, const QString &columna, const QList<QComboBox *> &boxes,
                                     const Lista_Leida &leida, int columnaLeida, bool ordenar)
{
    // Keyed as word.column, for example "Clientes.NOMBRE". Every box filled under that key, on
    // every tab and in every role, shares this one model.
    std::unique_ptr<Lista_Compartida> &lista = compartidas_[word + QLatin1Char('.') + columna];
    if (!lista)
        lista = std::make_unique<Lista_Compartida>();
    // A box goes from its text to the empty one without passing through its first entry: the
    // look-ups that entry would run (a trailer's picture reads its whole table) only to be undone.
    for (QComboBox *box : boxes)
        box->setEditText(QString());
    // The texts were emptied above with signals on; from here on, neither swapping the model nor
    // selecting the first entry runs a look-up. The blockers are released when the vector goes out
    // of scope at return.
    std::vector<std::unique_ptr<QSignalBlocker>> quietas;
    for (QComboBox *box : boxes)
        quietas.push_back(std::make_unique<QSignalBlocker>(box));
    lista->Poner(leida.columnas.value(columnaLeida), ordenar, leida.ordenes.value(columnaLeida));
    for (QComboBox *box : boxes) {
        // The model is set only once per box; a later refill changes the shared model in place.
        if (box->model() != lista.get())
            box->setModel(lista.get());
        if (box->count() > 0)
            box->setCurrentIndex(0);
        box->setEditText(QString());
    }
}

void Entrada_Vehiculo::Rellenar_Lista(QComboBox *box, const Textos &leidas, const std::vector<int> &orden,
                                      const QStringList &ordenadas)
{
    // One ordered list per box, made on that box's first refill and kept for the rest of its life.
    std::unique_ptr<Lista_Ordenada> &lista = listas_[box];
    if (!lista)
        lista = std::make_unique<Lista_Ordenada>(box);
    lista->Llenar(leidas, orden, ordenadas);
}

std::optional<Limites_Vehiculo> Entrada_Vehiculo::Combinaciones_Patente(
    const QString &patente, const std::function<QString(const QString &titulo, const QStringList &entradas)> &elegir)
{
    const Campos_Entrada &c = pestanias_.first();
    // `cajas[campo]` indexes this array, so its order must match the values of
    // Campos_Vehiculo::Campo.
    QComboBox *const cajas[] = {c.Transportista, c.Acoplado, c.Chofer, c.DNI};
    const Campos_Vehiculo campos{
        [this, &cajas](Campos_Vehiculo::Campo campo, const QString &texto) { Poner(cajas[campo], texto); }, elegir};
    if (!Tomar_Combinaciones(patente, campos))
        return std::nullopt;
    // The limits are read with the trailer exactly as the combinations just left it in the field.
    const Limites_Vehiculo limites = Leer_Limites(patente, c.Acoplado->currentText());
    Descripcion_Vehiculo = limites.Descripcion;
    Peso_Maximo = limites.Peso_Maximo;
    return limites;
}

void Entrada_Vehiculo::Llena_Listas()
{
    // Plates first, then clients, transports, trailers, drivers and products. Each call waits for
    // the lists read apart.
    Llena_Lista_Patentes();
    Llena_Lista_Clientes();
    Llena_Lista_Transportes();
    Llena_Lista_Acoplados();
    Llena_Lista_Choferes();
    Llena_Lista_Productos();
}

void Entrada_Vehiculo::Llena_Lista_Patentes()
{
    // A list still coming from apart would otherwise come after this one, older.
    Esperar_Listas();
    Poner_Patentes(Leer_Lista(Pedido_Patentes(), false).columnas.value(0));
}

QString Entrada_Vehiculo::Consulta_Patentes(QString &word) const
{
    const bool controladas = Patentes_Controladas();
    // The station's registered plates come from the Controlados table. Otherwise plates come from
    // Vehiculos, with DISTINCT so a plate found in several rows is listed once.
    word = controladas ? QStringLiteral("Controlados") : QStringLiteral("Vehiculos");
    return (controladas ? QStringLiteral("SELECT PATENTE FROM ") : QStringLiteral("SELECT DISTINCT PATENTE FROM "))
           + Tabla_SQL(word);
}

void Entrada_Vehiculo::Poner_Patentes(const Textos &leidas, const std::vector<int> &orden, const QStringList &ordenadas)
{
    // The plate box keeps its text through the refill: the truck is the same, and neither its
    // controlled state nor its limits go.
    QComboBox *patente = pestanias_.first().Patente;
    // Blocks both the refill and the write-back, so the plate's look-ups never run and its
    // controlled state and limits stay.
    const QSignalBlocker mismaPatente(patente);
    const QString kept = patente->currentText();
    Rellenar_Lista(patente, leidas, orden, ordenadas);
    patente->setEditText(kept);
}

void Entrada_Vehiculo::Llena_Lista_Acoplados()
{
    Llena_Lista(Lista::Acoplados);
}

void Entrada_Vehiculo::Poner_Acoplados(const Lista_Leida &leida)
{
    QStringList kept;
    QList<QComboBox *> boxes;
    for (const Campos_Entrada &c : pestanias_) {
        // Texts are saved by tab position and restored to the same positions after the shared
        // model changes.
        kept << c.Acoplado->currentText();
        boxes << c.Acoplado;
    }
    Llenar_Listas(QStringLiteral("Acoplados"), QStringLiteral("PATENTE"), boxes, leida, 0, true);
    // Written back as the program writes a field: the trailer's picture follows.
    for (int i = 0; i < boxes.size(); ++i)
        Poner(boxes[i], kept[i]);
}

void Entrada_Vehiculo::Llena_Lista_Choferes()
{
    Llena_Lista(Lista::Choferes);
}

void Entrada_Vehiculo::Poner_Choferes(const Lista_Leida &leida)
{
    QStringList dnis, nombres;
    QList<QComboBox *> dniBoxes, nombreBoxes;
    for (const Campos_Entrada &c : pestanias_) {
        dnis << c.DNI->currentText();
        nombres << c.Chofer->currentText();
        dniBoxes << c.DNI;
        nombreBoxes << c.Chofer;
    }
    const QString word = QStringLiteral("Choferes");
    // The name column comes first, so the DNI written back afterwards can fill the name through
    // its own look-up.
    Llenar_Listas(word, QStringLiteral("NOMBRE"), nombreBoxes, leida, 1, true);
    Llenar_Listas(word, QStringLiteral("DNI"), dniBoxes, leida, 0, true);
    // A known DNI brings its driver's name back through its lookup; a name it did not bring
    // back (typed, or of a DNI without a row) is written back too where the window keeps texts.
    for (int i = 0; i < dniBoxes.size(); ++i)
        Poner(dniBoxes[i], dnis[i]);
    // Without kept texts, a name returns only if its DNI's look-up brings it back.
    if (!reglas_.Conservar_Textos)
        return;
    for (int i = 0; i < nombreBoxes.size(); ++i) {
        // A name the DNI look-up already restored is not written a second time, which avoids
        // running its look-up again.
        if (nombreBoxes[i]->currentText() != nombres[i])
            Poner(nombreBoxes[i], nombres[i]);
    }
}

void Entrada_Vehiculo::Llena_Lista_Clientes()
{
    Llena_Lista(Lista::Clientes);
}

void Entrada_Vehiculo::Llena_Lista_Transportes()
{
    Llena_Lista(Lista::Transportes);
}

void Entrada_Vehiculo::Llena_Lista_Productos()
{
    Llena_Lista(Lista::Productos);
}

Entrada_Vehiculo::Campos_Rol Entrada_Vehiculo::Campos_De(const Campos_Entrada &c, Rol rol)
{
    switch (rol) {
    case Rol::Transportista:
        // Returns name, code and CUIT boxes in that order; the product, handled after the switch,
        // gets no CUIT box.
        return {c.Transportista, c.T_Codigo, c.CUIT_T};
    case Rol::Remitente:
        return {c.Remitente, c.R_Codigo, c.CUIT_R};
    case Rol::Destinatario:
        return {c.Destinatario, c.D_Codigo, c.CUIT_D};
    case Rol::Producto:
        break;
    }
    return {c.Producto, c.P_Codigo, nullptr};
}

QList<QComboBox *> Entrada_Vehiculo::Cajas(const QList<Rol> &roles, bool codigo) const
{
    QList<QComboBox *> boxes;
    for (Rol rol : roles) {
        for (const Campos_Entrada &c : pestanias_) {
            // Role-major order: roles {Remitente, Destinatario} over two tabs give sender tab 0,
            // sender tab 1, recipient tab 0, recipient tab 1.
            const Campos_Rol campos = Campos_De(c, rol);
            boxes << (codigo ? campos.codigo : campos.nombre);
        }
    }
    return boxes;
}

void Entrada_Vehiculo::Poner_Nombres_Codigos(const QString &word, const QList<Rol> &nombres, const QList<Rol> &codigos,
                                             const Lista_Leida &leida)
{
    struct Texto_Campo {
        Campos_Rol campos;
        QString codigo, nombre, cuit;
    };
    QList<Texto_Campo> guardados;
    QStringList direcciones;
    // Only the `nombres` roles are saved. For clients that covers both sender and recipient, which
    // are the same boxes the codes use.
    if (reglas_.Conservar_Textos) {
        for (const Campos_Entrada &c : pestanias_) {
            // Direction labels are saved before the refill, because the look-ups during the
            // write-back can change them.
            direcciones << c.Ing_Egr->text();
            for (Rol rol : nombres) {
                const Campos_Rol campos = Campos_De(c, rol);
                guardados.append({campos, campos.codigo->currentText(), campos.nombre->currentText(),
                                  campos.cuit ? campos.cuit->text() : QString()});
            }
        }
    }
    Llenar_Listas(word, QStringLiteral("NOMBRE"), Cajas(nombres, false), leida, 1, true);
    // Code lists keep the order they were read in, which is ORDER BY CODIGO.
    Llenar_Listas(word, QStringLiteral("CODIGO"), Cajas(codigos, true), leida, 0, false);
    if (!reglas_.Conservar_Textos)
        return;
    // Written back as a pending weighing is loaded: code, name, then the CUIT box, which may
    // hold a CUIT of its own.
    restaurando_ = true;
    for (const Texto_Campo &t : guardados) {
        Poner(t.campos.codigo, t.codigo);
        Poner(t.campos.nombre, t.nombre);
        if (t.campos.cuit)
            t.campos.cuit->setText(t.cuit);
    }
    restaurando_ = false;
    // Only the client list writes the saved direction marks back over whatever the look-ups set.
    if (nombres.contains(Rol::Remitente)) {
        for (int i = 0; i < pestanias_.size(); ++i)
            pestanias_[i].Ing_Egr->setText(direcciones[i]);
    }
}

void Entrada_Vehiculo::Mostrar_Entrada(bool visible, const std::function<void(bool)> &mostrar)
{
    // The window loads on its first showing only. A load that closed the window leaves it hidden,
    // and it does not count as activated.
    if (visible && !cargado_) {
        Cargar_Ventana();
        if (cerrado_)
            return;
    }
    mostrar(visible);
    if (visible && primeraActivacion_) {
        // The flag is cleared before Form_Activate runs, so a showing triggered from inside it
        // does not activate a second time.
        primeraActivacion_ = false;
        Form_Activate();
    }
}

bool Entrada_Vehiculo::Cierre_Aceptado()
{
    // Starts at 0; Form_Unload sets it to non-zero to keep the window open.
    int Cancel = 0;
    Form_Unload(Cancel);
    return Cancel == 0;
}

bool Entrada_Vehiculo::Preguntar_Cierre()
{
    // DefaultButton2 makes No the default, so pressing Enter does not close the window.
    return MsgBox(QStringLiteral("Desea cerrar la ventana?"), Msg::YesNo | Msg::Information | Msg::DefaultButton2,
                  QStringLiteral("Salir"))
           == Msg::Yes;
}
