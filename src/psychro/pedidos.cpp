#include "psychro/pedidos.h"

#include "psychro/erros.h"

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
    if (p.modelo == ModeloAr::Arvent && p.tipo == SegundaPropriedade::UR && p.prop2 == 0)
        return Recusado{Recusa::ArSecoNoModeloProprio};
    return std::nullopt;
}

CalculoEstado CalculaEstado(const PedidoEstado& p, double Patm) {
    CalculoEstado c;
    c.recusa = ConfereEstado(p);
    if (c.recusa) return c;
    if (!p.aceitaArSeco && p.tipo == SegundaPropriedade::UR && p.prop2 == 0) SemPontoOrvalho();
    const FuncoesAr& f = FuncoesDe(p.modelo);
    switch (p.tipo) {
    case SegundaPropriedade::TBU: c.estado = f.TBSTBU(p.TBS, p.prop2, Patm); break;
    case SegundaPropriedade::TPO: c.estado = f.TBSTPO(p.TBS, p.prop2, Patm); break;
    case SegundaPropriedade::UR: c.estado = f.TBSUR(p.TBS, p.prop2, Patm); break;
    case SegundaPropriedade::Nenhuma: break;
    }
    return c;
}

namespace {

// A relative humidity of 0 % among the treatment's points: dry air.
bool ArSecoNoProcesso(const PedidoProcesso& p) {
    switch (p.processo) {
    case Processo::AquecimentoResfriamento:
    case Processo::UmidificacaoT: return p.p12 == 0;
    case Processo::UmidificacaoUR: return p.p12 == 0 || p.p21 == 0;
    case Processo::Mistura: return p.p12 == 0 || p.p22 == 0;
    case Processo::UmidificacaoRM: return false;
    }
    return false;
}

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
    try {
        return Dois(UmidificaRM(p.TBS, p.p12, p.p21, Patm, p.modelo));
    } catch (const RecusaUmidificaRM& e) {
        CalculoProcesso c;
        c.recusa = Recusado{e.motivo()};
        return c;
    }
}

CalculoProcesso ParaT(const PedidoProcesso& p, double Patm) {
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
    c.pontos = {m.p1, m.p2, m.p3};
    c.neblina = m.neblina;
    c.fluxo1 = m.fluxo1;
    c.fluxo2 = m.fluxo2;
    c.vazao = m.vazao;
    return c;
}

using P = PedidoProcesso;
using D = Dimensao;

}  // namespace

const std::vector<DefinicaoProcesso>& TabelaProcessos() {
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
    };
    return tabela;
}

const DefinicaoProcesso& DefinicaoDe(Processo processo) {
    return TabelaProcessos()[static_cast<size_t>(processo)];
}

std::optional<Recusado> ConfereProcesso(const PedidoProcesso& p) {
    if (const auto r = RegraProcesso(p.processo, p.p12, p.p21, p.p13, p.p22, p.p23))
        return Recusado{*r};
    if (p.vazao && *p.vazao < 0) return Recusado{Recusa::VazaoNegativa};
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
    if (!p.aceitaArSeco && ArSecoNoProcesso(p)) SemPontoOrvalho();
    CalculoProcesso c = DefinicaoDe(p.processo).rotina(p, Patm);
    if (!c.recusa && p.vazao && p.processo != Processo::Mistura)
        c.cargas = CargasDoFluxo(c.pontos[0], c.pontos[1], *p.vazao);
    return c;
}

std::optional<Recusado> LimiteUmidificaT(const PedidoProcesso& p, double Patm) {
    const double minimo = MinimoTBSUmidificaT(p.TBS, p.p12, Patm, p.modelo);
    if (p.p21 < minimo) return Recusado{Recusa::TBS2AbaixoDaTBU, minimo};
    return std::nullopt;
}

}  // namespace arvent
