/*
 * Tests the client and transport-company record windows against a test database: layout, the
 * default client, new records, searches, sorting, the printed list, the grid and deletion with
 * vehicle combinations. Cases the two windows share loop over kClases, building a fresh window
 * through its factory and checking the same behaviour on that window's own table. Rows go in
 * through cargar, windows load through Form_Load, and modal dialogs are handled either by answers
 * queued in scripted() before the click or by a whenModal callback that runs while the dialog is
 * open. BorrarTransporte and GrillaTransportes are parameterised fixtures;
 * BorrarTransporteOtraBase keeps the vehicles in a separate SQLite file.
 */
#include "master/frmCLIENTES.h"
#include "master/frmTRANSPOR.h"
#include "master/frmVehiculos.h"

#include "common/ModalDialogs.h"
#include "common/OtraHerramienta.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Listado.h"
#include "foundation/Settings.h"
#include "foundation/frmBusqueda.h"
#include "foundation/frmDataGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// The colour a default client's name is expected to take, compared with the Text colour of box 0.
const QColor kRojo(255, 0, 0);

// One row for cargar; with cuit left as nullptr the CUIT column is stored as a typed null QString.
struct Empresa {
    int codigo;
    const char *nombre;
    const char *cuit = nullptr;
};

// One of the two firm windows, for the cases both share.
struct Clase {
    const char *nombre;
    const char *tabla;
    const char *contador; // record counter prefix
    const char *titulo;   // caption of its printed list
    // Builds a new window on each call, so every case owns its own window.
    std::function<std::unique_ptr<VentanaRegistros>()> crear;
};

// Clients first and transports second; TheGridShowsTheWindowsRowsInTheWindowsOrder relies on this
// order through its own titles array.
const Clase kClases[] = {
    {"clientes", "clientes", "Cliente: ", "Listado de Clientes", [] { return std::make_unique<frmCLIENTES>(); }},
    {"transportes", "transportes", "Transporte: ", "Listado de Transportes", [] { return std::make_unique<frmTRANSPOR>(); }},
};

class EmpresasTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The current user; saved rows are expected to carry it as operator (Texto(18) == "ANA").
        Usuario_Actual = QStringLiteral("ANA");
    }

    // Inserts each firm into the named table, always with operator 'OTRO', so an operator of ANA
    // after a save can only have come from the window. Only the table name is spliced into the
    // SQL; the values are bound. An empty list inserts nothing.
    void cargar(const char *tabla, std::initializer_list<Empresa> empresas) const
    {
        for (const Empresa &e : empresas)
            base->ejecutar(QStringLiteral("INSERT INTO %1 (CODIGO, NOMBRE, CUIT, OPERADOR) VALUES (?, ?, ?, 'OTRO')")
                               .arg(QString::fromLatin1(tabla)),
                           {e.codigo, QString::fromLatin1(e.nombre),
                            e.cuit ? QVariant(QString::fromLatin1(e.cuit)) : QVariant(QMetaType::fromType<QString>())});
    }

    // A failed Form_Load is recorded as a non-fatal failure, and the window is still returned to
    // the test.
    template <class V>
    std::unique_ptr<V> abrir() const
    {
        auto w = std::make_unique<V>();
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    // Reads the query's single value as an int, for COUNT(*) checks.
    int contar(const QString &sql) const { return base->valor(sql).toInt(); }

    // Box 0 is the name box in both firm windows.
    static QColor colorNombre(VentanaRegistros &w) { return w.txt_Dato[0]->palette().color(QPalette::Text); }
};

// ---- Clients ------------------------------------------------------------------------------

