// libarvent over the program's core: every calculation is the core's own
// entry (pedidos.h, leitura.h, the evaluator); this file only translates
// inputs, units and faults at the library's edge.
#include "arvent/arvent.h"

#include <array>
#include <cmath>
#include <limits>
#include <new>

#include "equilibrium/evaluator/avaliador.h"
#include "equilibrium/curva.h"
#include "base/erros.h"
#include "psychro/grandezas.h"
#include "psychro/leitura.h"
#include "psychro/modelo.h"
#include "base/numeros.h"
#include "psychro/pares.h"
#include "psychro/pedidos.h"
#include "psychro/psicrometria.h"

namespace arvent::api {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN and both infinities fail the test; an empty list passes. Entry points call this before the
// range checks, so a NaN is reported as NaoNumero and not as a value out of range.
bool Finitos(std::initializer_list<double> valores) {
    for (double v : valores)
        if (!std::isfinite(v)) return false;
    return true;
}

// Any value other than Ashrae2017 selects the program's own model, so a model added to Modelo
// needs its own branch here and in ModeloDoNome, which maps the other way.
ModeloAr Nucleo(Modelo m) { return m == Modelo::Ashrae2017 ? ModeloAr::Ashrae2017 : ModeloAr::Arvent; }

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new Recusa. Until it gets a case it comes out as OutraRecusa.
Situacao DaRecusa(Recusa r) {
    switch (r) {
    case Recusa::TBUAcimaDaTBS: return Situacao::TBUAcimaDaTBS;
    case Recusa::TPOAcimaDaTBS: return Situacao::TPOAcimaDaTBS;
    case Recusa::UR1ForaDaFaixa: return Situacao::UR1ForaDaFaixa;
    case Recusa::URForaDaFaixa: return Situacao::URForaDaFaixa;
    case Recusa::VazaoNegativa: return Situacao::VazaoNegativa;
    case Recusa::RazaoNaoPositiva: return Situacao::RazaoNaoPositiva;
    case Recusa::Ponto1AlemSaturacao: return Situacao::Ponto1AlemSaturacao;
    case Recusa::Ponto2AlemSaturacao: return Situacao::Ponto2AlemSaturacao;
    case Recusa::TBS2AbaixoDaTBU: return Situacao::TBS2AbaixoDaTBU;
    case Recusa::ArSecoNoModeloProprio: return Situacao::ArSecoNoModeloProprio;
    case Recusa::ParSoNoAshrae: return Situacao::ParSoNoAshrae;
    case Recusa::UAAlemSaturacao: return Situacao::UAAlemSaturacao;
    case Recusa::ParImpossivel: return Situacao::ParImpossivel;
    case Recusa::UANegativa: return Situacao::UANegativa;
    }
    return Situacao::OutraRecusa;
}

// Turns a refusal returned by the core into the library's exception. The limit travels twice: as a
// number in the exception for programs, and, for the two situations below, inside the text for
// people.
[[noreturn]] void Recusar(const Recusado& r) {
    const Situacao s = DaRecusa(r.motivo);
    std::string texto(TextoSituacao(s));
    if (s == Situacao::TBS2AbaixoDaTBU) texto += " (" + FormataFixo(r.limite, 2) + " °C here)";
    if (s == Situacao::UAAlemSaturacao)
        texto += ": saturated air there holds " + FormataFixo(r.limite, 2) + " g/kg";
    throw ErroEntrada(s, texto, r.limite);
}

[[noreturn]] void NaoNumero() { throw ErroEntrada(Situacao::NaoNumero, std::string(TextoSituacao(Situacao::NaoNumero))); }

// The core's arithmetic faults as the library's; anything else passes.
template <class F>
auto Calculo(F&& f) -> decltype(f()) {
    // Handlers are tried from top to bottom, so the two specific kinds stay ahead of
    // ErroAritmetico. Placed after it, a kind derived from it would lose its own situation and
    // come out as FalhaCalculo.
    try {
        return f();
    } catch (const ErroArInexistente& e) {
        throw ErroCalculo(Situacao::ArInexistente, e.what());
    } catch (const arvent::ErroEquacao& e) {
        // Both namespaces have an ErroEquacao. The qualifiers keep the core's, which is caught,
        // apart from the library's, which is thrown; unqualified, the name would mean the
        // library's here.
        throw api::ErroEquacao(Situacao::EquacaoInvalida, e.what());
    } catch (const ErroAritmetico& e) {
        throw ErroCalculo(Situacao::FalhaCalculo, e.what());
    }
}

// The state in the units arvent-cli --json writes: the table of quantities'
// own conversion, so that the numbers are the same doubles.
constexpr std::array<double api::Estado::*, kNumPropriedades> kCampos = {
    &api::Estado::TBS, &api::Estado::TBU, &api::Estado::TPO, &api::Estado::UR, &api::Estado::UA,
    &api::Estado::Patm, &api::Estado::PVS, &api::Estado::PV, &api::Estado::E, &api::Estado::VE};

api::Estado Mostrado(const arvent::Estado& e) {
    api::Estado r;
    // The id of each quantity is the index into kCampos, so that array must follow the order of
    // the ids. A swapped pair would still compile, since the fields are all doubles, and would put
    // values in the wrong fields.
    for (const Grandeza& g : Grandezas()) r.*kCampos[static_cast<size_t>(g.id)] = g.valorSI(e);
    return r;
}

// The pairs offered, in arvent-cli's order. A pair the core's requests gain
// (SegundaPropriedade) is offered by one row here and one value of Entrada.
struct LinhaEntrada {
    DefinicaoEntrada definicao;
    SegundaPropriedade nucleo;
};

// Built on the first call and constant afterwards, so the row pointers that LinhaDe hands out stay
// valid while the program runs.
const std::vector<LinhaEntrada>& TabelaEntradas() {
    static const std::vector<LinhaEntrada> tabela = {
        {{Entrada::TBU, "tbu", "wet-bulb temperature, °C"}, SegundaPropriedade::TBU},
        {{Entrada::TPO, "tpo", "dew-point temperature, °C"}, SegundaPropriedade::TPO},
        {{Entrada::UR, "ur", "relative humidity, % (0 to 100)"}, SegundaPropriedade::UR},
    };
    return tabela;
}

// Gives null for a value with no row, such as an integer cast to Entrada; CalculaEstado turns that
// into OutraRecusa.
const LinhaEntrada* LinhaDe(Entrada e) {
    for (const LinhaEntrada& l : TabelaEntradas())
        if (l.definicao.entrada == e) return &l;
    return nullptr;
}

// The site's pressure, thrown as ErroEntrada when it is not computed with.
double PressaoDe(double valor, TipoLocal tipo, Modelo m) {
    // A given pressure is checked and used as it is. Any other kind of site is taken as an
    // altitude and goes through the model's atmosphere, so the same altitude may give different
    // pressures under the two models.
    if (tipo == TipoLocal::Pressao) {
        ConferePressao(valor);
        return valor;
    }
    return PressaoDoLocal(valor, m);
}

// One element of an array function: its situation, NaN outputs on failure.
template <class F>
Situacao Elemento(F&& f) noexcept {
    // This is the barrier that lets the array functions be noexcept: whatever f throws ends here
    // as a code. Erro comes first because it carries its own situation; the rest can be told only
    // as FalhaCalculo.
    try {
        f();
        return Situacao::Ok;
    } catch (const Erro& e) {
        return e.situacao();
    } catch (const std::bad_alloc&) {
        return Situacao::FalhaCalculo;
    } catch (...) {
        return Situacao::FalhaCalculo;
    }
}

// The pressure of each element; a constant site is computed once.
class Pressoes {
public:
    Pressoes(const Local& l, Modelo m) : local_(l), modelo_(m) {
        if (l.valor.passo == 0) {
            constante_ = true;
            // A failure is recorded, not thrown. The noexcept array functions build this object
            // outside their per-element barrier, where an escaping exception would end the
            // program.
            situacao_ = Elemento([&] { P_ = PressaoDe(l.valor[0], l.tipo, m); });
        }
    }
    // Throws as PressaoDe does.
    double operator[](std::size_t i) const {
        if (!constante_) return PressaoDe(local_.valor[i], local_.tipo, modelo_);
        // The recorded failure is raised again for each element that asks, so a bad constant site
        // marks the elements one by one. With a refused altitude and n = 3, three elements get
        // AltitudeForaDaFaixa, unless an earlier check of their own fails first.
        if (situacao_ != Situacao::Ok)
            throw ErroEntrada(situacao_, std::string(TextoSituacao(situacao_)));
        return P_;
    }

private:
    Local local_;
    Modelo modelo_;
    bool constante_ = false;
    Situacao situacao_ = Situacao::Ok;
    // Holds a pressure only when constante_ is true and situacao_ is Ok; operator[] tests both
    // before returning it.
    double P_ = 0;
};

// Runs elemento for 0 to n - 1 and carries on after a failure, so one bad element does not cost
// the others. Returns how many failed, 0 when n is 0; situacao may be null when the caller wants
// just the count.
template <class F>
std::size_t Percorre(std::size_t n, Situacao* situacao, F&& elemento) noexcept {
    std::size_t falhas = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Situacao s = Elemento([&] { elemento(i); });
        if (s != Situacao::Ok) ++falhas;
        if (situacao) situacao[i] = s;
    }
    return falhas;
}

