// `arvent-cli grafico --unidades ip`: the chart in inch-pound units as PNG and
// SVG, the state point typed in IP, the JSON summary in IP.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Copies the file byte for byte; a file that cannot be opened gives an empty string instead of an
// error, so callers judge the content.
std::string LeArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Owns a scratch folder that lives as long as the object. Pass it by reference, as Roda does:
// destroying a copy would delete the folder under the original.
class Pasta {
public:
    Pasta() {
        // mkdtemp writes the final name over the six X's, so this must be a writable array and not
        // a pointer to a literal.
        char modelo[] = "/tmp/arvent-grafico-ip-XXXXXX";
        if (!mkdtemp(modelo)) ADD_FAILURE() << "mkdtemp failed";
        caminho_ = modelo;
    }
    ~Pasta() {
        // With an error_code, remove_all reports trouble there instead of throwing out of the
        // destructor.
        std::error_code e;
        std::filesystem::remove_all(caminho_, e);
    }
    std::string operator/(const std::string& nome) const { return caminho_ + "/" + nome; }

private:
    std::string caminho_;
};

// Inside single quotes the shell leaves spaces and symbols alone. The text itself must hold no
// single quote, which would end the quoting early.
std::string Citado(const std::string& s) { return "'" + s + "'"; }

struct Execucao {
    int codigo = -1;
    std::string saida, erro;
};

// Runs the tool through the shell with both output streams sent to files in `p`, then reads them
// back. Every run overwrites the same two files, so the result keeps its own copies.
Execucao Roda(const Pasta& p, const std::vector<std::string>& args) {
    std::string linha = Citado(ARVENT_CLI);
    for (const auto& a : args) linha += " " + Citado(a);
    linha += " >" + Citado(p / "saida.txt") + " 2>" + Citado(p / "erro.txt");
    Execucao r;
    const int s = std::system(linha.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512. An abnormal end becomes -1, which matches no code the tests expect.
    r.codigo = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    r.saida = LeArquivo(p / "saida.txt");
    r.erro = LeArquivo(p / "erro.txt");
    return r;
}

// The contents of the SVG's <text> elements, "|" apart.
std::string TextosSvg(const std::string& svg) {
    std::string textos;
    for (size_t i = svg.find("<text"); i != std::string::npos; i = svg.find("<text", i + 1)) {
        // Starts after the ">" that closes the opening tag, so attributes are left out. `<text
        // x="1">0,2</text><text>50</text>` gives "0,2|50|"; searching for "|50|" then cannot match
        // a label such as 150.
        const size_t ini = svg.find('>', i) + 1, fim = svg.find("</text>", ini);
        textos += svg.substr(ini, fim - ini) + "|";
    }
    return textos;
}

}  // namespace

TEST(GraficoIPCli, PngAndSvgInInchPoundUnitsBothStyles) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed (scripts/install-deps.sh installs it)";
    Pasta p;
    for (const char* estilo : {"classico", "legivel"}) {
        SCOPED_TRACE(estilo);
        const Execucao png = Roda(p, {"grafico", "--unidades", "ip", "--estilo", estilo, "--tbs", "77",
                                      "--ur", "50", "-o", p / "c.png"});
        ASSERT_EQ(png.codigo, 0) << png.erro;
        const std::string bytes = LeArquivo(p / "c.png");
        ASSERT_GT(bytes.size(), 24u);
        // The PNG signature starts with a non-text byte, so the letters begin at index 1.
        EXPECT_EQ(bytes.substr(1, 3), "PNG");

        const Execucao svg = Roda(p, {"grafico", "--unidades", "ip", "--estilo", estilo, "--tbs", "77",
                                      "--ur", "50", "-o", p / "c.svg"});
        ASSERT_EQ(svg.codigo, 0) << svg.erro;
        // The SVG must be well-formed before TextosSvg looks for its closing tags.
        ASSERT_EQ(std::system(("xmllint --noout " + Citado(p / "c.svg")).c_str()), 0);
        const std::string t = TextosSvg(LeArquivo(p / "c.svg"));
        for (const char* ip : {"Temperatura de bulbo seco (ºF)", "Razão de mistura (gr/lb)",
                               "Pressão parcial de vapor (psia)"})
            EXPECT_NE(t.find(ip), std::string::npos) << ip << "\n" << t;
        // No SI unit may remain in any label. The temperature unit is listed twice because the
        // labels use two different characters, "º" and "°".
        for (const char* si : {"(ºC)", "g/kg", "kPa", "kJ/kg", "m³/kg", "°C"})
            EXPECT_EQ(t.find(si), std::string::npos) << si << "\n" << t;
        // The psia axis: ticks a tenth or two of a psi apart, never kPa's 1, 2, 3.
        EXPECT_NE(t.find("|0,2|"), std::string::npos) << t;
        // Converted to std::string because comparing two char pointers would compare addresses.
        // The scale's ends are 10 × 1.8 + 32 = 50 °F and 100 × 1.8 + 32 = 212 °F, so 210 is the
        // last multiple of ten.
        if (std::string(estilo) == "legivel") {
            for (const char* ip : {"Btu/lb", "ft³/lb", "°F", "50 %"})
                EXPECT_NE(t.find(ip), std::string::npos) << ip << "\n" << t;
            // Dry-bulb ticks every 10 °F across the scale's 10…100 °C.
            for (const char* marca : {"|50|", "|60|", "|200|", "|210|"})
                EXPECT_NE(t.find(marca), std::string::npos) << marca;
        }
    }
}

