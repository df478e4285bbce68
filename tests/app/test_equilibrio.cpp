// The hygroscopic-equilibrium windows offscreen, on a copy of the shipped
// database: the equation builder, storing and deleting equations and
// products (and what a refused change leaves), and the equilibrium curves.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "principal.h"
#include "chart/GraficoPsicrometrico.h"
#include "equilibrium/TFProd.h"
#include "equilibrium/TFeq.h"
#include "equilibrium/TFrmEqHigroscopico.h"
#include "common/banco.h"
#include "equilibrium/contexto.h"
#include "equilibrium/cores.h"
#include "chart/escala_ini.h"
#include "fixture.h"
#include "chart/geometry/geometria.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"
#include "equilibrium/registro.h"
#include "session/sessao.h"
#include "common/teclas.h"
#include "grain/clima.h"
#include "i18n/textos.h"
#include "ui_TFProd.h"
#include "ui_TFeq.h"
#include "ui_TFrmEqHigroscopico.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// The main window's side, opened on the program folder as the main window
// opens it.
class Contexto final : public ContextoEquilibrio {
public:
    // `modo` and `esperaMs` let a test open the database read-only or give up quickly on a locked
    // file. The counter makes the connection name unique in Qt's registry, which matters because
    // some tests build one context after another on the same folder.
    explicit Contexto(const PastaPrograma& p, ModoBanco modo = ModoBanco::LeituraEscrita,
                      int esperaMs = kEsperaBancoMs)
        : conexao_(QStringLiteral("equilibrio-%1").arg(++contador_)) {
        db_ = AbrirBancoDados(p.Arquivo("data/arvent.sqlite"), conexao_, modo, esperaMs);
        eq_ = std::make_unique<ModeloTabela>(nullptr, db_, "Equacao", QStringList{"Equacao"});
        eq_->Abrir();
        prod_ = std::make_unique<ModeloTabela>(nullptr, db_, "Produto",
                                               QStringList{"Equacao", "Produto"}, "Equacao");
        prod_->Abrir();
        textos_ = LerArquivoIdioma(p.Arquivo("Brasil.xml"));
        sessao.config = EscalaPadrao();
        // The curve tests count on this range: from 0 to 50 °C in steps of 5 a whole curve has 11
        // points. A test that needs another range changes the session before it draws.
        sessao.config.auxtempmin = 0;
        sessao.config.auxtempmax = 50;
    }
    // The models are released before the connection they read from, and `db_` is overwritten with
    // an empty handle before removeDatabase, which expects no copy of the connection to be left.
    ~Contexto() override {
        eq_.reset();
        prod_.reset();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(conexao_);
    }

    // Only replaces the texts. The tests call it before they build the window, so the captions are
    // in the chosen language from the first showing.
    void Idioma(const PastaPrograma& p, const QString& arquivo) { textos_ = LerArquivoIdioma(p.Arquivo(arquivo)); }

    ModeloTabela* Tequacao() override { return eq_.get(); }
    ModeloTabela* TProduto() override { return prod_.get(); }
    const Textos& textos() const override { return textos_; }
    // The result is filled by position, so the order here has to follow the fields of
    // LegendasPrincipal. "Patm" and "PVS" are symbols and stay the same in the three languages.
    LegendasPrincipal Legendas() const override {
        const Textos& t = textos_;
        return {t.auxgbequilibrio,
                t.msgdesenhargrafico,
                t.msgbtnlimpar,
                t.auxescala,
                " " + t.auxgbpropriedadegrafico + " ",
                {t.auxtbsprop, t.auxtbuprop, t.auxtptoorvalhoprop, t.auxur, t.auxrm, "Patm", "PVS",
                 t.auxppv, t.auxentalpia, t.auxvolesp}};
    }
    Interacao& interacao() override { return io; }
    QString Altitude() const override { return altitude; }
    // Opens nothing: it counts the requests, so a test can see that the window's scale button
    // reached the main window's side.
    void AbrirEscala() override { ++escalaAberta; }
    bool UsarCruz() const override { return cruz; }
    QColor CrossHairColor() const override { return QColor(255, 255, 0); }
    Qt::PenStyle CrossHairStyle() const override { return Qt::SolidLine; }

    InteracaoGravada io;
    QString altitude = "0";
    Sessao sessao;  // what the main window would share
    bool cruz = false;
    int escalaAberta = 0;

private:
    static inline int contador_ = 0;
    QString conexao_;
    QSqlDatabase db_;
    std::unique_ptr<ModeloTabela> eq_, prod_;
    Textos textos_;
};

// What the file holds, read on a connection of its own: one text per row,
// the columns joined by " | ".
QStringList NoArquivo(const PastaPrograma& p, const QString& sql) {
    // Reading on a separate connection shows only what was committed to the file, not rows still
    // pending in a model. A null column becomes an empty text, and a statement that fails gives an
    // empty list, just like one that finds no rows.
    QStringList linhas;
    {
        QSqlDatabase db = AbrirBancoDados(p.Arquivo("data/arvent.sqlite"), "leitura");
        QSqlQuery q(sql, db);
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
            linhas << c.join(" | ");
        }
    }
    // The braces above end the life of the query and of the handle first; removing a connection
    // still in use makes Qt warn and leaves it unusable.
    QSqlDatabase::removeDatabase("leitura");
    return linhas;
}

// Prepares rows straight in the file. The tests call it before they open a Contexto, so the models
// already find the rows when they load. A statement that fails aborts the whole program, since the
// test would otherwise run on data it does not have.
void Executar(const PastaPrograma& p, const QStringList& comandos) {
    {
        QSqlDatabase db = AbrirBancoDados(p.Arquivo("data/arvent.sqlite"), "escrita");
        for (const QString& c : comandos) {
            QSqlQuery q(db);
            if (!q.exec(c)) qFatal("%s", qPrintable(c));
        }
    }
    QSqlDatabase::removeDatabase("escrita");
}

// Presses the buttons named in the text, separated by blanks, in that order. A missing button
// fails the test, but QVERIFY2 returns only from this function: the caller goes on to its next
// line.
void Clicar(QWidget* janela, const QString& botoes) {
    for (const QString& b : botoes.split(' ', Qt::SkipEmptyParts)) {
        auto* botao = janela->findChild<QPushButton*>(b);
        QVERIFY2(botao, qPrintable(b));
        botao->click();
    }
}

// Makes the first row with this value the current one, which is the row the delete buttons act on.
// The stored value is compared, not the displayed one. When nothing matches, QFAIL marks the
// failure and returns only from here.
void Selecionar(QTableView* grade, int coluna, const QString& valor) {
    auto* m = grade->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, coluna).data(Qt::EditRole).toString() == valor) {
            grade->setCurrentIndex(m->index(r, coluna));
            return;
        }
    QFAIL(qPrintable("row not found: " + valor));
}

// The table takes ownership of each item and deletes the one it replaces. Columns beyond the given
// values keep what they had.
void Coeficientes(QTableWidget* sg, const QStringList& valores) {
    for (int k = 0; k < valores.size(); ++k) sg->setItem(0, k, new QTableWidgetItem(valores[k]));
}

QString Cabecalhos(QTableWidget* sg) {
    QStringList h;
    for (int k = 0; k < sg->columnCount(); ++k) h << sg->horizontalHeaderItem(k)->text();
    return h.join(' ');
}

// The equilibrium window shown, with the chosen equation and product.
struct JanelaEquilibrio {
    explicit JanelaEquilibrio(Contexto& c) : c(c), w(c.sessao, c) {
        w.resize(1132, 708);
        w.show();
    }
    // Only a reference: the context has to be created before this object and outlive it, because
    // the window works on its models, texts and session.
    Contexto& c;
    TFrmEqHigroscopico w;
    Ui::TFrmEqHigroscopico& u() { return *w.ui(); }
    GraficoPsicrometrico* g() { return w.ui()->Graf; }
    // The equation goes first because choosing one refills the product list and returns it to its
    // first entry; a product chosen earlier would be lost. The two checks at the end confirm that
    // both boxes hold what was asked.
    void Escolher(const QString& equacao, const QString& produto) {
        u().CBeq->setCurrentIndex(u().CBeq->findText(equacao));
        // The product under the chosen equation when it has one there.
        int i = -1;
        for (int k = 0; k < u().CBProd->count() && i < 0; ++k)
            if (u().CBProd->itemData(k).toString() == produto &&
                u().CBProd->itemText(k) == produto + " (" + equacao + ")")
                i = k;
        // With no entry for the pair, for example Milho under Halsey, the first entry holding that
        // product name is taken. That is how the tests reach the case where another equation's row
        // has to be used.
        u().CBProd->setCurrentIndex(i >= 0 ? i : u().CBProd->findData(produto));
        QCOMPARE(u().CBeq->currentText(), equacao);
        QCOMPARE(u().CBProd->currentData().toString(), produto);
    }
    // Each drawing adds the curve after the grid, so the newest curve is the last plottable. Null
    // means that the chart is empty or that its last series is something other than a curve.
    QCPCurve* UltimaCurva() {
        return g()->plottableCount()
                   ? qobject_cast<QCPCurve*>(g()->plottable(g()->plottableCount() - 1))
                   : nullptr;
    }
    // The legend entries are found by object name. The tests rely on the children coming in order
    // of creation, so last() is the entry of the curve just drawn.
    QList<QLabel*> Rotulos() { return u().SB->widget()->findChildren<QLabel*>("rotulo"); }
    QList<QFrame*> Amostras() { return u().SB->widget()->findChildren<QFrame*>("amostra"); }
};

