#include "common/ModalDialogs.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>

namespace {

// A modal dialog with a title and one text, and the entries of a pick list when it has any, as
// the program's pick lists and questions are.
class Pregunta : public QDialog
{
public:
    Pregunta(const QString &titulo, const QString &texto, QWidget *parent = nullptr, const QStringList &entradas = {})
        : QDialog(parent)
    {
        setWindowTitle(titulo);
        auto *capas = new QVBoxLayout(this);
        capas->addWidget(new QLabel(texto));
        if (entradas.isEmpty())
            return;
        auto *lista = new QListWidget;
        lista->addItems(entradas);
        capas->addWidget(lista);
    }
};

void Rondas(int n)
{
    for (int i = 0; i < n; ++i)
        QCoreApplication::processEvents();
}

// Only the window no test answers fails the test, at once, with its title and text; windows
// answered the ways tests answer them, however long the answer takes, and a modal window that
// runs no loop of its own do not.
TEST(AplicacionPrueba, AModalWindowNoTestAnswersFailsTheTestAndIsClosed)
{
    const struct {
        const char *como;
        std::function<int()> abrir; // shows the window, gives its result
        bool respondida = true;
    } casos[] = {
        {"answered by whenModal",
         [] {
             whenModal<QDialog>([](QDialog &d) { d.accept(); });
             return Pregunta("A", "a").exec();
         }},
        {"answered by a call queued before",
         [] {
             QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
             return Pregunta("B", "b").exec();
         }},
        {"answered by a call that queues the answer",
         [] {
             QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); }); });
             return Pregunta("B2", "b2").exec();
         }},
        {"answered after many rounds of the loop",
         [] {
             whenModal<QDialog>([](QDialog &d) {
                 Rondas(20);
                 d.accept();
             });
             return Pregunta("C", "c").exec();
         }},
        {"answered after a window above it",
         [] {
             whenModal<QDialog>([](QDialog &d) {
                 whenModal<QDialog>([](QDialog &encima) {
                     Rondas(20);
                     encima.accept();
                 });
                 Pregunta("E", "e", &d).exec();
                 Rondas(20);
                 d.accept();
             });
             return Pregunta("D", "d").exec();
         }},
        {"shown without a loop of its own",
         [] {
             Pregunta p("F", "f");
             p.setWindowModality(Qt::ApplicationModal);
             p.show();
             Rondas(20);
             return p.result();
         }},
        {"answered by no one",
         [] {
             return Pregunta("TRANSPORTES", "Elija la empresa", nullptr, {"SUR", "Nº 2 NORTE"}).exec();
         },
         false},
    };
    for (const auto &c : casos) {
        testing::TestPartResultArray fallas;
        int resultado = -1;
        {
            const testing::ScopedFakeTestPartResultReporter reportero(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallas);
            resultado = c.abrir();
        }
        ASSERT_EQ(fallas.size(), c.respondida ? 0 : 1) << c.como;
        if (!c.respondida) {
            const std::string mensaje = fallas.GetTestPartResult(0).message();
            EXPECT_NE(mensaje.find("\"TRANSPORTES\""), std::string::npos) << mensaje;
            EXPECT_NE(mensaje.find("Elija la empresa"), std::string::npos) << mensaje;
            EXPECT_NE(mensaje.find("[SUR, Nº 2 NORTE]"), std::string::npos) << mensaje;
            EXPECT_EQ(resultado, QDialog::Rejected);
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.como;
    }
}

// A failed comparison of texts shows them as text, quoted and escaped as in C, also inside a
// list of texts; never their bytes.
TEST(AplicacionPrueba, AFailedComparisonOfTextsShowsTheirText)
{
    const QString escrito = QStringLiteral("Peña") + QChar(u'\r') + QStringLiteral("\"Nº 1\"\\");
    const QString leido = QStringLiteral("PEÑA");
    const QStringList lista{QStringLiteral("SUR")};
    testing::TestPartResultArray fallas;
    {
        const testing::ScopedFakeTestPartResultReporter reportero(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallas);
        EXPECT_EQ(escrito, leido);
        EXPECT_EQ(lista, QStringList());
    }
    ASSERT_EQ(fallas.size(), 2);
    const std::string textos = fallas.GetTestPartResult(0).message();
    EXPECT_NE(textos.find(R"(Which is: "Peña\r\"Nº 1\"\\")"), std::string::npos) << textos;
    EXPECT_NE(textos.find(R"(Which is: "PEÑA")"), std::string::npos) << textos;
    const std::string listas = fallas.GetTestPartResult(1).message();
    EXPECT_NE(listas.find(R"(Which is: { "SUR" })"), std::string::npos) << listas;
}

} // namespace
