// The about box: the program's description in the interface language, the
// version from arvent.ini and a small chart drawn by the program's own chart
// code.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui { class TFSobre; }

namespace arvent {

struct Textos;

class TFSobre final : public QDialog {
    Q_OBJECT
public:
    explicit TFSobre(QWidget* parent = nullptr);
    ~TFSobre() override;
    // Runs modally in the language of `textos`; `manual` is that language's
    // manual file, `tutorial` the caption of the button that opens it.
    void Mostrar(const QString& flagversao, const Textos& textos, const QString& manual,
                 const QString& tutorial);
    Ui::TFSobre* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::TFSobre> ui_;
    QString flagversao_, versao_;
    QStringList titulos_;  // the axis titles the illustration was drawn with
};

}  // namespace arvent
