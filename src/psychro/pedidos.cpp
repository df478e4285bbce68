#include "psychro/pedidos.h"

namespace arvent {

std::optional<Recusado> ConfereEstado(const PedidoEstado& p) {
    if (const auto r = RegraPontoEstado(p.tipo, p.TBS, p.prop2)) return Recusado{*r};
    return std::nullopt;
}

CalculoEstado CalculaEstado(const PedidoEstado& p, double Patm) {
    CalculoEstado c;
    c.recusa = ConfereEstado(p);
    if (c.recusa) return c;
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
         Aquece, 0xFF0000, false, false, false, "auxaqueceresfria", "proc-aquec"},
        {Processo::UmidificacaoUR, "umidificacao-ur",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "ur", "EPROP2"}, {&P::p21, "ur2", "EPROP2_2"}},
         ParaUR, 0x800080, false, false, false, "auxumidadiabur", "proc-ur"},
        {Processo::UmidificacaoRM, "umidificacao-rm",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "rm", "EPROP3"}, {&P::p21, "rm2", "EPROP3_2"}},
         ParaRM, 0x008000, true, false, false, "auxumidadiabrm", "proc-rm"},
        {Processo::UmidificacaoT, "umidificacao-t",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "ur", "EPROP2"}, {&P::p21, "tbs2", "LETBS2"}},
         ParaT, 0x0000FF, false, false, false, "auxmist2fluxostemp", "proc-t"},
        {Processo::Mistura, "mistura",
         {{&P::TBS, "tbs", "LETBS"}, {&P::p12, "ur", "EPROP2"}, {&P::p13, "vazao", "EPROP4"},
          {&P::p21, "tbs2", "LETBS2"}, {&P::p22, "ur2", "EPROP2_2"}, {&P::p23, "vazao2", "EPROP4_2"}},
         Mistura, 0x008080, false, true, true, "auxmist2fluxos", "proc-mistura"},
    };
    return tabela;
}

const DefinicaoProcesso& DefinicaoDe(Processo processo) {
    return TabelaProcessos()[static_cast<size_t>(processo)];
}

std::optional<Recusado> ConfereProcesso(const PedidoProcesso& p) {
    if (const auto r = RegraProcesso(p.processo, p.p12, p.p21, p.p13, p.p22, p.p23))
        return Recusado{*r};
    return std::nullopt;
}

CalculoProcesso CalculaProcesso(const PedidoProcesso& p, double Patm) {
    if (auto r = ConfereProcesso(p)) {
        CalculoProcesso c;
        c.recusa = r;
        return c;
    }
    return DefinicaoDe(p.processo).rotina(p, Patm);
}

std::optional<Recusado> LimiteUmidificaT(const PedidoProcesso& p, double Patm) {
    const double minimo = MinimoTBSUmidificaT(p.TBS, p.p12, Patm, p.modelo);
    if (p.p21 < minimo) return Recusado{Recusa::TBS2AbaixoDaTBU, minimo};
    return std::nullopt;
}

}  // namespace arvent
