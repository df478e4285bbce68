// The chart widget offscreen: the default grid plus a state point handed to
// the widget and drawn (what "Desenhar" costs), and a redraw alone.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "chart/GraficoPsicrometrico.h"
#include "chart/escala_ini.h"
#include "chart/geometry/geometria.h"
#include "psychro/psicrometria.h"

using namespace arvent;

namespace {

constexpr double P0 = 101.325;

// The state and the point's geometry are computed again on each call, so their cost counts in the
// timed loop. Esvaziar comes first because the same widget is drawn on repeatedly.
void Desenhar(GraficoPsicrometrico& g, const EscalaGrafico& e) {
    const Estado s = TBSUR(25, 50, P0);
    g.Esvaziar();
    g.DesenharGrade(e, P0, "TBS", "W", "PV");
    g.Adicionar(DesenhaPontoEstado(e, P0, true, true, s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO));
    // An immediate refresh paints before returning; a queued one would leave the painting to an
    // event loop that never runs here.
    g.replot(QCustomPlot::rpImmediateRefresh);
}

void BM_DesenharGradeEPonto(benchmark::State& state) {
    GraficoPsicrometrico g;
    g.resize(530, 350);
    const EscalaGrafico e = CalculaEscala(EscalaPadrao(), P0);
    for (auto _ : state) Desenhar(g, e);
    state.counters["series"] = g.NumeroSeries();
}
BENCHMARK(BM_DesenharGradeEPonto)->Unit(benchmark::kMillisecond);

// The grid's series are built before the loop and nothing is replotted, so the time covers only
// emptying the widget and handing the series over.
void BM_SoAdicionar(benchmark::State& state) {
    GraficoPsicrometrico g;
    g.resize(530, 350);
    const EscalaGrafico e = CalculaEscala(EscalaPadrao(), P0);
    const auto grade = GradeCompleta(e, P0);
    for (auto _ : state) {
        g.Esvaziar();
        g.Adicionar(grade);
    }
}
BENCHMARK(BM_SoAdicionar)->Unit(benchmark::kMillisecond);

// Drawn once beforehand, so each iteration repaints unchanged contents.
void BM_Redesenhar(benchmark::State& state) {
    GraficoPsicrometrico g;
    g.resize(530, 350);
    Desenhar(g, CalculaEscala(EscalaPadrao(), P0));
    for (auto _ : state) g.replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_Redesenhar)->Unit(benchmark::kMillisecond);

void BM_Cruz(benchmark::State& state) {
    GraficoPsicrometrico g;
    g.resize(530, 350);
    Desenhar(g, CalculaEscala(EscalaPadrao(), P0));
    int x = 100;
    for (auto _ : state) {
        g.DesenharCruz({x, 150}, Qt::yellow, Qt::SolidLine);
        // x runs from 100 to 400 and wraps, 301 positions, so consecutive calls never repeat a
        // place.
        x = x == 400 ? 100 : x + 1;
    }
}
BENCHMARK(BM_Cruz)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks the platform when constructed; a non-empty value from
    // the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
