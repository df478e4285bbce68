/*
 * Runs a command line from its arguments to an exit status: the first argument selects a command,
 * the rest are parsed into Argumentos. For estado, processo and ure the work is done here: typed
 * values are turned into SI, put in a request, checked, computed, and converted back to the user's
 * units when written as text, JSON or CSV. Checks and calculations report a refusal as a value,
 * which Recusar turns into an exception; Executa maps exceptions to one stderr line and a status.
 * A batch runs the same read, check and compute path for a row as a single run does.
 */
#include "cli/comandos.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>

#include "cli/argumentos.h"
#include "equilibrium/evaluator/avaliador.h"
#include "base/erro_arquivo.h"
#include "base/erros.h"
#include "psychro/estado.h"
#include "cli/internos.h"
#include "base/numeros.h"
#include "psychro/pedidos.h"
#include "psychro/modelo.h"
#include "psychro/processos.h"
#include "psychro/psicrometria.h"
#include "cli/lote.h"
#include "cli/saida.h"

namespace arvent::cli {

namespace {

// Used twice: Executa prints it alone on stderr when there are no arguments, and AjudaGeral
// splices it into the long help. The closing newline matters to both, since more text follows
// directly after it.
constexpr std::string_view kUso =
    "Usage:\n"
    "  arvent-cli estado --tbs T (--tbu T | --tpo T | --ur RH) [SITE] [--json]\n"
    "      [--xlsx FILE]\n"
    "  arvent-cli estado PAIR [SITE] [--json] [--xlsx FILE]\n"
    "  arvent-cli processo KIND OPTIONS... [SITE] [--json] [--xlsx FILE]\n"
    "  arvent-cli estado --lote FILE|- [SITE] [--jsonl]\n"
    "  arvent-cli processo KIND --lote FILE|- [OPTIONS...] [SITE] [--jsonl]\n"
    "  arvent-cli ure --texto EQUATION --t T --u U [--json]\n"
    "  arvent-cli grafico [--tbs T (--tbu T | --tpo T | --ur RH)] [SITE]\n"
    "      [--largura PX] [--altura PX] [--estilo classico|legivel]\n"
    "      -o FILE.png|FILE.bmp|FILE.svg|FILE.pdf [--json]\n"
    "  arvent-cli psicrometro FILE [SITE] [--json]\n"
    "  arvent-cli equilibrio --produto NAME [--equacao NAME] --ui MC [SITE]\n"
    "      [--json] [-o FILE.png|FILE.bmp|FILE.svg|FILE.pdf [--largura PX] [--altura PX]]\n"
    "  arvent-cli equilibrio --listar [--json]\n"
    "  arvent-cli clima FILE --produto NAME [--equacao NAME] --umidade M [OPTIONS]\n"
    "      [SITE] [--json | --csv | --xlsx FILE] [--horas]\n"
    "  arvent-cli ue --produto NAME [--equacao NAME] --tbs T (--tbu T | --tpo T |\n"
    "      --ur RH) [SITE] [--json]\n"
    "  arvent-cli [COMMAND [KIND]] --help\n"
    "  arvent-cli --version\n";

// A template, not final text. AjudaGeral looks for both percent-delimited markers without testing
// the result, so each must stay present and spelled as it is there. The model choice must likewise
// stay spelled "arvent|ashrae", because Ajuda replaces that exact text with the names in the model
// table.
constexpr std::string_view kAjuda =
    "arvent-cli - moist-air (psychrometric) calculator of Arvent\n"
    "\n"
    "%USO%"
    "\n"
    "Commands:\n"
    "  estado     full state of an air sample from its dry-bulb temperature and\n"
    "             one second property (wet bulb, dew point or relative humidity)\n"
    "  processo   an air treatment of one KIND (below)\n"
    "  ure        equilibrium relative humidity of a product from its equation\n"
    "             text, at a temperature and moisture content\n"
    "  grafico    the psychrometric chart as a PNG, BMP, SVG or PDF picture, with a state\n"
    "             point and its guide lines or as the empty grid\n"
    "  psicrometro\n"
    "             psychrometer readings: a text file of dry/wet bulb pairs gives\n"
    "             the relative-humidity report; a workbook (.xlsx, .xls) of dry\n"
    "             bulb / relative humidity pairs gets its wet bulbs in column C\n"
    "  equilibrio hygroscopic-equilibrium curve of a product stored in the\n"
    "             program's database, at a moisture content: its points and, with\n"
    "             -o, the equilibrium chart; --listar lists equations and products\n"
    "  clima      a stored grain lot under an hourly weather file (INMET, EPW or\n"
    "             CSV): aeration, drying and rewetting hours, drying capacity and\n"
    "             storage life used, month by month\n"
    "  ue         the air's equilibrium moisture content of a stored product\n"
    "\n"
    "Process kinds:\n"
    "%TRATAMENTOS%"
    "\n"
    "Common options:\n"
    "  SITE        [--modelo arvent|ashrae] [--alt M | --patm KPA]\n"
    "  --modelo arvent|ashrae\n"
    "              the moist-air model: the program's own (default) or ASHRAE\n"
    "              Handbook - Fundamentals 2017, chapter 1 (estado, processo,\n"
    "              grafico, psicrometro, equilibrio, clima, ue)\n"
    "  --alt M     altitude of the site in m (default 0, i.e. 101,325 kPa), by the\n"
    "              model's rule: the program's linear one, or the standard atmosphere\n"
    "  --patm KPA  the atmospheric pressure itself, kPa, instead of --alt\n"
    "  --unidades si|ip\n"
    "              the units of every value typed and shown: si (default) or ip,\n"
    "              inch-pound: °F, %, gr/lb, psia, Btu/lb (dry air at 0 °F, liquid\n"
    "              water at 32 °F), ft³/lb, ft, cfm; the JSON keeps its keys and\n"
    "              adds \"unidades\": \"ip\" (estado, processo, ure, psicrometro,\n"
    "              equilibrio)\n"
    "  --json      machine-readable output: full-precision numbers plus, under\n"
    "              \"textos\", the texts the program shows\n"
    "  --xlsx FILE (estado, processo) also write the results workbook the\n"
    "              window's \"Gravar\" writes: sheet SECARVENT, the Portuguese labels,\n"
    "              the values as numbers with the shown decimals\n"
    "  -h, --help  this help; 'arvent-cli COMMAND --help' and\n"
    "              'arvent-cli processo KIND --help' describe each command\n"
    "  --version   the program's name and version\n"
    "  --lote FILE (estado, processo) a batch: a CSV file (\"-\" the standard\n"
    "              input) whose header names the inputs by their options (tbs,ur);\n"
    "              one CSV row of results per row, or with --jsonl one JSON object\n"
    "              per line; see 'arvent-cli estado --help'\n"
    "  --          ends the options: what follows is an argument, such as a file\n"
    "              named \"-x.txt\"\n"
    "\n"
    "Numbers take \",\" or \".\" as decimal mark: 25,5 and 25.5 are the same.\n"
    "Units: temperatures in °C, relative humidity in %, mixing ratio in g/kg,\n"
    "pressures in kPa, enthalpy in kJ/kg dry air, specific volume in m³/kg dry air,\n"
    "air flows in m³/h; with --unidades ip their inch-pound units instead.\n"
    "\n"
    "Exit status: 0 success, 2 bad input or a file that cannot be read or written\n"
    "(the standard output too), 3 the calculation failed with an arithmetic fault\n"
    "or the equation cannot be evaluated (with --lote: a row was refused), 4 out\n"
    "of memory; every failure is one line on stderr.\n"
    "\n"
    "Examples:\n"
    "  arvent-cli estado --tbs 25 --ur 50\n"
    "  arvent-cli estado --tbs 25 --tpo 10 --alt 800 --json\n"
    "  arvent-cli processo aquecimento --tbs 25 --ur 50 --tbs2 35\n"
    "  arvent-cli processo mistura --tbs 32 --ur 40 --vazao 1000 --tbs2 24 \\\n"
    "      --ur2 60 --vazao2 3000\n"
    "  arvent-cli estado --lote registrador.csv --alt 650 > estados.csv\n"
    "  arvent-cli ure --texto \"URE = 1-exp(-30/(T+273)/U^2)\" --t 25 --u 0,25\n"
    "  arvent-cli grafico --tbs 25 --ur 50 -o carta.png\n"
    "  arvent-cli psicrometro leituras.txt --alt 650\n"
    "  arvent-cli psicrometro leituras.xlsx --json\n"
    "  arvent-cli equilibrio --listar\n"
    "  arvent-cli equilibrio --produto Milho --ui 21 -o milho.png\n";

// The moisture content has no unit choice here because ComandoURE converts T alone: U is a decimal
// fraction in both unit systems, so 15 % is typed as 0,15 with si and with ip.
constexpr std::string_view kAjudaURE =
    "arvent-cli ure - equilibrium relative humidity from an equation text\n"
    "\n"
    "Usage:\n"
    "  arvent-cli ure --texto EQUATION --t T --u U [--unidades si|ip] [--json]\n"
    "\n"
    "  --texto EQUATION  the equation as stored for a product, \"URE = \" followed\n"
    "                    by the expression, or the bare expression\n"
    "  --t T             air temperature, °C (°F with --unidades ip)\n"
    "  --u U             moisture content of the product, decimal fraction, dry\n"
    "                    basis (0,15 for 15 %)\n"
    "  --unidades si|ip  the units of --t: si (default) or ip, inch-pound\n"
    "  --json            JSON output\n"
    "\n"
    "The expression uses numbers with \",\" as decimal mark (a \".\" is refused),\n"
    "the variables T and U, the operators + - * / ^ and parentheses, and the\n"
    "functions exp(x), log10(x), Ln(x) and Raiz(x) (square root). It is evaluated\n"
    "as the equilibrium window does: groups first, then the functions, then ^\n"
    "(left to right), /, *, - and +, every intermediate value rounded to 15\n"
    "significant digits.\n"
    "\n"
    "Prints the value (a decimal fraction) with up to 15 significant digits. With\n"
    "--json: {\"valor\": number, \"texto\": the printed text}. An equation that\n"
    "cannot be evaluated (a malformed text, division by zero, logarithm of a\n"
    "non-positive number, ...) exits with status 3 and its reason on stderr.\n"
    "\n"
    "Examples:\n"
    "  arvent-cli ure --texto \"URE = 1-exp(-30/(T+273)/U^2)\" --t 25 --u 0,25\n"
    "  arvent-cli ure --texto \"exp(-374,34/(T+31,696)*exp(-0,18662*100*U))\" \\\n"
    "      --t 25 --u 0,143 --json\n";

// The options, output keys and batch header described here mirror kNomes and the writers used by
// ComandoEstado, so a change there needs one here. Mentions of "--modelo ashrae" by itself are
// left alone by Ajuda, which replaces the full "arvent|ashrae" choice.
constexpr std::string_view kAjudaEstado =
    "arvent-cli estado - state of an air sample\n"
    "\n"
    "Usage:\n"
    "  arvent-cli estado --tbs T (--tbu T | --tpo T | --ur RH) [--modelo arvent|ashrae]\n"
    "      [--alt M | --patm KPA] [--unidades si|ip] [--json] [--xlsx FILE]\n"
    "  arvent-cli estado PAIR [--modelo arvent|ashrae] [--alt M | --patm KPA]\n"
    "      [--unidades si|ip] [--json] [--xlsx FILE]\n"
    "  arvent-cli estado --lote FILE|- [--modelo arvent|ashrae]\n"
    "      [--alt M | --patm KPA] [--unidades si|ip] [--jsonl]\n"
    "\n"
    "  --tbs T    dry-bulb temperature, °C (required)\n"
    "  --tbu T    wet-bulb temperature, °C (not above the dry bulb)\n"
    "  --tpo T    dew-point temperature, °C (not above the dry bulb)\n"
    "  --ur RH    relative humidity, % (0 to 100)\n"
    "  --modelo arvent|ashrae  the moist-air model (default arvent)\n"
    "  --alt M    altitude, m (default 0)\n"
    "  --patm KPA atmospheric pressure, kPa, instead of --alt\n"
    "  --unidades si|ip  the units typed and shown: si (default: °C, %, m, kPa\n"
    "             and the units below) or ip, inch-pound (°F, %, ft, psia, gr/lb,\n"
    "             Btu/lb, ft³/lb); the JSON then adds \"unidades\": \"ip\"\n"
    "  --json     JSON output\n"
    "  --xlsx FILE  also write the results workbook, as the window's \"Gravar\"\n"
    "             does (an existing file is replaced only once the new one is whole)\n"
    "  --lote FILE  a batch of states from a CSV file (\"-\" the standard input)\n"
    "  --jsonl    with --lote: JSON Lines instead of CSV\n"
    "Give exactly one of --tbu, --tpo and --ur.\n"
    "\n"
    "Other pairs (PAIR), each solved to the state that gives both values back:\n"
    "  --tbs T --rm W     dry bulb and mixing ratio, g/kg\n"
    "  --tbs T --h H      dry bulb and enthalpy, kJ/kg dry air\n"
    "  --tbs T --ve V     dry bulb and specific volume, m³/kg dry air\n"
    "  --tpo T --ur RH    dew point and relative humidity, %\n"
    "  --h H --rm W       enthalpy and mixing ratio\n"
    "  --h H --ur RH      enthalpy and relative humidity\n"
    "  --tbu T --ur RH    wet bulb and relative humidity   (--modelo ashrae only:\n"
    "  --tbu T --tpo T    wet bulb and dew point            the program's own wet\n"
    "  --tbu T --rm W     wet bulb and mixing ratio         bulb has no clean inverse)\n"
    "Values no air has (beyond saturation, a negative mixing ratio, a dew point\n"
    "above the wet bulb) are refused. Dry air (0 % or 0 g/kg) is computed under\n"
    "--modelo ashrae, its dew point shown as \"—\" (null in JSON); the program's\n"
    "own model refuses it.\n"
    "\n"
    "Prints the dry-bulb, wet-bulb and dew-point temperatures, relative humidity,\n"
    "mixing ratio, atmospheric, saturation and partial vapour pressures, enthalpy\n"
    "and specific volume. With --json: an object with the keys TBS, TBU, TPO,\n"
    "UR (%), UA (g/kg), Patm, PVS, PV, E, VE as numbers and \"textos\" with the\n"
    "same keys holding the shown texts; under --modelo ashrae also \"bulbo\":\n"
    "\"gelo\" when the wet bulb is the frozen wick's (below 0 °C, the ice root of\n"
    "the energy balance, taken when there is one), \"agua\" otherwise.\n"
    "\n"
    "Batch: --lote FILE reads CSV whose header names the inputs by their option\n"
    "names (tbs,ur, or any other pair the options above take; alt or patm columns\n"
    "give a row its own site); the separator is \",\" or \";\" (told from the header),\n"
    "the decimal mark \",\" or \".\" (a decimal comma quoted in a comma-separated\n"
    "file); an empty cell leaves its option out of the row. The options on the\n"
    "command line hold for every row where a cell does not replace them. Each row\n"
    "is computed as the same options would be and gives one output row: CSV with\n"
    "the header TBS,TBU,...,VE,erro and the numbers --json prints (\".\" as decimal\n"
    "mark, full precision), or with --jsonl the object of --json on one line. A row\n"
    "that cannot be computed has empty numbers and its reason in erro (with\n"
    "--jsonl: {\"erro\": reason}) and the batch goes on; the exit status is then 3.\n"
    "Rows are read, computed and written one at a time, whatever the size of the\n"
    "file.\n"
    "\n"
    "Examples:\n"
    "  arvent-cli estado --tbs 25 --ur 50\n"
    "  arvent-cli estado --tbs 25 --tbu 18 --json\n"
    "  arvent-cli estado --modelo ashrae --tbs 25 --ur 50 --patm 84,556\n"
    "  arvent-cli estado --tbs 30 --rm 12\n"
    "  arvent-cli estado --modelo ashrae --tbu 20 --ur 60 --json\n"
    "  arvent-cli estado --tbs 30,5 --tpo 12 --alt 1200 --xlsx ponto.xlsx\n"
    "  printf 'tbs,ur\\n25,50\\n30,40\\n' | arvent-cli estado --lote -\n"
    "  arvent-cli estado --lote registrador.csv --alt 650 --jsonl\n";

// One treatment of `arvent-cli processo`: a row of the process table, which
// holds its kind, options, routine and help; its options are all required.
using Tratamento = DefinicaoProcesso;

// Returned by reference because callers hold on to its rows: ComandoProcesso keeps a pointer to
// one row, and string views into its option names, for the whole of a batch.
const std::vector<Tratamento>& Tratamentos() { return TabelaProcessos(); }

// Every treatment but the mixing (whose flows are its own fields) takes the
// flow of its inlet air for its loads.
// A mixing's flows are its own fields, and it is adiabatic: no loads.
bool ComCargas(const Tratamento& t) { return !t.mistura; }

// "  name        title" lines, the names padded to one column.
std::string ListaTratamentos() {
    std::string l;
    // A name is padded to 17 characters, so with the two leading spaces the titles start after 19
    // characters; "aquecimento", 11 long, gets 6 spaces. A name may have at most 17 characters,
    // because the subtraction is unsigned and a longer one would ask for an enormous string.
    for (const Tratamento& t : Tratamentos())
        l += "  " + std::string(t.nome) + std::string(17 - t.nome.size(), ' ') +
             std::string(t.titulo) + "\n";
    return l;
}

// Fills the two markers of the template. The counts 5 and 13 are the lengths of the markers
// themselves and must follow any renaming; if a marker is absent, find gives npos and replace
// throws std::out_of_range.
std::string AjudaGeral() {
    std::string t(kAjuda);
    t.replace(t.find("%USO%"), 5, kUso);
    t.replace(t.find("%TRATAMENTOS%"), 13, ListaTratamentos());
    return t;
}

// The usage line of a treatment, wrapped to fit a terminal.
std::string UsoTratamento(const Tratamento& t, std::string_view recuo) {
    // The line is built from parts that are not split: an option and its placeholder form one
    // part, so wrapping cannot separate them. Options without a default or an alternative come
    // first, then the two alternative sets, then the bracketed optional ones.
    std::vector<std::string> partes = {"arvent-cli processo " + std::string(t.nome)};
    const auto opcao = [](const CampoProcesso& c) { return "--" + std::string(c.opcao) + " " + std::string(c.meta); };
    for (const CampoProcesso& c : t.campos)
        if (c.alternativa == 0 && !c.padrao) partes.push_back(opcao(c));
    // One of two sets: "(--a A --b B" … "| --c C" … "--d D)", each a part.
    std::vector<std::string> conjuntos[2];
    // Set numbers are 1 and 2 in the table, with 0 for a field outside the sets, hence the shift
    // by one to index the array.
    for (const CampoProcesso& c : t.campos)
        if (c.alternativa > 0) conjuntos[c.alternativa - 1].push_back(opcao(c));
    // The opening parenthesis goes on the first option of set 1, the bar on the first of set 2 and
    // the closing parenthesis on the last of set 2. Sets {a, b} and {c} thus give the parts "(--a
    // A", "--b B" and "| --c C)". Set 2 must have a field whenever set 1 does, or the parenthesis
    // stays open.
    if (!conjuntos[0].empty()) {
        for (int k = 0; k < 2; ++k)
            for (size_t i = 0; i < conjuntos[k].size(); ++i)
                partes.push_back((k == 0 && i == 0 ? "(" : k == 1 && i == 0 ? "| " : "") + conjuntos[k][i] +
                                 (k == 1 && i + 1 == conjuntos[k].size() ? ")" : ""));
    }
    // Fields with a default may be left out, since Calcula then takes the default; brackets show
    // that.
    for (const CampoProcesso& c : t.campos)
        if (c.padrao) partes.push_back("[" + opcao(c) + "]");
    if (ComCargas(t)) partes.push_back("[--vazao Q]");
    partes.push_back("[--modelo arvent|ashrae]");
    partes.push_back("[--alt M | --patm KPA]");
    partes.push_back("[--unidades si|ip]");
    partes.push_back("[--json]");
    partes.push_back("[--xlsx FILE]");
    // Two strings grow together: u is the whole result, while linha repeats just its current line
    // so that its length can be measured.
    std::string u(recuo), linha(recuo);
    for (size_t i = 0; i < partes.size(); ++i) {
        // The 1 counts the joining space, so a line may reach 78 bytes: after 70, a part of 7
        // still fits (70 + 1 + 7) and one of 8 starts a new line. The first part is exempt, which
        // avoids an empty first line. Continuation lines are indented four spaces more than the
        // first.
        if (i > 0 && linha.size() + 1 + partes[i].size() > 78) {
            u += "\n" + std::string(recuo) + "    ";
            linha = std::string(recuo) + "    ";
        } else if (i > 0) {
            u += ' ';
            linha += ' ';
        }
        u += partes[i];
        linha += partes[i];
    }
    return u + "\n";
}

// Joins the usage of all treatments, the list of kinds and a fixed description of the output.
std::string AjudaProcesso() {
    std::string a = "arvent-cli processo - air treatments\n\nUsage:\n";
    for (const Tratamento& t : Tratamentos()) a += UsoTratamento(t, "  ");
    a += "\n" + ListaTratamentos();
    // The JSON keys and the batch columns named in this text are written by
    // EscreveRespostaProcesso, EscreveCargas and the batch part of ComandoProcesso; they have to
    // be changed together.
    a += "\nOutput: a table with one column per point (point 1, point 2 and, for the\n"
         "mixing, point 3 = the mixture), then whether the air condenses or forms fog\n"
         "and, for the mixing, the mixture's air flow. With --json: {\"pontos\": [state\n"
         "objects as in 'estado --json'], \"condensa\": bool, \"neblina\": bool} and, for\n"
         "the mixing, \"vazao\" (m³/h of the mixture). --unidades ip types and shows\n"
         "every value in inch-pound units (°F, gr/lb, cfm, ...).\n"
         "With --vazao Q (the air flow of point 1, m³/h; not for the mixing) the\n"
         "loads follow: dry-air mass flow m = Q / v1 (kg/h), total = m·(h2 - h1),\n"
         "water = m·(W2 - W1), latent = water·2501 kJ/kg, sensible = total - latent\n"
         "(kW) and the sensible heat ratio; in JSON \"cargas\": {\"ar_seco\",\n"
         "\"sensivel\", \"latente\", \"total\", \"agua\", \"fcs\"} (kg/h, kW, kW, kW,\n"
         "kg/h, a ratio or null when the total is 0; lb/h and Btu/h in inch-pound).\n"
         "The coil adds its apparatus dew point and bypass factor (in JSON \"aparelho\":\n"
         "a state object or null when the line through its points does not reach\n"
         "saturation, and \"fator_desvio\") and, with --vazao, the water it condenses\n"
         "(\"condensado\", kg/h).\n"
         "\n"
         "Batch: 'arvent-cli processo KIND --lote FILE' reads a CSV whose header names\n"
         "the kind's options (tbs,ur,tbs2 ...; alt or patm for a row's own site), as\n"
         "'arvent-cli estado --help' describes; options on the command line hold for\n"
         "every row where a cell does not replace them. One CSV row per row: TBS1 ...\n"
         "VE1, TBS2 ... VE2 (and TBS3 ... VE3 and vazao for the mixing), condensa,\n"
         "neblina (true or false), erro; with --jsonl the object of --json on one line.\n"
         "'arvent-cli processo KIND --help' lists the options of one treatment.\n";
    return a;
}

// Builds the help of one kind from its table row, so a new field shows up in the usage and in the
// option list without further edits. The options common to all kinds are spelled out by hand
// below.
std::string AjudaTratamento(const Tratamento& t) {
    std::string a = "arvent-cli processo " + std::string(t.nome) + "\n  " + std::string(t.titulo) +
                    "\n\nUsage:\n" + UsoTratamento(t, "  ") + "\n";
    // Descriptions start after 14 characters: two of indent and twelve for the option. An empty
    // left side therefore continues the description of the line above, and an empty description
    // leaves a long option on its own line, to be followed by such a continuation.
    auto linha = [&a](std::string esquerda, std::string_view descricao) {
        // An option too long for the column puts its description below it.
        if (esquerda.size() >= 12 && !descricao.empty()) esquerda += "\n" + std::string(14, ' ');
        // The min keeps the unsigned subtraction from wrapping once the option fills the column.
        // "--lote FILE" has 11 characters and gets one space; "--unidades si|ip" has 16 and gets
        // none.
        a += "  " + esquerda + std::string(12 - std::min<size_t>(12, esquerda.size()), ' ') +
             std::string(descricao) + "\n";
    };
    for (size_t i = 0; i < t.campos.size(); ++i) {
        const CampoProcesso& c = t.campos[i];
        // Marks the border between the two alternative sets. It relies on the table listing set 1
        // directly before set 2, which also guarantees that a field exists at i - 1.
        if (c.alternativa == 2 && t.campos[i - 1].alternativa == 1) a += "  or\n";
        linha("--" + std::string(c.opcao) + " " + std::string(c.meta), c.descricao);
    }
    // Must use the same condition as the option list in ComandoProcesso, so that --vazao is
    // described here exactly for the kinds that accept it.
    if (ComCargas(t)) {
        linha("--vazao Q", "air flow of point 1, m³/h: adds the treatment's loads");
        linha("", "(dry air kg/h, sensible, latent and total kW, water kg/h, SHR)");
    }
    linha("--modelo arvent|ashrae", "");
    linha("", "the moist-air model (default arvent)");
    linha("--alt M", "altitude of the site, m (default 0)");
    linha("--patm KPA", "atmospheric pressure, kPa, instead of --alt");
    linha("--unidades si|ip", "");
    linha("", "the units typed and shown: si (default) or ip, inch-pound");
    linha("", "(°F, gr/lb, cfm, ft, psia, Btu/lb, ft³/lb)");
    linha("--json", "JSON output");
    linha("--xlsx FILE", "also write the results workbook, as the window's \"Gravar\" does");
    linha("--lote FILE", "a batch from a CSV file whose header names the options above");
    linha("", "(\"-\" the standard input); see 'arvent-cli processo --help'");
    linha("--jsonl", "with --lote: JSON Lines instead of CSV");
    if (!t.nota.empty()) a += "\n" + std::string(t.nota);
    return a + "\nExample:\n  " + std::string(t.exemplo) + "\n";
}

// Each refusal in the command line's own words.
std::string TextoRecusa(const Recusado& r, SistemaUnidades u) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a newly added reason. The return after the switch covers whatever matches no case.
    switch (r.motivo) {
    case Recusa::TBUAcimaDaTBS: return "wet-bulb temperature cannot be above the dry-bulb temperature";
    case Recusa::TPOAcimaDaTBS: return "dew-point temperature cannot be above the dry-bulb temperature";
    case Recusa::UR1ForaDaFaixa: return "relative humidity of point 1 must be between 0 and 100 %";
    case Recusa::URForaDaFaixa: return "relative humidity must be between 0 and 100 %";
    case Recusa::VazaoNegativa: return "an air flow cannot be negative";
    case Recusa::RazaoNaoPositiva: return "mixing ratios of points 1 and 2 must be greater than zero";
    case Recusa::Ponto1AlemSaturacao:
        return "point 1 is beyond saturation: its mixing ratio is too high for its dry-bulb "
               "temperature";
    case Recusa::Ponto2AlemSaturacao: return "the mixing ratio of point 2 would take it beyond saturation";
    case Recusa::TBS2AbaixoDaTBU:
        // Where a message quotes a bound, r.limite carries the value computed for this very input.
        // It is handed over with its dimension so that the user reads it in the units they typed,
        // °F under ip for example.
        return "the dry bulb of point 2 cannot be below " + ComUnidade(Dimensao::Temperatura, u, r.limite, 2) +
               " here, the wet bulb of point 1";
    // This refusal and the next one name --modelo ashrae because the same input can be computed
    // under that model; they concern the choice of model, not the range of a value.
    case Recusa::ArSecoNoModeloProprio:
        return "the program's own model does not compute dry air (0 % relative humidity): such "
               "air has no dew point, and the model's formulas take its logarithm; the ASHRAE "
               "model (--modelo ashrae) computes it";
    case Recusa::ParSoNoAshrae:
        return "a wet bulb with a property other than the dry bulb is solved only under the "
               "ASHRAE model (--modelo ashrae): the program's own wet bulb is a stepping search "
               "that has no clean inverse";
    case Recusa::UAAlemSaturacao:
        // The bound is the mixing ratio of saturated air, the most water that air can hold there,
        // which tells the user how far the value must come down.
        return "these values lie beyond saturation: saturated air there holds " +
               ComUnidade(Dimensao::RazaoMistura, u, r.limite, 2);
    case Recusa::ParImpossivel:
        return "no moist air has these two values: they ask for a negative mixing ratio, for "
               "a dew point above the wet bulb or for the dew point of dry air";
    case Recusa::UANegativa: return "a mixing ratio cannot be negative";
    case Recusa::FatorDesvioForaDaFaixa: return "the bypass factor must be at least 0 and below 1";
    case Recusa::TADPAcimaDoTPO:
        return "the apparatus dew point must lie below " + ComUnidade(Dimensao::Temperatura, u, r.limite, 2) +
               ", the dew point of point 1: a coil above it does not dehumidify (use aquecimento)";
    case Recusa::SaidaMaisUmida:
        return "the outlet of a cooling and dehumidifying coil cannot hold more water than its inlet";
    case Recusa::AlvoAbaixoDoPonto1:
        return "steam only adds water: the target of point 2 cannot be below point 1's humidity";
    case Recusa::EfetividadeForaDaFaixa: return "the effectiveness must be above 0 and at most 1";
    }
    return "input refused";
}

// The bridge from refusals returned as values to exceptions. An empty optional does nothing, so it
// can wrap any check directly. Pass the user's units whenever the refusal may quote a bound; the
// default writes it in SI.
void Recusar(const std::optional<Recusado>& r, SistemaUnidades u = SistemaUnidades::SI) {
    if (r) throw ErroUso(TextoRecusa(*r, u));
}

// The state a command line asks for: read, checked and computed as one
// state or as a row of a batch, with the site it was computed at.
struct EstadoLido {
    // Held in SI whatever units were typed. The units in local are applied when the state is
    // written, so converting here would convert twice.
    Estado estado;
    Local local;
};

// Shared by the single run and the batch, which is why a row gives the same numbers and the same
// refusals as the equivalent command line. It returns a computed state or throws.
EstadoLido EstadoPedido(const Argumentos& a) {
    CalculoEstado c;
    Local local;
    // Two ways to specify a state: a general pair solved by CalculaPar, or the dry bulb with one
    // of tbu, tpo and ur, read by LePontoEstado.
    if (PedeParEstado(a)) {
        const ParPedido p = LeParEstado(a);
        local = p.local;
        // Checked before local.Pressao() is called, so a pair that is refused on its values alone
        // is reported ahead of an altitude out of range.
        Recusar(ConferePar(p.pedido), local.unidades);
        c = CalculaPar(p.pedido, local.Pressao());
    } else {
        PontoPedido p = LePontoEstado(a, "estado");
        local = p.local;
        // Set after LePontoEstado has returned, so the checks made inside that function ran before
        // it; the flag is for CalculaEstado.
        p.pedido.aceitaArSeco = true;  // "—" for its dew point
        c = CalculaEstado(p.pedido, local.Pressao());
    }
    // Catches the refusals that need the pressure and so come out of the calculation, for either
    // branch. c.estado may be used only once this has passed.
    Recusar(c.recusa, local.unidades);
    return {c.estado, local};
}

// The object of `estado --json`.
void EscreveRespostaEstado(EscritorJson& json, const EstadoLido& l) {
    // Used for the single JSON answer and for a line of --jsonl, which keeps their keys identical.
    json.AbreObjeto();
    EscreveCamposEstado(json, l.estado, l.local.unidades, l.local.modelo);
    EscreveUnidades(json, l.local.unidades);
    json.FechaObjeto();
}

// A batch's CSV cells of a state: its ten numbers as the JSON writes them
// (an empty cell where the JSON says null: the dew point of dry air).
void CelulasEstado(std::string& linha, const Estado& e, SistemaUnidades u) {
    // Appends to whatever the row already holds, so calling it once per point lays the points side
    // by side. The comma depends on the text so far being non-empty; the first quantity must
    // therefore produce a cell, or the columns after it would shift by one.
    for (const Grandeza& g : Grandezas()) {
        if (!linha.empty()) linha += ',';
        const double v = Valor(g, e, u);
        // A value that is not finite leaves its cell empty, but its comma has already been
        // written: with the third of four values missing the row reads "a,b,,d", and the later
        // columns stay under their headings.
        if (std::isfinite(v)) linha += TextoNumeroJson(v);
    }
}

int ComandoEstado(Args args, std::ostream& saida) {
    // Static so that the batch lambda can use the list without capturing it, and so that it
    // outlives anything that merely refers to it. An option must be listed here to be accepted,
    // both on the command line and in a batch row.
    static constexpr std::array<std::string_view, 13> kNomes = {
        "tbs", "tbu", "tpo", "ur", "rm", "h", "ve", "alt", "patm", "modelo", "xlsx", "unidades", "lote"};
    static constexpr std::array<std::string_view, 1> kSinais = {"jsonl"};
    const Argumentos a(args, kNomes, 0, {}, kSinais);
    if (a.Tem("lote")) {
        Lote lote;
        lote.nomes = kNomes;
        // The headings and the cells of CelulasEstado come from the same Grandezas() loop, so
        // their order cannot drift apart.
        for (const Grandeza& g : Grandezas()) lote.chaves.emplace_back(g.chave);
        // The options of a row are parsed afresh as if they were a command line of their own. A
        // row that cannot be computed leaves by an exception from EstadoPedido, before anything
        // has been appended to linha.
        lote.calcula = [](std::span<const std::string> opcoes, bool jsonl, std::string& linha) {
            const Argumentos l(opcoes, kNomes);
            const EstadoLido e = EstadoPedido(l);
            if (!jsonl) return CelulasEstado(linha, e.estado, e.local.unidades);
            // Unlike the single answer below, the writer is constructed with true here, for an
            // object that has to fit on one line of JSON Lines.
            EscritorJson json(true);
            EscreveRespostaEstado(json, e);
            linha += json.Resultado();
        };
        return ExecutaLote(a, lote, saida);
    }
    // Reached only without --lote, where the flag would otherwise be silently ignored.
    if (a.Marcado("jsonl")) throw ErroUso("--jsonl goes with --lote FILE");
    const EstadoLido l = EstadoPedido(a);
    const SistemaUnidades u = l.local.unidades;
    // The workbook is saved before anything is printed: if saving throws, standard output has
    // received nothing. The 0 stands where processo passes the mixture's air flow, which a single
    // state does not have.
    if (a.Tem("xlsx")) SalvaTabela(a.Texto("xlsx"), {l.estado}, 0, l.local.modelo, u);
    if (!a.json()) {
        saida << TabelaTexto({}, {l.estado}, u);
        return kSaidaOk;
    }
    EscritorJson json;
    EscreveRespostaEstado(json, l);
    saida << json.Resultado();
    return kSaidaOk;
}

// The loads as the command line writes them.
void EscreveCargas(EscritorJson& json, const Cargas& c, SistemaUnidades u) {
    using D = Dimensao;
    // The loads arrive in SI and are converted one by one by their dimension: mass flow for the
    // dry air and the water, power for the three heats.
    json.Chave("cargas");
    json.AbreObjeto();
    json.Chave("ar_seco");
    json.Numero(DeSI(D::VazaoMassica, u, c.arSeco));
    json.Chave("sensivel");
    json.Numero(DeSI(D::Potencia, u, c.sensivel));
    json.Chave("latente");
    json.Numero(DeSI(D::Potencia, u, c.latente));
    json.Chave("total");
    json.Numero(DeSI(D::Potencia, u, c.total));
    json.Chave("agua");
    json.Numero(DeSI(D::VazaoMassica, u, c.agua));
    json.Chave("fcs");
    // A ratio has no unit, so it is not converted. When it is undefined, as with a total of zero,
    // the key is still written with null, so readers can count on its presence.
    if (c.fcs) json.Numero(*c.fcs);
    else json.Nulo();
    json.FechaObjeto();
}

std::string TextoCargas(const Cargas& c, SistemaUnidades u) {
    using D = Dimensao;
    const std::string massa(Simbolo(D::VazaoMassica, u)), potencia(Simbolo(D::Potencia, u));
    // Btu/h are some 3 400 times kW: whole numbers say enough.
    const int decimaisPotencia = u == SistemaUnidades::SI ? 3 : 0;
    // For example, 1.234 kW is shown as 1.234 in SI and as 4211 in Btu/h. An undefined heat ratio
    // is shown as a dash instead of a number.
    return Colunas({{"Dry-air mass flow (" + massa + "):", FormataFixo(DeSI(D::VazaoMassica, u, c.arSeco), 1)},
                    {"Sensible heat (" + potencia + "):", FormataFixo(DeSI(D::Potencia, u, c.sensivel), decimaisPotencia)},
                    {"Latent heat (" + potencia + "):", FormataFixo(DeSI(D::Potencia, u, c.latente), decimaisPotencia)},
                    {"Total heat (" + potencia + "):", FormataFixo(DeSI(D::Potencia, u, c.total), decimaisPotencia)},
                    {"Water (" + massa + "):", FormataFixo(DeSI(D::VazaoMassica, u, c.agua), 3)},
                    {"Sensible heat ratio:", c.fcs ? FormataFixo(*c.fcs, 3) : "—"}},
                   {true, false});
}

// Which of a treatment's two sets of fields the options give: the one any of
// whose options is there (the first for a treatment without sets). Both or
// neither is a usage error naming them.
int Alternativa(const Tratamento& t, const Argumentos& a) {
    // Collects, per set, the option names for the error text ("--a and --b") and whether any of
    // them was given. It does not check that the chosen set is complete; Calcula then asks for its
    // fields one by one.
    std::string nomes[2];
    bool dado[2] = {false, false};
    for (const CampoProcesso& c : t.campos) {
        if (c.alternativa == 0) continue;
        std::string& n = nomes[c.alternativa - 1];
        n += (n.empty() ? "--" : " and --") + std::string(c.opcao);
        if (a.Tem(c.opcao)) dado[c.alternativa - 1] = true;
    }
    // No sets at all: the answer 1 has no effect on the fields, since Calcula takes those marked 0
    // in any case.
    if (nomes[0].empty()) return 1;
    // Different values mean that exactly one set was touched, which settles the choice. Past this
    // line both are equal, so dado[0] alone tells "both given" from "none given" when the message
    // is put together.
    if (dado[0] != dado[1]) return dado[0] ? 1 : 2;
    throw ErroUso("processo " + std::string(t.nome) + (dado[0] ? " takes either " : " needs ") + nomes[0] +
                  ", or " + nomes[1] + (dado[0] ? ", not both" : ""));
}

// The range rules before the altitude, as the window checks its fields
// before the pressure; then what depends on the pressure.
CalculoProcesso Calcula(const Tratamento& t, const Argumentos& a) {
    // Fills the request from the table row, then checks and computes it. The single run and the
    // batch rows both come through here, and a returned result has passed all the refusals.
    PedidoProcesso pedido;
    pedido.processo = t.processo;
    const SistemaUnidades u = LeUnidades(a);
    pedido.alternativa = Alternativa(t, a);
    for (const CampoProcesso& c : t.campos) {
        // Skips the fields of the set not chosen, so that their absence from the command line is
        // not treated as missing input.
        if (c.alternativa != 0 && c.alternativa != pedido.alternativa) continue;
        // c.valor is a pointer to a member of PedidoProcesso, so the table itself says where a
        // value is stored. A default is stored as it stands and must therefore be in SI in the
        // table; a typed value is converted from the user's units.
        if (c.padrao && !a.Tem(c.opcao)) pedido.*(c.valor) = *c.padrao;
        else pedido.*(c.valor) = ParaSI(c.dimensao, u, a.Numero(c.opcao));
    }
    // The flow for the loads is not among the table's fields and is optional; when it is not
    // given, the request keeps its initial value.
    if (ComCargas(t) && a.Tem("vazao")) pedido.vazao = ParaSI(Dimensao::Vazao, u, a.Numero("vazao"));
    // The site is read before the checks because the model has to be in the request by then: the
    // dry-air refusal concerns the program's own model.
    const Local local = LeLocal(a);
    pedido.modelo = local.modelo;
    pedido.aceitaArSeco = true;  // "—" for its dew point
    Recusar(ConfereProcesso(pedido), u);
    Recusar(ConfereArSeco(pedido), u);
    // The pressure is asked for only here, after the checks on the values alone, so a bad value is
    // reported ahead of a bad altitude. The refusals that depend on pressure come back in
    // r.recusa.
    CalculoProcesso r = CalculaProcesso(pedido, local.Pressao());
    Recusar(r.recusa, u);
    return r;
}

std::string SimNao(bool b) { return b ? "yes" : "no"; }

// The object of `processo --json`.
void EscreveRespostaProcesso(EscritorJson& json, const CalculoProcesso& p, Processo processo,
                             SistemaUnidades u, ModeloAr modelo) {
    // Readers of this JSON must tell an absent key from a null one. "vazao", "condensado" and
    // "cargas" are left out when they do not apply, while a coil writes "aparelho" and
    // "fator_desvio" in any case, with null when its line misses saturation.
    json.AbreObjeto();
    json.Chave("pontos");
    json.AbreLista();
    for (const Estado& e : p.pontos) EscreveEstado(json, e, u, modelo);
    json.FechaLista();
    json.Chave("condensa");
    json.Logico(p.condensa);
    json.Chave("neblina");
    json.Logico(p.neblina);
    if (p.vazao) {
        json.Chave("vazao");
        json.Numero(DeSI(Dimensao::Vazao, u, *p.vazao));
    }
    if (processo == Processo::Serpentina) {
        json.Chave("aparelho");
        if (p.aparelho) EscreveEstado(json, *p.aparelho, u, modelo);
        else json.Nulo();
        json.Chave("fator_desvio");
        if (p.fatorDesvio) json.Numero(*p.fatorDesvio);
        else json.Nulo();
        if (p.condensado) {
            json.Chave("condensado");
            json.Numero(DeSI(Dimensao::VazaoMassica, u, *p.condensado));
        }
    }
    if (p.cargas) EscreveCargas(json, *p.cargas, u);
    EscreveUnidades(json, u);
    json.FechaObjeto();
}

int ComandoProcesso(Args args, std::ostream& saida) {
    // The kind has to come first. An option in its place means that it was forgotten, so the
    // message lists the kinds, joined as in "a, b or c".
    if (args.empty() || args[0].starts_with("-")) {
        std::string tipos;
        const auto& lista = Tratamentos();
        for (size_t i = 0; i < lista.size(); ++i)
            tipos += (i == 0 ? "" : i + 1 == lista.size() ? " or " : ", ") + std::string(lista[i].nome);
        throw ErroUso("processo needs a kind: " + tipos);
    }
    const Tratamento* t = nullptr;
    for (const Tratamento& c : Tratamentos())
        if (c.nome == args[0]) t = &c;
    if (!t)
        throw ErroUso("unknown process kind " + Citacao(args[0], '\'') +
                      " (see 'arvent-cli processo --help')");

    // The accepted options depend on the kind: the common ones plus the fields of its table row.
    // An option belonging to another kind is thus not in the list given to Argumentos.
    std::vector<std::string_view> nomes = {"alt", "patm", "modelo", "xlsx", "unidades", "lote"};
    for (const CampoProcesso& c : t->campos) nomes.push_back(c.opcao);
    if (ComCargas(*t)) nomes.push_back("vazao");
    static constexpr std::array<std::string_view, 1> kSinais = {"jsonl"};
    // Skips the kind, which args[0] still holds at this point.
    const Argumentos a(args.subspan(1), nomes, 0, {}, kSinais);
    if (a.Tem("lote")) {
        Lote lote;
        lote.nomes = nomes;
        // The headings must match, one for one, what the lambda below appends. With ten quantities
        // per point that makes 22 columns for two points (20 + 2) and 33 for the mixing (30 + 2 +
        // 1).
        const size_t pontos = t->mistura ? 3 : 2;
        for (size_t i = 1; i <= pontos; ++i)
            for (const Grandeza& g : Grandezas()) lote.chaves.push_back(std::string(g.chave) + std::to_string(i));
        lote.chaves.insert(lote.chaves.end(), {"condensa", "neblina"});
        if (t->mistura) lote.chaves.emplace_back("vazao");
        // The pointer t is copied and nomes is taken by reference; both stay valid because the
        // batch runs to its end inside this function.
        lote.calcula = [t, &nomes](std::span<const std::string> opcoes, bool jsonl, std::string& linha) {
            const Argumentos l(opcoes, nomes);
            const CalculoProcesso p = Calcula(*t, l);
            // Read again because Calcula returns the results without the site, and the units and
            // model are needed to write them.
            const Local local = LeLocal(l);
            const SistemaUnidades u = local.unidades;
            if (jsonl) {
                EscritorJson json(true);
                EscreveRespostaProcesso(json, p, t->processo, u, local.modelo);
                linha += json.Resultado();
                return;
            }
            // The order is that of lote.chaves: the points, the two flags, then the flow. The flow
            // cell appears when the calculation gives one, and its heading exists for the mixing
            // alone.
            for (const Estado& e : p.pontos) CelulasEstado(linha, e, u);
            linha += p.condensa ? ",true" : ",false";
            linha += p.neblina ? ",true" : ",false";
            if (p.vazao) linha += "," + TextoNumeroJson(DeSI(Dimensao::Vazao, u, *p.vazao));
        };
        return ExecutaLote(a, lote, saida);
    }
    if (a.Marcado("jsonl")) throw ErroUso("--jsonl goes with --lote FILE");
    const CalculoProcesso p = Calcula(*t, a);
    const Local local = LeLocal(a);
    const SistemaUnidades u = local.unidades;
    const ModeloAr modelo = local.modelo;
    // Saved before printing, as in estado. Treatments that yield no mixture flow pass 0 in its
    // place.
    if (a.Tem("xlsx")) SalvaTabela(a.Texto("xlsx"), p.pontos, p.vazao.value_or(0), modelo, u, p.cargas);

    if (a.json()) {
        EscritorJson json;
        EscreveRespostaProcesso(json, p, t->processo, u, modelo);
        saida << json.Resultado();
        return kSaidaOk;
    }
    std::vector<std::string> cabecalhos = {"Point 1", "Point 2"};
    // A third point exists for the mixing alone, so the number of results decides the number of
    // headings.
    if (p.pontos.size() == 3) cabecalhos.push_back("Point 3 (mixture)");
    std::string s = TabelaTexto(cabecalhos, p.pontos, u);
    s += "\nCondensation: " + SimNao(p.condensa) + "\n";
    s += "Fog: " + SimNao(p.neblina) + "\n";
    if (p.vazao)
        s += "Mixture air flow (" + std::string(Simbolo(Dimensao::Vazao, u)) +
             "): " + FormataFixo(DeSI(Dimensao::Vazao, u, *p.vazao), 1) + "\n";
    if (t->processo == Processo::Serpentina) {
        // The bypass factor is read without a test of its own, so this relies on the calculation
        // setting it whenever it sets aparelho. The JSON writer tests the two separately.
        if (p.aparelho)
            s += "Apparatus dew point (" + std::string(Simbolo(Dimensao::Temperatura, u)) +
                 "): " + FormataFixo(DeSI(Dimensao::Temperatura, u, p.aparelho->TBS), 2) + "\n" +
                 "Bypass factor: " + FormataFixo(*p.fatorDesvio, 3) + "\n";
        else
            s += "Apparatus dew point: none (the line through points 1 and 2 does not reach "
                 "saturation)\n";
        if (p.condensado)
            s += "Condensate (" + std::string(Simbolo(Dimensao::VazaoMassica, u)) +
                 "): " + FormataFixo(DeSI(Dimensao::VazaoMassica, u, *p.condensado), 3) + "\n";
    }
    if (p.cargas) s += "\n" + TextoCargas(*p.cargas, u);
    saida << s;
    return kSaidaOk;
}

// Returns its output instead of writing it, so an equation that fails partway leaves nothing on
// standard output; Executa prints the result.
std::string ComandoURE(Args args) {
    static constexpr std::array<std::string_view, 4> kNomes = {"texto", "t", "u", "unidades"};
    const Argumentos a(args, kNomes);
    const SistemaUnidades unidades = LeUnidades(a);
    const std::string& texto = a.Texto("texto");
    // The temperature reaches the equation in °C whatever was typed: with --unidades ip, --t 77
    // gives T = 25. U is passed on unconverted.
    const double T = ParaSI(Dimensao::Temperatura, unidades, a.Numero("t"));
    const double U = a.Numero("u");
    const ResultadoURE r = AvaliaURE(texto, T, U);
    if (!a.json()) return r.texto + "\n";
    EscritorJson json;
    json.AbreObjeto();
    json.Chave("valor");
    json.Numero(r.valor);
    json.Chave("texto");
    json.Texto(r.texto);
    EscreveUnidades(json, unidades);
    json.FechaObjeto();
    return json.Resultado();
}

// Takes the arguments with the command still in front. An unknown command gets the general help
// and an unknown kind the help of processo, so asking for help does not end in an error here.
std::string AjudaDoComando(Args args) {
    if (args.empty() || args[0].starts_with("-")) return AjudaGeral();
    if (args[0] == "estado") return std::string(kAjudaEstado);
    if (args[0] == "ure") return std::string(kAjudaURE);
    if (args[0] == "grafico") return AjudaGrafico();
    if (args[0] == "psicrometro") return AjudaPsicrometro();
    if (args[0] == "equilibrio") return AjudaEquilibrio();
    if (args[0] == "clima") return AjudaClima();
    if (args[0] == "ue") return AjudaUE();
    if (args[0] == "processo") {
        if (args.size() > 1)
            for (const Tratamento& t : Tratamentos())
                if (t.nome == args[1]) return AjudaTratamento(t);
        return AjudaProcesso();
    }
    return AjudaGeral();
}

// The help texts write the choice of model as "arvent|ashrae": the model
// table's names take its place.
std::string Ajuda(Args args) {
    std::string a = AjudaDoComando(args);
    const std::string_view escrito = "arvent|ashrae";
    const std::string modelos = NomesModelos("|");
    // The search resumes behind the inserted text, because that text can itself contain
    // "arvent|ashrae" and would otherwise be found again without end. The usage lines were wrapped
    // before this step, so longer model names can push them past the width.
    for (size_t i = a.find(escrito); i != std::string::npos; i = a.find(escrito, i + modelos.size()))
        a.replace(i, escrito.size(), modelos);
    return a;
}

}  // namespace

