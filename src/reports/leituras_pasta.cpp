// Workbook readings: .xlsx read and updated in place through its package
// (libzip + pugixml, only the first worksheet's part rewritten); .xls read
// with FreeXL and, since nothing writes that format, its result written as a
// new .xlsx with libxlsxwriter.
#include <fcntl.h>
#include <freexl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "arquivos.h"
#include "erro_arquivo.h"
#include "erros.h"
#include "estado.h"
#include "leituras.h"
#include "numeros.h"
#include "planilha.h"
#include "psicrometria.h"

namespace arvent {

const char* const kCabecalhoTBU = "TBU (ºC)";

namespace {

namespace fs = std::filesystem;

constexpr int kColunaTBU = 3;  // C

// ---- cell references ----

// "C12" → column 3, row 12. Absent or malformed → nothing.
std::optional<std::pair<int, int>> LeRef(std::string_view s) {
    size_t i = 0;
    int coluna = 0;
    while (i < s.size() && i < 3 && std::isalpha(static_cast<unsigned char>(s[i])))
        coluna = coluna * 26 + (std::toupper(static_cast<unsigned char>(s[i++])) - 'A' + 1);
    int linha = 0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), linha);
    if (coluna == 0 || r.ec != std::errc() || r.ptr != s.data() + s.size() || linha < 1)
        return std::nullopt;
    return std::pair{coluna, linha};
}

std::string Ref(int coluna, int linha) {
    std::string letras;
    for (int c = coluna; c > 0; c = (c - 1) / 26)
        letras.insert(letras.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letras + std::to_string(linha);
}

// ---- XML: the package's parts may carry any namespace prefix ----

std::string_view Local(const char* nome) {
    const char* p = std::strchr(nome, ':');
    return p ? p + 1 : nome;
}

std::string Prefixo(const pugi::xml_node& n) {
    const std::string_view nome = n.name();
    const size_t p = nome.find(':');
    return p == std::string_view::npos ? std::string() : std::string(nome.substr(0, p + 1));
}

pugi::xml_node Filho(const pugi::xml_node& n, std::string_view local) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Local(c.name()) == local) return c;
    return {};
}

template <class F>
void ParaCadaFilho(const pugi::xml_node& n, std::string_view local, F f) {
    for (pugi::xml_node c = n.first_child(); c;) {
        const pugi::xml_node proximo = c.next_sibling();
        if (c.type() == pugi::node_element && Local(c.name()) == local) f(c);
        c = proximo;
    }
}

pugi::xml_attribute AtributoLocal(const pugi::xml_node& n, std::string_view local) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (Local(a.name()) == local) return a;
    return {};
}

bool TerminaCom(std::string_view s, std::string_view fim) {
    return s.size() >= fim.size() && s.substr(s.size() - fim.size()) == fim;
}

// Everything kept as it stands: whitespace-only texts (a cell holding " "),
// line ends, comments and processing instructions.
constexpr unsigned kLeituraFiel = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration |
                                  pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
                                  pugi::parse_doctype;

struct Xml {
    pugi::xml_document doc;
    pugi::xml_encoding codificacao = pugi::encoding_utf8;
};

void Analisa(Xml& x, const std::string& dados, const std::string& parte, const std::string& arquivo) {
    const pugi::xml_parse_result r = x.doc.load_buffer(dados.data(), dados.size(), kLeituraFiel);
    if (!r)
        throw ErroArquivo(arquivo + " is not a valid workbook: part " + parte + " is damaged (" +
                          r.description() + ")");
    x.codificacao = r.encoding;
}

std::string Serializa(const Xml& x) {
    struct Escritor : pugi::xml_writer {
        std::string s;
        void write(const void* dados, size_t n) override {
            s.append(static_cast<const char*>(dados), n);
        }
    } w;
    x.doc.save(w, "", pugi::format_raw, x.codificacao);
    return std::move(w.s);
}

// ---- the package ----

// What a part may inflate to before it is refused. A worksheet of Excel's
// full 1 048 576 rows with three number columns is about 150 MB of XML, and
// the shared strings of a readings workbook are a few headings; every other
// part read here (relationships, the workbook, the content types) is a few KB
// even with hundreds of sheets. Parts that are only copied are never inflated.
constexpr zip_uint64_t kLimitePlanilha = zip_uint64_t{256} << 20;
constexpr zip_uint64_t kLimiteParte = zip_uint64_t{16} << 20;

