// The manuals' arvent-cli transcripts are the program's own output: each
// <pre class="transcricao"> is run again with the built programs and must
// read exactly as the manual shows it.
//
//   transcricoes_manual MANUAL_FOLDER PROGRAM_FOLDER              compare
//   transcricoes_manual --reescrever MANUAL_FOLDER PROGRAM_FOLDER rewrite
//
// A transcript holds commands ("$ " lines) and what they print; the commands
// run in order in one shell, stderr beside stdout as a terminal shows them,
// so "$ echo $?" shows the previous command's exit status. A command that
// fails without such a line adds "[exit N]", which no manual shows, so a
// failure never passes unseen. Each transcript runs in a folder of its own
// holding the manual's example files (a <pre data-arquivo="NAME"> is written
// as NAME) and the example workbook leituras.xlsx; the programs run from a
// copy of the program folder, with a fresh HOME, so no setting of the
// machine's leaks in. Any "$ arvent-cli" block not marked as a transcript is
// a fault: it could drift unseen.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

#include "reports/planilha.h"

namespace {

const QStringList kManuais = {QStringLiteral("MANUAL_USUARIO_ARVENT.html"),
                              QStringLiteral("MANUAL_USUARIO_ARVENT_en.html"),
                              QStringLiteral("MANUAL_USUARIO_ARVENT_es.html")};

// The files of the program folder the commands read.
const QStringList kPrograma = {QStringLiteral("arvent-cli"), QStringLiteral("arvent-cli-planilha"),
                               QStringLiteral("arvent-cli-qt"),
                               QStringLiteral("arvent-cli-grafico"), QStringLiteral("arvent-xls"),
                               QStringLiteral("Brasil.xml"), QStringLiteral("Ingles.xml"),
                               QStringLiteral("Espanhol.xml"),
                               QStringLiteral("data/arvent.sqlite")};

QString Desescapa(QString t) {
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    t.replace(QStringLiteral("&#x27;"), QStringLiteral("'"));
    t.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return t;
}

QString Escapa(QString t) {
    t.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    t.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    t.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    t.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    t.replace(QLatin1Char('\''), QStringLiteral("&#x27;"));
    return t;
}

QString Aspas(const QString& t) {
    QString r = t;
    r.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

int Linha(const QString& html, qsizetype posicao) { return html.left(posicao).count(QLatin1Char('\n')) + 1; }

class Transcricoes {
public:
    Transcricoes(const QString& programa) {
        const QString destino = raiz_.filePath(QStringLiteral("programa"));
        QDir().mkpath(destino + QStringLiteral("/data"));
        for (const QString& f : kPrograma) {
            const QString de = programa + QLatin1Char('/') + f;
            const QString para = destino + QLatin1Char('/') + f;
            if (!QFile::copy(de, para)) Falha(QStringLiteral("cannot copy %1 to %2").arg(de, para));
            QFile(para).setPermissions(QFile(de).permissions());
        }
        QDir().mkpath(raiz_.filePath(QStringLiteral("casa")));
        ambiente_ = QProcessEnvironment::systemEnvironment();
        ambiente_.insert(QStringLiteral("PATH"), destino + QStringLiteral(":/usr/bin:/bin"));
        ambiente_.insert(QStringLiteral("HOME"), raiz_.filePath(QStringLiteral("casa")));
        ambiente_.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz_.filePath(QStringLiteral("casa/.config")));
        ambiente_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        ambiente_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    int falhas() const { return falhas_; }
    int vistas() const { return vistas_; }

    // Checks (or rewrites) one manual; returns its text, rewritten.
    QString Manual(const QString& nome, const QString& html, bool reescrever) {
        manual_ = nome;
        arquivos_.clear();
        static const QRegularExpression exemplo(
            QStringLiteral("<pre data-arquivo=\"([^\"]+)\"><code>(.*?)</code></pre>"),
            QRegularExpression::DotMatchesEverythingOption);
        for (auto it = exemplo.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            arquivos_.append({m.captured(1), Desescapa(m.captured(2)) + QLatin1Char('\n')});
        }
        static const QRegularExpression solta(QStringLiteral("<pre>(<code>)?\\$ arvent-cli"));
        for (auto it = solta.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            Falha(QStringLiteral("%1:%2: an arvent-cli transcript not marked class=\"transcricao\"")
                      .arg(nome)
                      .arg(Linha(html, m.capturedStart())));
        }

        static const QRegularExpression bloco(
            QStringLiteral("(<pre class=\"transcricao\"><code>)(.*?)(</code></pre>)"),
            QRegularExpression::DotMatchesEverythingOption);
        QString novo;
        qsizetype fim = 0;
        for (auto it = bloco.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            ++vistas_;
            const QString lugar = QStringLiteral("%1:%2").arg(nome).arg(Linha(html, m.capturedStart()));
            const QString esperado = Desescapa(m.captured(2));
            const QString obtido = Roda(esperado, lugar);
            novo += html.mid(fim, m.capturedStart(2) - fim);
            if (obtido.isNull()) {
                novo += m.captured(2);
            } else if (obtido != esperado) {
                if (reescrever) {
                    std::printf("rewritten: %s\n", qPrintable(lugar));
                    novo += Escapa(obtido);
                } else {
                    novo += m.captured(2);
                    Falha(QStringLiteral("%1: the program's output differs\n--- manual\n%2\n--- program\n%3\n---")
                              .arg(lugar, esperado, obtido));
                }
            } else {
                novo += m.captured(2);
            }
            fim = m.capturedEnd(2);
        }
        novo += html.mid(fim);
        return novo;
    }

private:
    // Runs the commands of a transcript; its text as the program writes it,
    // or a null text when it cannot be run.
    QString Roda(const QString& transcricao, const QString& lugar) {
        QStringList comandos;
        for (const QString& l : transcricao.split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("$ "))) comandos << l.mid(2);
        if (comandos.isEmpty()) {
            Falha(lugar + QStringLiteral(": a transcript without a \"$ \" command"));
            return {};
        }
        // Each command starts with the previous one's status, which the
        // printf of its "$ " line would otherwise have reset.
        QString script = QStringLiteral("exec 2>&1\ns=0\n");
        for (qsizetype i = 0; i < comandos.size(); ++i) {
            script += QStringLiteral("printf '$ %s\\n' ") + Aspas(comandos[i]) + QLatin1Char('\n');
            script += QStringLiteral("(exit $s); ") + comandos[i] + QStringLiteral("\ns=$?\n");
            const bool mostraCodigo = i + 1 < comandos.size() && comandos[i + 1] == QStringLiteral("echo $?");
            if (!mostraCodigo && comandos[i] != QStringLiteral("echo $?"))
                script += QStringLiteral("[ $s -eq 0 ] || echo \"[exit $s]\"\n");
        }

        const QString pasta = raiz_.filePath(QStringLiteral("t%1").arg(vistas_));
        QDir().mkpath(pasta);
        for (const auto& [nome, texto] : arquivos_) {
            QFile f(pasta + QLatin1Char('/') + nome);
            if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0) {
                Falha(lugar + QStringLiteral(": cannot write the example file ") + nome);
                return {};
            }
        }
        // The workbook of the manual's conversion example.
        arvent::SalvarStringGrid((pasta + QStringLiteral("/leituras.xlsx")).toStdString(),
                                 {{"TBS (ºC)", "UR (%)"},
                                  {"25", "50"},
                                  {"30", "60"},
                                  {"0", "80"},
                                  {"20", "100"},
                                  {"35", "40"}});

        QProcess sh;
        sh.setProcessEnvironment(ambiente_);
        sh.setWorkingDirectory(pasta);
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        if (!sh.waitForFinished(60000) || sh.exitStatus() != QProcess::NormalExit) {
            sh.kill();
            Falha(lugar + QStringLiteral(": the commands did not end"));
            return {};
        }
        QString saida = QString::fromUtf8(sh.readAllStandardOutput());
        while (saida.endsWith(QLatin1Char('\n'))) saida.chop(1);
        return saida;
    }

