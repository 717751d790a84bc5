// A record window on more rows than one page of the paged list: it reads only the rows it
// shows, so the order, the places it computes and the rows other tools write must all agree
// with what a walk through every row shows.
#include "common/ModalDialogs.h"
#include "common/OtraHerramienta.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Filtros.h"
#include "foundation/Globals.h"
#include "foundation/ListaPaginada.h"
#include "foundation/frmBusqueda.h"
#include "master/frmPRODUCTO.h"
#include "platform/TextoSql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

struct Fila {
    int codigo;
    QString nombre; // null: no name
};

class VentanaPaginada : public BothEnginesTest
{
protected:
    // 150 products whose names run in another order than their codes, over three pages, and
    // three rows another tool wrote: one without a name and two names that sort as one.
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        Usuario_Actual = QStringLiteral("ANA");
        QStringList valores;
        for (int codigo = 1; codigo <= 150; ++codigo) {
            const QString nombre = QStringLiteral("P%1").arg((codigo * 37) % 151, 3, 10, QLatin1Char('0'));
            valores << QStringLiteral("(%1, '%2')").arg(codigo).arg(nombre);
            filas.push_back({codigo, nombre});
        }
        base->ejecutar(QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES ") + valores.join(QLatin1Char(',')));
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES "
                                               "(151, NULL), (152, 'Álamo'), (153, 'ALAMO')"));
        filas.push_back({151, QString()});
        filas.push_back({152, QStringLiteral("Álamo")});
        filas.push_back({153, QStringLiteral("ALAMO")});
        ASSERT_TRUE(w.Form_Load());
    }

    // The codes in the order of the names as the engine sorts them: Spanish order, a row
    // without a name first on SQLite and last on PostgreSQL.
    QList<int> porNombre() const
    {
        std::vector<Fila> ordenadas = filas;
        const bool vaciasPrimero = GetParam() == Motor::SQLite;
        std::stable_sort(ordenadas.begin(), ordenadas.end(), [&](const Fila &a, const Fila &b) {
            if (a.nombre.isNull() != b.nombre.isNull())
                return a.nombre.isNull() == vaciasPrimero;
            return !a.nombre.isNull() && Antes_Espaniol(a.nombre, b.nombre);
        });
        QList<int> codigos;
        for (const Fila &f : ordenadas)
            codigos << f.codigo;
        return codigos;
    }

    QString contador(int lugar) const { return QStringLiteral("Producto: %1/%2").arg(lugar).arg(filas.size()); }

    int codigo() const { return w.Texto(0).toInt(); }

    std::vector<Fila> filas;
    frmPRODUCTO w;
};

TEST_P(VentanaPaginada, ScrollingToTheEndAndBackShowsEveryRowInItsOrder)
{
    w.Lbl_Campo_DblClick(1);
    const QList<int> esperados = porNombre();
    QList<int> adelante{codigo()};
    for (int i = 1; i < esperados.size(); ++i) {
        w.Data1->cmdSiguiente->click();
        adelante << codigo();
    }
    EXPECT_EQ(adelante, esperados);
    EXPECT_EQ(w.Data1->Caption(), contador(int(filas.size())));

    // From the last row back, and from the first to the last in one jump.
    w.Data1->cmdPrimero->click();
    w.Data1->cmdUltimo->click();
    QList<int> atras{codigo()};
    for (int i = 1; i < esperados.size(); ++i) {
        w.Data1->cmdAnterior->click();
        atras << codigo();
    }
    std::reverse(atras.begin(), atras.end());
    EXPECT_EQ(atras, esperados);
    EXPECT_EQ(w.Data1->Caption(), contador(1));
}

TEST_P(VentanaPaginada, SortThenSearchLandsOnTheRowAWalkReaches)
{
    w.Lbl_Campo_DblClick(1);
    const QList<int> esperados = porNombre();
    const struct {
        int tipo;
        const char *dato;
        int codigo; // the row found, 0 for none
    } busquedas[] = {
        {Criterio::Numero, "75", 75},    {Criterio::Numero, "151", 151},  // the row without a name
        {Criterio::Texto, "álamo", 152}, {Criterio::Texto, "alamo", 153}, // accents are letters of their own
        {Criterio::Texto, "p07", 108},                                    // the first name holding it: P070
        {Criterio::Numero, "75.3", 0},   {Criterio::Texto, "NADA", 0},
    };
    for (const auto &b : busquedas) {
        const QString columna = b.tipo == Criterio::Numero ? QStringLiteral("CODIGO") : QStringLiteral("NOMBRE");
        w.Data1->MoveLast();
        const bool hallada = w.Buscar(Criterio_Busqueda(columna, b.tipo, QString::fromUtf8(b.dato)));
        EXPECT_EQ(hallada, b.codigo != 0) << b.dato;
        if (b.codigo == 0) {
            EXPECT_EQ(w.Data1->Caption(), contador(-3)) << b.dato;
            EXPECT_TRUE(w.Texto(0).isEmpty()) << b.dato;
            continue;
        }
        const int lugar = int(esperados.indexOf(b.codigo)) + 1;
        EXPECT_EQ(w.Data1->Caption(), contador(lugar)) << b.dato;
        EXPECT_EQ(codigo(), b.codigo) << b.dato;
        // The arrows go on from the row found.
        w.Data1->cmdSiguiente->click();
        EXPECT_EQ(codigo(), esperados.value(lugar, esperados.last())) << b.dato;
    }
}