// A null destination means the caller does not want that column, so callers of this helper need no
// test of their own.
void Escreve(double* destino, std::size_t i, double valor) {
    if (destino) destino[i] = valor;
}

}  // namespace

// ---- version, situations, errors ----

const char* Versao() noexcept { return ARVENT_VERSAO; }

// The views point at string literals and so stay valid for good. The final return serves values
// outside the enumeration; a new Situacao needs its text here, as most errors take their message
// from this function.
std::string_view TextoSituacao(Situacao s) noexcept {
    switch (s) {
    case Situacao::Ok: return "";
    case Situacao::NaoNumero: return "an input is not a finite number";
    case Situacao::TBUAcimaDaTBS: return "wet-bulb temperature cannot be above the dry-bulb temperature";
    case Situacao::TPOAcimaDaTBS: return "dew-point temperature cannot be above the dry-bulb temperature";
    case Situacao::URForaDaFaixa: return "relative humidity must be between 0 and 100 %";
    case Situacao::UR1ForaDaFaixa: return "relative humidity of point 1 must be between 0 and 100 %";
    case Situacao::VazaoNegativa: return "an air flow cannot be negative";
    case Situacao::RazaoNaoPositiva: return "mixing ratios of points 1 and 2 must be greater than zero";
    case Situacao::Ponto1AlemSaturacao:
        return "point 1 is beyond saturation: its mixing ratio is too high for its dry-bulb temperature";
    case Situacao::Ponto2AlemSaturacao: return "the mixing ratio of point 2 would take it beyond saturation";
    case Situacao::TBS2AbaixoDaTBU: return "the dry bulb of point 2 cannot be below the wet bulb of point 1";
    case Situacao::PressaoInvalida: return "the atmospheric pressure must be above 0 and below 1000 kPa";
    case Situacao::AltitudeForaDaFaixa:
        return "altitude out of range: the model gives no atmospheric pressure above 0 and below 1000 kPa there";
    case Situacao::OutraRecusa: return "input refused";
    case Situacao::ArSecoNoModeloProprio:
        return "the program's own model does not compute dry air (0 % relative humidity): such "
               "air has no dew point, and the model's formulas take its logarithm; the ASHRAE "
               "model (--modelo ashrae) computes it";
    case Situacao::ParSoNoAshrae:
        return "a wet bulb with a property other than the dry bulb is solved only under the "
               "ASHRAE model (--modelo ashrae): the program's own wet bulb is a stepping search "
               "that has no clean inverse";
    case Situacao::UAAlemSaturacao: return "these values lie beyond saturation";
    case Situacao::ParImpossivel:
        return "no moist air has these two values: they ask for a negative mixing ratio, for "
               "a dew point above the wet bulb or for the dew point of dry air";
    case Situacao::UANegativa: return "a mixing ratio cannot be negative";
    case Situacao::ArInexistente:
        return "no such moist air: its vapour pressure would reach the atmospheric pressure";
    case Situacao::FalhaCalculo: return "the model could not compute this input";
    case Situacao::EquacaoInvalida: return "the equation is not well formed";
    case Situacao::SemTeorEquilibrio: return "no moisture content gives this equilibrium relative humidity";
    }
    return "unknown situation";
}

