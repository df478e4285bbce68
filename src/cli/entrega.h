// arvent-cli in three executables by what they load. A short command pays
// mostly for loading shared libraries, Qt's above all, so:
//   arvent-cli          no Qt, no workbook library, no SQLite: every command
//                       that needs none of them;
//   arvent-cli-planilha the workbook libraries and SQLite, no Qt: the workbook
//                       readings (`psicrometro` on a workbook), `clima`, `ue`;
//   arvent-cli-qt       QtCore, QtXml, QtSql (and the workbook libraries): the
//                       database (`equilibrio`) and the language file (--xlsx);
//   arvent-cli-grafico  Qt's GUI and the chart widget: the pictures.
// Each runs any command line the same way. What needs a library an
// executable lacks is defined there as the hand-over: the whole command line
// goes to the helper beside it, which runs it from the start. Every such
// point is reached before the command has printed or written anything, so
// the hand-over changes nothing a user sees.
#pragma once

namespace arvent::cli {

// Keeps main's argv: the command line handed over, as it was given.
void GuardaLinhaDeComando(char** argv);

// Replaces this process by `ajudante` ("arvent-cli-planilha", "arvent-cli-qt",
// "arvent-cli-grafico")
// beside the program's real file (a link on the PATH is followed) with the
// same command line, so the helper has the output, the exit status and the
// signals. Throws std::runtime_error when it cannot be started (an internal
// error: a broken installation).
[[noreturn]] void EntregaA(const char* ajudante);

}  // namespace arvent::cli
