/*
 * Sets the C library's numeric locale, which the whole process shares.
 */
#include "common/inicio.h"

#include <clocale>

namespace arvent {

void NumerosIndependentesDoLocale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace arvent
