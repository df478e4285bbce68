// `arvent-cli grafico`: the main window's chart, drawn by the window's own
// widget and geometry offscreen and saved as a picture.
#include <array>
#include <optional>
#include <ostream>

#include "chart/GraficoPsicrometrico.h"
#include "chart/geometry/geometria.h"
#include "cli/internos.h"
#include "psychro/grandezas.h"
#include "base/numeros.h"
#include "cli/programa.h"
#include "cli/saida.h"

namespace arvent::cli {

// Builds the help text of `grafico` and runs the command, which draws the psychrometric chart to a
// file. The options are read and the state point is computed before Qt starts, so a mistake in
// either is refused without a window system. Then the scale and titles are read from the program's
// folder, the widget draws the grid and the optional point, and the picture is saved. The JSON
// summary comes last, after the picture has been written.
std::string AjudaGrafico() {
    std::string a =
        "arvent-cli grafico - the psychrometric chart as a picture\n"
        "\n"
        "Usage:\n"
        "  arvent-cli grafico [--tbs T (--tbu T | --tpo T | --ur RH)] [--modelo arvent|ashrae]\n"
        "      [--alt M | --patm KPA] [--unidades si|ip]\n"
        "      [--largura PX] [--altura PX] [--estilo classico|legivel] -o FILE [--json]\n"
        "\n"
        "  -o FILE       the picture to write; .png, .bmp, .svg or .pdf chooses the\n"
        "                format (SVG and PDF keep lines and texts as vectors and text)\n"
        "  --tbs T       dry-bulb temperature of the state point, °C; without it\n"
        "                the empty grid is drawn\n"
        "  --tbu T | --tpo T | --ur RH\n"
        "                its second property, as for 'arvent-cli estado'\n"
        "  --modelo arvent|ashrae\n"
        "                the moist-air model of the grid and the point (default arvent)\n"
        "  --alt M       altitude, m (default 0)\n"
        "  --patm KPA    atmospheric pressure, kPa, instead of --alt\n"
        "  --largura PX  width in pixels (default 1000, at most 10000)\n"
        "  --altura PX   height in pixels (default 560, at most 10000)\n"
        "  --estilo classico|legivel\n"
        "                the chart style (default: the one of the scale, ESTILO)\n"
        "  --unidades si|ip\n"
        "                the units of the chart and of the values typed and printed\n"
        "                (default si); in ip the state point is typed in °F and %,\n"
        "                --alt in ft and --patm in psia, and the chart has dry bulb\n"
        "                in °F, mixing ratio in gr/lb and vapour pressure in psia,\n"
        "                its lines at round values of those units over the range\n"
        "                of the scale\n"
        "  --json        print {\"arquivo\", \"largura\", \"altura\", \"estado\": the state\n"
        "                as in 'estado --json', or null}; in ip the state's values are\n"
        "                in IP units and \"unidades\": \"ip\" is added\n"
        "\n"
        "Draws what the window's \"Desenhar\" draws: the grid of the chart scale the\n"
        "window uses (see below), the state point with its relative-humidity curve\n"
        "and, when the scale's guide-lines switch is on, its guide lines. The axis\n"
        "titles are the Portuguese ones. An existing picture is replaced only once the\n"
        "new one is complete. Without a display the picture is drawn offscreen. Prints\n"
        "nothing unless --json is given.\n"
        "\n"
        "%ESCALA%"
        "\n"
        "Examples:\n"
        "  arvent-cli grafico --tbs 25 --ur 50 -o carta.png\n"
        "  arvent-cli grafico --estilo legivel --tbs 25 --ur 50 -o carta.pdf\n"
        "  arvent-cli grafico --alt 800 --largura 1600 --altura 900 -o grade.bmp\n"
        "  arvent-cli grafico --unidades ip --tbs 77 --ur 50 -o carta-ip.svg\n";
    // The 8 is the length of the marker "%ESCALA%". The marker must stay in the text above:
    // without it find gives npos and replace throws std::out_of_range.
    a.replace(a.find("%ESCALA%"), 8, AjudaEscala());
    return a;
}

// Refusals leave as exceptions, so a return from here means that the picture was saved. Nothing
// reaches `saida` before that.
void ComandoGrafico(Args args, std::ostream& saida) {
    static constexpr std::array<std::string_view, 11> kNomes = {
        "tbs", "tbu", "tpo", "ur", "alt", "patm", "modelo", "largura", "altura", "estilo", "unidades"};
    static constexpr std::array<std::string_view, 1> kCurtas = {"o"};
    const Argumentos a(args, kNomes, 0, kCurtas);
    if (!a.Tem("o"))
        throw ErroUso("grafico needs -o FILE, the .png, .bmp, .svg or .pdf picture to write");
    // Three states: empty means that --estilo was not given, and the choice is then left to the
    // scale's own setting, which is not read until later.
    std::optional<bool> legivel;
    if (a.Tem("estilo")) {
        const std::string& e = a.Texto("estilo");
        if (e == "classico") legivel = false;
        else if (e == "legivel") legivel = true;
        else throw ErroUso("option --estilo: " + Citacao(e, '\'') + " is neither classico nor legivel");
    }
    const SistemaUnidades unidades = LeUnidades(a);
    const PedidoImagem imagem = *LePedidoImagem(a);

    // Stays empty when --tbs is absent, which asks for the bare grid.
    std::optional<PontoPedido> ponto;
    if (a.Tem("tbs")) {
        ponto = LePontoEstado(a, "grafico");
    } else {
        // A second property alone is refused rather than ignored: `--ur 50` without --tbs would
        // otherwise give an empty grid with no hint why. The first one found, in this order, is
        // named.
        for (const char* nome : {"tbu", "tpo", "ur"})
            if (a.Tem(nome))
                throw ErroUso("option --" + std::string(nome) +
                              " needs --tbs (without a state point the empty grid is drawn)");
    }
    // With a point, its own site is reused, so that the grid and the point share one model and one
    // pressure. Without one, the site options are still read, since the grid depends on them too.
    const Local local = ponto ? ponto->local : LeLocal(a);
    // Throws ErroUso for a pressure outside the accepted range, and may leave a note about the
    // altitude rule.
    const double Patm = local.Pressao();
    std::optional<Estado> estado;
    if (ponto) estado = CalculaEstado(ponto->pedido, Patm).estado;

    // Must be declared before the chart widget: Qt needs its application object before any widget
    // is made. As locals are destroyed in reverse order, the widget also goes first at the end.
    const QtDoComando qt(true);
    const QString pasta = QtDoComando::Pasta();
    const EscalaLida lida = LeEscalaDoPrograma(pasta);
    // The scale is settled for this pressure and model, and the same `escala` then goes to both
    // the grid and the point, which keeps the point on the grid's coordinates.
    const EscalaGrafico escala = EscalaUsavel(lida, Patm, local.modelo);
    const Titulos titulos = LeTitulos(pasta);

    GraficoPsicrometrico g;
    // An explicit --estilo wins, even when it says classico and the scale says legible. Style and
    // units are both set before the grid is drawn.
    g.DefinirEstilo(legivel.value_or(lida.config.estiloLegivel));
    g.DefinirUnidades(unidades);
    g.DesenharGrade(escala, Patm, titulos.inferior, titulos.direito, titulos.esquerdo);
    // The state's values go in as computed, with no conversion here. The unit system is told to
    // the widget alone.
    if (estado)
        g.Adicionar(DesenhaPontoEstado(escala, Patm, lida.config.exibirtracospontoestado, true,
                                       estado->UA, estado->TBS, estado->UR, estado->E, estado->VE,
                                       estado->TBU, estado->TPO));
    // Throws ErroUso when the target is a folder or cannot be written, so no JSON summary is
    // printed for a picture that was not saved.
    SalvaImagem(g, imagem);

    if (!a.json()) return;
    EscritorJson json;
    json.AbreObjeto();
    json.Chave("arquivo");
    // The name and the sizes come from the parsed request, so default sizes are reported as well:
    // with neither size option, 1000 and 560.
    json.Texto(imagem.arquivo);
    json.Chave("largura");
    json.Numero(imagem.largura);
    json.Chave("altura");
    json.Numero(imagem.altura);
    EscreveUnidades(json, unidades);
    // This key is written in both cases, with null for an empty grid, so a reader can count on
    // finding it.
    json.Chave("estado");
    if (estado) EscreveEstado(json, *estado, unidades, local.modelo);
    else json.Nulo();
    json.FechaObjeto();
    saida << json.Resultado();
}

}  // namespace arvent::cli