// Replaces control characters, line breaks and tabs included, so that a message quoting user input
// still takes one line: "a\nb" becomes "a b". The cast matters where char is signed: the bytes of
// an accented UTF-8 letter would be negative, count as below 0x20 and be blanked.
std::string UmaLinha(std::string m) {
    for (char& c : m)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return m;
}

// The altitude rule is linear: it reaches zero pressure near 9.49 km and
// passes the highest pressure the program computes with near -84.5 km. Such
// an altitude is bad input; whether air exists at an accepted pressure is
// the state's own check (exit 3).
double PressaoDoLocal(double alt, SistemaUnidades u) {
    // The altitude is in metres; the units affect the messages only. The figures 9489 and -84496
    // quoted below are precomputed results of this rule and must be worked out again if the rule
    // or kPatmMaxima changes.
    const double Patm = PressaoAtmosferica(alt);
    const auto pressao = [u](double P, int decimais) { return ComUnidade(Dimensao::Pressao, u, P, decimais); };
    const auto altitude = [u](double h) { return ComUnidade(Dimensao::Altitude, u, h, 0); };
    // Written as a negation so that a pressure that is not a number is refused too; "Patm <= 0"
    // would let it through.
    if (!(Patm > 0))
        throw ErroUso("altitude too high: the atmospheric pressure would be " + pressao(Patm, 3) +
                      " (the altitude rule holds below about " + altitude(9489) + ")");
    if (!PressaoAtmosfericaAceita(Patm))
        throw ErroUso("altitude too low: the atmospheric pressure would be " + pressao(Patm, 3) +
                      " (at most " + pressao(kPatmMaxima, 0) + " is computed, above about " +
                      altitude(-84496) + ")");
    return Patm;
}

