// The main window's reports: the text report of the results table, saving
// the chart and the spreadsheets, and the psychrometer-reading conversions.
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>

#include "chart/GraficoPsicrometrico.h"
#include "app/TFArvent.h"
#include "app/TFPontos.h"
#include "app/conversao.h"
#include "base/erro_arquivo.h"
#include "base/erros.h"
#include "common/ini.h"
#include "common/interacao.h"
#include "reports/leituras.h"
#include "i18n/mensagens.h"
#include "base/numeros.h"
#include "reports/planilha.h"
#include "psychro/psicrometria.h"
#include "reports/relatorio.h"
#include "common/teclas.h"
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

TextoRelatorio ParaTexto(const std::vector<std::string>& linhas) {
    TextoRelatorio t;
    for (const auto& s : linhas) t.Acrescenta(s);
    return t;
}

}  // namespace

std::string TFArvent::LinhaModelo() const {
    return textos_.auxmodelousado.toStdString() + " " + std::string(TituloModelo(sessao_.modelo));
}

QString TFArvent::TextoLocal(double Patm, std::optional<double> altitude) const {
    if (unidades_ == SistemaUnidades::SI) return TextoLocalConversao(textos_, Patm, altitude, sessao_.modelo);
    // The same sentence with the pressure in psia and the altitude in feet.
    Textos t = textos_;
    t.auxmsglocalaltitude.replace(QLatin1String("%1 kPa"), QLatin1String("%1 psia"))
        .replace(QLatin1String("%2 m"), QLatin1String("%2 ft"));
    t.auxmsglocalpressao.replace(QLatin1String("%1 kPa"), QLatin1String("%1 psia"));
    std::optional<double> pes;
    if (altitude) pes = DeSI(Dimensao::Altitude, unidades_, *altitude);
    return TextoLocalConversao(t, DeSI(Dimensao::Pressao, unidades_, Patm), pes, sessao_.modelo);
}

void TFArvent::MostrarRelatorio(const QString& titulo, TextoRelatorio linhas, const QString& tabela) {
    auto* FPontos = new TFPontos(titulo, std::move(linhas), SemAcelerador(ui_->btnSalvar->text()), [this] { btnSalvarClick(); }, this);
    const Textos& t = textos_;
    FPontos->DefinirSaidas({&interacao_, t.auxmsgimprimir, t.auxmsgcopiarrelatorio, t.auxmsgcopiartabela,
                            t.auxmsgsalvartexto, t.auxmsgarquivotexto, t.auxerroarquivogravar, tabela});
    FPontos->exec();
}

