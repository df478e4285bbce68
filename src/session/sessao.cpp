#include "session/sessao.h"

#include "base/erros.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"

namespace arvent {

Lingua LinguaDoNumero(int numero) {
    switch (numero) {
    case 1: return Lingua::Ingles;
    case 2: return Lingua::Espanhol;
    default: return Lingua::Portugues;
    }
}

int NumeroDaLingua(Lingua l) { return static_cast<int>(l); }

std::optional<double> Sessao::PressaoDoCampo(double valor) const {
    double P = valor;
    if (!(DefinicaoDe(modelo).pressaoDigitavel && entradaPressao)) {
        try {
            P = FuncoesDe(modelo).PressaoAtmosferica(valor);
        } catch (const ErroAritmetico&) {
            return std::nullopt;  // above the standard atmosphere
        }
    }
    if (!PressaoAtmosfericaAceita(P)) return std::nullopt;
    return P;
}

void Sessao::RecomecaPontos() {
    pto_ = 0;
    cliquegrafico_ = false;
    incrementa_ = true;
}

int Sessao::PontoClicado() {
    pto_ += cliquegrafico_ ? 1 : 2;
    cliquegrafico_ = true;
    return pto_;
}

void Sessao::SeparaProximoTratamento() { incrementa_ = true; }

int Sessao::NumeraTratamento() {
    if (pto_ == 0) {
        pto_ = 1;
        incrementa_ = false;
    } else if (incrementa_) {
        pto_ = pto_ + 1;
        incrementa_ = false;
    }
    return pto_;
}

void Sessao::Encadeia(const Estado& b) { anterior_ = b; }

std::optional<std::string> Sessao::TextoAnterior(Propriedade p, SistemaUnidades s) const {
    if (!anterior_) return std::nullopt;
    return Texto(GrandezaDe(p), *anterior_, s);
}

bool Sessao::ContinuaCadeia(double TBS, Propriedade segunda, double valor, SistemaUnidades s) const {
    // The earlier values as the carried-over texts write them, so that the
    // test agrees with what point 1 shows however a value rounds.
    const auto mostrado = [&](Propriedade p) { return LeNumero(*TextoAnterior(p, s)); };
    return anterior_ && TBS == mostrado(Propriedade::TBS) && valor == mostrado(segunda);
}

void Sessao::RecomecaCadeia() {
    pto_ = 0;
    anterior_.reset();
    // As when the analysis was chosen: a mixing left behind would clear the
    // next treatment's points.
    mistura_ = false;
    incrementa_ = true;
}

}  // namespace arvent
