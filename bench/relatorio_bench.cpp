// The report window's text view over a long readings report: gathering the
// lines (on the conversion's worker) and opening the view (on the GUI
// thread, where any cost is a frozen window). The multi-line text box the
// view replaced is measured beside it at a tenth of the size.
#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include "app/VisorRelatorio.h"

namespace {

using arvent::TextoRelatorio;
using arvent::VisorRelatorio;

// A readings report line as the conversion writes it (about 40 bytes).
const std::string kLinha = " 25,00     18,00     50,71     9,94     13,91";

TextoRelatorio Relatorio(std::size_t n) {
    TextoRelatorio t;
    for (std::size_t i = 0; i < n; ++i) t.Acrescenta(kLinha);
    return t;
}

void BM_JuntarLinhas(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        TextoRelatorio t = Relatorio(n);
        benchmark::DoNotOptimize(t.Linhas());
    }
    state.counters["linhas"] = static_cast<double>(n);
}
BENCHMARK(BM_JuntarLinhas)->Arg(3000000)->Unit(benchmark::kMillisecond);

// Set, shown and drawn once: what the user waits for.
void BM_AbrirVisor(benchmark::State& state) {
    const TextoRelatorio modelo = Relatorio(static_cast<std::size_t>(state.range(0)));
    std::size_t formatadas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextoRelatorio t = modelo;
        VisorRelatorio v;
        v.resize(760, 460);
        state.ResumeTiming();
        v.DefinirTexto(std::move(t));
        v.show();
        benchmark::DoNotOptimize(v.grab());
        formatadas = v.LinhasFormatadas();
    }
    state.counters["linhas_formatadas"] = static_cast<double>(formatadas);
}
BENCHMARK(BM_AbrirVisor)->Arg(3000000)->Unit(benchmark::kMillisecond);

void BM_CaixaDeTextoAntiga(benchmark::State& state) {
    const TextoRelatorio modelo = Relatorio(static_cast<std::size_t>(state.range(0)));
    const QString texto = modelo.Texto();
    for (auto _ : state) {
        QPlainTextEdit e;
        e.resize(760, 460);
        e.setLineWrapMode(QPlainTextEdit::NoWrap);
        e.setPlainText(texto);
        e.show();
        benchmark::DoNotOptimize(e.grab());
    }
}
BENCHMARK(BM_CaixaDeTextoAntiga)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
