// The request entries shared by the window and the command line: each
// request reaches its routine with its values in the right places, and the
// refusals come before any calculation, with the pressure-dependent ones last.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "psychro/pedidos.h"
#include "psychro/processos.h"

using namespace arvent;

namespace {
// Standard sea-level pressure in kPa, given to both the request and the direct call so that their
// results can be compared exactly.
constexpr double P0 = 101.325;

// Fills the members by position, so the arguments must keep the order of PedidoProcesso: p13 comes
// after p21, not after p12. The model is not given and stays at its default.
PedidoProcesso Pedido(Processo p, double TBS, double p12, double p21, double p13 = 0, double p22 = 0,
                      double p23 = 0) {
    return PedidoProcesso{p, TBS, p12, p21, p13, p22, p23};
}

// Exact equality is intended: a request must run the same routine on the same values, so even the
// last bit agrees. A tolerance could hide a value that was converted on the way. PVS, PV and Patm
// are not compared.
void MesmoEstado(const Estado& a, const Estado& b) {
    EXPECT_EQ(a.TBS, b.TBS);
    EXPECT_EQ(a.TBU, b.TBU);
    EXPECT_EQ(a.TPO, b.TPO);
    EXPECT_EQ(a.UR, b.UR);
    EXPECT_EQ(a.UA, b.UA);
    EXPECT_EQ(a.E, b.E);
    EXPECT_EQ(a.VE, b.VE);
}
}  // namespace

TEST(Pedidos, TableFollowsTheProcessListAndNamesEachFieldOnce) {
    const auto& t = TabelaProcessos();
    ASSERT_EQ(t.size(), 8u);
    std::set<std::uint32_t> cores;
    for (const auto& d : t) cores.insert(d.cor);
    EXPECT_EQ(cores.size(), t.size());  // every path tells its treatment
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(t[i].processo), i);
        // Compares addresses, so DefinicaoDe must return a reference into the table and not a copy
        // of the row.
        EXPECT_EQ(&DefinicaoDe(t[i].processo), &t[i]);
        std::set<std::string> opcoes;
        const PedidoProcesso pedido;
        std::set<const double*> membros;  // each value lands in a member of its own
        for (const auto& c : t[i].campos) {
            opcoes.insert(std::string(c.opcao));
            // c.valor is a pointer to member; applied to one request, it gives an address that
            // identifies the member. Two fields writing to the same member would leave this set
            // smaller than the field list.
            membros.insert(&(pedido.*(c.valor)));
            EXPECT_FALSE(c.meta.empty() || c.descricao.empty()) << t[i].nome << " --" << c.opcao;
        }
        EXPECT_EQ(opcoes.size(), t[i].campos.size()) << t[i].nome;
        EXPECT_EQ(membros.size(), t[i].campos.size()) << t[i].nome;
        EXPECT_EQ(t[i].campos.front().opcao, "tbs");
        // The help's example runs the row's own kind.
        EXPECT_FALSE(t[i].titulo.empty()) << t[i].nome;
        EXPECT_TRUE(t[i].exemplo.starts_with("arvent-cli processo " + std::string(t[i].nome) + " "))
            << t[i].nome;
    }
    // These rows are picked by position, so reordering the process list changes which ones are
    // checked.
    EXPECT_EQ(t[4].campos.size(), 6u);
    EXPECT_TRUE(t[2].razaoMistura);
}

TEST(Pedidos, EachProcessReachesItsRoutine) {
    // Compares a two-point process with its direct call. A failed ASSERT leaves only this lambda,
    // so the calls after it still run.
    const auto dois = [](const CalculoProcesso& c, const ResultadoProcesso& r) {
        ASSERT_FALSE(c.recusa);
        ASSERT_EQ(c.pontos.size(), 2u);
        MesmoEstado(c.pontos[0], r.p1);
        MesmoEstado(c.pontos[1], r.p2);
        EXPECT_EQ(c.condensa, r.condensa);
        EXPECT_FALSE(c.vazao);
    };
    using P = Processo;
    dois(CalculaProcesso(Pedido(P::AquecimentoResfriamento, 25, 50, 5), P0), AqueceResfria(25, 50, 5, P0));
    dois(CalculaProcesso(Pedido(P::UmidificacaoUR, 30, 30, 80), P0), UmidificaUR(30, 30, 80, P0));
    dois(CalculaProcesso(Pedido(P::UmidificacaoRM, 30, 8, 12), P0), UmidificaRM(30, 8, 12, P0));
    dois(CalculaProcesso(Pedido(P::UmidificacaoT, 30, 30, 22), P0), UmidificaT(30, 30, 22, P0));
    // The digits in the names give stream and column: p12 = 40 and p13 = 1000 are the humidity and
    // flow of stream 1, p21 = 24, p22 = 60 and p23 = 3000 the dry bulb, humidity and flow of
    // stream 2. MisturaFluxos takes them stream by stream, hence the different order below.
    const CalculoProcesso c = CalculaProcesso(Pedido(P::Mistura, 32, 40, 24, 1000, 60, 3000), P0);
    const ResultadoMistura m = MisturaFluxos(32, 40, 1000, 24, 60, 3000, P0);
    ASSERT_EQ(c.pontos.size(), 3u);
    MesmoEstado(c.pontos[2], m.p3);
    EXPECT_EQ(c.fluxo1, m.fluxo1);
    EXPECT_EQ(c.fluxo2, m.fluxo2);
    EXPECT_EQ(c.vazao, m.vazao);
    EXPECT_EQ(c.neblina, m.neblina);
}

