// `estado` entered by a pair other than the dry bulb with a wet bulb, dew
// point or relative humidity.
#include <array>
#include <string>

#include "cli/internos.h"
#include "psychro/pares.h"

namespace arvent::cli {

namespace {

// The options of a state's properties, and how a value typed in one becomes
// the model's unit.
struct OpcaoPar {
    std::string_view nome;
    Dimensao dimensao;  // what it measures: typed in the user's units
    double fator;       // value in the SI shown unit × fator = the model's unit
};
constexpr std::array<OpcaoPar, 7> kOpcoes = {{
    {"tbs", Dimensao::Temperatura, 1}, {"tbu", Dimensao::Temperatura, 1},
    {"tpo", Dimensao::Temperatura, 1}, {"ur", Dimensao::UmidadeRelativa, 0.01},
    {"rm", Dimensao::RazaoMistura, 0.001}, {"h", Dimensao::Entalpia, 1}, {"ve", Dimensao::Volume, 1},
}};

struct Combinacao {
    std::string_view primeira, segunda;
    ParEstado par;
};
constexpr std::array<Combinacao, 9> kCombinacoes = {{
    {"tbs", "rm", ParEstado::TBS_UA},
    {"tbs", "h", ParEstado::TBS_E},
    {"tbs", "ve", ParEstado::TBS_VE},
    {"tpo", "ur", ParEstado::TPO_UR},
    {"h", "rm", ParEstado::E_UA},
    {"h", "ur", ParEstado::E_UR},
    {"tbu", "ur", ParEstado::TBU_UR},
    {"tbu", "tpo", ParEstado::TBU_TPO},
    {"tbu", "rm", ParEstado::TBU_UA},
}};

// The typed value of option `nome` in the model's unit.
double NoModelo(const Argumentos& a, std::string_view nome, SistemaUnidades u) {
    for (const OpcaoPar& o : kOpcoes)
        if (o.nome == nome) return ParaSI(o.dimensao, u, a.Numero(nome)) * o.fator;
    return a.Numero(nome);
}

}  // namespace

bool PedeParEstado(const Argumentos& a) {
    const int partes = a.Tem("tbu") + a.Tem("tpo") + a.Tem("ur");
    return a.Tem("rm") || a.Tem("h") || a.Tem("ve") || (!a.Tem("tbs") && partes >= 2);
}

ParPedido LeParEstado(const Argumentos& a) {
    std::vector<std::string_view> dados;
    for (const OpcaoPar& o : kOpcoes)
        if (a.Tem(o.nome)) dados.push_back(o.nome);
    const Combinacao* c = nullptr;
    if (dados.size() == 2)
        for (const Combinacao& k : kCombinacoes)
            if ((k.primeira == dados[0] && k.segunda == dados[1]) ||
                (k.primeira == dados[1] && k.segunda == dados[0]))
                c = &k;
    if (!c)
        throw ErroUso("estado takes two properties: --tbs with one of --tbu, --tpo, --ur, --rm, "
                      "--h or --ve; --tpo with --ur; --h with --rm or --ur; or, under "
                      "--modelo ashrae, --tbu with --ur, --tpo or --rm");
    ParPedido p{};
    p.local = LeLocal(a);
    p.pedido.par = c->par;
    p.pedido.a = NoModelo(a, c->primeira, p.local.unidades);
    p.pedido.b = NoModelo(a, c->segunda, p.local.unidades);
    p.pedido.modelo = p.local.modelo;
    return p;
}

}  // namespace arvent::cli
