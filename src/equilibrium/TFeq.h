// The equation registry: builds an equation text from tokens, stores it
// under an identification, and deletes an equation with its products.
#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QSqlError>
#include <memory>

namespace Ui { class TFeq; }

namespace arvent {

class ContextoEquilibrio;

class TFeq final : public QDialog {
    Q_OBJECT
public:
    // Needs the context's tables to be open.
    explicit TFeq(ContextoEquilibrio& contexto, QWidget* parent = nullptr);
    ~TFeq() override;

    Ui::TFeq* ui() const { return ui_.get(); }
    // The number the next "Parâmetro" appends.
    int i() const { return i_; }

public slots:
    void btnparametroClick();
    void btnlimparClick();
    void btnlimpartudoClick();
    void btnincluirClick();
    void btnexcluirClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    // Appends a token unless the text would outgrow its column.
    bool Acrescenta(const QString& token);
    void Erro(const QSqlError& erro);

    std::unique_ptr<Ui::TFeq> ui_;
    ContextoEquilibrio& contexto_;
    int i_ = 1;
    QAbstractItemView::EditTriggers gatilhos_;  // the grid's own, for a writable database
};

}  // namespace arvent
