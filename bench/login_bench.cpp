// Login as the user waits for it: from Return in the login window, a name chosen and its
// password typed, until the main window is up, through the program's start-up; beside it the
// least that work can be: the account's row read on a connection held open and the password's
// key derived by libcrypto. The master password (no name chosen) is checked against both
// stored master passwords, the bare side deriving both keys as well. On SQLite and on
// PostgreSQL (scripts/with-postgres build/bench/login_bench).
#include "Condiciones.h"
#include "EnTurnos.h"
#include "VentanaBench.h"
#include "BenchBare.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "foundation/CDatos.h"
#include "foundation/Contrasenias.h"
#include "foundation/TextHelpers.h"
#include "foundation/frmLogin1.h"
#include "platform/TextoSql.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <openssl/evp.h>

#include <future>

namespace {

constexpr int kCuentas = 50;
const QString kClave = QStringLiteral("Báscula 7.3");

// Every account has the one password: a hash at the program's own count is slow to make.
const QString &hashDeLaClave()
{
    static const QString hash = Hash_Contrasenia(kClave);
    return hash;
}

QString database(benchmark::State &state)
{
    return baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_login"), [](Conexion &c) {
        c.BeginTrans();
        for (int i = 1; i <= kCuentas; ++i)
            c.Execute(QStringLiteral("INSERT INTO Operarios (OPERADOR, PASSWORD, JERARQUIA) VALUES (?, ?, 'Operador')"),
                      {QStringLiteral("Operario %1").arg(i), hashDeLaClave()});
        c.CommitTrans();
    });
}

// What a stored hash says: its count, salt and key.
struct Hash {
    int iteraciones = 0;
    QByteArray sal;
    QByteArray clave;
};
Hash partes(const QString &almacenado)
{
    const QStringList p = almacenado.split(QLatin1Char('$'));
    constexpr auto base64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
    return {p.value(1).toInt(), QByteArray::fromBase64(p.value(2).toLatin1(), base64),
            QByteArray::fromBase64(p.value(3).toLatin1(), base64)};
}

bool derivaIgual(const QByteArray &texto, const Hash &h)
{
    unsigned char clave[32];
    PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()), reinterpret_cast<const unsigned char *>(h.sal.constData()),
                      int(h.sal.size()), h.iteraciones, EVP_sha256(), sizeof clave, clave);
    return h.clave == QByteArray(reinterpret_cast<const char *>(clave), sizeof clave);
}

// range(0): engine (0 SQLite, 1 PostgreSQL); range(1): 0 an account's password, 1 a master password.
void Login(benchmark::State &state)
{
    const bool maestra = state.range(1) != 0;
    const QString cs = database(state);
    if (cs.isEmpty())
        return;
    CarpetaPesaje carpeta(cs);
    for (const QString &palabra : Palabras_Tabla()) {
        Guardar_Config(SECCION_BASE_DATOS, QStringLiteral("DataCS") + palabra, cs, true);
        Guardar_Config(SECCION_BASE_DATOS, QStringLiteral("DataTb") + palabra,
                       palabra == QLatin1String("Global") ? QStringLiteral("Tabla_Global") : palabra, true);
    }
    // The installer's master password is the one typed; the operator's is another.
    Guardar_Config(SECCION_GLOBAL, QStringLiteral("Pass1"), Hash_Contrasenia(QStringLiteral("otra")));
    Guardar_Config(SECCION_GLOBAL, QStringLiteral("Pass2"), hashDeLaClave());
    const QString nombre = maestra ? QString() : QStringLiteral("Operario %1").arg(kCuentas / 2);

    ConexionDesnuda desnuda(cs);
    // The program's read of the account, its columns in another order: the bare connection gives the first.
    const QString cuenta = QStringLiteral("SELECT PASSWORD, JERARQUIA, ID, OPERADOR FROM ")
                           + Tabla_SQL(QStringLiteral("Operarios")) + QStringLiteral(" WHERE ")
                           + Igual_Sin_Caso(QStringLiteral("OPERADOR"))
                           + QStringLiteral(" ORDER BY CASE WHEN OPERADOR = ? THEN 0 ELSE 1 END");
    const QByteArray tecleada = kClave.toUpper().toUtf8();
    const Hash pass1 = partes(Leer_Config(SECCION_GLOBAL, QStringLiteral("Pass1"), QString()).toString());
    const Hash pass2 = partes(Leer_Config(SECCION_GLOBAL, QStringLiteral("Pass2"), QString()).toString());
    auto desnudo = [&] {
        bool aceptada = false;
        if (maestra) {
            auto segunda = std::async(std::launch::async, [&] { return derivaIgual(tecleada, pass2); });
            aceptada = derivaIgual(tecleada, pass1);
            aceptada = segunda.get() || aceptada;
        } else {
            const auto [hash, bien] = desnuda.ejecutar(cuenta, {nombre.toUtf8(), nombre.toUtf8()});
            aceptada = bien && derivaIgual(tecleada, partes(QString::fromUtf8(hash)));
        }
        if (!aceptada)
            throw RuntimeError(QStringLiteral("the bare check refused the password"));
    };

    Turnos turnos;
    std::string error;
    // Start-up shows the login window through this: the name and password are filled in
    // beforehand, and the time runs from the Return.
    std::chrono::steady_clock::time_point desde;
    Fijar_Ventana_Modal([&](const QString &) {
        frmLogin1 ventana;
        ventana.show();
        // Active at once, as the desktop makes a window just shown.
        ventana.activateWindow();
        QApplication::setActiveWindow(&ventana);
        ventana.DBCombo_Operarrio->setCurrentIndex(ventana.DBCombo_Operarrio->findText(nombre));
        ventana.txtPassword->setText(kClave);
        ventana.txtPassword->setFocus();
        QWidget *foco = QApplication::focusWidget();
        if (!foco) {
            error = "the login window has no focus";
            return false;
        }
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        desde = std::chrono::steady_clock::now();
        QApplication::sendEvent(foco, &pulsa);
        QApplication::sendEvent(foco, &suelta);
        return ventana.OK;
    });
    bool programaPrimero = true;
    try {
        for (auto _ : state) {
            if (!programaPrimero)
                turnos.desnudo(desnudo);
            std::unique_ptr<frmMain> principal = Main();
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
            if (!principal) {
                error = error.empty() ? "the program refused the login" : error;
                break;
            }
            turnos.programaMedido(state, t);
            if (programaPrimero)
                turnos.desnudo(desnudo);
            programaPrimero = !programaPrimero;
        }
    } catch (const std::exception &e) {
        error = e.what();
    }
    Fijar_Ventana_Modal({});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    turnos.informar(state);
    describirBench(state, cs, kCuentas, maestra ? "master password" : "account");
}
BENCHMARK(Login)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
