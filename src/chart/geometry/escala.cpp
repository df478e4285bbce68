/*
 * Turns the integer settings into the values the geometry draws with, and tests either form
 * against one rule. Both FalhasDaEscala overloads flatten their values into one array for Falhas.
 * CalculaEscala does not run that test itself, so a broken scale passes through it unreported.
 */
#include "chart/geometry/escala.h"

#include <array>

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
    // The settings are in g/kg and PressaoVapor takes kg/kg. Both limits hold only for this Patm
    // and model, so a change of either needs a new scale.
    e.ppmax = f.PressaoVapor(e.Wmax / 1000, Patm);
    e.ppmin = f.PressaoVapor(e.Wmin / 1000, Patm);
    e.sizew = c.auxrazaoint;
    e.sizeUR = c.auxurint;
    e.sizeh = c.auxentalpiaint;
    e.sizeV = c.auxvolespint;
    return e;
}

namespace {

// The rule, over the ten values in the settings' order.
std::vector<FalhaEscala> Falhas(const std::array<double, 10>& v) {
    using A = AjusteEscala;
    static const FalhaEscala regras[] = {
        {A::TempMin, A::TempMax}, {A::TempInt, {}},  {A::RazaoMin, A::RazaoMax},
        {A::RazaoInt, {}},        {A::PVaporInt, {}}, {A::URInt, {}},
        {A::EntalpiaInt, {}},     {A::VolEspInt, {}},
    };
    // The enum's value is the index, so AjusteEscala and both callers' arrays must keep the same
    // order.
    const auto valor = [&](A a) { return v[static_cast<size_t>(a)]; };
    std::vector<FalhaEscala> r;
    for (const FalhaEscala& f : regras) {
        // Written as what must hold: a NaN breaks it too.
        const bool vale = f.maior ? valor(f.ajuste) < valor(*f.maior) : valor(f.ajuste) > 0;
        // Equal ends fail too: limits of 20 and 20 report the TempMin and TempMax pair.
        if (!vale) r.push_back(f);
    }
    return r;
}

}  // namespace

std::vector<FalhaEscala> FalhasDaEscala(const ConfigEscala& c) {
    return Falhas({double(c.auxtempmin), double(c.auxtempmax), double(c.auxtempint),
                   double(c.auxrazaomin), double(c.auxrazaomax), double(c.auxrazaoint),
                   double(c.auxpvaporint), double(c.auxurint), double(c.auxentalpiaint),
                   double(c.auxvolespint)});
}

std::vector<FalhaEscala> FalhasDaEscala(const EscalaGrafico& e) {
    // Here sizew goes before sizep, as in the enum, though the struct declares them the other way
    // round.
    return Falhas({e.Tmin, e.Tmax, e.sizet, e.Wmin, e.Wmax, e.sizew, e.sizep, e.sizeUR, e.sizeh, e.sizeV});
}

bool EscalaValida(const EscalaGrafico& e) { return FalhasDaEscala(e).empty(); }

}  // namespace arvent
