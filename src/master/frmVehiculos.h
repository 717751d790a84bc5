#pragma once

#include "master/VentanaRegistros.h"

class Imagen;
class QFrame;
class QLineEdit;

// The vehicle combinations of one transport company: each row joins a chassis plate, a
// trailer plate and a driver's document number under the company's code. In edit mode three
// "..." buttons open the chassis, trailers and drivers windows to pick them; two pictures show
// the chassis type and the trailer type of the plates in the boxes.
class frmVehiculos : public VentanaRegistros
{
    Q_OBJECT
public:
    explicit frmVehiculos(QWidget *parent = nullptr);

    // The company whose vehicles the window keeps, set by its opener before showing it: the
    // current record of the transport companies window. A Null code makes the opening fail.
    QVariant Codigo_Transporte;
    QString Nombre_Transporte;

    QPushButton *cmdChasis;
    QPushButton *cmdAcoplado;
    QPushButton *cmdChoferes;
    QFrame *PicCamion;
    Imagen *ImgChasis;
    Imagen *ImgAcoplado;

    void cmdChasis_Click();
    void cmdAcoplado_Click();
    void cmdChoferes_Click();
    void txt_Dato_Change(int index);
    // The type pictures of the plate box and of the trailer box.
    void Imagen_Chasis();
    void Imagen_Acoplado();

protected:
    void Antes_De_Enlazar() override;
    QString Seleccion() const override;
    void Valores_Nuevos() override;
    bool Validar() override;
    void Completar_Registro() override;
    QVariant Clave_Guardada() const override;
    QString Pregunta_Eliminar() const override;
    void Al_Cambiar_Modo(bool edicion) override;

private:
    QLineEdit *Caja(int index) const;
};
