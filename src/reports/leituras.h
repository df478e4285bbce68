// Psychrometer readings from files: dry and wet bulb pairs in a text file
// converted to relative humidity, and dry bulb / relative humidity pairs in a
// workbook converted to wet bulb written back beside them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "erros/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "psychro/modelo.h"

namespace arvent {

// ---- a long conversion, watched from another thread ----

// The user stopped the conversion; nothing was written.
class ConversaoCancelada : public std::runtime_error {
public:
    ConversaoCancelada() : std::runtime_error("The conversion was cancelled") {}
};

// How often (in readings) a conversion reports its progress and looks at
// `cancelar`: often enough for a prompt Cancel, rarely enough to cost nothing.
inline constexpr std::int64_t kPassoAndamento = 4096;

// A conversion's progress, reported on the converting thread, and the flag
// another thread sets to stop it. Either may be empty.
struct Andamento {
    // `feito` of `total` (units the conversion names; `total` 0: unknown).
    std::function<void(std::int64_t feito, std::int64_t total)> progresso;
    const std::atomic<bool>* cancelar = nullptr;
    // Reports, then throws ConversaoCancelada when asked to stop.
    void Passo(std::int64_t feito, std::int64_t total) const {
        if (progresso) progresso(feito, total);
        Verifica();
    }
    void Verifica() const {
        if (cancelar && cancelar->load(std::memory_order_relaxed)) throw ConversaoCancelada();
    }
};

// Both conversions compute under the moist-air model given (the program's
// own by default).

// ---- text file: one "TBS TBU" pair per line, comma decimals ----

// Receives the report's lines one at a time, as they are made.
using SaidaLinha = std::function<void(std::string_view linha)>;

// The closing note of the text conversion's report.
extern const char* const kNotaLeiturasTexto;

// Longest line a readings file may hold, in bytes (its line end, and a
// byte-order mark on the first line, not counted): far more than any two
// numbers need.
inline constexpr std::size_t kMaximoLinhaLeitura = 256;

// Converts the readings line by line at `Patm` (kPa) and hands out the report:
// four heading lines, one line per reading (relative humidity, "***" when the
// wet bulb exceeds the dry bulb), two single-space lines and the note. A line
// that is not two numbers, or is longer than kMaximoLinhaLeitura (refused as
// soon as that is seen: no more than one line is ever held), throws
// ErroArquivo naming its number and quoting the start of its text; an
// arithmetic fault on a line keeps its type and gains the line's number.
// Lines already handed out are then to be discarded by the caller.
// `andamento` hears every kPassoAndamento lines the bytes read of
// `tamanho` (0: unknown) and may stop the conversion (ConversaoCancelada).
void ConverteLeiturasTexto(std::istream& entrada, double Patm, const SaidaLinha& saida,
                           ModeloAr modelo = ModeloAr::Arvent,
                           const Andamento* andamento = nullptr, std::int64_t tamanho = 0);
// An arithmetic fault on a line of a text-readings file: the fault's kind and
// numbers, its message prefixed with the line's number and quoted text.
class ErroAritmeticoNaLinha : public ErroAritmetico {
public:
    ErroAritmeticoNaLinha(const ErroAritmetico& causa, std::int64_t linha, std::string citacao)
        : ErroAritmetico("Line " + std::to_string(linha) + " (" + citacao + "): " + causa.what(), causa.tipo(),
                         causa.numeros()),
          linha_(linha), citacao_(std::move(citacao)), causa_(causa.what()) {}
    std::int64_t linha() const noexcept { return linha_; }
    const std::string& citacao() const noexcept { return citacao_; }
    // The fault's own message, without the line.
    const std::string& causa() const noexcept { return causa_; }

private:
    std::int64_t linha_;
    std::string citacao_, causa_;
};
// The same from a file (progress: bytes read of the file's size); throws
// ErroArquivo when it cannot be opened or read.
void ConverteLeiturasTexto(const std::string& arquivo, double Patm, const SaidaLinha& saida,
                           ModeloAr modelo = ModeloAr::Arvent, const Andamento* andamento = nullptr);

// Pressure for the text conversion: `Patm` as the last calculation left it,
// or, when no calculation has set it yet (0), the altitude rule at `altitude`
// (m), so that the results are not all 0.
double PressaoLeiturasTexto(double Patm, double altitude);

// ---- workbook (.xlsx, or .xls read only): first worksheet, row 1 headings,
//      from row 2 column A dry bulb (°C), column B relative humidity (%) ----

struct Leituras {
    std::vector<double> mattbs;  // dry bulb, °C
    std::vector<double> matur;   // relative humidity, %
    std::vector<double> mattbu;  // wet bulb, °C; 0 for a skipped reading
    // How the list ended: `linhaFinal` is the first worksheet row not read;
    // `motivo` is empty when its A cell is empty (the normal end), else why
    // the row could not be read (a cell that is not a number).
    int linhaFinal = 2;
    std::string motivo;
    CelulaNaoLida fim;  // the same for the windows' texts
    // Rows (worksheet numbers, ascending) whose state the model could not
    // compute: left without a wet bulb by ProcessarLeitura.
    std::vector<int> linhasSemTBU;

