// `arvent-cli clima`: a grain lot under an hourly weather file, month by
// month; `arvent-cli ue`: the air's equilibrium moisture of a product. The
// product's equation comes from the program's database, read here with
// SQLite itself (read-only): loading Qt for one lookup would cost more than
// the whole analysis of a year.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/argumentos.h"
#include "cli/internos.h"
#include "cli/saida.h"
#include "equilibrium/evaluator/avaliador.h"
#include "grain/clima.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "reports/planilha.h"
#include "base/erro_arquivo.h"

namespace arvent::cli {

namespace {

using namespace arvent::grao;

// As long as the window and `equilibrio` wait for a locked database.
constexpr int kEsperaPadraoMs = 5000;

// ------------------------------------------------------- the registry ---

struct Escolha {
    // Copies of the chosen row's texts, so they outlive the database connection. `coeficientes` is
    // what the Isoterma is built from.
    std::string produto, equacao, coeficientes;
};

using Notas = std::vector<std::string>;

// Follows Linux's link to the running executable, so the database is found beside the program
// whatever the working directory. The trailing slash lets callers append a relative path directly.
std::string PastaDoPrograma() {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot find the program's own file: " + ec.message());
    return p.parent_path().string() + "/";
}

// Owns one read-only SQLite connection and closes it on destruction; it cannot be copied, because
// two owners would close the same handle twice. Failures to open or read come out as ErroUso with
// a readable message.
class Banco {
public:
    Banco(const std::string& arquivo, int esperaMs) : arquivo_(arquivo) {
        // Gives a missing file, or a path that is a directory, a message of its own before SQLite
        // is involved.
        if (!std::filesystem::is_regular_file(arquivo)) throw ErroUso("Database file not found: " + arquivo);
        if (sqlite3_open_v2(arquivo.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite may hand back a connection even when opening fails. Its message belongs to
            // that connection, so it is copied before the close. The close has to be done here,
            // since the destructor does not run for an object whose constructor throws.
            const std::string m = db_ ? sqlite3_errmsg(db_) : "out of memory";
            Fecha();
            throw ErroUso("Cannot open the database " + arquivo + ": " + m);
        }
        // SQLite retries for up to this long when another program holds a lock, and only then
        // reports busy; 0 means no waiting.
        sqlite3_busy_timeout(db_, esperaMs);
    }
    ~Banco() { Fecha(); }
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    // Rows of a query's text columns.
    std::vector<std::vector<std::string>> Linhas(const char* sql, int colunas) {
        sqlite3_stmt* st = nullptr;
        // A statement that fails to compile leaves `st` null, so there is nothing to release
        // before throwing.
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) Falha();
        std::vector<std::vector<std::string>> r;
        int rc = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::string> linha;
            for (int c = 0; c < colunas; ++c) {
                // The text belongs to the statement and is gone after the next step, so it is
                // copied at once. An SQL NULL comes as a null pointer and becomes an empty string.
                const unsigned char* t = sqlite3_column_text(st, c);
                linha.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            r.push_back(std::move(linha));
        }
        // Released before the result is checked, so that the throw in Falha does not leave the
        // statement open; an open statement would also keep sqlite3_close from closing the
        // connection.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) Falha();
        return r;
    }
    const std::string& Arquivo() const { return arquivo_; }

private:
    [[noreturn]] void Falha() {
        // A lock that outlasts the waiting time gets its own message, as trying again later can
        // help there.
        const int codigo = sqlite3_errcode(db_);
        if (codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED)
            throw ErroUso("the database is locked by another program");
        throw ErroUso("Cannot read the database " + arquivo_ + ": " + sqlite3_errmsg(db_));
    }
    void Fecha() {
        if (db_) sqlite3_close(db_);
        // Cleared so that a second call does nothing.
        db_ = nullptr;
    }
    std::string arquivo_;
    sqlite3* db_ = nullptr;
};

// The product row as the equilibrium window picks it: both names; else the
// first row of the product in equation order; else the first whose name
// begins with it.
Escolha Localiza(const std::optional<std::string>& equacao, const std::string& produto, int esperaMs,
                 Notas& notas) {
    constexpr const char* kVer = "see 'arvent-cli equilibrio --listar'";
    Banco b(PastaDoPrograma() + "data/arvent.sqlite", esperaMs);
    // An equation name that is not in the database at all is an error. A known equation that
    // merely has no row for the product is not: the search goes on and a note says which equation
    // was used.
    if (equacao) {
        bool existe = false;
        for (const auto& l : b.Linhas("SELECT Equacao FROM Equacao", 1)) existe = existe || l[0] == *equacao;
        if (!existe)
            throw ErroUso("no equation named " + Citacao(*equacao, '\'') + " in " + b.Arquivo() + " (" + kVer +
                          " for the equations and products)");
    }
    // This order defines what "first row" means in the searches below: by equation name, then by
    // insertion identity within it. Changing it changes which equation is chosen when none is
    // given.
    const auto linhas = b.Linhas("SELECT Equacao, Produto, Coeficientes FROM Produto ORDER BY Equacao, rowid", 3);
    // Points into `linhas`, which must stay unchanged until the texts are copied into the result.
    const std::vector<std::string>* achada = nullptr;
    // Three passes from the strictest match to the loosest; once one has found a row, `achada`
    // stops the later ones. Asking for a product under an equation that lacks it therefore ends in
    // the second pass, with the product's first row.
    for (const auto& l : linhas)
        if (!achada && equacao && l[1] == produto && l[0] == *equacao) achada = &l;
    for (const auto& l : linhas)
        if (!achada && l[1] == produto) achada = &l;
    // The last resort compares only the beginning of the name and disregards the equation asked
    // for, so both notes below can apply to one choice.
    for (const auto& l : linhas)
        if (!achada && l[1].starts_with(produto)) achada = &l;
    if (!achada)
        throw ErroUso("no product named " + Citacao(produto, '\'') + " in " + b.Arquivo() + " (" + kVer +
                      " for the names)");
    // The query returns the equation first and the product second; the struct has them the other
    // way round.
    Escolha e{(*achada)[1], (*achada)[0], (*achada)[2]};
    if (e.produto != produto)
        notas.push_back("no product is named " + Citacao(produto, '\'') + "; '" + e.produto +
                        "', the first whose name begins with it, is used");
    if (equacao && e.equacao != *equacao)
        notas.push_back(e.produto + " has no row under " + *equacao + "; its row under " + e.equacao +
                        " is used");
    return e;
}

// Accepts whole milliseconds up to one hour, which fits an int: 1500 passes, 0,5 does not. The
// negated comparison also refuses NaN. The error text can read the option because the default
// passes the check, so only a typed value gets there.
int EsperaBanco(const Argumentos& a) {
    const double espera = a.Numero("espera-banco", kEsperaPadraoMs);
    if (!(espera >= 0 && espera <= 3'600'000) || espera != std::floor(espera))
        throw ErroUso("option --espera-banco: '" + a.Texto("espera-banco") +
                      "' must be a whole number of milliseconds from 0 to 3600000");
    return static_cast<int>(espera);
}

std::string_view NomeForma(FormaIsoterma f) {
    switch (f) {
        case FormaIsoterma::Henderson: return "Henderson";
        case FormaIsoterma::ChungPfost: return "Chung-Pfost";
        case FormaIsoterma::Halsey: return "Halsey";
        case FormaIsoterma::Oswin: return "Oswin";
        case FormaIsoterma::Outra: break;
    }
    // Other forms have no name. Callers test for Outra and say bisection instead, so the empty
    // text is not shown.
    return "";
}

std::string Metodo(const Isoterma& iso) {
    return iso.Forma() == FormaIsoterma::Outra
               ? "bisection of the equation"
               : "closed-form inverse (" + std::string(NomeForma(iso.Forma())) + ")";
}

// These words are part of the JSON output and are listed in the command's help, so programs may
// depend on them. The readable sentences are in TextoSituacao.
std::string_view NomeSituacao(SituacaoUE s) {
    switch (s) {
        case SituacaoUE::Ok: return "ok";
        case SituacaoUE::AbaixoDaFaixa: return "abaixo";
        case SituacaoUE::AcimaDaFaixa: return "acima";
        case SituacaoUE::ForaDoDominio: return "fora";
        case SituacaoUE::Erro: break;
    }
    return "erro";
}

// Empty for Ok; ComandoUE asks for the text only when there is no moisture to print.
std::string TextoSituacao(SituacaoUE s) {
    switch (s) {
        case SituacaoUE::Ok: return "";
        case SituacaoUE::AbaixoDaFaixa:
            return "below the equation's range: even 0,1 % d.b. is in equilibrium with wetter air";
        case SituacaoUE::AcimaDaFaixa:
            return "above the equation's range: even 100 % d.b. is in equilibrium with drier air";
        case SituacaoUE::ForaDoDominio: return "outside the equation's domain at this temperature";
        case SituacaoUE::Erro: break;
    }
    return "the equation cannot be evaluated here";
}

// A number for machines (CSV): shortest exact text, "." as decimal mark.
std::string Maquina(double v) {
    // The shortest text that reads back as the same double has at most 24 characters, so 32 are
    // enough and the error code needs no check. The format does not depend on the locale.
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

void NumeroOuNulo(EscritorJson& j, const std::optional<double>& v) {
    // JSON has no way to write infinity or NaN, so these become null like an absent value.
    if (v && std::isfinite(*v)) j.Numero(*v);
    else j.Nulo();
}

}  // namespace

// --------------------------------------------------------------- ue ---

std::string AjudaUE() {
    // The defaults, ranges and JSON keys given here are typed by hand. The waiting time, for
    // example, repeats kEsperaPadraoMs, so a change in the code has to be made here as well.
    return "arvent-cli ue - the air's equilibrium moisture content (EMC) of a stored product\n"
           "\n"
           "Usage:\n"
           "  arvent-cli ue --produto NAME [--equacao NAME] --tbs T (--tbu T | --tpo T | --ur RH)\n"
           "      [--modelo arvent|ashrae] [--alt M | --patm KPA] [--unidades si|ip] [--json]\n"
           "      [--espera-banco MS]\n"
           "\n"
           "  --produto NAME  the product, as stored in data/arvent.sqlite beside the program\n"
           "  --equacao NAME  the equation it is stored under; without it the first row of\n"
           "                  that product in equation order (as 'equilibrio' picks it)\n"
           "  --tbs T         dry bulb of the air, °C\n"
           "  --tbu T | --tpo T | --ur RH\n"
           "                  its wet bulb or dew point (°C) or relative humidity (%)\n"
           "  --modelo arvent|ashrae  the moist-air model (default arvent)\n"
           "  --alt M         altitude, m (default 0)\n"
           "  --patm KPA      atmospheric pressure, kPa, instead of --alt\n"
           "  --unidades si|ip  the units typed and shown: si (default) or ip, inch-pound\n"
           "                  (°F, ft, psia; the EMC stays in %)\n"
           "  --espera-banco MS  how long to wait for a locked database, ms (default 5000)\n"
           "  --json          JSON output\n"
           "\n"
           "The moisture the product would reach in that air. The shipped Henderson,\n"
           "Chung-Pfost, Halsey and Oswin equations are inverted in closed form, any other\n"
           "equation by bisection between 0,1 and 100 % d.b. (to 1E-7); air beyond that\n"
           "range is said to be below or above it, never extrapolated. Relative humidity\n"
           "above 99 % is taken at 99 % and flagged: the fits are not meant for\n"
           "near-saturated air.\n"
           "\n"
           "Prints the product, its equation and the method, the air, and the EMC in %\n"
           "wet basis and % dry basis. With --json: {\"produto\", \"equacao\",\n"
           "\"coeficientes\", \"metodo\" (\"henderson\", \"chung-pfost\", \"halsey\",\n"
           "\"oswin\" or \"bissecao\"), \"modelo\", \"TBS\", \"UR\" (%), \"Patm\" (kPa),\n"
           "\"situacao\" (\"ok\", \"abaixo\", \"acima\", \"fora\", \"erro\"),\n"
           "\"ur_limitada\", \"UE\" (% w.b.), \"UE_bs\" (% d.b.)} with null EMCs unless ok.\n"
           "\n"
           "Examples:\n"
           "  arvent-cli ue --produto Milho --tbs 25 --ur 70\n"
           "  arvent-cli ue --produto Soja --equacao \"Halsey modificada\" --tbs 10 --ur 85 --json\n";
}

// Returns the whole output as one text and writes only the notes, to `erro`, so that they do not
// mix with JSON on the standard output. The options and the air state are checked before the
// database is opened, so a mistake in them is reported without waiting for a lock.
std::string ComandoUE(Args args, std::ostream& erro) {
    static constexpr std::array<std::string_view, 11> kNomes = {"produto", "equacao", "tbs", "tbu", "tpo", "ur",
                                                                "alt", "patm", "modelo", "espera-banco", "unidades"};
    // With no positional arguments allowed, a stray word on the command line is an error.
    const Argumentos a(args, kNomes);
    if (!a.Tem("produto"))
        throw ErroUso("ue needs --produto NAME ('arvent-cli equilibrio --listar' lists the products)");
    const int espera = EsperaBanco(a);
    const PontoPedido p = LePontoEstado(a, "ue");
    const CalculoEstado c = CalculaEstado(p.pedido, p.local.Pressao());
    if (c.recusa) throw ErroUso("the air state is refused (see 'arvent-cli estado')");
    const Estado& e = c.estado;
    const SistemaUnidades u = p.local.unidades;
    std::optional<std::string> equacao;
    if (a.Tem("equacao")) equacao = a.Texto("equacao");
    Notas notas;
    const Escolha esc = Localiza(equacao, a.Texto("produto"), espera, notas);
    // The equation is rebuilt from the text stored with the product, so a product the user added
    // is handled like any other.
    const Isoterma iso(esc.coeficientes);
    // The state holds relative humidity as a fraction; it is multiplied by 100 only for output.
    // The same goes for the moistures in the result.
    const ResultadoUE r = iso.UE(e.TBS, e.UR);
    // Written only once the calculation is through, so an error message does not come after notes
    // about a result that was never given.
    for (const std::string& n : notas) erro << "arvent-cli: note: " << n << '\n';
    if (a.json()) {
        EscritorJson j;
        j.AbreObjeto();
        j.Chave("produto");
        j.Texto(esc.produto);
        j.Chave("equacao");
        j.Texto(esc.equacao);
        j.Chave("coeficientes");
        j.Texto(esc.coeficientes);
        j.Chave("metodo");
        std::string m(NomeForma(iso.Forma()));
        // Lower case turns "Chung-Pfost" into "chung-pfost", the form used for the JSON key. The
        // cast to unsigned char is needed because tolower is undefined for negative values.
        for (char& ch : m) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The name is empty for Outra, so the method's own word is written instead.
        j.Texto(iso.Forma() == FormaIsoterma::Outra ? "bissecao" : m);
        j.Chave("modelo");
        j.Texto(NomeModelo(p.local.modelo));
        j.Chave("TBS");
        // The calculation is in SI throughout; temperature and pressure are turned back into the
        // user's units only here and in the text table below.
        j.Numero(DeSI(Dimensao::Temperatura, u, e.TBS));
        j.Chave("UR");
        j.Numero(100 * e.UR);
        j.Chave("Patm");
        j.Numero(DeSI(Dimensao::Pressao, u, e.Patm));
        j.Chave("situacao");
        j.Texto(NomeSituacao(r.situacao));
        j.Chave("ur_limitada");
        j.Logico(r.urLimitada);
        j.Chave("UE");
        // Null unless the situation is ok, so a reader cannot take a range limit for a moisture. U
        // is the dry-basis fraction: 0,15 is written as 15.
        NumeroOuNulo(j, r.Ok() ? std::optional(100 * r.BaseUmida()) : std::nullopt);
        j.Chave("UE_bs");
        NumeroOuNulo(j, r.Ok() ? std::optional(100 * r.U) : std::nullopt);
        EscreveUnidades(j, u);
        j.FechaObjeto();
        return j.Resultado();
    }
    std::vector<std::vector<std::string>> l = {
        {"Product:", esc.produto + " (" + esc.equacao + ")"},
        {"Method:", Metodo(iso)},
        {"Moist-air model:", std::string(TituloModelo(p.local.modelo))},
        {"Air:", ComUnidade(Dimensao::Temperatura, u, e.TBS, 2) + ", " + FormataFixo(100 * e.UR, 2) + " %, " +
                     ComUnidade(Dimensao::Pressao, u, e.Patm, 3)}};
    if (r.Ok()) {
        // The same moisture on both bases, with a remark when the humidity was cut to the limit,
        // since the result then belongs to drier air than was asked for.
        l.push_back({"EMC:", FormataFixo(100 * r.BaseUmida(), 2) + " % w.b. = " + FormataFixo(100 * r.U, 2) +
                                 " % d.b." + (r.urLimitada ? " (at 99 %: the air is near saturation)" : "")});
    } else {
        l.push_back({"EMC:", TextoSituacao(r.situacao)});
    }
    return Colunas(l, {true, true});
}

// ------------------------------------------------------------ clima ---

std::string AjudaClima() {
    // The defaults and limits here repeat the numbers in LePedido, and the column and key names
    // repeat those of the writers further down. They are not linked by the compiler and have to be
    // changed together.
    return "arvent-cli clima - a stored grain lot under an hourly weather file\n"
           "\n"
           "Usage:\n"
           "  arvent-cli clima FILE --produto NAME [--equacao NAME] --umidade M [--tgrao T]\n"
           "      [--ventilador DT] [--resfriamento DT] [--urmax RH] [--faixa D]\n"
           "      [--margem-orvalho DT] [--vazao-especifica Q] [--umidade-final M]\n"
           "      [--vida d535|thompson] [--fuso H] [--modelo arvent|ashrae]\n"
           "      [--alt M | --patm KPA] [--json | --csv | --xlsx F] [--horas]\n"
           "\n"
           "  FILE            an INMET automatic-station CSV (either form), an EnergyPlus\n"
           "                  EPW, or a CSV whose header row names a time, the dry bulb\n"
           "                  and the relative humidity or dew point (and the pressure)\n"
           "  --produto NAME  the stored product, as in data/arvent.sqlite\n"
           "  --equacao NAME  its equation (default: the product's first row in equation\n"
           "                  order, as 'equilibrio' picks it)\n"
           "  --umidade M     the grain's moisture, % wet basis (required)\n"
           "  --tgrao T       the grain's temperature, °C (default: each local day's mean\n"
           "                  air temperature, which 24-h aeration brings the grain to;\n"
           "                  the output says it is estimated)\n"
           "  --ventilador DT fan heat: the air is this much warmer in the plenum, °C\n"
           "                  (default 1; 2 is usual for natural-air drying fans)\n"
           "  --resfriamento DT  cooling needs plenum air this much below the grain, °C\n"
           "                  (default 5)\n"
           "  --urmax RH      no aeration above this ambient relative humidity, %\n"
           "                  (default 85)\n"
           "  --faixa D       dead band around the grain's moisture for drying and\n"
           "                  rewetting, percentage points w.b. (default 0,5)\n"
           "  --margem-orvalho DT  condensation when the dew point reaches the grain\n"
           "                  temperature less this, °C (default 0)\n"
           "  --vazao-especifica Q  air flow, m³/min per tonne: the natural-air drying\n"
           "                  capacity (kg of water per tonne) and the cooling-front\n"
           "                  time, 16,7/Q h (default: none, not computed)\n"
           "  --umidade-final M  target moisture, % w.b. (needs --vazao-especifica): the\n"
           "                  hours of continuous fan from the file's start until the\n"
           "                  water to remove is taken up (default: none)\n"
           "  --vida d535|thompson  corn's storage-life temperature multiplier\n"
           "                  (default d535, the D535 revision)\n"
           "  --fuso H        the hours' local time, h from UTC, for grouping by day and\n"
           "                  month (default: INMET -3, an EPW its own zone, a CSV its\n"
           "                  stated offset or 0)\n"
           "  --modelo arvent|ashrae  the moist-air model (default arvent)\n"
           "  --alt M         altitude of the site, m (default 0), for hours the file\n"
           "                  gives no pressure for when it gives no elevation either\n"
           "  --patm KPA      the site's pressure, kPa, instead of --alt\n"
           "  --unidades si   SI, the only units clima reads and reports in (ip is refused)\n"
           "  --espera-banco MS  how long to wait for a locked database, ms (default 5000)\n"
           "  --json          JSON output\n"
           "  --csv           CSV output (\",\" between fields, \".\" as decimal mark): the\n"
           "                  monthly rows and the total; with --horas the hours instead\n"
           "  --xlsx F        also write a workbook: sheet Resumo (the months and the\n"
           "                  total) and, with --horas, sheet Horas\n"
           "  --horas         the hour-by-hour table as well (with --xlsx, in the\n"
           "                  workbook only)\n"
           "\n"
           "Each valid hour of the file is classified for the lot: condensation (the dew\n"
           "point at or above the grain temperature less the margin), rewetting (plenum\n"
           "EMC at or above the grain's moisture plus the dead band and more water in the\n"
           "air than in the grain's own), aerate (cooling: plenum at or below the grain\n"
           "less the cooling difference, RH not above the limit, no condensation, no\n"
           "rewetting), drying (plenum EMC at or below the moisture less the dead band)\n"
           "and cooling; an hour's class is the first that applies in that order, else\n"
           "none. Hours are counted by flag in each local month: cooling, aerate, drying,\n"
           "rewetting and condensation, with the longest run of consecutive aerate hours.\n"
           "Rows with missing values or outside the limits (dry bulb -40 to 55 °C, RH\n"
           "above 0 to 100 % with 100-103 % taken as 100 %, pressure 50 to 110 kPa) are\n"
           "skipped and counted.\n"
           "\n"
           "The means are of the ambient air's dry bulb and RH and of the hourly EMCs of\n"
           "the plenum air (not the EMC of the mean air). Water: the sum over the hours of\n"
           "the dry-air flow times the water each kg takes up moving to equilibrium with\n"
           "the grain at its moisture (negative hours count as none). Storage life used:\n"
           "the sum of 1/AST over the hours at the grain's temperature and moisture, for\n"
           "corn (0,5 % dry-matter loss) and, approximately, soybean as corn 3 points\n"
           "wetter; other products have none (null).\n"
           "\n"
           "With --json: {\"formato\", \"estacao\", \"produto\", \"equacao\", \"modelo\",\n"
           "\"horas\", \"ignoradas\", \"meses\": [{\"mes\": \"AAAA-MM\", \"horas\", \"resfria\",\n"
           "\"aera\", \"seca\", \"reumedece\", \"condensa\", \"aera_seguidas\", \"tbs_media\"\n"
           "(°C), \"ur_media\" (%), \"ue_media\" (% w.b.), \"agua_kg_t\", \"vida_usada\"\n"
           "(fraction)}], \"total\": {the same keys, \"mes\" null}}, null where a value does\n"
           "not apply; with --umidade-final also \"secagem\": {\"agua_kg_t\" (to remove),\n"
           "\"alcancavel\", \"horas\", \"quando\"}; with --horas also \"horas_detalhe\":\n"
           "[{\"hora\" (ISO 8601 with offset), \"TBS\", \"UR\" (%), \"TPO\", \"Patm\" (kPa),\n"
           "\"UE\" (plenum, % w.b.), \"dW\" (g/kg), \"classe\"}], \"classe\" one of\n"
           "\"condensa\", \"reumedece\", \"aera\", \"seca\", \"resfria\", \"nenhuma\".\n"
           "\n"
           "A file that is not of the three forms ends with exit status 2 and a message\n"
           "naming what was expected. The database is opened read-only.\n"
           "\n"
           "Examples:\n"
           "  arvent-cli clima INMET_CO_DF_A001_BRASILIA_01-01-2026_A_31-08-2026.CSV \\\n"
           "      --produto Milho --umidade 13 --tgrao 25\n"
           "  arvent-cli clima golden.epw --produto Soja --umidade 12 --vazao-especifica 1 \\\n"
           "      --umidade-final 11 --json\n";
}

namespace {

// Everything the command line decides, checked and in the units of the analysis. A workbook is not
// one of the `Saida` values: it is written in addition, and since --xlsx excludes --json and --csv
// the text summary still goes to the standard output.
struct PedidoClima {
    std::string arquivo;
    OpcoesLeitura leitura;
    Lote lote;
    Regras regras;
    Escolha escolha;
    enum class Saida { Texto, Json, Csv } saida = Saida::Texto;
    std::optional<std::string> xlsx;
    bool horas = false;
};

// Both limits are allowed values, and the negated test also refuses NaN. `padrao` must itself lie
// within the limits: the message quotes the typed text, which does not exist when the default is
// in use. The value comes back in the unit typed; callers turn percentages into fractions.
double Faixa(const Argumentos& a, std::string_view nome, double padrao, double minimo, double maximo,
             const char* oQue) {
    const double v = a.Numero(nome, padrao);
    if (!(v >= minimo && v <= maximo))
        throw ErroUso("option --" + std::string(nome) + ": " + a.Texto(nome) + " " + oQue);
    return v;
}

// Year and month padded with zeros, as in "2026-03", so that the texts also sort by date.
std::string Mes(const ResumoPeriodo& r) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d", r.ano, r.mes);
    return b;
}

// `fator` is applied before rounding: 0,1304 with factor 100 and two decimals is written "13,04".
// An absent or non-finite value becomes `nulo`, a dash in the text tables and an empty cell in the
// workbook.
std::string Opcional(const std::optional<double>& v, int decimais, double fator = 1, const char* nulo = "-") {
    return v && std::isfinite(*v) ? FormataFixo(*v * fator, decimais) : nulo;
}

// The thirteen cells must stay in the order of CabecalhoResumo and CabecalhoPlanilha, which both
// head these rows. A period without hours has no mean, so its temperature and humidity are shown
// as missing and not as 0. Life used is shown in percent here, while JSON and CSV keep the
// fraction.
std::vector<std::string> LinhaResumo(const ResumoPeriodo& r, bool total, const char* nulo = "-") {
    return {total ? "Total" : Mes(r),
            std::to_string(r.horas),
            std::to_string(r.resfria),
            std::to_string(r.aera),
            std::to_string(r.seca),
            std::to_string(r.reumedece),
            std::to_string(r.condensa),
            std::to_string(r.aeraSeguidas),
            r.horas ? FormataFixo(r.tbsMedia, 2) : nulo,
            r.horas ? FormataFixo(100 * r.urMedia, 2) : nulo,
            Opcional(r.ueMedia, 2, 100, nulo),
            Opcional(r.aguaKgT, 3, 1, nulo),
            Opcional(r.vidaUsada, 3, 100, nulo)};
}

const std::vector<std::string>& CabecalhoResumo() {
    static const std::vector<std::string> c = {"Month", "Hours", "Cool", "Aerate", "Dry", "Rewet", "Cond",
                                               "Aerate run (h)", "TBS (°C)", "UR (%)", "UE (% w.b.)",
                                               "Water (kg/t)", "Life used (%)"};
    return c;
}

// The workbook's headings, in the language of the program's own sheets.
const std::vector<std::string>& CabecalhoPlanilha() {
    // Same columns in the same order as CabecalhoResumo; a column added to one has to be added to
    // the other and to LinhaResumo.
    static const std::vector<std::string> c = {
        "Mês",  "Horas",          "Resfria",    "Aera",      "Seca",        "Reumedece",     "Condensa",
        "Aera seguidas (h)", "TBS média (°C)", "UR média (%)", "UE média (% b.u.)", "Água (kg/t)",
        "Vida usada (%)"};
    return c;
}

// Months and total share one set of keys, so a reader can treat them alike; the total is
// recognised by its null "mes".
void EscreveResumoJson(EscritorJson& j, const ResumoPeriodo& r, bool total) {
    j.AbreObjeto();
    j.Chave("mes");
    if (total) j.Nulo();
    else j.Texto(Mes(r));
    const std::pair<const char*, std::int64_t> contagens[] = {
        {"horas", r.horas},         {"resfria", r.resfria},   {"aera", r.aera},
        {"seca", r.seca},           {"reumedece", r.reumedece}, {"condensa", r.condensa},
        {"aera_seguidas", r.aeraSeguidas}};
    for (const auto& [k, v] : contagens) {
        j.Chave(k);
        // Counts pass through double, which holds whole numbers exactly up to 2^53, far above any
        // number of hours.
        j.Numero(static_cast<double>(v));
    }
    j.Chave("tbs_media");
    // Without hours the mean is written as null, since a 0 would read as a real temperature.
    NumeroOuNulo(j, r.horas ? std::optional(r.tbsMedia) : std::nullopt);
    j.Chave("ur_media");
    NumeroOuNulo(j, r.horas ? std::optional(100 * r.urMedia) : std::nullopt);
    j.Chave("ue_media");
    NumeroOuNulo(j, r.ueMedia ? std::optional(100 * *r.ueMedia) : std::nullopt);
    j.Chave("agua_kg_t");
    NumeroOuNulo(j, r.aguaKgT);
    j.Chave("vida_usada");
    // Stays a fraction, as the help says: 0,25 means a quarter of the storage life is used.
    NumeroOuNulo(j, r.vidaUsada);
    j.FechaObjeto();
}

// Moisture in % wet basis, absent when the equation gave no result for the hour. The JSON, CSV and
// table rows all take it from here, so they agree on when it is missing.
std::optional<double> UEDaHora(const HoraAnalisada& h) {
    return h.UEplenum.Ok() ? std::optional(100 * h.UEplenum.BaseUmida()) : std::nullopt;
}

// Converted from kg/kg to g/kg; absent when the hour's potential was not obtained.
std::optional<double> DWDaHora(const HoraAnalisada& h) {
    return h.potencial.ok ? std::optional(1000 * h.potencial.dW) : std::nullopt;
}

// The keys and their units are those listed in the help. Times carry their offset from UTC, so a
// row can be read without knowing the file's time zone.
void EscreveHoraJson(EscritorJson& j, const HoraAnalisada& h) {
    j.AbreObjeto();
    j.Chave("hora");
    j.Texto(Iso8601(h.ar));
    j.Chave("TBS");
    j.Numero(h.ar.TBS);
    j.Chave("UR");
    j.Numero(100 * h.ar.UR);
    j.Chave("TPO");
    j.Numero(h.ar.TPO);
    j.Chave("Patm");
    j.Numero(h.ar.Patm);
    j.Chave("UE");
    NumeroOuNulo(j, UEDaHora(h));
    j.Chave("dW");
    NumeroOuNulo(j, DWDaHora(h));
    j.Chave("classe");
    j.Texto(NomeClasse(h.classe));
    j.FechaObjeto();
}

// A missing value leaves the field empty; the commas around it remain, so the columns do not
// shift.
std::string CsvOpcional(const std::optional<double>& v) { return v && std::isfinite(*v) ? Maquina(*v) : ""; }

// The fields follow the header line written in ComandoClima. Numbers keep full precision with a
// decimal point, since a decimal comma would split a field in two. A month without hours keeps its
// row, with zeros for the counts and empty fields for the means.
std::string LinhaCsvResumo(const ResumoPeriodo& r, bool total) {
    std::string s = total ? "total" : Mes(r);
    for (std::int64_t v : {r.horas, r.resfria, r.aera, r.seca, r.reumedece, r.condensa, r.aeraSeguidas})
        s += "," + std::to_string(v);
    s += "," + (r.horas ? Maquina(r.tbsMedia) : "") + "," + (r.horas ? Maquina(100 * r.urMedia) : "") + "," +
         CsvOpcional(r.ueMedia ? std::optional(100 * *r.ueMedia) : std::nullopt) + "," + CsvOpcional(r.aguaKgT) +
         "," + CsvOpcional(r.vidaUsada) + "\n";
    return s;
}

// Eight fields in the order of the header in ComandoClima. None of them can contain a comma, as
// they are times, plain numbers and class names, so no quoting is done.
std::string LinhaCsvHora(const HoraAnalisada& h) {
    return Iso8601(h.ar) + "," + Maquina(h.ar.TBS) + "," + Maquina(100 * h.ar.UR) + "," + Maquina(h.ar.TPO) + "," +
           Maquina(h.ar.Patm) + "," + CsvOpcional(UEDaHora(h)) + "," + CsvOpcional(DWDaHora(h)) + "," +
           std::string(NomeClasse(h.classe)) + "\n";
}

// Serves both the printed table and the workbook, which differ only in how a missing value looks.
// Both headers in ComandoClima must list the same eight columns.
std::vector<std::string> LinhaPlanilhaHora(const HoraAnalisada& h, const char* nulo = "-") {
    return {Iso8601(h.ar),
            FormataFixo(h.ar.TBS, 2),
            FormataFixo(100 * h.ar.UR, 2),
            FormataFixo(h.ar.TPO, 2),
            FormataFixo(h.ar.Patm, 3),
            Opcional(UEDaHora(h), 2, 1, nulo),
            Opcional(DWDaHora(h), 4, 1, nulo),
            std::string(NomeClasse(h.classe))};
}

// Reads and checks the cheap things first and goes to the database last, so a mistyped number is
// reported at once. The notes about the product chosen are collected for the caller, which prints
// them only after the analysis has succeeded.
PedidoClima LePedido(Args args, Notas& notas) {
    static constexpr std::array<std::string_view, 19> kNomes = {
        "produto", "equacao",        "umidade",          "tgrao",         "ventilador", "resfriamento",
        "urmax",   "faixa",          "margem-orvalho",   "vazao-especifica", "umidade-final", "fuso",
        "vida",    "alt",            "patm",             "modelo",        "xlsx",       "espera-banco",
        "unidades"};
    static constexpr std::array<std::string_view, 2> kSinais = {"horas", "csv"};
    // One positional argument, the weather file, and no one-dash options.
    const Argumentos a(args, kNomes, 1, {}, kSinais);
    // The weather files, the rules' sources and their limits are all in SI:
    // an inch-pound analysis is not offered rather than half converted.
    if (LeUnidades(a) != SistemaUnidades::SI)
        throw ErroUso("clima reads and reports in SI units only (°C, %, kPa, m³/(min·t)); "
                      "--unidades ip is not offered for it");
    if (a.Posicionais().empty() || !a.Tem("produto") || !a.Tem("umidade"))
        throw ErroUso("clima needs a weather file, --produto NAME and --umidade M (see 'arvent-cli clima --help')");
    PedidoClima p;
    p.arquivo = a.Posicionais().front();
    // Each of the three counts as 0 or 1, so a sum above 1 means that two or more outputs were
    // asked for.
    const int saidas = a.json() + a.Marcado("csv") + a.Tem("xlsx");
    if (saidas > 1) throw ErroUso("give only one of --json, --csv and --xlsx");
    p.saida = a.json() ? PedidoClima::Saida::Json : a.Marcado("csv") ? PedidoClima::Saida::Csv : PedidoClima::Saida::Texto;
    if (a.Tem("xlsx")) p.xlsx = NomeComExtensaoXlsx(a.Texto("xlsx"));
    p.horas = a.Marcado("horas");

    Lote& l = p.lote;
    // Typed in percent and kept as a fraction: 13 becomes 0,13. The range check lets 0 through, so
    // the next line excludes it.
    l.umidade = Faixa(a, "umidade", 0, 0, 99.99, "must be a moisture above 0 and below 100 % w.b.") / 100;
    if (!(l.umidade > 0)) throw ErroUso("option --umidade: the moisture must be above 0 % w.b.");
    // Left unset when not given. The analysis then works with each day's mean air temperature, and
    // the output marks the grain temperature as estimated.
    if (a.Tem("tgrao")) l.Tgrao = Faixa(a, "tgrao", 0, -40, 60, "must be a grain temperature from -40 to 60 °C");
    if (a.Tem("vida")) {
        const std::string& v = a.Texto("vida");
        // "d535" is accepted without an assignment, because it is what the lot already has by
        // default.
        if (v == "thompson") l.multiplicador = MultiplicadorTemperatura::Thompson;
        else if (v != "d535") throw ErroUso("option --vida: " + Citacao(v, '\'') + " is neither d535 nor thompson");
    }
    // Temperatures stay in °C, while humidities and moistures become fractions: the default limit
    // of 85 % is 0,85 and the dead band of 0,5 points is 0,005. The defaults must match those
    // printed in the help.
    Regras& r = p.regras;
    r.dTventilador = Faixa(a, "ventilador", 1.0, 0, 20, "must be a fan heat from 0 to 20 °C");
    r.dTresfriamento = Faixa(a, "resfriamento", 5.0, 0, 40, "must be a temperature difference from 0 to 40 °C");
    r.URmax = Faixa(a, "urmax", 85, 0, 100, "must be a relative humidity from 0 to 100 %") / 100;
    r.faixa = Faixa(a, "faixa", 0.5, 0, 20, "must be a dead band from 0 to 20 percentage points") / 100;
    r.margemOrvalho = Faixa(a, "margem-orvalho", 0, 0, 20, "must be a margin from 0 to 20 °C");
    if (a.Tem("vazao-especifica")) {
        r.vazaoEspecifica = a.Numero("vazao-especifica");
        // Zero is excluded, unlike in Faixa, because the time of the cooling front divides by the
        // flow.
        if (!(*r.vazaoEspecifica > 0 && *r.vazaoEspecifica <= 1000))
            throw ErroUso("option --vazao-especifica: " + a.Texto("vazao-especifica") +
                          " must be an air flow above 0 and at most 1000 m³/(min·t)");
    }
    if (a.Tem("umidade-final")) {
        // The hours needed to take up the water cannot be worked out without an air flow, so the
        // target alone is refused.
        if (!r.vazaoEspecifica) throw ErroUso("option --umidade-final needs --vazao-especifica Q");
        r.umidadeFinal = a.Numero("umidade-final") / 100;
        // Compared as fractions with the lot's moisture, which has to be set by now. A target
        // equal to the present moisture is refused too, as nothing would be left to dry.
        if (!(*r.umidadeFinal > 0 && *r.umidadeFinal < l.umidade))
            throw ErroUso("option --umidade-final: " + a.Texto("umidade-final") +
                          " must be above 0 and below the grain's moisture (--umidade)");
    }
    const Local local = LeLocal(a);
    p.leitura.modelo = local.modelo;
    // Set only when the user typed one of the two. Passing on the pressure of the default altitude
    // would look like a stated site and hide an elevation given by the file.
    if (a.Tem("alt") || a.Tem("patm")) p.leitura.PatmUsuario = local.Pressao();
    // Also left unset when not typed, so that the default of the file's own format applies.
    if (a.Tem("fuso")) p.leitura.fusoHoras = Faixa(a, "fuso", 0, -14, 14, "must be an offset from -14 to 14 h");

    std::optional<std::string> equacao;
    if (a.Tem("equacao")) equacao = a.Texto("equacao");
    p.escolha = Localiza(equacao, a.Texto("produto"), EsperaBanco(a), notas);
    // The lot takes the name stored in the database, not the typed one. After a match on the
    // beginning of a name these differ, and GraoDoProduto has to see the product really used.
    l.produto = p.escolha.produto;
    l.equacao = p.escolha.equacao;
    l.textoProduto = p.escolha.coeficientes;
    l.grao = GraoDoProduto(l.produto);
    return p;
}

// The sign is written apart from the digits, since dividing a negative offset would lose it below
// one hour: -30 gives "UTC-00:30" and -180 "UTC-03:00".
std::string Fuso(int minutos) {
    char b[16];
    std::snprintf(b, sizeof b, "UTC%c%02d:%02d", minutos < 0 ? '-' : '+', std::abs(minutos) / 60, std::abs(minutos) % 60);
    return b;
}

// Only formats results already worked out, so it can be called without touching the file again.
// The parts that do not apply to this lot or file are left out.
std::string TextoClima(const PedidoClima& p, const Isoterma& iso, const ResultadoClima& r) {
    const MetaClima& m = r.meta;
    const ContagemLeitura& c = r.contagem;
    std::string estacao = m.estacao.empty() ? "-" : m.estacao;
    if (!m.codigo.empty()) estacao += " (" + m.codigo + ")";
    if (m.altitude) estacao += ", " + FormataFixo(*m.altitude, 1) + " m";
    const Regras& g = p.regras;
    std::string grao = FormataFixo(100 * p.lote.umidade, 2) + " % w.b., " +
                       (p.lote.Tgrao ? FormataFixo(*p.lote.Tgrao, 2) + " °C"
                                     : std::string("each local day's mean air temperature (estimated)"));
    std::string ignoradas = std::to_string(c.ignoradas) + " skipped";
    // Indexed like porMotivo: there must be one text for each of the kMotivosIgnorada reasons, in
    // the same order. Reasons with a count of zero are not listed, so a file with two kinds of
    // trouble reads "5 skipped (3 missing values, 2 repeated time)".
    static constexpr const char* kMotivos[] = {"unreadable", "missing values", "outside the limits", "repeated time"};
    std::string detalhe;
    for (int k = 0; k < kMotivosIgnorada; ++k)
        if (c.porMotivo[k]) detalhe += (detalhe.empty() ? "" : ", ") + std::to_string(c.porMotivo[k]) + " " + kMotivos[k];
    if (!detalhe.empty()) ignoradas += " (" + detalhe + ")";
    // Two columns, label and value. A row with an empty label continues the one above it.
    std::vector<std::vector<std::string>> cab = {
        {"File:", p.arquivo + " (" + std::string(NomeFormato(m.formato)) + ")"},
        {"Station:", estacao},
        {"Product:", p.escolha.produto + " (" + p.escolha.equacao + "), EMC by " + Metodo(iso)},
        {"Moist-air model:", std::string(TituloModelo(r.modelo))},
        {"Grain:", grao},
        {"Rules:", "fan +" + FormataFixo(g.dTventilador, 2) + " °C; cooling " + FormataFixo(g.dTresfriamento, 2) +
                       " °C below the grain; RH at most " + FormataFixo(100 * g.URmax, 2) + " %;"},
        {"", "dead band " + FormataFixo(100 * g.faixa, 2) + " p.p. w.b.; dew-point margin " +
                 FormataFixo(g.margemOrvalho, 2) + " °C"},
        {"Hours:", std::to_string(c.horas) + " valid, " + ignoradas},
        {"Local time:", Fuso(m.fusoMinutos)},
        {"Mean pressure:", c.horas ? FormataFixo(r.PatmMedia, 3) + " kPa" +
                                         (c.pressaoDoLocal ? " (" + std::to_string(c.pressaoDoLocal) +
                                                                 " hours at the site's pressure)"
                                                           : std::string())
                                   : "-"}};
    // The next two rows appear only when they have something to tell: humidity that had to be
    // derived, and a disagreement between the file's dew point and its other values.
    if (c.urDoOrvalho) cab.push_back({"", std::to_string(c.urDoOrvalho) + " hours' humidity from the dew point"});
    if (c.maiorDiscordanciaTPO)
        cab.push_back({"", "the file's dew point differs from the one of its T, RH and p by up to " +
                               FormataFixo(*c.maiorDiscordanciaTPO, 2) + " °C (the humidity is used)"});
    std::string s = Colunas(cab, {true, true}) + "\n";
    std::vector<std::vector<std::string>> t = {CabecalhoResumo()};
    for (const ResumoPeriodo& mes : r.meses) t.push_back(LinhaResumo(mes, false));
    // Added after the months, so the total is the last row even when there are no months.
    t.push_back(LinhaResumo(r.total, true));
    s += Colunas(t, {true}) + "\n";
    s += "UE: the mean of the hourly EMCs of the plenum air";
    if (r.total.ueArMedia)
        s += " (of the ambient air, " + FormataFixo(100 * *r.total.ueArMedia, 2) + " % w.b. over the file)";
    s += ".\n";
    if (r.total.horas)
        s += "Roof advisory: " + std::to_string(r.total.telhado) +
             " hours colder than the dew point of the air leaving the grain (it would condense under a cold "
             "roof).\n";
    // The rules' flow is dereferenced here, so horasFrente may be set only when a flow was given.
    // With a front of 16,7 h, a longest run of 18 h is "long enough" and one of 12 h is "shorter".
    if (r.horasFrente)
        s += "Cooling front: " + FormataFixo(*r.horasFrente, 1) + " h at " + FormataFixo(*g.vazaoEspecifica, 3) +
             " m³/(min·t); the longest aerate run is " + std::to_string(r.total.aeraSeguidas) + " h" +
             (r.total.aeraSeguidas >= *r.horasFrente ? " (long enough)" : " (shorter)") + ".\n";
    // The three texts exclude each other, and the order matters: the last branch is worded for
    // corn, so other products must have been caught before it.
    if (r.semVida) s += "Storage life: no rule for this product (corn, and soybean approximately, only).\n";
    else if (r.vidaAproximada)
        s += "Storage life: approximate (soybean as corn 3 points of moisture wetter).\n";
    else
        s += std::string("Storage life: corn, 0,5 % dry-matter loss, ") +
             (p.lote.multiplicador == MultiplicadorTemperatura::D535 ? "D535-revision" : "Thompson") +
             " temperature multiplier.\n";
    // Present only with a target moisture, which is why umidadeFinal can be read without a test.
    if (r.secagem) {
        const ResultadoSecagem& d = *r.secagem;
        s += "Drying to " + FormataFixo(100 * *g.umidadeFinal, 2) + " % w.b.: " + FormataFixo(d.aguaRemover, 3) +
             " kg of water per tonne; ";
        if (!d.alvoAlcancavel) s += "no hour's plenum EMC reaches the target; ";
        // `quando` is read only when `horas` is set, so the two must be filled in together.
        // Otherwise the water taken up by the end of the file is given, which can be compared with
        // the amount to remove.
        s += d.horas ? "taken up after " + FormataFixo(*d.horas, 0) + " h of fan (" + *d.quando + ").\n"
                     : "not taken up by the end of the file (" + FormataFixo(d.aguaRemovida, 3) + " kg/t).\n";
    }
    return s;
}

}  // namespace

// The analysis runs first and fills `r`; then come the notes, then the workbook if asked for, and
// last the one output on `saida`. Notes go to `erro`, so the standard output can be piped as JSON
// or CSV.
void ComandoClima(Args args, std::ostream& saida, std::ostream& erro) {
    Notas notas;
    const PedidoClima p = LePedido(args, notas);
    // Used only to name the method in the text output; the analysis receives the same equation as
    // text inside the lot.
    const Isoterma iso(p.lote.textoProduto);
    ResultadoClima r;
    // The whole file is analysed before anything is written, so a failure
    // leaves no half output; the hours, when asked for, come from a second
    // pass over the file, so memory stays that of a day whatever its length.
    Regras resumo = p.regras;
    resumo.potencial = false;  // the summary shows only the capacity, which needs a flow
    try {
        r = AnalisaArquivo(p.arquivo, p.leitura, p.lote, resumo);
    } catch (const ErroClima& e) {
        // Adds the file's name to the message and turns it into a usage error.
        throw ErroUso(p.arquivo + ": " + e.what());
    }
    for (const std::string& n : notas) erro << "arvent-cli: note: " << n << '\n';
    // Not an error: the output is still written, with zero counts and missing means, so a script
    // gets the form it expects.
    if (r.contagem.horas == 0) erro << "arvent-cli: note: the file has no valid hour\n";
    // Each call reads the file again and hands the hours to `f` one by one. It uses the rules as
    // the user gave them, not the reduced copy of the summary, because the hourly rows also show
    // dW. The period results of this pass are dropped.
    const auto porHora = [&](const std::function<void(const HoraAnalisada&)>& f) {
        AnalisaArquivo(p.arquivo, p.leitura, p.lote, p.regras, f);
    };

    // Saved before anything goes to the standard output, so a workbook that cannot be written ends
    // the command without a summary that looks like success.
    if (p.xlsx) {
        std::vector<PlanilhaNomeada> planilhas;
        Tabela resumo = {CabecalhoPlanilha()};
        // Empty text in place of the dash leaves missing cells blank in the sheet.
        for (const ResumoPeriodo& m : r.meses) resumo.push_back(LinhaResumo(m, false, ""));
        resumo.push_back(LinhaResumo(r.total, true, ""));
        planilhas.push_back({"Resumo", std::move(resumo)});
        if (p.horas) {
            Tabela horas = {{"Hora", "TBS (°C)", "UR (%)", "TPO (°C)", "Patm (kPa)", "UE (% b.u.)", "dW (g/kg)",
                             "Classe"}};
            porHora([&](const HoraAnalisada& h) { horas.push_back(LinhaPlanilhaHora(h, "")); });
            planilhas.push_back({"Horas", std::move(horas)});
        }
        try {
            SalvarPlanilhas(*p.xlsx, planilhas);
        } catch (const ErroArquivo& e) {
            throw ErroUso(e.what());
        }
    }

    switch (p.saida) {
        case PedidoClima::Saida::Texto: {
            saida << TextoClima(p, iso, r);
            // With a workbook the hours are already in its second sheet and are not printed again.
            if (p.horas && !p.xlsx) {
                saida << "\n";
                std::vector<std::vector<std::string>> t = {
                    {"Hour", "TBS (°C)", "UR (%)", "TPO (°C)", "Patm (kPa)", "UE (% w.b.)", "dW (g/kg)", "Class"}};
                porHora([&](const HoraAnalisada& h) {
                    t.push_back(LinhaPlanilhaHora(h));
                    // The table is printed in blocks so that it need not be held whole. The header
                    // is one of the 4096 rows, so a block has 4095 hours: a year of 8760 gives two
                    // full blocks and one of 570.
                    if (t.size() == 4096) {
                        saida << Colunas(t, {true, false, false, false, false, false, false, true});
                        // Keeps the first row, so each block starts with the header again.
                        t.erase(t.begin() + 1, t.end());
                    }
                });
                // Prints the last, partly filled block. With only the header left there is nothing
                // to show, as with a file without valid hours.
                if (t.size() > 1) saida << Colunas(t, {true, false, false, false, false, false, false, true});
            }
            break;
        }
        case PedidoClima::Saida::Csv: {
            // The hours take the place of the monthly rows, since two tables with different
            // columns cannot share one CSV.
            if (p.horas) {
                saida << "hora,TBS,UR,TPO,Patm,UE,dW,classe\n";
                porHora([&](const HoraAnalisada& h) { saida << LinhaCsvHora(h); });
            } else {
                saida << "mes,horas,resfria,aera,seca,reumedece,condensa,aera_seguidas,tbs_media,ur_media,"
                         "ue_media,agua_kg_t,vida_usada\n";
                for (const ResumoPeriodo& m : r.meses) saida << LinhaCsvResumo(m, false);
                saida << LinhaCsvResumo(r.total, true);
            }
            break;
        }
        case PedidoClima::Saida::Json: {
            EscritorJson j;
            j.AbreObjeto();
            j.Chave("formato");
            j.Texto(NomeFormato(r.meta.formato));
            j.Chave("estacao");
            // A file that names no station gives null, not an empty text.
            if (r.meta.estacao.empty()) j.Nulo();
            else j.Texto(r.meta.estacao);
            j.Chave("produto");
            j.Texto(p.escolha.produto);
            j.Chave("equacao");
            j.Texto(p.escolha.equacao);
            j.Chave("modelo");
            j.Texto(NomeModelo(r.modelo));
            j.Chave("horas");
            j.Numero(static_cast<double>(r.contagem.horas));
            j.Chave("ignoradas");
            j.Numero(static_cast<double>(r.contagem.ignoradas));
            j.Chave("meses");
            j.AbreLista();
            for (const ResumoPeriodo& m : r.meses) EscreveResumoJson(j, m, false);
            j.FechaLista();
            j.Chave("total");
            EscreveResumoJson(j, r.total, true);
            // The key is absent, not null, when no target moisture was given.
            if (r.secagem) {
                j.Chave("secagem");
                j.AbreObjeto();
                j.Chave("agua_kg_t");
                j.Numero(r.secagem->aguaRemover);
                j.Chave("alcancavel");
                j.Logico(r.secagem->alvoAlcancavel);
                j.Chave("horas");
                // Null together with "quando" when the water is not taken up by the end of the
                // file.
                NumeroOuNulo(j, r.secagem->horas);
                j.Chave("quando");
                if (r.secagem->quando) j.Texto(*r.secagem->quando);
                else j.Nulo();
                j.FechaObjeto();
            }
            // Written last in the object, so the summary is complete in the output before the long
            // list begins.
            if (p.horas) {
                j.Chave("horas_detalhe");
                j.AbreLista();
                std::int64_t n = 0;
                porHora([&](const HoraAnalisada& h) {
                    EscreveHoraJson(j, h);
                    // Passes the text on every 4096 hours, so it does not pile up in memory over a
                    // long file. What follows the last full batch goes out with Resultado at the
                    // end.
                    if (++n % 4096 == 0) j.Descarrega(saida);
                });
                j.FechaLista();
            }
            j.FechaObjeto();
            saida << j.Resultado();
            break;
        }
    }
}

}  // namespace arvent::cli
