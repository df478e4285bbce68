// Cells of a readings workbook, whatever its format (internal to the
// workbook readings): references, values as a reader shows them, the
// readings taken row by row, and column C as the conversion writes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "reports/leituras.h"
#include "psychro/modelo.h"

namespace arvent::pasta {

inline constexpr int kColunaTBU = 3;  // C

// "C12" → column 3, row 12. Absent or malformed → nothing.
std::optional<std::pair<int, int>> LeRef(std::string_view s);
// Column 3, row 12 → "C12".
std::string Ref(int coluna, int linha);
// The shortest text that reads back as exactly `v`.
std::string TextoNumero(double v);

struct Valor {
    std::string texto;  // as a reader shows it; empty = empty cell
    std::optional<double> numero;
    bool formulaSemValor = false;  // a formula whose result was not saved
    bool formula = false;
    bool percentual = false;  // a number shown as a percentage (0,5 as 50 %)
};

// The cell holds anything at all (a style alone is nothing).
inline bool Ocupada(const Valor& v) {
    return !v.texto.empty() || v.numero || v.formula || v.formulaSemValor;
}
// Row `linha` holds data in A or B that the readings did not take: after
// their end, or beside the empty A cell that ended them.
inline void AnotaDados(Leituras& r, int linha) {
    if (r.dadosDe == 0) r.dadosDe = linha;
    r.dadosAte = linha;
}

// A formula cell is read by the value its writer stored; without one there
// is nothing to read, and the user has to store it (ErroLeitura).
void VerificaFormula(const Valor& v, const std::string& ref, const std::string& arquivo);

// A cell that cannot be read as a number, and why.
class ErroCelula : public ErroConversao {
public:
    ErroCelula(const std::string& mensagem, CelulaNaoLida celula)
        : ErroConversao(mensagem), celula_(std::move(celula)) {}
    const CelulaNaoLida& celula() const noexcept { return celula_; }

private:
    CelulaNaoLida celula_;
};
// Number of a cell: a number cell, or a text in the program's notation;
// ErroCelula naming the cell otherwise.
double NumeroDe(const Valor& v, const std::string& ref);
// A reading that is not a finite number (a NaN or an infinity a writer
// stored) throws ErroLeitura naming the cell: nothing can be made of it.
void VerificaFinito(double valor, const Valor& v, const std::string& ref, const std::string& arquivo);

// Keeps a reading's values in the lists of Leituras.
struct GuardaValores {
    void operator()(Leituras& r, int, double tbs, double ur) const {
        r.mattbs.push_back(tbs);
        r.matur.push_back(ur);
        r.mattbu.push_back(0);
    }
};

// One step of the reading, for worksheet row `linha` (2, 3, …):
// `celula(coluna)` → Valor of its A and B cells. Returns false when the
// readings end there (an empty A cell or a cell that is not a number).
// `guarda(r, linha, tbs, ur)` takes a reading's values.
template <class Celula, class Guarda = GuardaValores>
bool PassoLeitura(Leituras& r, const std::string& arquivo, int linha, Celula celula, Guarda guarda = {}) {
    r.linhaFinal = linha;
    const Valor a = celula(1);
    VerificaFormula(a, Ref(1, linha), arquivo);
    if (a.texto.empty() && !a.numero) {
        if (Ocupada(a) || Ocupada(celula(2))) AnotaDados(r, linha);
        return false;
    }
    try {
        const double tbs = NumeroDe(a, Ref(1, linha));
        VerificaFinito(tbs, a, Ref(1, linha), arquivo);
        const Valor b = celula(2);
        VerificaFormula(b, Ref(2, linha), arquivo);
        double ur = NumeroDe(b, Ref(2, linha));
        if (b.percentual) {
            ur *= 100;
            ++r.urPercentual;
        }
        VerificaFinito(ur, b, Ref(2, linha), arquivo);
        ++r.quantas;
        if (tbs == 0) r.linhasZero.push_back(linha);
        guarda(r, linha, tbs, ur);
        return true;
    } catch (const ErroCelula& e) {
        r.motivo = e.what();
        r.fim = e.celula();
        return false;
    }
}

// Calls `celula(linha, coluna)` → Valor for rows 2, 3, … until the readings end.
template <class Celula>
void LeLinhas(Leituras& r, const std::string& arquivo, Celula celula) {
    for (int linha = 2; PassoLeitura(r, arquivo, linha, [&](int coluna) { return celula(linha, coluna); }); ++linha) {
    }
}

// Wet bulbs of the readings; nothing is written yet. A reading whose state
// the model cannot compute (an arithmetic fault: say a vapour pressure that
// reaches the atmospheric pressure) is left without a wet bulb, its row added
// to `semTBU`; the others are still converted. `andamento` hears the
// readings computed. A relative humidity outside 0 to 100 % gives no wet
// bulb either: its row goes to `semTBU` and, when given, to `urFora`.
// The dry bulbs are read and the wet bulbs given in the units of `unidades`.
std::vector<double> CalculaTBU(const Leituras& l, double Patm, std::vector<int>& semTBU,
                               ModeloAr modelo = ModeloAr::Arvent, const Andamento* andamento = nullptr,
                               std::vector<int>* urFora = nullptr,
                               SistemaUnidades unidades = SistemaUnidades::SI);
// The same for one reading: its wet bulb into `tbu` (0 without one), `tbs`
// and `tbu` in the units of `unidades`.
LeituraPasta::Desfecho CalculaUma(const FuncoesAr& f, double tbs, double ur, double Patm, double& tbu,
                                  SistemaUnidades unidades = SistemaUnidades::SI);
bool SemTBU(const std::vector<int>& semTBU, int linha);

// Column C as the conversion writes it: the heading, then each converted
// reading's wet bulb, and nothing (an emptied cell) for a reading left
// without one.
struct Escrita {
    int linha;
    std::optional<double> tbu;
};
std::vector<Escrita> Escritas(const Leituras& l, const std::vector<double>& tbu, const std::vector<int>& semTBU);

// What an earlier conversion leaves in column C: the heading in row 1 (in
// either system of units), numbers below it. Anything else there is the
// user's.
bool DeConversao(const Valor& v, int linha);
// What a cell holds, for a message: "a formula", "the number 12", "\"text\"".
std::string Conteudo(const Valor& v);
// Throws ErroColunaOcupada for the C cell of `linha`.
[[noreturn]] void RecusaColunaOcupada(const std::string& arquivo, int linha, const std::string& conteudo);

}  // namespace arvent::pasta
