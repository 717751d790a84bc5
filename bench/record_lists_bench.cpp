// The browsers' long list operations on SQLite: the report export of 100,000 weighings in the
// fixed layout and the pending export of 100,000 records through the spreadsheet filler (time
// and the peak memory of the process), the printed report list of 100,000 weighings built and
// rendered on a page in memory, and the printed pending list of 10,000 records to PDF.
// The report export is timed in turns with a bare writer of the same rows (read forward through
// the engine's library, written as the sheet's XML and deflated at the program's level:
// HojaDesnuda.h) and, as a second line, with an office suite converting the same report rows
// from a CSV file to a workbook (`soffice --headless --convert-to xlsx`; skipped where soffice
// is not installed). Run each export in a process of its own for its peak memory:
//   build/bench/record_lists_bench --benchmark_filter=ExportaPendientes
// VORTA_BENCH_FILAS sets the number of rows, e.g. for the memory of a million-row export:
//   VORTA_BENCH_FILAS=1000000 build/bench/record_lists_bench --benchmark_filter=ExportaReporte
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "EnTurnos.h"
#include "HojaDesnuda.h"

#include "foundation/Globals.h"
#include "foundation/ListaPaginada.h"
#include "foundation/Listado.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/Recordset.h"
#include "records/ExportaReporte.h"
#include "records/ListaPendientes.h"
#include "records/ListaReporte.h"
#include "records/ListadoReporte.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <charconv>
#include <vector>

namespace {

const int kFilas = [] {
    const int pedidas = qEnvironmentVariableIntValue("VORTA_BENCH_FILAS");
    return pedidas > 0 ? pedidas : 100000;
}();

class Exportar : public ScreenDialogs
{
public:
    QString destino;
    int msgBox(const QString &, int, const QString &) override { return Msg::Yes; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return destino; }
};

void Sembrar(Conexion &c)
{
    c.Execute(QStringLiteral(
                  "INSERT INTO reporte (TICKET, PATENTE, FECHA_2, HORA_2, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, BRUTO, "
                  "TARA, NETO, AUX4, PESOTEORICO, DIFIEREPT, FECHA_1, HORA_1, INFO) "
                  "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                  "SELECT x, 'P' || (x % 5000), date('2020-01-01', '+' || (x / 1000) || ' days'), '09:30:00', "
                  "'TRANSPORTE ' || (x % 50), 'CLIENTE ' || (x % 300), 'DESTINO', 'PRODUCTO ' || (x % 40), 45000, "
                  "15000, 30000, 'aux', 29000, 1, date('2020-01-01', '+' || (x / 1000) || ' days'), '08:00:00', "
                  "'observaciones' FROM n")
                  .arg(kFilas));
    c.Execute(
        QStringLiteral("INSERT INTO pendientes (TICKET, PATENTE, FECHA_1, HORA_1, VALOR3, T_NOMBRE, R_NOMBRE, D_NOMBRE, "
                       "P_NOMBRE, PESO, CONTROLV, BALPAS1) "
                       "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                       "SELECT x, 'P' || x, date('2020-01-01', '+' || (x / 1000) || ' days'), '08:00:00', 480, "
                       "'TRANSPORTE', 'CLIENTE', 'DESTINO', 'PRODUCTO', 15000 + x % 100, 0, 'B1' FROM n")
            .arg(kFilas));
}

// The program folder with the templates and every table of the benchmark's database.
struct Carpeta {
    CarpetaBench dir;
    QString cs;
    Carpeta()
    {
        cs = benchDatabase(Motor::SQLite, QStringLiteral("vorta_bench_listas"), Sembrar);
        for (const char *plantilla : {"REPORTE.xlsx", "PENDIENTES.xlsx"})
            QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/") + QLatin1String(plantilla),
                        dir.filePath(QLatin1String(plantilla)));
        for (const char *palabra : {"Reporte", "Pendientes"})
            Fijar_Tabla(QLatin1String(palabra), cs, QString::fromLatin1(palabra).toLower());
    }
};

Carpeta &carpeta()
{
    static Carpeta c;
    return c;
}

// The report rows of the fixed layout as a CSV file, as another program would receive them.
void Escribir_Csv(const QString &archivo)
{
    Conexion conexion;
    conexion.Open(carpeta().cs);
    Recordset filas;
    filas.Open(QStringLiteral("SELECT TICKET, PATENTE, FECHA_2, HORA_2, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, BRUTO, "
                              "TARA, NETO, AUX4, AUX5, AUX6, PESOTEORICO, DIFIEREPT, PESOTEORICO - NETO, BALANCE, "
                              "FECHA_1, HORA_1, '', INFO FROM reporte ORDER BY TICKET"),
               conexion);
    QFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly))
        throw RuntimeError(QStringLiteral("No se puede escribir ") + archivo);
    QTextStream csv(&salida);
    for (; !filas.Eof(); filas.MoveNext()) {
        for (int c = 0; c < 22; ++c) {
            const QVariant valor = filas.Fields(c);
            if (c > 0)
                csv << ',';
            if (valor.typeId() == QMetaType::QString)
                csv << '"' << valor.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")) << '"';
            else if (valor.typeId() == QMetaType::QDate)
                csv << valor.toDate().toString(Qt::ISODate);
            else if (valor.typeId() == QMetaType::QTime)
                csv << valor.toTime().toString(QStringLiteral("HH:mm:ss"));
            else
                csv << valor.toString();
        }
        csv << '\n';
    }
}