Erro::Erro(Situacao situacao, const std::string& mensagem) : std::runtime_error(mensagem), situacao_(situacao) {}
// The destructors are defined here and not in the header, which gives compilers that work with key
// functions one place to emit each class's vtable and type information, used when an exception is
// caught across a library boundary.
Erro::~Erro() = default;
ErroEntrada::ErroEntrada(Situacao situacao, const std::string& mensagem, double limite)
    : Erro(situacao, mensagem), limite_(limite) {}
ErroEntrada::~ErroEntrada() = default;
ErroCalculo::~ErroCalculo() = default;
ErroEquacao::~ErroEquacao() = default;

// ---- models and site ----

std::optional<Modelo> ModeloDoNome(std::string_view nome) noexcept {
    // The qualifier is needed: this function has the same name and parameter, and without it the
    // call would find this one and recurse.
    const auto m = arvent::ModeloDoNome(nome);
    if (!m) return std::nullopt;
    return *m == ModeloAr::Ashrae2017 ? Modelo::Ashrae2017 : Modelo::Arvent;
}

std::string_view NomeModelo(Modelo m) noexcept { return arvent::NomeModelo(Nucleo(m)); }

// Expects a value already tested for finiteness where the caller wants NaoNumero reported; this
// check alone knows just PressaoInvalida.
void ConferePressao(double Patm) {
    if (!PressaoAtmosfericaAceita(Patm))
        throw ErroEntrada(Situacao::PressaoInvalida, std::string(TextoSituacao(Situacao::PressaoInvalida)));
}

