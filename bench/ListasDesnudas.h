#pragma once
// The bare side of the weighing window's lists: editable boxes set in place as the window's (a
// layout would measure every entry of every box), each list read once through the engine's own
// library and shown through one model per column that every box showing it shares.
#include "BenchBare.h"

#include "platform/TextoSql.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStringListModel>
#include <QWidget>

#include <iterator>
#include <memory>
#include <vector>

// The window's lists: the table, its statement, and for each column it reads whether the boxes
// show it in Spanish order and how many boxes show it (both tabs, the two parties of the clients).
struct ColumnaDesnuda {
    bool ordenar;
    int cajas;
};
struct ListaDesnuda {
    const char *tabla;
    const char *sql;
    QList<ColumnaDesnuda> columnas;
};
inline const ListaDesnuda kListasDesnudas[] = {
    {"Vehiculos", "SELECT DISTINCT PATENTE FROM Vehiculos", {{true, 1}}},
    {"Pendientes", "SELECT PATENTE FROM Pendientes ORDER BY PATENTE", {{true, 1}}},
    {"Clientes", "SELECT CODIGO, NOMBRE FROM Clientes ORDER BY CODIGO", {{false, 4}, {true, 4}}},
    {"Transportes", "SELECT CODIGO, NOMBRE FROM Transportes ORDER BY CODIGO", {{false, 2}, {true, 2}}},
    {"Acoplados", "SELECT PATENTE FROM Acoplados", {{true, 2}}},
    {"Choferes", "SELECT DNI, NOMBRE FROM Choferes", {{true, 2}, {true, 2}}},
    {"Productos", "SELECT CODIGO, NOMBRE FROM Productos ORDER BY CODIGO", {{false, 2}, {true, 2}}},
};

// The bare window, shown with every list of `listas` read once (the weighing window's, unless
// told otherwise).
class VentanaListasDesnuda : public QWidget
{
public:
    explicit VentanaListasDesnuda(ConexionDesnuda &conexion,
                                  QList<ListaDesnuda> listas = QList<ListaDesnuda>(std::begin(kListasDesnudas),
                                                                                   std::end(kListasDesnudas)))
        : conexion_(conexion), listas_(std::move(listas))
    {
        int fila = 0;
        for (const ListaDesnuda &lista : std::as_const(listas_)) {
            Leida leida{&lista, leer(lista), {}};
            for (int i = 0; i < lista.columnas.size(); ++i) {
                auto *modelo = new QStringListModel(entradas(lista, i, leida.columnas.value(i)), this);
                leida.modelos << modelo;
                for (int n = 0; n < lista.columnas[i].cajas; ++n) {
                    auto *caja = new QComboBox(this);
                    caja->setEditable(true);
                    caja->setInsertPolicy(QComboBox::NoInsert);
                    caja->setModel(modelo);
                    caja->setEditText(QString());
                    caja->setGeometry(10, 10 + 30 * fila++, 300, 25);
                    cajas_.push_back(caja);
                }
            }
            leidas_.push_back(std::move(leida));
        }
        show();
        QCoreApplication::processEvents();
    }

    // Reads the lists of `tablas` again and puts into its model only a column whose rows
    // changed, every box keeping its text.
    void rellenar(const QStringList &tablas)
    {
        QStringList textos;
        for (const QComboBox *caja : cajas_)
            textos << caja->currentText();
        for (Leida &leida : leidas_) {
            if (!tablas.contains(QLatin1String(leida.lista->tabla)))
                continue;
            QByteArrayList columnas = leer(*leida.lista);
            for (int i = 0; i < leida.modelos.size(); ++i) {
                if (columnas.value(i) != leida.columnas.value(i))
                    leida.modelos[i]->setStringList(entradas(*leida.lista, i, columnas.value(i)));
            }
            leida.columnas = std::move(columnas);
        }
        for (size_t i = 0; i < cajas_.size(); ++i)
            cajas_[i]->setEditText(textos[qsizetype(i)]);
    }

    // The number of entries of the boxes of the list of `tabla`, column `columna`.
    int cuantas(const char *tabla, int columna) const
    {
        for (const Leida &leida : leidas_)
            if (qstrcmp(leida.lista->tabla, tabla) == 0)
                return leida.modelos[columna]->rowCount();
        return 0;
    }

private:
    struct Leida {
        const ListaDesnuda *lista;
        QByteArrayList columnas; // each column's fields as read, one after another
        QList<QStringListModel *> modelos;
    };

    // The rows of `lista` by column, each column's fields one after another, each ended by a
    // null character: what tells a change without making a string of every entry.
    QByteArrayList leer(const ListaDesnuda &lista)
    {
        QByteArrayList columnas(lista.columnas.size());
        conexion_.recorrer(QString::fromLatin1(lista.sql), [&columnas](const std::vector<QByteArrayView> &campos) {
            for (qsizetype i = 0; i < columnas.size(); ++i)
                columnas[i].append(campos[size_t(i)]).append('\0');
        });
        return columnas;
    }

    // The entries of column `columna` read as `campos`, in the order the boxes show them.
    static QStringList entradas(const ListaDesnuda &lista, int columna, const QByteArray &campos)
    {
        QStringList textos;
        for (qsizetype inicio = 0; inicio < campos.size();) {
            const qsizetype fin = campos.indexOf('\0', inicio);
            textos << QString::fromUtf8(campos.constData() + inicio, fin - inicio);
            inicio = fin + 1;
        }
        if (lista.columnas[columna].ordenar)
            Ordenar_Espaniol(textos);
        return textos;
    }

    ConexionDesnuda &conexion_;
    const QList<ListaDesnuda> listas_;
    std::vector<Leida> leidas_;
    std::vector<QComboBox *> cajas_;
};
