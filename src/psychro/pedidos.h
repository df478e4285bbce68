// Requests: what a user asks of the model, read from the window's fields or
// the command line, and the one entry each that answers it. A request is
// either answered or refused for a reason (recusas.h); arithmetic faults are
// thrown as everywhere in the model.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "psychro/estado.h"
#include "psychro/grandezas.h"
#include "psychro/modelo.h"
#include "psychro/processos.h"
#include "psychro/recusas.h"

namespace arvent {

// ---- state points ----

// A state from its dry bulb and one second property.
struct PedidoEstado {
    SegundaPropriedade tipo = SegundaPropriedade::Nenhuma;
    double TBS = 0;    // °C
    double prop2 = 0;  // °C (wet bulb, dew point) or % (relative humidity)
    ModeloAr modelo = ModeloAr::Arvent;
    // The caller shows dry air, whose dew point does not exist (ArSeco):
    // then the ASHRAE model computes it. Otherwise 0 % fails, as air with no
    // dew point, before any state is made.
    bool aceitaArSeco = false;
};

struct CalculoEstado {
    std::optional<Recusado> recusa;  // set: nothing was computed
    Estado estado;
};

// The range rule of the request (RegraPontoEstado), or nothing.
std::optional<Recusado> ConfereEstado(const PedidoEstado& p);
// Dry air (a relative humidity of 0 %) under the program's own model, whose
// dew point takes the logarithm of the vapour pressure: ArSecoNoModeloProprio,
// or nothing. Apart from ConfereEstado, so that a caller with its own word
// for it keeps it.
std::optional<Recusado> ConfereArSeco(const PedidoEstado& p);
// The state at `Patm` (kPa) under the request's model, or the refusal. Nenhuma asks for nothing and
// gets an empty state.
CalculoEstado CalculaEstado(const PedidoEstado& p, double Patm);

// ---- processes ----

// A treatment and its values, under the names the windows read them into
// (the mixing: p13, p23 air flows in m³/h).
struct PedidoProcesso {
    Processo processo = Processo::AquecimentoResfriamento;
    double TBS = 0;  // dry bulb of point 1, °C
    double p12 = 0;  // point 1: relative humidity, % (mixing ratio, g/kg, to a mixing ratio)
    double p21 = 0;  // point 2: dry bulb °C, relative humidity % or mixing ratio g/kg
    double p13 = 0, p22 = 0, p23 = 0;  // the mixing: flow 1, relative humidity 2, flow 2
    // The coil: point 2 from the apparatus dew point (°C) and bypass factor,
    // or from p21 (dry bulb) and p22 (relative humidity, %).
    double tadp = 0, fatorDesvio = 0;
    // Steam humidification: p21 the target mixing ratio (g/kg) or p22 the
    // target relative humidity (%), the steam at tvapor (°C).
    double tvapor = 100;
    double efetividade = 0;  // the evaporative cooler, 0 < ε ≤ 1
    // Which of the treatment's two sets of fields was given
    // (CampoProcesso::alternativa); unused by a treatment without sets.
    int alternativa = 1;
    ModeloAr modelo = ModeloAr::Arvent;
    // Air flow of point 1, m³/h (not the mixing's, whose flows are its own):
    // when given, the answer carries the treatment's loads.
    std::optional<double> vazao;
    // As PedidoEstado::aceitaArSeco, for a point of 0 %.
    bool aceitaArSeco = false;
};

// The points of an answered treatment.
struct CalculoProcesso {
    std::optional<Recusado> recusa;  // set: nothing was computed
    std::vector<Estado> pontos;      // point 1, point 2 and, for the mixing, the mixture
    bool condensa = false;           // heating/cooling reached the dew point
    bool neblina = false;            // the mixture was moved onto the saturation curve
    double fluxo1 = 0, fluxo2 = 0;   // the mixing: dry-air mass flows, kg/h
    std::optional<double> vazao;     // the mixing: volumetric flow of the mixture, m³/h
    std::optional<Cargas> cargas;    // with PedidoProcesso::vazao: the loads
    // The coil: its apparatus dew point and bypass factor (none: the line
    // through its points does not reach saturation) and, with a flow, the
    // water it condenses, kg/h.
    std::optional<Estado> aparelho;
    std::optional<double> fatorDesvio;
    std::optional<double> condensado;
};

// One value a treatment takes: where it goes in the request, and its name,
// the command line's option, which also names it to the windows. `meta` and
// `descricao` document the option ("T", "dry bulb of point 1, °C").
struct CampoProcesso {
    double PedidoProcesso::*valor;
    std::string_view opcao;
    std::string_view meta;
    std::string_view descricao;
    Dimensao dimensao;  // what it measures: its unit follows the user's units
    // 0: always asked. 1 or 2: one of the treatment's two sets of fields, of
    // which a request gives one whole (PedidoProcesso::alternativa says which).
    int alternativa = 0;
    // Left out, the value is this one (SI); nothing: it must be given.
    std::optional<double> padrao = std::nullopt;
};

// One item of the process list, in the list's order.
struct DefinicaoProcesso {
    Processo processo;
    std::string_view nome;               // the command line's kind
    std::vector<CampoProcesso> campos;   // the fields it opens, in the order it is asked for
    CalculoProcesso (*rotina)(const PedidoProcesso&, double Patm);  // answers an accepted request
    std::uint32_t cor;                   // its path on the chart, 0xRRGGBB
    bool razaoMistura;                   // point 1 given by its mixing ratio, not its humidity
    // Its description in the command line's help: a one-line title, an
    // optional note (whole lines) and an example.
    std::string_view titulo;
    std::string_view nota;
    std::string_view exemplo;
    bool mistura = false;   // two streams in and their mixture out: a third point, the air flows
    bool neblina = false;   // its outlet may be moved onto the saturation curve: the fog note
    std::string_view tag = {};          // its name's tag in the language files
    std::string_view secaoManual = {};  // the user manual's section on it
    bool naJanela = true;   // the main window offers it (its fields, results and chart)
};

// The treatments, in the order of Processo: the five of the list, then the
// coil, the steam humidification and the evaporative cooler.
const std::vector<DefinicaoProcesso>& TabelaProcessos();
const DefinicaoProcesso& DefinicaoDe(Processo processo);

// The range rules of the request (RegraProcesso; VazaoNegativa for a
// negative flow of point 1; the coil's FatorDesvioForaDaFaixa and
// URForaDaFaixa of its outlet; the steam's URForaDaFaixa of its target; the
// evaporative cooler's EfetividadeForaDaFaixa), or nothing: what can be said before the
// pressure is known.
std::optional<Recusado> ConfereProcesso(const PedidoProcesso& p);
// A treatment with a point of 0 % relative humidity (point 1, the mixing's
// stream 2, the humidification's target) under the program's own model:
// ArSecoNoModeloProprio, or nothing; as ConfereArSeco above.
std::optional<Recusado> ConfereArSeco(const PedidoProcesso& p);
// The treatment at `Patm` (kPa), or the refusal: the range rules, then what
// depends on the pressure (the lowest target of the humidification to a
// temperature, the saturation limits of the humidification to a mixing ratio).
CalculoProcesso CalculaProcesso(const PedidoProcesso& p, double Patm);
// The humidification to a temperature's own limit at `Patm`: TBS2AbaixoDaTBU
// when the target p21 is below the wet bulb of point 1, or nothing.
std::optional<Recusado> LimiteUmidificaT(const PedidoProcesso& p, double Patm);

}  // namespace arvent
