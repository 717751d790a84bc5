#pragma once

#include "master/VentanaDocumentos.h"

class Etiqueta;
class Imagen;
class QCheckBox;
class QFrame;
class QLineEdit;
class QToolButton;

// An up-down control beside a box: its arrows step the number in the box by 1 and go no
// lower than `minimo` and no higher than `maximo`. Typing into the box is not limited by it.
class ArribaAbajo : public QWidget
{
    Q_OBJECT
public:
    ArribaAbajo(const QString &name, QLineEdit *companero, int minimo, int maximo, QWidget *parent);

    void Arriba() { Paso(1); }
    void Abajo() { Paso(-1); }
    int Minimo() const { return minimo_; }
    int Maximo() const { return maximo_; }

    QToolButton *cmdArriba;
    QToolButton *cmdAbajo;

private:
    void Paso(int paso);

    QLineEdit *companero_;
    int minimo_;
    int maximo_;
};

// What sets the chassis and trailers windows apart besides their table.
struct DefinicionUnidad {
    QString tablaTipos;    // table word of the types, "TChasis"
    QString prefijoImagen; // picture file of a type: "Gif/" + prefix + type + ".gif"
    int tipoMaximo = 6;    // the up-down control's top
    bool bocina = false;   // the reverse-horn box
    int corrimiento = 0;   // twips the type rows stand higher without the horn row
};

// A record window on a vehicle part known by its plate (chassis, trailer): make, model,
// insurance, tare, remarks, three due-date boxes and a type. The type box shows the type's
// picture, maximum weight and description from the part's own type table; a click on the
// picture repairs empty values from the current row on.
class VentanaUnidad : public VentanaDocumentos
{
    Q_OBJECT
public:
    static constexpr int kTipo = 50;
    static constexpr int kBocina = 60;
    static constexpr int kMaximoDesconocido = 999999;

    QLineEdit *txtTipo;
    ArribaAbajo *UpDown1;
    QLabel *lblPMaximo;
    QLineEdit *txtPMaximo;
    QLineEdit *txtDescripcion;
    QFrame *PicCamion;
    Imagen *ImgChasis;
    QCheckBox *chkBocina = nullptr;

    // Maximum weight of the type in the type box; fills the description box.
    int Peso_Max();
    void txtTipo_Change();
    void ImgChasis_Click();

protected:
    VentanaUnidad(DefinicionVentana definicion, DefinicionUnidad unidad, Parte parte, QWidget *parent);

    bool Validar() override;
    QVariant Clave_Guardada() const override;
    void Valores_Nuevos() override;
    QString Pregunta_Eliminar() const override;
    void Al_Cambiar_Modo(bool edicion) override;

private:
    void chkBocina_Click();

    DefinicionUnidad unidad_;
};

// The window of a vehicle part as laid out for its table: the fields, texts and list; the
// caller sets name, caption, size, place and button row.
DefinicionVentana Definicion_Unidad(const QString &palabra, const DefinicionUnidad &unidad);

// Loads the picture of a type, the file "Gif/" + prefix + type + ".gif" of the program folder
// ("CAM0" and 12 give Gif/CAM012.gif), into `imagen`. A file that cannot be loaded leaves the
// picture as it was; false then.
bool Cargar_Imagen_Tipo(QLabel *imagen, const QString &prefijo, const QString &tipo);
