/*
 * Tests the start-up index update on a database set back to older indexes. The first test records
 * the schema's indexes, makes the database old, and expects one step per changed index. It then
 * applies the steps one by one through Dar, checking the progress counts. At the end the indexes
 * must match the schema and an aligning connection must find nothing left. The second test passes
 * the work mark between three instances to show only one holds it at a time.
 */
#include "common/EngineDatabase.h"
#include "common/OtraHerramienta.h"
#include "platform/ActualizacionIndices.h"
#include "platform/Conexion.h"

namespace {

class ActualizacionIndicesTest : public OnBothEngines<EngineDatabaseTest>
{
protected:
    // Keeps the steps' order, so the list compares directly with the names Base_Vieja returned.
    static QStringList nombres(const QList<Paso_Indices> &pasos)
    {
        QStringList indices;
        for (const Paso_Indices &paso : pasos)
            indices << paso.indice;
        return indices;
    }
};
VORTA_ON_BOTH_ENGINES(ActualizacionIndicesTest);

TEST_P(ActualizacionIndicesTest, AnOldDatabaseGivesAStepAnIndexThatLeaveTheSchemasIndexes)
{
    const QMap<QString, QString> esquema = Indices_Base(*base);
    const QStringList cambiados = Base_Vieja(*base);
    Nueva_Corrida();

    Actualizacion_Indices inicio;
    ASSERT_TRUE(inicio.Abrir(base->cadena()));
    const QList<Paso_Indices> pasos = inicio.Pasos();
    EXPECT_EQ(nombres(pasos), cambiados);
    // The run's connections leave the work to start-up's steps.
    EXPECT_NE(Indices_Base(*base), esquema);
    Actualizacion_Indices otra;
    // While the first instance has the pending work open, a second Abrir on the same database is
    // expected to fail.
    EXPECT_FALSE(otra.Abrir(base->cadena()));

    // Every start counts the same total, whatever is made: what is made counts as done.
    const int total = inicio.Estado().total;
    // With a total of 10 and 3 steps, hechos reads 7 before the first Dar, 8 and 9 before the next
    // two, and total stays 10 throughout.
    EXPECT_GE(total, pasos.size());
    for (int i = 0; i < pasos.size(); ++i) {
        EXPECT_EQ(inicio.Estado().hechos, total - pasos.size() + i) << qPrintable(pasos[i].indice);
        inicio.Dar(pasos[i]);
        EXPECT_EQ(inicio.Estado().total, total) << qPrintable(pasos[i].indice);
    }
    // Only after every step is given do the indexes equal the recorded schema, and no step is
    // left.
    EXPECT_EQ(Indices_Base(*base), esquema);
    EXPECT_TRUE(inicio.Pasos().isEmpty());
    Nueva_Corrida();
    Conexion conexion;
    ASSERT_TRUE(conexion.AbrirParaAlinear(base->cadena()));
    EXPECT_TRUE(Pasos_Indices(conexion.db(), conexion.motor()).isEmpty());
}

// Another workstation's start sees the mark of the one at work, until it is given back.
TEST_P(ActualizacionIndicesTest, TheMarkIsHeldByOneWorkstationAtATime)
{
    Actualizacion_Indices primera;
    Actualizacion_Indices segunda;
    primera.Abrir(base->cadena());
    segunda.Abrir(base->cadena());
    ASSERT_TRUE(primera.Tomar());
    // The holder taking the mark again succeeds, so Tomar can be repeated; only another instance
    // is refused.
    EXPECT_TRUE(primera.Tomar()) << "the holder takes it again";
    EXPECT_FALSE(segunda.Tomar());
    primera.Soltar();
    EXPECT_TRUE(segunda.Tomar());
    // After handing the mark over, the former holder is refused like any other instance until
    // segunda calls Soltar.
    EXPECT_FALSE(primera.Tomar());
    {
        Actualizacion_Indices tercera;
        tercera.Abrir(base->cadena());
        EXPECT_FALSE(tercera.Tomar());
    }
    segunda.Soltar();
    EXPECT_TRUE(primera.Tomar());
}

} // namespace
