/*
 * Replaces a user's file without leaving it half written, and reads input files or streams whose
 * kind is told from their first bytes. A caller can probe the target with VerificaGravavel;
 * ArquivoTemporario then follows links to where the file really lives and collects the new content
 * in that folder. Nothing reaches the target until Confirmar, which carries over owner, mode and
 * attributes before the new file takes the name, or copies into the old inode when that has
 * several hard links. On the reading side, EntradaArquivo fills one buffer, inspects its start and
 * then serves the same bytes through a stream. Failures travel as ErroArquivo, with the errno text
 * where a system call gave one.
 */
#include "reports/arquivos.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "base/erro_arquivo.h"

namespace arvent {

namespace fs = std::filesystem;

std::string TextoErro(int erro) { return std::strerror(erro); }

namespace {

std::string Pasta(const std::string& arquivo) {
    const fs::path p = fs::path(arquivo).parent_path();
    // A bare name such as "a.xlsx" has an empty parent path, which open() and access() would
    // reject; "." stands for the current folder.
    return p.empty() ? std::string(".") : p.string();
}

// Best effort: a failed open or fsync is ignored, because the caller has already put the new file
// in place and has nothing left to undo.
void Sincroniza(const std::string& caminho, int flags) {
    const int fd = ::open(caminho.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// An id without an entry in the user database still gives a usable text, such as "uid 1000".
std::string NomeDoDono(uid_t uid) {
    const passwd* p = ::getpwuid(uid);
    return p ? std::string(p->pw_name) : "uid " + std::to_string(uid);
}

std::string NomeDoGrupo(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g ? std::string(g->gr_name) : "gid " + std::to_string(gid);
}

// The effective group is compared first because getgroups() need not list it. The list is then
// read in two calls, one for its length and one for its content; a failure of either counts as not
// being a member.
bool MembroDoGrupo(gid_t gid) {
    if (::getegid() == gid) return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> grupos(static_cast<size_t>(n));
    const int m = ::getgroups(n, grupos.data());
    return m > 0 && std::find(grupos.begin(), grupos.begin() + m, gid) != grupos.begin() + m;
}

// The replacement is a new file, made by this process: it can be given the
// old one's owner and group only by root, or by its owner within its group.
void VerificaDonoMantido(const std::string& arquivo, const struct stat& st) {
    if (st.st_nlink > 1 || ::geteuid() == 0) return;  // rewritten in place / may chown
    if (::geteuid() != st.st_uid)
        throw ErroArquivo(FalhaArquivo::OutroDono, arquivo,
                          "The file " + arquivo + " belongs to " + NomeDoDono(st.st_uid) +
                              ": its converted copy would belong to you instead, and " +
                              NomeDoDono(st.st_uid) + " could lose the right to change it; ask " +
                              NomeDoDono(st.st_uid) + " to convert it",
                          NomeDoDono(st.st_uid));
    if (!MembroDoGrupo(st.st_gid))
        throw ErroArquivo(FalhaArquivo::OutroGrupo, arquivo,
                          "The file " + arquivo + " belongs to the group " + NomeDoGrupo(st.st_gid) +
                              ", of which you are not a member: its converted copy could not keep "
                              "that group",
                          NomeDoGrupo(st.st_gid));
}

// Compares whole path components, not characters, so "/process/x" is not inside "/proc". A path
// equal to `raiz` counts as inside.
bool Dentro(const fs::path& p, const fs::path& raiz) {
    auto a = p.begin(), b = raiz.begin();
    for (; b != raiz.end(); ++a, ++b)
        if (a == p.end() || *a != *b) return false;
    return true;
}

}  // namespace

bool ViaDescritor(const std::string& arquivo) {
    // /dev/stdin, /dev/fd/N and the like lead, link by link, into /proc.
    std::error_code e;
    fs::path p = fs::absolute(arquivo, e);
    if (e) return false;
    for (int passo = 0; passo < 40; ++passo) {
        // Only the folder is made canonical; the last component is followed by hand, one link per
        // round. Resolving the whole path at once would jump through /proc to the real file and
        // hide the descriptor. For /dev/stdin the first round reads the link to /proc/self/fd/0,
        // and the second finds its folder under /proc.
        const fs::path pasta = fs::canonical(p.parent_path(), e);
        if (e) return false;
        if (Dentro(pasta, "/proc")) return true;
        p = pasta / p.filename();
        if (!fs::is_symlink(fs::symlink_status(p, e))) return false;
        const fs::path alvo = fs::read_symlink(p, e);
        if (e) return false;
        p = alvo.is_absolute() ? alvo : pasta / alvo;
    }
    // More than 40 links, as in a loop, is not reported here; OndeMora follows the same chain and
    // throws for it.
    return false;
}

std::string OndeMora(const std::string& arquivo) {
    if (ViaDescritor(arquivo))
        throw ErroArquivo(FalhaArquivo::Escrita, arquivo, arquivo + " is not a regular file");
    // Link by link: one to no file yet names the file to make, where it points.
    fs::path p = arquivo;
    std::error_code e;
    // The loop ends at the first name that is not a link, whether or not it exists. Forty links
    // are followed; a forty-first throws, which is what stops a loop of links.
    for (int passo = 0; fs::is_symlink(fs::symlink_status(p, e)); ++passo) {
        const fs::path alvo = fs::read_symlink(p, e);
        if (e || passo == 40)
            throw ErroArquivo(FalhaArquivo::Leitura, arquivo,
                              "Cannot follow the link " + arquivo + ": " +
                                  (e ? e.message() : std::string("too many levels of links")));
        // A relative target counts from the folder of its link, not from the current one:
        // "out/a.xlsx" pointing to "b.xlsx" gives "out/b.xlsx".
        p = alvo.is_absolute() ? alvo : p.parent_path() / alvo;
    }
    return p.string();
}

void VerificaGravavel(const std::string& arquivo) {
    if (ViaDescritor(arquivo))
        throw ErroArquivo(FalhaArquivo::Escrita, arquivo, arquivo + " is not a regular file");
    // The folder tested is the one at the end of the links, since that is where the temporary file
    // will be made.
    const std::string pasta = Pasta(OndeMora(arquivo));
    if (::access(pasta.c_str(), W_OK) != 0)
        throw ErroArquivo(FalhaArquivo::Escrita, arquivo,
                          "The folder " + pasta + " does not accept new files: " + TextoErro(errno));
    struct stat st {};
    if (::stat(arquivo.c_str(), &st) != 0) return;  // a new file
    if (!S_ISREG(st.st_mode))
        throw ErroArquivo(FalhaArquivo::Escrita, arquivo, arquivo + " is not a regular file");
    // The mode bits, not only access(): a read-only mark holds for root too.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(arquivo.c_str(), W_OK) != 0)
        throw ErroArquivo(FalhaArquivo::Escrita, arquivo, "The file " + arquivo + " is read-only");
    VerificaDonoMantido(arquivo, st);
    const std::string nome = fs::path(arquivo).filename().string();
    // For "a.xlsx" the names looked for are ".~lock.a.xlsx#" and "~$a.xlsx". An error while
    // looking counts as no lock file.
    for (const std::string& trava : {".~lock." + nome + "#", "~$" + nome}) {
        std::error_code e;
        if (fs::exists(fs::path(pasta) / trava, e))
            throw ErroArquivo(FalhaArquivo::EmUso, arquivo,
                              "The file " + arquivo +
                                  " is open in another program (close it there and try again)");
    }
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot open " + arquivo + ": " + TextoErro(errno));
    // Start and length stay zero, which covers the whole file. F_GETLK takes no lock: it reports
    // one that would conflict with the write lock described here, so another process's read lock
    // counts too, and sets l_type to F_UNLCK when there is none.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool travado = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    if (travado)
        throw ErroArquivo(FalhaArquivo::EmUso, arquivo,
                          "The file " + arquivo +
                              " is locked by another program (close it there and try again)");
}

ArquivoTemporario::ArquivoTemporario(std::string destino) : destino_(OndeMora(destino)) {
    // O_TMPFILE: the file gets a name only when it is complete.
    fd_ = ::open(Pasta(destino_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        // This path opens the unnamed file like any other, so a writer that only accepts a name
        // can use it, and linkat() can later give the file its real name.
        caminho_ = "/proc/self/fd/" + std::to_string(fd_);
        // Without /proc it could not be linked into place.
        if (::access(caminho_.c_str(), W_OK) == 0) {
            anonimo_ = true;
            return;
        }
        ::close(fd_);
        fd_ = -1;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        // The four errors let through are how a kernel or file system without O_TMPFILE answers;
        // they lead to the named file below. Others, such as a full disk or a forbidden folder,
        // would stop that one as well and are reported at once.
        throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot create a file beside " + destino_ + ": " + TextoErro(errno));
    }
    std::string modelo = destino_ + ".XXXXXX";
    // mkstemp() writes the chosen name over the X's in `modelo` and creates the file for its owner
    // only. It does not set close-on-exec, so that is added afterwards.
    fd_ = ::mkstemp(modelo.data());
    if (fd_ < 0)
        throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot create a file beside " + destino_ + ": " + TextoErro(errno));
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    caminho_ = std::move(modelo);
}

ArquivoTemporario::~ArquivoTemporario() {
    // An unnamed file vanishes with its last descriptor, and its caminho_ is only a /proc path, so
    // there is nothing to unlink for it.
    if (!anonimo_ && !confirmado_) ::unlink(caminho_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// A name beside `destino` that does not exist yet, for the instant between
// linking the finished file and renaming it over `destino`.
std::string NomeLivre(const std::string& destino) {
    static const char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device sorte;
    std::string nome = destino + ".";
    // Nothing is looked up here: the name is only unlikely to be taken. Confirmar finds out when
    // linkat() fails with EEXIST, and asks for another.
    for (int i = 0; i < 6; ++i) nome += kLetras[sorte() % 62];
    return nome;
}

}  // namespace

namespace {

// Copies the extended attributes of the file open as `de` (ACLs are stored
// as such) to `para`. The system's own labels (security.*, trusted.*) are
// the new file's from its folder when they cannot be copied.
void CopiaAtributos(int de, int para, const std::string& destino) {
    // The message takes errno at the moment of the call, so this must be called right after the
    // system call that failed.
    const auto falha = [&](const std::string& nome) {
        return ErroArquivo(FalhaArquivo::Escrita, destino,
                           "Cannot keep the attribute " + nome + " of " + destino +
                               (nome.rfind("system.posix_acl", 0) == 0 ? " (its access list)" : "") +
                               ": " + TextoErro(errno));
    };
    ssize_t n = ::flistxattr(de, nullptr, 0);
    if (n < 0) {
        // A file system without extended attributes has none to lose, so this is not a failure.
        if (errno == ENOTSUP) return;
        throw falha("list");
    }
    std::vector<char> nomes(static_cast<size_t>(n));
    n = ::flistxattr(de, nomes.data(), nomes.size());
    if (n < 0) throw falha("list");
    // The list is a run of names, each ended by a zero byte: "user.a" and "user.b" fill 14 bytes,
    // and each step moves on 7.
    for (const char* nome = nomes.data(); nome < nomes.data() + n; nome += std::strlen(nome) + 1) {
        const bool rotulo = std::strncmp(nome, "security.", 9) == 0 || std::strncmp(nome, "trusted.", 8) == 0;
        ssize_t t = ::fgetxattr(de, nome, nullptr, 0);
        std::vector<char> valor(t > 0 ? static_cast<size_t>(t) : 0);
        if (t >= 0) t = ::fgetxattr(de, nome, valor.data(), valor.size());
        // The test of t comes first, so a failed read is never turned into a huge size. An
        // attribute with an empty value (t = 0) is still set.
        if (t < 0 || ::fsetxattr(para, nome, valor.data(), static_cast<size_t>(t), 0) != 0) {
            if (rotulo) continue;
            throw falha(nome);
        }
    }
}

}  // namespace

// Every link must see the new content, so the file keeps its inode: the
// space is reserved first, then only an I/O error could stop the copy.
void ArquivoTemporario::ReescreveNoLugar(nlink_t links) {
    const auto falha = [&](const std::string& o_que) {
        return ErroArquivo(FalhaArquivo::Escrita, destino_,
                           "Cannot rewrite " + destino_ + " in place (it has " + std::to_string(links) +
                               " hard links, which must all see the new content): " + o_que + ": " +
                               TextoErro(errno));
    };
    // Write errors that the system had put off show up here, while the old content is still
    // untouched.
    if (::fsync(fd_) != 0) throw falha("cannot write the new content");
    // Moving the offset does no harm, because the copy below reads with pread() at explicit
    // positions.
    const off_t tamanho = ::lseek(fd_, 0, SEEK_END);
    if (tamanho < 0) throw falha("cannot read the new content");
    // Opened without O_TRUNC: the old content must survive until the room for the new one is
    // certain.
    const int fd = ::open(destino_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw falha("cannot open it");
    // Closes the descriptor on every way out, the throws below included.
    struct Fecha {
        int fd;
        ~Fecha() { ::close(fd); }
    } fecha{fd};
    // KEEP_SIZE reserves blocks without changing the visible length, so a refusal leaves the file
    // as it was. Empty content skips the call, which rejects a length of zero.
    if (tamanho > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, tamanho) != 0)
        throw falha("cannot reserve the room for it, and it was left as it was");
    std::vector<char> bloco(1 << 16);
    for (off_t pos = 0; pos < tamanho;) {
        const ssize_t lidos = ::pread(fd_, bloco.data(), bloco.size(), pos);
        if (lidos <= 0) throw falha("cannot read the new content");
        for (ssize_t feito = 0; feito < lidos;) {
            // A write may take less than asked. If 40000 of 65536 bytes go through, the next round
            // writes the other 25536 at pos + 40000.
            const ssize_t w = ::pwrite(fd, bloco.data() + feito, static_cast<size_t>(lidos - feito), pos + feito);
            if (w < 0) {
                if (errno == EINTR) continue;
                throw falha("write failed");
            }
            feito += w;
        }
        pos += lidos;
    }
    // Cutting comes after the copy: when the old file was longer, its tail would otherwise remain
    // behind the new content.
    if (::ftruncate(fd, tamanho) != 0 || ::fsync(fd) != 0) throw falha("write failed");
    confirmado_ = true;
}

// The order matters: owner, mode, attributes and a flush to disk all come before the file gets its
// name, so whoever opens `destino_` finds either the old file or the finished new one. A target
// with several hard links leaves early, since a rename would detach it from its other names;
// keeping the inode keeps its owner, mode and attributes too.
void ArquivoTemporario::Confirmar() {
    struct stat st {};
    mode_t modo;
    const bool substitui = ::stat(destino_.c_str(), &st) == 0;
    if (substitui && S_ISREG(st.st_mode) && st.st_nlink > 1) {
        ReescreveNoLugar(st.st_nlink);
        return;
    }
    if (substitui) {
        modo = st.st_mode & 07777;
        // Owner first: a change of owner clears the set-id bits the mode then restores.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd_, st.st_uid, st.st_gid) != 0)
            throw ErroArquivo(FalhaArquivo::Escrita, destino_,
                              "Cannot give the new " + destino_ + " the owner and group of the old one (" +
                                  NomeDoDono(st.st_uid) + ":" + NomeDoGrupo(st.st_gid) + "): " + TextoErro(errno));
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0666 & ~022 = 0644.
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    // The temporary file is private; the result should not be.
    if (::fchmod(fd_, modo) != 0)
        throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot set the mode of the new " + destino_ + ": " + TextoErro(errno));
    if (substitui) {
        // After the mode: an access list carries the mode's bits too.
        const int antigo = ::open(destino_.c_str(), O_RDONLY | O_CLOEXEC);
        if (antigo >= 0) {
            struct Fecha {
                int fd;
                ~Fecha() { ::close(fd); }
            } fecha{antigo};
            CopiaAtributos(antigo, fd_, destino_);
        }
    }
    // The content must be on disk before the name points to it, or a crash could leave `destino_`
    // naming an incomplete file.
    if (::fsync(fd_) != 0)
        throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot write " + destino_ + ": " + TextoErro(errno));
    if (anonimo_) {
        struct stat existe {};
        if (::lstat(destino_.c_str(), &existe) != 0 && errno == ENOENT) {
            // A new file: linked straight to its name, never over another.
            if (::linkat(AT_FDCWD, caminho_.c_str(), AT_FDCWD, destino_.c_str(), AT_SYMLINK_FOLLOW) != 0)
                throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot create " + destino_ + ": " + TextoErro(errno));
            confirmado_ = true;
        } else {
            // linkat() cannot replace an existing name, but rename() does so in one step. The file
            // is therefore linked under a spare name first and then renamed over the target.
            std::string nome;
            int erro = EEXIST;
            for (int i = 0; i < 100 && erro == EEXIST; ++i) {
                nome = NomeLivre(destino_);
                // AT_SYMLINK_FOLLOW is needed because caminho_ is a link in /proc: the file behind
                // it must be linked, not the link. Only EEXIST brings another attempt, up to 100
                // names.
                erro = ::linkat(AT_FDCWD, caminho_.c_str(), AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
            }
            if (erro != 0) throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot replace " + destino_ + ": " + TextoErro(erro));
            if (std::rename(nome.c_str(), destino_.c_str()) != 0) {
                // Saved now, because the unlink that follows may change errno.
                erro = errno;
                ::unlink(nome.c_str());
                throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot replace " + destino_ + ": " + TextoErro(erro));
            }
            confirmado_ = true;
        }
    } else {
        if (std::rename(caminho_.c_str(), destino_.c_str()) != 0)
            throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot replace " + destino_ + ": " + TextoErro(errno));
        confirmado_ = true;
    }
    // The rename is an entry in the folder, so the folder is flushed as well to make it last
    // through a crash.
    Sincroniza(Pasta(destino_), O_RDONLY | O_DIRECTORY);
}

// Descriptor 2 itself is pointed at /dev/null, so while the object lives, whatever the process
// writes to stderr is dropped, from other threads too. If the old descriptor cannot be saved,
// stderr_ stays negative, nothing is redirected and the destructor does nothing.
SemMensagensDaBiblioteca::SemMensagensDaBiblioteca() {
    const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nulo < 0) return;  // then the lines show; nothing else changes
    std::fflush(stderr);
    stderr_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (stderr_ >= 0) ::dup2(nulo, STDERR_FILENO);
    ::close(nulo);
}

SemMensagensDaBiblioteca::~SemMensagensDaBiblioteca() {
    if (stderr_ < 0) return;
    // Anything still buffered must go to /dev/null before the real stderr returns, or the dropped
    // lines would appear after all.
    std::fflush(stderr);
    ::dup2(stderr_, STDERR_FILENO);
    ::close(stderr_);
}

namespace {

// Only the opening bytes count: any zip container is taken for Xlsx, whatever it holds. The length
// is tested first, so an input of 3 bytes is Outro.
TipoPasta TipoDoInicio(const unsigned char* b, size_t n) {
    static const unsigned char zip[4] = {'P', 'K', 3, 4};
    static const unsigned char cfb[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (n >= 4 && std::memcmp(b, zip, 4) == 0) return TipoPasta::Xlsx;
    if (n >= 8 && std::memcmp(b, cfb, 8) == 0) return TipoPasta::Xls;
    return TipoPasta::Outro;
}

// Enough for the longer of the two signatures in TipoDoInicio.
constexpr size_t kBytesDoTipo = 8;

}  // namespace

// Only a failed open throws; a file that is empty or yields no bytes is Outro. The bytes read are
// lost to a later reader of a pipe, which is why EntradaArquivo tells the kind from its own buffer
// instead.
TipoPasta TipoDaPasta(const std::string& arquivo) {
    std::FILE* f = std::fopen(arquivo.c_str(), "rb");
    if (!f) throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot open " + arquivo + ": " + TextoErro(errno));
    unsigned char b[kBytesDoTipo] = {};
    const size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    return TipoDoInicio(b, n);
}

// Reads the descriptor through one buffer; the first bytes are read before
// anything else, to tell the kind, and handed out again from that buffer.
class EntradaArquivo::Buffer : public std::streambuf {
public:
    Buffer(int fd, std::string nome) : fd_(fd), nome_(std::move(nome)) {}
    ~Buffer() override {
        // The standard input belongs to the process and stays open; a descriptor opened for a
        // named file is closed here.
        if (fd_ > STDIN_FILENO) ::close(fd_);
    }
    // Fills the buffer with at least `n` bytes, or as many as there are.
    size_t Inicio(size_t n) {
        size_t lidos = 0;
        // A pipe may hand over 3 bytes now and 5 later, so reading goes on until `n` are there or
        // the input ends. This must run before the stream is read, since it fills the buffer from
        // its start.
        while (lidos < n) {
            const size_t r = Le(dados_ + lidos, sizeof dados_ - lidos);
            if (r == 0) break;
            lidos += r;
        }
        setg(dados_, dados_, dados_ + lidos);
        return lidos;
    }
    // Holds the start of the input only until underflow() first refills the same array.
    const char* dados() const { return dados_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const size_t r = Le(dados_, sizeof dados_);
        if (r == 0) return traits_type::eof();
        setg(dados_, dados_, dados_ + r);
        // to_int_type keeps a byte of 0xFF distinct from the end-of-file value.
        return traits_type::to_int_type(*gptr());
    }

private:
    // Returns 0 only at the end of the input. A read interrupted by a signal is repeated; other
    // errors throw.
    size_t Le(char* destino, size_t n) {
        for (;;) {
            const ssize_t r = ::read(fd_, destino, n);
            if (r >= 0) return static_cast<size_t>(r);
            if (errno != EINTR) throw ErroArquivo(FalhaArquivo::Leitura, nome_, "Cannot read " + nome_ + ": " + TextoErro(errno));
        }
    }
    int fd_;
    std::string nome_;
    char dados_[65536];
};

EntradaArquivo::EntradaArquivo(const std::string& arquivo) : fluxo_(nullptr) {
    const bool padrao = arquivo == "-";
    const std::string nome = padrao ? std::string("the standard input") : arquivo;
    const int fd = padrao ? STDIN_FILENO : ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ErroArquivo(FalhaArquivo::Leitura, arquivo, "Cannot open " + arquivo + ": " + TextoErro(errno));
    // From here the buffer owns the descriptor, so the throws below still close it.
    buffer_ = std::make_unique<Buffer>(fd, nome);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw ErroArquivo(FalhaArquivo::Leitura, nome, "Cannot read " + nome + ": " + TextoErro(errno));
    if (S_ISDIR(st.st_mode)) throw ErroArquivo(FalhaArquivo::Leitura, nome, nome + " is a folder");
    // /dev/stdin redirected from a workbook is a regular file too, but the
    // user handed over a stream, not the file to edit.
    regular_ = !padrao && S_ISREG(st.st_mode) && !ViaDescritor(arquivo);
    const size_t n = buffer_->Inicio(kBytesDoTipo);
    tipo_ = TipoDoInicio(reinterpret_cast<const unsigned char*>(buffer_->dados()), n);
    // The stream was built without a buffer, which sets badbit. rdbuf() clears that state, so it
    // must come before exceptions(), which would otherwise throw at once.
    fluxo_.rdbuf(buffer_.get());
    // A read error is the buffer's own ErroArquivo, not a silent end.
    fluxo_.exceptions(std::ios::badbit);
}

// Defined here, where Buffer is a complete type, as the unique_ptr needs in order to delete it.
EntradaArquivo::~EntradaArquivo() = default;

}  // namespace arvent
