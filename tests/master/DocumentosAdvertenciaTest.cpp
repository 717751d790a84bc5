/*
 * Tests the chassis, trailer and driver windows when they are opened through the fixture's fake
 * document dialog. On saving or closing, each window reports back a title and check marks, keyed
 * by index. A window opens in edit mode when its edit-request global is set, and the opening
 * clears that request. A colour slot set in Colores_Documento draws its date field in red. Between
 * cases, `dialogo` is replaced with a fresh DialogoFalso, so each check sees only its own reports.
 */
#include "master/frmAcoplados.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"

#include "DocumentosTest.h"

#include "common/ModalDialogs.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Globals.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace {

using namespace documentos;

// The mode (the trailers window's own En_Edicion is a flag of its own).
bool edicion(const VentanaRegistros &w)
{
    // Calling through the base reference selects VentanaRegistros::En_Edicion(), not frmAcoplados'
    // member of the same name.
    return w.En_Edicion();
}

TEST_F(DocumentosTest, AFailedPolicyOpensItsChassisInEditModeInRedAndASaveReportsTheSavedRow)
{
    // Here colour slot 4 turns chassis field 100 red, and later slot 5 turns field 101 red.
    Colores_Documento[4] = 255;
    Editar_Chasis = true;
    auto w = abrir<frmChasis>(fila("PATENTE", QStringLiteral("B'OB")));
    EXPECT_EQ(w->Texto(0), QStringLiteral("B'OB"));
    EXPECT_TRUE(w->En_Edicion());
    // The edit request is consumed by this opening and does not carry to the next one.
    EXPECT_FALSE(Editar_Chasis);
    EXPECT_EQ(colorTexto(*w, 100), kRojo);
    EXPECT_NE(colorTexto(*w, 101), kRojo);
    EXPECT_NE(colorTexto(*w, 102), kRojo);

    w->Fijar_Texto(100, texto(kHoy.addYears(1)));
    w->chkBocina->setChecked(false);
    w->cmdActualizar_Click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->Llama_Advertencia);
    EXPECT_EQ(dialogo.titulos, (std::map<int, QString>{{1, QStringLiteral("Chasis: B'OB")}}));
    // Mark 4 follows the date a year ahead and is true, mark 9 follows the unchecked horn box and
    // is false.
    EXPECT_EQ(dialogo.marcas, (std::map<int, bool>{{4, true}, {9, false}, {5, false}, {3, true}}));

    // The next opening starts with the normal colour, here on the first row, which is marked too.
    Colores_Documento[4] = 0;
    Colores_Documento[5] = 255;
    auto v = abrir<frmChasis>(fila("PATENTE", QStringLiteral("AAA111")));
    EXPECT_FALSE(v->En_Edicion());
    EXPECT_NE(colorTexto(*v, 100), kRojo);
    EXPECT_EQ(colorTexto(*v, 101), kRojo);
    // ... and stays red on any row it moves to.
    v->Data1->MoveNext();
    // The colour stays on the field after moving to the next row.
    EXPECT_EQ(colorTexto(*v, 101), kRojo);
}

TEST_F(DocumentosTest, CancelReportsNothingAndTheEditRequestHoldsForOneOpening)
{
    Editar_Chasis = true;
    auto w = abrir<frmChasis>(fila("PATENTE", QStringLiteral("AAA111")));
    ASSERT_TRUE(w->En_Edicion());
    w->Fijar_Texto(100, texto(kHoy.addYears(1)));
    w->cmdCancelar_Click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(dialogo.titulos.empty());
    EXPECT_TRUE(dialogo.marcas.empty());
    // The stored date is still the fixture's kHoy + 1, not the typed date, so cancelling saved
    // nothing.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT VPOLIZA FROM chasis WHERE PATENTE = 'AAA111'")).toDate(), kHoy.addDays(1));

    // Reopened from an OK picture: view mode.
    auto v = abrir<frmChasis>(fila("PATENTE", QStringLiteral("AAA111")));
    EXPECT_FALSE(v->En_Edicion());
    EXPECT_EQ(v->Texto(0), QStringLiteral("AAA111"));
}

TEST_F(DocumentosTest, ANewTrailerIsAddedAndReportedWhenSaved)
{
    auto w = abrir<frmAcoplados>(nuevo());
    ASSERT_TRUE(edicion(*w));
    EXPECT_EQ(w->Texto(0), QString());
    w->Fijar_Texto(0, QStringLiteral("TR001"));
    for (int fecha : {100, 101, 102})
        w->Fijar_Texto(fecha, texto(kHoy.addMonths(1)));
    w->cmdActualizar_Click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM acoplados WHERE PATENTE = 'TR001'")).toInt(), 1);
    EXPECT_EQ(dialogo.titulos, (std::map<int, QString>{{2, QStringLiteral("Acoplado: TR001")}}));
    EXPECT_EQ(dialogo.marcas, (std::map<int, bool>{{6, true}, {7, true}, {8, true}}));
}

