// The main window for the keyboard and the screen reader: its shortcuts, the
// accelerator letters of its buttons, the names of its fields, and the
// manual in the interface's language.
#include <QComboBox>
#include <QFileInfo>
#include <QKeySequence>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

#include "app/TFArvent.h"
#include "comum/interacao.h"
#include "comum/teclas.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

// The manual's section of each process, in the order of the process list;
// the three manuals share their section names.
const char* const kSecoesProcesso[] = {"proc-aquec", "proc-ur", "proc-rm", "proc-t", "proc-mistura"};

// A button's shortcut acts only as its click would: never on a disabled one.
void Atalho(QWidget* janela, const QKeySequence& teclas, QAbstractButton* botao) {
    auto* s = new QShortcut(teclas, janela);
    QObject::connect(s, &QShortcut::activated, botao, [botao] {
        if (botao->isEnabled() && botao->isVisible()) botao->click();
    });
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
                        u.btnAjuda, u.btnTutorial, u.btnSobre, u.btnEscala, btnImprimir_, u.btnpontos,
                        u.btnpsicrometro,
                        u.RBPontoEstado, u.RBProcessos, u.RBEquilibrio, u.chkCruz});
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
    u.RBProc->setAccessibleName(SemAcelerador(u.RBProcessos->text()));
}

QString TFArvent::SecaoDaAnalise() const {
    const auto& u = *ui_;
    if (u.RBProcessos->isChecked()) {
        const int i = u.RBProc->currentIndex();
        return QString::fromLatin1(i >= 0 && i < 5 ? kSecoesProcesso[i] : "processos");
    }
    return QStringLiteral("primeiro-ponto");
}

void TFArvent::btnTutorialClick() { AbrirManual(QString()); }

void TFArvent::btnAjudaClick() { AbrirManual(SecaoDaAnalise()); }

void TFArvent::AbrirManual(const QString& secao) {
    // The Portuguese manual stands in for a translation that is missing.
    QString manual = caminho_ + NomeArquivoManual(sessao_.flagidioma);
    if (!QFileInfo::exists(manual)) manual = caminho_ + NomeArquivoManual(0);
    if (!QFileInfo::exists(manual)) {
        Mensagem(textos_.auxmsgmanualausente.arg(manual));
        return;
    }
    bool aberto;
    if (secao.isEmpty()) {
        aberto = interacao_.AbrirDocumento(manual);
    } else {
        QUrl endereco = QUrl::fromLocalFile(manual);
        endereco.setFragment(secao);
        aberto = interacao_.AbrirEndereco(endereco);
    }
    if (!aberto) Mensagem(textos_.auxmsgmanualabrir);
}

}  // namespace arvent