    void Falha(const QString& o_que) {
        std::fprintf(stderr, "%s\n", qPrintable(o_que));
        ++falhas_;
    }

    QTemporaryDir raiz_;
    QProcessEnvironment ambiente_;
    QString manual_;
    QList<std::pair<QString, QString>> arquivos_;
    int falhas_ = 0;
    int vistas_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool reescrever = !args.isEmpty() && args.first() == QStringLiteral("--reescrever");
    if (reescrever) args.removeFirst();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: transcricoes_manual [--reescrever] MANUAL_FOLDER PROGRAM_FOLDER\n");
        return 2;
    }
    Transcricoes t(args[1]);
    for (const QString& nome : kManuais) {
        QFile f(args[0] + QLatin1Char('/') + nome);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return 2;
        }
        const QString html = QString::fromUtf8(f.readAll());
        const QString novo = t.Manual(nome, html, reescrever);
        if (reescrever && novo != html) {
            QSaveFile s(f.fileName());
            if (!s.open(QIODevice::WriteOnly) || s.write(novo.toUtf8()) < 0 || !s.commit()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
                return 2;
            }
        }
    }
    if (t.vistas() == 0) {
        std::fprintf(stderr, "no transcript found in the manuals\n");
        return 1;
    }
    std::printf("%d transcripts %s\n", t.vistas(), reescrever ? "run" : "checked");
    return t.falhas() == 0 ? 0 : 1;
}
