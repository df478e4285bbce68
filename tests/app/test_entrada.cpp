// Numbers as people type them in the main window and the scale dialog:
// either decimal mark, once; what the window writes keeps the comma.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "principal.h"
#include "app/TFArvent.h"
#include "chart/TFrmEscala.h"
#include "fixture.h"
#include "janela.h"
#include "i18n/textos.h"
#include "ui_TFArvent.h"
#include "ui_TFrmEscala.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    // Every value the window shows after a calculation.
    QStringList Resultados() {
        QStringList r;
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (e->objectName() != "edfileexcel") r << e->objectName() + "=" + e->text();
        for (QLabel* l : {u().stpressaoatmp1, u().stpvsatp1, u().stparcialvpp1, u().stentalpiap1,
                          u().stvep1, u().stpressaoatmp2, u().stvep2, u().LETBS3, u().EPROP4_3})
            r << l->text();
        for (int c = 0; c < u().SGRel->columnCount(); ++c)
            for (int l = 0; l < u().SGRel->rowCount(); ++l)
                r << (u().SGRel->item(l, c) ? u().SGRel->item(l, c)->text() : QString());
        return r;
    }
};

// One analysis: the fields typed in order, then "Calcular"; its messages and
// results.
struct Calculo {
    QStringList mensagens, resultados;
};

Calculo Calcular(bool processo, const QStringList& campos) {
    PastaPrograma p;
    Janela j(p);
    if (processo) {
        j.u().RBProcessos->click();
        j.u().RBProc->setCurrentIndex(4);  // mixing: every kind of field at once
    }
    for (const QString& c : campos) {
        auto* e = j.w.findChild<QLineEdit*>(c.section('=', 0, 0));
        if (!e) qFatal("no field %s", qPrintable(c));
        j.Digitar(e, c.section('=', 1));
    }
    j.u().btnCalcular->click();
    return {j.io.mensagens, j.Resultados()};
}

// Each analysis with the value 25,5 in one of its fields; the row's text
// takes its place.
struct Analise {
    const char* nome;
    bool processo;
    QStringList campos;  // the first holds 25,5
};
const Analise kAnalises[] = {
    {"bulbo seco", false, {"LETBS=25,5", "EPROP2=50"}},
    {"bulbo molhado", false, {"EPROP0=25,5", "LETBS=30"}},
    {"ponto de orvalho", false, {"EPROP1=25,5", "LETBS=30"}},
    {"umidade relativa", false, {"EPROP2=25,5", "LETBS=30"}},
    {"altitude", false, {"LEAlt=25,5", "LETBS=30", "EPROP2=50"}},
    {"mistura: bulbo seco 1", true,
     {"LETBS=25,5", "EPROP2=40", "EPROP4=1000", "LETBS2=24", "EPROP2_2=60", "EPROP4_2=3000"}},
    {"mistura: umidade 2", true,
     {"EPROP2_2=25,5", "LETBS=32", "EPROP2=40", "EPROP4=1000", "LETBS2=24", "EPROP4_2=3000"}},
    {"mistura: vazão 1", true,
     {"EPROP4=25,5", "LETBS=32", "EPROP2=40", "LETBS2=24", "EPROP2_2=60", "EPROP4_2=3000"}},
};

}  // namespace

class TesteEntrada : public QObject {
    Q_OBJECT
private slots:
    void numerosComPontoOuVirgula_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("ponto") << "25.5" << true;
        QTest::newRow("expoente com ponto") << "2.55e1" << true;
        QTest::newRow("expoente com virgula") << "2,55E1" << true;
        QTest::newRow("brancos em volta") << " 25.50 " << true;
        QTest::newRow("milhar e decimal") << "1.000,5" << false;
        QTest::newRow("dois pontos") << "25.5.1" << false;
        QTest::newRow("duas virgulas") << "25,5,1" << false;
        QTest::newRow("virgula e ponto") << "25,5.1" << false;
        QTest::newRow("so o ponto") << "." << false;
    }
    void numerosComPontoOuVirgula() {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        const Textos t = LerArquivoIdioma(QStringLiteral(ARVENT_BUILD_DIR "/Brasil.xml"));
        for (const Analise& a : kAnalises) {
            const Calculo referencia = Calcular(a.processo, a.campos);
            QVERIFY2(referencia.mensagens.isEmpty(), a.nome);
            QStringList campos = a.campos;
            campos[0] = campos[0].section('=', 0, 0) + "=" + texto;
            const Calculo c = Calcular(a.processo, campos);
            if (aceito) {
                QVERIFY2(c.mensagens.isEmpty(), a.nome);
                // The typed field keeps what the user typed; every value the
                // window writes is the same, with its comma.
                QStringList escritos = c.resultados, esperados = referencia.resultados;
                const QString nome = campos[0].section('=', 0, 0) + "=";
                escritos.removeAll(nome + texto);
                esperados.removeAll(nome + "25,5");
                QCOMPARE(escritos, esperados);
                QVERIFY2(!escritos.join(' ').contains('.'), qPrintable(escritos.join(' ')));
            } else {
                // The message names the field by its row and, in a treatment, its point.
                const QHash<QString, QString> rotulos = {
                    {"LETBS", "Temperatura de bulbo seco (ºC)"},   {"EPROP0", "Temperatura de bulbo molhado (ºC)"},
                    {"EPROP1", "Temperatura de ponto de orvalho (ºC)"}, {"EPROP2", "Umidade relativa (%)"},
                    {"LEAlt", "Altitude (m)"}, {"EPROP2_2", "Umidade relativa (%), Ponto 2"},
                    {"EPROP4", "Vazão de ar (m³/h), Ponto 1"}};
                QString rotulo = rotulos.value(campos[0].section('=', 0, 0));
                if (a.processo && campos[0].startsWith("LETBS=")) rotulo += ", Ponto 1";
                QCOMPARE(c.mensagens, QStringList{t.auxmsgdadoscampo.arg(rotulo)});
            }
        }
    }

    // The scale settings are whole numbers: a decimal mark of either kind
    // is refused alike, and the file keeps its values.
    void escalaSoAceitaInteiros() {
        PastaPrograma p;
        Janela j(p);
        const QByteArray antes = p.Ler("escala.ini");
        for (const char* texto : {"12.5", "12,5", "1.000"}) {
            j.io.Limpar();
            QTimer::singleShot(0, [&] {
                auto* d = j.w.FrmEscala();
                d->ui()->LETmin->setText(texto);
                d->ui()->btnSalvar->click();
                d->reject();
            });
            j.u().btnEscala->click();
            QCOMPARE(j.io.erros.size(), 1);
            QVERIFY2(j.io.erros[0].contains(j.w.FrmEscala()->ui()->lblLETmin->text()), qPrintable(j.io.erros[0]));
        }
        QCOMPARE(p.Ler("escala.ini"), antes);
    }
};

ARVENT_QTEST_MAIN(TesteEntrada)
#include "test_entrada.moc"
