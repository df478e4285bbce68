// The moist-air model in the main window: the choice, kept in arvent.ini;
// the pressure entry it opens; the chart, results, read-out and report
// under each model.
#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "principal.h"
#include "app/VisorRelatorio.h"
#include "chart/GraficoPsicrometrico.h"
#include "psychro/ashrae.h"
#include "chart/geometry/geometria.h"
#include "common/ini.h"
#include "janela.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"
#include "qcustomplot.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// Reaches the model and pressure boxes and reads back the points of a drawn series.
struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    // The box is looked up by object name, which gives null when there is none. The first test
    // checks both boxes before the others lean on them.
    QComboBox* modelo() { return w.findChild<QComboBox*>("CBModelo"); }
    QComboBox* pressao() { return w.findChild<QComboBox*>("CBPressao"); }
    GraficoPsicrometrico* g() { return u().Graf; }
    // The points of the chart's series i.
    std::vector<QPointF> Pontos(int i) {
        std::vector<QPointF> r;
        // Series i has to be a QCPCurve, because the result of the cast is used directly.
        auto* c = qobject_cast<QCPCurve*>(g()->plottable(i));
        for (auto it = c->data()->constBegin(); it != c->data()->constEnd(); ++it)
            r.emplace_back(it->key, it->value);
        return r;
    }
};

// Writes expected values with the program's own formatter, so decimals and the decimal comma match
// the fields.
QString Fixo(double v, int d) { return QString::fromStdString(FormataFixo(v, d)); }

}  // namespace

class TesteModelo : public QObject {
    Q_OBJECT
private slots:
    void escolhaNoPainelECaptions() {
        PastaPrograma p;
        Janela j(p);
        QVERIFY(j.modelo() && j.pressao());
        QCOMPARE(j.modelo()->parentWidget(), j.u().gbparametrosgrafico);
        QCOMPARE(j.modelo()->count(), 2);
        QCOMPARE(j.modelo()->itemText(0), QString("Arvent"));
        QCOMPARE(j.modelo()->itemText(1), QString("ASHRAE 2017"));
        QCOMPARE(j.modelo()->currentIndex(), 0);
        QCOMPARE(j.w.findChild<QLabel*>("stmodelo")->text(), QString("Modelo:"));
        // With the program's own model only the altitude is asked for.
        QVERIFY(!j.pressao()->isVisible());
        QVERIFY(j.u().staltitude->isVisible());
        // Setting the index in code emits the same change signal as a choice by the user, so the
        // window reacts in full.
        j.modelo()->setCurrentIndex(1);
        QVERIFY(j.pressao()->isVisible());
        QVERIFY(!j.u().staltitude->isVisible());
        // The box takes the place of the hidden label, so its first entry has to carry that
        // label's text, in each language.
        QCOMPARE(j.pressao()->itemText(0), j.u().staltitude->text());
        QCOMPARE(j.pressao()->itemText(1), QString::fromUtf8("Pressão atmosférica (kPa)"));
        // The captions follow the language.
        j.u().RBIngles->click();
        QCOMPARE(j.w.findChild<QLabel*>("stmodelo")->text(), QString("Model:"));
        QCOMPARE(j.pressao()->itemText(1), QString("Atmospheric pressure (kPa)"));
        QCOMPARE(j.pressao()->itemText(0), j.u().staltitude->text());
    }

