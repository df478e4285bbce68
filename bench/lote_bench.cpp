// arvent-cli --lote as a script runs it: the whole process on a CSV of 10⁵
// or 10⁶ rows, its output thrown away. Rows per second (items_per_second),
// the row count and the process's peak resident memory (pico_kB): the same
// peak at both sizes is what shows a batch never holds its rows.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Pseudo-random states, the same every run: dry bulb -10…50 °C and relative
// humidity 1…100 % (estado), or point 1 and a dry bulb to reach (processo).
struct Arquivos {
    std::map<std::pair<int64_t, bool>, std::string> caminhos;
    ~Arquivos() {
        for (const auto& [n, c] : caminhos) std::remove(c.c_str());
    }
    const std::string& De(int64_t linhas, bool processo) {
        std::string& c = caminhos[{linhas, processo}];
        if (!c.empty()) return c;
        c = "/tmp/arvent-lote-bench-" + std::to_string(::getpid()) + "-" + std::to_string(linhas) +
            (processo ? "-p" : "") + ".csv";
        std::FILE* f = std::fopen(c.c_str(), "w");
        std::fputs(processo ? "tbs,ur,tbs2\n" : "tbs,ur\n", f);
        uint64_t x = 88172645463325252ull;
        const auto proximo = [&x](double min, double max) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            return min + (max - min) * static_cast<double>(x >> 11) / 9007199254740992.0;
        };
        for (int64_t i = 0; i < linhas; ++i) {
            const double tbs = proximo(-10, 50), ur = proximo(1, 100);
            if (processo) std::fprintf(f, "%.2f,%.1f,%.2f\n", tbs, ur, tbs + proximo(-5, 15));
            else std::fprintf(f, "%.2f,%.1f\n", tbs, ur);
        }
        std::fclose(f);
        return c;
    }
} arquivos;

// Runs arvent-cli with `args`, its output into /dev/null; the exit status
// and the peak resident memory in kB.
std::pair<int, long> Roda(std::vector<std::string> args) {
    args.insert(args.begin(), ARVENT_CLI);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    struct rusage uso {};
    if (posix_spawn(&pid, ARVENT_CLI, &acoes, nullptr, argv.data(), environ) == 0) wait4(pid, &status, 0, &uso);
    posix_spawn_file_actions_destroy(&acoes);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, uso.ru_maxrss};
}

void Lote(benchmark::State& st, std::vector<std::string> comando, bool processo) {
    const int64_t linhas = st.range(0);
    comando.insert(comando.end(), {"--lote", arquivos.De(linhas, processo)});
    if (st.range(1)) comando.push_back("--jsonl");
    long pico = 0;
    for (auto _ : st) {
        const auto [codigo, kb] = Roda(comando);
        if (codigo != 0) {
            st.SkipWithError("arvent-cli failed");
            return;
        }
        pico = std::max(pico, kb);
    }
    st.SetItemsProcessed(st.iterations() * linhas);
    st.counters["linhas"] = static_cast<double>(linhas);
    st.counters["pico_kB"] = static_cast<double>(pico);
}

void BM_LoteEstado(benchmark::State& st) { Lote(st, {"estado"}, false); }
void BM_LoteAquecimento(benchmark::State& st) { Lote(st, {"processo", "aquecimento"}, true); }

}  // namespace

// Args: rows, JSON Lines (1) or CSV (0).
BENCHMARK(BM_LoteEstado)->Args({100000, 0})->Args({1000000, 0})->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_LoteAquecimento)->Args({100000, 0})->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

BENCHMARK_MAIN();
