// File helpers of the reports layer (internal): the checks before replacing a
// user's file and the write-beside-then-rename that makes every write atomic.
#pragma once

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

// Kind of a workbook file, from its first bytes (never from its name).
enum class TipoPasta { Xlsx, Xls, Outro };
// Throws ErroArquivo when the file cannot be opened.
TipoPasta TipoDaPasta(const std::string& arquivo);

// Message text of errno `erro`.
std::string TextoErro(int erro);

}  // namespace arvent
