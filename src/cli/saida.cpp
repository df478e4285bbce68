/*
 * Builds the command-line programs' output in memory: JSON through EscritorJson, and text tables
 * padded by display width. In the writer, a value or an opening bracket first passes through
 * AntesDoValor, which settles the comma and the line break from two pieces of shared state, the
 * stack vazio_ and the flag depoisDaChave_. Calls must therefore nest: a key goes before its
 * value, and a closing call matches the container opened last. The table functions work in two
 * passes, measuring with Largura before padding with Alinha, because a column's width depends on
 * its rows.
 */
#include "cli/saida.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "psychro/ashrae.h"
#include "base/erros.h"
#include "base/numeros.h"

namespace arvent::cli {

// The depth is the size of vazio_, so with two containers open a line starts with four spaces.
// Callers push or pop first, according to the level the line belongs to.
void EscritorJson::NovaLinha() {
    if (compacto_) return;
    saida_ += '\n';
    saida_.append(2 * vazio_.size(), ' ');
}

void EscritorJson::AntesDoValor() {
    // A value that follows its key stays on the key's line and takes no comma, as the key already
    // took it.
    if (depoisDaChave_) {
        depoisDaChave_ = false;
        return;
    }
    // At the top level no container is open and nothing is written. In a list, 1 finds true,
    // clears it and breaks the line; 2 finds false and so writes the comma first.
    if (!vazio_.empty()) {
        if (!vazio_.back()) saida_ += ',';
        vazio_.back() = false;
        NovaLinha();
    }
}

void EscritorJson::Abre(char c) {
    // The container is itself a value of its parent, so the parent's separator is settled before
    // the push; the other way round, the new container's own mark would be used up.
    AntesDoValor();
    saida_ += c;
    vazio_.push_back(true);
}

void EscritorJson::Fecha(char c) {
    // Read before the pop, which loses it: an empty container closes on the same line, as "[]". A
    // container must be open here, since back() needs an element.
    const bool estavaVazio = vazio_.back();
    vazio_.pop_back();
    if (!estavaVazio) NovaLinha();
    saida_ += c;
}

void EscritorJson::AbreObjeto() { Abre('{'); }
void EscritorJson::FechaObjeto() { Fecha('}'); }
void EscritorJson::AbreLista() { Abre('['); }
void EscritorJson::FechaLista() { Fecha(']'); }

void EscritorJson::Chave(std::string_view chave) {
    // The key goes through Texto for its comma, indentation and escapes. The flag is set only
    // afterwards, or the key itself would be taken for the value.
    Texto(chave);
    saida_ += compacto_ ? ":" : ": ";
    depoisDaChave_ = true;
}

std::string TextoNumeroJson(double valor) { return TextoExato(Finito(valor, "JSON number")); }

void EscritorJson::Numero(double valor) {
    AntesDoValor();
    saida_ += TextoNumeroJson(valor);
}

namespace {

// Bytes of the well-formed UTF-8 character that starts at `i`, or 0 when
// the byte there starts none (a stray continuation, an overlong form, a
// surrogate, past U+10FFFF, cut short).
size_t CaractereUtf8(std::string_view t, size_t i) {
    // A plain char may be signed, and then bytes from 0x80 up would compare as negative.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char min = 0x80, max = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out, as they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // These limits on the second byte cut off what the lead byte alone lets through: E0 A0
        // starts at U+0800, ED 9F ends just before the surrogates, F0 90 starts at U+10000 and F4
        // 8F ends at U+10FFFF.
        if (c == 0xE0) min = 0xA0;
        if (c == 0xED) max = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) min = 0x90;
        if (c == 0xF4) max = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so that a character cut short is never read past the end of the
    // text.
    if (i + n > t.size() || b(i + 1) < min || b(i + 1) > max) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

void EscritorJson::Texto(std::string_view texto) {
    AntesDoValor();
    saida_ += '"';
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // A file name need not be UTF-8; the JSON must be. Each byte
            // that is not part of a character becomes U+FFFD.
            const size_t n = CaractereUtf8(texto, i);
            // Here `i` moves on by one byte only, so the next byte is judged afresh: two stray
            // bytes give two replacements.
            if (n == 0) {
                saida_ += "\\ufffd";
            } else {
                saida_.append(texto.substr(i, n));  // UTF-8 passes through unchanged
                // The loop's own ++i accounts for the remaining byte.
                i += n - 1;
            }
            continue;
        }
        switch (c) {
        case '"': saida_ += "\\\""; break;
        case '\\': saida_ += "\\\\"; break;
        case '\n': saida_ += "\\n"; break;
        case '\r': saida_ += "\\r"; break;
        case '\t': saida_ += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                saida_ += buf;
            } else {
                saida_ += c;
            }
        }
    }
    saida_ += '"';
}

void EscritorJson::Logico(bool valor) {
    AntesDoValor();
    saida_ += valor ? "true" : "false";
}

void EscritorJson::Descarrega(std::ostream& saida) {
    saida.write(saida_.data(), static_cast<std::streamsize>(saida_.size()));
    // Only the text is dropped. The open containers and the pending key are kept, so the next
    // value still gets the right comma and indentation.
    saida_.clear();
}

