// The processes and requests under the ASHRAE model: the same walks, the
// model's own formulas at every step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string_view>

#include "psychro/ashrae.h"
#include "base/erros.h"
#include "psychro/modelo.h"
#include "psychro/pedidos.h"
#include "psychro/processos.h"
#include "psychro/psicrometria.h"

namespace {

using namespace arvent;
namespace A = arvent::ashrae;
constexpr ModeloAr kAshrae = ModeloAr::Ashrae2017;
// Differs from the 101.325 kPa used elsewhere in these tests, so a step that fell back on
// sea-level pressure would miss the expected values.
constexpr double P = 90.0;  // kPa

// Compares a state with the one the ASHRAE function gives directly. PV and PVS are not compared,
// and TPO and TBU get a wider band than the rest.
void ComoAshrae(const Estado& s, const Estado& esperado) {
    EXPECT_NEAR(s.TBS, esperado.TBS, 1e-12);
    EXPECT_NEAR(s.UA, esperado.UA, 1e-12);
    EXPECT_NEAR(s.E, esperado.E, 1e-9);
    EXPECT_NEAR(s.VE, esperado.VE, 1e-12);
    EXPECT_NEAR(s.TPO, esperado.TPO, 1e-6);
    EXPECT_NEAR(s.TBU, esperado.TBU, 1e-6);
    EXPECT_NEAR(s.UR, esperado.UR, 1e-12);
}

TEST(ModeloAr, RequestsAnswerUnderTheirModel) {
    PedidoEstado e{SegundaPropriedade::UR, 5, 30, kAshrae};
    ComoAshrae(CalculaEstado(e, P).estado, A::TBSUR(5, 30, P));
    e = {SegundaPropriedade::TPO, -10, -12, kAshrae};
    ComoAshrae(CalculaEstado(e, P).estado, A::TBSTPO(-10, -12, P));
    e = {SegundaPropriedade::TBU, 30, 20, kAshrae};
    ComoAshrae(CalculaEstado(e, P).estado, A::TBSTBU(30, 20, P));
    // Humidification to a temperature: the lowest target is ASHRAE's wet bulb.
    PedidoProcesso t;
    t.processo = Processo::UmidificacaoT;
    t.TBS = 30;
    t.p12 = 30;
    t.p21 = 10;
    t.modelo = kAshrae;
    const auto r = CalculaProcesso(t, P);
    // The target of 10 °C lies below the wet bulb of air at 30 °C and 30 %, so the answer is a
    // refusal that carries the lowest allowed target in limite.
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->motivo, Recusa::TBS2AbaixoDaTBU);
    EXPECT_NEAR(r.recusa->limite, A::TBSUR(30, 30, P).TBU, 1e-9);
}

TEST(ModeloAr, HeatingCoolingAndCondensation) {
    const ResultadoProcesso q = AqueceResfria(20, 60, 40, P, kAshrae);
    ComoAshrae(q.p1, A::TBSUR(20, 60, P));
    EXPECT_FALSE(q.condensa);
    // Heating adds no water, so UA is carried over bit for bit while the wet bulb and enthalpy are
    // worked out again at 40 °C.
    EXPECT_EQ(q.p2.UA, q.p1.UA);
    EXPECT_NEAR(q.p2.TBU, A::TemperaturaUmidaUA(40, q.p1.UA, q.p1.TPO, P), 1e-6);
    EXPECT_NEAR(q.p2.E, A::Entalpia(40, q.p1.UA), 1e-12);

    const ResultadoProcesso f = AqueceResfria(20, 60, 2, P, kAshrae);
    EXPECT_TRUE(f.condensa);
    EXPECT_EQ(f.p2.UR, 1);
    EXPECT_NEAR(f.p2.UA, A::UmidadeAbsolutaSaturado(2, P), 1e-15);
    const auto caminho = CaminhoCondensacao(2, f.p1.TPO, P, kAshrae);
    ASSERT_FALSE(caminho.empty());
    // The path's y is in g/kg, hence the factor 1000. It is checked at the last point's own x,
    // since the walk need not end exactly on the dew point.
    EXPECT_NEAR(caminho.back().y, A::UmidadeAbsolutaSaturado(caminho.back().x, P) * 1000, 1e-12);
}

