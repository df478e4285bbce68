// Workbook readings: the entry points, which tell the formats apart and
// hand the work to the .xlsx package (pacote_xlsx, planilha_xlsx) or to the
// .xls reader (leituras_xls); both share the cells' rules (celulas).
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "reports/arquivos.h"
#include "reports/celulas.h"
#include "erros/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "reports/leituras.h"
#include "reports/leituras_xls.h"
#include "reports/planilha.h"
#include "reports/planilha_xlsx.h"

namespace arvent {

const char* const kCabecalhoTBU = "TBU (ºC)";

std::string CabecalhoTBU(SistemaUnidades u) { return ComUnidades(kCabecalhoTBU, u); }

namespace fs = std::filesystem;
using namespace pasta;

namespace {

ErroLeitura NaoEPasta(const std::string& arquivo) {
    return ErroLeitura(FalhaLeitura::NaoEPasta, arquivo + " is not a workbook (.xlsx or .xls)", {arquivo});
}

}  // namespace

Leituras Lerarquivo(const std::string& arquivo) {
    switch (TipoDaPasta(arquivo)) {
        case TipoPasta::Xlsx: return LeXlsx(arquivo);
        case TipoPasta::Xls: return LeXls(arquivo);
        case TipoPasta::Outro: break;
    }
    throw NaoEPasta(arquivo);
}

std::string ProcessarLeitura(const std::string& arquivo, double Patm, Leituras& leituras, bool sobrescrever,
                             ModeloAr modelo, const Andamento* andamento, SistemaUnidades unidades) {
    const TipoPasta tipo = TipoDaPasta(arquivo);
    if (tipo == TipoPasta::Outro) throw NaoEPasta(arquivo);
    if (leituras.mattbs.empty())
        throw ErroLeitura(FalhaLeitura::SemLeitura,
                          arquivo + " holds no reading to convert (from row 2 on: the dry bulb in column A, "
                                    "the relative humidity in column B)" +
                              (leituras.motivo.empty() ? std::string() : ": " + leituras.motivo),
                          {arquivo}, 0, leituras.fim);
    std::string destino = arquivo;
    if (tipo == TipoPasta::Xls) {
        destino = NomeComExtensaoXlsx(arquivo);
        std::error_code e;
        if (destino == arquivo || fs::exists(fs::symlink_status(destino, e)))
            throw ErroLeitura(FalhaLeitura::DestinoExiste,
                              "The converted workbook " + destino +
                                  " would replace an existing file; move or rename that file first",
                              {destino});
    }
    // A workbook reached through a symbolic link is replaced where it lives,
    // in its own folder; the link stays.
    const std::string real = tipo == TipoPasta::Xlsx ? OndeMora(arquivo) : destino;
    VerificaGravavel(real);
    std::vector<int> semTBU;
    // One count for both steps: the readings computed, then the rows written.
    const auto n = static_cast<std::int64_t>(leituras.mattbs.size());
    Andamento calculo, escrita;
    if (andamento) {
        calculo.cancelar = escrita.cancelar = andamento->cancelar;
        if (andamento->progresso) {
            calculo.progresso = [&](std::int64_t f, std::int64_t) { andamento->progresso(f, 2 * n); };
            escrita.progresso = [&](std::int64_t f, std::int64_t) { andamento->progresso(n + f, 2 * n); };
        }
    }
    std::vector<int> urFora;
    std::vector<double> tbu =
        CalculaTBU(leituras, Patm, semTBU, modelo, andamento ? &calculo : nullptr, &urFora, unidades);
    if (andamento) andamento->Verifica();
    ResultadoXls xls;
    const std::string cabecalho = CabecalhoTBU(unidades);
    if (tipo == TipoPasta::Xlsx)
        EscreveXlsx(real, leituras, tbu, semTBU, sobrescrever, andamento ? &escrita : nullptr, cabecalho);
    else
        xls = ConverteXls(arquivo, destino, leituras, tbu, semTBU, sobrescrever, andamento ? &escrita : nullptr,
                          cabecalho);
    leituras.xlsNaoCopiado = xls.naoCopiado;
    leituras.xlsNaoFinitos = std::move(xls.naoFinitos);
    leituras.mattbu = std::move(tbu);
    // Told apart for the message: no state, or a humidity out of range.
    leituras.linhasSemTBU.clear();
    std::set_difference(semTBU.begin(), semTBU.end(), urFora.begin(), urFora.end(),
                        std::back_inserter(leituras.linhasSemTBU));
    leituras.linhasURForaDaFaixa = std::move(urFora);
    return destino;
}

std::vector<int> Leituras::LinhasPuladas() const {
    std::vector<int> r;
    for (size_t i = 0; i < mattbs.size(); ++i)
        if (mattbs[i] == 0) r.push_back(static_cast<int>(i) + 2);
    return r;
}

}  // namespace arvent
