// The weather files: INMET automatic stations (both forms), EnergyPlus EPW
// and a CSV with a header row, each read one line at a time so that a
// decade of hours costs no more memory than a day.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "grain/clima.h"
#include "base/erros.h"

namespace arvent::grao {

// Csv leaves the switch for the final return, which also gives every path a value.
std::string_view NomeFormato(FormatoClima f) {
    switch (f) {
        case FormatoClima::Inmet2019: return "inmet-2019";
        case FormatoClima::Inmet2000: return "inmet-2000";
        case FormatoClima::Epw: return "epw";
        case FormatoClima::Csv: break;
    }
    return "csv";
}

// The sign is written apart from the absolute offset, so -30 minutes gives "-00:30", where -30 /
// 60 alone would lose it. An offset of -180 gives "-03:00".
std::string Iso8601(const HoraClima& h) {
    const DataHora& d = h.local;
    const int fuso = std::abs(h.fusoMinutos);
    char texto[40];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:00%c%02d:%02d", d.ano, d.mes, d.dia, d.hora,
                  d.minuto, h.fusoMinutos < 0 ? '-' : '+', fuso / 60, fuso % 60);
    return texto;
}

namespace {

// Shared by the messages of Inmet, Csv and LeitorClima::Abrir. The column names quoted here must
// stay in step with the lists in Csv::Colunas.
constexpr const char* kEsperado =
    "expected one of: an INMET automatic-station CSV (metadata lines such as 'ESTACAO:;NAME', then a column "
    "line starting 'Data' or 'DATA'), an EnergyPlus EPW (first line 'LOCATION,...'), or a CSV whose header "
    "row names a time ('datetime', 'timestamp', 'data_hora', 'time', or 'date'/'data' with 'hour'/'hora', or "
    "'year', 'month', 'day', 'hour'), a dry bulb ('t', 'temp', 'temperature', 'tdb', 'dry_bulb', "
    "'temperatura', 't2m', ...) and a relative humidity ('rh', 'ur', 'umidade', 'rh2m', ...) or a dew point "
    "('td', 'tdp', 'dew_point', 'orvalho', 't2mdew', ...)";

// ---------------------------------------------------------- calendar ---

std::int64_t DiasDesde1970(int a, int m, int d) {
    // Counts years from March, so that the leap day is the last of its year and month lengths
    // follow one formula. For 1970-01-01 the year becomes 1969, the day of the year 306 and the
    // total 719468, which the last line subtracts to give 0.
    a -= m <= 2;
    const std::int64_t era = (a >= 0 ? a : a - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(a - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DiasDesde1970, with the time of day added. Seconds within a minute are dropped.
DataHora Civil(std::int64_t segundos) {
    // Rounds down for times before 1970 too: -1 s gives day -1 with 86399 s left, that is 23:59 on
    // 1969-12-31. Plain division would give day 0 and a negative rest.
    std::int64_t z = segundos >= 0 ? segundos / 86400 : (segundos - 86399) / 86400;
    const std::int64_t resto = segundos - z * 86400;
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The three corrections take out leap days before dividing by 365, so the last day of a 4, 100
    // or 400-year cycle does not spill into another year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, so 10 and 11 are January and February, which belong to the
    // next civil year.
    const unsigned mp = (5 * doy + 2) / 153;
    DataHora d;
    d.dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.ano = static_cast<int>(yoe + era * 400 + (d.mes <= 2));
    d.hora = static_cast<int>(resto / 3600);
    d.minuto = static_cast<int>(resto % 3600 / 60);
    return d;
}

// Hour 24 passes here. The CSV reader relies on it: its arithmetic in seconds turns 24:00 into
// 00:00 of the next day. The INMET reader refuses 24 itself, and the EPW reader checks its own
// hours.
bool DataValida(int a, int m, int d, int h, int mi) {
    static constexpr int kDias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || h < 0 || h > 24 || mi < 0 || mi > 59) return false;
    const bool bissexto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    // The table gives February 29 days and this line takes one off in a common year: 2000 keeps
    // 29, 1900 has 28.
    return d <= (m == 2 && !bissexto ? 28 : kDias[m - 1]);
}

// ------------------------------------------------------------- texts ---

// Upper-case ASCII, accents dropped, of a Latin-1 or UTF-8 text.
std::string Normaliza(std::string_view s, bool maiusculas) {
    // One letter for each Latin-1 code from 0xC0 to 0xFF, found by the code less 0xC0: É is 0xC9,
    // entry 9, an "E". The string must keep its 64 entries in this order.
    static const char kBase[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTSaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // In UTF-8 these letters are 0xC3 and a second byte 0x40 below the Latin-1 code: É is
            // C3 89, and 0x89 + 0x40 is 0xC9. Both encodings then share the table.
            if (c == 0xC3 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
                c = static_cast<unsigned char>(static_cast<unsigned char>(s[++i]) + 0x40);
            } else if (c >= 0xC2 && c < 0xF5 && i + 1 < s.size() &&
                       (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
                // Another UTF-8 sequence (°, ², …): dropped with its tail.
                while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
                r += ' ';
                continue;
            }
            // The other high codes, such as the Latin-1 degree sign, become a blank.
            if (c >= 0xC0) c = static_cast<unsigned char>(kBase[c - 0xC0]);
            else c = ' ';
        }
        r += static_cast<char>(maiusculas ? std::toupper(c) : std::tolower(c));
    }
    return r;
}

// Tests structure only: each lead byte must be followed by its number of continuation bytes. Plain
// ASCII and an empty text pass.
bool Utf8Valido(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces; -1 for a byte that cannot
        // start a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + n >= s.size() + (n == 0)) return false;
        for (int k = 1; k <= n; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// A file's text in UTF-8: INMET writes ISO-8859-1.
std::string ParaUtf8(std::string_view s) {
    // Text that is already valid is copied unchanged, so a station name stored in UTF-8 is not
    // encoded twice.
    if (Utf8Valido(s)) return std::string(s);
    std::string r;
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            r += ch;
        } else {
            // A Latin-1 code is its Unicode code point and needs two bytes from 0x80 up: ã, 0xE3,
            // becomes C3 A3.
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

// Returns a view into the caller's text, with quotes trimmed like blanks, so the text must outlive
// the result.
std::string_view Apara(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '"' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Fills `campos` with views into `linha`, which must not change while they are used. There is
// always at least one field, and empty ones are kept so that column numbers hold: "a;;b;" gives
// four.
void Divide(std::string_view linha, char sep, std::vector<std::string_view>& campos) {
    campos.clear();
    size_t inicio = 0;
    for (;;) {
        const size_t p = linha.find(sep, inicio);
        if (p == std::string_view::npos) {
            campos.push_back(Apara(linha.substr(inicio)));
            return;
        }
        campos.push_back(Apara(linha.substr(inicio, p - inicio)));
        inicio = p + 1;
    }
}

// A number with "." or "," as decimal mark ("887,7", ",8", "1.5e3"). Empty
// for an empty field or one that is not a number.
enum class Leitura { Numero, Vazio, Invalido };
// Only a field read to its last character is a Numero. "1,234.5" becomes "1.234.5", where reading
// stops at the second point, and gives Invalido. `v` means something only with Numero.
Leitura LeValor(std::string_view s, double& v) {
    s = Apara(s);
    if (s.empty()) return Leitura::Vazio;
    char buf[64];
    // A field that does not fit the buffer is no weather value, and refusing it here keeps the
    // copy below within bounds.
    if (s.size() >= sizeof buf) return Leitura::Invalido;
    size_t n = 0;
    for (char c : s) buf[n++] = c == ',' ? '.' : c;
    const char* inicio = buf;
    // from_chars accepts a minus sign but no plus.
    if (*inicio == '+') ++inicio;
    // from_chars takes no leading "." ("-,8" and ",8" occur).
    char buf2[66];
    if (*inicio == '.' || (*inicio == '-' && inicio[1] == '.')) {
        size_t k = 0;
        // The sign is moved first so that the zero goes between it and the point: "-,8" becomes
        // "-0.8".
        if (*inicio == '-') buf2[k++] = *inicio++;
        buf2[k++] = '0';
        while (inicio < buf + n) buf2[k++] = *inicio++;
        inicio = buf2;
        n = k;
        const auto r = std::from_chars(buf2, buf2 + n, v);
        return r.ec == std::errc() && r.ptr == buf2 + n && std::isfinite(v) ? Leitura::Numero : Leitura::Invalido;
    }
    const char* fim = buf + n;
    const auto r = std::from_chars(inicio, fim, v);
    // from_chars also reads "inf" and "nan"; isfinite keeps them out of the range checks and sums.
    return r.ec == std::errc() && r.ptr == fim && std::isfinite(v) ? Leitura::Numero : Leitura::Invalido;
}

// The whole text must be an integer; leading zeros are fine, so "08" gives 8. `v` may have been
// written even when the result is false, as with "12x".
bool Inteiro(std::string_view s, int& v) {
    s = Apara(s);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// --------------------------------------------------------- line input ---

class Linhas {
public:
    // Binary mode makes the characters read agree with the file's size, on which the progress
    // figures rest. The size is taken by going to the end and back.
    explicit Linhas(const std::string& arquivo) : in_(arquivo, std::ios::binary) {
        if (!in_) throw ErroClima("cannot open the weather file " + arquivo);
        in_.seekg(0, std::ios::end);
        total_ = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in_.tellg()));
        in_.seekg(0);
    }
    // A line longer than any weather row (a binary file, a file without
    // line ends) is not held whole: it comes back as one unreadable byte.
    static constexpr std::streamsize kMaiorLinha = 1 << 16;
    // False only at the end of the file. A blank line still has its line end in gcount, so it
    // comes back as an empty text.
    bool Le(std::string& linha) {
        in_.getline(buf_.data(), kMaiorLinha);
        const std::streamsize n = in_.gcount();
        if (n == 0 && !in_) return false;
        // The failure without end of file means that the buffer filled before a line end came. The
        // state must be cleared before the rest of the line can be skipped.
        if (in_.fail() && !in_.eof()) {
            in_.clear();
            in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            lidos_ += static_cast<std::uint64_t>(n + in_.gcount());
            // The byte is not blank, so a data row replaced by it is counted and then refused as
            // Ilegivel, not passed over like an empty line.
            linha.assign(1, '\x01');
            return true;
        }
        lidos_ += static_cast<std::uint64_t>(n);
        // gcount counts the line end taken; the last line may have none.
        linha.assign(buf_.data(), static_cast<size_t>(n) - (in_.eof() ? 0 : 1));
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        // A UTF-8 byte order mark would otherwise stick to the first header name or to "LOCATION"
        // and spoil the match.
        if (primeira_) {
            primeira_ = false;
            if (linha.rfind("\xEF\xBB\xBF", 0) == 0) linha.erase(0, 3);
        }
        return true;
    }
    // Starts again from the first line. The flags are cleared first because seekg does nothing on
    // a stream in failure, its state after a read to the end. The byte count and the byte order
    // mark check start over as well.
    void Volta() {
        in_.clear();
        in_.seekg(0);
        lidos_ = 0;
        primeira_ = true;
    }
    // Capped at the size taken on opening, so progress cannot pass the total if the file grows.
    std::uint64_t Lidos() const { return std::min(lidos_, total_); }
    std::uint64_t Total() const { return total_; }

private:
    std::ifstream in_;
    std::vector<char> buf_ = std::vector<char>(kMaiorLinha);
    std::uint64_t total_ = 0, lidos_ = 0;
    bool primeira_ = true;
};

// ---------------------------------------------------- the row checks ---

// One row's values, before the checks.
struct Bruta {
    // Seconds since 1970-01-01 00:00 UTC, whatever time zone the file uses.
    std::int64_t utc = 0;
    std::optional<double> T, UR, TPO, Patm;  // UR fraction, Patm kPa
};

// What the three readers share. A derived constructor reads the header into meta_ and then calls
// FixaPressaoDoLocal; its Proxima splits lines, fills a Bruta and hands it to Valida. Valida alone
// accepts hours and keeps the state between them.
class Base : public LeitorClima {
public:
    Base(const std::string& arquivo, const OpcoesLeitura& o) : linhas_(arquivo), o_(o), f_(&FuncoesDe(o.modelo)) {}
    std::uint64_t BytesLidos() const override { return linhas_.Lidos(); }
    std::uint64_t BytesTotal() const override { return linhas_.Total(); }

protected:
    // The enumerator's value is the index into porMotivo, and both counts rise together so that
    // the motives add up to the total.
    void Ignora(MotivoIgnorada m) {
        ++contagem_.ignoradas;
        ++contagem_.porMotivo[static_cast<int>(m)];
    }

    // The pressure of hours without the file's: the file's elevation by the
    // model's rule (where it gives a pressure within the limits), else the
    // user's.
    void FixaPressaoDoLocal() {
        // Has to run after the header has set meta_.altitude and before the first Valida, which
        // takes this pressure for rows without their own.
        if (meta_.altitude) {
            try {
                const double p = f_->PressaoAtmosferica(*meta_.altitude);
                if (p > o_.limites.PatmMin && p < o_.limites.PatmMax) {
                    PatmLocal_ = p;
                    fonteLocal_ = FontePressao::AltitudeDoArquivo;
                    return;
                }
            } catch (const ErroAritmetico&) {
            }
        }
        // Without the user's pressure, the standard atmosphere at sea level in kPa. Neither is
        // tested here: Valida holds it to the limits at each row that uses it.
        PatmLocal_ = o_.PatmUsuario.value_or(101.325);
        fonteLocal_ = FontePressao::Usuario;
    }

    // Checks a row; true with `h` filled for a valid hour.
    bool Valida(const Bruta& b, HoraClima& h) {
        // Each refusal goes through Ignora exactly once, and `h` is touched only after the last
        // check, so a refused row leaves the caller's hour as it was.
        const LimitesClima& L = o_.limites;
        if (!b.T || (!b.UR && !b.TPO)) {
            Ignora(MotivoIgnorada::Faltante);
            return false;
        }
        const double T = *b.T;
        // Limits are exclusive, and the negated form also refuses NaN.
        if (!(T > L.Tmin && T < L.Tmax)) {
            Ignora(MotivoIgnorada::ForaDosLimites);
            return false;
        }
        double p = PatmLocal_;
        FontePressao fonte = fonteLocal_;
        // The row's own pressure replaces the site's. If it is outside the limits the row is
        // dropped; there is no falling back to the site's.
        if (b.Patm) {
            p = *b.Patm;
            fonte = FontePressao::Arquivo;
        }
        if (!(p > L.PatmMin && p < L.PatmMax)) {
            Ignora(MotivoIgnorada::ForaDosLimites);
            return false;
        }
        double UR = 0;
        bool doOrvalho = false;
        const double PVS = f_->PressaoVaporSaturado(T);
        if (b.UR) {
            UR = *b.UR;
        } else {
            if (!(*b.TPO > L.Tmin && *b.TPO < L.Tmax)) {
                Ignora(MotivoIgnorada::ForaDosLimites);
                return false;
            }
            // The vapour pressure of the air is the saturation pressure at its dew point, so
            // dividing by that at the dry bulb gives the relative humidity. Equal temperatures
            // give 1.
            UR = f_->PressaoVaporSaturado(*b.TPO) / PVS;
            doOrvalho = true;
        }
        bool limitada = false;
        // Readings slightly above saturation, up to URlimite, are taken as saturated and counted;
        // higher ones fail the next test.
        if (UR > 1 && UR <= L.URlimite) {
            UR = 1;
            limitada = true;
        }
        if (!(UR > 0 && UR <= 1)) {
            Ignora(MotivoIgnorada::ForaDosLimites);
            return false;
        }
        // Hours must come in strictly rising order. Only accepted rows move `ultima_`, so a row
        // refused for its values does not stop a good row for the same hour.
        if (temUltima_ && b.utc <= ultima_) {
            Ignora(MotivoIgnorada::Repetida);
            return false;
        }
        double TPO = 0;
        try {
            // Computed even when the file gives a dew point, so that the hour's TPO always agrees
            // with its UR and the chosen model. The file's value serves only the comparison below.
            TPO = f_->TemperaturaPontoOrvalho(UR * PVS, T);
        } catch (const ErroAritmetico&) {
            Ignora(MotivoIgnorada::ForaDosLimites);
            return false;
        }
        if (b.UR && b.TPO) {
            const double d = std::abs(*b.TPO - TPO);
            if (!contagem_.maiorDiscordanciaTPO || d > *contagem_.maiorDiscordanciaTPO)
                contagem_.maiorDiscordanciaTPO = d;
        }
        temUltima_ = true;
        ultima_ = b.utc;
        h.utc = b.utc;
        h.fusoMinutos = meta_.fusoMinutos;
        // The local time is derived back from UTC and the reader's offset: 15:00 UTC with -180
        // minutes gives 12:00.
        h.local = Civil(b.utc + 60 * static_cast<std::int64_t>(meta_.fusoMinutos));
        h.TBS = T;
        h.UR = UR;
        h.TPO = TPO;
        h.Patm = p;
        h.fontePatm = fonte;
        h.urDoOrvalho = doOrvalho;
        ++contagem_.horas;
        // Adding a bool counts 0 or 1. Each of these counters covers accepted hours only.
        contagem_.urDoOrvalho += doOrvalho;
        contagem_.pressaoDoLocal += fonte != FontePressao::Arquivo;
        contagem_.urLimitada += limitada;
        return true;
    }

    // Rounds to the nearest minute, so 5.75 h gives 345 and -3.5 h gives -210.
    static int Minutos(double horas) { return static_cast<int>(std::lround(horas * 60)); }

    Linhas linhas_;
    OpcoesLeitura o_;
    const FuncoesAr* f_;
    std::string linha_;
    // Views into linha_: each call to Le makes them stale until Divide runs again.
    std::vector<std::string_view> campos_;

private:
    double PatmLocal_ = 101.325;
    FontePressao fonteLocal_ = FontePressao::Usuario;
    bool temUltima_ = false;
    // Has meaning only once temUltima_ is set, since 0 is itself a possible time.
    std::int64_t ultima_ = 0;
};

// ---------------------------------------------------------------- INMET ---

bool ColunaDeDados(std::string_view linha) {
    // Tells the column line from metadata that also starts with the word: "DATA DE FUNDACAO:" ends
    // in a colon, "Data" and "DATA (YYYY-MM-DD)" do not.
    const std::string_view primeiro = Apara(linha.substr(0, linha.find(';')));
    return (primeiro.rfind("Data", 0) == 0 || primeiro.rfind("DATA", 0) == 0) && !primeiro.empty() &&
           primeiro.back() != ':';
}

class Inmet : public Base {
public:
    Inmet(const std::string& arquivo, const OpcoesLeitura& o) : Base(arquivo, o) {
        int n = 0;
        bool achou = false;
        // Lines before the column line are metadata. The limit of 30 keeps a wrong file from being
        // read through to its end.
        while (n < 30 && linhas_.Le(linha_)) {
            ++n;
            if (ColunaDeDados(linha_)) {
                achou = true;
                break;
            }
            Metadado(linha_);
        }
        if (!achou) throw ErroClima("no column line starting 'Data' in the INMET file; " + std::string(kEsperado));
        Divide(linha_, ';', campos_);
        std::vector<std::string> nomes;
        // Normalised copies, so that accents, letter case and encoding do not matter in the
        // searches below.
        for (auto c : campos_) nomes.push_back(Normaliza(c, true));
        // The older form gives the date's pattern in the first heading, as in "DATA (YYYY-MM-DD)".
        meta_.formato = nomes[0].find("YYYY") != std::string::npos || nomes[0].find('(') != std::string::npos
                            ? FormatoClima::Inmet2000
                            : FormatoClima::Inmet2019;
        // The first heading starting "HORA" is the hour. For the measured values a later match
        // replaces an earlier one, so the phrases must be long enough to miss the other
        // temperature and humidity columns.
        for (size_t k = 0; k < nomes.size(); ++k) {
            const std::string& s = nomes[k];
            const auto tem = [&](const char* p) { return s.find(p) != std::string::npos; };
            if (k == 0) colData_ = 0;
            else if (colHora_ < 0 && s.rfind("HORA", 0) == 0) colHora_ = static_cast<int>(k);
            else if (tem("BULBO SECO")) colT_ = static_cast<int>(k);
            else if (tem("PONTO DE ORVALHO")) colTPO_ = static_cast<int>(k);
            else if (tem("UMIDADE RELATIVA DO AR")) colUR_ = static_cast<int>(k);
            else if (tem("NIVEL DA ESTACAO")) colP_ = static_cast<int>(k);
        }
        // Pressure is not required: rows without it take the site's.
        if (colHora_ < 0 || colT_ < 0 || (colUR_ < 0 && colTPO_ < 0))
            throw ErroClima("the INMET column line lacks " +
                            std::string(colHora_ < 0  ? "the hour column ('Hora UTC')"
                                        : colT_ < 0   ? "the dry-bulb column ('... BULBO SECO ...')"
                                                      : "both the humidity ('UMIDADE RELATIVA DO AR') and the "
                                                        "dew-point ('PONTO DE ORVALHO') columns"));
        // Row times are UTC, so this offset changes only the local time shown, never the order or
        // instant of the hours.
        meta_.fusoMinutos = Minutos(o.fusoHoras.value_or(-3.0));
        FixaPressaoDoLocal();
    }

    bool Proxima(HoraClima& h) override {
        while (linhas_.Le(linha_)) {
            if (Apara(linha_).empty()) continue;
            // Blank lines are not counted. Every counted line ends as an accepted hour or under
            // one motive, so at the end `linhas` equals `horas` plus `ignoradas`.
            ++contagem_.linhas;
            Divide(linha_, ';', campos_);
            Bruta b;
            if (!Linha(b)) {
                Ignora(MotivoIgnorada::Ilegivel);
                continue;
            }
            if (Valida(b, h)) return true;
        }
        return false;
    }

private:
    void Metadado(std::string_view linha) {
        const size_t p = linha.find(';');
        if (p == std::string_view::npos) return;
        // The value ends at the next ";", so trailing empty cells do not become part of it.
        // Unknown keys are passed over.
        const std::string chave = Normaliza(Apara(linha.substr(0, p)), true);
        std::string_view valor = Apara(linha.substr(p + 1));
        if (const size_t q = valor.find(';'); q != std::string_view::npos) valor = Apara(valor.substr(0, q));
        double v = 0;
        // An altitude or coordinate that cannot be read stays empty; for the altitude this sends
        // FixaPressaoDoLocal to the user's pressure.
        const auto numero = [&]() -> std::optional<double> {
            return LeValor(valor, v) == Leitura::Numero ? std::optional(v) : std::nullopt;
        };
        if (chave.rfind("ESTACAO", 0) == 0) meta_.estacao = ParaUtf8(valor);
        else if (chave.rfind("CODIGO", 0) == 0) meta_.codigo = ParaUtf8(valor);
        else if (chave.rfind("LATITUDE", 0) == 0) meta_.latitude = numero();
        else if (chave.rfind("LONGITUDE", 0) == 0) meta_.longitude = numero();
        else if (chave.rfind("ALTITUDE", 0) == 0) meta_.altitude = numero();
    }

    // INMET's missing value: empty, or -9999 in the older files.
    static Leitura Valor(const std::vector<std::string_view>& c, int k, std::optional<double>& v) {
        // A missing column or a row cut short counts as a missing value, not as an unreadable row.
        if (k < 0 || k >= static_cast<int>(c.size())) return Leitura::Vazio;
        double x = 0;
        const Leitura l = LeValor(c[k], x);
        // The half unit makes the test independent of how -9999 was rounded. A missing value
        // leaves `v` empty yet returns Numero: only Invalido makes Linha refuse the row.
        if (l == Leitura::Numero && x > -9999 + 0.5) v = x;
        return l == Leitura::Invalido ? l : Leitura::Numero;
    }

    bool Linha(Bruta& b) {
        // The hour and the dry bulb must be there; later columns may be cut off.
        if (static_cast<int>(campos_.size()) <= std::max(colHora_, colT_)) return false;
        // "2026/01/01" or "2018-01-01"; "0000 UTC" or "00:00".
        const std::string_view d = campos_[colData_];
        // Taken by position: year at 0, month at 5, day at 8. The characters between are not
        // looked at, which lets both separators through.
        int a = 0, m = 0, dia = 0;
        if (d.size() < 10 || !Inteiro(d.substr(0, 4), a) || !Inteiro(d.substr(5, 2), m) ||
            !Inteiro(d.substr(8, 2), dia))
            return false;
        // "0000 UTC" and "00:00" both reduce to "0000". Three digits are read too: "900" is 9:00,
        // by the division by 100 below.
        std::string digitos;
        for (char c : campos_[colHora_]) {
            if (c >= '0' && c <= '9') digitos += c;
            else if (c != ':' && c != ' ' && c != 'U' && c != 'T' && c != 'C') return false;
        }
        if (digitos.size() < 3 || digitos.size() > 4) return false;
        int hhmm = 0;
        Inteiro(digitos, hhmm);
        const int hora = hhmm / 100, minuto = hhmm % 100;
        // DataValida lets 24 through, so the hour is limited again here.
        if (!DataValida(a, m, dia, hora, minuto) || hora > 23) return false;
        b.utc = DiasDesde1970(a, m, dia) * 86400 + hora * 3600 + minuto * 60;
        std::optional<double> ur, p;
        if (Valor(campos_, colT_, b.T) == Leitura::Invalido || Valor(campos_, colTPO_, b.TPO) == Leitura::Invalido ||
            Valor(campos_, colUR_, ur) == Leitura::Invalido || Valor(campos_, colP_, p) == Leitura::Invalido)
            return false;
        // The file has percent; the checks and the hour use a fraction.
        if (ur) b.UR = *ur / 100;
        // 887.7 hPa becomes 88.77 kPa.
        if (p) b.Patm = *p / 10;  // mB = hPa
        return true;
    }

    // -1 marks a heading that was not found; Valor reads such a column as empty.
    int colData_ = 0, colHora_ = -1, colT_ = -1, colTPO_ = -1, colUR_ = -1, colP_ = -1;
};

// ------------------------------------------------------------------ EPW ---

class Epw : public Base {
public:
    Epw(const std::string& arquivo, const OpcoesLeitura& o) : Base(arquivo, o) {
        meta_.formato = FormatoClima::Epw;
        linhas_.Le(linha_);
        Divide(linha_, ',', campos_);
        double v = 0;
        // The zone is the ninth field and the elevation the tenth. A shorter line leaves the zone
        // empty and is refused just below.
        if (campos_.size() >= 10) {
            meta_.estacao = ParaUtf8(campos_[1]);
            meta_.codigo = std::string(campos_[5]);
            if (LeValor(campos_[6], v) == Leitura::Numero) meta_.latitude = v;
            if (LeValor(campos_[7], v) == Leitura::Numero) meta_.longitude = v;
            if (LeValor(campos_[8], v) == Leitura::Numero) meta_.fusoArquivo = v;
            if (LeValor(campos_[9], v) == Leitura::Numero) meta_.altitude = v;
        }
        // Rows are in local time, so without the zone no UTC instant can be computed.
        if (!meta_.fusoArquivo)
            throw ErroClima("the EPW LOCATION line has no time zone (field 9: hours from GMT)");
        static constexpr const char* kCabecalho[] = {"DESIGN CONDITIONS", "TYPICAL/EXTREME PERIODS",
                                                     "GROUND TEMPERATURES", "HOLIDAYS/DAYLIGHT SAVING",
                                                     "COMMENTS 1", "COMMENTS 2", "DATA PERIODS"};
        // The seven lines must follow in this order. Only the start is compared, so "SAVING"
        // accepts "SAVINGS" as well.
        for (const char* esperado : kCabecalho) {
            if (!linhas_.Le(linha_) || Normaliza(linha_, true).rfind(esperado, 0) != 0)
                throw ErroClima(std::string("the EPW header lacks its '") + esperado +
                                "' line (an EPW has 8 header lines: LOCATION, DESIGN CONDITIONS, "
                                "TYPICAL/EXTREME PERIODS, GROUND TEMPERATURES, HOLIDAYS/DAYLIGHT SAVINGS, "
                                "COMMENTS 1, COMMENTS 2, DATA PERIODS)");
        }
        // linha_ still holds the last header line, DATA PERIODS, whose third field is the number
        // of records per hour.
        Divide(linha_, ',', campos_);
        int porHora = 1;
        if (campos_.size() > 2 && Inteiro(campos_[2], porHora) && porHora != 1)
            throw ErroClima("the EPW has " + std::to_string(porHora) +
                            " records per hour; only hourly files (1 record per hour) are read");
        // Two offsets are kept apart: the file's turns row times into UTC, while the user's, if
        // given, only changes the local time shown.
        fusoArquivo_ = Minutos(*meta_.fusoArquivo);
        meta_.fusoMinutos = o.fusoHoras ? Minutos(*o.fusoHoras) : fusoArquivo_;
        FixaPressaoDoLocal();
    }

    // Same contract as the INMET reader's, with "," between fields.
    bool Proxima(HoraClima& h) override {
        while (linhas_.Le(linha_)) {
            if (Apara(linha_).empty()) continue;
            ++contagem_.linhas;
            Divide(linha_, ',', campos_);
            Bruta b;
            if (!Linha(b)) {
                Ignora(MotivoIgnorada::Ilegivel);
                continue;
            }
            if (Valida(b, h)) return true;
        }
        return false;
    }

private:
    bool Linha(Bruta& b) {
        // The pressure, in field 9, is the last one read, so the lambda below may index without a
        // check.
        if (campos_.size() < 10) return false;
        int a = 0, m = 0, d = 0, hora = 0;
        if (!Inteiro(campos_[0], a) || !Inteiro(campos_[1], m) || !Inteiro(campos_[2], d) ||
            !Inteiro(campos_[3], hora) || hora < 1 || hora > 24 || !DataValida(a, m, d, 0, 0))
            return false;
        // Typical-year files take each month from another year: once the
        // years stop following the calendar, the first row's year is kept
        // (advanced at each turn of the year).
        if (!temAno_) {
            temAno_ = true;
            anoBase_ = anoArquivo_ = a;
        } else {
            // A month lower than the previous row's marks a turn of the year.
            const bool virada = m < mesAnterior_;
            // From January 1995 to February 1988 the year changes without a turn: the file is
            // taken as typical from there on and stays in 1995. December 2020 to January 2021 is
            // an ordinary step and does not set the flag.
            if (!tipico_ && a != anoArquivo_ && !(a == anoArquivo_ + 1 && virada)) tipico_ = true;
            if (!tipico_) anoBase_ = a;
            else if (virada) ++anoBase_;
            anoArquivo_ = a;
        }
        mesAnterior_ = m;
        const int ano = tipico_ ? anoBase_ : a;
        // The kept year may lack a day the file's year has: 29 February in a common year makes the
        // row unreadable.
        if (!DataValida(ano, m, d, 0, 0)) return false;
        // Hour h covers (h−1):01 to h:00 local standard time: its start.
        const std::int64_t local = DiasDesde1970(ano, m, d) * 86400 + (hora - 1) * 3600;
        // Hour 13 starts at 12:00 local time; with -180 minutes that is 15:00 UTC.
        b.utc = local - 60 * static_cast<std::int64_t>(fusoArquivo_);
        double v = 0;
        // EPW marks a missing value with a number at or above `faltante`, so such a number leaves
        // the field empty. False only for text that is no number.
        const auto campo = [&](int k, double faltante, std::optional<double>& x) {
            const Leitura l = LeValor(campos_[k], v);
            if (l == Leitura::Invalido) return false;
            if (l == Leitura::Numero && v < faltante) x = v;
            return true;
        };
        std::optional<double> ur, p;
        if (!campo(6, 99.9, b.T) || !campo(7, 99.9, b.TPO) || !campo(8, 999, ur) || !campo(9, 999999, p))
            return false;
        if (ur) b.UR = *ur / 100;
        // Pascal to kPa: 101325 becomes 101.325.
        if (p) b.Patm = *p / 1000;
        return true;
    }

    int fusoArquivo_ = 0;
    bool temAno_ = false, tipico_ = false;
    // `anoArquivo_` follows the year as written, `anoBase_` the one used for a typical file; the
    // first is needed to spot the next jump.
    int anoBase_ = 0, anoArquivo_ = 0, mesAnterior_ = 0;
};

// ------------------------------------------------------------------ CSV ---

// A header name: lower case, accents dropped, the bracketed unit removed
// (returned apart), other characters turned into "_".
std::string NomeColuna(std::string_view s, std::string& unidade) {
    // "Temp. Ar (°C)" gives the name "temp_ar" and the unit "c". Trimming and joining the "_" at
    // the end make spellings with extra blanks or points equal.
    std::string n = Normaliza(s, false), r;
    unidade.clear();
    int nivel = 0;
    for (char c : n) {
        if (c == '(' || c == '[') {
            ++nivel;
            continue;
        }
        if (c == ')' || c == ']') {
            // A closing bracket without an opening one is dropped and cannot make the level
            // negative.
            if (nivel > 0) --nivel;
            continue;
        }
        if (nivel > 0) {
            if (c != ' ') unidade += c;
            continue;
        }
        r += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    while (!r.empty() && r.back() == '_') r.pop_back();
    size_t i = 0;
    while (i < r.size() && r[i] == '_') ++i;
    r.erase(0, i);
    std::string sem;
    for (char c : r)
        if (!(c == '_' && !sem.empty() && sem.back() == '_')) sem += c;
    return sem;
}

// Whole names only: short ones such as "t" or "p" would match nearly everything as prefixes.
bool Um(const std::string& n, std::initializer_list<const char*> nomes) {
    for (const char* x : nomes)
        if (n == x) return true;
    return false;
}

// Compares the text, before any conversion, so a marker is told apart from a field that is merely
// unreadable.
bool Faltante(std::string_view s) {
    s = Apara(s);
    return s.empty() || s == "NA" || s == "NaN" || s == "nan" || s == "NAN" || s == "-9999" || s == "-999" ||
           s == "-9999.0" || s == "-999.0" || s == "-9999,0" || s == "-999,0";
}

class Csv : public Base {
public:
    Csv(const std::string& arquivo, const OpcoesLeitura& o) : Base(arquivo, o) {
        meta_.formato = FormatoClima::Csv;
        if (!LeCabecalho()) throw ErroClima("the file is not a weather file of a known form; " + std::string(kEsperado));
        // Without the user's zone, times are taken as UTC until a row brings its own offset.
        meta_.fusoMinutos = Minutos(o.fusoHoras.value_or(0.0));
        FixaPressaoDoLocal();
        // Humidity as a fraction when every value is at most 1: known only
        // after a first pass over the column (constant memory still).
        if (colUR_ >= 0 && !urEmPorcento_) {
            // The pass ends at the first value above 1: a column with 0.45 and 0.98 is a fraction,
            // one 63 makes it percent. A column without any number is left as percent. A "%" in
            // the heading settles it without this pass.
            bool fracao = true, algum = false;
            while (fracao && linhas_.Le(linha_)) {
                Divide(linha_, sep_, campos_);
                double v = 0;
                if (colUR_ < static_cast<int>(campos_.size()) && !Faltante(campos_[colUR_]) &&
                    LeValor(campos_[colUR_], v) == Leitura::Numero) {
                    algum = true;
                    if (v > 1.0) fracao = false;
                }
            }
            urFracao_ = fracao && algum;
            // Back to the first data row: the same number of lines is skipped as LeCabecalho read,
            // or header lines would come back as rows.
            linhas_.Volta();
            for (int k = 0; k < linhasCabecalho_; ++k) linhas_.Le(linha_);
        }
    }

    bool Proxima(HoraClima& h) override {
        while (linhas_.Le(linha_)) {
            if (Apara(linha_).empty()) continue;
            ++contagem_.linhas;
            Divide(linha_, sep_, campos_);
            Bruta b;
            if (!Linha(b)) {
                Ignora(MotivoIgnorada::Ilegivel);
                continue;
            }
            if (Valida(b, h)) return true;
        }
        return false;
    }

private:
    bool LeCabecalho() {
        bool bloco = false;
        for (int n = 0; n < 200 && linhas_.Le(linha_);) {
            // Counts every line taken, including comments and the header block, because the
            // constructor skips by this count after rewinding.
            ++linhasCabecalho_;
            const std::string_view s = Apara(linha_);
            if (s.rfind("-BEGIN HEADER-", 0) == 0) bloco = true;
            if (bloco) {
                if (s.rfind("-END HEADER-", 0) == 0) bloco = false;
                continue;
            }
            // The first line that is neither blank, a comment nor inside the block must be the
            // header; if Colunas refuses it, no later line is tried.
            if (s.empty() || s.front() == '#') continue;
            ++n;
            const auto conta = [&](char c) { return std::count(linha_.begin(), linha_.end(), c); };
            // A semicolon wins over a tab and a tab over a comma, so that in such files the comma
            // remains free as decimal mark.
            sep_ = conta(';') > 0 ? ';' : conta('\t') > 0 ? '\t' : ',';
            Divide(linha_, sep_, campos_);
            return Colunas();
        }
        return false;
    }

    bool Colunas() {
        std::vector<std::string> nomes, unidades;
        for (auto c : campos_) {
            std::string u;
            nomes.push_back(NomeColuna(c, u));
            unidades.push_back(u);
        }
        // Returns the leftmost column whose name is in the list; the order within the list does
        // not matter.
        const auto acha = [&](std::initializer_list<const char*> l) {
            for (size_t k = 0; k < nomes.size(); ++k)
                if (Um(nomes[k], l)) return static_cast<int>(k);
            return -1;
        };
        colAno_ = acha({"year", "ano"});
        colMes_ = acha({"month", "mo", "mes"});
        colDia_ = acha({"day", "dy", "dia"});
        const bool partes = colAno_ >= 0 && colMes_ >= 0 && colDia_ >= 0;
        // "hr" is ambiguous: beside year, month and day columns it is the hour, otherwise it is
        // left for relative humidity below.
        colHora_ = partes ? acha({"hour", "hr", "hora"}) : acha({"hour", "hora"});
        colCarimbo_ = acha({"datetime", "timestamp", "date_time", "data_hora", "time"});
        colData_ = acha({"date", "data"});
        // A "time" beside a date column is its hour.
        if (colData_ >= 0 && colHora_ < 0 && colCarimbo_ >= 0 && nomes[colCarimbo_] == "time") {
            colHora_ = colCarimbo_;
            colCarimbo_ = -1;
        }
        colT_ = acha({"t", "ta", "tdb", "temp", "temperature", "dry_bulb", "drybulb", "t_air", "temperatura",
                      "bulbo_seco", "t2m"});
        colUR_ = acha({"rh", "relative_humidity", "humidity", "ur", "umidade", "umidade_relativa", "rh2m"});
        if (colUR_ < 0 && !partes) colUR_ = acha({"hr"});
        colTPO_ = acha({"td", "tdp", "dewpoint", "dew_point", "orvalho", "ponto_de_orvalho", "t2mdew"});
        colP_ = acha({"p", "pressure", "pres", "patm", "station_pressure", "pressao", "ps"});
        // Three ways to tell the time: one stamp, a date with an hour, or separate parts with an
        // hour. Linha tries them in an order that must agree with this test.
        const bool tempo = colCarimbo_ >= 0 || (colData_ >= 0 && colHora_ >= 0) || (partes && colHora_ >= 0);
        if (!tempo || colT_ < 0 || (colUR_ < 0 && colTPO_ < 0)) return false;
        if (colUR_ >= 0) urEmPorcento_ = unidades[colUR_].find('%') != std::string::npos;
        if (colP_ >= 0) {
            const std::string& u = unidades[colP_];
            // Units arrive in lower case from NomeColuna. An unknown or absent one leaves the
            // factor at 0, and Linha then decides row by row.
            if (u == "pa") fatorP_ = 0.001;
            else if (u == "hpa" || u == "mb" || u == "mbar") fatorP_ = 0.1;
            else if (u == "kpa") fatorP_ = 1;
        }
        return true;
    }

    // "2026-01-01 13:00", "2026-01-01T13:00:00-03:00", "2026/01/01 13:00",
    // "01/01/2026 13:00" (day first); the hour may come from its own column.
    bool Data(std::string_view s, int& a, int& m, int& d, int& h, int& mi, std::optional<int>& fuso) {
        s = Apara(s);
        int n[3];
        size_t p = 0;
        for (int k = 0; k < 3; ++k) {
            size_t q = p;
            while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) ++q;
            if (q == p || !Inteiro(s.substr(p, q - p), n[k])) return false;
            // Four digits in the first number mean year first; otherwise the day comes first, as
            // in "01/02/2026", read as 1 February.
            if (k == 0 && q - p == 4) anoPrimeiro_ = true;
            else if (k == 0) anoPrimeiro_ = false;
            p = q;
            if (k < 2) {
                if (p >= s.size() || (s[p] != '-' && s[p] != '/' && s[p] != '.')) return false;
                ++p;
            }
        }
        if (anoPrimeiro_) {
            a = n[0];
            m = n[1];
            d = n[2];
        } else {
            d = n[0];
            m = n[1];
            a = n[2];
        }
        // A date alone stands for midnight.
        h = mi = 0;
        if (p < s.size() && (s[p] == 'T' || s[p] == ' ')) {
            ++p;
            size_t q = p;
            while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) ++q;
            if (q == p || !Inteiro(s.substr(p, q - p), h)) return false;
            p = q;
            if (p < s.size() && s[p] == ':') {
                q = ++p;
                while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) ++q;
                if (q == p || !Inteiro(s.substr(p, q - p), mi)) return false;
                p = q;
                if (p < s.size() && s[p] == ':') {
                    // Seconds are passed over, so stamps are kept to the minute.
                    q = ++p;
                    while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) ++q;
                    p = q;
                }
            }
        }
        if (p < s.size()) {
            if (s[p] == 'Z' && p + 1 == s.size()) {
                fuso = 0;
                return true;
            }
            // Exactly six characters, as in "-03:00". The sign covers hours and minutes together:
            // "-03:30" gives -210.
            if ((s[p] == '+' || s[p] == '-') && s.size() - p == 6 && s[p + 3] == ':') {
                int hh = 0, mm = 0;
                if (!Inteiro(s.substr(p + 1, 2), hh) || !Inteiro(s.substr(p + 4, 2), mm)) return false;
                fuso = (s[p] == '-' ? -1 : 1) * (hh * 60 + mm);
                return true;
            }
            // Any other text after the time makes the row unreadable, so it is not silently
            // dropped.
            return false;
        }
        return true;
    }

    static bool Hora(std::string_view s, int& h, int& mi) {
        s = Apara(s);
        const size_t p = s.find(':');
        // Two characters are read after the colon, so seconds in "13:00:00" are ignored.
        if (p != std::string_view::npos) return Inteiro(s.substr(0, p), h) && Inteiro(s.substr(p + 1, 2), mi);
        int v = 0;
        if (!Inteiro(s, v)) return false;
        // Three or more digits hold hour and minute together: "1300" is 13:00 and "130" is 1:30,
        // while "13" is 13:00.
        if (s.size() >= 3) {
            h = v / 100;
            mi = v % 100;
        } else {
            h = v;
            mi = 0;
        }
        return true;
    }

    bool Linha(Bruta& b) {
        const int n = static_cast<int>(campos_.size());
        // Covers both a column the header lacks (-1) and a row that ends before it.
        const auto tem = [&](int k) { return k >= 0 && k < n; };
        int a = 0, m = 0, d = 0, h = 0, mi = 0;
        std::optional<int> fuso;
        if (colCarimbo_ >= 0) {
            if (!tem(colCarimbo_) || !Data(campos_[colCarimbo_], a, m, d, h, mi, fuso)) return false;
        } else if (colAno_ >= 0 && colMes_ >= 0 && colDia_ >= 0 && colHora_ >= 0) {
            if (!tem(colAno_) || !tem(colMes_) || !tem(colDia_) || !tem(colHora_) || !Inteiro(campos_[colAno_], a) ||
                !Inteiro(campos_[colMes_], m) || !Inteiro(campos_[colDia_], d) || !Hora(campos_[colHora_], h, mi))
                return false;
        } else {
            int hh = 0, mm = 0;
            if (!tem(colData_) || !tem(colHora_) || !Data(campos_[colData_], a, m, d, h, mi, fuso) ||
                !Hora(campos_[colHora_], hh, mm))
                return false;
            // The hour's own column replaces any time written with the date.
            h = hh;
            mi = mm;
        }
        if (!DataValida(a, m, d, h, mi)) return false;
        const int desvio = fuso && !o_.fusoHoras ? *fuso : meta_.fusoMinutos;
        // The first offset seen sets the zone shown for the file and for later rows without one.
        // The user's zone, when given, takes precedence for that purpose.
        if (fuso && !o_.fusoHoras && !fusoVisto_) {
            // The file's own offset is its local time.
            meta_.fusoMinutos = *fuso;
            fusoVisto_ = true;
        }
        // An offset written in the row always decides its instant: 13:00-03:00 is 16:00 UTC.
        // `desvio` serves only rows without one.
        b.utc = DiasDesde1970(a, m, d) * 86400 + h * 3600 + mi * 60 - 60 * static_cast<std::int64_t>(fuso.value_or(desvio));
        // Missing marks leave the value empty and the row alive; other text that is no number
        // refuses the whole row.
        const auto valor = [&](int k, std::optional<double>& x) {
            if (!tem(k) || Faltante(campos_[k])) return true;
            double v = 0;
            if (LeValor(campos_[k], v) != Leitura::Numero) return false;
            x = v;
            return true;
        };
        std::optional<double> ur, p;
        if (!valor(colT_, b.T) || !valor(colTPO_, b.TPO) || !valor(colUR_, ur) || !valor(colP_, p)) return false;
        if (ur) b.UR = urFracao_ ? *ur : *ur / 100;
        if (p) {
            double f = fatorP_;
            if (f == 0) {
                // By magnitude, 88770 is read as Pa and 887.7 as hPa, both giving 88.77 kPa.
                // Anything else is taken as kPa and left to Valida's limits.
                if (*p > 50000 && *p < 110000) f = 0.001;
                else if (*p > 500 && *p < 1100) f = 0.1;
                else f = 1;
            }
            b.Patm = *p * f;
        }
        return true;
    }

    char sep_ = ',';
    int linhasCabecalho_ = 0;
    int colCarimbo_ = -1, colData_ = -1, colHora_ = -1, colAno_ = -1, colMes_ = -1, colDia_ = -1;
    int colT_ = -1, colUR_ = -1, colTPO_ = -1, colP_ = -1;
    // urEmPorcento_ comes from the heading, urFracao_ from the constructor's first pass; only the
    // latter is used when rows are converted.
    bool urEmPorcento_ = false, urFracao_ = false, anoPrimeiro_ = true, fusoVisto_ = false;
    double fatorP_ = 0;  // kPa per file unit; 0: by magnitude
};

}  // namespace

std::unique_ptr<LeitorClima> LeitorClima::Abrir(const std::string& arquivo, const OpcoesLeitura& opcoes) {
    // The form from the first lines.
    Linhas l(arquivo);
    // Only looks: the chosen reader opens the file again and starts from its first line.
    std::string linha;
    bool inmet = false, epw = false, metadados = false;
    for (int n = 0; n < 30 && l.Le(linha); ++n) {
        if (n == 0 && Normaliza(linha, true).rfind("LOCATION,", 0) == 0) {
            epw = true;
            break;
        }
        const size_t p = linha.find(';');
        const std::string_view primeiro = Apara(std::string_view(linha).substr(0, p));
        // A first cell ending in ":" is INMET metadata. It must come before the "Data" line, so
        // that a plain CSV with a "Data" column is not taken for INMET.
        if (p != std::string::npos && !primeiro.empty() && primeiro.back() == ':') metadados = true;
        if (ColunaDeDados(linha) && metadados) {
            inmet = true;
            break;
        }
        // Without metadata on the first line the file can only be a CSV, and the search ends at
        // once.
        if (!metadados) break;
    }
    if (epw) return std::make_unique<Epw>(arquivo, opcoes);
    if (inmet) return std::make_unique<Inmet>(arquivo, opcoes);
    if (metadados)
        throw ErroClima("the file starts like an INMET file but has no column line starting 'Data'; " +
                        std::string(kEsperado));
    return std::make_unique<Csv>(arquivo, opcoes);
}

// Drives a reader from start to end and hands over one hour at a time. The result is false only
// when cancelled; `meta` and `contagem` are filled in both cases, and errors from the reader pass
// through as exceptions.
bool LerClima(const std::string& arquivo, const OpcoesLeitura& opcoes,
              const std::function<void(const HoraClima&)>& porHora, MetaClima* meta, ContagemLeitura* contagem,
              const Andamento& andamento) {
    auto leitor = LeitorClima::Abrir(arquivo, opcoes);
    HoraClima h;
    std::int64_t proximo = 1024;
    bool completo = true;
    for (;;) {
        // Relaxed order is enough: the flag carries no other data, and a late view of it costs at
        // most some more hours.
        if (andamento.cancelar && andamento.cancelar->load(std::memory_order_relaxed)) {
            completo = false;
            break;
        }
        if (!leitor->Proxima(h)) break;
        if (porHora) porHora(h);
        // Counted in lines, not hours, and reset from the current count, because a single Proxima
        // may pass over many refused rows.
        if (andamento.progresso && leitor->Contagem().linhas >= proximo) {
            andamento.progresso(leitor->BytesLidos(), leitor->BytesTotal());
            proximo = leitor->Contagem().linhas + 1024;
        }
    }
    // Closes the progress at the full size, which the calls every 1024 lines would seldom hit; a
    // cancelled run does not report it.
    if (completo && andamento.progresso) andamento.progresso(leitor->BytesTotal(), leitor->BytesTotal());
    if (meta) *meta = leitor->Meta();
    if (contagem) *contagem = leitor->Contagem();
    return completo;
}

}  // namespace arvent::grao
