// The texts the windows show for a fault, in the interface language: each
// kind of fault has its tag, filled with the fault's numbers and names.
#pragma once

#include <QString>
#include <exception>

#include "recusas.h"

class QSqlError;

namespace arvent {

struct Textos;

// The text of a fault for a message box. Arithmetic, file, settings,
// database, language-file and number-conversion faults get the language
// text of their kind; a fault of no known kind shows its own message.
QString TextoDaFalha(const Textos& t, const std::exception& e);

// The text of a refused request: the language text of its reason.
QString TextoDaRecusa(const Textos& t, const Recusado& r);

// The text of a change the database refused (registry windows).
QString TextoErroBanco(const Textos& t, const QSqlError& erro);

}  // namespace arvent
