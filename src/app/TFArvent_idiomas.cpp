// The main window's languages: the choice kept in arvent.ini, the language
// file read into the interface texts, and Qt's own dialogs in the same
// language.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QTranslator>

#include "app/TFArvent.h"
#include "chart/GraficoPsicrometrico.h"
#include "common/ini.h"
#include "common/interacao.h"
#include "psychro/pedidos.h"
#include "ui_TFArvent.h"

namespace arvent {

void TFArvent::Idioma(int id) {
    sessao_.idioma = LinguaDoNumero(id);
    ArquivoIni ini(arqini_);
    ini.Escrever("Idioma", "ID", QString::number(id));
    ini.Gravar();
}

void TFArvent::RBBrasilClick() { Acao([this] { Idioma(0); LerXML(); }); }
void TFArvent::RBInglesClick() { Acao([this] { Idioma(1); LerXML(); }); }
void TFArvent::RBEspanholClick() { Acao([this] { Idioma(2); LerXML(); }); }

void TFArvent::LerXML() {
    try {
        textos_ = LerArquivoIdioma(caminho_ + NomeArquivoIdioma(NumeroDaLingua(sessao_.idioma)));
    } catch (const ErroIdioma&) {
        // The texts in use stay, and say it in their language.
        interacao_.ErroGeral(this, textos_.auxerroidioma.arg(caminho_ + NomeArquivoIdioma(NumeroDaLingua(sessao_.idioma))));
        return;
    }
    AplicarTextos();
    TraduzirQt();
}

// Qt's own dialogs (file dialogs, "replace?" questions) in the chosen
// language too, when Debian's Qt translations are installed.
void TFArvent::TraduzirQt() {
    static const char* const nomes[] = {"qtbase_pt_BR", "qtbase_en", "qtbase_es"};
    if (traducaoQt_) QCoreApplication::removeTranslator(traducaoQt_.get());
    traducaoQt_ = std::make_unique<QTranslator>();
    const int i = NumeroDaLingua(sessao_.idioma);
    if (traducaoQt_->load(QLatin1String(nomes[i]), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducaoQt_.get());
}

void TFArvent::AplicarTextos() {
    auto& u = *ui_;
    const Textos& t = textos_;
    const auto moldura = [](const QString& s) { return QLatin1Char(' ') + s + QLatin1Char(' '); };
    u.btnSalvar->setText(t.msgbtnsalvar);
    u.btnSobre->setText(t.msgbtnsobre);
    u.btnSair->setText(t.msgbtnsair);
    u.RBPontoEstado->setText(t.msgabapontoestado);
    u.RBProcessos->setText(t.msgabaprocessos);
    u.RBEquilibrio->setText(t.auxgbequilibrio);
    AplicarLegendasUnidades();
    AplicarTextosModelo();
    AplicarTextosPar();
    {
        // Refilled in the new language with the process still chosen: the
        // fields opened for it and the next "Desenhar" go on with it. Out of
        // the process analysis, as at start, nothing is chosen.
        const QSignalBlocker b(u.RBProc);
        const QVariant escolhido = u.RBProcessos->isChecked() ? u.RBProc->currentData() : QVariant();
        QStringList antes;
        for (int i = 0; i < u.RBProc->count(); ++i) antes << u.RBProc->itemText(i);
        u.RBProc->clear();
        // Each item carries its process and the colour its path has on the chart.
        for (const DefinicaoProcesso& d : TabelaProcessos()) {
            if (!d.naJanela) continue;
            const QString* texto = TextoDaTag(t, d.tag);
            const QString nome = texto ? *texto : QString();
            QPixmap p(16, 10);
            p.fill(Qt::transparent);
            QPainter g(&p);
            g.setPen(QPen(QColor::fromRgb(d.cor), 3));
            g.drawLine(1, 5, 15, 5);
            g.end();
            const int i = u.RBProc->count();
            u.RBProc->addItem(QIcon(p), nome, static_cast<int>(d.processo));
            // The legend names the processes already drawn in the new language.
            if (i < antes.size()) u.Graf->RenomearLegenda(antes[i], nome);
        }
        u.RBProc->setCurrentIndex(escolhido.isValid() ? u.RBProc->findData(escolhido) : -1);
    }
    u.blimpar->setText(t.msgbtnlimpar);
    u.btnlimpar->setText(t.msgbtnlimpar);
    u.btnDesenhar->setText(t.msgdesenhargrafico);
    u.btnpontos->setText(t.auxbotaoponto);
    u.btnpsicrometro->setText(t.auxpsicrometro);
    u.btnCalcular->setText(t.auxcalcular);
    u.btnAjuda->setText(t.auxajuda);
    u.btnTutorial->setText(t.auxtutorial);
    u.btnEscala->setText(t.auxescala);
    btnImprimir_->setText(t.auxmsgimprimir);
    btnClima_->setText(t.auxclima);
    u.gbtipografico->setTitle(moldura(t.auxgbtipografico));
    u.gbparametrosgrafico->setTitle(moldura(t.auxgbparametrosgrafico));
    u.gbproppontos->setTitle(moldura(t.auxgbpropriedadeponto));
    u.gbpropgrafico->setTitle(moldura(t.auxgbpropriedadegrafico));

    resultados_.Retraduz();
    u.lbgrafico->setText(t.auxtitulografico);
    u.chkCruz->setText(t.auxusarcruz);
    if (auto* a = findChild<QAction*>(QStringLiteral("BSeTBU1"))) a->setText(t.auxmenutbstbu);
    if (auto* a = findChild<QAction*>(QStringLiteral("BSeUR1"))) a->setText(t.auxmenutbsur);
    btnLegivel_->setText(t.auxestilolegivel);
    // The titles of what the chart shows now, not only of the next drawing
    // (as the language file writes them: the chart puts its units in).
    u.Graf->DefinirTitulos(t.auxtbs, t.auxrm, t.auxppv);
    u.Graf->replot();
    if (equilibrioLiberado_) u.RBEquilibrio->setToolTip(t.auxdicaequilibrio);
    AplicarTeclado();
}

void TFArvent::AplicarLegendasUnidades() {
    auto& u = *ui_;
    const Textos& t = textos_;
    // Every caption with a unit says the unit in use.
    const auto U = [this](const QString& s) { return ComUnidadesDoSistema(s); };
    u.staltitude->setText(U(t.msgaltitude));
    u.stgbs->setText(U(t.auxtbsprop));
    u.stgbm->setText(U(t.auxtbuprop));
    u.stgpo->setText(U(t.auxtptoorvalhoprop));
    u.sttbs->setText(U(t.auxtbs));
    u.stEPROP0->setText(U(t.auxtbu));
    u.stEPROP1->setText(U(t.auxtptoorvalho));
    u.stEPROP2->setText(U(t.auxur));
    u.strazaomistura->setText(U(t.auxrm));
    u.stpressaoatm->setText(U(t.auxpatm));
    u.stpvs->setText(U(t.auxpvs));
    u.stppv->setText(U(t.auxppv));
    u.stentalpia->setText(U(t.auxentalpia));
    u.stvolesp->setText(U(t.auxvolesp));
    u.stvazaoar->setText(U(t.auxvazaototalm3h));
    u.stgur->setText(U(t.auxur));
    u.stgrm->setText(U(t.auxrm));
    u.stge->setText(U(t.auxentalpia));
    u.stgppv->setText(U(t.auxppv));
    u.stgve->setText(U(t.auxvolesp));
    u.stpatm->setText(U(t.auxpatmprop));
    u.stgpvs->setText(U(t.auxpvsprop));
    AplicarTextosEquipamento();
}

}  // namespace arvent