void TFArvent::btnpontosClick() {
    auto& u = *ui_;
    const QString nomeAnalise = u.RBPontoEstado->isChecked() ? SemAcelerador(u.RBPontoEstado->text())
                                : u.RBProcessos->isChecked() ? SemAcelerador(u.RBProcessos->text())
                                                             : QString();
    const QString processo = u.RBProcessos->isChecked() ? u.RBProc->currentText() : QString();
    const DefinicaoModelo& modelo = DefinicaoDe(sessao_.modelo);
    const QString rotuloLocal = modelo.pressaoDigitavel ? cbPressao_->currentText() : u.staltitude->text();
    auto linhas = LinhasRelatorio(u.gbtipografico->title().toStdString(), nomeAnalise.toStdString(),
                                  processo.toStdString(), rotuloLocal.toStdString(),
                                  u.LEAlt->text().toStdString(), resultados_.CelulasSGRel());
    // The program's own model goes unsaid, as its reports always have.
    if (modelo.nomeadoNosRelatorios) linhas.insert(linhas.begin() + 4, " " + LinhaModelo());
    MostrarRelatorio(nomeAnalise, ParaTexto(linhas), TabelaTabulada(resultados_.CelulasSGRel()));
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
        PastaInicial(TipoArquivo::Figuras), &tipo);
    if (!figura.isEmpty()) {
        LembrarPasta(TipoArquivo::Figuras, figura);
        // A name without a picture extension takes the type chosen in the dialog.
        if (!GraficoPsicrometrico::FormatoDeImagem(figura))
            figura += tipo == filtroPng   ? QStringLiteral(".png")
                      : tipo == filtroSvg ? QStringLiteral(".svg")
                      : tipo == filtroPdf ? QStringLiteral(".pdf")
                                          : QStringLiteral(".bmp");
        // The size, resolution and title: the defaults give the chart as it shows.
        const bool png = QFileInfo(figura).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
        OpcoesFigura o{ui_->Graf->width(), ui_->Graf->height(), png ? GraficoPsicrometrico::DpiPadraoPng() : 0,
                       false};
        const Textos& t = textos_;
        if (interacao_.PerguntaOpcoesFigura(
                this, {t.auxfiguraopcoes, t.auxfiguralargura, t.auxfiguraaltura, t.auxfiguradpi, t.auxfiguratitulo},
                o)) {
            const int lado = Interacao::kLadoMaximoFigura;
            if (!ui_->Graf->SalvarImagem(figura, std::clamp(o.largura, 1, lado), std::clamp(o.altura, 1, lado),
                                         png ? o.dpi : 0, o.tituloELegenda ? t.auxtitulografico : QString())) {
                interacao_.ErroGeral(this, t.auxerrofigura.arg(figura));
                return;
            }
        }
    }
    const QString filtro = textos_.auxfiltroplanilhaxlsx + QStringLiteral(" (*.xlsx)");
    QString planilha;  // the one dialog serves both workbooks and keeps the name
    if (ui_->btnpontos->isEnabled()) {
        planilha = interacao_.ArquivoParaSalvar(this, textos_.auxsalvartexto, filtro,
                                                PastaInicial(TipoArquivo::Planilhas));
        if (!planilha.isEmpty()) {
            LembrarPasta(TipoArquivo::Planilhas, planilha);
            planilha = QString::fromStdString(NomeComExtensaoXlsx(planilha.toStdString()));
            try {
                Tabela celulas = resultados_.CelulasSGRel();
                if (DefinicaoDe(sessao_.modelo).nomeadoNosRelatorios)
                    celulas.push_back({textos_.auxmodelousado.toStdString(),
                                       std::string(TituloModelo(sessao_.modelo))});
                SalvarStringGrid(planilha.toStdString(), celulas);
            } catch (const std::exception&) {
                Mensagem(textos_.msgerrosalvarstring);
            }
        }
    }
    std::vector<std::string> rotulos;
    std::vector<std::uint32_t> cores;
    LegendaEquilibrio(rotulos, cores);
    // Without an equilibrium curve the legend workbook would be empty.
    if (sessao_.BGraf && !rotulos.empty()) {
        // Offered beside the results, never under their name: accepting the
        // suggestion must not replace the workbook just saved.
        const QString sugestao =
            planilha.isEmpty() ? PastaInicial(TipoArquivo::Planilhas)
                               : QFileInfo(planilha).path() + QLatin1Char('/') +
                                     QFileInfo(planilha).completeBaseName() + QStringLiteral("_legenda.xlsx");
        QString legenda = interacao_.ArquivoParaSalvar(this, textos_.auxsalvarlegenda, filtro, sugestao);
        if (legenda.isEmpty()) return;
        LembrarPasta(TipoArquivo::Planilhas, legenda);
        legenda = QString::fromStdString(NomeComExtensaoXlsx(legenda.toStdString()));
        Acao([&] { SalvarLegenda(legenda.toStdString(), rotulos, cores); });
    }
}

// ---- folders remembered ----

namespace {

const char* const kSecaoPastas = "Pastas";
const char* const kChavesPastas[] = {"Leituras", "Figuras", "Planilhas"};  // by TipoArquivo

}  // namespace

