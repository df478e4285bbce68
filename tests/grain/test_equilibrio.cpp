// The air's equilibrium moisture, drying potential, storage life and the
// chart's boundaries against the reference's worked values (ASHRAE model).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "grain/clima.h"
#include "psychro/modelo.h"

namespace arvent::grao {
namespace {

// Checks the grain formulas against fixed reference figures and, where the code solves for a root,
// against a second, slower solution. An isotherm text becomes an Isoterma, whose UE turns air
// temperature and humidity into grain moisture; Potencial then uses that same object to find the
// air leaving the grain. The storage life and chart boundary checks follow on the same units.
// Relative humidity and moisture travel as fractions, temperature in °C and pressure in kPa, and
// results are multiplied by 100 or 1000 only to meet the tables. The isotherm texts use decimal
// commas and take U on a dry basis.
const std::string kMilhoHenderson = "URE = 1-exp(-0,000086541*(T+49,81)*(100*U)^1,8634)";
const std::string kMilhoChung = "URE = exp(-374,34/(T+31,696)*exp(-0,18662*100*U))";
const std::string kMilhoOswin = "URE = 1/(((15,303+-0,10184*T)/(100*U))^3,0358+1)";
const std::string kSojaHenderson = "URE = 1-exp(-0,000305327*(T+134,136)*(100*U)^1,2164)";
const std::string kSojaHalsey = "URE = exp(-exp(2,87+-0,0054*T)/(100*U)^1,38)";

const FuncoesAr& Ashrae() { return FuncoesDe(ModeloAr::Ashrae2017); }

// One row of the moisture table. UR is a fraction while Mbs and mbu are percentages; the two are
// tied by mbu = Mbs / (100 + Mbs), so 14.00 dry basis is 14.00 / 114.00 = 12.28 wet basis. A NAN
// in mbu means the wet basis has no reference figure and is not compared.
struct CasoUE {
    const char* nome;
    std::string texto;
    FormaIsoterma forma;
    double T, UR, Mbs, mbu;  // % d.b., % w.b.
};

TEST(UmidadeDeEquilibrio, TabelaDeReferenciaEmFormaFechadaEPorBissecao) {
    const CasoUE casos[] = {
        {"milho Henderson 25/70", kMilhoHenderson, FormaIsoterma::Henderson, 25, 0.70, 16.52, 14.17},
        {"milho Henderson 10/85", kMilhoHenderson, FormaIsoterma::Henderson, 10, 0.85, 23.77, 19.21},
        {"milho Chung 25/70", kMilhoChung, FormaIsoterma::ChungPfost, 25, 0.70, 15.64, 13.52},
        {"milho Chung 10/85", kMilhoChung, FormaIsoterma::ChungPfost, 10, 0.85, 21.50, 17.69},
        {"milho Oswin 25/70", kMilhoOswin, FormaIsoterma::Oswin, 25, 0.70, 16.86, 14.43},
        {"milho Oswin 10/85", kMilhoOswin, FormaIsoterma::Oswin, 10, 0.85, 25.29, 20.19},
        {"soja Henderson 25/70", kSojaHenderson, FormaIsoterma::Henderson, 25, 0.70, 14.00, 12.28},
        {"soja Henderson 10/85", kSojaHenderson, FormaIsoterma::Henderson, 10, 0.85, 22.07, 18.08},
        {"soja Halsey 25/70", kSojaHalsey, FormaIsoterma::Halsey, 25, 0.70, 15.32, 13.28},
        {"soja Halsey 10/85", kSojaHalsey, FormaIsoterma::Halsey, 10, 0.85, 28.71, 22.31},
        // The registry's sanity figures at 25 °C and 60 %.
        {"milho Henderson 25/60", kMilhoHenderson, FormaIsoterma::Henderson, 25, 0.60, 14.26, NAN},
        {"milho Chung 25/60", kMilhoChung, FormaIsoterma::ChungPfost, 25, 0.60, 13.71, NAN},
        {"milho Oswin 25/60", kMilhoOswin, FormaIsoterma::Oswin, 25, 0.60, 14.58, NAN},
    };
    for (const CasoUE& c : casos) {
        SCOPED_TRACE(c.nome);
        const Isoterma iso(c.texto);
        // The form has to be checked by itself: a text that failed to match its template would
        // still be answered by bisection, and the moisture checks below would pass all the same.
        EXPECT_EQ(iso.Forma(), c.forma);
        const ResultadoUE r = iso.UE(c.T, c.UR);
        ASSERT_TRUE(r.Ok());
        // Worked for the first row: -ln(1 - 0.70) = 1.204, divided by 0.000086541 × 74.81 gives
        // 185.97, and its 1/1.8634 power is 16.52 % d.b. The tolerance is just over half of the
        // table's last digit.
        EXPECT_NEAR(100 * r.U, c.Mbs, 0.006);
        if (!std::isnan(c.mbu)) {
            EXPECT_NEAR(100 * r.BaseUmida(), c.mbu, 0.006);
        }
        // The closed form is the equation's inverse, and the bisection that
        // any other equation gets lands on it.
        EXPECT_NEAR(iso.URE(c.T, r.U), c.UR, 1e-12);
        const ResultadoUE b = iso.UEBissecao(c.T, c.UR);
        ASSERT_TRUE(b.Ok());
        EXPECT_NEAR(100 * b.U, 100 * r.U, 3e-6);
    }
}

// Covers the answers that are not plain numbers: an unrecognised equation, air outside the
// moisture range, air at saturation and a text that cannot be parsed. The last must surface
// through situacao, so constructing the Isoterma may not throw.
TEST(UmidadeDeEquilibrio, OutraEquacaoPeloAvaliadorEFaixaDita) {
    // The Henderson form written otherwise is no shipped template: the
    // evaluator and the bisection answer, with the same value.
    const Isoterma outra("URE = 1-exp(-0,000086541*(49,81+T)*(100*U)^1,8634)");
    EXPECT_EQ(outra.Forma(), FormaIsoterma::Outra);
    const ResultadoUE r = outra.UE(25, 0.70);
    ASSERT_TRUE(r.Ok());
    EXPECT_NEAR(100 * r.U, 16.52, 0.006);

    // Air so dry that even 0.1 % d.b. is wetter, and so humid that 100 %
    // d.b. is drier: said, not extrapolated, in both forms.
    const Isoterma chung(kMilhoChung);
    // At 0.1 % d.b. this equation already gives a humidity of about 0.0015, so 0.001 has no
    // moisture inside the range.
    EXPECT_EQ(chung.UE(25, 0.001).situacao, SituacaoUE::AbaixoDaFaixa);
    EXPECT_EQ(chung.UEBissecao(25, 0.001).situacao, SituacaoUE::AbaixoDaFaixa);
    const Isoterma baixa("URE = 1-exp(-0,0000001*(T+49,81)*(100*U)^1,8634)");
    // With this tiny coefficient even 100 % d.b. only reaches a humidity of about 0.04, far below
    // the 0.9 asked for.
    EXPECT_EQ(baixa.UE(25, 0.9).situacao, SituacaoUE::AcimaDaFaixa);
    EXPECT_EQ(baixa.UEBissecao(25, 0.9).situacao, SituacaoUE::AcimaDaFaixa);

    // Near-saturated air is taken at 99 % and flagged.
    const ResultadoUE s = Isoterma(kMilhoHenderson).UE(25, 1.0);
    ASSERT_TRUE(s.Ok());
    // At a humidity of 1 the Henderson inverse would need ln(0), which has no finite value. The
    // flag is what tells a caller that the answer belongs to 99 % air and not to the air it
    // passed.
    EXPECT_TRUE(s.urLimitada);
    EXPECT_NEAR(s.U, Isoterma(kMilhoHenderson).UE(25, 0.99).U, 1e-15);

    // A text the evaluator refuses shows up as an error, not a number.
    EXPECT_EQ(Isoterma("URE = 1-exp(-T*").UE(25, 0.5).situacao, SituacaoUE::Erro);
}

TEST(UmidadeDeEquilibrio, CoeficientesPelaPosicaoNoTexto) {
    // The exponent and the temperature offset swapped give a moisture the
    // size of a tenth of the right one: the convention matters.
    const Isoterma trocada("URE = 1-exp(-0,000086541*(T+1,8634)*(100*U)^49,81)");
    const ResultadoUE r = trocada.UE(25, 0.70);
    ASSERT_TRUE(r.Ok());
    // The swapped text gives about 1.13 % d.b. where the right one gives 16.52 %. It still parses
    // and solves with Ok(), so nothing but the size of the result reveals the swap.
    EXPECT_LT(100 * r.U, 2.0);
    const Isoterma certa(kMilhoHenderson);
    // Each number in the text counts, the literal 1 and 100 included: 1, -0.000086541, 49.81, 100,
    // 1.8634. That is why the offset sits at index 2 and the exponent at index 4. The assertion
    // also guards the indexing below.
    ASSERT_EQ(certa.Coeficientes().size(), 5u);
    EXPECT_DOUBLE_EQ(certa.Coeficientes()[2], 49.81);
    EXPECT_DOUBLE_EQ(certa.Coeficientes()[4], 1.8634);
    const Isoterma halsey(kSojaHalsey);
    // In "2,87+-0,0054*T" the minus belongs to the number, so the coefficient must come out
    // negative and not as a subtraction of 0.0054.
    EXPECT_DOUBLE_EQ(halsey.Coeficientes()[1], -0.0054);
}

// One row of the drying table: the air, the fan heat dT, the grain in % w.b., then the outlet air
// and the water taken up. dWg is in g per kg of dry air and dWm3 in g per m³; both are negative
// when the air wets the grain. The volume is that of the air before the fan: the rows with and
// without the 2 °C of heat share the ratio 1.158 between the two columns. NAN skips a comparison.
struct CasoPotencial {
    const char* nome;
    std::string texto;
    double T, UR, Patm, dT, grao;  // grain % w.b.
    double tSaida, URsaida, dWg, dWm3;
};

TEST(PotencialDeSecagem, CasosDeReferencia) {
    const CasoPotencial casos[] = {
        {"25/70 grao 18", kMilhoHenderson, 25, 0.70, 101.325, 0, 18, 22.65, 0.8621, 0.9876, 1.144},
        {"Brasilia", kMilhoHenderson, 25, 0.70, 88.770, 0, 18, 22.56, 0.8618, 1.030, 1.042},
        {"ventilador +2", kMilhoHenderson, 25, 0.70, 101.325, 2, 18, 23.24, 0.8643, 1.582, 1.832},
        {"grao 13 reumedece", kMilhoHenderson, 25, 0.70, 101.325, 0, 13, 26.06, 0.6369, -0.4430, -0.5130},
        {"10/85 grao 22", kMilhoHenderson, 10, 0.85, 101.325, 0, 22, 9.348, 0.9243, 0.2673, 0.3298},
        {"10/85 grao 18", kMilhoHenderson, 10, 0.85, 101.325, 0, 18, 10.40, 0.8073, -0.1622, -0.2002},
        {"soja Halsey", kSojaHalsey, 25, 0.70, 101.325, 0, 16, 23.97, 0.7668, 0.4308, 0.4988},
        // 47 °F, 70 %, corn at 21 %: the extension's example.
        {"Hellevang", kMilhoHenderson, (47 - 32) / 1.8, 0.70, 101.325, 0, 21, NAN, NAN, 0.6617, NAN},
    };
    for (const CasoPotencial& c : casos) {
        SCOPED_TRACE(c.nome);
        // The table's wet-basis percentage has to become a dry-basis fraction, which is what the
        // isotherm takes: 18 % is 0.18 / 0.82 = 0.2195.
        const PotencialSecagem p =
            Potencial(Ashrae(), c.T, c.UR, c.Patm, c.dT, Isoterma(c.texto), BaseSeca(c.grao / 100));
        ASSERT_TRUE(p.ok);
        if (!std::isnan(c.tSaida)) {
            // The tolerance grows with the value above 10 °C because the table keeps four
            // significant digits: 9.348 is held to 0.006 and 22.65 to about 0.014.
            EXPECT_NEAR(p.tSaida, c.tSaida, 0.006 * std::max(1.0, c.tSaida / 10));
        }
        if (!std::isnan(c.URsaida)) {
            EXPECT_NEAR(p.URsaida, c.URsaida, 6e-5);
        }
        EXPECT_NEAR(1000 * p.dW, c.dWg, 6e-4 * std::max(1.0, std::abs(c.dWg)));
        if (!std::isnan(c.dWm3)) {
            EXPECT_NEAR(1000 * p.dWvolume, c.dWm3, 6e-4 * std::max(1.0, std::abs(c.dWm3)));
        }
    }
}

// The searches against plain bisection on the model's own functions, over
// the air a weather file brings, both models, the four forms, with and
// without fan heat: the start, the secant steps and the tabled saturation
// pressure must land on the same wet bulb and outlet. Within 2.5 °C of 0 °C,
// where ice turns to water and the root is the bracket's choice, no
// comparison.
TEST(PotencialDeSecagem, MesmaRaizQueABisseccao) {
    // Needs a function that is negative at a and positive at b; the sign is not checked here. Two
    // hundred halvings shrink the interval to the resolution of a double, so no stopping test is
    // needed.
    const auto bisseccao = [](const auto& g, double a, double b) {  // g(a) < 0 < g(b)
        for (int k = 0; k < 200; ++k) {
            const double m = 0.5 * (a + b);
            (g(m) < 0 ? a : b) = m;
        }
        return 0.5 * (a + b);
    };
    int comparados = 0;
    for (const ModeloAr modelo : {ModeloAr::Arvent, ModeloAr::Ashrae2017})
        for (const std::string& texto : {kMilhoHenderson, kMilhoChung, kMilhoOswin, kSojaHalsey}) {
            const FuncoesAr& f = FuncoesDe(modelo);
            const Isoterma iso(texto);
            for (double Ta = -8; Ta <= 44; Ta += 2.6)
                for (double UR = 0.15; UR < 0.99; UR += 0.07)
                    for (const double dT : {0.0, 1.5})
                        for (const double m : {0.12, 0.18, 0.24}) {
                            const double Patm = 90.5, Tp = Ta + dT, U = BaseSeca(m);
                            // The humidity ratio is taken at the outdoor temperature Ta, not at
                            // Tp, because the fan heats the air without adding water.
                            const double W1 = f.UmidadeAbsoluta1(UR * f.PressaoVaporSaturado(Ta), Patm);
                            // The wet bulb of the heated air is the t at which the psychrometric
                            // equation, with dry bulb Tp, returns W1. At t = Tp the air would be
                            // saturated and hold more than W1, which gives the upper end its
                            // positive sign.
                            const double tu = bisseccao(
                                [&](double t) {
                                    return f.UmidadeAbsoluta2(Tp, t, f.UmidadeAbsolutaSaturada(t, Patm)) - W1;
                                },
                                Tp - 40, Tp);
                            const double Wsu = f.UmidadeAbsolutaSaturada(tu, Patm);
                            // Air crossing the grain is followed along a line of constant wet
                            // bulb, so its humidity ratio depends on the dry bulb alone.
                            const auto W = [&](double t) { return f.UmidadeAbsoluta2(t, tu, Wsu); };
                            // The humidity the grain would balance with, minus that of the air at
                            // the same t. At the wet bulb the air is saturated and the difference
                            // is negative; as t rises the air dries and it turns positive. The
                            // zero is the outlet state.
                            const auto g = [&](double t) {
                                return iso.URE(t, U) - f.PressaoVapor(W(t), Patm) / f.PressaoVaporSaturado(t);
                            };
                            // Without a sign change the bisection would settle on one end of the
                            // bracket and offer it as a root.
                            if (!(g(tu) < 0 && g(Tp + 40) > 0)) continue;
                            const double tSaida = bisseccao(g, tu, Tp + 40);
                            if (std::abs(tu) < 2.5 || std::abs(tSaida) < 2.5 || (tu < 0 && tSaida > 0)) continue;
                            SCOPED_TRACE(texto + " " + std::to_string(Ta) + " °C " + std::to_string(UR));
                            const PotencialSecagem p = Potencial(f, Ta, UR, Patm, dT, iso, U);
                            ASSERT_TRUE(p.ok);
                            EXPECT_NEAR(p.tSaida, tSaida, 1e-5);
                            EXPECT_NEAR(p.dW, W(tSaida) - W1, 1e-8);
                            ++comparados;
                        }
        }
    // The two skips above could silently empty the comparison, so the test also demands that
    // enough points were really compared.
    EXPECT_GT(comparados, 2000);
}

TEST(PotencialDeSecagem, TempoDeSecagemComArNatural) {
    // Corn 18 % → 14.5 % at 2 m³/(min·t), air 25 °C / 70 %.
    const double agua = AguaARemover(0.18, 0.145);
    // Water per tonne of grain at the initial moisture: 1000 × (0.18 - 0.145) / (1 - 0.145) =
    // 40.94 kg.
    EXPECT_NEAR(agua, 40.94, 0.005);
    const Isoterma iso(kMilhoHenderson);
    struct {
        double Patm, fluxo, horas;
    } casos[] = {{101.325, 139.0, 298.3}, {88.770, 121.4, 327.5}};
    for (const auto& c : casos) {
        const PotencialSecagem p = Potencial(Ashrae(), 25, 0.70, c.Patm, 0, iso, BaseSeca(0.18));
        // 2 m³/min is 120 m³/h, and at about 0.863 m³ per kg of dry air that makes 139.0 kg/h.
        const double m = FluxoArSeco(2, p.volume);
        EXPECT_NEAR(m, c.fluxo, 0.05);
        // Hours are water over water carried per hour: 40.94 / (139.0 × 0.0009876) is about 298.
        // At 88.770 kPa each kilogram of air takes up more, but fewer kilograms flow, and drying
        // takes longer.
        EXPECT_NEAR(agua / (m * p.dW), c.horas, 0.05);
    }
    EXPECT_NEAR(HorasFrenteResfriamento(0.1), 167.2, 0.06);
}

// Life is proportional to the temperature multiplier at a given moisture: 275.0 days at 15.6 °C
// times 0.3712 / 0.9905 gives the 103.1 days at 25 °C.
TEST(VidaDeArmazenamento, MilhoPelosMultiplicadores) {
    EXPECT_NEAR(MultiplicadorTemperaturaMilho(15.6, 0.15, MultiplicadorTemperatura::D535), 0.9905, 5e-5);
    EXPECT_NEAR(MultiplicadorTemperaturaMilho(25, 0.15, MultiplicadorTemperatura::D535), 0.3712, 5e-5);
    EXPECT_NEAR(MultiplicadorUmidadeMilho(0.15), 28.88, 0.005);
    EXPECT_NEAR(MultiplicadorUmidadeMilho(0.25), 0.9966, 5e-5);
    // Takes °F, unlike diasC below. The difference shows: 60 °F is 15.56 °C and gives 276.3 days,
    // while 15.6 °C gives 275.0.
    const auto dias = [](double TF, double m, MultiplicadorTemperatura k = MultiplicadorTemperatura::D535) {
        return TempoArmazenamento((TF - 32) / 1.8, m, k) / 24;
    };
    const auto diasC = [](double T, double m) { return TempoArmazenamento(T, m) / 24; };
    EXPECT_NEAR(diasC(15.6, 0.15), 275.0, 0.05);
    EXPECT_NEAR(dias(60, 0.15), 276.3, 0.05);
    EXPECT_NEAR(diasC(25, 0.15), 103.1, 0.05);
    // The published 88 and 39 d, at 60 °F as the reference computes them.
    EXPECT_NEAR(dias(60, 0.17), 88.6, 0.05);
    EXPECT_NEAR(dias(60, 0.19), 39.0, 0.05);
    // The 20 % row of the published table, 40 to 80 °F, and 18 / 22 / 24 %
    // at 60 °F.
    const double linha20[] = {142.4, 63.3, 28.2, 16.1, 9.2};
    // The row covers both branches of the multiplier: life falls about 2.25 times per 10 °F up to
    // 60 °F and about 1.75 times per 10 °F after it.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(dias(40 + 10 * k, 0.20), linha20[k], 0.051) << 40 + 10 * k << " °F";
    EXPECT_NEAR(dias(60, 0.18), 56.9, 0.05);
    EXPECT_NEAR(dias(60, 0.22), 16.7, 0.05);
    EXPECT_NEAR(dias(60, 0.24), 11.2, 0.05);
    // Thompson's multiplier, below 60 °F the gentler one.
    EXPECT_NEAR(dias(40, 0.20, MultiplicadorTemperatura::Thompson), 89.9, 0.05);
    EXPECT_NEAR(dias(50, 0.20, MultiplicadorTemperatura::Thompson), 50.3, 0.05);
    // Continuous at 60 °F and at 80 °F.
    const double T60 = (60 - 32) / 1.8, T80 = (80 - 32) / 1.8;
    // The two sides of a branch limit are computed by different expressions, so expecting one
    // value a hair below and at the limit shows there is no step.
    EXPECT_NEAR(MultiplicadorTemperaturaMilho(T60 - 1e-9, 0.20, MultiplicadorTemperatura::D535), 0.99508, 5e-6);
    EXPECT_NEAR(MultiplicadorTemperaturaMilho(T60, 0.20, MultiplicadorTemperatura::D535), 0.99508, 5e-6);
    EXPECT_NEAR(MultiplicadorTemperaturaMilho(T80 - 1e-9, 0.235, MultiplicadorTemperatura::D535), 0.36709, 5e-6);
    EXPECT_NEAR(MultiplicadorTemperaturaMilho(T80, 0.235, MultiplicadorTemperatura::D535), 0.36709, 5e-6);
}

TEST(VidaDeArmazenamento, AcumuladaEmDoisPeriodosEProdutos) {
    // Each period uses up its length divided by the whole life in that air: 10 of 103.1 days is
    // 0.0970, and 20 of 275.0 days is 0.0727.
    const double L1 = 10 * 24 / TempoArmazenamento(25, 0.15);
    const double L2 = 20 * 24 / TempoArmazenamento(15.6, 0.15);
    EXPECT_NEAR(L1, 0.09702, 1e-5);
    EXPECT_NEAR(L2, 0.07273, 1e-5);
    EXPECT_NEAR(L1 + L2, 0.1698, 5e-5);
    // What is left of the life, 0.8302, is counted at the conditions to come: 0.8302 × 103.1 =
    // 85.6 days.
    EXPECT_NEAR((1 - L1 - L2) * TempoArmazenamento(25, 0.15) / 24, 85.6, 0.05);

    Lote soja;
    soja.grao = GraoDoProduto("Soja");
    soja.umidade = 0.11;
    Lote milho;
    milho.grao = GraoDoProduto("Milho");
    milho.umidade = 0.14;
    EXPECT_EQ(soja.grao, GraoVida::Soja);
    EXPECT_TRUE(VidaAproximada(soja));
    EXPECT_FALSE(VidaAproximada(milho));
    // Soybean at 11 % is given the life of corn at 14 %, which is why VidaAproximada marks it.
    EXPECT_DOUBLE_EQ(*TempoArmazenamentoLote(soja, 20), *TempoArmazenamentoLote(milho, 20));
    EXPECT_EQ(GraoDoProduto("Feijão carioca"), GraoVida::Nenhum);
    EXPECT_EQ(GraoDoProduto("Trigo"), GraoVida::Nenhum);
    Lote feijao;
    feijao.grao = GraoDoProduto("Feijão");
    // A product with no storage model yields an empty optional, so callers must test it before
    // reading a number.
    EXPECT_FALSE(TempoArmazenamentoLote(feijao, 20).has_value());
}

TEST(Fronteiras, ValoresDoGrafico) {
    // Corn 13 % w.b., grain at 25 °C, no fan heat.
    Regras r;
    // The other rules keep their defaults, and the expected figures below depend on them: changing
    // a default in Regras can move these values.
    r.dTventilador = 0;
    const Isoterma iso(kMilhoHenderson);
    // This is saturated air at the grain's temperature: 0.621945 × 3.169 / (101.325 - 3.169) =
    // 0.02008. A lower pressure shrinks the divisor and raises the boundary to 23.03 g/kg.
    EXPECT_NEAR(1000 * FronteiraCondensacao(Ashrae(), 25, r, 101.325), 20.08, 0.005);
    EXPECT_NEAR(1000 * FronteiraCondensacao(Ashrae(), 25, r, 88.770), 23.03, 0.005);
    // 12.45 g/kg at 20 °C corresponds to 85 % relative humidity, a vapour pressure of 0.85 × 2.339
    // = 1.988 kPa.
    EXPECT_NEAR(1000 * FronteiraURmax(Ashrae(), 20, r, 101.325), 12.45, 0.005);
    // Pairs of °C and g/kg. At 25 °C corn at 13 % w.b., or 14.94 % d.b., balances air at about
    // 63.2 %, which holds 12.54 g/kg.
    const double isolinha[][2] = {{15, 6.123}, {20, 8.828}, {25, 12.54}, {30, 17.57}};
    for (const auto& p : isolinha)
        EXPECT_NEAR(1000 * *IsolinhaUE(Ashrae(), p[0], iso, 0.13, r, 101.325), p[1], 0.0006 * p[1]) << p[0];
    r.dTventilador = 1;
    EXPECT_DOUBLE_EQ(FronteiraResfriamento(25, r), 19);
}

}  // namespace
}  // namespace arvent::grao