std::string EmMiB(zip_uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The package as libzip writes it back: read from the file, the new package
// written into an ArquivoTemporario of the same file (so nothing named is
// left beside it while it is written) and moved over it only when complete.
class FontePacote {
public:
    explicit FontePacote(const std::string& arquivo) : arquivo_(arquivo) {
        zip_error_init(&erro_);
        fd_ = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw ErroArquivo("Cannot open " + arquivo + ": " + TextoErro(errno));
    }
    ~FontePacote() {
        zip_error_fini(&erro_);
        if (fd_ >= 0) ::close(fd_);
    }
    FontePacote(const FontePacote&) = delete;
    FontePacote& operator=(const FontePacote&) = delete;

    static zip_int64_t Comando(void* ud, void* dados, zip_uint64_t n, zip_source_cmd_t cmd) {
        return static_cast<FontePacote*>(ud)->Executa(dados, n, cmd);
    }
    // A failure of the write's own steps, with the message to show.
    const std::exception_ptr& falha() const { return falha_; }

private:
    zip_int64_t Falha(int codigo, int sistema = 0) {
        zip_error_set(&erro_, codigo, sistema);
        return -1;
    }

    zip_int64_t Executa(void* dados, zip_uint64_t n, zip_source_cmd_t cmd) {
        switch (cmd) {
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                    ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                    ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                    ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE,
                    static_cast<zip_source_cmd_t>(-1));
            case ZIP_SOURCE_OPEN:
                return ::lseek(fd_, 0, SEEK_SET) < 0 ? Falha(ZIP_ER_SEEK, errno) : 0;
            case ZIP_SOURCE_READ: {
                ssize_t r;
                do r = ::read(fd_, dados, n);
                while (r < 0 && errno == EINTR);
                return r < 0 ? Falha(ZIP_ER_READ, errno) : r;
            }
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_STAT: {
                struct stat st {};
                if (n < sizeof(zip_stat_t)) return Falha(ZIP_ER_INVAL);
                if (::fstat(fd_, &st) != 0) return Falha(ZIP_ER_READ, errno);
                auto* z = static_cast<zip_stat_t*>(dados);
                zip_stat_init(z);
                z->size = static_cast<zip_uint64_t>(st.st_size);
                z->mtime = st.st_mtime;
                z->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&erro_, dados, n);
            case ZIP_SOURCE_SEEK:
            case ZIP_SOURCE_SEEK_WRITE: {
                const auto* a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, dados, n, &erro_);
                if (!a) return -1;
                const int fd = cmd == ZIP_SOURCE_SEEK ? fd_ : (temp_ ? temp_->fd() : -1);
                return ::lseek(fd, a->offset, a->whence) < 0 ? Falha(ZIP_ER_SEEK, errno) : 0;
            }
            case ZIP_SOURCE_TELL:
            case ZIP_SOURCE_TELL_WRITE: {
                const off_t p = ::lseek(cmd == ZIP_SOURCE_TELL ? fd_ : (temp_ ? temp_->fd() : -1), 0, SEEK_CUR);
                return p < 0 ? Falha(ZIP_ER_TELL, errno) : p;
            }
            case ZIP_SOURCE_BEGIN_WRITE:
                try {
                    temp_ = std::make_unique<ArquivoTemporario>(arquivo_);
                } catch (...) {
                    falha_ = std::current_exception();
                    return Falha(ZIP_ER_TMPOPEN);
                }
                return 0;
            case ZIP_SOURCE_WRITE: {
                const char* p = static_cast<const char*>(dados);
                for (zip_uint64_t feito = 0; feito < n;) {
                    const ssize_t r = ::write(temp_->fd(), p + feito, n - feito);
                    if (r < 0 && errno == EINTR) continue;
                    if (r <= 0) return Falha(ZIP_ER_WRITE, r < 0 ? errno : ENOSPC);
                    feito += static_cast<zip_uint64_t>(r);
                }
                return static_cast<zip_int64_t>(n);
            }
            case ZIP_SOURCE_COMMIT_WRITE:
                try {
                    temp_->Confirmar();
                } catch (...) {
                    falha_ = std::current_exception();
                    temp_.reset();
                    return Falha(ZIP_ER_RENAME);
                }
                temp_.reset();
                return 0;
            case ZIP_SOURCE_ROLLBACK_WRITE:
                temp_.reset();
                return 0;
            default:
                // REMOVE (an emptied package): never asked for, never done.
                return Falha(ZIP_ER_OPNOTSUPP);
        }
    }

    std::string arquivo_;
    int fd_ = -1;
    zip_error_t erro_;
    std::unique_ptr<ArquivoTemporario> temp_;
    std::exception_ptr falha_;
};

class Pacote {
public:
    Pacote(const std::string& arquivo, bool escrita) : arquivo_(arquivo) {
        int erro = 0;
        zip_error_t ze;
        zip_error_init(&ze);
        if (escrita) {
            fonte_ = std::make_unique<FontePacote>(arquivo);
            zip_source_t* s = zip_source_function_create(&FontePacote::Comando, fonte_.get(), &ze);
            if (s) {
                z_ = zip_open_from_source(s, 0, &ze);
                if (!z_) zip_source_free(s);
            }
            erro = zip_error_code_zip(&ze);
        } else {
            z_ = zip_open(arquivo.c_str(), ZIP_RDONLY, &erro);
            zip_error_set(&ze, erro, 0);
        }
        if (!z_) {
            const std::string m = zip_error_strerror(&ze);
            zip_error_fini(&ze);
            if (erro == ZIP_ER_NOZIP || erro == ZIP_ER_INCONS)
                throw ErroArquivo(arquivo + " is not a workbook (damaged or not a spreadsheet file)");
            throw ErroArquivo("Cannot open " + arquivo + ": " + m);
        }
        zip_error_fini(&ze);
    }
    ~Pacote() {
        if (z_) zip_discard(z_);
    }
    Pacote(const Pacote&) = delete;
    Pacote& operator=(const Pacote&) = delete;

