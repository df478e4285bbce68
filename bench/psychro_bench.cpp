// Full state points from dry bulb and relative humidity over a grid of
// states: states per second and saturation-pressure evaluations per state.
#include <benchmark/benchmark.h>

#include <vector>

#include "estado.h"
#include "psicrometria.h"

using namespace arvent;

namespace {

struct Entrada { double tbs, ur, patm; };

std::vector<Entrada> Grade() {
    std::vector<Entrada> g;
    for (double alt : {0.0, 650.0, 1500.0, 3000.0})
        for (double tbs = -30; tbs <= 90; tbs += 5)
            for (double ur = 5; ur <= 100; ur += 5)
                g.push_back({tbs, ur, PressaoAtmosferica(alt)});
    return g;
}

void BM_EstadoTBSUR(benchmark::State& state) {
    const auto grade = Grade();
    // Work count: one saturation pressure for the dry bulb plus one per
    // wet-bulb trial (TBSUR's only other evaluations).
    long avaliacoes = 0;
    for (const auto& e : grade) {
        const Estado s = TBSUR(e.tbs, e.ur, e.patm);
        if (s.UR != 1) {
            int n = 0;
            TemperaturaUmida(e.tbs, s.E, e.patm, &n);
            avaliacoes += 1 + n;
        } else {
            avaliacoes += 1;
        }
    }
    for (auto _ : state)
        for (const auto& e : grade) benchmark::DoNotOptimize(TBSUR(e.tbs, e.ur, e.patm));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(grade.size()));
    state.counters["states"] = static_cast<double>(grade.size());
    state.counters["pvs_per_state"] = static_cast<double>(avaliacoes) / grade.size();
}
BENCHMARK(BM_EstadoTBSUR)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