TEST(Pedidos, RefusalsAndTheirLimits) {
    using P = Processo;
    using R = Recusa;
    // Each row breaks one rule at 101.325 kPa. Air at 25 °C holds about 20 g/kg, so 30 is refused
    // at point 1 although 31 is higher still. At 25 °C and 50 % the wet bulb is near 17.9 °C, so a
    // target of 17 is too low.
    struct { PedidoProcesso pedido; R motivo; } casos[] = {
        {Pedido(P::AquecimentoResfriamento, 25, 101, 30), R::UR1ForaDaFaixa},
        {Pedido(P::UmidificacaoUR, 25, 50, -1), R::URForaDaFaixa},
        {Pedido(P::UmidificacaoRM, 25, 0, 10), R::RazaoNaoPositiva},
        {Pedido(P::UmidificacaoRM, 25, 30, 31), R::Ponto1AlemSaturacao},
        {Pedido(P::UmidificacaoRM, 25, 8, 25), R::Ponto2AlemSaturacao},
        {Pedido(P::UmidificacaoT, 25, 50, 17), R::TBS2AbaixoDaTBU},
        {Pedido(P::Mistura, 32, 40, 24, -1, 60, 3000), R::VazaoNegativa},
    };
    for (const auto& c : casos) {
        const CalculoProcesso r = CalculaProcesso(c.pedido, P0);
        ASSERT_TRUE(r.recusa) << static_cast<int>(c.motivo);
        EXPECT_EQ(r.recusa->motivo, c.motivo);
        // A refused request carries no points, so callers must look at recusa before indexing
        // pontos.
        EXPECT_TRUE(r.pontos.empty());
    }
    // The lowest target is the wet bulb of point 1, and reaching it passes.
    const auto r = LimiteUmidificaT(Pedido(P::UmidificacaoT, 25, 50, 17), P0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->limite, MinimoTBSUmidificaT(25, 50, P0));
    EXPECT_FALSE(LimiteUmidificaT(Pedido(P::UmidificacaoT, 25, 50, r->limite), P0));
    // Only the range rules are known before the pressure.
    EXPECT_FALSE(ConfereProcesso(Pedido(P::UmidificacaoRM, 25, 0, 10)));
    // ConfereProcesso takes no pressure and lets through the same target of 17 °C that
    // CalculaProcesso refuses above. Passing it does not mean the process can be calculated.
    EXPECT_FALSE(ConfereProcesso(Pedido(P::UmidificacaoT, 25, 50, 17)));
}

TEST(Pedidos, StateRequests) {
    using SP = SegundaPropriedade;
    // The three kinds of second value go to three different routines; a mix-up would still give a
    // plausible state, so each is compared with its own direct call.
    MesmoEstado(CalculaEstado({SP::TBU, 25, 18}, P0).estado, TBSTBU(25, 18, P0));
    MesmoEstado(CalculaEstado({SP::TPO, 25, 10}, P0).estado, TBSTPO(25, 10, P0));
    MesmoEstado(CalculaEstado({SP::UR, 25, 50}, P0).estado, TBSUR(25, 50, P0));
    const CalculoEstado c = CalculaEstado({SP::TBU, 25, 26}, P0);
    ASSERT_TRUE(c.recusa);
    EXPECT_EQ(c.recusa->motivo, Recusa::TBUAcimaDaTBS);
    EXPECT_EQ(ConfereEstado({SP::UR, 25, 101}), Recusado{Recusa::URForaDaFaixa});
    // With no second property chosen there is no refusal, so an empty result alone does not tell
    // that one was given.
    EXPECT_FALSE(ConfereEstado({SP::Nenhuma, 25, 0}));
}