// The expected colour of curve i, taken from the same table the window uses. CorRGB splits the
// table's number into its three components; index 1 is the first colour used.
QColor Qcor(int i) {
    const Cor c = CorRGB(cor[static_cast<size_t>(i)]);
    return QColor(c.r, c.g, c.b);
}

// Equilibrium relative humidity of the shipped models as published, with the
// moisture content M in % dry basis.
double Henderson(double A, double B, double C, double T, double M) {
    // Rises with moisture and with temperature. For shipped maize at 25 °C and M = 26.58:
    // 26.58^1.8634 is about 451, times 74.81 and 8.6541e-5 gives 2.92, and 1 - exp(-2.92) is about
    // 0.946.
    return 1 - std::exp(-A * (T + C) * std::pow(M, B));
}
// The inner exponential shrinks as moisture grows, which brings the result towards 1. Shipped
// maize at 25 °C and M = 26.58 gives 374.34 / 56.696 × 0.0070 = 0.046, and exp(-0.046) is about
// 0.955.
double ChungPfost(double A, double B, double C, double T, double M) {
    return std::exp(-A / (T + C) * std::exp(-B * M));
}
// B is negative for soybean, so warmer grain at the same moisture gives a higher humidity. At 25
// °C and M = 26.58: exp(2.735) = 15.41 over 26.58^1.38 = 92.5 is 0.167, and exp(-0.167) is about
// 0.846.
double Halsey(double A, double B, double C, double T, double M) {
    return std::exp(-std::exp(A + B * T) / std::pow(M, C));
}
// The ratio compares a temperature-dependent moisture with the actual one. For maize at 25 °C that
// moisture is 15.303 - 2.546 = 12.757; over 26.58 and raised to 3.0358 it gives 0.108, so the
// result is 1 / 1.108, about 0.903.
double Oswin(double A, double B, double C, double T, double M) {
    return 1 / (std::pow((A + B * T) / M, C) + 1);
}

using Modelo = std::function<double(double T, double M)>;

}  // namespace

// Lets a std::function travel through a test table's column and QFETCH, which need a registered
// type. The macro specialises a Qt template, so it has to stand at global scope, outside the
// unnamed namespace, and before the first use of the column.
Q_DECLARE_METATYPE(Modelo)

class TesteEquilibrio : public QObject {
    Q_OBJECT
private slots:
    // ---- the equation builder ----

    void construtor_data() {
        // Each row gives the buttons pressed in a new window, the text they must produce and the
        // number the next parameter button would use. That last number shows whether removing a
        // parameter also takes the counter back.
        QTest::addColumn<QString>("botoes");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("proximo");
        QTest::newRow("ao abrir") << ""
                                  << "URE = " << 1;
        QTest::newRow("sinais e variaveis")
            << "SpeedButton1 SpeedButton2 SpeedButton3 SpeedButton4 SpeedButton5 SpeedButton6 "
               "SpeedButton7 btntemperatura btnteoragua"
            << "URE = +-*/()^TU" << 1;
        QTest::newRow("funcoes") << "SpeedButton8 SpeedButton9 SpeedButton10 btnraiz"
                                 << "URE = explog10LnRaiz" << 1;
        QTest::newRow("parametros em ordem") << "btnparametro SpeedButton1 btnparametro"
                                             << "URE = C1+C2" << 3;
        QTest::newRow("Limpar recomeca em C1") << "btnparametro btnparametro btnlimpar btnparametro"
                                               << "URE = C1" << 2;
        QTest::newRow("ultimo: log10 inteiro") << "btntemperatura SpeedButton9 btnlimpartudo"
                                               << "URE = T" << 1;
        QTest::newRow("ultimo: exp inteiro") << "btntemperatura SpeedButton8 btnlimpartudo"
                                             << "URE = T" << 1;
        QTest::newRow("ultimo: Ln e Raiz inteiros")
            << "btnteoragua SpeedButton10 btnraiz btnlimpartudo btnlimpartudo"
            << "URE = U" << 1;
        QTest::newRow("ultimo: um sinal") << "btntemperatura SpeedButton3 btnlimpartudo"
                                          << "URE = T" << 1;
        QTest::newRow("ultimo: parametro e contador")
            << "btnparametro SpeedButton1 btnparametro btnlimpartudo"
            << "URE = C1+" << 2;
        QTest::newRow("ultimo: o parametro volta com o mesmo numero")
            << "btnparametro SpeedButton1 btnparametro btnlimpartudo btnparametro"
            << "URE = C1+C2" << 3;
        // Twelve rounds write "C1+" to "C12+". Two removals then take the last "+" and the whole
        // of "C12", leaving the text that ends in "C11+" and the counter back at 12; that is why
        // the expected text stops at the eleventh term.
        QString doze, texto = "URE = ";
        for (int k = 1; k <= 12; ++k) {
            doze += "btnparametro SpeedButton1 ";
            if (k < 12) texto += QString("C%1+").arg(k);
        }
        // "C12" goes whole: removing only its "2" would leave a second C1.
        QTest::newRow("ultimo: C12 inteiro") << doze + "btnlimpartudo btnlimpartudo" << texto << 12;
        QTest::newRow("ultimo: o prefixo fica") << "btnlimpartudo btnlimpartudo"
                                                << "URE = " << 1;
        // 6 + 38 × 5 = 196 characters; a 39th log10 would outgrow the column.
        QTest::newRow("cabe na coluna") << QString("SpeedButton9 ").repeated(40) + "btnparametro"
                                        << "URE = " + QString("log10").repeated(38) + "C1" << 2;
    }

    // Every row starts from its own copy of the folder and a new window, so nothing typed in one
    // row reaches the next. The field must stay read-only, which leaves the buttons as the user's
    // way to change the text.
    void construtor() {
        QFETCH(QString, botoes);
        QFETCH(QString, texto);
        QFETCH(int, proximo);
        PastaPrograma p;
        Contexto c(p);
        TFeq w(c);
        w.show();
        Clicar(&w, botoes);
        QCOMPARE(w.ui()->DBE->text(), texto);
        QCOMPARE(w.i(), proximo);
        QVERIFY(w.ui()->DBE->isReadOnly());
    }

