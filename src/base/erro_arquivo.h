// The program's one file error: settings, exports and readings report every
// file failure as ErroArquivo, and the windows word it by its kind.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace arvent {

// Kind of a file failure, for the windows' language texts.
enum class FalhaArquivo {
    Outra,         // no text of its own: the windows show the message
    Leitura,       // the file cannot be opened or read
    Escrita,       // it cannot be written or replaced
    Conteudo,      // it is read but not understood
    EmUso,         // another program holds it open or locked
    OutroDono,     // its replacement could not keep its owner (`chave`: the owner)
    OutroGrupo,    // ... nor its group (`chave`: the group)
    ValorInvalido  // a settings key whose value is not a whole number
};

// A file that cannot be read, written or understood: settings, exports,
// readings. The message says which file or line and why.
class ErroArquivo : public std::runtime_error {
public:
    explicit ErroArquivo(const std::string& mensagem, std::int64_t linha = 0)
        : std::runtime_error(mensagem), linha_(linha) {}
    // `arquivo` the path; `chave`, `valor` the key and its text (ValorInvalido).
    ErroArquivo(FalhaArquivo tipo, std::string arquivo, const std::string& mensagem,
                std::string chave = {}, std::string valor = {})
        : std::runtime_error(mensagem), linha_(0), tipo_(tipo), arquivo_(std::move(arquivo)),
          chave_(std::move(chave)), valor_(std::move(valor)) {}
    // Line of a text-readings file that failed (1 = first), 0 when none.
    std::int64_t linha() const { return linha_; }
    FalhaArquivo tipo() const noexcept { return tipo_; }
    const std::string& arquivo() const noexcept { return arquivo_; }
    const std::string& chave() const noexcept { return chave_; }
    const std::string& valor() const noexcept { return valor_; }

private:
    std::int64_t linha_;
    FalhaArquivo tipo_ = FalhaArquivo::Outra;
    std::string arquivo_, chave_, valor_;
};

}  // namespace arvent
