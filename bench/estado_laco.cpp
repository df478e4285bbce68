// The C++ side of python_bench.py: the states of its input file computed one
// by one through libarvent's scalar entry, in a plain loop, as a C++ program
// would. Prints the nanoseconds per state of each round and writes the wet
// bulbs, so that the script sees the loop computed what the module did.
//   estado_laco ENTRADA SAIDA RODADAS
// ENTRADA: n, then n dry bulbs (°C), n relative humidities (%), n pressures
// (kPa), as raw doubles; SAIDA: the n wet bulbs.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include "arvent/arvent.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: estado_laco INPUT OUTPUT ROUNDS\n";
        return 2;
    }
    std::ifstream entrada(argv[1], std::ios::binary);
    std::uint64_t n = 0;
    entrada.read(reinterpret_cast<char*>(&n), sizeof n);
    std::vector<double> tbs(n), ur(n), patm(n), tbu(n);
    for (std::vector<double>* v : {&tbs, &ur, &patm})
        entrada.read(reinterpret_cast<char*>(v->data()), static_cast<std::streamsize>(n * sizeof(double)));
    if (!entrada) {
        std::cerr << "estado_laco: cannot read " << argv[1] << "\n";
        return 2;
    }
    const int rodadas = std::atoi(argv[3]);
    for (int r = 0; r < rodadas; ++r) {
        const auto inicio = std::chrono::steady_clock::now();
        for (std::uint64_t i = 0; i < n; ++i)
            tbu[i] = arvent::api::CalculaEstado(arvent::api::Entrada::UR, tbs[i], ur[i], patm[i]).TBU;
        const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - inicio;
        std::printf("%.3f\n", t.count() / static_cast<double>(n));
    }
    std::ofstream saida(argv[2], std::ios::binary);
    saida.write(reinterpret_cast<const char*>(tbu.data()), static_cast<std::streamsize>(n * sizeof(double)));
    return saida ? 0 : 2;
}
