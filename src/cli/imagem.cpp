// The pictures' side of programa.h, linked into arvent-cli-grafico only: the
// QApplication and the chart widget's picture.
#include <QApplication>
#include <filesystem>
#include <memory>

#include "chart/GraficoPsicrometrico.h"
#include "cli/programa.h"

namespace arvent::cli {

std::unique_ptr<QCoreApplication> AplicacaoGrafica(int& argc, char** argv) {
    return std::make_unique<QApplication>(argc, argv);
}

void SalvaImagem(GraficoPsicrometrico& g, const PedidoImagem& p) {
    std::error_code ec;
    if (std::filesystem::is_directory(p.arquivo, ec))
        throw ErroUso("cannot write " + p.arquivo + ": it is a folder");
    // The widget writes beside the target and renames over it, so an
    // existing picture is never left half-written.
    if (!g.SalvarImagem(QString::fromStdString(p.arquivo), p.largura, p.altura))
        throw ErroUso("cannot write " + p.arquivo);
}

}  // namespace arvent::cli
