// The one error type of the reports layer: a file that cannot be read,
// written or understood. The message says which file or line and why.
#pragma once

#include <stdexcept>
#include <string>

namespace arvent {

class ErroArquivo : public std::runtime_error {
public:
    explicit ErroArquivo(const std::string& mensagem, int linha = 0)
        : std::runtime_error(mensagem), linha_(linha) {}
    // Line of a text-readings file that failed (1 = first), 0 when none.
    int linha() const { return linha_; }

private:
    int linha_;
};

}  // namespace arvent
