/*
 * Answers the program's requests to the user with Qt's modal dialogs and the desktop's own handler
 * for addresses. Nothing is kept between calls, and a cancel comes back as false or an empty text.
 * While a dialog is open the caller waits, but other events of the program are still handled.
 */
#include "comum/interacao.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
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
    // True means that the desktop took the request, not that the document is on screen.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

bool InteracaoPadrao::AbrirEndereco(const QUrl& endereco) {
    return QDesktopServices::openUrl(endereco);
}

QString InteracaoPadrao::ArquivoParaSalvar(QWidget* pai, const QString& titulo,
                                           const QString& filtro, const QString& inicial,
                                           QString* escolhido) {
    // Qt takes the starting place before the filter, the reverse of this method's order. A filter
    // already in `escolhido` is the one preselected.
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
    // The preview asks for the pages again when the layout changes, such as the paper orientation,
    // so `desenhar` must draw everything each time it runs.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&desenhar](QPrinter* p) { desenhar(*p); });
    return dialogo.exec() == QDialog::Accepted;
}

}  // namespace arvent
