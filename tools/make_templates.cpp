// Writes the spreadsheet templates that an installation ships in its program folder:
// sheet "REPORTE" with the program's name in A1, a title in A4, bold column headings in
// row 7, data from row 8. Run from the build folder: make_templates <assets folder>
#include "platform/RuntimeError.h"
#include "platform/Spreadsheet.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

struct Column {
    const char *heading;
    double width;
    // How the column shows its numbers: the exports write dates and times as plain date
    // values and leave their look to the template.
    int format = Spreadsheet::GeneralFormat;
};

constexpr int Date = Spreadsheet::ShortDateFormat;
constexpr int Time = Spreadsheet::TimeFormat;

void write(const QString &folder, const QString &name, const QString &title, const QList<Column> &columns)
{
    const QString path = QDir(folder).filePath(name);
    QList<double> widths;
    QList<int> formats;
    for (const Column &column : columns) {
        widths << column.width;
        formats << column.format;
    }
    Spreadsheet::createEmpty(path, QStringLiteral("REPORTE"), widths, formats);
    Spreadsheet book(path, QStringLiteral("REPORTE"));
    book.setText(1, 1, QStringLiteral("VORTA"));
    book.setBold(1, 1);
    book.setText(4, 1, title);
    book.setBold(4, 1);
    for (int i = 0; i < columns.size(); ++i) {
        if (!*columns[i].heading)
            continue;
        book.setText(7, i + 1, QString::fromUtf8(columns[i].heading));
        book.setBold(7, i + 1);
    }
    book.save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        const QList<Column> totals = {
            {"COD.", 8}, {"PRODUCTO", 30}, {"INGRESO [Kg]", 14}, {"EGRESO [Kg]", 14}, {"NETO [Kg]", 14}};
        write(folder, QStringLiteral("TOTPRO.xlsx"), QStringLiteral("Totales por Productos"), totals);
        write(folder, QStringLiteral("TOTCLI.xlsx"), QStringLiteral("Totales por Cliente"), totals);
        write(folder, QStringLiteral("PENDIENTES.xlsx"), QStringLiteral("Listado de pendientes"),
              {{"Ticket", 9},
               {"Patente", 10},
               {"Fecha", 11, Date},
               {"Hora", 9, Time},
               {"Transporte", 24},
               {"Remitente", 24},
               {"Destino", 24},
               {"Producto", 24},
               {"Peso", 10}});
        write(folder, QStringLiteral("REPORTE.xlsx"), QStringLiteral("Reporte de pesadas"),
              {{"Ticket", 9},
               {"Patente", 10},
               {"Fecha", 11, Date},
               {"Hora", 9, Time},
               {"Transporte", 24},
               {"Remitente", 24},
               {"Destinatario", 24},
               {"Producto", 24},
               {"Bruto", 10},
               {"Tara", 10},
               {"Neto", 10},
               {"Aux. 4", 12},
               {"Aux. 5", 12},
               {"Aux. 6", 12},
               {"Peso teórico", 12},
               {"Difiere", 9},
               {"Diferencia", 11},
               {"Balance", 10},
               {"Fecha entrada", 13, Date},
               {"Hora entrada", 12, Time},
               {"", 4},
               {"Observaciones", 40}});
    } catch (const RuntimeError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
