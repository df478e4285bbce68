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
#include "cli/comandos.h"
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
std::array<std::string, 4> CabecalhoTabela(SistemaUnidades u) {
    const std::string t(Simbolo(Dimensao::Temperatura, u));
    return {"Row", "TBS (" + t + ")", "UR (%)", "TBU (" + t + ")"};
}

bool URForaDaFaixa(const Leituras& l, size_t i) {
    return std::binary_search(l.linhasURForaDaFaixa.begin(), l.linhasURForaDaFaixa.end(), static_cast<int>(i) + 2);
}

void CelulasDaLinha(const Leituras& l, size_t i, std::array<std::string, 4>& c) {
    c[0] = std::to_string(i + 2);
    c[1] = FormataFixo(l.mattbs[i], 2);
    c[2] = FormataFixo(l.matur[i], 2);
    c[3] = l.mattbs[i] == 0         ? "skipped"
           : SemTBU(l, i)          ? "no state"
           : URForaDaFaixa(l, i) ? "out of range"
                                   : FormataFixo(l.mattbu[i], 2);
}

// "N readings have …: rows 2, 4, …." for rows `linhas`; nothing without any.
std::string FraseLinhas(const std::vector<int>& linhas, const std::string& uma, const std::string& varias) {
    const size_t n = linhas.size();
    if (n == 0) return {};
    std::string r = " " + (n == 1 ? "1 " + uma + ": row " : std::to_string(n) + " " + varias + ": rows ");
    constexpr size_t kMostradas = 10;
    for (size_t i = 0; i < n && i < kMostradas; ++i) r += (i ? ", " : "") + std::to_string(linhas[i]);
    if (n > kMostradas) r += ", ...";
    return r + '.';
}

// Where the readings end and why: "the readings end at row 7: cell A7 is
// empty", and the rows left unread.
std::string FraseFim(const Leituras& l) {
    std::string r = "the readings end at row " + std::to_string(l.linhaFinal) + ": " +
                    (l.FimAntecipado() ? l.motivo : "cell A" + std::to_string(l.linhaFinal) + " is empty");
    if (l.dadosDe > 0)
        r += l.dadosDe == l.dadosAte ? "; row " + std::to_string(l.dadosDe) + " holds data that was not converted"
                                     : "; rows " + std::to_string(l.dadosDe) + "–" + std::to_string(l.dadosAte) +
                                           " hold data that was not converted";
    return r;
}

// What the conversion tells beside the wet bulbs, as the window's closing
// message does: readings without a wet bulb and why, skips, percentages,
// and where the readings end when data was left unread.
std::string Notas(const Leituras& l, SistemaUnidades u) {
    const std::string zero = "0 " + std::string(Simbolo(Dimensao::Temperatura, u));
    std::string r = FraseLinhas(l.linhasSemTBU, "reading has no wet bulb, as its state cannot be computed",
                                "readings have no wet bulb, as their state cannot be computed");
    r += FraseLinhas(l.linhasURForaDaFaixa, "reading has no wet bulb, as its relative humidity is outside 0 to 100 %",
                     "readings have no wet bulb, as their relative humidity is outside 0 to 100 %");
    r += FraseLinhas(l.LinhasPuladas(), "reading with a dry bulb of exactly " + zero + " was skipped",
                     "readings with a dry bulb of exactly " + zero + " were skipped");
    if (l.urPercentual == 1)
        r += " 1 relative humidity in column B is formatted as a percentage (shows 50 %, holds 0,5): it was read as "
             "the percentage shown.";
    else if (l.urPercentual > 1)
        r += " " + std::to_string(l.urPercentual) +
             " relative humidities in column B are formatted as percentages (show 50 %, hold 0,5): they were read as "
             "the percentages shown.";
    if (l.FimAntecipado() || l.dadosDe > 0) {
        std::string fim = FraseFim(l);
        fim[0] = 'T';
        r += " " + fim + ".";
    }
    return r;
}

// "Computed at 94,581 kPa (altitude 600 m), model Arvent.": a conversion
// says the site and the model it used.
std::string FraseLocal(const Local& local, double Patm) {
    const SistemaUnidades u = local.unidades;
    std::string r = "Computed at " + ComUnidade(Dimensao::Pressao, u, Patm, 3);
    if (!local.patm) {
        // Feet typed come back through metres a hair off the whole number.
        double alt = DeSI(Dimensao::Altitude, u, local.alt);
        if (u != SistemaUnidades::SI) alt = std::round(alt * 1e6) / 1e6;
        r += " (altitude " + ComUnidade(Dimensao::Altitude, u, local.alt, alt == std::floor(alt) ? 0 : 2) + ")";
    }
    return r + ", model " + std::string(TituloModelo(local.modelo)) + ".";
}

