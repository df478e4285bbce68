// The OOXML package of an .xlsx (internal to the workbook readings): its
// zip entries read with bounds on what they inflate to, the parts that
// matter located as a reader of the format must, and a writer that replaces
// the file atomically through an ArquivoTemporario.
#pragma once

#include <zip.h>

#include <cstring>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace arvent::pasta {

// What a part may inflate to before it is refused. A worksheet of Excel's
// full 1 048 576 rows with three number columns is about 150 MB of XML, so
// any sheet of readings a spreadsheet program writes is within
// kLimiteOriginal; the shared strings of a readings workbook are a few
// headings; every other part read here (relationships, the workbook, the
// content types) is a few KB even with hundreds of sheets. Parts that are
// only copied are never inflated.
inline constexpr zip_uint64_t kLimiteOriginal = zip_uint64_t{256} << 20;
inline constexpr zip_uint64_t kLimiteParte = zip_uint64_t{16} << 20;

// A sheet the conversion wrote must read again, so the sheet's bound leaves
// room for what the conversion adds to every row it writes, at most:
//   the wet bulb's cell, when the row has none:
//     <c r="C1048576"><v>…</v></c>                   16 + 3 + 24 + 4 + 4 = 51
//     (24 characters: the longest shortest text of a double,
//     "-2.2250738585072014e-308"; a C cell already there grows less;
//     with a namespace prefix, "x:c" and "x:v", 8 more)               59
//   the row's number, when the row has none: ' r="1048576"'            12
//   the references of A and B, when the cells have none: 2 × 13       26
//   the row's spans never grow ("1:2" becomes "1:3").              total 97
// Rounded up to 128, which also covers the heading's cell and row in row 1
// (69, 89 with a prefix) and the widened <dimension>, once. Over Excel's
// 1 048 576 rows that is 128 MiB: a sheet within kLimiteOriginal, as
// spreadsheet programs write it, comes out within kLimitePlanilha (384 MiB),
// and a sheet the conversion wrote changes only its C cells when converted
// again. A sheet that would grow past the bound all the same (cells without
// references by the thousand, markup that comes out longer) is refused while
// it is written, so nothing the program writes is refused when it is read.
inline constexpr zip_uint64_t kLinhasExcel = 1048576;
inline constexpr zip_uint64_t kCrescimentoPorLinha = 128;
inline constexpr zip_uint64_t kLimitePlanilha = kLimiteOriginal + kLinhasExcel * kCrescimentoPorLinha;

std::string EmMiB(zip_uint64_t bytes);

// ---- XML: the package's parts may carry any namespace prefix ----

inline std::string_view Local(const char* nome) {
    const char* p = std::strchr(nome, ':');
    return p ? p + 1 : nome;
}
// "x:" of an element named "x:sheetData", "" without a prefix.
std::string Prefixo(const pugi::xml_node& n);
// First child element of local name `local`.
pugi::xml_node Filho(const pugi::xml_node& n, std::string_view local);
pugi::xml_attribute AtributoLocal(const pugi::xml_node& n, std::string_view local);

// Calls f on every child element of local name `local`; f may remove it.
template <class F>
void ParaCadaFilho(const pugi::xml_node& n, std::string_view local, F f) {
    for (pugi::xml_node c = n.first_child(); c;) {
        const pugi::xml_node proximo = c.next_sibling();
        if (c.type() == pugi::node_element && Local(c.name()) == local) f(c);
        c = proximo;
    }
}

bool TerminaCom(std::string_view s, std::string_view fim);
bool IguaisSemCaixa(std::string_view a, std::string_view b);

// Everything kept as it stands: whitespace-only texts (a cell holding " "),
// line ends, comments and processing instructions.
inline constexpr unsigned kLeituraFiel = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration |
                                         pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
                                         pugi::parse_doctype;

struct Xml {
    pugi::xml_document doc;
    pugi::xml_encoding codificacao = pugi::encoding_utf8;
};

