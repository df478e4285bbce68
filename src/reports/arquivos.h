// File helpers of the reports layer (internal): the checks before replacing a
// user's file and the write-beside-then-rename that makes every write atomic.
#pragma once

#include <sys/types.h>

#include <istream>
#include <memory>
#include <string>

namespace arvent {

// Throws ErroArquivo when `arquivo` exists and may not be replaced: not a
// regular file (a pipe, a device, a descriptor's path under /dev or /proc),
// marked read-only, write-locked by another process, open in an office
// program (its lock file beside it), or one whose owner and group its
// replacement could not keep (the file of another user, converted by a
// member of its group); or when its folder cannot take a new file.
void VerificaGravavel(const std::string& arquivo);

// Where the file `arquivo` names lives: the target of a symbolic link (the
// file is replaced there and the link stays), else `arquivo` itself.
// Throws ErroArquivo when a link cannot be followed or leads to a
// descriptor (ViaDescritor).
std::string OndeMora(const std::string& arquivo);

// Whether `arquivo` reaches its file through a descriptor's path (/dev/stdin,
// /dev/fd/N, /proc/self/fd/N, ...): then it is the stream the caller was
// handed, never a file to edit by its name, even when it is a regular file.
bool ViaDescritor(const std::string& arquivo);

// The replacement of `destino`, written in its folder and moved over it only
// by Confirmar(); dropped otherwise, so a failure leaves `destino` as it was.
// Where the file system allows it the file has no name until then (a process
// killed mid-write leaves nothing behind); elsewhere it is a unique file
// beside `destino`, removed again unless confirmed.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(std::string destino);
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    // A path that opens the temporary file (for writers that take a name;
    // they may open it again and truncate it), and its open descriptor.
    const std::string& caminho() const { return caminho_; }
    int fd() const { return fd_; }
    // Flushes the temporary file to disk, gives it the owner, group, mode and
    // extended attributes (ACLs among them) of the file it replaces (or the
    // usual mode of a new file) and moves it to `destino`. A file with more
    // than one hard link is instead rewritten in place, its space reserved
    // first, so that every link sees the new content. Throws ErroArquivo,
    // leaving `destino` as it was, when any of that cannot be done.
    void Confirmar();

private:
    void ReescreveNoLugar(nlink_t links);
    std::string destino_, caminho_;
    int fd_ = -1;
    bool anonimo_ = false, confirmado_ = false;
};

// While it lives, libxlsxwriter's own "[ERROR]" and "[WARNING]" lines (it
// prints them on stderr) are dropped: the caller reports a failure once, in
// its own words.
class SemMensagensDaBiblioteca {
public:
    SemMensagensDaBiblioteca();
    ~SemMensagensDaBiblioteca();
    SemMensagensDaBiblioteca(const SemMensagensDaBiblioteca&) = delete;
    SemMensagensDaBiblioteca& operator=(const SemMensagensDaBiblioteca&) = delete;

private:
    int stderr_ = -1;
};

// Kind of a workbook file, from its first bytes (never from its name).
enum class TipoPasta { Xlsx, Xls, Outro };
// Throws ErroArquivo when the file cannot be opened.
TipoPasta TipoDaPasta(const std::string& arquivo);

// A file read once from its start, so that a pipe, a FIFO or a device gives
// every byte: its kind is told from the first bytes, which then stay to be
// read. "-" is the standard input. Throws ErroArquivo when the file cannot
// be opened or read (also from the stream) or is a folder.
class EntradaArquivo {
public:
    explicit EntradaArquivo(const std::string& arquivo);
    ~EntradaArquivo();
    EntradaArquivo(const EntradaArquivo&) = delete;
    EntradaArquivo& operator=(const EntradaArquivo&) = delete;

    TipoPasta Tipo() const { return tipo_; }
    // A regular file reached by its name, which can be opened again (and
    // a workbook edited in place); not a pipe, a device or the standard input.
    bool Regular() const { return regular_; }
    std::istream& fluxo() { return fluxo_; }

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::istream fluxo_;
    TipoPasta tipo_ = TipoPasta::Outro;
    bool regular_ = false;
};

// Message text of errno `erro`.
std::string TextoErro(int erro);

}  // namespace arvent