// Under the ASHRAE model a humidifier follows the adiabatic-saturation line:
// every point 2 keeps the wet bulb of point 1 as its own, and its enthalpy
// gains the water's, h2 = h1 + (W2 - W1)·4.186·t*.
TEST(ModeloAr, HumidificationsKeepTheWetBulb) {
    const auto confere = [](const ResultadoProcesso& r) {
        const Estado& b = r.p2;
        EXPECT_NEAR(A::TemperaturaUmidaUA(b.TBS, b.UA, b.TPO, P), r.p1.TBU, 1e-6);
        EXPECT_NEAR(b.TBU, r.p1.TBU, 1e-6);
        EXPECT_NEAR(b.E, r.p1.E + (b.UA - r.p1.UA) * 4.186 * r.p1.TBU, 1e-9);
        ComoAshrae(b, A::TBSTPO(b.TBS, b.TPO, P));
    };
    const ResultadoProcesso ur = UmidificaUR(35, 20, 70, P, kAshrae);
    confere(ur);
    EXPECT_NEAR(ur.p2.UR, 0.70, 1e-12);

    const ResultadoProcesso rm = UmidificaRM(35, 6, 12, P, kAshrae);
    confere(rm);
    EXPECT_EQ(rm.p2.UA, 0.012);
    EXPECT_THROW(UmidificaRM(35, 6, 60, P, kAshrae), RecusaUmidificaRM);

    const ResultadoProcesso t = UmidificaT(35, 20, 25, P, kAshrae);
    confere(t);
    EXPECT_EQ(t.p2.TBS, 25);
}

TEST(ModeloAr, MixingWithFogLandsOnTheModelsSaturation) {
    const ResultadoMistura m = MisturaFluxos(2, 90, 1000, 40, 95, 1000, P, kAshrae);
    EXPECT_TRUE(m.neblina);
    EXPECT_NEAR(m.p3.UA, A::UmidadeAbsolutaSaturado(m.p3.TBS, P), 1e-15);
    const double EREF = (m.fluxo1 * m.p1.E + m.fluxo2 * m.p2.E) / (m.fluxo1 + m.fluxo2);
    EXPECT_NEAR(m.p3.E, EREF, 1e-6);  // the saturated point of the mixed enthalpy
}

TEST(ModeloAr, AirThatWouldBoilIsTheProgramsOwnFault) {
    // Vapour pressure equal to the total leaves no pressure for dry air. The default model's
    // UmidadeAbsoluta1 reports the same input as ErroAritmetico.
    EXPECT_THROW(A::UmidadeAbsoluta1(101.325, 101.325), ErroArInexistente);
    EXPECT_THROW(A::TBSUR(99, 100, 50), ErroArInexistente);
}

}  // namespace

// Each model's altitude rule read backwards lands on the same site.
TEST(ModeloAr, AltitudeFromPressureInvertsEachRule) {
    for (const ModeloAr m : {ModeloAr::Arvent, kAshrae}) {
        const FuncoesAr& f = FuncoesDe(m);
        for (const double alt : {-400.0, 0.0, 1.0, 600.0, 1500.0, 4000.0, 9000.0}) {
            SCOPED_TRACE(alt);
            EXPECT_NEAR(f.AltitudeDaPressao(f.PressaoAtmosferica(alt)), alt, 1e-6);
        }
        EXPECT_EQ(f.AltitudeDaPressao(101.325), 0.0);  // sea level, not a step beside it
    }
    // The two rules give different sites for one pressure.
    EXPECT_NEAR(FuncoesDe(ModeloAr::Arvent).AltitudeDaPressao(90.3252), 1000, 1e-9);
    EXPECT_NEAR(A::AltitudeDaPressao(84.556), 1500, 0.05);
    EXPECT_THROW(A::AltitudeDaPressao(0), ErroAritmetico);
}