    // ---- the new .xlsx made from an .xls ----
    // What the .xls holds that the new workbook does not (kXlsSem… bits):
    // the .xls reader cannot read it, or the new workbook holds values only.
    unsigned xlsNaoCopiado = 0;
    // Cells ("Sheet1!D5") whose number is not finite, which an .xlsx cannot
    // hold: written as the error #NUM!.
    std::vector<std::string> xlsNaoFinitos;
};

inline constexpr unsigned kXlsSemComentarios = 1, kXlsSemGraficos = 2, kXlsSemDesenhos = 4, kXlsSemNomes = 8,
                          kXlsSemEstilos = 16, kXlsSemFormulas = 32, kXlsSemLigacoes = 64;

// Reads the readings, which end at the first row whose A cell is empty or
// whose A or B cell is not a number. A formula cell is read by the value
// stored with it. Throws ErroArquivo when the file is missing, is not a
// workbook, has no worksheet, or a cell to read is a formula whose value the
// file does not hold (naming the cell).
Leituras Lerarquivo(const std::string& arquivo);

// A cell of column C that the conversion would write holds something an
// earlier conversion did not write there (anything but the heading in C1 and
// numbers below it); `celula` names the first such cell ("C4").
class ErroColunaOcupada : public ErroArquivo {
public:
    ErroColunaOcupada(const std::string& mensagem, std::string celula)
        : ErroArquivo(mensagem), celula_(std::move(celula)) {}
    const std::string& celula() const { return celula_; }

private:
    std::string celula_;
};

// Computes the wet bulb of every reading at `Patm` (kPa; a dry bulb of exactly
// 0 is skipped) into `leituras.mattbu`, then writes "TBU (ºC)" into C1 and
// each wet bulb as a number into column C of its row. A reading whose state
// the model cannot compute (an arithmetic fault) gets no wet bulb: its C cell
// is emptied and its row listed in `leituras.linhasSemTBU`. Unless
// `sobrescrever`, a C cell to be written that holds anything an earlier
// conversion did not write throws ErroColunaOcupada before anything is
// written. An .xlsx is updated in place (through a symbolic link, where the
// file lives): only the first worksheet's part changes, the file is replaced
// atomically after every reading converted. An .xls is left untouched and
// the result goes to a new .xlsx beside it (same name, ".xlsx"), which must
// not exist yet. Returns the path written. Throws ErroArquivo (no reading,
// file missing, not a workbook, a part inflating beyond any workbook of
// readings, read-only, locked, target exists, write failed) or the model's
// errors for a reading, and then leaves every file as it was.
// `andamento` hears the readings computed, then the rows written, as one
// count of twice the readings, and may stop the conversion before the file
// is replaced (ConversaoCancelada; every file as it was).
std::string ProcessarLeitura(const std::string& arquivo, double Patm, Leituras& leituras,
                             bool sobrescrever = false, ModeloAr modelo = ModeloAr::Arvent,
                             const Andamento* andamento = nullptr);

// Text written into C1.
extern const char* const kCabecalhoTBU;

}  // namespace arvent
