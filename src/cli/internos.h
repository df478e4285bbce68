// What the subcommands of arvent-cli share, and those that live in files of
// their own (they pull in Qt, the chart widget, the database or the reports
// library).
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/argumentos.h"
#include "psychro/grandezas.h"
#include "psychro/pares.h"
#include "psychro/pedidos.h"

namespace arvent::cli {

using Args = std::span<const std::string>;

// Standard output refused the result (a full disk, a closed file).
class ErroSaida : public std::runtime_error {
public:
    ErroSaida() : std::runtime_error("cannot write the result to the standard output") {}
};

// A message on one line whatever its source: control characters become
// blanks.
std::string UmaLinha(std::string m);

// Atmospheric pressure (kPa) at an altitude (m) by the program's rule;
// throws ErroUso where the rule gives no positive pressure, saying so in the
// units of `u`.
double PressaoDoLocal(double alt, SistemaUnidades u = SistemaUnidades::SI);

// --unidades si|ip (default si): the units every value is typed and shown
// in. Throws ErroUso for another word.
SistemaUnidades LeUnidades(const Argumentos& a);

// "25,00 °C": a value held in SI written in the units of `u`, with its
// symbol, for messages.
std::string ComUnidade(Dimensao d, SistemaUnidades u, double valorSI, int decimais);

// The model (--modelo arvent|ashrae, default arvent) and the site: --alt M
// (default 0) by the model's altitude rule or --patm KPA, not both, typed in
// the units of --unidades.
struct Local {
    ModeloAr modelo = ModeloAr::Arvent;
    SistemaUnidades unidades = SistemaUnidades::SI;
    double alt = 0;              // m
    std::optional<double> patm;  // kPa
    // The pressure (kPa) to compute at; throws ErroUso for a site whose
    // pressure the program does not compute with.
    // With the program's own rule at an altitude where it strays from the
    // standard atmosphere, it also leaves the note for NotaDoLocal.
    double Pressao() const;
};
// The note the last Pressao() left ("note: ..."), taken once; Executa prints
// it on standard error after a command that ended without an error.
std::optional<std::string> NotaDoLocal();
// Leaves `nota` (taken with NotaDoLocal) for Executa to print.
void DeixaNotaDoLocal(std::optional<std::string> nota);
// Reads the four options; throws ErroUso (an unknown model or units, both
// --alt and --patm, a value that is not a number).
Local LeLocal(const Argumentos& a);

// The state point asked for by --tbs and exactly one of --tbu, --tpo, --ur,
// under the model and at the site of LeLocal.
struct PontoPedido {
    PedidoEstado pedido;
    Local local;
};

// Reads and checks the state point as `estado` does; `comando` names the
// subcommand in the messages. Throws ErroUso.
PontoPedido LePontoEstado(const Argumentos& a, std::string_view comando);

// `estado` by another pair of properties (PedeParEstado: --rm, --h or --ve
// given, or two of --tbu, --tpo, --ur without --tbs), under the model and at
// the site of LeLocal. Throws ErroUso for a pair the program does not take.
struct ParPedido {
    PedidoPar pedido;
    Local local;
};
bool PedeParEstado(const Argumentos& a);
ParPedido LeParEstado(const Argumentos& a);

// What starts Qt is in the helper executables; in arvent-cli (and, for what
// draws, in arvent-cli-qt) it is the hand-over to them (entrega.h).

// --xlsx FILE: the results workbook the window's "Gravar" writes for
// `tabela`. Starts Qt (no GUI) for the language file; throws ErroUso.
// Under the ASHRAE model a last row names it ("Modelo de ar úmido:").
// Values and captions in the units of `unidades`; a treatment's loads, when
// given, follow in rows of their own.
void SalvaTabela(const std::string& arquivo, const std::vector<Estado>& pontos, double vazao = 0,
                 ModeloAr modelo = ModeloAr::Arvent, SistemaUnidades unidades = SistemaUnidades::SI,
                 const std::optional<Cargas>& cargas = std::nullopt);

// `grafico`: writes the chart picture; prints nothing but the JSON summary.
void ComandoGrafico(Args args, std::ostream& saida);
std::string AjudaGrafico();

// `psicrometro`: the text report is written to `saida` line by line as it is
// made, so after a fault the lines before the bad one are already out; notes
// go to `erro`. Returns the exit status: kSaidaUso, after writing, for a
// workbook whose readings ended at a cell that is not empty.
int ComandoPsicrometro(Args args, std::ostream& saida, std::ostream& erro);
std::string AjudaPsicrometro();

// `psicrometro` on a workbook (`arquivo` a regular file): converts it and
// prints the table or the JSON; returns the exit status. It needs the
// workbook libraries, so arvent-cli hands it over to arvent-cli-planilha.
int ConvertePasta(const std::string& arquivo, const Local& local, double Patm, bool json, bool sobrescrever,
                  std::ostream& saida, std::ostream& erro);

// What both conversions of `psicrometro` say of the site: "Computed at
// 94,581 kPa (altitude 600 m), model Arvent.", and the same as the JSON
// fields "Patm", "altitude" (null when --patm gave the pressure), "modelo".
class EscritorJson;
std::string FraseLocal(const Local& local, double Patm);
void LocalJson(EscritorJson& j, const Local& local, double Patm);
// Writes out what `j` holds so far; throws ErroSaida when the output refuses it.
void Descarrega(EscritorJson& j, std::ostream& saida);

// `equilibrio`: a product's equilibrium curve from the shipped database, or
// the list of its equations and products; notes go to `erro`.
void ComandoEquilibrio(Args args, std::ostream& saida, std::ostream& erro);
std::string AjudaEquilibrio();

// `clima`: a grain lot under an hourly weather file; `ue`: the air's
// equilibrium moisture of a product. Both read the database without Qt;
// notes go to `erro`.
void ComandoClima(Args args, std::ostream& saida, std::ostream& erro);
std::string AjudaClima();
std::string ComandoUE(Args args, std::ostream& erro);
std::string AjudaUE();

}  // namespace arvent::cli