// The note on the program's linear altitude rule: said where it strays more
// than 2 % from the standard atmosphere, above and below sea level.
TEST(ModeloAr, AltitudeFarFromTheStandardAtmosphere) {
    struct Caso {
        double altitude;
        bool nota;
    };
    for (const Caso c : {Caso{0, false}, Caso{1000, false}, Caso{2000, false}, Caso{2800, false},
                         Caso{3200, true}, Caso{4000, true}, Caso{9000, true}, Caso{-500, false},
                         Caso{-800, false}, Caso{-1000, true}, Caso{-5000, true},
                         // Beyond the standard atmosphere, or no altitude at all.
                         Caso{50000, false}, Caso{std::nan(""), false}}) {
        SCOPED_TRACE(c.altitude);
        const auto d = ConfereAltitude(c.altitude);
        ASSERT_EQ(d.has_value(), c.nota);
        if (!d) continue;
        EXPECT_DOUBLE_EQ(d->propria, PressaoAtmosferica(c.altitude));
        EXPECT_DOUBLE_EQ(d->padrao, A::PressaoAtmosferica(c.altitude));
    }
    const auto a4000 = ConfereAltitude(4000);
    ASSERT_TRUE(a4000);
    EXPECT_NEAR(a4000->propria, 58.405, 5e-4);
    EXPECT_NEAR(a4000->padrao, 61.640, 5e-4);
    EXPECT_NEAR(ConfereAltitude(9000)->padrao, 30.74, 5e-3);
}

// Every front end finds a model by its row: the command line by its word,
// arvent.ini by its value, the reports by its title.
TEST(ModeloAr, TableNamesEachModelOnce) {
    const auto& t = TabelaModelos();
    ASSERT_EQ(t.size(), 2u);
    std::set<std::string_view> nomes, titulos, inis;
    for (const DefinicaoModelo& d : t) {
        nomes.insert(d.nome);
        titulos.insert(d.titulo);
        inis.insert(d.ini);
        EXPECT_EQ(&DefinicaoDe(d.modelo), &d);
        EXPECT_EQ(&FuncoesDe(d.modelo), &d.funcoes);
        EXPECT_EQ(d.funcoes.modelo, d.modelo) << d.nome;
        EXPECT_EQ(ModeloDoNome(d.nome), d.modelo);
        EXPECT_EQ(ModeloDoIni(d.ini), d.modelo);
        EXPECT_EQ(NomeModelo(d.modelo), d.nome);
        EXPECT_EQ(TituloModelo(d.modelo), d.titulo);
    }
    EXPECT_EQ(nomes.size(), t.size());
    EXPECT_EQ(titulos.size(), t.size());
    EXPECT_EQ(inis.size(), t.size());
    // The program's own model first: the default everywhere, unsaid in
    // reports, its altitude rule checked; the pressure is typed with ASHRAE's.
    EXPECT_EQ(t.front().modelo, ModeloAr::Arvent);
    EXPECT_FALSE(t[0].nomeadoNosRelatorios || t[0].pressaoDigitavel);
    EXPECT_TRUE(t[0].confereAltitude);
    EXPECT_TRUE(t[1].nomeadoNosRelatorios && t[1].pressaoDigitavel);
    EXPECT_FALSE(t[1].confereAltitude);
    for (std::string_view outro : {"", "2", "ASHRAE", " 1", "arvent "}) {
        EXPECT_FALSE(ModeloDoNome(outro)) << outro;
        EXPECT_FALSE(ModeloDoIni(outro)) << outro;
    }
    EXPECT_EQ(NomesModelos("|"), "arvent|ashrae");
}

// The chart's wet-bulb lines end on the bottom line where each model's own
// wet bulb says: the program's along the enthalpy line, ASHRAE's by its
// energy balance, which gives the same wet bulb back.
TEST(ModeloAr, WetBulbLineReachesTheBottomAtItsOwnWetBulb) {
    for (const DefinicaoModelo& d : TabelaModelos()) {
        const FuncoesAr& f = d.funcoes;
        for (double Tw : {-10.0, 5.0, 20.0, 35.0}) {
            const double Ws = f.UmidadeAbsolutaSaturada(Tw, P);
            const double W = Ws / 2;
            const double T = f.TemperaturaSecaUmida(Tw, W, P);
            EXPECT_GT(T, Tw) << d.nome;
            if (d.modelo == ModeloAr::Arvent) {
                EXPECT_NEAR(f.Entalpia(T, W), f.Entalpia(Tw, Ws), 1e-9) << Tw;
            } else {
                EXPECT_NEAR(ashrae::TemperaturaUmidaUA(T, W, f.TemperaturaPontoOrvalho(f.PressaoVapor(W, P), T), P),
                            Tw, 1e-3)
                    << Tw;
            }
        }
    }
}
