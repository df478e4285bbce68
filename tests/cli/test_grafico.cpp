// arvent-cli grafico: the chart as a picture, its scale file and its summary.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <png.h>

#include "apoio.h"

namespace {

TEST(GraficoCli, PngOfTheAskedSize) {
    struct Caso { std::vector<std::string> args; uint32_t largura, altura; };
    // The first row gives no size and gets the default, 1000 by 560. The last has no state point,
    // so an empty chart takes a size too, and it spells one option with "=".
    const std::vector<Caso> casos = {
        {{"--tbs", "25", "--ur", "50"}, 1000, 560},
        {{"--tbs", "25", "--tbu", "18", "--largura", "640", "--altura", "400"}, 640, 400},
        {{"--largura=320", "--altura", "1200", "--alt", "800"}, 320, 1200},
    };
    PastaTemporaria pasta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // An existing file is replaced by the picture.
        pasta.Escreve("carta.PNG", "old");
        std::vector<std::string> args = {"grafico", "-o", pasta / "carta.PNG"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Execucao r = Roda(args);
        ASSERT_EQ(r.codigo, 0) << r.erro;
        EXPECT_EQ(r.saida, "");
        EXPECT_EQ(r.erro, "");
        EXPECT_EQ(TamanhoPng(LeArquivo(pasta / "carta.PNG")), std::pair(c.largura, c.altura));
        // The picture is the sole entry left in the folder, so no temporary file may remain beside
        // it.
        EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"carta.PNG"});
    }
}

// BMP by extension; its pixels show what was drawn: the point with its
// relative-humidity curve and guide lines over the grid, or the grid alone.
TEST(GraficoCli, BmpShowsThePointAndItsGuidesOrTheEmptyGrid) {
    PastaTemporaria pasta;
    const Execucao ponto = Roda({"grafico", "--tbs", "25", "--ur", "50", "-o", pasta / "p.bmp"});
    // With the width alone given, the height keeps its default of 560.
    const Execucao grade = Roda({"grafico", "-o", pasta / "g.bmp", "--largura", "800"});
    ASSERT_EQ(ponto.codigo, 0) << ponto.erro;
    ASSERT_EQ(grade.codigo, 0) << grade.erro;
    const Bmp p(LeArquivo(pasta / "p.bmp")), g(LeArquivo(pasta / "g.bmp"));
    EXPECT_EQ(std::pair(p.largura, p.altura), std::pair(1000, 560));
    EXPECT_EQ(std::pair(g.largura, g.altura), std::pair(800, 560));
    const Cores cp = CoresDe(p), cg = CoresDe(g);
    // The lower bounds leave room for small changes in how lines are drawn, while the zeros for
    // the empty chart are strict: those colours must not occur in it.
    EXPECT_GT(cp.marcador, 20);
    EXPECT_GT(cp.curvaUR, 500);
    EXPECT_GT(cp.orvalho, 50);
    // A blank picture would also pass the three zero checks below; this one proves that the grid
    // was drawn.
    EXPECT_GT(cg.grade, 1000);
    EXPECT_EQ(cg.marcador, 0);
    EXPECT_EQ(cg.curvaUR, 0);
    EXPECT_EQ(cg.orvalho, 0);
}

// The pixels of a PNG, decoded by libpng, in the layout of Bmp.
Bmp PixelsPng(const std::string& b) {
    Bmp r("");
    png_image imagem{};
    imagem.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&imagem, b.data(), b.size())) return r;
    // The format has to be set after the begin call, which fills in the format of the file, and
    // before PNG_IMAGE_SIZE, which computes the buffer size from it.
    imagem.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(imagem));
    // A row stride of 0 means rows packed without gaps. The loop below relies on that, reading the
    // buffer as one run of three bytes per pixel.
    if (!png_image_finish_read(&imagem, nullptr, rgb.data(), 0, nullptr)) return r;
    r.largura = static_cast<int>(imagem.width);
    r.altura = static_cast<int>(imagem.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) r.rgb.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return r;
}

