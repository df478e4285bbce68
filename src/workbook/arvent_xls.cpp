// arvent-xls FILE: reads an .xls with FreeXL, under limits, and writes its
// cells on standard output as protocolo_xls.h describes. Run by the program
// for every .xls it reads; not meant to be run by hand.
#include <freexl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/inicio.h"
#include "workbook/protocolo_xls.h"

using namespace arvent::xls;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizadorDeEnderecos = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizadorDeEnderecos = true;
#else
constexpr bool kSanitizadorDeEnderecos = false;
#endif
#else
constexpr bool kSanitizadorDeEnderecos = false;
#endif

// FreeXL 1.0.6 converts the name of every entry of the first directory sector
// with the length the entry states, reading past the 64-byte name field when
// it is longer. The format caps that length at 64, so such a directory is
// damaged; it is refused before FreeXL reads it. The sector is located as
// FreeXL locates it (a 32-bit offset); a file FreeXL refuses on its own is
// left to FreeXL.
bool DiretorioDanificado(const char* arquivo) {
    std::FILE* f = std::fopen(arquivo, "rb");
    if (!f) return false;
    unsigned char cab[512];
    std::vector<unsigned char> setor;
    if (std::fread(cab, 1, sizeof cab, f) == sizeof cab) {
        const unsigned deslocamento = cab[0x1E] | cab[0x1F] << 8;
        if (deslocamento == 9 || deslocamento == 12) {
            const std::uint32_t tamanho = 1u << deslocamento;
            const std::uint32_t primeiro =
                cab[0x30] | cab[0x31] << 8 | cab[0x32] << 16 | static_cast<std::uint32_t>(cab[0x33]) << 24;
            const std::uint32_t posicao = (primeiro + 1) * tamanho;
            setor.resize(tamanho);
            if (std::fseek(f, static_cast<long>(posicao), SEEK_SET) != 0 ||
                std::fread(setor.data(), 1, tamanho, f) != tamanho)
                setor.clear();
        }
    }
    std::fclose(f);
    for (size_t e = 0; e + 128 <= setor.size(); e += 128)
        if ((setor[e + 64] | setor[e + 65] << 8) > 64) return true;
    return false;
}

// ---- the first sheet's formulas, from the raw records ----

using Bytes = std::vector<unsigned char>;

std::uint32_t U16(const unsigned char* p) { return p[0] | p[1] << 8; }
std::uint32_t U32(const unsigned char* p) { return U16(p) | U16(p + 2) << 16; }

// The whole file; nothing when it cannot be read or is beyond any workbook.
std::optional<Bytes> LeArquivo(const char* arquivo) {
    std::FILE* f = std::fopen(arquivo, "rb");
    if (!f) return std::nullopt;
    Bytes b;
    unsigned char bloco[65536];
    size_t n;
    while ((n = std::fread(bloco, 1, sizeof bloco, f)) > 0) {
        if (b.size() + n > (1ull << 30)) break;
        b.insert(b.end(), bloco, bloco + n);
    }
    const bool ok = !std::ferror(f) && std::feof(f);
    std::fclose(f);
    return ok ? std::optional(std::move(b)) : std::nullopt;
}

// The "Workbook" (or "Book") stream of the compound document. Every offset,
// count and chain is checked against the file; nothing on any inconsistency.
class Composto {
public:
    explicit Composto(const Bytes& a) : a_(a) {}

