#pragma once

#include <QString>
#include <array>

// The page of a ticket is 17000 twips high; a label whose top is there or lower is parked
// below it and not printed.
constexpr int kAltoPagina = 17000;

// What never changes about one label of the ticket designer: the model item it stands for,
// its hint, the menu it opens (0 for none), its placeholder value and its parking place.
struct EtiquetaFija {
    int item = -1;
    const char *hint = "";
    int menu = 0;
    const char *relleno = "";
    int parqueIzq = 0;
    int parqueSup = 0;
};

// A text label by its index (0 to 25, 31 to 43); nullptr for the indexes without a label.
const EtiquetaFija *Etiqueta_Texto(int label);
// The separator lines 0 to 4 (items 20 to 24).
const EtiquetaFija &Etiqueta_Linea(int line);
// True for the title labels (0, 1, 31 to 34), whose caption is all they print.
bool Es_Titulo(int label);
// The name the user knows model `n` (1 to 5) by: "Ticket 1" to "Ticket 4", "T. FISCAL".
QString Nombre_Modelo(int n);
// The caption of item `item` in the active ticket model ("1" when the model has none), as the
// browsers title their values.
QString Titulo_Modelo_Activo(int item);

// One label of a model: place in twips, caption, print-caption flag and font.
struct EtiquetaModelo {
    int left = 0;
    int top = 0;
    QString texto;
    bool conTexto = true;
    QString fuente = QStringLiteral("Courier");
    double tamanio = 9.75;
    bool negrita = false;

    bool enPagina() const { return top < kAltoPagina; }
};

// A ticket layout model as the settings file keeps it, section "Ticket" followed by its number:
// 44 items of eight keys each. The text labels are indexed as the designer's labels; lines
// 0 to 4 are items 20 to 24.
class ModeloTicket
{
public:
    ModeloTicket();

    std::array<EtiquetaModelo, 46> textos;
    std::array<EtiquetaModelo, 5> lineas;

    // Puts every label in its parking place.
    void aparcar();
    void aparcarTexto(int label);
    void aparcarLinea(int line);

    // Loads model n. Throws RuntimeError when a value cannot be converted; what was read
    // before stays.
    void abrir(int n);
    // Writes all 44 items of model n, every key. True when every key reads back as written.
    bool guardar(int n) const;

    static QString seccion(int n);
};
