// The fast wet-bulb and constant-volume searches against the literal ones:
// the same double to the bit, or the same kind of error, on every input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "busca_literal.h"
#include "psychro/busca.h"
#include "base/erros.h"
#include "psychro/psicrometria.h"
#include "psychro/tabelas_busca.h"

using namespace arvent;

namespace {

constexpr double P0 = 101.325;
constexpr double kAltitudes[] = {0, 650, 1500, 3000};

using Busca = std::function<double(double, double, double, int*)>;

// What a search gave: the result's bits or the kind of error, and the count.
struct Desfecho {
    std::uint64_t bits = 0;
    std::string erro;  // empty: no error
    int n = -1;
};

Desfecho Roda(const Busca& busca, double TS, double x, double Patm) {
    Desfecho d;
    try {
        d.bits = std::bit_cast<std::uint64_t>(busca(TS, x, Patm, &d.n));
    } catch (const ErroPressaoVaporSaturado&) {
        d.erro = "ErroPressaoVaporSaturado";
    } catch (const ErroAritmetico&) {
        d.erro = "ErroAritmetico";
    } catch (const std::exception& e) {
        d.erro = std::string("other: ") + e.what();
    }
    return d;
}

std::string Exato(double v) {
    char s[64];
    std::snprintf(s, sizeof s, "%.17g", v);
    return s;
}

std::string Texto(const Desfecho& d) {
    return d.erro.empty() ? Exato(std::bit_cast<double>(d.bits)) : d.erro;
}

// Both versions of one search, with the evaluations they made.
struct Comparador {
    Busca literal, rapida;
    const char* nome;
    long estados = 0, avaliacoesLiteral = 0, avaliacoesRapida = 0, diferencas = 0;

    // Runs both; a difference fails the test (the first few are shown).
    Desfecho operator()(double TS, double x, double Patm) {
        const Desfecho a = Roda(literal, TS, x, Patm);
        const Desfecho b = Roda(rapida, TS, x, Patm);
        ++estados;
        avaliacoesLiteral += a.erro.empty() ? a.n : 0;
        avaliacoesRapida += b.erro.empty() ? b.n : 0;
        if (a.bits != b.bits || a.erro != b.erro) {
            if (++diferencas <= 5)
                ADD_FAILURE() << nome << "(" << Exato(TS) << ", " << Exato(x) << ", "
                              << Exato(Patm) << "): literal " << Texto(a) << ", fast "
                              << Texto(b);
        }
        return b;
    }
    void Relata(const std::string& onde) const {
        std::cout << "[ figures  ] " << onde << " " << nome << ": " << estados
                  << " states, saturation pressures per state: literal "
                  << static_cast<double>(avaliacoesLiteral) / estados << ", fast "
                  << static_cast<double>(avaliacoesRapida) / estados << "\n";
    }
};

Comparador Umida() { return {TemperaturaUmidaLiteral, TemperaturaUmida, "TemperaturaUmida"}; }
Comparador Especifica() {
    return {TemperaturaEspecificaLiteral, TemperaturaEspecifica, "TemperaturaEspecifica"};
}

// Both searches for the air of dry bulb TS and relative humidity UR
// (fraction). False when the air itself cannot be formed (P = Patm).
bool ComparaAr(Comparador& umida, Comparador& especifica, double TS, double UR, double Patm) {
    double W;
    try {
        W = UmidadeAbsoluta1(UR * PressaoVaporSaturado(TS), Patm);
    } catch (const ErroAritmetico&) {
        return false;
    }
    umida(TS, Entalpia(TS, W), Patm);
    especifica(TS, VolumeESpecifico(TS, W, Patm), Patm);
    return true;
}

}  // namespace