    std::optional<zip_uint64_t> Indice(const std::string& parte) const {
        const zip_int64_t i = zip_name_locate(z_, parte.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        if (i < 0) return std::nullopt;
        return static_cast<zip_uint64_t>(i);
    }

    // The part inflated, refused beyond `limite` bytes before it is inflated.
    std::optional<std::string> Le(const std::string& parte, zip_uint64_t limite = kLimiteParte) const {
        const auto i = Indice(parte);
        if (!i) return std::nullopt;
        zip_stat_t st;
        zip_file_t* f = nullptr;
        std::string dados, motivo;
        const bool medida = zip_stat_index(z_, *i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
        if (medida && st.size > limite)
            throw ErroArquivo(arquivo_ + " is refused: its part " + parte + " inflates to " +
                              EmMiB(st.size) + ", more than the " + EmMiB(limite) +
                              " any workbook of readings needs (a damaged file or a zip bomb)");
        if (medida && (f = zip_fopen_index(z_, *i, 0)) != nullptr) {
            // The size the package states is any number a damaged file holds:
            // the part grows only as its data arrives, and never much past
            // that size (itself within the limit).
            char bloco[65536];
            zip_int64_t n;
            while ((n = zip_fread(f, bloco, sizeof bloco)) > 0 && dados.size() <= st.size)
                dados.append(bloco, static_cast<size_t>(n));
            motivo = n < 0 ? zip_file_strerror(f) : "its data is not the size it states";
            zip_fclose(f);
            if (n == 0 && dados.size() == st.size) return dados;
        } else {
            motivo = zip_strerror(z_);
        }
        throw ErroArquivo(arquivo_ + " is not a valid workbook: part " + parte + " cannot be read (" +
                          motivo + ")");
    }

    std::string LeObrigatoria(const std::string& parte, zip_uint64_t limite = kLimiteParte) const {
        auto d = Le(parte, limite);
        if (!d) throw ErroArquivo(arquivo_ + " is not a workbook: it has no part " + parte);
        return std::move(*d);
    }

    // The new content of a part; `dados` must live until Fechar().
    void Substitui(const std::string& parte, const std::string& dados) {
        const auto i = Indice(parte);
        zip_source_t* s = zip_source_buffer(z_, dados.data(), dados.size(), 0);
        if (!s || !i || zip_file_replace(z_, *i, s, 0) != 0) {
            if (s) zip_source_free(s);
            throw ErroArquivo("Cannot update " + arquivo_ + ": " + zip_strerror(z_));
        }
        zip_set_file_compression(z_, *i, ZIP_CM_DEFLATE, 0);
    }

    void Remove(const std::string& parte) {
        if (const auto i = Indice(parte); i && zip_delete(z_, *i) != 0)
            throw ErroArquivo("Cannot update " + arquivo_ + ": " + zip_strerror(z_));
    }

    // libzip writes the new package, copying every untouched entry as it was
    // stored, into the temporary file of FontePacote, which replaces the
    // original only when all of it is written.
    void Fechar() {
        if (zip_close(z_) != 0) {
            if (fonte_ && fonte_->falha()) std::rethrow_exception(fonte_->falha());
            throw ErroArquivo("Cannot write " + arquivo_ + ": " + zip_strerror(z_));
        }
        z_ = nullptr;
    }

    const std::string& arquivo() const { return arquivo_; }

private:
    std::string arquivo_;
    std::unique_ptr<FontePacote> fonte_;
    zip_t* z_ = nullptr;
};

// Part name of a relationship target, relative to the part `origem`.
std::string ResolveAlvo(const std::string& origem, std::string alvo) {
    if (!alvo.empty() && alvo[0] == '/') return alvo.substr(1);
    std::vector<std::string> partes;
    const size_t barra = origem.rfind('/');
    std::string caminho = (barra == std::string::npos ? std::string() : origem.substr(0, barra + 1)) + alvo;
    size_t i = 0;
    while (i <= caminho.size()) {
        const size_t j = std::min(caminho.find('/', i), caminho.size());
        const std::string p = caminho.substr(i, j - i);
        if (p == "..") {
            if (!partes.empty()) partes.pop_back();
        } else if (!p.empty() && p != ".") {
            partes.push_back(p);
        }
        i = j + 1;
    }
    std::string r;
    for (const auto& p : partes) r += (r.empty() ? "" : "/") + p;
    return r;
}

std::string ArquivoRels(const std::string& parte) {
    const size_t barra = parte.rfind('/');
    const std::string pasta = barra == std::string::npos ? std::string() : parte.substr(0, barra + 1);
    const std::string nome = barra == std::string::npos ? parte : parte.substr(barra + 1);
    return pasta + "_rels/" + nome + ".rels";
}

// Where the parts that matter live, found as a reader of the format must:
// package relationships → workbook → its relationships → first worksheet.
struct Partes {
    std::string workbook, relsWorkbook, planilha, sharedStrings, calcChain;
    Xml rels;  // the workbook's relationships, kept for a later edit
};

Partes LocalizaPartes(const Pacote& p) {
    Partes r;
    Xml pacote;
    Analisa(pacote, p.LeObrigatoria("_rels/.rels"), "_rels/.rels", p.arquivo());
    ParaCadaFilho(pacote.doc.document_element(), "Relationship", [&](pugi::xml_node rel) {
        if (r.workbook.empty() && TerminaCom(rel.attribute("Type").value(), "/officeDocument"))
            r.workbook = ResolveAlvo("", rel.attribute("Target").value());
    });
    if (r.workbook.empty()) throw ErroArquivo(p.arquivo() + " is not a workbook: no main part");

    r.relsWorkbook = ArquivoRels(r.workbook);
    Analisa(r.rels, p.LeObrigatoria(r.relsWorkbook), r.relsWorkbook, p.arquivo());
    std::map<std::string, std::string> planilhas;  // id → part
    ParaCadaFilho(r.rels.doc.document_element(), "Relationship", [&](pugi::xml_node rel) {
        const std::string_view tipo = rel.attribute("Type").value();
        const std::string alvo = ResolveAlvo(r.workbook, rel.attribute("Target").value());
        if (TerminaCom(tipo, "/worksheet")) planilhas[rel.attribute("Id").value()] = alvo;
        if (TerminaCom(tipo, "/sharedStrings")) r.sharedStrings = alvo;
        if (TerminaCom(tipo, "/calcChain")) r.calcChain = alvo;
    });

    Xml wb;
    Analisa(wb, p.LeObrigatoria(r.workbook), r.workbook, p.arquivo());
    // The first worksheet in the workbook's order of sheets (a chart sheet
    // before it does not count).
    for (pugi::xml_node s = Filho(Filho(wb.doc.document_element(), "sheets"), "sheet"); s;
         s = s.next_sibling()) {
        if (s.type() != pugi::node_element || Local(s.name()) != "sheet") continue;
        const auto it = planilhas.find(AtributoLocal(s, "id").value());
        if (it != planilhas.end()) {
            r.planilha = it->second;
            break;
        }
    }
    if (r.planilha.empty()) throw ErroArquivo(p.arquivo() + " has no worksheet");
    return r;
}

// Text of a shared or inline rich string: its plain runs, without the
// phonetic hints.
std::string TextoRico(const pugi::xml_node& si) {
    std::string s;
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
        const std::string_view n = Local(c.name());
        if (n == "t") s += c.text().get();
        else if (n == "r") s += Filho(c, "t").text().get();
    }
    return s;
}

std::vector<std::string> LeSharedStrings(const Pacote& p, const Partes& partes) {
    std::vector<std::string> r;
    if (partes.sharedStrings.empty()) return r;
    const auto dados = p.Le(partes.sharedStrings, kLimitePlanilha);
    if (!dados) return r;
    Xml x;
    Analisa(x, *dados, partes.sharedStrings, p.arquivo());
    ParaCadaFilho(x.doc.document_element(), "si", [&](pugi::xml_node si) { r.push_back(TextoRico(si)); });
    return r;
}

// ---- cell values ----

std::string TextoNumero(double v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);  // shortest text that reads back exactly
    return std::string(b, r.ptr);
}

struct Valor {
    std::string texto;  // as a reader shows it; empty = empty cell
    std::optional<double> numero;
    bool formulaSemValor = false;  // a formula whose result was not saved
    bool formula = false;
};

// At most the first 80 characters of a user's text in a message, never cut
// inside a UTF-8 sequence.
std::string Citacao(std::string_view texto) {
    constexpr size_t kMaximo = 80;
    size_t fim = 0;
    for (size_t caracteres = 0; fim < texto.size() && caracteres < kMaximo; ++caracteres) {
        ++fim;
        while (fim < texto.size() && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) ++fim;
    }
    return "\"" + std::string(texto.substr(0, fim)) + (fim < texto.size() ? "…" : "") + "\"";
}

