// `arvent-cli equilibrio`: the equilibrium window's curves from the shipped
// database, which is opened read-only, as points and as the window's chart.
#include <QSqlDatabase>
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "equilibrium/evaluator/avaliador.h"
#include "common/banco.h"
#include "equilibrium/curva.h"
#include "base/erros.h"
#include "cli/internos.h"
#include "base/numeros.h"
#include "cli/programa.h"
#include "equilibrium/registro.h"
#include "cli/saida.h"

namespace arvent::cli {

namespace {

// The one name under which Registro opens its connection and Fechar removes it. Being fixed, it
// allows one Registro at a time: closing one of two would remove the connection under the other.
const QString kConexao = QStringLiteral("arvent-cli");

// Gives UTF-8 bytes, so stored names can be compared directly with the strings of the command
// line.
std::string Txt(const QString& s) { return s.toStdString(); }

// The two tables as the main window opens them (products in equation
// order), on a connection that SQLite keeps from writing.
class Registro {
public:
    // The folder and the file name are joined without a separator, so `pasta` has to end in one.
    // `esperaMs` is the wait for a locked database.
    Registro(const QString& pasta, int esperaMs)
        : arquivo_(pasta + QStringLiteral("data/arvent.sqlite")) {
        try {
            db_ = AbrirBancoDados(arquivo_, kConexao, ModoBanco::SomenteLeitura, esperaMs);
            eq_ = std::make_unique<ModeloTabela>(nullptr, db_, QStringLiteral("Equacao"),
                                                 QStringList{QStringLiteral("Equacao")});
            eq_->Abrir();
            prod_ = std::make_unique<ModeloTabela>(
                nullptr, db_, QStringLiteral("Produto"),
                QStringList{QStringLiteral("Equacao"), QStringLiteral("Produto")},
                QStringLiteral("Equacao"));
            prod_->Abrir();
            // The loops of Listagem and Localiza run to rowCount() and load nothing themselves, so
            // the rows of both tables have to be in the models before the constructor ends.
            BuscarTudo(*eq_);
            BuscarTudo(*prod_);
        } catch (const ErroBanco& e) {
            // A constructor that throws gets no destructor call, so the connection has to be
            // closed and its name removed by hand before the error leaves.
            Fechar();
            // The database error becomes ErroUso, the same kind a bad option raises, with its
            // message kept.
            throw ErroUso(e.what());
        }
    }
    ~Registro() { Fechar(); }
    // A copy's destructor would close and remove the connection that the first object still uses.
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    // The pointer is set once construction has succeeded, since a failure on the way there throws;
    // the reference is good until the Registro is destroyed.
    ModeloTabela& Tequacao() { return *eq_; }
    ModeloTabela& TProduto() { return *prod_; }
    std::string Arquivo() const { return Txt(arquivo_); }

    // A null cell comes out as an empty string, so the caller cannot tell the two apart;
    // Parametros exists for the column where that matters.
    std::string Texto(ModeloTabela& m, int linha, const char* coluna) {
        return Txt(Campo(m, linha, QString::fromLatin1(coluna)).toString());
    }

private:
    // The order matters: the models go first because they work on the connection, then the handle
    // is closed and replaced by an empty one, because Qt requires that no QSqlDatabase still
    // refers to a connection when removeDatabase is called. It also works on a half-built object,
    // where the pointers may still be null.
    void Fechar() {
        prod_.reset();
        eq_.reset();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConexao);
    }

