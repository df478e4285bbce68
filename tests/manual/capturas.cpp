// Remakes the screenshots of the user manuals from the real main window, in
// each interface language: it types the manuals' example values, clicks as
// a user would and saves QWidget::grab() pictures. Message boxes go through
// Interacao, so they are recorded and then shown here with the same text and
// icon as the program's own dialogs; a confirmation is shown by the
// program's own dialog code.
//
//   cmake --build build --target capturas_manual
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/capturas_manual manual pt en es comum
//
// The first argument is the manual folder; each language code (pt, en, es)
// writes its pictures into a subfolder of that name ("pt" into the folder
// itself, where the Portuguese manual keeps its own). "comum" writes the
// pictures the manuals share. At the end every <img> of the manuals in the
// folder takes its file's width and height. Under Xvfb the message boxes take
// the width they have on a desktop; QT_QPA_PLATFORM=offscreen works too,
// with narrower boxes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cstdio>
#include <functional>

#include "chart/GraficoPsicrometrico.h"
#include "app/TFArvent.h"
#include "app/TFPontos.h"
#include "chart/TFrmEscala.h"
#include "common/interacao.h"
#include "i18n/textos.h"
#include "fixture.h"
#include "ui_TFArvent.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

int falhas = 0;

void Falha(const QString& o_que) {
    std::fprintf(stderr, "capturas: %s\n", qPrintable(o_que));
    ++falhas;
}

class Capturas {
public:
    Capturas(QString pasta, int idioma) : pasta_(std::move(pasta)), idioma_(idioma) {
        QDir().mkpath(pasta_);
    }

    // A fresh main window in a fresh program folder, in the language.
    struct Janela {
        explicit Janela(int idioma) : w(p.caminho(), sessao, io) {
            w.resize(1014, 566);
            w.show();
            QApplication::processEvents();
            QRadioButton* b[] = {w.ui()->RBBrasil, w.ui()->RBIngles, w.ui()->RBEspanhol};
            b[idioma]->click();
            QApplication::processEvents();
        }
        PastaPrograma p;
        InteracaoGravada io;
        Sessao sessao;
        TFArvent w;
        Ui::TFArvent& u() { return *w.ui(); }
        void Digitar(QLineEdit* e, const QString& texto) {
            e->clear();
            QTest::keyClicks(e, texto);
        }
        QPoint Pixel(double T, double W) { return u().Graf->GraficoParaPixel(T, W).toPoint(); }
        void Processo(int item) {
            if (!u().RBProcessos->isChecked()) u().RBProcessos->click();
            u().RBProc->setCurrentIndex(item);
        }
    };