TEST_F(DocumentosTest, TheCloseBoxReportsEverythingInViewModeAndTheCaptionAloneInEditMode)
{
    auto w = abrir<frmChoferes>(fila("NOMBRE", QStringLiteral("ANA")));
    w->reject();
    EXPECT_EQ(dialogo.titulos, (std::map<int, QString>{{0, QStringLiteral("Chofer: ANA")}}));
    EXPECT_EQ(dialogo.marcas, (std::map<int, bool>{{0, true}, {1, true}, {2, false}}));
    EXPECT_FALSE(w->Llama_Advertencia);

    dialogo = DialogoFalso();
    Editar_Chofer = true;
    auto e = abrir<frmChoferes>(fila("NOMBRE", QStringLiteral("ANA")));
    ASSERT_TRUE(e->En_Edicion());
    e->Fijar_Texto(1, QStringLiteral("ANALIA"));
    e->reject();
    // In edit mode, closing reports the caption with the typed but unsaved name, and reports no
    // marks.
    EXPECT_EQ(dialogo.titulos, (std::map<int, QString>{{0, QStringLiteral("Chofer: ANALIA")}}));
    EXPECT_TRUE(dialogo.marcas.empty());

    // A window the dialog did not open reports nothing.
    dialogo = DialogoFalso();
    // This window is built directly rather than through abrir, so it has no dialog to report to.
    frmChoferes otra;
    ASSERT_TRUE(otra.Form_Load());
    otra.reject();
    EXPECT_TRUE(dialogo.titulos.empty());
}

TEST_F(DocumentosTest, EachDateIsReportedAgainstTodayAndTheHornByItsBox)
{
    const struct {
        const char *caso;
        QVariant poliza;
        bool bocina;
        bool polizaOk;
    } casos[] = {
        {"today", kHoy, true, true},
        {"yesterday", kHoy.addDays(-1), true, false},
        {"the no-date value", Fec_Defecto, true, false},
        {"no date at all", QVariant(QMetaType(QMetaType::QDate)), false, false},
    };
    for (const auto &c : casos) {
        dialogo = DialogoFalso();
        // The values bind in order to the two ? placeholders.
        base->ejecutar(QStringLiteral("UPDATE chasis SET VPOLIZA = ?, BOCINA = ? WHERE PATENTE = 'CCC333'"),
                       {c.poliza, c.bocina});
        auto w = abrir<frmChasis>(fila("PATENTE", QStringLiteral("CCC333")));
        w->reject();
        EXPECT_EQ(dialogo.marcas, (std::map<int, bool>{{4, c.polizaOk}, {9, c.bocina}, {5, true}, {3, true}})) << c.caso;
    }
}

TEST_F(DocumentosTest, TheRowShownAtClosingIsReportedAndAnEmptyTableStillReports)
{
    auto w = abrir<frmChasis>(fila("PATENTE", QStringLiteral("AAA111")));
    // Moving from AAA111 to the next row, B'OB, makes that row the one reported at closing.
    w->Data1->MoveNext();
    w->reject();
    EXPECT_EQ(dialogo.titulos.at(1), QStringLiteral("Chasis: B'OB"));
    EXPECT_EQ(dialogo.marcas, (std::map<int, bool>{{4, false}, {9, true}, {5, false}, {3, true}}));

    // A plate that is not there: no current row, nothing to report but failures.
    dialogo = DialogoFalso();
    auto x = abrir<frmChasis>(fila("PATENTE", QStringLiteral("B'O")));
    // "B'O" matches no plate, so no row is current and the title ends with an empty plate.
    EXPECT_FALSE(x->Data1->Hay_Registro());
    x->reject();
    EXPECT_EQ(dialogo.titulos.at(1), QStringLiteral("Chasis: "));

    dialogo = DialogoFalso();
    base->ejecutar(QStringLiteral("DELETE FROM acoplados"));
    Editar_Acoplado = true;
    auto a = abrir<frmAcoplados>(nuevo());
    // With the trailers table emptied, the window opens in view mode despite the edit request, and
    // Llama_Advertencia is set.
    EXPECT_FALSE(edicion(*a));
    EXPECT_TRUE(a->Llama_Advertencia);
    a->reject();
    EXPECT_EQ(dialogo.titulos, (std::map<int, QString>{{2, QStringLiteral("Acoplado: ")}}));
    // The empty trailer still reports its title and all three marks, every one of them false.
    EXPECT_EQ(dialogo.marcas, (std::map<int, bool>{{6, false}, {7, false}, {8, false}}));
}

} // namespace
