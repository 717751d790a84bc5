#pragma once
// The entry fields of the two parties and of the driver as bare editable boxes, each running on
// a change of its text the look-up the program's field runs: the same statements through the
// engine's own library on a held connection, the other half of the field written (which runs
// its own look-up in turn), the CUIT shown, a match shown in colour and the plant brought in as
// the other party when that one is empty.
#include "BenchBare.h"
#include "foundation/CDatos.h"
#include "platform/TextoSql.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

class EntradaDesnuda
{
public:
    struct Parte {
        QComboBox *nombre = nullptr;
        QComboBox *codigo = nullptr;
        QLineEdit *cuit = nullptr;
        Parte *otra = nullptr;
    };

    // The boxes are children of `ventana`, set in place; `planta` is the plant's client code.
    EntradaDesnuda(ConexionDesnuda &conexion, qint32 planta, QWidget *ventana) : conexion_(conexion), planta_(planta)
    {
        int fila = 0;
        const auto caja = [&] {
            auto *c = new QComboBox(ventana);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
            c->setGeometry(10, 10 + 30 * fila++, 300, 25);
            return c;
        };
        for (Parte *p : {&remitente, &destinatario}) {
            p->nombre = caja();
            p->codigo = caja();
            p->cuit = new QLineEdit(ventana);
            p->cuit->setGeometry(10, 10 + 30 * fila++, 300, 25);
            QObject::connect(p->nombre, &QComboBox::editTextChanged, ventana, [this, p] { nombreCambiado(*p); });
            QObject::connect(p->codigo, &QComboBox::editTextChanged, ventana, [this, p] { codigoCambiado(*p); });
        }
        remitente.otra = &destinatario;
        destinatario.otra = &remitente;
        chofer = caja();
        dni = caja();
        QObject::connect(chofer, &QComboBox::editTextChanged, ventana,
                         [this] { choferCambiado(chofer, choferPorNombre_, dni, 0); });
        QObject::connect(dni, &QComboBox::editTextChanged, ventana,
                         [this] { choferCambiado(dni, choferPorDni_, chofer, 1); });
    }

    Parte remitente, destinatario;
    QComboBox *chofer = nullptr;
    QComboBox *dni = nullptr;

private:
    static QString clientes(const QString &condicion)
    {
        return QStringLiteral("SELECT CODIGO, NOMBRE, CUIT FROM ") + Tabla_SQL(QStringLiteral("Clientes"))
               + QStringLiteral(" WHERE ") + condicion + QStringLiteral(" ORDER BY ID");
    }
    static QString choferes(const QString &condicion)
    {
        return QStringLiteral("SELECT DNI, NOMBRE, SANCIONADO, INFO FROM ") + Tabla_SQL(QStringLiteral("Choferes"))
               + QStringLiteral(" WHERE ") + condicion + QStringLiteral(" ORDER BY ID");
    }
    static void color(QComboBox *caja, bool encontrado)
    {
        QPalette p = caja->palette();
        p.setColor(QPalette::Text, encontrado ? QColor(0, 0, 192) : QColor(Qt::black));
        caja->setPalette(p);
        caja->lineEdit()->setPalette(p);
    }

    QByteArrayList buscar(const QString &sql, const QString &valor)
    {
        return conexion_.primeraFila(sql, {valor.toUtf8()}).first;
    }

    void nombreCambiado(Parte &p)
    {
        p.cuit->clear();
        color(p.nombre, false);
        const QByteArrayList fila = buscar(porNombre_, p.nombre->currentText());
        if (fila.isEmpty()) {
            color(p.codigo, false);
            return;
        }
        p.codigo->setEditText(QString::fromUtf8(fila[0]));
        p.cuit->setText(QString::fromUtf8(fila[2]));
        color(p.nombre, true);
        color(p.codigo, true);
        if (p.otra->nombre->currentText().isEmpty() && fila[0].toInt() != planta_) {
            const QByteArrayList defecto = buscar(porCodigo_, QString::number(planta_));
            if (!defecto.isEmpty())
                p.otra->nombre->setEditText(QString::fromUtf8(defecto[1]));
        }
    }

    void codigoCambiado(Parte &p)
    {
        color(p.codigo, false);
        p.cuit->clear();
        if (p.codigo->currentText().trimmed().isEmpty())
            return;
        const QByteArrayList fila = buscar(porCodigo_, p.codigo->currentText());
        if (fila.isEmpty())
            return;
        p.nombre->setEditText(QString::fromUtf8(fila[1]));
        p.cuit->setText(QString::fromUtf8(fila[2]));
        color(p.codigo, true);
    }

    // A driver's name or DNI typed: the row it finds writes the other field (column `otra`).
    void choferCambiado(QComboBox *tecleado, const QString &sql, QComboBox *otro, int otra)
    {
        color(tecleado, false);
        if (tecleado->currentText().trimmed().isEmpty())
            return;
        const QByteArrayList fila = buscar(sql, tecleado->currentText());
        if (fila.isEmpty())
            return;
        otro->setEditText(QString::fromUtf8(fila[otra]));
        color(tecleado, true);
    }

    ConexionDesnuda &conexion_;
    qint32 planta_;
    const QString porNombre_ = clientes(Igual_Sin_Caso(QStringLiteral("NOMBRE")));
    const QString porCodigo_ = clientes(QStringLiteral("CODIGO = ?"));
    const QString choferPorNombre_ = choferes(Igual_Sin_Caso(QStringLiteral("NOMBRE")));
    const QString choferPorDni_ = choferes(QStringLiteral("DNI = ?"));
};
