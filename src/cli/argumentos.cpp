/*
 * Turns the words of a command line into named values, flags and positional arguments, refusing
 * bad input with ErroUso. The constructor does all the reading and checks names and repeats; the
 * accessors then look up the stored texts, and numbers are converted only when asked for. It gives
 * "--help" and "-h" no special treatment, so a caller has to ask PedeAjuda first.
 */
#include "cli/argumentos.h"

#include <algorithm>

#include "base/erros.h"
#include "base/numeros.h"

namespace arvent::cli {

namespace {

// "--" itself also passes, so as the next word it counts as a missing value.
bool PareceOpcao(std::string_view a) { return a.size() > 1 && a[0] == '-' && a[1] == '-'; }

bool Contem(std::span<const std::string_view> nomes, std::string_view nome) {
    return std::find(nomes.begin(), nomes.end(), nome) != nomes.end();
}

// "-x" where "x" is one of the one-dash option names.
bool OpcaoCurta(std::string_view a, std::span<const std::string_view> curtas) {
    // Only listed names match, so "-5" stays available as a value.
    return a.size() == 2 && a[0] == '-' && Contem(curtas, a.substr(1));
}

}  // namespace

bool PedeAjuda(std::span<const std::string> args) {
    const auto fim = std::find(args.begin(), args.end(), "--");
    return std::any_of(args.begin(), fim, [](const std::string& a) { return a == "--help" || a == "-h"; });
}

Argumentos::Argumentos(std::span<const std::string> args, std::span<const std::string_view> nomes,
                       size_t posicionais, std::span<const std::string_view> curtas,
                       std::span<const std::string_view> sinais)
    : curtas_(curtas.begin(), curtas.end()) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            // What follows is taken as it stands: a file named "-x" or "--json".
            for (++i; i < args.size(); ++i) {
                // The limit on positional arguments also holds after "--".
                if (posicionais_.size() >= posicionais)
                    throw ErroUso("unexpected argument " + Citacao(args[i], '\''));
                posicionais_.push_back(args[i]);
            }
            break;
        }
        if (a == "--json") {
            if (json_) throw ErroUso("option --json given more than once");
            json_ = true;
            continue;
        }
        std::string nome;
        std::optional<std::string> valor;
        if (OpcaoCurta(a, curtas)) {
            nome = a.substr(1);
        } else if (PareceOpcao(a)) {
            nome = a.substr(2);
            // Splits at the first "=", so the value may contain more of them: "--a=b=c" gives a
            // and "b=c". An empty text after "=" counts as a given value.
            if (const size_t igual = nome.find('='); igual != std::string::npos) {
                valor = nome.substr(igual + 1);
                nome.resize(igual);
            }
            // Flags are looked up before value options and finish here, so that they never take
            // the next word as a value.
            if (Contem(sinais, nome)) {
                if (valor) throw ErroUso("option --" + nome + " takes no value");
                if (Marcado(nome)) throw ErroUso("option --" + nome + " given more than once");
                marcados_.push_back(nome);
                continue;
            }
            if (!Contem(nomes, nome)) throw ErroUso("unknown option " + Citacao("--" + nome, '\''));
        } else if (a.size() > 1 && a[0] == '-') {
            // A single "-" gets past this and is kept as a positional argument.
            throw ErroUso("unknown option " + Citacao(a, '\''));
        } else if (posicionais_.size() < posicionais) {
            posicionais_.push_back(a);
            continue;
        } else {
            throw ErroUso("unexpected argument " + Citacao(a, '\''));
        }
        if (!valor) {
            // A following option means the value was left out; negative
            // numbers ("-5") still pass as values.
            if (i + 1 >= args.size() || PareceOpcao(args[i + 1]) || OpcaoCurta(args[i + 1], curtas))
                throw ErroUso("option " + NomeOpcao(nome) + " needs a value");
            // Advances i so that the loop does not read the value again as an argument.
            valor = args[++i];
        }
        if (Busca(nome) != valores_.end()) throw ErroUso("option " + NomeOpcao(nome) + " given more than once");
        valores_.emplace_back(std::move(nome), std::move(*valor));
    }
}

// Uses the object's own copy of the short names, since the constructor's spans need not outlive
// the call.
std::string Argumentos::NomeOpcao(std::string_view nome) const {
    return (std::find(curtas_.begin(), curtas_.end(), nome) != curtas_.end() ? "-" : "--") +
           std::string(nome);
}

Argumentos::Valores::const_iterator Argumentos::Busca(std::string_view nome) const {
    return std::find_if(valores_.begin(), valores_.end(), [nome](const auto& v) { return v.first == nome; });
}

bool Argumentos::Tem(std::string_view nome) const { return Busca(nome) != valores_.end(); }

bool Argumentos::Marcado(std::string_view sinal) const {
    return std::find(marcados_.begin(), marcados_.end(), sinal) != marcados_.end();
}

// The reference points into this object and lasts no longer than it does.
const std::string& Argumentos::Texto(std::string_view nome) const {
    const auto it = Busca(nome);
    if (it == valores_.end()) throw ErroUso("missing option " + NomeOpcao(nome));
    return it->second;
}

double Argumentos::Numero(std::string_view nome) const {
    const auto it = Busca(nome);
    if (it == valores_.end()) throw ErroUso("missing option " + NomeOpcao(nome));
    try {
        return LeNumeroDigitado(it->second);
    } catch (const ErroConversao&) {
        throw ErroUso("option " + NomeOpcao(nome) + ": " + Citacao(it->second, '\'') + " is not a number");
    }
}

double Argumentos::Numero(std::string_view nome, double padrao) const {
    // The default covers only an absent option; a value that is not a number still throws.
    return Tem(nome) ? Numero(nome) : padrao;
}

}  // namespace arvent::cli
