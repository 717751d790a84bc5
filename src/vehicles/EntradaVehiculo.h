#pragma once

#include "foundation/DatosLog.h"
#include "vehicles/LectorListas.h"
#include "vehicles/ListaCompartida.h"
#include "vehicles/ListaOrdenada.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct Limites_Vehiculo;

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The entry fields of one vehicle on a window's tab: plate, trailer, parties with their codes and
// tax numbers, product, driver and document number, and the direction mark.
struct Campos_Entrada {
    QComboBox *Patente = nullptr;
    QComboBox *Acoplado = nullptr;
    QComboBox *Transportista = nullptr, *T_Codigo = nullptr;
    QLineEdit *CUIT_T = nullptr;
    QComboBox *Remitente = nullptr, *R_Codigo = nullptr;
    QLineEdit *CUIT_R = nullptr;
    QComboBox *Destinatario = nullptr, *D_Codigo = nullptr;
    QLineEdit *CUIT_D = nullptr;
    QComboBox *Producto = nullptr, *P_Codigo = nullptr;
    QComboBox *Chofer = nullptr, *DNI = nullptr;
    QLabel *Ing_Egr = nullptr;
};

// Widens a plate or trailer box, and its dropped list, to show whole the longest plate the master
// windows keep, all of it of the widest letter, in the box's font: a box that takes fewer
// characters than the plate column holds would hide the end of a plate another tool stored.
void Ancho_Patente(QComboBox *box);
// Lays the plates of a vehicle's field panel out on two rows, so that both show the longest plate
// whole within a screen's width: the truck's plate alone on the first row, in the column of the
// names (`nombre` is a name box); under it, on a row of its own, the trailer's in the same column,
// its caption `rotuloAcoplado` (none on a tab that shows none) in the captions' column, and then
// what stood after it on the plate row (`trasAcoplado`), in that order, each where it stood unless
// the box before it reaches into it. Every other control of the panel but the truck's plate and
// its caption `rotuloPatente` moves one row down. Returns the height of that row, by which the
// panel and what stands below it must grow.
int Filas_De_Patentes(QWidget *panel, QLabel *rotuloPatente, QComboBox *patente, QLabel *rotuloAcoplado,
                      QComboBox *acoplado, const QList<QWidget *> &trasAcoplado, const QWidget *nombre);
// The width a name box (a party's, the product's, the driver's) needs to show whole the longest
// name the records keep, all of it of the widest letter, in the box's font; its own width when
// that is more.
int Ancho_Nombre(const QComboBox *box);
// The width a tax number box needs to show whole the longest tax number its column keeps, all of
// it of the widest letter (the column takes any text, and another tool may have written one), in
// the box's font; its own width when that is more.
int Ancho_CUIT(const QLineEdit *box);

// What differs between the windows that show the fields.
struct Reglas_Entrada {
    // More rows than this in the plate, trailer or driver table leave their lists empty, so that
    // a large table costs no more than this many rows; 0: every row is listed.
    int Limite = 0;
    // A refill writes back what the party, product and driver-name fields showed; otherwise they
    // are left empty, and the driver's name comes back through its document number alone.
    bool Conservar_Textos = true;
    // A sender or recipient name that no longer finds its client takes the direction mark it
    // set with it, so that a vehicle without parties stores no direction.
    bool Marca_De_Parte = false;
};

// The entry fields of a vehicle that the weighing window and the control station both show, and
// the rules they run alike. A window derives from it and names its fields, one set per tab.
class Entrada_Vehiculo : public DatosLog
{
public:
    // Fills every list, in the order the window's load has always done it.
    void Llena_Listas();
    // A list of the window's own, read apart with the master lists: its statement, and what
    // shows the rows read.
    struct Lista_Propia {
        Pedido_Lista pedido;
        std::function<void(const Lista_Leida &)> poner;
    };
    // Fills them as Llena_Listas does, and the window's own lists `propias` after the plates,
    // every one read and put in order on a thread of their own (Lector_Listas) while the window
    // goes on: each list is shown as it comes, and every one of them before an entry box takes
    // the operator's first key, click or wheel turn and before any list is filled again, so
    // that no box is used or refilled with its list missing. A list that cannot be read runs
    // `fallida` once, as a failure of the load would, and no list is shown after it.
    void Llena_Listas_Aparte(std::function<void()> fallida, QList<Lista_Propia> propias = {});
    // Shows now every list read apart, waiting for those still being read.
    void Esperar_Listas();
    // Each list from its master table, on every tab; sorted lists show their entries in
    // alphabetical order whatever order they are read in, code lists in code order. The plate,
    // trailer and document-number fields keep their texts through the refill.
    void Llena_Lista_Patentes();
    void Llena_Lista_Clientes();
    void Llena_Lista_Transportes();
    void Llena_Lista_Acoplados();
    void Llena_Lista_Choferes();
    void Llena_Lista_Productos();

