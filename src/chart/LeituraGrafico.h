// The ten value cells of a chart's property panel, filled with the state
// under the mouse. The main chart and the equilibrium chart share it.
#pragma once

#include <array>

#include "psychro/grandezas.h"
#include "psychro/modelo.h"

class QLabel;
class QMouseEvent;

namespace arvent {

class GraficoPsicrometrico;
struct EscalaGrafico;

struct CelulasLeitura {
    QLabel *sttbsg, *sttbmg, *sttpog, *sturg, *strmg, *stpatmg, *stpvsg, *stppvg, *steg, *stveg;
    // The cells in the order of Grandezas().
    std::array<QLabel*, kNumPropriedades> EmOrdem() const {
        return {sttbsg, sttbmg, sttpog, sturg, strmg, stpatmg, stpvsg, stppvg, steg, stveg};
    }
};

// The state at (T °C, W g/kg) into the cells, in `unidades`; above
// saturation, or on any fault, the cells keep what they show: the read-out
// never interrupts.
void CalculaGraf(const CelulasLeitura& c, double T, double W, double Patm,
                 ModeloAr modelo = ModeloAr::Arvent, SistemaUnidades unidades = SistemaUnidades::SI);

// A mouse move over `g`: inside the scale the cells show the state under the
// pointer, outside they are emptied.
void LeituraSobOMouse(const CelulasLeitura& c, const GraficoPsicrometrico& g,
                      const EscalaGrafico& e, const QMouseEvent& evento, double Patm,
                      ModeloAr modelo = ModeloAr::Arvent, SistemaUnidades unidades = SistemaUnidades::SI);

}  // namespace arvent
