// `arvent-cli psicrometro` on a workbook: in arvent-cli-qt, with the
// workbook libraries (arvent-cli hands it over, entrega.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/comandos.h"
#include "cli/internos.h"
#include "cli/saida.h"
#include "psychro/numeros.h"
#include "reports/leituras.h"

namespace arvent::cli {

namespace {

// The reading in list position `i` got no wet bulb.
bool SemTBU(const Leituras& l, size_t i) {
    const int linha = static_cast<int>(i) + 2;
    return std::binary_search(l.linhasSemTBU.begin(), l.linhasSemTBU.end(), linha);
}

// The workbook conversion's table: one row per reading.
constexpr std::array<std::string_view, 4> kCabecalhoTabela = {"Row", "TBS (°C)", "UR (%)", "TBU (°C)"};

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
std::string Notas(const Leituras& l) {
    std::string r = FraseLinhas(l.linhasSemTBU, "reading has no wet bulb, as its state cannot be computed",
                                "readings have no wet bulb, as their state cannot be computed");
    r += FraseLinhas(l.linhasURForaDaFaixa, "reading has no wet bulb, as its relative humidity is outside 0 to 100 %",
                     "readings have no wet bulb, as their relative humidity is outside 0 to 100 %");
    r += FraseLinhas(l.LinhasPuladas(), "reading with a dry bulb of exactly 0 °C was skipped",
                     "readings with a dry bulb of exactly 0 °C were skipped");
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

}  // namespace

// Returns the exit status: a list that ended at a cell that is not empty
// was converted and written, yet some readings may not have been read.
int ConvertePasta(const std::string& arquivo, const Local& local, double Patm, bool json, bool sobrescrever,
                  std::ostream& saida, std::ostream& erro) {
    const ModeloAr modelo = local.modelo;
    Leituras l = Lerarquivo(arquivo);
    std::string escrito;
    try {
        escrito = ProcessarLeitura(arquivo, Patm, l, sobrescrever, modelo);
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
        j.FechaObjeto();
        saida << j.Resultado();
        return codigo;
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
                                 : "Done: the readings with their wet bulbs are in " + escrito + ".")
          << Notas(l);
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


}  // namespace arvent::cli
