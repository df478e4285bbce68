// The about box: fixed texts, the version from arvent.ini and a small chart
// drawn by the program's own chart code.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui { class TFSobre; }

namespace arvent {

class TFSobre final : public QDialog {
    Q_OBJECT
public:
    explicit TFSobre(QWidget* parent = nullptr);
    ~TFSobre() override;
    void Mostrar(const QString& flagversao);
    Ui::TFSobre* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::TFSobre> ui_;
    QString flagversao_;
};

}  // namespace arvent
