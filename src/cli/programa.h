// What the commands that start Qt share: Qt itself, the files of the program
// folder (chart scale, language file, database) and the chart picture.
// Its code is in arvent-cli-qt and arvent-cli-grafico only (see entrega.h).
#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "cli/argumentos.h"
#include "chart/geometry/escala.h"
#include "psychro/estado.h"
#include "reports/relatorio.h"

namespace arvent {
class GraficoPsicrometrico;
struct CurvaEquilibrio;
}

namespace arvent::cli {

// Qt for one command: with `desenha` a QApplication (AplicacaoGrafica),
// offscreen when there is no display to reach; otherwise a QCoreApplication,
// which needs none. Qt's remarks on the environment are kept out of the
// command's output; a Qt that cannot start at all ends the program with one
// error line (exit 2).
class QtDoComando {
public:
    explicit QtDoComando(bool desenha);
    ~QtDoComando();
    QtDoComando(const QtDoComando&) = delete;
    QtDoComando& operator=(const QtDoComando&) = delete;

    // The executable's folder, with a trailing "/".
    static QString Pasta();

private:
    QtMessageHandler anterior_;
    int argc_ = 1;
    char nome_[11] = "arvent-cli";
    char* argv_[2] = {nome_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

// The QApplication of QtDoComando(true). In arvent-cli-qt: the hand-over.
std::unique_ptr<QCoreApplication> AplicacaoGrafica(int& argc, char** argv);

// The picture of -o FILE (.png or .bmp), --largura and --altura (pixels).
struct PedidoImagem {
    std::string arquivo;
    std::string formato;  // "png" or "bmp"
    int largura, altura;
};

// Nothing without -o (then --largura and --altura are refused). Throws
// ErroUso for a bad name or size.
std::optional<PedidoImagem> LePedidoImagem(const Argumentos& a);

// Written beside the target and renamed over it when complete, so an
// existing picture is never left half-written. Throws ErroUso. Only in
// arvent-cli-grafico.
void SalvaImagem(GraficoPsicrometrico& g, const PedidoImagem& p);

// The chart scale settings the window would draw with, read without ever
// writing: the escala.ini of the folder OndeFicamAsConfiguracoes names, the
// program folder's where the window would start from a copy of it, else the
// defaults (`arquivo` empty).
struct EscalaLida {
    ConfigEscala config;
    QString arquivo;
};
EscalaLida LeEscalaDoPrograma(const QString& pasta);

// The help paragraph that says which scale file is read.
std::string AjudaEscala();

// The scale values at Patm; throws ErroUso when the window would refuse them.
EscalaGrafico EscalaUsavel(const EscalaLida& e, double Patm /* kPa */,
                           ModeloAr modelo = ModeloAr::Arvent);

// The Portuguese axis titles: the program folder's language file's, or the
// same texts when the file is missing. Throws ErroUso for a broken file.
struct Titulos {
    QString inferior, direito, esquerdo;
};
Titulos LeTitulos(const QString& pasta);

// The results table's labels in Portuguese, as the window shows them at
// first start: the program folder's language file's, or the same texts when
// the file is missing. Throws ErroUso for a broken file.
RotulosTabela LeRotulosTabela(const QString& pasta);

// `equilibrio -o`: the equilibrium window's chart of `curva` (the grid of
// `escala` in the readable style when `legivel`, the curve in the first curve
// colour, no legend, the titles of the language file in `pasta`). Throws ErroUso. In arvent-cli-qt: the hand-over.
void SalvaGraficoEquilibrio(const CurvaEquilibrio& curva, const EscalaGrafico& escala,
                            double Patm /* kPa */, bool legivel, const QString& pasta,
                            const PedidoImagem& imagem);

}  // namespace arvent::cli
