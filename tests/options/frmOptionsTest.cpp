/*
 * Tests the options dialog against a settings file written into each test's folder. The fixture
 * writes that file with hashed master passwords and the keys a test needs, then builds a
 * frmOptions, whose constructor loads the file. Each test reads or changes controls and clicks
 * Aceptar or Cancelar, then checks the file, the per-user store, the ticket counter in
 * Tabla_Global, and the recorded messages and log. The claves table pairs every stored key with a
 * view of its control and with the values expected with and without the key. A second fixture runs
 * the ticket-counter tests on both database engines, with another connection taking numbers while
 * the window is open.
 */
#include "common/ModalDialogs.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/Contrasenias.h"
#include "foundation/Controles.h"
#include "foundation/Filtros.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "options/frmOptions.h"
#include "platform/UserStore.h"
#include "tickets/frmTicket.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Sections no control of the window writes; they must come through every store unchanged.
const QByteArray kOtrasSecciones = "[BaseDeDatos]\r\nDataCSClientes=\x8d\xa8.\r\n"
                                   "[Comunicacion2]\r\nNombre=Perfil propio.\r\n"
                                   "[Ticket1]\r\n11_T=Lote.\r\n12_T=Silo.\r\n"
                                   "[Ticket3]\r\n11_T=Camara.\r\n27_T=Turno.\r\n35_T=Precinto.\r\n"
                                   "[Puertos]\r\nCom3=/dev/pts/9.\r\n";

// Encodes a check box as 0, 1 or 2, so a partially checked box is told apart from an unchecked
// one; the A_AUX views join two of these digits.
QString casilla(const QCheckBox *box)
{
    return QString::number(box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0);
}

// No selection is reported as "-", so index -1 differs from an entry whose text is empty.
QString lista(const QComboBox *list)
{
    return list->currentIndex() < 0 ? QStringLiteral("-") : list->currentText();
}

// Position of the first checked radio button in the array, or "-" when none is checked; the
// TamPapel, Orientacion, ModoIDAP and BzaFiscal rows compare stored values with this position.
template <size_t N>
QString opcion(const std::array<QRadioButton *, N> &options)
{
    for (size_t n = 0; n < N; ++n)
        if (options[n]->isChecked())
            return QString::number(n);
    return QStringLiteral("-");
}

// Option1 is keyed by model number, so this returns the key of the checked button and not a
// position; "-" when no model is checked.
QString opcionTicket(const frmOptions &w)
{
    for (auto it = w.Option1.cbegin(); it != w.Option1.cend(); ++it)
        if (it.value()->isChecked())
            return QString::number(it.key());
    return QStringLiteral("-");
}

class OptionsTest : public DatabaseTest
{
protected:
    // Hashing is cut to 1000 iterations to keep the many hashes fast, and the Instalador level
    // enables every password box; Fecha_Frm is saved here because Aceptar overwrites that global.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Fijar_Iteraciones_Contrasenia(1000);
        Nivel_Usuario = QStringLiteral("Instalador");
        fechaAntes_ = Fecha_Frm;
    }
    // Restores the globals so later tests see the normal iteration count and no user level.
    void TearDown() override
    {
        Fecha_Frm = fechaAntes_;
        Nivel_Usuario.clear();
        Fijar_Iteraciones_Contrasenia(ITERACIONES_CONTRASENIA);
        DatabaseTest::TearDown();
    }

    // The settings file: the other sections, then "Global" with both master passwords set
    // ("oper" and "super") and `global`, then "Control_Vehicular" with `control`.
    QByteArray archivo(const QByteArray &global = {}, const QByteArray &control = {})
    {
        // The hashes are computed once per test and reused, so the file written here and the Pass1
        // text the tests expect always agree.
        if (pass1_.isEmpty()) {
            pass1_ = Hash_Contrasenia(QStringLiteral("oper")).toLatin1();
            pass2_ = Hash_Contrasenia(QStringLiteral("super")).toLatin1();
        }
        // Every value ends with ".", and the tests keep it in expected texts; Otra is a Global key
        // no control writes, used to prove such keys survive Aceptar.
        return kOtrasSecciones + "[Global]\r\nPass1=" + pass1_ + ".\r\nPass2=" + pass2_ + ".\r\nOtra=sigue.\r\n" + global
               + "[Control_Vehicular]\r\nMostrarCV=1.\r\n" + control;
    }
    // The settings file with scale 2 on port 3, so that the two scales share no port.
    void escribir(const QByteArray &global = {}, const QByteArray &control = {})
    {
        // Scale 2 is put on port 3 ahead of the caller's keys, so the default port of scale 1
        // causes no conflict.
        writeFile("Vorta.ini", archivo("Comm_2=3.\r\n" + global, control));
    }

    // The text a key holds in the file, with its final ".", or "missing".
    QString linea(const QString &key)
    {
        // The key must follow a newline, so Pass1 cannot match inside a longer key name; the match
        // ignores case and captures up to the line end.
        const QRegularExpression re(QStringLiteral("\\n") + QRegularExpression::escape(key)
                                        + QStringLiteral("=([^\\r\\n]*)\\r?\\n"),
                                    QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(readFile("Vorta.ini")));
        return m.hasMatch() ? m.captured(1) : QStringLiteral("missing");
    }

    // Filled by the first archivo call; tests that write their own file call archivo() only to
    // fill these.
    QByteArray pass1_, pass2_;

private:
    QString fechaAntes_;
};

// ---------------------------------------------------------------------------------------------
// Loading and storing

using Vista = std::function<QString(const frmOptions &)>;

struct Clave {
    const char *key;
    const char *valorB; // stored in the file with every key set ("" is an empty value)
    const char *vistaA; // shown when the file holds no key, and what "Aceptar" stores then
    // guardadoA is the text Aceptar stores when the file held no key, without the final ".", as
    // guardadoB is for valorB.
    const char *guardadoA;
    const char *vistaB; // shown from valorB, and what "Aceptar" stores then
    const char *guardadoB;
    Vista vista;
    bool control = false; // section "Control_Vehicular"
};

// The first entry of the indicator lists, which both lists show when their Indicador key is absent
// and which Aceptar stores as 1.
const char *const kIndicador0 = "Orvak F1 (Kelta/Vesko FP=13, Talun/Brenn FI=1, Ulma F1=1)";

