// The coil, the steam humidification and the evaporative cooler in the main
// window: their own fields under the process list (the apparatus dew point
// and bypass factor, the steam's temperature, the effectiveness), the choice
// of which set of inputs the coil and the steam are given, and what only
// they answer (the apparatus point found from an outlet, the condensate).
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <string_view>

#include "app/TFArvent.h"
#include "app/unidades.h"
#include "psychro/pedidos.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

inline constexpr FormatoValor kFormatoTemperatura{Dimensao::Temperatura, 2, 2};
inline constexpr FormatoValor kFormatoRazao{Dimensao::Adimensional, 3, 3};
inline constexpr FormatoValor kFormatoCondensado{Dimensao::VazaoMassica, 3, 3};

// The panel's fields: the option of the process table each one takes (none:
// a result only), its object name ("LE" and the option, as CampoDoValor
// finds it), its caption and how it is written.
struct CampoEquipamento {
    std::string_view opcao;
    const char* nome;
    QString Textos::*legenda;
    FormatoValor formato;
};
const CampoEquipamento kCampos[] = {
    {"tadp", "LETADP", &Textos::auxtadp, kFormatoTemperatura},
    {"fator-desvio", "LEFATORDESVIO", &Textos::auxfatordesvio, kFormatoRazao},
    {"tvapor", "LETVAPOR", &Textos::auxtvapor, kFormatoTemperatura},
    {"efetividade", "LEEFETIVIDADE", &Textos::auxefetividade, kFormatoRazao},
    {{}, "LECONDENSADO", &Textos::auxcondensado, kFormatoCondensado},
};

// The selector's texts of the two sets, by treatment.
struct Conjuntos {
    Processo processo;
    QString Textos::*primeiro;
    QString Textos::*segundo;
};
const Conjuntos kConjuntos[] = {
    {Processo::Serpentina, &Textos::auxconjuntoadp, &Textos::auxconjuntosaida},
    {Processo::Vapor, &Textos::auxconjuntorm2, &Textos::auxconjuntour2},
};

const Conjuntos* ConjuntosDe(const DefinicaoProcesso* d) {
    for (const Conjuntos& c : kConjuntos)
        if (d && c.processo == d->processo) return &c;
    return nullptr;
}

QLineEdit* Campo(const QWidget* painel, const CampoEquipamento& c) {
    return painel->findChild<QLineEdit*>(QLatin1String(c.nome));
}

QLabel* Legenda(const QWidget* painel, const CampoEquipamento& c) {
    return painel->findChild<QLabel*>(QLatin1String("st") + QLatin1String(c.nome));
}

bool Usa(const DefinicaoProcesso* d, std::string_view opcao) {
    if (!d) return false;
    for (const CampoProcesso& c : d->campos)
        if (c.opcao == opcao) return true;
    return false;
}

}  // namespace

void TFArvent::CriarCamposEquipamento() {
    auto& u = *ui_;
    panelEquipamento_ = new QWidget(u.gbtipografico);
    panelEquipamento_->setObjectName(QStringLiteral("panelequipamento"));
    auto* grade = new QGridLayout(panelEquipamento_);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setVerticalSpacing(3);
    stConjunto_ = new QLabel(panelEquipamento_);
    cbConjunto_ = new QComboBox(panelEquipamento_);
    cbConjunto_->setObjectName(QStringLiteral("CBConjunto"));
    // Each item carries its set's number.
    cbConjunto_->addItem(QString(), 1);
    cbConjunto_->addItem(QString(), 2);
    stConjunto_->setBuddy(cbConjunto_);
    grade->addWidget(stConjunto_, 0, 0);
    grade->addWidget(cbConjunto_, 0, 1, 1, 3);
    // The coil's pair on one row; each of the others on its own.
    const int linhas[][2] = {{1, 0}, {1, 2}, {2, 0}, {3, 0}, {4, 0}};
    int i = 0;
    for (const CampoEquipamento& c : kCampos) {
        auto* rotulo = new QLabel(panelEquipamento_);
        rotulo->setObjectName(QLatin1String("st") + QLatin1String(c.nome));
        auto* e = new QLineEdit(panelEquipamento_);
        e->setObjectName(QLatin1String(c.nome));
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(u.LETBS2->width());
        MarcaCampo(e, c.formato);
        AbreCampo(e, false);
        rotulo->setBuddy(e);
        grade->addWidget(rotulo, linhas[i][0], linhas[i][1]);
        grade->addWidget(e, linhas[i][0], linhas[i][1] + 1);
        ++i;
    }
    stSemAparelho_ = new QLabel(panelEquipamento_);
    stSemAparelho_->setObjectName(QStringLiteral("stsemaparelho"));
    stSemAparelho_->setWordWrap(true);
    grade->addWidget(stSemAparelho_, 5, 0, 1, 4);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(2, 1);
    u.layTipoGrafico->addWidget(panelEquipamento_, 2, 0, 1, 4);
    // Tab goes from the process list through the panel, then on as before.
    QWidget* antes = cbConjunto_;
    setTabOrder(u.RBProc, cbConjunto_);
    for (const CampoEquipamento& c : kCampos) {
        QLineEdit* e = Campo(panelEquipamento_, c);
        setTabOrder(antes, e);
        antes = e;
    }
    // The user's pick only: the program sets it with the signals blocked.
    connect(cbConjunto_, &QComboBox::currentIndexChanged, this, [this] {
        Acao([this] {
            if (const DefinicaoProcesso* d = ProcessoEscolhido(*ui_)) AbreCamposDoConjunto(*d);
        });
    });
    PreparaCamposEquipamento(nullptr);
}