    QString arquivo_;
    QSqlDatabase db_;
    // Declared after db_, so that even without Fechar the models are destroyed before the handle
    // they use.
    std::unique_ptr<ModeloTabela> eq_, prod_;
};

// NCoefs holds a whole number in a floating-point column; null when unset.
std::optional<double> Parametros(ModeloTabela& m, int linha) {
    const QVariant v = Campo(m, linha, QStringLiteral("NCoefs"));
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// Builds the whole listing as one string, in JSON or as two aligned tables, so the caller prints
// it in one piece or, on an exception, not at all.
std::string Listagem(Registro& r, bool comoJson) {
    ModeloTabela& eq = r.Tequacao();
    ModeloTabela& prod = r.TProduto();
    if (comoJson) {
        EscritorJson json;
        json.AbreObjeto();
        json.Chave("equacoes");
        json.AbreLista();
        for (int k = 0; k < eq.rowCount(); ++k) {
            json.AbreObjeto();
            json.Chave("equacao");
            json.Texto(r.Texto(eq, k, "Equacao"));
            json.Chave("eq");
            json.Texto(r.Texto(eq, k, "Eq"));
            json.Chave("ncoefs");
            // An unset count stays visible as a JSON null; the text table below shows an empty
            // cell for it.
            if (const auto n = Parametros(eq, k)) json.Numero(*n);
            else json.Nulo();
            json.FechaObjeto();
        }
        json.FechaLista();
        json.Chave("produtos");
        json.AbreLista();
        for (int k = 0; k < prod.rowCount(); ++k) {
            json.AbreObjeto();
            json.Chave("produto");
            json.Texto(r.Texto(prod, k, "Produto"));
            json.Chave("equacao");
            json.Texto(r.Texto(prod, k, "Equacao"));
            json.Chave("coeficientes");
            json.Texto(r.Texto(prod, k, "Coeficientes"));
            json.FechaObjeto();
        }
        json.FechaLista();
        json.FechaObjeto();
        return json.Resultado();
    }
    // The headings are the first row of the table, so the vector is one longer than the data; the
    // totals in the titles therefore come from rowCount(), not from its size.
    std::vector<std::vector<std::string>> equacoes = {{"Identification", "Parameters", "Equation"}};
    for (int k = 0; k < eq.rowCount(); ++k) {
        const auto n = Parametros(eq, k);
        equacoes.push_back({r.Texto(eq, k, "Equacao"), n ? NumeroParaTexto(*n) : "",
                            r.Texto(eq, k, "Eq")});
    }
    std::vector<std::vector<std::string>> produtos = {{"Product", "Equation", "Coefficients"}};
    for (int k = 0; k < prod.rowCount(); ++k)
        produtos.push_back({r.Texto(prod, k, "Produto"), r.Texto(prod, k, "Equacao"),
                            r.Texto(prod, k, "Coeficientes")});
    return "Equations (" + std::to_string(eq.rowCount()) + "):\n" +
           Colunas(equacoes, {true, false, true}) + "\nProducts (" +
           std::to_string(prod.rowCount()) + "):\n" + Colunas(produtos, {true, true, true});
}

// The product row the window would evaluate for the chosen equation and
// product.
struct Escolha {
    // Copies of the stored cells, not references into the models, because ComandoEquilibrio closes
    // the database before it uses them. They hold the names found, which can differ from the names
    // typed.
    std::string produto, equacao, coeficientes;
};

// What the run has to say beside its result: printed only when it succeeds,
// so that a failure stays one line.
using Notas = std::vector<std::string>;

// Finds the row in two stages: a given equation must exist by its exact name, then LocalizaProduto
// picks the row and may fall back to another equation or a longer product name. Each such
// departure from what was typed adds a note; only a name with no row at all is an error.
Escolha Localiza(Registro& r, const std::optional<std::string>& equacao,
                 const std::string& produto, Notas& notas) {
    constexpr const char* kVer = "see 'arvent-cli equilibrio --listar'";
    ModeloTabela& eq = r.Tequacao();
    // Checked apart from the product, because the product search falls back to other rows: a
    // mistyped equation would otherwise give a curve from another equation with just a note,
    // instead of an error.
    if (equacao) {
        bool existe = false;
        for (int k = 0; k < eq.rowCount() && !existe; ++k)
            existe = r.Texto(eq, k, "Equacao") == *equacao;
        if (!existe)
            throw ErroUso("no equation named " + Citacao(*equacao, '\'') + " in " + r.Arquivo() + " (" + kVer +
                          " for the equations and products)");
    }
    ModeloTabela& prod = r.TProduto();
    // Without an equation no row matches the pair: the first row of the
    // name in equation order is taken.
    const int k = LocalizaProduto(prod, equacao ? QString::fromStdString(*equacao) : QString(),
                                  QString::fromStdString(produto));
    // A negative row means that even the fallbacks found nothing.
    if (k < 0)
        throw ErroUso("no product named " + Citacao(produto, '\'') + " in " + r.Arquivo() + " (" + kVer +
                      " for the names)");
    Escolha e{r.Texto(prod, k, "Produto"), r.Texto(prod, k, "Equacao"),
              r.Texto(prod, k, "Coeficientes")};
    // The names differ only when the row was found by its beginning: typing Milh could give Milho,
    // for example. This test and the next are independent, so one run can add both notes.
    if (e.produto != produto)
        notas.push_back("no product is named " + Citacao(produto, '\'') + "; '" + e.produto +
                        "', the first whose name begins with it, is used");
    // Without --equacao there is no expected equation to differ from, hence the first test.
    if (equacao && e.equacao != *equacao)
        notas.push_back(e.produto + " has no row under " + *equacao + "; its row under " +
                        e.equacao + " is used");
    return e;
}

// A temperature of the curve (°C) in the units of `u`, for a message: the
// curve's own steps in SI.
std::string TemperaturaNota(double T, SistemaUnidades u) {
    // SI shows the curve's value with no fixed number of decimals; inch-pound values are converted
    // and so get two.
    if (u == SistemaUnidades::SI) return NumeroParaTexto(T) + " °C";
    return ComUnidade(Dimensao::Temperatura, u, T, 2);
}

// A fault of the curve, with the product and temperature it happened at;
// its kind (and so the exit status) stays.
[[noreturn]] void FalhaDaCurva(const CurvaEquilibrio& c, const Escolha& e, SistemaUnidades u) {
    // Terro is the temperature at which the evaluation failed. The caller must have checked that
    // c.erro is set, since rethrowing a null exception pointer is undefined.
    const std::string onde = "cannot evaluate the equation of " + e.produto + " (" + e.equacao +
                             ") at " + TemperaturaNota(c.Terro, u) + ": ";
    // The stored exception is thrown again only to learn its type; each handler throws the same
    // type with the place put before the message. An exception of another type passes through
    // unchanged, so the function does not return in that case either.
    try {
        std::rethrow_exception(c.erro);
    } catch (const ErroEquacao& x) {
        throw ErroEquacao(onde + x.what());
    } catch (const ErroAritmetico& x) {
        throw ErroAritmetico(onde + x.what());
    }
}

// Writes one point twice over: as numbers for calculation, and under "textos" as the rounded
// strings for display. It serves the list of points and the point above saturation, so both have
// the same shape.
void EscrevePonto(EscritorJson& json, const PontoCurva& p, SistemaUnidades u) {
    const Grandeza& tbs = GrandezaDe(Propriedade::TBS);
    const Grandeza& ua = GrandezaDe(Propriedade::UA);
    // Converted once, so the numbers and the texts come from the same values.
    const double T = DeSI(tbs.dimensao, u, p.T), W = DeSI(ua.dimensao, u, p.W);
    json.AbreObjeto();
    json.Chave("TBS");
    json.Numero(T);
    json.Chave("URE");
    json.Numero(p.URE);
    json.Chave("UA");
    json.Numero(W);
    json.Chave("textos");
    json.AbreObjeto();
    json.Chave("TBS");
    json.Texto(TextoNoSistema(T, tbs.Decimais(u)));
    json.Chave("URE");
    json.Texto(NumeroParaTexto(p.URE));
    json.Chave("UR");
    // URE is a fraction and UR the same humidity in per cent: 0.8534 gives the text 85.34.
    json.Texto(FormataFixo(p.URE * 100, 2));
    json.Chave("UA");
    json.Texto(TextoNoSistema(W, ua.Decimais(u)));
    json.FechaObjeto();
    json.FechaObjeto();
}

struct Resultado {
    Escolha escolha;
    // Patm stays in SI units whatever the user chose, and is converted only where it is written.
    // ui is per cent wet basis, as typed.
    double ui, Patm;
    SistemaUnidades unidades;
    // The curve as calculated, including a last point above saturation, which validos leaves out.
    CurvaEquilibrio curva;
    std::vector<PontoCurva> validos;  // at or below saturation
    // Set only after the picture has been saved, so a name here means a file was written.
    std::optional<std::string> arquivo;
};

std::string ComoJson(const Resultado& r) {
    EscritorJson json;
    json.AbreObjeto();
    json.Chave("produto");
    json.Texto(r.escolha.produto);
    json.Chave("equacao");
    json.Texto(r.escolha.equacao);
    json.Chave("coeficientes");
    json.Texto(r.escolha.coeficientes);
    json.Chave("ui");
    json.Numero(r.ui);
    // The same moisture on dry basis, as a fraction: 21 % wet basis is 21 / (100 - 21), about
    // 0.266.
    json.Chave("ui1");
    json.Numero(r.curva.ui1);
    const SistemaUnidades u = r.unidades;
    json.Chave("Patm");
    json.Numero(DeSI(Dimensao::Pressao, u, r.Patm));
    json.Chave("textos");
    json.AbreObjeto();
    json.Chave("ui");
    json.Texto(NumeroParaTexto(r.ui));
    json.Chave("ui1");
    json.Texto(NumeroParaTexto(r.curva.ui1));
    json.Chave("Patm");
    json.Texto(FormataFixo(DeSI(Dimensao::Pressao, u, r.Patm), 3));
    json.FechaObjeto();
    json.Chave("pontos");
    json.AbreLista();
    for (const PontoCurva& p : r.validos) EscrevePonto(json, p, u);
    json.FechaLista();
    json.Chave("interrompida");
    // The offending point is read from curva.pontos, because ComandoEquilibrio has already taken
    // it out of validos; validos.back() would be the last good point, or nothing at all.
    if (r.curva.acimaDaSaturacao) {
        EscrevePonto(json, r.curva.pontos.back(), u);
    } else if (r.curva.semAr) {
        // The air there does not exist: no mixing ratio.
        const ParadaSemAr& p = *r.curva.semAr;
        // This object is written by hand, since EscrevePonto would need a mixing ratio. It has a
        // null UA, the extra key PV, and no "textos".
        json.AbreObjeto();
        json.Chave("TBS");
        json.Numero(DeSI(Dimensao::Temperatura, u, p.T));
        json.Chave("URE");
        json.Numero(p.URE);
        json.Chave("UA");
        json.Nulo();
        json.Chave("PV");
        json.Numero(DeSI(Dimensao::Pressao, u, p.PV));
        json.FechaObjeto();
    } else {
        json.Nulo();
    }
    json.Chave("arquivo");
    // The key is present in either case, with null when no picture was asked for.
    if (r.arquivo) json.Texto(*r.arquivo);
    else json.Nulo();
    EscreveUnidades(json, u);
    json.FechaObjeto();
    return json.Resultado();
}

// Shows only the valid points. That the curve stopped early is told by the note on `erro`, not in
// this table.
std::string ComoTexto(const Resultado& r) {
    const SistemaUnidades u = r.unidades;
    const Grandeza& tbs = GrandezaDe(Propriedade::TBS);
    const Grandeza& ua = GrandezaDe(Propriedade::UA);
    std::string s = Colunas({{"Product:", r.escolha.produto},
                             {"Equation:", r.escolha.equacao},
                             {"Stored text:", r.escolha.coeficientes},
                             {"Moisture content:", NumeroParaTexto(r.ui) + " % w.b. = " +
                                                       NumeroParaTexto(r.curva.ui1) + " d.b."},
                             {"Atmospheric pressure:", ComUnidade(Dimensao::Pressao, u, r.Patm, 3)}},
                            {true, true});
    // The heading row comes first. If the very first point is already beyond saturation, validos
    // is empty and the table is these headings alone.
    std::vector<std::vector<std::string>> linhas = {
        {"TBS (" + std::string(Simbolo(tbs.dimensao, u)) + ")", "URE (%)",
         "UA (" + std::string(Simbolo(ua.dimensao, u)) + ")"}};
    // Uses the same conversions and decimals as the "textos" of EscrevePonto, so the two outputs
    // show the same digits; a change to one belongs in the other.
    for (const PontoCurva& p : r.validos)
        linhas.push_back({TextoNoSistema(DeSI(tbs.dimensao, u, p.T), tbs.Decimais(u)), FormataFixo(p.URE * 100, 2),
                          TextoNoSistema(DeSI(ua.dimensao, u, p.W), ua.Decimais(u))});
    return s + "\n" + Colunas(linhas);
}

}  // namespace

// Defaults, limits and JSON keys are typed out in this text, not taken from the code, so a change
// to the wait, the option names or the output has to be repeated here. Only the part on the scale
// comes from a shared function.
std::string AjudaEquilibrio() {
    return "arvent-cli equilibrio - hygroscopic-equilibrium curves of stored products\n"
           "\n"
           "Usage:\n"
           "  arvent-cli equilibrio --produto NAME [--equacao NAME] --ui MC\n"
           "      [--modelo arvent|ashrae] [--alt M | --patm KPA] [--unidades si|ip] [--json]\n"
           "      [-o FILE.png|FILE.bmp|FILE.svg|FILE.pdf [--largura PX] [--altura PX]]\n"
           "  arvent-cli equilibrio --listar [--json]\n"
           "\n"
           "  --produto NAME  the product, as stored in data/arvent.sqlite beside the\n"
           "                  program\n"
           "  --equacao NAME  the equation it is stored under; without it the first\n"
           "                  row of that product in equation order\n"
           "  --ui MC         the product's moisture content, % wet basis (0 to below 100)\n"
           "  --modelo arvent|ashrae  the moist-air model (default arvent)\n"
           "  --alt M         altitude, m (default 0)\n"
           "  --patm KPA      atmospheric pressure, kPa, instead of --alt\n"
           "  --unidades si|ip  the units typed and shown: si (default: °C, g/kg, m,\n"
           "                  kPa) or ip, inch-pound (°F, gr/lb, ft, psia); the JSON\n"
           "                  adds \"unidades\": \"ip\" (the picture stays in SI units)\n"
           "  -o FILE         also write the equilibrium chart, .png, .bmp, .svg or .pdf\n"
           "                  (in the chart style of the scale)\n"
           "  --largura PX    its width in pixels (default 1000, at most 10000)\n"
           "  --altura PX     its height in pixels (default 560, at most 10000)\n"
           "  --espera-banco MS  how long to wait for a database another program\n"
           "                  holds locked, ms (default 5000); then the command ends\n"
           "                  with \"the database is locked by another program\"\n"
           "  --listar        list the stored equations (identification, number of\n"
           "                  parameters, text) and products (equation, stored text)\n"
           "  --json          JSON output\n"
           "\n"
           "The product row is found as the equilibrium window finds it: the row with\n"
           "both names; else the first row with that product name in equation order;\n"
           "else the first whose name begins with NAME (names are case-sensitive). A\n"
           "note on stderr says when the row used differs from the names given.\n"
           "\n"
           "The curve is the window's: from the scale's lowest temperature in steps of\n"
           "5 °C up to its highest, the equilibrium relative humidity URE from the\n"
           "product's equation at the moisture content on dry basis, MC/(100-MC), and\n"
           "the mixing ratio of air at that relative humidity. Prints the product, its\n"
           "stored text, the moisture content and the pressure, then one line per point:\n"
           "dry bulb (°C), URE (%), mixing ratio (g/kg). With --json: {\"produto\",\n"
           "\"equacao\", \"coeficientes\", \"ui\", \"ui1\" (dry basis), \"Patm\", \"textos\",\n"
           "\"pontos\": [{\"TBS\", \"URE\" (fraction), \"UA\" (g/kg), \"textos\"}],\n"
           "\"interrompida\", \"arquivo\" (the picture or null)}.\n"
           "\n"
           "Where URE exceeds 100 %, or where the vapour pressure of air at URE would\n"
           "reach the atmospheric pressure (no such air exists), the curve stops: the\n"
           "points below that temperature are printed and drawn, a note on stderr names\n"
           "the temperature, \"interrompida\" holds that point (null otherwise; \"UA\"\n"
           "null and its vapour pressure \"PV\" where the air does not exist), and the\n"
           "exit status is 0. An equation that\n"
           "cannot be evaluated ends the command with exit status 3 and prints nothing.\n"
           "\n"
           "The picture is the window's chart: its grid, the curve in the first curve\n"
           "colour (red), no legend, the Portuguese axis titles.\n"
           "\n" +
           AjudaEscala() +
           "\n"
           "The database is opened read-only: nothing in it is ever changed.\n"
           "\n"
           "Examples:\n"
           "  arvent-cli equilibrio --listar\n"
           "  arvent-cli equilibrio --produto Milho --ui 21\n"
           "  arvent-cli equilibrio --produto Milho --equacao \"Oswin modificada\" --ui 18 \\\n"
           "      --json -o milho.png\n";
}

// Checks the options first, then starts Qt, reads the row, calculates, saves the picture, and only
// at the end writes notes and result. An exception at an earlier step thus leaves `saida`
// untouched.
void ComandoEquilibrio(Args args, std::ostream& saida, std::ostream& erro) {
    // The array size has to follow the list: with a larger size than names, the rest would be
    // empty names.
    static constexpr std::array<std::string_view, 10> kNomes = {
        "produto", "equacao", "ui", "alt", "patm", "modelo", "largura", "altura", "espera-banco", "unidades"};
    static constexpr std::array<std::string_view, 1> kCurtas = {"o"};
    static constexpr std::array<std::string_view, 1> kSinais = {"listar"};
    const Argumentos a(args, kNomes, 0, kCurtas, kSinais);
    const double espera = a.Numero("espera-banco", kEsperaBancoMs);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // floor test refuses fractions: 1.5 differs from its floor, 1.
    if (!(espera >= 0 && espera <= 3'600'000) || espera != std::floor(espera))
        throw ErroUso("option --espera-banco: '" + a.Texto("espera-banco") +
                      "' must be a whole number of milliseconds from 0 to 3600000");
    // The checked range fits an int and the value is whole, so nothing is lost here.
    const int esperaMs = static_cast<int>(espera);

    if (a.Marcado("listar")) {
        // The options of kNomes except espera-banco, plus the short o. A new option that means
        // nothing to a listing has to be added here as well, or it would be accepted and ignored.
        for (const std::string_view nome : {"produto", "equacao", "ui", "alt", "patm", "modelo",
                                            "largura", "altura", "o", "unidades"})
            if (a.Tem(nome))
                throw ErroUso("option --listar takes no option but --json and --espera-banco, not " +
                              a.NomeOpcao(nome));
        // Declared before the Registro so that it is destroyed after it: the connection closes
        // while Qt is still set up. No picture is drawn here, hence false.
        const QtDoComando qt(false);
        Registro r(QtDoComando::Pasta(), esperaMs);
        saida << Listagem(r, a.json());
        return;
    }
    if (!a.Tem("produto"))
        throw ErroUso("equilibrio needs --produto NAME and --ui MC ('arvent-cli equilibrio "
                      "--listar' lists the products)");
    const std::string& produto = a.Texto("produto");
    // Kept optional, so that an equation not given differs from an empty name, which Localiza
    // would look up like another name.
    std::optional<std::string> equacao;
    if (a.Tem("equacao")) equacao = a.Texto("equacao");
    const double ui = a.Numero("ui");
    // 100 % and more is no product; below 0 the dry-basis value turns negative.
    if (!(ui >= 0 && ui < 100))
        throw ErroUso("option --ui: the moisture content " + a.Texto("ui") +
                      " must be from 0 to below 100 % wet basis");
    const Local local = LeLocal(a);
    const double Patm = local.Pressao();
    // Read before Qt starts and the database opens, so a bad picture option ends the command
    // without that work.
    const std::optional<PedidoImagem> imagem = LePedidoImagem(a);

    // Qt is told whether a picture will be drawn. The object must outlive all use of Qt below, the
    // drawing included.
    const QtDoComando qt(imagem.has_value());
    const QString pasta = QtDoComando::Pasta();
    Resultado r{};
    Notas notas;
    {
        // The inner block closes the database as soon as the row is copied, so it is not held open
        // during the calculation and the drawing.
        Registro reg(pasta, esperaMs);
        r.escolha = Localiza(reg, equacao, produto, notas);
    }
    // `lida` is kept beside the usable scale made from it, because the drawing below still needs a
    // style setting from its configuration.
    const EscalaLida lida = LeEscalaDoPrograma(pasta);
    const EscalaGrafico escala = EscalaUsavel(lida, Patm, local.modelo);
    r.ui = ui;
    r.Patm = Patm;
    const SistemaUnidades u = local.unidades;
    r.unidades = u;
    // Takes the wet-basis per cent as typed; the dry-basis value comes back in curva.ui1. A failed
    // evaluation comes back in curva.erro, not as an exception, so it has to be tested before the
    // points are used.
    r.curva = CalculaCurva(r.escolha.coeficientes, ui, escala, Patm);
    // Thrown before the picture and the output, so a failed curve leaves neither, and the notes
    // gathered so far are dropped.
    if (r.curva.erro) FalhaDaCurva(r.curva, r.escolha, u);
    // A copy, because the point above saturation is removed from validos but must remain in curva
    // for ComoJson.
    r.validos = r.curva.pontos;
    if (r.curva.acimaDaSaturacao) {
        // With this flag set, the last point is the one above saturation: a URE of 1.034 is
        // reported as 103.40 %. `p` refers into validos, so the note must be built before pop_back
        // destroys the point.
        const PontoCurva& p = r.validos.back();
        notas.push_back("at " + TemperaturaNota(p.T, u) + " the equilibrium relative humidity is " +
                        FormataFixo(p.URE * 100, 2) + " %, above saturation: the curve stops there");
        r.validos.pop_back();
    } else if (r.curva.semAr) {
        // Nothing is removed in this case: the stop is held in semAr, apart from the points, as it
        // has a vapour pressure but no mixing ratio.
        const ParadaSemAr& p = *r.curva.semAr;
        notas.push_back("at " + TemperaturaNota(p.T, u) + " the equilibrium relative humidity is " +
                        FormataFixo(p.URE * 100, 2) + " % and the vapour pressure (" +
                        ComUnidade(Dimensao::Pressao, u, p.PV, 2) + ") reaches the atmospheric pressure (" +
                        ComUnidade(Dimensao::Pressao, u, r.Patm, 3) + "): such air does not exist, the curve stops there");
    }
    // Saved before anything is printed, so that a picture that cannot be written ends the command
    // without a result that looks complete. The drawing gets the whole curve, not validos.
    if (imagem) {
        SalvaGraficoEquilibrio(r.curva, escala, Patm, lida.config.estiloLegivel, pasta, *imagem);
        r.arquivo = imagem->arquivo;
    }
    // Taken by value, since the loop below changes the text.
    for (std::string n : notas) {
        // One line each, whatever the stored names hold.
        for (char& c : n)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        erro << "arvent-cli: note: " << n << '\n';
    }
    // The string is complete before the first byte is written, so an exception while building it
    // leaves `saida` empty.
    saida << (a.json() ? ComoJson(r) : ComoTexto(r));
}

}  // namespace arvent::cli
