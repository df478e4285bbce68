// The units, the model and the site's pressure: --unidades, --modelo, --alt
// and --patm, read the same way by every command that computes a state.
#include <string>
#include <utility>

#include "base/erros.h"
#include "cli/internos.h"
#include "psychro/modelo.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"

namespace arvent::cli {

namespace {

// Turns the unit, model and site options into a Local held in SI, and a Local into the pressure to
// compute at. LeLocal only reads and converts; the range checks wait until Pressao, which returns
// kPa or throws ErroUso. Pressao may also leave a note in the single slot kept here, which lasts
// between calls until it is taken or replaced.
std::optional<std::string>& Nota() {
    static std::optional<std::string> nota;
    return nota;
}

}  // namespace

// Empties the slot as it reads, so a second call gets nothing. The batch relies on this to keep
// one row's note from passing to the next.
std::optional<std::string> NotaDoLocal() {
    return std::exchange(Nota(), std::nullopt);
}

// Replaces whatever is there; an empty optional clears the slot.
void DeixaNotaDoLocal(std::optional<std::string> nota) { Nota() = std::move(nota); }

SistemaUnidades LeUnidades(const Argumentos& a) {
    if (!a.Tem("unidades")) return SistemaUnidades::SI;
    const std::string& nome = a.Texto("unidades");
    const auto u = SistemaDoNome(nome);
    if (!u) throw ErroUso("option --unidades: " + Citacao(nome, '\'') + " is neither si nor ip");
    return *u;
}

// Converts first and rounds afterwards, so `decimais` counts in the unit shown.
std::string ComUnidade(Dimensao d, SistemaUnidades u, double valorSI, int decimais) {
    return FormataFixo(DeSI(d, u, valorSI), decimais) + " " + std::string(Simbolo(d, u));
}

Local LeLocal(const Argumentos& a) {
    Local l;
    l.unidades = LeUnidades(a);
    if (a.Tem("modelo")) {
        const std::string& nome = a.Texto("modelo");
        const auto m = ModeloDoNome(nome);
        if (!m) throw ErroUso("option --modelo: " + Citacao(nome, '\'') + " is neither " + NomesModelos(" nor "));
        l.modelo = *m;
    }
    if (a.Tem("alt") && a.Tem("patm"))
        throw ErroUso("give either --alt or --patm, not both");
    // The default 0 is the same height in metres and feet. In ip a typed 1000 becomes 304.8 m.
    l.alt = ParaSI(Dimensao::Altitude, l.unidades, a.Numero("alt", 0));
    // Left empty unless given, because Pressao takes a value here as the sign to ignore the
    // altitude.
    if (a.Tem("patm")) l.patm = ParaSI(Dimensao::Pressao, l.unidades, a.Numero("patm"));
    return l;
}

double Local::Pressao() const {
    if (patm) {
        if (!PressaoAtmosfericaAceita(*patm))
            throw ErroUso("option --patm: the atmospheric pressure must be above 0 and below " +
                          ComUnidade(Dimensao::Pressao, unidades, kPatmMaxima, 0));
        return *patm;
    }
    if (DefinicaoDe(modelo).confereAltitude) {
        // The note does not stop the computation: the model's own rule still gives the pressure.
        // When there is nothing to note, an earlier note stays in the slot.
        if (const auto d = ConfereAltitude(alt))
            Nota() = "note: at " + ComUnidade(Dimensao::Altitude, unidades, alt, 0) +
                     " the program's altitude rule gives " + ComUnidade(Dimensao::Pressao, unidades, d->propria, 3) +
                     " where the standard atmosphere has " + ComUnidade(Dimensao::Pressao, unidades, d->padrao, 3) +
                     "; for this site use --modelo ashrae or give the pressure with --patm";
        return PressaoDoLocal(alt, unidades);
    }
    // The standard atmosphere has no pressure from about 44 331 m up.
    double P;
    // An arithmetic error from the model becomes a usage error that names the limit in the user's
    // units.
    try {
        P = FuncoesDe(modelo).PressaoAtmosferica(alt);
    } catch (const ErroAritmetico&) {
        throw ErroUso("altitude too high: the standard atmosphere ends near " +
                      ComUnidade(Dimensao::Altitude, unidades, 44331, 0));
    }
    // Also catches altitudes far below sea level, where the pressure rises past kPatmMaxima.
    if (!PressaoAtmosfericaAceita(P))
        throw ErroUso("altitude out of range: the atmospheric pressure would be " +
                      ComUnidade(Dimensao::Pressao, unidades, P, 3) + " (at most " +
                      ComUnidade(Dimensao::Pressao, unidades, kPatmMaxima, 0) + " is computed)");
    return P;
}

}  // namespace arvent::cli