TEST_F(EmpresasTest, TheClientsWindowHasItsNineteenBoxesAndOpensAtItsPlace)
{
    // Code 7 goes in before code 1; the counter still reads 1/2 when the window opens.
    cargar("clientes", {{7, "SIETE"}, {1, "PLANTA"}});
    frmCLIENTES w;
    QRect lugar;
    QString contador;
    // Runs while the window is shown modally: it records its geometry and counter, then rejects it
    // so that Mostrar returns.
    whenModal<frmCLIENTES>([&](frmCLIENTES &d) {
        lugar = d.geometry();
        contador = d.Data1->Caption();
        d.reject();
    });
    w.Mostrar();
    EXPECT_EQ(w.objectName(), QStringLiteral("frmCLIENTES"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Clientes"));
    // As wide as designed, or wider as far as its button row needs.
    EXPECT_EQ(lugar.topLeft(), QPoint(3675 / 15, 2070 / 15));
    EXPECT_EQ(lugar.height(), 5925 / 15);
    EXPECT_GE(lugar.width(), 6015 / 15);
    EXPECT_EQ(contador, QStringLiteral("Cliente: 1/2"));

    // Each box index with its caption and the length Largo_Caja reports for it. Index 15, the
    // remarks, has no entry, and 16 is the code.
    const struct {
        int caja;
        const char *titulo;
        int largo;
    } cajas[] = {{16, "Codigo:", 10},  {0, "Nombre:", 30},   {1, "Calle:", 25},     {2, "Nro:", 5},
                 {3, "Piso:", 2},      {4, "Dto:", 3},       {5, "Localidad:", 25}, {6, "CP:", 8},
                 {7, "Povincia:", 25}, {8, "C. Pcia:", 2},   {9, "Pais:", 25},      {10, "Tipo Doc.:", 2},
                 {11, "CUIT:", 15},    {12, "EMail:", 50},   {13, "Telefono:", 30}, {14, "Fax:", 20},
                 {17, "Celular:", 20}, {18, "Operador:", 30}};
    // Nineteen boxes numbered 0 to 18 but only eighteen captions, because box 15 has none.
    EXPECT_EQ(w.txt_Dato.size(), 19);
    EXPECT_EQ(w.Lbl_Campo.size(), 18);
    for (const auto &c : cajas) {
        ASSERT_TRUE(w.Lbl_Campo.contains(c.caja)) << c.caja;
        EXPECT_EQ(w.Lbl_Campo[c.caja]->text(), QString::fromLatin1(c.titulo));
        EXPECT_EQ(Largo_Caja(qobject_cast<QLineEdit *>(w.txt_Dato[c.caja])), c.largo) << c.caja;
    }
    EXPECT_FALSE(w.Lbl_Campo.contains(15)) << "the remarks have no caption";
}

TEST_F(EmpresasTest, TheDefaultClientIsReadAtEveryOpeningAndDrawnRedOnlyOnItsRecord)
{
    cargar("clientes", {{1, "PLANTA"}, {7, "SIETE"}, {40000, "GRANDE"}});
    // The colour every name other than the default client's is expected to show.
    const QColor normal = QApplication::palette().color(QPalette::ButtonText);
    // An absent key falls back to code 1. Surrounding blanks are accepted, while 40000, -40000,
    // 7.5 and text give no code. Code 9 is accepted even though no row has it, so no name turns
    // red.
    const struct {
        const char *valor; // nullptr: no key in the settings file
        std::optional<qint16> codigo;
        int rojo; // the code drawn red, 0 none
    } cases[] = {{nullptr, 1, 1},
                 {"7", 7, 7},
                 {" 7 ", 7, 7},
                 {"40000", std::nullopt, 0},
                 {"-40000", std::nullopt, 0},
                 {"7.5", std::nullopt, 0},
                 {"uno", std::nullopt, 0},
                 {"9", 9, 0}};
    // One window opened again and again: each opening reads the setting.
    frmCLIENTES w;
    for (const auto &c : cases) {
        // The setting is written only when valor is non-null. The nullptr case therefore has to
        // come first, before any key exists, and each later case overwrites the one before it.
        if (c.valor)
            Guardar_Config(QStringLiteral("Global"), QStringLiteral("CliDefecto"), QString::fromLatin1(c.valor));
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(w.Cliente_Defecto(), c.codigo) << c.valor;
        // Walks all three rows. The row codes are 1, 7 and 40000, so a rojo of 0 matches no row.
        for (w.Data1->MoveFirst(); !w.Data1->Eof(); w.Data1->MoveNext()) {
            const bool rojo = w.Texto(16).toInt() == c.rojo;
            EXPECT_EQ(w.Es_Cliente_Defecto(), rojo) << c.valor << " " << w.Texto(16).toStdString();
            EXPECT_EQ(colorNombre(w), rojo ? kRojo : normal) << c.valor << " " << w.Texto(16).toStdString();
        }
        // Closes the window before the next case loads it again.
        w.reject();
    }
}

TEST_F(EmpresasTest, TheDefaultClientAsksBeforeAnEditAndIsNeverDeleted)
{
    cargar("clientes", {{1, "PLANTA"}, {2, "OTRO"}});
    auto w = abrir<frmCLIENTES>();
    const int pregunta = Msg::YesNo | Msg::Information | Msg::DefaultButton2;

    // Answering No to the question leaves the record unedited: the name stays locked and the add
    // button stays visible.
    scripted().answer(Msg::No);
    w->cmdEditar_Click();
    expectLastMessage(QStringLiteral("Desea editar el Cliente por defecto? "), pregunta, QStringLiteral("Atencion"));
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_TRUE(Bloqueado(w->txt_Dato[0]));
    EXPECT_FALSE(w->cmdAgregar->isHidden());

    // Answering Yes enters edit mode.
    scripted().answer(Msg::Yes);
    w->cmdEditar_Click();
    EXPECT_TRUE(w->En_Edicion());
    EXPECT_EQ(colorNombre(*w), kRojo) << "the name keeps its colour in edit mode";
    w->cmdCancelar_Click();

    // Clears the earlier messages, so the size check counts only what the delete shows: a refusal,
    // with no question.
    scripted().clear();
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    ASSERT_EQ(scripted().messages().size(), 1) << "nothing is asked";
    expectLastMessage(QStringLiteral("No se puede eliminar el Cliente por defecto"), Msg::Critical,
                      QStringLiteral("Atencion"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM clientes")), 2);
    // The refusal leaves both rows in place and the window on the first one.
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Cliente: 1/2"));

    // Any other client: no question before the edit, the usual one before the deletion.
    w->Data1->MoveNext();
    scripted().clear();
    w->cmdEditar_Click();
    EXPECT_TRUE(w->En_Edicion());
    EXPECT_TRUE(scripted().messages().isEmpty());
    w->cmdCancelar_Click();
    w->Data1->MoveNext();
    w->Fijar_Texto(0, QStringLiteral("TECLEADO")); // the question names the stored name
    scripted().answer(Msg::OK);
    // This question names the row's stored name, OTRO, not the text typed into box 0.
    w->cmdDelete_Click();
    expectLastMessage(QStringLiteral("Desea eliminar el cliente OTRO ? "),
                      Msg::OKCancel | Msg::Critical | Msg::DefaultButton2, QStringLiteral("Atencion"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM clientes")), 1);
}

TEST_F(EmpresasTest, ANewClientAddedOverTheDefaultOneIsNotDrawnRed)
{
    cargar("clientes", {{1, "PLANTA"}, {2, "OTRO"}});
    const QColor normal = QApplication::palette().color(QPalette::ButtonText);
    auto w = abrir<frmCLIENTES>();
    // Code 1 is the default client when no key has been set, so the first record opens in red.
    ASSERT_EQ(colorNombre(*w), kRojo);
    // The new record clears the name and draws it in the normal colour, and the name stays normal
    // while it is typed.
    w->cmdAgregar_Click();
    EXPECT_TRUE(w->Texto(0).isEmpty());
    EXPECT_EQ(colorNombre(*w), normal);
    w->Fijar_Texto(0, QStringLiteral("NUEVO"));
    EXPECT_EQ(colorNombre(*w), normal);
    // Cancelling goes back to record 1, which turns red again.
    w->cmdCancelar_Click();
    EXPECT_EQ(w->Texto(16), QStringLiteral("1"));
    EXPECT_EQ(colorNombre(*w), kRojo) << "back on the default client";
}

// ---- Both firm windows ---------------------------------------------------------------------

TEST_F(EmpresasTest, ANewFirmStartsInArgentinaWithKind80AndCancelsOnAnEmptyTable)
{
    // Neither table has rows here, so the new code is 1.
    for (const Clase &clase : kClases) {
        SCOPED_TRACE(clase.nombre);
        auto w = clase.crear();
        ASSERT_TRUE(w->Form_Load());
        // The window is shown and activated so that the focus check reflects where the add puts
        // the focus.
        w->show();
        w->activateWindow();
        w->cmdAgregar_Click();
        EXPECT_TRUE(w->En_Edicion());
        EXPECT_EQ(w->Texto(16), QStringLiteral("1"));
        EXPECT_EQ(w->Texto(9), QStringLiteral("Argentina"));
        EXPECT_EQ(w->Texto(10), QStringLiteral("80"));
        EXPECT_EQ(w->focusWidget(), w->txt_Dato[16]);
        // Boxes 0 to 17 are editable during the add, while the operator box 18 is hidden.
        for (int i = 0; i <= 17; ++i)
            EXPECT_FALSE(Bloqueado(w->txt_Dato[i])) << i;
        EXPECT_TRUE(w->txt_Dato[18]->isHidden());

        // Cancelling an add on an empty table shows no message and leaves the counter at -1/0.
        w->cmdCancelar_Click();
        EXPECT_FALSE(w->En_Edicion());
        EXPECT_EQ(w->Data1->Caption(), QString::fromLatin1(clase.contador) + QStringLiteral("-1/0"));
        EXPECT_TRUE(scripted().messages().isEmpty());

        w->cmdAgregar_Click();
        w->Fijar_Texto(0, QStringLiteral("NUEVA"));
        w->Fijar_Texto(11, QStringLiteral("30-1"));
        w->cmdActualizar_Click();
        EXPECT_FALSE(w->En_Edicion());
        EXPECT_EQ(w->Texto(18), QStringLiteral("ANA"));
        // Concatenating the four columns checks them in one value. In SQLite, a null in any of
        // them makes the whole result null, and the comparison then fails.
        const QString fila = QStringLiteral("SELECT PAIS || '/' || TIPO || '/' || CUIT || '/' || OPERADOR FROM %1 "
                                            "WHERE CODIGO = 1")
                                 .arg(QString::fromLatin1(clase.tabla));
        EXPECT_EQ(base->valor(fila).toString(), QStringLiteral("Argentina/80/30-1/ANA"));
        w->reject();
    }
}

TEST_F(EmpresasTest, EditarWithNoCurrentRecordDoesNothing)
{
    for (const Clase &clase : kClases) {
        SCOPED_TRACE(clase.nombre);
        auto w = clase.crear();
        ASSERT_TRUE(w->Form_Load());
        w->cmdEditar_Click();
        EXPECT_FALSE(w->En_Edicion()) << "empty table";
        w->reject();

        // A row is added under the open window, and Form_Load reads it again.
        cargar(clase.tabla, {{5, "UNICA"}});
        ASSERT_TRUE(w->Form_Load());
        // MoveLast followed by MoveNext leaves the window past the last row, with no current
        // record.
        w->Data1->MoveLast();
        w->Data1->MoveNext();
        w->cmdEditar_Click();
        EXPECT_FALSE(w->En_Edicion()) << "after the last row";
        EXPECT_TRUE(scripted().messages().isEmpty());
        w->reject();
    }
}

TEST_F(EmpresasTest, SearchesTheCodeByNumberTheOtherBoxesByTextAndNeverTheRemarks)
{
    for (const Clase &clase : kClases) {
        SCOPED_TRACE(clase.nombre);
        // In code order and in name order alike: 3, 12, 120.
        cargar(clase.tabla, {{120, "GAMA"}, {3, "ALFA"}, {12, "BETA", "30-99"}});
        // Gives GAMA (code 120) the operator BETO, the only operator containing "ET".
        base->ejecutar(
            QStringLiteral("UPDATE %1 SET OPERADOR = 'BETO' WHERE CODIGO = 120").arg(QString::fromLatin1(clase.tabla)));
        auto w = clase.crear();
        ASSERT_TRUE(w->Form_Load());
        const struct {
            int caja;
            const char *texto;
            int posicion;
        } cases[] = {{16, "012", 2}, {16, "12", 2}, {0, "MA", 3}, {11, "-99", 2}, {18, "ET", 3}, {16, "99", -3}};
        for (const auto &c : cases) {
            // Each search starts from the first row, so the position reached comes only from that
            // search.
            w->Data1->MoveFirst();
            // Fills the search dialog with the case's text and confirms it.
            whenModal<frmBusqueda>([&](frmBusqueda &d) {
                d.TxtDato->setText(QString::fromLatin1(c.texto));
                d.CmdOkDato->click();
            });
            w->txt_Dato_DblClick(c.caja);
            EXPECT_EQ(w->Data1->Posicion(), c.posicion) << c.caja << " " << c.texto;
        }
        // From the last row, a double click on the remarks box opens no dialog and the position
        // stays at 3.
        w->Data1->MoveLast();
        w->txt_Dato_DblClick(15);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(w->Data1->Posicion(), 3);
        w->reject();
    }
}

TEST_F(EmpresasTest, EveryCaptionSortsByItsColumn)
{
    for (const Clase &clase : kClases) {
        SCOPED_TRACE(clase.nombre);
        // Each column sorts the rows differently. CUIT puts BETA first (30-1), province puts GAMA
        // first (JUJUY), cell phone puts GAMA first ('1'), and code and name both put ALFA first.
        cargar(clase.tabla, {{1, "ALFA", "30-3"}, {2, "BETA", "30-1"}, {3, "GAMA", "30-2"}});
        const QString tabla = QString::fromLatin1(clase.tabla);
        base->ejecutar(QStringLiteral("UPDATE %1 SET PROVINCIA = 'SALTA', CELULAR = '9' WHERE CODIGO = 1").arg(tabla));
        base->ejecutar(QStringLiteral("UPDATE %1 SET PROVINCIA = 'JUJUY', CELULAR = '1' WHERE CODIGO = 3").arg(tabla));
        base->ejecutar(QStringLiteral("UPDATE %1 SET PROVINCIA = 'TUCUMAN', CELULAR = '5' WHERE CODIGO = 2").arg(tabla));
        auto w = clase.crear();
        ASSERT_TRUE(w->Form_Load());
        const struct {
            int etiqueta;
            const char *primero;
        } cases[] = {{11, "BETA"}, {7, "GAMA"}, {17, "GAMA"}, {16, "ALFA"}, {0, "ALFA"}};
        for (const auto &c : cases) {
            // Starting from the last row shows that each sort also moves the window to position 1.
            w->Data1->MoveLast();
            w->Lbl_Campo_DblClick(c.etiqueta);
            EXPECT_EQ(w->Texto(0), QString::fromLatin1(c.primero)) << c.etiqueta;
            EXPECT_EQ(w->Data1->Posicion(), 1);
        }
        w->reject();
    }
}

// The printed list as its lines, trailing blanks dropped; the date line left out.
QStringList lineasListado(VentanaRegistros &w)
{
    // Each line has its trailing blanks removed before the comparison.
    QStringList lineas = w.Armar_Listado().Textos();
    for (QString &linea : lineas) {
        while (linea.endsWith(QLatin1Char(' ')))
            linea.chop(1);
    }
    // Lists with three or fewer lines are returned unchanged.
    if (lineas.size() > 3)
        lineas[3] = QStringLiteral("<fecha>");
    return lineas;
}

TEST_F(EmpresasTest, ThePrintedListAddsTheTaxNumberAndClosesRightAfterTheLastRow)
{
    // The ruled line of the list: 80 dashes.
    const QString guiones(80, QLatin1Char('-'));
    for (const Clase &clase : kClases) {
        SCOPED_TRACE(clase.nombre);
        const QString titulo = QStringLiteral("                             ") + QString::fromLatin1(clase.titulo);
        const QString encabezados = QStringLiteral("  Codigo              Nombre                  CUIT");
        auto w = clase.crear();
        ASSERT_TRUE(w->Form_Load());
        // No rows: the line break after the rows is an empty line after the headings.
        EXPECT_EQ(lineasListado(*w), QStringList({guiones, titulo, guiones, "<fecha>", "", encabezados, "", guiones, ""}));
        w->reject();

        // The same order in both windows: by code and by name.
        cargar(clase.tabla, {{12, "BETA"}, {3, "ALFA", "30-71234567-8"}});
        ASSERT_TRUE(w->Form_Load());
        w->Data1->MoveLast();
        // Cancelling the print question prints nothing and leaves the window at position 2, where
        // MoveLast put it.
        scripted().answer(Msg::Cancel);
        w->cmdImprimir_Click();
        expectLastMessage(QStringLiteral("Desea imprimir la lista de %1? ").arg(QString::fromLatin1(clase.tabla)),
                          Msg::OKCancel | Msg::Information | Msg::DefaultButton2, QStringLiteral("Atencion"));
        EXPECT_EQ(w->Data1->Posicion(), 2);

        // The rows appear in code order, 3 before 12. The CUIT appears only where one is stored,
        // so BETA's line ends right after its name.
        EXPECT_EQ(lineasListado(*w),
                  QStringList({guiones, titulo, guiones, "<fecha>", "", encabezados,
                               " 3         ALFA                            30-71234567-8", " 12        BETA", guiones, ""}));
        w->reject();
    }
}

TEST_F(EmpresasTest, TheGridShowsTheWindowsRowsInTheWindowsOrder)
{
    // The grid's caption for each entry of kClases, in that order.
    const char *titulos[] = {"Tabla de Clientes", "Tabla de Transportistas"};
    for (int i = 0; i < 2; ++i) {
        const Clase &clase = kClases[i];
        SCOPED_TRACE(clase.nombre);
        cargar(clase.tabla, {{1, "GAMA", "30-1"}, {2, "ALFA", "30-3"}, {3, "BETA", "30-2"}});
        auto w = clase.crear();
        ASSERT_TRUE(w->Form_Load());
        w->Lbl_Campo_DblClick(11); // by CUIT: GAMA, BETA, ALFA
        QString titulo;
        QStringList nombres;
        // Finds the NOMBRE column by its header, ignoring case, and collects that column down
        // every row.
        whenModal<frmDataGrid>([&](frmDataGrid &g) {
            titulo = g.windowTitle();
            QAbstractItemModel *modelo = g.grdDataGrid->model();
            for (int c = 0; c < modelo->columnCount(); ++c)
                if (modelo->headerData(c, Qt::Horizontal).toString().compare(QStringLiteral("NOMBRE"), Qt::CaseInsensitive)
                    == 0)
                    for (int f = 0; f < modelo->rowCount(); ++f)
                        nombres << modelo->index(f, c).data().toString();
            g.accept();
        });
        w->cmdGrid_Click();
        EXPECT_EQ(titulo, QString::fromLatin1(titulos[i]));
        // The grid keeps the CUIT order that the caption double click set on the window.
        EXPECT_EQ(nombres, QStringList({"GAMA", "BETA", "ALFA"}));
        w->reject();
    }
}

// ---- Transport companies -------------------------------------------------------------------

TEST_F(EmpresasTest, TheTransportWindowListsByNameAndOffersVehiclesInViewModeOnly)
{
    // The window sorts by name, so ALFA comes first even though it has code 2.
    cargar("transportes", {{1, "ZETA"}, {2, "ALFA"}});
    auto w = abrir<frmTRANSPOR>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Transportistas"));
    EXPECT_EQ(w->height(), 5880 / 15);
    EXPECT_GE(w->width(), 5955 / 15);
    EXPECT_EQ(w->Texto(0), QStringLiteral("ALFA"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Transporte: 1/2"));
    EXPECT_EQ(w->Cmd_Vehiculos->text(), QStringLiteral("Vehiculos"));
    EXPECT_EQ(w->Cmd_Vehiculos->geometry(), QRect(4680 / 15, 2280 / 15, 1095 / 15, 300 / 15));

    // The window's own steps, and whether "Vehiculos" shows after each.
    const struct {
        const char *paso;
        std::function<void()> hacer;
        bool vehiculos;
    } pasos[] = {
        {"opened", [] {}, true},
        {"add", [&] { w->cmdAgregar_Click(); }, false},
        {"refused save",
         [&] {
             // A blank name is refused, and the OK answers the message that follows.
             scripted().answer(Msg::OK);
             w->Fijar_Texto(0, QStringLiteral(" "));
             w->cmdActualizar_Click();
         },
         false},
        {"refused by the table",
         [&] {
             scripted().answer(Msg::OK);
             // ZETA is already stored, so this save is refused as well.
             w->Fijar_Texto(0, QStringLiteral("ZETA"));
             w->cmdActualizar_Click();
         },
         false},
        {"save",
         [&] {
             w->Fijar_Texto(0, QStringLiteral("BETA"));
             w->cmdActualizar_Click();
         },
         true},
        {"edit", [&] { w->cmdEditar_Click(); }, false},
        {"cancel", [&] { w->cmdCancelar_Click(); }, true},
    };
    for (const auto &paso : pasos) {
        paso.hacer();
        EXPECT_EQ(w->Cmd_Vehiculos->isHidden(), !paso.vehiculos) << paso.paso;
        EXPECT_EQ(w->En_Edicion(), !paso.vehiculos) << paso.paso;
    }
    // Both OK answers queued for the refused saves were used.
    EXPECT_EQ(scripted().pending(), 0);

    // The vehicles window opens over this one, which keeps showing the stored company.
    w->Data1->MoveLast();
    bool abierta = false;
    // These checks run while the vehicles window is open.
    whenModal<frmVehiculos>([&](frmVehiculos &v) {
        abierta = true;
        EXPECT_EQ(v.parentWidget(), w.get());
        EXPECT_EQ(w->Texto(16), QStringLiteral("1"));
        EXPECT_EQ(w->Texto(0), QStringLiteral("ZETA"));
        v.reject();
    });
    w->Cmd_Vehiculos->click();
    EXPECT_TRUE(abierta);
}

// Deleting a company with its vehicle combinations, the combinations in the company's database.
class BorrarTransporte : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        // Stops when the base fixture failed fatally, so nothing runs against a missing database.
        if (HasFatalFailure())
            return;
        Usuario_Actual = QStringLiteral("ANA");
        // Three companies, so after any deletion the tablas string shows which ones remain.
        base->ejecutar(
            QStringLiteral("INSERT INTO transportes (CODIGO, NOMBRE) VALUES (1, 'ALFA'), (2, 'BETA'), (3, 'GAMA')"));
        // Here the combinations share the company's own database.
        vehiculos = base.get();
    }

    // FICHA numbers run from 1 in list order, with plate AB plus the FICHA, and each row belongs
    // to the company given at that place in the list.
    void combinaciones(std::initializer_list<int> transportes) const
    {
        int ficha = 0;
        for (int t : transportes)
            vehiculos->ejecutar(QStringLiteral("INSERT INTO vehiculos (FICHA, PATENTE, TRANSPORTE) VALUES (?, ?, ?)"),
                                {++ficha, QStringLiteral("AB%1").arg(ficha), t});
    }

    // The companies left, by name, and the company of every combination left, by FICHA.
    QString tablas() const
    {
        // Names are read one at a time with LIMIT and OFFSET in name order, and the combinations
        // in FICHA order. For example, "ALFA,BETA,GAMA/1,2,1,1,2".
        QStringList empresas;
        const int n = base->valor(QStringLiteral("SELECT COUNT(*) FROM transportes")).toInt();
        for (int i = 0; i < n; ++i)
            empresas << base->valor(QStringLiteral("SELECT NOMBRE FROM transportes ORDER BY NOMBRE LIMIT 1 OFFSET ?"), {i})
                            .toString();
        QStringList combinaciones;
        const int m = vehiculos->valor(QStringLiteral("SELECT COUNT(*) FROM vehiculos")).toInt();
        for (int i = 0; i < m; ++i)
            combinaciones << vehiculos
                                 ->valor(QStringLiteral("SELECT TRANSPORTE FROM vehiculos ORDER BY FICHA LIMIT 1 OFFSET ?"),
                                         {i})
                                 .toString();
        return empresas.join(QLatin1Char(',')) + QLatin1Char('/') + combinaciones.join(QLatin1Char(','));
    }

    // A trigger that aborts every delete on transportes. SQLite raises the abort inside the
    // trigger itself; the other engine needs a plpgsql function, which a per-row trigger then
    // calls.
    void impedirBorrado() const
    {
        if (base->motor() == Motor::SQLite) {
            base->ejecutar(QStringLiteral(
                "CREATE TRIGGER no_borrar BEFORE DELETE ON transportes BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
            return;
        }
        base->ejecutar(QStringLiteral("CREATE FUNCTION no_borrar() RETURNS trigger LANGUAGE plpgsql AS "
                                      "'BEGIN RAISE EXCEPTION ''bloqueado''; END'"));
        base->ejecutar(QStringLiteral(
            "CREATE TRIGGER no_borrar BEFORE DELETE ON transportes FOR EACH ROW EXECUTE FUNCTION no_borrar()"));
    }

    // Stands on the company of that name and answers the question (and a message after it).
    void borrar(frmTRANSPOR &w, const char *nombre, int respuesta, bool mensaje = false)
    {
        // Reloads the window, so it can be reused across several deletions.
        ASSERT_TRUE(w.Form_Load());
        // Moves forward until box 0 shows the name. Reaching the end first fails the assertion and
        // leaves the helper.
        for (w.Data1->MoveFirst(); w.Texto(0) != QLatin1String(nombre); w.Data1->MoveNext())
            ASSERT_FALSE(w.Data1->Eof());
        scripted().clear();
        // The answer to the delete question, and optionally an OK for the message that follows.
        scripted().answer(respuesta);
        if (mensaje)
            scripted().answer(Msg::OK);
        w.cmdDelete_Click();
        ASSERT_FALSE(scripted().messages().isEmpty());
        // Even the transport window's question reads "cliente".
        EXPECT_EQ(scripted().messages().first().text, QStringLiteral("Desea eliminar el cliente %1 ? ").arg(nombre));
    }

    TestDatabase *vehiculos = nullptr;
};

TEST_P(BorrarTransporte, DeletesTheCompanyWithItsCombinationsAndNothingOnCancel)
{
    // FICHA 1 to 5 belong to companies 1, 2, 1, 1 and 2.
    combinaciones({1, 2, 1, 1, 2});
    frmTRANSPOR w;
    const struct {
        const char *nombre;
        int respuesta;
        const char *quedan;
        int posicion;
    } cases[] = {{"BETA", Msg::Cancel, "ALFA,BETA,GAMA/1,2,1,1,2", 2},
                 {"ALFA", Msg::OK, "BETA,GAMA/2,2", 1},
                 {"GAMA", Msg::OK, "BETA/2,2", -3}};
    for (const auto &c : cases) {
        borrar(w, c.nombre, c.respuesta);
        EXPECT_EQ(scripted().messages().size(), 1) << c.nombre;
        EXPECT_EQ(tablas(), QString::fromLatin1(c.quedan)) << c.nombre;
        EXPECT_EQ(w.Data1->Posicion(), c.posicion) << c.nombre;
    }
}

TEST_P(BorrarTransporte, ACompanyThatCannotBeDeletedKeepsItsCombinations)
{
    combinaciones({1, 2, 1, 1});
    // Must run before the window deletes anything, so the trigger refuses the company.
    impedirBorrado();
    frmTRANSPOR w;
    borrar(w, "ALFA", Msg::OK, true);
    // Two messages: the question, then the refusal.
    ASSERT_EQ(scripted().messages().size(), 2);
    expectLastMessage(QStringLiteral("No se puede eliminar el registro."), Msg::Critical, QStringLiteral("Atención"));
    // Since the combinations share the company's database, the refusal leaves all four of them in
    // place.
    EXPECT_EQ(tablas(), QStringLiteral("ALFA,BETA,GAMA/1,2,1,1"));
    // Still on the company that stays.
    EXPECT_EQ(w.Texto(0), QStringLiteral("ALFA"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Transporte: 1/3"));
}

VORTA_ON_BOTH_ENGINES(BorrarTransporte);

// The grid of a window's own rows moves them: once another workstation deleted companies before
// them, the company chosen in the grid is the one the window shows when the grid closes, not the
// one that now stands at its place, and the window's arrows go on from it.
class GrillaTransportes : public BothEnginesTest
{
};

TEST_P(GrillaTransportes, TheWindowShowsTheCompanyChosenInItsGridAndItsArrowsGoOnFromIt)
{
    // Codes 1 to 300 named T1001 to T1300, so name order matches code order.
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 300) "
                                           "INSERT INTO transportes (CODIGO, NOMBRE) SELECT n, 'T' || (1000 + n) FROM t"));
    frmTRANSPOR w;
    ASSERT_TRUE(w.Form_Load());
    // The sixtieth row by name is T1060.
    w.Data1->SetAbsolutePosition(60);
    ASSERT_EQ(w.Texto(0), QStringLiteral("T1060"));
    QString elegida;
    whenModal<frmDataGrid>([&](frmDataGrid &grid) {
        QTableView *vista = grid.grdDataGrid;
        const QAbstractItemModel *m = vista->model();
        int nombre = 0;
        while (nombre < m->columnCount()
               && m->headerData(nombre, Qt::Horizontal).toString().compare(QLatin1String("NOMBRE"), Qt::CaseInsensitive) != 0)
            ++nombre;
        // Scrolled to the end and back: the rows' last read is of other companies.
        vista->scrollToBottom();
        // Grabbing paints the grid, so the rows on screen are read.
        grid.grab();
        vista->scrollTo(m->index(50, nombre), QAbstractItemView::PositionAtTop);
        grid.grab();
        // Ten companies ahead of the chosen row are deleted behind the grid's back.
        Otra_Herramienta(*base, QStringLiteral("DELETE FROM transportes WHERE CODIGO BETWEEN 10 AND 19"));
        // Row 55 still shows T1056 as the grid last read it. After the deletion, the database row
        // at that place would be a different company.
        const QModelIndex celda = m->index(55, nombre);
        elegida = celda.data().toString();
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celda).center());
        grid.accept();
    });
    w.cmdGrid_Click();
    // The window shows the name that was clicked, not the company that now stands at that row
    // number.
    ASSERT_EQ(elegida, QStringLiteral("T1056"));
    EXPECT_EQ(w.Texto(0), elegida);
    // Next goes on from T1056.
    w.Data1->cmdSiguiente->click();
    EXPECT_EQ(w.Texto(0), QStringLiteral("T1057"));
}

VORTA_ON_BOTH_ENGINES(GrillaTransportes);

// The combinations in a database of their own.
class BorrarTransporteOtraBase : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        if (HasFatalFailure())
            return;
        // Creates the folder that holds the separate vehicles database.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("vehiculos")));
        otra = std::make_unique<TestDatabase>(Motor::SQLite, path(QStringLiteral("vehiculos")));
        ASSERT_TRUE(otra->ok()) << otra->error().toStdString();
        // Points the Vehiculos table at the new database, so combinations and companies are stored
        // apart.
        Fijar_Tabla(QStringLiteral("Vehiculos"), otra->cadena(), TestDatabase::tablaDe(QStringLiteral("Vehiculos")));
        cargar("transportes", {{1, "ALFA"}, {2, "BETA"}});
        // Company 1 has two combinations and company 2 has one.
        otra->ejecutar(QStringLiteral("INSERT INTO vehiculos (FICHA, PATENTE, TRANSPORTE) VALUES (1, 'A', 1), (2, 'B', 2), "
                                      "(3, 'C', 1)"));
    }

    int combinaciones() const { return otra->valor(QStringLiteral("SELECT COUNT(*) FROM vehiculos")).toInt(); }

    std::unique_ptr<TestDatabase> otra;
};

TEST_F(BorrarTransporteOtraBase, TheCombinationsGoFirstAndTheCompanyOnlyAfterThem)
{
    // Confirms that the two tables really are in different databases.
    ASSERT_FALSE(Misma_Base(DataCS(QStringLiteral("Vehiculos")), DataCS(QStringLiteral("Transportes"))));
    // The window opens on ALFA, the first name, so the delete removes ALFA and its two
    // combinations.
    auto w = abrir<frmTRANSPOR>();
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM transportes")), 1);
    EXPECT_EQ(combinaciones(), 1);
    EXPECT_EQ(w->Texto(0), QStringLiteral("BETA"));

    // The company refuses: its combinations are gone already, the company stays and it is said.
    base->ejecutar(
        QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON transportes BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // One answer for the question and one for the refusal that follows.
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("No se puede eliminar el registro."));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM transportes")), 1);
    // BETA's one combination is gone even though BETA itself stays.
    EXPECT_EQ(combinaciones(), 0);
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Transporte: 1/1"));

    // Combinations that cannot be reached: nothing is deleted.
    base->ejecutar(QStringLiteral("DROP TRIGGER no_borrar"));
    // Points the vehicles at a database file that does not exist.
    Fijar_Tabla(QStringLiteral("Vehiculos"), QStringLiteral("Provider=SQLite;Data Source=no/existe.db"),
                QStringLiteral("vehiculos"));
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("No se puede eliminar el registro."));
    // The company still stays, and the refusal is shown again.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM transportes")), 1);
}

} // namespace
