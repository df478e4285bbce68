// The shipped equation and product database (the built data/arvent.sqlite):
// its rows are what the registry windows would have stored, every product
// evaluates to its published model over the range the models are meant for,
// and the keys refuse a repeated identification.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "equilibrium/evaluator/avaliador.h"

namespace {

// The models as published, M the moisture content in % dry basis.
enum class Modelo { Henderson, ChungPfost, Halsey, Oswin };

// The expected relative humidity as a fraction, with T in °C and M in percent. A, B and C change
// meaning with the model, so coefficients are valid only with their own Modelo. Henderson for corn
// at 25 °C and 14.3 %: 14.3^1.8634 is about 142.2, times 8.6541e-5 and 74.81 gives 0.921, and 1 -
// exp(-0.921) is about 0.602.
double URE(Modelo m, double A, double B, double C, double T, double M) {
    switch (m) {
    case Modelo::Henderson: return 1 - std::exp(-A * (T + C) * std::pow(M, B));
    case Modelo::ChungPfost: return std::exp(-A / (T + C) * std::exp(-B * M));
    case Modelo::Halsey: return std::exp(-std::exp(A + B * T) / std::pow(M, C));
    case Modelo::Oswin: return 1 / (std::pow((A + B * T) / M, C) + 1);
    }
    // Reached only with a value outside the enum; NaN then fails the EXPECT_NEAR it is compared
    // in.
    return NAN;
}

struct Publicado {
    Modelo modelo;
    double A, B, C;
};

// Keyed by equation name and product name, spelled as the database spells them, accents included,
// because the tests look up rows by exact match. Adding or removing an entry also changes the
// factor 12 in the point count of EveryProductEvaluatesToItsPublishedModel.
const std::map<std::pair<std::string, std::string>, Publicado>& Publicados() {
    static const std::map<std::pair<std::string, std::string>, Publicado> tabela = {
        {{"Henderson modificada", "Milho"}, {Modelo::Henderson, 8.6541e-5, 1.8634, 49.810}},
        {{"Henderson modificada", "Trigo"}, {Modelo::Henderson, 2.3007e-5, 2.2857, 55.815}},
        {{"Henderson modificada", "Soja"}, {Modelo::Henderson, 30.5327e-5, 1.2164, 134.136}},
        {{"Henderson modificada", "Arroz em casca"}, {Modelo::Henderson, 1.9187e-5, 2.4451, 51.161}},
        {{"Henderson modificada", "Feijão"}, {Modelo::Henderson, 2.0899e-5, 1.8812, 254.23}},
        {{"Chung-Pfost modificada", "Milho"}, {Modelo::ChungPfost, 374.34, 0.18662, 31.696}},
        {{"Oswin modificada", "Milho"}, {Modelo::Oswin, 15.303, -0.10184, 3.0358}},
        {{"Oswin modificada", "Trigo duro"}, {Modelo::Oswin, 13.101, -0.052626, 2.9987}},
        {{"Halsey modificada", "Soja"}, {Modelo::Halsey, 2.87, -0.0054, 1.38}},
        {{"Halsey modificada", "Feijão carioca"}, {Modelo::Halsey, 4.4181, -0.011875, 1.7571}},
        {{"Halsey modificada", "Feijão preto"}, {Modelo::Halsey, 5.2003, -0.022685, 1.9856}},
        {{"Halsey modificada", "Feijão branco"}, {Modelo::Halsey, 4.2277, -0.014751, 1.7251}},
    };
    return tabela;
}

// Characters, not bytes: the columns are declared in characters.
size_t Caracteres(const std::string& s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "Feijão" takes 7 bytes
    // but counts as 6.
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

using Linhas = std::vector<std::vector<std::string>>;

// Gives each row as text, numbers included, with NULL turned into an empty string. A statement
// that does not prepare is recorded as a test failure and returns no rows, so callers that loop
// over the result also check that it is not empty or compare counts.
Linhas Consulta(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    Linhas linhas;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        return linhas;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> l;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = sqlite3_column_text(st, i);
            // SQLite owns this text and may free it at the next step, so it is copied into the
            // string here.
            l.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        linhas.push_back(std::move(l));
    }
    sqlite3_finalize(st);
    return linhas;
}

// One read-only connection serves the whole suite; a test that needs to write must work on a copy.
class Banco : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (sqlite3_open_v2(ARVENT_BANCO, &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, so it is closed before being
            // nulled. The null is what SetUp tests for, failing each test with the path instead of
            // querying a dead connection.
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(db_, nullptr) << "cannot open " << ARVENT_BANCO; }

    // Equacao -> (Eq, NCoefs)
    static std::map<std::string, std::pair<std::string, std::string>> Equacoes() {
        std::map<std::string, std::pair<std::string, std::string>> m;
        for (const auto& l : Consulta(db_, "SELECT Equacao, Eq, NCoefs FROM Equacao"))
            m[l[0]] = {l[1], l[2]};
        return m;
    }
    static Linhas Produtos() {
        return Consulta(db_, "SELECT Equacao, Produto, Coeficientes FROM Produto");
    }
    static sqlite3* db_;
};

sqlite3* Banco::db_ = nullptr;

// The parameters of an equation text in order of appearance, or a
// description of the first token outside the builder's alphabet.
std::vector<int> Parametros(const std::string& eq, std::string& fora) {
    // Matched as prefixes at the current position. A space or a bare digit is not listed, so a
    // literal constant in an equation ends up in fora.
    static const char* nomes[] = {"exp", "log10", "Ln", "Raiz", "T", "U", "+", "-", "*",
                                  "/", "(", ")", "^"};
    std::vector<int> ps;
    // Starts after the 6 characters of "URE = "; the caller has to check that prefix first.
    for (size_t i = 6; i < eq.size();) {
        // Takes the whole run of digits, so C12 is parameter 12 and not C1 followed by a 2.
        // "C1*(T+C2)" gives {1, 2}.
        if (eq[i] == 'C' && i + 1 < eq.size() && Digito(eq[i + 1])) {
            size_t k = i + 1;
            while (k < eq.size() && Digito(eq[k])) ++k;
            ps.push_back(std::stoi(eq.substr(i + 1, k - i - 1)));
            i = k;
            continue;
        }
        const char* const* n = std::find_if(std::begin(nomes), std::end(nomes),
                                            [&](const char* t) { return eq.compare(i, std::strlen(t), t) == 0; });
        if (n == std::end(nomes)) {
            // The rest of the text from the unknown token on. On success fora is left untouched,
            // so it must come in empty.
            fora = eq.substr(i);
            return ps;
        }
        i += std::strlen(*n);
    }
    return ps;
}

TEST_F(Banco, EquationsUseTheBuildersAlphabetWithParametersInOrder) {
    const auto equacoes = Equacoes();
    // Without this an empty table would pass, since the loop would check nothing.
    EXPECT_FALSE(equacoes.empty());
    for (const auto& [nome, linha] : equacoes) {
        const auto& [eq, ncoefs] = linha;
        SCOPED_TRACE(nome);
        EXPECT_LE(Caracteres(nome), 30u);
        EXPECT_LE(Caracteres(eq), 200u);
        // Fatal, because Parametros skips these characters unread. Searching backwards from
        // position 0 can match only at the start.
        ASSERT_EQ(eq.rfind("URE = ", 0), 0u) << eq;
        std::string fora;
        const std::vector<int> ps = Parametros(eq, fora);
        EXPECT_EQ(fora, "") << eq;
        // C1 … Cn, each once, numbered as the builder inserts them.
        std::vector<int> esperado(ps.size());
        for (size_t i = 0; i < ps.size(); ++i) esperado[i] = static_cast<int>(i) + 1;
        EXPECT_EQ(ps, esperado) << eq;
        // Compared as numbers, so "5" and "5.0" in the column are equal.
        EXPECT_EQ(std::stod(ncoefs), static_cast<double>(ps.size()));
    }
}

// What the product window stores: the equation text with each parameter
// replaced by a number written with the decimal comma.
TEST_F(Banco, ProductsAreTheirEquationWithNumbersForTheParameters) {
    const auto equacoes = Equacoes();
    const Linhas produtos = Produtos();
    EXPECT_FALSE(produtos.empty());
    for (const auto& l : produtos) {
        const std::string &equacao = l[0], &produto = l[1], &coef = l[2];
        SCOPED_TRACE(equacao + " / " + produto);
        EXPECT_LE(Caracteres(produto), 30u);
        EXPECT_LE(Caracteres(coef), 200u);
        const auto it = equacoes.find(equacao);
        ASSERT_NE(it, equacoes.end()) << "no such equation";
        const std::string& eq = it->second.first;
        // Two cursors walk the texts together, i in the equation and j in the product. Where i
        // meets a parameter, j must pass over a number; elsewhere the characters must be equal.
        size_t i = 0, j = 0;
        while (i < eq.size() && j < coef.size()) {
            if (eq[i] == 'C' && i + 1 < eq.size() && Digito(eq[i + 1])) {
                for (++i; i < eq.size() && Digito(eq[i]);) ++i;
                const size_t inicio = j;
                // The sign belongs to the number, so a negative coefficient after a plus reads as
                // "+-0,0054".
                if (coef[j] == '-') ++j;
                while (j < coef.size() && Digito(coef[j])) ++j;
                if (j < coef.size() && coef[j] == ',')
                    for (++j; j < coef.size() && Digito(coef[j]);) ++j;
                // At least one digit is required beyond the optional sign: a lone "-" moves j by
                // one and fails.
                EXPECT_GT(j, inicio + (coef[inicio] == '-')) << "no number at " << coef.substr(inicio);
                continue;
            }
            if (eq[i] != coef[j]) break;
            ++i, ++j;
        }
        // Both cursors must reach the end; a mismatch, a decimal point or text left over on either
        // side stops one short.
        EXPECT_TRUE(i == eq.size() && j == coef.size())
            << coef << " is not " << eq << " with numbers (from " << coef.substr(j) << ")";
    }
}

TEST_F(Banco, ShipsExactlyThePublishedProducts) {
    std::set<std::pair<std::string, std::string>> noBanco, publicados;
    for (const auto& l : Produtos()) noBanco.insert({l[0], l[1]});
    for (const auto& [chave, p] : Publicados()) publicados.insert(chave);
    // Set equality catches a missing product as well as an extra one.
    EXPECT_EQ(noBanco, publicados);
}

// Each shipped text through the evaluator, against the published formula,
// over 0…50 °C and 8…30 % dry basis.
TEST_F(Banco, EveryProductEvaluatesToItsPublishedModel) {
    int pontos = 0;
    for (const auto& l : Produtos()) {
        const auto p = Publicados().find({l[0], l[1]});
        if (p == Publicados().end()) continue;  // reported by ShipsExactlyThePublishedProducts
        const Publicado& m = p->second;
        // 2.5 and 0.5 are exact in binary, so both loops land on their upper limits: 21
        // temperatures and 45 moisture contents.
        for (double T = 0; T <= 50; T += 2.5) {
            for (double M = 8; M <= 30; M += 0.5) {
                SCOPED_TRACE(l[1] + " (" + l[0] + ") at " + std::to_string(T) + " °C, " +
                             std::to_string(M) + " %");
                double v = NAN;
                try {
                    // The evaluator takes moisture as a fraction, the published formula as a
                    // percentage, hence the division here and not in the call to URE.
                    v = arvent::AvaliaURE(l[2], T, M / 100).valor;
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                    continue;
                }
                const double esperado = URE(m.modelo, m.A, m.B, m.C, T, M);
                // The tolerance is relative: an expected 0.5 allows 5e-10.
                EXPECT_NEAR(v, esperado, 1e-9 * std::fabs(esperado));
                EXPECT_GE(v, 0.0);
                EXPECT_LE(v, 1.0);
                ++pontos;
            }
        }
    }
    // 11340 points. A product skipped by the lookup or a point that threw leaves the count short,
    // so the loops cannot pass by checking less.
    EXPECT_EQ(pontos, 12 * 21 * 45);
}

// The sanity figures of the sources: at 25 °C corn holds about 14 % d.b. in
// air of 60 % relative humidity; catches a model read with M as a fraction.
TEST_F(Banco, CornNearSixtyPercentAtItsPublishedMoistureContent) {
    const std::pair<const char*, double> casos[] = {
        {"Henderson modificada", 14.3}, {"Chung-Pfost modificada", 14.2}, {"Oswin modificada", 14.6}};
    std::map<std::string, std::string> milho;
    for (const auto& l : Produtos())
        if (l[1] == "Milho") milho[l[0]] = l[2];
    for (const auto& [equacao, M] : casos) {
        SCOPED_TRACE(equacao);
        // Fatal, because operator[] below would insert an empty text for an absent equation.
        ASSERT_EQ(milho.count(equacao), 1u);
        EXPECT_NEAR(arvent::AvaliaURE(milho[equacao], 25, M / 100).valor, 0.60, 0.04);
    }
}

TEST_F(Banco, ARepeatedIdentificationIsRefused) {
    // The inserts go to an in-memory copy, since the suite's connection is read-only. The backup
    // carries the schema along with the rows, so the keys under test are those of the shipped
    // database.
    sqlite3* copia = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &copia), SQLITE_OK);
    sqlite3_backup* b = sqlite3_backup_init(copia, "main", db_, "main");
    ASSERT_NE(b, nullptr);
    // -1 copies all pages in a single step.
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);

    struct { const char* sql; int codigo; const char* mensagem; } casos[] = {
        {"INSERT INTO Equacao VALUES ('Henderson modificada', 'URE = C1', 1)", SQLITE_CONSTRAINT,
         "UNIQUE constraint failed: Equacao.Equacao"},
        {"INSERT INTO Produto VALUES ('Oswin modificada', 'Milho', 'URE = 1')", SQLITE_CONSTRAINT,
         "UNIQUE constraint failed: Produto.Equacao, Produto.Produto"},
        // The same product under another equation is another row.
        {"INSERT INTO Produto VALUES ('Halsey modificada', 'Milho', 'URE = 1')", SQLITE_OK, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        // The low byte is the primary result code, so an extended code such as 2067 still compares
        // equal to SQLITE_CONSTRAINT, 19.
        EXPECT_EQ(sqlite3_exec(copia, c.sql, nullptr, nullptr, nullptr) & 0xFF, c.codigo);
        if (c.codigo != SQLITE_OK) {
            EXPECT_STREQ(sqlite3_errmsg(copia), c.mensagem);
        }
    }
    sqlite3_close(copia);
}

}  // namespace