QList<Clave> claves()
{
    // chk and txt turn a pointer to a frmOptions member into a view, so each row names its control
    // only once.
    auto chk = [](QCheckBox *frmOptions::*m) { return [m](const frmOptions &w) { return casilla(w.*m); }; };
    auto txt = [](QLineEdit *frmOptions::*m) { return [m](const frmOptions &w) { return (w.*m)->text(); }; };
    // List keys store a number and show an entry: Comm_1=12 shows Com12, an absent Comm_1 shows
    // Com2 and stores 2, Baudios_1=1 shows 2400, an absent one shows 9600 and stores 3. A_AUX3=1
    // shows both boxes checked and stores 11. A_AUX7 and A_AUX9 are viewed only through their
    // visible box: 11 shows 1 and stores 10, 2 shows a partial check and stores 20. Host_2 and
    // BalCam2 may be stored empty.
    QList<Clave> c = {
        {"BzaOn_1", "0", "1", "1", "1", "1", chk(&frmOptions::Chk_Bza_1)},
        {"Indicador_1", "3", kIndicador0, "1", "Modo Entrenamiento (Simula ingreso de peso)", "3",
         [](const frmOptions &w) { return lista(w.ListaIndicador[0]); }},
        {"Comm_1", "12", "Com2", "2", "Com12", "12", [](const frmOptions &w) { return lista(w.ListaPuerto[0]); }},
        {"Baudios_1", "1", "9600", "3", "2400", "1", [](const frmOptions &w) { return lista(w.ListaBaudios[0]); }},
        {"BzaOn_2", "0", "1", "1", "0", "0", chk(&frmOptions::Chk_Bza_2)},
        {"Indicador_2", "2", kIndicador0, "1", "Perfil propio", "2",
         [](const frmOptions &w) { return lista(w.ListaIndicador[1]); }},
        {"Comm_2", "4", "Com2", "3", "Com4", "4", [](const frmOptions &w) { return lista(w.ListaPuerto[1]); }},
        {"Baudios_2", "0", "9600", "3", "1200", "0", [](const frmOptions &w) { return lista(w.ListaBaudios[1]); }},
        {"Comunicacion_1", "1", "0", "0", "1", "1",
         [](const frmOptions &w) { return w.optTCP[0]->isChecked()     ? "1"
                                          : w.optSerie[0]->isChecked() ? "0"
                                                                       : "-"; }},
        {"Comunicacion_2", "1", "0", "0", "1", "1",
         [](const frmOptions &w) { return w.optTCP[1]->isChecked()     ? "1"
                                          : w.optSerie[1]->isChecked() ? "0"
                                                                       : "-"; }},
        {"Host_1", "10.0.0.5", "192.168.1.100", "192.168.1.100", "10.0.0.5", "10.0.0.5",
         [](const frmOptions &w) { return w.Txt_TCP_RemoteHost[0]->text(); }},
        {"Host_2", "", "192.168.1.101", "192.168.1.101", "", "",
         [](const frmOptions &w) { return w.Txt_TCP_RemoteHost[1]->text(); }},
        {"Port_1", "4001", "3000", "3000", "4001", "4001",
         [](const frmOptions &w) { return w.Txt_TCP_RemotePort[0]->text(); }},
        {"Port_2", "4002", "3000", "3000", "4002", "4002",
         [](const frmOptions &w) { return w.Txt_TCP_RemotePort[1]->text(); }},
        {"Imprimir", "1", "0", "0", "1", "1", chk(&frmOptions::chkConfirmar)},
        {"ModoIDAP", "1", "0", "0", "1", "1", [](const frmOptions &w) { return opcion(w.Option2); }},
        {"PuertoImp", "12", "Com2", "2", "Com12", "12", [](const frmOptions &w) { return lista(w.cmbPuertoImp); }},
        {"PueImpSet", "4800,e,7,1", "9600,n,8,1", "9600,n,8,1", "4800,e,7,1", "4800,e,7,1", txt(&frmOptions::txtPueImpSet)},
        {"ImpLogo", "0", "1", "1", "0", "0", chk(&frmOptions::ChkLogo)},
        {"TamPapel", "2", "1", "1", "2", "2", [](const frmOptions &w) { return opcion(w.OptTamPapel); }},
        {"Orientacion", "0", "1", "1", "0", "0", [](const frmOptions &w) { return opcion(w.OptOrientacion); }},
        {"Copias", "0", "1", "1", "0", "0", [](const frmOptions &w) { return w.Label_Ticket[0]->text(); }},
        {"Copias_2", "5", "1", "1", "5", "5", [](const frmOptions &w) { return w.Label_Ticket[1]->text(); }},
        {"ModTicket", "2", "1", "1", "2", "2", opcionTicket},
        {"BzaFiscal", "1", "0", "0", "1", "1", [](const frmOptions &w) { return opcion(w.OptBzaFiscal); }},
        {"A_AUX1", "00", "10", "10", "00", "00",
         [](const frmOptions &w) { return casilla(w.ChkAuxVisible[0]) + casilla(w.ChkAuxLock[0]); }},
        {"A_AUX2", "01", "10", "10", "01", "01",
         [](const frmOptions &w) { return casilla(w.ChkAuxVisible[1]) + casilla(w.ChkAuxLock[1]); }},
        {"A_AUX3", "1", "10", "10", "11", "11",
         [](const frmOptions &w) { return casilla(w.ChkAuxVisible[2]) + casilla(w.ChkAuxLock[2]); }},
        {"D_AUX1", "Norte", " ", " ", "Norte", "Norte", [](const frmOptions &w) { return w.TxtAuxValor[0]->text(); }},
        {"A_AUX7", "11", "0", "00", "1", "10", [](const frmOptions &w) { return casilla(w.ChkAuxVisible[6]); }},
        {"A_AUX9", "2", "0", "00", "2", "20", [](const frmOptions &w) { return casilla(w.ChkAuxVisible[8]); }},
        {"Fecha_Frm", "YYYY/MM/DD", "DD/MM/YYYY", "DD/MM/YYYY", "YYYY/MM/DD", "YYYY/MM/DD", txt(&frmOptions::txtFecha)},
        {"Planta", "P1", "1", "1", "P1", "P1", txt(&frmOptions::txtPlanta)},
        {"BalCam1", "B1", "1", "1", "B1", "B1", txt(&frmOptions::txtBalCam1)},
        {"BalCam2", "", "2", "2", "", "", txt(&frmOptions::txtBalCam2)},
        // Manual weight stays checked while hidden under a manual tare that is off.
        {"TaraManual", "0", "0", "0", "0", "0", chk(&frmOptions::Chk_TaraManual)},
        {"PesoManual", "1", "0", "0", "1", "1", chk(&frmOptions::Chk_PesoManual)},
        // Scale 2 off unchecks automatic detection at load, before its own value is read.
        {"BalAuto", "1", "0", "0", "1", "1", chk(&frmOptions::Chk_BalAuto)},
    };
    // Weighing check boxes in Global: absent shows unchecked and stores 0, 1 shows checked and
    // stores 1.
    const std::pair<const char *, QCheckBox * frmOptions::*> pesaje[] = {
        {"TBD", &frmOptions::Chk_TBD},           {"CBD", &frmOptions::Chk_CBD},
        {"PBD", &frmOptions::Chk_PBD},           {"CLIENTEP", &frmOptions::Chk_CLIENTEP},
        {"MCUIT", &frmOptions::Chk_MCUIT},       {"MCODIGOS", &frmOptions::Chk_MCODIGOS},
        {"PasoxCero", &frmOptions::Chk_cero},    {"PMultiples", &frmOptions::Chk_PMultiples},
        {"PDetalle", &frmOptions::Chk_PDETALLE}, {"FechaHora", &frmOptions::Chk_FechaHora},
        {"Repesada", &frmOptions::Chk_Repesada}};
    for (const auto &[key, m] : pesaje)
        c.append({key, "1", "0", "0", "1", "1", chk(m)});
    // These go to the Control_Vehicular section and, unlike the weighing boxes, show checked and
    // store 1 when absent.
    const std::pair<const char *, QCheckBox * frmOptions::*> control[] = {{"PesoNeto", &frmOptions::chkPesoNeto},
                                                                          {"EncuestarPT", &frmOptions::chkIngresarPT},
                                                                          {"CtrlChofer", &frmOptions::chkChoferes},
                                                                          {"CtrlChasis", &frmOptions::chkChasis},
                                                                          {"CtrlAcoplado", &frmOptions::chkAcoplados}};
    for (const auto &[key, m] : control)
        c.append({key, "0", "1", "1", "0", "0", chk(m), true});
    return c;
}