// The fast PNG compression keeps every pixel: the PNG of a chart decodes to
// the BMP of the same chart.
TEST(GraficoCli, PngHoldsThePixelsOfTheBmp) {
    PastaTemporaria pasta;
    // The second case has odd dimensions: 333 pixels of three bytes make 999, and a 24-bit BMP
    // pads such a row to 1000. Padding read as pixels would break the comparison.
    const std::vector<std::vector<std::string>> casos = {
        {"--tbs", "25", "--ur", "50"},
        {"--alt", "800", "--largura", "333", "--altura", "211"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c[1]);
        // Both formats are written from the same arguments, so the file extension is the one thing
        // that differs between the two runs.
        for (const char* nome : {"c.png", "c.bmp"}) {
            std::vector<std::string> args = {"grafico", "-o", pasta / nome};
            args.insert(args.end(), c.begin(), c.end());
            const Execucao r = Roda(args);
            ASSERT_EQ(r.codigo, 0) << r.erro;
        }
        const Bmp png = PixelsPng(LeArquivo(pasta / "c.png"));
        const Bmp bmp(LeArquivo(pasta / "c.bmp"));
        // Two pictures that both failed to load could compare equal, so the BMP must have a real
        // size first.
        ASSERT_GT(bmp.largura, 0);
        EXPECT_EQ(std::pair(png.largura, png.altura), std::pair(bmp.largura, bmp.altura));
        // Comparing inside EXPECT_TRUE keeps the pixel lists, 560000 entries at the default size,
        // out of a failure message.
        EXPECT_TRUE(png.rgb == bmp.rgb);
    }
}

// escala.ini beside the program is read as the window reads it and never
// created or changed; a scale the window would refuse is refused.
TEST(GraficoCli, ScaleFileBesideTheProgram) {
    // TRPTO=0 switches the guide lines off; the checks further down expect their colour gone while
    // the curve and the marker stay.
    const std::string kSemGuias =
        "[Escala]\nTEMPMIN=0\nTEMPMAX=50\nTEMPINT=5\nRAZAMIN=0\nRAZAMAX=30\nRAZAINT=2\n"
        "PVAPINT=2\nUMRLINT=20\nENTAINT=5\nVLESINT=5\nTRPTO=0\n";
    // The scale is looked up beside the program, so the test runs a copy in a folder of its own,
    // where it can place the file without touching the build folder.
    ProgramaCopiado pasta;
    const std::vector<std::string> args = {"grafico", "--tbs", "30", "--ur", "40", "-o",
                                           pasta / "c.bmp"};
    // No file: the defaults, guide lines on, and no file appears.
    Execucao r = Roda(args, {}, pasta.programa());
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_GT(CoresDe(Bmp(LeArquivo(pasta / "c.bmp"))).orvalho, 50);
    // The full listing is compared: apart from the copied program's own entries there is just the
    // picture, and no escala.ini.
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"arvent-cli", "arvent-cli-grafico",
                                                          "arvent-cli-qt", "c.bmp", "portatil"}));

    pasta.Escreve("escala.ini", kSemGuias);
    r = Roda(args, {}, pasta.programa());
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Cores c = CoresDe(Bmp(LeArquivo(pasta / "c.bmp")));
    EXPECT_EQ(c.orvalho, 0);
    EXPECT_GT(c.curvaUR, 500);
    EXPECT_GT(c.marcador, 20);
    // The file must be byte for byte what was written, so reading it may not rewrite or complete
    // it.
    EXPECT_EQ(LeArquivo(pasta / "escala.ini"), kSemGuias);

    struct Caso { std::string escala, trecho; };
    // Two kinds of refusal. The first file can be read, but the missing TEMPMAX counts as 0 and
    // lies below TEMPMIN=10. The second cannot be read, since the decimal comma that the command
    // line accepts is not accepted here.
    const std::vector<Caso> recusas = {
        {"[Escala]\nTEMPMIN=10\nRAZAMAX=35\nRAZAINT=1\n", "is not usable"},  // TEMPMAX read as 0
        {"[Escala]\nTEMPMIN=2,5\n", "cannot read the chart scale"},
    };
    for (const Caso& k : recusas) {
        SCOPED_TRACE(k.escala);
        pasta.Escreve("escala.ini", k.escala);
        r = Roda({"grafico", "-o", pasta / "n.png"}, {}, pasta.programa());
        ConfereErro(r, 2, k.trecho);
        EXPECT_EQ(LeArquivo(pasta / "escala.ini"), k.escala);
        // The scale is refused before a picture is left behind, and the bad file itself stays
        // untouched for the user to correct.
        EXPECT_FALSE(std::filesystem::exists(pasta / "n.png"));
    }
}

