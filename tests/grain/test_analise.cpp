// The hour classes and the summary: the reference's sample hours, and
// summaries of made-up hours whose counts are known.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "grain/clima.h"
#include "psychro/modelo.h"

namespace arvent::grao {
namespace {

const std::string kMilhoHenderson = "URE = 1-exp(-0,000086541*(T+49,81)*(100*U)^1,8634)";

const FuncoesAr& Ashrae() { return FuncoesDe(ModeloAr::Ashrae2017); }

HoraClima Hora(double T, double UR, double Patm, std::int64_t utc = 0, int fuso = 0) {
    const FuncoesAr& f = Ashrae();
    HoraClima h;
    h.utc = utc;
    h.fusoMinutos = fuso;
    const std::int64_t local = utc + 60 * fuso;
    // 2026-01-01T00:00Z is 1767225600.
    const std::int64_t dias = (local - 1767225600) / 86400;
    h.local = {2026, 1, 1 + static_cast<int>(dias), static_cast<int>((local % 86400) / 3600), 0};
    h.TBS = T;
    h.UR = UR;
    h.Patm = Patm;
    h.TPO = f.TemperaturaPontoOrvalho(UR * f.PressaoVaporSaturado(T), T);
    return h;
}

Lote Milho(double umidade) {
    Lote l;
    l.produto = "Milho";
    l.textoProduto = kMilhoHenderson;
    l.umidade = umidade;
    l.grao = GraoVida::Milho;
    return l;
}

TEST(ClasseDaHora, HorasDeExemplo) {
    const Isoterma iso(kMilhoHenderson);
    const Regras r;  // fan +1 °C, cooling 5 °C, 85 %, 0.5 p.p., no margin
    const Lote lote = Milho(0.13);

    // 01 UTC, Brasília: rewets the grain.
    const HoraAnalisada a = AnalisaHora(Ashrae(), Hora(18.5, 0.95, 88.81), lote, iso, r, 25);
    EXPECT_NEAR(a.ar.TPO, 17.68, 0.005);
    EXPECT_NEAR(100 * a.UEplenum.BaseUmida(), 19.33, 0.006);
    EXPECT_NEAR(1000 * a.W, 14.50, 0.005);
    EXPECT_TRUE(a.sinais.resfriamento);
    EXPECT_TRUE(a.sinais.umidoDemais);
    EXPECT_TRUE(a.sinais.reumedecimento);
    EXPECT_FALSE(a.sinais.secagem);
    EXPECT_FALSE(a.sinais.resfria);
    EXPECT_EQ(a.classe, ClasseHora::Reumedece);

    // 13 UTC: dries it.
    const HoraAnalisada b = AnalisaHora(Ashrae(), Hora(27.6, 0.51, 88.8), lote, iso, r, 25);
    EXPECT_NEAR(b.ar.TPO, 16.56, 0.005);
    EXPECT_NEAR(100 * b.UEplenum.BaseUmida(), 10.42, 0.006);
    EXPECT_NEAR(1000 * b.W, 13.49, 0.01);  // the hour's pressure is known to 1 hPa
    EXPECT_NEAR(1000 * b.Weq, 14.35, 0.005);
    EXPECT_TRUE(b.sinais.secagem);
    EXPECT_FALSE(b.sinais.resfriamento || b.sinais.umidoDemais || b.sinais.reumedecimento);
    EXPECT_EQ(b.classe, ClasseHora::Seca);
    EXPECT_EQ(NomeClasse(b.classe), "seca");
}

TEST(ClasseDaHora, CondensacaoTelhadoEReumedecimentoSoPelaUE) {
    const Isoterma iso(kMilhoHenderson);
    Regras r;
    // Spring: grain at 12 °C, air 20 °C / 60 %: the dew point reaches it.
    const HoraAnalisada c = AnalisaHora(Ashrae(), Hora(20, 0.60, 101.325), Milho(0.13), iso, r, 12);
    EXPECT_NEAR(c.ar.TPO, 12.01, 0.005);
    EXPECT_TRUE(c.sinais.condensacao);
    EXPECT_EQ(c.classe, ClasseHora::Condensa);
    // A margin of 0.5 °C moves the line by as much.
    r.margemOrvalho = 0.5;
    EXPECT_TRUE(AnalisaHora(Ashrae(), Hora(20, 0.59, 101.325), Milho(0.13), iso, r, 12).sinais.condensacao);
    r.margemOrvalho = 0;
    EXPECT_FALSE(AnalisaHora(Ashrae(), Hora(20, 0.59, 101.325), Milho(0.13), iso, r, 12).sinais.condensacao);

    // Autumn: 14 % corn at 25 °C breathes out air whose dew point is 18.93 °C.
    r.dTventilador = 0;
    const HoraAnalisada t = AnalisaHora(Ashrae(), Hora(18.9, 0.5, 101.325), Milho(0.14), iso, r, 25);
    EXPECT_NEAR(t.TPOexaustao, 18.93, 0.005);
    EXPECT_TRUE(t.sinais.telhado);
    EXPECT_FALSE(AnalisaHora(Ashrae(), Hora(19.0, 0.5, 101.325), Milho(0.14), iso, r, 25).sinais.telhado);

    // 15 °C / 90 % has an EMC above the grain's, yet less water than the
    // grain's own air: it cools and dries warm 14 % corn, and does not rewet.
    const HoraAnalisada u = AnalisaHora(Ashrae(), Hora(15, 0.90, 101.325), Milho(0.14), iso, r, 25);
    EXPECT_NEAR(100 * u.UEar.BaseUmida(), 20.17, 0.006);
    EXPECT_NEAR(1000 * u.W, 9.566, 0.0005);
    EXPECT_NEAR(1000 * u.Weq, 13.72, 0.005);
    EXPECT_FALSE(u.sinais.reumedecimento);
    EXPECT_TRUE(u.sinais.umidoDemais);  // 90 % > 85 %: not an aeration hour
    r.URmax = 0.90;
    const HoraAnalisada v = AnalisaHora(Ashrae(), Hora(15, 0.90, 101.325), Milho(0.14), iso, r, 25);
    EXPECT_TRUE(v.sinais.aera);
    EXPECT_EQ(v.classe, ClasseHora::Aera);
}

TEST(ClasseDaHora, AquecimentoDoVentilador) {
    const Isoterma iso(kMilhoHenderson);
    Regras r;
    const struct {
        double T, UR, dT, URp;
    } casos[] = {{20, 0.85, 1, 0.7991}, {20, 0.85, 2, 0.7517}, {10, 0.85, 2, 0.7442}};
    for (const auto& c : casos) {
        r.dTventilador = c.dT;
        EXPECT_NEAR(AnalisaHora(Ashrae(), Hora(c.T, c.UR, 101.325), Milho(0.13), iso, r, 20).URplenum, c.URp, 5e-5);
    }
}

// Hours of made-up days, one lot, counted by the summary.
TEST(Resumo, ContagensSeguidasMesesEMatriz) {
    Lote lote = Milho(0.15);
    lote.Tgrao = 25;
    Regras r;
    r.vazaoEspecifica = 0.1;
    AnaliseClima a(ModeloAr::Ashrae2017, lote, r);
    std::vector<HoraAnalisada> vistas;
    a.PorHora([&](const HoraAnalisada& h) { vistas.push_back(h); });
    const std::int64_t t0 = 1767225600;  // 2026-01-01T00:00Z
    // 10 aerate hours (cool and dry air), a gap of one missing hour, 5 more,
    // then 3 hot humid hours.
    int k = 0;
    for (; k < 10; ++k) a.Adiciona(Hora(12, 0.60, 101.325, t0 + 3600 * k));
    for (k = 11; k < 16; ++k) a.Adiciona(Hora(12, 0.60, 101.325, t0 + 3600 * k));
    for (; k < 19; ++k) a.Adiciona(Hora(30, 0.80, 101.325, t0 + 3600 * k));
    const ResultadoClima res = a.Conclui({}, {});
    ASSERT_EQ(vistas.size(), 18u);
    EXPECT_EQ(vistas[0].classe, ClasseHora::Aera);
    ASSERT_EQ(res.meses.size(), 1u);
    const ResumoPeriodo& t = res.total;
    EXPECT_EQ(t.horas, 18);
    EXPECT_EQ(t.aera, 15);
    EXPECT_EQ(t.resfria, 15);
    EXPECT_EQ(t.aeraSeguidas, 10);  // the missing hour breaks the run
    EXPECT_EQ(res.meses[0].aeraSeguidas, 10);
    EXPECT_NEAR(t.tbsMedia, (15 * 12 + 3 * 30) / 18.0, 1e-12);
    EXPECT_NEAR(t.urMedia, (15 * 0.6 + 3 * 0.8) / 18.0, 1e-12);
    // The mean of the hourly EMCs, not the EMC of the mean air.
    double soma = 0;
    for (const HoraAnalisada& h : vistas) soma += h.UEplenum.BaseUmida();
    EXPECT_NEAR(*t.ueMedia, soma / 18, 1e-12);
    EXPECT_GT(std::abs(*t.ueMedia - Isoterma(kMilhoHenderson).UE(t.tbsMedia + 1, 0.65).BaseUmida()), 0.001);
    EXPECT_NEAR(*t.vidaUsada, 18 / TempoArmazenamento(25, 0.15), 1e-12);
    ASSERT_TRUE(t.aguaKgT.has_value());
    EXPECT_NEAR(*res.horasFrente, 167.25, 1e-9);
    EXPECT_EQ(res.matriz.aera[0][0], 1);
    EXPECT_EQ(res.matriz.aera[0][10], 0);
    EXPECT_EQ(res.matriz.horas[0][10], 0);
    EXPECT_EQ(res.matriz.horas[0][11], 1);
}

TEST(Resumo, TemperaturaDoGraoPelaMediaDoDiaEMesesLocais) {
    Lote lote = Milho(0.15);  // no grain temperature: the local day's mean
    Regras r;
    AnaliseClima a(ModeloAr::Ashrae2017, lote, r);
    std::vector<HoraAnalisada> vistas;
    a.PorHora([&](const HoraAnalisada& h) { vistas.push_back(h); });
    // 2026-01-31 at UTC−3: 21:00 local is 2026-02-01T00:00Z.
    const std::int64_t t0 = 1767225600 + 30 * 86400 + 3 * 3600;  // 2026-01-31T00:00 local
    for (int k = 0; k < 48; ++k) {
        HoraClima h = Hora(k < 24 ? 20.0 + (k % 2) : 10.0, 0.6, 101.325, t0 + 3600 * k, -180);
        h.local = {2026, k < 24 ? 1 : 2, k < 24 ? 31 : 1, k % 24, 0};
        a.Adiciona(h);
    }
    const ResultadoClima res = a.Conclui({}, {});
    ASSERT_EQ(vistas.size(), 48u);
    EXPECT_TRUE(vistas[0].TgraoEstimada);
    EXPECT_DOUBLE_EQ(vistas[0].Tgrao, 20.5);
    EXPECT_DOUBLE_EQ(vistas[30].Tgrao, 10.0);
    ASSERT_EQ(res.meses.size(), 2u);
    EXPECT_EQ(res.meses[0].mes, 1);
    EXPECT_EQ(res.meses[0].horas, 24);
    EXPECT_EQ(res.meses[1].mes, 2);
    EXPECT_NEAR(*res.meses[1].vidaAcumulada, *res.total.vidaUsada, 1e-12);
    EXPECT_TRUE(res.TgraoEstimada);
    EXPECT_DOUBLE_EQ(res.TgraoMedia, (20.5 + 10.0) / 2);
    EXPECT_EQ(Iso8601(vistas[0].ar), "2026-01-31T00:00:00-03:00");
}

TEST(Resumo, SecagemAteAUmidadeFinal) {
    // Constant air 25 °C / 70 % drying 18 % corn to 14.5 % at 2 m³/(min·t):
    // 298.3 h at sea level with no fan heat.
    Lote lote = Milho(0.18);
    lote.Tgrao = 25;
    Regras r;
    r.dTventilador = 0;
    r.vazaoEspecifica = 2;
    r.umidadeFinal = 0.145;
    AnaliseClima a(ModeloAr::Ashrae2017, lote, r);
    for (int k = 0; k < 400; ++k) a.Adiciona(Hora(25, 0.70, 101.325, 1767225600 + 3600 * k));
    const ResultadoClima res = a.Conclui({}, {});
    ASSERT_TRUE(res.secagem.has_value());
    EXPECT_TRUE(res.secagem->alvoAlcancavel);
    EXPECT_NEAR(res.secagem->aguaRemover, 40.94, 0.005);
    ASSERT_TRUE(res.secagem->horas.has_value());
    EXPECT_EQ(*res.secagem->horas, 299);  // the first whole hour past 298.3
    // Products without a storage-life rule say so.
    Lote feijao = lote;
    feijao.grao = GraoVida::Nenhum;
    AnaliseClima b(ModeloAr::Ashrae2017, feijao, r);
    b.Adiciona(Hora(25, 0.70, 101.325, 1767225600));
    const ResultadoClima rb = b.Conclui({}, {});
    EXPECT_TRUE(rb.semVida);
    EXPECT_FALSE(rb.total.vidaUsada.has_value());
}

}  // namespace
}  // namespace arvent::grao