    void Gravar(const QPixmap& px, const QString& nome) {
        const QString arquivo = pasta_ + "/" + nome;
        if (px.isNull() || !px.save(arquivo, "PNG")) Falha("cannot write " + arquivo);
        else std::printf("%s %dx%d\n", qPrintable(arquivo), px.width(), px.height());
    }
    void Janela_(Janela& j, const QString& nome) {
        QApplication::processEvents();
        Gravar(j.w.grab(), nome);
    }
    // The message box the program would have shown, shown and grabbed here.
    void Caixa(QWidget* pai, QMessageBox::Icon icone, const QStringList& textos, const QString& nome) {
        if (textos.size() != 1) {
            Falha(nome + ": expected one message, got " + textos.join(" | "));
            return;
        }
        QMessageBox m(icone, QStringLiteral("Arvent"), textos.first(), QMessageBox::Ok, pai);
        m.show();
        QApplication::processEvents();
        Gravar(m.grab(), nome);
    }
    // The confirmation the program asked for, shown by the program's own
    // dialog code (so its buttons and default are the real ones) and
    // grabbed; closing it answers Cancel.
    void Confirmacao(QWidget* pai, const InteracaoGravada& io, const QString& nome) {
        if (io.confirmacoes.size() != 1) {
            Falha(nome + ": expected one confirmation, got " + io.confirmacoes.join(" | "));
            return;
        }
        const QStringList botoes = io.botoesConfirmacao.first().split(QLatin1Char('|'));
        InteracaoPadrao real;
        bool converter = true;
        Modal([&] { converter = real.Confirma(pai, io.confirmacoes.first(), botoes.value(0), botoes.value(1)); },
              nome);
        if (converter) Falha(nome + ": closing the confirmation did not answer Cancel");
    }
    // Grabs the modal window `abrir` opens, then closes it. A conversion
    // runs in the background first, behind its progress dialog: the window
    // grabbed is the one that follows, the report.
    void Modal(const std::function<void()>& abrir, const QString& nome) {
        bool visto = false;
        QTimer t;  // dies with this call, so it never fires late
        QElapsedTimer desde;
        desde.start();
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (visto || !d || d->objectName() == QStringLiteral("progressoConversao")) {
                if (desde.elapsed() > 20000 && d) d->close();  // never hang on a window not grabbed
                return;
            }
            visto = true;
            QApplication::processEvents();
            Gravar(d->grab(), nome);
            d->close();
        });
        t.start(20);
        abrir();
        if (!visto) Falha(nome + ": no window opened");
    }

    void Todas() {
        {
            Janela j(idioma_);
            Janela_(j, "janela_principal.png");
        }
        {
            // Figures 3 to 7 and the saved picture: one state point, then two
            // points picked with the mouse.
            Janela j(idioma_);
            j.Digitar(j.u().LETBS, "25");
            j.Digitar(j.u().EPROP2, "50");
            j.u().EPROP2->setFocus();
            QApplication::processEvents();
            const QPoint canto = j.u().gbproppontos->mapTo(&j.w, QPoint(0, 0));
            Gravar(j.w.grab(QRect(0, canto.y(), 480, 312)), "ponto_estado_digitacao.png");
            j.u().btnCalcular->click();
            Janela_(j, "ponto_estado_calculado.png");
            j.u().btnDesenhar->click();
            Janela_(j, "ponto_estado_grafico.png");
            Modal([&] { j.u().btnpontos->click(); }, "relatorio_ponto_estado.png");
            // The read-out under the pointer, with a cross where it stands.
            const QPoint px = j.Pixel(30.09, 14.95);
            // The first move after a drawing can be lost before the window
            // is exposed: move until the panel shows the read-out.
            (void)QTest::qWaitFor([&] {
                QTest::mouseMove(j.u().Graf, px + QPoint(1, 0));
                return !j.u().sttbsg->text().isEmpty();
            }, 3000);
            QTest::mouseMove(j.u().Graf, px);
            QTest::qWait(50);
            if (j.u().sttbsg->text().isEmpty()) Falha("leitura_do_mouse.png: the panel shows no read-out");
            const QPoint origem = j.u().panelgrafico->mapTo(&j.w, QPoint(0, 0));
            QPixmap leitura = j.w.grab(QRect(origem.x(), 0, j.w.width() - origem.x(), 535));
            {
                QPainter pt(&leitura);
                const QPoint c = j.u().Graf->mapTo(&j.w, px) - QPoint(origem.x(), 0);
                pt.setPen(QPen(Qt::black, 3));
                pt.drawLine(c - QPoint(8, 0), c + QPoint(8, 0));
                pt.drawLine(c - QPoint(0, 8), c + QPoint(0, 8));
                pt.setPen(QPen(Qt::white, 1));
                pt.drawLine(c - QPoint(7, 0), c + QPoint(7, 0));
                pt.drawLine(c - QPoint(0, 7), c + QPoint(0, 7));
            }
            Gravar(leitura, "leitura_do_mouse.png");
            QTest::mouseClick(j.u().Graf, Qt::LeftButton, {}, j.Pixel(45, 20));
            QTest::mouseClick(j.u().Graf, Qt::LeftButton, {}, j.Pixel(58.98, 5.81));
            // A click picks once no second click can make it a double click.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            Janela_(j, "pontos_escolhidos_no_grafico.png");
            const QString figura = pasta_ + "/figura_gravada.png";
            if (!j.u().Graf->SalvarImagem(figura)) Falha("cannot write " + figura);
            else std::printf("%s\n", qPrintable(figura));
        }
        {
            // The process list, open: the popup is a window of its own.
            Janela j(idioma_);
            j.u().RBProcessos->click();
            j.u().RBProc->showPopup();
            QApplication::processEvents();
            QPixmap lista = j.w.grab(QRect(0, 0, 480, 190));
            QWidget* popup = j.u().RBProc->view()->window();
            {
                QPainter pt(&lista);
                pt.drawPixmap(j.w.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
            }
            j.u().RBProc->hidePopup();
            Gravar(lista, "lista_de_processos.png");
        }
        {
            // Examples 1 and 8: heating, then humidifying to 60 %.
            Janela j(idioma_);
            j.Processo(0);
            j.Digitar(j.u().LETBS, "25");
            j.Digitar(j.u().EPROP2, "50");
            j.Digitar(j.u().LETBS2, "35");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_aquecimento.png");
            j.Processo(1);
            j.Digitar(j.u().EPROP2_2, "60");
            j.u().btnDesenhar->click();
            Janela_(j, "processos_encadeados.png");
            Modal([&] { j.u().btnpontos->click(); }, "relatorio_processos.png");
        }
        {
            Janela j(idioma_);
            j.Processo(0);
            j.Digitar(j.u().LETBS, "30");
            j.Digitar(j.u().EPROP2, "70");
            j.Digitar(j.u().LETBS2, "15");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_resfriamento_condensacao.png");
        }
        {
            Janela j(idioma_);
            j.Processo(2);
            j.Digitar(j.u().LETBS, "35");
            j.Digitar(j.u().EPROP3, "8");
            j.Digitar(j.u().EPROP3_2, "12");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_umidificacao_razao_mistura.png");
        }
        {
            // Example 5, after the refused target of figure 12.
            Janela j(idioma_);
            j.Processo(3);
            j.Digitar(j.u().LETBS, "35");
            j.Digitar(j.u().EPROP2, "30");
            j.Digitar(j.u().LETBS2, "15");
            j.w.LETBS2Exit();
            Caixa(&j.w, QMessageBox::Information, j.io.mensagens, "mensagem_limite_temperatura.png");
            j.io.Limpar();
            j.Digitar(j.u().LETBS2, "25");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_umidificacao_temperatura.png");
        }
        {
            Janela j(idioma_);
            j.Processo(4);
            j.Digitar(j.u().LETBS, "32");
            j.Digitar(j.u().EPROP2, "40");
            j.Digitar(j.u().EPROP4, "1000");
            j.Digitar(j.u().LETBS2, "24");
            j.Digitar(j.u().EPROP2_2, "60");
            j.Digitar(j.u().EPROP4_2, "3000");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_mistura.png");
            j.Digitar(j.u().LETBS, "12");
            j.Digitar(j.u().EPROP2, "95");
            j.Digitar(j.u().LETBS2, "34");
            j.Digitar(j.u().EPROP2_2, "90");
            j.Digitar(j.u().EPROP4_2, "1000");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_mistura_neblina.png");
        }
        {
            // The coil from its apparatus dew point, then from its outlet
            // (the manual's examples).
            Janela j(idioma_);
            j.Processo(5);
            j.Digitar(j.u().LETBS, "27");
            j.Digitar(j.u().EPROP2, "50");
            j.Digitar(j.w.findChild<QLineEdit*>("LETADP"), "10");
            j.Digitar(j.w.findChild<QLineEdit*>("LEFATORDESVIO"), "0.15");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_serpentina.png");
        }
        {
            Janela j(idioma_);
            j.Processo(6);
            j.w.findChild<QComboBox*>("CBConjunto")->setCurrentIndex(1);
            j.Digitar(j.u().LETBS, "20");
            j.Digitar(j.u().EPROP2, "20");
            j.Digitar(j.u().EPROP2_2, "50");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_vapor.png");
        }
        {
            Janela j(idioma_);
            j.Processo(7);
            j.Digitar(j.u().LETBS, "35");
            j.Digitar(j.u().EPROP2, "20");
            j.Digitar(j.w.findChild<QLineEdit*>("LEEFETIVIDADE"), "0.85");
            j.u().btnDesenhar->click();
            Janela_(j, "processo_evaporativo.png");
        }
        {
            // The text-file conversion of the manual's example file.
            Janela j(idioma_);
            j.p.Escrever("leituras.txt", "25,0 18,5\n30,0 22,0\n20,0 22,0\n25,0 25,0\n");
            j.io.respostaAbrir = j.p.Arquivo("leituras.txt");
            j.io.respostaPergunta = true;  // any question before converting: go on
            auto* acao = j.u().btnpsicrometro->menu()->findChild<QAction*>("BSeTBU1");
            Modal([&] { acao->trigger(); }, "psicrometro_arquivo_texto.png");
        }
        {
            // Workbook conversions: the .xls gives a new .xlsx, which then
            // converts in place. A fixed folder, so the message names it.
            Janela j(idioma_);
            const QString pasta = QStringLiteral("/tmp/arvent-exemplos");
            QDir(pasta).removeRecursively();
            QDir().mkpath(pasta);
            QFile::copy(QStringLiteral(ARVENT_SOURCE_DIR "/tests/reports/dados/leituras.xls"),
                        pasta + "/leituras.xls");
            auto* acao = j.u().btnpsicrometro->menu()->findChild<QAction*>("BSeUR1");
            j.io.respostaPergunta = true;
            j.io.respostaAbrir = pasta + "/leituras.xls";
            acao->trigger();
            Caixa(&j.w, QMessageBox::Information, j.io.mensagens, "mensagem_xls_convertido.png");
            j.io.Limpar();
            j.io.respostaAbrir = pasta + "/leituras.xlsx";
            acao->trigger();
            Caixa(&j.w, QMessageBox::Information, j.io.mensagens, "mensagem_planilha_convertida.png");
            // The same workbook dropped on the window: only the question,
            // answered Cancel, so nothing is converted.
            j.io.Limpar();
            j.io.respostaConfirma = false;
            j.w.AbrirArquivoLeituras(pasta + "/leituras.xlsx");
            if (!j.io.mensagens.isEmpty()) Falha("a cancelled drop said: " + j.io.mensagens.join(" | "));
            Confirmacao(&j.w, j.io, "mensagem_confirmar_conversao.png");
            QDir(pasta).removeRecursively();
        }
        {
            Janela j(idioma_);
            Modal([&] { j.u().btnEscala->click(); }, "dialogo_escala.png");
        }
        {
            // The note under the site field: a high altitude with the Arvent model.
            Janela j(idioma_);
            j.Digitar(j.u().LEAlt, "4000");
            QApplication::processEvents();
            if (!j.u().stnotaaltitude->isVisible()) Falha("nota_altitude.png: the altitude note is not shown");
            Gravar(j.w.grab(QRect(0, 0, 480, 566)), "nota_altitude.png");
        }
        {
            // The picture options that follow Gravar's save dialog, shown by the
            // program's own dialog code with the defaults it asked for; closing
            // it cancels, and the later save dialogs answer Cancel.
            Janela j(idioma_);
            j.io.respostasSalvar = {j.p.Arquivo("figura.png")};
            j.io.cancelaFigura = true;
            j.u().btnSalvar->click();
            if (j.io.opcoesFiguraPedidas.size() != 1) {
                Falha("opcoes_figura.png: Gravar asked for the picture options " +
                      QString::number(j.io.opcoesFiguraPedidas.size()) + " times");
            } else {
                const Textos& t = j.w.textos();
                OpcoesFigura o = j.io.opcoesFiguraPedidas.first();
                InteracaoPadrao real;
                bool gravar = true;
                Modal([&] {
                    gravar = real.PerguntaOpcoesFigura(
                        &j.w, {t.auxfiguraopcoes, t.auxfiguralargura, t.auxfiguraaltura, t.auxfiguradpi,
                               t.auxfiguratitulo}, o);
                }, "opcoes_figura.png");
                if (gravar) Falha("opcoes_figura.png: closing the options did not cancel");
            }
        }
        {
            // The equilibrium window with its product list open; the popup is
            // a window of its own, drawn over the dialog's picture.
            Janela j(idioma_);
            j.w.HabilitarEquilibrio();
            bool visto = false;
            QTimer t;
            QElapsedTimer desde;
            desde.start();
            QObject::connect(&t, &QTimer::timeout, [&] {
                QWidget* d = QApplication::activeModalWidget();
                if (!d) return;
                if (visto || desde.elapsed() > 20000) {
                    d->close();
                    return;
                }
                auto* produtos = d->findChild<QComboBox*>(QStringLiteral("CBProd"));
                if (!produtos) return;
                visto = true;
                produtos->showPopup();
                QApplication::processEvents();
                QPixmap px = d->grab();
                QWidget* popup = produtos->view()->window();
                {
                    QPainter pt(&px);
                    pt.drawPixmap(d->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
                }
                produtos->hidePopup();
                Gravar(px, "lista_de_produtos.png");
                d->close();
            });
            t.start(20);
            j.u().RBEquilibrio->click();
            if (!visto) Falha("lista_de_produtos.png: the equilibrium window did not open");
        }
        {
            Janela j(idioma_);
            j.Digitar(j.u().LETBS, "25.5.1");
            j.Digitar(j.u().EPROP2, "50");
            j.u().btnCalcular->click();
            Caixa(&j.w, QMessageBox::Information, j.io.mensagens, "mensagem_dados_invalidos.png");
            j.io.Limpar();
            j.Digitar(j.u().LETBS, "25");
            j.Digitar(j.u().EPROP2, "0");
            j.u().btnCalcular->click();
            Caixa(&j.w, QMessageBox::Critical, j.io.erros, "mensagem_erro_aritmetico.png");
        }
    }

    // Pictures the manuals share: the window's left half as it opens the
    // first time (in Portuguese) and in English, the psychrometer menu (its
    // items are named alike in every language) and the about box, whose
    // texts are fixed.
    void Comuns() {
        {
            Janela j(0);
            QApplication::processEvents();
            Gravar(j.w.grab(QRect(0, 0, 480, 566)), "idioma_portugues.png");
            // The menu is a window of its own, beside its button.
            QToolButton* b = j.u().btnpsicrometro;
            QMenu* menu = b->menu();
            QTimer::singleShot(0, [&] {
                QApplication::processEvents();
                const QRect botao(b->mapToGlobal(QPoint(0, 0)), b->size());
                const QRect lista(menu->mapToGlobal(QPoint(0, 0)), menu->size());
                const QRect tudo = botao.united(lista);
                QPixmap px(tudo.size());
                px.fill(Qt::white);
                {
                    QPainter pt(&px);
                    pt.drawPixmap(botao.topLeft() - tudo.topLeft(), j.w.grab(QRect(b->mapTo(&j.w, QPoint(0, 0)), b->size())));
                    pt.drawPixmap(lista.topLeft() - tudo.topLeft(), menu->grab());
                }
                Gravar(px, "menu_psicrometro.png");
                menu->close();
            });
            b->showMenu();
            Modal([&] { j.u().btnSobre->click(); }, "janela_sobre.png");
        }
        {
            Janela j(1);
            QApplication::processEvents();
            Gravar(j.w.grab(QRect(0, 0, 480, 566)), "idioma_ingles.png");
        }
    }

private:
    QString pasta_;
    int idioma_;
};

// Gives every picture of the manuals in `pasta` the width and height of its
// file, so that a picture made again is not shown stretched.
void AjustarTamanhos(const QString& pasta) {
    static const QRegularExpression img(
        QStringLiteral("<img src=\"([^\"]+)\" width=\"\\d+\" height=\"\\d+\""));
    for (const char* nome : {"MANUAL_USUARIO_ARVENT.html", "MANUAL_USUARIO_ARVENT_en.html",
                             "MANUAL_USUARIO_ARVENT_es.html"}) {
        QFile f(pasta + QLatin1Char('/') + QLatin1String(nome));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString html = QString::fromUtf8(f.readAll());
        f.close();
        QString novo;
        qsizetype fim = 0;
        for (auto it = img.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const QSize t = QImageReader(pasta + QLatin1Char('/') + m.captured(1)).size();
            novo += html.mid(fim, m.capturedStart() - fim);
            novo += t.isValid() ? QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"")
                                      .arg(m.captured(1)).arg(t.width()).arg(t.height())
                                : m.captured();
            fim = m.capturedEnd();
        }
        novo += html.mid(fim);
        if (novo == html) continue;
        QSaveFile s(f.fileName());
        if (!s.open(QIODevice::WriteOnly) || s.write(novo.toUtf8()) < 0 || !s.commit())
            Falha("cannot write " + f.fileName());
        else
            std::printf("%s: picture sizes updated\n", qPrintable(f.fileName()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setApplicationName(QStringLiteral("Arvent"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: capturas_manual MANUAL_FOLDER (pt|en|es|comum)...\n");
        return 2;
    }
    const QString pasta = args.first();
    for (const QString& a : args.mid(1)) {
        if (a == "comum") Capturas(pasta, 0).Comuns();
        else if (a == "pt") Capturas(pasta, 0).Todas();
        else if (a == "en") Capturas(pasta + "/en", 1).Todas();
        else if (a == "es") Capturas(pasta + "/es", 2).Todas();
        else {
            std::fprintf(stderr, "capturas: unknown language %s\n", qPrintable(a));
            return 2;
        }
    }
    AjustarTamanhos(pasta);
    return falhas == 0 ? 0 : 1;
}