// The axis titles come from Brasil.xml beside the program; without it the
// same Portuguese texts are used, so the pictures match to the byte.
TEST(GraficoCli, AxisTitlesFromTheLanguageFile) {
    // Two separate copies of the program, so that the language file can lie beside one and be
    // absent from the other.
    ProgramaCopiado sem, com;
    std::filesystem::copy_file(ProgramaCopiado::PastaDoBuild() + "/Brasil.xml", com / "Brasil.xml");
    for (const ProgramaCopiado* p : {&sem, &com}) {
        const Execucao r = Roda({"grafico", "--tbs", "25", "--ur", "50", "-o", *p / "c.png"}, {},
                                p->programa());
        ASSERT_EQ(r.codigo, 0) << r.erro;
    }
    const std::string a = LeArquivo(sem / "c.png");
    // Without this, two unreadable pictures would count as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, LeArquivo(com / "c.png"));

    // The elements are left unclosed. A missing file falls back to the built-in texts, but a
    // damaged one is an error that names the file.
    com.Escreve("Brasil.xml", "<arvent><idioma>");
    ConfereErro(Roda({"grafico", "-o", com / "d.png"}, {}, com.programa()), 2, "Brasil.xml");
}

// The chart's texts come from the font beside the program: the same pictures
// whether the system offers only Liberation, only URW (two different
// stand-ins for Arial, neither with DejaVu), or all its fonts with hinting
// and subpixel smoothing that differ from Debian's defaults.
TEST(GraficoCli, SamePicturesWhateverFontsTheSystemHas) {
    PastaTemporaria pasta;
    // Writes a fontconfig file that lists just the given folders and returns the environment that
    // makes a run use it. Each name gets its own cache folder inside the temporary one, so font
    // lists are not shared between configurations.
    const auto configuracao = [&](const std::string& nome, const std::vector<std::string>& pastas,
                                  const std::string& extra) {
        std::string c = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
                        "<fontconfig>";
        for (const auto& p : pastas) c += "<dir>" + p + "</dir>";
        // The / binds tighter than the +, so the cache path is built first and then joined to the
        // tags.
        c += "<cachedir>" + pasta / ("cache-" + nome) + "</cachedir>" + extra + "</fontconfig>";
        pasta.Escreve(nome + ".conf", c);
        return Ambiente{{"FONTCONFIG_FILE", pasta / (nome + ".conf")}};
    };
    // The first entry changes nothing in the environment, so the fonts as installed supply the
    // picture the others are held to.
    const std::vector<std::pair<std::string, Ambiente>> sistemas = {
        {"as installed", {}},
        {"Liberation only", configuracao("liberation", {"/usr/share/fonts/truetype/liberation2"}, "")},
        {"URW only", configuracao("urw", {"/usr/share/fonts/opentype/urw-base35"}, "")},
        {"full hinting, subpixel",
         configuracao("hinting", {"/usr/share/fonts"},
                      "<match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const>"
                      "</edit><edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit></match>")},
    };
    for (const char* estilo : {"classico", "legivel"}) {
        // Declared inside the style loop: the two styles are not expected to look alike, so each
        // one needs its own reference picture.
        std::optional<std::string> primeira;
        for (const auto& [sistema, ambiente] : sistemas) {
            SCOPED_TRACE(std::string(estilo) + ", " + sistema);
            const Execucao r = Roda({"grafico", "--estilo", estilo, "--tbs", "25", "--ur", "50", "--largura",
                                     "640", "--altura", "400", "-o", pasta / "c.png"},
                                    ambiente);
            ASSERT_EQ(r.codigo, 0) << r.erro;
            const std::string png = LeArquivo(pasta / "c.png");
            // Checked before the picture can become the reference; otherwise empty files would
            // match one another.
            ASSERT_FALSE(png.empty());
            if (!primeira) primeira = png;
            else EXPECT_TRUE(png == *primeira);
        }
    }
}