// A formula cell is read by the value its writer stored; without one there
// is nothing to read, and the user has to store it.
void VerificaFormula(const Valor& v, const std::string& ref, const std::string& arquivo) {
    if (v.formulaSemValor)
        throw ErroArquivo(arquivo + ": cell " + ref +
                          " holds a formula whose value is not stored in the file; open the "
                          "workbook in a spreadsheet program, save it there (so that its values "
                          "are stored) and convert it again");
}

// Number of a cell: a number cell, or a text in the program's notation.
double NumeroDe(const Valor& v, const std::string& ref) {
    if (v.numero) return *v.numero;
    if (v.texto.empty())
        throw ErroConversao("cell " + ref + (v.formula ? " holds a formula whose value is an empty text" : " is empty"));
    try {
        return LeNumero(v.texto);
    } catch (const ErroConversao&) {
        throw ErroConversao("cell " + ref + " (" + Citacao(v.texto) + ") is not a number");
    }
}

Valor ValorXlsx(const pugi::xml_node& c, const std::vector<std::string>& sst) {
    Valor v;
    if (!c) return v;
    const std::string_view t = c.attribute("t").value();
    if (t == "inlineStr") {
        v.texto = TextoRico(Filho(c, "is"));
        return v;
    }
    const pugi::xml_node valor = Filho(c, "v");
    v.formula = static_cast<bool>(Filho(c, "f"));
    const std::string_view bruto = valor.text().get();
    // A formula that evaluates to an empty text stores <v></v> with t="str".
    if (v.formula && (!valor || (bruto.empty() && t != "str"))) {
        v.formulaSemValor = true;
        return v;
    }
    if (t == "s") {
        size_t i = 0;
        const auto r = std::from_chars(bruto.data(), bruto.data() + bruto.size(), i);
        if (r.ec == std::errc() && i < sst.size()) v.texto = sst[i];
        else v.texto = "#REF";  // a broken index reads as a text, not as empty
        return v;
    }
    v.texto = bruto;
    if (t.empty() || t == "n") {
        double d = 0;
        const auto r = std::from_chars(bruto.data(), bruto.data() + bruto.size(), d);
        if (r.ec == std::errc() && r.ptr == bruto.data() + bruto.size() && !bruto.empty()) v.numero = d;
    }
    return v;
}

// Rows of a worksheet's sheetData by number. Rows and cells may leave out
// their reference (they then follow the previous one); `normaliza` writes the
// implied reference into them, so cells can be inserted in order.
std::map<int, pugi::xml_node> MapaLinhas(const pugi::xml_node& sheetData, bool normaliza,
                                         const std::string& arquivo) {
    std::map<int, pugi::xml_node> linhas;
    int anterior = 0;
    ParaCadaFilho(sheetData, "row", [&](pugi::xml_node row) {
        int r = 0;
        const std::string_view s = row.attribute("r").value();
        if (std::from_chars(s.data(), s.data() + s.size(), r).ec != std::errc() || r < 1) {
            if (anterior == std::numeric_limits<int>::max())
                throw ErroArquivo(arquivo + " is not a valid workbook: a row of its first worksheet "
                                            "follows the last row number there can be");
            r = anterior + 1;
            if (normaliza) {
                row.remove_attribute("r");
                row.prepend_attribute("r") = r;
            }
        }
        anterior = r;
        linhas.emplace(r, row);
    });
    return linhas;
}

template <class F>
void ParaCadaCelula(const pugi::xml_node& row, int linha, bool normaliza, F f) {
    int anterior = 0;
    ParaCadaFilho(row, "c", [&](pugi::xml_node c) {
        const auto ref = LeRef(c.attribute("r").value());
        const int coluna = ref ? ref->first : anterior + 1;
        if (!ref && normaliza) {
            c.remove_attribute("r");
            c.prepend_attribute("r") = Ref(coluna, linha).c_str();
        }
        anterior = coluna;
        f(coluna, c);
    });
}

pugi::xml_node Planilha(Xml& x, const std::string& arquivo) {
    const pugi::xml_node sd = Filho(x.doc.document_element(), "sheetData");
    if (!sd) throw ErroArquivo(arquivo + " is not a valid workbook: its first worksheet has no data part");
    return sd;
}

// ---- reading ----

// Calls `celula(linha, coluna)` → Valor for rows 2, 3, … until the A cell is
// empty or a cell is not a number.
template <class Celula>
void LeLinhas(Leituras& r, const std::string& arquivo, Celula celula) {
    for (int linha = 2;; ++linha) {
        r.linhaFinal = linha;
        const Valor a = celula(linha, 1);
        VerificaFormula(a, Ref(1, linha), arquivo);
        if (a.texto.empty() && !a.numero) return;
        try {
            const double tbs = NumeroDe(a, Ref(1, linha));
            const Valor b = celula(linha, 2);
            VerificaFormula(b, Ref(2, linha), arquivo);
            const double ur = NumeroDe(b, Ref(2, linha));
            r.mattbs.push_back(tbs);
            r.matur.push_back(ur);
            r.mattbu.push_back(0);
        } catch (const ErroConversao& e) {
            r.motivo = e.what();
            return;
        }
    }
}

Leituras LeXlsx(const std::string& arquivo) {
    Pacote p(arquivo, false);
    const Partes partes = LocalizaPartes(p);
    const std::vector<std::string> sst = LeSharedStrings(p, partes);
    Xml x;
    Analisa(x, p.LeObrigatoria(partes.planilha, kLimitePlanilha), partes.planilha, arquivo);
    const auto linhas = MapaLinhas(Planilha(x, arquivo), false, arquivo);
    Leituras r;
    LeLinhas(r, arquivo, [&](int linha, int coluna) {
        const auto it = linhas.find(linha);
        if (it == linhas.end()) return Valor{};
        pugi::xml_node achada;
        ParaCadaCelula(it->second, linha, false, [&](int c, pugi::xml_node n) {
            if (c == coluna && !achada) achada = n;
        });
        return ValorXlsx(achada, sst);
    });
    return r;
}

