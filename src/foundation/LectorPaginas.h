#pragma once

#include "foundation/ListaPaginada.h"
#include "foundation/LlamadasAparte.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QThread;

// Reads pages of a paged list on a connection of its own to the list's database, on a thread of
// its own, while the window that shows them goes on answering: a page far from every row the
// list knows walks the list from an end, hundreds of thousands of rows (on SQLite seconds while
// the table's index is not yet in the machine's memory), which the window no longer waits for.
// Each page is read as the list itself reads it (ListaPaginada::Filas on a copy of it), so that
// its rows and the places it teaches the list are the ones the list would read. Only the page
// asked for last matters: one asked for before it and not begun is not read, one under way is
// stopped on SQLite (Parada_Sentencias), and one read meanwhile is not handed back. The
// connection opens at the first page (or Preparar) and stays open, warm, for the pages that
// follow; the object waits for the page under way when it goes (on PostgreSQL, its read's end).
class LectorPaginas : public QObject
{
    Q_OBJECT
public:
    // What a read gave: the rows, and the places of rows it read for the list (Aprender); no rows
    // and `leida` false when it failed.
    struct Pagina {
        bool leida = false;
        QList<QVariantList> filas;
        QList<QVariantList> anclas; // what places each row (ListaPaginada::Filas)
        ListaPaginada::Lugares lugares;
    };

    // Reads from the database of connection string `cadena`.
    explicit LectorPaginas(const QString &cadena, QObject *parent = nullptr);
    ~LectorPaginas() override;
    LectorPaginas(const LectorPaginas &) = delete;
    LectorPaginas &operator=(const LectorPaginas &) = delete;

    // Opens the connection on the thread ahead of the first page, without waiting for it.
    void Preparar();
    // Reads the rows of 0-based places [inicio, fin) of `lista` (open, and Legible_Aparte) as
    // Filas reads them, on the thread; `leida` runs in this object's thread with what it gave,
    // unless another page was asked for since.
    void Leer(const ListaPaginada &lista, int inicio, int fin, std::function<void(const Pagina &)> leida);

protected:
    bool event(QEvent *evento) override;

private:
    class Obrero;
    struct Buzon;
    // Hands the page read last to `leida_`, unless another page was asked for since.
    void entregar();

    Llamadas_Aparte llamadas_;
    QThread *hilo_;
    // What this object and the thread hand each other, shared with the thread.
    std::shared_ptr<Buzon> buzon_;
    Obrero *obrero_;
    // What the page asked for last is handed to.
    std::function<void(const Pagina &)> leida_;
};
