#include "common/teclas.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <utility>

namespace arvent {

namespace {

QChar Letra(QChar c) {
    const QChar m = c.toLower();
    return m >= QLatin1Char('a') && m <= QLatin1Char('z') ? m : QChar();
}

bool InicioDePalavra(const QString& s, qsizetype i) { return i == 0 || !s[i - 1].isLetterOrNumber(); }

// Where a caption marks its letter: its first place at the start of a word,
// else its first place.
qsizetype Posicao(const QString& legenda, QChar letra) {
    qsizetype primeira = -1;
    for (qsizetype k = 0; k < legenda.size(); ++k) {
        if (Letra(legenda[k]) != letra) continue;
        if (InicioDePalavra(legenda, k)) return k;
        if (primeira < 0) primeira = k;
    }
    return primeira;
}

// The letters a caption may take, best first: the initials of its words,
// then its other letters; each once.
QString Candidatas(const QString& legenda) {
    QString iniciais, outras;
    for (qsizetype i = 0; i < legenda.size(); ++i) {
        const QChar l = Letra(legenda[i]);
        if (l.isNull() || iniciais.contains(l) || outras.contains(l)) continue;
        (InicioDePalavra(legenda, i) ? iniciais : outras) += l;
    }
    for (const QChar l : iniciais) outras.remove(l);
    return iniciais + outras;
}

// Letters handed out to captions, in the captions' order of priority. A
// caption takes its best free letter; when none is free, one that holds a
// letter it wants moves to another of its own (an augmenting path), so that
// as many captions as possible get one.
class Distribuicao {
public:
    Distribuicao(std::vector<QString> candidatas, const QString& reservadas)
        : candidatas_(std::move(candidatas)), escolhida_(candidatas_.size()), reservadas_(reservadas) {
        for (size_t i = 0; i < candidatas_.size(); ++i) {
            QString visitadas;
            Colocar(i, visitadas);
        }
    }
    QChar Escolhida(size_t i) const { return escolhida_[i]; }

private:
    bool Livre(QChar l) const { return !reservadas_.contains(l) && Dono(l) < 0; }
    int Dono(QChar l) const {
        for (size_t i = 0; i < escolhida_.size(); ++i)
            if (escolhida_[i] == l) return static_cast<int>(i);
        return -1;
    }
    bool Colocar(size_t i, QString& visitadas) {
        for (const QChar l : candidatas_[i])
            if (Livre(l)) {
                escolhida_[i] = l;
                return true;
            }
        // The least important holder moves first, keeping the usual
        // letters of the buttons used most.
        std::vector<std::pair<int, QChar>> donos;
        for (const QChar l : candidatas_[i])
            if (!reservadas_.contains(l) && Dono(l) >= 0 && Dono(l) != static_cast<int>(i))
                donos.emplace_back(Dono(l), l);
        std::stable_sort(donos.begin(), donos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [dono, l] : donos) {
            if (visitadas.contains(l)) continue;
            visitadas += l;
            if (Colocar(static_cast<size_t>(dono), visitadas)) {
                escolhida_[i] = l;
                return true;
            }
        }
        return false;
    }

    std::vector<QString> candidatas_;
    std::vector<QChar> escolhida_;
    QString reservadas_;
};

}  // namespace

QString SemAcelerador(const QString& legenda) {
    QString r;
    r.reserve(legenda.size());
    for (qsizetype i = 0; i < legenda.size(); ++i) {
        if (legenda[i] == QLatin1Char('&')) {
            if (i + 1 < legenda.size() && legenda[i + 1] == QLatin1Char('&')) r += legenda[++i];
            continue;
        }
        r += legenda[i];
    }
    return r;
}

QChar Acelerador(const QString& legenda) {
    for (qsizetype i = 0; i + 1 < legenda.size(); ++i) {
        if (legenda[i] != QLatin1Char('&')) continue;
        if (legenda[i + 1] != QLatin1Char('&')) return legenda[i + 1].toLower();
        ++i;
    }
    return {};
}

void MarcarAceleradores(const std::vector<QAbstractButton*>& botoes, const QString& reservadas) {
    std::vector<QString> legendas, candidatas;
    for (QAbstractButton* b : botoes) {
        legendas.push_back(SemAcelerador(b->text()));
        candidatas.push_back(Candidatas(legendas.back()));
    }
    const Distribuicao d(candidatas, reservadas.toLower());
    for (size_t n = 0; n < botoes.size(); ++n) {
        const QString& legenda = legendas[n];
        const QChar letra = d.Escolhida(n);
        const qsizetype i = letra.isNull() ? -1 : Posicao(legenda, letra);
        QString marcada;
        for (qsizetype k = 0; k < legenda.size(); ++k) {
            if (k == i) marcada += QLatin1Char('&');
            marcada += legenda[k];
            if (legenda[k] == QLatin1Char('&')) marcada += QLatin1Char('&');
        }
        botoes[n]->setText(marcada);
    }
}

void Rotular(QLabel* rotulo, QWidget* campo, const QString& nome) {
    rotulo->setBuddy(campo);
    campo->setAccessibleName(nome.isEmpty() ? SemAcelerador(rotulo->text()).trimmed() : nome);
}

}  // namespace arvent
