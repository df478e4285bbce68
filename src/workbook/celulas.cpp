// The cells' values and column C's rules, shared by the .xlsx and .xls paths.
#include "workbook/celulas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "psychro/estado.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"

namespace arvent::pasta {

// Letters count as base 26 with A = 1 and no zero digit: "AB7" gives 1 * 26 + 2 = 28, so column
// 28, row 7. Lower case is accepted. At most three letters are taken, so a fourth one is left for
// the number parse, which fails on it.
std::optional<std::pair<int, int>> LeRef(std::string_view s) {
    size_t i = 0;
    int coluna = 0;
    while (i < s.size() && i < 3 && std::isalpha(static_cast<unsigned char>(s[i])))
        coluna = coluna * 26 + (std::toupper(static_cast<unsigned char>(s[i++])) - 'A' + 1);
    int linha = 0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), linha);
    // The digits must run to the end of the text: "C", "12", "C0", "C-3", "C12x" and a row too
    // large for an int all give nothing.
    if (coluna == 0 || r.ec != std::errc() || r.ptr != s.data() + s.size() || linha < 1)
        return std::nullopt;
    return std::pair{coluna, linha};
}

std::string Ref(int coluna, int linha) {
    std::string letras;
    // Taking 1 off before each division undoes the lack of a zero digit in LeRef's scheme: 28
    // gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A", hence "AB".
    for (int c = coluna; c > 0; c = (c - 1) / 26)
        letras.insert(letras.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letras + std::to_string(linha);
}
std::string TextoNumero(double v) {
    // 32 chars hold the shortest form of any double, so the call cannot run out of room. to_chars
    // writes no terminating null, hence the length taken from r.ptr.
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);  // shortest text that reads back exactly
    return std::string(b, r.ptr);
}


// PassoLeitura calls this before it tests for an empty cell; otherwise a formula with no stored
// value could pass for the end of the readings.
void VerificaFormula(const Valor& v, const std::string& ref, const std::string& arquivo) {
    if (v.formulaSemValor)
        throw ErroLeitura(FalhaLeitura::FormulaSemValor,
                          arquivo + ": cell " + ref +
                              " holds a formula whose value is not stored in the file; open the "
                              "workbook in a spreadsheet program, save it there (so that its values "
                              "are stored) and convert it again",
                          {arquivo, ref});
}

// The ErroCelula thrown here is caught by PassoLeitura and ends the readings there, keeping the
// rows already taken. ErroLeitura is not caught there and stops the whole reading.
double NumeroDe(const Valor& v, const std::string& ref) {
    using Tipo = CelulaNaoLida::Tipo;
    if (v.numero) return *v.numero;
    if (v.texto.empty()) {
        if (v.formula)
            throw ErroCelula("cell " + ref + " holds a formula whose value is an empty text",
                             {Tipo::FormulaTextoVazio, ref, {}});
        throw ErroCelula("cell " + ref + " is empty", {Tipo::Vazia, ref, {}});
    }
    try {
        return LeNumero(v.texto);
    } catch (const ErroConversao&) {
        const std::string citacao = Citacao(v.texto);
        throw ErroCelula("cell " + ref + " (" + citacao + ") is not a number", {Tipo::NaoNumero, ref, citacao});
    }
}

// For a percentage cell this runs after the multiplication by 100, so a finite 1e307 that
// overflows to infinity is refused too.
void VerificaFinito(double valor, const Valor& v, const std::string& ref, const std::string& arquivo) {
    if (std::isfinite(valor)) return;
    const std::string citacao = Citacao(v.texto);
    throw ErroLeitura(FalhaLeitura::NaoFinito,
                      arquivo + ": cell " + ref + " holds " + citacao +
                          ", a number that is not finite; enter the reading as a number and convert the "
                          "workbook again",
                      {arquivo, ref, citacao});
}

