#include <iostream>
#include <string>
#include <vector>

#include "comandos.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return arvent::cli::Executa(args, std::cout, std::cerr);
}