TEST(GraficoCli, DrawsWithoutADisplay) {
    PastaTemporaria pasta;
    // std::nullopt marks a variable to be removed. The three go together: either display variable
    // could lead Qt to a screen, and a preset QT_QPA_PLATFORM would settle the choice of platform
    // by itself.
    const Ambiente semTela = {{"DISPLAY", std::nullopt},
                              {"WAYLAND_DISPLAY", std::nullopt},
                              {"QT_QPA_PLATFORM", std::nullopt}};
    const Execucao r =
        Roda({"grafico", "--tbs", "25", "--ur", "50", "-o", pasta / "c.png"}, semTela);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(TamanhoPng(LeArquivo(pasta / "c.png")), std::pair(1000u, 560u));

    // Qt that cannot start at all is the command's one error line, not an abort.
    const Execucao q =
        Roda({"grafico", "-o", pasta / "d.png"}, {{"QT_QPA_PLATFORM", "inexistente"}});
    ConfereErro(q, 2, "cannot start Qt");
    EXPECT_FALSE(std::filesystem::exists(pasta / "d.png"));
}

TEST(GraficoCli, JsonSummary) {
    PastaTemporaria pasta;
    const Execucao r =
        Roda({"grafico", "--tbs", "25", "--tpo", "10", "--json", "-o", pasta / "c.png"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const Json j = LeJson(r.saida);
    // The summary repeats the path as it was given to -o.
    EXPECT_EQ(j["arquivo"].texto(), pasta / "c.png");
    EXPECT_EQ(j["largura"].numero(), 1000);
    EXPECT_EQ(j["altura"].numero(), 560);
    // The state has the same form as the output of the estado command, so the same check serves
    // both, and 38,76 is the humidity that command shows for this pair.
    ConfereEstado(j["estado"]);
    EXPECT_EQ(j["estado"]["textos"]["UR"].texto(), "38,76");

    const Execucao g = Roda({"grafico", "--json", "-o", pasta / "g.png"});
    ASSERT_EQ(g.codigo, 0) << g.erro;
    // Without a state point the key is still there and holds null, so a reader can tell an empty
    // chart without testing for the key.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(LeJson(g.saida)["estado"].v));
}

// Refusals write nothing, not even a temporary file.
// The readable style as vectors: valid SVG whose text elements carry the
// labels of every family, and a one-page PDF whose text has the axis titles
// and the same labels. The classic style stays the default.
TEST(GraficoCli, ReadableStyleAsSvgAndPdf) {
    // A missing tool skips the test instead of failing it. This runs before anything is drawn, and
    // GTEST_SKIP leaves the test at once.
    for (const char* ferramenta : {"xmllint", "pdfinfo", "pdftotext"})
        if (std::system(("command -v " + std::string(ferramenta) + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << ferramenta << " is not installed (scripts/install-deps.sh installs it)";
    PastaTemporaria pasta;
    const std::vector<std::string> rotulos = {"10 %", "50 %", "90 %", "kJ/kg", "m³/kg", "°C"};
    {
        const Execucao r = Roda({"grafico", "--estilo", "legivel", "--tbs", "25", "--ur", "50", "-o",
                                 pasta / "carta.svg"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        ASSERT_EQ(std::system(("xmllint --noout '" + (pasta / "carta.svg") + "'").c_str()), 0);
        const std::string svg = LeArquivo(pasta / "carta.svg");
        std::string textos;  // the contents of the <text> elements
        // Collects what stands between the end of each opening tag and the next </text>, so <text
        // x="1">50 %</text> adds "50 %|". Searching the whole file could find a label outside the
        // drawn text, and the bar keeps two neighbouring texts from forming a label together.
        for (size_t i = svg.find("<text"); i != std::string::npos; i = svg.find("<text", i + 1)) {
            const size_t ini = svg.find('>', i) + 1, fim = svg.find("</text>", ini);
            textos += svg.substr(ini, fim - ini) + "|";
        }
        for (const auto& t : rotulos) EXPECT_NE(textos.find(t), std::string::npos) << t;
        EXPECT_NE(textos.find("Temperatura de bulbo seco"), std::string::npos);
    }
    {
        const Execucao r = Roda({"grafico", "--estilo", "legivel", "-o", pasta / "carta.pdf"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        // pclose further down returns the tool's exit status, so a PDF that pdfinfo cannot read
        // fails there. The output is read to its end first; closing the pipe early could make the
        // tool fail while still writing.
        FILE* f = popen(("pdfinfo '" + (pasta / "carta.pdf") + "'").c_str(), "r");
        std::string info;
        char b[256];
        while (fgets(b, sizeof b, f)) info += b;
        ASSERT_EQ(pclose(f), 0);
        // The newline belongs to the match: without it 10 or 12 pages would pass as well.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        // The final "-" sends the extracted text to stdout, where the pipe reads it, instead of to
        // a file.
        f = popen(("pdftotext '" + (pasta / "carta.pdf") + "' -").c_str(), "r");
        std::string texto;
        while (fgets(b, sizeof b, f)) texto += b;
        ASSERT_EQ(pclose(f), 0);
        for (const auto& t : rotulos) EXPECT_NE(texto.find(t), std::string::npos) << t;
        for (const char* t : {"Temperatura de bulbo seco", "Razão de mistura", "Pressão parcial de vapor"})
            EXPECT_NE(texto.find(t), std::string::npos) << t;
    }
    {  // no labels in the classic style, the default without a scale file
        const Execucao r = Roda({"grafico", "-o", pasta / "classica.svg"});
        ASSERT_EQ(r.codigo, 0) << r.erro;
        // "kJ/kg" is one of the labels required of the readable style above, so its absence tells
        // the two styles apart.
        EXPECT_EQ(LeArquivo(pasta / "classica.svg").find("kJ/kg"), std::string::npos);
        const Execucao e = Roda({"grafico", "--estilo", "bonito", "-o", pasta / "x.png"});
        EXPECT_EQ(e.codigo, 2);
        EXPECT_NE(e.erro.find("neither classico nor legivel"), std::string::npos) << e.erro;
    }
}

TEST(GraficoCli, RefusalsLeaveNoFile) {
    PastaTemporaria pasta;
    // This folder serves the last row, where the output path is a folder, and is also the one
    // entry the listings below may show.
    std::filesystem::create_directory(pasta / "pasta.png");
    const std::string png = pasta / "c.png";
    struct Caso { std::vector<std::string> args; std::string trecho; };
    // 0 and 10001 lie one step outside the accepted sizes. -5 is refused for its range, so it was
    // read as a number, whereas --tbs after -o is taken as the next option and leaves -o without a
    // value.
    const std::vector<Caso> casos = {
        {{"--largura", "0", "-o", png}, "outside 1 to 10000"},
        {{"--altura", "-5", "-o", png}, "outside 1 to 10000"},
        {{"--largura", "10001", "-o", png}, "outside 1 to 10000"},
        {{"--largura", "2,5", "-o", png}, "not a whole number"},
        {{"--altura", "alto", "-o", png}, "not a whole number"},
        {{"-o", pasta / "c.jpg"}, "must end in .png, .bmp, .svg or .pdf"},
        {{"-o", pasta / "c"}, "must end in .png, .bmp, .svg or .pdf"},
        {{"--tbs", "25", "--ur", "50"}, "grafico needs -o FILE"},
        {{"--tbs", "25", "--ur", "50", "-o"}, "option -o needs a value"},
        {{"-o", "--tbs", "25", "--ur", "50"}, "option -o needs a value"},
        {{"-o", png, "-o", png}, "option -o given more than once"},
        {{"--ur", "50", "-o", png}, "--ur needs --tbs"},
        {{"--tbs", "25", "-o", png}, "grafico needs one of --tbu, --tpo or --ur"},
        {{"--tbs", "20", "--tbu", "22", "-o", png}, "wet-bulb temperature cannot be above"},
        {{"--alt", "9500", "-o", png}, "altitude too high"},
        {{"--o", png}, "unknown option '--o'"},
        {{"-o", pasta / "nenhuma/c.png"}, "cannot write"},
        {{"-o", pasta / "pasta.png"}, "it is a folder"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        std::vector<std::string> args = {"grafico"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Execucao r = Roda(args);
        EXPECT_EQ(r.saida, "");
        ConfereErro(r, 2, c.trecho);
        // Checked after every row, so a file left behind is traced to the refusal that left it.
        EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"pasta.png"});
    }
    // An arithmetic fault of the state point is one too.
    ConfereErro(Roda({"grafico", "--tbs", "25", "--ur", "0", "-o", png}), 2, "dry air");
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"pasta.png"});
}

}  // namespace