    void escolhaFicaNoArventIni() {
        // Several windows are opened over one program folder, so what one leaves in arvent.ini is
        // what the next one starts from.
        PastaPrograma p;
        {
            // The inner block destroys the window before the file is read.
            Janela j(p);
            j.modelo()->setCurrentIndex(1);
            j.pressao()->setCurrentIndex(1);
            QCOMPARE(j.w.sessao().modelo, ModeloAr::Ashrae2017);
            QVERIFY(j.w.sessao().entradaPressao);
        }
        {
            const ArquivoIni ini(p.Arquivo("arvent.ini"));
            // The file holds the index of each choice as text: 1 for ASHRAE 2017, and 1 for a
            // typed pressure.
            QCOMPARE(ini.Ler("Modelo", "Modelo", QString()), QString("1"));
            QCOMPARE(ini.Ler("Modelo", "EntradaPressao", QString()), QString("1"));
            QCOMPARE(ini.Ler("Idioma", "ID", QString()), QString("0"));  // its own section
        }
        {
            Janela j(p);
            QCOMPARE(j.modelo()->currentIndex(), 1);
            QCOMPARE(j.pressao()->currentIndex(), 1);
            QVERIFY(j.pressao()->isVisible());
            QCOMPARE(j.u().LEAlt->text(), QString("101,325"));  // a pressure, not the altitude 0
            // Going back to the program's own model is also a saved choice, and the next window
            // has to start with it.
            j.modelo()->setCurrentIndex(0);
            QCOMPARE(j.u().LEAlt->text(), QString("0"));  // back to an altitude
        }
        Janela j(p);
        QCOMPARE(j.w.sessao().modelo, ModeloAr::Arvent);
        QVERIFY(!j.pressao()->isVisible());
        // A hand-edited value means the program's own model.
        {
            ArquivoIni ini(p.Arquivo("arvent.ini"));
            // The text x is not a number, so it matches neither model. The window k, built after
            // the file is written, must fall back without failing.
            ini.Escrever("Modelo", "Modelo", "x");
            ini.Gravar();
        }
        Janela k(p);
        QCOMPARE(k.w.sessao().modelo, ModeloAr::Arvent);
    }

    void entradaDaPressao() {
        PastaPrograma p;
        Janela j(p);
        j.modelo()->setCurrentIndex(1);
        // Altitude by the standard atmosphere.
        j.Digitar(j.u().LEAlt, "1500");
        j.Calcular25e50();
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
        QCOMPARE(j.u().stpressaoatmp1->text(), QString("84,556"));
        const QString tbu = j.u().EPROP0->text();
        QCOMPARE(tbu, Fixo(ashrae::TBSUR(25, 50, ashrae::PressaoAtmosferica(1500)).TBU, 2));
        // The pressure typed: the field shows the site's pressure, then takes kPa.
        j.pressao()->setCurrentIndex(1);
        QCOMPARE(j.u().LEAlt->text(), QString("84,556"));
        j.Digitar(j.u().LEAlt, "84,556");
        j.Calcular25e50();
        QCOMPARE(j.u().stpressaoatmp1->text(), QString("84,556"));
        QCOMPARE(j.u().EPROP0->text(), tbu);
        QCOMPARE(j.w.sessao().Patm, 84.556);
        // A pressure the program does not compute at is invalid input.
        j.Digitar(j.u().LEAlt, "0");
        j.Calcular25e50();
        QCOMPARE(j.io.mensagens.size(), 1);
        QCOMPARE(j.io.mensagens.last(), j.w.textos().auxmsgdadoscampo.arg("Pressão atmosférica (kPa)"));
        // Under the program's own model the field is the altitude again.
        j.modelo()->setCurrentIndex(0);
        j.Digitar(j.u().LEAlt, "1000");
        j.Calcular25e50();
        QCOMPARE(j.u().stpressaoatmp1->text(), QString("90,325"));
    }

