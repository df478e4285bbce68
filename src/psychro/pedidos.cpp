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

}  // namespace

const std::vector<DefinicaoProcesso>& TabelaProcessos() {
    static const std::vector<DefinicaoProcesso> tabela = {
        {Processo::AquecimentoResfriamento, "aquecimento",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "ur", "EPROP2"}, {&P::p21, "tbs2", "LETBS2"}},
         Aquece, 0xFF0000, false},
        {Processo::UmidificacaoUR, "umidificacao-ur",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "ur", "EPROP2"}, {&P::p21, "ur2", "EPROP2_2"}},
         ParaUR, 0x800080, false},
        {Processo::UmidificacaoRM, "umidificacao-rm",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "rm", "EPROP3"}, {&P::p21, "rm2", "EPROP3_2"}},
         ParaRM, 0x008000, true},
        {Processo::UmidificacaoT, "umidificacao-t",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "ur", "EPROP2"}, {&P::p21, "tbs2", "LETBS2"}},
         ParaT, 0x0000FF, false},
        {Processo::Mistura, "mistura",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "ur", "EPROP2"}, {&P::p13, "vazao", "EPROP4"},
          {&P::p21, "tbs2", "LETBS2"}, {&P::p22, "ur2", "EPROP2_2"}, {&P::p23, "vazao2", "EPROP4_2"}},
         Mistura, 0x008080, false},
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
