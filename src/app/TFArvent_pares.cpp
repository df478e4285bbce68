// The state point's input pair: a selector above the point's rows chooses
// which two properties are typed (by default the dry bulb with one of wet
// bulb, dew point or relative humidity, as the entry has always been); the
// fields of the pair open, the others close and show the state computed.
// The enthalpy and the specific volume, shown in labels, get entry fields of
// their own in the same rows while a pair takes them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "app/TFArvent.h"
#include "app/unidades.h"
#include "psychro/pares.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

struct ItemPar {
    ParEstado par;
    QString Textos::*texto;
    Propriedade a, b;  // in the order PedidoPar takes them
};

const ItemPar kPares[] = {
    {ParEstado::TBS_UA, &Textos::auxpartbsua, Propriedade::TBS, Propriedade::UA},
    {ParEstado::TBS_E, &Textos::auxpartbse, Propriedade::TBS, Propriedade::E},
    {ParEstado::TBS_VE, &Textos::auxpartbsve, Propriedade::TBS, Propriedade::VE},
    {ParEstado::TPO_UR, &Textos::auxpartpour, Propriedade::TPO, Propriedade::UR},
    {ParEstado::E_UA, &Textos::auxparua, Propriedade::E, Propriedade::UA},
    {ParEstado::E_UR, &Textos::auxparur, Propriedade::E, Propriedade::UR},
    {ParEstado::TBU_UR, &Textos::auxpartbuur, Propriedade::TBU, Propriedade::UR},
    {ParEstado::TBU_TPO, &Textos::auxpartbutpo, Propriedade::TBU, Propriedade::TPO},
    {ParEstado::TBU_UA, &Textos::auxpartbuua, Propriedade::TBU, Propriedade::UA},
};

const ItemPar& ItemDe(ParEstado p) {
    for (const ItemPar& i : kPares)
        if (i.par == p) return i;
    return kPares[0];
}

// A field's value in the SI shown unit (UR in %, UA in g/kg) into the model's.
double NaUnidadeDoModelo(Propriedade p, double valor) {
    if (p == Propriedade::UR) return valor / 100;
    if (p == Propriedade::UA) return valor / 1000;
    return valor;
}

// A field in the row of `rotulo`, in the point-1 column: hidden until a
// pair takes its property.
QLineEdit* CampoNaLinha(QVBoxLayout* coluna, QLabel* rotulo, const char* nome) {
    auto* e = new QLineEdit(rotulo->parentWidget());
    e->setObjectName(QLatin1String(nome));
    e->setMinimumSize(rotulo->minimumSize());
    e->setMaximumSize(rotulo->maximumSize());
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coluna->insertWidget(coluna->indexOf(rotulo) + 1, e);
    e->hide();
    return e;
}

}  // namespace

void TFArvent::CriarEscolhaPar() {
    auto& u = *ui_;
    // In the heading row of the labels' column, in the stead of the spacer
    // that matches the points' headings (AplicaPar gives it back to a
    // treatment).
    QVBoxLayout* rotulos = u.layRotulos;
    cbPar_ = new QComboBox(u.sttbs->parentWidget());
    cbPar_->setObjectName(QStringLiteral("CBPar"));
    cbPar_->setFixedHeight(24);
    cbPar_->setMinimumWidth(u.sttbs->minimumWidth());
    cbPar_->addItem(QString(), -1);
    for (const ItemPar& i : kPares) cbPar_->addItem(QString(), static_cast<int>(i.par));
    rotulos->insertWidget(0, cbPar_);
    leEntalpia_ = CampoNaLinha(u.layPonto1, u.stentalpiap1, "EPROP5");
    leVolume_ = CampoNaLinha(u.layPonto1, u.stvep1, "EPROP6");
    // Tab goes through them in their rows' order, the selector first.
    QWidget* antes = u.LETBS->previousInFocusChain();
    while (antes != this && (!(antes->focusPolicy() & Qt::TabFocus) || antes->isAncestorOf(cbPar_)))
        antes = antes->previousInFocusChain();
    QWidget::setTabOrder(antes, cbPar_);
    QWidget::setTabOrder(u.EPROP3, leEntalpia_);
    QWidget::setTabOrder(leEntalpia_, leVolume_);
    MarcaCampo(leEntalpia_, FormatoDe(GrandezaDe(Propriedade::E)));
    MarcaCampo(leVolume_, FormatoDe(GrandezaDe(Propriedade::VE)));
    connect(cbPar_, &QComboBox::currentIndexChanged, this, [this] { Acao([this] { EscolhePar(); }); });
    AplicarTextosPar();
    AplicaPar();
}

void TFArvent::AplicarTextosPar() {
    if (!cbPar_) return;
    cbPar_->setItemText(0, textos_.auxparpadrao);
    for (int i = 0; i < static_cast<int>(std::size(kPares)); ++i) cbPar_->setItemText(i + 1, textos_.*(kPares[i].texto));
    cbPar_->setToolTip(textos_.auxpar);
    cbPar_->setAccessibleName(textos_.auxpar);
    leEntalpia_->setAccessibleName(ui_->stentalpia->text().simplified());
    leVolume_->setAccessibleName(ui_->stvolesp->text().simplified());
}