TEST(DesceDegraus, SameDoublesAsRepeatedSubtraction) {
    std::vector<double> inicios = {0.0, -0.0, 0.05, -0.05, 399.95, -99.95, 1e-300, 1100.0};
    for (double b = 0.25; b <= 2048; b *= 2)  // binade edges and their neighbours
        for (double x : {b, -b})
            for (double d : {0.0, 0.05, 0.1, 0.15})
                for (double y : {x + d, x - d})
                    inicios.insert(inicios.end(), {y, std::nextafter(y, 0.0),
                                                   std::nextafter(y, 2 * y + 1)});
    std::mt19937_64 gerador(7);
    std::uniform_real_distribution<double> faixa(-150.0, 1100.0);
    for (int i = 0; i < 300; ++i) inicios.push_back(faixa(gerador));
    for (double r0 : inicios) {
        double r = r0;
        for (long m = 1; m <= 6000; ++m) {
            r = r - 0.1;
            if (m > 100 && m % 7 != 0) continue;  // every step near the start, then a sample
            if (DesceDegraus(r0, m) != r) {
                ADD_FAILURE() << "from " << Exato(r0) << ", " << m << " steps";
                break;
            }
        }
    }
    EXPECT_EQ(DesceDegraus(25.0, 0), 25.0);
}

// The tables the program carries are the formula's, to the bit: the build
// wrote each number whole and into its own place.
TEST(TabelasBusca, CarriedTablesHoldTheFormulasBits) {
    const auto lnPS = std::make_unique<busca::TabelaLnPS>();
    const auto inicio = std::make_unique<busca::TabelaInicio>();
    busca::FazTabelaLnPS(*lnPS);
    busca::FazTabelaInicio(*lnPS, *inicio);
    const auto iguais = [](const double* a, const double* b, size_t n, const char* nome) {
        for (size_t i = 0; i < n; ++i)
            if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) {
                ADD_FAILURE() << nome << "[" << i << "]: carried " << Exato(a[i]) << ", formula " << Exato(b[i]);
                return;
            }
    };
    const busca::TabelaLnPS& c = busca::TabelaCompilada();
    iguais(c.gelo, lnPS->gelo, std::size(c.gelo), "gelo");
    iguais(c.agua, lnPS->agua, std::size(c.agua), "agua");
    iguais(c.invc, lnPS->invc, std::size(c.invc), "invc");
    iguais(c.lnc, lnPS->lnc, std::size(c.lnc), "lnc");
    iguais(c.incMin, lnPS->incMin, std::size(c.incMin), "incMin");
    iguais(c.incMax, lnPS->incMax, std::size(c.incMax), "incMax");
    iguais(&busca::InicioCompilado().t[0][0], &inicio->t[0][0],
           busca::TabelaInicio::kNP * busca::TabelaInicio::kNE, "inicio");
}

// The worked examples: the literal counts are checked with the other
// property functions; the fast searches give the same doubles with a
// fraction of the evaluations where there is a walk to skip.
// The premise the searches use to skip trials: over a step of at most 0.1 K
// the logarithm of the saturation pressure grows within the tabulated slopes
// (only at least the least slope across the ice/water jump, which rises).
// Random steps, and steps next to the ends of the degrees, the jump and the
// ends of the stretch. The allowance is the formula's rounding.
TEST(BuscaRapida, SaturationPressureGrowsWithinTheTabulatedSlopes) {
    std::mt19937_64 gerador(7);
    std::uniform_real_distribution<double> base(-100.0, 400.0), passo(0.0, 0.1), perto(-1e-6, 1e-6);
    std::vector<double> Ts;
    for (int i = 0; i < 400000; ++i) Ts.push_back(base(gerador));
    for (int g = -100; g < 400; ++g)
        for (double d : {0.0, 1e-9, 0.999999, 0.9, 0.95}) Ts.push_back(g + d);
    for (int i = 0; i < 20000; ++i) Ts.push_back(-0.1 + perto(gerador) * 1e5);
    int falhas = 0;
    for (double T : Ts) {
        if (T < -100 || T >= 400) continue;
        double minima, maxima;
        InclinacoesLnPS(T, minima, maxima);
        ASSERT_GT(minima, 0);
        ASSERT_GE(maxima, minima);
        for (double h : {passo(gerador), 0.1, 1e-7}) {
            const double cresce = std::log(PressaoVaporSaturado(T + h)) - std::log(PressaoVaporSaturado(T));
            const bool cruza = T < 0 && T + h >= 0;
            const bool ok = cresce >= minima * h - 1e-13 && (cruza || cresce <= maxima * h + 1e-13);
            if (!ok && ++falhas <= 5)
                ADD_FAILURE() << "at " << Exato(T) << " + " << Exato(h) << ": growth " << Exato(cresce)
                              << ", slopes " << Exato(minima) << " … " << Exato(maxima);
        }
    }
}

