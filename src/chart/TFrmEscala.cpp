/*
 * Runs a modal form over ten whole-number scale settings and two check boxes, and replaces the
 * settings in use only once the file has been written. Mostrar stores the captions and calls exec,
 * whose show event makes FormShow fill the fields from the caller's ConfigEscala. Saving parses
 * the edits into a copy, checks it with FalhasDaEscala, writes it with GravarEscala and then
 * assigns it back; a failure on the way leaves the form open with what was typed.
 */
#include "chart/TFrmEscala.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include "base/erros.h"
#include "chart/escala_ini.h"
#include "common/ini.h"
#include "common/interacao.h"
#include "base/numeros.h"
#include "common/teclas.h"
#include "ui_TFrmEscala.h"

namespace arvent {

namespace {

// One row of the form as pointers to members: `edit` and `rotulo` apply to the dialog's ui_,
// `valor` to a ConfigEscala and `legenda` to textos_, so one constant table serves the filling,
// the parsing and the error texts.
struct Campo {
    QLineEdit* Ui::TFrmEscala::*edit;
    QLabel* Ui::TFrmEscala::*rotulo;
    int ConfigEscala::*valor;
    QString TextosEscala::*legenda;
};

// The ten edits in the order the file keeps them, which is AjusteEscala's.
const Campo kCampos[] = {
    {&Ui::TFrmEscala::LETmin, &Ui::TFrmEscala::lblLETmin, &ConfigEscala::auxtempmin, &TextosEscala::msgtempminima},
    {&Ui::TFrmEscala::LETmax, &Ui::TFrmEscala::lblLETmax, &ConfigEscala::auxtempmax, &TextosEscala::msgtempmaxima},
    {&Ui::TFrmEscala::LETgap, &Ui::TFrmEscala::lblLETgap, &ConfigEscala::auxtempint, &TextosEscala::msgintervalotemperatura},
    {&Ui::TFrmEscala::LEWmin, &Ui::TFrmEscala::lblLEWmin, &ConfigEscala::auxrazaomin, &TextosEscala::msgmisturaminima},
    {&Ui::TFrmEscala::LEWMax, &Ui::TFrmEscala::lblLEWMax, &ConfigEscala::auxrazaomax, &TextosEscala::msgmisturamaxima},
    {&Ui::TFrmEscala::LEWgap, &Ui::TFrmEscala::lblLEWgap, &ConfigEscala::auxrazaoint, &TextosEscala::msgintervalomistura},
    {&Ui::TFrmEscala::Lgapp, &Ui::TFrmEscala::lblLgapp, &ConfigEscala::auxpvaporint, &TextosEscala::msgintervalopressaovapor},
    {&Ui::TFrmEscala::LEUgap, &Ui::TFrmEscala::lblLEUgap, &ConfigEscala::auxurint, &TextosEscala::msgintervaloumdrelativa},
    {&Ui::TFrmEscala::LEHgap, &Ui::TFrmEscala::lblLEHgap, &ConfigEscala::auxentalpiaint, &TextosEscala::msgintervalorentalpia},
    {&Ui::TFrmEscala::LEVgap, &Ui::TFrmEscala::lblLEVgap, &ConfigEscala::auxvolespint, &TextosEscala::msgintervalorvolespecifico},
};

}  // namespace

// `config` and `interacao` are kept as references and must outlive the dialog; a successful save
// writes through `config`.
TFrmEscala::TFrmEscala(ConfigEscala& config, QString arqescala, Interacao& interacao,
                       QWidget* parent)
    : QDialog(parent), ui_(new Ui::TFrmEscala), config_(config), arqescala_(std::move(arqescala)),
      interacao_(interacao) {
    ui_->setupUi(this);
    connect(ui_->btnSalvar, &QPushButton::clicked, this, &TFrmEscala::btnSalvarClick);
    connect(ui_->btnvoltar, &QPushButton::clicked, this, &TFrmEscala::btnvoltarClick);
    // Must follow setupUi, which creates the widgets found here; the filter sits on the buttons
    // and check boxes too, not just the edits.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Defined here, where ui_TFrmEscala.h makes the type complete, because unique_ptr cannot delete a
// type that is only forward-declared, as in the header.
TFrmEscala::~TFrmEscala() = default;

int TFrmEscala::Mostrar(const TextosEscala& textos) {
    textos_ = textos;
    return exec();
}

void TFrmEscala::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}

void TFrmEscala::FormShow() {
    int i = 0;
    // Rows from lidos_ on open empty: with lidos_ = 3 the first three edits show their numbers and
    // the other seven are blank.
    for (const auto& c : kCampos) {
        (ui_.get()->*(c.edit))
            ->setText(i++ < lidos_ ? QString::number(config_.*(c.valor)) : QString());
        (ui_.get()->*(c.rotulo))->setText(textos_.*(c.legenda));
    }
    ui_->gbescalagrafico->setTitle(textos_.auxescalagrafico);
    ui_->cbtracospontoestado->setText(textos_.auxexibirtracos);
    ui_->btnvoltar->setText(textos_.auxvoltar);
    ui_->btnSalvar->setText(textos_.gravar);
    MarcarAceleradores({ui_->btnSalvar, ui_->btnvoltar, ui_->cbtracospontoestado});
    for (const auto& c : kCampos) Rotular(ui_.get()->*(c.rotulo), ui_.get()->*(c.edit));
    setWindowTitle(textos_.titulo);
    ui_->cbtracospontoestado->setChecked(config_.exibirtracospontoestado);
    if (!textos_.auxestilolegivel.isEmpty()) ui_->cbestilolegivel->setText(textos_.auxestilolegivel);
    ui_->cbestilolegivel->setChecked(config_.estiloLegivel);
    ui_->LETmin->setFocus();
}

// Enter moves to the next field, as everywhere in the program; Esc closes
// (QDialog rejects on Esc already).
bool TFrmEscala::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Returning true consumes the key, so Enter neither presses a focused button nor the
            // dialog's default one.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmEscala::btnSalvarClick() {
    // All or nothing: a refused edit or a failed write changes neither the
    // settings in use nor the file.
    ConfigEscala novo = config_;
    // Stops at the first edit that does not parse, so one message shows at a time; values already
    // taken are dropped with `novo`.
    for (const auto& c : kCampos) {
        try {
            novo.*(c.valor) = LeInteiro((ui_.get()->*(c.edit))->text().toStdString());
        } catch (const ErroConversao& e) {
            const QString rotulo = (ui_.get()->*(c.rotulo))->text();
            interacao_.ErroGeral(this, textos_.campointeiro.isEmpty()
                                           ? QString::fromUtf8(e.what())
                                           : textos_.campointeiro.arg(rotulo));
            return;
        }
    }
    // The chart's own rule: a scale it could not be drawn with is neither
    // kept nor written, and the fields at fault are named.
    if (const std::vector<FalhaEscala> falhas = FalhasDaEscala(novo); !falhas.empty()) {
        // The enumerator's number is the row index, so adding or moving a row in kCampos must go
        // with the same change in AjusteEscala.
        const auto campo = [](AjusteEscala a) -> const Campo& { return kCampos[static_cast<size_t>(a)]; };
        const auto legenda = [&](AjusteEscala a) { return textos_.*(campo(a).legenda); };
        QStringList linhas;
        // With `maior` set the text names two fields, the one that must be lower and its upper
        // partner; without it only `ajuste` is named, and `maior` must not be dereferenced.
        for (const FalhaEscala& f : falhas)
            linhas << (f.maior ? textos_.escalaordem.arg(legenda(f.ajuste), legenda(*f.maior))
                               : textos_.escalaintervalo.arg(legenda(f.ajuste)));
        interacao_.ErroGeral(this, linhas.join(QLatin1Char('\n')));
        QLineEdit* e = ui_.get()->*(campo(falhas.front().ajuste).edit);
        e->setFocus();
        e->selectAll();
        return;
    }
    novo.exibirtracospontoestado = ui_->cbtracospontoestado->isChecked();
    novo.estiloLegivel = ui_->cbestilolegivel->isChecked();
    try {
        GravarEscala(arqescala_, novo);
    } catch (const std::exception& e) {
        interacao_.ErroGeral(this, textos_.falha ? textos_.falha(e) : QString::fromUtf8(e.what()));
        return;
    }
    // Reached only after the write succeeded. Every edit has parsed by now, so the next opening
    // fills all ten fields even if the start-up reading had stopped early.
    config_ = novo;
    lidos_ = 10;
    accept();
}

void TFrmEscala::btnvoltarClick() { reject(); }

}  // namespace arvent
