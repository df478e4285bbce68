// Workbook readings: the entry points, which tell the formats apart and
// hand the work to the .xlsx package (pacote_xlsx, planilha_xlsx) or to the
// .xls reader (leituras_xls); both share the cells' rules (celulas).
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "reports/arquivos.h"
#include "workbook/celulas.h"
#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "reports/leituras.h"
#include "workbook/leituras_xls.h"
#include "reports/planilha.h"
#include "workbook/planilha_xlsx.h"

namespace arvent {

// Two ways to add a wet-bulb column to a workbook of readings. ProcessarLeitura takes readings
// already in memory, computes every wet bulb and then writes the workbook. ConverteLeiturasPasta
// starts from the file alone: an .xls is loaded whole and handed to ProcessarLeitura, while an
// .xlsx is first read for a summary and the calculation settings then go along to the writer. Both
// check the destination before writing, and both end by splitting the rows without a result into
// two lists. Data rows start at row 2, so index i is row i + 2.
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

namespace {

// Where the conversion of `arquivo` writes, once it is known that it may:
// the readings are there, an .xls's new workbook does not exist yet, the
// file (where it lives) can be replaced.
struct Destino {
    // escrito is the path handed back to the caller and real the one an .xlsx is written to; they
    // can differ only for an .xlsx, since an .xls gets the same path in both.
    std::string escrito, real;
};
// Reads leituras.quantas, so the count must be set before the call.
Destino VerificaDestino(const std::string& arquivo, TipoPasta tipo, const Leituras& leituras) {
    if (leituras.quantas == 0)
        throw ErroLeitura(FalhaLeitura::SemLeitura,
                          arquivo + " holds no reading to convert (from row 2 on: the dry bulb in column A, "
                                    "the relative humidity in column B)" +
                              (leituras.motivo.empty() ? std::string() : ": " + leituras.motivo),
                          {arquivo}, 0, leituras.fim);
    std::string destino = arquivo;
    if (tipo == TipoPasta::Xls) {
        destino = NomeComExtensaoXlsx(arquivo);
        std::error_code e;
        // symlink_status does not follow links, so even a link whose target is gone counts as an
        // existing file. A name that already ends in .xlsx comes back unchanged, and the first
        // test keeps the source from being its own destination. The refusal holds whatever
        // sobrescrever says.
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
    return {destino, real};
}

// The rows told apart for the message: no state, or a humidity out of range.
void LinhasSemTBU(Leituras& leituras, const std::vector<int>& semTBU, std::vector<int> urFora) {
    leituras.linhasSemTBU.clear();
    // Both lists must be in ascending order. With semTBU {3, 5, 8} and urFora {5}, linhasSemTBU
    // becomes {3, 8} and row 5 is reported only as out of range.
    std::set_difference(semTBU.begin(), semTBU.end(), urFora.begin(), urFora.end(),
                        std::back_inserter(leituras.linhasSemTBU));
    leituras.linhasURForaDaFaixa = std::move(urFora);
}

}  // namespace

std::string ProcessarLeitura(const std::string& arquivo, double Patm, Leituras& leituras, bool sobrescrever,
                             ModeloAr modelo, const Andamento* andamento, SistemaUnidades unidades) {
    const TipoPasta tipo = TipoDaPasta(arquivo);
    if (tipo == TipoPasta::Outro) throw NaoEPasta(arquivo);
    // The values are the readings, however `leituras` was made.
    leituras.quantas = static_cast<std::int64_t>(leituras.mattbs.size());
    leituras.linhasZero.clear();
    for (size_t i = 0; i < leituras.mattbs.size(); ++i)
        if (leituras.mattbs[i] == 0) leituras.linhasZero.push_back(static_cast<int>(i) + 2);
    // Done before the calculation, so a destination that cannot be used costs no computing time.
    const auto [destino, real] = VerificaDestino(arquivo, tipo, leituras);
    std::vector<int> semTBU;
    // One count for both steps: the readings computed, then the rows written.
    const auto n = static_cast<std::int64_t>(leituras.mattbs.size());
    Andamento calculo, escrita;
    if (andamento) {
        calculo.cancelar = escrita.cancelar = andamento->cancelar;
        if (andamento->progresso) {
            // With 500 readings, f = 200 is reported as 200 of 1000 here and as 700 of 1000 while
            // writing.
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
    // For an .xlsx, xls is still as constructed, so results left from an earlier conversion are
    // overwritten.
    leituras.xlsNaoCopiado = xls.naoCopiado;
    leituras.xlsNaoFinitos = std::move(xls.naoFinitos);
    leituras.mattbu = std::move(tbu);
    LinhasSemTBU(leituras, semTBU, std::move(urFora));
    return destino;
}

std::string ConverteLeiturasPasta(const std::string& arquivo, double Patm, Leituras& resumo,
                                  const OuvintesPasta& ouvintes, bool sobrescrever, ModeloAr modelo,
                                  const Andamento* andamento, SistemaUnidades unidades) {
    using Desfecho = LeituraPasta::Desfecho;
    const TipoPasta tipo = TipoDaPasta(arquivo);
    if (tipo == TipoPasta::Outro) throw NaoEPasta(arquivo);
    if (tipo == TipoPasta::Xls) {
        resumo = LeXls(arquivo);
        const std::string escrito = ProcessarLeitura(arquivo, Patm, resumo, sobrescrever, modelo, andamento, unidades);
        // Each listener gets a full pass over the rows, all of lida before any of escrita. Both
        // run after the workbook is written, when mattbu is filled.
        for (const auto* ouvinte : {&ouvintes.lida, &ouvintes.escrita}) {
            if (!*ouvinte) continue;
            for (size_t i = 0; i < resumo.mattbs.size(); ++i) {
                const int linha = static_cast<int>(i) + 2;
                LeituraPasta lp{linha, resumo.mattbs[i], resumo.matur[i], resumo.mattbu[i], Desfecho::Convertida};
                // The binary search relies on the row lists being in ascending order.
                const auto em = [linha](const std::vector<int>& v) { return std::binary_search(v.begin(), v.end(), linha); };
                // Zero is tested first, so a row with a zero dry bulb is reported as skipped even
                // if it is in another list.
                if (lp.TBS == 0) lp.desfecho = Desfecho::Pulada;
                else if (em(resumo.linhasURForaDaFaixa)) lp.desfecho = Desfecho::URForaDaFaixa;
                else if (em(resumo.linhasSemTBU)) lp.desfecho = Desfecho::SemEstado;
                (*ouvinte)(lp);
            }
        }
        // The caller gets a summary without the values; the listeners above index these vectors,
        // so they are emptied last.
        resumo.mattbs = resumo.matur = resumo.mattbu = {};
        return escrito;
    }
    std::vector<int> semTBU, urFora;
    CalculoPasta calculo{modelo, Patm, unidades};
    resumo = LeResumoXlsx(arquivo, calculo, ouvintes.lida, semTBU, urFora, andamento);
    const auto [escrito, real] = VerificaDestino(arquivo, tipo, resumo);
    // calculo keeps pointers to urFora and to the listener, so both must outlive the EscreveXlsx
    // call, and urFora may be moved from only after it.
    calculo.urFora = &urFora;
    calculo.escrita = &ouvintes.escrita;
    // The empty list stands where ProcessarLeitura passes its computed wet bulbs; here calculo is
    // passed instead.
    EscreveXlsx(real, resumo, {}, semTBU, sobrescrever, andamento, CabecalhoTBU(unidades), &calculo);
    LinhasSemTBU(resumo, semTBU, std::move(urFora));
    return escrito;
}

}  // namespace arvent
