// Weights with a fraction that binary cannot hold (.1, .3, .6), sent by an indicator on a
// pseudo-terminal: every pass asks about, stores, prints and sends to the label printer the
// number the indicator sent, in the user's form, and the live net is the same wherever it is
// worked out from.

#include "weighing/PasadaTest.h"

#include "link/PuertoSerie.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

namespace {
using namespace pasadas;

const QLocale kPunto(QLocale::English, QLocale::UnitedStates);
const QLocale kComa(QLocale::Spanish, QLocale::Argentina);

class FraccionTest : public PasadaTest
{
protected:
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("Copias_2"), 0);
        ajuste(QStringLiteral("TaraManual"), 1);
    }
    void TearDown() override
    {
        QLocale::setDefault(kPunto);
        PasadaTest::TearDown();
    }

    // A fresh window in `locale` with scale 1 on the pseudo-terminal, and empty weighing tables.
    void abrirIndicador(const QLocale &locale)
    {
        delete w.data();
        for (const char *palabra : {"Pendientes", "Reporte"})
            sql(QStringLiteral("DELETE FROM ") + tabla(palabra));
        dialogos.clear();
        QLocale::setDefault(locale);
        ajuste(QStringLiteral("indicador_1"), 1);
        puerto(2, pty);
        abrir();
        ASSERT_TRUE(w->Comm1->PortOpen());
    }
    // The indicator sends `peso` in a fixed frame with a good status.
    void indicar(const char *peso)
    {
        const QByteArray trama =
            Trama_Fija_Prueba(QStringLiteral("IND-7"), QString::fromLatin1(peso), QStringLiteral("0000000000"));
        ASSERT_TRUE(esperarEventos(w->Comm1, 2, [&] { pty.write(trama); })) << "the frame never came";
    }
    // A pending weighing whose first pass another tool stored as `peso`.
    void pendiente(const QString &patente, double peso)
    {
        sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
                + QStringLiteral(" (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                                 "VALUES (?, ?, '2026-12-13', '08:00:01', 41, 'BALANZA A', ?)"),
            {patente, peso, true});
    }
    double numero(const QString &columna, const char *palabra = "Reporte")
    {
        return valor(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla(palabra)).toDouble();
    }
    // The operator picks the pending plate on the second-pass tab.
    void elegir(const QString &patente)
    {
        w->tbsOptions->setCurrentIndex(1);
        w->Llena_Lista_Pendientes();
        w->DBCombo_Patente_2->setEditText(patente);
    }
    // The second pass of a truck first weighed 12345.3, completed at 42345.6: what it asks,
    // stores and prints.
    void completarSegunda()
    {
        dialogos.answer(Msg::Yes);
        w->cmdActualizar2->click();
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Acepta Peso: %1 kg.\rCon Peso Neto de %2 kg.")
                                                    .arg(enLocale("42345.6"), enLocale("30000.3"))});
        EXPECT_EQ(numero(QStringLiteral("BRUTO")), 42345.6);
        EXPECT_EQ(numero(QStringLiteral("TARA")), 12345.3);
        EXPECT_EQ(numero(QStringLiteral("NETO")), 30000.3);
        EXPECT_EQ(pesosImpresos(),
                  enLocale({" 42345.6 kg", " 12345.3 kg", " 30000.3 kg", " 42345.6", " 12345.3", " 30000.3"}));
    }
    // The weight slots of the ticket and the label printer's weights.
    QStringList pesosImpresos()
    {
        return {w->Valores_Ticket[17].toString(),
                w->Valores_Ticket[18].toString(),
                w->Valores_Ticket[19].toString(),
                w->DatosEtiqueta.Bruto,
                w->DatosEtiqueta.Tara,
                w->DatosEtiqueta.Neto};
    }
    // `s` written with the decimal separator of the locale in use.
    static QString enLocale(const char *s)
    {
        return QString::fromLatin1(s).replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    static QStringList enLocale(std::initializer_list<const char *> lista)
    {
        QStringList r;
        for (const char *s : lista)
            r << enLocale(s);
        return r;
    }
};

TEST_F(FraccionTest, AFirstPassIsTheNumberTheIndicatorSent)
{
    for (const QLocale &locale : {kPunto, kComa}) {
        SCOPED_TRACE(locale.name().toStdString());
        abrirIndicador(locale);
        indicar("12345.6");
        EXPECT_EQ(w->PesoActivo, 12345.6);
        describir(QStringLiteral("AB123"));
        dialogos.answer(Msg::Yes);
        w->cmdActualizar1->click();
        EXPECT_EQ(dialogos.texts(), QStringList{enLocale("Acepta Peso: 12345.6 kg")});
        EXPECT_EQ(numero(QStringLiteral("PESO"), "Pendientes"), 12345.6);
        EXPECT_EQ(pesosImpresos(),
                  enLocale({" 12345.6 kg", "       0 kg", " 12345.6 kg", " 12345.6", "       0", " 12345.6"}));
    }
}

TEST_F(FraccionTest, ASecondPassAndItsLiveNetWeighAgainstTheStoredFirstWeight)
{
    for (const QLocale &locale : {kPunto, kComa}) {
        SCOPED_TRACE(locale.name().toStdString());
        abrirIndicador(locale);
        pendiente(QStringLiteral("ABC123"), 12345.3);
        indicar("40000.1");
        elegir(QStringLiteral("ABC123"));
        EXPECT_EQ(w->Label_Neto->text(), enLocale("12345.3"));
        EXPECT_EQ(w->Label_NetoAux->text(), enLocale("27654.8")) << "on loading the plate";
        // The net after a reading, after a click on the scale and from the timer is one figure.
        indicar("42345.6");
        EXPECT_EQ(w->Label_NetoAux->text(), enLocale("30000.3")) << "after a reading";
        w->Label_Peso_1_Click();
        EXPECT_EQ(w->Label_NetoAux->text(), enLocale("30000.3")) << "after a click";
        w->Tmr_Neto_Timer();
        EXPECT_EQ(w->Label_NetoAux->text(), enLocale("30000.3")) << "from the timer";

        completarSegunda();
    }
}

