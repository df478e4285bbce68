// The main window's units: SI (as the program has always shown) or
// inch-pound, chosen beside the language and kept in arvent.ini under
// [Unidades] (Sistema si or ip). The session and every calculation stay in
// SI; the fields are read and written in the units chosen.
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/TFArvent.h"
#include "app/unidades.h"
#include "common/ini.h"
#include "i18n/mensagens.h"
#include "base/numeros.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {
const char* const kSecaoUnidades = "Unidades";
}  // namespace

void TFArvent::CriarEscolhaUnidades() {
    auto& u = *ui_;
    // With the language, at the top of the window: the settings of how the
    // window speaks. The model's row has no room left in every language.
    QHBoxLayout* layout = u.layIdioma;
    QWidget* pai = layout->parentWidget();
    stUnidades_ = new QLabel(pai);
    stUnidades_->setObjectName(QStringLiteral("stunidades"));
    cbUnidades_ = new QComboBox(pai);
    cbUnidades_->setObjectName(QStringLiteral("CBUnidades"));
    // The item's data is the system's name in arvent.ini.
    cbUnidades_->addItem(QString::fromUtf8("SI (°C)"), QStringLiteral("si"));
    cbUnidades_->addItem(QString::fromUtf8("IP (°F)"), QStringLiteral("ip"));
    cbUnidades_->setToolTip(QString::fromUtf8("SI: °C, g/kg, kPa, kJ/kg, m³/kg, m, m³/h\nIP: °F, gr/lb, psia, Btu/lb, ft³/lb, ft, cfm"));
    cbUnidades_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stUnidades_->setBuddy(cbUnidades_);
    layout->addWidget(stUnidades_);
    layout->addWidget(cbUnidades_);
    connect(cbUnidades_, &QComboBox::currentIndexChanged, this, [this](int i) {
        Acao([this, i] {
            if (const auto s = SistemaDoNome(cbUnidades_->itemData(i).toString().toStdString())) EscolheUnidades(*s);
        });
    });
    auto& c = *ui_;
    for (QLineEdit* e : {c.LETBS, c.LETBS2, c.EPROP0, c.EPROP0_2, c.EPROP1, c.EPROP1_2})
        MarcaCampo(e, FormatoDe(GrandezaDe(Propriedade::TBS)));
    for (QLineEdit* e : {c.EPROP2, c.EPROP2_2}) MarcaCampo(e, FormatoDe(GrandezaDe(Propriedade::UR)));
    for (QLineEdit* e : {c.EPROP3, c.EPROP3_2}) MarcaCampo(e, FormatoDe(GrandezaDe(Propriedade::UA)));
    for (QLineEdit* e : {c.EPROP4, c.EPROP4_2}) MarcaCampo(e, kFormatoVazao);
    MarcaCampo(c.LEAlt, kFormatoAltitude);
}

void TFArvent::MostrarUnidades() {
    const QSignalBlocker b(cbUnidades_);
    cbUnidades_->setCurrentIndex(cbUnidades_->findData(QString::fromLatin1(NomeSistema(unidades_).data())));
}

void TFArvent::LerUnidadesIni() {
    if (!QFileInfo::exists(arqini_)) return;
    const ArquivoIni ini(arqini_);
    // A hand-edited value that is neither means SI.
    unidades_ = SistemaDoNome(ini.Ler(kSecaoUnidades, "Sistema", QStringLiteral("si")).trimmed().toLower().toStdString())
                    .value_or(SistemaUnidades::SI);
    resultados_.DefinirUnidades(unidades_);
    grafico_.DefinirUnidades(unidades_);
}

void TFArvent::GravarUnidadesIni() {
    ArquivoIni ini(arqini_);
    ini.Escrever(kSecaoUnidades, "Sistema", QString::fromLatin1(NomeSistema(unidades_).data()));
    ini.Gravar();
}

void TFArvent::EscolheUnidades(SistemaUnidades s) {
    if (s == unidades_) return;
    const SistemaUnidades antes = unidades_;
    unidades_ = s;
    resultados_.DefinirUnidades(s);
    // What is on screen is the same state in the other units: nothing is
    // computed again, nothing typed is lost.
    ConverteValores(this, antes, s);
    // A site typed before no longer reads in these units.
    localDigitado_.reset();
    AplicarLegendasUnidades();
    AplicarTextosModelo();
    RotularCampos();
    resultados_.RotulosComUnidades();
    grafico_.DefinirUnidades(s);
    MostrarNotaAltitude();
    MostrarUnidades();
    GravarUnidadesIni();
}

QString TFArvent::ComUnidadesDoSistema(const QString& texto) const {
    return QString::fromStdString(ComUnidades(texto.toStdString(), unidades_));
}

double TFArvent::LeCampo(const QLineEdit* e, Dimensao d) const {
    // A value converted by a change of units computes as before the change,
    // not as its rounded text.
    if (const auto v = ValorConvertido(e, unidades_)) return *v;
    return ParaSI(d, unidades_, LeNumeroDigitado(e->text().toStdString()));
}

QString TFArvent::TextoRecusa(Recusado r) const {
    // The values refusals name: a temperature, a saturated mixing ratio.
    if (r.motivo == Recusa::TBS2AbaixoDaTBU || r.motivo == Recusa::TADPAcimaDoTPO)
        r.limite = DeSI(Dimensao::Temperatura, unidades_, r.limite);
    if (r.motivo == Recusa::UAAlemSaturacao && unidades_ != SistemaUnidades::SI) {
        // The saturated mixing ratio in grains per pound.
        r.limite = DeSI(Dimensao::RazaoMistura, unidades_, r.limite);
        return TextoDaRecusa(textos_, r).replace(QLatin1String("g/kg"), QString::fromUtf8(Simbolo(Dimensao::RazaoMistura, unidades_).data()));
    }
    return TextoDaRecusa(textos_, r);
}

double TFArvent::LeCampo(const QLineEdit* e) const {
    if (const auto d = DimensaoDoCampo(e)) return LeCampo(e, *d);
    return LeNumeroDigitado(e->text().toStdString());
}

}  // namespace arvent
