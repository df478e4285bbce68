// File helpers of the reports layer (internal): the checks before replacing a
// user's file and the write-beside-then-rename that makes every write atomic.
#pragma once

#include <istream>
#include <memory>
#include <string>

namespace arvent {

// Throws ErroArquivo when `arquivo` exists and may not be replaced: marked
// read-only, write-locked by another process, or open in an office program
// (its lock file beside it); or when its folder cannot take a new file.
void VerificaGravavel(const std::string& arquivo);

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
    // Flushes the temporary file to disk, gives it the mode of the file it
    // replaces (or the usual mode of a new file) and moves it to `destino`.
    void Confirmar();

private:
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
