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

#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "psychro/grandezas.h"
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
// own by default), and read and write their temperatures in the units given
// (°C by default; °F in inch-pound units, the headings saying so).

// ---- text file: one "TBS TBU" pair per line, comma decimals; also the
//      "." mark, tabs or several spaces, blank and "#" lines loggers write ----

// Receives the report's lines one at a time, as they are made.
using SaidaLinha = std::function<void(std::string_view linha)>;

// The closing note of the text conversion's report.
extern const char* const kNotaLeiturasTexto;

// One reading of a text file, as its report line shows it: `linha` is its
// line in the file (from 1, blank and comment lines counted), the
// temperatures as read (in the conversion's units), the relative humidity in
// % (unrounded), and `marcada`
// when the report marks it "***" (a wet bulb above the dry bulb, or a
// humidity below 0: values that are not valid).
struct LeituraTexto {
    std::int64_t linha = 0;
    double TBS = 0, TBU = 0, UR = 0;
    bool marcada = false;
};

// What a text conversion met besides its report.
struct ResumoLeiturasTexto {
    std::int64_t leituras = 0;   // lines converted
    std::int64_t marcadas = 0;   // of them, marked "***"
    std::int64_t ignoradas = 0;  // blank lines and lines starting with "#"
};

// A report that skipped lines ends with this line after the note, "%1"
// their count; a report that skipped none ends with the note (then
// the site line, when asked for).
extern const char* const kNotaLinhasIgnoradas;

// Optional outputs of a text conversion beside its report lines.
struct ExtrasLeiturasTexto {
    // Hears each reading just before its report line is handed out.
    std::function<void(const LeituraTexto&)> leitura;
    // The skipped lines' closing line, "%1" their count (a language's own);
    // empty: kNotaLinhasIgnoradas.
    std::string notaIgnoradas;
    // The report's last line, after the notes: the site and model it was
    // computed under (empty: none).
    std::string linhaLocal;
};

// Longest line a readings file may hold, in bytes (its line end, and a
// byte-order mark on the first line, not counted): far more than any two
// numbers need.
inline constexpr std::size_t kMaximoLinhaLeitura = 256;

// Converts the readings line by line at `Patm` (kPa) and hands out the report:
// four heading lines, one line per reading (relative humidity, "***" when the
// wet bulb exceeds the dry bulb or the humidity is below 0), two
// single-space lines and the note, then kNotaLinhasIgnoradas when lines were
// skipped, then `extras.linhaLocal` when given. A line is first read as the
// report has always read it (the first space separates, "," the decimal mark, every space widened to fourteen in
// its report line); one that is not a reading that way is read as loggers and
// spreadsheets write it: two numbers, each with "," or "." as its mark,
// between blanks (spaces and tabs) of any length, shown as the two numbers
// with "," fourteen spaces apart. A blank line, or one whose first non-blank
// character is "#", is skipped. A line that is neither, or is longer than
// kMaximoLinhaLeitura (refused as soon as that is seen: no more than one line
// is ever held), throws ErroArquivo naming its number and quoting the start
// of its text (a tab in it shown as "\t"); an arithmetic fault on a line
// keeps its type and gains the line's number. Lines already handed out are
// then to be discarded by the caller.
// `andamento` hears every kPassoAndamento lines the bytes read of
// `tamanho` (0: unknown) and may stop the conversion (ConversaoCancelada).
ResumoLeiturasTexto ConverteLeiturasTexto(std::istream& entrada, double Patm, const SaidaLinha& saida,
                                          ModeloAr modelo = ModeloAr::Arvent,
                                          const Andamento* andamento = nullptr, std::int64_t tamanho = 0,
                                          const ExtrasLeiturasTexto& extras = {},
                                          SistemaUnidades unidades = SistemaUnidades::SI);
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
ResumoLeiturasTexto ConverteLeiturasTexto(const std::string& arquivo, double Patm, const SaidaLinha& saida,
                                          ModeloAr modelo = ModeloAr::Arvent,
                                          const Andamento* andamento = nullptr,
                                          const ExtrasLeiturasTexto& extras = {},
                                          SistemaUnidades unidades = SistemaUnidades::SI);

// Pressure for the text conversion: `Patm` as the last calculation left it,
// or, when no calculation has set it yet (0), the altitude rule at `altitude`
// (m), so that the results are not all 0.
double PressaoLeiturasTexto(double Patm, double altitude);

// ---- workbook (.xlsx, or .xls read only): first worksheet, row 1 headings,
//      from row 2 column A dry bulb (°C), column B relative humidity (%) ----

