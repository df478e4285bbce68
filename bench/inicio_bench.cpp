// A one-shot command as a whole process: `arvent-cli estado --tbs 25 --ur 50`
// started, run and reaped, beside a process that does nothing (/bin/true),
// the floor of starting a program on the machine. ARVENT_CLI names
// another arvent-cli to time instead of the build's. Counters: the dynamic
// loader's symbol relocations and the shared libraries it loaded for the
// command (stable work counts, from the loader's own statistics).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs `argv` with its output thrown away and `ambiente` added to the
// environment; false when it could not start or did not exit 0. `filho`
// receives its process id.
bool Roda(const std::vector<const char*>& argv, const std::vector<std::string>& ambiente = {},
          pid_t* filho = nullptr) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), ambiente.begin(), ambiente.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const char* a : argv) args.push_back(const_cast<char*>(a));
    args.push_back(nullptr);
    pid_t pid;
    const int erro = posix_spawn(&pid, args[0], &acoes, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    if (erro != 0) return false;
    if (filho) *filho = pid;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The loader's statistics for one run: its symbol relocations and the
// shared libraries it loaded.
struct Carga {
    double relocacoes = 0, bibliotecas = 0;
};

Carga Estatisticas(const std::vector<const char*>& argv) {
    char modelo[] = "/tmp/arvent_inicio_XXXXXX";
    if (!mkdtemp(modelo)) return {};
    const std::string base = std::string(modelo) + "/ld";
    Carga c;
    pid_t pid = 0;
    if (Roda(argv, {"LD_DEBUG=statistics,files", "LD_DEBUG_OUTPUT=" + base}, &pid)) {
        // The loader names its output after the process.
        const std::string arquivo = base + "." + std::to_string(pid);
        std::ifstream f(arquivo);
        std::ostringstream todo;
        todo << f.rdbuf();
        const std::string texto = todo.str();
        std::smatch m;
        if (std::regex_search(texto, m, std::regex("final number of relocations: (\\d+)")))
            c.relocacoes = std::stod(m[1]);
        const std::regex carregada("file=\\S+ \\[0\\];  generating link map");
        c.bibliotecas = static_cast<double>(
            std::distance(std::sregex_iterator(texto.begin(), texto.end(), carregada), std::sregex_iterator()));
        std::remove(arquivo.c_str());
    }
    rmdir(modelo);
    return c;
}

void Processo(benchmark::State& state, const std::vector<const char*>& argv) {
    for (auto _ : state)
        if (!Roda(argv)) {
            state.SkipWithError("the command did not run");
            return;
        }
    const Carga c = Estatisticas(argv);
    state.counters["relocations"] = c.relocacoes;
    state.counters["libraries"] = c.bibliotecas;
}

// The build's arvent-cli, or another one named by ARVENT_CLI (an older
// build, for a before-and-after in one run).
void BM_Estado(benchmark::State& state) {
    const char* outro = std::getenv("ARVENT_CLI");
    Processo(state, {outro && *outro ? outro : ARVENT_CLI, "estado", "--tbs", "25", "--ur", "50"});
}
BENCHMARK(BM_Estado)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ProcessoVazio(benchmark::State& state) { Processo(state, {"/bin/true"}); }
BENCHMARK(BM_ProcessoVazio)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