void TFArvent::LerPastas(const ArquivoIni& ini) {
    for (int i = 0; i < 3; ++i) pastas_[i] = ini.Ler(kSecaoPastas, kChavesPastas[i], QString());
}

QString TFArvent::PastaInicial(TipoArquivo tipo) const { return pastas_[static_cast<int>(tipo)]; }

void TFArvent::LembrarPasta(TipoArquivo tipo, const QString& arquivo) {
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (PastaInicial(tipo) == pasta) return;
    pastas_[static_cast<int>(tipo)] = pasta;
    // A folder not remembered costs the user a few clicks, not data: a
    // settings file that cannot be written is not worth a message here.
    try {
        ArquivoIni ini(arqini_);
        ini.Escrever(kSecaoPastas, kChavesPastas[static_cast<int>(tipo)], pasta);
        ini.Gravar();
    } catch (const std::exception&) {
    }
}

// ---- psychrometer readings ----

void TFArvent::EmFundo(const QString& arquivo, const std::function<void(const Andamento&)>& trabalho) {
    ConverterEmFundo(this,
                     {SemAcelerador(ui_->btnpsicrometro->text()), textos_.auxmsgconvertendo.arg(QFileInfo(arquivo).fileName())},
                     trabalho, ganchoConversao_);
}

void TFArvent::BSeTBU1Click() {
    const QString arquivo = interacao_.ArquivoParaAbrir(this, QString(), QString(), PastaInicial(TipoArquivo::Leituras));
    if (arquivo.isEmpty()) return;
    ConverterTexto(arquivo);
}

void TFArvent::ConverterTexto(const QString& arquivo) {
    LembrarPasta(TipoArquivo::Leituras, arquivo);
    Acao([&] {
        // Before any calculation the altitude gives the pressure.
        double pressao = sessao_.Patm;
        std::optional<double> altitude = sessao_.altitude;
        if (pressao == 0) {
            const auto P = PressaoDoLocal();
            if (!P) return;
            pressao = *P;
            altitude = AltitudeDoCampo();
        }
        // Progress: bytes read of the file's size. The lines are gathered on
        // the worker as the view reads them, so the report opens at once
        // when the work ends: there is no later step that would freeze.
        TextoRelatorio linhas;
        ExtrasLeiturasTexto extras;
        extras.notaIgnoradas = textos_.auxnotalinhasignoradas.toStdString();
        // The pressure is the last calculation's, not the field's: said.
        extras.linhaLocal = TextoLocal(pressao, altitude).toStdString();
        try {
            EmFundo(arquivo, [&](const Andamento& a) {
                ConverteLeiturasTexto(
                    arquivo.toStdString(), pressao, [&](std::string_view l) { linhas.Acrescenta(l); },
                    sessao_.modelo, &a, extras, unidades_);
                linhas.Compacta();
            });
        } catch (const ConversaoCancelada&) {
            return;  // no report: the user stopped it
        }
        MostrarRelatorio(SemAcelerador(ui_->btnpsicrometro->text()), std::move(linhas));
    });
}

void TFArvent::BSeUR1Click() {
    const QString arquivo = interacao_.ArquivoParaAbrir(this, QString(), textos_.auxfiltroplanilha + QStringLiteral(" (*.xls *.xlsx)"),
                                                        PastaInicial(TipoArquivo::Leituras));
    if (arquivo.isEmpty()) return;
    ConverterPlanilha(arquivo);
}

