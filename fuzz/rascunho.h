// The scratch folder of a fuzz target that works on files.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A folder of this process, in memory when /dev/shm is there (every
// conversion syncs its files). libFuzzer ends its processes with _Exit, so
// nothing removes the folder at the end: each new process removes those of
// processes that are gone.
inline std::filesystem::path PastaDeRascunho(const std::string& alvo) {
    namespace fs = std::filesystem;
    const fs::path base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string prefixo = "arvent-fuzz-" + alvo + "-";
    std::error_code erro;
    for (const auto& d : fs::directory_iterator(base, erro)) {
        const std::string nome = d.path().filename().string();
        if (nome.rfind(prefixo, 0) != 0) continue;
        const int pid = std::atoi(nome.c_str() + prefixo.size());
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(d.path(), erro);
    }
    const fs::path pasta = base / (prefixo + std::to_string(::getpid()));
    fs::create_directories(pasta);
    return pasta;
}
