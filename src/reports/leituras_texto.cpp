#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>

#include "reports/arquivos.h"
#include "erros/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "psychro/erros.h"
#include "reports/leituras.h"
#include "psychro/numeros.h"
#include "psychro/psicrometria.h"

namespace arvent {

const char* const kNotaLeiturasTexto =
    "*** Os valores de TBS e TBU fornecidos nestas linhas não são válidos. O valor da "
    "temperatura de bulbo seco deve ser maior que o valor da temperatura de bulbo úmido.";

double PressaoLeiturasTexto(double Patm, double altitude) {
    return Patm != 0 ? Patm : PressaoAtmosferica(altitude);
}

namespace {

// One reading: the line as the report shows it (every space widened to
// fourteen) and its relative humidity. The buffers live across lines: a
// batch has millions of them.
class Leitor {
public:
    Leitor(double Patm, const FuncoesAr& f) : Patm_(Patm), f_(f) {}
    const std::string& Linha(std::string_view linha, std::int64_t numero);

private:
    double Patm_;
    const FuncoesAr& f_;
    std::string mostrado_, seco_, umido_, saida_;
};

const std::string& Leitor::Linha(std::string_view linha, std::int64_t numero) {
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
    const auto contexto = [&] {
        return "Line " + std::to_string(numero) + " (" + Citacao(linha) + ")";
    };
    double TBS, TBU;
    try {
        TBS = LeNumero(seco_);
        TBU = LeNumero(umido_);
    } catch (const ErroConversao& e) {
        throw ErroLeitura(FalhaLeitura::LinhaInvalida,
                          contexto() + " is not a dry bulb and a wet bulb separated by a space: " + e.what(),
                          {std::to_string(numero), Citacao(linha)}, numero);
    }
    double UR;
    try {
        const double PVS = f_.PressaoVaporSaturado(TBS);
        if (TBS == TBU) {
            ExigeArExistente(PVS, Patm_);  // saturated air that would boil
            UR = 1;
        } else {
            const double UA =
                f_.UmidadeAbsoluta2(TBS, TBU, f_.UmidadeAbsoluta1(f_.PressaoVaporSaturado(TBU), Patm_));
            UR = UmidadeRelativa(f_.PressaoVapor(UA, Patm_), PVS);
        }
    } catch (const ErroPressaoVaporSaturado& e) {
        throw ErroPressaoVaporSaturado(contexto() + ": " + e.what());
    } catch (const ErroAritmetico& e) {
        throw ErroAritmeticoNaLinha(e, numero, Citacao(linha));
    }
    saida_.assign(4, ' ');
    saida_ += mostrado_;
    saida_.append(11, ' ');
    saida_ += FormataFixo(UR * 100, 2, 5);
    if (TBS < TBU) saida_ += "***";
    return saida_;
}

}  // namespace

void ConverteLeiturasTexto(std::istream& entrada, double Patm, const SaidaLinha& saida,
                           ModeloAr modelo, const Andamento* andamento, std::int64_t tamanho) {
    saida(" ");
    saida(" ");
    saida("  Psicrômetros:");
    saida("  TBS(ºC)    TBU(ºC)    UR(%)");
    // Room for the longest reading with a byte-order mark and a CR. A line
    // that fills it is refused before the rest of it is read: a file with no
    // line end, or endless bytes from a device, never fills the memory.
    constexpr std::streamsize kEspaco = kMaximoLinhaLeitura + 3 + 1 + 1;
    std::array<char, kEspaco + 1> buffer;
    std::int64_t numero = 0, bytes = 0;
    Leitor leitor(Patm, FuncoesDe(modelo));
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
                                  " characters, more than any reading: " + Citacao(linha),
                              {std::to_string(numero), std::to_string(kMaximoLinhaLeitura), Citacao(linha)},
                              numero);
        saida(leitor.Linha(linha, numero));
        if (fim) break;
    }
    saida(" ");
    saida(" ");
    saida(kNotaLeiturasTexto);
}

void ConverteLeiturasTexto(const std::string& arquivo, double Patm, const SaidaLinha& saida,
                           ModeloAr modelo, const Andamento* andamento) {
    if (std::filesystem::is_directory(arquivo))
        throw ErroArquivo(FalhaArquivo::Leitura, arquivo, arquivo + " is a folder");
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot open " + arquivo + ": " + TextoErro(errno));
    std::error_code e;
    const auto tamanho = std::filesystem::file_size(arquivo, e);
    ConverteLeiturasTexto(f, Patm, saida, modelo, andamento, e ? 0 : static_cast<std::int64_t>(tamanho));
}

}  // namespace arvent
