// Workbook readings: the entry points, which tell the formats apart and
// hand the work to the .xlsx package (pacote_xlsx, planilha_xlsx) or to the
// .xls reader (leituras_xls); both share the cells' rules (celulas).
#include <filesystem>

#include "arquivos.h"
#include "celulas.h"
#include "erro_arquivo.h"
#include "leituras.h"
#include "leituras_xls.h"
#include "planilha.h"
#include "planilha_xlsx.h"

namespace arvent {

const char* const kCabecalhoTBU = "TBU (ºC)";

namespace fs = std::filesystem;
using namespace pasta;

Leituras Lerarquivo(const std::string& arquivo) {
    switch (TipoDaPasta(arquivo)) {
        case TipoPasta::Xlsx: return LeXlsx(arquivo);
        case TipoPasta::Xls: return LeXls(arquivo);
        case TipoPasta::Outro: break;
    }
    throw ErroArquivo(arquivo + " is not a workbook (.xlsx or .xls)");
}

std::string ProcessarLeitura(const std::string& arquivo, double Patm, Leituras& leituras, bool sobrescrever,
                             ModeloAr modelo) {
    const TipoPasta tipo = TipoDaPasta(arquivo);
    if (tipo == TipoPasta::Outro) throw ErroArquivo(arquivo + " is not a workbook (.xlsx or .xls)");
    if (leituras.mattbs.empty())
        throw ErroArquivo(arquivo + " holds no reading to convert (from row 2 on: the dry bulb in column A, "
                                    "the relative humidity in column B)" +
                          (leituras.motivo.empty() ? std::string() : ": " + leituras.motivo));
    std::string destino = arquivo;
    if (tipo == TipoPasta::Xls) {
        destino = NomeComExtensaoXlsx(arquivo);
        std::error_code e;
        if (destino == arquivo || fs::exists(fs::symlink_status(destino, e)))
            throw ErroArquivo("The converted workbook " + destino +
                              " would replace an existing file; move or rename that file first");
    }
    // A workbook reached through a symbolic link is replaced where it lives,
    // in its own folder; the link stays.
    std::string real = destino;
    if (tipo == TipoPasta::Xlsx) {
        std::error_code e;
        if (fs::is_symlink(fs::symlink_status(arquivo, e))) {
            real = fs::canonical(arquivo, e).string();
            if (e) throw ErroArquivo("Cannot follow the link " + arquivo + ": " + e.message());
        }
    }
    VerificaGravavel(real);
    std::vector<int> semTBU;
    std::vector<double> tbu = CalculaTBU(leituras, Patm, semTBU, modelo);
    if (tipo == TipoPasta::Xlsx) EscreveXlsx(real, leituras, tbu, semTBU, sobrescrever);
    else ConverteXls(arquivo, destino, leituras, tbu, semTBU, sobrescrever);
    leituras.mattbu = std::move(tbu);
    leituras.linhasSemTBU = std::move(semTBU);
    return destino;
}

std::string MensagemLeituraConcluida(const std::string& arquivo, const std::string& escrito,
                                     const std::vector<int>& linhasSemTBU) {
    std::string m = escrito == arquivo ? "Processo realizado com sucesso! Verifique o mesmo arquivo."
                                       : "Processo realizado com sucesso! Verifique o arquivo " + escrito + ".";
    if (linhasSemTBU.empty()) return m;
    const size_t n = linhasSemTBU.size();
    m += n == 1 ? "\n\n1 leitura ficou sem bulbo úmido, pois seu estado não pode ser calculado: linha "
                : "\n\n" + std::to_string(n) +
                      " leituras ficaram sem bulbo úmido, pois seu estado não pode ser calculado: linhas ";
    constexpr size_t kMostradas = 10;
    for (size_t i = 0; i < n && i < kMostradas; ++i) m += (i ? ", " : "") + std::to_string(linhasSemTBU[i]);
    if (n > kMostradas) m += ", …";
    return m + ".";
}

}  // namespace arvent
