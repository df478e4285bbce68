// `arvent-cli psicrometro`: the window's two psychrometer-reading
// conversions, through the reports library.
#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "reports/arquivos.h"
#include "base/erro_arquivo.h"
#include "cli/comandos.h"
#include "cli/internos.h"
#include "reports/leituras.h"
#include "base/numeros.h"
#include "cli/saida.h"

namespace arvent::cli {

// The altitude appears only when the pressure was worked out from it; with a typed pressure,
// local.alt had no part in the result. The sentence has no line end: the caller adds it.
std::string FraseLocal(const Local& local, double Patm) {
    const SistemaUnidades u = local.unidades;
    std::string r = "Computed at " + ComUnidade(Dimensao::Pressao, u, Patm, 3);
    if (!local.patm) {
        // Feet typed come back through metres a hair off the whole number.
        double alt = DeSI(Dimensao::Altitude, u, local.alt);
        // Rounding to six decimals turns a value such as 1999.9999999998 ft back into 2000, which
        // the whole-number test below needs.
        if (u != SistemaUnidades::SI) alt = std::round(alt * 1e6) / 1e6;
        // `alt` only picks the number of decimals; the text is made from local.alt. 2000 ft is
        // whole and shows none, 2000.5 ft shows two.
        r += " (altitude " + ComUnidade(Dimensao::Altitude, u, local.alt, alt == std::floor(alt) ? 0 : 2) + ")";
    }
    return r + ", model " + std::string(TituloModelo(local.modelo)) + ".";
}

// Adds three members to an object the caller has already opened, and leaves it open. The pressure
// goes out in the user's units, without the three-decimal rounding of FraseLocal.
void LocalJson(EscritorJson& j, const Local& local, double Patm) {
    j.Chave("Patm");
    j.Numero(DeSI(Dimensao::Pressao, local.unidades, Patm));
    j.Chave("altitude");
    // The key is written in both cases, with null for a typed pressure, so a reader of the JSON
    // can count on finding it.
    if (local.patm) j.Nulo();
    else j.Numero(DeSI(Dimensao::Altitude, local.unidades, local.alt));
    j.Chave("modelo");
    // This is the model's short name, for programs to compare; FraseLocal uses the title meant for
    // people.
    j.Texto(std::string(NomeModelo(local.modelo)));
}

void Descarrega(EscritorJson& j, std::ostream& saida) {
    j.Descarrega(saida);
    // Stream failures raise nothing by themselves, so the state is tested after each piece. A
    // closed pipe then ends a long conversion at the next piece instead of letting it run to the
    // end of the input.
    if (!saida) throw ErroSaida();
}

namespace {

// The report can run to millions of lines: each goes out as it is made.
// The report stays the program's own on standard output; the site goes to
// standard error.
void ConverteTexto(std::istream& entrada, const Local& local, double Patm, std::ostream& saida,
                   std::ostream& erro) {
    // The conversion hands over one line at a time and nothing is gathered here, so memory use
    // does not follow the length of the report.
    ConverteLeiturasTexto(entrada, Patm, [&saida](std::string_view linha) {
        // A string_view need not end in a zero byte, so the length is passed explicitly; the line
        // end is not part of `linha` and is added after it.
        saida.write(linha.data(), static_cast<std::streamsize>(linha.size()));
        saida.put('\n');
        // Throwing from inside the callback is what stops the reading of the input once the output
        // has failed.
        if (!saida) throw ErroSaida();
    }, local.modelo, nullptr, 0, {}, local.unidades);
    // Only after the report is out: a report that could not be written
    // ends with that error alone.
    saida.flush();
    // Text still in the buffer may fail only when it is forced out, so the stream is tested once
    // more after the flush and before the site is announced.
    if (!saida) throw ErroSaida();
    erro << "arvent-cli: " << FraseLocal(local, Patm) << '\n';
}

// The readings with their humidities as JSON, out in pieces as they are
// made, like the workbook's: the report's lines are not wanted.
void ConverteTextoJson(const std::string& arquivo, std::istream& entrada, const Local& local, double Patm,
                       std::ostream& saida) {
    // Number of readings gathered before a piece is sent out. It bounds the memory the writer
    // takes and keeps the output from being tested at every reading.
    constexpr std::int64_t kPorPedaco = 4096;
    EscritorJson j;
    j.AbreObjeto();
    j.Chave("arquivo");
    j.Texto(arquivo);
    // The site is known beforehand and goes ahead of the list; the counts are known only when the
    // input ends and so come after it.
    LocalJson(j, local, Patm);
    j.Chave("leituras");
    j.AbreLista();
    std::int64_t n = 0;
    ExtrasLeiturasTexto extras;
    // The lambda works on `j`, `n` and `saida` by reference, so all three must outlive the
    // conversion call below. It is called during that call, while the list is open, and each call
    // adds one complete object.
    extras.leitura = [&](const LeituraTexto& l) {
        j.AbreObjeto();
        j.Chave("linha");
        // The writer takes numbers as double, which holds whole numbers exactly up to 2^53, far
        // beyond any real line count.
        j.Numero(static_cast<double>(l.linha));
        j.Chave("TBS");
        j.Numero(l.TBS);
        j.Chave("TBU");
        j.Numero(l.TBU);
        j.Chave("UR");
        j.Numero(l.UR);
        j.Chave("marcada");
        // A marked reading stays in the list with its values; the flag tells it apart, as the
        // asterisks do in the text report.
        j.Logico(l.marcada);
        j.FechaObjeto();
        // The count goes up before the test, so pieces leave after readings 4096, 8192 and so on,
        // and not after the first one. The object is closed by then, so a piece ends between two
        // readings.
        if (++n % kPorPedaco == 0) Descarrega(j, saida);
    };
    // The report's lines go to an empty callback, since the readings arrive through `extras`. A
    // bad line throws out of this call, so the closing part below is not written and the document
    // stays unfinished, as the help says.
    const ResumoLeiturasTexto r =
        ConverteLeiturasTexto(entrada, Patm, [](std::string_view) {}, local.modelo, nullptr, 0, extras, local.unidades);
    // The list must be closed before the totals, or they would land inside it instead of beside
    // it.
    j.FechaLista();
    j.Chave("marcadas");
    j.Numero(static_cast<double>(r.marcadas));
    j.Chave("ignoradas");
    j.Numero(static_cast<double>(r.ignoradas));
    EscreveUnidades(j, local.unidades);
    j.FechaObjeto();
    // Sends what has gathered since the last piece: with 5000 readings, the last 904 and the
    // totals. With fewer than 4096 readings the whole document goes out here.
    saida << j.Resultado();
}

}  // namespace

// The text states limits, JSON keys and exit statuses that are settled in the code of both
// conversions, so a change to either has to be carried over here by hand.
std::string AjudaPsicrometro() {
    return "arvent-cli psicrometro - psychrometer readings from a file\n"
           "\n"
           "Usage:\n"
           "  arvent-cli psicrometro FILE [--modelo arvent|ashrae] [--alt M | --patm KPA]\n"
           "      [--unidades si|ip] [--json] [--sobrescrever]\n"
           "\n"
           "  FILE            a text file of readings or a workbook (.xlsx or .xls); \"-\"\n"
           "                  reads the text from standard input\n"
           "  --modelo arvent|ashrae  the moist-air model (default arvent)\n"
           "  --alt M         altitude of the site, m (default 0)\n"
           "  --patm KPA      atmospheric pressure, kPa, instead of --alt\n"
           "  --unidades si|ip  the units of the temperatures read and written, the\n"
           "                  site and the JSON: si (default: °C, m, kPa) or ip,\n"
           "                  inch-pound (°F, ft, psia): the text readings and column A\n"
           "                  are then read in °F and column C, headed \"TBU (ºF)\",\n"
           "                  written in °F; the JSON adds \"unidades\": \"ip\"\n"
           "  --json          JSON output\n"
           "  --sobrescrever  overwrite what column C holds (workbooks only)\n"
           "\n"
           "The kind of FILE is taken from its content, whatever its name: a workbook\n"
           "is a ZIP (.xlsx) or OLE2 (.xls) file, anything else is read as text. Text\n"
           "can come from a pipe, a FIFO or standard input; a workbook is updated in\n"
           "place, so it must be given as a file.\n"
           "\n"
           "Text file: one reading per line, the dry bulb and the wet bulb in °C\n"
           "separated by a space, with \",\" as decimal mark (\"25,0 18,5\"), at most\n"
           "256 characters a line. Also read as data loggers and spreadsheets write\n"
           "them: \".\" as decimal mark (one mark per number), a tab or several spaces\n"
           "between the numbers, blanks before them; blank lines and lines starting\n"
           "with \"#\" are skipped. Prints the program's report: each line as read with\n"
           "its relative humidity (%), \"***\" where the wet bulb exceeds the dry bulb\n"
           "or the humidity is below 0, and the closing note, then the count of lines\n"
           "skipped if any; standard error gets the site and model it was computed\n"
           "under (\"Computed at 94,581 kPa (altitude 600 m), model Arvent.\"). With\n"
           "--json: {\"arquivo\": FILE, SITE, \"leituras\": [{\"linha\":\n"
           "line in the file, \"TBS\", \"TBU\", \"UR\", \"marcada\": true where the report\n"
           "shows \"***\"}], \"marcadas\": count, \"ignoradas\": lines skipped}. The\n"
           "output is printed as it is made and needs no memory however long the\n"
           "file: a bad line stops it with exit status 2 (an arithmetic fault, 3), its\n"
           "number in the message (a tab in its text shown as \\t), and what came\n"
           "before it already printed (with --json, an unfinished document).\n"
           "\n"
           "Workbook: the first worksheet, row 1 headings, from row 2 on the dry bulb\n"
           "(°C) in column A and the relative humidity (%) in column B, up to the first\n"
           "empty A cell. The wet bulbs are written as numbers into column C under the\n"
           "heading \"TBU (ºC)\"; an .xlsx is updated in place, an .xls is left as it is\n"
           "and the result goes to a new .xlsx of the same name beside it. A reading\n"
           "with a dry bulb of exactly 0 is skipped (\"skipped\", counted in the\n"
           "message). A B cell formatted as a percentage (it shows 50 %, holds 0,5) is\n"
           "read as the percentage shown, and the message says so. A relative humidity\n"
           "outside 0 to 100 % (\"out of range\") and a reading whose state cannot be\n"
           "computed (\"no state\") are left without a wet bulb and listed in the\n"
           "message. Prints one line per reading (row, dry bulb, relative humidity, wet\n"
           "bulb) and the program's message, which ends with the site and model it\n"
           "was computed under and also says where the readings end\n"
           "and why whenever data was left unread (\"the readings end at row 7: cell A7\n"
           "is empty; rows 8–120 hold data that was not converted\").\n"
           "\n"
           "A cell that is not a number, or a reading without its B cell, ends the\n"
           "readings there: the readings before it are converted and written, a note\n"
           "on stderr says where, and the exit status is 2, so that a script can tell.\n"
           "A reading that is a NaN or infinite number, or a formula whose value the\n"
           "file does not hold (a formula storing 0 in a workbook that asks to be\n"
           "recalculated when opened, as xlsxwriter and pandas write them, counts as\n"
           "one), stops the conversion before anything is written (exit status 2,\n"
           "naming the cell). When a cell of column C that the conversion would write\n"
           "holds anything but an earlier conversion's heading and numbers, nothing is\n"
           "written (exit status 2, naming the cell) unless --sobrescrever is given.\n"
           "\n"
           "With --json: {\"arquivo\": FILE, \"escrito\": the workbook written, SITE,\n"
           "\"leituras\": [{\"linha\": row, \"TBS\", \"UR\", \"TBU\" (null when skipped,\n"
           "out of range or not computable)}], \"fim\": {\"linha\": the first row not\n"
           "read, \"celula\", \"motivo\": \"a_vazia\" | \"celula_vazia\" |\n"
           "\"formula_texto_vazio\" | \"nao_numero\", \"antecipado\": true when exit\n"
           "status 2}, \"dados_nao_convertidos\": {\"de\", \"ate\"} rows or null,\n"
           "\"sem_estado\", \"ur_fora_da_faixa\", \"puladas\": lists of rows,\n"
           "\"ur_percentual\": B cells read as percentages}; for an .xls also\n"
           "\"naoCopiado\" (what the new workbook does not hold: formulas, comentarios,\n"
           "graficos, desenhos, nomes, estilos, ligacoes) and \"naoFinitos\" (cells\n"
           "whose number is not finite, written as #NUM!).\n"
           "\n"
           "SITE in the JSON of both: \"Patm\": the pressure computed at (kPa),\n"
           "\"altitude\": the altitude it came from (m; null with --patm), \"modelo\":\n"
           "\"arvent\" or \"ashrae\".\n"
           "\n"
           "Examples:\n"
           "  arvent-cli psicrometro leituras.txt --alt 650\n"
           "  arvent-cli psicrometro registrador.txt --json\n"
           "  arvent-cli psicrometro leituras.xlsx --json\n";
}

// Reads the options, settles the site, then lets the content of the file choose the route. The
// workbook route returns its own exit status; the text routes return kSaidaOk or leave by an
// exception.
int ComandoPsicrometro(Args args, std::ostream& saida, std::ostream& erro) {
    static constexpr std::array<std::string_view, 4> kNomes = {"alt", "patm", "modelo", "unidades"};
    // --sobrescrever takes no value, so it is listed apart from the options that do; it is read
    // below with Marcado.
    static constexpr std::array<std::string_view, 1> kSinais = {"sobrescrever"};
    const Argumentos a(args, kNomes, 1, {}, kSinais);
    // Must come before front(), which is undefined on an empty list.
    if (a.Posicionais().empty())
        throw ErroUso("psicrometro needs a file: arvent-cli psicrometro FILE [--alt M] [--json]");
    const std::string& arquivo = a.Posicionais().front();
    const Local local = LeLocal(a);
    // Worked out once and handed to every route, so the pressure shown to the user is the very one
    // the humidities or wet bulbs were computed with.
    const double Patm = local.Pressao();
    try {
        // By content, as the library tells workbooks apart: a text file with
        // any name gives its report, a workbook with any name is converted.
        // The bytes read to tell the kind are read once, so that a pipe
        // gives its first lines too.
        EntradaArquivo entrada(arquivo);
        // Anything not recognised as a workbook takes the text route, whatever its extension, and
        // a file that is not text either fails there as a bad reading.
        if (entrada.Tipo() != TipoPasta::Outro) {
            // Checked before the conversion starts, because the result has to be written beside or
            // over a real file. "-" is only a mark for the standard input, so the message spells
            // it out.
            if (!entrada.Regular())
                throw ErroUso((arquivo == "-" ? std::string("the standard input") : arquivo) +
                              " holds a workbook, which is updated in place: it cannot come "
                              "from a pipe or standard input; give the workbook's file name");
            // Gets the file's name and not the stream, since the workbook is also written. Its
            // status is passed on as it is: a conversion that ended early has still written its
            // readings, yet returns 2.
            return ConvertePasta(arquivo, local, Patm, a.json(), a.Marcado("sobrescrever"), saida, erro);
        } else {
            // The JSON route gets no `erro`, because the document itself carries the site; the
            // text report is kept clear of it, so its site goes to standard error.
            if (a.json()) ConverteTextoJson(arquivo, entrada.fluxo(), local, Patm, saida);
            else ConverteTexto(entrada.fluxo(), local, Patm, saida, erro);
        }
    } catch (const ErroArquivo& e) {
        // A file fault is shown as a usage error with its own message. Text output already printed
        // by then stays printed.
        throw ErroUso(e.what());
    }
    // Reached only by the two text routes, after the whole input has been converted.
    return kSaidaOk;
}

}  // namespace arvent::cli