    // A model switch keeps the site: the field is rewritten by the chosen
    // model's rule when it changes meaning (altitude or pressure), a round
    // trip gives back what was typed, and nothing computed under the other
    // model stays on screen, the read-out included.
    void trocaDeModeloGuardaOLocal() {
        PastaPrograma p;
        Janela j(p);
        j.Digitar(j.u().LEAlt, "600");
        j.Desenhar25e50();
        QTest::mouseMove(j.g(), j.g()->GraficoParaPixel(30, 10).toPoint());
        QVERIFY(!j.u().sttbsg->text().isEmpty());
        j.modelo()->setCurrentIndex(1);
        QCOMPARE(j.u().LEAlt->text(), QString("600"));  // an altitude under both
        for (QLabel* l : {j.u().sttbsg, j.u().sttbmg, j.u().sttpog, j.u().sturg, j.u().strmg, j.u().stpatmg,
                          j.u().stpvsg, j.u().stppvg, j.u().steg, j.u().stveg})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        j.pressao()->setCurrentIndex(1);
        QCOMPARE(j.u().LEAlt->text(), Fixo(ashrae::PressaoAtmosferica(600), 3));
        j.pressao()->setCurrentIndex(0);
        QCOMPARE(j.u().LEAlt->text(), QString("600"));
        j.pressao()->setCurrentIndex(1);
        j.modelo()->setCurrentIndex(0);
        QCOMPARE(j.u().LEAlt->text(), QString("600"));  // the typed site, not 0
        j.modelo()->setCurrentIndex(1);
        QCOMPARE(j.u().LEAlt->text(), Fixo(ashrae::PressaoAtmosferica(600), 3));
        // A pressure the user typed goes over by the chosen model's rule.
        j.Digitar(j.u().LEAlt, "90,325");
        j.modelo()->setCurrentIndex(0);
        QCOMPARE(j.u().LEAlt->text(), QString("1000"));
        j.modelo()->setCurrentIndex(1);
        QCOMPARE(j.u().LEAlt->text(), QString("90,325"));
        j.pressao()->setCurrentIndex(0);
        QCOMPARE(j.u().LEAlt->text(), QString::fromStdString(FormataFixo(ashrae::AltitudeDaPressao(90.325), 1)));
        // What is no site falls back to sea level.
        j.Digitar(j.u().LEAlt, "x");
        j.pressao()->setCurrentIndex(1);
        QCOMPARE(j.u().LEAlt->text(), QString("101,325"));
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
    }

    // Where the program's linear altitude rule strays from the standard
    // atmosphere a note beside the site field says so while the altitude is
    // typed; the state is still computed by the program's rule.
    void notaDaAltitudeLongeDaAtmosferaPadrao() {
        PastaPrograma p;
        Janela j(p);
        auto* nota = j.w.findChild<QLabel*>("stnotaaltitude");
        QVERIFY(nota);
        QCOMPARE(nota->parentWidget(), j.u().gbparametrosgrafico);
        QVERIFY(!nota->isVisible());
        struct Caso { const char* altitude; bool nota; };
        for (const Caso c : {Caso{"4000", true}, Caso{"1000", false}, Caso{"-1500", true},
                             Caso{"0", false}, Caso{"9000", true}, Caso{"x", false}}) {
            j.Digitar(j.u().LEAlt, c.altitude);
            QVERIFY2(nota->isVisible() == c.nota, c.altitude);
        }
        j.Digitar(j.u().LEAlt, "4000");
        QVERIFY(nota->text().contains("58,405") && nota->text().contains("61,640"));
        QVERIFY(nota->text().contains("ASHRAE"));
        j.Calcular25e50();
        QCOMPARE(j.u().stpressaoatmp1->text(), QString("58,405"));
        QVERIFY(nota->isVisible());
        // The ASHRAE model's own rule is the standard atmosphere: no note.
        j.modelo()->setCurrentIndex(1);
        QVERIFY(!nota->isVisible());
        j.modelo()->setCurrentIndex(0);
        QCOMPARE(j.u().LEAlt->text(), QString("4000"));
        QVERIFY(nota->isVisible());
        // In the language chosen, refreshed on a switch.
        const QString portugues = nota->text();
        j.u().RBIngles->click();
        QVERIFY(nota->isVisible());
        QVERIFY(nota->text() != portugues && nota->text().contains("58,405"));
        QVERIFY(nota->text().contains("standard atmosphere"));
        j.u().RBEspanhol->click();
        QVERIFY(nota->text().contains("atmósfera estándar"));
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
    }

