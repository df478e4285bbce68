// The chart of weather hours offscreen: a decade of hours (87 600) binned
// into the histogram and drawn over the grid with the four boundaries, and
// 2 000 dots, the most drawn before the histogram takes over. Each
// iteration is the whole picture: grid, hours, boundaries, replot.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <cmath>

#include "app/clima/grafico_horas.h"
#include "chart/GraficoPsicrometrico.h"
#include "chart/escala_ini.h"
#include "grain/clima.h"
#include "psychro/modelo.h"
#include "psychro/psicrometria.h"

using namespace arvent;

namespace {

constexpr double P0 = 101.325;

// Daily and yearly swings of a subtropical site, humidity against
// temperature, spread over six classes: a stable stand-in for a weather file.
std::vector<GrupoHoras> Horas(std::size_t n) {
    std::vector<GrupoHoras> g(6);
    for (std::size_t c = 0; c < g.size(); ++c) g[c].cor = {static_cast<int>(40 * c), 90, 200 - static_cast<int>(30 * c)};
    for (std::size_t h = 0; h < n; ++h) {
        const double dia = 2 * M_PI * static_cast<double>(h % 24) / 24;
        const double ano = 2 * M_PI * static_cast<double>(h % 8760) / 8760;
        const double T = 21 + 5 * std::sin(ano) + 6 * std::sin(dia) + std::sin(0.37 * static_cast<double>(h));
        const double UR = std::clamp(0.7 - 0.2 * std::sin(dia) + 0.1 * std::cos(1.3 * static_cast<double>(h)), 0.1, 1.0);
        const double W = 1000 * UmidadeAbsoluta1(UR * PressaoVaporSaturado(T), P0);
        g[h % g.size()].pontos.push_back({T, W});
    }
    return g;
}

// The four boundaries of maize (Henderson) at 13 % and 25 °C, computed by
// the grain core at 240 temperatures across the view, as the window does.
void Fronteiras(GraficoPsicrometrico& g, const EscalaGrafico& e, const grao::Isoterma& iso) {
    const FuncoesAr& f = FuncoesDe(ModeloAr::Arvent);
    const grao::Regras r;
    const double Tg = 25, Wc = 1000 * grao::FronteiraCondensacao(f, Tg, r, P0);
    DesenharFronteira(g, "condensa", {0, 0, 200}, {{e.Tmin, Wc}, {e.Tmax, Wc}});
    const double Tr = grao::FronteiraResfriamento(Tg, r);
    DesenharFronteira(g, "resfria", {0, 120, 0}, {{Tr, e.Wmin}, {Tr, e.Wmax}});
    std::vector<PontoSerie> ur, ue;
    for (int i = 0; i <= 240; ++i) {
        const double T = e.Tmin + (e.Tmax - e.Tmin) * i / 240;
        ur.push_back({T, 1000 * grao::FronteiraURmax(f, T, r, P0)});
        if (const auto w = grao::IsolinhaUE(f, T, iso, 0.13, r, P0)) ue.push_back({T, 1000 * *w});
    }
    DesenharFronteira(g, "urmax", {200, 0, 0}, std::move(ur));
    DesenharFronteira(g, "ue", {120, 0, 120}, std::move(ue));
}

double PicoMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

void Desenhar(benchmark::State& state, std::size_t n) {
    GraficoPsicrometrico g;
    g.resize(900, 560);
    const EscalaGrafico e = CalculaEscala(EscalaPadrao(), P0);
    const auto horas = Horas(n);
    const grao::Isoterma iso("URE = 1-exp(-0,000086541*(T+49,81)*(100*U)^1,8634)");
    HorasDesenhadas d;
    for (auto _ : state) {
        g.Esvaziar();
        g.DesenharGrade(e, P0, "TBS", "W", "PV");
        d = DesenharHoras(g, horas, "horas");
        Fronteiras(g, e, iso);
        g.replot(QCustomPlot::rpImmediateRefresh);
    }
    // To look at what is timed: ARVENT_BENCH_PNG=folder.
    if (const QByteArray pasta = qgetenv("ARVENT_BENCH_PNG"); !pasta.isEmpty())
        g.SalvarImagem(QString::fromUtf8(pasta) + QStringLiteral("/horas_%1.png").arg(n));
    state.counters["horas"] = static_cast<double>(d.horas);
    state.counters["histograma"] = d.histograma;
    state.counters["pico_MB"] = PicoMB();
}

void BM_Desenhar87600Horas(benchmark::State& state) { Desenhar(state, 87600); }
BENCHMARK(BM_Desenhar87600Horas)->Unit(benchmark::kMillisecond);

void BM_Desenhar2000Pontos(benchmark::State& state) { Desenhar(state, kLimitePontosHoras); }
BENCHMARK(BM_Desenhar2000Pontos)->Unit(benchmark::kMillisecond);

void BM_ContarHoras87600(benchmark::State& state) {
    const auto horas = Horas(87600);
    for (auto _ : state) benchmark::DoNotOptimize(ContarHoras(horas).maximo);
}
BENCHMARK(BM_ContarHoras87600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
