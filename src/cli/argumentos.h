// The `--name value` options shared by every subcommand.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace arvent::cli {

// Bad command-line input: unknown command or option, missing or repeated
// value, a text that is not a number, a refusal of the input rules.
class ErroUso : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options of one subcommand after reading, by name without the dashes.
class Argumentos {
public:
    // Reads `args` ("--name value", "--name=value", "-x value", the flags
    // "--json", "--help"/"-h"). `nomes` are the value options the subcommand
    // accepts with two dashes, `curtas` the one-letter ones it takes with one
    // dash ("-o"), `sinais` its own flags without a value ("--listar"); up to
    // `posicionais` other arguments are kept in order (file names); after
    // "--" every argument is one of them, whatever it looks like. Throws
    // ErroUso for anything else, a missing value or a repeated option.
    Argumentos(std::span<const std::string> args, std::span<const std::string_view> nomes,
               size_t posicionais = 0, std::span<const std::string_view> curtas = {},
               std::span<const std::string_view> sinais = {});

    bool Tem(std::string_view nome) const;
    // The flag was given.
    bool Marcado(std::string_view sinal) const;
    // The option's text as given. Throws ErroUso when the option is missing.
    const std::string& Texto(std::string_view nome) const;
    // The option's number; "," or "." as decimal mark. Throws ErroUso when
    // the option is missing or its value is not a number.
    double Numero(std::string_view nome) const;
    double Numero(std::string_view nome, double padrao) const;

    bool json() const { return json_; }
    const std::vector<std::string>& Posicionais() const { return posicionais_; }
    // The option as the user types it: "-o" or "--name".
    std::string NomeOpcao(std::string_view nome) const;

private:
    // A handful of options: a list searched in order beats a tree, which
    // matters when a batch reads one command line per row.
    using Valores = std::vector<std::pair<std::string, std::string>>;
    Valores::const_iterator Busca(std::string_view nome) const;
    Valores valores_;
    std::vector<std::string> posicionais_;
    std::vector<std::string> curtas_;
    std::vector<std::string> marcados_;
    bool json_ = false;
};

// True when the arguments ask for help ("--help" or "-h" anywhere before
// a "--").
bool PedeAjuda(std::span<const std::string> args);

}  // namespace arvent::cli