// The point is typed in °F, the site in ft or psia, and the summary answers
// in IP; the same point typed in SI draws where it did.
TEST(GraficoIPCli, StatePointAndSummaryInIP) {
    Pasta p;
    const Execucao r = Roda(p, {"grafico", "--unidades", "ip", "--tbs", "77", "--ur", "50", "--json",
                                "-o", p / "c.png"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // Output that is not JSON yields an empty object, so the checks below fail instead of
    // crashing.
    const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(r.saida)).object();
    EXPECT_EQ(j["unidades"].toString(), QStringLiteral("ip"));
    const QJsonObject e = j["estado"].toObject();
    EXPECT_NEAR(e["TBS"].toDouble(), 77, 1e-9);
    EXPECT_NEAR(e["TBU"].toDouble(), 64.22, 0.005);
    EXPECT_NEAR(e["UA"].toDouble(), 69.26, 0.01);     // gr/lb
    EXPECT_NEAR(e["Patm"].toDouble(), 14.696, 0.001);  // psia
    EXPECT_EQ(e["textos"].toObject()["TBU"].toString(), QStringLiteral("64,22"));

    const Execucao si = Roda(p, {"grafico", "--tbs", "25", "--ur", "50", "--json", "-o", p / "s.png"});
    ASSERT_EQ(si.codigo, 0) << si.erro;
    EXPECT_EQ(si.saida.find("unidades"), std::string::npos);
    const QJsonObject esi = QJsonDocument::fromJson(QByteArray::fromStdString(si.saida)).object()["estado"].toObject();
    // 77 °F is (77 − 32) / 1.8 = 25 °C, so both runs describe one state. The tight tolerance needs
    // the unrounded numbers, not those in "textos".
    EXPECT_NEAR(esi["TBU"].toDouble(), (e["TBU"].toDouble() - 32) / 1.8, 1e-9);

    struct Caso {
        std::vector<std::string> ip;
        // Left at 0 for --alt, whose expected pressure comes from a second run in SI.
        double PatmPsia;
    } casos[] = {{{"--alt", "5000"}, 0}, {{"--patm", "12"}, 12}, {{"--tbu", "60"}, 14.696}};
    for (const Caso& c : casos) {
        std::vector<std::string> args = {"grafico", "--unidades", "ip", "--tbs", "77", "--json", "-o", p / "c.png"};
        // The wet bulb takes the place of the relative humidity as the second property of the
        // point.
        if (c.ip[0] != "--tbu") args.insert(args.end(), {"--ur", "50"});
        args.insert(args.end(), c.ip.begin(), c.ip.end());
        const Execucao x = Roda(p, args);
        ASSERT_EQ(x.codigo, 0) << x.erro;
        const QJsonObject ex = QJsonDocument::fromJson(QByteArray::fromStdString(x.saida)).object()["estado"].toObject();
        if (c.ip[0] == "--alt") {  // 5000 ft is 1524 m
            const Execucao m = Roda(p, {"grafico", "--tbs", "25", "--ur", "50", "--alt", "1524", "--json",
                                        "-o", p / "m.png"});
            const QJsonObject em = QJsonDocument::fromJson(QByteArray::fromStdString(m.saida)).object()["estado"].toObject();
            // The program must convert with this same factor: using 6.894757293 would move the
            // result by about 5e-7 psia, far beyond the tolerance.
            EXPECT_NEAR(ex["Patm"].toDouble(), em["Patm"].toDouble() / 6.894757, 1e-9);
        } else {
            EXPECT_NEAR(ex["Patm"].toDouble(), c.PatmPsia, 0.001) << c.ip[0];
        }
        if (c.ip[0] == "--tbu") {
            EXPECT_NEAR(ex["TBU"].toDouble(), 60, 1e-6);
        }
    }

    // The runs above never write x.png, so its absence shows that a refused command leaves no
    // output.
    const Execucao mal = Roda(p, {"grafico", "--unidades", "us", "-o", p / "x.png"});
    EXPECT_EQ(mal.codigo, 2);
    EXPECT_NE(mal.erro.find("neither si nor ip"), std::string::npos) << mal.erro;
    EXPECT_FALSE(std::filesystem::exists(p / "x.png"));
    // The point's rules hold in °F as in °C: a wet bulb above the dry bulb.
    EXPECT_EQ(Roda(p, {"grafico", "--unidades", "ip", "--tbs", "77", "--tbu", "78", "-o", p / "x.png"}).codigo, 2);
}
