// The text report window: the results table, or a readings conversion, in a
// fixed-pitch font. Created for each report, freed when closed; it opens at
// once whatever the report's length (the view paints only what is on screen).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "app/VisorRelatorio.h"

namespace Ui { class TFPontos; }

class QPrinter;

namespace arvent {

class Interacao;

// What the report window offers besides "Salvar": copy, print, save as text.
struct SaidasRelatorio {
    Interacao* interacao = nullptr;
    QString imprimir, copiarRelatorio, copiarTabela, salvarTexto, arquivoTexto, falhaGravar;
    QString tabela;  // the results table, tab-separated; empty: no "copy table"
};

class TFPontos final : public QDialog {
    Q_OBJECT
public:
    // `salvar`: the main window's save action, offered as the menu item
    // captioned `legendaSalvar`.
    TFPontos(const QString& titulo, TextoRelatorio linhas, const QString& legendaSalvar,
             std::function<void()> salvar, QWidget* parent);
    ~TFPontos() override;
    Ui::TFPontos* ui() const { return ui_.get(); }

    void DefinirSaidas(const SaidasRelatorio& s);
    // The report text, as shown.
    QString Texto() const;
    void CopiarRelatorio();
    void CopiarTabela();
    void Imprimir();
    void SalvarTexto();
    void ImprimirEm(QPrinter& impressora);

private:
    SaidasRelatorio saidas_;
    std::unique_ptr<Ui::TFPontos> ui_;
};

}  // namespace arvent
