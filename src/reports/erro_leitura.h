// The reports layer reports every file failure as ErroArquivo, the
// program's one file error. The readings conversions' own faults carry a kind
// and the names and numbers their texts need, so that the windows word them
// in the interface language; their message stays the English one the
// command line prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/erro_arquivo.h"
#include "base/erros.h"

namespace arvent {

// Why the readings of a workbook end at a cell that cannot be read as a
// number.
struct CelulaNaoLida {
    enum class Tipo {
        Nenhuma,            // the list ended at an empty A cell, as it should
        Vazia,              // the B cell of a reading is empty
        FormulaTextoVazio,  // a formula whose value is an empty text
        NaoNumero,          // a text that is not a number
    };
    Tipo tipo = Tipo::Nenhuma;
    std::string celula;   // "B3"
    std::string citacao;  // its text quoted by its start (NaoNumero)
};

// Kinds of the readings conversions' faults that the general kinds of
// FalhaArquivo (a file that cannot be read, written or understood) do not
// word well enough. The comment of each names its `dados()`, in the order its
// texts use them.
enum class FalhaLeitura {
    // text readings; `linha()` is the line
    LinhaInvalida,        // line number, line quoted: not two numbers and a space
    LinhaLonga,           // line number, longest line allowed, line quoted
    LeituraInterrompida,  // number of the last line read
    // workbooks
    NaoEPasta,         // file: neither an .xlsx nor an .xls
    SemPlanilha,       // file
    FormulaSemValor,   // file, cell
    SemLeitura,        // file; `fim()` is the cell that ended the list, if any
    ParteExcessiva,    // file, part, its size and the limit (MiB)
    LeitorXlsAusente,  // file, path of the helper
    DestinoExiste,     // the workbook the conversion would write
    Codificacao,       // file, the encoding its sheet declares
    // formulas around column C that writing it would break
    MatrizCortada,          // file, the array formula's range
    CompartilhadaCortada,   // file, the shared formula's range
    PlanilhaExcessiva,  // file, the limit (MiB) its converted sheet would pass
    // the value of a reading cell
    NaoFinito,  // file, cell, its value as the file holds it: NaN or infinite
    // .xls workbooks
    XlsCifrada,        // file: encrypted with a password
    XlsTextoLongo,     // file, sheet, cell: a text longer than the .xls reader reads
    XlsEstrutura,      // file: its compound-document structure is damaged or cut short
    XlsRegistros,      // file: its records are damaged
    XlsCodificacao,    // file: its texts are in an encoding that cannot be read
};

class ErroLeitura : public ErroArquivo {
public:
    ErroLeitura(FalhaLeitura falha, const std::string& mensagem, std::vector<std::string> dados,
                std::int64_t linha = 0, CelulaNaoLida fim = {})
        : ErroArquivo(mensagem, linha), falha_(falha), dados_(std::move(dados)), fim_(std::move(fim)) {}
    FalhaLeitura falha() const noexcept { return falha_; }
    const std::vector<std::string>& dados() const noexcept { return dados_; }
    const CelulaNaoLida& fim() const noexcept { return fim_; }

private:
    FalhaLeitura falha_;
    std::vector<std::string> dados_;
    CelulaNaoLida fim_;
};

}  // namespace arvent