    // Look-ups of the first tab's fields; each runs on a change of its field's text and when the
    // field loses the focus, and completes the other half of the field from the master tables:
    // a party's name from its code and its code, tax number and direction from its name, the
    // product's name and code, the driver's name from the document number and back.
    void Cambia_Codigo_Transportista1();
    void Cambia_Codigo_Remitente1();
    void Cambia_Codigo_Destinatario1();
    void Cambia_Codigo_Producto1();
    void Cambia_Nombre_Transportista1();
    void Cambia_Nombre_Remitente1();
    void Cambia_Nombre_Destinatario1();
    void Cambia_Nombre_Producto1();
    void Cambia_Chofer();
    void Cambia_DNI();

    // The window's error report; the party name look-ups set the log's values before they run.
    virtual void Error_Manager() = 0;

    // Opens a master-data window modally by its class name; false when it could not load (it
    // told the operator why), so nothing in it can have changed. Tests put a stand-in in its place.
    using Fabrica = std::function<bool(const QString &nombre, QWidget *dueno)>;
    static Fabrica &Abrir_Maestro();

    // Writes a text into a field as the program does: the field's change rule follows as for
    // typing, and the same text is no change.
    virtual void Poner(QComboBox *field, const QString &text);

    // The first `columns` columns of the rows of a query on the table of `word`, each column's
    // texts in one buffer (a Null as the empty text, see Textos); more rows than `limit` (when
    // not 0) give empty lists. Failures reach the caller.
    static QList<Textos> Leer_Textos(const QString &word, const QString &sql, int columns, int limit = 0);

protected:
    explicit Entrada_Vehiculo(Reglas_Entrada reglas);
    // Stops reading the lists apart after the one under way.
    virtual ~Entrada_Vehiculo();

    // The plate list's query (on the table of `word`, which it sets), and the list put in the
    // plate box from the rows it read (`orden`: their Spanish order, and `ordenadas` the rows as
    // strings in it, when they were made where the rows were read), the box's text kept.
    QString Consulta_Patentes(QString &word) const;
    void Poner_Patentes(const Textos &leidas, const std::vector<int> &orden = {}, const QStringList &ordenadas = {});
    int Limite_Listas() const { return reglas_.Limite; }

    // Refills a list that is refilled after every pass with the rows read (see Lista_Ordenada):
    // in Spanish order, its text emptied, the entries that did not change left in place.
    void Rellenar_Lista(QComboBox *box, const Textos &leidas, const std::vector<int> &orden = {},
                        const QStringList &ordenadas = {});

    // The fields of each tab, the first tab's first; the plate list is the first tab's alone.
    void Fijar_Campos(const QList<Campos_Entrada> &pestanias) { pestanias_ = pestanias; }
    const QList<Campos_Entrada> &Pestanias() const { return pestanias_; }

    // Whether the plate list offers the plates the control station registered rather than the
    // vehicle combinations.
    virtual bool Patentes_Controladas() const { return false; }

    // The plate entry's step on the vehicle combinations: fills the first tab's transport
    // company, trailer, driver and DNI from the combinations of `patente` (asking through
    // `elegir` where they differ), then makes its type description and maximum weight the
    // check's. Nothing, with no field touched, when the plate has no combination. Failures reach
    // the caller, the fields written so far staying.
    std::optional<Limites_Vehiculo>
    Combinaciones_Patente(const QString &patente,
                          const std::function<QString(const QString &titulo, const QStringList &entradas)> &elegir);

    // A double-click on field caption `index` of tab `tab` (0 driver, 1 trailer, 4 and 6 client,
    // 8 transport company, 10 plate, 11 product; the second tab's driver, trailer and plate
    // captions open nothing): opens the caption's master window, then refills the lists it
    // feeds through `rellenar`, which says what a failed refill does.
    void Abrir_Maestro_De(int tab, int index, const std::function<void(const std::function<void()> &refill)> &rellenar);