double PressaoDoLocal(double altitude, Modelo m) {
    if (!std::isfinite(altitude)) NaoNumero();
    double P;
    try {
        // The core's fault is caught here and not through Calculo, which would report
        // FalhaCalculo. As NaN it goes to the same test as a computed pressure, so both cases
        // blame the altitude.
        P = FuncoesDe(Nucleo(m)).PressaoAtmosferica(altitude);
    } catch (const ErroAritmetico&) {
        P = kNaN;  // the standard atmosphere ends near 44 331 m
    }
    if (!PressaoAtmosfericaAceita(P))
        throw ErroEntrada(Situacao::AltitudeForaDaFaixa, std::string(TextoSituacao(Situacao::AltitudeForaDaFaixa)));
    return P;
}

// A doubtful altitude is a warning and not a refusal, so a failure while checking it is dropped
// and reads as no doubt. The result holds the core's two judgements, one for each model.
std::optional<AltitudeDuvidosa> ConfereAltitude(double altitude) noexcept {
    try {
        if (const auto d = arvent::ConfereAltitude(altitude)) return AltitudeDuvidosa{d->propria, d->padrao};
    } catch (...) {
    }
    return std::nullopt;
}

// ---- states ----

const std::vector<DefinicaoEntrada>& Entradas() {
    // Derived from TabelaEntradas, so a row added there shows up here in the same order with
    // nothing else to update.
    static const std::vector<DefinicaoEntrada> lista = [] {
        std::vector<DefinicaoEntrada> r;
        for (const LinhaEntrada& l : TabelaEntradas()) r.push_back(l.definicao);
        return r;
    }();
    return lista;
}

// The comparison is exact and case sensitive: "tbu" is found, "TBU" is not.
std::optional<Entrada> EntradaDoNome(std::string_view nome) noexcept {
    for (const LinhaEntrada& l : TabelaEntradas())
        if (l.definicao.nome == nome) return l.definicao.entrada;
    return std::nullopt;
}

const std::vector<std::string_view>& Chaves() {
    static const std::vector<std::string_view> chaves = [] {
        std::vector<std::string_view> r;
        for (const Grandeza& g : Grandezas()) r.push_back(g.chave);
        return r;
    }();
    return chaves;
}

Estado CalculaEstado(Entrada entrada, double TBS, double valor, double Patm, Modelo m) {
    const LinhaEntrada* l = LinhaDe(entrada);
    if (!l) throw ErroEntrada(Situacao::OutraRecusa, "unknown input pair");
    // The order of the checks decides which fault is reported when several apply: pair,
    // finiteness, pressure, dry air, then the core's own rules. A NaN value with a pressure of -5
    // gives NaoNumero.
    if (!Finitos({TBS, valor, Patm})) NaoNumero();
    ConferePressao(Patm);
    PedidoEstado p;
    p.tipo = l->nucleo;
    p.TBS = TBS;
    p.prop2 = valor;
    p.modelo = Nucleo(m);
    p.aceitaArSeco = true;  // as arvent-cli: its dew point is −∞
    if (const auto r = ConfereArSeco(p)) Recusar(*r);
    // The core can fail in two ways: by an exception, which Calculo translates, or by a refusal in
    // the result. The refusal must be tested before estado is read.
    const CalculoEstado c = Calculo([&] { return arvent::CalculaEstado(p, Patm); });
    if (c.recusa) Recusar(*c.recusa);
    return Mostrado(c.estado);
}