// FreeXL 1.0.6 converts the name of every entry of the first directory sector
// with the length the entry states, reading past the 64-byte name field when
// it is longer. The format caps that length at 64, so such a directory is
// damaged; it is refused before FreeXL reads it. The sector is located as
// FreeXL locates it (a 32-bit offset); a file FreeXL refuses on its own is
// left to FreeXL.
constexpr rlim_t kMemoriaProvaXls = rlim_t{2} << 30;  // 2 GiB of address space
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizadorDeEnderecos = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizadorDeEnderecos = true;
#else
constexpr bool kSanitizadorDeEnderecos = false;
#endif
#else
constexpr bool kSanitizadorDeEnderecos = false;
#endif
constexpr int kEsperaProvaXls = 100 + 1500;              // about 30 s
constexpr int kProvaSemAbrir = 3;  // the child's status when FreeXL refuses the file

bool DiretorioDanificado(const std::string& arquivo) {
    std::FILE* f = std::fopen(arquivo.c_str(), "rb");
    if (!f) return false;
    unsigned char cab[512];
    std::vector<unsigned char> setor;
    if (std::fread(cab, 1, sizeof cab, f) == sizeof cab) {
        const unsigned deslocamento = cab[0x1E] | cab[0x1F] << 8;
        if (deslocamento == 9 || deslocamento == 12) {
            const std::uint32_t tamanho = 1u << deslocamento;
            const std::uint32_t primeiro =
                cab[0x30] | cab[0x31] << 8 | cab[0x32] << 16 | static_cast<std::uint32_t>(cab[0x33]) << 24;
            const std::uint32_t posicao = (primeiro + 1) * tamanho;
            setor.resize(tamanho);
            if (std::fseek(f, static_cast<long>(posicao), SEEK_SET) != 0 ||
                std::fread(setor.data(), 1, tamanho, f) != tamanho)
                setor.clear();
        }
    }
    std::fclose(f);
    for (size_t e = 0; e + 128 <= setor.size(); e += 128)
        if ((setor[e + 64] | setor[e + 65] << 8) > 64) return true;
    return false;
}

// FreeXL can crash, or allocate without bound, on a damaged .xls. So every
// .xls is first read whole, exactly as the conversion will read it, in a
// child process with a memory limit and a time limit: a child that dies or
// fails means a damaged file, reported as such, and the program goes on.
void ProvaXls(const std::string& arquivo) {
    const pid_t filho = ::fork();
    if (filho < 0) throw ErroArquivo("Cannot check " + arquivo + ": " + TextoErro(errno));
    if (filho == 0) {
        if (!kSanitizadorDeEnderecos) {
            // AddressSanitizer reserves far more address space than this.
            rlimit memoria{kMemoriaProvaXls, kMemoriaProvaXls};
            ::setrlimit(RLIMIT_AS, &memoria);
        }
        const void* h = nullptr;
        if (freexl_open(arquivo.c_str(), &h) != FREEXL_OK) ::_exit(kProvaSemAbrir);
        unsigned n = 0;
        freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &n);
        for (unsigned i = 0; i < n; ++i) {
            const char* nome = nullptr;
            freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &nome);
            if (freexl_select_active_worksheet(h, static_cast<unsigned short>(i)) != FREEXL_OK) continue;
            unsigned linhas = 0;
            unsigned short colunas = 0;
            freexl_worksheet_dimensions(h, &linhas, &colunas);
            for (unsigned r = 0; r < linhas; ++r)
                for (unsigned c = 0; c < colunas; ++c) {
                    FreeXL_CellValue v{};
                    freexl_get_cell_value(h, r, static_cast<unsigned short>(c), &v);
                }
        }
        freexl_close(h);
        ::_exit(0);
    }
    int estado = 0;
    for (int espera = 0;; ++espera) {
        const pid_t r = ::waitpid(filho, &estado, WNOHANG);
        if (r == filho) break;
        if (r < 0 && errno != EINTR) throw ErroArquivo("Cannot check " + arquivo + ": " + TextoErro(errno));
        if (espera >= kEsperaProvaXls) {
            ::kill(filho, SIGKILL);
            ::waitpid(filho, &estado, 0);
            throw ErroArquivo(arquivo + " is not a valid .xls workbook (reading it does not end)");
        }
        ::usleep(espera < 100 ? 1000 : 20000);
    }
    // A crash may also end the child with a status (AddressSanitizer does):
    // anything but a clean read, or a refusal the caller reports itself.
    if (!WIFEXITED(estado) ||
        (WEXITSTATUS(estado) != 0 && WEXITSTATUS(estado) != kProvaSemAbrir))
        throw ErroArquivo(arquivo + " is not a valid .xls workbook (it is damaged)");
}

class Xls {
public:
    explicit Xls(const std::string& arquivo) : arquivo_(arquivo) {
        if (DiretorioDanificado(arquivo))
            throw ErroArquivo(arquivo + " is not a valid .xls workbook (its directory is damaged)");
        ProvaXls(arquivo);
        const int e = freexl_open(arquivo.c_str(), &h_);
        if (e != FREEXL_OK) {
            h_ = nullptr;
            if (e == FREEXL_FILE_NOT_FOUND) throw ErroArquivo("Cannot open " + arquivo);
            throw ErroArquivo(arquivo + " is not a valid .xls workbook (FreeXL error " +
                              std::to_string(e) + ")");
        }
    }
    ~Xls() {
        if (h_) freexl_close(h_);
    }
    Xls(const Xls&) = delete;
    Xls& operator=(const Xls&) = delete;

    unsigned Planilhas() const {
        unsigned n = 0;
        freexl_get_info(h_, FREEXL_BIFF_SHEET_COUNT, &n);
        return n;
    }
    std::string Nome(unsigned i) const {
        const char* n = nullptr;
        return freexl_get_worksheet_name(h_, static_cast<unsigned short>(i), &n) == FREEXL_OK && n
                   ? n : "Sheet" + std::to_string(i + 1);
    }
    // Selects sheet `i`; returns its rows and columns.
    std::pair<unsigned, unsigned> Seleciona(unsigned i) {
        if (freexl_select_active_worksheet(h_, static_cast<unsigned short>(i)) != FREEXL_OK)
            throw ErroArquivo(arquivo_ + ": worksheet " + std::to_string(i + 1) + " cannot be read");
        unsigned linhas = 0;
        unsigned short colunas = 0;
        freexl_worksheet_dimensions(h_, &linhas, &colunas);
        return {linhas, colunas};
    }
    // Cell of the selected sheet, 0-based; NULL type outside the sheet.
    FreeXL_CellValue Celula(unsigned linha, unsigned coluna) const {
        FreeXL_CellValue v{};
        if (freexl_get_cell_value(h_, linha, static_cast<unsigned short>(coluna), &v) != FREEXL_OK)
            v.type = FREEXL_CELL_NULL;
        return v;
    }

private:
    std::string arquivo_;
    const void* h_ = nullptr;
};

