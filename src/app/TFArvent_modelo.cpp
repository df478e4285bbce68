// The moist-air model of the main window: the choice in the chart-parameters
// panel, the altitude or pressure entry it opens, both kept in arvent.ini
// under [Modelo] (Modelo 0 the program's own, 1 ASHRAE 2017; EntradaPressao
// 1 the field holds the pressure).
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/TFArvent.h"
#include "app/unidades.h"
#include "common/ini.h"
#include "i18n/textos.h"
#include "psychro/modelo.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"
#include "ui_TFArvent.h"

namespace arvent {

void TFArvent::CriarEscolhaModelo() {
    auto& u = *ui_;
    QHBoxLayout* layout = u.layParametros;
    cbPressao_ = new QComboBox(u.gbparametrosgrafico);
    cbPressao_->setObjectName(QStringLiteral("CBPressao"));
    // Each item carries what it chooses: the field holds the pressure.
    cbPressao_->addItem(QString(), false);
    cbPressao_->addItem(QString(), true);
    cbPressao_->setMinimumWidth(u.staltitude->minimumWidth());
    layout->insertWidget(layout->indexOf(u.staltitude), cbPressao_);
    stModelo_ = new QLabel(u.gbparametrosgrafico);
    stModelo_->setObjectName(QStringLiteral("stmodelo"));
    cbModelo_ = new QComboBox(u.gbparametrosgrafico);
    cbModelo_->setObjectName(QStringLiteral("CBModelo"));
    // Each item carries its model.
    for (const DefinicaoModelo& m : TabelaModelos())
        cbModelo_->addItem(QString::fromUtf8(m.titulo.data(), static_cast<qsizetype>(m.titulo.size())),
                           static_cast<int>(m.modelo));
    stModelo_->setBuddy(cbModelo_);
    const int depois = layout->indexOf(u.LEAlt) + 1;
    layout->insertSpacing(depois, 12);
    layout->insertWidget(depois + 1, stModelo_);
    layout->insertWidget(depois + 2, cbModelo_);
    setTabOrder(u.LEAlt, cbModelo_);
    // The user's picks only: the program sets them with the signals blocked.
    connect(cbModelo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        Acao([this, i] { EscolheModelo(static_cast<ModeloAr>(cbModelo_->itemData(i).toInt())); });
    });
    connect(cbPressao_, &QComboBox::currentIndexChanged, this,
            [this](int i) { Acao([this, i] { EscolheEntradaPressao(cbPressao_->itemData(i).toBool()); }); });
    connect(u.LEAlt, &QLineEdit::textChanged, this, [this] { MostrarNotaAltitude(); });
    AplicarTextosModelo();
}

void TFArvent::AplicarTextosModelo() {
    if (!cbModelo_) return;
    stModelo_->setText(textos_.auxmodelo);
    if (stUnidades_) stUnidades_->setText(textos_.auxunidades);
    cbPressao_->setItemText(cbPressao_->findData(false), ui_->staltitude->text());
    cbPressao_->setItemText(cbPressao_->findData(true), ComUnidadesDoSistema(textos_.auxpatmentrada));
    MostrarNotaAltitude();
}

void TFArvent::MostrarNotaAltitude() {
    QLabel* nota = ui_->stnotaaltitude;
    std::optional<AltitudeDuvidosa> d;
    if (DefinicaoDe(sessao_.modelo).confereAltitude) {
        try {
            d = ConfereAltitude(LeCampo(ui_->LEAlt, Dimensao::Altitude));
        } catch (const std::exception&) {
            // No altitude yet: the calculation will say so.
        }
    }
    if (d) {
        // The two pressures in the units in use.
        const auto pressao = [this](double kPa) { return TextoValor(kFormatoPressao, unidades_, kPa); };
        QString texto = textos_.auxnotaaltitude;
        if (unidades_ == SistemaUnidades::IP)
            texto.replace(QLatin1String("%1 kPa"), QLatin1String("%1 psia"))
                .replace(QLatin1String("%2 kPa"), QLatin1String("%2 psia"));
        nota->setText(texto.arg(pressao(d->propria), pressao(d->padrao)));
    }
    nota->setVisible(d.has_value());
}

