// The state point's input pairs, the loads of a treatment from its air flow
// and dry air under ASHRAE, in the main window: each pair gives its inputs
// back, refusals in the interface language, the loads in the table, the
// report and the workbook, in SI and IP, in each language.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "principal.h"
#include "app/TFPontos.h"
#include "i18n/mensagens.h"
#include "i18n/textos.h"
#include "janela.h"
#include "pacote_teste.h"
#include "psychro/grandezas.h"
#include "base/numeros.h"
#include "psychro/pares.h"
#include "psychro/pedidos.h"
#include "psychro/processos.h"
#include "psychro/psicrometria.h"
#include "ui_TFPontos.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

constexpr auto SI = SistemaUnidades::SI;
constexpr auto IP = SistemaUnidades::IP;

const char* const kArquivos[3] = {"Brasil.xml", "Ingles.xml", "Espanhol.xml"};

void Preparar(const PastaPrograma& p, int idioma, SistemaUnidades s = SI) {
    p.Escrever("arvent.ini", QStringLiteral("[Idioma]\nID=%1\n[Unidades]\nSistema=%2\n")
                                 .arg(idioma)
                                 .arg(s == SI ? "si" : "ip")
                                 .toUtf8());
}

// The widget Tab goes to from `w`.
QWidget* ProximoNoTab(QWidget* w) {
    QWidget* p = w->nextInFocusChain();
    while (p != w && !(p->isVisible() && p->isEnabled() && (p->focusPolicy() & Qt::TabFocus)))
        p = p->nextInFocusChain();
    return p;
}

// The table's row of a property.
int Linha(Propriedade p) { return static_cast<int>(p) + 1; }

struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    QComboBox* par() { return w.findChild<QComboBox*>("CBPar"); }
    void Par(std::optional<ParEstado> p) { par()->setCurrentIndex(par()->findData(p ? static_cast<int>(*p) : -1)); }
    void Modelo(ModeloAr m) { w.findChild<QComboBox*>("CBModelo")->setCurrentIndex(m == ModeloAr::Arvent ? 0 : 1); }
    void Unidades(SistemaUnidades s) { w.findChild<QComboBox*>("CBUnidades")->setCurrentIndex(s == SI ? 0 : 1); }
    QLineEdit* Campo(Propriedade p) {
        switch (p) {
        case Propriedade::TBS: return u().LETBS;
        case Propriedade::TBU: return u().EPROP0;
        case Propriedade::TPO: return u().EPROP1;
        case Propriedade::UR: return u().EPROP2;
        case Propriedade::UA: return u().EPROP3;
        case Propriedade::E: return w.findChild<QLineEdit*>("EPROP5");
        case Propriedade::VE: return w.findChild<QLineEdit*>("EPROP6");
        default: return nullptr;
        }
    }
    QString Celula(int linha, int coluna) {
        const auto* i = u().SGRel->item(linha, coluna);
        return i ? i->text() : QString();
    }
    QString Celula(Propriedade p, int coluna = 1) { return Celula(Linha(p), coluna); }
    // The row whose label is `rotulo`, or -1.
    int LinhaDe(const QString& rotulo) {
        for (int r = 0; r < u().SGRel->rowCount(); ++r)
            if (Celula(r, 0) == rotulo) return r;
        return -1;
    }
    QStringList Relatorio() {
        QStringList linhas;
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* r = qobject_cast<TFPontos*>(QApplication::activeModalWidget());
            if (!r) return;
            espera.stop();
            linhas = r->ui()->mpontos->toPlainText().split('\n');
            QTest::keyClick(r, Qt::Key_Escape);
        });
        espera.start(5);
        u().btnpontos->click();
        if (linhas.isEmpty()) (void)QTest::qWaitFor([&] { return !linhas.isEmpty(); }, 10000);
        return linhas;
    }
    // Heating of 1 000 m³/h (or its IP figure) from 20 to 30 °C at 50 %.
    void Aquecimento(SistemaUnidades s) {
        u().RBProcessos->click();
        u().RBProc->setCurrentIndex(u().RBProc->findData(static_cast<int>(Processo::AquecimentoResfriamento)));
        const auto T = [&](double c) { return QString::fromStdString(FormataFixo(DeSI(Dimensao::Temperatura, s, c), 2)); };
        Digitar(u().LETBS, T(20));
        Digitar(u().EPROP2, "50");
        Digitar(u().LETBS2, T(30));
        Digitar(u().EPROP4, QString::fromStdString(FormataFixo(DeSI(Dimensao::Vazao, s, 1000), 6, 12)));
        u().btnCalcular->click();
    }
};

