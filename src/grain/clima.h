// Stored grain and the weather: hourly weather files read as a stream, the
// air's equilibrium moisture (EMC) of a product, the aeration and drying
// classes of each hour for a grain lot, drying potential, storage life used,
// and the monthly summary. Plain C++ over the moist-air models and the
// equation evaluator; no Qt, so the window, arvent-cli and the library share
// it.
//
// Units as in the rest of the core: temperatures °C, relative humidity and
// grain moisture as fractions (moisture wet basis unless the name says dry
// basis), mixing ratio kg/kg dry air, pressure kPa, air flow m³/(min·t),
// time in hours. Display units (%, g/kg) belong to the callers.
//
// Sources of the rules and their defaults: the aeration controller practice
// (85 % humidity limit), the FAO storage manual (cooling 5 °C below the
// grain), ASABE D245 (equilibrium equations) and the D535 revision draft
// (allowable storage time of shelled corn).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "psychro/modelo.h"

namespace arvent::grao {

// ---------------------------------------------------------------- files ---

// A weather file that cannot be read: not found, not one of the three forms
// (the message names what was expected), or without a single usable column.
class ErroClima : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FormatoClima {
    Inmet2019,  // INMET automatic station, 2019 onwards
    Inmet2000,  // INMET automatic station, 2000–2018
    Epw,        // EnergyPlus weather
    Csv,        // any CSV with a header row of recognised names
};
// "inmet-2019", "inmet-2000", "epw", "csv": the command line's and JSON's.
std::string_view NomeFormato(FormatoClima f);

// What the file says of its station. Texts in UTF-8 (INMET's ISO-8859-1
// converted).
struct MetaClima {
    FormatoClima formato = FormatoClima::Csv;
    std::string estacao;  // name (INMET ESTACAO, EPW city), may be empty
    std::string codigo;   // INMET code / EPW WMO number, may be empty
    std::optional<double> latitude, longitude;  // degrees
    std::optional<double> altitude;             // m
    std::optional<double> fusoArquivo;          // h from UTC as the file states it (EPW)
    int fusoMinutos = 0;                        // the offset the hours are grouped in
};

// Where an hour's pressure came from.
enum class FontePressao { Arquivo, AltitudeDoArquivo, Usuario };

// A calendar date and hour (no zone).
struct DataHora {
    int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0;
};

// One valid hour of weather.
struct HoraClima {
    std::int64_t utc = 0;  // the hour's stamp, s since 1970-01-01T00:00Z
                           // (INMET: the reading's time; EPW: the start of
                           // the hour the row covers)
    int fusoMinutos = 0;   // local time = utc + fusoMinutos
    DataHora local;        // the stamp in local time
    double TBS = 0;        // °C
    double UR = 0;         // fraction, 0 < UR <= 1
    double TPO = 0;        // °C: from TBS, UR and Patm (the model's)
    double Patm = 0;       // kPa
    FontePressao fontePatm = FontePressao::Arquivo;
    bool urDoOrvalho = false;  // UR computed from the file's dew point
};

// "2026-01-01T00:00:00-03:00".
std::string Iso8601(const HoraClima& h);

// Why a row was skipped (counted, never guessed).
enum class MotivoIgnorada {
    Ilegivel,        // a field that is not a number, a bad date, too few fields
    Faltante,        // dry bulb, or both humidity and dew point, missing
    ForaDosLimites,  // outside the validity limits of Regras
    Repetida,        // a stamp not later than the last one read
};
inline constexpr int kMotivosIgnorada = 4;

struct ContagemLeitura {
    std::int64_t linhas = 0;     // data rows seen
    std::int64_t horas = 0;      // valid hours handed on
    std::int64_t ignoradas = 0;  // rows skipped
    std::array<std::int64_t, kMotivosIgnorada> porMotivo{};
    std::int64_t urDoOrvalho = 0;    // hours whose humidity came from the dew point
    std::int64_t pressaoDoLocal = 0; // hours without the file's pressure
    std::int64_t urLimitada = 0;     // humidity of 100–103 % taken as 100 %
    // Both humidity and dew point given: the humidity is used, and this is
    // the largest |file dew point − dew point from T, RH, p| (°C).
    std::optional<double> maiorDiscordanciaTPO;
};

// The validity limits of a row (suggested limits of the rule set).
struct LimitesClima {
    double Tmin = -40, Tmax = 55;          // °C, open interval
    double PatmMin = 50, PatmMax = 110;    // kPa, open interval
    double URlimite = 1.03;                // above 1 and up to it: taken as 1
};

struct OpcoesLeitura {
    ModeloAr modelo = ModeloAr::Arvent;    // dew point, pressure from altitude
    // Local time's offset (h from UTC) for grouping: overrides INMET's
    // default UTC−3 and an EPW's own zone; a CSV without it is taken as
    // local time at UTC+0.
    std::optional<double> fusoHoras;
    // The site's pressure (kPa) when the file has neither pressure nor
    // elevation; 101.325 when not given either.
    std::optional<double> PatmUsuario;
    LimitesClima limites;
};

// Progress and cancellation of a long read: `progresso` is called now and
// then with the bytes read and the file's size; a set `cancelar` stops the
// read at the next row.
struct Andamento {
    std::function<void(std::uint64_t lidos, std::uint64_t total)> progresso;
    const std::atomic<bool>* cancelar = nullptr;
};

// A weather file read one row at a time, in constant memory.
class LeitorClima {
public:
    virtual ~LeitorClima() = default;
    // Opens the file and reads its header; the form is recognised from the
    // content, not the name. Throws ErroClima.
    static std::unique_ptr<LeitorClima> Abrir(const std::string& arquivo,
                                              const OpcoesLeitura& opcoes = {});
    const MetaClima& Meta() const { return meta_; }
    const ContagemLeitura& Contagem() const { return contagem_; }
    // The next valid hour; false at the end of the file.
    virtual bool Proxima(HoraClima& h) = 0;
    virtual std::uint64_t BytesLidos() const = 0;
    virtual std::uint64_t BytesTotal() const = 0;

protected:
    MetaClima meta_;
    ContagemLeitura contagem_;
};

// Reads the whole file, calling `porHora` for each valid hour in file order.
// Returns false when cancelled. Throws ErroClima.
bool LerClima(const std::string& arquivo, const OpcoesLeitura& opcoes,
              const std::function<void(const HoraClima&)>& porHora,
              MetaClima* meta = nullptr, ContagemLeitura* contagem = nullptr,
              const Andamento& andamento = {});

// ----------------------------------------------------------- moisture ---

inline double BaseSeca(double umidadeBU /* fraction w.b. */) { return umidadeBU / (1 - umidadeBU); }
inline double BaseUmida(double umidadeBS /* fraction d.b. */) { return umidadeBS / (1 + umidadeBS); }

// The product's equation: its registry text (the equation with the
// product's coefficients, "URE = 1-exp(-0,000086541*(T+49,81)*(100*U)^1,8634)").
// The shipped Henderson, Chung–Pfost, Halsey and Oswin forms are recognised
// in the text and solved in closed form; any other text is evaluated by the
// equation evaluator and inverted by bisection.
enum class FormaIsoterma { Henderson, ChungPfost, Halsey, Oswin, Outra };

// How an EMC came out.
enum class SituacaoUE {
    Ok,
    AbaixoDaFaixa,   // the equation's ERH at 0.1 % d.b. is already above the air's RH
    AcimaDaFaixa,    // the ERH at 100 % d.b. is still below the air's RH
    ForaDoDominio,   // the closed form has no value there (T ≤ −C, A + B·T ≤ 0, …)
    Erro,            // the equation cannot be evaluated there
};

struct ResultadoUE {
    SituacaoUE situacao = SituacaoUE::Ok;
    double U = 0;              // d.b., fraction (when Ok)
    bool urLimitada = false;   // the RH was above kURMaximaUE and was taken at it
    double BaseUmida() const { return U / (1 + U); }
    bool Ok() const { return situacao == SituacaoUE::Ok; }
};

// The fits are not meant for near-saturated air: RH above this is taken at
// it, and the result flagged.
inline constexpr double kURMaximaUE = 0.99;
// The bisection's bracket (d.b., fraction), tolerance and cap.
inline constexpr double kUEMinima = 0.001, kUEMaxima = 1.0;
inline constexpr double kToleranciaUE = 1e-7;
inline constexpr int kIteracoesUE = 100;

class Isoterma {
public:
    // Throws ErroClima for an empty text; a text the evaluator refuses shows
    // up as SituacaoUE::Erro in the results.
    explicit Isoterma(std::string textoProduto);
    FormaIsoterma Forma() const { return forma_; }
    const std::string& Texto() const { return texto_; }
    // The recognised coefficients C1…Cn in the text's order (closed forms).
    const std::vector<double>& Coeficientes() const { return c_; }
    // Equilibrium relative humidity (fraction) at T and moisture U (d.b.).
    // Throws ErroAritmetico / ErroEquacao where the equation has no value.
    double URE(double T /* °C */, double U /* d.b. */) const;
    // EMC at T and RH: closed form, or bisection on [kUEMinima, kUEMaxima]
    // (below / above range said, never extrapolated).
    ResultadoUE UE(double T /* °C */, double UR /* fraction */) const;
    // The same by bisection whatever the form (what other equations use).
    ResultadoUE UEBissecao(double T /* °C */, double UR /* fraction */) const;

private:
    std::string texto_;
    FormaIsoterma forma_ = FormaIsoterma::Outra;
    std::vector<double> c_;
};

// ------------------------------------------------------- the grain lot ---

// What storage-life rule applies to a product.
enum class GraoVida { Milho, Soja, Nenhum };
// From the registry's product name: "Milho" (corn, maize) and "Soja"
// (soybean) by their first word, case and accents ignored; others Nenhum.
GraoVida GraoDoProduto(std::string_view produto);

enum class MultiplicadorTemperatura { D535, Thompson };

struct Lote {
    std::string produto;            // registry name, for the report
    std::string equacao;            // registry name, for the report
    std::string textoProduto;       // the product's equation text (Isoterma)
    double umidade = 0.13;          // m_g, fraction w.b.
    std::optional<double> Tgrao;    // °C; nothing: the local day's mean air temperature
    GraoVida grao = GraoVida::Nenhum;
    MultiplicadorTemperatura multiplicador = MultiplicadorTemperatura::D535;
    double danoMecanico = 1.0;      // M_D
};

// The rule set, every value editable; defaults as documented in --help.
struct Regras {
    double dTventilador = 1.0;      // °C of fan heat (range 0–3)
    double dTresfriamento = 5.0;    // °C: cooling needs T_p <= T_g − it (3–10)
    double URmax = 0.85;            // ambient RH limit, fraction (0.65–0.90)
    double faixa = 0.005;           // EMC dead band, fraction w.b. (0–0.01)
    double margemOrvalho = 0.0;     // °C (0–2)
    std::optional<double> vazaoEspecifica;  // Q, m³/(min·t): drying capacity and time
    std::optional<double> umidadeFinal;     // target, fraction w.b.
    // The drying potential of every hour; a caller that shows neither it
    // nor the drying capacity may spare it (it is most of an hour's work).
    // Always computed with a specific air flow.
    bool potencial = true;
};

// Hour classes in their order of precedence.
enum class ClasseHora { Condensa, Reumedece, Aera, Seca, Resfria, Nenhuma };
// "condensa", "reumedece", "aera", "seca", "resfria", "nenhuma".
std::string_view NomeClasse(ClasseHora c);

struct Sinais {
    bool condensacao = false;   // F2: T_dp >= T_g − margin
    bool resfriamento = false;  // F3: T_p <= T_g − ΔT_cool
    bool umidoDemais = false;   // F4: RH_a > RH_max
    bool secagem = false;       // F5: EMC_p <= m_g − δ
    bool reumedecimento = false;// F6: EMC_p >= m_g + δ and W > W_eq
    bool telhado = false;       // F7: T_a < T_dp of the exhaust (advisory)
    bool resfria = false;       // COOL = F3 and not F4 and not F2
    bool aera = false;          // AERATE = COOL and not F6
    bool seca = false;          // DRY = F5 and not F2
};

// Drying potential of air heated by the fan, moving adiabatically (constant
// wet bulb) to equilibrium with grain at moisture U.
struct PotencialSecagem {
    bool ok = false;        // false: no equilibrium found on [t*, T_p + 40]
    double tSaida = 0;      // °C
    double URsaida = 0;     // fraction
    double dW = 0;          // kg water / kg dry air (negative: the air wets the grain)
    double dWvolume = 0;    // kg water / m³ of the ambient air
    double volume = 0;      // m³/kg dry air of the ambient air (what the fan draws in)
};
PotencialSecagem Potencial(const FuncoesAr& f, double Ta /* °C */, double URa /* fraction */,
                           double Patm /* kPa */, double dTventilador /* °C */,
                           const Isoterma& iso, double U /* d.b. */);

// One analysed hour.
struct HoraAnalisada {
    HoraClima ar;
    double Tgrao = 0;            // °C used
    bool TgraoEstimada = false;  // the day's mean air temperature
    double W = 0;                // kg/kg, ambient and plenum
    double Tplenum = 0, URplenum = 0;
    ResultadoUE UEplenum;        // EMC of the plenum air
    ResultadoUE UEar;            // EMC of the ambient air
    double Weq = 0;              // kg/kg, the grain's own
    double TPOexaustao = 0;      // °C
    Sinais sinais;
    ClasseHora classe = ClasseHora::Nenhuma;
    PotencialSecagem potencial;  // at the lot's moisture
    std::optional<double> aguaKgT;   // ṁ·max(ΔW,0)·1 h, kg per t (with Q)
    std::optional<double> vidaUsada; // fraction of the storage life, this hour
};

// Classifies one hour with a known grain temperature.
HoraAnalisada AnalisaHora(const FuncoesAr& f, const HoraClima& ar, const Lote& lote,
                          const Isoterma& iso, const Regras& regras, double Tgrao,
                          bool TgraoEstimada = false);

// -------------------------------------------------------- storage life ---

// Allowable storage time of shelled corn to 0.5 % dry-matter loss, h.
inline constexpr double kTempoReferencia = 230.7;  // h at 15.6 °C, 25 % w.b.
double MultiplicadorUmidadeMilho(double umidadeBU /* fraction */);
double MultiplicadorTemperaturaMilho(double T /* °C */, double umidadeBU /* fraction */,
                                     MultiplicadorTemperatura m);
double TempoArmazenamento(double T /* °C */, double umidadeBU /* fraction */,
                          MultiplicadorTemperatura m = MultiplicadorTemperatura::D535,
                          double danoMecanico = 1.0);
// Soybean as corn 3 percentage points wetter (approximate).
inline constexpr double kDeslocamentoSoja = 0.03;
// The AST (h) of the lot's product; nothing for products without a rule.
std::optional<double> TempoArmazenamentoLote(const Lote& lote, double T /* °C */);
// True when the lot's storage life is an approximation (soybean).
bool VidaAproximada(const Lote& lote);

// -------------------------------------------------- natural-air drying ---

// Water to remove per tonne at filling, kg.
double AguaARemover(double inicialBU, double finalBU);
// Dry-air flow through a tonne, kg/h, at the ambient air's specific volume.
double FluxoArSeco(double vazaoEspecifica /* m³/(min·t) */, double volume /* m³/kg */);
// Hours the cooling front needs: 16.7 / Q.
double HorasFrenteResfriamento(double vazaoEspecifica /* m³/(min·t) */);

// ------------------------------------------------------------ summary ---

struct ResumoPeriodo {
    int ano = 0, mes = 0;        // local calendar month; 0 and 0 for the total
    std::int64_t horas = 0;      // hours with valid data
    std::int64_t resfria = 0, aera = 0, seca = 0, reumedece = 0, condensa = 0;
    std::int64_t telhado = 0;
    std::int64_t aeraSeguidas = 0;  // longest run of consecutive aerate hours
    double tbsMedia = 0, urMedia = 0;   // ambient air
    std::optional<double> ueMedia;      // mean of the plenum air's hourly EMCs, w.b.
    std::optional<double> ueArMedia;    // mean of the ambient air's hourly EMCs, w.b.
    std::int64_t horasUE = 0;           // hours whose plenum EMC is in the mean
    std::optional<double> aguaKgT;      // Σ ṁ·max(ΔW,0), kg/t (with Q)
    std::optional<double> vidaUsada;    // fraction in the period
    std::optional<double> vidaAcumulada;// fraction up to the end of the period
};

// Hour of day (local) × calendar month of aerate hours, and of hours with
// data, over every year of the file.
struct MatrizHoras {
    std::array<std::array<int, 24>, 12> aera{};
    std::array<std::array<int, 24>, 12> horas{};
};

// Natural-air drying to the target, hour by hour from the file's start with
// the fan always on.
struct ResultadoSecagem {
    double aguaRemover = 0;               // kg/t
    bool alvoAlcancavel = false;          // some hour's plenum EMC <= target
    std::optional<double> horas;          // hours until the water is removed
    std::optional<std::string> quando;    // the hour it is reached, ISO 8601
    double aguaRemovida = 0;              // kg/t by the end (or the stop)
};

struct ResultadoClima {
    MetaClima meta;
    ContagemLeitura contagem;
    ModeloAr modelo = ModeloAr::Arvent;
    std::vector<ResumoPeriodo> meses;
    ResumoPeriodo total;
    MatrizHoras matriz;
    std::optional<double> horasFrente;     // cooling-front time (with Q)
    std::optional<ResultadoSecagem> secagem;  // with Q and the target
    double PatmMedia = 0;                  // kPa, mean station pressure of the hours
    double TgraoMedia = 0;                 // °C, mean of the hours' grain temperatures (the chart's boundaries)
    bool TgraoEstimada = false;
    bool vidaAproximada = false;
    bool semVida = false;                  // the product has no storage-life rule
    bool cancelado = false;
};

// Accumulates analysed hours in constant memory (a day's hours at most are
// held, for the day's mean air temperature when the grain's is not given).
class AnaliseClima {
public:
    AnaliseClima(ModeloAr modelo, Lote lote, Regras regras);
    ~AnaliseClima();
    AnaliseClima(const AnaliseClima&) = delete;
    AnaliseClima& operator=(const AnaliseClima&) = delete;
    // Called for each analysed hour, in order, as soon as it is classified.
    void PorHora(std::function<void(const HoraAnalisada&)> f);
    void Adiciona(const HoraClima& h);
    // Classifies what is held and closes the totals.
    ResultadoClima Conclui(const MetaClima& meta, const ContagemLeitura& contagem);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

// The file read and analysed in one pass. On cancel, the result has
// `cancelado` set and nothing else of it is to be used. Throws ErroClima.
ResultadoClima AnalisaArquivo(const std::string& arquivo, const OpcoesLeitura& opcoes,
                              const Lote& lote, const Regras& regras,
                              const std::function<void(const HoraAnalisada&)>& porHora = {},
                              const Andamento& andamento = {});

// ------------------------------------------- boundaries on the chart ---

// The decision boundaries as the chart draws them (x dry bulb °C, y mixing
// ratio kg/kg at Patm).
// Condensation: W = W_s(T_g − margin), a horizontal line.
double FronteiraCondensacao(const FuncoesAr& f, double Tgrao, const Regras& r, double Patm);
// Cooling limit: T_a = T_g − ΔT_cool − ΔT_fan, a vertical line.
double FronteiraResfriamento(double Tgrao, const Regras& r);
// Humidity limit: W of air at T with RH_max.
double FronteiraURmax(const FuncoesAr& f, double T, const Regras& r, double Patm);
// EMC = m_g isoline: W = W(T + ΔT_fan, ERH(T + ΔT_fan, M_g)); below it the
// air dries the grain. Nothing where the equation or the air has no value.
std::optional<double> IsolinhaUE(const FuncoesAr& f, double T, const Isoterma& iso,
                                 double umidadeBU, const Regras& r, double Patm);

}  // namespace arvent::grao