namespace {

// The pairs and the core's, with how each value becomes the model's unit.
struct LinhaPar {
    DefinicaoPar definicao;
    ParEstado nucleo;
    double fatorA, fatorB;  // arvent-cli's unit × fator = the model's
};

// The factors apply to the inputs in the order of the names. For TBS_UA, 25 and 10 become 25 and
// 0.01; for TPO_UR, 15 and 50 become 15 and 0.5. A new pair needs a row here and a value of Par.
const std::vector<LinhaPar>& TabelaPares() {
    static const std::vector<LinhaPar> tabela = {
        {{Par::TBS_UA, "tbs", "rm"}, ParEstado::TBS_UA, 1, 0.001},
        {{Par::TBS_E, "tbs", "h"}, ParEstado::TBS_E, 1, 1},
        {{Par::TBS_VE, "tbs", "ve"}, ParEstado::TBS_VE, 1, 1},
        {{Par::TPO_UR, "tpo", "ur"}, ParEstado::TPO_UR, 1, 0.01},
        {{Par::E_UA, "h", "rm"}, ParEstado::E_UA, 1, 0.001},
        {{Par::E_UR, "h", "ur"}, ParEstado::E_UR, 1, 0.01},
        {{Par::TBU_UR, "tbu", "ur"}, ParEstado::TBU_UR, 1, 0.01},
        {{Par::TBU_TPO, "tbu", "tpo"}, ParEstado::TBU_TPO, 1, 1},
        {{Par::TBU_UA, "tbu", "rm"}, ParEstado::TBU_UA, 1, 0.001},
    };
    return tabela;
}

}  // namespace

const std::vector<DefinicaoPar>& Pares() {
    static const std::vector<DefinicaoPar> lista = [] {
        std::vector<DefinicaoPar> r;
        for (const LinhaPar& l : TabelaPares()) r.push_back(l.definicao);
        return r;
    }();
    return lista;
}

// Accepts the names in either order but does not tell which came first. ("h", "tbs") gives TBS_E,
// whose a is still the dry bulb, so a caller with swapped names must swap the values before
// CalculaPar.
std::optional<Par> ParDosNomes(std::string_view a, std::string_view b) noexcept {
    for (const LinhaPar& l : TabelaPares())
        if ((l.definicao.primeira == a && l.definicao.segunda == b) ||
            (l.definicao.primeira == b && l.definicao.segunda == a))
            return l.definicao.par;
    return std::nullopt;
}

Estado CalculaPar(Par par, double a, double b, double Patm, Modelo m) {
    const LinhaPar* l = nullptr;
    for (const LinhaPar& k : TabelaPares())
        if (k.definicao.par == par) l = &k;
    if (!l) throw ErroEntrada(Situacao::OutraRecusa, "unknown input pair");
    // Finiteness is tested on the caller's numbers, before the factors are applied and before the
    // pressure check, as in CalculaEstado.
    if (!Finitos({a, b, Patm})) NaoNumero();
    ConferePressao(Patm);
    PedidoPar p;
    p.par = l->nucleo;
    p.a = a * l->fatorA;
    p.b = b * l->fatorB;
    p.modelo = Nucleo(m);
    // These rules need no pressure and run on the converted request; what depends on the pressure
    // is refused by the calculation below, through c.recusa.
    if (const auto r = ConferePar(p)) Recusar(*r);
    const CalculoEstado c = Calculo([&] { return arvent::CalculaPar(p, Patm); });
    if (c.recusa) Recusar(*c.recusa);
    return Mostrado(c.estado);
}

namespace {

// n states into the output columns, element i from `estado(i, P[i])`;
// NaN in every column of an element that fails.
template <class F>
std::size_t EstadosEmColunas(std::size_t n, Local local, Modelo m, const ColunasEstado& saida,
                             Situacao* situacao, F&& estado) noexcept {
    // Must keep the order of kCampos: the loops below use one index k for both, the field read and
    // the column written.
    const std::array<double*, kNumPropriedades> destinos = {saida.TBS, saida.TBU, saida.TPO, saida.UR,
                                                             saida.UA,  saida.Patm, saida.PVS, saida.PV,
                                                             saida.E,   saida.VE};
    const Pressoes P(local, m);
    return Percorre(n, situacao, [&](std::size_t i) {
        Estado e;
        // The pressure is looked up inside the try as well, so a bad site blanks the row like a
        // bad input does. The exception is then thrown on for Elemento to turn into the element's
        // situation.
        try {
            e = estado(i, P[i]);
        } catch (...) {
            for (size_t k = 0; k < kNumPropriedades; ++k) Escreve(destinos[k], i, kNaN);
            throw;
        }
        // Reached after the whole state is computed, so a row is either complete or all NaN, never
        // a mix.
        for (size_t k = 0; k < kNumPropriedades; ++k) Escreve(destinos[k], i, e.*kCampos[k]);
    });
}

}  // namespace

std::size_t CalculaEstados(Entrada entrada, std::size_t n, Coluna TBS, Coluna valor, Local local, Modelo m,
                           const ColunasEstado& saida, Situacao* situacao) noexcept {
    // Each element goes through the scalar function, so single and array calls share the same
    // checks, conversions and results.
    return EstadosEmColunas(n, local, m, saida, situacao, [&](std::size_t i, double Patm) {
        return CalculaEstado(entrada, TBS[i], valor[i], Patm, m);
    });
}

