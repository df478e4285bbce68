// The .xlsx package: libzip reads the entries (bounded) and writes the
// update through a source of our own, so the new package is written into an
// ArquivoTemporario of the file and moved over it only when complete.
#include "workbook/pacote_xlsx.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <exception>
#include <map>
#include <set>
#include <unordered_set>

#include "reports/arquivos.h"
#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"

namespace arvent::pasta {

// Opens a zip package as a Pacote, reads its parts under a size limit and finds the parts that
// matter from the package's own relationships, not from fixed paths. LocalizaPartes goes from the
// root relationships to the main part, then through that part's relationships and sheet list, and
// the Partes it returns tells LeSharedStrings and FormatosPercentuais what to load. Updates go
// through Substitui and Remove, which only register changes with libzip; nothing reaches the disk
// until Fechar, and a Pacote destroyed before that discards them. Failures are thrown as
// ErroArquivo or ErroLeitura.
std::string EmMiB(zip_uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Keeps the colon in the result, so it can be put straight before another local name: "x:row"
// gives "x:", and plain "row" gives an empty string.
std::string Prefixo(const pugi::xml_node& n) {
    const std::string_view nome = n.name();
    const size_t p = nome.find(':');
    return p == std::string_view::npos ? std::string() : std::string(nome.substr(0, p + 1));
}

// Text and comments between elements are skipped. The result is a null node when nothing matches,
// and a null node passed in also gives one, so calls can be nested without checks in between.
pugi::xml_node Filho(const pugi::xml_node& n, std::string_view local) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Local(c.name()) == local) return c;
    return {};
}

// Matches without regard to the namespace prefix, which a workbook may choose freely;
// LocalizaPartes relies on this to read the relationship id of a sheet.
pugi::xml_attribute AtributoLocal(const pugi::xml_node& n, std::string_view local) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (Local(a.name()) == local) return a;
    return {};
}

bool TerminaCom(std::string_view s, std::string_view fim) {
    // The size test must come first: with a shorter `s` the subtraction would wrap round and
    // substr would throw.
    return s.size() >= fim.size() && s.substr(s.size() - fim.size()) == fim;
}

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    // Equal sizes are checked first because std::equal is given only the start of `b` and would
    // read past its end. The cast to unsigned char is needed because tolower is undefined for
    // negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// pugixml parses a copy of its own here, so `dados` may go away afterwards. The detected encoding
// is kept in `x` so that Serializa writes the part back in the encoding it came in.
void Analisa(Xml& x, const std::string& dados, const std::string& parte, const std::string& arquivo) {
    const pugi::xml_parse_result r = x.doc.load_buffer(dados.data(), dados.size(), kLeituraFiel);
    if (!r)
        throw ErroArquivo(FalhaArquivo::Conteudo, arquivo,
                          arquivo + " is not a valid workbook: part " + parte + " is damaged (" + r.description() + ")");
    x.codificacao = r.encoding;
}

std::string Serializa(const Xml& x) {
    struct Escritor : pugi::xml_writer {
        std::string s;
        void write(const void* dados, size_t n) override {
            s.append(static_cast<const char*>(dados), n);
        }
    } w;
    // Raw format adds no indentation or line breaks, so the whitespace in the output is what the
    // document holds.
    x.doc.save(w, "", pugi::format_raw, x.codificacao);
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // part would be copied.
    return std::move(w.s);
}

// ---- the package ----

// The package as libzip writes it back: read from the file, the new package
// written into an ArquivoTemporario of the same file (so nothing named is
// left beside it while it is written) and moved over it only when complete.
class FontePacote {
public:
    explicit FontePacote(const std::string& arquivo) : arquivo_(arquivo) {
        zip_error_init(&erro_);
        fd_ = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot open " + arquivo + ": " + TextoErro(errno));
    }
    ~FontePacote() {
        zip_error_fini(&erro_);
        if (fd_ >= 0) ::close(fd_);
    }
    FontePacote(const FontePacote&) = delete;
    FontePacote& operator=(const FontePacote&) = delete;