TEST(BuscaRapida, WorkedExamplesSameResultFewerEvaluations) {
    const double W25 = UmidadeAbsoluta1(0.5 * PressaoVaporSaturado(25), P0);
    const double W05 = UmidadeAbsoluta1(0.999 * PressaoVaporSaturado(0.5), P0);
    struct Caso {
        const char* nome;
        Busca literal, rapida;
        double TS, x;
        int maximo;  // evaluations the fast search may make
    } casos[] = {
        {"wet bulb 25 °C / 50 %", TemperaturaUmidaLiteral, TemperaturaUmida, 25,
         Entalpia(25, W25), 71 / 8},
        // The first trial overshoots: nothing to skip.
        {"wet bulb 0.5 °C / 99.9 %", TemperaturaUmidaLiteral, TemperaturaUmida, 0.5,
         Entalpia(0.5, W05), 2},
        {"volume line from 25 °C, 5 g/kg", TemperaturaEspecificaLiteral, TemperaturaEspecifica,
         25, VolumeESpecifico(25, 0.005, P0), 49 / 8},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Desfecho a = Roda(c.literal, c.TS, c.x, P0);
        const Desfecho b = Roda(c.rapida, c.TS, c.x, P0);
        EXPECT_EQ(Texto(b), Texto(a));
        EXPECT_GE(b.n, 1);
        EXPECT_LE(b.n, c.maximo);
    }
}

// 10^6 random states, a quarter at each altitude (one test each, so that
// they run side by side): dry bulb -30…90 °C, relative humidity 0.1…100 %.
class IdentidadeAleatoria : public ::testing::TestWithParam<double> {};

TEST_P(IdentidadeAleatoria, SameResultsAsLiteralSearch) {
    const double altitude = GetParam();
    const double Patm = PressaoAtmosferica(altitude);
    std::mt19937_64 gerador(1000 + static_cast<unsigned>(altitude));
    std::uniform_real_distribution<double> tbs(-30.0, 90.0), ur(0.001, 1.0);
    Comparador umida = Umida(), especifica = Especifica();
    long estados = 0;
    while (estados < 250000)
        if (ComparaAr(umida, especifica, tbs(gerador), ur(gerador), Patm)) ++estados;
    const std::string onde = std::to_string(static_cast<int>(altitude)) + " m";
    umida.Relata(onde);
    especifica.Relata(onde);
    // The point of the fast search: the walk is bracketed, not taken (the
    // speed target itself is the benchmark's).
    EXPECT_LT(umida.avaliacoesRapida * 8, umida.avaliacoesLiteral);
    EXPECT_LT(especifica.avaliacoesRapida * 8, especifica.avaliacoesLiteral);
}

INSTANTIATE_TEST_SUITE_P(Altitudes, IdentidadeAleatoria, ::testing::ValuesIn(kAltitudes));

// However wrong the estimate of the crossing, the bracketing must land on
// the same rung: estimates moved up and down the ladder by up to 60 °C,
// which sends the search through its slow paths (creeping, bisection, the
// bottom of the stretch).
TEST(BuscaRapida, WrongEstimatesChangeNothing) {
    for (double vies : {-60.0, -5.0, -0.6, -0.15, 0.15, 0.6, 5.0, 60.0}) {
        SCOPED_TRACE(vies);
        Comparador umida{TemperaturaUmidaLiteral,
                         [vies](double TS, double Et, double Patm, int* n) {
                             return TemperaturaUmidaViesada(TS, Et, Patm, vies, n);
                         },
                         "TemperaturaUmidaViesada"};
        Comparador especifica{TemperaturaEspecificaLiteral,
                              [vies](double TS, double Vt, double Patm, int* n) {
                                  return TemperaturaEspecificaViesada(TS, Vt, Patm, vies, n);
                              },
                              "TemperaturaEspecificaViesada"};
        std::mt19937_64 gerador(99);
        std::uniform_real_distribution<double> tbs(-99.0, 120.0), ur(0.0, 1.0);
        for (int i = 0; i < 5000; ++i)
            ComparaAr(umida, especifica, tbs(gerador), ur(gerador),
                      PressaoAtmosferica(kAltitudes[i % 4]));
    }
}

