/*
 * Runs every master-data record window against a table with two rows and a trigger that aborts any
 * DELETE. The test checks that pressing delete shows the refusal message, and that the shown
 * record, the counter caption and the table's row count stay as they were. Each entry of kVentanas
 * gives a name, a table, an INSERT and a factory, and the name labels both the printed parameter
 * and the test instance. The fixture sets a user and level after the database setup, before each
 * instance runs.
 */
#include "master/frmAcoplados.h"
#include "master/frmCLIENTES.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"
#include "master/frmOperarios.h"
#include "master/frmPRODUCTO.h"
#include "master/frmTRANSPOR.h"
#include "master/frmVehiculos.h"

#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Globals.h"

#include <functional>

namespace {

// A record window over a table holding two rows, standing on the first.
struct Ventana {
    const char *nombre;
    const char *tabla;
    const char *filas; // INSERT of the two rows
    // Builds a new window for each test instance, so no state carries from one window to the next.
    std::function<std::unique_ptr<VentanaRegistros>()> crear;
};

const Ventana kVentanas[] = {
    {"productos", "productos", "INSERT INTO productos (CODIGO, NOMBRE) VALUES (5, 'ARENA'), (6, 'CAL')",
     [] { return std::make_unique<frmPRODUCTO>(); }},
    {"clientes", "clientes", "INSERT INTO clientes (CODIGO, NOMBRE) VALUES (5, 'ALFA'), (6, 'BETA')",
     [] { return std::make_unique<frmCLIENTES>(); }},
    {"transportes", "transportes", "INSERT INTO transportes (CODIGO, NOMBRE) VALUES (5, 'ALFA'), (6, 'BETA')",
     [] { return std::make_unique<frmTRANSPOR>(); }},
    {"vehiculos", "vehiculos",
     "INSERT INTO vehiculos (FICHA, PATENTE, TRANSPORTE) VALUES (1, 'AAA111', 5), (2, 'BBB222', 5)",
     [] {
         auto w = std::make_unique<frmVehiculos>();
         // This is the transport number that both inserted vehicles carry in TRANSPORTE.
         w->Codigo_Transporte = 5;
         w->Nombre_Transporte = QStringLiteral("ALFA");
         return w;
     }},
    {"chasis", "chasis", "INSERT INTO chasis (PATENTE) VALUES ('AAA111'), ('BBB222')",
     [] { return std::make_unique<frmChasis>(); }},
    {"acoplados", "acoplados", "INSERT INTO acoplados (PATENTE) VALUES ('AAA111'), ('BBB222')",
     [] { return std::make_unique<frmAcoplados>(); }},
    {"choferes", "choferes", "INSERT INTO choferes (DNI, NOMBRE) VALUES (100, 'ANA'), (200, 'BETO')",
     [] { return std::make_unique<frmChoferes>(); }},
    {"operarios", "operarios",
     "INSERT INTO operarios (OPERADOR, JERARQUIA) VALUES ('ANA', 'Operador'), ('BETO', 'Operador')",
     [] { return std::make_unique<frmOperarios>(); }},
};

// Lets googletest print a parameter by its name rather than as raw bytes.
void PrintTo(const Ventana &v, std::ostream *os)
{
    *os << v.nombre;
}

class BorradoRechazado : public DatabaseTest, public ::testing::WithParamInterface<Ventana>
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so the user globals are set on top of a freshly prepared
        // database.
        DatabaseTest::SetUp();
        Usuario_Actual = QStringLiteral("ZOE");
        Nivel_Usuario = QStringLiteral("Instalador");
    }
};

// The database refusing a deletion is said, and the record it kept stays on the screen.
TEST_P(BorradoRechazado, SaysSoAndKeepsTheRecordShown)
{
    const Ventana &v = GetParam();
    const QString tabla = QString::fromLatin1(v.tabla);
    base->ejecutar(QString::fromLatin1(v.filas));
    base->ejecutar(
        QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END").arg(tabla));
    auto w = v.crear();
    ASSERT_TRUE(w->Form_Load());
    const QString antes = w->Texto(0);
    const QString contador = w->Data1->Caption();
    // A non-empty first field shows that a record is on screen before the deletion, so an
    // unchanged text afterwards means the same record stayed.
    ASSERT_FALSE(antes.isEmpty());

    // The answers are consumed in order: the first confirms the deletion question, the second
    // dismisses the refusal.
    scripted().answer(Msg::OK); // the question
    scripted().answer(Msg::OK); // the refusal
    w->cmdDelete_Click();

    // Exactly the question and the refusal are shown, and the last message is the refusal.
    ASSERT_EQ(scripted().messages().size(), 2);
    const ScriptedDialogs::Message &m = scripted().messages().last();
    EXPECT_EQ(m.text, QStringLiteral("No se puede eliminar el registro."));
    EXPECT_EQ(m.style, int(Msg::Critical));
    EXPECT_EQ(m.title, QStringLiteral("Atención"));
    EXPECT_EQ(w->Texto(0), antes);
    EXPECT_EQ(w->Data1->Caption(), contador);
    // Both rows are still there, so the trigger aborted the delete.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(), 2);
}

// Each instance is named after the window's nombre, for example
// Ventanas/BorradoRechazado.SaysSoAndKeepsTheRecordShown/clientes.
INSTANTIATE_TEST_SUITE_P(Ventanas, BorradoRechazado, ::testing::ValuesIn(kVentanas),
                         [](const ::testing::TestParamInfo<Ventana> &info) { return std::string(info.param.nombre); });

} // namespace
