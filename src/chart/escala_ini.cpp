/*
 * Reads and writes the scale settings through one table that ties each integer key to its
 * ConfigEscala member, so both directions and ChavesAntes share one order. Reading stores each
 * integer as soon as it parses, and the first bad one stops it with ErroArquivo. The key named
 * there, given to ChavesAntes, tells how many integers were taken.
 */
#include "chart/escala_ini.h"

#include <QFileInfo>

#include "base/erros.h"
#include "common/ini.h"
#include "base/numeros.h"

namespace arvent {

namespace {

constexpr const char* kSecao = "Escala";

struct Chave {
    const char* nome;
    int ConfigEscala::*campo;
};

// File order of the keys; "TRPTO" follows them.
constexpr Chave kChaves[] = {
    {"TEMPMIN", &ConfigEscala::auxtempmin},     {"TEMPMAX", &ConfigEscala::auxtempmax},
    {"TEMPINT", &ConfigEscala::auxtempint},     {"RAZAMIN", &ConfigEscala::auxrazaomin},
    {"RAZAMAX", &ConfigEscala::auxrazaomax},    {"RAZAINT", &ConfigEscala::auxrazaoint},
    {"PVAPINT", &ConfigEscala::auxpvaporint},   {"UMRLINT", &ConfigEscala::auxurint},
    {"ENTAINT", &ConfigEscala::auxentalpiaint}, {"VLESINT", &ConfigEscala::auxvolespint},
};

}  // namespace

// For example "RAZAMIN" gives 3, the rows before it; "TRPTO" and "ESTILO" match no row and give
// 10.
int ChavesAntes(const std::string& chave) {
    int n = 0;
    for (const auto& c : kChaves) {
        if (chave == c.nome) return n;
        ++n;
    }
    return n;
}

// Positional: the values follow the member order of ConfigEscala, so reordering its members would
// change the defaults.
ConfigEscala EscalaPadrao() { return ConfigEscala{10, 100, 5, 0, 35, 1, 2, 10, 10, 15, true}; }

// A bad value throws out of LerEscala before the defaults are reached, so that file is not
// overwritten. If creating a missing file fails, `config` already holds the defaults.
void LerOuCriarEscala(const QString& arqescala, ConfigEscala& config) {
    if (LerEscala(arqescala, config)) return;
    config = EscalaPadrao();
    GravarEscala(arqescala, config);
}

bool LerEscala(const QString& arqescala, ConfigEscala& config) {
    if (!QFileInfo::exists(arqescala)) return false;
    const ArquivoIni ini(arqescala);
    const auto inteiro = [&](const char* chave, const QString& texto) {
        try {
            return LeInteiro(texto.toStdString());
        } catch (const ErroConversao& e) {
            throw ErroArquivo(FalhaArquivo::ValorInvalido, arqescala.toStdString(),
                              arqescala.toStdString() + ", key " + chave + ": " + e.what(), chave,
                              texto.toStdString());
        }
    };
    // Written straight into `config`: a bad fourth key leaves the first three new and the rest as
    // they were.
    for (const auto& c : kChaves)
        config.*(c.campo) = inteiro(c.nome, ini.Ler(kSecao, c.nome, QString::number(config.*(c.campo))));
    // A file without "TRPTO" keeps the guide lines off, like any value but 1.
    const QString tr = ini.Ler(kSecao, "TRPTO", QString::number(config.exibirtracospontoestado ? 1 : 0));
    config.exibirtracospontoestado = inteiro("TRPTO", tr) == 1;
    // Files written before the readable style existed draw the classic chart.
    config.estiloLegivel = inteiro("ESTILO", ini.Ler(kSecao, "ESTILO", QStringLiteral("0"))) == 1;
    return true;
}

void GravarEscala(const QString& arqescala, const ConfigEscala& config) {
    ArquivoIni ini(arqescala);
    for (const auto& c : kChaves) ini.Escrever(kSecao, c.nome, QString::number(config.*(c.campo)));
    ini.Escrever(kSecao, "TRPTO", config.exibirtracospontoestado ? QStringLiteral("1") : QStringLiteral("0"));
    ini.Escrever(kSecao, "ESTILO", config.estiloLegivel ? QStringLiteral("1") : QStringLiteral("0"));
    ini.Gravar();
}

void GravarEstilo(const QString& arqescala, const ConfigEscala& config, bool legivel) {
    if (!QFileInfo::exists(arqescala)) {
        // The copy carries the new style to the file; the caller's own settings are not changed
        // here, in either branch.
        ConfigEscala c = config;
        c.estiloLegivel = legivel;
        GravarEscala(arqescala, c);
        return;
    }
    ArquivoIni ini(arqescala);
    ini.Escrever(kSecao, "ESTILO", legivel ? QStringLiteral("1") : QStringLiteral("0"));
    ini.Gravar();
}

}  // namespace arvent
