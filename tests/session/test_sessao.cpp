// The session's rules without any window: how points are numbered, how a
// treatment continues the last one, the language number and the site field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "psychro/estado.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"
#include "session/sessao.h"

using namespace arvent;

namespace {

// Standard sea level pressure in kPa, used for the states of the chain tests.
constexpr double P0 = 101.325;

// One step a user's actions make of the session, and the number it gives
// (0 where the step gives none).
struct Passo {
    const char* nome;
    // The session is passed by reference, so each step works on what the earlier steps left.
    std::function<int(Sessao&)> faz;
};

// The number given is the first of the treatment's pair: 1 stands for points 1 and 2. Repeating
// the step alone gives the same number again.
const Passo kTratamento{"treatment", [](Sessao& s) { return s.NumeraTratamento(); }};
// Lets the next treatment start on the last one's second point, so 1 is followed by 2. Before any
// treatment it has no effect.
const Passo kNovo{"treatment chosen", [](Sessao& s) { s.SeparaProximoTratamento(); return 0; }};
// The first pick moves the last point on by two and later picks by one: 2, 3, 4 from the start, or
// 3, 4 after a treatment whose pair already uses points 1 and 2.
const Passo kClique{"pick", [](Sessao& s) { return s.PontoClicado(); }};
// Resets the last point and the memory of earlier picks, so the next pick gives 2 again.
const Passo kPontos{"analysis chosen", [](Sessao& s) { s.RecomecaPontos(); return 0; }};
// Resets the last point but remembers that a pick was made, so a pick afterwards gives 1 and not
// 2.
const Passo kLimpar{"cleared", [](Sessao& s) { s.RecomecaCadeia(); return 0; }};

struct Caso {
    const char* nome;
    std::vector<Passo> passos;
    // Needs one entry per step, the zeros included, because the whole vectors are compared.
    std::vector<int> numeros;  // what each step gives
    int pto;                   // the last point shown afterwards
};

}  // namespace

TEST(Numeracao, PontosDosTratamentosEDosCliques) {
    const Caso casos[] = {
        {"the first treatment shows points 1 and 2", {kTratamento}, {1}, 1},
        {"calculated again, it writes the same pair", {kTratamento, kTratamento}, {1, 1}, 1},
        {"a treatment chosen anew starts on the last point 2",
         {kTratamento, kNovo, kTratamento, kNovo, kTratamento}, {1, 0, 2, 0, 3}, 3},
        {"choosing anew before any treatment changes nothing", {kNovo, kTratamento}, {0, 1}, 1},
        {"the first pick skips a number, the next ones follow", {kClique, kClique, kClique}, {2, 3, 4}, 4},
        {"a pick after a treatment", {kTratamento, kClique, kClique}, {1, 3, 4}, 4},
        {"a new analysis numbers from scratch, picks included",
         {kClique, kClique, kPontos, kClique}, {2, 3, 0, 2}, 2},
        {"after a new analysis a treatment takes point 1", {kTratamento, kNovo, kTratamento, kPontos, kTratamento},
         {1, 0, 2, 0, 1}, 1},
        {"clearing restarts the treatments but not the pick count",
         {kClique, kLimpar, kClique}, {2, 0, 1}, 1},
        {"after clearing a treatment chosen anew is point 1 again",
         {kTratamento, kNovo, kTratamento, kLimpar, kNovo, kTratamento}, {1, 0, 2, 0, 0, 1}, 1},
    };
    for (const Caso& c : casos) {
        // A fresh session per case keeps the numbering of one case out of the next.
        Sessao s;
        std::vector<int> dados;
        for (const Passo& p : c.passos) dados.push_back(p.faz(s));
        EXPECT_EQ(dados, c.numeros) << c.nome;
        EXPECT_EQ(s.pto(), c.pto) << c.nome;
    }
}

TEST(Cadeia, SemTratamentoNadaContinua) {
    // A new session has no last state, so both getters come back empty; the other tests
    // dereference them only after Encadeia.
    Sessao s;
    EXPECT_FALSE(s.Anterior());
    EXPECT_FALSE(s.TextoAnterior(Propriedade::TBS));
    // Not even the old "no point" marker.
    EXPECT_FALSE(s.ContinuaCadeia(-1000, Propriedade::UR, -1000));
}

TEST(Cadeia, ContinuaQuandoOsValoresSaoOsMostrados) {
    Sessao s;
    const Estado b = TBSUR(35, 28.7, P0);
    s.Encadeia(b);
    ASSERT_TRUE(s.Anterior());
    EXPECT_EQ(s.Anterior()->TBS, b.TBS);
    EXPECT_EQ(*s.TextoAnterior(Propriedade::TBS), "35,00");
    // The state keeps the humidity as a fraction and the mixing ratio in kg/kg, while the fields
    // show percent and g/kg, hence the factors 100 and 1000. TBSUR itself takes the humidity in
    // percent.
    EXPECT_EQ(*s.TextoAnterior(Propriedade::UR), FormataFixo(b.UR * 100, 2));
    EXPECT_EQ(*s.TextoAnterior(Propriedade::UA), FormataFixo(b.UA * 1000, 2));
    // The values are read back from the shown texts, as if the user had left the fields untouched.
    const double ur = LeNumero(*s.TextoAnterior(Propriedade::UR));
    const double rm = LeNumero(*s.TextoAnterior(Propriedade::UA));
    // A point continues the chain only if the dry bulb and the second property both equal the
    // shown numbers, and the second value is compared with the property it is given as. The exact
    // humidity therefore matches only if rounding to two decimals did not change it, which is why
    // that case computes its own expectation.
    struct {
        const char* nome;
        double TBS;
        Propriedade segunda;
        double valor;
        bool continua;
    } casos[] = {
        {"the carried-over humidity", 35, Propriedade::UR, ur, true},
        {"the carried-over mixing ratio", 35, Propriedade::UA, rm, true},
        {"the humidity where the ratio is carried", 35, Propriedade::UA, ur, false},
        {"a dry bulb one hundredth off", 35.01, Propriedade::UR, ur, false},
        {"a humidity one hundredth off", 35, Propriedade::UR, ur + 0.01, false},
        {"the exact humidity, not the one shown", 35, Propriedade::UR, b.UR * 100, b.UR * 100 == ur},
    };
    for (const auto& c : casos) EXPECT_EQ(s.ContinuaCadeia(c.TBS, c.segunda, c.valor), c.continua) << c.nome;
}

