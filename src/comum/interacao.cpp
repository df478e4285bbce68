/*
 * Puts user interaction behind one object: messages, questions, file choices, print preview and
 * the opening of files or addresses each go to a Qt call. The dialogs are modal, so a method
 * returns once the user has answered, and no state is kept between calls. A refusal comes back as
 * false or as an empty string.
 */
#include "comum/interacao.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

#include "comum/teclas.h"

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
    MarcarAceleradores({botaoSim, botaoNao});
    caixa.exec();
    // With custom buttons the result of exec is not a standard button code, so the answer is read
    // from the button itself. Escape counts as botaoNao and gives false.
    return caixa.clickedButton() == botaoSim;
}

bool InteracaoPadrao::AbrirDocumento(const QString& caminho) {
    // A path parsed as an address would lose its meaning at characters such as # or %;
    // fromLocalFile keeps them in the file name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

bool InteracaoPadrao::AbrirEndereco(const QUrl& endereco) {
    return QDesktopServices::openUrl(endereco);
}

QString InteracaoPadrao::ArquivoParaSalvar(QWidget* pai, const QString& titulo,
                                           const QString& filtro, const QString& inicial,
                                           QString* escolhido) {
    // Qt takes the start path before the filter, the reverse of this signature. Both are QString,
    // so a swap would still compile.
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
    // The preview emits this whenever it needs its pages again, so desenhar must be able to draw
    // the whole document more than once.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&desenhar](QPrinter* p) { desenhar(*p); });
    return dialogo.exec() == QDialog::Accepted;
}

}  // namespace arvent