Valor ValorXls(const FreeXL_CellValue& c) {
    Valor v;
    switch (c.type) {
        case FREEXL_CELL_INT: v.numero = c.value.int_value; v.texto = std::to_string(c.value.int_value); break;
        case FREEXL_CELL_DOUBLE: v.numero = c.value.double_value; v.texto = TextoNumero(c.value.double_value); break;
        case FREEXL_CELL_NULL: break;
        default: v.texto = c.value.text_value ? c.value.text_value : ""; break;
    }
    return v;
}

Leituras LeXls(const std::string& arquivo) {
    Xls x(arquivo);
    if (x.Planilhas() == 0) throw ErroArquivo(arquivo + " has no worksheet");
    x.Seleciona(0);
    Leituras r;
    LeLinhas(r, arquivo, [&](int linha, int coluna) {
        return ValorXls(x.Celula(static_cast<unsigned>(linha - 1), static_cast<unsigned>(coluna - 1)));
    });
    return r;
}

// ---- writing ----

// Wet bulbs of the readings; nothing is written yet. A reading whose state
// the model cannot compute (an arithmetic fault: say a vapour pressure that
// reaches the atmospheric pressure) is left without a wet bulb, its row added
// to `semTBU`; the others are still converted.
std::vector<double> CalculaTBU(const Leituras& l, double Patm, std::vector<int>& semTBU) {
    if (l.matur.size() != l.mattbs.size())
        throw ErroArquivo("The readings have " + std::to_string(l.mattbs.size()) + " dry bulbs for " +
                          std::to_string(l.matur.size()) + " relative humidities");
    std::vector<double> tbu = l.mattbu;
    tbu.resize(l.mattbs.size(), 0);
    semTBU.clear();
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        const double TBS = l.mattbs[i];
        if (TBS == 0) continue;
        try {
            tbu[i] = TemperaturaUmidaTBSUR(TBS, l.matur[i] / 100, Patm);
        } catch (const ErroPressaoVaporSaturado&) {
            throw;  // ends the conversion, as the windows word it apart
        } catch (const ErroAritmetico&) {
            tbu[i] = 0;
            semTBU.push_back(static_cast<int>(i) + 2);
        }
    }
    return tbu;
}

bool SemTBU(const std::vector<int>& semTBU, int linha) {
    return std::binary_search(semTBU.begin(), semTBU.end(), linha);
}

// Column C as the conversion writes it: the heading, then each converted
// reading's wet bulb, and nothing (an emptied cell) for a reading left
// without one.
struct Escrita {
    int linha;
    std::optional<double> tbu;
};

std::vector<Escrita> Escritas(const Leituras& l, const std::vector<double>& tbu, const std::vector<int>& semTBU) {
    std::vector<Escrita> r;
    for (size_t i = 0; i < l.mattbs.size(); ++i) {
        const int linha = static_cast<int>(i) + 2;
        if (SemTBU(semTBU, linha)) r.push_back({linha, std::nullopt});
        else if (l.mattbs[i] != 0) r.push_back({linha, tbu[i]});
    }
    return r;
}

// What an earlier conversion leaves in column C: the heading in row 1,
// numbers below it. Anything else there is the user's.
bool DeConversao(const Valor& v, int linha) {
    if (v.formula || v.formulaSemValor) return false;
    if (v.texto.empty() && !v.numero) return true;
    return linha == 1 ? !v.numero && v.texto == kCabecalhoTBU : v.numero.has_value();
}

[[noreturn]] void RecusaColunaOcupada(const std::string& arquivo, int linha, const std::string& conteudo) {
    const std::string ref = Ref(kColunaTBU, linha);
    throw ErroColunaOcupada(arquivo + ": cell " + ref + " holds " + conteudo +
                                ", which no earlier conversion wrote there; the conversion writes "
                                "its wet bulbs into column C and would overwrite it",
                            ref);
}

std::string Conteudo(const Valor& v) {
    if (v.formula || v.formulaSemValor) return "a formula";
    return v.numero ? "the number " + v.texto : Citacao(v.texto);
}


// The edit of the first worksheet: cells of column C set, rows and cells
// kept in the order the format requires.
class EdicaoPlanilha {
public:
    EdicaoPlanilha(Xml& x, const std::string& arquivo)
        : raiz_(x.doc.document_element()), dados_(Planilha(x, arquivo)), prefixo_(Prefixo(dados_)),
          linhas_(MapaLinhas(dados_, true, arquivo)) {}

    void Texto(int linha, const char* texto) {
        pugi::xml_node c = Celula(linha);
        c.append_attribute("t") = "inlineStr";
        c.append_child((prefixo_ + "is").c_str()).append_child((prefixo_ + "t").c_str()).text() = texto;
    }
    void Numero(int linha, double v) {
        Celula(linha).append_child((prefixo_ + "v").c_str()).text() = TextoNumero(v).c_str();
    }
    // Empties the C cell of `linha` (its style kept) when there is one.
    void Limpa(int linha) {
        const auto it = linhas_.find(linha);
        if (it == linhas_.end()) return;
        pugi::xml_node c;
        ParaCadaCelula(it->second, linha, true, [&](int coluna, pugi::xml_node n) {
            if (coluna == kColunaTBU && !c) c = n;
        });
        if (c) Esvazia(c);
    }
    bool formulaRemovida() const { return formulaRemovida_; }