void TFArvent::AplicarTextosEquipamento() {
    if (!panelEquipamento_) return;
    for (const CampoEquipamento& c : kCampos)
        Legenda(panelEquipamento_, c)->setText(ComUnidadesDoSistema(textos_.*(c.legenda)));
    // Empty, the steam is at its default temperature: the field says which.
    for (const CampoProcesso& c : DefinicaoDe(Processo::Vapor).campos)
        if (c.padrao)
            Campo(panelEquipamento_, kCampos[2])
                ->setPlaceholderText(TextoValor(kFormatoTemperatura, unidades_, *c.padrao));
    stConjunto_->setText(textos_.auxconjunto);
    stSemAparelho_->setText(textos_.auxsemaparelho);
    const Conjuntos* c = ConjuntosDe(ProcessoEscolhido(*ui_));
    cbConjunto_->setItemText(0, c ? textos_.*(c->primeiro) : QString());
    cbConjunto_->setItemText(1, c ? textos_.*(c->segundo) : QString());
    for (const CampoEquipamento& c : kCampos)
        Campo(panelEquipamento_, c)->setAccessibleName(Legenda(panelEquipamento_, c)->text());
}

void TFArvent::PreparaCamposEquipamento(const DefinicaoProcesso* d) {
    const Conjuntos* conjuntos = ConjuntosDe(d);
    {
        const QSignalBlocker b(cbConjunto_);
        cbConjunto_->setCurrentIndex(0);
    }
    stConjunto_->setVisible(conjuntos);
    cbConjunto_->setVisible(conjuntos);
    bool algum = conjuntos;
    for (const CampoEquipamento& c : kCampos) {
        QLineEdit* e = Campo(panelEquipamento_, c);
        // The condensate shows with a result only.
        const bool usa = !c.opcao.empty() && Usa(d, c.opcao);
        algum = algum || usa;
        e->clear();
        AbreCampo(e, false);
        e->setVisible(usa);
        Legenda(panelEquipamento_, c)->setVisible(usa);
    }
    stSemAparelho_->hide();
    panelEquipamento_->setVisible(algum);
    AplicarTextosEquipamento();
}

int TFArvent::ConjuntoEscolhido() const {
    if (!ConjuntosDe(ProcessoEscolhido(*ui_))) return 1;
    return cbConjunto_->currentData().toInt();
}

void TFArvent::Equipamento(const CalculoProcesso& r, bool montargrafico) {
    auto& u = *ui_;
    QuadroProcesso(r, montargrafico, false);
    const Processo processo = pedidoProcesso_.processo;
    // Point 2 moved onto the curve, not merely saturated (a coil's bypass
    // factor of 0 leaves its outlet at the apparatus point without fog).
    u.LNeblina->setVisible(r.neblina);
    if (processo == Processo::Serpentina) {
        QLineEdit* tadp = Campo(panelEquipamento_, kCampos[0]);
        QLineEdit* fator = Campo(panelEquipamento_, kCampos[1]);
        // Found from the outlet: written into the set's closed fields.
        if (pedidoProcesso_.alternativa == 2) {
            if (r.aparelho && r.fatorDesvio) {
                EscreveValor(tadp, kFormatoTemperatura, unidades_, r.aparelho->TBS);
                EscreveValor(fator, kFormatoRazao, unidades_, *r.fatorDesvio);
            } else {
                tadp->clear();
                fator->clear();
            }
        }
        stSemAparelho_->setVisible(!r.aparelho);
        QLineEdit* condensado = Campo(panelEquipamento_, kCampos[4]);
        condensado->setVisible(r.condensado.has_value());
        Legenda(panelEquipamento_, kCampos[4])->setVisible(r.condensado.has_value());
        if (r.condensado) EscreveValor(condensado, kFormatoCondensado, unidades_, *r.condensado);
        else condensado->clear();
    }
    if (montargrafico) grafico_.Equipamento(processo, r, textos_.auxrotuloadp, sessao_.modelo);
}

QString TFArvent::RotuloCampoEquipamento(const QLineEdit* e) const {
    if (!panelEquipamento_ || e->parentWidget() != panelEquipamento_) return {};
    for (const CampoEquipamento& c : kCampos)
        if (Campo(panelEquipamento_, c) == e) return Legenda(panelEquipamento_, c)->text().simplified();
    return {};
}

}  // namespace arvent
