/*
 * Points every table word at the test database, both in memory through Fijar_Tabla and in the
 * settings under BaseDeDatos, and clears those addresses again at teardown. Texto_Incompresible
 * builds text that does not repeat from a seeded sequence.
 */
#include "common/TestDatabase.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"

void direccionarTablas(const TestDatabase &base)
{
    for (const QString &palabra : Palabras_Tabla())
        Fijar_Tabla(palabra, base.cadena(), TestDatabase::tablaDe(palabra));
}

void DatabaseTest::SetUp()
{
    EngineDatabaseTest::SetUp();
    // After a fatal failure in the base's own setup, base may not be usable, so no address is set.
    if (HasFatalFailure())
        return;
    direccionarTablas(*base);
    for (const QString &palabra : Palabras_Tabla()) {
        Guardar_Config(QStringLiteral("BaseDeDatos"), QStringLiteral("DataCS") + palabra, base->cadena(), true);
        Guardar_Config(QStringLiteral("BaseDeDatos"), QStringLiteral("DataTb") + palabra, TestDatabase::tablaDe(palabra),
                       true);
    }
}

void DatabaseTest::TearDown()
{
    // The addresses are emptied before the base's own teardown runs.
    for (const QString &palabra : Palabras_Tabla())
        Fijar_Tabla(palabra, QString(), QString());
    EngineDatabaseTest::TearDown();
}

QString Texto_Incompresible(int n, quint32 semilla)
{
    static const QString letras = QStringLiteral("abcdefghijklmnñopqrstuvwxyzáéíóúüABCDEFGHIJKLMNÑOPQRSTUVWXYZ0123456789 ");
    QString texto;
    texto.reserve(n);
    quint32 x = semilla;
    for (int i = 0; i < n; ++i) {
        // A linear congruential step whose bits from 16 upward pick the letter. With seed 1, x
        // becomes 1103527590, x >> 16 is 16838, and 16838 % 71 (the number of letters) is 11, so
        // the text starts with 'l'.
        x = x * 1103515245u + 12345u;
        texto += letras.at(qsizetype((x >> 16) % quint32(letras.size())));
    }
    return texto;
}
