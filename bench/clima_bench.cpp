// The weather analysis at its sizes: one year (8 760 hours) and ten years
// (87 648 hours) of an INMET station file. Counters: hours per second; one
// hour's drying potential per second; the peak resident memory of a
// process that analyses the file ("peak MiB", the same for one year and ten
// when the reading streams); and the whole `arvent-cli clima` process for
// one lot and one year against `arvent-cli estado` ("razao", the goal being
// at most 3, with and without an air flow; "horas" the hours it analyses).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "grain/clima.h"
#include "psychro/modelo.h"
#include "pasta_bench.h"

using namespace arvent;
using namespace arvent::grao;
namespace fs = std::filesystem;

extern char** environ;

namespace {

using arvent::bench::Pasta;

// A made-up station with a daily and a yearly swing and some noise, in the
// INMET layout (ISO-8859-1 headings, decimal comma, CRLF, 1 % of hours
// without a dry bulb).
std::string Inmet(int anos) {
    const fs::path p = Pasta() / ("inmet_" + std::to_string(anos) + ".csv");
    if (fs::exists(p)) return p.string();
    std::ofstream o(p, std::ios::binary);
    o << "REGIAO:;CO\r\nUF:;DF\r\nESTACAO:;BRASILIA\r\nCODIGO (WMO):;A001\r\nLATITUDE:;-15,78944444\r\n"
         "LONGITUDE:;-47,92583332\r\nALTITUDE:;1160,96\r\nDATA DE FUNDACAO:;07/05/00\r\n"
         "Data;Hora UTC;PRECIPITA\xC7\xC3O TOTAL, HOR\xC1RIO (mm);PRESSAO ATMOSFERICA AO NIVEL DA ESTACAO, HORARIA "
         "(mB);RADIACAO GLOBAL (Kj/m\xB2);TEMPERATURA DO AR - BULBO SECO, HORARIA (\xB0""C);TEMPERATURA DO PONTO "
         "DE ORVALHO (\xB0""C);UMIDADE RELATIVA DO AR, HORARIA (%);VENTO, VELOCIDADE HORARIA (m/s);\r\n";
    unsigned semente = 12345;
    const auto ruido = [&] {
        semente = semente * 1103515245u + 12345u;
        return static_cast<double>((semente >> 8) & 0xFFFF) / 65535.0 - 0.5;
    };
    const auto virgula = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", v);
        for (char* c = b; *c; ++c)
            if (*c == '.') *c = ',';
        return std::string(b);
    };
    const int ano0 = 2027 - anos;
    for (int a = ano0; a < 2027; ++a) {
        const bool bissexto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
        static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int dia = 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= kDias[m - 1] + (m == 2 && bissexto); ++d, ++dia)
                for (int h = 0; h < 24; ++h) {
                    const double local = (h + 21) % 24;
                    const double T = 21 + 3 * std::cos(2 * M_PI * (dia - 30) / 365) +
                                     5 * std::sin(2 * M_PI * (local - 9) / 24) + 2 * ruido();
                    const double UR = std::clamp(65 + 15 * std::cos(2 * M_PI * (dia - 30) / 365) -
                                                     18 * std::sin(2 * M_PI * (local - 9) / 24) + 10 * ruido(),
                                                 15.0, 100.0);
                    char data[32];
                    std::snprintf(data, sizeof data, "%04d/%02d/%02d;%02d00 UTC", a % 10000, m % 100, d % 100, h % 100);
                    o << data << ";0;" << virgula(888 + 3 * ruido()) << ";;"
                      << (ruido() > 0.49 ? std::string() : virgula(T)) << ";;" << static_cast<int>(std::lround(UR))
                      << ";1,2;\r\n";
                }
    }
    return p.string();
}

Lote Milho() {
    Lote l;
    l.produto = "Milho";
    l.textoProduto = "URE = exp(-374,34/(T+31,696)*exp(-0,18662*100*U))";
    l.umidade = 0.13;
    l.grao = GraoVida::Milho;
    return l;
}

Regras ComVazao() {
    Regras r;
    r.vazaoEspecifica = 0.1;
    return r;
}

