// A state from any two of its properties: every pair gives both inputs back
// as the program shows them, and the pairs no air has are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "psychro/modelo.h"
#include "base/numeros.h"
#include "psychro/pares.h"
#include "psychro/pedidos.h"

namespace arvent {
namespace {

constexpr ModeloAr kArvent = ModeloAr::Arvent, kAshrae = ModeloAr::Ashrae2017;

// A property as the user types and reads it: its value in the shown unit
// and its shown decimals.
struct Mostrada {
    double (*valor)(const Estado&);
    double fator;  // shown unit -> the model's
    int decimais;
};
const Mostrada kTBS{[](const Estado& e) { return e.TBS; }, 1, 2};
const Mostrada kTBU{[](const Estado& e) { return e.TBU; }, 1, 2};
const Mostrada kTPO{[](const Estado& e) { return e.TPO; }, 1, 2};
const Mostrada kUR{[](const Estado& e) { return e.UR * 100; }, 0.01, 2};
const Mostrada kUA{[](const Estado& e) { return e.UA * 1000; }, 0.001, 2};
const Mostrada kE{[](const Estado& e) { return e.E; }, 1, 2};
const Mostrada kVE{[](const Estado& e) { return e.VE; }, 1, 3};

struct Par {
    const char* nome;
    ParEstado par;
    Mostrada a, b;
};
const std::vector<Par> kPares = {
    {"TBS+UA", ParEstado::TBS_UA, kTBS, kUA},   {"TBS+E", ParEstado::TBS_E, kTBS, kE},
    {"TBS+VE", ParEstado::TBS_VE, kTBS, kVE},   {"TPO+UR", ParEstado::TPO_UR, kTPO, kUR},
    {"E+UA", ParEstado::E_UA, kE, kUA},         {"E+UR", ParEstado::E_UR, kE, kUR},
    {"TBU+UR", ParEstado::TBU_UR, kTBU, kUR},   {"TBU+TPO", ParEstado::TBU_TPO, kTBU, kTPO},
    {"TBU+UA", ParEstado::TBU_UA, kTBU, kUA},
};

// The values a user reads from a state, typed back as shown.
std::string Texto(const Mostrada& m, const Estado& e) { return FormataFixo(m.valor(e), m.decimais); }
double Digitado(const Mostrada& m, const Estado& e) {
    return LeNumero(Texto(m, e)) * m.fator;
}

struct Amostra {
    double t, ur, Patm;
};
const Amostra kAmostras[] = {
    {25, 50, 101.325}, {5, 80, 84.556}, {-10, 60, 101.325}, {40, 20, 70.0},
    {8.203, 16.17, 84.556},  // wet bulb over ice, dry bulb above freezing
    {60, 5, 101.325},
};

TEST(Pares, EveryPairGivesBothInputsBack) {
    for (const ModeloAr modelo : {kArvent, kAshrae})
        for (const Amostra& s : kAmostras) {
            const Estado ref = FuncoesDe(modelo).TBSUR(s.t, s.ur, s.Patm);
            for (const Par& p : kPares) {
                if (modelo == kArvent && ParDaTBU(p.par)) continue;
                SCOPED_TRACE(::testing::Message() << p.nome << " at " << s.t << " °C " << s.ur
                                                  << " % " << s.Patm << " kPa, model "
                                                  << NomeModelo(modelo));
                const PedidoPar pedido{p.par, Digitado(p.a, ref), Digitado(p.b, ref), modelo};
                const CalculoEstado c = CalculaPar(pedido, s.Patm);
                ASSERT_FALSE(c.recusa);
                EXPECT_EQ(Texto(p.a, c.estado), Texto(p.a, ref));
                EXPECT_EQ(Texto(p.b, c.estado), Texto(p.b, ref));
                // Given exactly, the two values name the state they came
                // from. (The program's own dew point inverts a Magnus-type
                // formula, not its saturation pressure, which its state from
                // a dew point takes, as the dry bulb with a dew point does:
                // there the pair names a state of its own.)
                if (modelo == kArvent && p.par == ParEstado::TPO_UR) continue;
                const double va = p.a.valor(ref) * p.a.fator, vb = p.b.valor(ref) * p.b.fator;
                const CalculoEstado x = CalculaPar(PedidoPar{p.par, va, vb, modelo}, s.Patm);
                ASSERT_FALSE(x.recusa);
                EXPECT_NEAR(x.estado.TBS, ref.TBS, 1e-6);
                EXPECT_NEAR(x.estado.UA, ref.UA, 1e-9);
                EXPECT_NEAR(x.estado.TBU, ref.TBU, 1e-5);
            }
            // The dry bulb with a wet bulb, dew point or humidity, as ever.
            for (const auto& [tipo, m] :
                 {std::pair{SegundaPropriedade::TBU, kTBU}, std::pair{SegundaPropriedade::TPO, kTPO},
                  std::pair{SegundaPropriedade::UR, kUR}}) {
                const double v = LeNumero(Texto(m, ref));
                const CalculoEstado c =
                    CalculaEstado(PedidoEstado{tipo, LeNumero(Texto(kTBS, ref)), v, modelo}, s.Patm);
                ASSERT_FALSE(c.recusa);
                EXPECT_EQ(Texto(kTBS, c.estado), Texto(kTBS, ref));
                EXPECT_EQ(Texto(m, c.estado), Texto(m, ref));
            }
        }
}

TEST(Pares, DryAirUnderAshraeAndSaturatedEnds) {
    for (const PedidoPar& p : {PedidoPar{ParEstado::TBS_UA, 25, 0, kAshrae},
                               PedidoPar{ParEstado::E_UR, 25.15, 0, kAshrae},
                               PedidoPar{ParEstado::E_UA, 25.15, 0, kAshrae},
                               PedidoPar{ParEstado::TBS_E, 25, 25.15, kAshrae},
                               PedidoPar{ParEstado::TBS_VE, 25, 0.287042 * 298.15 / 101.325, kAshrae},
                               PedidoPar{ParEstado::TBU_UA, 8.271439639, 0, kAshrae}}) {
        const CalculoEstado c = CalculaPar(p, 101.325);
        ASSERT_FALSE(c.recusa);
        EXPECT_TRUE(ArSeco(c.estado));
        EXPECT_NEAR(c.estado.TBS, 25, 1e-6);
    }
    // A hot wet bulb: the search passes air of the line beyond 200 °C.
    const CalculoEstado q = CalculaPar({ParEstado::TBU_UR, 52.8892, 0.99452, kAshrae}, 75.0382);
    ASSERT_FALSE(q.recusa);
    EXPECT_NEAR(q.estado.UR, 0.99452, 1e-12);
    // 100 %: the saturated point itself.
    const CalculoEstado s = CalculaPar({ParEstado::TBU_UR, 20, 1, kAshrae}, 101.325);
    EXPECT_EQ(s.estado.TBS, 20);
    EXPECT_EQ(s.estado.UR, 1);
    const CalculoEstado o = CalculaPar({ParEstado::TPO_UR, 12, 1, kArvent}, 101.325);
    EXPECT_EQ(o.estado.TBS, 12);
}

TEST(Pares, PairsNoAirHasAreRefused) {
    const double P = 101.325;
    struct Caso {
        PedidoPar pedido;
        Recusa motivo;
    } casos[] = {
        // Beyond saturation at 30 °C (27,2 g/kg there).
        {{ParEstado::TBS_UA, 30, 0.040, kArvent}, Recusa::UAAlemSaturacao},
        {{ParEstado::TBS_UA, 30, 0.040, kAshrae}, Recusa::UAAlemSaturacao},
        {{ParEstado::TBS_E, 30, 150, kAshrae}, Recusa::UAAlemSaturacao},
        {{ParEstado::TBS_VE, 30, 0.95, kArvent}, Recusa::UAAlemSaturacao},
        {{ParEstado::E_UA, 40, 0.030, kAshrae}, Recusa::UAAlemSaturacao},
        {{ParEstado::TBU_UA, 20, 0.016, kAshrae}, Recusa::UAAlemSaturacao},
        // An enthalpy or a volume below dry air's at that dry bulb.
        {{ParEstado::TBS_E, 30, 10, kArvent}, Recusa::ParImpossivel},
        {{ParEstado::TBS_VE, 30, 0.80, kAshrae}, Recusa::ParImpossivel},
        // Dry air has no dew point; a dew point above the wet bulb.
        {{ParEstado::TPO_UR, 10, 0, kAshrae}, Recusa::ParImpossivel},
        {{ParEstado::TBU_TPO, 10, 12, kAshrae}, Recusa::ParImpossivel},
        {{ParEstado::TBS_UA, 30, -0.001, kAshrae}, Recusa::UANegativa},
        {{ParEstado::E_UA, 30, -0.001, kArvent}, Recusa::UANegativa},
        {{ParEstado::E_UR, 50, 1.2, kAshrae}, Recusa::URForaDaFaixa},
        {{ParEstado::TPO_UR, 10, -0.1, kArvent}, Recusa::URForaDaFaixa},
        // The program's own model: no inverse of its stepping wet bulb, no dry air.
        {{ParEstado::TBU_UR, 20, 0.5, kArvent}, Recusa::ParSoNoAshrae},
        {{ParEstado::TBU_TPO, 20, 10, kArvent}, Recusa::ParSoNoAshrae},
        {{ParEstado::TBU_UA, 20, 0.01, kArvent}, Recusa::ParSoNoAshrae},
        {{ParEstado::TBS_UA, 25, 0, kArvent}, Recusa::ArSecoNoModeloProprio},
        {{ParEstado::E_UR, 25, 0, kArvent}, Recusa::ArSecoNoModeloProprio},
        {{ParEstado::E_UA, 25, 0, kArvent}, Recusa::ArSecoNoModeloProprio},
        {{ParEstado::TBS_E, 25, 25.15, kArvent}, Recusa::ArSecoNoModeloProprio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.pedido.par) << " " << c.pedido.a
                                          << " " << c.pedido.b << " "
                                          << NomeModelo(c.pedido.modelo));
        const CalculoEstado r = CalculaPar(c.pedido, P);
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->motivo, c.motivo);
    }
    // The refusal names the most that air holds there.
    const CalculoEstado r = CalculaPar({ParEstado::TBS_UA, 30, 0.040, kAshrae}, P);
    EXPECT_NEAR(r.recusa->limite, FuncoesDe(kAshrae).UmidadeAbsolutaSaturada(30, P) * 1000, 1e-12);
}

}  // namespace
}  // namespace arvent
