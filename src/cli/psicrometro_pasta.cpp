// `arvent-cli psicrometro` on a workbook: in arvent-cli-planilha, with the
// workbook libraries (arvent-cli hands it over, entrega.h).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/comandos.h"
#include "cli/internos.h"
#include "cli/saida.h"
#include "base/numeros.h"
#include "reports/leituras.h"

namespace arvent::cli {

namespace {

using Desfecho = LeituraPasta::Desfecho;

// The workbook conversion's table: one row per reading.
std::array<std::string, 4> CabecalhoTabela(SistemaUnidades u) {
    const std::string t(Simbolo(Dimensao::Temperatura, u));
    return {"Row", "TBS (" + t + ")", "UR (%)", "TBU (" + t + ")"};
}

void CelulasDaLinha(const LeituraPasta& l, std::array<std::string, 4>& c) {
    c[0] = std::to_string(l.linha);
    c[1] = FormataFixo(l.TBS, 2);
    c[2] = FormataFixo(l.UR, 2);
    c[3] = l.TBS == 0                                  ? "skipped"
           : l.desfecho == Desfecho::SemEstado      ? "no state"
           : l.desfecho == Desfecho::URForaDaFaixa ? "out of range"
                                                      : FormataFixo(l.TBU, 2);
}

// What the conversion prints of its readings, kept aside until the workbook
// is written: a converted workbook's report, never a failed one's, and never
// a million readings in memory.
class Reserva {
public:
    Reserva() : f_(std::tmpfile()) {
        if (!f_) throw ErroUso(std::string("cannot make a temporary file for the report: ") + std::strerror(errno));
    }
    ~Reserva() { std::fclose(f_); }
    Reserva(const Reserva&) = delete;
    Reserva& operator=(const Reserva&) = delete;
    void Escreve(std::string_view s) {
        if (std::fwrite(s.data(), 1, s.size(), f_) != s.size())
            throw ErroUso(std::string("cannot write the temporary file of the report: ") + std::strerror(errno));
    }
    // Copies what was kept to `saida`.
    void Entrega(std::ostream& saida) {
        if (std::fflush(f_) != 0 || std::fseek(f_, 0, SEEK_SET) != 0)
            throw ErroUso(std::string("cannot read the temporary file of the report: ") + std::strerror(errno));
        std::array<char, 65536> bloco;
        while (const size_t n = std::fread(bloco.data(), 1, bloco.size(), f_)) {
            saida.write(bloco.data(), static_cast<std::streamsize>(n));
            if (!saida) throw ErroSaida();
        }
        if (std::ferror(f_))
            throw ErroUso(std::string("cannot read the temporary file of the report: ") + std::strerror(errno));
    }

private:
    std::FILE* f_;
};

// Lets an EscritorJson's pieces go to a Reserva.
class FluxoReserva : public std::streambuf {
public:
    explicit FluxoReserva(Reserva& r) : r_(r) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        r_.Escreve(std::string_view(s, static_cast<size_t>(n)));
        return n;
    }
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            const char ch = static_cast<char>(c);
            r_.Escreve(std::string_view(&ch, 1));
        }
        return c;
    }

private:
    Reserva& r_;
};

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
bool CabeNosCabecalhos(const LeituraPasta& l) {
    return std::fabs(l.TBS) < 1000 && l.UR >= 0 && l.UR <= 100 && std::fabs(l.TBU) < 1000;
}