// Converts `csv` into a workbook in `carpetaSalida` with the office suite, in a profile of its own.
bool Convertir_Con_Soffice(const QString &soffice, const QString &perfil, const QString &csv, const QString &carpetaSalida)
{
    QProcess proceso;
    proceso.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + perfil, QStringLiteral("--headless"),
                            QStringLiteral("--infilter=CSV:44,34,76,1"), QStringLiteral("--convert-to"),
                            QStringLiteral("xlsx"), QStringLiteral("--outdir"), carpetaSalida, csv});
    return proceso.waitForFinished(-1) && proceso.exitCode() == 0;
}

// The browser's export as the operator runs it: every question answered yes, the workbook saved
// as `nombre` in the program folder, the progress box on a window of its own.
struct Exportacion {
    explicit Exportacion(const QString &nombre)
    {
        dialogos.destino = carpeta().dir.filePath(nombre);
        Dialogs::install(&dialogos);
    }
    ~Exportacion() { Dialogs::install(nullptr); }
    Exportacion(const Exportacion &) = delete;
    Exportacion &operator=(const Exportacion &) = delete;

    Exportar dialogos;
    QWidget ventana;
    const CuadroExportacion cuadro = Crear_Cuadro_Navegador(&ventana, {0, 0, 300, 40});
};

// The fixed layout's fields (the program's query) and what each is: a number, a text, a date or a time.
const QString kCamposFijos = QStringLiteral(
    "TICKET, PATENTE, FECHA_2, HORA_2, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, BRUTO, TARA, NETO, AUX4, AUX5, "
    "AUX6, PESOTEORICO, DIFIEREPT, BALANCE, FECHA_1, HORA_1, INFO");
enum Tipo { N, T, F, H };
constexpr Tipo kTipos[20] = {N, T, F, H, T, T, T, T, N, N, N, T, T, T, N, N, N, F, H, T};

double Numero(QByteArrayView campo)
{
    double valor = 0;
    std::from_chars(campo.data(), campo.data() + campo.size(), valor);
    return valor;
}

// The report export at its least: the fixed layout's rows read forward through the engine's
// library and written as a sheet from row 8, the 22 columns as the program fills them (Q the
// plan less the net, U empty).
void Exportar_Desnudo(ConexionDesnuda &conexion, const QString &consulta, const QString &archivo)
{
    static constexpr int campo[22] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1, 16, 17, 18, -1, 19};
    HojaDesnuda hoja(archivo);
    int fila = 8;
    conexion.recorrer(consulta, [&](const std::vector<QByteArrayView> &campos) {
        hoja.fila(fila++);
        for (int columna = 1; columna <= 22; ++columna) {
            if (columna == 17) {
                hoja.numero(17, Numero(campos[14]) - Numero(campos[10]));
                continue;
            }
            const int i = campo[columna - 1];
            if (i < 0 || campos[size_t(i)].isNull())
                continue;
            const QByteArrayView valor = campos[size_t(i)];
            switch (kTipos[i]) {
            case N:
                hoja.numero(columna, Numero(valor));
                break;
            case T:
                hoja.texto(columna, QString::fromUtf8(valor));
                break;
            case F:
                hoja.fecha(columna, QDate::fromString(QString::fromLatin1(valor), Qt::ISODate));
                break;
            case H:
                hoja.hora(columna, QTime::fromString(QString::fromLatin1(valor), Qt::ISODate));
                break;
            }
        }
    });
    hoja.cerrar();
}