TEST_F(OptionsTest, EveryKeyLoadsIntoItsControlAndAceptarStoresItBack)
{
    // The first run has no key, so the controls show the vistaA values and Aceptar writes
    // guardadoA; the second writes every key at valorB and expects vistaB and guardadoB.
    for (const bool todas : {false, true}) {
        SCOPED_TRACE(todas ? "every key set" : "no key set");
        QByteArray global, control;
        if (todas) {
            for (const Clave &c : claves())
                (c.control ? control : global) += QByteArray(c.key) + "=" + c.valorB + ".\r\n";
        }
        writeFile("Vorta.ini", archivo(global, control));
        // Fecha_Frm is reset each run, because the first run's Aceptar changes the global.
        Fecha_Frm = QStringLiteral("DD/MM/YYYY");

        // Only the constructor runs before the views are read, so it is the constructor that loads
        // the file into the controls.
        frmOptions w;
        for (const Clave &c : claves())
            EXPECT_EQ(c.vista(w), QString::fromUtf8(todas ? c.vistaB : c.vistaA)) << c.key;
        // The ticket number box shows 1 in both runs, since neither run adds a counter row.
        EXPECT_EQ(w.Txt_NTicket->text(), QStringLiteral("1"));
        // Auxiliary captions of the active model; AUX7 to AUX9 fall back to their own names.
        EXPECT_EQ(w.TxtAuxNombre[0]->text(), todas ? QStringLiteral("1") : QStringLiteral("Lote"));
        EXPECT_EQ(w.TxtAuxNombre[6]->text(), QStringLiteral("Aux7"));
        EXPECT_EQ(w.FrmCamposAux->title(),
                  todas ? QStringLiteral("Campos auxiliares de ticket2") : QStringLiteral("Campos auxiliares de ticket1"));
        EXPECT_TRUE(w.cmdOK->isEnabled());

        // Both scales on "Com2" would share a port: the operator moves scale 2.
        if (!todas)
            w.ListaPuerto[1]->setCurrentIndex(2);
        // In the first run Aceptar passes only after scale 2 moves off Com2; in the second the
        // file already puts the scales on Com12 and Com4.
        w.cmdOK->click();

        EXPECT_EQ(w.result(), QDialog::Accepted);
        // No message may appear; joining the texts with "|" shows any unexpected message in the
        // failure output.
        EXPECT_TRUE(scripted().texts().isEmpty()) << scripted().texts().join('|').toStdString();
        for (const Clave &c : claves())
            EXPECT_EQ(linea(QString::fromLatin1(c.key)), QString::fromUtf8(todas ? c.guardadoB : c.guardadoA) + '.')
                << c.key;
        EXPECT_EQ(Fecha_Frm, todas ? QStringLiteral("YYYY/MM/DD") : QStringLiteral("DD/MM/YYYY"));
        // The other sections and the keys of no control stay as they were, byte for byte.
        const QByteArray despues = readFile("Vorta.ini");
        // startsWith shows the other sections, raw bytes included, are written back first and
        // unchanged.
        EXPECT_TRUE(despues.startsWith(kOtrasSecciones));
        EXPECT_EQ(linea(QStringLiteral("Otra")), QStringLiteral("sigue."));
        EXPECT_EQ(linea(QStringLiteral("MostrarCV")), QStringLiteral("1."));
        EXPECT_EQ(linea(QStringLiteral("Pass1")), QString::fromLatin1(pass1_) + '.');
        EXPECT_EQ(Leer_Config("Global", "Ticket", "x", false, true), QVariant("x")) << "an untouched counter is not written";
        // Clears the recorded messages so the second run starts empty.
        scripted().clear();
    }
}

TEST_F(OptionsTest, TheStateAfterLoadingFollowsTheRules)
{
    // Scale 2 on and both on Ethernet: the lists of scale 2 stay enabled, those of scale 1 not.
    escribir("Comunicacion_1=1.\r\nComunicacion_2=1.\r\nIndicador_1=4.\r\nPMultiples=1.\r\nModoIDAP=1.\r\n");
    frmOptions w;
    EXPECT_FALSE(Habilitado(w.ListaPuerto[0]) || Habilitado(w.ListaBaudios[0]) || Habilitado(w.fraSerie[0]));
    EXPECT_TRUE(Habilitado(w.FraTCP[0]) && Habilitado(w.Txt_TCP_RemoteHost[0]));
    for (QWidget *c : std::initializer_list<QWidget *>{w.ListaIndicador[1], w.ListaPuerto[1], w.ListaBaudios[1],
                                                       w.fraSerie[1], w.FraTCP[1], w.Txt_TCP_RemoteHost[1]})
        EXPECT_TRUE(Habilitado(c)) << c->objectName().toStdString();
    // Modo_Comunicacion mirrors the Comunicacion keys, 1 being Ethernet.
    EXPECT_EQ(w.Modo_Comunicacion[0], 1);
    EXPECT_EQ(w.Modo_Comunicacion[1], 1);
    // "Pesar" for scale 1 opened no file dialog (the scripted dialogs would fail the test).
    EXPECT_EQ(w.ListaIndicador[0]->currentText(), QStringLiteral("Pesar"));
    // The loading flag is cleared once the constructor is done.
    EXPECT_FALSE(w.Cargando);
    // Multiple weighings accumulate: the option is checked and hidden.
    EXPECT_TRUE(w.ChkAcumularPesadas->isChecked());
    EXPECT_TRUE(w.Chk_PMultiples->isChecked() && w.Chk_PMultiples->isHidden());
    // The label printer: its port and settings shown, the page frames and "Editor" hidden.
    EXPECT_FALSE(w.Frame5->isHidden() || w.Frame2->isHidden());
    for (QWidget *c : std::initializer_list<QWidget *>{w.FraTamPapel, w.FraOrientacion, w.ChkLogo, w.Frm_Ticket, w.Command1})
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    // Tab "Comunicacion" with its panel alone enabled.
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    // picOptions holds the seven tab panels, and only the panel of the shown tab is enabled, here
    // panel 0.
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(Habilitado(w.picOptions[n]), n == 0) << n;
    // The ticket frame's Tag holds the checked model, 1 when ModTicket is absent; FrmCamposAux's
    // Tag holds the model whose captions were read.
    EXPECT_EQ(Tag(w.Frm_Ticket), QStringLiteral("1"));
    EXPECT_EQ(Tag(w.FrmCamposAux), QStringLiteral("1"));
}

