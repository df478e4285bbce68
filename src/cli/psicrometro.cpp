// `arvent-cli psicrometro`: the window's two psychrometer-reading
// conversions, through the reports library.
#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "arquivos.h"
#include "erro_arquivo.h"
#include "internos.h"
#include "leituras.h"
#include "numeros.h"
#include "saida.h"

namespace arvent::cli {

namespace {

// The reading in list position `i` got no wet bulb.
bool SemTBU(const Leituras& l, size_t i) {
    const int linha = static_cast<int>(i) + 2;
    return std::binary_search(l.linhasSemTBU.begin(), l.linhasSemTBU.end(), linha);
}

// The report can run to millions of lines: each goes out as it is made.
void ConverteTexto(std::istream& entrada, double Patm, ModeloAr modelo, std::ostream& saida) {
    ConverteLeiturasTexto(entrada, Patm, [&saida](std::string_view linha) {
        saida.write(linha.data(), static_cast<std::streamsize>(linha.size()));
        saida.put('\n');
        if (!saida) throw ErroSaida();
    }, modelo);
}

void ConvertePasta(const std::string& arquivo, double Patm, ModeloAr modelo, bool json, bool sobrescrever,
                   std::ostream& saida, std::ostream& erro) {
    Leituras l = Lerarquivo(arquivo);
    std::string escrito;
    try {
        escrito = ProcessarLeitura(arquivo, Patm, l, sobrescrever, modelo);
    } catch (const ErroColunaOcupada& e) {
        throw ErroUso(std::string(e.what()) + " (--sobrescrever allows it)");
    }
    // The library ends the list at a cell that is not a number, as the window
    // does; a batch run should still hear where and why.
    if (!l.motivo.empty())
        erro << "arvent-cli: note: the readings end before row " << l.linhaFinal << ": "
             << l.motivo << '\n';

    if (json) {
        EscritorJson j;
        j.AbreObjeto();
        j.Chave("arquivo");
        j.Texto(arquivo);
        j.Chave("escrito");
        j.Texto(escrito);
        j.Chave("leituras");
        j.AbreLista();
        for (size_t i = 0; i < l.mattbs.size(); ++i) {
            j.AbreObjeto();
            j.Chave("linha");
            j.Numero(static_cast<double>(i + 2));
            j.Chave("TBS");
            j.Numero(l.mattbs[i]);
            j.Chave("UR");
            j.Numero(l.matur[i]);
            j.Chave("TBU");
            if (l.mattbs[i] == 0 || SemTBU(l, i)) j.Nulo();
            else j.Numero(l.mattbu[i]);
            j.FechaObjeto();
        }
        j.FechaLista();
        j.FechaObjeto();
        saida << j.Resultado();
        return;
    }
    std::vector<std::vector<std::string>> linhas = {{"Row", "TBS (°C)", "UR (%)", "TBU (°C)"}};
    for (size_t i = 0; i < l.mattbs.size(); ++i)
        linhas.push_back({std::to_string(i + 2), FormataFixo(l.mattbs[i], 2),
                          FormataFixo(l.matur[i], 2),
                          l.mattbs[i] == 0 ? "skipped" : SemTBU(l, i) ? "no state" : FormataFixo(l.mattbu[i], 2)});
    saida << Colunas(linhas)
          << (escrito == arquivo ? "Done: the wet bulbs are in column C of " + arquivo + "."
                                 : "Done: the readings with their wet bulbs are in " + escrito + ".");
    if (!l.linhasSemTBU.empty()) {
        const size_t n = l.linhasSemTBU.size();
        saida << ' ' << n << (n == 1 ? " reading has" : " readings have")
              << " no wet bulb, as its state cannot be computed: row" << (n == 1 ? " " : "s ");
        constexpr size_t kMostradas = 10;
        for (size_t i = 0; i < n && i < kMostradas; ++i) saida << (i ? ", " : "") << l.linhasSemTBU[i];
        if (n > kMostradas) saida << ", ...";
        saida << '.';
    }
    saida << '\n';
}

}  // namespace

std::string AjudaPsicrometro() {
    return "arvent-cli psicrometro - psychrometer readings from a file\n"
           "\n"
           "Usage:\n"
           "  arvent-cli psicrometro FILE [--modelo arvent|ashrae] [--alt M | --patm KPA]\n"
           "      [--json] [--sobrescrever]\n"
           "\n"
           "  FILE            a text file of readings or a workbook (.xlsx or .xls); \"-\"\n"
           "                  reads the text from standard input\n"
           "  --modelo arvent|ashrae  the moist-air model (default arvent)\n"
           "  --alt M         altitude of the site, m (default 0)\n"
           "  --patm KPA      atmospheric pressure, kPa, instead of --alt\n"
           "  --json          JSON output (workbooks only)\n"
           "  --sobrescrever  overwrite what column C holds (workbooks only)\n"
           "\n"
           "The kind of FILE is taken from its content, whatever its name: a workbook\n"
           "is a ZIP (.xlsx) or OLE2 (.xls) file, anything else is read as text. Text\n"
           "can come from a pipe, a FIFO or standard input; a workbook is updated in\n"
           "place, so it must be given as a file.\n"
           "\n"
           "Text file: one reading per line, the dry bulb and the wet bulb in °C\n"
           "separated by a space, with \",\" as decimal mark (\"25,0 18,5\"), at most\n"
           "256 characters a line. Prints the program's report: each line as read with\n"
           "its relative humidity (%), \"***\" where the wet bulb exceeds the dry bulb,\n"
           "and the closing note. The report is printed as it is made and needs no\n"
           "memory however long the file: a bad line stops it with exit status 2 (an\n"
           "arithmetic fault, 3), its number in the message, and the lines before it\n"
           "already printed.\n"
           "\n"
           "Workbook: the first worksheet, row 1 headings, from row 2 on the dry bulb\n"
           "(°C) in column A and the relative humidity (%) in column B, up to the first\n"
           "empty A cell. The wet bulbs are written as numbers into column C under the\n"
           "heading \"TBU (ºC)\"; an .xlsx is updated in place, an .xls is left as it is\n"
           "and the result goes to a new .xlsx of the same name beside it. A reading\n"
           "with a dry bulb of exactly 0 is skipped. Prints one line per reading (row,\n"
           "dry bulb, relative humidity, wet bulb) and the program's message. With\n"
           "--json: {\"arquivo\": FILE, \"escrito\": the workbook written, \"leituras\":\n"
           "[{\"linha\": row, \"TBS\", \"UR\", \"TBU\" (null when skipped or not\n"
           "computable)}]}. A cell that is not a number ends the readings there, with a\n"
           "note on stderr. A reading whose state cannot be computed (\"no state\") is\n"
           "left without a wet bulb and counted in the message. When a cell of column C\n"
           "that the conversion would write holds anything but an earlier conversion's\n"
           "heading and numbers, nothing is written (exit status 2, naming the cell)\n"
           "unless --sobrescrever is given.\n"
           "\n"
           "Examples:\n"
           "  arvent-cli psicrometro leituras.txt --alt 650\n"
           "  arvent-cli psicrometro leituras.xlsx --json\n";
}

void ComandoPsicrometro(Args args, std::ostream& saida, std::ostream& erro) {
    static constexpr std::array<std::string_view, 3> kNomes = {"alt", "patm", "modelo"};
    static constexpr std::array<std::string_view, 1> kSinais = {"sobrescrever"};
    const Argumentos a(args, kNomes, 1, {}, kSinais);
    if (a.Posicionais().empty())
        throw ErroUso("psicrometro needs a file: arvent-cli psicrometro FILE [--alt M] [--json]");
    const std::string& arquivo = a.Posicionais().front();
    const Local local = LeLocal(a);
    const double Patm = local.Pressao();
    try {
        // By content, as the library tells workbooks apart: a text file with
        // any name gives its report, a workbook with any name is converted.
        // The bytes read to tell the kind are read once, so that a pipe
        // gives its first lines too.
        EntradaArquivo entrada(arquivo);
        if (entrada.Tipo() != TipoPasta::Outro) {
            if (!entrada.Regular())
                throw ErroUso((arquivo == "-" ? std::string("the standard input") : arquivo) +
                              " holds a workbook, which is updated in place: it cannot come "
                              "from a pipe or standard input; give the workbook's file name");
            ConvertePasta(arquivo, Patm, local.modelo, a.json(), a.Marcado("sobrescrever"), saida, erro);
        } else {
            if (a.json())
                throw ErroUso(arquivo + " is a text file of readings, whose report is text only "
                                        "(--json is for workbooks)");
            ConverteTexto(entrada.fluxo(), Patm, local.modelo, saida);
        }
    } catch (const ErroArquivo& e) {
        throw ErroUso(e.what());
    }
}

}  // namespace arvent::cli
