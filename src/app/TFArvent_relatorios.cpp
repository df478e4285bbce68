// The main window's reports: the text report of the results table, saving
// the chart and the spreadsheets, and the psychrometer-reading conversions.
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableWidget>

#include "GraficoPsicrometrico.h"
#include "TFArvent.h"
#include "TFPontos.h"
#include "erro_arquivo.h"
#include "erros.h"
#include "interacao.h"
#include "leituras.h"
#include "numeros.h"
#include "planilha.h"
#include "psicrometria.h"
#include "relatorio.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {

// The results table as the report shows it (texts trimmed), one line per
// row and a tab between cells: it pastes into a spreadsheet as cells.
QString TabelaTabulada(const Tabela& t) {
    QStringList linhas;
    for (const auto& linha : t) {
        QStringList celulas;
        for (const auto& c : linha) celulas << QString::fromStdString(c).trimmed();
        linhas << celulas.join(QLatin1Char('\t'));
    }
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList ParaQt(const std::vector<std::string>& linhas) {
    QStringList l;
    l.reserve(static_cast<int>(linhas.size()));
    for (const auto& s : linhas) l << QString::fromStdString(s);
    return l;
}

}  // namespace

std::string TFArvent::LinhaModelo() const {
    return textos_.auxmodelousado.toStdString() + " " + std::string(TituloModelo(sessao_.modelo));
}

void TFArvent::MostrarRelatorio(const QString& titulo, const QStringList& linhas,
                                const QString& tabela) {
    auto* FPontos = new TFPontos(titulo, linhas, ui_->btnSalvar->text(), [this] { btnSalvarClick(); }, this);
    const Textos& t = textos_;
    FPontos->DefinirSaidas({&interacao_, t.auxmsgimprimir, t.auxmsgcopiarrelatorio, t.auxmsgcopiartabela,
                            t.auxmsgsalvartexto, t.auxmsgarquivotexto, t.auxerroarquivogravar, tabela});
    FPontos->exec();
}

void TFArvent::btnpontosClick() {
    auto& u = *ui_;
    const QString nomeAnalise = u.RBPontoEstado->isChecked() ? u.RBPontoEstado->text()
                                : u.RBProcessos->isChecked() ? u.RBProcessos->text()
                                                             : QString();
    const QString processo = u.RBProcessos->isChecked() ? u.RBProc->currentText() : QString();
    const bool ashrae = sessao_.modelo == ModeloAr::Ashrae2017;
    const QString rotuloLocal = ashrae ? cbPressao_->currentText() : u.staltitude->text();
    auto linhas = LinhasRelatorio(u.gbtipografico->title().toStdString(), nomeAnalise.toStdString(),
                                  processo.toStdString(), rotuloLocal.toStdString(),
                                  u.LEAlt->text().toStdString(), resultados_.CelulasSGRel());
    // The program's own model goes unsaid, as its reports always have.
    if (ashrae) linhas.insert(linhas.begin() + 4, " " + LinhaModelo());
    MostrarRelatorio(nomeAnalise, ParaQt(linhas), TabelaTabulada(resultados_.CelulasSGRel()));
}

