// The quantities the program shows and the units it shows them in. The core
// and the session hold values in the model's units (estado.h); the window,
// the reports, the workbooks, the command line and the read-out convert at
// their edges through this table, so that a row of properties, a unit or a
// decimal count is defined once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "psychro/estado.h"

namespace arvent {

// SI (the default) or inch-pound.
enum class SistemaUnidades { SI, IP };

// "si" and "ip", the command line's and arvent.ini's words.
std::string_view NomeSistema(SistemaUnidades s);
std::optional<SistemaUnidades> SistemaDoNome(std::string_view nome);

// What a shown number measures. Each has one shown unit per system; the SI
// shown unit is the one the program has always shown (°C, %, g/kg, kPa,
// kJ/kg, m³/kg, m, m³/h), which may differ from the model's (UR as a
// fraction, UA in kg/kg): Grandeza::valorSI bridges that.
enum class Dimensao {
    Temperatura,      // °C | °F
    UmidadeRelativa,  // %  | %
    RazaoMistura,     // g/kg | gr/lb
    Pressao,          // kPa | psia
    Entalpia,         // kJ/kg | Btu/lb (dry air at 0 °F, liquid water at 32 °F)
    Volume,           // m³/kg | ft³/lb
    Altitude,         // m | ft
    Vazao,            // m³/h | cfm
    VazaoMassica,     // kg/h | lb/h
    Potencia,         // kW | Btu/h
    Adimensional,     // a ratio (bypass factor, effectiveness): the same number in both
};

// A value in the SI shown unit of `d` written in system `s`, and back.
// Both are the identity in SI, so SI results stay bit for bit as they were.
double DeSI(Dimensao d, SistemaUnidades s, double valorSI);
double ParaSI(Dimensao d, SistemaUnidades s, double valor);

// The unit's symbol as the command line's English labels write it ("°C",
// "g/kg", "gr/lb", …).
std::string_view Simbolo(Dimensao d, SistemaUnidades s);

// A caption from a language file (its unit written the SI way, "(ºC)",
// "(g/kg)", …) with the units of system `s`: in SI the text as it stands, in
// IP each SI unit in parentheses replaced by its IP unit ("(ºC)" → "(ºF)",
// keeping the file's degree sign).
std::string ComUnidades(std::string_view texto, SistemaUnidades s);

// The ten properties of a state, in the order every table, report and
// read-out shows them.
enum class Propriedade { TBS, TBU, TPO, UR, UA, Patm, PVS, PV, E, VE };
inline constexpr size_t kNumPropriedades = 10;

struct Grandeza {
    Propriedade id;
    std::string_view chave;   // JSON key and short name: "TBS", …
    std::string_view tag;     // caption tag of the language files: "auxtbs", …
    std::string_view nome;    // English name without unit: "Dry-bulb temperature"
    Dimensao dimensao;
    double (*valorSI)(const Estado&);  // in the SI shown unit (UR in %, UA in g/kg)
    int decimaisSI;
    int decimaisIP;
    int Decimais(SistemaUnidades s) const { return s == SistemaUnidades::SI ? decimaisSI : decimaisIP; }
};

const std::array<Grandeza, kNumPropriedades>& Grandezas();
const Grandeza& GrandezaDe(Propriedade p);

// The property's value of `e` in system `s`, and its shown text ("," as
// decimal mark, the property's decimals; "—" for a value that does not
// exist, the dew point of dry air).
double Valor(const Grandeza& g, const Estado& e, SistemaUnidades s);
std::string Texto(const Grandeza& g, const Estado& e, SistemaUnidades s);
// A value already in system `s`'s unit of `d`, as the program writes it with
// `decimais` decimals (the same rounding as every shown value).
std::string TextoNoSistema(double valor, int decimais);

// "Dry-bulb temperature (°C)": the English label with the unit of `s`.
std::string RotuloIngles(const Grandeza& g, SistemaUnidades s);

}  // namespace arvent
