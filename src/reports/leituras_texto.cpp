#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>

#include "reports/arquivos.h"
#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "base/erros.h"
#include "psychro/grandezas.h"
#include "reports/leituras.h"
#include "psychro/leitura.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"

namespace arvent {

const char* const kNotaLeiturasTexto =
    "*** Os valores de TBS e TBU fornecidos nestas linhas não são válidos. O valor da "
    "temperatura de bulbo seco deve ser maior que o valor da temperatura de bulbo úmido.";

const char* const kNotaLinhasIgnoradas = "Linhas em branco ou de comentário (#) ignoradas: %1.";

double PressaoLeiturasTexto(double Patm, double altitude) {
    return Patm != 0 ? Patm : PressaoAtmosferica(altitude);
}

namespace {

bool Branco(char c) { return c == ' ' || c == '\t'; }

// A line as its messages quote it: a tab shown as "\t", not as the space it
// looks like.
std::string CitacaoLinha(std::string_view linha) {
    if (linha.find('\t') == std::string_view::npos) return Citacao(linha);
    std::string t;
    t.reserve(linha.size() + 8);
    for (char c : linha) {
        if (c == '\t') t += "\\t";
        else t += c;
    }
    return Citacao(t);
}

// One reading: the line as the report shows it and its relative humidity.
// The buffers live across lines: a batch has millions of them.
class Leitor {
public:
    Leitor(double Patm, const FuncoesAr& f, SistemaUnidades u) : Patm_(Patm), f_(f), u_(u) {}
    // The report line of a reading, or nullptr for a line to skip.
    const std::string* Linha(std::string_view linha, std::int64_t numero);
    const LeituraTexto& leitura() const { return leitura_; }

private:
    bool PeloEspaco(std::string_view linha, double& TBS, double& TBU);
    bool ComoGravado(std::string_view linha, std::int64_t numero, double& TBS, double& TBU);
    double Patm_;
    const FuncoesAr& f_;
    SistemaUnidades u_;
    std::string mostrado_, seco_, umido_, saida_;
    LeituraTexto leitura_;
};

// The report's own reading: the first space ends the dry bulb, every other
// character but a space belongs to the wet bulb, and each space widens to
// fourteen in the shown text.
bool Leitor::PeloEspaco(std::string_view linha, double& TBS, double& TBU) {
    mostrado_.clear();
    seco_.clear();
    umido_.clear();
    bool depoisDoEspaco = false;
    for (char ch : linha) {
        if (ch == ' ') {
            mostrado_.append(14, ' ');
            depoisDoEspaco = true;
        } else {
            mostrado_ += ch;
            (depoisDoEspaco ? umido_ : seco_) += ch;
        }
    }
    try {
        TBS = LeNumero(seco_);
        TBU = LeNumero(umido_);
        return true;
    } catch (const ErroConversao&) {
        return false;
    }
}

// A line as data loggers and spreadsheets write it: two numbers between
// blanks, "," or "." as each one's mark. False for a line to skip.
bool Leitor::ComoGravado(std::string_view linha, std::int64_t numero, double& TBS, double& TBU) {
    std::string_view campos[2];
    size_t n = 0, i = 0;
    for (;;) {
        while (i < linha.size() && Branco(linha[i])) ++i;
        if (i == linha.size()) break;
        if (n == 0 && linha[i] == '#') return false;
        const size_t inicio = i;
        while (i < linha.size() && !Branco(linha[i])) ++i;
        if (n < 2) campos[n] = linha.substr(inicio, i - inicio);
        ++n;
    }
    if (n == 0) return false;
    const auto recusa = [&](const std::string& motivo) {
        throw ErroLeitura(FalhaLeitura::LinhaInvalida,
                          "Line " + std::to_string(numero) + " (" + CitacaoLinha(linha) +
                              ") is not a dry bulb and a wet bulb separated by spaces or a tab: " + motivo,
                          {std::to_string(numero), CitacaoLinha(linha)}, numero);
    };
    if (n != 2) recusa(n == 1 ? "it holds one value" : "it holds " + std::to_string(n) + " values");
    try {
        TBS = LeNumeroDigitado(campos[0]);
        TBU = LeNumeroDigitado(campos[1]);
    } catch (const ErroConversao& e) {
        recusa(e.what());
    }
    // Both were read, so both are numbers with a mark the program writes.
    mostrado_ = *ComVirgula(campos[0]);
    mostrado_.append(14, ' ');
    mostrado_ += *ComVirgula(campos[1]);
    return true;
}

const std::string* Leitor::Linha(std::string_view linha, std::int64_t numero) {
    double TBS, TBU;
    if (!PeloEspaco(linha, TBS, TBU) && !ComoGravado(linha, numero, TBS, TBU)) return nullptr;
    const auto contexto = [&] {
        return "Line " + std::to_string(numero) + " (" + CitacaoLinha(linha) + ")";
    };
    // The file's temperatures are in the conversion's units; the model's in °C.
    const double lidaTBS = TBS, lidaTBU = TBU;
    TBS = ParaSI(Dimensao::Temperatura, u_, TBS);
    TBU = ParaSI(Dimensao::Temperatura, u_, TBU);
    double UR;
    try {
        UR = URDaLeitura(f_, TBS, TBU, Patm_);
    } catch (const ErroPressaoVaporSaturado& e) {
        throw ErroPressaoVaporSaturado(contexto() + ": " + e.what());
    } catch (const ErroAritmetico& e) {
        throw ErroAritmeticoNaLinha(e, numero, CitacaoLinha(linha));
    }
    // A wet bulb so far below the dry bulb that no vapour is left is as
    // impossible as one above it.
    const bool marcada = lidaTBS < lidaTBU || UR < 0;
    leitura_ = {numero, lidaTBS, lidaTBU, UR * 100, marcada};
    saida_.assign(4, ' ');
    saida_ += mostrado_;
    saida_.append(11, ' ');
    saida_ += FormataFixo(UR * 100, 2, 5);
    if (marcada) saida_ += "***";
    return &saida_;
}

}  // namespace

ResumoLeiturasTexto ConverteLeiturasTexto(std::istream& entrada, double Patm, const SaidaLinha& saida,
                                          ModeloAr modelo, const Andamento* andamento, std::int64_t tamanho,
                                          const ExtrasLeiturasTexto& extras, SistemaUnidades unidades) {
    saida(" ");
    saida(" ");
    saida("  Psicrômetros:");
    saida(ComUnidades("  TBS(ºC)    TBU(ºC)    UR(%)", unidades));
    // Room for the longest reading with a byte-order mark and a CR. A line
    // that fills it is refused before the rest of it is read: a file with no
    // line end, or endless bytes from a device, never fills the memory.
    constexpr std::streamsize kEspaco = kMaximoLinhaLeitura + 3 + 1 + 1;
    std::array<char, kEspaco + 1> buffer;
    std::int64_t numero = 0, bytes = 0;
    Leitor leitor(Patm, FuncoesDe(modelo), unidades);
    ResumoLeiturasTexto resumo;
    for (;;) {
        entrada.getline(buffer.data(), kEspaco + 1);
        if (entrada.bad())
            throw ErroLeitura(FalhaLeitura::LeituraInterrompida, "Reading failed after line " + std::to_string(numero),
                              {std::to_string(numero)}, numero + 1);
        const std::streamsize lidos = entrada.gcount();
        const bool fim = entrada.eof();
        if (lidos == 0 && fim) break;
        ++numero;
        bytes += lidos;
        if (andamento && numero % kPassoAndamento == 0) andamento->Passo(bytes, tamanho);
        // The buffer filled up before a line end: the line is too long.
        const bool longa = entrada.fail() && !fim;
        // Without the end of the file, the line end was consumed and counted.
        std::string_view linha(buffer.data(),
                               static_cast<size_t>(longa || fim ? lidos : lidos - 1));
        // A file written on Windows ends its lines with CR LF, and an editor
        // there may start it with a UTF-8 byte-order mark.
        if (numero == 1 && linha.substr(0, 3) == "\xEF\xBB\xBF") linha.remove_prefix(3);
        if (!longa && !linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        if (longa || linha.size() > kMaximoLinhaLeitura)
            throw ErroLeitura(FalhaLeitura::LinhaLonga,
                              "Line " + std::to_string(numero) + " is longer than " +
                                  std::to_string(kMaximoLinhaLeitura) +
                                  " characters, more than any reading: " + CitacaoLinha(linha),
                              {std::to_string(numero), std::to_string(kMaximoLinhaLeitura), CitacaoLinha(linha)},
                              numero);
        if (const std::string* l = leitor.Linha(linha, numero)) {
            ++resumo.leituras;
            resumo.marcadas += leitor.leitura().marcada;
            if (extras.leitura) extras.leitura(leitor.leitura());
            saida(*l);
        } else {
            ++resumo.ignoradas;
        }
        if (fim) break;
    }
    saida(" ");
    saida(" ");
    saida(kNotaLeiturasTexto);
    if (resumo.ignoradas > 0) {
        std::string nota = extras.notaIgnoradas.empty() ? kNotaLinhasIgnoradas : extras.notaIgnoradas;
        if (const size_t p = nota.find("%1"); p != std::string::npos)
            nota.replace(p, 2, std::to_string(resumo.ignoradas));
        saida(nota);
    }
    if (!extras.linhaLocal.empty()) saida(extras.linhaLocal);
    return resumo;
}

ResumoLeiturasTexto ConverteLeiturasTexto(const std::string& arquivo, double Patm, const SaidaLinha& saida,
                                          ModeloAr modelo, const Andamento* andamento,
                                          const ExtrasLeiturasTexto& extras, SistemaUnidades unidades) {
    if (std::filesystem::is_directory(arquivo))
        throw ErroArquivo(FalhaArquivo::Leitura, arquivo, arquivo + " is a folder");
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot open " + arquivo + ": " + TextoErro(errno));
    std::error_code e;
    const auto tamanho = std::filesystem::file_size(arquivo, e);
    return ConverteLeiturasTexto(f, Patm, saida, modelo, andamento, e ? 0 : static_cast<std::int64_t>(tamanho),
                                 extras, unidades);
}

}  // namespace arvent
