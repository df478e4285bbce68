// Allowable storage time of shelled corn (0.5 % dry-matter loss): the
// reference time times the moisture, temperature and damage multipliers.
// Soybean borrows the corn figures 3 points of moisture wetter, as the
// extension tables do; no other product has a published rule.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "grain/clima.h"

namespace arvent::grao {

namespace {

double Fahrenheit(double T) { return 1.8 * T + 32; }

// Near 1 at about 15.6 °C (32.3 · exp(-3.485) = 0.99) and falling as T rises. The added term
// applies only above 15.6 °C and 19 % moisture: it starts from zero at 19 % and stops growing at
// 28 %.
double Thompson(double T, double mpct) {
    double M = 32.3 * std::exp(-0.1044 * T - 1.856);
    if (T > 15.6 && mpct > 19) M += (std::min(mpct, 28.0) - 19) / 100 * std::exp(0.0183 * T - 0.2847);
    return M;
}

// Lowercase ASCII of a UTF-8 or Latin-1 word, accents dropped.
std::string Simples(std::string_view s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            r += static_cast<char>(std::tolower(c));
            continue;
        }
        unsigned char b = c;
        // In UTF-8 the accented Latin letters are 0xC3 plus a byte 0x40 below their Latin-1 code:
        // ã is C3 A3, giving E3. Masking with 0x1F then folds both cases onto one index, here 3,
        // an 'a'.
        if (c == 0xC3 && i + 1 < s.size()) b = static_cast<unsigned char>(s[++i]) + 0x40;
        if (b >= 0xC0) {
            static const char kBase[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
            const char base = kBase[(b - 0xC0) & 0x1F];
            r += base;
        }
    }
    return r;
}

}  // namespace

GraoVida GraoDoProduto(std::string_view produto) {
    const std::string s = Simples(produto);
    // Only the first word decides, so "Soja (tipo 1)" matches as "soja". Without a separator,
    // find_first_of returns npos and substr keeps the whole name.
    const std::string primeira = s.substr(0, s.find_first_of(" -_(,"));
    if (primeira == "milho" || primeira == "corn" || primeira == "maize" || primeira == "maiz")
        return GraoVida::Milho;
    if (primeira == "soja" || primeira == "soybean" || primeira == "soybeans" || primeira == "soy")
        return GraoVida::Soja;
    return GraoVida::Nenhum;
}

double MultiplicadorUmidadeMilho(double umidadeBU) {
    // The formula wants percent dry basis, while the argument is a wet-basis fraction: 0.25 is
    // 33.3 % dry, which gives a multiplier of about 1.
    const double M = 100 * BaseSeca(umidadeBU);
    return 0.103 * (std::exp(455 / std::pow(M, 1.53)) - 0.00845 * M + 1.558);
}

double MultiplicadorTemperaturaMilho(double T, double umidadeBU, MultiplicadorTemperatura m) {
    const double mpct = 100 * umidadeBU;
    if (m == MultiplicadorTemperatura::Thompson) return Thompson(T, mpct);
    const double TF = Fahrenheit(T);
    // The branches meet at 60 °F, where each gives about 0.995. From 60 to 80 °F the curve depends
    // on moisture; below 19 %, or from 80 °F up, Thompson takes over.
    if (TF < 60) return 128.389 * std::exp(-4.86 * TF / 60);
    if (TF < 80 && mpct >= 19 && mpct < 28)
        return std::exp(-0.00493277 + (0.05 * TF - 3) * std::log(0.0795012 + 0.012315 * mpct));
    if (TF < 80 && mpct >= 28) return std::exp(2.56683 - 0.0428628 * TF);
    return Thompson(T, mpct);
}

double TempoArmazenamento(double T, double umidadeBU, MultiplicadorTemperatura m, double danoMecanico) {
    return kTempoReferencia * MultiplicadorTemperaturaMilho(T, umidadeBU, m) *
           MultiplicadorUmidadeMilho(umidadeBU) * danoMecanico;
}

std::optional<double> TempoArmazenamentoLote(const Lote& lote, double T) {
    switch (lote.grao) {
        case GraoVida::Milho:
            return TempoArmazenamento(T, lote.umidade, lote.multiplicador, lote.danoMecanico);
        case GraoVida::Soja:
            // The shift touches only the moisture; temperature, multiplier choice and damage go in
            // as for corn.
            return TempoArmazenamento(T, lote.umidade + kDeslocamentoSoja, lote.multiplicador,
                                      lote.danoMecanico);
        case GraoVida::Nenhum:
            break;
    }
    return std::nullopt;
}

bool VidaAproximada(const Lote& lote) { return lote.grao == GraoVida::Soja; }

double AguaARemover(double inicialBU, double finalBU) { return 1000 * (inicialBU - finalBU) / (1 - finalBU); }

// 60 turns minutes into hours, and dividing by the specific volume turns volume into mass: 1 with
// 0.85 gives 70.6.
double FluxoArSeco(double vazaoEspecifica, double volume) { return 60 * vazaoEspecifica / volume; }

// 15 h per cfm/bu, and 1 cfm/bu = 1.115 m³/(min·t) for 56-lb bushels of corn.
double HorasFrenteResfriamento(double vazaoEspecifica) { return 15 * 1.115 / vazaoEspecifica; }

}  // namespace arvent::grao