    // Widens the used range recorded in <dimension> to the cells written.
    void AtualizaDimensao() {
        pugi::xml_attribute ref = Filho(raiz_, "dimension").attribute("ref");
        if (!ref || maiorLinha_ == 0) return;
        const std::string_view s = ref.value();
        const size_t dp = s.find(':');
        const auto a = LeRef(s.substr(0, dp));
        const auto b = dp == std::string_view::npos ? a : LeRef(s.substr(dp + 1));
        if (!a || !b) return;
        const std::string novo = Ref(std::min(a->first, kColunaTBU), std::min(a->second, menorLinha_)) + ":" +
                                 Ref(std::max(b->first, kColunaTBU), std::max(b->second, maiorLinha_));
        ref.set_value(novo.c_str());
    }

private:
    // The cell C `linha`, emptied of its value (its style kept), created in
    // order when absent.
    pugi::xml_node Celula(int linha) {
        menorLinha_ = std::min(menorLinha_, linha);
        maiorLinha_ = std::max(maiorLinha_, linha);
        pugi::xml_node row = Linha(linha);
        AtualizaSpans(row);
        pugi::xml_node c, depois;
        ParaCadaCelula(row, linha, true, [&](int coluna, pugi::xml_node n) {
            if (coluna == kColunaTBU && !c) c = n;
            if (coluna > kColunaTBU && !depois) depois = n;
        });
        if (!c) {
            const std::string nome = prefixo_ + "c";
            c = depois ? row.insert_child_before(nome.c_str(), depois) : row.append_child(nome.c_str());
            c.append_attribute("r") = Ref(kColunaTBU, linha).c_str();
            return c;
        }
        Esvazia(c);
        return c;
    }

    void Esvazia(pugi::xml_node c) {
        if (Filho(c, "f")) formulaRemovida_ = true;
        while (c.first_child()) c.remove_child(c.first_child());
        for (const char* a : {"t", "cm", "vm", "ph"}) c.remove_attribute(a);
    }

    pugi::xml_node Linha(int linha) {
        if (const auto it = linhas_.find(linha); it != linhas_.end()) return it->second;
        const std::string nome = prefixo_ + "row";
        const auto depois = linhas_.upper_bound(linha);
        pugi::xml_node row = depois == linhas_.end() ? dados_.append_child(nome.c_str())
                                                     : dados_.insert_child_before(nome.c_str(), depois->second);
        row.append_attribute("r") = linha;
        linhas_.emplace(linha, row);
        return row;
    }

    // "spans" is an optional hint of the row's first and last columns.
    static void AtualizaSpans(pugi::xml_node row) {
        pugi::xml_attribute a = row.attribute("spans");
        if (!a) return;
        int i = 0, f = 0;
        const std::string_view s = a.value();
        const size_t dp = s.find(':');
        if (dp != std::string_view::npos &&
            std::from_chars(s.data(), s.data() + dp, i).ptr == s.data() + dp &&
            std::from_chars(s.data() + dp + 1, s.data() + s.size(), f).ptr == s.data() + s.size()) {
            a.set_value((std::to_string(std::min(i, kColunaTBU)) + ":" + std::to_string(std::max(f, kColunaTBU))).c_str());
        } else {
            row.remove_attribute(a);
        }
    }

    pugi::xml_node raiz_, dados_;
    std::string prefixo_;
    std::map<int, pugi::xml_node> linhas_;
    int menorLinha_ = 1 << 30, maiorLinha_ = 0;
    bool formulaRemovida_ = false;
};

constexpr std::string_view kTipoCadeiaCalculo =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml";

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The content type the package declares for `parte`: its override, else the
// default of its extension (both compared as the format does, ignoring case).
std::string TipoDeConteudo(const Xml& tipos, const std::string& parte) {
    const std::string nome = "/" + parte;
    std::string r;
    ParaCadaFilho(tipos.doc.document_element(), "Override", [&](pugi::xml_node o) {
        if (r.empty() && IguaisSemCaixa(o.attribute("PartName").value(), nome)) r = o.attribute("ContentType").value();
    });
    if (!r.empty()) return r;
    const size_t ponto = parte.rfind('.');
    const std::string extensao = ponto == std::string::npos ? std::string() : parte.substr(ponto + 1);
    ParaCadaFilho(tipos.doc.document_element(), "Default", [&](pugi::xml_node d) {
        if (r.empty() && IguaisSemCaixa(d.attribute("Extension").value(), extensao)) r = d.attribute("ContentType").value();
    });
    return r;
}

void EscreveXlsx(const std::string& arquivo, const Leituras& l, const std::vector<double>& tbu,
                 const std::vector<int>& semTBU, bool sobrescrever) {
    Pacote p(arquivo, true);
    Partes partes = LocalizaPartes(p);
    Xml x;
    Analisa(x, p.LeObrigatoria(partes.planilha, kLimitePlanilha), partes.planilha, arquivo);
    const std::vector<Escrita> escritas = Escritas(l, tbu, semTBU);
    if (!sobrescrever) {
        const std::vector<std::string> sst = LeSharedStrings(p, partes);
        const auto linhas = MapaLinhas(Planilha(x, arquivo), false, arquivo);
        const auto verifica = [&](int linha) {
            const auto it = linhas.find(linha);
            if (it == linhas.end()) return;
            pugi::xml_node c;
            ParaCadaCelula(it->second, linha, false, [&](int coluna, pugi::xml_node n) {
                if (coluna == kColunaTBU && !c) c = n;
            });
            const Valor v = ValorXlsx(c, sst);
            if (!DeConversao(v, linha)) RecusaColunaOcupada(arquivo, linha, Conteudo(v));
        };
        verifica(1);
        for (const Escrita& e : escritas) verifica(e.linha);
    }
    EdicaoPlanilha ed(x, arquivo);
    ed.Texto(1, kCabecalhoTBU);
    for (const Escrita& e : escritas) {
        if (e.tbu) ed.Numero(e.linha, *e.tbu);
        else ed.Limpa(e.linha);
    }
    ed.AtualizaDimensao();

    std::deque<std::string> novos;  // buffers the package reads when it is closed
    p.Substitui(partes.planilha, novos.emplace_back(Serializa(x)));

    // A cell whose formula was replaced must leave the calculation chain too,
    // or Excel reports the file as damaged; without the chain it rebuilds one.
    // Only a part declared as a calculation chain goes: a relationship that
    // names any other part (the sheet, the workbook) leaves everything as is.
    if (ed.formulaRemovida() && !partes.calcChain.empty() && p.Indice(partes.calcChain) &&
        partes.calcChain != partes.planilha && partes.calcChain != partes.workbook) {
        if (auto ct = p.Le("[Content_Types].xml")) {
            Xml tipos;
            Analisa(tipos, *ct, "[Content_Types].xml", arquivo);
            if (TipoDeConteudo(tipos, partes.calcChain) == kTipoCadeiaCalculo) {
                p.Remove(partes.calcChain);
                ParaCadaFilho(partes.rels.doc.document_element(), "Relationship", [&](pugi::xml_node rel) {
                    if (TerminaCom(rel.attribute("Type").value(), "/calcChain")) rel.parent().remove_child(rel);
                });
                p.Substitui(partes.relsWorkbook, novos.emplace_back(Serializa(partes.rels)));
                const std::string nome = "/" + partes.calcChain;
                ParaCadaFilho(tipos.doc.document_element(), "Override", [&](pugi::xml_node o) {
                    if (IguaisSemCaixa(o.attribute("PartName").value(), nome)) o.parent().remove_child(o);
                });
                p.Substitui("[Content_Types].xml", novos.emplace_back(Serializa(tipos)));
            }
        }
    }
    p.Fechar();
}

