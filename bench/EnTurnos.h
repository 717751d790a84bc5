#pragma once
// A program's operation and its bare baseline timed in turns within every iteration of one
// run, so that both see the same machine: the report gives each one's mean time, their ratio
// (program / bare) and the machine's load average over the last minute.
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

template <typename Programa, typename Base>
void EnTurnos(benchmark::State &state, Programa programa, Base base)
{
    using Reloj = std::chrono::steady_clock;
    double totalPrograma = 0;
    double totalBase = 0;
    bool programaPrimero = true;
    for (auto _ : state) {
        // Each goes first every other time, so neither always finds the caches warm.
        for (int turno = 0; turno < 2; ++turno) {
            const bool esPrograma = (turno == 0) == programaPrimero;
            const auto inicio = Reloj::now();
            if (esPrograma)
                programa();
            else
                base();
            const double ms = std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
            (esPrograma ? totalPrograma : totalBase) += ms;
        }
        programaPrimero = !programaPrimero;
    }
    const double n = double(state.iterations());
    if (n == 0)
        return;
    double carga[1] = {0};
    getloadavg(carga, 1);
    state.counters["programa_ms"] = totalPrograma / n;
    state.counters["base_ms"] = totalBase / n;
    state.counters["ratio"] = totalBase > 0 ? totalPrograma / totalBase : 0;
    state.counters["load1"] = carga[0];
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
