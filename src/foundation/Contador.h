#pragma once

#include "foundation/LlamadasAparte.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class QThread;
struct Marcha_Cuentas;

// A count under way on a Contador's thread: the rows of one list, or why they could not be counted.
class Cuenta_Aparte : public std::enable_shared_from_this<Cuenta_Aparte>
{
public:
    // Whether the count has ended, well or not.
    bool Terminada() const;
    // The count, once it has ended: this thread waits for it; a failure of the count is thrown here.
    int Esperar() const;
    // Nobody waits for the count any more (the list it counts was closed or opened anew): it is
    // not begun when it has not been, and stopped when it is under way, so that the counts asked
    // for after it do not wait for it; its end is not told. Esperar fails for it unless it had
    // ended. Without waiting, from any thread.
    void Dejar() const;
    bool Dejada() const { return dejada_; }

private:
    friend class Contador;
    void terminar(int cantidad, std::exception_ptr fallo);

    mutable std::mutex mutex_;
    mutable std::condition_variable terminada_;
    bool lista_ = false;
    int cantidad_ = 0;
    std::exception_ptr fallo_;
    mutable std::atomic<bool> dejada_ = false;
    std::shared_ptr<Marcha_Cuentas> marcha_; // of its Contador, which it may outlive
};

// Counts the rows of lists on a connection of its own, on a thread of its own, while the window
// that shows them goes on answering: a list of many rows takes as long to count as its index
// range is long (200,000 rows some 60 ms), which the window no longer waits for to show its first
// row. The connection opens at Preparar, ahead of the first count, and stays open, warm, for the
// counts that follow; counts run one after another, in the order given, but for those left
// (Cuenta_Aparte::Dejar). The object waits for the count under way when it goes.
class Contador : public QObject
{
    Q_OBJECT
public:
    explicit Contador(QObject *parent = nullptr);
    ~Contador() override;
    Contador(const Contador &) = delete;
    Contador &operator=(const Contador &) = delete;

    // Opens the connection to `cadena` on the thread, without waiting for it, and has the engine
    // get ready for `seleccion` (planned, not run): its table's description and indexes, which a
    // new connection reads at its first statement on the table.
    void Preparar(const QString &cadena, const QString &seleccion, const QVariantList &valores);
    // Counts the rows of `seleccion` (a SELECT whose "?" take `valores`) on the connection to
    // `cadena`; `contada` runs in this object's thread once the count has ended, well or not.
    std::shared_ptr<const Cuenta_Aparte> Contar(const QString &cadena, const QString &seleccion, const QVariantList &valores,
                                                std::function<void()> contada);

protected:
    bool event(QEvent *evento) override;

private:
    class Obrero;
    Llamadas_Aparte llamadas_;
    std::shared_ptr<Marcha_Cuentas> marcha_;
    QThread *hilo_;
    Obrero *obrero_;
};

// The statement that counts the rows of `seleccion`.
QString Sql_Cuenta(const QString &seleccion);
