#include "reports/planilha.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "reports/arquivos.h"
#include "base/erro_arquivo.h"
#include "base/erros.h"
#include "base/numeros.h"

namespace arvent {

namespace {

// Owns a libxlsxwriter workbook that writes into a temporary file beside the
// target; Fechar() finishes the package and moves it over the target.
class Pasta {
public:
    explicit Pasta(const std::string& arquivo) : arquivo_(arquivo), temp_(arquivo) {
        wb_ = workbook_new(temp_.caminho().c_str());
        if (!wb_) throw ErroArquivo(FalhaArquivo::Escrita, arquivo, "Cannot start the workbook " + arquivo);
    }
    ~Pasta() {
        // Only on an earlier failure: finish the half package so libxlsxwriter
        // frees it; the temporary file is then removed unread.
        if (wb_) workbook_close(wb_);
    }
    lxw_workbook* wb() { return wb_; }
    lxw_worksheet* Planilha(const char* nome) {
        lxw_worksheet* ws = workbook_add_worksheet(wb_, nome);
        if (!ws)
            throw ErroArquivo(FalhaArquivo::Escrita, arquivo_, "Cannot add a worksheet to " + arquivo_);
        return ws;
    }
    void Verifica(lxw_error e) {
        if (e != LXW_NO_ERROR)
            throw ErroArquivo(FalhaArquivo::Escrita, arquivo_, "Cannot write " + arquivo_ + ": " + lxw_strerror(e));
    }
    void Fechar() {
        const lxw_error e = workbook_close(wb_);
        wb_ = nullptr;
        Verifica(e);
        temp_.Confirmar();
    }

private:
    std::string arquivo_;
    ArquivoTemporario temp_;
    SemMensagensDaBiblioteca silencio_;
    lxw_workbook* wb_ = nullptr;
};

// Width (in Excel's character units) that fits `caracteres` characters of
// the default 11-point font, with the cell's margins: what Autofit gives.
double LarguraColuna(int caracteres, bool negrito) {
    return caracteres * (negrito ? 1.2 : 1.1) + 1.0;
}

// The number a text of the program's number format stands for ("25,00",
// "-3,5", "1,23457E+008"), with the Excel number format that shows it with
// the same decimals ("0.00", "0.0", "0.00000E+000"); nothing for any other
// text.
std::optional<std::pair<double, std::string>> NumeroDoPrograma(std::string_view t) {
    size_t i = 0;
    const auto digitos = [&] {
        const size_t inicio = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i - inicio;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (digitos() == 0) return std::nullopt;
    std::string mascara = "0";
    if (i < t.size() && t[i] == ',') {
        ++i;
        const size_t d = digitos();
        if (d == 0) return std::nullopt;
        mascara += "." + std::string(d, '0');
    }
    if (i < t.size() && t[i] == 'E') {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const size_t d = digitos();
        if (d == 0) return std::nullopt;
        mascara += "E+" + std::string(d, '0');
    }
    if (i != t.size()) return std::nullopt;
    try {
        return std::pair{LeNumero(t), mascara};
    } catch (const ErroConversao&) {
        return std::nullopt;  // beyond the range of a double
    }
}

}  // namespace

namespace {

// One worksheet of the results-table layout.
void EscreveTabela(Pasta& pasta, const char* nome, const Tabela& celulas) {
    lxw_worksheet* ws = pasta.Planilha(nome);

    lxw_format* sombra = workbook_add_format(pasta.wb());
    format_set_bg_color(sombra, kCorCabecalho);
    lxw_format* cabecalho = workbook_add_format(pasta.wb());
    format_set_bg_color(cabecalho, kCorCabecalho);
    format_set_bold(cabecalho);
    // A number's cell format: its place's (heading, label column, plain)
    // with its number format, one per pair.
    std::map<std::pair<int, std::string>, lxw_format*> numericos;
    const auto numerico = [&](int lugar, const std::string& mascara) {
        lxw_format*& f = numericos[{lugar, mascara}];
        if (!f) {
            f = workbook_add_format(pasta.wb());
            if (lugar != 0) format_set_bg_color(f, kCorCabecalho);
            if (lugar == 2) format_set_bold(f);
            format_set_num_format(f, mascara.c_str());
        }
        return f;
    };

    size_t colunas = 0;
    for (const auto& linha : celulas) colunas = std::max(colunas, linha.size());
    std::vector<double> larguras(colunas, 0);

    for (size_t r = 0; r < celulas.size(); ++r) {
        for (size_t c = 0; c < colunas; ++c) {
            const std::string& texto = c < celulas[r].size() ? celulas[r][c] : std::string();
            const int lugar = r == 0 ? 2 : c == 0 ? 1 : 0;
            lxw_format* f = lugar == 2 ? cabecalho : lugar == 1 ? sombra : nullptr;
            const auto lr = static_cast<lxw_row_t>(r);
            const auto lc = static_cast<lxw_col_t>(c);
            // A number stays a number, so that formulas on the sheet work,
            // and shows as the table shows it.
            if (const auto n = NumeroDoPrograma(texto)) {
                pasta.Verifica(worksheet_write_number(ws, lr, lc, n->first, numerico(lugar, n->second)));
            } else {
                // An empty text with a format writes a shaded blank cell;
                // without one, nothing.
                pasta.Verifica(worksheet_write_string(ws, lr, lc, texto.c_str(), f));
            }
            if (!texto.empty())
                larguras[c] = std::max(larguras[c], LarguraColuna(Comprimento(texto), r == 0));
        }
    }
    // The whole heading row and label column are shaded, as far as they go.
    pasta.Verifica(worksheet_set_row(ws, 0, LXW_DEF_ROW_HEIGHT, cabecalho));
    for (size_t c = 0; c < colunas; ++c) {
        // Autofit leaves an empty column at the default width.
        const double w = larguras[c] > 0 ? larguras[c] : LXW_DEF_COL_WIDTH;
        pasta.Verifica(worksheet_set_column(ws, static_cast<lxw_col_t>(c),
                                            static_cast<lxw_col_t>(c), w, c == 0 ? sombra : nullptr));
    }
    if (colunas == 0)
        pasta.Verifica(worksheet_set_column(ws, 0, 0, LXW_DEF_COL_WIDTH, sombra));
}

}  // namespace

void SalvarStringGrid(const std::string& arquivo, const Tabela& celulas) {
    VerificaGravavel(arquivo);
    Pasta pasta(arquivo);
    EscreveTabela(pasta, kNomePlanilhaResultados, celulas);
    pasta.Fechar();
}

void SalvarPlanilhas(const std::string& arquivo, const std::vector<PlanilhaNomeada>& planilhas) {
    VerificaGravavel(arquivo);
    Pasta pasta(arquivo);
    for (const PlanilhaNomeada& p : planilhas) EscreveTabela(pasta, p.nome.c_str(), p.celulas);
    pasta.Fechar();
}


void SalvarLegenda(const std::string& arquivo, const std::vector<std::string>& rotulos,
                   const std::vector<std::uint32_t>& cores) {
    if (rotulos.size() != cores.size())
        throw ErroArquivo("The legend has " + std::to_string(rotulos.size()) + " texts for " +
                          std::to_string(cores.size()) + " colours");
    VerificaGravavel(arquivo);
    Pasta pasta(arquivo);
    lxw_worksheet* ws = pasta.Planilha(nullptr);
    for (size_t i = 0; i < rotulos.size(); ++i) {
        const auto c = static_cast<lxw_col_t>(i);
        lxw_format* amostra = workbook_add_format(pasta.wb());
        const std::uint32_t rgb = cores[i] & 0xFFFFFF;
        // 0 means "no colour" to libxlsxwriter; black has its own code.
        format_set_bg_color(amostra, rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb);
        pasta.Verifica(worksheet_write_blank(ws, 0, c, amostra));
        pasta.Verifica(worksheet_write_string(ws, 1, c, rotulos[i].c_str(), nullptr));
        if (!rotulos[i].empty())
            pasta.Verifica(worksheet_set_column(ws, c, c, LarguraColuna(Comprimento(rotulos[i]), false),
                                                nullptr));
    }
    pasta.Fechar();
}

std::string NomeComExtensaoXlsx(const std::string& arquivo) {
    auto termina = [&](std::string_view ext) {
        if (arquivo.size() < ext.size()) return false;
        return std::equal(ext.begin(), ext.end(), arquivo.end() - static_cast<long>(ext.size()),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (termina(".xlsx")) return arquivo;
    if (termina(".xls")) return arquivo.substr(0, arquivo.size() - 4) + ".xlsx";
    return arquivo + ".xlsx";
}

}  // namespace arvent