void TFArvent::btnSalvarClick() {
    // The chart picture, then the results and the legend spreadsheets, each
    // behind its own dialog; cancelling one skips only that one.
    const QString tituloFigura = sessao_.BGraf ? textos_.auxsalvarfiggraf : QStringLiteral("Gravar figura do gráfico");
    const QString filtroBmp = QStringLiteral("Bitmaps (*.bmp)"), filtroPng = QStringLiteral("PNG (*.png)");
    const QString filtroSvg = QStringLiteral("SVG (*.svg)"), filtroPdf = QStringLiteral("PDF (*.pdf)");
    QString tipo;
    QString figura = interacao_.ArquivoParaSalvar(
        this, tituloFigura, QStringList{filtroBmp, filtroPng, filtroSvg, filtroPdf}.join(QStringLiteral(";;")),
        QString(), &tipo);
    if (!figura.isEmpty()) {
        // A name without a picture extension takes the type chosen in the dialog.
        if (!GraficoPsicrometrico::FormatoDeImagem(figura))
            figura += tipo == filtroPng   ? QStringLiteral(".png")
                      : tipo == filtroSvg ? QStringLiteral(".svg")
                      : tipo == filtroPdf ? QStringLiteral(".pdf")
                                          : QStringLiteral(".bmp");
        if (!ui_->Graf->SalvarImagem(figura)) {
            interacao_.ErroGeral(this, textos_.auxerrofigura.arg(figura));
            return;
        }
    }
    const QString filtro = QStringLiteral("Planilha de Excel (*.xlsx)");
    QString planilha;  // the one dialog serves both workbooks and keeps the name
    if (ui_->btnpontos->isEnabled()) {
        planilha = interacao_.ArquivoParaSalvar(this, textos_.auxsalvartexto, filtro, QString());
        if (!planilha.isEmpty()) {
            planilha = QString::fromStdString(NomeComExtensaoXlsx(planilha.toStdString()));
            try {
                Tabela celulas = resultados_.CelulasSGRel();
                if (sessao_.modelo == ModeloAr::Ashrae2017)
                    celulas.push_back({textos_.auxmodelousado.toStdString(),
                                       std::string(TituloModelo(sessao_.modelo))});
                SalvarStringGrid(planilha.toStdString(), celulas);
            } catch (const std::exception&) {
                Mensagem(textos_.msgerrosalvarstring);
            }
        }
    }
    if (sessao_.BGraf) {
        // Offered beside the results, never under their name: accepting the
        // suggestion must not replace the workbook just saved.
        const QString sugestao =
            planilha.isEmpty() ? QString()
                               : QFileInfo(planilha).path() + QLatin1Char('/') +
                                     QFileInfo(planilha).completeBaseName() + QStringLiteral("_legenda.xlsx");
        QString legenda = interacao_.ArquivoParaSalvar(this, textos_.auxsalvarlegenda, filtro, sugestao);
        if (legenda.isEmpty()) return;
        legenda = QString::fromStdString(NomeComExtensaoXlsx(legenda.toStdString()));
        Acao([&] {
            std::vector<std::string> rotulos;
            std::vector<std::uint32_t> cores;
            LegendaEquilibrio(rotulos, cores);
            SalvarLegenda(legenda.toStdString(), rotulos, cores);
        });
    }
}

// ---- psychrometer readings ----

void TFArvent::BSeTBU1Click() {
    const QString arquivo = interacao_.ArquivoParaAbrir(this, QString(), QString());
    if (arquivo.isEmpty()) return;
    Acao([&] {
        // Before any calculation the altitude gives the pressure.
        double pressao = sessao_.Patm;
        if (pressao == 0) {
            const auto P = PressaoDoLocal();
            if (!P) return;
            pressao = *P;
        }
        QStringList linhas;
        ConverteLeiturasTexto(arquivo.toStdString(), pressao,
                              [&](std::string_view l) { linhas << QString::fromUtf8(l.data(), static_cast<int>(l.size())); },
                              sessao_.modelo);
        MostrarRelatorio(ui_->btnpsicrometro->text(), linhas);
    });
}

void TFArvent::BSeUR1Click() {
    const QString arquivo = interacao_.ArquivoParaAbrir(this, QString(),
                                                        QStringLiteral("Planilha Excel (*.xls *.xlsx)"));
    if (arquivo.isEmpty()) return;
    ui_->edfileexcel->setText(arquivo);
    Acao([&] {
        const std::string caminho = arquivo.toStdString();
        leituras_ = Lerarquivo(caminho);
        const auto P = PressaoDoLocal();
        if (!P) return;
        sessao_.Patm = *P;
        std::string escrito;
        try {
            escrito = ProcessarLeitura(caminho, sessao_.Patm, leituras_, false, sessao_.modelo);
        } catch (const ErroColunaOcupada& e) {
            // Column C holds the user's own data: overwritten only when asked.
            const QString pergunta = textos_.auxmsgsobrescrevercolunac.arg(QString::fromStdString(e.celula()));
            if (!interacao_.Pergunta(this, pergunta)) return;
            escrito = ProcessarLeitura(caminho, sessao_.Patm, leituras_, true, sessao_.modelo);
        }
        QString mensagem =
            QString::fromStdString(MensagemLeituraConcluida(caminho, escrito, leituras_.linhasSemTBU));
        // The readings end at the first row that is not two numbers; say
        // where when that was not an empty row, so no reading goes unnoticed.
        if (!leituras_.motivo.empty())
            mensagem += QStringLiteral("\n\n") + QString::fromStdString(leituras_.motivo);
        Mensagem(mensagem);
    });
}

}  // namespace arvent