TEST_F(OptionsTest, ValuesThatFitNoControlShowNoChoiceAndAreStoredAsRead)
{
    // Each value fits no control: a list index past the end, letters where a number belongs, model
    // 0 which has no button, and ? for the link mode.
    writeFile("Vorta.ini",
              archivo("Indicador_1=9.\r\nComm_2=abc.\r\nTamPapel=7.\r\nModTicket=0.\r\nCopias=8.\r\nBzaFiscal=x.\r\n"
                      "ImpLogo=5.\r\nComunicacion_2=?.\r\nA_AUX4=71.\r\n"));
    frmOptions w;
    EXPECT_EQ(w.ListaIndicador[0]->currentIndex(), -1);
    EXPECT_EQ(w.ListaPuerto[1]->currentIndex(), -1);
    EXPECT_EQ(opcion(w.OptTamPapel), QStringLiteral("-"));
    EXPECT_EQ(opcionTicket(w), QStringLiteral("-"));
    EXPECT_EQ(opcion(w.OptBzaFiscal), QStringLiteral("-"));
    EXPECT_FALSE(w.optSerie[1]->isChecked() || w.optTCP[1]->isChecked());
    EXPECT_EQ(w.Label_Ticket[0]->text(), QString());
    // A_AUX4=71 still sets the lock box from its second digit.
    EXPECT_EQ(casilla(w.ChkAuxLock[3]), QStringLiteral("1"));

    // The operator chooses a paper size; everything else goes back as it was read.
    w.SSTab1->setCurrentIndex(2);
    w.OptTamPapel[0]->click();
    w.cmdOK->click();

    EXPECT_EQ(w.result(), QDialog::Accepted);
    // TamPapel becomes the 0 the operator chose; every other key goes back exactly as read, with
    // text such as abc, x and ? included.
    const std::pair<const char *, const char *> guardadas[] = {
        {"Indicador_1", "9."}, {"Comm_2", "abc."}, {"TamPapel", "0."},       {"ModTicket", "0."}, {"Copias", "8."},
        {"BzaFiscal", "x."},   {"ImpLogo", "5."},  {"Comunicacion_2", "?."}, {"A_AUX4", "71."}};
    for (const auto &[key, value] : guardadas)
        EXPECT_EQ(linea(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
}

TEST_F(OptionsTest, ExchangeFilesComeFromThePerUserStoreAndTheIndicatorList)
{
    escribir();
    // The per-user store keeps the exchange file of scale 1 under Pesar_0; scale 2 has no entry
    // and falls back to Rx.txt.
    UserStore::write(TITULO_PROGRAMA, "Options", "Pesar_0", "/datos/b1/Rx.txt");
    frmOptions w;
    EXPECT_EQ(w.Archivo_Rx_1, QStringLiteral("/datos/b1/Rx.txt"));
    EXPECT_EQ(w.Archivo_Rx_2, QStringLiteral("Rx.txt"));

    // The user's choice of an entry, as the list reports it.
    auto elegir = [](QComboBox *list, int row) {
        list->setCurrentIndex(row);
        emit list->activated(row);
    };
    // "Pesar" opens the dialog at once and takes the chosen file.
    scripted().choose(QStringLiteral("/otra/Rx.txt"));
    elegir(w.ListaIndicador[0], 3);
    EXPECT_EQ(w.Archivo_Rx_1, QDir::toNativeSeparators(QStringLiteral("/otra/Rx.txt")));
    EXPECT_FALSE(Habilitado(w.ListaPuerto[0]) || Habilitado(w.ListaBaudios[0]));

    // Choosing "Pesar" again picks again; a cancel keeps the path, an empty one becomes the root.
    scripted().choose(QString());
    // Only activated is emitted, the row already being 3, and that still reopens the file dialog.
    emit w.ListaIndicador[0]->activated(3);
    EXPECT_EQ(w.Archivo_Rx_1, QDir::toNativeSeparators(QStringLiteral("/otra/Rx.txt")));
    // Archivo_Rx_2 is cleared first, so the empty answer meets an empty path and becomes the root
    // folder.
    w.Archivo_Rx_2.clear();
    scripted().choose(QString());
    elegir(w.ListaIndicador[1], 3);
    EXPECT_EQ(w.Archivo_Rx_2, QDir::toNativeSeparators(QDir::rootPath()));
    // Each of the three file dialogs left one record in the scripted messages.
    EXPECT_EQ(scripted().messages().size(), 3);

    w.cmdOK->click();
    EXPECT_EQ(UserStore::read(TITULO_PROGRAMA, "Options", "Pesar_0", ""), QDir::toNativeSeparators("/otra/Rx.txt"));
    EXPECT_EQ(UserStore::read(TITULO_PROGRAMA, "Options", "Pesar_1", ""), QDir::toNativeSeparators(QDir::rootPath()));
    // The indicator is stored as its row plus one: Pesar, row 3, is written as 4, just as the
    // first row is written as 1.
    EXPECT_EQ(linea("Indicador_1"), QStringLiteral("4."));
}

TEST_F(OptionsTest, CancelarStoresNothing)
{
    escribir();
    const QByteArray antes = readFile("Vorta.ini");
    frmOptions w;
    w.show();
    w.Chk_TBD->setChecked(true);
    w.txtFecha->setText(QStringLiteral("YYYY/MM/DD"));
    // Escape rejects the dialog: the checked box and the new date format are dropped, and neither
    // the file nor the per-user store is written.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(readFile("Vorta.ini"), antes);
    EXPECT_EQ(UserStore::read(TITULO_PROGRAMA, "Options", "Pesar_0", "none"), QStringLiteral("none"));
}

TEST_F(OptionsTest, TheDateFormatTakesEffectAtOnce)
{
    escribir();
    Fecha_Frm = QStringLiteral("DD/MM/YYYY");
    frmOptions w;
    w.txtFecha->setText(QStringLiteral("YYYY/MM/DD"));
    w.cmdOK->click();
    // Formato_Fecha reads the global Fecha_Frm, which Aceptar set, so the new format applies at
    // once without reopening anything.
    EXPECT_EQ(Formato_Fecha(QDate(2026, 12, 14), Fecha_Frm), QStringLiteral("2026/12/14"));
}

// ---------------------------------------------------------------------------------------------
// Rules while the window is open

TEST_F(OptionsTest, ScaleSwitchesAndLinkOptions)
{
    // BalAuto on and scale 2 on Ethernet, so that switching scale 2 off and on can be seen to
    // clear the first and reset the second.
    escribir("BalAuto=1.\r\nComunicacion_2=1.\r\n");
    frmOptions w;
    w.show();
    // Tab 0 is Comunicacion, where the scale controls are.
    w.SSTab1->setCurrentIndex(0);

    // Scale 1 can't be switched off.
    w.Chk_Bza_1->click();
    EXPECT_TRUE(w.Chk_Bza_1->isChecked());
    EXPECT_TRUE(Habilitado(w.fraSerie[0]) && Habilitado(w.optSerie[0]) && Habilitado(w.optTCP[0]));

    // Scale 2 off: its controls and automatic detection go off.
    w.Chk_Bza_2->click();
    EXPECT_FALSE(w.Chk_BalAuto->isChecked());
    for (QWidget *c : std::initializer_list<QWidget *>{w.Chk_BalAuto, w.ListaIndicador[1], w.ListaPuerto[1],
                                                       w.ListaBaudios[1], w.optSerie[1], w.optTCP[1], w.fraSerie[1],
                                                       w.FraTCP[1], w.Txt_TCP_RemoteHost[1], w.Label3, w.Label1[3]})
        EXPECT_FALSE(Habilitado(c)) << c->objectName().toStdString();
    // Switched off, scale 2 keeps its Ethernet radio checked while it is disabled.
    EXPECT_TRUE(w.optTCP[1]->isChecked());

    // On again: "Serie" is selected although Ethernet was, detection enabled but not checked.
    w.Chk_Bza_2->click();
    EXPECT_TRUE(w.optSerie[1]->isChecked());
    EXPECT_EQ(w.Modo_Comunicacion[1], 0);
    EXPECT_TRUE(Habilitado(w.Chk_BalAuto));
    EXPECT_FALSE(w.Chk_BalAuto->isChecked());
    EXPECT_TRUE(Habilitado(w.ListaPuerto[1]) && Habilitado(w.ListaIndicador[1]));
    EXPECT_FALSE(Habilitado(w.FraTCP[1]) || Habilitado(w.Txt_TCP_RemotePort[1]));

    // Ethernet and back; the indicator rows without a port disable port and baud.
    w.optTCP[0]->click();
    EXPECT_EQ(w.Modo_Comunicacion[0], 1);
    EXPECT_FALSE(Habilitado(w.ListaPuerto[0]) || Habilitado(w.Label2) || Habilitado(w.Label1[1]));
    EXPECT_TRUE(Habilitado(w.Txt_TCP_RemoteHost[0]) && Habilitado(w.Label1[6]) && Habilitado(w.Label1[7]));
    // A row of the first indicator list, and whether its port and baud lists should be enabled.
    struct Fila {
        int row;
        bool puerto;
    };
    // Row 2 has no port; the rows alternate so that both directions of the change are checked.
    for (const Fila f : {Fila{2, false}, Fila{1, true}, Fila{2, false}, Fila{0, true}}) {
        w.ListaIndicador[0]->setCurrentIndex(f.row);
        EXPECT_EQ(Habilitado(w.ListaPuerto[0]) && Habilitado(w.ListaBaudios[0]), f.puerto) << f.row;
    }
    // From the portless row 2, choosing Serie enables port and baud anyway and disables the host
    // box.
    w.ListaIndicador[0]->setCurrentIndex(2);
    w.optSerie[0]->click();
    EXPECT_TRUE(Habilitado(w.ListaPuerto[0]) && Habilitado(w.ListaBaudios[0]));
    EXPECT_FALSE(Habilitado(w.Txt_TCP_RemoteHost[0]));
}

TEST_F(OptionsTest, WeighingPrintingAndFiscalOptions)
{
    escribir();
    frmOptions w;
    w.show();

    // Manual tare off hides and clears manual weight; on again shows it clear.
    w.Chk_TaraManual->setChecked(true);
    EXPECT_FALSE(w.Chk_PesoManual->isHidden());
    w.Chk_PesoManual->setChecked(true);
    // With manual tare off, the manual weight box is hidden and its check is cleared.
    w.Chk_TaraManual->setChecked(false);
    EXPECT_TRUE(w.Chk_PesoManual->isHidden());
    EXPECT_FALSE(w.Chk_PesoManual->isChecked());
    w.Chk_TaraManual->setChecked(true);
    EXPECT_FALSE(w.Chk_PesoManual->isHidden() || w.Chk_PesoManual->isChecked());

    // Accumulating weighings checks and hides multiple weighings; unchecking it shows the box
    // again, unchecked.
    w.ChkAcumularPesadas->setChecked(true);
    EXPECT_TRUE(w.Chk_PMultiples->isChecked() && w.Chk_PMultiples->isHidden());
    w.ChkAcumularPesadas->setChecked(false);
    EXPECT_FALSE(w.Chk_PMultiples->isChecked() || w.Chk_PMultiples->isHidden());

    // A fiscal scale selects the fiscal ticket; the non-fiscal one leaves it.
    w.OptBzaFiscal[2]->setChecked(true);
    // Option1 is keyed by model, so [5] is model 5, the one the fiscal scale selects, and the
    // frame's Tag follows it.
    EXPECT_TRUE(w.Option1[5]->isChecked());
    EXPECT_EQ(Tag(w.Frm_Ticket), QStringLiteral("5"));
    w.OptBzaFiscal[0]->setChecked(true);
    EXPECT_TRUE(w.Option1[5]->isChecked());

    // Print modes swap their frames.
    w.Option2[1]->setChecked(true);
    EXPECT_TRUE(w.Command1->isHidden() && w.FraTamPapel->isHidden() && w.ChkLogo->isHidden());
    EXPECT_FALSE(w.Frame5->isHidden() || w.Frame2->isHidden());
    w.Option2[0]->setChecked(true);
    EXPECT_FALSE(w.Command1->isHidden() || w.FraOrientacion->isHidden() || w.Frm_Ticket->isHidden());
    EXPECT_TRUE(w.Frame5->isHidden() && w.Frame2->isHidden());

    // The copies labels follow their scrolls.
    w.HScroll_copias[1]->setValue(4);
    EXPECT_EQ(w.Label_Ticket[1]->text(), QStringLiteral("4"));
    EXPECT_EQ(w.HScroll_copias[1]->maximum(), 5);
}

TEST_F(OptionsTest, TheIndicatorListsShowEveryEntryWhole)
{
    escribir();
    frmOptions w;
    w.show();
    // For each indicator list, the edit field is measured with the widget's own style and font,
    // and no entry text may be wider than it.
    for (QComboBox *lista : w.ListaIndicador) {
        QStyleOptionComboBox opcion;
        opcion.initFrom(lista);
        const QRect campo =
            lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, lista);
        for (int i = 0; i < lista->count(); ++i)
            EXPECT_GE(campo.width(), lista->fontMetrics().horizontalAdvance(lista->itemText(i)))
                << lista->itemText(i).toStdString();
    }
}

TEST_F(OptionsTest, ListsAndAuxiliaryNamesTakeNoTyping)
{
    escribir();
    frmOptions w;
    w.show();
    w.SSTab1->setCurrentIndex(3);
    // The lists accept no typing: C1 would otherwise move the port list to a matching entry.
    w.ListaPuerto[0]->setCurrentIndex(5);
    QTest::keyClicks(w.ListaPuerto[0], QStringLiteral("C1"));
    EXPECT_EQ(w.ListaPuerto[0]->currentIndex(), 5);
    w.cmbPuertoImp->setCurrentIndex(7);
    QTest::keyClicks(w.cmbPuertoImp, QStringLiteral("c"));
    EXPECT_EQ(w.cmbPuertoImp->currentIndex(), 7);
    const QString nombre = w.TxtAuxNombre[0]->text();
    // The name box also ignores typing when it is forced writable, so a key filter keeps its text
    // and not only the read-only flag.
    w.TxtAuxNombre[0]->setReadOnly(false); // even when the box were open to typing
    QTest::keyClicks(w.TxtAuxNombre[0], QStringLiteral("xy"));
    EXPECT_EQ(w.TxtAuxNombre[0]->text(), nombre);
}

TEST_F(OptionsTest, TheTicketNumberBoxOpensOnADoubleClickAndTakesDigitsOnly)
{
    escribir();
    // The ticket box shows the Ticket row of Tabla_Global, 40 here; while the box is locked,
    // typing changes nothing.
    base->ejecutar("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '40', '-')");
    frmOptions w;
    w.show();
    w.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(w.Txt_NTicket->text(), QStringLiteral("40"));
    w.Txt_NTicket->setFocus();
    w.Txt_NTicket->end(false);
    QTest::keyClicks(w.Txt_NTicket, QStringLiteral("5"));
    EXPECT_EQ(w.Txt_NTicket->text(), QStringLiteral("40"));

    // A double click unlocks the box and paints it light yellow.
    QTest::mouseDClick(w.Txt_NTicket, Qt::LeftButton);
    EXPECT_FALSE(Bloqueado(w.Txt_NTicket));
    EXPECT_EQ(Fondo(w.Txt_NTicket), QColor(0xFF, 0xFF, 0xC0));
    w.Txt_NTicket->end(false);
    // Only digits pass: 5a-7 adds 57, Backspace removes the 7, and 2 makes 4052.
    QTest::keyClicks(w.Txt_NTicket, QStringLiteral("5a-7"));
    QTest::keyClick(w.Txt_NTicket, Qt::Key_Backspace);
    QTest::keyClicks(w.Txt_NTicket, QStringLiteral("2"));
    EXPECT_EQ(w.Txt_NTicket->text(), QStringLiteral("4052"));

    // A focus-out event is sent directly, without moving real focus; it locks the box again and
    // restores the window's background.
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w.Txt_NTicket, &salida);
    EXPECT_TRUE(Bloqueado(w.Txt_NTicket));
    EXPECT_EQ(Fondo(w.Txt_NTicket), Color_Ventana());
}

