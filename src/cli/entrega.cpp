/*
 * Holds main's argv in a static pointer and later replaces the running process with a sibling
 * executable, so the pointer must be stored before the first hand-over.
 */
#include "cli/entrega.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

namespace arvent::cli {

namespace {

char** linhaDeComando = nullptr;

}  // namespace

void GuardaLinhaDeComando(char** argv) { linhaDeComando = argv; }

void EntregaA(const char* ajudante) {
    if (!linhaDeComando) throw std::logic_error("the command line to hand over was not kept");
    std::error_code ec;
    // Reading the link gives the running binary's own path, whatever name or directory the command
    // was started from.
    const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot find the program's own file: " + ec.message());
    const std::string caminho = (programa.parent_path() / ajudante).string();
    // Nothing is written yet; whatever a stream buffered must not be lost.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::execv(caminho.c_str(), linhaDeComando);
    // execv returns only on failure, so reaching this line is itself the error.
    throw std::runtime_error("cannot start " + caminho + ", which runs this command: " +
                             std::strerror(errno));
}

}  // namespace arvent::cli
