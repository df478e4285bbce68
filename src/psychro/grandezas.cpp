/*
 * Carries a number from a state to the text on show. Two static tables drive it, one with a row
 * per Dimensao and one with a row per Propriedade, both indexed by the enumerator's value. A
 * property's valorSI brings the model's value to the SI shown unit, DeSI takes that to the chosen
 * system, and the text is then rounded to the row's decimals. ParaSI goes the other way for values
 * that arrive in the chosen system.
 */
#include "psychro/grandezas.h"

#include <cmath>

#include "base/numeros.h"

namespace arvent {

namespace {

constexpr double kGraosPorGrama = 7.0;         // 7 000 grains per pound over 1 000 g per kg
constexpr double kKJkgPorBtulb = 2.326;
constexpr double kEntalpiaIPZero = 7.68;       // Btu/lb of dry air at 32 °F over 0 °F
constexpr double kFt3lbPorM3kg = 16.0185;
constexpr double kKPaPorPsi = 6.894757;
constexpr double kMetrosPorPe = 0.3048;
constexpr double kM3hPorCfm = 1.699011;
constexpr double kKgPorLb = 0.45359237;
constexpr double kBtuhPorKW = 3412.142;

// One row serves both directions: DeSI multiplies and then adds, ParaSI subtracts and then
// divides, so fator must not be 0.
struct Conversao {
    double fator;   // IP = SI · fator + soma
    double soma;
    std::string_view simboloSI;
    std::string_view simboloIP;
    // How the language files spell the SI unit, and what IP puts instead.
    std::array<std::pair<std::string_view, std::string_view>, 2> legendas;
};

// Rows stand in the order of Dimensao, since the enumerator is the index; a dimension added to the
// enum needs its row at the same place. Enthalpy has an offset because the two systems count from
// different zeros: 50 kJ/kg gives 50 / 2.326 + 7.68, about 29.18 Btu/lb.
const Conversao& ConversaoDe(Dimensao d) {
    static const Conversao tabela[] = {
        {1.8, 32, "°C", "°F", {{{"(ºC)", "(ºF)"}, {"(°C)", "(°F)"}}}},
        {1, 0, "%", "%", {{{"", ""}, {"", ""}}}},
        {kGraosPorGrama, 0, "g/kg", "gr/lb", {{{"(g/kg)", "(gr/lb)"}, {"", ""}}}},
        {1 / kKPaPorPsi, 0, "kPa", "psia", {{{"(kPa)", "(psia)"}, {"", ""}}}},
        {1 / kKJkgPorBtulb, kEntalpiaIPZero, "kJ/kg", "Btu/lb", {{{"(kJ/kg)", "(Btu/lb)"}, {"", ""}}}},
        {kFt3lbPorM3kg, 0, "m³/kg", "ft³/lb", {{{"(m³/kg)", "(ft³/lb)"}, {"", ""}}}},
        {1 / kMetrosPorPe, 0, "m", "ft", {{{"(m)", "(ft)"}, {"", ""}}}},
        {1 / kM3hPorCfm, 0, "m³/h", "cfm", {{{"(m³/h)", "(cfm)"}, {"", ""}}}},
        {1 / kKgPorLb, 0, "kg/h", "lb/h", {{{"(kg/h)", "(lb/h)"}, {"", ""}}}},
        {kBtuhPorKW, 0, "kW", "Btu/h", {{{"(kW)", "(Btu/h)"}, {"", ""}}}},
        {1, 0, "", "", {{{"", ""}, {"", ""}}}},
    };
    return tabela[static_cast<int>(d)];
}

}  // namespace

std::string_view NomeSistema(SistemaUnidades s) { return s == SistemaUnidades::SI ? "si" : "ip"; }

// The match is exact, capitals included: "SI" gives nothing.
std::optional<SistemaUnidades> SistemaDoNome(std::string_view nome) {
    if (nome == "si") return SistemaUnidades::SI;
    if (nome == "ip") return SistemaUnidades::IP;
    return std::nullopt;
}

// The offset is added as well, so this suits readings and not differences: a rise of 10 K would
// come out as 50, not 18.
double DeSI(Dimensao d, SistemaUnidades s, double valorSI) {
    if (s == SistemaUnidades::SI) return valorSI;
    const Conversao& c = ConversaoDe(d);
    return valorSI * c.fator + c.soma;
}

// The offset comes off before the division: 50 °F gives (50 - 32) / 1.8 = 10 °C.
double ParaSI(Dimensao d, SistemaUnidades s, double valor) {
    if (s == SistemaUnidades::SI) return valor;
    const Conversao& c = ConversaoDe(d);
    return (valor - c.soma) / c.fator;
}

std::string_view Simbolo(Dimensao d, SistemaUnidades s) {
    const Conversao& c = ConversaoDe(d);
    return s == SistemaUnidades::SI ? c.simboloSI : c.simboloIP;
}

std::string ComUnidades(std::string_view texto, SistemaUnidades s) {
    std::string r(texto);
    if (s == SistemaUnidades::SI) return r;
    // The loop ends at Potencia, as Adimensional after it has no spelling to replace; a dimension
    // with a unit must come before that end or its captions stay in SI.
    for (int d = 0; d <= static_cast<int>(Dimensao::Potencia); ++d) {
        for (const auto& [si, ip] : ConversaoDe(static_cast<Dimensao>(d)).legendas) {
            // An empty spelling is found at every position and replaced by nothing, so the search
            // below would never move on.
            if (si.empty()) continue;
            // The search resumes after the text just put in. The parentheses are part of the
            // match, which keeps "(m)" from touching "(m³/h)".
            for (size_t i = r.find(si); i != std::string::npos; i = r.find(si, i + ip.size()))
                r.replace(i, si.size(), ip);
        }
    }
    return r;
}

const std::array<Grandeza, kNumPropriedades>& Grandezas() {
    using D = Dimensao;
    using P = Propriedade;
    // Rows follow Propriedade, which GrandezaDe uses as the index. The last two numbers are the
    // decimals in SI and in IP: the vapour pressures take 4 in psia against 2 in kPa, one psi
    // being nearly 7 kPa.
    static const std::array<Grandeza, kNumPropriedades> tabela = {{
        {P::TBS, "TBS", "auxtbs", "Dry-bulb temperature", D::Temperatura,
         [](const Estado& e) { return e.TBS; }, 2, 2},
        {P::TBU, "TBU", "auxtbu", "Wet-bulb temperature", D::Temperatura,
         [](const Estado& e) { return e.TBU; }, 2, 2},
        {P::TPO, "TPO", "auxtptoorvalho", "Dew-point temperature", D::Temperatura,
         [](const Estado& e) { return e.TPO; }, 2, 2},
        {P::UR, "UR", "auxur", "Relative humidity", D::UmidadeRelativa,
         [](const Estado& e) { return e.UR * 100; }, 2, 2},
        {P::UA, "UA", "auxrm", "Mixing ratio", D::RazaoMistura,
         [](const Estado& e) { return e.UA * 1000; }, 2, 2},
        {P::Patm, "Patm", "auxpatm", "Atmospheric pressure", D::Pressao,
         [](const Estado& e) { return e.Patm; }, 3, 3},
        {P::PVS, "PVS", "auxpvs", "Saturation vapour pressure", D::Pressao,
         [](const Estado& e) { return e.PVS; }, 2, 4},
        {P::PV, "PV", "auxppv", "Partial vapour pressure", D::Pressao,
         [](const Estado& e) { return e.PV; }, 2, 4},
        {P::E, "E", "auxentalpia", "Enthalpy", D::Entalpia,
         [](const Estado& e) { return e.E; }, 2, 2},
        {P::VE, "VE", "auxvolesp", "Specific volume", D::Volume,
         [](const Estado& e) { return e.VE; }, 3, 3},
    }};
    return tabela;
}

const Grandeza& GrandezaDe(Propriedade p) { return Grandezas()[static_cast<size_t>(p)]; }

double Valor(const Grandeza& g, const Estado& e, SistemaUnidades s) {
    return DeSI(g.dimensao, s, g.valorSI(e));
}

std::string TextoNoSistema(double valor, int decimais) { return FormataFixo(valor, decimais); }

std::string Texto(const Grandeza& g, const Estado& e, SistemaUnidades s) {
    const double v = Valor(g, e, s);
    if (!std::isfinite(v)) return "—";  // dry air has no dew point
    return TextoNoSistema(v, g.Decimais(s));
}

std::string RotuloIngles(const Grandeza& g, SistemaUnidades s) {
    return std::string(g.nome) + " (" + std::string(Simbolo(g.dimensao, s)) + ")";
}

}  // namespace arvent
