// The model and the site's pressure: --modelo, --alt and --patm, read the
// same way by every command that computes a state.
#include <string>
#include <utility>

#include "psychro/erros.h"
#include "cli/internos.h"
#include "psychro/modelo.h"
#include "psychro/numeros.h"
#include "psychro/psicrometria.h"

namespace arvent::cli {

namespace {

std::optional<std::string>& Nota() {
    static std::optional<std::string> nota;
    return nota;
}

}  // namespace

std::optional<std::string> NotaDoLocal() {
    return std::exchange(Nota(), std::nullopt);
}

Local LeLocal(const Argumentos& a) {
    Local l;
    if (a.Tem("modelo")) {
        const std::string& nome = a.Texto("modelo");
        const auto m = ModeloDoNome(nome);
        if (!m) throw ErroUso("option --modelo: " + Citacao(nome, '\'') + " is neither " + NomesModelos(" nor "));
        l.modelo = *m;
    }
    if (a.Tem("alt") && a.Tem("patm"))
        throw ErroUso("give either --alt or --patm, not both");
    l.alt = a.Numero("alt", 0);
    if (a.Tem("patm")) l.patm = a.Numero("patm");
    return l;
}

double Local::Pressao() const {
    if (patm) {
        if (!PressaoAtmosfericaAceita(*patm))
            throw ErroUso("option --patm: the atmospheric pressure must be above 0 and below " +
                          FormataFixo(kPatmMaxima, 0) + " kPa");
        return *patm;
    }
    if (DefinicaoDe(modelo).confereAltitude) {
        if (const auto d = ConfereAltitude(alt))
            Nota() = "note: at " + FormataFixo(alt, 0) + " m the program's altitude rule gives " +
                     FormataFixo(d->propria, 3) + " kPa where the standard atmosphere has " +
                     FormataFixo(d->padrao, 3) +
                     " kPa; for this site use --modelo ashrae or give the pressure with --patm";
        return PressaoDoLocal(alt);
    }
    // The standard atmosphere has no pressure from about 44 331 m up.
    double P;
    try {
        P = FuncoesDe(modelo).PressaoAtmosferica(alt);
    } catch (const ErroAritmetico&) {
        throw ErroUso("altitude too high: the standard atmosphere ends near 44331 m");
    }
    if (!PressaoAtmosfericaAceita(P))
        throw ErroUso("altitude out of range: the atmospheric pressure would be " + FormataFixo(P, 3) +
                      " kPa (at most " + FormataFixo(kPatmMaxima, 0) + " kPa is computed)");
    return P;
}

}  // namespace arvent::cli
