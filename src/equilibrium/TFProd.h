// The product registry: a product is an equation plus one value per
// parameter; what is stored is the equation text with the values written in.
#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui { class TFProd; }

namespace arvent {

class ContextoEquilibrio;

class TFProd final : public QDialog {
    Q_OBJECT
public:
    // Needs the context's tables to be open.
    explicit TFProd(ContextoEquilibrio& contexto, QWidget* parent = nullptr);
    ~TFProd() override;

    Ui::TFProd* ui() const { return ui_.get(); }

public slots:
    void CBChange();
    void btnincluirClick();
    void btnexcluirClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    QStringList Coeficientes() const;

    std::unique_ptr<Ui::TFProd> ui_;
    ContextoEquilibrio& contexto_;
    QAbstractItemView::EditTriggers gatilhos_;  // the grid's own, for a writable database
};

}  // namespace arvent