std::size_t CalculaPares(Par par, std::size_t n, Coluna a, Coluna b, Local local, Modelo m,
                         const ColunasEstado& saida, Situacao* situacao) noexcept {
    return EstadosEmColunas(n, local, m, saida, situacao, [&](std::size_t i, double Patm) {
        return CalculaPar(par, a[i], b[i], Patm, m);
    });
}

// ---- psychrometer readings ----

Leitura Psicrometro(double TBS, double TBU, double Patm, Modelo m) {
    if (!Finitos({TBS, TBU, Patm})) NaoNumero();
    ConferePressao(Patm);
    const double UR = Calculo([&] { return URDaLeitura(FuncoesDe(Nucleo(m)), TBS, TBU, Patm); });
    // The core's fraction becomes a percentage. An impossible reading is marked, not refused: with
    // 20 °C dry and 21 °C wet, marcada is true and the computed humidity is still returned. Equal
    // temperatures are not marked by the first test.
    return {UR * 100, TBS < TBU || UR < 0};
}

double TBUDaUR(double TBS, double UR, double Patm, Modelo m) {
    if (!Finitos({TBS, UR, Patm})) NaoNumero();
    ConferePressao(Patm);
    // Such a humidity gives a wet bulb all the same, a plainly wrong one.
    if (!(UR >= 0 && UR <= 100))
        throw ErroEntrada(Situacao::URForaDaFaixa, std::string(TextoSituacao(Situacao::URForaDaFaixa)));
    // The limits 0 and 100 themselves are let through to the core. The percentage becomes the
    // fraction it works with: 50 is passed as 0.5.
    return Calculo([&] { return TemperaturaUmidaTBSUR(FuncoesDe(Nucleo(m)), TBS, UR / 100, Patm); });
}

std::size_t CalculaPsicrometro(std::size_t n, Coluna TBS, Coluna TBU, Local local, Modelo m, double* UR,
                               bool* marcada, Situacao* situacao) noexcept {
    const Pressoes P(local, m);
    return Percorre(n, situacao, [&](std::size_t i) {
        // Outputs are preset to the failure values, NaN and unmarked, and overwritten on success,
        // so an exception needs no handler here. Because this happens before the inputs are read,
        // an output must not share memory with an input column.
        Escreve(UR, i, kNaN);
        if (marcada) marcada[i] = false;
        const Leitura l = Psicrometro(TBS[i], TBU[i], P[i], m);
        Escreve(UR, i, l.UR);
        if (marcada) marcada[i] = l.marcada;
    });
}

std::size_t CalculaTBUDaUR(std::size_t n, Coluna TBS, Coluna UR, Local local, Modelo m, double* TBU,
                           Situacao* situacao) noexcept {
    const Pressoes P(local, m);
    return Percorre(n, situacao, [&](std::size_t i) {
        // Preset as in CalculaPsicrometro: if TBUDaUR throws, the second write does not happen and
        // NaN stays.
        Escreve(TBU, i, kNaN);
        Escreve(TBU, i, TBUDaUR(TBS[i], UR[i], P[i], m));
    });
}

// ---- processes ----

const std::vector<DefinicaoProcesso>& Processos() {
    static const std::vector<DefinicaoProcesso> lista = [] {
        std::vector<DefinicaoProcesso> r;
        for (const arvent::DefinicaoProcesso& d : TabelaProcessos()) {
            // The cast copies the number, so Processo must give its values the same numbers as the
            // core's enumeration.
            DefinicaoProcesso p{static_cast<Processo>(d.processo), d.nome, d.titulo, {}};
            for (const arvent::CampoProcesso& c : d.campos) p.campos.push_back({c.opcao, c.descricao});
            r.push_back(std::move(p));
        }
        return r;
    }();
    return lista;
}

// The pointer leads into the static list, so the caller must not free it; null means no process
// has exactly this name.
const DefinicaoProcesso* ProcessoDoNome(std::string_view nome) noexcept {
    for (const DefinicaoProcesso& d : Processos())
        if (d.nome == nome) return &d;
    return nullptr;
}

