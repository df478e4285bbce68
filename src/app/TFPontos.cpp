#include "TFPontos.h"

#include <QAction>
#include <QFontDatabase>

#include "ui_TFPontos.h"

namespace arvent {

TFPontos::TFPontos(const QString& titulo, const QStringList& linhas, const QString& legendaSalvar,
                   std::function<void()> salvar, QWidget* parent)
    : QDialog(parent), ui_(new Ui::TFPontos) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    // "Courier New" maps to a metric-compatible font where installed; any
    // fixed-pitch font keeps the columns aligned.
    QFont f = ui_->mpontos->font();
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    ui_->mpontos->setFont(f);
    ui_->mpontos->setPlainText(linhas.join(QLatin1Char('\n')));
    ui_->msalvar->setText(legendaSalvar);
    connect(ui_->msalvar, &QAction::triggered, this, [salvar] { salvar(); });
    // QDialog closes on Esc already.
}

TFPontos::~TFPontos() = default;

}  // namespace arvent
