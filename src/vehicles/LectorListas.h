#pragma once

#include "foundation/LlamadasAparte.h"
#include "platform/Textos.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class QThread;

// What to read for one master list: the statement, on the database of its table.
struct Pedido_Lista {
    QString cadena; // the connection string of the table's database
    QString sql;
    int columnas = 1;
    // More rows than this leave every column empty, so that a large table costs no more than
    // this many rows; 0: every row.
    int limite = 0;
    QList<bool> ordenar; // by column: whether it is shown in Spanish order
    // The first column's texts are also made strings in their order where they are read: a box
    // that keeps its list as strings takes 100,000 of them at once, where making them would hold
    // the window.
    bool cadenas = false;
};

// The rows of one master list: each column's texts and, for a column shown in Spanish order, the
// positions of its texts in that order when they were put in order where they were read (empty
// when not yet).
struct Lista_Leida {
    QList<Textos> columnas;
    QList<std::vector<int>> ordenes;
    QStringList cadenas; // the first column as strings in its order, when asked (and read apart)
};

// Reads the list of `pedido` on a connection of the calling thread, its columns put in order
// and its strings made when `ordenar` (as it says which). Failures reach the caller.
Lista_Leida Leer_Lista(const Pedido_Lista &pedido, bool ordenar);
// `textos` as strings, in `orden` (their positions, first to last) or, without it, as they are.
QStringList Cadenas_En_Orden(const Textos &textos, const std::vector<int> &orden);

// Reads master lists on threads of their own, on connections of those threads, and puts them in
// order there: a list of 100,000 names takes longer to read and to sort than the window that
// shows it may keep the operator waiting, and its boxes show it only once opened or typed into.
// The lists are read at once, each thread taking the next list asked for, as many threads as
// the machine runs side by side (Hilos): a window's lists are then all in by about the time of
// its longest one rather than of their sum, also where each list waits on a server. Each list is
// handed to `leida` in this object's thread, one to an event of its loop, as soon as it and every
// list asked for before it are read, in the order asked; Esperar hands over at once every one not
// handed over yet, waiting for those still being read. A list that could not be read is handed over with its failure. The
// object stops after the lists under way when it goes, and hands nothing over then.
class Lector_Listas : public QObject
{
public:
    using Entrega = std::function<void(int pedido, const Lista_Leida &lista, std::exception_ptr fallo)>;
    // How many of `listas` lists are read at once: one a thread, as many threads as the machine
    // runs side by side, and never fewer than kMinimoHilos, as a small machine still reads
    // while a server sends.
    static int Hilos(int listas);
    static constexpr int kMinimoHilos = 3;

    Lector_Listas(QList<Pedido_Lista> pedidos, Entrega leida, QObject *parent = nullptr);
    ~Lector_Listas() override;
    Lector_Listas(const Lector_Listas &) = delete;
    Lector_Listas &operator=(const Lector_Listas &) = delete;

    void Esperar();
    // Whether every list has been handed over.
    bool Entregadas() const;

protected:
    bool event(QEvent *evento) override;

private:
    struct Llegada {
        int pedido;
        Lista_Leida lista;
        std::exception_ptr fallo;
    };
    // A thread's work: the next list not taken yet, until none is left.
    void leer(const QList<Pedido_Lista> &pedidos);
    // Hands over, in the order asked, the next list read, in an event of its own; with `esperar`,
    // every list, waiting for those still being read.
    void entregar(bool esperar);
    // Posts the handing over of the next list read.
    void avisarLlegada();
    // Whether the next list to hand over has been read (under mutex_).
    bool siguienteLeida() const;

    Entrega leida_;
    const int total_;
    int entregadas_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable llegada_;
    std::vector<std::optional<Llegada>> llegadas_; // by list, read and not handed over yet
    int terminados_ = 0;                           // threads that have read all they will
    bool avisada_ = false;                         // a handing over is posted and not run yet
    std::atomic<int> siguiente_{0};                // the next list a thread takes
    std::atomic<bool> parar_{false};
    std::vector<QThread *> hilos_;
    Llamadas_Aparte llamadas_;
};
