// The text report window: the results table, or a readings conversion, in a
// fixed-pitch font. Created for each report, freed when closed.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui { class TFPontos; }

namespace arvent {

class TFPontos final : public QDialog {
    Q_OBJECT
public:
    // `salvar`: the main window's save action, offered as the menu item
    // captioned `legendaSalvar`.
    TFPontos(const QString& titulo, const QStringList& linhas, const QString& legendaSalvar,
             std::function<void()> salvar, QWidget* parent);
    ~TFPontos() override;
    Ui::TFPontos* ui() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::TFPontos> ui_;
};

}  // namespace arvent