ResultadoProcesso CalculaProcesso(Processo processo, const std::vector<double>& valores, double Patm, Modelo m) {
    const auto& tabela = TabelaProcessos();
    // The process number doubles as the table index, so the rows of TabelaProcessos must stand in
    // the order of the enumeration. The bound check catches numbers past the end, not a row out of
    // place.
    const auto indice = static_cast<size_t>(processo);
    if (indice >= tabela.size()) throw ErroEntrada(Situacao::OutraRecusa, "unknown process");
    const arvent::DefinicaoProcesso& d = tabela[indice];
    // An exact count is required, and it also keeps the loop that fills the request within
    // d.campos.
    if (valores.size() != d.campos.size())
        throw ErroEntrada(Situacao::OutraRecusa, std::string(d.nome) + " takes " + std::to_string(d.campos.size()) +
                                                     " values, not " + std::to_string(valores.size()));
    for (double v : valores)
        if (!std::isfinite(v)) NaoNumero();
    if (!std::isfinite(Patm)) NaoNumero();
    ConferePressao(Patm);
    PedidoProcesso pedido;
    pedido.processo = d.processo;
    pedido.modelo = Nucleo(m);
    // Each table row names, through a pointer to member, the request field its value fills. Values
    // are matched by position and stored unconverted.
    for (size_t k = 0; k < valores.size(); ++k) pedido.*(d.campos[k].valor) = valores[k];
    // The range rules before the pressure, as arvent-cli checks them.
    if (const auto r = ConfereProcesso(pedido)) Recusar(*r);
    const CalculoProcesso c = Calculo([&] { return arvent::CalculaProcesso(pedido, Patm); });
    if (c.recusa) Recusar(*c.recusa);
    ResultadoProcesso r;
    for (const arvent::Estado& e : c.pontos) r.pontos.push_back(Mostrado(e));
    r.condensa = c.condensa;
    r.neblina = c.neblina;
    // The flows are handed over as the core gives them; of the results, just the points pass
    // through the unit conversion of Mostrado.
    r.fluxo1 = c.fluxo1;
    r.fluxo2 = c.fluxo2;
    r.vazao = c.vazao;
    return r;
}

// In this wrapper and those that follow, the braces must list the values in the order of the
// process's fields in the core's table. A swap would pass the count check and compute something
// else.
ResultadoProcesso AquecimentoResfriamento(double TBS1, double UR1, double TBS2, double Patm, Modelo m) {
    return CalculaProcesso(Processo::AquecimentoResfriamento, {TBS1, UR1, TBS2}, Patm, m);
}

ResultadoProcesso UmidificacaoUR(double TBS1, double UR1, double UR2, double Patm, Modelo m) {
    return CalculaProcesso(Processo::UmidificacaoUR, {TBS1, UR1, UR2}, Patm, m);
}

ResultadoProcesso UmidificacaoRM(double TBS1, double RM1, double RM2, double Patm, Modelo m) {
    return CalculaProcesso(Processo::UmidificacaoRM, {TBS1, RM1, RM2}, Patm, m);
}

ResultadoProcesso UmidificacaoT(double TBS1, double UR1, double TBS2, double Patm, Modelo m) {
    return CalculaProcesso(Processo::UmidificacaoT, {TBS1, UR1, TBS2}, Patm, m);
}

ResultadoProcesso Mistura(double TBS1, double UR1, double vazao1, double TBS2, double UR2, double vazao2,
                          double Patm, Modelo m) {
    return CalculaProcesso(Processo::Mistura, {TBS1, UR1, vazao1, TBS2, UR2, vazao2}, Patm, m);
}

// ---- hygroscopic equilibrium ----

std::string EquacaoComCoeficientes(std::string_view forma, const std::vector<double>& coeficientes) {
    std::vector<std::string> textos;
    for (double c : coeficientes) {
        // Checked before it becomes text, so a NaN or an infinity cannot end up written into the
        // equation.
        if (!std::isfinite(c)) NaoNumero();
        textos.push_back(Calculo([&] { return NumeroParaTexto(c); }));
    }
    return SubstituiParametros(std::string(forma), textos);
}

double URE(std::string_view equacao, double T, double U) {
    if (!Finitos({T, U})) NaoNumero();
    // The value is returned as the evaluator gives it. TeorEquilibrio compares the same value with
    // UR / 100, so it is a fraction there: 0.5 stands for 50 %.
    return Calculo([&] { return AvaliaURE(equacao, T, U).valor; });
}

namespace {

// URE at U, or nothing where the equation has no value there (a domain
// fault of its arithmetic); a malformed text still throws.
std::optional<double> UREEm(std::string_view equacao, double T, double U) {
    // Tells two faults apart: no value at this moisture content is an answer the search can act
    // on, while a malformed equation has none anywhere and must reach the caller as
    // EquacaoInvalida. Hence its handler comes first.
    try {
        return AvaliaURE(equacao, T, U).valor;
    } catch (const arvent::ErroEquacao&) {
        throw;
    } catch (const ErroAritmetico&) {
        return std::nullopt;
    }
}

}  // namespace

