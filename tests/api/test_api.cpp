// libarvent's API: the numbers arvent-cli --json prints for the same inputs,
// bit for bit; its errors and situations; the array entries.
#include <arvent/arvent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace api = arvent::api;

namespace {

// NaN equals nothing, itself included, so a key that Numero cannot find makes the exact comparison
// fail.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// arvent-cli's standard output and exit status.
struct Saida {
    std::string texto;
    // -1 when the command could not be started or did not exit normally.
    int codigo;
};

// The line goes through a shell, so arguments with special characters must come already quoted.
// Standard error is joined to the output, which lets the tests search `texto` for error messages
// and notes.
Saida Cli(const std::string& argumentos) {
    const std::string comando = std::string(ARVENT_CLI) + " " + argumentos + " 2>&1";
    FILE* p = popen(comando.c_str(), "r");
    if (!p) return {"", -1};
    std::string texto;
    char buffer[4096];
    // Reads to the end before pclose, so the command is not left blocked on a full pipe; `n` keeps
    // a short last block from adding stale bytes.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) texto.append(buffer, n);
    const int status = pclose(p);
    return {texto, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The number of the `ocorrencia`-th numeric "KEY": of a --json output (shortest
// round-trip text, so strtod gives the very double printed).
double Numero(const std::string& json, const std::string& chave, int ocorrencia = 0) {
    // The space after the colon is part of the pattern, so the search depends on the JSON being
    // laid out this way.
    const std::string marca = "\"" + chave + "\": ";
    size_t p = 0;
    // Counts from 0 and passes over string values: for "UR": 40, "UR": "40,0", "UR": 60,
    // occurrence 1 gives 60. The search goes on from behind the last match, so an occurrence is
    // not counted twice.
    for (int k = 0; k <= ocorrencia; ++k) {
        // The "textos" hold the same keys, with strings.
        do {
            p = json.find(marca, p);
            if (p == std::string::npos) return kNaN;
            p += marca.size();
        } while (json[p] == '"');
    }
    return std::strtod(json.c_str() + p, nullptr);
}

// Compares one state with the `ocorrencia`-th set of values in the output, exactly and without
// tolerance. The member pointers must stand in the order of Chaves(), because index k picks both
// the field and its key; a swapped pair would compare unlike quantities.
void ComoCli(const api::Estado& e, const std::string& json, int ocorrencia, const std::string& caso) {
    const double api::Estado::*campos[] = {&api::Estado::TBS, &api::Estado::TBU, &api::Estado::TPO,
                                           &api::Estado::UR,  &api::Estado::UA,  &api::Estado::Patm,
                                           &api::Estado::PVS, &api::Estado::PV,  &api::Estado::E,
                                           &api::Estado::VE};
    // Guards the loop against a key list of another length. A failed ASSERT leaves this helper,
    // not the test that called it.
    ASSERT_EQ(api::Chaves().size(), api::kNumPropriedades);
    for (size_t k = 0; k < api::kNumPropriedades; ++k) {
        const std::string chave(api::Chaves()[k]);
        EXPECT_EQ(e.*campos[k], Numero(json, chave, ocorrencia)) << caso << ": " << chave;
    }
}

// `par` and `local` serve twice: as option names on the command line and to choose the matching
// input and kind of site for the library.
struct CasoEstado {
    const char* par;
    double TBS, valor;
    const char* local;  // "alt" or "patm"
    double sitio;
    const char* modelo;
};

// Besides ordinary air the rows take in edges: air below freezing, a site below sea level (-300),
// saturation given as 100 % and as equal bulbs (18 and 18), and nearly dry air at 1 %.
const CasoEstado kCasos[] = {
    {"ur", 25, 50, "alt", 0, "arvent"},      {"tbu", 30, 21.5, "alt", 850, "arvent"},
    {"tpo", -12, -20, "patm", 80, "arvent"},  {"ur", 45, 100, "alt", 2000, "ashrae"},
    {"tbu", 18, 18, "patm", 101.325, "ashrae"}, {"tpo", 60, 35.25, "alt", -300, "ashrae"},
    {"ur", 0.5, 1, "alt", 120, "arvent"},
};

std::string Argumentos(const CasoEstado& c) {
    char texto[256];
    // Seventeen significant digits bring a double back unchanged, so the command computes from the
    // very inputs the library gets. With fewer, a difference in the last bit could come from the
    // text alone.
    std::snprintf(texto, sizeof texto, "--tbs %.17g --%s %.17g --%s %.17g --modelo %s --json", c.TBS, c.par, c.valor,
                  c.local, c.sitio, c.modelo);
    return texto;
}

}  // namespace

// Every pair, both models, altitude and pressure: the scalar entry and the
// array entry give arvent-cli's doubles.
TEST(ApiEstado, OsNumerosDoCliBitABit) {
    for (const CasoEstado& c : kCasos) {
        const std::string argumentos = Argumentos(c);
        const Saida cli = Cli("estado " + argumentos);
        ASSERT_EQ(cli.codigo, 0) << argumentos << "\n" << cli.texto;
        // The result is dereferenced unchecked, so the names in the table must be ones the library
        // knows.
        const api::Entrada entrada = *api::EntradaDoNome(c.par);
        const api::Modelo modelo = *api::ModeloDoNome(c.modelo);
        const bool pressao = std::string(c.local) == "patm";
        // The scalar entry takes a pressure, so an altitude is converted first, with the model of
        // the case. The array entry further down is given the altitude itself and has to arrive at
        // the same doubles.
        const double Patm = pressao ? c.sitio : api::PressaoDoLocal(c.sitio, modelo);
        ComoCli(api::CalculaEstado(entrada, c.TBS, c.valor, Patm, modelo), cli.texto, 0, argumentos);

        api::Estado e;
        // Each column points at one field of `e`, so an array call of length 1 fills an ordinary
        // Estado that ComoCli can check.
        api::ColunasEstado s{&e.TBS, &e.TBU, &e.TPO, &e.UR, &e.UA, &e.Patm, &e.PVS, &e.PV, &e.E, &e.VE};
        // Starts as a failure, so the Ok expected below has to be written by the call.
        api::Situacao situacao = api::Situacao::FalhaCalculo;
        const api::Local local{api::Constante(c.sitio), pressao ? api::TipoLocal::Pressao : api::TipoLocal::Altitude};
        // The return value is the number of elements that failed, hence 0 here.
        EXPECT_EQ(api::CalculaEstados(entrada, 1, api::Constante(c.TBS), api::Constante(c.valor), local, modelo, s,
                                      &situacao),
                  0u);
        EXPECT_EQ(situacao, api::Situacao::Ok);
        ComoCli(e, cli.texto, 0, "array " + argumentos);
    }
}

// Every other pair, scalar and array, gives arvent-cli's doubles; dry air's
// missing dew point (null there) is −∞ here; what arvent-cli refuses is
// thrown with the same words.
TEST(ApiEstado, OutrosParesComoNoCli) {
    struct Caso {
        const char *a, *b;
        double va, vb;
        const char* modelo;
    };
    // The values cover inputs other than the dry bulb with one humidity measure, such as two
    // humidity measures with no temperature at all.
    const Caso casos[] = {  // in the order of Pares()
        {"tbs", "rm", 30, 12, "arvent"},   {"tbs", "h", 25, 50.34, "arvent"}, {"tbs", "ve", 25, 0.858, "ashrae"},
        {"tpo", "ur", 13.89, 50, "ashrae"}, {"h", "rm", 50, 10, "arvent"},   {"h", "ur", 60, 40, "ashrae"},
        {"tbu", "ur", 20, 60, "ashrae"},   {"tbu", "tpo", 20, 15, "ashrae"}, {"tbu", "rm", 20, 12, "ashrae"},
    };
    for (const Caso& c : casos) {
        char argumentos[256];
        std::snprintf(argumentos, sizeof argumentos, "--%s %.17g --%s %.17g --modelo %s --json", c.a, c.va, c.b,
                      c.vb, c.modelo);
        const Saida cli = Cli(std::string("estado ") + argumentos);
        ASSERT_EQ(cli.codigo, 0) << argumentos << "\n" << cli.texto;
        // Named in either order; the values go first-named first, as Pares() lists them.
        const api::Par par = *api::ParDosNomes(c.b, c.a);
        const double va = c.va, vb = c.vb;
        const api::Modelo modelo = *api::ModeloDoNome(c.modelo);
        // The command line names no site, and its results are expected to be those of altitude 0.
        const double Patm = api::PressaoDoLocal(0, modelo);
        ComoCli(api::CalculaPar(par, va, vb, Patm, modelo), cli.texto, 0, argumentos);
        api::Estado e;
        api::ColunasEstado s{&e.TBS, &e.TBU, &e.TPO, &e.UR, &e.UA, &e.Patm, &e.PVS, &e.PV, &e.E, &e.VE};
        // Passing no situation array is allowed; the count of failures is then all that reports a
        // problem.
        EXPECT_EQ(api::CalculaPares(par, 1, api::Constante(va), api::Constante(vb),
                                    {api::Constante(0.0), api::TipoLocal::Altitude}, modelo, s, nullptr),
                  0u);
        ComoCli(e, cli.texto, 0, std::string("array ") + argumentos);
    }
    const double P = api::PressaoDoLocal(0);
    // Zero relative humidity is computed under this model, while the last line of the test expects
    // the other one to refuse the same input.
    const api::Estado seco = api::CalculaEstado(api::Entrada::UR, 25, 0, P, api::Modelo::Ashrae2017);
    EXPECT_EQ(seco.TPO, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(seco.UA, 0);
    struct Recusa {
        api::Par par;
        double a, b;
        api::Modelo modelo;
        api::Situacao situacao;
        const char* cli;
    };
    // Each row states one refusal twice, as library arguments and as command options, so the two
    // forms must be changed together. The first pair is valid input, computed above with the other
    // model; here the model is the reason for the refusal.
    const Recusa recusas[] = {
        {api::Par::TBU_UR, 20, 60, api::Modelo::Arvent, api::Situacao::ParSoNoAshrae, "--tbu 20 --ur 60"},
        {api::Par::TBS_UA, 25, 40, api::Modelo::Arvent, api::Situacao::UAAlemSaturacao, "--tbs 25 --rm 40"},
        {api::Par::TBS_UA, 25, -1, api::Modelo::Arvent, api::Situacao::UANegativa, "--tbs 25 --rm -1"},
    };
    for (const Recusa& r : recusas) {
        const Saida cli = Cli(std::string("estado ") + r.cli);
        EXPECT_EQ(cli.codigo, 2) << r.cli << "\n" << cli.texto;
        try {
            api::CalculaPar(r.par, r.a, r.b, P, r.modelo);
            // Reached when nothing was thrown; without it, a refusal that had stopped working
            // would pass unnoticed.
            ADD_FAILURE() << r.cli << " was not refused";
        } catch (const api::ErroEntrada& e) {
            EXPECT_EQ(e.situacao(), r.situacao) << r.cli;
            // Compares the first 30 bytes of the message, so the wording after them may differ
            // between library and command.
            const std::string inicio = std::string(e.what()).substr(0, 30);
            EXPECT_NE(cli.texto.find(inicio), std::string::npos) << r.cli << ": " << e.what() << "\n" << cli.texto;
        }
    }
    // The counterpart of `seco` above: same air, other model.
    EXPECT_THROW(api::CalculaEstado(api::Entrada::UR, 25, 0, P, api::Modelo::Arvent), api::ErroEntrada);
}

// What arvent-cli refuses (exit 2) the library throws as ErroEntrada with
// the same words; air that cannot exist (exit 3) as ErroCalculo.
TEST(ApiEstado, RecusasEFalhasComoNoCli) {
    struct Caso {
        api::Entrada entrada;
        double TBS, valor, Patm;
        const char* cli;
        api::Situacao situacao;
        int codigo;
    };
    // The third case writes 100,5 for the command and 100.5 in C++. In the last one, water at 90
    // °C has a saturation pressure of about 70 kPa, more than the 54 kPa of the whole air, so
    // saturated air cannot exist there.
    const Caso casos[] = {
        {api::Entrada::TBU, 20, 25, 101.325, "--tbs 20 --tbu 25", api::Situacao::TBUAcimaDaTBS, 2},
        {api::Entrada::TPO, 20, 21, 101.325, "--tbs 20 --tpo 21", api::Situacao::TPOAcimaDaTBS, 2},
        {api::Entrada::UR, 20, 100.5, 101.325, "--tbs 20 --ur 100,5", api::Situacao::URForaDaFaixa, 2},
        {api::Entrada::UR, 90, 100, 54, "--tbs 90 --ur 100 --patm 54", api::Situacao::ArInexistente, 3},
    };
    for (const Caso& c : casos) {
        const Saida cli = Cli(std::string("estado ") + c.cli);
        EXPECT_EQ(cli.codigo, c.codigo) << c.cli;
        try {
            api::CalculaEstado(c.entrada, c.TBS, c.valor, c.Patm);
            ADD_FAILURE() << c.cli << " was computed";
        } catch (const api::ErroEntrada& e) {
            // Ties the exception type to the exit status: an ErroEntrada for a case listed with 3
            // fails here, and the other handler does the reverse.
            EXPECT_EQ(c.codigo, 2) << c.cli;
            EXPECT_EQ(e.situacao(), c.situacao) << c.cli;
            // The whole message must appear in the command's output, a stricter test than the 30
            // bytes compared for the other pairs.
            EXPECT_NE(cli.texto.find(e.what()), std::string::npos) << c.cli << ": " << e.what() << " / " << cli.texto;
        } catch (const api::ErroCalculo& e) {
            EXPECT_EQ(c.codigo, 3) << c.cli;
            EXPECT_EQ(e.situacao(), c.situacao) << c.cli;
        }
    }
    // The altitude the program's own rule strays at: arvent-cli's note.
    const Saida nota = Cli("estado --tbs 25 --ur 50 --alt 5000");
    // Gives a value when the two pressure rules disagree enough to be worth a note, holding both
    // pressures; at 650 m it gives none.
    const auto d = api::ConfereAltitude(5000);
    ASSERT_TRUE(d.has_value());
    EXPECT_NE(nota.texto.find("note: at 5000 m"), std::string::npos) << nota.texto;
    EXPECT_EQ(d->propria, api::PressaoDoLocal(5000));
    EXPECT_EQ(d->padrao, api::PressaoDoLocal(5000, api::Modelo::Ashrae2017));
    EXPECT_FALSE(api::ConfereAltitude(650).has_value());
    // The site: no pressure the model computes with, and not a number.
    EXPECT_THROW(api::PressaoDoLocal(10000), api::ErroEntrada);
    // The site is refused under either model, each with its own altitude beyond reach.
    EXPECT_THROW(api::PressaoDoLocal(50000, api::Modelo::Ashrae2017), api::ErroEntrada);
    EXPECT_THROW(api::CalculaEstado(api::Entrada::UR, 25, 50, 0), api::ErroEntrada);
    EXPECT_THROW(api::CalculaEstado(api::Entrada::UR, kNaN, 50, 101.325), api::ErroEntrada);
    // A number outside the enumeration must be refused like any bad input, not fall through to
    // some calculation.
    EXPECT_THROW(api::CalculaEstado(static_cast<api::Entrada>(99), 25, 50, 101.325), api::ErroEntrada);
}

// An array with good and bad elements: each gets its situation, the bad ones
// NaN in every output asked for, the good ones the scalar entry's values;
// a column of pressures per element; outputs not asked for stay untouched.
TEST(ApiEstado, ArraysComSituacaoPorElemento) {
    // Read the three columns downwards. Elements 0 and 5 are good; 1 has a wet bulb of 25 over a
    // dry bulb of 20, 2 is not a number, 3 has pressure -1 and 4 is saturated air at 90 °C under
    // 54 kPa. That makes the 4 failures expected below.
    const std::vector<double> TBS = {25, 20, kNaN, 30, 90, 10};
    const std::vector<double> TBU = {18, 25, 10, 20, 90, 5};
    const std::vector<double> Patm = {101.325, 101.325, 101.325, -1, 54, 90};
    const size_t n = TBS.size();
    // -7 is a filler that no expected result equals, so an element the call forgot to write shows
    // up.
    std::vector<double> UR(n, -7), E(n, -7);
    std::vector<api::Situacao> situacao(n);
    // Just UR and E get a destination; the remaining columns are not asked for.
    api::ColunasEstado s;
    s.UR = UR.data();
    s.E = E.data();
    const size_t falhas = api::CalculaEstados(api::Entrada::TBU, n, {TBS.data(), 1}, {TBU.data(), 1},
                                              {{Patm.data(), 1}, api::TipoLocal::Pressao}, api::Modelo::Arvent, s,
                                              situacao.data());
    EXPECT_EQ(falhas, 4u);
    const std::vector<api::Situacao> esperadas = {api::Situacao::Ok, api::Situacao::TBUAcimaDaTBS,
                                                  api::Situacao::NaoNumero, api::Situacao::PressaoInvalida,
                                                  api::Situacao::ArInexistente, api::Situacao::Ok};
    EXPECT_EQ(situacao, esperadas);
    for (size_t i = 0; i < n; ++i) {
        if (situacao[i] == api::Situacao::Ok) {
            // The scalar call repeats the element with its own pressure, which would expose a
            // column read at the wrong index.
            const api::Estado e = api::CalculaEstado(api::Entrada::TBU, TBS[i], TBU[i], Patm[i]);
            EXPECT_EQ(UR[i], e.UR) << i;
            EXPECT_EQ(E[i], e.E) << i;
        } else {
            EXPECT_TRUE(std::isnan(UR[i]) && std::isnan(E[i])) << i;
        }
    }
    // A bad constant site fails every element, without a situation array.
    const double alto = 20000;
    // The columns still hold the results of the first call. UR[0] was a valid number there, so
    // finding NaN afterwards proves that this call overwrote it.
    EXPECT_EQ(api::CalculaEstados(api::Entrada::TBU, n, {TBS.data(), 1}, {TBU.data(), 1},
                                  {api::Constante(alto), api::TipoLocal::Altitude}, api::Modelo::Arvent, s, nullptr),
              n);
    EXPECT_TRUE(std::isnan(UR[0]));
    // An empty text stands for success, so callers can show the text of any situation without a
    // special case for Ok.
    EXPECT_FALSE(api::TextoSituacao(api::Situacao::PressaoInvalida).empty());
    EXPECT_TRUE(api::TextoSituacao(api::Situacao::Ok).empty());
}

// A treatment's points are arvent-cli's; its refusal after the pressure
// carries the limit it names.
TEST(ApiProcesso, PontosDoCliERecusas) {
    const Saida cli = Cli("processo mistura --tbs 32 --ur 40 --vazao 1000 --tbs2 24 --ur2 60 --vazao2 3000 "
                          "--alt 600 --json");
    ASSERT_EQ(cli.codigo, 0) << cli.texto;
    const api::ResultadoProcesso r = api::Mistura(32, 40, 1000, 24, 60, 3000, api::PressaoDoLocal(600));
    ASSERT_EQ(r.pontos.size(), 3u);
    // The output lists the points one after another, so point k is the k-th numeric occurrence of
    // each key.
    for (int k = 0; k < 3; ++k) ComoCli(r.pontos[static_cast<size_t>(k)], cli.texto, k, "point " + std::to_string(k));
    ASSERT_TRUE(r.vazao.has_value());

    const api::DefinicaoProcesso* d = api::ProcessoDoNome("umidificacao-t");
    ASSERT_NE(d, nullptr);
    // The values given to CalculaProcesso follow the order of `campos`; the third, "tbs2", is the
    // target temperature.
    ASSERT_EQ(d->campos.size(), 3u);
    EXPECT_EQ(d->campos[2].nome, "tbs2");
    try {
        // Air at 30 °C and 30 % has a wet bulb near 18 °C, and adding water cannot cool it below
        // that, so a target of 10 has to be refused.
        api::CalculaProcesso(d->processo, {30, 30, 10}, 101.325);
        ADD_FAILURE() << "a target below the wet bulb was computed";
    } catch (const api::ErroEntrada& e) {
        EXPECT_EQ(e.situacao(), api::Situacao::TBS2AbaixoDaTBU);
        const api::Estado p1 = api::CalculaEstado(api::Entrada::UR, 30, 30, 101.325);
        // The limit carried by the error is the wet bulb of the starting air, accepted within 0.05
        // rather than bit for bit.
        EXPECT_NEAR(e.limite(), p1.TBU, 0.05);
    }
    EXPECT_THROW(api::UmidificacaoRM(30, -1, 8, 101.325), api::ErroEntrada);
    // Mistura takes six values before the pressure, as in the call above; two must be refused, not
    // read past their end.
    EXPECT_THROW(api::CalculaProcesso(api::Processo::Mistura, {1, 2}, 101.325), api::ErroEntrada);
    // Air at 25 °C and 80 % has its dew point near 21 °C. Cooling to 10 passes it, so water
    // condenses and the second point is saturated.
    const api::ResultadoProcesso frio = api::AquecimentoResfriamento(25, 80, 10, 101.325);
    EXPECT_TRUE(frio.condensa);
    EXPECT_DOUBLE_EQ(frio.pontos[1].UR, 100);
}

// The readings: equal bulbs are saturated air, a wet bulb above the dry bulb
// is marked and still given; the wet bulb back from the humidity.
TEST(ApiPsicrometro, LeiturasEBulboUmido) {
    const api::Estado e = api::CalculaEstado(api::Entrada::UR, 25, 50, 101.325);
    // Going from humidity to wet bulb and back through the psychrometer is held to 1 percentage
    // point, while TBUDaUR must match the state exactly.
    EXPECT_NEAR(api::Psicrometro(25, e.TBU, 101.325).UR, 50, 1);
    EXPECT_EQ(api::TBUDaUR(25, 50, 101.325), e.TBU);  // the same search as the state's
    EXPECT_EQ(api::Psicrometro(20, 20, 101.325).UR, 100);
    // An impossible reading is marked and its humidity above 100 still returned, so bad
    // measurements remain visible; no exception is thrown.
    const api::Leitura acima = api::Psicrometro(20, 22, 101.325);
    EXPECT_TRUE(acima.marcada);
    EXPECT_GT(acima.UR, 100);
    EXPECT_THROW(api::TBUDaUR(25, 120, 101.325), api::ErroEntrada);
    // At 120 °C the saturation pressure is almost twice 101.325 kPa. Here that is a failure of the
    // calculation, not of the input.
    EXPECT_THROW(api::Psicrometro(120, 120, 101.325), api::ErroCalculo);  // saturated air that would boil

    const std::vector<double> TBS = {25, 20, 120};
    const double TBU = 20;
    std::vector<double> UR(3);
    bool marcada[3];
    api::Situacao situacao[3];
    // One wet bulb of 20 is read against dry bulbs of 25, 20 and 120: an ordinary reading,
    // saturated air and an absurd one. The third is marked but does not count as a failure, so the
    // result is 0.
    EXPECT_EQ(api::CalculaPsicrometro(3, {TBS.data(), 1}, api::Constante(TBU), {api::Constante(0.0)},
                                      api::Modelo::Ashrae2017, UR.data(), marcada, situacao),
              0u);
    EXPECT_EQ(UR[1], 100);
    EXPECT_FALSE(marcada[0]);
    EXPECT_LT(UR[2], 0);  // a wet bulb so far below: no vapour left
    EXPECT_TRUE(marcada[2]);
}

// A stored product's text from its equation form and coefficients; the
// equilibrium humidity of arvent-cli ure; the moisture content back from it.
TEST(ApiEquilibrio, TextoUREETeor) {
    // The stored text uses decimal commas, while the C++ coefficients below use points.
    const std::string milho = "URE = 1-exp(-0,000086541*(T+49,81)*(100*U)^1,8634)";
    // C1 to C5 take the list's values in order. 0.000086541 must come out in plain decimals, not
    // in exponent form, for the text to match.
    EXPECT_EQ(api::EquacaoComCoeficientes("URE = C1-exp(-C2*(T+C3)*(C4*U)^C5)", {1, 0.000086541, 49.81, 100, 1.8634}),
              milho);
    // The single quotes keep the shell from interpreting the parentheses and asterisks of the
    // equation.
    const Saida cli = Cli("ure --texto '" + milho + "' --t 25 --u 0,16 --json");
    ASSERT_EQ(cli.codigo, 0) << cli.texto;
    // The result is a fraction: (100*0.16)^1.8634 is about 175, times 74.81 and 0.000086541 about
    // 1.135, and 1-exp(-1.135) is about 0.68.
    const double ure = api::URE(milho, 25, 0.16);
    EXPECT_EQ(ure, Numero(cli.texto, "valor"));

    // TeorEquilibrio takes the humidity in percent, hence the factor 100, and should lead back to
    // the 0.16 put in.
    const double U = api::TeorEquilibrio(milho, 25, ure * 100);
    EXPECT_NEAR(U, 0.16, 1e-9);
    EXPECT_NEAR(api::TeorBaseUmida(api::TeorBaseSeca(18)), 18, 1e-12);
    try {
        api::TeorEquilibrio(milho, 25, 1e-8);
        ADD_FAILURE() << "no content above 0,01 % d.b. is that dry";
    } catch (const api::ErroEquacao& e) {
        EXPECT_EQ(e.situacao(), api::Situacao::SemTeorEquilibrio);
    }
    EXPECT_THROW(api::URE("URE = 1-exp(", 25, 0.16), api::ErroEquacao);
    // This text parses, but its divisor is zero for every U, so the error is one of calculation;
    // the unclosed parenthesis before it is an error of the equation.
    EXPECT_THROW(api::URE("URE = 1/(U-U)", 25, 0.16), api::ErroCalculo);
    EXPECT_THROW(api::TeorEquilibrio(milho, 25, 0), api::ErroEntrada);

    const std::vector<double> T = {10, 25, 40};
    std::vector<double> Us(3);
    api::Situacao situacao[3];
    const double UR = 65;
    // One humidity for three temperatures. The contents found go back through CalculaURE below,
    // which must return 0.65, the 65 % as a fraction, at each.
    EXPECT_EQ(api::CalculaTeorEquilibrio(milho, 3, {T.data(), 1}, api::Constante(UR), Us.data(), situacao), 0u);
    EXPECT_GT(Us[0], Us[2]);  // warmer air dries the grain further
    std::vector<double> volta(3);
    api::CalculaURE(milho, 3, {T.data(), 1}, {Us.data(), 1}, volta.data(), situacao);
    for (double v : volta) EXPECT_NEAR(v, 0.65, 1e-12);
    // An equation that cannot be read fails all three elements, reported through the count and the
    // situations instead of an exception.
    EXPECT_EQ(api::CalculaURE("URE = (", 3, {T.data(), 1}, {Us.data(), 1}, volta.data(), situacao), 3u);
    EXPECT_EQ(situacao[0], api::Situacao::EquacaoInvalida);
}

TEST(ApiVersao, VersaoDaBibliotecaEDosCabecalhos) {
    // Checks that the linked library and the header the test was compiled with name the same
    // version.
    EXPECT_STREQ(api::Versao(), ARVENT_VERSAO);
    // A fixed number, so a change of major version has to be made here as well.
    EXPECT_EQ(ARVENT_VERSAO_MAIOR, 9);
}
