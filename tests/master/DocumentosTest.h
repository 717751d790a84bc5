#pragma once

// The driver, chassis and trailer windows as the warning dialog opens them, over a few rows
// with their document dates: the fixture of the document tests.

#include "master/Advertencia.h"
#include "master/VentanaRegistros.h"

#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "platform/Clock.h"

#include <QColor>
#include <QDate>
#include <QLineEdit>
#include <QPalette>
#include <map>
#include <memory>

namespace documentos {

inline const QDate kHoy(2026, 6, 15);
inline const QColor kRojo(255, 0, 0);

inline QString texto(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

inline QColor colorTexto(const VentanaRegistros &w, int caja)
{
    return w.txt_Dato.value(caja)->palette().color(QPalette::Text);
}

// What the windows tell the dialog, kept for the test to read.
class DialogoFalso : public Informe_Advertencia
{
public:
    void Titulo_Parte(int parte, const QString &titulo) override { titulos[parte] = titulo; }
    void Marcar_Documento(int indice, bool ok) override { marcas[indice] = ok; }

    std::map<int, QString> titulos;
    std::map<int, bool> marcas;
};

// Chassis AAA111, B'OB and CCC333 in plate order, trailer ACP100 and driver ANA (100), with
// the clock fixed on 15/06/2026 and the fake dialog taking the reports.
class DocumentosTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clock::setNow(QDateTime(kHoy, QTime(10, 30)));
        Usuario_Actual = QStringLiteral("ANA");
        Colores_Documento.fill(0);
        Editar_Chasis = Editar_Acoplado = Editar_Chofer = false;
        Advertencia_Abierta = &dialogo;
        const QString chasis = QStringLiteral(
            "INSERT INTO chasis (PATENTE, TIPO, VPOLIZA, VRECIBO, VRTECNICA, BOCINA) VALUES (?, 0, ?, ?, ?, ?)");
        base->ejecutar(chasis, {QStringLiteral("CCC333"), kHoy, kHoy, kHoy, true});
        base->ejecutar(chasis, {QStringLiteral("AAA111"), kHoy.addDays(1), kHoy.addDays(-1), kHoy, true});
        base->ejecutar(chasis, {QStringLiteral("B'OB"), kHoy.addDays(-3), kHoy.addDays(-2), kHoy.addDays(9), true});
        base->ejecutar(QStringLiteral("INSERT INTO acoplados (PATENTE, TIPO, VPOLIZA, VRECIBO, VRTECNICA) "
                                      "VALUES ('ACP100', 0, ?, ?, ?)"),
                       {kHoy, kHoy, kHoy});
        base->ejecutar(
            QStringLiteral("INSERT INTO choferes (DNI, NOMBRE, VPOLIZA, VRECIBO, CARNET) VALUES (100, 'ANA', ?, ?, ?)"),
            {kHoy, kHoy.addDays(-1), kHoy.addYears(1)});
    }

    void TearDown() override
    {
        Advertencia_Abierta = nullptr;
        Clock::setNow(QDateTime());
        DatabaseTest::TearDown();
    }

    static Filtro_Advertencia fila(const char *columna, const QString &valor)
    {
        Filtro_Advertencia filtro;
        filtro.Columna = QString::fromLatin1(columna);
        filtro.Valor = valor;
        return filtro;
    }

    static Filtro_Advertencia nuevo()
    {
        Filtro_Advertencia filtro;
        filtro.Nuevo = true;
        return filtro;
    }

    // A window opened as the dialog opens it.
    template <class V>
    std::unique_ptr<V> abrir(const Filtro_Advertencia &filtro)
    {
        auto w = std::make_unique<V>();
        w->Llama_Advertencia = true;
        w->Filtro = filtro;
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    DialogoFalso dialogo;
};

} // namespace documentos