// The same as JSON fields: "Patm", "altitude" (null when --patm gave the
// pressure) and "modelo".
void LocalJson(EscritorJson& j, const Local& local, double Patm) {
    j.Chave("Patm");
    j.Numero(DeSI(Dimensao::Pressao, local.unidades, Patm));
    j.Chave("altitude");
    if (local.patm) j.Nulo();
    else j.Numero(DeSI(Dimensao::Altitude, local.unidades, local.alt));
    j.Chave("modelo");
    j.Texto(std::string(NomeModelo(local.modelo)));
}

void LinhasJson(EscritorJson& j, const char* chave, const std::vector<int>& linhas) {
    j.Chave(chave);
    j.AbreLista();
    for (const int l : linhas) j.Numero(l);
    j.FechaLista();
}

const char* MotivoJson(CelulaNaoLida::Tipo t) {
    switch (t) {
        case CelulaNaoLida::Tipo::Vazia: return "celula_vazia";
        case CelulaNaoLida::Tipo::FormulaTextoVazio: return "formula_texto_vazio";
        case CelulaNaoLida::Tipo::NaoNumero: return "nao_numero";
        case CelulaNaoLida::Tipo::Nenhuma: break;
    }
    return "a_vazia";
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
// The report stays the program's own on standard output; the site goes to
// standard error.
void ConverteTexto(std::istream& entrada, const Local& local, double Patm, std::ostream& saida,
                   std::ostream& erro) {
    ConverteLeiturasTexto(entrada, Patm, [&saida](std::string_view linha) {
        saida.write(linha.data(), static_cast<std::streamsize>(linha.size()));
        saida.put('\n');
        if (!saida) throw ErroSaida();
    }, local.modelo, nullptr, 0, {}, local.unidades);
    // Only after the report is out: a report that could not be written
    // ends with that error alone.
    saida.flush();
    if (!saida) throw ErroSaida();
    erro << "arvent-cli: " << FraseLocal(local, Patm) << '\n';
}

// The readings with their humidities as JSON, out in pieces as they are
// made, like the workbook's: the report's lines are not wanted.
void ConverteTextoJson(const std::string& arquivo, std::istream& entrada, const Local& local, double Patm,
                       std::ostream& saida) {
    constexpr std::int64_t kPorPedaco = 4096;
    EscritorJson j;
    j.AbreObjeto();
    j.Chave("arquivo");
    j.Texto(arquivo);
    LocalJson(j, local, Patm);
    j.Chave("leituras");
    j.AbreLista();
    std::int64_t n = 0;
    ExtrasLeiturasTexto extras;
    extras.leitura = [&](const LeituraTexto& l) {
        j.AbreObjeto();
        j.Chave("linha");
        j.Numero(static_cast<double>(l.linha));
        j.Chave("TBS");
        j.Numero(l.TBS);
        j.Chave("TBU");
        j.Numero(l.TBU);
        j.Chave("UR");
        j.Numero(l.UR);
        j.Chave("marcada");
        j.Logico(l.marcada);
        j.FechaObjeto();
        if (++n % kPorPedaco == 0) Descarrega(j, saida);
    };
    const ResumoLeiturasTexto r =
        ConverteLeiturasTexto(entrada, Patm, [](std::string_view) {}, local.modelo, nullptr, 0, extras, local.unidades);
    j.FechaLista();
    j.Chave("marcadas");
    j.Numero(static_cast<double>(r.marcadas));
    j.Chave("ignoradas");
    j.Numero(static_cast<double>(r.ignoradas));
    EscreveUnidades(j, local.unidades);
    j.FechaObjeto();
    saida << j.Resultado();
}

// Returns the exit status: a list that ended at a cell that is not empty
// was converted and written, yet some readings may not have been read.
int ConvertePasta(const std::string& arquivo, const Local& local, double Patm, bool json, bool sobrescrever,
                  std::ostream& saida, std::ostream& erro) {
    const ModeloAr modelo = local.modelo;
    Leituras l = Lerarquivo(arquivo);
    std::string escrito;
    try {
        escrito = ProcessarLeitura(arquivo, Patm, l, sobrescrever, modelo, nullptr, local.unidades);
    } catch (const ErroColunaOcupada& e) {
        throw ErroUso(std::string(e.what()) + " (--sobrescrever allows it)");
    }
    // The library ends the list at a cell that is not a number, as the window
    // does; a batch run hears where and why, and by the exit status.
    const int codigo = l.FimAntecipado() ? kSaidaUso : kSaidaOk;
    if (l.FimAntecipado())
        erro << "arvent-cli: " << FraseFim(l) << " (the readings before it were converted and written)\n";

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
        LocalJson(j, local, Patm);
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
            if (l.mattbs[i] == 0 || SemTBU(l, i) || URForaDaFaixa(l, i)) j.Nulo();
            else j.Numero(l.mattbu[i]);
            j.FechaObjeto();
            if ((i + 1) % kPorPedaco == 0) Descarrega(j, saida);
        }
        j.FechaLista();
        // Where the readings end and what was left out.
        j.Chave("fim");
        j.AbreObjeto();
        j.Chave("linha");
        j.Numero(l.linhaFinal);
        j.Chave("celula");
        j.Texto(l.FimAntecipado() ? l.fim.celula : "A" + std::to_string(l.linhaFinal));
        j.Chave("motivo");
        j.Texto(MotivoJson(l.fim.tipo));
        j.Chave("antecipado");
        j.Logico(l.FimAntecipado());
        j.FechaObjeto();
        j.Chave("dados_nao_convertidos");
        if (l.dadosDe > 0) {
            j.AbreObjeto();
            j.Chave("de");
            j.Numero(l.dadosDe);
            j.Chave("ate");
            j.Numero(l.dadosAte);
            j.FechaObjeto();
        } else {
            j.Nulo();
        }
        LinhasJson(j, "sem_estado", l.linhasSemTBU);
        LinhasJson(j, "ur_fora_da_faixa", l.linhasURForaDaFaixa);
        LinhasJson(j, "puladas", l.LinhasPuladas());
        j.Chave("ur_percentual");
        j.Numero(static_cast<double>(l.urPercentual));
        EscreveUnidades(j, local.unidades);
        j.FechaObjeto();
        saida << j.Resultado();
        return codigo;
    }
    // Written row by row: the first pass over the readings finds each
    // column's widest text, so the table is aligned as if it were held whole.
    const std::array<std::string, 4> cabecalho = CabecalhoTabela(local.unidades);
    std::array<size_t, 4> larguras{};
    for (size_t c = 0; c < larguras.size(); ++c) larguras[c] = Largura(cabecalho[c]);
    std::array<std::string, 4> celulas;
    // Rows ascend: the last one's number is the widest.
    if (!l.mattbs.empty()) larguras[0] = std::max(larguras[0], Largura(std::to_string(l.mattbs.size() + 1)));
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        if (CabeNosCabecalhos(l, i)) continue;
        CelulasDaLinha(l, i, celulas);
        for (size_t c = 1; c < larguras.size(); ++c) larguras[c] = std::max(larguras[c], Largura(celulas[c]));
    }
    std::string linha;
    EscreveLinha(linha, cabecalho, larguras, saida);
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        CelulasDaLinha(l, i, celulas);
        EscreveLinha(linha, celulas, larguras, saida);
        if (!saida) throw ErroSaida();
    }
    saida << (escrito == arquivo ? "Done: the wet bulbs are in column C of " + arquivo + "."
                                 : "Done: the readings with their wet bulbs are in " + escrito + ".")
          << Notas(l, local.unidades);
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
    saida << ' ' << FraseLocal(local, Patm) << '\n';
    return codigo;
}

}  // namespace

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

int ComandoPsicrometro(Args args, std::ostream& saida, std::ostream& erro) {
    static constexpr std::array<std::string_view, 4> kNomes = {"alt", "patm", "modelo", "unidades"};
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
            return ConvertePasta(arquivo, local, Patm, a.json(), a.Marcado("sobrescrever"), saida, erro);
        } else {
            if (a.json()) ConverteTextoJson(arquivo, entrada.fluxo(), local, Patm, saida);
            else ConverteTexto(entrada.fluxo(), local, Patm, saida, erro);
        }
    } catch (const ErroArquivo& e) {
        throw ErroUso(e.what());
    }
    return kSaidaOk;
}

}  // namespace arvent::cli
