/*
 * For each of five record windows, a row is written straight into the SQLite file with a
 * mixed-case, accented name. The window must then edit that row to another accented name, save it
 * and delete it, with no message other than the delete question. Afterwards the file must pass the
 * integrity check. Each Ventana entry gives one instantiation, named after its caso.
 */
#include "common/OtraHerramienta.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Globals.h"
#include "master/frmCLIENTES.h"
#include "master/frmChoferes.h"
#include "master/frmOperarios.h"
#include "master/frmPRODUCTO.h"
#include "master/frmTRANSPOR.h"

#include <functional>

namespace {

// A record window on a row that another tool wrote with a name in mixed case and accents.
struct Ventana {
    const char *caso;
    std::function<std::unique_ptr<VentanaRegistros>()> crear;
    const char *tabla;
    const char *columna;  // the name column
    const char *insertar; // the row, as another tool writes it
};

const Ventana kVentanas[] = {
    {"Productos", [] { return std::make_unique<frmPRODUCTO>(); }, "Productos", "NOMBRE",
     "INSERT INTO Productos (CODIGO, NOMBRE) VALUES (7, 'Aceitera Añatuya')"},
    {"Clientes", [] { return std::make_unique<frmCLIENTES>(); }, "Clientes", "NOMBRE",
     "INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (7, 'Rodríguez Martín')"},
    {"Transportes", [] { return std::make_unique<frmTRANSPOR>(); }, "Transportes", "NOMBRE",
     "INSERT INTO Transportes (CODIGO, NOMBRE) VALUES (7, 'Logística Peña')"},
    {"Choferes", [] { return std::make_unique<frmChoferes>(); }, "Choferes", "NOMBRE",
     "INSERT INTO Choferes (DNI, NOMBRE) VALUES (30111222, 'Núñez Íñigo')"},
    {"Operarios", [] { return std::make_unique<frmOperarios>(); }, "Operarios", "OPERADOR",
     "INSERT INTO Operarios (OPERADOR, JERARQUIA) VALUES ('Muñoz Ángel', 'Operador')"},
};

class NombresOtraHerramientaTest : public DatabaseTest, public ::testing::WithParamInterface<Ventana>
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Usuario_Actual = QStringLiteral("ANA");
        Nivel_Usuario = QStringLiteral("Instalador");
        // The database file behind the test connection, written to and read from directly rather
        // than through the window.
        archivo = Archivo_De(base->cadena());
        Sqlite3_Ejecutar(archivo, QString::fromUtf8(GetParam().insertar));
    }

    // The name is placed inside quotes in the SQL, so it must not contain a quote itself.
    int filas(const QString &nombre) const
    {
        return Sqlite3_Columna(archivo, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                                            .arg(QLatin1String(GetParam().tabla), QLatin1String(GetParam().columna), nombre))
            .value(0)
            .toInt();
    }

    // Looks through boxes 0 to 199 for an editable box bound to the column. If none is found it
    // records a failure and returns -1.
    static int cajaDe(const VentanaRegistros &w, const QString &columna)
    {
        for (int i = 0; i < 200; ++i)
            if (const CampoRegistro *campo = w.Campo(i); campo && campo->columna == columna && campo->editable)
                return i;
        ADD_FAILURE() << "sin caja para " << columna.toStdString();
        return -1;
    }

    QString archivo;
};

// Names each instantiation after its caso, such as Clientes.
std::string nombreCaso(const ::testing::TestParamInfo<Ventana> &info)
{
    return info.param.caso;
}

INSTANTIATE_TEST_SUITE_P(Ventanas, NombresOtraHerramientaTest, ::testing::ValuesIn(kVentanas), nombreCaso);

TEST_P(NombresOtraHerramientaTest, ARowWrittenByAnotherToolIsSavedAndDeleted)
{
    const auto w = GetParam().crear();
    ASSERT_TRUE(w->Form_Load());
    // Exactly the one row written by the other tool.
    ASSERT_EQ(w->Data1->Cantidad(), 1);
    const int nombre = cajaDe(*w, QLatin1String(GetParam().columna));

    w->cmdEditar_Click();
    ASSERT_TRUE(w->En_Edicion());
    w->Fijar_Texto(nombre, QStringLiteral("ÁVILA ÑANDÚ"));
    w->cmdActualizar_Click();
    // The save must show no message at all; any texts shown are printed to help diagnose a
    // failure.
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_EQ(filas(QStringLiteral("ÁVILA ÑANDÚ")), 1);

    scripted().clear();
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    // Only the delete question appears.
    EXPECT_EQ(scripted().messages().size(), 1) << scripted().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(filas(QStringLiteral("ÁVILA ÑANDÚ")), 0);
    w->Form_Unload();
    // Checked after the window has unloaded.
    EXPECT_EQ(Sqlite3_Integridad(archivo), QStringLiteral("ok"));
}

} // namespace
