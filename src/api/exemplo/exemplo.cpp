// The state of air at 25 °C and 50 % at sea level, a year of hourly dry
// bulbs at 60 % in one call, and a refused input.
#include <arvent/arvent.h>

#include <cstdio>
#include <vector>

namespace api = arvent::api;

int main() {
    const double Patm = api::PressaoDoLocal(0);  // kPa at 0 m
    const api::Estado e = api::CalculaEstado(api::Entrada::UR, 25, 50, Patm);
    std::printf("libarvent %s: TBU %.2f °C, TPO %.2f °C, UA %.3f g/kg, E %.2f kJ/kg\n", api::Versao(), e.TBU, e.TPO,
                e.UA, e.E);

    std::vector<double> TBS(8760), TBU(TBS.size());
    for (size_t i = 0; i < TBS.size(); ++i) TBS[i] = 10 + 0.002 * static_cast<double>(i);
    const double UR = 60, altitude = 850;
    std::vector<api::Situacao> situacao(TBS.size());
    api::ColunasEstado saida;
    saida.TBU = TBU.data();
    const size_t falhas = api::CalculaEstados(api::Entrada::UR, TBS.size(), {TBS.data(), 1}, api::Constante(UR),
                                              {api::Constante(altitude), api::TipoLocal::Altitude},
                                              api::Modelo::Arvent, saida, situacao.data());
    std::printf("%zu states, %zu failed, last TBU %.2f °C\n", TBS.size(), falhas, TBU.back());

    try {
        api::CalculaEstado(api::Entrada::TBU, 20, 25, Patm);
    } catch (const api::ErroEntrada& erro) {
        std::printf("refused: %s\n", erro.what());
    }
    return falhas == 0 ? 0 : 1;
}