void TFArvent::MostrarModelo() {
    const bool pressaoDigitavel = DefinicaoDe(sessao_.modelo).pressaoDigitavel;
    {
        const QSignalBlocker a(cbModelo_), b(cbPressao_);
        cbModelo_->setCurrentIndex(cbModelo_->findData(static_cast<int>(sessao_.modelo)));
        cbPressao_->setCurrentIndex(cbPressao_->findData(sessao_.entradaPressao));
    }
    // The pressure can be typed with some models only; the choice then
    // takes the caption's place on the field's row.
    MarcaCampo(ui_->LEAlt, DigitaPressao() ? kFormatoPressao : kFormatoAltitude);
    cbPressao_->setVisible(pressaoDigitavel);
    ui_->staltitude->setVisible(!pressaoDigitavel);
    MostrarNotaAltitude();
}

void TFArvent::LerModeloIni() {
    if (!QFileInfo::exists(arqini_)) return;
    const ArquivoIni ini(arqini_);
    // A hand-edited value that is neither means the program's own model.
    sessao_.modelo = ModeloDoIni(ini.Ler("Modelo", "Modelo", QStringLiteral("0")).toStdString())
                         .value_or(ModeloAr::Arvent);
    sessao_.entradaPressao = ini.Ler("Modelo", "EntradaPressao", QStringLiteral("0")) == QLatin1String("1");
    if (DigitaPressao()) ui_->LEAlt->setText(TextoValor(kFormatoPressao, unidades_, kAtmPadrao));
}

bool TFArvent::DigitaPressao() const {
    return DefinicaoDe(sessao_.modelo).pressaoDigitavel && sessao_.entradaPressao;
}

void TFArvent::GravarModeloIni() {
    ArquivoIni ini(arqini_);
    const std::string_view valor = DefinicaoDe(sessao_.modelo).ini;
    ini.Escrever("Modelo", "Modelo", QString::fromLatin1(valor.data(), static_cast<qsizetype>(valor.size())));
    ini.Escrever("Modelo", "EntradaPressao", sessao_.entradaPressao ? QStringLiteral("1") : QStringLiteral("0"));
    ini.Gravar();
}

void TFArvent::EscolheModelo(ModeloAr modelo) {
    if (modelo == sessao_.modelo) return;
    const bool pressaoAntes = DigitaPressao();
    sessao_.modelo = modelo;
    // The field changes meaning with the model when the pressure is typed.
    ConverteLocal(pressaoAntes);
    // What is shown was computed under the other model: cleared as
    // "Limpar" clears it, the pressure of the last calculation and the
    // read-out under the mouse with it.
    blimparClick();
    btnlimparClick();
    for (QLabel* l : {ui_->sttbsg, ui_->sttbmg, ui_->sttpog, ui_->sturg, ui_->strmg, ui_->stpatmg,
                      ui_->stpvsg, ui_->stppvg, ui_->steg, ui_->stveg})
        l->clear();
    sessao_.Patm = 0;
    sessao_.BGraf = false;
    MostrarModelo();
    GravarModeloIni();
}

void TFArvent::EscolheEntradaPressao(bool pressao) {
    if (pressao == sessao_.entradaPressao) return;
    sessao_.entradaPressao = pressao;
    ConverteLocal(!pressao);
    GravarModeloIni();
}

void TFArvent::ConverteLocal(bool eraPressao) {
    const bool pressao = DigitaPressao();
    if (pressao == eraPressao) return;
    QLineEdit* campo = ui_->LEAlt;
    const QString digitado = campo->text();
    if (localDigitado_ && localDigitado_->pressao == pressao && localDigitado_->escrito == digitado) {
        campo->setText(localDigitado_->texto);
        localDigitado_.reset();
        return;
    }
    // The same site under the rule of the model now in use; a text that is
    // no site starts again from sea level.
    const FuncoesAr& f = FuncoesDe(sessao_.modelo);
    const FormatoValor agora = pressao ? kFormatoPressao : kFormatoAltitude;
    // Whole metres (or feet) read as typed: "600", not "600,0".
    const auto texto = [&](double valorSI) {
        QString t = TextoValor(agora, unidades_, valorSI);
        if (!pressao && t.endsWith(QLatin1String(",0"))) t.chop(2);
        return t;
    };
    QString escrito = texto(pressao ? kAtmPadrao : 0);
    try {
        const double v = LeCampo(campo, eraPressao ? Dimensao::Pressao : Dimensao::Altitude);
        const double convertido = pressao ? f.PressaoAtmosferica(v) : f.AltitudeDaPressao(v);
        if (!pressao || PressaoAtmosfericaAceita(convertido)) escrito = texto(convertido);
    } catch (const std::exception&) {
    }
    MarcaCampo(campo, agora);
    campo->setText(escrito);
    localDigitado_ = LocalDigitado{digitado, escrito, eraPressao};
}

}  // namespace arvent
