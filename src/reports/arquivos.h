// File helpers of the reports layer (internal): the checks before replacing a
// user's file and the write-beside-then-rename that makes every write atomic.
#pragma once

#include <string>

namespace arvent {

// Throws ErroArquivo when `arquivo` exists and may not be replaced: marked
// read-only, write-locked by another process, or open in an office program
// (its lock file beside it); or when its folder cannot take a new file.
void VerificaGravavel(const std::string& arquivo);

// A new, unique file beside `destino`, removed again unless Confirmar() moves
// it over `destino`. A failure before that leaves `destino` as it was.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(std::string destino);
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    const std::string& caminho() const { return caminho_; }
    // Flushes the temporary file to disk, gives it the mode of the file it
    // replaces (or the usual mode of a new file) and renames it to `destino`.
    void Confirmar();

private:
    std::string destino_, caminho_;
    bool confirmado_ = false;
};

// Kind of a workbook file, from its first bytes (never from its name).
enum class TipoPasta { Xlsx, Xls, Outro };
// Throws ErroArquivo when the file cannot be opened.
TipoPasta TipoDaPasta(const std::string& arquivo);

// Message text of errno `erro`.
std::string TextoErro(int erro);

}  // namespace arvent