// The live net of two weights of eight characters, one of them negative, has nine digits: it
// shows whole, inside its frame.
TEST_F(FraccionTest, ANineDigitNetShowsWhole)
{
    abrirIndicador(kPunto);
    pendiente(QStringLiteral("ABC123"), -15390);
    indicar("99999999");
    elegir(QStringLiteral("ABC123"));
    const QLabel *neto = w->Label_NetoAux;
    ASSERT_EQ(neto->text(), "100015389");
    EXPECT_LE(neto->fontMetrics().horizontalAdvance(neto->text()), neto->contentsRect().width() - 2 * neto->margin());
    EXPECT_GE(neto->x(), 0);
}

// A display is only what the operator reads: shown with separators and a unit, as another
// setting or a later change might show it, it changes no weight. The first weight is the pending
// row's number and the active weight the number the scale's reading brought.
TEST_F(FraccionTest, TheWeightsAreTheNumbersNotWhatTheDisplaysShow)
{
    for (const QLocale &locale : {kPunto, kComa}) {
        SCOPED_TRACE(locale.name().toStdString());
        abrirIndicador(locale);
        pendiente(QStringLiteral("ABC123"), 12345.3);
        indicar("42345.6");
        elegir(QStringLiteral("ABC123"));
        w->Label_Neto->setText(QStringLiteral("12.345,3 kg"));
        w->Label_Peso_1->setText(QStringLiteral("42.345,6 kg"));
        w->Label_Peso_1_Click();
        w->Tmr_Neto_Timer();
        EXPECT_EQ(w->Label_NetoAux->text(), enLocale("30000.3"));

        completarSegunda();
    }
}

TEST_F(FraccionTest, AScaleMadeActiveGivesTheWeightItsReadingBrought)
{
    ajuste(QStringLiteral("BzaOn_2"), 1);
    ajuste(QStringLiteral("indicador_2"), 3);
    for (const QLocale &locale : {kPunto, kComa}) {
        SCOPED_TRACE(locale.name().toStdString());
        abrirIndicador(locale);
        w->Timer2->setEnabled(false); // no training weight of its own on scale 2
        indicar("42345.6");
        w->Lectura_Balanza(2, Leer_Peso(QStringLiteral("   40000.1"), true));
        w->Label_Peso_2->setText(QStringLiteral("40.000,1 kg"));
        w->Label_Peso_2_Click();
        EXPECT_EQ(w->PesoActivo, 40000.1);

        describir(QStringLiteral("AB123"));
        dialogos.answer(Msg::Yes);
        w->cmdActualizar1->click();
        EXPECT_EQ(dialogos.texts(), QStringList{enLocale("Acepta Peso: 40000.1 kg")});
        EXPECT_EQ(numero(QStringLiteral("PESO"), "Pendientes"), 40000.1);
        EXPECT_EQ(pesosImpresos(),
                  enLocale({" 40000.1 kg", "       0 kg", " 40000.1 kg", " 40000.1", "       0", " 40000.1"}));
    }
}

TEST_F(FraccionTest, AManualTareTakesTheCapturedFraction)
{
    sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '41', '-')"));
    abrirIndicador(kComa);
    indicar("42345.6");
    describir(QStringLiteral("AB123"));
    w->Check_tara->setChecked(true);
    w->Text_Tara->setText(QStringLiteral("12345"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Acepta Peso: 42345,6 kg")});
    EXPECT_EQ(numero(QStringLiteral("BRUTO")), 42345.6);
    EXPECT_EQ(numero(QStringLiteral("NETO")), 30000.6);
    EXPECT_EQ(pesosImpresos(),
              (QStringList{" 42345,6 kg", "   12345 kg", " 30000,6 kg", " 42345,6", "   12345", " 30000,6"}));
}

TEST_F(FraccionTest, TheFiscalPlatformAddsUpItsWeighingsAsTheIndicatorSentThem)
{
    ajuste(QStringLiteral("BzaFiscal"), 2);
    ajuste(QStringLiteral("PMultiples"), 1);
    sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '41', '-')"));
    abrirIndicador(kPunto);
    describir(QStringLiteral("AB123"));
    w->Text_Tara->setText(QStringLiteral("5000"));
    for (const char *peso : {"10000.1", "20000.2"}) {
        indicar(peso);
        dialogos.answer(Msg::Yes);
        dialogos.answer(QByteArray(peso) == "10000.1" ? Msg::Yes : Msg::No);
        w->cmdActualizar1->click();
    }
    const QString pregunta =
        QStringLiteral("Peso actual: %1 kg\nPeso acumulado: %2 kg\n\nDesea acumular mas peso?                ");
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("Acepta Peso: 10000.1 kg"), pregunta.arg("10000.1", "10000.1"),
                           QStringLiteral("Acepta Peso: 20000.2 kg"), pregunta.arg("20000.2", "30000.3")}));
    EXPECT_EQ(numero(QStringLiteral("NETO")), 30000.3);
    EXPECT_EQ(numero(QStringLiteral("BRUTO")), 35000.3);
    EXPECT_EQ(reporte(QStringLiteral("AUX9")), QStringLiteral("30000.3"));
    EXPECT_EQ(pesosImpresos(),
              (QStringList{" 35000.3 kg", "    5000 kg", " 30000.3 kg", " 35000.3", "    5000", " 30000.3"}));
}

} // namespace
