// The weather files: INMET automatic stations (both forms), EnergyPlus EPW
// and a CSV with a header row, each read one line at a time.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "grain/clima.h"

namespace arvent::grao {

std::string_view NomeFormato(FormatoClima f) {
    switch (f) {
        case FormatoClima::Inmet2019: return "inmet-2019";
        case FormatoClima::Inmet2000: return "inmet-2000";
        case FormatoClima::Epw: return "epw";
        case FormatoClima::Csv: break;
    }
    return "csv";
}

std::string Iso8601(const HoraClima& h) {
    const DataHora& d = h.local;
    const int fuso = std::abs(h.fusoMinutos);
    char texto[40];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:00%c%02d:%02d", d.ano, d.mes, d.dia, d.hora,
                  d.minuto, h.fusoMinutos < 0 ? '-' : '+', fuso / 60, fuso % 60);
    return texto;
}

}  // namespace arvent::grao
