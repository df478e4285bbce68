// The first worksheet of an .xlsx (internal to the workbook readings): its
// readings read, and column C written into it in place.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/leituras.h"

namespace arvent::pasta {

// The readings of the first worksheet (see Lerarquivo).
Leituras LeXlsx(const std::string& arquivo);

// How the wet bulbs are computed where no list of them is held.
struct CalculoPasta {
    ModeloAr modelo = ModeloAr::Arvent;
    double Patm = 0;
    SistemaUnidades unidades = SistemaUnidades::SI;  // of the dry bulbs read and the wet bulbs
    // For EscreveXlsx: the rows left without a wet bulb for their humidity
    // (ascending), and what hears each reading as its row is written.
    const std::vector<int>* urFora = nullptr;
    const std::function<void(const LeituraPasta&)>* escrita = nullptr;
};

// The readings of the first worksheet as LeXlsx reads them, their values
// not kept: each is computed and handed to `lida`; `semTBU` receives the
// rows left without a wet bulb, `urFora` those of them for their humidity.
// `andamento` hears the readings read (of a total not known yet) and may
// stop it.
Leituras LeResumoXlsx(const std::string& arquivo, const CalculoPasta& calculo,
                      const std::function<void(const LeituraPasta&)>& lida, std::vector<int>& semTBU,
                      std::vector<int>& urFora, const Andamento* andamento = nullptr);

// Writes the heading and the wet bulbs `tbu` into column C of the first
// worksheet of `arquivo`, emptying it for the rows `semTBU` (see
// ProcessarLeitura); only that part (and a calculation chain made stale)
// changes, and the file is replaced atomically or left as it was.
// `andamento` hears the rows written (of the readings) and may stop it.
// `cabecalho` is C1's text. With `calculo` (all of it given) and `tbu`
// empty, each wet bulb is computed from its row as the row is written, and
// handed on.
void EscreveXlsx(const std::string& arquivo, const Leituras& l, const std::vector<double>& tbu,
                 const std::vector<int>& semTBU, bool sobrescrever, const Andamento* andamento = nullptr,
                 std::string_view cabecalho = kCabecalhoTBU, const CalculoPasta* calculo = nullptr);

}  // namespace arvent::pasta
