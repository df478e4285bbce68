// libarvent against the core it wraps: the same states (dry bulb and
// relative humidity, both models) computed by the core's request entry, by
// the library's scalar entry and by its array entry. items_processed is
// states, so the rate columns compare the cost per state; what the library
// adds is the difference.
#include <arvent/arvent.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "psychro/pedidos.h"

namespace api = arvent::api;

namespace {

constexpr size_t kEstados = 10000;

// Dry bulb 0…45 °C and relative humidity 5…100 % (fixed seed) at 650 m.
struct Amostra {
    std::vector<double> TBS, UR;
    double Patm;
};

const Amostra& Entradas() {
    static const Amostra a = [] {
        Amostra r;
        std::mt19937_64 gerador(20270103);
        std::uniform_real_distribution<double> tbs(0.0, 45.0), ur(5.0, 100.0);
        for (size_t i = 0; i < kEstados; ++i) {
            r.TBS.push_back(tbs(gerador));
            r.UR.push_back(ur(gerador));
        }
        r.Patm = api::PressaoDoLocal(650);
        return r;
    }();
    return a;
}

api::Modelo Modelo(const benchmark::State& state) {
    return state.range(0) ? api::Modelo::Ashrae2017 : api::Modelo::Arvent;
}

void BM_Nucleo(benchmark::State& state) {
    const Amostra& a = Entradas();
    arvent::PedidoEstado p;
    p.tipo = arvent::SegundaPropriedade::UR;
    p.modelo = state.range(0) ? arvent::ModeloAr::Ashrae2017 : arvent::ModeloAr::Arvent;
    for (auto _ : state)
        for (size_t i = 0; i < kEstados; ++i) {
            p.TBS = a.TBS[i];
            p.prop2 = a.UR[i];
            benchmark::DoNotOptimize(arvent::CalculaEstado(p, a.Patm));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kEstados));
}

void BM_ApiEstado(benchmark::State& state) {
    const Amostra& a = Entradas();
    const api::Modelo m = Modelo(state);
    for (auto _ : state)
        for (size_t i = 0; i < kEstados; ++i)
            benchmark::DoNotOptimize(api::CalculaEstado(api::Entrada::UR, a.TBS[i], a.UR[i], a.Patm, m));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kEstados));
}

// All ten outputs, a situation per element, the site as one altitude.
void BM_ApiEstados(benchmark::State& state) {
    const Amostra& a = Entradas();
    const api::Modelo m = Modelo(state);
    std::vector<double> saidas(10 * kEstados);
    std::vector<api::Situacao> situacao(kEstados);
    api::ColunasEstado s;
    double* api::ColunasEstado::*campos[] = {&api::ColunasEstado::TBS, &api::ColunasEstado::TBU,
                                             &api::ColunasEstado::TPO, &api::ColunasEstado::UR,
                                             &api::ColunasEstado::UA,  &api::ColunasEstado::Patm,
                                             &api::ColunasEstado::PVS, &api::ColunasEstado::PV,
                                             &api::ColunasEstado::E,   &api::ColunasEstado::VE};
    for (size_t k = 0; k < 10; ++k) s.*campos[k] = saidas.data() + k * kEstados;
    const double altitude = 650;
    size_t falhas = 0;
    for (auto _ : state) {
        falhas += api::CalculaEstados(api::Entrada::UR, kEstados, {a.TBS.data(), 1}, {a.UR.data(), 1},
                                      {api::Constante(altitude), api::TipoLocal::Altitude}, m, s, situacao.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kEstados));
    state.counters["falhas"] = static_cast<double>(falhas);
}

}  // namespace

BENCHMARK(BM_Nucleo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiEstado)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiEstados)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
