/*
 * Keeps an SI value and a format beside each number shown in a line edit, label or table cell, and
 * rewrites the text when the unit system changes. Alvo hides whether these are stored as dynamic
 * properties or item roles. On a change, ConverteValores hands each candidate to Alvo::Converter,
 * which compares the shown text with the remembered one: a match is rewritten from memory, while a
 * mismatch in a line edit is parsed as typed. Nothing is converted until MarcaCampo, EscreveValor
 * or CopiaValor has given it a format.
 */
#include "app/unidades.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVariant>
#include <cmath>

#include "base/numeros.h"

namespace arvent {

namespace {

// Where a widget keeps its value (dynamic properties) and a cell its own
// (item data roles), under the same names.
// kEscrito is the text written in system kSistemaEscrito; kOrigem the text
// it was converted from, in kSistemaOrigem.
enum Chave {
    kDimensao, kDecimaisSI, kDecimaisIP, kPrecisao, kValorSI, kEscrito, kSistemaEscrito, kOrigem, kSistemaOrigem,
    kChaves
};
// Indexed by Chave, so both lists must keep the same order.
const char* const kPropriedades[kChaves] = {"arventDimensao",  "arventDecimaisSI",     "arventDecimaisIP",
                                            "arventPrecisao",  "arventValorSI",        "arventEscrito",
                                            "arventSistemaEscrito", "arventOrigem",   "arventSistemaOrigem"};
constexpr int Papel(Chave c) { return Qt::UserRole + 100 + c; }

// A value the user typed, converted: without the zeros a result would show.
QString TextoDigitado(const FormatoValor& f, SistemaUnidades s, double valorSI) {
    // "12,50" becomes "12,5" and "12,00" becomes "12"; without a comma nothing is cut, so "100"
    // keeps its zeros.
    QString t = TextoValor(f, s, valorSI);
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
    }
    return t;
}

// Reads and writes the keys of a widget or a cell alike.
struct Alvo {
    // Exactly one of the two pointers is set, and neither is owned. Ler and Gravar test objeto
    // first, Texto and DefinirTexto test item first, so setting both would mix two targets.
    QObject* objeto = nullptr;
    QTableWidgetItem* item = nullptr;
    QVariant Ler(Chave c) const { return objeto ? objeto->property(kPropriedades[c]) : item->data(Papel(c)); }
    void Gravar(Chave c, const QVariant& v) const {
        if (objeto) objeto->setProperty(kPropriedades[c], v);
        else item->setData(Papel(c), v);
    }
    QString Texto() const {
        if (item) return item->text();
        if (auto* e = qobject_cast<QLineEdit*>(objeto)) return e->text();
        if (auto* l = qobject_cast<QLabel*>(objeto)) return l->text();
        return QString();
    }
    void DefinirTexto(const QString& t) const {
        if (item) item->setText(t);
        else if (auto* e = qobject_cast<QLineEdit*>(objeto)) e->setText(t);
        else if (auto* l = qobject_cast<QLabel*>(objeto)) l->setText(t);
    }
    // Marcar writes kDimensao every time, so its presence tells a marked target; a stored 0 still
    // counts as valid.
    bool Formatado() const { return Ler(kDimensao).isValid(); }
    FormatoValor Formato() const {
        return {static_cast<Dimensao>(Ler(kDimensao).toInt()), Ler(kDecimaisSI).toInt(), Ler(kDecimaisIP).toInt(),
                Ler(kPrecisao).toInt()};
    }
    void Marcar(const FormatoValor& f) const {
        Gravar(kDimensao, static_cast<int>(f.dimensao));
        Gravar(kDecimaisSI, f.decimaisSI);
        Gravar(kDecimaisIP, f.decimaisIP);
        Gravar(kPrecisao, f.precisao);
    }
    // `texto` in system `escrito` now shows `valorSI`; converting back to
    // `s` gives `origem` again.
    void Lembrar(double valorSI, const QString& texto, SistemaUnidades escrito, SistemaUnidades s,
                 const QString& origem) const {
        Gravar(kValorSI, valorSI);
        Gravar(kEscrito, texto);
        Gravar(kSistemaEscrito, static_cast<int>(escrito));
        Gravar(kOrigem, origem);
        Gravar(kSistemaOrigem, static_cast<int>(s));
        // The text goes last: setText can run slots at once, and they then find keys that already
        // match it.
        DefinirTexto(texto);
    }
    void Escrever(const FormatoValor& f, SistemaUnidades s, double valorSI) const {
        Marcar(f);
        const QString t = TextoValor(f, s, valorSI);
        Lembrar(valorSI, t, s, s, t);
    }
    // The text shown is the one written in system `s`.
    bool Escrito(SistemaUnidades s) const {
        // An edit is noticed only by comparing texts, so retyping exactly the same text still
        // counts as the program's value and keeps its unrounded SI number.
        const QVariant escrito = Ler(kEscrito), sistema = Ler(kSistemaEscrito);
        return escrito.isValid() && sistema.isValid() && sistema.toInt() == static_cast<int>(s) &&
               Texto() == escrito.toString();
    }
    void Converter(SistemaUnidades de, SistemaUnidades para, bool digitavel) const {
        if (!Formatado()) return;
        const FormatoValor f = Formato();
        const QString texto = Texto();
        if (Escrito(de)) {
            const double v = Ler(kValorSI).toDouble();
            // Going back to the system of origin restores the stored text itself, so repeated
            // switching adds no rounding. kOrigem and kValorSI are left untouched here for the
            // next switch.
            const bool volta = Ler(kSistemaOrigem).toInt() == static_cast<int>(para);
            const QString novo = volta ? Ler(kOrigem).toString() : TextoValor(f, para, v);
            Gravar(kEscrito, novo);
            Gravar(kSistemaEscrito, static_cast<int>(para));
            DefinirTexto(novo);
            return;
        }
        // Labels and cells whose text no longer matches stop here; only line edits may hold typed
        // numbers.
        if (!digitavel || texto.trimmed().isEmpty()) return;
        try {
            const double v = ParaSI(f.dimensao, de, LeNumeroDigitado(texto.toStdString()));
            // The arguments are worked out before Lembrar stores anything, so a failed reading or
            // conversion leaves text and keys as they were. The typed text becomes the origin:
            // "12.5" returns with its point.
            Lembrar(v, TextoDigitado(f, para, v), para, de, texto);
        } catch (const std::exception&) {
            // Not a number: left for the calculation to refuse, as typed.
        }
    }
};

}  // namespace