    // libzip takes a plain C callback, so this static function gets the object back from the user
    // pointer given to zip_source_function_create.
    static zip_int64_t Comando(void* ud, void* dados, zip_uint64_t n, zip_source_cmd_t cmd) {
        return static_cast<FontePacote*>(ud)->Executa(dados, n, cmd);
    }
    // A failure of the write's own steps, with the message to show.
    const std::exception_ptr& falha() const { return falha_; }

private:
    // Records the error for a later ZIP_SOURCE_ERROR command and returns the -1 that tells libzip
    // to ask for it.
    zip_int64_t Falha(int codigo, int sistema = 0) {
        zip_error_set(&erro_, codigo, sistema);
        return -1;
    }

    // Reading commands work on fd_, the existing file, and writing commands on temp_. Both are in
    // use during zip_close, when libzip copies unchanged entries from the old package into the new
    // one, so the two positions must stay independent.
    zip_int64_t Executa(void* dados, zip_uint64_t n, zip_source_cmd_t cmd) {
        switch (cmd) {
            case ZIP_SOURCE_SUPPORTS:
                // libzip opens an archive for writing only if its source declares the full set of
                // write commands. REMOVE is therefore listed although Executa refuses it. The -1
                // ends the argument list.
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                    ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                    ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                    ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE,
                    static_cast<zip_source_cmd_t>(-1));
            case ZIP_SOURCE_OPEN:
                // The descriptor stays open for the life of the object, so opening means going
                // back to the start; an earlier read may have left the position anywhere.
                return ::lseek(fd_, 0, SEEK_SET) < 0 ? Falha(ZIP_ER_SEEK, errno) : 0;
            case ZIP_SOURCE_READ: {
                ssize_t r;
                do r = ::read(fd_, dados, n);
                while (r < 0 && errno == EINTR);
                // A short count is a valid answer and 0 means the end of the file.
                return r < 0 ? Falha(ZIP_ER_READ, errno) : r;
            }
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
                // Neither command releases anything: libzip may open the source again after a
                // close, and the object belongs to the Pacote that created it, whose destructor
                // closes the descriptor.
                return 0;
            case ZIP_SOURCE_STAT: {
                struct stat st {};
                if (n < sizeof(zip_stat_t)) return Falha(ZIP_ER_INVAL);
                if (::fstat(fd_, &st) != 0) return Falha(ZIP_ER_READ, errno);
                auto* z = static_cast<zip_stat_t*>(dados);
                zip_stat_init(z);
                z->size = static_cast<zip_uint64_t>(st.st_size);
                z->mtime = st.st_mtime;
                // libzip uses only the fields marked valid, so size and time must be flagged as
                // well as filled in.
                z->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&erro_, dados, n);
            case ZIP_SOURCE_SEEK:
            case ZIP_SOURCE_SEEK_WRITE: {
                // The macro checks that `n` is large enough for the arguments and records the
                // error in erro_ itself, so a plain -1 is enough.
                const auto* a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, dados, n, &erro_);
                if (!a) return -1;
                // Before BEGIN_WRITE, or after a commit or rollback, there is no temporary file;
                // the -1 then makes lseek fail with an error instead of moving the reading
                // position.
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
                    // An exception must not pass through libzip's C code. It is kept here, with
                    // its message, and libzip sees only an error code.
                    falha_ = std::current_exception();
                    return Falha(ZIP_ER_TMPOPEN);
                }
                return 0;
            case ZIP_SOURCE_WRITE: {
                const char* p = static_cast<const char*>(dados);
                // write may accept fewer bytes than asked, so the loop goes on from where it
                // stopped. With n = 100 and a first write of 60, the second starts at p + 60 and
                // asks for 40.
                for (zip_uint64_t feito = 0; feito < n;) {
                    const ssize_t r = ::write(temp_->fd(), p + feito, n - feito);
                    if (r < 0 && errno == EINTR) continue;
                    // A result of 0 sets no errno and would repeat for ever, so it is reported as
                    // a full disk.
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
                    // Dropped at once on failure. A rollback that follows finds temp_ already
                    // empty, and resetting it again does nothing.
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

Pacote::Pacote(const std::string& arquivo, bool escrita) : arquivo_(arquivo) {
    int erro = 0;
    zip_error_t ze;
    zip_error_init(&ze);
    if (escrita) {
        // The source must outlive the archive, since libzip calls back into it even while
        // discarding. The destructor calls zip_discard in its body, before the members are
        // destroyed.
        fonte_ = std::make_unique<FontePacote>(arquivo);
        zip_source_t* s = zip_source_function_create(&FontePacote::Comando, fonte_.get(), &ze);
        if (s) {
            z_ = zip_open_from_source(s, 0, &ze);
            // A failed zip_open_from_source leaves the source with the caller; a successful one
            // takes it over.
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
        // Tells a file that is not a usable zip (Conteudo) from one that could not be opened or
        // read (Leitura).
        if (erro == ZIP_ER_NOZIP || erro == ZIP_ER_INCONS)
            throw ErroArquivo(FalhaArquivo::Conteudo, arquivo,
                              arquivo + " is not a workbook (damaged or not a spreadsheet file)");
        throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot open " + arquivo + ": " + m);
    }
    zip_error_fini(&ze);
    // libzip finds the first of two entries of one name, other readers the
    // last: such a package means one thing here and another there. Part
    // names are the same whatever their case, as the format compares them.
    std::unordered_set<std::string> nomes;
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nome = zip_get_name(z_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!nome) continue;
        std::string chave = nome;
        // Lowercased so that "xl/Styles.xml" and "xl/styles.xml" count as the same part, in line
        // with the ZIP_FL_NOCASE lookup in Indice.
        for (char& c : chave) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!nomes.insert(std::move(chave)).second) {
            // The message is built before zip_discard because `nome` points into memory owned by
            // the archive.
            const std::string m = arquivo + " is not a valid workbook: it holds two parts named " + nome +
                                  " (a damaged package)";
            // The destructor does not run when a constructor throws, so the archive has to be
            // discarded by hand. This happens before fonte_ is destroyed, which the discard still
            // needs.
            zip_discard(z_);
            z_ = nullptr;
            throw ErroArquivo(FalhaArquivo::Conteudo, arquivo, m);
        }
    }
}

Pacote::~Pacote() {
    // z_ is null after a successful Fechar. Otherwise the pending changes are dropped and the file
    // keeps its old content.
    if (z_) zip_discard(z_);
}

std::optional<zip_uint64_t> Pacote::Indice(const std::string& parte) const {
    const zip_int64_t i = zip_name_locate(z_, parte.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (i < 0) return std::nullopt;
    return static_cast<zip_uint64_t>(i);
}

// An absent part gives nullopt, while one that exists but is damaged or over the limit throws.
// Callers can thus treat optional parts as missing without hiding a bad package.
std::optional<std::string> Pacote::Le(const std::string& parte, zip_uint64_t limite) const {
    if (!Indice(parte)) return std::nullopt;
    ParteEmFluxo f(*this, parte, limite);
    std::string dados;
    char bloco[65536];
    while (const size_t n = f.Le(bloco, sizeof bloco)) dados.append(bloco, n);
    return dados;
}

ParteEmFluxo::ParteEmFluxo(const Pacote& p, const std::string& parte, zip_uint64_t limite)
    : arquivo_(p.arquivo()), parte_(parte) {
    const auto i = p.Indice(parte);
    zip_stat_t st;
    // The order matters: the index is tested before it is used, and the entry is opened only if
    // its stated size is within the limit. An oversized part therefore gets past this test
    // unopened and is refused by the next one, with no handle left to close.
    if (!i || zip_stat_index(p.zip(), *i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        (st.size <= limite && (f_ = zip_fopen_index(p.zip(), *i, 0)) == nullptr))
        Falha(zip_strerror(p.zip()));
    if (st.size > limite)
        throw ErroLeitura(FalhaLeitura::ParteExcessiva,
                          arquivo_ + " is refused: its part " + parte + " inflates to " + EmMiB(st.size) +
                              ", more than the " + EmMiB(limite) +
                              " any workbook of readings needs (a damaged file or a zip bomb)",
                          {arquivo_, parte, EmMiB(st.size), EmMiB(limite)});
    tamanho_ = st.size;
}

ParteEmFluxo::~ParteEmFluxo() {
    if (f_) zip_fclose(f_);
}

void ParteEmFluxo::Falha(const std::string& motivo) const {
    throw ErroArquivo(FalhaArquivo::Conteudo, arquivo_,
                      arquivo_ + " is not a valid workbook: part " + parte_ + " cannot be read (" + motivo + ")");
}

// The size the package states is any number a damaged file holds: the data
// is taken only as it arrives, and never past that size (itself within the
// limit).
size_t ParteEmFluxo::Le(char* b, size_t n) {
    const zip_int64_t r = zip_fread(f_, b, n);
    if (r < 0) Falha(zip_file_strerror(f_));
    lidos_ += static_cast<zip_uint64_t>(r);
    if (lidos_ > tamanho_ || (r == 0 && lidos_ != tamanho_)) Falha("its data is not the size it states");
    return static_cast<size_t>(r);
}

std::string Pacote::LeObrigatoria(const std::string& parte, zip_uint64_t limite) const {
    auto d = Le(parte, limite);
    if (!d) throw ErroArquivo(FalhaArquivo::Conteudo, arquivo_, arquivo_ + " is not a workbook: it has no part " + parte);
    return std::move(*d);
}

// libzip does not copy `dados` and does not free it: the string must stay alive and unchanged
// until Fechar has written the package. The part must already exist, since this replaces an entry
// and adds none.
void Pacote::Substitui(const std::string& parte, const std::string& dados) {
    const auto i = Indice(parte);
    zip_source_t* s = zip_source_buffer(z_, dados.data(), dados.size(), 0);
    if (!s || !i || zip_file_replace(z_, *i, s, 0) != 0) {
        // libzip takes over the source only when the replacement succeeds, so on failure it is
        // freed here.
        if (s) zip_source_free(s);
        throw ErroArquivo(FalhaArquivo::Escrita, arquivo_, "Cannot update " + arquivo_ + ": " + zip_strerror(z_));
    }
    zip_set_file_compression(z_, *i, ZIP_CM_DEFLATE, 0);
}

// Removing a part that is not there does nothing. Relationships or content types that mention the
// part are not touched.
void Pacote::Remove(const std::string& parte) {
    if (const auto i = Indice(parte); i && zip_delete(z_, *i) != 0)
        throw ErroArquivo(FalhaArquivo::Escrita, arquivo_, "Cannot update " + arquivo_ + ": " + zip_strerror(z_));
}

// The new package is built and moved into place inside zip_close. On failure z_ stays set, so the
// destructor still discards the archive; on success it is cleared, as libzip has freed it, and the
// object can no longer read parts.
void Pacote::Fechar() {
    if (zip_close(z_) != 0) {
        if (fonte_ && fonte_->falha()) std::rethrow_exception(fonte_->falha());
        throw ErroArquivo(FalhaArquivo::Escrita, arquivo_, "Cannot write " + arquivo_ + ": " + zip_strerror(z_));
    }
    z_ = nullptr;
}

// Part name of a relationship target, relative to the part `origem`.
std::string ResolveAlvo(const std::string& origem, std::string alvo) {
    // A target with a leading slash counts from the package root; part names are kept without that
    // slash.
    if (!alvo.empty() && alvo[0] == '/') return alvo.substr(1);
    std::vector<std::string> partes;
    const size_t barra = origem.rfind('/');
    std::string caminho = (barra == std::string::npos ? std::string() : origem.substr(0, barra + 1)) + alvo;
    size_t i = 0;
    // Splits the path at slashes, dropping empty and "." steps, while ".." removes the step before
    // it or does nothing at the root. From "xl/workbook.xml", "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml" and "../a.xml" gives "a.xml".
    while (i <= caminho.size()) {
        // With no slash left, find returns npos and min turns it into the end of the string; i
        // then becomes size + 1 and the loop ends.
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

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and a part at the root, "workbook.xml",
// gives "_rels/workbook.xml.rels".
std::string ArquivoRels(const std::string& parte) {
    const size_t barra = parte.rfind('/');
    const std::string pasta = barra == std::string::npos ? std::string() : parte.substr(0, barra + 1);
    const std::string nome = barra == std::string::npos ? parte : parte.substr(barra + 1);
    return pasta + "_rels/" + nome + ".rels";
}

// A relationship id names one relationship of its part: with two, which one
// a sheet or the package means depends on the reader.
void VerificaIds(const Xml& rels, const std::string& parte, const std::string& arquivo) {
    // The views point into the parsed document, which outlives the set. A missing Id reads as an
    // empty one, so two relationships without an Id are refused too.
    std::set<std::string_view> ids;
    ParaCadaFilho(rels.doc.document_element(), "Relationship", [&](pugi::xml_node rel) {
        const std::string_view id = rel.attribute("Id").value();
        if (!ids.insert(id).second)
            throw ErroArquivo(FalhaArquivo::Conteudo, arquivo,
                              arquivo + " is not a valid workbook: part " + parte + " is damaged (the relationship id " +
                                  std::string(id) + " is given twice)");
    });
}

Partes LocalizaPartes(const Pacote& p) {
    Partes r;
    Xml pacote;
    Analisa(pacote, p.LeObrigatoria("_rels/.rels"), "_rels/.rels", p.arquivo());
    VerificaIds(pacote, "_rels/.rels", p.arquivo());
    ParaCadaFilho(pacote.doc.document_element(), "Relationship", [&](pugi::xml_node rel) {
        // Only the end of the type is compared because the transitional and strict forms of the
        // format use different namespaces before it. The first match is taken.
        if (r.workbook.empty() && TerminaCom(rel.attribute("Type").value(), "/officeDocument"))
            r.workbook = ResolveAlvo("", rel.attribute("Target").value());
    });
    if (r.workbook.empty())
        throw ErroArquivo(FalhaArquivo::Conteudo, p.arquivo(), p.arquivo() + " is not a workbook: no main part");

    r.relsWorkbook = ArquivoRels(r.workbook);
    Analisa(r.rels, p.LeObrigatoria(r.relsWorkbook), r.relsWorkbook, p.arquivo());
    VerificaIds(r.rels, r.relsWorkbook, p.arquivo());
    // Ids are unique here because VerificaIds has already run; otherwise a later entry would
    // silently replace an earlier one.
    std::map<std::string, std::string> planilhas;  // id → part
    ParaCadaFilho(r.rels.doc.document_element(), "Relationship", [&](pugi::xml_node rel) {
        const std::string_view tipo = rel.attribute("Type").value();
        const std::string alvo = ResolveAlvo(r.workbook, rel.attribute("Target").value());
        if (TerminaCom(tipo, "/worksheet")) planilhas[rel.attribute("Id").value()] = alvo;
        if (TerminaCom(tipo, "/sharedStrings")) r.sharedStrings = alvo;
        if (TerminaCom(tipo, "/calcChain")) r.calcChain = alvo;
        if (TerminaCom(tipo, "/styles") && r.estilos.empty()) r.estilos = alvo;
    });

    Xml& wb = r.wb;
    Analisa(wb, p.LeObrigatoria(r.workbook), r.workbook, p.arquivo());
    // The first worksheet in the workbook's order of sheets (a chart sheet
    // before it does not count).
    for (pugi::xml_node s = Filho(Filho(wb.doc.document_element(), "sheets"), "sheet"); s;
         s = s.next_sibling()) {
        if (s.type() != pugi::node_element || Local(s.name()) != "sheet") continue;
        const auto it = planilhas.find(AtributoLocal(s, "id").value());
        // A sheet whose id does not lead to a worksheet relationship is passed over, so neither
        // planilha nor outrasPlanilhas ever holds one.
        if (it == planilhas.end()) continue;
        if (r.planilha.empty()) {
            r.planilha = it->second;
            r.nomePlanilha = s.attribute("name").value();
        } else {
            r.outrasPlanilhas.push_back(it->second);
        }
    }
    if (r.planilha.empty())
        throw ErroLeitura(FalhaLeitura::SemPlanilha, p.arquivo() + " has no worksheet", {p.arquivo()});
    const std::string_view recalcula = Filho(wb.doc.document_element(), "calcPr").attribute("fullCalcOnLoad").value();
    // An XML boolean may be written either way. A missing calcPr or attribute reads as empty text
    // and gives false.
    r.recalculaAoAbrir = recalcula == "1" || recalcula == "true";
    return r;
}

// Joins the plain text and the text of each formatted run in document order: runs "Ab" and "c"
// give "Abc". Other children, such as phonetic hints, are left out, as they are not part of the
// cell's value.
std::string TextoRico(const pugi::xml_node& si) {
    std::string s;
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
        const std::string_view n = Local(c.name());
        if (n == "t") s += c.text().get();
        else if (n == "r") s += Filho(c, "t").text().get();
    }
    return s;
}

// Cells refer to these strings by position, so an empty item still takes its place in the vector.
// A workbook without the part, or whose relationship points to no part, gives an empty list.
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

// Looks for a percent sign that acts on the number, not one merely shown as text. `0.00%` and
// `[Red]0%` give true; `0"%"` and `0\%` give false, as the sign there is literal.
bool CodigoPercentual(std::string_view codigo) {
    int colchetes = 0;
    for (size_t i = 0; i < codigo.size(); ++i) {
        switch (codigo[i]) {
            case '"': {
                const size_t fim = codigo.find('"', i + 1);
                // An unclosed quote makes the rest of the code literal, so no percent sign can
                // follow.
                if (fim == std::string_view::npos) return false;
                i = fim;
                break;
            }
            case '\\':  // the next character as it stands
            case '_':   // a space as wide as the next character
            case '*':   // the next character repeated
                // Steps over the character that belongs to this one, so an escaped quote or
                // bracket does not start a literal or a section.
                ++i;
                break;
            case '[': ++colchetes; break;
            case ']':
                if (colchetes > 0) --colchetes;
                break;
            case '%':
                if (colchetes == 0) return true;
                break;
            default: break;
        }
    }
    return false;
}

// The result is indexed by a cell's style number, its position among the cellXfs entries. It may
// be empty or shorter than a style number found in a damaged sheet, so a caller must check the
// range.
std::vector<bool> FormatosPercentuais(const Pacote& p, const Partes& partes) {
    std::vector<bool> r;
    if (partes.estilos.empty()) return r;
    const auto dados = p.Le(partes.estilos);
    if (!dados) return r;
    Xml x;
    Analisa(x, *dados, partes.estilos, p.arquivo());
    const pugi::xml_node raiz = x.doc.document_element();
    // The codes the workbook gives; those it does not are the built-in ones,
    // of which 9 ("0%") and 10 ("0.00%") are percentages.
    std::map<unsigned, bool> proprios;
    ParaCadaFilho(Filho(raiz, "numFmts"), "numFmt", [&](pugi::xml_node f) {
        proprios[f.attribute("numFmtId").as_uint()] = CodigoPercentual(f.attribute("formatCode").value());
    });
    ParaCadaFilho(Filho(raiz, "cellXfs"), "xf", [&](pugi::xml_node xf) {
        const unsigned id = xf.attribute("numFmtId").as_uint();
        const auto it = proprios.find(id);
        // A code given by the workbook wins even for ids 9 and 10. If the workbook defines 164 as
        // "0.0%", an xf with 164 gives true; an id neither defined nor 9 or 10 gives false.
        r.push_back(it != proprios.end() ? it->second : id == 9 || id == 10);
    });
    return r;
}

// The content type the package declares for `parte`: its override, else the
// default of its extension (both compared as the format does, ignoring case).
std::string TipoDeConteudo(const Xml& tipos, const std::string& parte) {
    // Override names start with a slash, while part names are kept without one in this code.
    const std::string nome = "/" + parte;
    std::string r;
    ParaCadaFilho(tipos.doc.document_element(), "Override", [&](pugi::xml_node o) {
        if (r.empty() && IguaisSemCaixa(o.attribute("PartName").value(), nome)) r = o.attribute("ContentType").value();
    });
    // The extension defaults count only when no override gave a type. If neither does, the result
    // is empty.
    if (!r.empty()) return r;
    const size_t ponto = parte.rfind('.');
    const std::string extensao = ponto == std::string::npos ? std::string() : parte.substr(ponto + 1);
    ParaCadaFilho(tipos.doc.document_element(), "Default", [&](pugi::xml_node d) {
        if (r.empty() && IguaisSemCaixa(d.attribute("Extension").value(), extensao)) r = d.attribute("ContentType").value();
    });
    return r;
}

}  // namespace arvent::pasta