TEST(Cadeia, ComparaNasCasasMostradas) {
    // 20,125 is exact in binary: the test follows the shown rounding, not a
    // second one of its own.
    Sessao s;
    Estado b = TBSUR(20.125, 50, P0);
    s.Encadeia(b);
    // 20,125 lies halfway between 20,12 and 20,13. The text is taken from the session, so the test
    // holds whichever way FormataFixo rounds.
    const std::string mostrado = *s.TextoAnterior(Propriedade::TBS);
    EXPECT_EQ(mostrado, FormataFixo(20.125, 2));
    const double ur = LeNumero(*s.TextoAnterior(Propriedade::UR));
    EXPECT_TRUE(s.ContinuaCadeia(LeNumero(mostrado), Propriedade::UR, ur));
    // The stored value itself is refused, because it is not the number shown.
    EXPECT_FALSE(s.ContinuaCadeia(20.125, Propriedade::UR, ur));
}

TEST(Cadeia, EmPolegadasLibrasComparaNoSistemaDigitado) {
    Sessao s;
    s.Encadeia(TBSUR(25, 50, P0));
    EXPECT_EQ(*s.TextoAnterior(Propriedade::TBS, SistemaUnidades::IP), "77,00");
    // The texts are requested in the same system that is passed to ContinuaCadeia; 25 ºC appears
    // as 77 and must be compared as 77.
    const double ur = LeNumero(*s.TextoAnterior(Propriedade::UR, SistemaUnidades::IP));
    const double gr = LeNumero(*s.TextoAnterior(Propriedade::UA, SistemaUnidades::IP));
    EXPECT_TRUE(s.ContinuaCadeia(77, Propriedade::UR, ur, SistemaUnidades::IP));
    EXPECT_TRUE(s.ContinuaCadeia(77, Propriedade::UA, gr, SistemaUnidades::IP));
    // The same numbers read as SI are another point.
    EXPECT_FALSE(s.ContinuaCadeia(77, Propriedade::UR, ur));
}

// Fills the three things that RecomecaCadeia must clear, namely the number, the state and the
// mixture choice, and then checks each of them.
TEST(Cadeia, RecomecarEsqueceOPontoEAMistura) {
    Sessao s;
    s.NumeraTratamento();
    s.Encadeia(TBSUR(35, 28.7, P0));
    s.EscolheTratamento(true);
    EXPECT_TRUE(s.MisturaEscolhida());
    s.RecomecaCadeia();
    EXPECT_FALSE(s.Anterior());
    EXPECT_FALSE(s.MisturaEscolhida());
    EXPECT_EQ(s.pto(), 0);
    // With the state gone, even the dry bulb that was just chained continues nothing.
    EXPECT_FALSE(s.ContinuaCadeia(35, Propriedade::TBS, 35));
}

TEST(Idioma, NumeroDoArquivoIni) {
    const std::pair<int, Lingua> casos[] = {
        {0, Lingua::Portugues}, {1, Lingua::Ingles}, {2, Lingua::Espanhol},
        {-1, Lingua::Portugues}, {3, Lingua::Portugues}, {1000, Lingua::Portugues},
    };
    // A number outside 0 to 2, negative or too large, falls back to Portuguese.
    for (const auto& [n, l] : casos) EXPECT_EQ(LinguaDoNumero(n), l) << n;
    // For the three languages the two conversions undo each other, so a language survives being
    // turned into its number and back.
    for (Lingua l : {Lingua::Portugues, Lingua::Ingles, Lingua::Espanhol})
        EXPECT_EQ(LinguaDoNumero(NumeroDaLingua(l)), l);
}

TEST(Local, PressaoDoCampoPeloModelo) {
    Sessao s;
    // Exact comparison is fine here: the expected value comes from the same formula with the same
    // input.
    EXPECT_EQ(s.PressaoDoCampo(0), PressaoAtmosferica(0));
    EXPECT_EQ(s.PressaoDoCampo(600), PressaoAtmosferica(600));
    // The pressure is typed only where the model takes it.
    s.entradaPressao = true;
    // The flag alone changes nothing under the session's initial model: 600 is still read as an
    // altitude.
    EXPECT_EQ(s.PressaoDoCampo(600), PressaoAtmosferica(600));
    s.modelo = ModeloAr::Ashrae2017;
    // With both the flag and this model set, the field is the pressure itself and comes back
    // unconverted.
    EXPECT_EQ(s.PressaoDoCampo(90), 90.0);
    // A typed pressure must be above zero; otherwise the result is empty.
    EXPECT_FALSE(s.PressaoDoCampo(0));
    EXPECT_FALSE(s.PressaoDoCampo(-5));
    s.entradaPressao = false;
    // With the flag off the field is an altitude again, so the 0 refused above is now valid, and
    // the chosen model's own formula is used.
    EXPECT_EQ(s.PressaoDoCampo(0), FuncoesDe(ModeloAr::Ashrae2017).PressaoAtmosferica(0));
    EXPECT_FALSE(s.PressaoDoCampo(50000));  // above the standard atmosphere
}