void EscritorJson::Nulo() {
    AntesDoValor();
    saida_ += "null";
}

void EscreveCamposEstado(EscritorJson& json, const Estado& e, SistemaUnidades u, ModeloAr modelo) {
    for (const Grandeza& g : Grandezas()) {
        json.Chave(g.chave);
        // Tested here because Numero throws on a value that is not finite.
        const double v = Valor(g, e, u);
        if (std::isfinite(v)) json.Numero(v);
        else json.Nulo();  // dry air has no dew point
    }
    if (modelo == ModeloAr::Ashrae2017) {
        json.Chave("bulbo");
        json.Texto(ashrae::BulboSobreGelo(e.TBU) ? "gelo" : "agua");
    }
    json.Chave("textos");
    json.AbreObjeto();
    for (const Grandeza& g : Grandezas()) {
        json.Chave(g.chave);
        json.Texto(arvent::Texto(g, e, u));
    }
    json.FechaObjeto();
}

void EscreveEstado(EscritorJson& json, const Estado& e, SistemaUnidades u, ModeloAr modelo) {
    json.AbreObjeto();
    EscreveCamposEstado(json, e, u, modelo);
    json.FechaObjeto();
}

void EscreveUnidades(EscritorJson& json, SistemaUnidades u) {
    if (u == SistemaUnidades::SI) return;
    json.Chave("unidades");
    json.Texto(NomeSistema(u));
}

size_t Largura(std::string_view t) {
    // Counts the bytes that are not of the form 10xxxxxx: "°C" is three bytes and gives 2.
    return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

namespace {

void Alinha(std::string& linha, std::string_view texto, size_t largura, bool direita) {
    // The min keeps the unsigned subtraction from wrapping round when the text is wider than its
    // column; such a text gets no padding.
    const std::string espaco(largura - std::min(largura, Largura(texto)), ' ');
    if (direita) linha += espaco;
    linha += texto;
    if (!direita) linha += espaco;
}

}  // namespace

std::string Colunas(const std::vector<std::vector<std::string>>& linhas,
                    const std::vector<bool>& esquerda) {
    std::vector<size_t> larguras;
    for (const auto& l : linhas) {
        // Rows may differ in length: the list of widths only grows, and a new column starts at 0.
        larguras.resize(std::max(larguras.size(), l.size()), 0);
        for (size_t j = 0; j < l.size(); ++j) larguras[j] = std::max(larguras[j], Largura(l[j]));
    }
    std::string saida;
    for (const auto& l : linhas) {
        std::string linha;
        for (size_t j = 0; j < l.size(); ++j) {
            if (j > 0) linha += "  ";
            Alinha(linha, l[j], larguras[j], j >= esquerda.size() || !esquerda[j]);
        }
        // For a line of blanks alone, find_last_not_of gives npos, and npos + 1 is 0, so the whole
        // line is erased.
        linha.erase(linha.find_last_not_of(' ') + 1);
        saida += linha + '\n';
    }
    return saida;
}

std::string TabelaTexto(const std::vector<std::string>& cabecalhos,
                        const std::vector<Estado>& estados, SistemaUnidades u) {
    const auto& props = Grandezas();
    std::vector<std::string> rotulos;
    for (const Grandeza& g : props) rotulos.push_back(RotuloIngles(g, u));
    // Indexed by property, then by state. The texts are kept from the measuring pass, so the
    // layout below need not format them again.
    std::vector<std::vector<std::string>> celulas(props.size());
    size_t larguraRotulo = 0;
    std::vector<size_t> larguras(estados.size(), 0);
    // The states set the number of columns: a state without a heading gets a blank one, and
    // surplus headings are ignored.
    for (size_t j = 0; j < estados.size(); ++j)
        if (j < cabecalhos.size()) larguras[j] = Largura(cabecalhos[j]);
    for (size_t i = 0; i < props.size(); ++i) {
        larguraRotulo = std::max(larguraRotulo, Largura(rotulos[i]));
        for (size_t j = 0; j < estados.size(); ++j) {
            celulas[i].push_back(arvent::Texto(props[i], estados[j], u));
            larguras[j] = std::max(larguras[j], Largura(celulas[i].back()));
        }
    }
    constexpr size_t kSeparacao = 3;
    std::string saida;
    if (!cabecalhos.empty()) {
        std::string linha(larguraRotulo, ' ');
        for (size_t j = 0; j < estados.size(); ++j) {
            linha.append(kSeparacao, ' ');
            Alinha(linha, j < cabecalhos.size() ? cabecalhos[j] : "", larguras[j], true);
        }
        saida += linha + '\n';
    }
    for (size_t i = 0; i < props.size(); ++i) {
        std::string linha;
        Alinha(linha, rotulos[i], larguraRotulo, false);
        for (size_t j = 0; j < estados.size(); ++j) {
            linha.append(kSeparacao, ' ');
            Alinha(linha, celulas[i][j], larguras[j], true);
        }
        saida += linha + '\n';
    }
    return saida;
}

}  // namespace arvent::cli
