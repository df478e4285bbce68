/*
 * Turns the integer settings into the doubles the chart geometry works with, adding
 * vapour-pressure limits from the chosen air model. Nothing is checked during the conversion;
 * EscalaValida is a separate test on the result.
 */
#include "chart/geometria/escala.h"

#include "psychro/psicrometria.h"

namespace arvent {

EscalaGrafico CalculaEscala(const ConfigEscala& c, double Patm, ModeloAr modelo) {
    const FuncoesAr& f = FuncoesDe(modelo);
    EscalaGrafico e;
    e.modelo = modelo;
    e.Tmin = c.auxtempmin;
    e.Tmax = c.auxtempmax;
    e.sizet = c.auxtempint;
    e.sizep = c.auxpvaporint;
    e.Wmin = c.auxrazaomin;
    e.Wmax = c.auxrazaomax;
    // The ratios are kept in g/kg but the model takes kg/kg: 30 goes in as 0.03.
    e.ppmax = f.PressaoVapor(e.Wmax / 1000, Patm);
    e.ppmin = f.PressaoVapor(e.Wmin / 1000, Patm);
    e.sizew = c.auxrazaoint;
    e.sizeUR = c.auxurint;
    e.sizeh = c.auxentalpiaint;
    e.sizeV = c.auxvolespint;
    return e;
}

bool EscalaValida(const EscalaGrafico& e) {
    return e.Tmin < e.Tmax && e.sizet > 0 && e.sizep > 0 && e.Wmin < e.Wmax && e.sizew > 0 &&
           e.sizeUR > 0 && e.sizeh > 0 && e.sizeV > 0;
}

}  // namespace arvent
