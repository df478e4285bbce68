// The chart's geometry: a full default grid with one state point, the
// read-out under a moving mouse, and a dense grid at a 1 °C interval.
// Saturation-pressure evaluations are counted once, outside the timed loop,
// from the series themselves and the searches' iteration counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "psychro/estado.h"
#include "chart/geometry/geometria.h"
#include "psychro/psicrometria.h"

using namespace arvent;

namespace {

constexpr double P0 = 101.325;

EscalaGrafico Escala(double Tmin, double Tmax, double sizet) {
    EscalaGrafico e;
    e.Tmin = Tmin;
    e.Tmax = Tmax;
    e.Wmin = 0;
    e.Wmax = 35;
    e.sizet = sizet;
    e.sizep = 1;
    e.sizew = 1;
    e.sizeUR = 10;
    e.sizeh = 10;
    e.sizeV = 15;
    e.ppmin = PressaoVapor(e.Wmin / 1000, P0);
    e.ppmax = PressaoVapor(e.Wmax / 1000, P0);
    return e;
}

long Pontos(const std::vector<Serie>& series) {
    long n = 0;
    for (const auto& s : series) n += static_cast<long>(s.pontos.size());
    return n;
}

// Saturation pressures the grid evaluates: the mixing-ratio line starts (as
// counted by the search itself), one per dry-bulb line, one per rung of the
// 0,1 °C ladder that some relative-humidity curve reaches (the curves share
// them; a curve that stops evaluated the rung it stopped on), and the
// enthalpy and volume searches plus one for each line's top end.
long AvaliacoesW(const EscalaGrafico& e, double Patm) {
    long n = 0;
    for (const auto& s : DesenhaW(e, Patm, kCorGrade)) {
        int it = 0;
        InicioLinhaW(e, PressaoVapor(s.pontos[0].y / 1000, Patm), &it);
        n += it;
    }
    return n;
}

long AvaliacoesGrade(const EscalaGrafico& e, double Patm) {
    long n = AvaliacoesW(e, Patm);
    n += static_cast<long>(DesenhaT(e, Patm, kCorGrade).size());
    long rungs = 0;
    for (double T = e.Tmin; T <= e.Tmax; T = T + 0.1) ++rungs;
    long urs = 0;
    for (const auto& s : DesenhaUR(e, Patm, kCorGrade)) {
        const long pontos = static_cast<long>(s.pontos.size());
        urs = std::max(urs, pontos < rungs ? pontos + 1 : pontos);
    }
    n += urs;
    for (const auto& s : DesenhaH(e, Patm, kCorGrade)) {
        int it = 0;
        const double T = s.pontos[0].x;
        TemperaturaUmida(T, Entalpia(T, e.Wmin / 1000), Patm, &it);
        n += it + 1;
    }
    for (const auto& s : DesenhaVE(e, Patm, kCorGrade)) {
        int it = 0;
        const double T = s.pontos[0].x;
        TemperaturaEspecifica(T, VolumeESpecifico(T, e.Wmin / 1000, Patm), Patm, &it);
        n += it + 1;
    }
    return n;
}

void ContaGrade(benchmark::State& state, const EscalaGrafico& e, const std::vector<Serie>& tudo,
                long avaliacoes) {
    state.counters["series"] = static_cast<double>(tudo.size());
    state.counters["points"] = static_cast<double>(Pontos(tudo));
    state.counters["pvs_evals"] = static_cast<double>(avaliacoes);
    state.counters["pvs_w_walks"] = static_cast<double>(AvaliacoesW(e, P0));
}

void BM_GradePadraoComPonto(benchmark::State& state) {
    const EscalaGrafico e = Escala(10, 100, 5);
    const Estado s = TBSUR(25, 50, P0);
    const auto desenha = [&] {
        auto tudo = GradeCompleta(e, P0);
        auto ponto =
            DesenhaPontoEstado(e, P0, true, true, s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO);
        tudo.insert(tudo.end(), ponto.begin(), ponto.end());
        return tudo;
    };
    const auto tudo = desenha();
    // The point adds its relative-humidity curve and the wet bulb's saturation.
    const auto ponto =
        DesenhaPontoEstado(e, P0, true, true, s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO);
    ContaGrade(state, e, tudo,
               AvaliacoesGrade(e, P0) + static_cast<long>(ponto[1].pontos.size()) + 1);
    for (auto _ : state) benchmark::DoNotOptimize(desenha());
}
BENCHMARK(BM_GradePadraoComPonto)->Unit(benchmark::kMillisecond);

void BM_Grade90x35Intervalo1C(benchmark::State& state) {
    const EscalaGrafico e = Escala(0, 90, 1);
    const auto tudo = GradeCompleta(e, P0);
    ContaGrade(state, e, tudo, AvaliacoesGrade(e, P0));
    for (auto _ : state) benchmark::DoNotOptimize(GradeCompleta(e, P0));
}
BENCHMARK(BM_Grade90x35Intervalo1C)->Unit(benchmark::kMillisecond);

// Mouse positions over the default chart, most of them below saturation.
void BM_LeituraMouse(benchmark::State& state) {
    std::vector<PontoSerie> posicoes;
    for (double T = 10; T <= 100; T += 1.5)
        for (double W = 0.5; W <= 35; W += 0.75) posicoes.push_back({T, W});
    long avaliacoes = 0, estados = 0;
    for (const auto& p : posicoes) {
        const auto s = CalculaGraf(p.x, p.y, P0);
        avaliacoes += 1;
        if (!s) continue;
        ++estados;
        if (s->UR < 1) {
            int it = 0;
            TemperaturaUmida(p.x, s->E, P0, &it);
            avaliacoes += it;
        }
    }
    for (auto _ : state)
        for (const auto& p : posicoes) benchmark::DoNotOptimize(CalculaGraf(p.x, p.y, P0));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(posicoes.size()));
    state.counters["positions"] = static_cast<double>(posicoes.size());
    state.counters["states"] = static_cast<double>(estados);
    state.counters["pvs_per_readout"] =
        static_cast<double>(avaliacoes) / static_cast<double>(posicoes.size());
}
BENCHMARK(BM_LeituraMouse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
