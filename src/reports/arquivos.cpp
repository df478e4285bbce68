/*
 * Writes a replacement file beside its target and moves it into place, and opens input files by
 * their content, with failures thrown as ErroArquivo. VerificaGravavel only looks and holds
 * nothing, so the target can still change before the write. ArquivoTemporario keeps one descriptor
 * open from constructor to destructor; the caller writes through it or its path, then Confirmar
 * sets the mode, syncs and names the file, in that order. For reading, TipoDaPasta and
 * EntradaArquivo share one signature test, and the latter hands the tested bytes on to its stream.
 */
#include "reports/arquivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "erros/erro_arquivo.h"

namespace arvent {

namespace fs = std::filesystem;

std::string TextoErro(int erro) { return std::strerror(erro); }

namespace {

// A bare name has an empty parent, which the system calls would reject: "a.xlsx" gives ".",
// "/tmp/a.xlsx" gives "/tmp".
std::string Pasta(const std::string& arquivo) {
    const fs::path p = fs::path(arquivo).parent_path();
    return p.empty() ? std::string(".") : p.string();
}

// Best effort: a failure is ignored, since by then the new file is already in place.
void Sincroniza(const std::string& caminho, int flags) {
    const int fd = ::open(caminho.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void VerificaGravavel(const std::string& arquivo) {
    const std::string pasta = Pasta(arquivo);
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
    const std::string nome = fs::path(arquivo).filename().string();
    // For "a.xls" these are ".~lock.a.xls#" and "~$a.xls". Existence alone counts, so a lock file
    // left by a crashed program also refuses the write. An error in the lookup counts as no lock.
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
    // The zeroed start and length cover the whole file. F_GETLK takes no lock, so a read-only
    // descriptor will do; it turns l_type into F_UNLCK when nothing conflicts. Asking for a write
    // lock makes another process's shared lock conflict too.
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

ArquivoTemporario::ArquivoTemporario(std::string destino) : destino_(std::move(destino)) {
    // O_TMPFILE: the file gets a name only when it is complete.
    fd_ = ::open(Pasta(destino_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        // This path lets a writer that takes a name open the nameless file. It is valid only in
        // this process and while fd_ stays open.
        caminho_ = "/proc/self/fd/" + std::to_string(fd_);
        // Without /proc it could not be linked into place.
        if (::access(caminho_.c_str(), W_OK) == 0) {
            anonimo_ = true;
            return;
        }
        ::close(fd_);
        fd_ = -1;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot create a file beside " + destino_ + ": " + TextoErro(errno));
    }
    // Reached when nameless files are unsupported or /proc is unusable. A missing folder (ENOENT)
    // gets here too, and mkstemp then reports it. mkstemp replaces the six X in place, so modelo
    // ends up holding the real name.
    std::string modelo = destino_ + ".XXXXXX";
    fd_ = ::mkstemp(modelo.data());
    if (fd_ < 0)
        throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot create a file beside " + destino_ + ": " + TextoErro(errno));
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    caminho_ = std::move(modelo);
}

ArquivoTemporario::~ArquivoTemporario() {
    // A nameless file vanishes with its last descriptor, and after a confirmed rename the old path
    // is no longer ours to remove.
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
    // Gives for example "a.xlsx.k3Zq0B". Nothing is looked up here: linkat refuses a taken name
    // and the caller draws another.
    for (int i = 0; i < 6; ++i) nome += kLetras[sorte() % 62];
    return nome;
}

}  // namespace

void ArquivoTemporario::Confirmar() {
    struct stat st {};
    mode_t modo;
    if (::stat(destino_.c_str(), &st) == 0) {
        modo = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. With a mask of 022
        // the mode is 0666 & ~022 = 0644.
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    // The temporary file is private; the result should not be.
    if (::fchmod(fd_, modo) != 0)
        throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot set the mode of the new " + destino_ + ": " + TextoErro(errno));
    // Must come before the file gets its name, or a crash could leave the name on incomplete data.
    // It covers writes made through other descriptors too, but not text still in a writer's own
    // buffer.
    if (::fsync(fd_) != 0)
        throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot write " + destino_ + ": " + TextoErro(errno));
    if (anonimo_) {
        struct stat existe {};
        // lstat, not stat: a dangling symbolic link already occupies the name, so it must take the
        // renaming branch.
        if (::lstat(destino_.c_str(), &existe) != 0 && errno == ENOENT) {
            // A new file: linked straight to its name, never over another.
            if (::linkat(AT_FDCWD, caminho_.c_str(), AT_FDCWD, destino_.c_str(), AT_SYMLINK_FOLLOW) != 0)
                throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot create " + destino_ + ": " + TextoErro(errno));
            confirmado_ = true;
        } else {
            // linkat cannot replace an existing name, so the file is linked under a spare one and
            // renamed over the target. Only EEXIST is retried, up to 100 draws; another error ends
            // the loop.
            std::string nome;
            int erro = EEXIST;
            for (int i = 0; i < 100 && erro == EEXIST; ++i) {
                nome = NomeLivre(destino_);
                erro = ::linkat(AT_FDCWD, caminho_.c_str(), AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
            }
            if (erro != 0) throw ErroArquivo(FalhaArquivo::Escrita, destino_, "Cannot replace " + destino_ + ": " + TextoErro(erro));
            if (std::rename(nome.c_str(), destino_.c_str()) != 0) {
                // Saved first, because unlink may overwrite errno.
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
    // The new name is an entry in the folder, which needs its own sync to survive a crash.
    Sincroniza(Pasta(destino_), O_RDONLY | O_DIRECTORY);
}

// Redirects descriptor 2 itself, so everything the process writes to stderr meanwhile is lost,
// from other threads too. Flushing first sends earlier buffered text to the real stderr.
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
    // Pushes what is still buffered into /dev/null; after the restore it would show up.
    std::fflush(stderr);
    ::dup2(stderr_, STDERR_FILENO);
    ::close(stderr_);
}

namespace {

// The length is tested before each comparison, so a short or empty input gives Outro. The first
// signature is that of zip archives in general, so Xlsx does not prove a workbook.
TipoPasta TipoDoInicio(const unsigned char* b, size_t n) {
    static const unsigned char zip[4] = {'P', 'K', 3, 4};
    static const unsigned char cfb[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (n >= 4 && std::memcmp(b, zip, 4) == 0) return TipoPasta::Xlsx;
    if (n >= 8 && std::memcmp(b, cfb, 8) == 0) return TipoPasta::Xls;
    return TipoPasta::Outro;
}

// Must be at least the longest signature in TipoDoInicio.
constexpr size_t kBytesDoTipo = 8;

}  // namespace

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
        if (fd_ > STDIN_FILENO) ::close(fd_);
    }
    // Fills the buffer with at least `n` bytes, or as many as there are.
    size_t Inicio(size_t n) {
        size_t lidos = 0;
        // A pipe may deliver 3 bytes and then 5, so one read is not enough. Each read asks for all
        // the space left, and any surplus stays in the buffer for the stream.
        while (lidos < n) {
            const size_t r = Le(dados_ + lidos, sizeof dados_ - lidos);
            if (r == 0) break;
            lidos += r;
        }
        setg(dados_, dados_, dados_ + lidos);
        return lidos;
    }
    const char* dados() const { return dados_; }

protected:
    // Each refill overwrites the buffer from its start, so the bytes behind dados() are the file's
    // first only until then.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const size_t r = Le(dados_, sizeof dados_);
        if (r == 0) return traits_type::eof();
        setg(dados_, dados_, dados_ + r);
        return traits_type::to_int_type(*gptr());
    }

private:
    // Returns 0 only at the end of the input; a read interrupted by a signal is repeated.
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
    // The buffer owns the descriptor from here on, so the throws below still close it.
    buffer_ = std::make_unique<Buffer>(fd, nome);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw ErroArquivo(FalhaArquivo::Leitura, nome, "Cannot read " + nome + ": " + TextoErro(errno));
    if (S_ISDIR(st.st_mode)) throw ErroArquivo(FalhaArquivo::Leitura, nome, nome + " is a folder");
    regular_ = !padrao && S_ISREG(st.st_mode);
    const size_t n = buffer_->Inicio(kBytesDoTipo);
    tipo_ = TipoDoInicio(reinterpret_cast<const unsigned char*>(buffer_->dados()), n);
    // The stream was built without a buffer and so starts with badbit set; rdbuf clears it.
    // Turning on exceptions before this would throw at once.
    fluxo_.rdbuf(buffer_.get());
    // A read error is the buffer's own ErroArquivo, not a silent end.
    fluxo_.exceptions(std::ios::badbit);
}

// Defined here because unique_ptr needs the complete Buffer to destroy it.
EntradaArquivo::~EntradaArquivo() = default;

}  // namespace arvent