// One row of right-aligned columns two spaces apart, as Colunas lays them out.
template <class Celulas, class Saida>
void EscreveLinha(std::string& linha, const Celulas& celulas, const std::array<size_t, 4>& larguras,
                  Saida&& saida) {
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
    saida(linha);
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
    // The readings are not held: the table's widths come from the reading
    // pass, its rows (or the JSON's readings) from the writing one, kept
    // aside until the workbook is written.
    Reserva reserva;
    FluxoReserva fluxo(reserva);
    std::ostream paraReserva(&fluxo);
    OuvintesPasta ouvintes;
    const std::array<std::string, 4> cabecalho = CabecalhoTabela(local.unidades);
    std::array<size_t, 4> larguras{};
    for (size_t c = 0; c < larguras.size(); ++c) larguras[c] = Largura(cabecalho[c]);
    std::array<std::string, 4> celulas;
    std::string linha;
    // Where the JSON's readings start: the writer of the rest of the
    // document, from the list's opening on.
    constexpr size_t kPorPedaco = 4096;
    EscritorJson jl;
    std::int64_t n = 0;
    int ultima = 0;  // the last reading's row
    if (json) {
        jl.AbreObjeto();
        jl.Chave("leituras");
        jl.AbreLista();
        std::ostringstream descartado;
        jl.Descarrega(descartado);
        ouvintes.escrita = [&](const LeituraPasta& l) {
            jl.AbreObjeto();
            jl.Chave("linha");
            jl.Numero(static_cast<double>(l.linha));
            jl.Chave("TBS");
            jl.Numero(l.TBS);
            jl.Chave("UR");
            jl.Numero(l.UR);
            jl.Chave("TBU");
            if (l.TBS == 0 || l.desfecho != Desfecho::Convertida) jl.Nulo();
            else jl.Numero(l.TBU);
            jl.FechaObjeto();
            if (++n % kPorPedaco == 0) jl.Descarrega(paraReserva);
        };
    } else {
        ouvintes.lida = [&](const LeituraPasta& l) {
            ultima = l.linha;
            if (CabeNosCabecalhos(l)) return;
            CelulasDaLinha(l, celulas);
            for (size_t c = 1; c < larguras.size(); ++c) larguras[c] = std::max(larguras[c], Largura(celulas[c]));
        };
        ouvintes.escrita = [&](const LeituraPasta& l) {
            // Rows ascend: the last one's number is the widest, known once
            // the reading pass is over.
            if (n++ == 0) larguras[0] = std::max(larguras[0], Largura(std::to_string(ultima)));
            CelulasDaLinha(l, celulas);
            EscreveLinha(linha, celulas, larguras, [&](const std::string& t) { reserva.Escreve(t); });
        };
    }
    Leituras l;
    std::string escrito;
    try {
        escrito = ConverteLeiturasPasta(arquivo, Patm, l, ouvintes, sobrescrever, modelo, nullptr, local.unidades);
    } catch (const ErroColunaOcupada& e) {
        throw ErroUso(std::string(e.what()) + " (--sobrescrever allows it)");
    }
    // The library ends the list at a cell that is not a number, as the window
    // does; a batch run hears where and why, and by the exit status.
    const int codigo = l.FimAntecipado() ? kSaidaUso : kSaidaOk;
    if (l.FimAntecipado())
        erro << "arvent-cli: " << FraseFim(l) << " (the readings before it were converted and written)\n";

    if (json) {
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
        Descarrega(j, saida);
        // The readings, then the rest of the document from where they end.
        jl.Descarrega(paraReserva);
        paraReserva.flush();
        reserva.Entrega(saida);
        EscritorJson& jr = jl;
        jr.FechaLista();
        // Where the readings end and what was left out.
        jr.Chave("fim");
        jr.AbreObjeto();
        jr.Chave("linha");
        jr.Numero(l.linhaFinal);
        jr.Chave("celula");
        jr.Texto(l.FimAntecipado() ? l.fim.celula : "A" + std::to_string(l.linhaFinal));
        jr.Chave("motivo");
        jr.Texto(MotivoJson(l.fim.tipo));
        jr.Chave("antecipado");
        jr.Logico(l.FimAntecipado());
        jr.FechaObjeto();
        jr.Chave("dados_nao_convertidos");
        if (l.dadosDe > 0) {
            jr.AbreObjeto();
            jr.Chave("de");
            jr.Numero(l.dadosDe);
            jr.Chave("ate");
            jr.Numero(l.dadosAte);
            jr.FechaObjeto();
        } else {
            jr.Nulo();
        }
        LinhasJson(jr, "sem_estado", l.linhasSemTBU);
        LinhasJson(jr, "ur_fora_da_faixa", l.linhasURForaDaFaixa);
        LinhasJson(jr, "puladas", l.LinhasPuladas());
        jr.Chave("ur_percentual");
        jr.Numero(static_cast<double>(l.urPercentual));
        EscreveUnidades(jr, local.unidades);
        jr.FechaObjeto();
        saida << jr.Resultado();
        return codigo;
    }
    // The heading, then the rows laid out with the reading pass's widths.
    EscreveLinha(linha, cabecalho, larguras, [&](const std::string& t) {
        saida.write(t.data(), static_cast<std::streamsize>(t.size()));
    });
    if (!saida) throw ErroSaida();
    reserva.Entrega(saida);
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

}  // namespace arvent::cli
