// What arvent-xls, the .xls reader run as a process of its own, tells the
// program (internal to the workbook readings). FreeXL can crash, or allocate
// without bound, on a damaged .xls, so it never runs inside the program:
// the helper reads the whole workbook under a memory limit and writes every
// cell on its standard output, and its death means a damaged file.
//
// Output of `arvent-xls FILE` when it exits with kXlsLida, every number in
// decimal, every text preceded by its length in bytes:
//   arvent-xls 2\n
//   planilhas N\n
//   planilha LEGIVEL LINHAS COLUNAS BYTES\nNAME\n      once per sheet, then
//   c LINHA COLUNA TIPO BYTES\nVALUE\n                   its cells, row by row
//   fim\n
// LEGIVEL is 0 for a sheet that cannot be selected (then LINHAS, COLUNAS
// are 0), BYTES of the name is -1 for a sheet without one; LINHA and COLUNA
// count from 0; TIPO is one of kTipo…; VALUE is the number as text (an
// integer, or a double that reads back exactly) or the cell's text. FreeXL
// gives formula cells as empty; the helper reads the first sheet's FORMULA
// records itself, and writes them as kTipoFormula (the stored number),
// kTipoFormulaTexto (the stored text, or TRUE/FALSE) or kTipoFormulaSemValor
// (an error, or a result it cannot read; VALUE empty).
#pragma once

namespace arvent::xls {

inline constexpr const char* kLeitorXls = "arvent-xls";
inline constexpr const char* kCabecalhoXls = "arvent-xls 2";

// Exit statuses; anything else, or a signal, is a damaged file.
inline constexpr int kXlsLida = 0;
inline constexpr int kXlsUso = 2;
inline constexpr int kXlsRecusada = 3;        // FreeXL refuses it; "recusa CODE\n" written
inline constexpr int kXlsNaoEncontrada = 4;   // the file cannot be opened
inline constexpr int kXlsDiretorio = 5;       // its directory is damaged
inline constexpr int kXlsDanificada = 6;      // FreeXL reads it, its records do not parse

inline constexpr char kTipoInteiro = 'i', kTipoReal = 'd', kTipoTexto = 't', kTipoData = 'D',
                      kTipoDataHora = 'H', kTipoHora = 'T', kTipoFormula = 'f',
                      kTipoFormulaTexto = 's', kTipoFormulaSemValor = 'x';

// Limits of the reader: address space (not applied under AddressSanitizer,
// which reserves far more), processor time as a backstop, and the wall time
// and output size the program waits for.
inline constexpr unsigned long long kMemoriaXls = 2ull << 30;
inline constexpr unsigned kProcessadorXls = 60;  // s
inline constexpr int kEsperaXlsMs = 30'000;
inline constexpr unsigned long long kSaidaMaximaXls = 256ull << 20;

}  // namespace arvent::xls
