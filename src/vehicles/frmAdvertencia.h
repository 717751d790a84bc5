#pragma once

#include "master/Advertencia.h"
#include "vehicles/EstadoControl.h"

#include <QDialog>
#include <QString>

#include <QList>

#include <array>
#include <functional>
#include <utility>

class QGroupBox;
class QLabel;
class QPushButton;

// "Control Vehicular": one pass or fail picture per document of the last check, the company,
// plates, driver, vehicle type and maximum weight. A double-click on a picture opens the part's
// master window on its record (or a new one) to correct it; "Aceptar" (Enter and Escape too)
// turns the pictures into Resultado_Control.
class frmAdvertencia : public QDialog, public Informe_Advertencia
{
    Q_OBJECT
public:
    enum Parte { Chofer = 0, Chasis = 1, Acoplado = 2 };

    explicit frmAdvertencia(QWidget *parent = nullptr);
    ~frmAdvertencia() override;

    std::array<QGroupBox *, 3> Frame{}; // by part
    std::array<QLabel *, 10> Lbl_Campo{};
    std::array<QLabel *, 10> Image1{};
    QGroupBox *Frame_Descripcion, *Frame_PM;
    QLabel *lblDescripcion, *lblPM, *lblAnuncio;
    QLabel *ImageOK, *ImageMal;
    QPushButton *cmdAceptar;

    void Form_Load();
    void Image1_DblClick(int index);
    void cmdAceptar_Click();

    // The tag of a picture: "OK" or "ERROR".
    QString Tag_Imagen(int index) const;

    void Titulo_Parte(int parte, const QString &titulo) override;
    void Marcar_Documento(int indice, bool ok) override;

    // Opens the master window of a part modally on `filtro`. The real windows by default.
    std::function<void(Parte parte, const Filtro_Advertencia &filtro)> Abrir_Ventana;

    // The part a picture belongs to.
    static Parte Parte_De(int index);

    void reject() override; // Escape presses "Aceptar"

private:
    // Lays the part frames out for their titles, and the dialog around them (see the source).
    void Acomodar_Marcos();

    // The controls below the frames, each with its designed top in twips.
    QList<std::pair<QWidget *, int>> abajo_;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The rows frames of widths `anchos` stand in, by their indices, laid left to right with `entre`
// pixels between them and `izquierda` pixels of margin either side: a frame that would pass the
// width `ancho` begins a row below, unless it stands alone in its row.
QList<QList<int>> Filas_De_Marcos(const QList<int> &anchos, int izquierda, int entre, int ancho);