    // The plant's own client (CliDefecto): a party that is it sets the direction mark, and a
    // party that is not it brings it in as the other party.
    virtual qint32 Cliente_Planta() const = 0;

    enum class Rol { Transportista, Remitente, Destinatario, Producto };
    // The look-ups of tab `tab` (0 the first).
    void Buscar_Nombre(Rol rol, int tab);
    void Buscar_Codigo(Rol rol, int tab);
    void Buscar_Chofer(int tab);
    void Buscar_DNI(int tab);
    // Any write of a tab's DNI but a name look-up's own makes it the operator's.
    void DNI_Escrito(int tab);

    // A refill is writing back the texts it kept: a name lookup proposes no default party.
    bool restaurando_ = false;

    // The showing and the closing of an entry window. The first showing loads the window
    // (Cargar_Ventana: a load that fails closes it, and a closed window is not shown) and counts
    // as its first activation, even where the desktop does not hand the new window the focus.
    // `mostrar` is the window's own QWidget::setVisible.
    void Mostrar_Entrada(bool visible, const std::function<void(bool)> &mostrar);
    // Whether Form_Unload lets the window close.
    bool Cierre_Aceptado();
    // The question Form_Unload asks first: true when the operator says Yes.
    static bool Preguntar_Cierre();
    virtual void Cargar_Ventana() = 0;
    virtual void Form_Activate() = 0;
    virtual void Form_Unload(int &Cancel) = 0;
    bool cargado_ = false;
    bool cerrado_ = false;
    bool primeraActivacion_ = true;

private:
    // The name, code and tax-number fields of a party or the product (which has no tax number).
    struct Campos_Rol {
        QComboBox *nombre, *codigo;
        QLineEdit *cuit;
    };
    static Campos_Rol Campos_De(const Campos_Entrada &c, Rol rol);
    // The lists that share one model between their boxes, each read by one statement.
    enum class Lista { Clientes, Transportes, Acoplados, Choferes, Productos };
    Pedido_Lista Pedido_De(Lista lista) const;
    Pedido_Lista Pedido_Patentes() const;
    // Reads `lista` here, once the lists read apart are shown, and shows it.
    void Llena_Lista(Lista lista);
    // Shows the rows read of `lista` in its boxes, keeping what they showed as a refill does.
    void Poner_Lista(Lista lista, const Lista_Leida &leida);
    void Poner_Acoplados(const Lista_Leida &leida);
    void Poner_Choferes(const Lista_Leida &leida);
    // Names (sorted) and codes (in code order) of every row of a master table, into the fields
    // of `roles` on every tab, keeping what they showed when the window keeps its texts.
    void Poner_Nombres_Codigos(const QString &word, const QList<Rol> &nombres, const QList<Rol> &codigos,
                               const Lista_Leida &leida);
    QList<QComboBox *> Cajas(const QList<Rol> &roles, bool codigo) const;
    // Shows the rows read from column `columna` of the table of `word` in `boxes`, through the
    // one model all boxes of that column share (put in Spanish order when `ordenar`), and leaves
    // each box on its first entry with its text empty.
    void Llenar_Listas(const QString &word, const QString &columna, const QList<QComboBox *> &boxes,
                       const Lista_Leida &leida, int columnaLeida, bool ordenar);

    Reglas_Entrada reglas_;
    QList<Campos_Entrada> pestanias_;
    // The driver boxes of a tab: whether the DNI shown was written by a name lookup (and what
    // the box held before it), and the DNI whose lookup is writing the name.
    struct Estado_Chofer {
        bool dniDeNombre = false;
        QString dniAnterior;
        bool escribiendoDni = false;
        std::optional<qint32> nombreDesdeDni;
        bool devolviendoDni = false; // the DNI lookup leaves the name being typed alone
    };
    std::array<Estado_Chofer, 2> choferes_{};
    std::map<QComboBox *, std::unique_ptr<Lista_Ordenada>> listas_;
    std::map<QString, std::unique_ptr<Lista_Compartida>> compartidas_; // by word and column
    // The lists read apart, and what waits for them at the entry boxes' first use.
    std::unique_ptr<QObject> necesidad_;
    std::unique_ptr<Lector_Listas> lector_;
    bool listaFallida_ = false;
};
