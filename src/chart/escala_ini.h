// The chart scale settings file "escala.ini" (section "Escala").
#pragma once

#include <QString>
#include <string>

#include "chart/geometry/escala.h"

namespace arvent {

// The eleven settings and the chart style with the values a new file gets
// (the classic style).
ConfigEscala EscalaPadrao();

// Start-up reading: when the file exists each key is read in order into
// `config` (a missing key gives 0; "TRPTO" switches the guide lines on only
// when it is 1; "ESTILO", after it, picks the readable style only when it is
// 1, so a file without it keeps the classic chart). A value that is not a whole number throws ErroArquivo
// (ValorInvalido, naming the file and the key) and leaves the keys read
// before it in force. When the file is missing, `config`
// gets the defaults and the file is created with them.
void LerOuCriarEscala(const QString& arqescala, ConfigEscala& config);

// The same reading without ever writing: returns false, leaving `config` as
// it was, when the file does not exist. For readers that must not create the
// user's settings (the command line).
bool LerEscala(const QString& arqescala, ConfigEscala& config);

// Number of the ten integer keys that come before `chave` in the file's
// order (10 for "TRPTO" or any other name): what a reading that stopped at
// that key has read.
int ChavesAntes(const std::string& chave);

// Writes all eleven keys in their order, then "ESTILO"; throws ErroArquivo on failure and
// leaves any previous file as it was.
void GravarEscala(const QString& arqescala, const ConfigEscala& config);

// The chart style alone: in an existing file only "ESTILO" is rewritten, so
// keys the start-up reading could not take stay as they are; a missing file
// is written whole from `config` with that style. Throws ErroArquivo.
void GravarEstilo(const QString& arqescala, const ConfigEscala& config, bool legivel);

}  // namespace arvent
