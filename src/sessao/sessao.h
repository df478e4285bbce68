// What a user's session is, apart from any window: the pressure and chart
// scale of the last calculation, the settings, the point numbering and the
// chain of treatments, what the chart holds and the equilibrium legend. It is
// owned beside the windows and handed to them; they read and write it here
// and nowhere else.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "chart/geometria/escala.h"
#include "psychro/estado.h"
#include "psychro/modelo.h"

namespace arvent {

struct Sessao {
    // ---- the last calculation ----
    double Patm = 0;       // kPa; 0 before any calculation
    // The altitude (m) Patm came from; nothing when the pressure was typed.
    std::optional<double> altitude;
    EscalaGrafico escala;  // the scale it was drawn with: Tmin, Tmax, …

    // ---- the settings (arvent.ini, escala.ini) ----
    ConfigEscala config;     // auxtempmin, … and exibirtracospontoestado
    int flagidioma = 0;      // 0 Portuguese, 1 English, 2 Spanish
    ModeloAr modelo = ModeloAr::Arvent;  // arvent.ini [Modelo] Modelo: 0 or 1
    // With the ASHRAE model, the altitude field holds the atmospheric
    // pressure (kPa) instead ([Modelo] EntradaPressao=1).
    bool entradaPressao = false;
    std::string flagversao;  // the version arvent.ini records

    // ---- point numbering and the chain of treatments ----
    int pto = 0;              // number of the last point shown
    bool incrementa = false;  // the next treatment starts a new point 1
    // Point 2 of the last treatment (°C, %, g/kg), -1000 when none: the next
    // treatment starts from it.
    double TBSant = -1000, URant = -1000, RMant = -1000;
    int iant = 0;  // 3 after the mixing was chosen, else 0

    // ---- the chart ----
    bool BGraf = false;          // some calculation passed its checks
    bool basedesenhada = false;  // the grid is drawn
    bool cliquegrafico = false;  // a point was picked on the chart
    bool seca = false;           // the equilibrium analysis was opened

    // ---- the equilibrium legend ----
    int pto2 = 0;  // number of the last curve (1 to 25)
    int tp = 0;    // offset of the next legend entry, pixels
    std::array<std::string, 101> lab;  // legend text of curve i in lab[i]

    // The pressure (kPa) of the site field's number under the model: the
    // altitude rule of the model, or the pressure itself when it is typed;
    // nothing when the program does not compute at it.
    std::optional<double> PressaoDoCampo(double valor) const;

    void IncrementaPonto();
    // The number of a treatment's point 1: 1 for the first, the next one when
    // the chain starts anew, the same while it goes on.
    void NumeraTratamento();
    // Point 2 of a treatment becomes where the next starts.
    void Encadeia(const Estado& ponto2);
    // No numbered point, no chain, no equilibrium curve.
    void RecomecaCadeia();
};

}  // namespace arvent
