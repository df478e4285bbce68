// The numbers the main window shows and takes, in the unit system in use.
// A value the program writes remembers its SI value, so that a change of
// units writes it again from that value, not from its rounded text; a value
// the user typed is converted from its text, and converting back gives the
// text as typed.
#pragma once

#include <QString>
#include <optional>

#include "psychro/grandezas.h"

class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace arvent {

// How a value is written in each system.
struct FormatoValor {
    Dimensao dimensao;
    int decimaisSI, decimaisIP;
    int precisao = 6;  // significant digits, as FormataFixo
    int Decimais(SistemaUnidades s) const { return s == SistemaUnidades::SI ? decimaisSI : decimaisIP; }
};

FormatoValor FormatoDe(const Grandeza& g);
// The air flows of the mixing (results and typed).
inline constexpr FormatoValor kFormatoVazao{Dimensao::Vazao, 1, 1, 5};
// The site field: an altitude or, typed with the ASHRAE model, a pressure.
inline constexpr FormatoValor kFormatoAltitude{Dimensao::Altitude, 1, 1};
inline constexpr FormatoValor kFormatoPressao{Dimensao::Pressao, 3, 3};

// `valorSI` (in the SI shown unit) as system `s` writes it.
QString TextoValor(const FormatoValor& f, SistemaUnidades s, double valorSI);

// Writes the value into a QLineEdit, a QLabel or a table cell and remembers it.
void EscreveValor(QWidget* w, const FormatoValor& f, SistemaUnidades s, double valorSI);
void EscreveValor(QTableWidgetItem* i, const FormatoValor& f, SistemaUnidades s, double valorSI);

// The text of a table cell into a window field, with the value it remembers.
void CopiaValor(const QTableWidgetItem* de, QWidget* para);

// What an entry field takes, so that a number typed in it is converted with
// the units.
void MarcaCampo(QLineEdit* e, const FormatoValor& f);

// What a marked entry field takes (nothing for one not marked).
std::optional<Dimensao> DimensaoDoCampo(const QLineEdit* e);

// The SI value a field shows as converted from the other system (its text
// unchanged since): what the user had typed or the program had written
// there, unrounded; nothing for a text to read as it stands.
std::optional<double> ValorConvertido(const QLineEdit* e, SistemaUnidades atual);

// Every value the program wrote under `raiz` (and in its tables) and every
// number typed into a marked field, written again in system `para`. Texts
// that are no number, empty fields and values the program did not write are
// left as they are.
void ConverteValores(QWidget* raiz, SistemaUnidades de, SistemaUnidades para);

}  // namespace arvent