struct Par {
    ParEstado par;
    Propriedade a, b;
    ModeloAr modelo;
};

const Par kPares[] = {
    {ParEstado::TBS_UA, Propriedade::TBS, Propriedade::UA, ModeloAr::Arvent},
    {ParEstado::TBS_E, Propriedade::TBS, Propriedade::E, ModeloAr::Arvent},
    {ParEstado::TBS_VE, Propriedade::TBS, Propriedade::VE, ModeloAr::Arvent},
    {ParEstado::TPO_UR, Propriedade::TPO, Propriedade::UR, ModeloAr::Arvent},
    {ParEstado::E_UA, Propriedade::E, Propriedade::UA, ModeloAr::Arvent},
    {ParEstado::E_UR, Propriedade::E, Propriedade::UR, ModeloAr::Arvent},
    {ParEstado::TBU_UR, Propriedade::TBU, Propriedade::UR, ModeloAr::Ashrae2017},
    {ParEstado::TBU_TPO, Propriedade::TBU, Propriedade::TPO, ModeloAr::Ashrae2017},
    {ParEstado::TBU_UA, Propriedade::TBU, Propriedade::UA, ModeloAr::Ashrae2017},
};

}  // namespace

class TestePares : public QObject {
    Q_OBJECT
private slots:
    void cadaParDevolveAsEntradas_data() {
        QTest::addColumn<int>("indice");
        QTest::addColumn<bool>("ip");
        for (int i = 0; i < static_cast<int>(std::size(kPares)); ++i)
            for (bool ip : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(i).arg(ip ? "IP" : "SI"))) << i << ip;
    }
    // The state of 25 °C and 50 % (in the window's own texts), typed again
    // by each pair: the pair's two values come back as typed, and only its
    // two fields take typing.
    void cadaParDevolveAsEntradas() {
        QFETCH(int, indice);
        QFETCH(bool, ip);
        const Par& par = kPares[indice];
        PastaPrograma p;
        Preparar(p, 0, ip ? IP : SI);
        Janela j(p);
        j.Modelo(par.modelo);
        j.Digitar(j.u().LETBS, ip ? "77" : "25");
        j.Digitar(j.u().EPROP2, "50");
        j.u().btnCalcular->click();
        const QString a = j.Celula(par.a), b = j.Celula(par.b);
        QVERIFY(!a.isEmpty() && !b.isEmpty());

        j.Par(par.par);
        for (Propriedade q : {Propriedade::TBS, Propriedade::TBU, Propriedade::TPO, Propriedade::UR, Propriedade::UA,
                              Propriedade::E, Propriedade::VE})
            QCOMPARE(CampoAberto(j.Campo(q)), q == par.a || q == par.b);
        QVERIFY(j.Campo(par.a)->text().isEmpty());
        j.Digitar(j.Campo(par.a), a);
        j.Digitar(j.Campo(par.b), b);
        j.u().SGRel->clear();
        j.u().btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList());
        QCOMPARE(j.io.erros, QStringList());
        QCOMPARE(j.Celula(par.a), a);
        QCOMPARE(j.Celula(par.b), b);
        QCOMPARE(j.Campo(par.a)->text(), a);
        QCOMPARE(j.Campo(par.b)->text(), b);
        // The state itself: the dry bulb typed at first, within a shown decimal or two.
        QVERIFY2(std::fabs(LeNumero(j.Celula(Propriedade::TBS).toStdString()) - (ip ? 77 : 25)) < 0.06,
                 qPrintable(j.Celula(Propriedade::TBS)));
    }

    void recusasNoIdioma_data() {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("par");
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("tag");
        for (int idioma : {0, 1, 2}) {
            const auto linha = [&](const char* nome, ParEstado par, ModeloAr m, const char* a, const char* b,
                                   const char* tag) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kArquivos[idioma], nome)))
                    << idioma << static_cast<int>(par) << static_cast<int>(m) << a << b << tag;
            };
            linha("bulbo úmido no modelo próprio", ParEstado::TBU_UR, ModeloAr::Arvent, "20", "50", "auxmsgparsoashrae");
            linha("razão acima da saturação", ParEstado::TBS_UA, ModeloAr::Arvent, "20", "50", "auxmsgalemsaturacao");
            linha("razão negativa", ParEstado::TBS_UA, ModeloAr::Arvent, "20", "-1", "auxmsgrmnegativa");
            linha("ar seco no modelo próprio", ParEstado::E_UR, ModeloAr::Arvent, "30", "0", "auxmsgarseco");
            linha("orvalho acima do bulbo úmido", ParEstado::TBU_TPO, ModeloAr::Ashrae2017, "15", "18",
                  "auxmsgparimpossivel");
        }
    }
    void recusasNoIdioma() {
        QFETCH(int, idioma);
        QFETCH(int, par);
        QFETCH(int, modelo);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, tag);
        PastaPrograma p;
        Preparar(p, idioma);
        Janela j(p);
        j.Modelo(static_cast<ModeloAr>(modelo));
        j.Par(static_cast<ParEstado>(par));
        const Par& item = *std::find_if(std::begin(kPares), std::end(kPares),
                                        [&](const Par& x) { return static_cast<int>(x.par) == par; });
        j.Digitar(j.Campo(item.a), a);
        j.Digitar(j.Campo(item.b), b);
        j.u().btnCalcular->click();
        QCOMPARE(j.io.mensagens.size(), 1);
        const Textos t = LerArquivoIdioma(p.Arquivo(kArquivos[idioma]));
        QString esperado = *TextoDaTag(t, tag.toStdString());
        if (tag == "auxmsgalemsaturacao") {
            // The saturated ratio at 20 °C, as the message names it.
            const CalculoEstado c = CalculaPar({ParEstado::TBS_UA, 20, 0.05, ModeloAr::Arvent}, j.sessao.Patm);
            QVERIFY(c.recusa);
            esperado = TextoDaRecusa(t, *c.recusa);
            QVERIFY(c.recusa->limite > 10 && c.recusa->limite < 20);
        }
        QCOMPARE(j.io.mensagens[0], esperado);
        QVERIFY(j.Celula(Propriedade::TBS).isEmpty());  // nothing was shown
    }

    // In IP the saturated ratio the refusal names is in grains per pound.
    void alemDaSaturacaoEmIP() {
        PastaPrograma p;
        Preparar(p, 1, IP);
        Janela j(p);
        j.Par(ParEstado::TBS_UA);
        j.Digitar(j.u().LETBS, "68");
        j.Digitar(j.u().EPROP3, "350");
        j.u().btnCalcular->click();
        QCOMPARE(j.io.mensagens.size(), 1);
        const CalculoEstado c = CalculaPar({ParEstado::TBS_UA, 20, 0.05, ModeloAr::Arvent}, j.sessao.Patm);
        QVERIFY(c.recusa);
        const QString limite =
            QString::fromStdString(FormataFixo(DeSI(Dimensao::RazaoMistura, IP, c.recusa->limite), 2));
        QVERIFY2(j.io.mensagens[0].contains(limite + " gr/lb"), qPrintable(j.io.mensagens[0]));
        QVERIFY(!j.io.mensagens[0].contains("g/kg"));
    }

    void cargasDoAquecimento_data() {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<bool>("ip");
        for (int idioma : {0, 1, 2})
            for (bool ip : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kArquivos[idioma], ip ? "IP" : "SI")))
                    << idioma << ip;
    }
    // 1 000 m³/h heated from 20 to 30 °C at 50 %: ṁ = Q / v1 and ṁ·Δh,
    // computed here from the two points, in the table, the report and the
    // workbook, in the units and language chosen.
    void cargasDoAquecimento() {
        QFETCH(int, idioma);
        QFETCH(bool, ip);
        const SistemaUnidades s = ip ? IP : SI;
        PastaPrograma p;
        Preparar(p, idioma, s);
        Janela j(p);
        j.Aquecimento(s);
        QCOMPARE(j.io.mensagens, QStringList());
        const ResultadoProcesso r = AqueceResfria(20, 50, 30, j.sessao.Patm);
        const double m = 1000 / r.p1.VE, total = m * (r.p2.E - r.p1.E) / 3600;
        QVERIFY(total > 3.3 && total < 3.45);  // about 1,006 kJ/(kg·K) · 10 K · 0,33 kg/s
        const Textos t = LerArquivoIdioma(p.Arquivo(kArquivos[idioma]));
        const auto rotulo = [&](const QString& r) { return QString::fromStdString(ComUnidades(r.toStdString(), s)); };
        const int linhaTotal = j.LinhaDe(rotulo(t.auxcargatotal));
        const int linhaAr = j.LinhaDe(rotulo(t.auxcargaarseco));
        const int linhaAgua = j.LinhaDe(rotulo(t.auxcargaagua));
        const int linhaFcs = j.LinhaDe(t.auxcargafcs);
        QVERIFY(linhaTotal > 10 && linhaAr > 10 && linhaAgua > 10 && linhaFcs > 10);
        QCOMPARE(j.Celula(linhaTotal, 0).contains(ip ? "Btu/h" : "kW"), true);
        // Under point 2, the outlet.
        const QString kw = QString::fromStdString(FormataFixo(DeSI(Dimensao::Potencia, s, total), ip ? 0 : 3));
        QCOMPARE(j.Celula(linhaTotal, 2), kw);
        QCOMPARE(j.Celula(linhaAr, 2), QString::fromStdString(FormataFixo(DeSI(Dimensao::VazaoMassica, s, m), 1)));
        QCOMPARE(j.Celula(linhaAgua, 2), QString("0,000"));
        QCOMPARE(j.Celula(linhaFcs, 2), QString("1,000"));
        QVERIFY(j.Celula(linhaTotal, 1).isEmpty());
        // The chart's heading says the total and the water.
        auto* resumo = j.w.findChild<QLabel*>("LCargas");
        QVERIFY(resumo && resumo->isVisible());
        const auto nome = [](const QString& r) { return r.left(r.lastIndexOf(" (")); };
        QCOMPARE(resumo->text(), nome(rotulo(t.auxcargatotal)) + ": " + kw + (ip ? " Btu/h" : " kW") + QString::fromUtf8(" · ") +
                                     nome(rotulo(t.auxcargaagua)) + ": 0,000" + (ip ? " lb/h" : " kg/h"));
        QCOMPARE(j.w.width(), 1014);  // the heading never widens the window

        // The report and the workbook carry them as the table shows them.
        const QString relatorio = j.Relatorio().join('\n');
        QVERIFY(relatorio.contains(j.Celula(linhaTotal, 0).trimmed()));
        QVERIFY(relatorio.contains(kw));
        j.io.respostasSalvar = {QString(), p.Arquivo("resultados.xlsx")};
        j.u().btnSalvar->click();
        const auto celulas = ::teste::Celulas(::teste::LePacote(p.Arquivo("resultados.xlsx").toStdString()),
                                              "xl/worksheets/sheet1.xml");
        const std::string linha = std::to_string(linhaTotal + 1);
        QCOMPARE(QString::fromStdString(celulas.at("A" + linha).texto), j.Celula(linhaTotal, 0));
        QCOMPARE(::teste::Numero(celulas.at("C" + linha)), LeNumero(kw.toStdString()));

        // The other units rewrite them from the loads, not from their text.
        const SistemaUnidades outro = ip ? SI : IP;
        j.Unidades(outro);
        QCOMPARE(j.Celula(linhaTotal, 2),
                 QString::fromStdString(FormataFixo(DeSI(Dimensao::Potencia, outro, total), ip ? 3 : 0)));
        QCOMPARE(j.Celula(linhaTotal, 0), QString::fromStdString(ComUnidades(t.auxcargatotal.toStdString(), outro)));
        QVERIFY(resumo->text().contains(j.Celula(linhaTotal, 2)));
    }

    // The loads of each treatment stay under its outlet as the chain goes
    // on; a treatment typed without a flow shows none.
    void cargasNaCadeia() {
        PastaPrograma p;
        Preparar(p, 0);
        Janela j(p);
        j.Aquecimento(SI);
        const QString total = j.Celula(j.LinhaDe(Textos{}.auxcargatotal), 2);
        QVERIFY(!total.isEmpty());
        auto& u = j.u();
        u.RBProc->setCurrentIndex(u.RBProc->findData(static_cast<int>(Processo::UmidificacaoUR)));
        QVERIFY(CampoAberto(u.EPROP4) && u.EPROP4->text().isEmpty());
        j.Digitar(u.EPROP2_2, "60");
        u.btnCalcular->click();
        QCOMPARE(u.SGRel->columnCount(), 4);
        const int linha = j.LinhaDe(Textos{}.auxcargatotal);
        QCOMPARE(j.Celula(linha, 2), total);
        QVERIFY(j.Celula(linha, 3).isEmpty());
        auto* resumo = j.w.findChild<QLabel*>("LCargas");
        QVERIFY(!resumo->isVisible());  // the treatment that ends the table has none
        // A new state point starts the table again, without them.
        u.RBPontoEstado->click();
        j.Calcular25e50();
        QCOMPARE(u.SGRel->rowCount(), 11);
        QVERIFY(!resumo->isVisible());
    }

    // Dry air is a state under ASHRAE: no dew point, shown as "—" in the
    // table and the field, in a state point and in a heating.
    void arSecoNoAshrae() {
        PastaPrograma p;
        Preparar(p, 1);
        Janela j(p);
        j.Modelo(ModeloAr::Ashrae2017);
        j.Digitar(j.u().LETBS, "25");
        j.Digitar(j.u().EPROP2, "0");
        j.u().btnCalcular->click();
        QCOMPARE(j.io.erros, QStringList());
        QCOMPARE(j.io.mensagens, QStringList());
        QCOMPARE(j.Celula(Propriedade::TPO), QString::fromUtf8("—"));
        QCOMPARE(j.u().EPROP1->text(), QString::fromUtf8("—"));
        QCOMPARE(j.Celula(Propriedade::UA), QString("0,00"));
        QCOMPARE(j.Celula(Propriedade::E), QString("25,15"));
        // And in IP.
        j.Unidades(IP);
        QCOMPARE(j.Celula(Propriedade::TPO), QString::fromUtf8("—"));

        auto& u = j.u();
        j.Unidades(SI);
        u.RBProcessos->click();
        u.RBProc->setCurrentIndex(u.RBProc->findData(static_cast<int>(Processo::AquecimentoResfriamento)));
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP2, "0");
        j.Digitar(u.LETBS2, "35");
        j.Digitar(u.EPROP4, "1000");
        u.btnCalcular->click();
        QCOMPARE(j.io.erros, QStringList());
        QCOMPARE(j.Celula(Propriedade::TPO, 1), QString::fromUtf8("—"));
        QCOMPARE(j.Celula(Propriedade::TPO, 2), QString::fromUtf8("—"));
        QCOMPARE(j.Celula(j.LinhaDe(LerArquivoIdioma(p.Arquivo("Ingles.xml")).auxcargalatente), 2), QString("0,000"));
    }

    // The selector in each language: the usual entry first and chosen;
    // away in the process analysis, whose fields are its own.
    void seletorNosIdiomas() {
        for (int idioma : {0, 1, 2}) {
            PastaPrograma p;
            Preparar(p, idioma);
            Janela j(p);
            const Textos t = LerArquivoIdioma(p.Arquivo(kArquivos[idioma]));
            QComboBox* c = j.par();
            QVERIFY(c && c->isVisible());
            QCOMPARE(c->count(), 10);
            QCOMPARE(c->currentIndex(), 0);
            QCOMPARE(c->itemText(0), t.auxparpadrao);
            QCOMPARE(c->itemText(c->findData(static_cast<int>(ParEstado::TBU_UA))), t.auxpartbuua);
            QCOMPARE(c->accessibleName(), t.auxpar);
            j.Par(ParEstado::TBS_E);
            QVERIFY(j.Campo(Propriedade::E)->isVisible() && !j.u().stentalpiap1->isVisible());
            // Tab reaches the selector before the dry bulb, the enthalpy in its row's place.
            QCOMPARE(ProximoNoTab(c), static_cast<QWidget*>(j.u().LETBS));
            QCOMPARE(ProximoNoTab(j.u().EPROP3), static_cast<QWidget*>(j.Campo(Propriedade::E)));
            j.u().RBProcessos->click();
            QVERIFY(!c->isVisible());
            QVERIFY(!CampoAberto(j.Campo(Propriedade::E)));
            QVERIFY(!j.Campo(Propriedade::E)->isVisible() && j.u().stentalpiap1->isVisible());
            // Back in the state point: the pair still chosen, no air flow to type.
            j.u().RBPontoEstado->click();
            QVERIFY(c->isVisible() && CampoAberto(j.Campo(Propriedade::E)));
            QVERIFY(!CampoAberto(j.u().EPROP4));
        }
    }
};

ARVENT_QTEST_MAIN(TestePares)
#include "test_pares.moc"
