/*
 * Carries out the program's questions, file choices and printing with modal Qt dialogs, and passes
 * documents and addresses to the desktop. A dialog blocks its caller until the user answers, and
 * the answer is reduced to a bool, a path or changed option fields. No state is kept between
 * calls, so no order of calls is needed.
 */
#include "common/interacao.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

#include "common/teclas.h"

namespace arvent {

void InteracaoPadrao::Mensagem(QWidget* pai, const QString& texto) {
    QMessageBox::information(pai, QStringLiteral("Arvent"), texto);
}

void InteracaoPadrao::ErroGeral(QWidget* pai, const QString& texto) {
    QMessageBox::critical(pai, QStringLiteral("Arvent"), texto);
}

bool InteracaoPadrao::Pergunta(QWidget* pai, const QString& texto) {
    return QMessageBox::question(pai, QStringLiteral("Arvent"), texto, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool InteracaoPadrao::Confirma(QWidget* pai, const QString& texto, const QString& sim, const QString& nao) {
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Arvent"), texto, QMessageBox::NoButton, pai);
    QPushButton* botaoSim = caixa.addButton(sim, QMessageBox::AcceptRole);
    QPushButton* botaoNao = caixa.addButton(nao, QMessageBox::RejectRole);
    caixa.setDefaultButton(botaoNao);
    caixa.setEscapeButton(botaoNao);
    // Runs after both captions are set, because it reads and rewrites them. The first button picks
    // first: with "Sair" and "Salvar", S goes to "Sair" and the other becomes "S&alvar".
    MarcarAceleradores({botaoSim, botaoNao});
    caixa.exec();
    // Buttons with custom captions have no standard code to test in exec()'s result, so the
    // clicked button itself is compared.
    return caixa.clickedButton() == botaoSim;
}

bool InteracaoPadrao::AbrirDocumento(const QString& caminho) {
    // fromLocalFile keeps characters such as "#" as part of the path instead of reading them as
    // URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

bool InteracaoPadrao::AbrirEndereco(const QUrl& endereco) {
    return QDesktopServices::openUrl(endereco);
}

QString InteracaoPadrao::ArquivoParaSalvar(QWidget* pai, const QString& titulo,
                                           const QString& filtro, const QString& inicial,
                                           QString* escolhido) {
    // Qt takes the starting path before the filter, the reverse of this method's order; both are
    // QString, so a swap would still compile.
    return QFileDialog::getSaveFileName(pai, titulo, inicial, filtro, escolhido);
}

QString InteracaoPadrao::ArquivoParaAbrir(QWidget* pai, const QString& titulo,
                                          const QString& filtro, const QString& inicial) {
    return QFileDialog::getOpenFileName(pai, titulo, inicial, filtro);
}

bool InteracaoPadrao::Imprimir(QWidget* pai, QPrinter& impressora,
                               const std::function<void(QPrinter&)>& desenhar) {
    // The preview has the printer choice and the print button of its own.
    QPrintPreviewDialog dialogo(&impressora, pai);
    // The signal comes each time the preview is rebuilt and again for printing, so `desenhar` may
    // run several times and must paint the whole document on each run.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&desenhar](QPrinter* p) { desenhar(*p); });
    return dialogo.exec() == QDialog::Accepted;
}

bool InteracaoPadrao::PerguntaOpcoesFigura(QWidget* pai, const RotulosOpcoesFigura& rotulos,
                                           OpcoesFigura& opcoes) {
    QDialog dialogo(pai);
    dialogo.setWindowTitle(rotulos.titulo);
    auto* forma = new QFormLayout(&dialogo);
    auto lado = [&](const QString& rotulo, int valor, int maximo) {
        auto* s = new QSpinBox(&dialogo);
        // The range must come before the value: a new spin box stops at 99, so 1600 set first
        // would be cut to 99. Values outside the range are clamped, 0 to 1 and 12000 to 10000 for
        // a side, and accepting the dialog writes the clamped number back.
        s->setRange(1, maximo);
        s->setValue(valor);
        forma->addRow(rotulo, s);
        return s;
    };
    QSpinBox* largura = lado(rotulos.largura, opcoes.largura, kLadoMaximoFigura);
    QSpinBox* altura = lado(rotulos.altura, opcoes.altura, kLadoMaximoFigura);
    // A resolution of 0 adds no row; the null pointer then leaves opcoes.dpi as it was when the
    // answers are copied.
    QSpinBox* dpi = opcoes.dpi > 0 ? lado(rotulos.dpi, opcoes.dpi, 2400) : nullptr;
    auto* titulo = new QCheckBox(rotulos.tituloELegenda, &dialogo);
    titulo->setChecked(opcoes.tituloELegenda);
    forma->addRow(titulo);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    forma->addRow(botoes);
    // Cancelling returns before any field of `opcoes` is written, so the caller's defaults
    // survive.
    if (dialogo.exec() != QDialog::Accepted) return false;
    opcoes.largura = largura->value();
    opcoes.altura = altura->value();
    if (dpi) opcoes.dpi = dpi->value();
    opcoes.tituloELegenda = titulo->isChecked();
    return true;
}

}  // namespace arvent
