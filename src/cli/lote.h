// --lote FILE: a command run once per row of a CSV file. The header names
// each column by one of the command's options, so a row is the command line
// `--name=cell ...` and goes through the command's own reading and
// computation; the batch only splits rows and writes answers, one row at a
// time (the memory it takes does not grow with the file).
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/argumentos.h"

namespace arvent::cli {

struct Lote {
    // The command's value options (as its Argumentos takes them). Every one
    // but those that hold for the whole batch can name a column.
    std::span<const std::string_view> nomes;
    // The keys of the CSV header, before the last one, "erro".
    std::vector<std::string> chaves;
    // Computes the row whose options are `opcoes` and appends its answer to
    // `linha` without a line end: the CSV cells of `chaves` (numbers as the
    // JSON writes them), or with `jsonl` the command's JSON on one line.
    // Throws as the command does: an ErroUso or ErroAritmetico is the row's
    // refusal, anything else ends the batch.
    std::function<void(std::span<const std::string> opcoes, bool jsonl, std::string& linha)> calcula;
};

// The options that hold for the whole batch and never name a column.
bool OpcaoDoLote(std::string_view nome);

// Runs the batch of `a`'s --lote (a file, or "-": the standard input) into
// `saida`. The options `a` holds go to every row, but those a row's own
// cell replaces (a site cell, alt or patm, replaces both). Returns kSaidaOk,
// or kSaidaCalculo when a row was refused. Throws ErroUso for what ends it
// before the first row is read (a file that cannot be read, a bad header,
// options that do not go with --lote) or a read fault later, and ErroSaida.
int ExecutaLote(const Argumentos& a, const Lote& lote, std::ostream& saida);

}  // namespace arvent::cli
