// libarvent: Arvent's moist-air calculations for other programs.
//
// The state of moist air from the dry bulb and one other property under
// either model, the treatments of air (heating and cooling, adiabatic
// humidification, mixing), the psychrometer readings, and the
// hygroscopic equilibrium of a product's equation: the same calculations,
// bit for bit, as the program and arvent-cli make.
//
// Units are those arvent-cli shows in SI: temperatures °C, relative
// humidity %, mixing ratio g/kg, pressures kPa, enthalpy kJ/kg dry air,
// specific volume m³/kg dry air, altitude m, air flows m³/h.
//
// Faults: a scalar function either returns its result or throws one of the
// exceptions below (all arvent::api::Erro, a std::runtime_error); nothing
// else escapes. The array functions (Calcula…) never throw: each element
// gets a Situacao, and a NaN in every output of an element that failed.
//
// Stability: within one major version (the SONAME, libarvent.so.N) names
// and signatures stay; new input pairs, processes, situations and functions
// are added, never renamed. Enumerations keep their numeric values.
//
// Requires C++17. Thread-safe: every function may be called from any number
// of threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "arvent/versao.h"

// The library is built with hidden symbols: what it offers is marked.
#define ARVENT_API __attribute__((visibility("default")))

namespace arvent::api {

// ---- version ----------------------------------------------------------------

// The library's version as it was built ("9.0"); ARVENT_VERSAO (versao.h) is
// the version of the headers a program was compiled with.
ARVENT_API const char* Versao() noexcept;

// ---- situations and errors ---------------------------------------------------

// How one calculation ended. Numeric values are stable; new ones are added.
enum class Situacao : std::int32_t {
    Ok = 0,
    NaoNumero = 1,            // an input is NaN or infinite
    TBUAcimaDaTBS = 2,        // wet bulb above the dry bulb
    TPOAcimaDaTBS = 3,        // dew point above the dry bulb
    URForaDaFaixa = 4,        // a relative humidity outside 0…100 %
    UR1ForaDaFaixa = 5,       // relative humidity of point 1 outside 0…100 %
    VazaoNegativa = 6,        // a negative air flow
    RazaoNaoPositiva = 7,     // a mixing ratio at or below zero
    Ponto1AlemSaturacao = 8,  // point 1 beyond saturation
    Ponto2AlemSaturacao = 9,  // point 2 would lie beyond saturation
    TBS2AbaixoDaTBU = 10,     // target dry bulb below the wet bulb of point 1
    PressaoInvalida = 11,     // atmospheric pressure not above 0 and below 1000 kPa
    AltitudeForaDaFaixa = 12, // the altitude gives no pressure the model computes with
    OutraRecusa = 13,         // an input rule this version has no name for
    ArSecoNoModeloProprio = 14, // dry air (0 %) under the program's own model
    ParSoNoAshrae = 15,       // a wet bulb with other than the dry bulb, under the own model
    UAAlemSaturacao = 16,     // a state beyond saturation
    ParImpossivel = 17,       // no moist air has the two values
    UANegativa = 18,          // a negative mixing ratio
    ArInexistente = 20,       // vapour pressure reaches the atmospheric: no such air
    FalhaCalculo = 21,        // an arithmetic fault of the model (overflow, search without end…)
    EquacaoInvalida = 30,     // an equation text that is not well formed
    SemTeorEquilibrio = 31,   // no moisture content gives that equilibrium
};

// The situation in arvent-cli's words ("wet-bulb temperature cannot be
// above the dry-bulb temperature"); "" for Ok.
ARVENT_API std::string_view TextoSituacao(Situacao s) noexcept;

// Every fault of the library. situacao() is never Ok.
class ARVENT_API Erro : public std::runtime_error {
public:
    Erro(Situacao situacao, const std::string& mensagem);
    ~Erro() override;
    Situacao situacao() const noexcept { return situacao_; }

private:
    Situacao situacao_;
};

// Inputs the calculation refuses before it begins: out of range, an
// impossible pair, a pressure or altitude outside what is computed.
// limite(): the number the refusal names (TBS2AbaixoDaTBU: the lowest
// target, °C), else 0.
class ARVENT_API ErroEntrada : public Erro {
public:
    ErroEntrada(Situacao situacao, const std::string& mensagem, double limite = 0);
    ~ErroEntrada() override;
    double limite() const noexcept { return limite_; }

private:
    double limite_;
};

// The model could not compute an accepted input: air that would not exist
// (ArInexistente), an overflow or a search that ends nowhere (FalhaCalculo).
class ARVENT_API ErroCalculo : public Erro {
public:
    using Erro::Erro;
    ~ErroCalculo() override;
};

// An equilibrium equation that is not well formed (EquacaoInvalida), or no
// moisture content for the equilibrium asked (SemTeorEquilibrio).
class ARVENT_API ErroEquacao : public Erro {
public:
    using Erro::Erro;
    ~ErroEquacao() override;
};

// ---- models and site ---------------------------------------------------------

enum class Modelo : std::int32_t {
    Arvent = 0,      // the program's own (default)
    Ashrae2017 = 1,  // ASHRAE Handbook 2017
};

// "arvent" and "ashrae", arvent-cli's words for --modelo; nothing for another.
ARVENT_API std::optional<Modelo> ModeloDoNome(std::string_view nome) noexcept;
ARVENT_API std::string_view NomeModelo(Modelo m) noexcept;

// The atmospheric pressure (kPa) at an altitude (m) under the model's rule,
// as arvent-cli --alt takes it. Throws ErroEntrada (AltitudeForaDaFaixa).
ARVENT_API double PressaoDoLocal(double altitude, Modelo m = Modelo::Arvent);
// Throws ErroEntrada (PressaoInvalida) unless 0 < Patm < 1000 kPa.
ARVENT_API void ConferePressao(double Patm);

// The program's own altitude rule is a straight line fitted near the ground
// and strays from the standard atmosphere high up. Where the two differ by
// more than 2 % (arvent-cli then notes it, for the program's own model):
// both pressures (kPa) at `altitude` (m); nothing elsewhere.
struct AltitudeDuvidosa {
    double propria;  // the program's own rule
    double padrao;   // the standard atmosphere (the ASHRAE model's)
};
ARVENT_API std::optional<AltitudeDuvidosa> ConfereAltitude(double altitude) noexcept;

// ---- states ------------------------------------------------------------------

// The property given beside the dry bulb. Numeric values are stable; new
// pairs are added.
enum class Entrada : std::int32_t {
    TBU = 1,  // wet bulb, °C
    TPO = 2,  // dew point, °C
    UR = 3,   // relative humidity, %
};

// One input pair as arvent-cli names it: its option ("tbu"), and what it is.
struct DefinicaoEntrada {
    Entrada entrada;
    std::string_view nome;       // arvent-cli's option without "--": "tbu", "tpo", "ur"
    std::string_view descricao;  // "wet-bulb temperature, °C"
};
// The pairs this library computes, in arvent-cli's order.
ARVENT_API const std::vector<DefinicaoEntrada>& Entradas();
ARVENT_API std::optional<Entrada> EntradaDoNome(std::string_view nome) noexcept;

// The ten properties of a state, keyed and ordered as arvent-cli --json.
struct Estado {
    double TBS = 0;   // dry bulb, °C
    double TBU = 0;   // wet bulb, °C
    double TPO = 0;   // dew point, °C
    double UR = 0;    // relative humidity, %
    double UA = 0;    // mixing ratio, g/kg
    double Patm = 0;  // atmospheric pressure, kPa
    double PVS = 0;   // saturation vapour pressure at TBS, kPa
    double PV = 0;    // vapour pressure, kPa
    double E = 0;     // enthalpy, kJ/kg dry air
    double VE = 0;    // specific volume, m³/kg dry air
};
inline constexpr std::size_t kNumPropriedades = 10;
// "TBS", "TBU", … in the order of Estado's members.
ARVENT_API const std::vector<std::string_view>& Chaves();

// The state from dry bulb TBS and the other property `valor` (in the unit
// of `entrada`) at pressure Patm (kPa). Throws ErroEntrada, ErroCalculo.
ARVENT_API Estado CalculaEstado(Entrada entrada, double TBS, double valor, double Patm,
                                Modelo m = Modelo::Arvent);

// Any other pair of inputs, as arvent-cli estado takes them (values in its
// units: °C, %, g/kg, kJ/kg, m³/kg; first the first-named property). The
// wet-bulb pairs are solved under Modelo::Ashrae2017 only (the program's own
// wet bulb is a stepping search with no clean inverse: ParSoNoAshrae).
// Numeric values are stable; new pairs are added.
enum class Par : std::int32_t {
    TBS_UA = 1,   // dry bulb, mixing ratio
    TBS_E = 2,    // dry bulb, enthalpy
    TBS_VE = 3,   // dry bulb, specific volume
    TPO_UR = 4,   // dew point, relative humidity
    E_UA = 5,     // enthalpy, mixing ratio
    E_UR = 6,     // enthalpy, relative humidity
    TBU_UR = 7,   // wet bulb, relative humidity
    TBU_TPO = 8,  // wet bulb, dew point
    TBU_UA = 9,   // wet bulb, mixing ratio
};
struct DefinicaoPar {
    Par par;
    std::string_view primeira, segunda;  // arvent-cli's options: "tbs", "rm"
};
ARVENT_API const std::vector<DefinicaoPar>& Pares();
// The pair of two option names, in either order ("rm", "tbs").
ARVENT_API std::optional<Par> ParDosNomes(std::string_view a, std::string_view b) noexcept;
// Throws ErroEntrada, ErroCalculo. Dry air (0 %, ASHRAE model) has no dew
// point: its TPO is −∞ (arvent-cli --json writes null).
ARVENT_API Estado CalculaPar(Par par, double a, double b, double Patm, Modelo m = Modelo::Arvent);

// ---- arrays ------------------------------------------------------------------

// An input column of n values: dados[i * passo] (passo in elements; 0 repeats
// dados[0] for every element, a scalar broadcast).
struct Coluna {
    const double* dados = nullptr;
    std::ptrdiff_t passo = 1;
    double operator[](std::size_t i) const { return dados[static_cast<std::ptrdiff_t>(i) * passo]; }
};
inline Coluna Constante(const double& valor) { return Coluna{&valor, 0}; }

// The site of each element: an altitude (m) or an atmospheric pressure (kPa).
enum class TipoLocal : std::int32_t { Altitude = 0, Pressao = 1 };
struct Local {
    Coluna valor;
    TipoLocal tipo = TipoLocal::Altitude;
};

// Output columns, each of n contiguous doubles, or null where not wanted.
struct ColunasEstado {
    double* TBS = nullptr;
    double* TBU = nullptr;
    double* TPO = nullptr;
    double* UR = nullptr;
    double* UA = nullptr;
    double* Patm = nullptr;
    double* PVS = nullptr;
    double* PV = nullptr;
    double* E = nullptr;
    double* VE = nullptr;
};

// n states, element i as CalculaEstado(entrada, TBS[i], valor[i], P(local[i]), m)
// would give it. `situacao` (n values, may be null) receives each element's
// situation; a failed element gets NaN in every output. Returns the number of
// failed elements. Takes no lock, and allocates only for an element that
// fails: callers may split an array among threads.
ARVENT_API std::size_t CalculaEstados(Entrada entrada, std::size_t n, Coluna TBS, Coluna valor,
                                      Local local, Modelo m, const ColunasEstado& saida,
                                      Situacao* situacao) noexcept;

// n states by CalculaPar, as CalculaEstados does for CalculaEstado.
ARVENT_API std::size_t CalculaPares(Par par, std::size_t n, Coluna a, Coluna b, Local local, Modelo m,
                                    const ColunasEstado& saida, Situacao* situacao) noexcept;

// ---- psychrometer readings -----------------------------------------------------

// One reading of a dry- and wet-bulb psychrometer as the readings
// conversion computes it: its relative humidity (%), and whether the
// conversion marks it "***" (wet bulb above the dry bulb, or a humidity below
// 0: values that are not valid, still given).
struct Leitura {
    double UR = 0;
    bool marcada = false;
};
// Throws ErroCalculo, ErroEntrada (PressaoInvalida).
ARVENT_API Leitura Psicrometro(double TBS, double TBU, double Patm, Modelo m = Modelo::Arvent);

// The wet bulb (°C) of air at dry bulb TBS and relative humidity UR (%), as
// the workbook conversion writes it. Throws ErroEntrada (URForaDaFaixa,
// PressaoInvalida), ErroCalculo.
ARVENT_API double TBUDaUR(double TBS, double UR, double Patm, Modelo m = Modelo::Arvent);

// Arrays of the two; `marcada` may be null. Returns the failed elements.
ARVENT_API std::size_t CalculaPsicrometro(std::size_t n, Coluna TBS, Coluna TBU, Local local, Modelo m,
                                          double* UR, bool* marcada, Situacao* situacao) noexcept;
ARVENT_API std::size_t CalculaTBUDaUR(std::size_t n, Coluna TBS, Coluna UR, Local local, Modelo m,
                                      double* TBU, Situacao* situacao) noexcept;

// ---- processes -----------------------------------------------------------------

// Numeric values are stable; new treatments are added.
enum class Processo : std::int32_t {
    AquecimentoResfriamento = 0,  // heating or cooling
    UmidificacaoUR = 1,           // adiabatic humidification to a relative humidity
    UmidificacaoRM = 2,           // … to a mixing ratio
    UmidificacaoT = 3,            // … to a dry bulb
    Mistura = 4,                  // adiabatic mixing of two streams
};

// One value a treatment takes, as arvent-cli names its option.
struct CampoProcesso {
    std::string_view nome;       // "tbs", "ur", "tbs2", …
    std::string_view descricao;  // "dry bulb of point 1, °C"
};
struct DefinicaoProcesso {
    Processo processo;
    std::string_view nome;  // arvent-cli processo's kind: "aquecimento", …
    std::string_view titulo;
    std::vector<CampoProcesso> campos;  // in the order CalculaProcesso takes them
};
// The treatments, in arvent-cli's order.
ARVENT_API const std::vector<DefinicaoProcesso>& Processos();
ARVENT_API const DefinicaoProcesso* ProcessoDoNome(std::string_view nome) noexcept;

struct ResultadoProcesso {
    std::vector<Estado> pontos;  // point 1, point 2 and, for the mixing, the mixture
    bool condensa = false;       // heating/cooling reached the dew point
    bool neblina = false;        // the mixture was moved onto the saturation curve
    double fluxo1 = 0;           // the mixing: dry-air mass flows, kg/h
    double fluxo2 = 0;
    std::optional<double> vazao; // the mixing: volumetric flow of the mixture, m³/h
};

// A treatment from its values in the order of its `campos`. Throws
// ErroEntrada (also for a count of values that is not its fields'),
// ErroCalculo.
ARVENT_API ResultadoProcesso CalculaProcesso(Processo p, const std::vector<double>& valores, double Patm,
                                             Modelo m = Modelo::Arvent);

// The same by name. UR in %, RM (mixing ratios) in g/kg, flows in m³/h.
ARVENT_API ResultadoProcesso AquecimentoResfriamento(double TBS1, double UR1, double TBS2, double Patm,
                                                     Modelo m = Modelo::Arvent);
ARVENT_API ResultadoProcesso UmidificacaoUR(double TBS1, double UR1, double UR2, double Patm,
                                            Modelo m = Modelo::Arvent);
ARVENT_API ResultadoProcesso UmidificacaoRM(double TBS1, double RM1, double RM2, double Patm,
                                            Modelo m = Modelo::Arvent);
ARVENT_API ResultadoProcesso UmidificacaoT(double TBS1, double UR1, double TBS2, double Patm,
                                           Modelo m = Modelo::Arvent);
ARVENT_API ResultadoProcesso Mistura(double TBS1, double UR1, double vazao1, double TBS2, double UR2,
                                     double vazao2, double Patm, Modelo m = Modelo::Arvent);

// ---- hygroscopic equilibrium ---------------------------------------------------

// Equations are texts as the program stores them, "URE = 1-exp(-0,000086541*
// (T+49,81)*(100*U)^1,8634)": T the temperature in °C, U the moisture content
// as a decimal fraction on dry basis, "," the decimal mark, the functions exp,
// log10, Ln and Raiz; the value is the equilibrium relative humidity as a
// fraction.

// An equation form with parameters C1, C2, … ("URE = C1-exp(-C2*(T+C3)*
// (C4*U)^C5)") and their values: the equation text a product stores, each
// Ck replaced by its value written as the program writes numbers.
ARVENT_API std::string EquacaoComCoeficientes(std::string_view forma, const std::vector<double>& coeficientes);

// Equilibrium relative humidity (fraction) of a product whose equation is
// `equacao` at T (°C) and moisture content U (decimal, dry basis). Throws
// ErroEquacao (EquacaoInvalida), ErroCalculo.
ARVENT_API double URE(std::string_view equacao, double T, double U);

// The moisture content (decimal, dry basis) the air at T (°C) and relative
// humidity UR (%) brings the product to: the U at which URE(equacao, T, U)
// equals UR/100, searched between 0,0001 and 10 (1 % to 1000 % d.b.).
// Throws ErroEntrada (URForaDaFaixa: UR not strictly within 0…100 %),
// ErroEquacao (EquacaoInvalida; SemTeorEquilibrio when URE does not cross
// UR there), ErroCalculo.
ARVENT_API double TeorEquilibrio(std::string_view equacao, double T, double UR);

// Moisture content conversions: % wet basis to decimal dry basis, and back.
// Throws ErroEntrada for 100 % (wet basis) or a negative dry basis.
ARVENT_API double TeorBaseSeca(double ui);
ARVENT_API double TeorBaseUmida(double U);

// Arrays of URE and TeorEquilibrio over one equation.
ARVENT_API std::size_t CalculaURE(std::string_view equacao, std::size_t n, Coluna T, Coluna U, double* URE,
                                  Situacao* situacao) noexcept;
ARVENT_API std::size_t CalculaTeorEquilibrio(std::string_view equacao, std::size_t n, Coluna T, Coluna UR,
                                             double* U, Situacao* situacao) noexcept;

}  // namespace arvent::api