struct Leituras {
    std::vector<double> mattbs;  // dry bulb, °C (°F in inch-pound units), as in the cells
    std::vector<double> matur;   // relative humidity, %
    std::vector<double> mattbu;  // wet bulb in the units of mattbs; 0 for a skipped reading
    // The readings read (rows 2 to quantas + 1), also where their values are
    // not held (ConverteLeiturasPasta), and the rows of those with a dry bulb
    // of exactly 0 (ascending).
    std::int64_t quantas = 0;
    std::vector<int> linhasZero;
    // How the list ended: `linhaFinal` is the first worksheet row not read;
    // `motivo` is empty when its A cell is empty (the normal end), else why
    // the row could not be read (a cell that is not a number).
    int linhaFinal = 2;
    std::string motivo;
    CelulaNaoLida fim;  // the same for the windows' texts
    // Rows (worksheet numbers, ascending) whose state the model could not
    // compute: left without a wet bulb by ProcessarLeitura.
    std::vector<int> linhasSemTBU;

    // ---- what the closing message tells beside the wet bulbs ----
    // Rows whose A or B cell holds data the conversion never read (after
    // `linhaFinal`, or that row's B beside its empty A): the first and the
    // last (0: none).
    int dadosDe = 0, dadosAte = 0;
    // Column B cells of the readings formatted as a percentage (they show
    // 50 %, hold 0,5): their humidity is the percentage shown.
    std::int64_t urPercentual = 0;
    // Readings whose relative humidity is outside 0 to 100 %: left without
    // a wet bulb by ProcessarLeitura, as those without a state.
    std::vector<int> linhasURForaDaFaixa;
    // The list ended at a cell that is not empty (a text, a reading without
    // its B), not at an empty A cell: some readings may not have been read.
    bool FimAntecipado() const { return fim.tipo != CelulaNaoLida::Tipo::Nenhuma; }
    // Rows of the readings skipped for a dry bulb of exactly 0 °C.
    const std::vector<int>& LinhasPuladas() const { return linhasZero; }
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
// whose A or B cell is not a number; the rows after the end are looked at
// only for whether they hold data. A formula cell is read by the value
// stored with it; in a workbook that asks to be recalculated in full when
// opened, a formula storing 0 (what writers that do not calculate store)
// has no value to read. A number cell of B formatted as a percentage is
// read as the percentage shown. Throws ErroArquivo when the file is missing,
// is not a workbook, has no worksheet, or a cell to read is a formula whose
// value the file does not hold or a number that is not finite (naming the
// cell).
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
// 0 is skipped) into `leituras.mattbu`, then writes CabecalhoTBU into C1 and
// each wet bulb as a number into column C of its row. A reading whose state
// the model cannot compute (an arithmetic fault) gets no wet bulb: its C cell
// is emptied and its row listed in `leituras.linhasSemTBU`; so does one
// whose relative humidity is outside 0 to 100 %, listed in
// `leituras.linhasURForaDaFaixa`. Unless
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
// is replaced (ConversaoCancelada; every file as it was). Column A is read
// and column C written in the units of `unidades` (°F in inch-pound units).
std::string ProcessarLeitura(const std::string& arquivo, double Patm, Leituras& leituras,
                             bool sobrescrever = false, ModeloAr modelo = ModeloAr::Arvent,
                             const Andamento* andamento = nullptr,
                             SistemaUnidades unidades = SistemaUnidades::SI);

// Text written into C1: "TBU (ºC)", the SI one, and the same in the units of
// `u` ("TBU (ºF)").
extern const char* const kCabecalhoTBU;
std::string CabecalhoTBU(SistemaUnidades u);

// ---- the workbook conversion in one call, holding one row at a time ----

// One reading of a workbook conversion: its row, the dry bulb and the
// relative humidity as read (in the conversion's units, %), the wet bulb (in
// the same units; 0 without one) and what became of it.
struct LeituraPasta {
    enum class Desfecho { Convertida, Pulada, SemEstado, URForaDaFaixa };
    int linha = 0;
    double TBS = 0, UR = 0, TBU = 0;
    Desfecho desfecho = Desfecho::Convertida;
};
// What hears the readings of ConverteLeiturasPasta, in row order.
struct OuvintesPasta {
    // Each reading with its wet bulb once the readings are read, before
    // anything is written (to lay out what follows, say).
    std::function<void(const LeituraPasta&)> lida;
    // Each reading as its row is written. The write may still fail after
    // it: what this heard is then to be discarded.
    std::function<void(const LeituraPasta&)> escrita;
};

// Lerarquivo and ProcessarLeitura in one call, with the same results, files
// and errors; an .xlsx is read and rewritten without holding its readings:
// what a row needs is held while that row is read or written, and `resumo`
// receives everything Leituras tells but the three lists of values (left
// empty; `quantas` counts the readings). The readings are handed to
// `ouvintes` instead. (An .xls is read whole, as Lerarquivo reads it.)
// `andamento` hears the readings read (of a total not known yet), then the
// rows written (of the readings), and may stop the conversion before the
// file is replaced. Column A is read and column C written in the units of
// `unidades`, as ProcessarLeitura does.
std::string ConverteLeiturasPasta(const std::string& arquivo, double Patm, Leituras& resumo,
                                  const OuvintesPasta& ouvintes, bool sobrescrever = false,
                                  ModeloAr modelo = ModeloAr::Arvent, const Andamento* andamento = nullptr,
                                  SistemaUnidades unidades = SistemaUnidades::SI);

}  // namespace arvent