double TeorEquilibrio(std::string_view equacao, double T, double UR) {
    if (!Finitos({T, UR})) NaoNumero();
    // Both ends are excluded here, unlike in TBUDaUR, which accepts 0 and 100.
    if (!(UR > 0 && UR < 100))
        throw ErroEntrada(Situacao::URForaDaFaixa, "relative humidity must be above 0 and below 100 %");
    const double alvo = UR / 100;
    // The search covers dry-basis ratios from 0.0001 to 10, that is 0.01 % to 1000 %. A solution
    // outside this range is reported as none.
    constexpr double kMinimo = 1e-4, kMaximo = 10;
    const auto falta = [&] {
        return api::ErroEquacao(Situacao::SemTeorEquilibrio,
                                std::string(TextoSituacao(Situacao::SemTeorEquilibrio)) + " (" +
                                    FormataFixo(UR, 2) + " % at " + FormataFixo(T, 2) + " °C)");
    };
    return Calculo([&] {
        const std::optional<double> baixo = UREEm(equacao, T, kMinimo), alto = UREEm(equacao, T, kMaximo);
        if (!baixo || !alto) throw falta();
        // The equations rise with the moisture content; one that falls is
        // searched the same way, its ends swapped.
        const bool sobe = *alto >= *baixo;
        double a = kMinimo, b = kMaximo;
        // fa is the smaller end value and fb the larger, whichever way the curve goes, while a and
        // b stay in place. A falling curve from 0.9 to 0.2 gives fa = 0.2 and fb = 0.9, so a
        // target of 0.5 is accepted.
        const double fa = sobe ? *baixo : *alto, fb = sobe ? *alto : *baixo;
        if (!(fa <= alvo && alvo <= fb)) throw falta();
        // Bisection to adjacent doubles: about 60 halvings; the evaluator
        // rounds every step to 15 digits, so the result is that close.
        for (int k = 0; k < 200; ++k) {
            const double meio = a + (b - a) / 2;
            // When the midpoint equals an end, no double lies between the two and the search is
            // done. The limit of 200 rounds is just a guard on the loop.
            if (meio <= a || meio >= b) break;
            const std::optional<double> f = UREEm(equacao, T, meio);
            // The equation may have values at both ends and none in between; the search then has
            // no side to choose and gives up.
            if (!f) throw falta();
            // Keeps the target between a and b for either direction. With a target of 0.5 and a
            // value of 0.4 at the midpoint, a rising curve moves a up to it and a falling one
            // moves b down.
            if ((*f < alvo) == sobe) a = meio;
            else b = meio;
        }
        return a + (b - a) / 2;
    });
}

double TeorBaseSeca(double ui) {
    if (!std::isfinite(ui)) NaoNumero();
    // 100 is excluded because the dry basis divides by the dry matter, of which none would be
    // left.
    if (!(ui >= 0 && ui < 100))
        throw ErroEntrada(Situacao::OutraRecusa, "the moisture content on wet basis must be from 0 to below 100 %");
    return Calculo([&] { return arvent::TeorBaseSeca(ui); });
}

double TeorBaseUmida(double U) {
    if (!std::isfinite(U)) NaoNumero();
    if (!(U >= 0)) throw ErroEntrada(Situacao::OutraRecusa, "the moisture content on dry basis cannot be negative");
    // U is a ratio and the result a percentage: 0.25 gives 100 * 0.25 / 1.25 = 20. Infinity had to
    // be refused above, since it would make this a NaN.
    return 100 * U / (1 + U);
}

std::size_t CalculaURE(std::string_view equacao, std::size_t n, Coluna T, Coluna U, double* saida,
                       Situacao* situacao) noexcept {
    // The equation's text is handed to the evaluator anew for each element, so a malformed one
    // does not stop the loop: it is reported separately by each element with finite inputs.
    return Percorre(n, situacao, [&](std::size_t i) {
        Escreve(saida, i, kNaN);
        Escreve(saida, i, URE(equacao, T[i], U[i]));
    });
}

std::size_t CalculaTeorEquilibrio(std::string_view equacao, std::size_t n, Coluna T, Coluna UR, double* saida,
                                  Situacao* situacao) noexcept {
    // Each element runs a whole search of its own, with an evaluation at both ends and one per
    // halving, so this costs far more per element than CalculaURE.
    return Percorre(n, situacao, [&](std::size_t i) {
        Escreve(saida, i, kNaN);
        Escreve(saida, i, TeorEquilibrio(equacao, T[i], UR[i]));
    });
}

}  // namespace arvent::api
