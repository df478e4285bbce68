// The moist-air model under load: full state points, and the wet-bulb and
// constant-volume searches, literal and fast side by side over the very same
// states. Counters: pvs_per_state (saturation pressures evaluated per state,
// a stable work count) and states/s.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "busca_literal.h"
#include "base/erros.h"
#include "psychro/estado.h"
#include "psychro/psicrometria.h"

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
    // The states that exist: at 3000 m air at 90 °C and 100 % would boil.
    std::vector<Entrada> grade;
    for (const Entrada& e : Grade())
        if (ArExiste(e.ur / 100 * PressaoVaporSaturado(e.tbs), e.patm)) grade.push_back(e);
    // Work count: one saturation pressure for the dry bulb plus those of the
    // wet-bulb search (TBSUR's only other evaluations).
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

// The input of both searches for one state: the dry bulb with the enthalpy
// and the specific volume of the air.
struct Ponto { double TS, Et, Vt, Patm; };

// The lines of the searches, also where the air would not exist (W < 0):
// the searches meet those too, and the sets stay those measured before.
Ponto PontoDe(double TS, double UR, double Patm) {
    const double P = UR * PressaoVaporSaturado(TS);
    const double W = Dividir(kRazaoMolar * P, Patm - P);
    return {TS, Entalpia(TS, W), VolumeESpecifico(TS, W, Patm), Patm};
}

// Random states (fixed seed): dry bulb -30…90 °C, relative humidity
// 0.1…100 %, the four altitudes in turn. States whose property or search
// raises an error (saturation pressure at or above Patm) are left out, so
// that both versions run the same states to the end.
const std::vector<Ponto>& Aleatorios() {
    static const std::vector<Ponto> pontos = [] {
        std::vector<Ponto> p;
        std::mt19937_64 gerador(20240611);
        std::uniform_real_distribution<double> tbs(-30.0, 90.0), ur(0.001, 1.0);
        const double altitudes[] = {0, 650, 1500, 3000};
        for (int i = 0; p.size() < 20000; ++i) {
            const double TS = tbs(gerador), UR = ur(gerador);
            try {
                const Ponto s = PontoDe(TS, UR, PressaoAtmosferica(altitudes[i % 4]));
                TemperaturaUmidaLiteral(s.TS, s.Et, s.Patm);
                TemperaturaEspecificaLiteral(s.TS, s.Vt, s.Patm);
                p.push_back(s);
            } catch (const std::exception&) {
            }
        }
        return p;
    }();
    return pontos;
}

// The state-point grid above, through the same searches.
const std::vector<Ponto>& DaGrade() {
    static const std::vector<Ponto> pontos = [] {
        std::vector<Ponto> p;
        for (const auto& e : Grade()) {
            try {
                const Ponto s = PontoDe(e.tbs, e.ur / 100, e.patm);
                TemperaturaUmidaLiteral(s.TS, s.Et, s.Patm);
                TemperaturaEspecificaLiteral(s.TS, s.Vt, s.Patm);
                p.push_back(s);
            } catch (const std::exception&) {
            }
        }
        return p;
    }();
    return pontos;
}

using Busca = double (*)(double, double, double, int*);

template <Busca busca, bool volume>
void Rodar(benchmark::State& state, const std::vector<Ponto>& pontos) {
    long avaliacoes = 0;
    for (const auto& s : pontos) {
        int n = 0;
        busca(s.TS, volume ? s.Vt : s.Et, s.Patm, &n);
        avaliacoes += n;
    }
    for (auto _ : state)
        for (const auto& s : pontos)
            benchmark::DoNotOptimize(busca(s.TS, volume ? s.Vt : s.Et, s.Patm, nullptr));
    const double estados = static_cast<double>(state.iterations()) * pontos.size();
    state.SetItemsProcessed(static_cast<long>(estados));
    state.counters["states"] = static_cast<double>(pontos.size());
    state.counters["pvs_per_state"] = static_cast<double>(avaliacoes) / pontos.size();
    state.counters["states/s"] = benchmark::Counter(estados, benchmark::Counter::kIsRate);
}

template <Busca busca, bool volume>
void BM_Aleatorios(benchmark::State& state) { Rodar<busca, volume>(state, Aleatorios()); }
template <Busca busca, bool volume>
void BM_Grade(benchmark::State& state) { Rodar<busca, volume>(state, DaGrade()); }

// Each literal line is followed by its fast twin over the same states.
BENCHMARK(BM_Aleatorios<TemperaturaUmidaLiteral, false>)
    ->Name("TemperaturaUmida/aleatorios/literal")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aleatorios<TemperaturaUmida, false>)
    ->Name("TemperaturaUmida/aleatorios/rapida")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grade<TemperaturaUmidaLiteral, false>)
    ->Name("TemperaturaUmida/grade/literal")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grade<TemperaturaUmida, false>)
    ->Name("TemperaturaUmida/grade/rapida")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aleatorios<TemperaturaEspecificaLiteral, true>)
    ->Name("TemperaturaEspecifica/aleatorios/literal")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aleatorios<TemperaturaEspecifica, true>)
    ->Name("TemperaturaEspecifica/aleatorios/rapida")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grade<TemperaturaEspecificaLiteral, true>)
    ->Name("TemperaturaEspecifica/grade/literal")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grade<TemperaturaEspecifica, true>)
    ->Name("TemperaturaEspecifica/grade/rapida")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
