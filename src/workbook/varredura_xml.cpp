/*
 * Cuts worksheet XML that arrives in arbitrary pieces into text, markup and whole rows, and passes
 * them on in document order. Alimenta appends to buf_ and advances pos_; outside a row, complete
 * markup goes to Marcacao, which keeps pilha_ in step with the open elements. Inside a row just a
 * depth counter runs until the row closes, and FimDeLinha then numbers it and calls the virtual
 * Linha. The views handed to these methods point into buf_, which later changes, so they last no
 * longer than the call. Termina belongs after the last piece, because an input that stops early is
 * noticed there.
 */
#include "workbook/varredura_xml.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"

namespace arvent::pasta {

namespace {

// Bounds the growth of pilha_. Elements inside a row are not pushed there, so this limit does not
// count them.
constexpr size_t kProfundidadeMaxima = 1024;

bool Espaco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Any prefix is accepted: "x:row" and "row" both give "row". The namespace the prefix stands for
// is not looked up.
std::string_view NomeLocal(std::string_view nome) {
    const size_t p = nome.find(':');
    return p == std::string_view::npos ? nome : nome.substr(p + 1);
}

// Name of a start or end tag ("<x:row …" → "x:row").
std::string_view NomeDaTag(std::string_view tag) {
    // Needs at least two characters. For "<?xml …?>" the name comes out as "?xml", which lets
    // ValorDoAtributo start right behind it.
    size_t i = tag[1] == '/' ? 2 : 1;
    const size_t inicio = i;
    while (i < tag.size() && !Espaco(tag[i]) && tag[i] != '/' && tag[i] != '>') ++i;
    return tag.substr(inicio, i - inicio);
}

// One past the '>' that ends the first tag of `xml`.
size_t FimDaTag(std::string_view xml) {
    // A '>' may stand inside a quoted value, so in <row a="x>y"> the first one is passed over and
    // the last one ends the tag.
    char aspas = 0;
    for (size_t j = 1; j < xml.size(); ++j) {
        if (aspas) {
            if (xml[j] == aspas) aspas = 0;
        } else if (xml[j] == '"' || xml[j] == '\'') {
            aspas = xml[j];
        } else if (xml[j] == '>') {
            return j + 1;
        }
    }
    return xml.size();
}

// Setting bit 0x20 folds ASCII capitals onto small letters ('U' 0x55 becomes 'u' 0x75); '-' and
// '8' already have it set and stay as they are.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

}  // namespace

// Steps from attribute to attribute instead of searching for the name, so looking for "r" in <row
// spans="r" r="5"> gives 5. `valor` is a view into `tag` and keeps its old value when the result
// is false, which is also the answer for a malformed attribute met on the way.
bool ValorDoAtributo(std::string_view tag, std::string_view nome, std::string_view& valor) {
    size_t i = 1 + NomeDaTag(tag).size();
    for (;;) {
        while (i < tag.size() && Espaco(tag[i])) ++i;
        if (i >= tag.size() || tag[i] == '/' || tag[i] == '>' || tag[i] == '?') return false;
        const size_t inicio = i;
        while (i < tag.size() && tag[i] != '=' && !Espaco(tag[i]) && tag[i] != '>') ++i;
        const std::string_view n = tag.substr(inicio, i - inicio);
        while (i < tag.size() && Espaco(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') return false;
        ++i;
        while (i < tag.size() && Espaco(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return false;
        const char aspas = tag[i++];
        // The same quote character that opened the value must close it, so the other kind may
        // appear inside.
        const size_t fim = tag.find(aspas, i);
        if (fim == std::string_view::npos) return false;
        if (n == nome) {
            valor = tag.substr(i, fim - i);
            return true;
        }
        i = fim + 1;
    }
}

VarreduraPlanilha::VarreduraPlanilha(std::string arquivo, std::string parte, bool escreve)
    : arquivo_(std::move(arquivo)), parte_(std::move(parte)), escreve_(escreve) {}

// Callers count on this not returning: Marcacao, for one, pops pilha_ right after the check that
// ends here.
void VarreduraPlanilha::Danificada(const std::string& motivo) const {
    throw ErroArquivo(FalhaArquivo::Conteudo, arquivo_,
                      arquivo_ + " is not a valid workbook: part " + parte_ + " is damaged (" + motivo + ")");
}

// End (one past the '>') of the markup starting at buf_[i] == '<', or npos
// when it has not arrived yet. The search goes on where the last piece left
// it: every byte of a markup is looked at once, however many pieces it spans.
size_t VarreduraPlanilha::FimDaMarcacao(size_t i) {
    const std::string_view b(buf_);
    const size_t resta = b.size() - i;
    // True while all that has arrived is a proper prefix of `p`: "<!-" may still become a comment.
    // A lone '<' matches too, so past this test b[i + 1] exists.
    const auto talvez = [&](std::string_view p) { return resta < p.size() && p.compare(0, resta, b.substr(i)) == 0; };
    if (talvez("<!--") || talvez("<![CDATA[")) return std::string_view::npos;  // too little to tell which
    Busca& s = busca_;
    // A new start resets the search; the same start keeps the position, open quote and bracket
    // depth of the previous call.
    if (s.inicio != i) s = Busca{i, i + 1, 0, 0};
    // `de` lies behind the opening characters, so the dashes of "<!-->" do not also serve as its
    // end. On failure the last fim.size() - 1 bytes are searched again: a "--" at the end of one
    // piece and a ">" in the next still match.
    const auto ate = [&](std::string_view fim, size_t de) {
        const size_t p = b.find(fim, std::max(s.j, de));
        if (p != std::string_view::npos) return p + fim.size();
        // Its first bytes may be the last ones here.
        s.j = std::max(de, b.size() - std::min(b.size(), fim.size() - 1));
        return std::string_view::npos;
    };
    if (b.compare(i, 4, "<!--") == 0) return ate("-->", i + 4);
    if (b.compare(i, 9, "<![CDATA[") == 0) return ate("]]>", i + 9);
    if (b.compare(i, 2, "<?") == 0) return ate("?>", i + 2);
    // A tag, or a declaration (<!DOCTYPE …[…]>): '>' outside quotes and brackets.
    const bool declaracao = b[i + 1] == '!';
    // Running out of bytes leaves s.j at the end of the buffer, where the next call resumes. In
    // <!DOCTYPE a [<!ENTITY b "c">]> the first '>' is met at bracket depth 1 and skipped.
    for (; s.j < b.size(); ++s.j) {
        const char c = b[s.j];
        if (s.aspas) {
            if (c == s.aspas) s.aspas = 0;
        } else if (c == '"' || c == '\'') {
            s.aspas = c;
        } else if (declaracao && c == '[') {
            ++s.colchetes;
        } else if (declaracao && c == ']') {
            --s.colchetes;
        } else if (c == '>' && s.colchetes <= 0) {
            return s.j + 1;
        }
    }
    return std::string_view::npos;
}

void VarreduraPlanilha::Alimenta(std::string_view dados) {
    buf_.append(dados);
    // A byte order mark or a zero byte among the first two means UTF-16; a made-up declaration
    // then raises the same error as a declared encoding.
    if (inicio_ && buf_.size() >= 2 &&
        (buf_.compare(0, 2, "\xFE\xFF") == 0 || buf_.compare(0, 2, "\xFF\xFE") == 0 || buf_[0] == '\0' || buf_[1] == '\0'))
        Declaracao("<?xml encoding=\"UTF-16\"?>");
    for (;;) {
        if (pos_ >= buf_.size()) break;
        const size_t menor = buf_.find('<', pos_);
        if (menor != pos_) {
            // Text: handed on (or, inside a row, kept with it) as it comes.
            const size_t fim = menor == std::string::npos ? buf_.size() : menor;
            // Text outside rows is written even if it continues in the next piece, so long text
            // does not pile up in buf_.
            if (!emLinha_) Escreve(std::string_view(buf_).substr(pos_, fim - pos_));
            pos_ = fim;
            inicio_ = false;
            continue;
        }
        const size_t fim = FimDaMarcacao(pos_);
        if (fim == std::string::npos) break;
        const std::string_view m = std::string_view(buf_).substr(pos_, fim - pos_);
        if (emLinha_) {
            // Names are not compared inside a row. For <row><c><v>3</v></c></row> the depth goes
            // 1, 2, 3, 2, 1, 0; self-closing tags, comments and CDATA leave it alone.
            if (m[1] == '/') {
                --profundidadeLinha_;
            } else if (m[1] != '!' && m[1] != '?' && m[m.size() - 2] != '/') {
                ++profundidadeLinha_;
            }
            pos_ = fim;
            if (profundidadeLinha_ == 0) {
                emLinha_ = false;
                FimDeLinha(std::string_view(buf_).substr(inicioLinha_, fim - inicioLinha_));
            }
        } else {
            // pos_ must still point at the start of `m` here, because InicioDeElemento copies it
            // into inicioLinha_.
            Marcacao(m);
            pos_ = fim;
        }
        inicio_ = false;
    }
    // Keep only what is still to be read: the row being gathered or the
    // piece of markup that has not ended yet.
    const size_t guarda = emLinha_ ? inicioLinha_ : pos_;
    // Measured after everything complete has been consumed, so what counts is an unfinished row or
    // markup.
    if (buf_.size() - guarda > kLimiteLinha)
        Danificada(emLinha_ ? "a row of more than " + std::to_string(kLimiteLinha >> 20) + " MiB"
                            : "markup that does not end");
    if (guarda > 0) {
        buf_.erase(0, guarda);
        pos_ -= guarda;
        inicioLinha_ = 0;
        // Offsets move with the bytes: with 100 erased, a search at start 120 and position 150
        // becomes 20 and 50.
        if (busca_.inicio != std::string::npos && busca_.inicio >= guarda) {
            busca_.inicio -= guarda;
            busca_.j -= guarda;
        } else {
            // A finished search must be forgotten, or its old offset could equal the start of a
            // later markup and resume in the wrong place.
            busca_ = Busca{};
        }
    }
}

// An empty part fails at the second check, since no root was ever closed.
void VarreduraPlanilha::Termina() {
    if (emLinha_ || pos_ < buf_.size()) Danificada("it ends inside markup");
    if (!raizFechada_) Danificada("it ends before its root element does");
    if (!dadosVistos_)
        throw ErroArquivo(FalhaArquivo::Conteudo, arquivo_,
                          arquivo_ + " is not a valid workbook: its first worksheet has no data part");
}

// Only UTF-8 (or its ASCII subset) is read as bytes; the declaration must not
// name another encoding.
void VarreduraPlanilha::Declaracao(std::string_view m) const {
    // A declaration that names no encoding passes as UTF-8.
    std::string_view codificacao;
    if (ValorDoAtributo(m, "encoding", codificacao) && !IgualSemCaixa(codificacao, "utf-8") &&
        !IgualSemCaixa(codificacao, "utf8"))
        throw ErroLeitura(FalhaLeitura::Codificacao,
                          arquivo_ + ": its first worksheet is written in the encoding " + std::string(codificacao) +
                              ", which is not read here (only UTF-8, as spreadsheet programs write it)",
                          {arquivo_, std::string(codificacao)});
}

void VarreduraPlanilha::Marcacao(std::string_view m) {
    if (m[1] == '?') {
        // "<?xml" and any whitespace: a line end or a tab as much as a space.
        if (m.size() > 5 && IgualSemCaixa(m.substr(2, 3), "xml") && (Espaco(m[5]) || m[5] == '?')) Declaracao(m);
        Escreve(m);
        return;
    }
    if (m[1] == '!') {
        Escreve(m);
        return;
    }
    if (m[1] == '/') {
        const std::string_view nome = NomeDaTag(m);
        if (pilha_.empty() || pilha_.back() != nome) Danificada("an end tag </" + std::string(nome) + "> that closes nothing");
        // Two open names are the root and the <sheetData>, which is now closing. The hook runs
        // before the end tag is written, so what a subclass adds lands inside the element.
        if (emDados_ && pilha_.size() == 2) {
            FimDosDados();
            emDados_ = false;
        }
        pilha_.pop_back();
        if (pilha_.empty()) raizFechada_ = true;
        Escreve(m);
        return;
    }
    InicioDeElemento(m);
}

void VarreduraPlanilha::InicioDeElemento(std::string_view tag) {
    const std::string_view nome = NomeDaTag(tag);
    if (nome.empty()) Danificada("a tag without a name");
    const bool vazio = tag[tag.size() - 2] == '/';
    if (pilha_.empty() && raizFechada_) Danificada("a second root element");
    const std::string_view local = NomeLocal(nome);
    // Depth 2 limits this to direct children of the <sheetData>; a "row" elsewhere is copied like
    // any other element.
    if (emDados_ && pilha_.size() == 2 && local == "row") {
        inicioLinha_ = pos_;
        if (vazio) {
            FimDeLinha(tag);
        } else {
            emLinha_ = true;
            // The row's own start tag counts as 1. It is not pushed on pilha_, so the <sheetData>
            // is still on top when the row ends.
            profundidadeLinha_ = 1;
        }
        return;
    }
    if (pilha_.size() == 1 && local == "dimension" && !dimensaoVista_) {
        dimensaoVista_ = true;
        Dimensao(tag);
    } else if (pilha_.size() == 1 && local == "sheetData" && !dadosVistos_) {
        dadosVistos_ = true;
        prefixo_ = std::string(nome.substr(0, nome.size() - local.size()));
        if (vazio) {
            // Rows may have to go into it: opened and closed apart.
            Escreve(tag.substr(0, tag.size() - 2));
            // <sheetData/> comes out as <sheetData></sheetData> with the hook's output between.
            // The element is already closed, so the return skips the push below.
            Escreve(">");
            FimDosDados();
            Escreve("</");
            Escreve(nome);
            Escreve(">");
            return;
        }
        emDados_ = true;
        Escreve(tag);
    } else {
        Escreve(tag);
    }
    if (!vazio) {
        if (pilha_.size() >= kProfundidadeMaxima) Danificada("elements nested too deep");
        // Stores a copy, since `nome` views bytes that Alimenta erases later.
        pilha_.emplace_back(nome);
    }
}

void VarreduraPlanilha::FimDeLinha(std::string_view xml) {
    std::string_view r;
    int numero = 0;
    // Looks in the row's start tag alone, as its cells have an "r" too. The whole value must be a
    // number from 1 up that fits an int; otherwise the row counts as having no reference.
    const bool explicita = ValorDoAtributo(xml.substr(0, FimDaTag(xml)), "r", r) &&
                           std::from_chars(r.data(), r.data() + r.size(), numero).ptr == r.data() + r.size() &&
                           numero >= 1;
    if (!explicita) {
        // Tested before adding 1, which would overflow.
        if (linhaAnterior_ == std::numeric_limits<int>::max())
            throw ErroArquivo(FalhaArquivo::Conteudo, arquivo_,
                              arquivo_ + " is not a valid workbook: a row of its first worksheet "
                                         "follows the last row number there can be");
        numero = linhaAnterior_ + 1;
    } else if (numero <= linhaAnterior_) {
        // An equal number is refused too: after row 7, another 7 ends here, while a row without
        // reference becomes 8.
        Danificada("row " + std::to_string(numero) + " follows row " + std::to_string(linhaAnterior_) +
                   "; rows must be in ascending order");
    }
    linhaAnterior_ = numero;
    Linha(numero, !explicita, xml);
}

void VarreduraPlanilha::Linha(int, bool, std::string_view xml) { Escreve(xml); }

}  // namespace arvent::pasta
