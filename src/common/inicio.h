// Every executable's first steps, so that none of them behaves differently
// under the user's locale.
#pragma once

namespace arvent {

// Keeps LC_NUMERIC at "C": the numbers the program writes (workbooks through
// libxlsxwriter, JSON, reports, settings, pictures) and the C library's
// parsing must never take the decimal comma of a pt_BR or de_DE environment.
// Safe to call again; the other categories (file names' encoding, messages)
// stay as the environment sets them. Needs no Qt.
void NumerosIndependentesDoLocale();

// After the Q(Core)Application is made, which sets the C library's locale
// from the environment: the numbers back to "C", the application's name (it
// names the user's configuration folder) and the decimal comma as the
// default QLocale of every number shown.
void IniciaAplicacao();

}  // namespace arvent
