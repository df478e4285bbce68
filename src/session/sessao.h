// What a user's session is, apart from any window: the pressure and chart
// scale of the last calculation, the settings, and the numbering of the
// points shown with the chain of treatments. It is owned beside the windows
// and handed to them. The settings and the last calculation are plain values;
// the numbering and the chain have rules, kept here and nowhere else.
#pragma once

#include <optional>
#include <string>

#include "chart/geometry/escala.h"
#include "psychro/estado.h"
#include "psychro/grandezas.h"
#include "psychro/modelo.h"

namespace arvent {

// The interface's language, numbered as arvent.ini's [Idioma] ID keeps it.
enum class Lingua { Portugues = 0, Ingles = 1, Espanhol = 2 };

// The language of that number: Portuguese for one that names none (a
// hand-edited file).
Lingua LinguaDoNumero(int numero);
int NumeroDaLingua(Lingua l);

class Sessao {
public:
    // ---- the last calculation ----
    double Patm = 0;       // kPa; 0 before any calculation
    // The altitude (m) Patm came from; nothing when the pressure was typed.
    std::optional<double> altitude;
    EscalaGrafico escala;  // the scale it was drawn with: Tmin, Tmax, …
    bool BGraf = false;    // some calculation passed its checks
    bool seca = false;     // the equilibrium analysis is open

    // ---- the settings (arvent.ini, escala.ini) ----
    ConfigEscala config;  // auxtempmin, … and exibirtracospontoestado
    Lingua idioma = Lingua::Portugues;
    ModeloAr modelo = ModeloAr::Arvent;
    // With a model that allows it, the altitude field holds the atmospheric
    // pressure (kPa) instead ([Modelo] EntradaPressao=1).
    bool entradaPressao = false;
    std::string flagversao;  // the version arvent.ini records

    // The pressure (kPa) of the site field's number under the model: the
    // altitude rule of the model, or the pressure itself when it is typed;
    // nothing when the program does not compute at it.
    std::optional<double> PressaoDoCampo(double valor) const;

    // ---- the numbering of the points shown ----

    // The number of the last point shown; 0 when none is.
    int pto() const { return pto_; }
    // The numbering starts again: nothing numbered, no pick on the chart yet,
    // and the next treatment takes a pair of its own.
    void RecomecaPontos();
    // The number of a point picked on the chart: the first pick since the
    // numbering started skips one number, each further pick takes the next.
    int PontoClicado();
    // The pair of the next treatment starts after the last point instead of
    // continuing from it (a treatment chosen anew).
    void SeparaProximoTratamento();
    // The number of a treatment's point 1 (its point 2 is the next): 1 for
    // the first; after a treatment was chosen anew, the number of the last
    // point 2, where the chain joins; the same again while one treatment is
    // calculated anew.
    int NumeraTratamento();

    // ---- the chain of treatments ----

    // Point 2 of the last treatment, where the next one starts; nothing
    // before the first and after the chain starts anew.
    const std::optional<Estado>& Anterior() const { return anterior_; }
    void Encadeia(const Estado& ponto2);
    // The earlier point's property as point 1 shows it when carried over
    // (in system `s`, at its shown decimals); nothing without one.
    std::optional<std::string> TextoAnterior(Propriedade p, SistemaUnidades s = SistemaUnidades::SI) const;
    // Whether point 1 as typed is the earlier point 2 carried over: its dry
    // bulb and second property `segunda` (relative humidity or mixing ratio),
    // typed in system `s`, equal the earlier point's at the decimals shown.
    // A number typed in another form ("35" for "35,00") is the same value.
    bool ContinuaCadeia(double TBS, Propriedade segunda, double valor,
                        SistemaUnidades s = SistemaUnidades::SI) const;

    // The mixing is chosen: its points stand alone, and leaving it clears
    // what it showed.
    bool MisturaEscolhida() const { return mistura_; }
    void EscolheTratamento(bool mistura) { mistura_ = mistura; }

    // No numbered point, no chain, no treatment chosen; the next treatment
    // takes a pair of its own.
    void RecomecaCadeia();

private:
    int pto_ = 0;
    bool incrementa_ = false;      // the next treatment starts a new pair
    bool cliquegrafico_ = false;   // a point was picked since the numbering started
    std::optional<Estado> anterior_;
    bool mistura_ = false;
};

}  // namespace arvent
