// What arvent-xls, the .xls reader run as a process of its own, tells the
// program (internal to the workbook readings). FreeXL can crash, or allocate
// without bound, on a damaged .xls, so it never runs inside the program:
// the helper reads the whole workbook under a memory limit and writes every
// cell on its standard output, and its death means a damaged file.
//
// Output of `arvent-xls FILE` when it exits with kXlsLida, every number in
// decimal, every text preceded by its length in bytes:
//   arvent-xls 3\n
//   formato INDICE BYTES\nTEXT\n                       the workbook's number formats
//   planilhas N\n
//   planilha LEGIVEL LINHAS COLUNAS BYTES\nNAME\n      once per sheet, then
//   l PRIMEIRA ULTIMA LARGURA OCULTA\n                   its column widths,
//   m LINHA1 LINHA2 COLUNA1 COLUNA2\n                    its merged ranges,
//   c LINHA COLUNA TIPO FORMATO BYTES\nVALUE\n           its cells, row by row
//   falta MASCARA\n
//   fim\n
// LEGIVEL is 0 for a sheet that cannot be selected (then LINHAS, COLUNAS
// are 0, and it has no lines of its own), BYTES of the name is -1 for a
// sheet without one; LINHA and COLUNA count from 0; LARGURA is in 1/256 of
// a character; TIPO is one of kTipo…; FORMATO is the cell's number format:
// 0 General, an index below 164 one of the built-in formats, unless a
// `formato` line gives its text. VALUE is the number as text (an integer, or
// a double that reads back exactly: a date is its serial number in the 1900
// system), the cell's text, TRUE or FALSE, or an error ("#DIV/0!"). FreeXL
// gives formula cells as empty and booleans and errors as 1: the helper
// reads the records itself for them, and for the exact numbers and formats,
// widths and merges, which FreeXL does not give. MASCARA holds the kFalta…
// bits of what the workbook has that the program cannot carry over.
#pragma once

namespace arvent::xls {

inline constexpr const char* kLeitorXls = "arvent-xls";
inline constexpr const char* kCabecalhoXls = "arvent-xls 3";

// Exit statuses; anything else, or a signal, is a damaged file.
inline constexpr int kXlsLida = 0;
inline constexpr int kXlsUso = 2;
inline constexpr int kXlsRecusada = 3;        // FreeXL refuses it; "recusa CODE\n" written
inline constexpr int kXlsNaoEncontrada = 4;   // the file cannot be opened
inline constexpr int kXlsDiretorio = 5;       // its directory is damaged
inline constexpr int kXlsDanificada = 6;      // its records do not parse
inline constexpr int kXlsCifrada = 7;         // encrypted (with a password)
inline constexpr int kXlsEstrutura = 9;       // its compound document is damaged or cut short
inline constexpr int kXlsTextoLongo = 8;      // "texto PLANILHA LINHA COLUNA\n": a text FreeXL cannot
                                              // read (PLANILHA -1: no cell shows it)

inline constexpr char kTipoInteiro = 'i', kTipoReal = 'd', kTipoTexto = 't', kTipoData = 'D',
                      kTipoDataHora = 'H', kTipoHora = 'T', kTipoFormula = 'f', kTipoFormulaTexto = 's',
                      kTipoFormulaSemValor = 'x', kTipoFormulaBooleano = 'B', kTipoFormulaErro = 'E',
                      kTipoBooleano = 'b', kTipoErro = 'e',
                      kTipoNaoFinito = 'n',  // a number that is not finite ("nan", "inf", "-inf")
                      kTipoSoFormato = '-';  // inside the helper only
// kTipoData, kTipoDataHora, kTipoHora: FreeXL's text ("YYYY-MM-DD", "YYYY-MM-DD
// HH:MM:SS", "HH:MM:SS"), only when the records give no number for the cell.

// What FreeXL cannot read, or the new workbook does not take.
inline constexpr unsigned kFaltaComentarios = 1, kFaltaGraficos = 2, kFaltaDesenhos = 4, kFaltaNomes = 8,
                          kFaltaEstilos = 16, kFaltaFormulas = 32, kFaltaLigacoes = 64;

// Limits of the reader: address space (not applied under AddressSanitizer,
// which reserves far more), processor time as a backstop, and the wall time
// and output size the program waits for.
inline constexpr unsigned long long kMemoriaXls = 2ull << 30;
inline constexpr unsigned kProcessadorXls = 60;  // s
inline constexpr int kEsperaXlsMs = 30'000;
inline constexpr unsigned long long kSaidaMaximaXls = 256ull << 20;

}  // namespace arvent::xls
