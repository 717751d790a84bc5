#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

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

// How a window keeps its lists.
struct Reglas_Listas {
    // More rows than this in the plate, trailer or driver table leave their lists empty, so that
    // a large table costs no more than this many rows; 0: every row is listed.
    int Limite = 0;
    // A refill writes back what the party, product and driver-name fields showed; otherwise they
    // are left empty, and the driver's name comes back through its document number alone.
    bool Conservar_Textos = true;
};

// The entry fields of a vehicle that the weighing window and the control station both show, and
// the rules they run alike. A window derives from it and names its fields, one set per tab.
class Entrada_Vehiculo
{
public:
    // Fills every list, in the order the window's load has always done it.
    void Llena_Listas();
    // Each list from its master table, on every tab; sorted lists show their entries in
    // alphabetical order whatever order they are read in, code lists in code order. The plate,
    // trailer and document-number fields keep their texts through the refill.
    void Llena_Lista_Patentes();
    void Llena_Lista_Clientes();
    void Llena_Lista_Transportes();
    void Llena_Lista_Acoplados();
    void Llena_Lista_Choferes();
    void Llena_Lista_Productos();

    // Writes a text into a field as the program does: the field's change rule follows as for
    // typing, and the same text is no change.
    virtual void Poner(QComboBox *field, const QString &text);

    // The first `columns` columns of the rows of a query on the table of `word`, each as a list of
    // texts (a Null as the empty text); more rows than `limit` (when not 0) give empty lists.
    // Failures reach the caller.
    static QList<QStringList> Leer_Columnas(const QString &word, const QString &sql, int columns, int limit = 0);
    // Empties list boxes, their texts included, and fills them with one list, put in order once
    // for all of them when `sorted`.
    static void Llenar_Listas(const QList<QComboBox *> &boxes, QStringList entries, bool sorted);

protected:
    explicit Entrada_Vehiculo(Reglas_Listas reglas) : reglas_(reglas) {}
    virtual ~Entrada_Vehiculo() = default;

    // The fields of each tab, the first tab's first; the plate list is the first tab's alone.
    void Fijar_Campos(const QList<Campos_Entrada> &pestanias) { pestanias_ = pestanias; }
    const QList<Campos_Entrada> &Pestanias() const { return pestanias_; }

    // Whether the plate list offers the plates the control station registered rather than the
    // vehicle combinations.
    virtual bool Patentes_Controladas() const { return false; }

    // A refill is writing back the texts it kept: a name lookup proposes no default party.
    bool restaurando_ = false;

private:
    enum class Rol { Transportista, Remitente, Destinatario, Producto };
    // The name, code and tax-number fields of a party or the product (which has no tax number).
    struct Campos_Rol {
        QComboBox *nombre, *codigo;
        QLineEdit *cuit;
    };
    static Campos_Rol Campos_De(const Campos_Entrada &c, Rol rol);
    // Names (sorted) and codes (in code order) of every row of a master table, into the fields
    // of `roles` on every tab, keeping what they showed when the window keeps its texts.
    void Llena_Nombres_Codigos(const QString &word, const QList<Rol> &nombres, const QList<Rol> &codigos);
    QList<QComboBox *> Cajas(const QList<Rol> &roles, bool codigo) const;

    Reglas_Listas reglas_;
    QList<Campos_Entrada> pestanias_;
};
