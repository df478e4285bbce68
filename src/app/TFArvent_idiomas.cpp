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
#include "comum/ini.h"
#include "comum/interacao.h"
#include "psychro/pedidos.h"
#include "ui_TFArvent.h"

namespace arvent {

void TFArvent::Idioma(int id) {
    sessao_.flagidioma = id;
    ArquivoIni ini(arqini_);
    ini.Escrever("Idioma", "ID", QString::number(id));
    ini.Gravar();
}

void TFArvent::RBBrasilClick() { Acao([this] { Idioma(0); LerXML(); }); }
void TFArvent::RBInglesClick() { Acao([this] { Idioma(1); LerXML(); }); }
void TFArvent::RBEspanholClick() { Acao([this] { Idioma(2); LerXML(); }); }

void TFArvent::LerXML() {
    try {
        textos_ = LerArquivoIdioma(caminho_ + NomeArquivoIdioma(sessao_.flagidioma));
    } catch (const ErroIdioma&) {
        // The texts in use stay, and say it in their language.
        interacao_.ErroGeral(this, textos_.auxerroidioma.arg(caminho_ + NomeArquivoIdioma(sessao_.flagidioma)));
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
    const int i = sessao_.flagidioma >= 0 && sessao_.flagidioma <= 2 ? sessao_.flagidioma : 0;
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
    u.staltitude->setText(t.msgaltitude);
    AplicarTextosModelo();
    {
        // Refilled in the new language with the process still chosen: the
        // fields opened for it and the next "Desenhar" go on with it. Out of
        // the process analysis, as at start, nothing is chosen.
        const QSignalBlocker b(u.RBProc);
        const int escolhido = u.RBProcessos->isChecked() ? u.RBProc->currentIndex() : -1;
        QStringList antes;
        for (int i = 0; i < u.RBProc->count(); ++i) antes << u.RBProc->itemText(i);
        u.RBProc->clear();
        // Each item carries the colour its path has on the chart.
        const QString itens[5] = {t.auxaqueceresfria, t.auxumidadiabur, t.auxumidadiabrm,
                                  t.auxmist2fluxostemp, t.auxmist2fluxos};
        for (int i = 0; i < 5; ++i) {
            QPixmap p(16, 10);
            p.fill(Qt::transparent);
            QPainter g(&p);
            g.setPen(QPen(QColor::fromRgb(TabelaProcessos()[static_cast<size_t>(i)].cor), 3));
            g.drawLine(1, 5, 15, 5);
            g.end();
            u.RBProc->addItem(QIcon(p), itens[i]);
            // The legend names the processes already drawn in the new language.
            if (i < antes.size()) u.Graf->RenomearLegenda(antes[i], itens[i]);
        }
        u.RBProc->setCurrentIndex(escolhido);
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
    u.stgbs->setText(t.auxtbsprop);
    u.stgbm->setText(t.auxtbuprop);
    u.stgpo->setText(t.auxtptoorvalhoprop);

    u.sttbs->setText(t.auxtbs);
    u.stEPROP0->setText(t.auxtbu);
    u.stEPROP1->setText(t.auxtptoorvalho);
    u.stEPROP2->setText(t.auxur);
    u.strazaomistura->setText(t.auxrm);
    u.stpressaoatm->setText(t.auxpatm);
    u.stpvs->setText(t.auxpvs);
    u.stppv->setText(t.auxppv);
    u.stentalpia->setText(t.auxentalpia);
    u.stvolesp->setText(t.auxvolesp);
    u.stvazaoar->setText(t.auxvazaototalm3h);
    resultados_.Retraduz();
    u.stgur->setText(t.auxur);
    u.stgrm->setText(t.auxrm);
    u.stge->setText(t.auxentalpia);
    u.stgppv->setText(t.auxppv);
    u.stgve->setText(t.auxvolesp);
    u.lbgrafico->setText(t.auxtitulografico);
    u.stpatm->setText(t.auxpatmprop);
    u.stgpvs->setText(t.auxpvsprop);
    u.chkCruz->setText(t.auxusarcruz);
    if (auto* a = findChild<QAction*>(QStringLiteral("BSeTBU1"))) a->setText(t.auxmenutbstbu);
    if (auto* a = findChild<QAction*>(QStringLiteral("BSeUR1"))) a->setText(t.auxmenutbsur);
    btnLegivel_->setText(t.auxestilolegivel);
    // The titles of what the chart shows now, not only of the next drawing.
    u.Graf->DefinirTitulos(t.auxtbs, t.auxrm, t.auxppv);
    u.Graf->replot();
    if (equilibrioLiberado_) u.RBEquilibrio->setToolTip(t.auxdicaequilibrio);
    AplicarTeclado();
}

}  // namespace arvent
