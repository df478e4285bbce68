// The weather readers and the analysis on any bytes as a weather file.
// Input: one byte choosing the moist-air model (bit 0) and whether the grain
// temperature is given (bit 1), then the file.
//
// A file is refused with ErroClima or read: then every data row is either a
// valid hour or skipped (hours + skipped = rows), the hours come in strictly
// increasing time within the validity limits, and the summary counts them
// all. Any other exception escapes and is reported.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "rascunho.h"
#include "grain/clima.h"

namespace {

[[noreturn]] void Quebra(const char* o_que) {
    std::fprintf(stderr, "invariant broken: %s\n", o_que);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace arvent::grao;
    if (tamanho < 1) return 0;
    static const std::string arquivo = (PastaDeRascunho("clima") / "clima.csv").string();
    {
        std::ofstream o(arquivo, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(dados + 1), static_cast<std::streamsize>(tamanho - 1));
    }
    OpcoesLeitura opcoes;
    opcoes.modelo = dados[0] & 1 ? arvent::ModeloAr::Ashrae2017 : arvent::ModeloAr::Arvent;
    Lote lote;
    lote.textoProduto = "URE = 1-exp(-0,000086541*(T+49,81)*(100*U)^1,8634)";
    lote.umidade = 0.15;
    lote.grao = GraoVida::Milho;
    if (dados[0] & 2) lote.Tgrao = 20;
    Regras regras;
    regras.vazaoEspecifica = 0.5;
    try {
        std::int64_t horas = 0, ultima = 0;
        const ResultadoClima r = AnalisaArquivo(arquivo, opcoes, lote, regras, [&](const HoraAnalisada& h) {
            const HoraClima& a = h.ar;
            if (horas > 0 && a.utc <= ultima) Quebra("hours out of order");
            if (!(a.TBS > -40 && a.TBS < 55) || !(a.UR > 0 && a.UR <= 1) || !(a.Patm > 0 && a.Patm < 110))
                Quebra("an hour outside the limits");
            ultima = a.utc;
            ++horas;
        });
        const ContagemLeitura& c = r.contagem;
        if (c.horas + c.ignoradas != c.linhas) Quebra("a row neither read nor skipped");
        if (horas != c.horas || r.total.horas != c.horas) Quebra("hours lost between reading and summary");
        std::int64_t porMes = 0;
        for (const ResumoPeriodo& m : r.meses) porMes += m.horas;
        if (porMes != c.horas) Quebra("months do not add up");
    } catch (const ErroClima&) {
    }
    return 0;
}
