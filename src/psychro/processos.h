// Air treatments: heating or cooling, the three adiabatic humidifications and
// the mixing of two streams. Each returns its points; the window shows them.
// Each runs under the model given (the program's own by default). Heating and
// cooling take the same steps under both; the humidifications and the mixing
// of the ASHRAE model follow the Handbook instead (the adiabatic-saturation
// line, the conserved enthalpy and water), each point solved to its own state.
// Dry air (0 %) is a state only under the ASHRAE model.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "psychro/estado.h"
#include "psychro/modelo.h"
#include "psychro/recusas.h"

namespace arvent {

struct ResultadoProcesso {
    Estado p1;             // point 1 as entered
    Estado p2;             // point 2 after the treatment
    bool condensa = false; // cooling reached the dew point (heating/cooling only)
};

// Refusal of the humidification to a mixing ratio: RazaoNaoPositiva,
// Ponto1AlemSaturacao or Ponto2AlemSaturacao.
class RecusaUmidificaRM : public std::runtime_error {
public:
    explicit RecusaUmidificaRM(Recusa motivo);
    Recusa motivo() const { return motivo_; }
private:
    Recusa motivo_;
};

// Heating or cooling at constant mixing ratio; at or below the dew point the
// air condenses and point 2 is saturated at TBS2.
ResultadoProcesso AqueceResfria(double TBS, double UR1pct, double TBS2, double Patm,
                                ModeloAr modelo = ModeloAr::Arvent);

// Adiabatic humidification (or drying) to a relative humidity. The program's
// own model searches in 0.0001 kg/kg steps along the constant-enthalpy line,
// point 2 carrying the target relative humidity and the wet bulb of point 1;
// a step that would pass saturation is shortened so that the point lands on
// the target, and then shows its own humidity and wet bulb. The ASHRAE model
// solves the point of its wet-bulb line at the target.
ResultadoProcesso UmidificaUR(double TBS, double UR1pct, double UR2pct, double Patm,
                              ModeloAr modelo = ModeloAr::Arvent);

// Adiabatic humidification (or drying) to a mixing ratio (both in g/kg),
// along the constant-enthalpy line (the program's own model) or the wet-bulb
// line (ASHRAE). Throws RecusaUmidificaRM for non-positive ratios or a point
// beyond saturation.
ResultadoProcesso UmidificaRM(double TBS, double RM1gkg, double RM2gkg, double Patm,
                              ModeloAr modelo = ModeloAr::Arvent);

// Adiabatic humidification (or drying) to a dry-bulb temperature, searched in
// 0.0001 kg/kg steps (the program's own model; ASHRAE: the wet-bulb line's
// mixing ratio there, eq. 33 or 35). Point 2 carries the target temperature.
ResultadoProcesso UmidificaT(double TBS, double UR1pct, double TBS2, double Patm,
                             ModeloAr modelo = ModeloAr::Arvent);

// Lowest target temperature of UmidificaT: the wet bulb of point 1.
double MinimoTBSUmidificaT(double TBS, double UR1pct, double Patm,
                           ModeloAr modelo = ModeloAr::Arvent);

// Path of condensing air along the saturation curve, from TBS2 up to the dew
// point of point 1 in 0.1 °C steps: (°C, g/kg) pairs.
struct PontoGrafico { double x; double y; };
std::vector<PontoGrafico> CaminhoCondensacao(double TBS2, double TPO1, double Patm,
                                             ModeloAr modelo = ModeloAr::Arvent);

struct ResultadoMistura {
    Estado p1, p2;        // the two streams
    Estado p3;            // the mixture
    double fluxo1 = 0;    // mass flow of dry air of stream 1, kg/h
    double fluxo2 = 0;    // kg/h
    double vazao = 0;     // volumetric flow of the mixture, m³/h
    bool neblina = false; // supersaturated mixture moved onto the saturation curve
};

// Adiabatic mixing of two streams given by dry bulb, relative humidity (%)
// and volumetric flow (m³/h): under the program's own model the weighted
// means of temperature, mixing ratio and enthalpy, fog found in 0,01 °C
// steps; under ASHRAE the mixture's W and h, its dry bulb from them, fog the
// saturated point of that enthalpy.
ResultadoMistura MisturaFluxos(double TBS, double UR1pct, double vazao1,
                               double TBS2, double UR2pct, double vazao2, double Patm,
                               ModeloAr modelo = ModeloAr::Arvent);

// What a treatment asks of its equipment for a flow of its inlet air:
// ṁ = Q / v1 of dry air, total = ṁ·(h2 - h1), water = ṁ·(W2 - W1),
// latent = water·kCalorLatenteCarga, sensible = total - latent.
inline constexpr double kCalorLatenteCarga = 2501.0;  // kJ/kg, water vapour at 0 °C
struct Cargas {
    double arSeco = 0;    // dry-air mass flow, kg/h
    double sensivel = 0;  // kW
    double latente = 0;   // kW
    double total = 0;     // kW (negative: heat removed)
    double agua = 0;      // kg/h (negative: condensate removed)
    std::optional<double> fcs;  // sensible heat ratio; none when the total is 0
};
Cargas CargasDoFluxo(const Estado& p1, const Estado& p2, double vazao /* m³/h of point 1's air */);

// ---- equipment: the coil, the steam humidifier, the evaporative cooler ----
// New treatments beside the five above, the same steps under both models,
// each through the model's own functions.

// A refusal that needs the pressure to be known (the dew point of point 1,
// its humidity): the reason and the number its text names.
class RecusaEquipamento : public std::runtime_error {
public:
    explicit RecusaEquipamento(Recusado recusa);
    const Recusado& recusa() const { return recusa_; }
private:
    Recusado recusa_;
};

struct ResultadoEquipamento {
    Estado p1, p2;
    // The coil's apparatus dew point (saturated) and bypass factor; none
    // when the line through its inlet and outlet does not reach saturation.
    std::optional<Estado> aparelho;
    std::optional<double> fatorDesvio;
    // Point 2 would lie beyond saturation: it is the saturated air of its
    // enthalpy, the water beyond it carried as fog.
    bool neblina = false;
};

// Cooling and dehumidifying coil from its apparatus dew point TADP (°C) and
// bypass factor BF (0 ≤ BF < 1): W2 = Wadp + BF·(W1 - Wadp), h2 = hadp +
// BF·(h1 - hadp), the apparatus point saturated at TADP. Throws
// RecusaEquipamento (TADPAcimaDoTPO) for an apparatus dew point not below
// point 1's.
ResultadoEquipamento SerpentinaADP(double TBS, double UR1pct, double TADP, double BF, double Patm,
                                   ModeloAr modelo = ModeloAr::Arvent);
// The same coil from its outlet (TBS2, UR2pct): the apparatus point is where
// the straight line through inlet and outlet in the h–W plane, extended past
// the outlet, meets saturation; BF = (s - 1)/s for the point at s of the line
// (inlet 0, outlet 1). Throws RecusaEquipamento (SaidaMaisUmida) for an
// outlet holding more water than the inlet.
ResultadoEquipamento SerpentinaSaida(double TBS, double UR1pct, double TBS2, double UR2pct, double Patm,
                                     ModeloAr modelo = ModeloAr::Arvent);

// Enthalpy (kJ/kg) of water vapour at T (°C) under a model: what its
// enthalpy formula gives each kilogram of vapour.
double EntalpiaVapor(const FuncoesAr& f, double T);

// Steam humidification with steam at TVapor (°C): h2 = h1 + (W2 - W1)·h_g,
// to a mixing ratio (g/kg; beyond saturation: fog) or to a relative humidity
// (%, landing on it). Throws RecusaEquipamento (AlvoAbaixoDoPonto1) for a
// target below point 1: steam only adds water.
ResultadoEquipamento UmidificaVaporRM(double TBS, double UR1pct, double RM2gkg, double TVapor,
                                      double Patm, ModeloAr modelo = ModeloAr::Arvent);
ResultadoEquipamento UmidificaVaporUR(double TBS, double UR1pct, double UR2pct, double TVapor,
                                      double Patm, ModeloAr modelo = ModeloAr::Arvent);

// Evaporative cooler of saturation effectiveness ε (0 < ε ≤ 1): point 2 on
// the model's adiabatic humidification (UmidificaT) at
// t2 = t1 - ε·(t1 - t_wb1).
ResultadoProcesso ResfriaEvaporativo(double TBS, double UR1pct, double efetividade, double Patm,
                                     ModeloAr modelo = ModeloAr::Arvent);

// Bounds that end a runaway search with ErroAritmetico instead of freezing.
inline constexpr long kMaxPassosUmidifica = 2'000'000;  // 200 kg/kg of change
inline constexpr long kMaxPassosNeblina = 200'000;      // 2000 °C of search

}  // namespace arvent
