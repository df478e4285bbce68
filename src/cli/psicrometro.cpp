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
#include "erros/erro_arquivo.h"
#include "cli/internos.h"
#include "reports/leituras.h"
#include "psychro/numeros.h"
#include "cli/saida.h"

namespace arvent::cli {

namespace {

// The reading in list position `i` got no wet bulb.
bool SemTBU(const Leituras& l, size_t i) {
    const int linha = static_cast<int>(i) + 2;
    return std::binary_search(l.linhasSemTBU.begin(), l.linhasSemTBU.end(), linha);
}

// The workbook conversion's table: one row per reading.
constexpr std::array<std::string_view, 4> kCabecalhoTabela = {"Row", "TBS (°C)", "UR (%)", "TBU (°C)"};

void CelulasDaLinha(const Leituras& l, size_t i, std::array<std::string, 4>& c) {
    c[0] = std::to_string(i + 2);
    c[1] = FormataFixo(l.mattbs[i], 2);
    c[2] = FormataFixo(l.matur[i], 2);
    c[3] = l.mattbs[i] == 0 ? "skipped" : SemTBU(l, i) ? "no state" : FormataFixo(l.mattbu[i], 2);
}

// The numbers of reading `i` are no wider than their headings, so finding
// the widths need not format them: below 1000 in magnitude a temperature
// takes at most 8 columns ("-1000,00" once rounded), a humidity of 0 to 100
// at most 6 ("100,00").
bool CabeNosCabecalhos(const Leituras& l, size_t i) {
    return std::fabs(l.mattbs[i]) < 1000 && l.matur[i] >= 0 && l.matur[i] <= 100 && std::fabs(l.mattbu[i]) < 1000;
}

// One row of right-aligned columns two spaces apart, as Colunas lays them out.
template <class Celulas>
void EscreveLinha(std::string& linha, const Celulas& celulas, const std::array<size_t, 4>& larguras,
                  std::ostream& saida) {
    linha.clear();
    size_t c = 0;
    for (const std::string_view t : celulas) {
        if (c > 0) linha += "  ";
        linha.append(larguras[c] - std::min(larguras[c], Largura(t)), ' ');
        linha += t;
        ++c;
    }
    linha.erase(linha.find_last_not_of(' ') + 1);
    linha += '\n';
    saida.write(linha.data(), static_cast<std::streamsize>(linha.size()));
}

// What a new workbook made from an .xls does not hold: the JSON word and
// the message's words.
constexpr struct {
    unsigned bit;
    std::string_view chave, texto;
} kNaoCopiado[] = {
    {kXlsSemFormulas, "formulas", "formulas (their results are kept)"},
    {kXlsSemComentarios, "comentarios", "comments"},
    {kXlsSemGraficos, "graficos", "charts"},
    {kXlsSemDesenhos, "desenhos", "pictures and drawings"},
    {kXlsSemNomes, "nomes", "defined names"},
    {kXlsSemEstilos, "estilos", "cell styles (fonts, borders, fills)"},
    {kXlsSemLigacoes, "ligacoes", "hyperlinks"},
};

// The first cells name the place to look; "..." tells there are more.
std::string Lista(const std::vector<std::string>& itens) {
    constexpr size_t kMostrados = 10;
    std::string r;
    for (size_t i = 0; i < itens.size() && i < kMostrados; ++i) r += (i ? ", " : "") + itens[i];
    if (itens.size() > kMostrados) r += ", ...";
    return r;
}

void Descarrega(EscritorJson& j, std::ostream& saida) {
    j.Descarrega(saida);
    if (!saida) throw ErroSaida();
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
        // Out in pieces as it is made: a million readings never sit in memory
        // as text.
        constexpr size_t kPorPedaco = 4096;
        EscritorJson j;
        j.AbreObjeto();
        j.Chave("arquivo");
        j.Texto(arquivo);
        j.Chave("escrito");
        j.Texto(escrito);
        if (escrito != arquivo) {
            j.Chave("naoCopiado");
            j.AbreLista();
            for (const auto& k : kNaoCopiado)
                if (l.xlsNaoCopiado & k.bit) j.Texto(std::string(k.chave));
            j.FechaLista();
            j.Chave("naoFinitos");
            j.AbreLista();
            for (const std::string& c : l.xlsNaoFinitos) j.Texto(c);
            j.FechaLista();
        }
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
            if ((i + 1) % kPorPedaco == 0) Descarrega(j, saida);
        }
        j.FechaLista();
        j.FechaObjeto();
        saida << j.Resultado();
        return;
    }
    // Written row by row: the first pass over the readings finds each
    // column's widest text, so the table is aligned as if it were held whole.
    std::array<size_t, 4> larguras{};
    for (size_t c = 0; c < larguras.size(); ++c) larguras[c] = Largura(kCabecalhoTabela[c]);
    std::array<std::string, 4> celulas;
    // Rows ascend: the last one's number is the widest.
    if (!l.mattbs.empty()) larguras[0] = std::max(larguras[0], Largura(std::to_string(l.mattbs.size() + 1)));
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        if (CabeNosCabecalhos(l, i)) continue;
        CelulasDaLinha(l, i, celulas);
        for (size_t c = 1; c < larguras.size(); ++c) larguras[c] = std::max(larguras[c], Largura(celulas[c]));
    }
    std::string linha;
    EscreveLinha(linha, kCabecalhoTabela, larguras, saida);
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        CelulasDaLinha(l, i, celulas);
        EscreveLinha(linha, celulas, larguras, saida);
        if (!saida) throw ErroSaida();
    }
    saida << (escrito == arquivo ? "Done: the wet bulbs are in column C of " + arquivo + "."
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
    if (l.xlsNaoCopiado != 0) {
        std::vector<std::string> nomes;
        for (const auto& k : kNaoCopiado)
            if (l.xlsNaoCopiado & k.bit) nomes.emplace_back(k.texto);
        saida << " Not carried over from the .xls (its reader cannot read them, or the new workbook holds"
                 " values only): "
              << Lista(nomes) << '.';
    }
    if (!l.xlsNaoFinitos.empty())
        saida << " Numbers that are not finite, which an .xlsx cannot hold, were written as the error #NUM!: "
              << Lista(l.xlsNaoFinitos) << '.';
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
           "computable)}]}, and for an .xls \"naoCopiado\" (what the new workbook does\n"
           "not hold: formulas, comentarios, graficos, desenhos, nomes, estilos,\n"
           "ligacoes) and \"naoFinitos\" (cells whose number is not finite, written as\n"
           "#NUM!). A cell that is not a number ends the readings there, with a\n"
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
