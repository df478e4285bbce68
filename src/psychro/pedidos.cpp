/*
 * Answers state and process requests by checking them, calling the model and packing its results
 * into one answer type for each kind. Both entries keep the same order: range rules, then the
 * dry-air check, then the calculation; a refusal ends the run and leaves the rest of the answer at
 * its defaults. Processes are dispatched through a constant table whose rows hold the fields to
 * ask for and the routine to run. Small adapters turn the model's result types into
 * CalculoProcesso and its thrown refusals into returned ones, while an ErroAritmetico passes
 * through to the caller.
 */
#include "psychro/pedidos.h"

#include "base/erros.h"

namespace arvent {

namespace {

// Dry air for a caller that cannot show it: the fault the dew point of no
// vapour raises.
[[noreturn]] void SemPontoOrvalho() {
    throw ErroAritmetico("No dew point for a vapour pressure of zero or below",
                         FalhaAritmetica::Logaritmo);
}

}  // namespace

std::optional<Recusado> ConfereEstado(const PedidoEstado& p) {
    if (const auto r = RegraPontoEstado(p.tipo, p.TBS, p.prop2)) return Recusado{*r};
    return std::nullopt;
}

std::optional<Recusado> ConfereArSeco(const PedidoEstado& p) {
    // The type is tested along with the value because prop2 = 0 is dry air only as a relative
    // humidity; as a wet bulb or dew point it is an ordinary 0 °C. The comparison is exact, so
    // 0.01 % is not refused here.
    if (p.modelo == ModeloAr::Arvent && p.tipo == SegundaPropriedade::UR && p.prop2 == 0)
        return Recusado{Recusa::ArSecoNoModeloProprio};
    return std::nullopt;
}

// ConfereArSeco is not called here, so a caller that sets aceitaArSeco under the own model must
// ask it first if it wants that refusal.
CalculoEstado CalculaEstado(const PedidoEstado& p, double Patm) {
    CalculoEstado c;
    c.recusa = ConfereEstado(p);
    if (c.recusa) return c;
    // Raised under either model, and before any model function runs, so a caller without
    // aceitaArSeco gets the same fault whichever model it chose.
    if (!p.aceitaArSeco && p.tipo == SegundaPropriedade::UR && p.prop2 == 0) SemPontoOrvalho();
    const FuncoesAr& f = FuncoesDe(p.modelo);
    switch (p.tipo) {
    case SegundaPropriedade::TBU: c.estado = f.TBSTBU(p.TBS, p.prop2, Patm); break;
    case SegundaPropriedade::TPO: c.estado = f.TBSTPO(p.TBS, p.prop2, Patm); break;
    case SegundaPropriedade::UR: c.estado = f.TBSUR(p.TBS, p.prop2, Patm); break;
    // Neither a refusal nor a fault: the answer goes back with recusa unset and a default Estado,
    // so an unset recusa alone does not prove that a state was computed.
    case SegundaPropriedade::Nenhuma: break;
    }
    return c;
}

namespace {

// A relative humidity of 0 % among the treatment's points: dry air.
bool ArSecoNoProcesso(const PedidoProcesso& p) {
    // The same field means different things from one process to another, so each case tests only
    // those that hold a relative humidity. For heating, p21 = 0 is a target of 0 °C and must not
    // count as dry air; for UmidificacaoUR it is a target of 0 %.
    switch (p.processo) {
    case Processo::AquecimentoResfriamento:
    case Processo::UmidificacaoT: return p.p12 == 0;
    case Processo::UmidificacaoUR: return p.p12 == 0 || p.p21 == 0;
    case Processo::Mistura: return p.p12 == 0 || p.p22 == 0;
    // Here p12 and p21 are mixing ratios in g/kg, not humidities; UmidificaRM itself refuses a
    // zero with RazaoNaoPositiva.
    case Processo::UmidificacaoRM: return false;
    case Processo::Evaporativo: return p.p12 == 0;
    case Processo::Serpentina:
    // p22 counts only when the second set was given. Its default is 0, so without the test on
    // alternativa a request by the first set would be taken for dry air.
    case Processo::Vapor: return p.p12 == 0 || (p.alternativa == 2 && p.p22 == 0);
    }
    return false;
}

// Shared by the treatments that return a ResultadoProcesso; point 1 goes first, an order
// CalculaProcesso relies on when it takes the loads from pontos[0] to pontos[1].
CalculoProcesso Dois(const ResultadoProcesso& r) {
    CalculoProcesso c;
    c.pontos = {r.p1, r.p2};
    c.condensa = r.condensa;
    return c;
}

CalculoProcesso Aquece(const PedidoProcesso& p, double Patm) {
    return Dois(AqueceResfria(p.TBS, p.p12, p.p21, Patm, p.modelo));
}

CalculoProcesso ParaUR(const PedidoProcesso& p, double Patm) {
    return Dois(UmidificaUR(p.TBS, p.p12, p.p21, Patm, p.modelo));
}

CalculoProcesso ParaRM(const PedidoProcesso& p, double Patm) {
    // UmidificaRM finds that a point lies beyond saturation only once the pressure is known, and
    // reports it by throwing. The answer is built afresh in the handler, so it carries no points.
    try {
        return Dois(UmidificaRM(p.TBS, p.p12, p.p21, Patm, p.modelo));
    } catch (const RecusaUmidificaRM& e) {
        CalculoProcesso c;
        c.recusa = Recusado{e.motivo()};
        return c;
    }
}

CalculoProcesso ParaT(const PedidoProcesso& p, double Patm) {
    // Must come before UmidificaT, whose stepping search under the own model has no saturation
    // test: with a target below the wet bulb it would walk past saturation and return a relative
    // humidity above 1.
    if (auto r = LimiteUmidificaT(p, Patm)) {
        CalculoProcesso c;
        c.recusa = r;
        return c;
    }
    return Dois(UmidificaT(p.TBS, p.p12, p.p21, Patm, p.modelo));
}

CalculoProcesso Mistura(const PedidoProcesso& p, double Patm) {
    const ResultadoMistura m = MisturaFluxos(p.TBS, p.p12, p.p13, p.p21, p.p22, p.p23, Patm, p.modelo);
    CalculoProcesso c;
    // The two streams come first and the mixture last, so here pontos[1] is a second inlet and not
    // an outlet.
    c.pontos = {m.p1, m.p2, m.p3};
    c.neblina = m.neblina;
    c.fluxo1 = m.fluxo1;
    c.fluxo2 = m.fluxo2;
    c.vazao = m.vazao;
    return c;
}

// Serves both the coil and the steam humidification. The steam routines set no aparelho or
// fatorDesvio, so these stay empty in their answers; the coil leaves them empty too when its line
// does not reach saturation.
CalculoProcesso DoEquipamento(const ResultadoEquipamento& r) {
    CalculoProcesso c;
    c.pontos = {r.p1, r.p2};
    c.neblina = r.neblina;
    c.aparelho = r.aparelho;
    c.fatorDesvio = r.fatorDesvio;
    return c;
}

// Keeps the whole Recusado and not just its reason, because some refusals carry a value:
// TADPAcimaDoTPO brings the dew point of point 1, the limit that was exceeded.
CalculoProcesso Recusada(const RecusaEquipamento& e) {
    CalculoProcesso c;
    c.recusa = e.recusa();
    return c;
}

CalculoProcesso Serpentina(const PedidoProcesso& p, double Patm) {
    try {
        // Any alternativa other than 2 is read as the first set, here and in the checks of
        // ConfereProcesso, so the two always agree on which fields are in use.
        return DoEquipamento(p.alternativa == 2
                                 ? SerpentinaSaida(p.TBS, p.p12, p.p21, p.p22, Patm, p.modelo)
                                 : SerpentinaADP(p.TBS, p.p12, p.tadp, p.fatorDesvio, Patm, p.modelo));
    } catch (const RecusaEquipamento& e) {
        return Recusada(e);
    }
}

CalculoProcesso Vapor(const PedidoProcesso& p, double Patm) {
    try {
        return DoEquipamento(p.alternativa == 2
                                 ? UmidificaVaporUR(p.TBS, p.p12, p.p22, p.tvapor, Patm, p.modelo)
                                 : UmidificaVaporRM(p.TBS, p.p12, p.p21, p.tvapor, Patm, p.modelo));
    } catch (const RecusaEquipamento& e) {
        return Recusada(e);
    }
}

// The effectiveness sets how far the dry bulb falls towards the wet bulb: from 35 °C with a wet
// bulb of 18 °C, 0.85 gives 35 - 0.85·17 = 20.55 °C.
CalculoProcesso Evaporativo(const PedidoProcesso& p, double Patm) {
    return Dois(ResfriaEvaporativo(p.TBS, p.p12, p.efetividade, Patm, p.modelo));
}

using P = PedidoProcesso;
using D = Dimensao;

}  // namespace

const std::vector<DefinicaoProcesso>& TabelaProcessos() {
    // Built on the first call and kept for the program's life, so references to its rows stay
    // valid. Rows are filled by position: in a field, the numbers after the dimension are
    // alternativa and padrao, so "0, 100.0" on tvapor means always asked, 100 °C if left out. The
    // two flags after the example are mistura and neblina.
    static const std::vector<DefinicaoProcesso> tabela = {
        {Processo::AquecimentoResfriamento, "aquecimento",
         {{&P::TBS, "tbs", "T", "dry bulb of point 1, °C", D::Temperatura},
          {&P::p12, "ur", "RH", "relative humidity of point 1, % (0 to 100)", D::UmidadeRelativa},
          {&P::p21, "tbs2", "T", "dry bulb of point 2, °C", D::Temperatura}},
         Aquece, 0xFF0000, false,
         "heating or cooling at constant mixing ratio",
         "Cooling to or below the dew point condenses: point 2 is then saturated.\n",
         "arvent-cli processo aquecimento --tbs 25 --ur 50 --tbs2 35",
         false, false, "auxaqueceresfria", "proc-aquec"},
        {Processo::UmidificacaoUR, "umidificacao-ur",
         {{&P::TBS, "tbs", "T", "dry bulb of point 1, °C", D::Temperatura},
          {&P::p12, "ur", "RH", "relative humidity of point 1, % (0 to 100)", D::UmidadeRelativa},
          {&P::p21, "ur2", "RH", "relative humidity of point 2, % (0 to 100)", D::UmidadeRelativa}},
         ParaUR, 0x800080, false,
         "adiabatic humidification/drying to a relative humidity",
         "", "arvent-cli processo umidificacao-ur --tbs 30 --ur 30 --ur2 80",
         false, false, "auxumidadiabur", "proc-ur"},
        {Processo::UmidificacaoRM, "umidificacao-rm",
         {{&P::TBS, "tbs", "T", "dry bulb of point 1, °C", D::Temperatura},
          {&P::p12, "rm", "W", "mixing ratio of point 1, g/kg (above 0)", D::RazaoMistura},
          {&P::p21, "rm2", "W", "mixing ratio of point 2, g/kg (above 0)", D::RazaoMistura}},
         ParaRM, 0x008000, true,
         "adiabatic humidification/drying to a mixing ratio",
         "", "arvent-cli processo umidificacao-rm --tbs 30 --rm 8 --rm2 12",
         false, false, "auxumidadiabrm", "proc-rm"},
        {Processo::UmidificacaoT, "umidificacao-t",
         {{&P::TBS, "tbs", "T", "dry bulb of point 1, °C", D::Temperatura},
          {&P::p12, "ur", "RH", "relative humidity of point 1, %", D::UmidadeRelativa},
          {&P::p21, "tbs2", "T", "dry bulb of point 2, °C (not below the wet bulb of point 1)", D::Temperatura}},
         ParaT, 0x0000FF, false,
         "adiabatic humidification/drying to a dry-bulb temperature",
         "", "arvent-cli processo umidificacao-t --tbs 30 --ur 30 --tbs2 22",
         false, false, "auxmist2fluxostemp", "proc-t"},
        {Processo::Mistura, "mistura",
         {{&P::TBS, "tbs", "T", "dry bulb of stream 1, °C", D::Temperatura},
          {&P::p12, "ur", "RH", "relative humidity of stream 1, %", D::UmidadeRelativa},
          {&P::p13, "vazao", "Q", "air flow of stream 1, m³/h", D::Vazao},
          {&P::p21, "tbs2", "T", "dry bulb of stream 2, °C", D::Temperatura},
          {&P::p22, "ur2", "RH", "relative humidity of stream 2, %", D::UmidadeRelativa},
          {&P::p23, "vazao2", "Q", "air flow of stream 2, m³/h", D::Vazao}},
         Mistura, 0x008080, false,
         "adiabatic mixing of two air streams",
         "Point 3 is the mixture. A supersaturated mixture forms fog and is moved onto\n"
         "the saturation curve at the same enthalpy.\n",
         "arvent-cli processo mistura --tbs 32 --ur 40 --vazao 1000 --tbs2 24 \\\n"
         "      --ur2 60 --vazao2 3000",
         true, true, "auxmist2fluxos", "proc-mistura"},
        {Processo::Serpentina, "serpentina",
         {{&P::TBS, "tbs", "T", "dry bulb of point 1, °C", D::Temperatura},
          {&P::p12, "ur", "RH", "relative humidity of point 1, % (0 to 100)", D::UmidadeRelativa},
          {&P::tadp, "tadp", "T", "apparatus dew point, °C (below the dew point of point 1)",
           D::Temperatura, 1},
          {&P::fatorDesvio, "fator-desvio", "BF", "bypass factor, 0 to below 1", D::Adimensional, 1},
          {&P::p21, "tbs2", "T", "dry bulb of point 2, the outlet, °C", D::Temperatura, 2},
          {&P::p22, "ur2", "RH", "relative humidity of point 2, % (0 to 100)", D::UmidadeRelativa, 2}},
         Serpentina, 0x4682B4, false,
         "cooling and dehumidifying coil",
         "Give the apparatus dew point and bypass factor, or the outlet: then the\n"
         "apparatus dew point is where the straight line through points 1 and 2 (in\n"
         "enthalpy and mixing ratio), extended past point 2, meets saturation, and the\n"
         "bypass factor follows; when that line never reaches saturation there is no\n"
         "apparatus point, and the output says so. With --vazao: the condensate, kg/h.\n",
         "arvent-cli processo serpentina --tbs 27 --ur 50 --tadp 10 --fator-desvio 0.15",
         false, true, "auxserpentina", "proc-serpentina"},
        {Processo::Vapor, "vapor",
         {{&P::TBS, "tbs", "T", "dry bulb of point 1, °C", D::Temperatura},
          {&P::p12, "ur", "RH", "relative humidity of point 1, % (0 to 100)", D::UmidadeRelativa},
          {&P::p21, "rm2", "W", "target mixing ratio of point 2, g/kg (not below point 1's)",
           D::RazaoMistura, 1},
          {&P::p22, "ur2", "RH", "target relative humidity of point 2, % (not below point 1's)",
           D::UmidadeRelativa, 2},
          {&P::tvapor, "tvapor", "T", "temperature of the steam, °C (default 100)", D::Temperatura, 0,
           100.0}},
         Vapor, 0xB22222, false,
         "steam humidification",
         "Give the target mixing ratio or the target relative humidity. Each kilogram of\n"
         "steam brings the vapour enthalpy of the model at the steam's temperature. A\n"
         "target mixing ratio beyond saturation forms fog: point 2 is then the saturated\n"
         "air of the same enthalpy.\n",
         "arvent-cli processo vapor --tbs 20 --ur 20 --ur2 50",
         false, true, "auxumidvapor", "proc-vapor"},
        {Processo::Evaporativo, "evaporativo",
         {{&P::TBS, "tbs", "T", "dry bulb of point 1, °C", D::Temperatura},
          {&P::p12, "ur", "RH", "relative humidity of point 1, % (0 to 100)", D::UmidadeRelativa},
          {&P::efetividade, "efetividade", "E", "saturation effectiveness, above 0 up to 1",
           D::Adimensional}},
         Evaporativo, 0xDAA520, false,
         "evaporative cooler",
         "Point 2 lies on the adiabatic humidification from point 1 at the dry bulb\n"
         "t2 = t1 - E·(t1 - wet bulb of point 1).\n",
         "arvent-cli processo evaporativo --tbs 35 --ur 20 --efetividade 0.85",
         false, false, "auxresfevaporativo", "proc-evaporativo"},
    };
    return tabela;
}

const DefinicaoProcesso& DefinicaoDe(Processo processo) {
    // The enumerator's value is the row's index, and the index is not checked. Adding or moving a
    // Processo means doing the same to the table, or a request would run another treatment's
    // routine.
    return TabelaProcessos()[static_cast<size_t>(processo)];
}

std::optional<Recusado> ConfereProcesso(const PedidoProcesso& p) {
    if (const auto r = RegraProcesso(p.processo, p.p12, p.p21, p.p13, p.p22, p.p23))
        return Recusado{*r};
    // A flow of zero is accepted and gives loads of zero, for which CargasDoFluxo leaves fcs
    // unset.
    if (p.vazao && *p.vazao < 0) return Recusado{Recusa::VazaoNegativa};
    const bool segunda = p.alternativa == 2;
    switch (p.processo) {
    case Processo::Serpentina:
        if (segunda && (p.p22 < 0 || p.p22 > 100)) return Recusado{Recusa::URForaDaFaixa};
        // Written as a negated range so that a NaN is refused as well. Zero is allowed and puts
        // point 2 on the apparatus dew point itself; 1 is not, since point 2 would then be point
        // 1.
        if (!segunda && !(p.fatorDesvio >= 0 && p.fatorDesvio < 1))
            return Recusado{Recusa::FatorDesvioForaDaFaixa};
        break;
    case Processo::Vapor:
        if (segunda && (p.p22 < 0 || p.p22 > 100)) return Recusado{Recusa::URForaDaFaixa};
        break;
    case Processo::Evaporativo:
        // Zero, also the field's default, is refused, so a request that never set the
        // effectiveness stops here. Exactly 1 is accepted and takes the air down to its wet bulb.
        if (!(p.efetividade > 0 && p.efetividade <= 1)) return Recusado{Recusa::EfetividadeForaDaFaixa};
        break;
    default: break;
    }
    return std::nullopt;
}

std::optional<Recusado> ConfereArSeco(const PedidoProcesso& p) {
    if (p.modelo == ModeloAr::Arvent && ArSecoNoProcesso(p))
        return Recusado{Recusa::ArSecoNoModeloProprio};
    return std::nullopt;
}

CalculoProcesso CalculaProcesso(const PedidoProcesso& p, double Patm) {
    if (auto r = ConfereProcesso(p)) {
        CalculoProcesso c;
        c.recusa = r;
        return c;
    }
    // Comes after the range rules, so an invalid request is refused before this fault can be
    // raised, and before the routine, so no point is computed for it.
    if (!p.aceitaArSeco && ArSecoNoProcesso(p)) SemPontoOrvalho();
    CalculoProcesso c = DefinicaoDe(p.processo).rotina(p, Patm);
    // A refused answer has no points to index, hence the first test. The mixing is left out
    // because its first two points are separate streams, with flows of their own.
    if (!c.recusa && p.vazao && p.processo != Processo::Mistura) {
        c.cargas = CargasDoFluxo(c.pontos[0], c.pontos[1], *p.vazao);
        // The loads count water gained by the air, which is negative in a drying coil, so the sign
        // is turned: 1000 kg/h of dry air going from 0.011 to 0.008 kg/kg has agua = -3 and
        // condensado = 3 kg/h.
        if (p.processo == Processo::Serpentina) c.condensado = -c.cargas->agua;
    }
    return c;
}

std::optional<Recusado> LimiteUmidificaT(const PedidoProcesso& p, double Patm) {
    const double minimo = MinimoTBSUmidificaT(p.TBS, p.p12, Patm, p.modelo);
    // The comparison is strict, so a target equal to the wet bulb passes. The refusal carries the
    // minimum, which lets the caller tell the user the lowest temperature that would be accepted.
    if (p.p21 < minimo) return Recusado{Recusa::TBS2AbaixoDaTBU, minimo};
    return std::nullopt;
}

}  // namespace arvent
