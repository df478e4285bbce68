// The fixed-width text report of the results table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "psychro/estado.h"
#include "psychro/grandezas.h"
#include "psychro/processos.h"

namespace arvent {

// Cell texts of the results table, UTF-8, indexed [row][column]: column 0
// the labels, one column per point; row 0 the point headings. Rows shorter
// than the widest one read as empty cells there.
using Tabela = std::vector<std::vector<std::string>>;

// The interface texts of the results table: the property labels in the
// order of Grandezas(), their units the SI ones as the language files write
// them, the air flow's label and the point headings ("Ponto 0" before points
// 1 to 9, "Ponto" from 10 on).
struct RotulosTabela {
    std::string propriedades[kNumPropriedades];
    std::string vazao;
    std::string ponto0, ponto;
    // The loads' rows: dry-air mass flow, sensible, latent and total heat,
    // water, sensible heat ratio.
    std::string cargas[6] = {"Vazão mássica de ar seco (kg/h)", "Calor sensível (kW)",
                             "Calor latente (kW)", "Calor total (kW)", "Água (kg/h)",
                             "Fator de calor sensível"};
};

// The results table the main window holds after one calculation from a
// fresh start: a state point or the points of one process, each column
// headed with its point ("Ponto 01", "Ponto 02", ...). The values are the
// window's texts ("—" for the dew point of dry air). A `vazao` (m³/h) other
// than 0, the mixture's, goes under the last point in an air-flow row. Values
// and the units in the labels are those of `unidades`.
Tabela TabelaResultados(const RotulosTabela& rotulos, const std::vector<Estado>& pontos,
                        double vazao = 0, SistemaUnidades unidades = SistemaUnidades::SI);

// Appends the rows of a treatment's loads to its table, the values under its
// last point (kg/h with 1 decimal, kW and water with 3, the ratio with 3 or
// "—" when the total is 0).
// Values and the units in the labels are those of `u`.
void AcrescentaCargas(Tabela& t, const RotulosTabela& rotulos, const Cargas& c,
                      SistemaUnidades u = SistemaUnidades::SI);

// `Caracter` repeated `Quant` times; empty when `Quant` < 1.
std::string Replicate(std::string_view Caracter, int Quant);

// Length in characters (code points) of a UTF-8 text: the labels hold "º"
// and "³", which take two bytes and one column.
int Comprimento(std::string_view texto);

// The text without the blanks (characters up to the space) around it.
std::string_view Apara(std::string_view texto);

// Widths of the report's columns, for a fixed-pitch font.
inline constexpr int kLarguraRotulo = 36;  // label column
inline constexpr int kLarguraValor = 8;    // value, after two separating spaces

// The report's lines: the analysis title and name, the process name, the
// altitude line and one line per table row. Each label is padded to 36
// characters counted on the label as stored (blanks included) and then
// written trimmed; each value is trimmed and right-aligned in 8 characters
// after two spaces. Longer texts are written whole and push the rest of
// their line to the right.
std::vector<std::string> LinhasRelatorio(std::string_view tituloTipo, std::string_view nomeAnalise,
                                         std::string_view nomeProcesso,
                                         std::string_view rotuloAltitude,
                                         std::string_view textoAltitude, const Tabela& celulas);

}  // namespace arvent