// Parses the part `parte` of `arquivo`; a damaged part throws ErroArquivo.
void Analisa(Xml& x, const std::string& dados, const std::string& parte, const std::string& arquivo);
// The document again, in the encoding it was read in.
std::string Serializa(const Xml& x);

// ---- the package ----

class FontePacote;

// A package open for reading, or (`escrita`) for an update that libzip
// writes, copying every untouched entry as it was stored, into a temporary
// file that replaces the original only when all of it is written.
class Pacote {
public:
    Pacote(const std::string& arquivo, bool escrita);
    ~Pacote();
    Pacote(const Pacote&) = delete;
    Pacote& operator=(const Pacote&) = delete;

    std::optional<zip_uint64_t> Indice(const std::string& parte) const;
    // The part inflated, refused beyond `limite` bytes before it is inflated.
    std::optional<std::string> Le(const std::string& parte, zip_uint64_t limite = kLimiteParte) const;
    std::string LeObrigatoria(const std::string& parte, zip_uint64_t limite = kLimiteParte) const;

    // The new content of a part; `dados` must live until Fechar().
    void Substitui(const std::string& parte, const std::string& dados);
    void Remove(const std::string& parte);
    // Writes the package and moves it over the file.
    void Fechar();

    const std::string& arquivo() const { return arquivo_; }
    zip_t* zip() const { return z_; }

private:
    std::string arquivo_;
    std::unique_ptr<FontePacote> fonte_;
    zip_t* z_ = nullptr;
};

// A part inflated piece by piece, with the bounds of Pacote::Le: refused
// beyond `limite` before anything is inflated, and when its data is not the
// size the package states. Throws ErroArquivo.
class ParteEmFluxo {
public:
    ParteEmFluxo(const Pacote& p, const std::string& parte, zip_uint64_t limite);
    ~ParteEmFluxo();
    ParteEmFluxo(const ParteEmFluxo&) = delete;
    ParteEmFluxo& operator=(const ParteEmFluxo&) = delete;
    // Up to `n` more bytes into `b`; 0 at the end of the part.
    size_t Le(char* b, size_t n);
    zip_uint64_t tamanho() const { return tamanho_; }

private:
    [[noreturn]] void Falha(const std::string& motivo) const;
    std::string arquivo_, parte_;
    zip_file_t* f_ = nullptr;
    zip_uint64_t tamanho_ = 0, lidos_ = 0;
};

// Where the parts that matter live, found as a reader of the format must:
// package relationships → workbook → its relationships → first worksheet.
struct Partes {
    std::string workbook, relsWorkbook, planilha, sharedStrings, calcChain;
    Xml rels;  // the workbook's relationships, kept for a later edit
    // The first worksheet's name, the workbook itself (kept for a later
    // edit) and the other worksheets in the workbook's order.
    std::string nomePlanilha;
    Xml wb;
    std::vector<std::string> outrasPlanilhas;
    std::string estilos;            // the styles part, "" when none
    bool recalculaAoAbrir = false;  // <calcPr fullCalcOnLoad="1"/>
};
Partes LocalizaPartes(const Pacote& p);

// Text of a shared or inline rich string: its plain runs, without the
// phonetic hints.
std::string TextoRico(const pugi::xml_node& si);
// The shared strings of the package, empty when it has none.
std::vector<std::string> LeSharedStrings(const Pacote& p, const Partes& partes);
// For each cell format of the package (a cell's "s"), whether it shows its
// number as a percentage; empty when the package has no styles.
std::vector<bool> FormatosPercentuais(const Pacote& p, const Partes& partes);
// A number format code that shows a percentage: a % outside quotes,
// escapes and brackets.
bool CodigoPercentual(std::string_view codigo);

inline constexpr std::string_view kTipoCadeiaCalculo =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml";
// The content type the package declares for `parte`: its override, else the
// default of its extension (both compared as the format does, ignoring case).
std::string TipoDeConteudo(const Xml& tipos, const std::string& parte);

}  // namespace arvent::pasta
