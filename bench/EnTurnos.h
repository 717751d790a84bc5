#pragma once
// A program's operation and its bare baseline timed in turns within every iteration of one
// run, so that both see the same machine: the report gives each one's mean time, their ratio
// (program / bare) and the machine's load average over the last minute.
#include "Condiciones.h"
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

// The program's part and the bare part of each iteration timed apart; the iteration's time is
// the program's, and the counters give both, their ratio and the load average of the machine.
class Turnos
{
public:
    // The program's turn; its time is the iteration's (UseManualTime).
    template <typename F>
    void programa(benchmark::State &state, F &&f)
    {
        programaMedido(state, medir(f));
    }
    // The program's turn timed by the caller, when its span begins inside the program's flow.
    void programaMedido(benchmark::State &state, double segundos)
    {
        programa_ += segundos;
        state.SetIterationTime(segundos);
    }
    template <typename F>
    void desnudo(F &&f)
    {
        desnudo_ += medir(f);
    }
    // The bare turn timed by the caller, as programaMedido.
    void desnudoMedido(double segundos) { desnudo_ += segundos; }

    void informar(benchmark::State &state) const
    {
        const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["program_us"] = programa_ / n * 1e6;
        state.counters["bare_us"] = desnudo_ / n * 1e6;
        state.counters["ratio"] = desnudo_ > 0 ? programa_ / desnudo_ : 0;
        state.counters["load1"] = CargaUnMinuto();
    }

private:
    template <typename F>
    static double medir(F &&f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    double programa_ = 0;
    double desnudo_ = 0;
};

// Runs the benchmark's iterations, each timing the program's turn and the bare one; each goes
// first every other time, so neither always finds the caches warm. An untimed step comes before
// each turn, `antesPrograma` before the program's and `antesBase` before the bare one's: fields
// emptied, what the last turn left undone.
template <typename AntesPrograma, typename Programa, typename AntesBase, typename Base>
void EnTurnos(benchmark::State &state, AntesPrograma antesPrograma, Programa programa, AntesBase antesBase, Base base)
{
    Turnos turnos;
    bool programaPrimero = true;
    const auto turnoPrograma = [&] {
        antesPrograma();
        turnos.programa(state, programa);
    };
    const auto turnoBase = [&] {
        antesBase();
        turnos.desnudo(base);
    };
    for (auto _ : state) {
        if (programaPrimero)
            turnoPrograma();
        turnoBase();
        if (!programaPrimero)
            turnoPrograma();
        programaPrimero = !programaPrimero;
    }
    turnos.informar(state);
}

// The same with nothing to do between turns.
template <typename Programa, typename Base>
void EnTurnos(benchmark::State &state, Programa programa, Base base)
{
    const auto nada = [] {};
    EnTurnos(state, nada, programa, nada, base);
}

// A bare statement of a baseline, prepared once by the caller: runs it with `valores` and
// reads its first row.
inline void correrBase(QSqlQuery &q, const QVariantList &valores = {})
{
    for (const QVariant &valor : valores)
        q.addBindValue(valor);
    if (!q.exec())
        throw RuntimeError(q.lastError().text());
    if (q.next())
        benchmark::DoNotOptimize(q.value(0));
    q.finish();
}
