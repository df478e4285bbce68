/*
 * Scans the text of a formula once, left to right, and hands the references, names, functions and
 * table references it meets to a visitor. Percorre keeps a sheet name it has just read as pending
 * state, attaches it to the next reference and then clears it. Dependencia turns the pieces into
 * one answer, whether the formula may depend on a column, while Movimento gathers replacements for
 * the relative references. MoveFormula then splices these into the original text. When the scan
 * fails, the cautious answer is given: DependeDaColuna says yes, and MoveFormula returns nothing.
 */
#include "workbook/formulas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace arvent::pasta {

namespace {

constexpr int kMaiorColuna = 16384;    // XFD
constexpr int kMaiorLinha = 1048576;

bool Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digito(char c) { return c >= '0' && c <= '9'; }
// Characters of a name, a number, a reference or an unquoted sheet name.
bool DaPalavra(char c) {
    // '$' belongs to a word so that "$C$12" arrives whole at LePonto, while ':' and '!' end one.
    // Without the cast, the bytes of a UTF-8 name would be negative where char is signed, and
    // would split the name.
    return Letra(c) || Digito(c) || c == '_' || c == '.' || c == '$' || c == '\\' || c == '?' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// One end of a reference: a column and/or a row, each fixed ($) or not,
// with where its letters and digits are in the text.
struct Ponto {
    int coluna = 0, linha = 0;  // 0: absent (whole rows, whole columns)
    bool colunaFixa = false, linhaFixa = false;
    // Positions count from the start of the whole formula and leave out the '$', so a replacement
    // covers just the letters or the digits.
    size_t iColuna = 0, nColuna = 0, iLinha = 0, nLinha = 0;
};

struct Referencia {
    enum class Folha { Propria, Uma, Varias, Externa } folha = Folha::Propria;
    std::string nomeFolha;
    Ponto a, b;
    bool linhasInteiras = false;
};

// "$C$12" (`coluna` and `linha`), "$C" (`coluna`), "12" (`linha`): the
// word at `inicio` of the text.
std::optional<Ponto> LePonto(std::string_view w, size_t inicio, bool coluna, bool linha) {
    Ponto p;
    size_t i = 0;
    if (coluna) {
        if (i < w.size() && w[i] == '$') p.colunaFixa = true, ++i;
        const size_t j = i;
        while (i < w.size() && Letra(w[i]) && i - j < 4) p.coluna = p.coluna * 26 + ((w[i++] | 0x20) - 'a' + 1);
        // The loop takes up to four letters so that a fourth can be seen and refused. XFD gives
        // 24*676 + 6*26 + 4 = 16384 and passes; XFE is one more and is refused, which leaves it to
        // be read as a name.
        if (i == j || i - j > 3 || p.coluna > kMaiorColuna) return std::nullopt;
        p.iColuna = inicio + j, p.nColuna = i - j;
    }
    if (linha) {
        if (i < w.size() && w[i] == '$') p.linhaFixa = true, ++i;
        const size_t j = i;
        while (i < w.size() && Digito(w[i]) && i - j < 8) p.linha = p.linha * 10 + (w[i++] - '0');
        if (i == j || p.linha < 1 || p.linha > kMaiorLinha) return std::nullopt;
        p.iLinha = inicio + j, p.nLinha = i - j;
    }
    // The word has to be used up: "A1x" begins like a cell but is not one.
    if (i != w.size()) return std::nullopt;
    return p;
}

// One past the ']' that closes the '[' at `i` (brackets nest; "'" escapes
// the next character, as in structured references); npos when none does.
size_t FimColchete(std::string_view f, size_t i) {
    int profundidade = 0;
    for (; i < f.size(); ++i) {
        if (f[i] == '\'') {
            ++i;
        } else if (f[i] == '[') {
            ++profundidade;
        } else if (f[i] == ']' && --profundidade == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// What the text holds, piece by piece.
class Visitante {
public:
    virtual ~Visitante() = default;
    virtual void Ref(const Referencia&) {}
    virtual void Nome(std::string_view) {}
    virtual void Funcao(std::string_view) {}
    // A structured reference to a table, whose cells the text does not say.
    virtual void Estruturada() {}
};

// False when the text holds what a formula cannot (an open string or quote,
// a sheet name not followed by a reference).
bool Percorre(std::string_view f, Visitante& v) {
    Referencia::Folha folha = Referencia::Folha::Propria;
    std::string nomeFolha;
    bool externa = false;
    const auto limpa = [&] {
        folha = Referencia::Folha::Propria;
        nomeFolha.clear();
        externa = false;
    };
    const auto qualifica = [&](std::string_view nome) {
        // The external test comes first because "[1]Jan:Mar" holds a colon too and must not pass
        // for a range of this workbook's sheets.
        if (externa || (!nome.empty() && nome[0] == '[')) folha = Referencia::Folha::Externa;
        else if (nome.find(':') != std::string_view::npos) folha = Referencia::Folha::Varias;
        else folha = Referencia::Folha::Uma;
        nomeFolha = nome;
    };
    const auto emite = [&](const Ponto& a, const Ponto& b, bool linhas) {
        Referencia r;
        r.folha = folha;
        r.nomeFolha = nomeFolha;
        r.a = a, r.b = b, r.linhasInteiras = linhas;
        v.Ref(r);
        // The sheet name serves one reference: in "Dados!A1+B1", B1 is back on the formula's own
        // sheet.
        limpa();
    };
    const size_t n = f.size();
    size_t i = 0;
    while (i < n) {
        const char c = f[i];
        if (c == '"') {
            for (++i;; ++i) {
                if (i >= n) return false;
                if (f[i] == '"') {
                    if (i + 1 < n && f[i + 1] == '"') ++i;
                    else break;
                }
            }
            ++i;
            limpa();
        } else if (c == '\'') {
            std::string nome;
            for (++i;; ++i) {
                if (i >= n) return false;
                if (f[i] == '\'') {
                    if (i + 1 < n && f[i + 1] == '\'') ++i;
                    else break;
                }
                nome += f[i];
            }
            if (++i >= n || f[i] != '!') return false;
            ++i;
            qualifica(nome);
        } else if (c == '[') {
            const size_t j = FimColchete(f, i);
            if (j == std::string_view::npos) return false;
            if (j < n && (DaPalavra(f[j]) || f[j] == '!')) {
                // Another workbook: "[1]Folha!A1", "[1]!Nome".
                externa = true;
                if (f[j] == '!') qualifica(f.substr(i, j - i)), i = j + 1;
                else i = j;
            } else {
                v.Estruturada();
                limpa();
                i = j;
            }
        } else if (c == '#') {
            // An error value: #REF!, #N/A, #DIV/0!, #NULL!, #NAME?
            ++i;
            while (i < n && (Letra(f[i]) || f[i] == '/' || f[i] == '0')) ++i;
            if (i < n && (f[i] == '!' || f[i] == '?')) ++i;
            limpa();
        } else if (DaPalavra(c)) {
            size_t j = i;
            while (j < n && DaPalavra(f[j])) ++j;
            const std::string_view w = f.substr(i, j - i);
            if (j < n && f[j] == '!') {
                qualifica(w);
                i = j + 1;
                continue;
            }
            if (j < n && f[j] == ':') {
                size_t k = j + 1;
                while (k < n && DaPalavra(f[k])) ++k;
                const std::string_view w2 = f.substr(j + 1, k - j - 1);
                if (k < n && f[k] == '!') {  // a range of sheets
                    qualifica(f.substr(i, k - i));
                    i = k + 1;
                    continue;
                }
                // Both ends must have the same form: "B2:C9", then "B:C", then "2:9". When no form
                // fits both, the first word is read alone below and the ':' passes as an operator.
                const struct {
                    bool coluna, linha;
                } formas[] = {{true, true}, {true, false}, {false, true}};
                bool achada = false;
                for (const auto& forma : formas) {
                    const auto a = LePonto(w, i, forma.coluna, forma.linha);
                    const auto b = a ? LePonto(w2, j + 1, forma.coluna, forma.linha) : std::nullopt;
                    if (a && b) {
                        emite(*a, *b, !forma.coluna);
                        achada = true;
                        break;
                    }
                }
                if (achada) {
                    i = k;
                    continue;
                }
            }
            // Tested before the cell form because LOG10 is also a cell, column LOG being 12*676 +
            // 15*26 + 7 = 8509; the '(' makes it a function.
            if (j < n && f[j] == '(') {
                v.Funcao(w);
                limpa();
            } else if (j < n && f[j] == '[') {
                const size_t k = FimColchete(f, j);
                if (k == std::string_view::npos) return false;
                v.Estruturada();
                limpa();
                j = k;
            } else if (const auto p = LePonto(w, i, true, true)) {
                // A single cell is given as both ends, with equal positions, which Movimento uses
                // to avoid moving it twice.
                emite(*p, *p, false);
            } else if (Digito(c) || c == '.') {
                limpa();  // a number (an exponent's sign and digits follow as another word)
            } else {
                v.Nome(w);
                limpa();
            }
            i = j;
        } else {
            // An operator, a separator, a parenthesis, a brace: a sheet name
            // before it names nothing.
            if (folha != Referencia::Folha::Propria || externa) {
                if (c != ' ') return false;
            }
            ++i;
        }
    }
    return folha == Referencia::Folha::Propria && !externa;
}

// Both names the same sheet's, compared as spreadsheet programs do (case
// aside); bytes beyond ASCII are taken as equal, which errs on the side of
// a match.
bool MesmaFolha(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 && y >= 0x80) continue;
        if (std::toupper(x) != std::toupper(y)) return false;
    }
    return true;
}

class Dependencia : public Visitante {
public:
    // Expects de not above ate, and holds alvo by reference, so the target must outlive this
    // object.
    Dependencia(const AlvoFormulas& alvo, int de, int ate) : alvo_(alvo), de_(de), ate_(ate) {}
    bool depende = false;

    void Ref(const Referencia& r) override {
        using F = Referencia::Folha;
        // A range of sheets counts whatever its ends are, since the order of the sheets is not
        // known here; an external reference never counts.
        const bool folha = r.folha == F::Varias || (r.folha == F::Propria && alvo_.semFolhaEAlvo) ||
                           (r.folha == F::Uma && MesmaFolha(r.nomeFolha, alvo_.folha));
        if (!folha) return;
        if (r.linhasInteiras) {
            depende = true;
            return;
        }
        // Columns count from 1. A relative column spreads over the offsets of the cells sharing
        // the formula: B1 with 0..2 covers 2 to 4 and so reaches column 3, while $B$1 covers 2
        // alone. Taking the least and greatest of both ends also handles an area written
        // backwards, such as D1:B1.
        int menor = kMaiorColuna + 1, maior = 0;
        for (const Ponto* p : {&r.a, &r.b}) {
            menor = std::min(menor, p->coluna + (p->colunaFixa ? 0 : de_));
            maior = std::max(maior, p->coluna + (p->colunaFixa ? 0 : ate_));
        }
        if (menor <= alvo_.coluna && alvo_.coluna <= maior) depende = true;
    }
    void Nome(std::string_view n) override {
        // The name comes without the sheet written before it, so a qualified name is looked up
        // like a plain one. A null set means that no name counts.
        if (alvo_.nomes && alvo_.nomes->count(Maiusculas(n))) depende = true;
    }
    void Funcao(std::string_view n) override {
        const std::string m = Maiusculas(n);
        if (m == "INDIRECT" || m == "OFFSET") depende = true;  // any cell at all
    }
    void Estruturada() override { depende = true; }

private:
    const AlvoFormulas& alvo_;
    int de_, ate_;
};

// Records edits instead of making them, so that the positions found by the scan stay valid. The
// sheet of a reference is not looked at: those to other sheets and workbooks move too.
class Movimento : public Visitante {
public:
    Movimento(int linhas, int colunas) : linhas_(linhas), colunas_(colunas) {}
    struct Troca {
        size_t inicio, tamanho;
        std::string texto;
    };
    std::vector<Troca> trocas;
    bool fora = false;

    void Ref(const Referencia& r) override {
        Move(r.a);
        // Equal positions mean a single cell; moving it again would put its replacement in twice.
        // In "C:C" the columns stand at different places, so both ends move.
        if (r.b.iColuna != r.a.iColuna || r.b.iLinha != r.a.iLinha) Move(r.b);
    }
    void Estruturada() override { fora = true; }  // a table's own rows: not moved safely

private:
    void Move(const Ponto& p) {
        if (p.coluna && !p.colunaFixa && colunas_ != 0) {
            const int c = p.coluna + colunas_;
            if (c < 1 || c > kMaiorColuna) fora = true;
            std::string letras;
            // Letters are digits from 1 to 26 with no zero, hence the k - 1: 27 gives A, then 26 /
            // 26 = 1 gives A again, so AA, while 26 gives Z and stops. A column below 1 gives no
            // letters, but fora then discards the result.
            for (int k = c; k > 0; k = (k - 1) / 26) letras.insert(letras.begin(), static_cast<char>('A' + (k - 1) % 26));
            trocas.push_back({p.iColuna, p.nColuna, letras});
        }
        if (p.linha && !p.linhaFixa && linhas_ != 0) {
            const int l = p.linha + linhas_;
            if (l < 1 || l > kMaiorLinha) fora = true;
            trocas.push_back({p.iLinha, p.nLinha, std::to_string(l)});
        }
    }
    int linhas_, colunas_;
};

}  // namespace

std::string Maiusculas(std::string_view nome) {
    std::string s(nome);
    // Works by ASCII alone, whatever the locale; É and é stay different here, unlike in
    // MesmaFolha.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool DependeDaColuna(std::string_view formula, const AlvoFormulas& alvo, int deColunas, int ateColunas) {
    Dependencia d(alvo, deColunas, ateColunas);
    return !Percorre(formula, d) || d.depende;
}

std::optional<std::string> MoveFormula(std::string_view formula, int linhas, int colunas) {
    Movimento m(linhas, colunas);
    if (!Percorre(formula, m) || m.fora) return std::nullopt;
    std::sort(m.trocas.begin(), m.trocas.end(), [](const auto& a, const auto& b) { return a.inicio < b.inicio; });
    std::string r;
    size_t i = 0;
    // Needs the replacements in text order, as it copies what lies between them. Moving "B2*$C$1"
    // by one row and one column replaces B at 0 with C and 2 at 1 with 3, giving "C3*$C$1".
    for (const auto& t : m.trocas) {
        r.append(formula.substr(i, t.inicio - i));
        r += t.texto;
        i = t.inicio + t.tamanho;
    }
    r.append(formula.substr(i));
    return r;
}

}  // namespace arvent::pasta