std::optional<ParEstado> TFArvent::ParEscolhido() const {
    if (!cbPar_ || !ui_->RBPontoEstado->isChecked()) return std::nullopt;
    const int v = cbPar_->currentData().toInt();
    if (v < 0) return std::nullopt;
    return static_cast<ParEstado>(v);
}

QLineEdit* TFArvent::CampoDaPropriedade(Propriedade p) const {
    auto& u = *ui_;
    switch (p) {
    case Propriedade::TBS: return u.LETBS;
    case Propriedade::TBU: return u.EPROP0;
    case Propriedade::TPO: return u.EPROP1;
    case Propriedade::UR: return u.EPROP2;
    case Propriedade::UA: return u.EPROP3;
    case Propriedade::E: return leEntalpia_;
    case Propriedade::VE: return leVolume_;
    default: return nullptr;
    }
}

void TFArvent::AplicaPar() {
    if (!cbPar_) return;
    auto& u = *ui_;
    const auto par = ParEscolhido();
    // Only the state point chooses its pair; a treatment has its own fields,
    // and the heading row its spacer again.
    const bool ponto = u.RBPontoEstado->isChecked();
    cbPar_->setVisible(ponto);
    for (int i = 0; i < u.layRotulos->count(); ++i)
        if (QSpacerItem* s = u.layRotulos->itemAt(i)->spacerItem()) {
            s->changeSize(20, ponto ? 0 : cbPar_->height(), QSizePolicy::Fixed, QSizePolicy::Fixed);
            u.layRotulos->invalidate();
            break;
        }
    const bool entalpia = par && (ItemDe(*par).a == Propriedade::E || ItemDe(*par).b == Propriedade::E);
    const bool volume = par && ItemDe(*par).b == Propriedade::VE;
    u.stentalpiap1->setVisible(!entalpia);
    leEntalpia_->setVisible(entalpia);
    u.stvep1->setVisible(!volume);
    leVolume_->setVisible(volume);
    AbreCampo(leEntalpia_, entalpia);
    AbreCampo(leVolume_, volume);
    if (!u.RBPontoEstado->isChecked()) return;
    if (!par) {
        AbreCampo(u.LETBS, true);
        for (QLineEdit* e : {u.EPROP0, u.EPROP1, u.EPROP2}) AbreCampo(e, true);
        AbreCampo(u.EPROP3, false);
        return;
    }
    const ItemPar& i = ItemDe(*par);
    for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3}) AbreCampo(e, false);
    AbreCampo(CampoDaPropriedade(i.a), true);
    AbreCampo(CampoDaPropriedade(i.b), true);
}

void TFArvent::EscolhePar() {
    auto& u = *ui_;
    // The fields now mean other things: what they held goes.
    for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, leEntalpia_, leVolume_}) e->clear();
    AplicaPar();
    if (const auto par = ParEscolhido()) CampoDaPropriedade(ItemDe(*par).a)->setFocus();
    else u.LETBS->setFocus();
}

bool TFArvent::LePar(ParEstado par) {
    const ItemPar& i = ItemDe(par);
    const QLineEdit* lendo = CampoDaPropriedade(i.a);
    try {
        PedidoPar p;
        p.par = par;
        p.modelo = sessao_.modelo;
        p.a = NaUnidadeDoModelo(i.a, LeCampo(lendo));
        lendo = CampoDaPropriedade(i.b);
        p.b = NaUnidadeDoModelo(i.b, LeCampo(lendo));
        pedidoPar_ = p;
    } catch (const ErroConversao&) {
        MensagemCampoInvalido(lendo);
        return false;
    }
    if (const auto r = ConferePar(*pedidoPar_)) {
        Mensagem(TextoRecusa(*r));
        return false;
    }
    return true;
}

void TFArvent::EstadoDoPar(bool montargrafico) {
    const CalculoEstado c = CalculaPar(*pedidoPar_, sessao_.Patm);
    if (c.recusa) {
        Mensagem(TextoRecusa(*c.recusa));
        return;
    }
    MostrarEstado(c.estado, montargrafico);
    EscreveCamposDoPar(c.estado);
}

void TFArvent::EscreveCamposDoPar(Estado s) {
    // The typed enthalpy or volume shows the state's own value, as the
    // other fields do.
    s.Patm = sessao_.Patm;
    for (auto [campo, p] : {std::pair{leEntalpia_, Propriedade::E}, std::pair{leVolume_, Propriedade::VE}}) {
        const Grandeza& g = GrandezaDe(p);
        if (!campo->isHidden()) EscreveValor(campo, FormatoDe(g), unidades_, g.valorSI(s));
    }
}

}  // namespace arvent