TEST_F(OptionsTest, TabDatosReadsTheCaptionsOfTheChosenModelOnce)
{
    escribir();
    frmOptions w;
    w.show();
    w.SSTab1->setCurrentIndex(2);
    // Model 3 is chosen on tab 2; showing tab 3 then reads the captions of section [Ticket3], with
    // 1 where that section names no caption.
    w.Option1[3]->click();
    w.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(w.FrmCamposAux->title(), QStringLiteral("Campos auxiliares de ticket3"));
    const QStringList nombres = {"Camara", "1", "1", "1", "1", "Turno"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.TxtAuxNombre[i]->text(), nombres[i]) << i;
    EXPECT_TRUE(Habilitado(w.picOptions[3]));
    EXPECT_FALSE(Habilitado(w.picOptions[0]));

    // Without another choice the captions are not read again.
    QByteArray otro = readFile("Vorta.ini");
    otro.replace("11_T=Camara.", "11_T=Cambiado.");
    writeFile("Vorta.ini", otro);
    w.SSTab1->setCurrentIndex(0);
    w.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(w.TxtAuxNombre[0]->text(), QStringLiteral("Camara"));

    // An activation brings back "Comunicacion".
    w.Form_Activate();
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(Habilitado(w.picOptions[n]), n == 0) << n;
}

TEST_F(OptionsTest, EditorStoresTheModelAndOpensTheDesignerWhichCancelarKeeps)
{
    escribir("ModTicket=3.\r\nImpLogo=0.\r\n");
    frmOptions w;
    w.show();
    w.SSTab1->setCurrentIndex(2);
    // Model 4 is chosen; Command1 stores it before opening the designer, and that value stays even
    // though everything is then cancelled.
    w.Option1[4]->click();
    QString shown;
    QWidget *owner = nullptr;
    // The designer runs modally with the options window as its parent, and its label shows the
    // model number it was given.
    whenModal<frmTicket>([&](frmTicket &designer) {
        shown = designer.Label_Ticket->text();
        owner = designer.parentWidget();
        designer.cmdCancel->click();
    });
    QTest::mouseClick(w.Command1, Qt::LeftButton);

    EXPECT_EQ(shown, QStringLiteral("4"));
    EXPECT_EQ(owner, &w);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0) << "the window shows Comunicacion again";
    w.cmdCancel->click();
    EXPECT_EQ(linea("ModTicket"), QStringLiteral("4."));
}