// The chart's lines of constant enthalpy and constant specific volume, built
// as the grid builds them, for the default scale and for 1 °C steps.
TEST(BuscaRapida, ChartGridLines) {
    struct Escala { double Tmin, Tmax, sizeh, sizeV, Wmin, Wmax; } escalas[] = {
        {10, 100, 10, 15, 0, 35},
        {10, 100, 1, 1, 0, 35},
        {-20, 50, 1, 1, 0, 20},
        {10, 100, 1, 1, 5, 35},
    };
    for (double altitude : kAltitudes) {
        const double Patm = PressaoAtmosferica(altitude);
        for (const auto& e : escalas) {
            Comparador umida = Umida(), especifica = Especifica();
            const double H2 = Entalpia(e.Tmax, e.Wmax / 1000);
            double T = e.Tmin + e.sizeh, H1 = Entalpia(e.Tmin, e.Wmin / 1000);
            while (H1 < H2) {
                H1 = Entalpia(T, e.Wmin / 1000);
                umida(T, H1, Patm);
                T = T + e.sizeh;
            }
            const double V2 = VolumeESpecifico(e.Tmax, e.Wmax / 1000, Patm);
            T = e.Tmin + e.sizeV;
            double V1 = VolumeESpecifico(e.Tmin, e.Wmin / 1000, Patm);
            while (V1 < V2) {
                V1 = VolumeESpecifico(T, e.Wmin / 1000, Patm);
                especifica(T, V1, Patm);
                T = T + e.sizeV;
            }
            EXPECT_GT(umida.estados, 3);
            EXPECT_GT(especifica.estados, 3);
        }
    }
}

// The ice branch lies below the water branch at 0 °C, so going down across
// the jump the tested humidity still rises: the stretch spans it. States
// whose search ends near 0 °C, from either side.
TEST(BuscaRapida, AcrossTheIceWaterJump) {
    Comparador umida = Umida(), especifica = Especifica();
    for (double altitude : kAltitudes)
        for (double TS = -2.0; TS <= 10.0; TS += 0.0031)
            for (double UR : {0.05, 0.2, 0.4, 0.6, 0.8, 0.9, 0.95, 0.99, 0.999, 1.0})
                ComparaAr(umida, especifica, TS, UR, PressaoAtmosferica(altitude));
    EXPECT_GT(umida.estados, 100000);
    // Crossings exactly at the jump: lines whose rung just below 0 °C is the
    // first to saturate.
    for (double TS : {0.1, 0.05, 0.3, 1.0, 2.0})
        for (double d = -0.02; d <= 0.02; d += 0.0005) {
            const double PS = PressaoVaporSaturado(-1e-9) * (0.995 + d);
            const double W = UmidadeAbsoluta1(PS, P0);
            umida(TS, Entalpia(0, W), P0);
            especifica(TS, VolumeESpecifico(0, W, P0), P0);
        }
}

// Very hot, nearly saturated air at altitude: the saturation pressure nears
// or passes Patm and the mixing ratio of the air turns negative. There the
// tested humidity is no longer monotone and the fast search walks the
// ladder literally, making exactly the literal trials.
TEST(BuscaRapida, NearAtmosphericPressureFallsBackToTheWalk) {
    Comparador umida = Umida(), especifica = Especifica();
    int literais = 0;
    for (double altitude : {1500.0, 3000.0, 5000.0, 8000.0}) {
        const double Patm = PressaoAtmosferica(altitude);
        for (double TS = 80.0; TS < 100.0; TS += 0.1)
            for (double UR = 0.90; UR <= 1.0; UR += 0.005) {
                const double P = UR * PressaoVaporSaturado(TS);
                if (P == Patm) continue;
                // No such air exists where W < 0; the searches still meet
                // these lines (the chart's, and direct calls).
                const double W = kRazaoMolar * P / (Patm - P);
                for (Comparador* c : {&umida, &especifica}) {
                    const double x = c == &umida ? Entalpia(TS, W) : VolumeESpecifico(TS, W, Patm);
                    const Desfecho b = (*c)(TS, x, Patm);
                    if (W < 0) {
                        EXPECT_EQ(b.n, Roda(c->literal, TS, x, Patm).n) << TS << " " << UR;
                        ++literais;
                    }
                }
            }
    }
    EXPECT_GT(literais, 1000);
}