PontoPedido LePontoEstado(const Argumentos& a, std::string_view comando) {
    // The three answers are added up as 0 or 1: --tbu together with --ur gives 2 and is refused,
    // and none gives 0. From here on exactly one of them is present.
    const int segundas = a.Tem("tbu") + a.Tem("tpo") + a.Tem("ur");
    if (segundas == 0) throw ErroUso(std::string(comando) + " needs one of --tbu, --tpo or --ur");
    if (segundas > 1) throw ErroUso("give only one of --tbu, --tpo and --ur");
    PontoPedido p{};
    const SistemaUnidades u = LeUnidades(a);
    p.pedido.TBS = ParaSI(Dimensao::Temperatura, u, a.Numero("tbs"));
    const bool tbu = a.Tem("tbu"), tpo = a.Tem("tpo");
    // Since one is certain to be there, neither tbu nor tpo means ur. The type, the dimension and
    // the option name below are picked by the same test and must agree: with ip, --tpo 50 has to
    // be converted as a temperature, to 10 °C.
    p.pedido.tipo = tbu ? SegundaPropriedade::TBU : tpo ? SegundaPropriedade::TPO : SegundaPropriedade::UR;
    p.pedido.prop2 = ParaSI(tbu || tpo ? Dimensao::Temperatura : Dimensao::UmidadeRelativa, u,
                            a.Numero(tbu ? "tbu" : tpo ? "tpo" : "ur"));
    p.local = LeLocal(a);
    p.pedido.modelo = p.local.modelo;
    // These checks use the values and the model only. The pressure is left to the caller, through
    // p.local.Pressao(), and so are the refusals that depend on it.
    Recusar(ConfereEstado(p.pedido), u);
    Recusar(ConfereArSeco(p.pedido), u);
    return p;
}