    std::optional<Bytes> Workbook() {
        static const unsigned char kAssinatura[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (a_.size() < 512 || std::memcmp(a_.data(), kAssinatura, 8) != 0) return std::nullopt;
        const unsigned desloc = U16(&a_[0x1E]);
        if ((desloc != 9 && desloc != 12) || U16(&a_[0x20]) != 6) return std::nullopt;
        setor_ = size_t{1} << desloc;
        setores_ = (a_.size() + setor_ - 1) / setor_ - 1;
        const std::uint32_t nFat = U32(&a_[0x2C]), dir = U32(&a_[0x30]), corte = U32(&a_[0x38]),
                            miniFat = U32(&a_[0x3C]), difat = U32(&a_[0x44]), nDifat = U32(&a_[0x48]);
        if (nFat > setores_ || nDifat > setores_) return std::nullopt;
        // The FAT's sectors: 109 in the header, the rest in the DIFAT chain.
        std::vector<std::uint32_t> setoresFat;
        for (unsigned i = 0; i < 109 && setoresFat.size() < nFat; ++i) setoresFat.push_back(U32(&a_[0x4C + 4 * i]));
        std::uint32_t d = difat;
        for (std::uint32_t k = 0; setoresFat.size() < nFat; ++k) {
            const unsigned char* s = Setor(d);
            if (!s || k >= nDifat) return std::nullopt;
            for (size_t i = 0; i + 4 < setor_ && setoresFat.size() < nFat; i += 4) setoresFat.push_back(U32(s + i));
            d = U32(s + setor_ - 4);
        }
        for (const std::uint32_t f : setoresFat) {
            const unsigned char* s = Setor(f);
            if (!s) return std::nullopt;
            for (size_t i = 0; i < setor_; i += 4) fat_.push_back(U32(s + i));
        }
        const auto diretorio = Cadeia(dir, fat_, setor_, nullptr, SIZE_MAX);
        if (!diretorio) return std::nullopt;
        std::optional<Bytes> mini;
        for (size_t e = 0; e + 128 <= diretorio->size(); e += 128) {
            const unsigned char* p = diretorio->data() + e;
            const unsigned tipo = p[66], comprimento = U16(p + 64);
            const std::uint32_t inicio = U32(p + 116);
            const std::uint64_t tamanho = U32(p + 120) | (desloc == 12 ? std::uint64_t{U32(p + 124)} << 32 : 0);
            if (e == 0) {
                if (tipo != 5) return std::nullopt;
                raiz_ = {inicio, tamanho};
                continue;
            }
            if (tipo != 2 || comprimento > 64 || !(Nome(p, comprimento, "Workbook") || Nome(p, comprimento, "Book")))
                continue;
            if (tamanho > a_.size()) return std::nullopt;
            if (tamanho >= corte) {
                unidade_ = setor_;
                return Cadeia(inicio, fat_, setor_, nullptr, static_cast<size_t>(tamanho), &posicoes_);
            }
            // A small stream lives in the mini stream, chained by the mini FAT.
            const auto fluxoMini = Cadeia(raiz_.first, fat_, setor_, nullptr, SIZE_MAX, &posicoesMini_);
            const auto bytesMiniFat = Cadeia(miniFat, fat_, setor_, nullptr, SIZE_MAX);
            if (!fluxoMini || !bytesMiniFat) return std::nullopt;
            std::vector<std::uint32_t> tabela;
            for (size_t i = 0; i + 4 <= bytesMiniFat->size(); i += 4) tabela.push_back(U32(&(*bytesMiniFat)[i]));
            unidade_ = 64;
            return Cadeia(inicio, tabela, 64, &*fluxoMini, static_cast<size_t>(tamanho), &posicoes_);
        }
        return std::nullopt;
    }

    // Where byte `o` of the stream Workbook() returned lies in the file.
    size_t PosicaoNoArquivo(size_t o) const {
        const size_t m = posicoes_[o / unidade_] + o % unidade_;
        if (posicoesMini_.empty() || unidade_ == setor_) return m;
        return posicoesMini_[m / setor_] + m % setor_;
    }

private:
    const unsigned char* Setor(std::uint32_t n) const {
        if (n >= setores_ || (n + 1) * setor_ + setor_ > a_.size()) return nullptr;
        return a_.data() + (n + 1) * setor_;
    }
    // The name as FreeXL compares it: the characters up to the first NUL
    // within the length the entry states.
    static bool Nome(const unsigned char* p, unsigned comprimento, const char* nome) {
        const size_t n = std::strlen(nome);
        if (comprimento < 2 * n) return false;
        for (size_t i = 0; i < n; ++i)
            if (p[2 * i + 1] != 0 || std::tolower(p[2 * i]) != std::tolower(static_cast<unsigned char>(nome[i])))
                return false;
        return 2 * n + 1 >= comprimento || (p[2 * n] == 0 && p[2 * n + 1] == 0);
    }
    // The bytes of the chain from `inicio` through `tabela`, of `tamanho`
    // bytes (SIZE_MAX: to its end); sectors of `unidade` bytes, in the file
    // or in `mini`. A chain longer than the sectors there is a loop.
    std::optional<Bytes> Cadeia(std::uint32_t inicio, const std::vector<std::uint32_t>& tabela, size_t unidade,
                                const Bytes* mini, size_t tamanho, std::vector<size_t>* posicoes = nullptr) const {
        Bytes r;
        std::uint32_t s = inicio;
        const size_t maximo = mini ? mini->size() / unidade : setores_;
        for (size_t passos = 0; r.size() < tamanho; ++passos) {
            if (s == 0xFFFFFFFE) return tamanho == SIZE_MAX ? std::optional(std::move(r)) : std::nullopt;
            if (s >= tabela.size() || passos >= maximo) return std::nullopt;
            const unsigned char* p;
            if (mini) {
                if ((size_t{s} + 1) * unidade > mini->size()) return std::nullopt;
                p = mini->data() + size_t{s} * unidade;
            } else if (!(p = Setor(s))) {
                return std::nullopt;
            }
            if (posicoes) posicoes->push_back(static_cast<size_t>(p - (mini ? mini->data() : a_.data())));
            r.insert(r.end(), p, p + unidade);
            s = tabela[s];
        }
        r.resize(tamanho);
        return r;
    }

    const Bytes& a_;
    size_t setor_ = 512, setores_ = 0;
    std::vector<std::uint32_t> fat_;
    std::pair<std::uint32_t, std::uint64_t> raiz_{};
    size_t unidade_ = 512;
    std::vector<size_t> posicoes_, posicoesMini_;  // of each unit of the stream, of the mini stream
};

struct CelulaBruta {
    unsigned linha, coluna;
    char tipo;  // kTipo…, or kTipoSoFormato: a record that gives only the cell's format
    std::string valor;
    unsigned xf = 0;
};

void Utf8(std::string& s, std::uint32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A STRING record's text (BIFF8); nothing when it goes on in a CONTINUE.

// The data of a record and of the CONTINUE records after it, read as one
// run: a text's characters may go on in the next record, which then starts
// with its own option byte.
class Segmentos {
public:
    void Junta(const unsigned char* p, size_t n) { s_.push_back({p, n}); }
    size_t Indice() const { return i_; }
    bool Fim() {
        while (i_ < s_.size() && o_ == s_[i_].second) Proximo();
        return i_ >= s_.size();
    }
    bool Byte(unsigned& b) {
        if (Fim()) return false;
        b = s_[i_].first[o_++];
        return true;
    }
    bool U16(unsigned& v) {
        unsigned a, b;
        if (!Byte(a) || !Byte(b)) return false;
        v = a | b << 8;
        return true;
    }
    bool Pula(size_t n) {
        for (unsigned b; n > 0; --n)
            if (!Byte(b)) return false;
        return true;
    }
    // `cch` characters from here; `largo` says how the first ones are stored.
    bool Caracteres(size_t cch, bool largo, std::string& s) {
        for (size_t k = 0; k < cch; ++k) {
            if (i_ < s_.size() && o_ == s_[i_].second) {
                Proximo();
                unsigned opcoes;
                if (!Byte(opcoes)) return false;
                largo = opcoes & 1;
            }
            unsigned c, b = 0;
            if (!Byte(c) || (largo && !Byte(b))) return false;
            c |= b << 8;
            // A surrogate pair within the record; a lone half is kept as it is.
            if (largo && c >= 0xD800 && c < 0xDC00 && k + 1 < cch && o_ + 2 <= s_[i_].second) {
                const unsigned baixo = s_[i_].first[o_] | s_[i_].first[o_ + 1] << 8;
                if (baixo >= 0xDC00 && baixo < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (baixo - 0xDC00);
                    o_ += 2;
                    ++k;
                }
            }
            Utf8(s, c);
        }
        return true;
    }
    // An XLUnicodeRichExtendedString (BIFF8): characters, then rich-text runs
    // and phonetic data, which are skipped.
    bool Cadeia(std::string& s, size_t* primeiro = nullptr) {
        unsigned cch, opcoes, runs = 0, b0, b1, b2, b3;
        if (Fim() || !U16(cch) || !Byte(opcoes)) return false;
        if (primeiro) *primeiro = i_;
        if ((opcoes & 0x08) && !U16(runs)) return false;
        size_t fonetico = 0;
        if (opcoes & 0x04) {
            if (!Byte(b0) || !Byte(b1) || !Byte(b2) || !Byte(b3)) return false;
            fonetico = b0 | b1 << 8 | b2 << 16 | static_cast<size_t>(b3) << 24;
        }
        return Caracteres(cch, opcoes & 1, s) && Pula(4 * size_t{runs}) && Pula(fonetico);
    }

private:
    void Proximo() {
        ++i_;
        o_ = 0;
    }
    std::vector<std::pair<const unsigned char*, size_t>> s_;
    size_t i_ = 0, o_ = 0;
};

// A STRING record's text (BIFF8), with its CONTINUE records.
std::optional<std::string> TextoString(Segmentos& s) {
    unsigned cch, opcoes;
    std::string t;
    if (!s.U16(cch) || !s.Byte(opcoes)) return std::nullopt;
    if (opcoes & 0x0C) return std::nullopt;  // not written for a formula's result
    if (!s.Caracteres(cch, opcoes & 1, t)) return std::nullopt;
    return t;
}

const char* NomeDoErro(unsigned codigo) {
    switch (codigo) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        case 0x2A: return "#N/A";
        default: return nullptr;
    }
}

std::string TextoDouble(double d) {
    char t[32];
    return std::string(t, std::to_chars(t, t + sizeof t, d).ptr);
}

double Rk(std::uint32_t rk) {
    double d;
    if (rk & 2) {
        d = static_cast<std::int32_t>(rk) >> 2;
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return rk & 1 ? d / 100 : d;
}

struct ColunaBruta {
    unsigned primeira, ultima, largura, oculta;  // width in 1/256 of a character
};
struct MesclaBruta {
    unsigned linha1, linha2, coluna1, coluna2;
};

struct PlanilhaBruta {
    std::vector<CelulaBruta> celulas;  // row by row
    std::vector<ColunaBruta> colunas;
    std::vector<MesclaBruta> mesclas;
    std::vector<std::pair<size_t, size_t>> aninhados;  // records of embedded charts: offset, length
};

// What the Workbook stream's records hold beside what FreeXL reads: formula
// results, booleans and errors, the exact numbers and each cell's format,
// column widths, merges, and what the new workbook cannot carry.
struct Registros {
    bool biff8 = false, cifrada = false, data1904 = false;
    std::map<unsigned, std::string> formatos;  // FORMAT records: index → text
    std::vector<unsigned> formatoDoXf;
    std::vector<bool> estiloDoXf;              // the XF sets a font, borders or a fill
    std::vector<PlanilhaBruta> planilhas;      // in BOUNDSHEET order
    unsigned falta = 0;                        // kFalta…
    // The first shared text too long for FreeXL (it spans more than two
    // records): its index, and the first cell that shows it.
    std::optional<unsigned> textoLongo;
    int planilhaTextoLongo = -1;
    unsigned linhaTextoLongo = 0, colunaTextoLongo = 0;
};

// The shared-string table, run through only to find a text FreeXL cannot
// read (it follows a text into one CONTINUE record, not two).
std::optional<unsigned> TextoLongo(Segmentos s) {
    unsigned total0, total1, n0, n1;
    if (!s.U16(total0) || !s.U16(total1) || !s.U16(n0) || !s.U16(n1)) return std::nullopt;
    const size_t n = n0 | static_cast<size_t>(n1) << 16;
    for (size_t i = 0; i < n && !s.Fim(); ++i) {
        std::string t;
        size_t primeiro = 0;
        if (!s.Cadeia(t, &primeiro)) return std::nullopt;
        if (s.Indice() > primeiro + 1) return static_cast<unsigned>(i);
    }
    return std::nullopt;
}

std::optional<Registros> LeRegistros(const Bytes& b) {
    Registros r;
    const auto registro = [&](size_t pos, unsigned& tipo, size_t& n) {
        if (pos + 4 > b.size()) return false;
        tipo = U16(&b[pos]);
        n = U16(&b[pos + 2]);
        return pos + 4 + n <= b.size();
    };
    unsigned tipo;
    size_t n;
    if (!registro(0, tipo, n) || tipo != 0x0809 || n < 4) return std::nullopt;
    r.biff8 = U16(&b[4]) == 0x0600;
    // The globals substream.
    std::vector<std::uint32_t> inicios;
    std::vector<unsigned> tipos;
    for (size_t pos = 0;;) {
        if (!registro(pos, tipo, n)) return std::nullopt;
        const unsigned char* p = &b[pos + 4];
        const size_t proximo = pos + 4 + n;
        if (tipo == 0x0085 && n >= 6) {
            inicios.push_back(U32(p));
            if (p[5] == 0x02) r.falta |= kFaltaGraficos;  // a chart sheet
        } else if (tipo == 0x002F) {
            r.cifrada = true;
        } else if (tipo == 0x0022 && n >= 2) {
            r.data1904 = U16(p) == 1;
        } else if (tipo == 0x0018 && n >= 2 && (U16(p) & 0x0021) == 0) {
            r.falta |= kFaltaNomes;  // a name the user defined: neither hidden nor built in
        } else if (tipo == 0x041E && n >= 3) {
            std::string t;
            if (r.biff8) {
                Segmentos s;
                s.Junta(p + 2, n - 2);
                if (!s.Cadeia(t)) t.clear();
            } else {
                for (size_t k = 0; k < p[2] && 3 + k < n; ++k) Utf8(t, p[3 + k]);
            }
            r.formatos[U16(p)] = t;
        } else if (tipo == 0x00E0 && n >= 4) {
            r.formatoDoXf.push_back(U16(p + 2));
            bool estilo = U16(p) != 0;
            if (r.biff8 && n >= 18) estilo = estilo || (U32(p + 10) & 0xFFFF) != 0 || (U32(p + 14) >> 26) != 0;
            r.estiloDoXf.push_back(estilo);
        } else if (tipo == 0x00FC && r.biff8) {
            Segmentos s;
            s.Junta(p, n);
            for (size_t c = proximo; registro(c, tipo, n) && tipo == 0x003C; c += 4 + n) s.Junta(&b[c + 4], n);
            r.textoLongo = TextoLongo(s);
        }
        pos = proximo;
        if (tipo == 0x000A) break;
    }
    for (const std::uint32_t inicio : inicios) {
        PlanilhaBruta pl;
        size_t pos = inicio;
        // The first sheet holds the readings: its records must parse. A later
        // one keeps what parses, FreeXL reading its cells as before.
        const bool primeira = r.planilhas.empty();
        if (!registro(pos, tipo, n) || tipo != 0x0809) {
            if (primeira) return std::nullopt;
            r.planilhas.emplace_back();
            continue;
        }
        // Charts embedded in the sheet nest their own BOF…EOF.
        int nivel = 0;
        size_t pendente = SIZE_MAX;  // a text result, in the STRING record that follows
        const auto celula = [&](const unsigned char* p, char t, std::string v = {}) {
            pl.celulas.push_back({U16(p), U16(p + 2), t, std::move(v), U16(p + 4)});
        };
        for (;;) {
            if (!registro(pos, tipo, n)) {
                if (primeira) return std::nullopt;
                break;
            }
            const unsigned char* p = &b[pos + 4];
            const size_t aqui = pos;
            pos += 4 + n;
            if (tipo == 0x0809) {
                if (++nivel > 1) r.falta |= kFaltaGraficos;
            }
            if (nivel > 1) pl.aninhados.push_back({aqui, 4 + n});
            if (tipo == 0x000A && --nivel == 0) break;
            if (nivel != 1) continue;
            if (tipo == 0x003C) continue;  // taken with the record it continues
            if (tipo == 0x0207 && pendente != SIZE_MAX) {
                Segmentos s;
                s.Junta(p, n);
                for (size_t c = pos; registro(c, tipo, n) && tipo == 0x003C; c += 4 + n) s.Junta(&b[c + 4], n);
                if (const auto t = r.biff8 ? TextoString(s) : std::nullopt) {
                    pl.celulas[pendente].tipo = kTipoFormulaTexto;
                    pl.celulas[pendente].valor = *t;
                }
                pendente = SIZE_MAX;
                continue;
            }
            if (tipo == 0x04BC || tipo == 0x0221 || tipo == 0x0236) continue;  // shared, array, table formula
            pendente = SIZE_MAX;
            switch (tipo) {
                case 0x0006:  // FORMULA
                    if (n < 14) break;
                    r.falta |= kFaltaFormulas;
                    if (const unsigned char* v = p + 6; U16(v + 6) == 0xFFFF) {
                        if (v[0] == 0) {
                            pendente = pl.celulas.size();
                            celula(p, kTipoFormulaSemValor);
                        } else if (v[0] == 1) {
                            celula(p, kTipoFormulaBooleano, v[2] ? "TRUE" : "FALSE");
                        } else if (v[0] == 2 && NomeDoErro(v[2])) {
                            celula(p, kTipoFormulaErro, NomeDoErro(v[2]));
                        } else if (v[0] == 3) {
                            celula(p, kTipoFormulaTexto);
                        } else {
                            celula(p, kTipoFormulaSemValor);
                        }
                    } else {
                        double d;
                        std::memcpy(&d, v, sizeof d);  // IEEE 754, little-endian as the file
                        celula(p, std::isfinite(d) ? kTipoFormula : kTipoFormulaSemValor,
                               std::isfinite(d) ? TextoDouble(d) : "");
                    }
                    break;
                case 0x0203:  // NUMBER
                    if (n >= 14) {
                        double d;
                        std::memcpy(&d, p + 6, sizeof d);
                        celula(p, kTipoReal, TextoDouble(d));
                    }
                    break;
                case 0x027E:  // RK
                    if (n >= 10) celula(p, kTipoReal, TextoDouble(Rk(U32(p + 6))));
                    break;
                case 0x00BD:  // MULRK
                    for (size_t k = 0; n >= 6 && 4 + 6 * (k + 1) <= n - 2; ++k) {
                        const unsigned char* q = p + 4 + 6 * k;
                        pl.celulas.push_back({U16(p), U16(p + 2) + static_cast<unsigned>(k), kTipoReal,
                                              TextoDouble(Rk(U32(q + 2))), U16(q)});
                    }
                    break;
                case 0x0205:  // BOOLERR
                    if (n < 8) break;
                    if (p[7] == 0) celula(p, kTipoBooleano, p[6] ? "TRUE" : "FALSE");
                    else if (NomeDoErro(p[6])) celula(p, kTipoErro, NomeDoErro(p[6]));
                    break;
                case 0x00FD:  // LABELSST
                    if (n < 10) break;
                    celula(p, kTipoSoFormato);
                    if (r.textoLongo && U32(p + 6) == *r.textoLongo && r.planilhaTextoLongo < 0) {
                        r.planilhaTextoLongo = static_cast<int>(r.planilhas.size());
                        r.linhaTextoLongo = U16(p);
                        r.colunaTextoLongo = U16(p + 2);
                    }
                    break;
                case 0x0204:  // LABEL
                case 0x00D6:  // RSTRING
                    if (n >= 6) celula(p, kTipoSoFormato);
                    break;
                case 0x007D:  // COLINFO
                    if (n >= 10) pl.colunas.push_back({U16(p), U16(p + 2), U16(p + 4), U16(p + 8) & 1});
                    break;
                case 0x00E5:  // MERGECELLS
                    for (size_t k = 0; n >= 2 && k < U16(p) && 2 + 8 * (k + 1) <= n; ++k) {
                        const unsigned char* q = p + 2 + 8 * k;
                        pl.mesclas.push_back({U16(q), U16(q + 2), U16(q + 4), U16(q + 6)});
                    }
                    break;
                case 0x001C: r.falta |= kFaltaComentarios; break;  // NOTE
                case 0x01B8: r.falta |= kFaltaLigacoes; break;     // HLINK
                case 0x005D:                                       // OBJ: its kind
                    if (n >= 6 && U16(p) == 0x15) {
                        const unsigned ot = U16(p + 4);
                        r.falta |= ot == 0x19 ? kFaltaComentarios : ot == 0x05 ? kFaltaGraficos : kFaltaDesenhos;
                    }
                    break;
                default: break;
            }
        }
        std::stable_sort(pl.celulas.begin(), pl.celulas.end(), [](const CelulaBruta& a, const CelulaBruta& b) {
            return std::pair{a.linha, a.coluna} < std::pair{b.linha, b.coluna};
        });
        for (const CelulaBruta& c : pl.celulas)
            if (c.xf < r.estiloDoXf.size() && r.estiloDoXf[c.xf]) r.falta |= kFaltaEstilos;
        r.planilhas.push_back(std::move(pl));
    }
    return r;
}

// A copy of the file, in memory, that FreeXL can read: the records of the
// charts embedded in a sheet, whose nested BOF…EOF FreeXL does not follow,
// are turned into records of a kind it skips. Its path, or nothing when no
// copy is needed or it cannot be made.
std::optional<std::string> CopiaSemGraficos(const Bytes& a, const Composto& composto, const Registros& r) {
    bool algum = false;
    for (const PlanilhaBruta& p : r.planilhas) algum = algum || !p.aninhados.empty();
    if (!algum) return std::nullopt;
    Bytes copia = a;
    constexpr unsigned kIgnorado = 0x0866;  // no record FreeXL reads
    for (const PlanilhaBruta& p : r.planilhas)
        for (const auto& [pos, n] : p.aninhados) {
            copia[composto.PosicaoNoArquivo(pos)] = kIgnorado & 0xFF;
            copia[composto.PosicaoNoArquivo(pos + 1)] = kIgnorado >> 8;
        }
    const int fd = ::memfd_create("arvent-xls", 0);
    if (fd < 0) return std::nullopt;
    for (size_t feito = 0; feito < copia.size();) {
        const ssize_t e = ::write(fd, copia.data() + feito, copia.size() - feito);
        if (e <= 0) return std::nullopt;
        feito += static_cast<size_t>(e);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

void Texto(std::string_view t) {
    std::printf("%zu\n", t.size());
    std::fwrite(t.data(), 1, t.size(), stdout);
    std::fputc('\n', stdout);
}

// A FreeXL cell as the protocol writes it; nothing for an empty one.
std::optional<CelulaBruta> Celula(unsigned linha, unsigned coluna, const FreeXL_CellValue& v) {
    char b[32];
    CelulaBruta c{linha, coluna, kTipoTexto, {}};
    switch (v.type) {
        case FREEXL_CELL_NULL: return std::nullopt;
        case FREEXL_CELL_INT:
            c.tipo = kTipoInteiro;
            c.valor.assign(b, std::to_chars(b, b + sizeof b, v.value.int_value).ptr);
            return c;
        case FREEXL_CELL_DOUBLE:
            c.tipo = kTipoReal;
            c.valor.assign(b, std::to_chars(b, b + sizeof b, v.value.double_value).ptr);
            return c;
        case FREEXL_CELL_DATE: c.tipo = kTipoData; break;
        case FREEXL_CELL_DATETIME: c.tipo = kTipoDataHora; break;
        case FREEXL_CELL_TIME: c.tipo = kTipoHora; break;
        default: break;
    }
    c.valor = v.value.text_value ? v.value.text_value : "";
    return c;
}

bool Formula(char t) {
    return t == kTipoFormula || t == kTipoFormulaTexto || t == kTipoFormulaSemValor || t == kTipoFormulaBooleano ||
           t == kTipoFormulaErro;
}

// A cell as FreeXL read it (`f`) and as the records give it (`r`). FreeXL
// gives a formula as empty and a boolean or an error as the number 1, and a
// date as its day alone: the records' result, value and exact number (in
// the 1900 date system of the new workbook) take their place.
CelulaBruta Junta(const CelulaBruta* f, const CelulaBruta* r, const Registros& reg) {
    if (!f) return *r;
    CelulaBruta c = *f;
    if (!r) return c;
    c.xf = r->xf;
    if (Formula(r->tipo) || r->tipo == kTipoBooleano || r->tipo == kTipoErro) {
        c.tipo = r->tipo;
        c.valor = r->valor;
    } else if (r->tipo == kTipoReal && c.tipo != kTipoTexto) {
        double d = 0;
        std::from_chars(r->valor.data(), r->valor.data() + r->valor.size(), d);
        if (reg.data1904 && (c.tipo == kTipoData || c.tipo == kTipoDataHora)) d += 1462;
        c.tipo = std::isfinite(d) ? kTipoReal : kTipoNaoFinito;
        c.valor = TextoDouble(d);
    }
    return c;
}

void Escreve(const CelulaBruta& c, const Registros& r) {
    const unsigned formato = c.xf < r.formatoDoXf.size() ? r.formatoDoXf[c.xf] : 0;
    std::printf("c %u %u %c %u ", c.linha, c.coluna, c.tipo, formato);
    Texto(c.valor);
}

// Leaves without running the exit handlers: nothing is left to free, and a
// leak check of a sanitized build must not turn a clean read into a failure.
[[noreturn]] void Sai(int estado) {
    if (std::fflush(stdout) != 0) estado = 1;
    ::_exit(estado);
}

}  // namespace

int main(int argc, char** argv) {
    arvent::NumerosIndependentesDoLocale();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.xls (run by Arvent to read a workbook)\n", argv[0]);
        return kXlsUso;
    }
    if (!kSanitizadorDeEnderecos) {
        rlimit memoria{kMemoriaXls, kMemoriaXls};
        ::setrlimit(RLIMIT_AS, &memoria);
    }
    rlimit processador{kProcessadorXls, kProcessadorXls};
    ::setrlimit(RLIMIT_CPU, &processador);
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    const char* arquivo = argv[1];
    if (::access(arquivo, R_OK) != 0) Sai(kXlsNaoEncontrada);
    if (DiretorioDanificado(arquivo)) Sai(kXlsDiretorio);
    // The records are read first: they tell an encrypted file and a text
    // FreeXL cannot read before FreeXL fails on them without a word.
    auto bytes = LeArquivo(arquivo);
    std::optional<Composto> composto;
    std::optional<Bytes> fluxo;
    std::optional<Registros> registros;
    if (bytes) {
        composto.emplace(*bytes);
        fluxo = composto->Workbook();
        if (fluxo) registros = LeRegistros(*fluxo);
    }
    // FreeXL follows a damaged compound document or record stream without
    // bound (half a million seeks for a 2 KB file): what it can read, these
    // readers read too, so it runs only on what they accept.
    if (!fluxo) Sai(kXlsEstrutura);
    if (!registros) Sai(kXlsDanificada);
    if (registros->cifrada) Sai(kXlsCifrada);
    if (registros->textoLongo) {
        std::printf("texto %d %u %u\n", registros->planilhaTextoLongo, registros->linhaTextoLongo,
                    registros->colunaTextoLongo);
        Sai(kXlsTextoLongo);
    }
    const std::optional<std::string> copia = CopiaSemGraficos(*bytes, *composto, *registros);
    // What the records hold is copied out: the file's bytes go before FreeXL
    // reads it, under the same memory limit.
    composto.reset();
    fluxo.reset();
    Bytes().swap(*bytes);
    const void* h = nullptr;
    const int e = freexl_open(copia ? copia->c_str() : arquivo, &h);
    if (e != FREEXL_OK) {
        if (e == FREEXL_FILE_NOT_FOUND) Sai(kXlsNaoEncontrada);
        std::printf("recusa %d\n", e);
        Sai(kXlsRecusada);
    }
    // FreeXL gives up on a record it cannot parse with no handle and no error.
    if (!h) Sai(kXlsDanificada);
    std::printf("%s\n", kCabecalhoXls);
    for (const auto& [indice, texto] : registros->formatos) {
        std::printf("formato %u ", indice);
        Texto(texto);
    }
    unsigned n = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &n);
    std::printf("planilhas %u\n", n);
    for (unsigned i = 0; i < n; ++i) {
        const char* nome = nullptr;
        const bool comNome = freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &nome) == FREEXL_OK && nome;
        unsigned linhas = 0;
        unsigned short colunas = 0;
        const bool legivel = freexl_select_active_worksheet(h, static_cast<unsigned short>(i)) == FREEXL_OK;
        if (legivel) freexl_worksheet_dimensions(h, &linhas, &colunas);
        std::printf("planilha %d %u %u ", legivel ? 1 : 0, linhas, static_cast<unsigned>(colunas));
        if (comNome) Texto(nome);
        else std::printf("-1\n");
        if (!legivel) continue;
        static const PlanilhaBruta kVazia;
        const PlanilhaBruta& bruta = i < registros->planilhas.size() ? registros->planilhas[i] : kVazia;
        for (const ColunaBruta& c : bruta.colunas)
            std::printf("l %u %u %u %u\n", c.primeira, c.ultima, c.largura, c.oculta);
        for (const MesclaBruta& m : bruta.mesclas)
            std::printf("m %u %u %u %u\n", m.linha1, m.linha2, m.coluna1, m.coluna2);
        std::vector<CelulaBruta> celulas;
        for (unsigned r = 0; r < linhas; ++r)
            for (unsigned c = 0; c < colunas; ++c) {
                FreeXL_CellValue v{};
                if (freexl_get_cell_value(h, r, static_cast<unsigned short>(c), &v) == FREEXL_OK)
                    if (auto celula = Celula(r, c, v)) celulas.push_back(std::move(*celula));
            }
        // Both lists row by row: merged, the records' cell beside FreeXL's.
        const auto& b = bruta.celulas;
        const auto antes = [](const CelulaBruta& x, const CelulaBruta& y) {
            return std::pair{x.linha, x.coluna} < std::pair{y.linha, y.coluna};
        };
        size_t k = 0;
        for (size_t j = 0; j < celulas.size() || k < b.size();) {
            const CelulaBruta* f = j < celulas.size() ? &celulas[j] : nullptr;
            const CelulaBruta* r = k < b.size() ? &b[k] : nullptr;
            if (f && r && antes(*f, *r)) r = nullptr;
            else if (f && r && antes(*r, *f)) f = nullptr;
            if (f) ++j;
            if (r) {
                // One cell given twice: the last record holds.
                while (k + 1 < b.size() && !antes(b[k], b[k + 1])) ++k;
                r = &b[k++];
            }
            if (!f && r->tipo == kTipoSoFormato) continue;
            if (!f && r->tipo == kTipoReal) continue;  // a number FreeXL did not take
            Escreve(Junta(f, r, *registros), *registros);
        }
    }
    std::printf("falta %u\nfim\n", registros->falta);
    freexl_close(h);
    Sai(kXlsLida);
}