// ---- .xls: its values go to a new .xlsx ----

class Formatos {
public:
    explicit Formatos(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* De(const char* mascara) {
        auto& f = f_[mascara];
        if (!f) {
            f = workbook_add_format(wb_);
            format_set_num_format(f, mascara);
        }
        return f;
    }

private:
    lxw_workbook* wb_;
    std::map<std::string, lxw_format*> f_;
};

void Verifica(lxw_error e, const std::string& destino) {
    if (e != LXW_NO_ERROR) throw ErroArquivo("Cannot write " + destino + ": " + lxw_strerror(e));
}

// A date or time cell as FreeXL gives it ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS"
// or "HH:MM:SS") written as the same date or time.
lxw_error EscreveData(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const FreeXL_CellValue& v, Formatos& f) {
    const char* t = v.value.text_value ? v.value.text_value : "";
    lxw_datetime d{};
    double s = 0;
    if (v.type == FREEXL_CELL_TIME && std::sscanf(t, "%d:%d:%lf", &d.hour, &d.min, &s) == 3) {
        d.sec = s;
        return worksheet_write_datetime(ws, r, c, &d, f.De("hh:mm:ss"));
    }
    if (v.type == FREEXL_CELL_DATE && std::sscanf(t, "%d-%d-%d", &d.year, &d.month, &d.day) == 3)
        return worksheet_write_datetime(ws, r, c, &d, f.De("yyyy-mm-dd"));
    if (std::sscanf(t, "%d-%d-%d %d:%d:%lf", &d.year, &d.month, &d.day, &d.hour, &d.min, &s) == 6) {
        d.sec = s;
        return worksheet_write_datetime(ws, r, c, &d, f.De("yyyy-mm-dd hh:mm:ss"));
    }
    return worksheet_write_string(ws, r, c, t, nullptr);
}

void ConverteXls(const std::string& origem, const std::string& destino, const Leituras& l,
                 const std::vector<double>& tbu, const std::vector<int>& semTBU, bool sobrescrever) {
    Xls x(origem);
    const std::vector<Escrita> escritas = Escritas(l, tbu, semTBU);
    if (!sobrescrever && x.Planilhas() > 0) {
        x.Seleciona(0);
        const auto verifica = [&](int linha) {
            const Valor v = ValorXls(x.Celula(static_cast<unsigned>(linha - 1), kColunaTBU - 1));
            if (!DeConversao(v, linha)) RecusaColunaOcupada(origem, linha, Conteudo(v));
        };
        verifica(1);
        for (const Escrita& e : escritas) verifica(e.linha);
    }
    ArquivoTemporario temp(destino);
    lxw_workbook* wb = workbook_new(temp.caminho().c_str());
    if (!wb) throw ErroArquivo("Cannot start the workbook " + destino);
    struct Fecha {
        lxw_workbook*& wb;
        ~Fecha() { if (wb) workbook_close(wb); }
    } fecha{wb};
    Formatos formatos(wb);
    const unsigned n = x.Planilhas();
    if (n == 0) throw ErroArquivo(origem + " has no worksheet");
    for (unsigned s = 0; s < n; ++s) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, x.Nome(s).c_str());
        if (!ws) ws = workbook_add_worksheet(wb, nullptr);  // a name libxlsxwriter refuses
        if (!ws) throw ErroArquivo("Cannot add a worksheet to " + destino);
        const auto [linhas, colunas] = x.Seleciona(s);
        for (unsigned r = 0; r < linhas; ++r) {
            for (unsigned c = 0; c < colunas; ++c) {
                if (s == 0 && c == kColunaTBU - 1 && SemTBU(semTBU, static_cast<int>(r) + 1)) continue;
                const FreeXL_CellValue v = x.Celula(r, c);
                const auto lr = static_cast<lxw_row_t>(r);
                const auto lc = static_cast<lxw_col_t>(c);
                lxw_error e = LXW_NO_ERROR;
                switch (v.type) {
                    case FREEXL_CELL_NULL: break;
                    case FREEXL_CELL_INT: e = worksheet_write_number(ws, lr, lc, v.value.int_value, nullptr); break;
                    case FREEXL_CELL_DOUBLE: e = worksheet_write_number(ws, lr, lc, v.value.double_value, nullptr); break;
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME: e = EscreveData(ws, lr, lc, v, formatos); break;
                    default: e = worksheet_write_string(ws, lr, lc, v.value.text_value ? v.value.text_value : "", nullptr);
                }
                Verifica(e, destino);
            }
        }
        if (s == 0) {
            Verifica(worksheet_write_string(ws, 0, kColunaTBU - 1, kCabecalhoTBU, nullptr), destino);
            for (const Escrita& e : escritas)
                if (e.tbu)
                    Verifica(worksheet_write_number(ws, static_cast<lxw_row_t>(e.linha - 1), kColunaTBU - 1, *e.tbu,
                                                    nullptr),
                             destino);
        }
    }
    const lxw_error e = workbook_close(wb);
    wb = nullptr;
    Verifica(e, destino);
    temp.Confirmar();
}

}  // namespace

Leituras Lerarquivo(const std::string& arquivo) {
    switch (TipoDaPasta(arquivo)) {
        case TipoPasta::Xlsx: return LeXlsx(arquivo);
        case TipoPasta::Xls: return LeXls(arquivo);
        case TipoPasta::Outro: break;
    }
    throw ErroArquivo(arquivo + " is not a workbook (.xlsx or .xls)");
}

std::string ProcessarLeitura(const std::string& arquivo, double Patm, Leituras& leituras, bool sobrescrever) {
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
    std::vector<double> tbu = CalculaTBU(leituras, Patm, semTBU);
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