// The entry point of the command line. Results go to saida, failures and notes to erro, and the
// return value is the exit status. Exceptions derived from std::exception do not leave the try
// block below.
int Executa(const std::vector<std::string>& argsVetor, std::ostream& saida, std::ostream& erro) {
    const Args args(argsVetor);
    // Nothing was asked for, so the usage counts as an error message: it goes to stderr with the
    // usage status, leaving standard output empty.
    if (args.empty()) {
        erro << kUso << "Try 'arvent-cli --help' for more.\n";
        return kSaidaUso;
    }
    // Gives each failure the same form, the program's name and a single line, and returns the code
    // so that a handler can report and leave in one statement.
    auto falha = [&erro](int codigo, const std::string& mensagem) {
        erro << "arvent-cli: " << UmaLinha(mensagem) << '\n';
        return codigo;
    };
    NotaDoLocal();  // none left from an earlier run in this process
    try {
        int codigo = kSaidaOk;
        // Tested before the commands, so that a request for help is answered without the command's
        // other arguments being parsed or its required options demanded.
        if (PedeAjuda(args)) {
            saida << Ajuda(args);
        } else if (args[0] == "--version") {
            if (args.size() > 1) throw ErroUso("--version takes no other argument");
            // ARVENT_VERSAO has to be a string literal, because it is joined to its neighbours at
            // compile time.
            saida << "arvent-cli (Arvent) " ARVENT_VERSAO "\n";
        } else if (args[0] == "estado") {
            // Commands receive the arguments without their own name. Those that return a status
            // can report partial success, such as a batch with refused rows; the others signal
            // failure by throwing.
            codigo = ComandoEstado(args.subspan(1), saida);
        } else if (args[0] == "processo") {
            codigo = ComandoProcesso(args.subspan(1), saida);
        } else if (args[0] == "ure") {
            saida << ComandoURE(args.subspan(1));
        } else if (args[0] == "grafico") {
            ComandoGrafico(args.subspan(1), saida);
        } else if (args[0] == "psicrometro") {
            codigo = ComandoPsicrometro(args.subspan(1), saida, erro);
        } else if (args[0] == "equilibrio") {
            ComandoEquilibrio(args.subspan(1), saida, erro);
        } else if (args[0] == "clima") {
            ComandoClima(args.subspan(1), saida, erro);
        } else if (args[0] == "ue") {
            saida << ComandoUE(args.subspan(1), erro);
        } else {
            throw ErroUso("unknown command " + Citacao(args[0], '\'') + " (try 'arvent-cli --help')");
        }
        // Output may still sit in a buffer. Flushing before the test brings out a failed write,
        // such as a full disk, while the exit status can still report it; without it a truncated
        // result could end as success.
        saida << std::flush;
        if (!saida) throw ErroSaida();
        // Written after the results have gone out, and on success only: a failure jumps to the
        // handlers and leaves the note unread, which is why the call before the try block discards
        // a leftover one.
        if (const auto nota = NotaDoLocal()) erro << "arvent-cli: " << *nota << '\n';
        return codigo;
    } catch (const ErroSaida& e) {
        return falha(kSaidaUso, e.what());
    } catch (const std::bad_alloc&) {
        return falha(kSaidaMemoria, "out of memory");
    } catch (const ErroUso& e) {
        return falha(kSaidaUso, e.what());
    } catch (const ErroArquivo& e) {
        return falha(kSaidaUso, e.what());
    } catch (const ErroAritmetico& e) {
        // Arithmetic faults and equations that cannot be evaluated share one status, which lets
        // scripts tell a failed calculation from bad input.
        return falha(kSaidaCalculo, e.what());
    } catch (const ErroEquacao& e) {
        return falha(kSaidaCalculo, e.what());
    } catch (const std::exception& e) {
        // Whatever has no handler of its own ends here under a separate status and is labelled as
        // internal, so that it is not mistaken for a user's error.
        return falha(kSaidaInterna, std::string("internal error: ") + e.what());
    }
}

}  // namespace arvent::cli
