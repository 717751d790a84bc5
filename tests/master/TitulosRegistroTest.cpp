#include "master/VentanaRegistros.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A record window of two fields whose captions share a column 360 twips from the left, the
// second one far too long for the room before its box.
class DosCampos : public VentanaRegistros
{
public:
    explicit DosCampos(const QString &titulo) : VentanaRegistros(Definicion(titulo), nullptr) { }

private:
    static DefinicionVentana Definicion(const QString &titulo)
    {
        DefinicionVentana d;
        d.nombre = "frmDosCampos";
        d.titulo = QStringLiteral("Dos Campos");
        d.tamanio = QSize(6015, 2730);
        d.palabra = QStringLiteral("Productos");
        d.campos = {CampoRegistro::Caja(0, QStringLiteral("CODIGO"), {1560, 120, 1455, 285}).Titulo(QStringLiteral("Codigo:"), {360, 120}),
                    CampoRegistro::Caja(1, QStringLiteral("NOMBRE"), {1560, 480, 4335, 285}).Titulo(titulo, {360, 480})};
        d.filaBotones = 1920;
        return d;
    }
};

TEST(TitulosRegistro, AColumnMovedLeftForALongCaptionStopsAtTheWindowsMargin)
{
    // A caption that fits leaves its column where it was designed.
    const DosCampos corto(QStringLiteral("Nombre:"));
    EXPECT_EQ(corto.Lbl_Campo[1]->x(), 360 / 15);
    EXPECT_EQ(corto.Lbl_Campo[0]->x(), 360 / 15);

    // One that does not moves its column left as far as the margin of 120 twips, no further.
    const DosCampos largo(QString(40, QLatin1Char('W')) + QLatin1Char(':'));
    EXPECT_EQ(largo.Lbl_Campo[1]->x(), 120 / 15);
    EXPECT_EQ(largo.Lbl_Campo[0]->x(), 120 / 15) << "the column moves together";
}

} // namespace
