// A one-pass scanner of a worksheet part (internal to the workbook
// readings): the XML arrives in pieces as it inflates, every byte is handed
// on as it stands, except the elements a subclass takes over: the first
// <dimension> and each <row> of the <sheetData>, given whole. What it holds
// at any time is one row or one piece of markup, whatever the sheet's size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace arvent::pasta {

// The largest row taken whole: far beyond any row of readings (16 384
// columns of long texts), small enough to hold.
inline constexpr size_t kLimiteLinha = size_t{16} << 20;

class VarreduraPlanilha {
public:
    // `escreve`: the bytes are handed on into saida(); otherwise only read.
    VarreduraPlanilha(std::string arquivo, std::string parte, bool escreve);
    virtual ~VarreduraPlanilha() = default;

    // The next piece of the part; Termina() after the last one. Both throw
    // ErroArquivo for a damaged part.
    void Alimenta(std::string_view dados);
    void Termina();
    // What has been written so far (the caller takes it away).
    std::string& saida() { return saida_; }

protected:
    // Row `numero` (its own reference, or the one it implies: the previous
    // row's + 1, `implicita`), `xml` the whole element. Rows arrive in
    // ascending order; the default hands the row on as it stands.
    virtual void Linha(int numero, bool implicita, std::string_view xml);
    // Before the end of the <sheetData> (also of an empty <sheetData/>).
    virtual void FimDosDados() {}
    // The first <dimension> start tag, which may be written otherwise.
    virtual void Dimensao(std::string_view tag) { Escreve(tag); }

    void Escreve(std::string_view s) {
        if (escreve_) saida_.append(s);
    }
    bool escreve() const { return escreve_; }
    // "x:" when the <sheetData> is "x:sheetData".
    const std::string& prefixo() const { return prefixo_; }
    [[noreturn]] void Danificada(const std::string& motivo) const;
    const std::string& arquivo() const { return arquivo_; }

private:
    size_t FimDaMarcacao(size_t i);
    void Marcacao(std::string_view m);
    void InicioDeElemento(std::string_view tag);
    void FimDeLinha(std::string_view xml);
    void Declaracao(std::string_view m) const;

    std::string arquivo_, parte_;
    bool escreve_;
    std::string buf_, saida_;
    size_t pos_ = 0;
    std::vector<std::string> pilha_;  // names of the open elements
    bool raizFechada_ = false, inicio_ = true;
    bool dadosVistos_ = false, emDados_ = false, dimensaoVista_ = false;
    std::string prefixo_;
    // The row being gathered: where it starts in buf_, its depth.
    bool emLinha_ = false;
    size_t inicioLinha_ = 0;
    int profundidadeLinha_ = 0;
    int linhaAnterior_ = 0;
    // How far the search for the end of the markup at `inicio` has gone, so
    // that a markup arriving in many pieces is read once, not once a piece.
    struct Busca {
        size_t inicio = std::string::npos, j = 0;
        int colchetes = 0;
        char aspas = 0;
    } busca_;
};

// The value of attribute `nome` (exact name) of a start tag, as written
// (entities not expanded); false when absent.
bool ValorDoAtributo(std::string_view tag, std::string_view nome, std::string_view& valor);

}  // namespace arvent::pasta