std::vector<double> CalculaTBU(const Leituras& l, double Patm, std::vector<int>& semTBU,
                               ModeloAr modelo, const Andamento* andamento, std::vector<int>* urFora,
                               SistemaUnidades unidades) {
    const FuncoesAr& f = FuncoesDe(modelo);
    // The loop indexes both lists with the same i, so unequal lengths would read past the end of
    // the shorter one.
    if (l.matur.size() != l.mattbs.size())
        throw ErroArquivo("The readings have " + std::to_string(l.mattbs.size()) + " dry bulbs for " +
                          std::to_string(l.matur.size()) + " relative humidities");
    // Starting from the existing wet bulbs lets rows skipped below keep theirs; rows beyond that
    // list start at 0.
    std::vector<double> tbu = l.mattbu;
    tbu.resize(l.mattbs.size(), 0);
    semTBU.clear();
    if (urFora) urFora->clear();
    const auto n = static_cast<std::int64_t>(l.mattbs.size());
    using Desfecho = LeituraPasta::Desfecho;
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        if (andamento && i % kPassoAndamento == 0) andamento->Passo(static_cast<std::int64_t>(i), n);
        if (l.mattbs[i] == 0) continue;
        double t = tbu[i];
        const Desfecho d = CalculaUma(f, l.mattbs[i], l.matur[i], Patm, t, unidades);
        tbu[i] = t;
        // Reading 0 sits in worksheet row 2, under the heading. Rows are added in ascending order,
        // which SemTBU relies on.
        if (d == Desfecho::SemEstado || d == Desfecho::URForaDaFaixa) semTBU.push_back(static_cast<int>(i) + 2);
        if (d == Desfecho::URForaDaFaixa && urFora) urFora->push_back(static_cast<int>(i) + 2);
    }
    return tbu;
}

LeituraPasta::Desfecho CalculaUma(const FuncoesAr& f, double tbs, double ur, double Patm, double& tbu,
                                  SistemaUnidades unidades) {
    using Desfecho = LeituraPasta::Desfecho;
    if (tbs == 0) return Desfecho::Pulada;
    // Such a humidity gives a wet bulb all the same (above the dry bulb
    // beyond 100 %), a plainly wrong one.
    if (!(ur >= 0 && ur <= 100)) {
        // The negated test above also sends a NaN humidity here, since every comparison with NaN
        // is false.
        tbu = 0;
        return Desfecho::URForaDaFaixa;
    }
    try {
        // The model works in SI and takes humidity as a fraction, 55 % as 0.55; Patm is passed on
        // unconverted whatever the units.
        tbu = DeSI(Dimensao::Temperatura, unidades,
                   TemperaturaUmidaTBSUR(f, ParaSI(Dimensao::Temperatura, unidades, tbs), ur / 100, Patm));
        return Desfecho::Convertida;
    } catch (const ErroPressaoVaporSaturado&) {
        throw;  // ends the conversion, as the windows word it apart
    } catch (const ErroAritmetico&) {
        tbu = 0;
        return Desfecho::SemEstado;
    }
}

// The binary search needs semTBU in ascending order, as CalculaTBU leaves it.
bool SemTBU(const std::vector<int>& semTBU, int linha) {
    return std::binary_search(semTBU.begin(), semTBU.end(), linha);
}

std::vector<Escrita> Escritas(const Leituras& l, const std::vector<double>& tbu, const std::vector<int>& semTBU) {
    std::vector<Escrita> r;
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        const int linha = static_cast<int>(i) + 2;
        // This test comes first because such a row has a nonzero dry bulb too and would otherwise
        // be written as 0. A zero dry bulb gets no entry at all: dry bulbs 25, 0, 30 with row 4 in
        // semTBU give entries for row 2 (a value) and row 4 (empty).
        if (SemTBU(semTBU, linha)) r.push_back({linha, std::nullopt});
        else if (l.mattbs[i] != 0) r.push_back({linha, tbu[i]});
    }
    return r;
}

bool DeConversao(const Valor& v, int linha) {
    // A formula is the user's even when its result is a number, so this precedes the numeric test.
    if (v.formula || v.formulaSemValor) return false;
    // An empty cell counts as free to write, in row 1 as well.
    if (v.texto.empty() && !v.numero) return true;
    if (linha != 1) return v.numero.has_value();
    return !v.numero && (v.texto == CabecalhoTBU(SistemaUnidades::SI) || v.texto == CabecalhoTBU(SistemaUnidades::IP));
}

[[noreturn]] void RecusaColunaOcupada(const std::string& arquivo, int linha, const std::string& conteudo) {
    const std::string ref = Ref(kColunaTBU, linha);
    throw ErroColunaOcupada(arquivo + ": cell " + ref + " holds " + conteudo +
                                ", which no earlier conversion wrote there; the conversion writes "
                                "its wet bulbs into column C and would overwrite it",
                            ref);
}

std::string Conteudo(const Valor& v) {
    if (v.formula || v.formulaSemValor) return "a formula";
    return v.numero ? "the number " + v.texto : Citacao(v.texto);
}

}  // namespace arvent::pasta
