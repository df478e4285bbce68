// The texts the windows show for a fault, in the interface language: each
// kind of fault has its tag, filled with the fault's numbers and names.
#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <string>

#include "psychro/modelo.h"
#include "psychro/recusas.h"
#include "reports/relatorio.h"

class QSqlError;

namespace arvent {

struct Textos;
struct Leituras;

// The text of a fault for a message box. Arithmetic, file, settings,
// database, language-file and number-conversion faults get the language
// text of their kind; a fault of no known kind shows its own message.
QString TextoDaFalha(const Textos& t, const std::exception& e);

// The text of a refused request: the language text of its reason.
QString TextoDaRecusa(const Textos& t, const Recusado& r);

// The text of a change the database refused (registry windows).
QString TextoErroBanco(const Textos& t, const QSqlError& erro);

// The message after a workbook conversion of `arquivo`: the workbook itself
// was updated, or (from an .xls) the new workbook `escrito` holds the
// result; then how many readings, and which rows, were left without a wet
// bulb; then, when the readings ended at a cell that is not a number, which;
// then, for a workbook made from an .xls, what it does not hold.
QString TextoLeituraConcluida(const Textos& t, const std::string& arquivo, const std::string& escrito,
                              const Leituras& leituras);

// The site and model a conversion computed under: "Calculado a 94,581 kPa
// (altitude de 600 m), modelo de ar úmido Arvent." (`altitude` nothing: the
// pressure was typed, and only it is said).
QString TextoLocalConversao(const Textos& t, double Patm, std::optional<double> altitude, ModeloAr modelo);

// The labels of the results table in the language of `t`: the rows'
// property names, the air flow and the point headings.
RotulosTabela RotulosDaTabela(const Textos& t);

}  // namespace arvent
