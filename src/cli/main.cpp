// The main of arvent-cli and of its helpers arvent-cli-qt and
// arvent-cli-grafico (entrega.h).
#include <iostream>
#include <string>
#include <vector>

#include "cli/comandos.h"
#include "cli/entrega.h"
#include "common/inicio.h"

int main(int argc, char** argv) {
    arvent::NumerosIndependentesDoLocale();
    arvent::cli::GuardaLinhaDeComando(argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return arvent::cli::Executa(args, std::cout, std::cerr);
}