// The report export (every weighing in ticket order, the fixed layout) in turns with the bare
// writer of the same rows.
void BM_ExportaReporte(benchmark::State &state)
{
    if (carpeta().cs.isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    Exportacion exportacion(QStringLiteral("reporte-salida.xlsx"));
    ListaReporte lista; // every row in ticket order
    ConexionDesnuda desnuda(carpeta().cs);
    const QString hoja = carpeta().dir.filePath(QStringLiteral("reporte-desnudo.xml.deflate"));
    EnTurnos(
        state, [&] { Exportar_Reporte(lista, exportacion.cuadro); },
        [&] { Exportar_Desnudo(desnuda, lista.Consulta(kCamposFijos), hoja); });
    describirBench(state, carpeta().cs, kFilas, "bare writer");
    state.counters["pico_MB"] = double(PicoMemoriaKb()) / 1024;
    state.counters["archivo_MB"] = double(QFileInfo(exportacion.dialogos.destino).size()) / (1024 * 1024);
    state.counters["desnudo_MB"] = double(QFileInfo(hoja).size()) / (1024 * 1024);
}

// The same export in turns with an office suite converting the same rows from a CSV file.
void BM_ExportaReporteOficina(benchmark::State &state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("soffice is not installed");
        return;
    }
    if (carpeta().cs.isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    Exportacion exportacion(QStringLiteral("reporte-salida.xlsx"));
    ListaReporte lista; // every row in ticket order

    QTemporaryDir trabajo;
    const QString csv = trabajo.filePath(QStringLiteral("reporte.csv"));
    const QString perfil = trabajo.filePath(QStringLiteral("perfil"));
    Escribir_Csv(csv);
    // The first start of the suite sets up its profile: not part of a conversion.
    QFile prueba(trabajo.filePath(QStringLiteral("prueba.csv")));
    if (prueba.open(QIODevice::WriteOnly))
        prueba.write("1,\"a\"\n");
    prueba.close();
    Convertir_Con_Soffice(soffice, perfil, prueba.fileName(), trabajo.path());
    bool convertido = true;
    EnTurnos(
        state, [&] { Exportar_Reporte(lista, exportacion.cuadro); },
        [&] { convertido = Convertir_Con_Soffice(soffice, perfil, csv, trabajo.path()) && convertido; });
    if (!convertido)
        state.SkipWithError("soffice failed");
    describirBench(state, carpeta().cs, kFilas, "office suite");
    state.counters["pico_MB"] = double(PicoMemoriaKb()) / 1024;
    state.counters["archivo_MB"] = double(QFileInfo(exportacion.dialogos.destino).size()) / (1024 * 1024);
    state.counters["soffice_MB"] =
        double(QFileInfo(trabajo.filePath(QStringLiteral("reporte.xlsx"))).size()) / (1024 * 1024);
}

void BM_ExportaPendientes(benchmark::State &state)
{
    if (carpeta().cs.isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    Exportacion exportacion(QStringLiteral("pendientes-salida.xlsx"));
    // The bare baseline: the same list read forward through the driver.
    Conexion conexion;
    conexion.Open(carpeta().cs);
    QSqlQuery lista(conexion.db());
    lista.setForwardOnly(true);
    lista.prepare(QStringLiteral("SELECT TICKET, PATENTE, FECHA_1, HORA_1, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, PESO "
                                 "FROM pendientes ORDER BY TICKET ASC, ID ASC"));
    EnTurnos(
        state, [&] { Exportar_Pendientes(exportacion.cuadro); },
        [&] {
            if (!lista.exec())
                throw RuntimeError(lista.lastError().text());
            while (lista.next())
                for (int c = 0; c < 9; ++c)
                    benchmark::DoNotOptimize(lista.value(c));
            lista.finish();
        });
    describirBench(state, carpeta().cs, kFilas);
    state.counters["pico_MB"] = double(PicoMemoriaKb()) / 1024;
}

void BM_ListadoReporte(benchmark::State &state)
{
    if (carpeta().cs.isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    Conexion conexion;
    conexion.Open(carpeta().cs);
    ListaReporte lista;
    ListaPaginada filas;
    filas.Abrir(conexion, lista.Seleccion(), lista.Columnas_Orden());
    QImage hoja(1100, 800, QImage::Format_RGB32);
    int paginas = 0;
    for (auto _ : state) {
        Printer impresora(&hoja, [&paginas] {
            ++paginas;
            return true;
        });
        FormatoListado formato;
        formato.puntos = 10;
        Imprimir_Listado(Armar_Listado_Reporte(QStringLiteral("Reporte General de Pesadas realizadas"), lista, filas),
                         impresora, formato);
    }
    describirBench(state, carpeta().cs, kFilas);
    state.counters["paginas"] = paginas;
}

void BM_ListadoPendientesPdf(benchmark::State &state)
{
    if (carpeta().cs.isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    Conexion conexion;
    conexion.Open(carpeta().cs);
    Recordset filas;
    filas.Open(QStringLiteral("SELECT * FROM pendientes WHERE TICKET <= 10000 ORDER BY TICKET"), conexion);
    const QString pdf = carpeta().dir.filePath(QStringLiteral("pendientes.pdf"));
    for (auto _ : state) {
        std::unique_ptr<Printer> impresora = Printer::Pdf(pdf);
        impresora->setOrientation(2);
        FormatoListado formato;
        formato.puntos = 10;
        formato.grosorRegla = 2;
        Imprimir_Listado(Armar_Listado_Pendientes(filas), *impresora, formato);
    }
    describirBench(state, carpeta().cs, 10000);
}

} // namespace

BENCHMARK(BM_ExportaReporte)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_ExportaReporteOficina)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_ExportaPendientes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListadoReporte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListadoPendientesPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