    // Runs the same drawing under each model and compares the series count, saturation curve,
    // results and mouse read-out with that model's own functions.
    void graficoComCadaModelo() {
        PastaPrograma p;
        Janela j(p);
        for (const ModeloAr m : {ModeloAr::Arvent, ModeloAr::Ashrae2017}) {
            // The model is set before anything is typed, because a switch empties the fields and
            // the chart. The first pass sets the index already in use.
            j.modelo()->setCurrentIndex(m == ModeloAr::Ashrae2017 ? 1 : 0);
            // An altitude above sea level makes the pressure matter, so a chart left at 101.325
            // kPa would not pass.
            j.Digitar(j.u().LEAlt, "900");
            j.Desenhar25e50();
            QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
            const Sessao& s = j.w.sessao();
            QCOMPARE(s.escala.modelo, m);
            const auto grade = GradeCompleta(s.escala, s.Patm);
            const Estado e = FuncoesDe(m).TBSUR(25, 50, s.Patm);
            QCOMPARE(j.g()->NumeroSeries(),
                     static_cast<int>(grade.size() +
                                      DesenhaPontoEstado(s.escala, s.Patm, true, true, e.UA, e.TBS, e.UR,
                                                         e.E, e.VE, e.TBU, e.TPO).size()));
            // The saturation curve on the chart is the model's.
            const int saturacao = static_cast<int>(DesenhaVE(s.escala, s.Patm, {}).size() +
                                                   DesenhaH(s.escala, s.Patm, {}).size());
            // The constant-volume and enthalpy lines come first in the grid. If they take n
            // series, they hold indices 0 to n - 1 and the saturation curve is series n.
            const auto pontos = j.Pontos(saturacao);
            // Keeps the loop below from passing on an empty or very short curve.
            QVERIFY(pontos.size() > 100);
            // The model's function gives kg/kg and the chart plots g/kg, hence the factor 1000:
            // 0.02 becomes 20.
            for (const QPointF& q : pontos)
                QCOMPARE(q.y(), FuncoesDe(m).UmidadeAbsolutaSaturada(q.x(), s.Patm) * 1000);
            QCOMPARE(j.u().EPROP0->text(), Fixo(e.TBU, 2));
            // The read-out under the mouse is the model's too.
            const QPoint px = j.g()->GraficoParaPixel(30, 10).toPoint();
            // The pixel is whole, so the expected state is taken from where it really lies, not
            // from 30 and 10.
            const QPointF pos = j.g()->PixelParaGrafico(px);
            QTest::mouseMove(j.g(), px + QPoint(7, 5));  // a move, even where the last one ended
            QTest::mouseMove(j.g(), px);
            const auto lido = CalculaGraf(pos.x(), pos.y(), s.Patm, m);
            QVERIFY(lido);
            QCOMPARE(j.u().sttbmg->text(), Fixo(lido->TBU, 2));
        }
        // The dew point of 5 °C / 30 %: the frost point under ASHRAE.
        j.u().blimpar->click();
        j.Digitar(j.u().LEAlt, "0");
        j.Digitar(j.u().LETBS, "5");
        // The loop ended on ASHRAE, which is still selected here. The vapour pressure of this air
        // is below that of ice at 0 °C, so the saturation is over ice; over liquid water the
        // result would be about a degree lower.
        j.Digitar(j.u().EPROP2, "30");
        j.u().btnCalcular->click();
        QCOMPARE(j.u().EPROP1->text(), QString("-9,92"));
    }

    void trocarModeloLimpaGraficoEResultados() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        // These two checks show that there is something to clear, otherwise the ones after the
        // switch would prove nothing.
        QVERIFY(j.g()->NumeroSeries() > 0);
        QVERIFY(!j.u().stpressaoatmp1->text().isEmpty());
        j.modelo()->setCurrentIndex(1);
        QCOMPARE(j.g()->NumeroSeries(), 0);
        QVERIFY(j.u().stpressaoatmp1->text().isEmpty());
        QVERIFY(j.u().LETBS->text().isEmpty());
        QVERIFY(!j.u().btnpontos->isEnabled());
        // The pressure falls back to 0 along with the results, so no figure calculated under the
        // old model stays in the session.
        QCOMPARE(j.w.sessao().Patm, 0.0);
    }

    void relatorioDizOModelo() {
        PastaPrograma p;
        Janela j(p);
        j.modelo()->setCurrentIndex(1);
        j.Calcular25e50();
        QVERIFY(j.u().btnpontos->isEnabled());
        // The report dialog is modal: read it once it is up, then close it.
        QStringList linhas;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                    for (auto* l : d->findChildren<VisorRelatorio*>()) linhas = l->toPlainText().split('\n');
                    d->reject();
                }
        });
        j.u().btnpontos->click();
        QVERIFY2(linhas.contains(QString::fromUtf8(" Modelo de ar úmido: ASHRAE 2017")),
                 qPrintable(linhas.join('|')));
    }
};

ARVENT_QTEST_MAIN(TesteModelo)
#include "test_modelo.moc"