TEST_F(OptionsTest, WithNoModelChosenTheDesignerCannotLoad)
{
    // ModTicket=9 checks no model button, so Command1_Click fails in the designer's Form_Load; the
    // message is shown once and logged with that routine.
    escribir("ModTicket=9.\r\nImpLogo=0.\r\n");
    frmOptions w;
    EXPECT_EQ(opcionTicket(w), QStringLiteral("-"));
    scripted().answer(Msg::OK);
    w.Command1_Click();
    EXPECT_EQ(scripted().texts(), QStringList{"La referencia de datos es incorrecta."});
    EXPECT_EQ(avisosLog(), QStringList{"La referencia de datos es incorrecta.\r\nRutina: Form_Load (Formulario frmTicket)"});
    // The key is left with an empty value.
    EXPECT_EQ(linea("ModTicket"), QStringLiteral("."));
}

TEST_F(OptionsTest, OptionsThatCannotBeStoredAreSaidAndLogged)
{
    escribir();
    frmOptions w;
    // From here the settings file cannot be written: its name is taken by a folder.
    QFile::remove(path("Vorta.ini"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Vorta.ini")));
    scripted().answer(Msg::OK);
    w.cmdOK->click();
    EXPECT_EQ(scripted().texts(), QStringList{"No se pudieron guardar las opciones en Vorta.ini."});
    EXPECT_EQ(avisosLog(),
              QStringList{"No se pudieron guardar las opciones en Vorta.ini.\r\nRutina: cmdOK_Click (Formulario frmOptions)"});
    EXPECT_NE(w.result(), QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------------
// Master passwords

TEST_F(OptionsTest, EmptyPasswordPairsKeepTheStoredOnes)
{
    escribir();
    frmOptions w;
    // With all four password boxes empty, Aceptar writes both stored hashes back unchanged.
    for (QLineEdit *box : {w.txtPassword1, w.txtPassword2, w.txtPassword3, w.txtPassword4})
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(w.cmdOK->isEnabled());
    w.cmdOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(linea("Pass1"), QString::fromLatin1(pass1_) + '.');
    EXPECT_EQ(linea("Pass2"), QString::fromLatin1(pass2_) + '.');
    // OPER checks against the hash of oper, so passwords compare without regard to case.
    EXPECT_TRUE(Verifica_Contrasenia("OPER", Leer_Config("Global", "Pass1", QVariant())));
    EXPECT_TRUE(Verifica_Contrasenia("super", Leer_Config("Global", "Pass2", QVariant())));
}

TEST_F(OptionsTest, AceptarWaitsForMatchingPairs)
{
    escribir();
    frmOptions w;
    struct Caso {
        const char *p1, *p2, *p3, *p4;
        bool ok;
    };
    // Boxes 3 and 4 set the operator password, boxes 1 and 2 the supervisor's. Aceptar is enabled
    // only when each pair is empty or both boxes match exactly, case included: Nueva against nueva
    // disables it, and Sup with an empty twin disables it.
    const Caso casos[] = {{"", "", "Nueva", "nueva", false}, {"", "", "Nueva", "Nueva", true}, {"Sup", "", "", "", false},
                          {"Sup", "SUP", "", "", false},     {"Sup", "Sup", "x", "x", true},   {"", "", "", "", true}};
    // One window serves every case; each case sets all four boxes, so the enabled state depends on
    // that case alone.
    for (const Caso &c : casos) {
        w.txtPassword1->setText(QString::fromLatin1(c.p1));
        w.txtPassword2->setText(QString::fromLatin1(c.p2));
        w.txtPassword3->setText(QString::fromLatin1(c.p3));
        w.txtPassword4->setText(QString::fromLatin1(c.p4));
        EXPECT_EQ(w.cmdOK->isEnabled(), c.ok) << c.p1 << "/" << c.p2 << "/" << c.p3 << "/" << c.p4;
    }
}

TEST_F(OptionsTest, AMissingMasterPasswordMustBeTyped)
{
    // The file has only Pass1, so Aceptar stays disabled until the supervisor pair is typed; one
    // Yes answers that password's question.
    writeFile("Vorta.ini", "[Global]\r\nComm_2=3.\r\nPass1=" + Hash_Contrasenia("oper").toLatin1() + ".\r\n");
    frmOptions w;
    EXPECT_FALSE(w.cmdOK->isEnabled());
    w.txtPassword1->setText(QStringLiteral("Clave"));
    w.txtPassword2->setText(QStringLiteral("Clave"));
    EXPECT_TRUE(w.cmdOK->isEnabled());
    scripted().answer(Msg::Yes);
    w.cmdOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(Verifica_Contrasenia("clave", Leer_Config("Global", "Pass2", QVariant())));
}

TEST_F(OptionsTest, ANewPasswordIsStoredAsAHashAfterItsQuestion)
{
    escribir();
    frmOptions w;
    w.txtPassword3->setText(QStringLiteral("Nueva1"));
    w.txtPassword4->setText(QStringLiteral("Nueva1"));
    w.txtPassword1->setText(QStringLiteral("Super2"));
    w.txtPassword2->setText(QStringLiteral("Super2"));
    scripted().answer(Msg::Yes);
    scripted().answer(Msg::Yes);
    w.cmdOK->click();

    // The operator question comes before the supervisor's, each a Yes/No with the second button as
    // default.
    ASSERT_EQ(scripted().messages().size(), 2);
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("La contraseña de Operario ha sido modificada. Desea guardar los cambios?"));
    EXPECT_EQ(scripted().messages()[1].text,
              QStringLiteral("La contraseña de Supervisor ha sido modificada. Desea guardar los cambios?"));
    for (const auto &m : scripted().messages()) {
        EXPECT_EQ(m.title, QStringLiteral("Atencion"));
        EXPECT_EQ(m.style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    }
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const QVariant pass1 = Leer_Config("Global", "Pass1", QVariant());
    // The stored value does not contain the plain password, and checking it in either case
    // succeeds.
    EXPECT_FALSE(pass1.toString().contains(QStringLiteral("Nueva1"), Qt::CaseInsensitive));
    EXPECT_TRUE(Verifica_Contrasenia("NUEVA1", pass1) && Verifica_Contrasenia("nueva1", pass1));
    EXPECT_FALSE(Verifica_Contrasenia("oper", pass1));
    EXPECT_TRUE(Verifica_Contrasenia("super2", Leer_Config("Global", "Pass2", QVariant())));
}

TEST_F(OptionsTest, ATypedPasswordThatIsAlreadyStoredChangesNothing)
{
    escribir();
    frmOptions w;
    // Typing the stored operator password in another case counts as no change: no question is
    // asked and Pass1 keeps its exact old hash.
    w.txtPassword3->setText(QStringLiteral("OPER"));
    w.txtPassword4->setText(QStringLiteral("OPER"));
    w.cmdOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(linea("Pass1"), QString::fromLatin1(pass1_) + '.');
}

TEST_F(OptionsTest, NoToAPasswordQuestionStoresNothingAndKeepsTheWindowOpen)
{
    escribir();
    const QByteArray antes = readFile("Vorta.ini");
    // No to the first question ends the save; in the second run, Yes for the operator and No for
    // the supervisor also store nothing, neither the new hash nor TBD.
    for (const bool operarioSi : {false, true}) {
        frmOptions w;
        w.txtPassword3->setText(QStringLiteral("Otra"));
        w.txtPassword4->setText(QStringLiteral("Otra"));
        w.txtPassword1->setText(QStringLiteral("Otra2"));
        w.txtPassword2->setText(QStringLiteral("Otra2"));
        w.Chk_TBD->setChecked(true);
        scripted().answer(operarioSi ? Msg::Yes : Msg::No);
        if (operarioSi)
            scripted().answer(Msg::No);
        w.cmdOK->click();
        EXPECT_EQ(scripted().messages().size(), operarioSi ? 2 : 1);
        // A result of 0 with the edits still in the controls means the window stays open.
        EXPECT_EQ(w.result(), 0);
        EXPECT_TRUE(w.Chk_TBD->isChecked());
        EXPECT_EQ(readFile("Vorta.ini"), antes);
        scripted().clear();
    }
}

TEST_F(OptionsTest, ASuperiorCannotChangeTheSupervisorPassword)
{
    Nivel_Usuario = QStringLiteral("Superior");
    // At Superior level the supervisor pair is disabled, so a missing Pass2 does not block
    // Aceptar; text put into those boxes is ignored and Pass2 stays absent.
    writeFile("Vorta.ini", "[Global]\r\nComm_2=3.\r\nPass1=" + Hash_Contrasenia("oper").toLatin1() + ".\r\n");
    frmOptions w;
    EXPECT_FALSE(w.txtPassword1->isEnabled() || w.txtPassword2->isEnabled());
    EXPECT_TRUE(w.cmdOK->isEnabled());
    w.txtPassword1->setText(QStringLiteral("Mia"));
    w.txtPassword2->setText(QStringLiteral("Mia"));
    w.cmdOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(linea("Pass2"), QStringLiteral("missing"));
}

// ---------------------------------------------------------------------------------------------
// Port check

TEST_F(OptionsTest, TwoIndicatorsOnOneSerialPortAreRefused)
{
    struct Caso {
        const char *global;
        int puerto; // the refused port, 0 when "Aceptar" passes
    };
    // With no Comm keys both scales use Com2 and the refusal names port 2. The check passes when
    // the ports differ, when scale 2 uses Ethernet, when a scale's indicator row has no port
    // (Indicador_1=3 is row 2; Indicador_2=4 is Pesar), or when scale 2 is off; Indicador_1=2,
    // with a port, is still refused.
    const Caso casos[] = {
        {"", 2},
        {"Comm_1=1.\r\nComm_2=1.\r\n", 1},
        {"Comm_1=7.\r\nComm_2=7.\r\nIndicador_1=2.\r\n", 7},
        {"Comm_1=7.\r\nComm_2=8.\r\n", 0},
        {"Comm_1=7.\r\nComm_2=7.\r\nComunicacion_2=1.\r\n", 0},
        {"Comm_1=7.\r\nComm_2=7.\r\nIndicador_1=3.\r\n", 0},
        {"Comm_1=7.\r\nComm_2=7.\r\nIndicador_2=4.\r\n", 0},
        {"Comm_1=7.\r\nComm_2=7.\r\nBzaOn_2=0.\r\n", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.global);
        writeFile("Vorta.ini", archivo(c.global));
        const QByteArray antes = readFile("Vorta.ini");
        frmOptions w;
        if (c.puerto)
            scripted().answer(Msg::OK);
        w.cmdOK->click();
        if (c.puerto) {
            ASSERT_EQ(scripted().messages().size(), 1);
            EXPECT_EQ(scripted().messages()[0].text,
                      QStringLiteral("Los dos indicadores no pueden usar el mismo Puerto (Com%1)").arg(c.puerto));
            EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error"));
            EXPECT_EQ(scripted().messages()[0].style, Msg::OKOnly | Msg::Critical);
            EXPECT_EQ(w.result(), 0);
            // A refusal leaves the file exactly as it was, byte for byte.
            EXPECT_EQ(readFile("Vorta.ini"), antes);
        } else {
            EXPECT_EQ(w.result(), QDialog::Accepted);
        }
        scripted().clear();
    }
}

// A fresh installation's settings are accepted as they come (no port conflict among them).
TEST_F(OptionsTest, TheShippedSettingsPassThePortCheck)
{
    // The file a fresh installation receives, read from the source tree's assets.
    QFile shipped(QStringLiteral(VORTA_SOURCE_DIR "/assets/Vorta.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    writeFile("Vorta.ini", readFile("Vorta.ini") + shipped.readAll()); // after the database addresses
    frmOptions w;
    // The shipped file names no second scale, which the weighing window then leaves off.
    EXPECT_FALSE(w.Chk_Bza_2->isChecked());
    // A fresh installation has no master passwords yet: they are typed first.
    for (QLineEdit *box : {w.txtPassword1, w.txtPassword2, w.txtPassword3, w.txtPassword4})
        box->setText(QStringLiteral("Nueva"));
    scripted().answer(Msg::Yes);
    scripted().answer(Msg::Yes);
    w.cmdOK->click();
    EXPECT_EQ(scripted().messages().size(), 2); // the two password questions, no port error
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // BzaOn_2 is stored as 0, so the second scale stays off after Aceptar.
    EXPECT_EQ(Leer_Config(QStringLiteral("Global"), QStringLiteral("BzaOn_2"), QStringLiteral("0"), false, false).toString(),
              QStringLiteral("0"))
        << "accepting without an edit turns no scale on";
}

// What the rest of the program reads for a key the settings file does not hold: Aceptar on a file
// without the key must store this value, or accepting an untouched window changes the program.
struct DefectoDelPrograma {
    const char *seccion;
    const char *clave;
    const char *valor;
};

TEST_F(OptionsTest, AceptarOnTheShippedSettingsChangesNoSettingTheProgramReads)
{
    QFile shipped(QStringLiteral(VORTA_SOURCE_DIR "/assets/Vorta.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // The master passwords are set, as after the first opening, so that no question is asked.
    archivo();
    QByteArray contenido = shipped.readAll();
    // The hashes are inserted right under the shipped [Global] header.
    contenido.replace("[Global]\r\n", "[Global]\r\nPass1=" + pass1_ + ".\r\nPass2=" + pass2_ + ".\r\n");
    writeFile("Vorta.ini", contenido);
    const QByteArray antes = readFile("Vorta.ini");
    auto valor = [](const char *seccion, const char *clave) {
        return Leer_Config(QString::fromLatin1(seccion), QString::fromLatin1(clave), QStringLiteral("missing"), false, false)
            .toString();
    };
    // Every key of the shipped file, in every section.
    QList<std::pair<QByteArray, QByteArray>> claves;
    QByteArray seccion;
    // A bracketed line starts a section and any line with "=" gives a key; values are not parsed
    // here because they are read back through Leer_Config.
    for (const QByteArray &line : antes.split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.startsWith('['))
            seccion = l.mid(1, l.size() - 2);
        else if (l.contains('='))
            claves.append({seccion, l.left(l.indexOf('='))});
    }
    // The count guards the parse itself: a wrong split would find almost no keys and let the
    // comparison below pass with nothing to check.
    ASSERT_GT(claves.size(), 1000);
    QStringList valoresAntes;
    for (const auto &[s, k] : claves)
        valoresAntes << valor(s.constData(), k.constData());

    frmOptions w;
    w.cmdOK->click();
    ASSERT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(scripted().messages().isEmpty());

    // Every shipped key, in any section, must read the same after Aceptar as before it.
    for (qsizetype i = 0; i < claves.size(); ++i)
        EXPECT_EQ(valor(claves[i].first.constData(), claves[i].second.constData()), valoresAntes[i])
            << claves[i].first.constData() << "/" << claves[i].second.constData();

    // For the keys the window writes, the value stored must equal what the program reads when the
    // key is absent, or the key must stay absent.
    const DefectoDelPrograma defectos[] = {
        {"Global", "Comm_1", "2"},
        {"Global", "Comm_2", "2"},
        {"Global", "Baudios_1", "3"},
        {"Global", "Baudios_2", "3"},
        {"Global", "Comunicacion_1", "0"},
        {"Global", "Comunicacion_2", "0"},
        {"Global", "Port_1", "3000"},
        {"Global", "Port_2", "3000"},
        {"Global", "TBD", "0"},
        {"Global", "CBD", "0"},
        {"Global", "PBD", "0"},
        {"Global", "CLIENTEP", "0"},
        {"Global", "MCUIT", "0"},
        {"Global", "MCODIGOS", "0"},
        {"Global", "PMultiples", "0"},
        {"Global", "PasoxCero", "0"},
        {"Global", "PDetalle", "0"},
        {"Global", "BalAuto", "0"},
        {"Global", "FechaHora", "0"},
        {"Global", "Repesada", "0"},
        {"Global", "TaraManual", "0"},
        {"Global", "PesoManual", "0"},
        {"Global", "Imprimir", "1"},
        {"Global", "ModoIDAP", "0"},
        {"Global", "PuertoImp", "2"},
        {"Global", "PueImpSet", "9600,n,8,1"},
        {"Global", "ImpLogo", "1"},
        {"Global", "TamPapel", "1"},
        {"Global", "Orientacion", "1"},
        {"Global", "Copias", "1"},
        {"Global", "Copias_2", "1"},
        {"Global", "Planta", "1"},
        {"Global", "BalCam1", "1"},
        {"Global", "BalCam2", "2"},
        {"Global", "BzaFiscal", "0"},
        {"Control_Vehicular", "PesoNeto", "1"},
        {"Control_Vehicular", "EncuestarPT", "1"},
        {"Control_Vehicular", "CtrlChofer", "1"},
        {"Control_Vehicular", "CtrlChasis", "1"},
        {"Control_Vehicular", "CtrlAcoplado", "1"},
    };
    for (const DefectoDelPrograma &d : defectos) {
        const QString escrito = valor(d.seccion, d.clave);
        EXPECT_TRUE(escrito == QLatin1String(d.valor) || escrito == QLatin1String("missing"))
            << d.seccion << "/" << d.clave << " stored as " << escrito.toStdString() << ", read as " << d.valor
            << " while missing";
    }
}

// ---------------------------------------------------------------------------------------------
// Ticket counter

class OptionsCounterTest : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        Nivel_Usuario = QStringLiteral("Instalador");
        Fijar_Iteraciones_Contrasenia(1000);
        // Scale 2 is off, so the port check never refuses Aceptar in these tests.
        writeFile("Vorta.ini", "[Global]\r\nBzaOn_2=0.\r\nPass1=" + Hash_Contrasenia("a").toLatin1()
                                   + ".\r\nPass2=" + Hash_Contrasenia("b").toLatin1() + ".\r\n");
    }
    void TearDown() override
    {
        Nivel_Usuario.clear();
        Fijar_Iteraciones_Contrasenia(ITERACIONES_CONTRASENIA);
        BothEnginesTest::TearDown();
    }
    QString ticket() const { return base->valor("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Ticket'").toString(); }
    // Another workstation takes `n` numbers on a connection of its own.
    void otroPuestoToma(int n)
    {
        // A separate connection stands for another workstation; each Tomar_Numero call raises the
        // shared counter by one, as the untouched-box test shows with 10 becoming 13.
        Conexion otra;
        otra.Open(base->cadena());
        for (int i = 0; i < n; ++i)
            Tomar_Numero(otra, QStringLiteral("Ticket"));
    }
    static void escribirNumero(frmOptions &w, const QString &numero)
    {
        // The double-click handler unlocks the box first, as the user has to, and only then is the
        // number typed.
        w.Txt_NTicket_DblClick();
        w.Txt_NTicket->setText(numero);
    }
};
// Instantiates every test of this fixture once per database engine.
VORTA_ON_BOTH_ENGINES(OptionsCounterTest);

TEST_P(OptionsCounterTest, AnUntouchedBoxWritesNothing)
{
    base->ejecutar("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '10', '-')");
    frmOptions w;
    EXPECT_EQ(w.Txt_NTicket->text(), QStringLiteral("10"));
    // While the box still shows 10, three numbers are taken; the untouched box writes nothing, so
    // the counter stays at 13 instead of going back to 10.
    otroPuestoToma(3);
    w.cmdOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(ticket(), QStringLiteral("13"));
}

TEST_P(OptionsCounterTest, AChangedBoxSetsTheCounterUnlessNumbersWereTakenMeanwhile)
{
    for (const bool faltaFila : {false, true}) {
        SCOPED_TRACE(faltaFila ? "no counter row" : "counter row");
        base->ejecutar("DELETE FROM Tabla_Global");
        if (!faltaFila)
            base->ejecutar("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '10', '-')");
        {
            frmOptions w;
            // The typed 500 is written whether the counter row already exists or not.
            escribirNumero(w, QStringLiteral("500"));
            w.cmdOK->click();
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_EQ(ticket(), QStringLiteral("500"));
            EXPECT_TRUE(scripted().texts().isEmpty());
        }
        frmOptions w;
        escribirNumero(w, QStringLiteral("900"));
        w.Chk_CBD->setChecked(true);
        // While the box says 900, the other workstation takes two numbers and raises the counter
        // from 500 to 502; 900 is dropped, the message gives the next number, and the other
        // settings are still stored.
        otroPuestoToma(2);
        scripted().answer(Msg::OK);
        w.cmdOK->click();
        EXPECT_EQ(ticket(), QStringLiteral("502"));
        ASSERT_EQ(scripted().messages().size(), 1);
        EXPECT_TRUE(scripted().messages()[0].text.endsWith(QStringLiteral("El próximo número de ticket es 502.")))
            << scripted().messages()[0].text.toStdString();
        // The other settings are stored and the window closes.
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(Leer_Config("Global", "CBD", "").toString(), QStringLiteral("1"));
        scripted().clear();
    }
}

TEST_P(OptionsCounterTest, AChangedBoxOutsideTheCountersRangeIsRefused)
{
    base->ejecutar("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '10', '-')");
    const QByteArray antes = readFile("Vorta.ini");
    // Empty text, 0, 2147483647 (the largest int) and a value beyond int are refused; the file and
    // the counter are left as they were.
    for (const char *numero : {"", "0", "2147483647", "99999999999"}) {
        frmOptions w;
        escribirNumero(w, QString::fromLatin1(numero));
        scripted().answer(Msg::OK);
        w.cmdOK->click();
        EXPECT_EQ(scripted().texts(), QStringList{"El número de ticket debe ser un número entre 1 y 2147483646."}) << numero;
        EXPECT_EQ(w.result(), 0) << numero;
        EXPECT_EQ(readFile("Vorta.ini"), antes);
        EXPECT_EQ(ticket(), QStringLiteral("10"));
        scripted().clear();
    }
}

TEST_P(OptionsCounterTest, AnUnreachableSettingsTableIsReportedAtLoadAndAtAceptar)
{
    const QStringList mensaje = {QStringLiteral("La referencia de datos es incorrecta.")};
    {
        // Unreachable from the start: the box stays empty and the counter is never written.
        Fijar_Tabla("Global", base->cadena(), "NoHayTabla");
        scripted().answer(Msg::OK);
        frmOptions w;
        EXPECT_EQ(scripted().texts(), mensaje);
        EXPECT_EQ(scripted().messages()[0].style, Msg::Critical);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(w.Txt_NTicket->text().isEmpty());
        // A changed box and a checked option are still accepted: the counter write fails with the
        // same message and the settings file is stored.
        escribirNumero(w, QStringLiteral("77"));
        w.Chk_PBD->setChecked(true);
        scripted().clear();
        scripted().answer(Msg::OK);
        w.cmdOK->click();
        EXPECT_EQ(scripted().texts(), mensaje);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(Leer_Config("Global", "PBD", "").toString(), QStringLiteral("1"));
        scripted().clear();
    }
    // Lost between loading and "Aceptar" with a changed box.
    direccionarTablas(*base);
    frmOptions w;
    escribirNumero(w, QStringLiteral("77"));
    Fijar_Tabla("Global", base->cadena(), "NoHayTabla");
    scripted().answer(Msg::OK);
    w.cmdOK->click();
    EXPECT_EQ(scripted().texts(), mensaje);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const QString aviso = QStringLiteral("La referencia de datos es incorrecta.\r\nRutina: ");
    // Three log entries: the failed load of the first window, then one failed counter write from
    // each window's Aceptar.
    EXPECT_EQ(avisosLog(), (QStringList{aviso + "cargarNumeroTicket (Formulario frmOptions)",
                                        aviso + "guardarNumeroTicket (Formulario frmOptions)",
                                        aviso + "guardarNumeroTicket (Formulario frmOptions)"}));
}

} // namespace