FormatoValor FormatoDe(const Grandeza& g) { return {g.dimensao, g.decimaisSI, g.decimaisIP}; }

QString TextoValor(const FormatoValor& f, SistemaUnidades s, double valorSI) {
    // Tested first because FormataFixo throws on a value that is not finite.
    if (!std::isfinite(valorSI)) return QString::fromUtf8("—");  // dry air has no dew point
    // The precision can override the decimals: with one decimal and five digits, 12345.6 is
    // written "12346,0" and 123456 as "1,2346E+005".
    return QString::fromStdString(FormataFixo(DeSI(f.dimensao, s, valorSI), f.Decimais(s), f.precisao));
}

void EscreveValor(QWidget* w, const FormatoValor& f, SistemaUnidades s, double valorSI) {
    Alvo{w, nullptr}.Escrever(f, s, valorSI);
}

void EscreveValor(QTableWidgetItem* i, const FormatoValor& f, SistemaUnidades s, double valorSI) {
    Alvo{nullptr, i}.Escrever(f, s, valorSI);
}

void CopiaValor(const QTableWidgetItem* de, QWidget* para) {
    const Alvo origem{nullptr, const_cast<QTableWidgetItem*>(de)}, destino{para, nullptr};
    if (!de) {
        // The old keys remain, but the empty text no longer matches kEscrito, so they are not
        // used.
        destino.DefinirTexto(QString());
        return;
    }
    // Copying the keys too lets the field convert on its own later. A key the cell lacks arrives
    // as an invalid QVariant, which removes the property from the widget.
    for (int c = 0; c < kChaves; ++c) destino.Gravar(static_cast<Chave>(c), origem.Ler(static_cast<Chave>(c)));
    destino.DefinirTexto(de->text());
}

void MarcaCampo(QLineEdit* e, const FormatoValor& f) {
    const Alvo a{e, nullptr};
    // A field that now takes another quantity forgets the value it showed.
    if (a.Formatado() && a.Formato().dimensao != f.dimensao) a.Gravar(kEscrito, QVariant());
    a.Marcar(f);
}

std::optional<Dimensao> DimensaoDoCampo(const QLineEdit* e) {
    const Alvo a{const_cast<QLineEdit*>(e), nullptr};
    if (!a.Formatado()) return std::nullopt;
    return a.Formato().dimensao;
}

std::optional<double> ValorConvertido(const QLineEdit* e, SistemaUnidades atual) {
    const Alvo a{const_cast<QLineEdit*>(e), nullptr};
    const QVariant origem = a.Ler(kSistemaOrigem);
    // A text back in its system of origin gives nothing, since it can be read directly without
    // loss.
    if (!a.Escrito(atual) || !origem.isValid() || origem.toInt() == static_cast<int>(atual)) return std::nullopt;
    return a.Ler(kValorSI).toDouble();
}

void ConverteValores(QWidget* raiz, SistemaUnidades de, SistemaUnidades para) {
    // Converting to the same system would not be neutral: typed text would be reformatted, and a
    // converted "12,5" could become "12,50".
    if (de == para) return;
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        if (auto* g = qobject_cast<QTableWidget*>(w)) {
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (QTableWidgetItem* i = g->item(r, c)) Alvo{nullptr, i}.Converter(de, para, false);
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w)) {
            Alvo{w, nullptr}.Converter(de, para, qobject_cast<QLineEdit*>(w) != nullptr);
        }
    }
}

}  // namespace arvent