void TFArvent::ConverterPlanilha(const QString& arquivo) {
    LembrarPasta(TipoArquivo::Leituras, arquivo);
    ui_->edfileexcel->setText(arquivo);
    Acao([&] {
        const std::string caminho = arquivo.toStdString();
        // Progress: the readings read, then the rows written. A cancel
        // leaves the workbook as it was and says nothing. The readings are
        // not held, however many: the message needs only what they came to.
        try {
            const auto P = PressaoDoLocal();
            if (!P) return;
            const double Patm = *P;
            const std::optional<double> altitude = AltitudeDoCampo();
            std::string escrito;
            bool perguntar = false;
            QString pergunta;
            Leituras resumo;
            EmFundo(arquivo, [&](const Andamento& a) {
                try {
                    escrito =
                        ConverteLeiturasPasta(caminho, Patm, resumo, {}, false, sessao_.modelo, &a, unidades_);
                } catch (const ErroColunaOcupada& e) {
                    perguntar = true;
                    pergunta = QString::fromStdString(e.celula());
                }
            });
            // The workbook's readings were read: the pressure is this calculation's.
            sessao_.Patm = Patm;
            sessao_.altitude = altitude;
            if (perguntar) {
                // Column C holds the user's own data: overwritten only when asked.
                if (!interacao_.Pergunta(this, textos_.auxmsgsobrescrevercolunac.arg(pergunta))) return;
                EmFundo(arquivo, [&](const Andamento& a) {
                    escrito = ConverteLeiturasPasta(caminho, Patm, resumo, {}, true, sessao_.modelo, &a, unidades_);
                });
            }
            leituras_ = std::move(resumo);
            // The skipped dry bulb of exactly 0 is 0 in the units the cells hold.
            Textos t = textos_;
            if (unidades_ == SistemaUnidades::IP)
                for (QString* s : {&t.auxmsgleiturazero1, &t.auxmsgleiturazero})
                    s->replace(QString::fromUtf8("0 ºC"), QString::fromUtf8("0 ºF"))
                        .replace(QString::fromUtf8("0 °C"), QString::fromUtf8("0 °F"));
            Mensagem(TextoLeituraConcluida(t, caminho, escrito, leituras_) + QStringLiteral("\n\n") +
                     TextoLocal(sessao_.Patm, sessao_.altitude));
        } catch (const ConversaoCancelada&) {
        }
    });
}

void TFArvent::AbrirArquivoLeituras(const QString& arquivo) {
    // Unlike the menu, a file from outside (a drop, the command line, the
    // desktop's "Open With") says nothing of what the user meant: what the
    // conversion writes is shown first, and Cancel is the default.
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    const QString nome = QDir::toNativeSeparators(arquivo);
    const bool texto = extensao == QLatin1String("txt");
    QString aviso;
    if (texto) {
        aviso = textos_.auxmsgconfirmatexto.arg(nome);
    } else if (extensao == QLatin1String("xlsx")) {
        aviso = textos_.auxmsgconfirmaplanilha.arg(nome);
    } else if (extensao == QLatin1String("xls")) {
        // The name the conversion itself gives its result.
        const QString nova = QString::fromStdString(NomeComExtensaoXlsx(arquivo.toStdString()));
        aviso = textos_.auxmsgconfirmaxls.arg(nome, QFileInfo(nova).fileName());
    } else {
        Mensagem(textos_.auxmsgarquivosoltar.arg(nome));
        return;
    }
    if (!interacao_.Confirma(this, aviso, textos_.auxbotaoconverter, textos_.auxbotaocancelar)) return;
    if (texto) ConverterTexto(arquivo);
    else ConverterPlanilha(arquivo);
}

// Any local file is taken in, so that the drop can say why it refuses one.
void TFArvent::dragEnterEvent(QDragEnterEvent* e) {
    const auto urls = e->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) e->acceptProposedAction();
}

void TFArvent::dropEvent(QDropEvent* e) {
    const auto urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    e->acceptProposedAction();
    // After the drop has returned: the desktop's drag ends at once, not
    // when the conversion does.
    const QString arquivo = urls.size() > 1 ? QString() : urls.first().toLocalFile();
    QTimer::singleShot(0, this, [this, arquivo] {
        if (arquivo.isEmpty()) Mensagem(textos_.auxmsgsoltarum);
        else AbrirArquivoLeituras(arquivo);
    });
}

}  // namespace arvent