TEST_P(VentanaPaginada, ASavedRowThatTheSortMovesIsShownInItsNewPlace)
{
    w.Lbl_Campo_DblClick(1);
    const struct {
        int codigo;
        const char *nombre;
    } cambios[] = {{10, "A000"}, {10, "Ñandú"}, {140, "P0725"}, {2, "ZZZ"}};
    for (const auto &c : cambios) {
        ASSERT_TRUE(w.Buscar(Criterio_Busqueda(QStringLiteral("CODIGO"), Criterio::Numero, QString::number(c.codigo))));
        w.cmdEditar_Click();
        w.Fijar_Texto(1, QString::fromUtf8(c.nombre));
        w.cmdActualizar_Click();
        ASSERT_FALSE(w.En_Edicion()) << c.nombre;
        for (Fila &f : filas)
            if (f.codigo == c.codigo)
                f.nombre = QString::fromUtf8(c.nombre);
        const QList<int> esperados = porNombre();
        const int lugar = int(esperados.indexOf(c.codigo)) + 1;
        EXPECT_EQ(w.Data1->Caption(), contador(lugar)) << c.nombre;
        EXPECT_EQ(w.Texto(1), QString::fromUtf8(c.nombre));
        w.Data1->cmdAnterior->click();
        EXPECT_EQ(codigo(), esperados.at(qMax(lugar - 2, 0))) << c.nombre;
    }
    EXPECT_TRUE(scripted().messages().isEmpty());
}

// The window by name on a row found far into its list: another workstation renames that row to
// come first, deletes a row after it and adds one; the next arrow goes on with the rows that
// follow it as the window read it.
TEST_P(VentanaPaginada, TheNextArrowAfterARowAnotherWorkstationRenamedShowsTheRowsThatFollowedIt)
{
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1001 UNION ALL SELECT n + 1 FROM t WHERE n < 2200) "
                                           "INSERT INTO productos (CODIGO, NOMBRE) SELECT n, 'Q' || n FROM t"));
    for (int codigo = 1001; codigo <= 2200; ++codigo)
        filas.push_back({codigo, QStringLiteral("Q%1").arg(codigo)});
    w.Lbl_Campo_DblClick(1);
    const QList<int> esperados = porNombre();
    const int lugar = 10 * ListaPaginada::kTamanioPagina; // the last row of a page
    ASSERT_TRUE(w.Buscar(
        Criterio_Busqueda(QStringLiteral("CODIGO"), Criterio::Numero, QString::number(esperados[lugar - 1]))));
    ASSERT_EQ(w.Data1->Caption(), contador(lugar));
    Otra_Herramienta(*base, QStringLiteral("UPDATE productos SET NOMBRE = 'A000' WHERE CODIGO = %1").arg(esperados[lugar - 1]));
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM productos WHERE CODIGO = %1").arg(esperados[lugar + 1]));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES (3000, 'Q%1A')").arg(esperados[lugar]));
    QList<int> siguientes;
    for (int i = 0; i < 3; ++i) {
        w.Data1->cmdSiguiente->click();
        siguientes << codigo();
    }
    EXPECT_EQ(siguientes, (QList<int>{esperados[lugar], 3000, esperados[lugar + 2]}));
}

TEST_P(VentanaPaginada, RowsAnotherToolWritesAreShownWhereTheWindowGoes)
{
    // A row changed after the window opened is shown as stored when the arrows reach it.
    Otra_Herramienta(*base, QStringLiteral("UPDATE productos SET NOMBRE = 'Cambiado por otro' WHERE CODIGO = 2"));
    w.Data1->cmdSiguiente->click();
    EXPECT_EQ(codigo(), 2);
    EXPECT_EQ(w.Texto(1), QStringLiteral("Cambiado por otro"));

    // Rows added meanwhile are counted and placed once a save reads the rows again.
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES (0, 'Primero'), (200, 'Último')"));
    w.cmdEditar_Click();
    w.Fijar_Texto(1, QStringLiteral("DOS"));
    w.cmdActualizar_Click();
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Producto: 3/155"));
    EXPECT_EQ(w.Texto(1), QStringLiteral("DOS"));
    w.Data1->cmdPrimero->click();
    EXPECT_EQ(w.Texto(1), QStringLiteral("Primero"));
    w.Data1->cmdUltimo->click();
    EXPECT_EQ(w.Texto(1), QStringLiteral("Último"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Producto: 155/155"));
}

TEST_P(VentanaPaginada, ASearchShowsARowAnotherWorkstationAddedAfterTheCount)
{
    // The window counted 153 rows; the row added sorts after all of them.
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES (200, 'ZORZAL')"));
    const std::pair<int, QString> busquedas[] = {{0, QStringLiteral("200")}, {1, QStringLiteral("zorzal")}};
    for (const auto &[caja, texto] : busquedas) {
        w.Data1->cmdPrimero->click();
        whenModal<frmBusqueda>([texto](frmBusqueda &d) {
            d.TxtDato->setText(texto);
            d.CmdOkDato->click();
        });
        w.txt_Dato_DblClick(caja);
        EXPECT_EQ(codigo(), 200) << texto.toStdString();
        EXPECT_EQ(w.Texto(1), QStringLiteral("ZORZAL")) << texto.toStdString();
        EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Producto: 154/154")) << texto.toStdString();
    }
}

VORTA_ON_BOTH_ENGINES(VentanaPaginada);

} // namespace
