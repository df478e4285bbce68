// The main window for the keyboard and the screen reader: its shortcuts, the
// accelerator letters of its buttons, the names of its fields, and the
// manual in the interface's language.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include "app/TFArvent.h"
#include "common/ini.h"
#include "common/interacao.h"
#include "common/teclas.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

// The manual's section of each process, in the order of the process list;
// the three manuals share their section names.

// A button's shortcut acts only as its click would: never on a disabled one.
void Atalho(QWidget* janela, const QKeySequence& teclas, QAbstractButton* botao) {
    auto* s = new QShortcut(teclas, janela);
    QObject::connect(s, &QShortcut::activated, botao, [botao] {
        if (botao->isEnabled() && botao->isVisible()) botao->click();
    });
}

QString PaginaParaSecao(const QString& manual, const QString& secao) {
    // The desktop hands a file to the browser by its path, and the "#section"
    // of a file URL is lost on the way. A page of our own that sends the
    // browser on to the section keeps it. It lives in the user's cache, never
    // beside the program; without one the manual opens at its top.
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (pasta.isEmpty() || !QDir().mkpath(pasta)) return {};
    QUrl destino = QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath());
    destino.setFragment(secao);
    // Fully encoded, the address holds no quote, "<", ">" or backslash.
    const QString url = QString::fromLatin1(destino.toEncoded(QUrl::FullyEncoded));
    const QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Arvent</title>\n"
        "<meta http-equiv=\"refresh\" content=\"0; url=%1\">\n"
        "<script>location.replace(\"%1\");</script></head>\n"
        "<body><a href=\"%1\">%1</a></body></html>\n").arg(url);
    const QString pagina = pasta + QStringLiteral("/manual.html");
    try {
        GravarAtomico(pagina, html.toUtf8());
    } catch (const std::exception&) {
        return {};
    }
    return pagina;
}

}  // namespace

void TFArvent::CriarAtalhos() {
    auto& u = *ui_;
    connect(u.btnAjuda, &QPushButton::clicked, this, &TFArvent::btnAjudaClick);
    Atalho(this, QKeySequence(Qt::CTRL | Qt::Key_S), u.btnSalvar);
    Atalho(this, QKeySequence(Qt::CTRL | Qt::Key_Q), u.btnSair);
    Atalho(this, QKeySequence(Qt::Key_F1), u.btnAjuda);
    // The flags carry no text: each language is named in itself, so that
    // whoever reads none of the others finds theirs.
    u.RBBrasil->setAccessibleName(QStringLiteral("Português"));
    u.RBIngles->setAccessibleName(QStringLiteral("English"));
    u.RBEspanhol->setAccessibleName(QStringLiteral("Español"));
}

void TFArvent::AplicarTeclado() {
    auto& u = *ui_;
    const Textos& t = textos_;
    // The buttons used most pick their letter first.
    MarcarAceleradores({u.btnCalcular, u.btnDesenhar, u.btnSalvar, u.btnlimpar, u.blimpar, u.btnSair,
                        u.btnAjuda, u.btnTutorial, u.btnSobre, u.btnEscala, btnImprimir_, btnLegivel_, u.btnpontos,
                        u.btnpsicrometro,
                        u.RBPontoEstado, u.RBProcessos, u.RBEquilibrio, u.chkCruz, btnClima_});
    RotularCampos();
    u.RBProc->setAccessibleName(SemAcelerador(u.RBProcessos->text()));
}

void TFArvent::RotularCampos() {
    auto& u = *ui_;
    const Textos& t = textos_;
    Rotular(u.staltitude, u.LEAlt);
    // Point 1's fields are named by their row; point 2's add the point.
    const struct {
        QLabel* rotulo;
        QLineEdit *ponto1, *ponto2;
    } linhas[] = {{u.sttbs, u.LETBS, u.LETBS2},      {u.stEPROP0, u.EPROP0, u.EPROP0_2},
                  {u.stEPROP1, u.EPROP1, u.EPROP1_2}, {u.stEPROP2, u.EPROP2, u.EPROP2_2},
                  {u.strazaomistura, u.EPROP3, u.EPROP3_2}, {u.stvazaoar, u.EPROP4, u.EPROP4_2}};
    for (const auto& l : linhas) {
        Rotular(l.rotulo, l.ponto1);
        l.ponto2->setAccessibleName(l.ponto1->accessibleName() + QStringLiteral(", ") + t.auxmsgponto +
                                    QStringLiteral(" 2"));
    }
}

QString TFArvent::SecaoDaAnalise() const {
    const auto& u = *ui_;
    if (u.RBProcessos->isChecked()) {
        const DefinicaoProcesso* d = ProcessoEscolhido(u);
        return d ? QString::fromLatin1(d->secaoManual.data(), static_cast<qsizetype>(d->secaoManual.size()))
                 : QStringLiteral("processos");
    }
    return QStringLiteral("primeiro-ponto");
}

void TFArvent::btnTutorialClick() { AbrirManual(QString()); }

void TFArvent::btnAjudaClick() { AbrirManual(SecaoDaAnalise()); }

void TFArvent::AbrirManual(const QString& secao) {
    // The Portuguese manual stands in for a translation that is missing.
    QString manual = caminho_ + NomeArquivoManual(NumeroDaLingua(sessao_.idioma));
    if (!QFileInfo::exists(manual)) manual = caminho_ + NomeArquivoManual(0);
    if (!QFileInfo::exists(manual)) {
        Mensagem(textos_.auxmsgmanualausente.arg(manual));
        return;
    }
    const QString pagina = secao.isEmpty() ? QString() : PaginaParaSecao(manual, secao);
    if (!interacao_.AbrirDocumento(pagina.isEmpty() ? manual : pagina)) Mensagem(textos_.auxmsgmanualabrir);
}

}  // namespace arvent
