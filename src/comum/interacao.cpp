#include "interacao.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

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

bool InteracaoPadrao::AbrirDocumento(const QString& caminho) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

bool InteracaoPadrao::AbrirEndereco(const QUrl& endereco) {
    return QDesktopServices::openUrl(endereco);
}

QString InteracaoPadrao::ArquivoParaSalvar(QWidget* pai, const QString& titulo,
                                           const QString& filtro, const QString& inicial,
                                           QString* escolhido) {
    return QFileDialog::getSaveFileName(pai, titulo, inicial, filtro, escolhido);
}

QString InteracaoPadrao::ArquivoParaAbrir(QWidget* pai, const QString& titulo,
                                          const QString& filtro) {
    return QFileDialog::getOpenFileName(pai, titulo, QString(), filtro);
}

}  // namespace arvent