void BM_LeituraInmet(benchmark::State& state) {
    const std::string arquivo = Inmet(static_cast<int>(state.range(0)));
    std::int64_t horas = 0;
    for (auto _ : state) {
        ContagemLeitura c;
        LerClima(arquivo, {}, {}, nullptr, &c);
        horas = c.horas;
    }
    state.counters["horas"] = static_cast<double>(horas);
    state.counters["horas/s"] =
        benchmark::Counter(static_cast<double>(horas) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LeituraInmet)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Peak resident memory of a child process that runs `f` once.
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

void BM_AnaliseLote(benchmark::State& state) {
    const std::string arquivo = Inmet(static_cast<int>(state.range(0)));
    ResultadoClima r;
    for (auto _ : state) {
        r = AnalisaArquivo(arquivo, {}, Milho(), ComVazao());
        benchmark::DoNotOptimize(r.total.aera);
    }
    state.counters["horas"] = static_cast<double>(r.total.horas);
    state.counters["horas/s"] =
        benchmark::Counter(static_cast<double>(r.total.horas) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak MiB"] = PicoMiB([&] { AnalisaArquivo(arquivo, {}, Milho(), ComVazao()); });
}
BENCHMARK(BM_AnaliseLote)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// One hour's drying potential, the most of an hour's work with an air
// flow: its two root searches over a day's and a year's swing of air at a
// station's pressure, corn at 13 %. Counter: potentials per second.
void BM_PotencialHora(benchmark::State& state) {
    const FuncoesAr& f = FuncoesDe(ModeloAr::Arvent);
    const Isoterma iso(Milho().textoProduto);
    std::vector<std::pair<double, double>> ar;
    for (double T = 10; T <= 32; T += 1)
        for (double UR = 0.30; UR <= 0.98; UR += 0.04) ar.emplace_back(T, UR);
    for (auto _ : state)
        for (const auto& [T, UR] : ar) benchmark::DoNotOptimize(Potencial(f, T, UR, 88.8, 1.0, iso, BaseSeca(0.13)).dW);
    state.counters["potenciais"] = static_cast<double>(ar.size());
    state.counters["potenciais/s"] =
        benchmark::Counter(static_cast<double>(ar.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PotencialHora)->Unit(benchmark::kMicrosecond);

// Seconds of one run of the program, output thrown away; its peak resident
// memory (MiB) in `pico`.
double Roda(const std::vector<std::string>& args, double* pico = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ) != 0) std::abort();
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    const auto t1 = std::chrono::steady_clock::now();
    if (pico) *pico = static_cast<double>(uso.ru_maxrss) / 1024;
    posix_spawn_file_actions_destroy(&acoes);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) std::abort();
    return std::chrono::duration<double>(t1 - t0).count();
}

// Alternating runs, so that the machine's load falls on both alike; the
// counters are the medians. Argument 1: with an air flow, so that every
// hour's drying potential is computed as well (the drying capacity).
void BM_ProcessoClimaContraEstado(benchmark::State& state) {
    const std::string arquivo = Inmet(1);
    std::vector<std::string> clima = {ARVENT_CLI, "clima", arquivo, "--produto", "Milho", "--umidade", "13"};
    if (state.range(0)) {
        clima.push_back("--vazao-especifica");
        clima.push_back("0,1");
    }
    const std::vector<std::string> estado = {ARVENT_CLI, "estado", "--tbs", "25", "--ur", "50"};
    std::vector<double> tc, te;
    for (auto _ : state) {
        te.push_back(Roda(estado));
        tc.push_back(Roda(clima));
    }
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The work of one run: the hours analysed (each with its drying
    // potential with the air flow).
    ContagemLeitura c;
    LerClima(arquivo, {}, {}, nullptr, &c);
    state.counters["horas"] = static_cast<double>(c.horas);
    state.counters["clima ms"] = 1000 * mediana(tc);
    state.counters["estado ms"] = 1000 * mediana(te);
    state.counters["razao"] = mediana(tc) / mediana(te);
}
BENCHMARK(BM_ProcessoClimaContraEstado)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);

// The whole command on one year and on ten, every hour's drying potential
// computed and every hour written out as JSON: the peak memory of the
// process stays that of one year.
void BM_ProcessoHoraAHora(benchmark::State& state) {
    const std::string arquivo = Inmet(static_cast<int>(state.range(0)));
    const std::vector<std::string> clima = {ARVENT_CLI, "clima", arquivo, "--produto", "Milho", "--umidade", "13",
                                            "--vazao-especifica", "0,1", "--json", "--horas"};
    double pico = 0;
    for (auto _ : state) Roda(clima, &pico);
    state.counters["peak MiB"] = pico;
}
BENCHMARK(BM_ProcessoHoraAHora)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