    void janelasDoCadastroNaLingua() {
        PastaPrograma p;
        Contexto c(p);
        const Textos& t = c.textos();
        TFeq e(c);
        e.show();
        QCOMPARE(e.windowTitle(), t.auxequacao);
        // These captions are put together from two texts, the second in lower case. The
        // accelerator mark is taken out before comparing, since where "&" falls is not what this
        // test is about.
        QCOMPARE(SemAcelerador(e.ui()->btnlimpartudo->text()), t.msgbtnlimpar + " " + t.auxmsgtudo.toLower());
        QCOMPARE(SemAcelerador(e.ui()->btnincluir->text()), t.auxincluir + " " + t.auxequacao.toLower());
        QCOMPARE(e.ui()->Volver1->text(), t.auxvoltar);
        // The title bar carries no close button, so the window is left through its own "Voltar"
        // action, which the end of the test triggers on the product window.
        QVERIFY(!(e.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(c.Tequacao()->headerData(0, Qt::Horizontal).toString(), t.auxidentificacao);
        TFProd pr(c);
        pr.show();
        QCOMPARE(pr.windowTitle(), t.auxproduto);
        QCOMPARE(pr.ui()->Volver1->text(), "&" + t.auxvoltar);
        QCOMPARE(SemAcelerador(pr.ui()->btnexcluir->text()), t.auxexcluir + " " + t.auxproduto.toLower());
        // The product grid shows the product first.
        QCOMPARE(pr.ui()->DBGrid1->horizontalHeader()->logicalIndex(0),
                 c.TProduto()->fieldIndex("Produto"));
        // "&Voltar" closes.
        pr.ui()->Volver1->trigger();
        QVERIFY(!pr.isVisible());
    }

    // ---- storing and deleting ----

    void equacaoEProdutoSobrevivemAoReinicio() {
        PastaPrograma p;
        // Taken before anything is added. At the end the file must hold exactly these products
        // again, which shows both that the new product went with its equation and that no other
        // product did.
        const QStringList outrosProdutos = NoArquivo(p, "SELECT * FROM Produto");
        {
            Contexto c(p);
            TFeq e(c);
            e.show();
            QTest::keyClicks(e.ui()->Eident, "Teste");
            // The builder has no digits: the constant 1 is a parameter too.
            Clicar(&e,
                   "btnparametro SpeedButton2 SpeedButton8 SpeedButton5 SpeedButton2 btnparametro "
                   "SpeedButton4 btnteoragua SpeedButton7 btnparametro SpeedButton6");
            QCOMPARE(e.ui()->DBE->text(), QString("URE = C1-exp(-C2/U^C3)"));
            e.ui()->btnincluir->click();
            QVERIFY(c.io.erros.isEmpty());
            // Storing the row must not bring back the column's raw name: the heading still has to
            // be the translated one.
            QCOMPARE(c.Tequacao()->headerData(0, Qt::Horizontal).toString(),
                     c.textos().auxidentificacao);

            TFProd pr(c);
            pr.show();
            auto& u = *pr.ui();
            // Values typed for one equation stay in the columns the next one keeps.
            u.CB->setCurrentIndex(u.CB->findText("Henderson modificada"));
            QCOMPARE(Cabecalhos(u.SG), QString("C1 C2 C3 C4 C5"));
            // Five values are typed while the five-parameter equation is chosen. Changing to
            // "Teste" cuts the table to three columns, and the 0,5 in the second column has to be
            // there still, as checked below.
            Coeficientes(u.SG, {"1", "0,5", "9", "8", "7"});
            u.CB->setCurrentIndex(u.CB->findText("Teste"));
            QCOMPARE(u.Leq->text(), QString("URE = C1-exp(-C2/U^C3)"));
            QCOMPARE(Cabecalhos(u.SG), QString("C1 C2 C3"));
            QCOMPARE(u.SG->item(0, 1)->text(), QString("0,5"));
            // Put in place of C1, C2 and C3 these values turn "C1-exp(-C2/U^C3)" into
            // "1-exp(-0,5/U^2)", the text the file must hold for the product. The equation's own
            // row keeps its parameters and their count, 3.
            Coeficientes(u.SG, {"1", "0,5", "2"});
            QTest::keyClicks(u.EProd, "Produto teste");
            u.btnincluir->click();
            QVERIFY(c.io.erros.isEmpty());
        }
        // A new start reads what was stored.
        QCOMPARE(NoArquivo(p, "SELECT * FROM Equacao WHERE Equacao = 'Teste'"),
                 QStringList{"Teste | URE = C1-exp(-C2/U^C3) | 3"});
        QCOMPARE(NoArquivo(p, "SELECT * FROM Produto WHERE Equacao = 'Teste'"),
                 QStringList{"Teste | Produto teste | URE = 1-exp(-0,5/U^2)"});
        {
            Contexto c(p);
            TFeq e(c);
            e.show();
            Selecionar(e.ui()->DBGrid1, 0, "Teste");
            e.ui()->btnexcluir->click();
            QVERIFY(c.io.erros.isEmpty());
            // Five equations were stored, the shipped four and "Teste"; the model itself must show
            // the deletion, not only the file.
            QCOMPARE(c.Tequacao()->rowCount(), 4);
        }
        // The equation went with its product; the other products stayed.
        QVERIFY(NoArquivo(p, "SELECT * FROM Equacao WHERE Equacao = 'Teste'").isEmpty());
        QCOMPARE(NoArquivo(p, "SELECT * FROM Produto"), outrosProdutos);
    }

    void produtoRecebeCadaCoeficiente_data() {
        QTest::addColumn<QString>("equacao");
        QTest::addColumn<int>("ncoefs");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("dois parametros")
            << "URE = 1-exp(-C1/U^C2)" << 2 << QStringList{"0,5", "2"} << "URE = 1-exp(-0,5/U^2)";
        QStringList valores, nomes, esperados;
        // The values are "1,1" to "11,11", each of them different, so a wrong replacement is
        // visible: putting C1's value inside C10 would leave "1,10" where "10,10" belongs.
        for (int k = 1; k <= 11; ++k) {
            valores << QString("%1,%1").arg(k);
            nomes << QString("C%1").arg(k);
        }
        // C1 is replaced at its own place, not inside C10 or C11.
        QTest::newRow("onze parametros")
            << "URE = " + nomes.join('+') << 11 << valores << "URE = " + valores.join('+');
        // The equation declares two parameters but uses only C1. The value of the second one has
        // no place to go and is left out, with no error.
        QTest::newRow("parametro ausente")
            << "URE = C1*T" << 2 << QStringList{"2", "3"} << "URE = 2*T";
        // The equation's syntax takes the comma only: a coefficient typed
        // with "." is stored with ","; a text that is no number goes in as
        // typed, for the curve to refuse.
        QTest::newRow("ponto decimal vira virgula")
            << "URE = C1*C2" << 2 << QStringList{"0.5", "2.5e-1"} << "URE = 0,5*2,5e-1";
        QTest::newRow("dois sinais ficam como digitados")
            << "URE = C1+C2" << 2 << QStringList{"1.000,5", "2.5.1"} << "URE = 1.000,5+2.5.1";
    }

    void produtoRecebeCadaCoeficiente() {
        QFETCH(QString, equacao);
        QFETCH(int, ncoefs);
        QFETCH(QStringList, valores);
        QFETCH(QString, gravado);
        PastaPrograma p;
        // The equations are stored directly because some of them have a constant such as the 1 in
        // "1-exp", which the builder has no button for.
        Executar(p,
                 {QString("INSERT INTO Equacao VALUES ('E', '%1', %2)").arg(equacao).arg(ncoefs)});
        {
            Contexto c(p);
            TFProd pr(c);
            pr.show();
            auto& u = *pr.ui();
            u.CB->setCurrentIndex(u.CB->findText("E"));
            // The number of columns comes from the count stored with the equation, even where the
            // text uses fewer parameters.
            QCOMPARE(u.SG->columnCount(), ncoefs);
            Coeficientes(u.SG, valores);
            QTest::keyClicks(u.EProd, "P");
            u.btnincluir->click();
            QVERIFY(c.io.erros.isEmpty());
        }
        QCOMPARE(NoArquivo(p, "SELECT Coeficientes FROM Produto WHERE Equacao = 'E'"),
                 QStringList{gravado});
    }

    void nomeRepetidoFicaParaCorrigir() {
        PastaPrograma p;
        const QStringList antes = NoArquivo(p, "SELECT * FROM Equacao");
        Contexto c(p);
        TFeq e(c);
        e.show();
        QTest::keyClicks(e.ui()->Eident, "Henderson modificada");
        Clicar(&e, "btntemperatura");
        e.ui()->btnincluir->click();
        // Said in the user's words, and nothing stored changed.
        QCOMPARE(c.io.erros, QStringList{c.textos().auxerrobancorepetido});
        QCOMPARE(NoArquivo(p, "SELECT * FROM Equacao"), antes);
        // The refused row is still there to correct.
        QCOMPARE(c.Tequacao()->rowCount(), 5);
        // The shipped equations take rows 0 to 3, so the refused one is row 4. LinhaPendente gives
        // -1 when no row is waiting, as checked after the correction.
        QCOMPARE(LinhaPendente(*c.Tequacao()), 4);
        e.ui()->Eident->setText("Henderson 2");
        e.ui()->btnincluir->click();
        // Still the one error from the first attempt: the corrected name is accepted. The equation
        // was not typed again, so "URE = T" in the file shows that the pending row was reused, and
        // its 0 that it has no parameters.
        QCOMPARE(c.io.erros.size(), 1);
        QCOMPARE(NoArquivo(p, "SELECT * FROM Equacao"),
                 antes + QStringList{"Henderson 2 | URE = T | 0"});
        QCOMPARE(c.Tequacao()->rowCount(), 5);
        QCOMPARE(LinhaPendente(*c.Tequacao()), -1);
    }

    // Protected after the window opened: the refusal keeps what was typed.
    void bancoSomenteLeituraRecusaEGuardaAAlteracao() {
        PastaPrograma p;
        const QByteArray arquivo = p.Ler("data/arvent.sqlite");
        Contexto c(p, ModoBanco::SomenteLeitura);
        TFeq e(c);
        e.show();
        e.ui()->Eident->setText("Nova");
        e.ui()->DBE->setText("URE = T");
        // The method is called directly because on a read-only database the button is disabled,
        // and click() does nothing on a disabled button. The refusal itself is what has to be
        // reached here.
        e.btnincluirClick();
        QCOMPARE(c.io.erros, QStringList{c.textos().auxerrobancosomenteleitura});
        // Compared byte by byte with the copy taken before opening, so even a change that no query
        // would show fails the test.
        QCOMPARE(p.Ler("data/arvent.sqlite"), arquivo);
        QCOMPARE(LinhaPendente(*c.Tequacao()), 4);  // still there to correct or retry
        QCOMPARE(Campo(*c.Tequacao(), 4, "Equacao").toString(), QString("Nova"));
    }

    // A read-only install (the file, or its folder, write-protected, as
    // root too): both registries say so from the start and take no typing.
    void cadastroSomenteLeituraAvisaAoAbrir_data() {
        QTest::addColumn<QString>("protegido");  // chmod a-w on it; empty: a read-only connection
        QTest::addColumn<bool>("somenteLeitura");
        QTest::newRow("gravavel") << "" << false;
        QTest::newRow("arquivo protegido") << "data/arvent.sqlite" << true;
        QTest::newRow("pasta protegida") << "data" << true;
        QTest::newRow("conexao de leitura") << "" << true;
    }

    void cadastroSomenteLeituraAvisaAoAbrir() {
        QFETCH(QString, protegido);
        QFETCH(bool, somenteLeitura);
        PastaPrograma p;
        // When `protegido` is empty, neither the change nor the guard below touches the
        // permissions; those rows differ only in how the connection is opened.
        const QString alvo = p.Arquivo(protegido);
        const QFileDevice::Permissions antes = QFile::permissions(alvo);
        if (!protegido.isEmpty())
            QVERIFY(QFile::setPermissions(alvo, antes & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                          QFileDevice::WriteGroup | QFileDevice::WriteOther)));
        // Given back before the folder is removed.
        const auto devolver = qScopeGuard([&] { if (!protegido.isEmpty()) QFile::setPermissions(alvo, antes); });
        // True only for the last row. In the two protected rows the connection is asked for read
        // and write, so the windows have to find out for themselves that nothing can be stored.
        const bool leitura = somenteLeitura && protegido.isEmpty();
        Contexto c(p, leitura ? ModoBanco::SomenteLeitura : ModoBanco::LeituraEscrita);
        // The same checks for both windows: the notice is visible exactly when the database can't
        // be written, and then the given fields are disabled and the grid takes no edits. A failed
        // check returns only from this lambda, and the test goes on.
        const auto confere = [&](QDialog& w, const QList<QWidget*>& campos) {
            w.show();
            auto* nota = w.findChild<QLabel*>("lblsomenteleitura");
            QVERIFY(nota);
            QCOMPARE(nota->isVisible(), somenteLeitura);
            QCOMPARE(nota->text(), c.textos().auxmsgcadastrosomenteleitura);
            for (QWidget* campo : campos)
                QVERIFY2(campo->isEnabled() != somenteLeitura, qPrintable(campo->objectName()));
            auto* grade = w.findChild<QTableView*>("DBGrid1");
            // Checked as an equality, so it works both ways: a writable database must leave some
            // way of editing the grid, and a read-only one must leave none.
            QCOMPARE(grade->editTriggers() == QAbstractItemView::NoEditTriggers, somenteLeitura);
        };
        TFeq e(c);
        confere(e, {e.ui()->Eident, e.ui()->btnincluir, e.ui()->btnexcluir, e.ui()->btnparametro,
                    e.ui()->SpeedButton1, e.ui()->btnlimpar});
        TFProd pr(c);
        confere(pr, {pr.ui()->EProd, pr.ui()->SG, pr.ui()->btnincluir, pr.ui()->btnexcluir});
        // The equation list still shows each equation.
        QVERIFY(pr.ui()->CB->isEnabled());
        QVERIFY(!pr.ui()->Leq->text().isEmpty());
        // Opening a read-only registry only shows its notice; it must not raise an error before
        // the user has tried anything.
        QVERIFY(c.io.erros.isEmpty());
    }

    void exclusaoRecusadaNaoApagaNada() {
        PastaPrograma p;
        // Both tables are copied first, because the refusals below must leave each of them as it
        // was, not merely keep the same number of rows.
        const QStringList equacoes = NoArquivo(p, "SELECT * FROM Equacao");
        const QStringList produtos = NoArquivo(p, "SELECT * FROM Produto");
        Contexto c(p);
        {
            // A product already stored under the same equation is refused.
            TFProd pr(c);
            pr.show();
            pr.ui()->CB->setCurrentIndex(pr.ui()->CB->findText("Henderson modificada"));
            QTest::keyClicks(pr.ui()->EProd, "Milho");
            pr.ui()->btnincluir->click();
            // The window closes with this block, but the refused row stays in the context's
            // product model, which both registries share. It is this leftover that makes the
            // deletion in the next block fail.
            QCOMPARE(c.io.erros.size(), 1);
        }
        {
            // Deleting an equation while that refusal is pending fails as a
            // whole: the equation and its products stay in the file and in the
            // tables.
            TFeq e(c);
            e.show();
            Selecionar(e.ui()->DBGrid1, 0, "Oswin modificada");
            e.ui()->btnexcluir->click();
            QCOMPARE(c.io.erros.size(), 2);
            QCOMPARE(NoArquivo(p, "SELECT * FROM Equacao"), equacoes);
            QCOMPARE(NoArquivo(p, "SELECT * FROM Produto"), produtos);
            QCOMPARE(c.Tequacao()->rowCount(), 4);
            // Twelve shipped products and the refused one still pending. The equation's products,
            // already marked for deletion when the failure came, have to be back in the model as
            // well.
            QCOMPARE(c.TProduto()->rowCount(), 13);
        }
        {
            // Correcting the product name stores the product alone: the
            // refused deletion was taken back whole, so the equation keeps
            // its products.
            TFProd pr(c);
            pr.show();
            pr.ui()->CB->setCurrentIndex(pr.ui()->CB->findText("Henderson modificada"));
            QTest::keyClicks(pr.ui()->EProd, "Milho 2");
            pr.ui()->btnincluir->click();
            QCOMPARE(c.io.erros.size(), 2);
        }
        QCOMPARE(NoArquivo(p, "SELECT * FROM Equacao"), equacoes);
        // Had the failed deletion left its marks in the model, storing the corrected product would
        // have carried it out too. Both Oswin products still in the file show that it didn't.
        QCOMPARE(NoArquivo(p, "SELECT * FROM Produto WHERE Equacao = 'Oswin modificada'").size(), 2);
        QCOMPARE(NoArquivo(p,
                           "SELECT Produto FROM Produto WHERE Equacao = 'Henderson modificada' "
                           "AND Produto LIKE 'Milho%' ORDER BY Produto"),
                 (QStringList{"Milho", "Milho 2"}));
        QCOMPARE(NoArquivo(p, "SELECT * FROM Produto").size(), produtos.size() + 1);
        {
            // Asked again, with nothing refused pending, the deletion goes through.
            TFeq e(c);
            e.show();
            Selecionar(e.ui()->DBGrid1, 0, "Oswin modificada");
            e.ui()->btnexcluir->click();
            // Still the two earlier errors: this deletion adds none, and the queries below find
            // neither the equation nor its products.
            QCOMPARE(c.io.erros.size(), 2);
        }
        QVERIFY(NoArquivo(p, "SELECT * FROM Equacao WHERE Equacao = 'Oswin modificada'").isEmpty());
        QVERIFY(NoArquivo(p, "SELECT * FROM Produto WHERE Equacao = 'Oswin modificada'").isEmpty());
    }

    void equacaoRecusadaNaoTravaOsProdutos() {
        PastaPrograma p;
        Contexto c(p);
        {
            TFeq e(c);
            e.show();
            QTest::keyClicks(e.ui()->Eident, "Henderson modificada");
            Clicar(&e, "btntemperatura");
            e.ui()->btnincluir->click();
            QCOMPARE(c.io.erros.size(), 1);
            QCOMPARE(LinhaPendente(*c.Tequacao()), 4);  // left pending, uncorrected
        }
        // The pending equation lives in its own model, so storing and deleting products must not
        // try to send it again. If they did, its repeated name would be refused once more and the
        // error count below would rise.
        TFProd pr(c);
        pr.show();
        pr.ui()->CB->setCurrentIndex(pr.ui()->CB->findText("Halsey modificada"));
        QTest::keyClicks(pr.ui()->EProd, "Lentilha");
        pr.ui()->btnincluir->click();
        Selecionar(pr.ui()->DBGrid1, c.TProduto()->fieldIndex("Produto"), "Trigo duro");
        pr.ui()->btnexcluir->click();
        QCOMPARE(c.io.erros.size(), 1);
        // One query checks both changes: "Lentilha" has to be found and "Trigo duro" must not be,
        // so the list holds a single name.
        QCOMPARE(NoArquivo(p, "SELECT Produto FROM Produto WHERE Produto IN ('Lentilha', 'Trigo duro')"),
                 QStringList{"Lentilha"});
        QCOMPARE(LinhaPendente(*c.Tequacao()), 4);  // still there to correct
    }

    void bancoTravadoRecusaEGuardaOProduto() {
        PastaPrograma p;
        // Waits 50 ms for a lock instead of the usual time, so the refusal comes quickly.
        Contexto c(p, ModoBanco::LeituraEscrita, 50);
        TFProd pr(c);
        pr.show();
        pr.ui()->CB->setCurrentIndex(pr.ui()->CB->findText("Halsey modificada"));
        QTest::keyClicks(pr.ui()->EProd, "Lentilha");
        {
            QSqlDatabase trava = AbrirBancoDados(p.Arquivo("data/arvent.sqlite"), "trava");
            QSqlQuery q(trava);
            // While this second connection holds SQLite's exclusive lock, no other connection can
            // write, so the click gets the "busy" error. The lock is given back before the block
            // ends, which leaves the file free for the second attempt.
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            pr.ui()->btnincluir->click();
            QVERIFY(q.exec("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase("trava");
        QCOMPARE(c.io.erros, QStringList{c.textos().auxerrobancoocupado});
        // The refused product must be kept as a pending row: the next click stores it without a
        // word being typed again.
        QVERIFY(LinhaPendente(*c.TProduto()) >= 0);
        pr.ui()->btnincluir->click();  // once the other program lets go
        QCOMPARE(c.io.erros.size(), 1);
        QCOMPARE(NoArquivo(p, "SELECT Equacao FROM Produto WHERE Produto = 'Lentilha'"),
                 QStringList{"Halsey modificada"});
    }

    void excluirProduto() {
        PastaPrograma p;
        Contexto c(p);
        TFProd pr(c);
        pr.show();
        Selecionar(pr.ui()->DBGrid1, c.TProduto()->fieldIndex("Produto"), "Trigo duro");
        pr.ui()->btnexcluir->click();
        QVERIFY(c.io.erros.isEmpty());
        QVERIFY(NoArquivo(p, "SELECT * FROM Produto WHERE Produto = 'Trigo duro'").isEmpty());
        QCOMPARE(NoArquivo(p, "SELECT * FROM Produto").size(), 11);
        // Deleting works in one direction only: an equation takes its products with it, while a
        // product leaves its equation in place.
        QCOMPARE(NoArquivo(p, "SELECT * FROM Equacao").size(), 4);
    }

    // ---- the product evaluated ----

    void produtoAvaliado_data() {
        QTest::addColumn<QString>("equacao");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("linha");
        QTest::newRow("o par escolhido") << "Oswin modificada"
                                         << "Milho"
                                         << "Oswin modificada | Milho";
        QTest::newRow("o par, nao o primeiro do nome") << "Henderson modificada"
                                                       << "Milho"
                                                       << "Henderson modificada | Milho";
        QTest::newRow("nome sem o par: o primeiro na ordem das equacoes")
            << "Halsey modificada"
            << "Milho"
            << "Chung-Pfost modificada | Milho";
        // Halsey's "Feijão carioca" comes first in the table but is only a prefix match.
        QTest::newRow("nome igual antes de prefixo") << "Halsey modificada"
                                                     << "Feijão"
                                                     << "Henderson modificada | Feijão";
        QTest::newRow("prefixo") << "Henderson modificada"
                                 << "Arroz"
                                 << "Henderson modificada | Arroz em casca";
        QTest::newRow("maiusculas contam") << "Henderson modificada"
                                           << "milho"
                                           << "";
    }

    // The order of preference the rows describe: the exact pair, then the same name under another
    // equation, then a name that merely starts with the text. Upper and lower case count, and a
    // negative row means nothing was found.
    void produtoAvaliado() {
        QFETCH(QString, equacao);
        QFETCH(QString, produto);
        QFETCH(QString, linha);
        PastaPrograma p;
        Contexto c(p);
        ModeloTabela& m = *c.TProduto();
        // The row found is turned into "equation | product", because the name alone would not tell
        // the three Milho rows apart; no match becomes the empty text.
        const int r = LocalizaProduto(m, equacao, produto);
        const QString achada = r < 0
                                   ? QString()
                                   : m.index(r, m.fieldIndex("Equacao")).data().toString() + " | " +
                                         m.index(r, m.fieldIndex("Produto")).data().toString();
        QCOMPARE(achada, linha);
    }

    // ---- the equilibrium window ----

    void abrirPreencheAsListasENaoDesenha() {
        PastaPrograma p;
        Contexto c(p);
        JanelaEquilibrio j(c);
        QCOMPARE(j.u().CBeq->count(), 4);
        QCOMPARE(j.u().CBeq->currentIndex(), 0);
        QCOMPARE(j.u().CBProd->count(), 12);
        QCOMPARE(j.u().CBProd->currentIndex(), 0);
        // A product stored under several equations shows each one's, so no
        // two entries read alike.
        QStringList itens, milho;
        // The entries are put in a set, which drops repeats, so equal sizes mean that no two read
        // the same. The item data holds the bare product name, and by it Milho appears three
        // times.
        for (int k = 0; k < j.u().CBProd->count(); ++k) {
            itens << j.u().CBProd->itemText(k);
            if (j.u().CBProd->itemData(k).toString() == "Milho") milho << j.u().CBProd->itemText(k);
        }
        QCOMPARE(itens.size(), QSet<QString>(itens.begin(), itens.end()).size());
        QCOMPARE(milho.size(), 3);
        QVERIFY2(milho.contains("Milho (Henderson modificada)"), qPrintable(milho.join("; ")));
        // Opening fills the lists and captions only; neither grid nor curve is there until the
        // draw button is pressed.
        QCOMPARE(j.g()->NumeroSeries(), 0);
        QCOMPARE(j.u().grpboxequilibrio->title(), " " + c.textos().auxgbequilibrio + " ");
        QCOMPARE(j.u().stgpvs->text(), QString("PVS"));
        QCOMPARE(SemAcelerador(j.u().btnvoltar->text()), c.textos().auxvoltar);
        j.u().btnEscala->click();
        QCOMPARE(c.escalaAberta, 1);
        // A new equation choice lists every product again from the first.
        j.u().CBProd->setCurrentIndex(5);
        j.u().CBeq->setCurrentIndex(2);
        QCOMPARE(j.u().CBProd->count(), 12);
        QCOMPARE(j.u().CBProd->currentIndex(), 0);
    }

    void curvaDeProdutoFornecido_data() {
        QTest::addColumn<QString>("equacao");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<int>("tmax");
        QTest::addColumn<Modelo>("modelo");
        using namespace std::placeholders;
        QTest::newRow("Milho, Henderson")
            << "Henderson modificada"
            << "Milho" << 50 << Modelo(std::bind(Henderson, 8.6541e-5, 1.8634, 49.810, _1, _2));
        QTest::newRow("Milho, Oswin, Tmax 52")
            << "Oswin modificada"
            << "Milho" << 52 << Modelo(std::bind(Oswin, 15.303, -0.10184, 3.0358, _1, _2));
        QTest::newRow("Milho, Chung-Pfost")
            << "Chung-Pfost modificada"
            << "Milho" << 50 << Modelo(std::bind(ChungPfost, 374.34, 0.18662, 31.696, _1, _2));
        QTest::newRow("Soja, Halsey")
            << "Halsey modificada"
            << "Soja" << 50 << Modelo(std::bind(Halsey, 2.87, -0.0054, 1.38, _1, _2));
    }

    void curvaDeProdutoFornecido() {
        QFETCH(QString, equacao);
        QFETCH(QString, produto);
        QFETCH(int, tmax);
        QFETCH(Modelo, modelo);
        PastaPrograma p;
        Contexto c(p);
        // The session is changed before the window is built and drawn, so the grid and the curve
        // both use this maximum.
        c.sessao.config.auxtempmax = tmax;
        JanelaEquilibrio j(c);
        j.Escolher(equacao, produto);
        QCOMPARE(j.u().Ui->text(), QString("21"));
        j.u().btnDesenhar->click();
        QVERIFY(c.io.mensagens.isEmpty());
        // 21 % wet basis is 21 / 79 = 0.2658 of water to dry matter, the form the equations need.
        // The altitude is "0", hence the sea-level pressure of 101.325 kPa on the next line.
        QCOMPARE(j.w.ui1(), 0.265822784810127);
        QCOMPARE(j.w.Patm(), 101.325);
        QVERIFY(c.sessao.BGraf);
        QCOMPARE(j.w.CurvaAtual(), 1);
        // The grid, then the curve.
        QCOMPARE(j.g()->NumeroSeries(),
                 static_cast<int>(GradeCompleta(j.w.escala(), 101.325).size()) + 1);
        QCPCurve* curva = j.UltimaCurva();
        QVERIFY(curva);
        QCOMPARE(curva->pen().color(), Qcor(1));
        QCOMPARE(curva->pen().width(), 2);
        // Points lie at multiples of 5 °C, so a maximum of 52 still gives the 11 points from 0 to
        // 50: the curve stops at the last whole step instead of adding one at 52.
        QCOMPARE(curva->data()->size(), 11);
        // The published models take moisture in percent dry basis, so 21 % wet basis enters them
        // as 26.58 rather than 0.2658.
        const double M = 100 * 21.0 / 79.0;
        for (int k = 0; k < 11; ++k) {
            const double T = 5.0 * k;
            const double URE = modelo(T, M);
            QVERIFY(URE > 0 && URE < 1);
            // The expected height of the point: the model's relative humidity times the saturation
            // pressure is the vapour pressure, which gives the humidity ratio; 1000 turns kg/kg
            // into g/kg. The tolerance below is relative, since W grows many times over from 0 to
            // 50 °C.
            const double W = UmidadeAbsoluta1(URE * PressaoVaporSaturado(T), 101.325) * 1000;
            const QCPCurveData& d = *(curva->data()->at(k));
            QCOMPARE(d.key, T);
            QVERIFY2(std::abs(d.value - W) <= 1e-9 * W,
                     qPrintable(QString("%1 °C: %2 / %3").arg(T).arg(d.value).arg(W)));
        }
        // One legend entry, in the curve's colour.
        const QString legenda = "21 %bu - " + produto + " (" + equacao + ")";
        QCOMPARE(j.Rotulos().size(), 1);
        QCOMPARE(j.Rotulos()[0]->text(), legenda);
        // Entries are 16 pixels apart and the first one sits at 16, so entry n is expected at 16 ×
        // n.
        QCOMPARE(j.Rotulos()[0]->y(), 16);
        QCOMPARE(j.Amostras().size(), 1);
        QCOMPARE(j.Amostras()[0]->palette().color(QPalette::Window), Qcor(1));
        QCOMPARE(QString::fromStdString(j.w.RotuloCurva(1)), legenda);
    }

    // Each legend entry shows the colour its curve is drawn in, the readable
    // style's darker shades included, and its whole text.
    void legendaComACorDaCurvaEInteira() {
        PastaPrograma p;
        // The product's coefficients are the constant 0,5, which is a valid humidity at every
        // temperature. No drawing can be refused, and the long name is there to strain the width
        // of the legend.
        Executar(p, {"INSERT INTO Equacao VALUES ('Constante', 'URE = C1', 1)",
                     "INSERT INTO Produto VALUES ('Constante', 'Meio com um nome bem comprido de produto', 'URE = 0,5')"});
        for (const bool legivel : {true, false}) {
            Contexto c(p);
            c.sessao.config.estiloLegivel = legivel;
            JanelaEquilibrio j(c);
            j.Escolher("Constante", "Meio com um nome bem comprido de produto");
            for (int k = 1; k <= 14; ++k) {
                j.u().btnDesenhar->click();
                QCOMPARE(j.Amostras().last()->palette().color(QPalette::Window), j.UltimaCurva()->pen().color());
                if (k == 4)  // yellow, darker on the readable style's white
                    QCOMPARE(j.UltimaCurva()->pen().color(), legivel ? QColor(175, 140, 0) : QColor(255, 255, 0));
            }
            QWidget* vista = j.u().SB->viewport();
            // The bottom of the previous label. Each label has to start at or below it, which also
            // means they must come from top to bottom.
            int embaixo = 0;
            for (QLabel* r : j.Rotulos()) {
                // All of the text inside the label, the label in sight and
                // clear of the entry above.
                const bool cabe = r->wordWrap() ? r->height() >= r->heightForWidth(r->width())
                                                : r->width() >= r->sizeHint().width() &&
                                                      r->height() >= r->sizeHint().height();
                QVERIFY2(cabe, qPrintable(r->text()));
                // Taken to the coordinates of the visible area. Only the right edge is checked: a
                // long legend may be scrolled downwards, but no text may be cut off at the side.
                const QRect naVista(r->mapTo(vista, QPoint(0, 0)), r->size());
                QVERIFY2(naVista.right() < vista->width(), qPrintable(r->text()));
                QVERIFY(r->y() >= embaixo);
                embaixo = r->geometry().bottom();
            }
            QVERIFY(c.io.mensagens.isEmpty());
        }
    }

    // On a 1024×700 screen (a title bar off its height) every control is
    // in sight whole, in the three languages.
    void janelaCabeEm1024x700_data() {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("pt") << "Brasil.xml";
        QTest::newRow("en") << "Ingles.xml";
        QTest::newRow("es") << "Espanhol.xml";
    }

    void janelaCabeEm1024x700() {
        QFETCH(QString, idioma);
        PastaPrograma p;
        Contexto c(p);
        c.Idioma(p, idioma);
        // Built without JanelaEquilibrio, because that helper resizes the window to 1132 pixels,
        // and here the size it takes by itself is what is being tested.
        TFrmEqHigroscopico w(c.sessao, c);
        // Opened on a smaller screen, it comes within it.
        w.show();
        const QRect disponivel = w.screen()->availableGeometry();
        // A precondition of the test: on a screen wide enough for the usual 1132 pixels, fitting
        // inside it would show nothing.
        QVERIFY(disponivel.width() < 1132);
        QVERIFY(disponivel.contains(w.geometry()));
        const QSize tela(1024, 700 - 32);
        w.resize(tela);
        // Lets the layout settle after the resize, so that the positions read below are those of
        // the new size.
        QCoreApplication::processEvents();
        QVERIFY2(w.minimumSizeHint().width() <= tela.width() && w.minimumSizeHint().height() <= tela.height(),
                 qPrintable(QString("%1x%2").arg(w.minimumSizeHint().width()).arg(w.minimumSizeHint().height())));
        QCOMPARE(w.size(), tela);
        int vistos = 0;
        for (QWidget* f : w.findChildren<QWidget*>()) {
            // Skips what the user doesn't see, widgets without a name, and Qt's own inner parts,
            // whose names start with "qt_". isVisibleTo asks about the widget within this window,
            // so a hidden page or group is left out too.
            if (!f->isVisibleTo(&w) || f->objectName().isEmpty() || f->objectName().startsWith("qt_")) continue;
            // The contents of a scroll area may well be larger than what is visible, so being
            // outside the window is no failure for them.
            if (qobject_cast<QScrollArea*>(f->parentWidget()) || f->parentWidget() == w.ui()->SB->widget()) continue;
            const QRect r(f->mapTo(&w, QPoint(0, 0)), f->size());
            QVERIFY2(w.rect().contains(r), qPrintable(f->objectName()));
            ++vistos;
            const QSize m = f->minimumSizeHint();
            QVERIFY2(!m.isValid() || (f->width() >= m.width() && f->height() >= m.height()),
                     qPrintable(QString("%1 %2x%3 < %4x%5").arg(f->objectName()).arg(f->width()).arg(f->height())
                                    .arg(m.width()).arg(m.height())));
        }
        // Guards the loop itself: if the filters above skipped nearly everything, it would pass
        // without having checked anything.
        QVERIFY2(vistos >= 35, qPrintable(QString::number(vistos)));  // the controls, their labels and the read-outs
    }

    void coresSeguemAContagem() {
        PastaPrograma p;
        Executar(p, {"INSERT INTO Equacao VALUES ('Constante', 'URE = C1', 1)",
                     "INSERT INTO Produto VALUES ('Constante', 'Meio', 'URE = 0,5')"});
        Contexto c(p);
        JanelaEquilibrio j(c);
        j.Escolher("Constante", "Meio");
        for (int k = 1; k <= 26; ++k) {
            j.u().btnDesenhar->click();
            // There are 25 colours, numbered from 1: curve 25 takes colour 25 and curve 26 begins
            // again at 1, so CurvaAtual() is a colour number and not the number of curves drawn.
            const int n = k <= 25 ? k : 1;
            QCOMPARE(j.w.CurvaAtual(), n);
            QCOMPARE(j.UltimaCurva()->pen().color(), Qcor(n));
            QCOMPARE(j.Amostras().last()->palette().color(QPalette::Window), Qcor(n));
        }
        QVERIFY(c.io.mensagens.isEmpty());
        // One grid under all the curves.
        const int grade = static_cast<int>(GradeCompleta(j.w.escala(), 101.325).size());
        // Had each drawing added its own grid, the total would be 26 grids and 26 curves; the grid
        // must be drawn once while the scale stays the same.
        QCOMPARE(j.g()->NumeroSeries(), grade + 26);
        // The 26th curve takes colour 1 and the legend slot 1; its entry sits
        // below the 25 others.
        QCOMPARE(Qcor(1), QColor(255, 0, 0));
        QCOMPARE(j.Rotulos().size(), 26);
        // The position follows the number of entries and not the colour number: 26 × 16 = 416,
        // although the curve's colour is 1 again.
        QCOMPARE(j.Rotulos().last()->y(), 26 * 16);
        QCOMPARE(QString::fromStdString(j.w.RotuloCurva(1)), QString("21 %bu - Meio (Constante)"));
        // The colour table's high bytes carry no colour.
        QCOMPARE(Qcor(19), QColor(187, 226, 254));
        QCOMPARE(Qcor(24), QColor(0, 248, 175));
        // "Limpar" empties chart and legend; the count goes on.
        j.u().blimpar->click();
        QCOMPARE(j.g()->NumeroSeries(), 0);
        QVERIFY(j.u().SB->widget()->findChildren<QWidget*>().isEmpty());
        j.u().btnDesenhar->click();
        QCOMPARE(j.w.CurvaAtual(), 2);
        QCOMPARE(j.UltimaCurva()->pen().color(), QColor(0, 0, 255));
        QCOMPARE(j.Rotulos().size(), 1);
        // Clearing does not take the position back either: this is the 27th entry since the window
        // opened, so it sits at 27 × 16 = 432 even though it is the only one left.
        QCOMPARE(j.Rotulos()[0]->y(), 27 * 16);
        // A constant 50 % curve, point by point.
        const QCPCurveData& d = *(j.UltimaCurva()->data()->at(5));
        QCOMPARE(d.key, 25.0);
        QCOMPARE(d.value, UmidadeAbsoluta1(0.5 * PressaoVaporSaturado(25), 101.325) * 1000);
        // A new scale gets its own grid; the curves drawn before stay.
        c.sessao.config.auxtempmax = 40;
        j.u().btnDesenhar->click();
        // Adds up what has to be on the chart: the first grid with its one curve since the
        // clearing, then the grid of the new scale with its own curve.
        QCOMPARE(j.g()->NumeroSeries(),
                 grade + 1 + static_cast<int>(GradeCompleta(j.w.escala(), 101.325).size()) + 1);
        // From 0 to 40 °C in steps of 5 makes 9 points, so the new maximum reaches the curve as
        // well as the grid.
        QCOMPARE(j.UltimaCurva()->data()->size(), 9);
    }

    void errosDaCurva_data() {
        QTest::addColumn<QString>("coeficientes");
        QTest::addColumn<QString>("teor");
        QTest::addColumn<QString>("altitude");
        QTest::addColumn<int>("tmax");
        QTest::addColumn<QString>("mensagem");  // the tag of the text shown, or the text
        QTest::addColumn<int>("pontos");        // of the curve left on the chart; -1: empty chart
        QTest::addColumn<int>("legendas");
        QTest::addColumn<int>("pto2");
        QTest::newRow("ponto no coeficiente") << "URE = 1-exp(-0.5/U^2)"
                                              << "21"
                                              << "0" << 50 << "auxmsgeqhigro" << 0 << 0 << 1;
        // 0,03 × T passes 1 above 33.3 °C, so the points up to 30 °C are fine and 35 °C gives
        // 1.05. The chart is emptied, but the legend entry and the curve count remain from the
        // attempt.
        QTest::newRow("acima de 100 %") << "URE = 0,03*T"
                                        << "21"
                                        << "0" << 50 << "auxmsgdadossecado" << -1 << 1 << 1;
        // Text that is no number is refused before a curve is counted, so there is no legend entry
        // and CurvaAtual() stays at 0; the two altitude rows that are no numbers end the same way.
        QTest::newRow("teor com dois sinais") << "URE = 0,5"
                                              << "21.5,1"
                                              << "0" << 50 << "auxmsgdadossecado" << -1 << 0 << 0;
        QTest::newRow("altitude com dois pontos") << "URE = 0,5"
                                                  << "21"
                                                  << "1.000.5" << 50 << "auxmsgdadossecado" << -1 << 0 << 0;
        // Moisture of 100 % wet basis leaves no dry matter: the conversion would divide by 100 -
        // 100 = 0. The count has already gone up to 1 when this is refused, but no legend entry is
        // made.
        QTest::newRow("teor de 100 %") << "URE = 0,5"
                                       << "100"
                                       << "0" << 50 << "auxmsgeqhigro" << -1 << 0 << 1;
        QTest::newRow("altitude invalida") << "URE = 0,5"
                                           << "21"
                                           << "mil" << 50 << "auxmsgdadossecado" << -1 << 0 << 0;
        // At 20 °C air at 90 % would have a vapour pressure above the 2,013
        // kPa of 9300 m: the curve stops as above saturation.
        QTest::newRow("ar que nao existe")
            << "URE = 0,9"
            << "21"
            << "9300" << 50
            << "A pressão de vapor (2,11 kPa) atinge a pressão atmosférica (2,013 kPa): esse ar "
               "não existe."
            << -1 << 1 << 1;
        QTest::newRow("altitude absurda") << "URE = 0,5"
                                          << "21"
                                          << "-5e18" << 50 << "auxmsgdadossecado" << -1 << 0 << 0;
        // The minimum is 0 as well, so the temperature range is empty and there is nothing to draw
        // on.
        QTest::newRow("escala invalida") << "URE = 0,5"
                                         << "21"
                                         << "0" << 0 << "auxmsgdadossecado" << -1 << 0 << 0;
    }

    void errosDaCurva() {
        QFETCH(QString, coeficientes);
        QFETCH(QString, teor);
        QFETCH(QString, altitude);
        QFETCH(int, tmax);
        QFETCH(QString, mensagem);
        QFETCH(int, pontos);
        QFETCH(int, legendas);
        QFETCH(int, pto2);
        PastaPrograma p;
        // The curve is evaluated from the product's own text; the equation "URE = T" is only the
        // parent row that the product is stored under.
        Executar(p, {"INSERT INTO Equacao VALUES ('E', 'URE = T', 0)",
                     QString("INSERT INTO Produto VALUES ('E', 'P', '%1')").arg(coeficientes)});
        Contexto c(p);
        c.altitude = altitude;
        c.sessao.config.auxtempmax = tmax;
        JanelaEquilibrio j(c);
        j.Escolher("E", "P");
        j.u().Ui->setText(teor);
        j.u().btnDesenhar->click();
        // The table is filled before any Contexto exists, so it can only name the text; the
        // translation is looked up here. Anything other than the two tags is taken as the literal
        // message.
        const QString texto = mensagem == "auxmsgeqhigro"       ? c.textos().auxmsgeqhigro
                              : mensagem == "auxmsgdadossecado" ? c.textos().auxmsgdadossecado
                                                                : mensagem;
        QCOMPARE(c.io.mensagens, QStringList{texto});
        if (pontos < 0) {
            QCOMPARE(j.g()->NumeroSeries(), 0);
        } else {
            // A refused coefficient leaves the grid and a curve with no points on the chart,
            // whereas the other cases leave no series at all.
            QCOMPARE(j.g()->NumeroSeries(),
                     static_cast<int>(GradeCompleta(j.w.escala(), 101.325).size()) + 1);
            QCOMPARE(j.UltimaCurva()->data()->size(), pontos);
        }
        QCOMPARE(j.Rotulos().size(), legendas);
        QCOMPARE(j.w.CurvaAtual(), pto2);
    }

    // The moisture content and the altitude as people type them: either
    // decimal mark gives the same curve and legend.
    void teorEAltitudeComPontoOuVirgula() {
        PastaPrograma p;
        // Draws one curve in a window of its own and returns, as texts, the moisture, the
        // pressure, the legend and the height of each point, so that two ways of typing can be
        // compared in one go.
        const auto curva = [&](const QString& teor, const QString& altitude) {
            Contexto c(p);
            c.altitude = altitude;
            JanelaEquilibrio j(c);
            j.Escolher("Henderson modificada", "Milho");
            j.u().Ui->setText(teor);
            j.u().btnDesenhar->click();
            // QVERIFY contains a bare "return;", which would not compile in a lambda that returns
            // a list, so it is wrapped in a small one that returns nothing.
            [&] { QVERIFY(c.io.mensagens.isEmpty()); }();
            // With 17 significant digits two different doubles never give the same text, so equal
            // lists mean equal numbers to the last bit.
            QStringList r{QString::number(j.w.ui1(), 'g', 17), QString::number(j.w.Patm(), 'g', 17)};
            for (const QLabel* l : j.Rotulos()) r << l->text();
            if (const QCPCurve* k = j.UltimaCurva())
                for (const auto& d : *k->data()) r << QString::number(d.value, 'g', 17);
            return r;
        };
        const QStringList virgula = curva("21,5", "812,5");
        // Moisture and pressure, one legend entry and 11 points; this also makes sure that the
        // curve was drawn at all before the lists are compared.
        QCOMPARE(virgula.size(), 2 + 1 + 11);
        QCOMPARE(virgula[2], QString("21,5 %bu - Milho (Henderson modificada)"));
        QCOMPARE(curva("21.5", "812.5"), virgula);
        // 2.15e1 is 21.5 and 8.125E2 is 812.5, so the numbers must agree. Element 2, the legend
        // text, is left out of this comparison, which is why the list is compared in two pieces.
        QCOMPARE(curva("2.15e1", "8.125E2").mid(0, 2), virgula.mid(0, 2));
        QCOMPARE(curva("2.15e1", "8.125E2").mid(3), virgula.mid(3));
    }

    void legendaNomeiaALinhaUsada_data() {
        QTest::addColumn<QString>("equacao");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("usada");  // "product (equation)" of the row drawn
        QTest::addColumn<bool>("avisa");
        QTest::newRow("o par existe") << "Oswin modificada" << "Milho" << "Milho (Oswin modificada)" << false;
        QTest::newRow("outra equacao") << "Halsey modificada" << "Milho"
                                       << "Milho (Chung-Pfost modificada)" << true;
    }

    void legendaNomeiaALinhaUsada() {
        QFETCH(QString, equacao);
        QFETCH(QString, produto);
        QFETCH(QString, usada);
        QFETCH(bool, avisa);
        PastaPrograma p;
        Contexto c(p);
        JanelaEquilibrio j(c);
        j.Escolher(equacao, produto);
        j.u().Ui->setText("21");
        j.u().btnDesenhar->click();
        QCOMPARE(j.Rotulos().size(), 1);
        QCOMPARE(j.Rotulos()[0]->text(), "21 %bu - " + usada);
        // Takes "Milho (Chung-Pfost modificada)" apart: the bracket is found at 5, the first five
        // characters are the product, and what follows position 7 without its last character is
        // the equation. The notice names both the pair asked for and the row used.
        const int fim = usada.indexOf(" (");
        const QStringList esperadas =
            avisa ? QStringList{c.textos().auxmsgprodutosubstituto.arg(produto, equacao, usada.left(fim),
                                                                       usada.mid(fim + 2).chopped(1))}
                  : QStringList{};
        QCOMPARE(c.io.mensagens, esperadas);
    }

    void leituraEMira() {
        PastaPrograma p;
        Contexto c(p);
        JanelaEquilibrio j(c);
        j.Escolher("Henderson modificada", "Milho");
        j.u().btnDesenhar->click();
        // Pending layout and resize events first, so the pixels stay put.
        QCoreApplication::processEvents();
        const QPoint px = j.g()->GraficoParaPixel(25, 10).toPoint();
        // The pixel is a whole number, so it lies near (25, 10) and not exactly on it. The
        // expected values are worked out from the pixel's own position, the one the window
        // receives.
        const QPointF pos = j.g()->PixelParaGrafico(px);
        QTest::mouseMove(j.g(), px);
        const auto s = arvent::CalculaGraf(pos.x(), pos.y(), 101.325);
        QVERIFY(s.has_value());
        QCOMPARE(j.u().sttbsg->text(), QString::fromStdString(FormataFixo(pos.x(), 2)));
        QCOMPARE(j.u().sturg->text(), QString::fromStdString(FormataFixo(s->UR * 100, 2)));
        QCOMPARE(j.u().stveg->text(), QString::fromStdString(FormataFixo(s->VE, 3)));
        QCOMPARE(j.u().stpatmg->text(), QString("101,325"));
        // The cross-hair only when the main window asks for it.
        QVERIFY(!j.g()->item(0)->visible());
        c.cruz = true;
        QTest::mouseMove(j.g(), px + QPoint(1, 0));
        QVERIFY(j.g()->item(0)->visible());
        // Left of Tmin the cells empty.
        QTest::mouseMove(j.g(), j.g()->GraficoParaPixel(-1, 10).toPoint());
        QVERIFY(j.u().sttbsg->text().isEmpty());
        QVERIFY(j.u().stpatmg->text().isEmpty());
    }

    void leituraMostraAUmidadeDeEquilibrio_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("base");  // how the language writes "wet basis"
        QTest::newRow("portugues") << "Brasil.xml" << "% b.u.";
        QTest::newRow("ingles") << "Ingles.xml" << "% w.b.";
        QTest::newRow("espanhol") << "Espanhol.xml" << "% b.h.";
    }

    // The moisture the air under the mouse brings the chosen product to,
    // as the core solves it for that product's stored equation.
    void leituraMostraAUmidadeDeEquilibrio() {
        QFETCH(QString, idioma);
        QFETCH(QString, base);
        PastaPrograma p;
        Contexto c(p);
        c.Idioma(p, idioma);
        JanelaEquilibrio j(c);
        QCOMPARE(j.u().stgue->text(), c.textos().auxeqleiturague);
        // Works out the expected moisture without the window: the coefficients are read from the
        // file, the chart position becomes a vapour pressure and then a relative humidity, and the
        // core solves the equation for the moisture at that temperature.
        const auto ue = [&](const QString& produto, const QString& equacao, const QPoint& px) {
            const QString texto = NoArquivo(p, "SELECT Coeficientes FROM Produto WHERE Produto = '" + produto +
                                                   "' AND Equacao = '" + equacao + "'")
                                      .value(0);
            const QPointF pos = j.g()->PixelParaGrafico(px);
            const double PV = PressaoVapor(pos.y() / 1000, 101.325);
            return grao::Isoterma(texto.toStdString()).UE(pos.x(), PV / PressaoVaporSaturado(pos.x()));
        };
        // The cell shows the same moisture twice, in percent: first wet basis, then dry basis. The
        // 14.2 % wet basis of the maize below is 14.2 / 85.8 = 16.6 % dry basis.
        const auto mostrado = [&](const grao::ResultadoUE& r) {
            return c.textos().auxeqleituravalor.arg(QString::fromStdString(FormataFixo(r.BaseUmida() * 100, 2)),
                                                    QString::fromStdString(FormataFixo(r.U * 100, 2)));
        };
        j.Escolher("Henderson modificada", "Milho");
        j.u().btnDesenhar->click();
        QCoreApplication::processEvents();
        // 25 °C and about 70 %: corn near 14.2 % w.b. by Henderson.
        const QPoint px = j.g()->GraficoParaPixel(25, 13.9).toPoint();
        QTest::mouseMove(j.g(), px);
        const grao::ResultadoUE henderson = ue("Milho", "Henderson modificada", px);
        QVERIFY(henderson.Ok());
        QVERIFY2(std::abs(henderson.BaseUmida() - 0.142) < 0.003, qPrintable(QString::number(henderson.BaseUmida())));
        QCOMPARE(j.u().stueg->text(), mostrado(henderson));
        QVERIFY(j.u().stueg->text().contains(base));
        // Another equation chosen: the same air, that equation's moisture.
        j.Escolher("Oswin modificada", "Milho");
        QTest::mouseMove(j.g(), px + QPoint(1, 0));
        // Worked out for the shifted pixel, since one pixel already changes the temperature and
        // with it the digits that are compared.
        const grao::ResultadoUE oswin = ue("Milho", "Oswin modificada", px + QPoint(1, 0));
        QCOMPARE(j.u().stueg->text(), mostrado(oswin));
        // The two equations have to differ visibly at this point; otherwise the comparison above
        // would also pass with a window that kept using the first one.
        QVERIFY(std::abs(oswin.BaseUmida() - henderson.BaseUmida()) > 0.001);
        // Outside the scale the cell empties with the others.
        QTest::mouseMove(j.g(), j.g()->GraficoParaPixel(-1, 10).toPoint());
        QVERIFY(j.u().stueg->text().isEmpty());
    }

    void cadastroAbertoDaJanelaAtualizaAsListas() {
        PastaPrograma p;
        Contexto c(p);
        JanelaEquilibrio j(c);
        bool aberto = false;
        // Runs inside the registry's modal loop, and always closes it.
        QTimer::singleShot(0, [&] {
            // A null pointer means that the registry did not open. The function then leaves
            // `aberto` false, which the check after the click reports, instead of using the
            // pointer.
            TFProd* pr = j.w.FProd();
            if (!pr) return;
            aberto = pr->isVisible();
            pr->ui()->CB->setCurrentIndex(pr->ui()->CB->findText("Henderson modificada"));
            Coeficientes(pr->ui()->SG, {"1", "2", "3", "4", "5"});
            pr->ui()->EProd->setText("Cevada");
            pr->ui()->btnincluir->click();
            pr->ui()->Volver1->trigger();
        });
        // The click does not return until the registry is closed, so the timer had to be set
        // before it. Closing must also clear FProd() and refill the product list, as the next
        // checks require.
        j.u().btnProduto->click();
        QVERIFY(aberto);
        QVERIFY(!j.w.FProd());
        QVERIFY(c.io.erros.isEmpty());
        QVERIFY(j.u().CBProd->findText("Cevada (Henderson modificada)") >= 0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the code that moc generates for it is
// included right after, where the class is already known.
ARVENT_QTEST_MAIN(TesteEquilibrio)
#include "test_equilibrio.moc"
