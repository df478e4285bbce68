// Psychrometer-reading conversions at batch size: a text file of 10^6 lines
// streamed into report lines, and workbooks of 10^4, 10^5 and 10^6 readings
// read and updated in place, by the window's two calls (the readings held
// between them) and by the command line's one (none held). Counters: readings per second, and the peak
// resident memory of a process doing one conversion ("peak MiB"). The sheet
// scanner alone on markup that spans many pieces, at two sizes: bytes per
// second stay the same when the scan is linear.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "reports/leituras.h"
#include "workbook/varredura_xml.h"
#include "pasta_bench.h"

using namespace arvent;
namespace fs = std::filesystem;

namespace {

constexpr double P0 = 101.325;

using arvent::bench::Pasta;

// Peak resident memory, in MiB, of a child process that runs `f` once: the
// bench's own memory (a few MiB) included, what earlier runs left in this
// process not.
template <class F>
double PicoMiB(F f) {
    const pid_t filho = fork();
    if (filho == 0) {
        f();
        _exit(0);
    }
    int estado = 0;
    rusage uso{};
    if (filho < 0 || wait4(filho, &estado, 0, &uso) != filho || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return -1;
    return static_cast<double>(uso.ru_maxrss) / 1024;
}

// Dry bulb 10…40 °C, wet bulb 2…10 °C below it: the spread of field readings.
std::string ArquivoTexto(int linhas) {
    const fs::path arq = Pasta() / ("leituras_" + std::to_string(linhas) + ".txt");
    if (!fs::exists(arq)) {
        std::ofstream f(arq);
        for (int i = 0; i < linhas; ++i) {
            const int tbs = 100 + i % 300, dep = 20 + i % 80;  // tenths of a degree
            f << tbs / 10 << ',' << tbs % 10 << ' ' << (tbs - dep) / 10 << ',' << (tbs - dep) % 10 << '\n';
        }
    }
    return arq.string();
}

// A workbook of headings and `linhas` readings, plus a notes column and a
// second sheet that the conversion must carry along.
std::string ModeloPasta(int linhas) {
    const fs::path arq = Pasta() / ("modelo_" + std::to_string(linhas) + ".xlsx");
    if (!fs::exists(arq)) {
        // Written row by row, so that making a large input takes little memory.
        lxw_workbook_options opcoes{};
        opcoes.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(arq.c_str(), &opcoes);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Leituras");
        worksheet_write_string(ws, 0, 0, "TBS (ºC)", nullptr);
        worksheet_write_string(ws, 0, 1, "UR (%)", nullptr);
        worksheet_write_string(ws, 0, 3, "Nota", nullptr);
        for (int i = 0; i < linhas; ++i) {
            const auto r = static_cast<lxw_row_t>(i + 1);
            worksheet_write_number(ws, r, 0, 10 + (i % 300) / 10.0, nullptr);
            worksheet_write_number(ws, r, 1, 20 + i % 80, nullptr);
            worksheet_write_string(ws, r, 3, "campo", nullptr);
        }
        worksheet_write_string(workbook_add_worksheet(wb, "Notas"), 0, 0, "outra planilha", nullptr);
        if (workbook_close(wb) != LXW_NO_ERROR) std::abort();
    }
    return arq.string();
}

void BM_LeiturasTexto(benchmark::State& state) {
    const int linhas = static_cast<int>(state.range(0));
    const std::string arq = ArquivoTexto(linhas);
    long saidas = 0;
    for (auto _ : state) {
        size_t bytes = 0;
        ConverteLeiturasTexto(arq, P0, [&](std::string_view l) { bytes += l.size(); ++saidas; });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["readings/s"] = benchmark::Counter(static_cast<double>(linhas) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    state.counters["report lines"] = static_cast<double>(saidas) / static_cast<double>(state.iterations());
    state.counters["peak MiB"] = PicoMiB([&] { ConverteLeiturasTexto(arq, P0, [](std::string_view) {}); });
}
BENCHMARK(BM_LeiturasTexto)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Lerarquivo + ProcessarLeitura on a fresh copy of the workbook each time.
void BM_LeiturasPasta(benchmark::State& state) {
    const int linhas = static_cast<int>(state.range(0));
    const std::string modelo = ModeloPasta(linhas);
    const fs::path arq = Pasta() / "trabalho.xlsx";
    size_t convertidas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(modelo, arq, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        Leituras l = Lerarquivo(arq.string());
        ProcessarLeitura(arq.string(), P0, l);
        convertidas = l.mattbs.size();
    }
    if (convertidas != static_cast<size_t>(linhas)) state.SkipWithError("readings lost");
    state.counters["readings"] = static_cast<double>(convertidas);
    fs::copy_file(modelo, arq, fs::copy_options::overwrite_existing);
    state.counters["peak MiB"] = PicoMiB([&] {
        Leituras l = Lerarquivo(arq.string());
        ProcessarLeitura(arq.string(), P0, l);
    });
    state.counters["readings/s"] = benchmark::Counter(static_cast<double>(linhas) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LeiturasPasta)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// ConverteLeiturasPasta, as the command line converts: the readings heard
// one at a time, never held (the peak should not grow with them).
void BM_ConverteLeiturasPasta(benchmark::State& state) {
    const int linhas = static_cast<int>(state.range(0));
    const std::string modelo = ModeloPasta(linhas);
    const fs::path arq = Pasta() / "trabalho.xlsx";
    std::int64_t ouvidas = 0, convertidas = 0;
    OuvintesPasta ouvintes;
    ouvintes.escrita = [&](const LeituraPasta& l) {
        ++ouvidas;
        benchmark::DoNotOptimize(l.TBU);
    };
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(modelo, arq, fs::copy_options::overwrite_existing);
        ouvidas = 0;
        state.ResumeTiming();
        Leituras resumo;
        ConverteLeiturasPasta(arq.string(), P0, resumo, ouvintes);
        convertidas = resumo.quantas;
    }
    if (convertidas != linhas || ouvidas != linhas) state.SkipWithError("readings lost");
    state.counters["readings"] = static_cast<double>(convertidas);
    fs::copy_file(modelo, arq, fs::copy_options::overwrite_existing);
    state.counters["peak MiB"] = PicoMiB([&] {
        Leituras resumo;
        ConverteLeiturasPasta(arq.string(), P0, resumo, ouvintes);
    });
    state.counters["readings/s"] = benchmark::Counter(static_cast<double>(linhas) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConverteLeiturasPasta)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A sheet whose markup is a few pieces of `bytes` bytes each: a tag with a
// long run of attributes, a comment, and a row's start tag, fed to the
// scanner in the 64 KiB pieces the package inflates to.
void BM_VarreduraMarcacaoLonga(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0));
    std::string atributos;
    for (size_t i = 0; atributos.size() < bytes; ++i) atributos += " a" + std::to_string(i) + "=\"x>'\"";
    const std::string planilha = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetPr" + atributos +
                                 "/><!--" + std::string(bytes, '-') + "x--><sheetData><row r=\"2\"" + atributos +
                                 "><c r=\"A2\"><v>25</v></c></row></sheetData></worksheet>";
    constexpr size_t kPedaco = 65536;
    for (auto _ : state) {
        pasta::VarreduraPlanilha v("bench.xlsx", "xl/worksheets/sheet1.xml", false);
        for (size_t i = 0; i < planilha.size(); i += kPedaco) v.Alimenta(std::string_view(planilha).substr(i, kPedaco));
        v.Termina();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(planilha.size()) * static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_VarreduraMarcacaoLonga)->Arg(1 << 20)->Arg(12 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
