// The ASHRAE model under load: a full state from dry bulb and relative
// humidity (every property), one state per iteration, so the time column
// reads as time per state. Counters: saturation pressures per state, per
// dew point and per wet bulb (the search given the dew point, the
// evaluation at the dry bulb included), a stable work count beside the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "psychro/ashrae.h"
#include "psychro/estado.h"

using namespace arvent;

namespace {

struct Entrada { double tbs, urpct, patm; };

// Random states (fixed seed): dry bulb -30…60 °C, relative humidity
// 1…100 %, the standard atmosphere at four altitudes in turn.
const std::vector<Entrada>& Aleatorios() {
    static const std::vector<Entrada> estados = [] {
        std::vector<Entrada> e;
        std::mt19937_64 gerador(20240611);
        std::uniform_real_distribution<double> tbs(-30.0, 60.0), ur(1.0, 100.0);
        const double altitudes[] = {0, 650, 1500, 3000};
        for (int i = 0; i < 20000; ++i) {
            const double t = tbs(gerador), u = ur(gerador);
            e.push_back({t, u, ashrae::PressaoAtmosferica(altitudes[i % 4])});
        }
        return e;
    }();
    return estados;
}

void BM_AshraeTBSUR(benchmark::State& state) {
    const auto& estados = Aleatorios();
    long porEstado = 0, porOrvalho = 0, porUmida = 0;
    int maxUmida = 0;
    for (const auto& e : estados) {
        int n = 0, no = 0, nu = 0;
        const Estado s = ashrae::TBSUR(e.tbs, e.urpct, e.patm, &n);
        ashrae::TemperaturaPontoOrvalho(s.PV, s.TBS, &no);
        ashrae::TemperaturaUmidaUA(s.TBS, s.UA, s.TPO, s.Patm, &nu);
        porEstado += n;
        porOrvalho += no;
        porUmida += nu;
        maxUmida = std::max(maxUmida, nu);
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto& e = estados[i];
        benchmark::DoNotOptimize(ashrae::TBSUR(e.tbs, e.urpct, e.patm));
        if (++i == estados.size()) i = 0;
    }
    const double n = static_cast<double>(estados.size());
    state.counters["pvs_per_state"] = porEstado / n;
    state.counters["pvs_per_dew_point"] = porOrvalho / n;
    state.counters["pvs_per_wet_bulb"] = porUmida / n;
    state.counters["pvs_per_wet_bulb_max"] = maxUmida;
}
BENCHMARK(BM_AshraeTBSUR);

// The program's own model over the same states, for scale.
void BM_ArventTBSUR(benchmark::State& state) {
    const auto& estados = Aleatorios();
    size_t i = 0;
    for (auto _ : state) {
        const auto& e = estados[i];
        benchmark::DoNotOptimize(TBSUR(e.tbs, e.urpct, e.patm));
        if (++i == estados.size()) i = 0;
    }
}
BENCHMARK(BM_ArventTBSUR);

}  // namespace

BENCHMARK_MAIN();