// Dry air (the longest walks, from far above the stretch too) and saturated
// air, over the whole range of dry bulbs.
TEST(BuscaRapida, DryAndSaturatedAir) {
    Comparador umida = Umida(), especifica = Especifica();
    for (double altitude : kAltitudes) {
        const double Patm = PressaoAtmosferica(altitude);
        for (double TS = -30.0; TS <= 450.0; TS += 0.7)
            for (double UR : {0.0, 0.001, 1.0})
                if (UR * PressaoVaporSaturado(TS) < Patm)
                    ComparaAr(umida, especifica, TS, UR, Patm);
    }
    umida.Relata("dry and saturated");
    especifica.Relata("dry and saturated");
}

// Around -100 °C the water branch returns with a higher saturation pressure:
// below that the fast search walks; at and above it, it brackets.
TEST(BuscaRapida, AroundTheLowerBranchJump) {
    Comparador umida = Umida(), especifica = Especifica();
    for (double TS = -100.6; TS <= -95.0; TS += 0.013)
        for (double UR : {0.0, 0.01, 0.5, 0.9, 0.99, 1.0}) ComparaAr(umida, especifica, TS, UR, P0);
    // At very low pressures air saturates only below -100 °C: the search
    // brackets down to the end of the stretch and walks on from there.
    for (double lgP = -7.0; lgP <= -2.0; lgP += 0.05)
        for (double TS : {-90.0, -50.0, 25.0})
            for (double W : {0.0, 0.001}) {
                const double Patm = std::pow(10.0, lgP);
                umida(TS, Entalpia(TS, W), Patm);
                especifica(TS, VolumeESpecifico(TS, W, Patm), Patm);
            }
    for (double TS : {-100.1, -100.05 - 1e-12, -120.0, -150.0}) {
        const double W = UmidadeAbsoluta1(0.5 * PressaoVaporSaturado(TS), P0);
        EXPECT_EQ(umida(TS, Entalpia(TS, W), P0).n,
                  Roda(TemperaturaUmidaLiteral, TS, Entalpia(TS, W), P0).n);
    }
}

// Inputs on which the literal search raises an error, stops on the smallest
// step, or that no state of air produces: the fast search does the same.
TEST(BuscaRapida, FaultsStayFaults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string pvs = "ErroPressaoVaporSaturado", arit = "ErroAritmetico", valor;
    struct Caso {
        const char* nome;
        double TS, x, Patm;
        std::string umida, especifica;  // the error each search raises, or empty
    } casos[] = {
        {"no pressure: walks into the overflow below -273.16 °C", 25, 50, 0.0, pvs, pvs},
        {"negative pressure", 25, 0.86, -5.0, pvs, pvs},
        {"tiny pressure", 25, 50, 1e-300, pvs, pvs},
        {"first trial overflows", 1000, 50, P0, pvs, pvs},
        {"first trial just below the overflow", 969.7, 2000, P0, pvs, pvs},
        {"first trial at -273.16 °C exactly", -273.06, 0, P0, arit, arit},
        {"dry bulb not a number", nan, 50, P0, arit, arit},
        {"line value not a number", 25, nan, P0, arit, arit},
        {"pressure not a number", 25, 50, nan, arit, arit},
        {"infinite dry bulb", inf, 50, P0, arit, arit},
        {"infinite line value", 25, inf, P0, arit, arit},
        {"below any air: no volume, negative enthalpy", 25, 0, P0, valor, pvs},
        {"negative line value", 25, -1, P0, valor, valor},
        {"overshoots at once, halves to the smallest step", 25, 1e6, P0, valor, valor},
        {"enthalpy beyond the monotone range", 25, -1600, P0, valor, valor},
        {"pressure beyond the monotone range", 25, 50, 2000, valor, valor},
        {"walk from far above the stretch", 500, 600, P0, valor, valor},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Comparador umida = Umida(), especifica = Especifica();
        EXPECT_EQ(umida(c.TS, c.x, c.Patm).erro, c.umida);
        EXPECT_EQ(especifica(c.TS, c.x, c.Patm).erro, c.especifica);
    }
}
