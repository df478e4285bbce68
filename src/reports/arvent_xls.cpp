// arvent-xls FILE: reads an .xls with FreeXL, under limits, and writes its
// cells on standard output as protocolo_xls.h describes. Run by the program
// for every .xls it reads; not meant to be run by hand.
#include <freexl.h>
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
#include <optional>
#include <string>
#include <vector>

#include "comum/inicio.h"
#include "reports/protocolo_xls.h"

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
            if (tamanho >= corte) return Cadeia(inicio, fat_, setor_, nullptr, static_cast<size_t>(tamanho));
            // A small stream lives in the mini stream, chained by the mini FAT.
            const auto fluxoMini = Cadeia(raiz_.first, fat_, setor_, nullptr, SIZE_MAX);
            const auto bytesMiniFat = Cadeia(miniFat, fat_, setor_, nullptr, SIZE_MAX);
            if (!fluxoMini || !bytesMiniFat) return std::nullopt;
            std::vector<std::uint32_t> tabela;
            for (size_t i = 0; i + 4 <= bytesMiniFat->size(); i += 4) tabela.push_back(U32(&(*bytesMiniFat)[i]));
            return Cadeia(inicio, tabela, 64, &*fluxoMini, static_cast<size_t>(tamanho));
        }
        return std::nullopt;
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
                                const Bytes* mini, size_t tamanho) const {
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
};

struct CelulaBruta {
    unsigned linha, coluna;
    char tipo;
    std::string valor;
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
std::optional<std::string> TextoString(const unsigned char* p, size_t n) {
    if (n < 3) return std::nullopt;
    const size_t cch = U16(p);
    const unsigned opcoes = p[2];
    size_t i = 3;
    if (opcoes & 0x08) i += 2;  // rich text runs, after the characters
    if (opcoes & 0x04) i += 4;  // phonetic data, likewise
    const bool largo = opcoes & 0x01;
    if (i > n || (n - i) < cch * (largo ? 2 : 1)) return std::nullopt;
    std::string s;
    for (size_t k = 0; k < cch; ++k) {
        if (!largo) {
            Utf8(s, p[i + k]);
            continue;
        }
        std::uint32_t c = U16(p + i + 2 * k);
        if (c >= 0xD800 && c < 0xDC00 && k + 1 < cch) {
            const std::uint32_t b = U16(p + i + 2 * (k + 1));
            if (b >= 0xDC00 && b < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (b - 0xDC00);
                ++k;
            }
        }
        Utf8(s, c);
    }
    return s;
}

// The FORMULA cells of the first worksheet with the result each one stores.
// Nothing when the Workbook stream's records do not parse.
std::optional<std::vector<CelulaBruta>> Formulas(const char* arquivo) {
    const auto a = LeArquivo(arquivo);
    if (!a) return std::nullopt;
    Composto composto(*a);
    const auto w = composto.Workbook();
    if (!w) return std::nullopt;
    const Bytes& b = *w;
    const auto registro = [&](size_t pos, unsigned& tipo, size_t& n) {
        if (pos + 4 > b.size()) return false;
        tipo = U16(&b[pos]);
        n = U16(&b[pos + 2]);
        return pos + 4 + n <= b.size();
    };
    unsigned tipo;
    size_t n;
    if (!registro(0, tipo, n) || tipo != 0x0809 || n < 4) return std::nullopt;
    const bool biff8 = U16(&b[4]) == 0x0600;
    // The globals substream: the first BOUNDSHEET gives the first sheet.
    std::optional<std::uint32_t> planilha;
    for (size_t pos = 0;;) {
        if (!registro(pos, tipo, n)) return std::nullopt;
        if (tipo == 0x0085 && n >= 4 && !planilha) planilha = U32(&b[pos + 4]);
        pos += 4 + n;
        if (tipo == 0x000A) break;
    }
    std::vector<CelulaBruta> r;
    if (!planilha) return r;
    size_t pos = *planilha;
    if (!registro(pos, tipo, n) || tipo != 0x0809) return std::nullopt;
    // Charts embedded in the sheet nest their own BOF…EOF.
    int nivel = 0;
    size_t pendente = SIZE_MAX;  // a text result, in the STRING record that follows
    for (;;) {
        if (!registro(pos, tipo, n)) return std::nullopt;
        const unsigned char* p = &b[pos + 4];
        pos += 4 + n;
        if (tipo == 0x0809) ++nivel;
        else if (tipo == 0x000A && --nivel == 0) break;
        if (nivel != 1) continue;
        if (tipo == 0x0207 && pendente != SIZE_MAX) {
            if (const auto t = biff8 ? TextoString(p, n) : std::nullopt) {
                r[pendente].tipo = kTipoFormulaTexto;
                r[pendente].valor = *t;
            }
            pendente = SIZE_MAX;
            continue;
        }
        if (tipo == 0x04BC || tipo == 0x0221 || tipo == 0x0236) continue;  // shared, array, table formula
        pendente = SIZE_MAX;
        if (tipo != 0x0006 || n < 14) continue;
        CelulaBruta c{U16(p), U16(p + 2), kTipoFormulaSemValor, {}};
        const unsigned char* v = p + 6;
        if (U16(v + 6) == 0xFFFF) {
            if (v[0] == 0) {
                pendente = r.size();
                r.push_back(c);
                continue;
            }
            if (v[0] == 1) c = {c.linha, c.coluna, kTipoFormulaTexto, v[2] ? "TRUE" : "FALSE"};
            else if (v[0] == 3) c.tipo = kTipoFormulaTexto;
        } else {
            double d;
            std::memcpy(&d, v, sizeof d);  // IEEE 754, little-endian as the file
            if (std::isfinite(d)) {
                char t[32];
                c = {c.linha, c.coluna, kTipoFormula, std::string(t, std::to_chars(t, t + sizeof t, d).ptr)};
            }
        }
        r.push_back(std::move(c));
    }
    return r;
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

void Escreve(const CelulaBruta& c) {
    std::printf("c %u %u %c ", c.linha, c.coluna, c.tipo);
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
    const void* h = nullptr;
    const int e = freexl_open(arquivo, &h);
    if (e != FREEXL_OK) {
        if (e == FREEXL_FILE_NOT_FOUND) Sai(kXlsNaoEncontrada);
        std::printf("recusa %d\n", e);
        Sai(kXlsRecusada);
    }
    std::printf("%s\n", kCabecalhoXls);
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
        std::vector<CelulaBruta> celulas;
        for (unsigned r = 0; r < linhas; ++r)
            for (unsigned c = 0; c < colunas; ++c) {
                FreeXL_CellValue v{};
                if (freexl_get_cell_value(h, r, static_cast<unsigned short>(c), &v) == FREEXL_OK)
                    if (auto celula = Celula(r, c, v)) celulas.push_back(std::move(*celula));
            }
        if (i == 0 && legivel) {
            // FreeXL gives every formula cell as empty: its stored result is
            // read from the records, and takes the cell's place.
            auto formulas = Formulas(arquivo);
            if (!formulas) Sai(kXlsDanificada);
            const auto antes = [](const CelulaBruta& a, const CelulaBruta& b) {
                return std::pair{a.linha, a.coluna} < std::pair{b.linha, b.coluna};
            };
            std::stable_sort(formulas->begin(), formulas->end(), antes);
            formulas->erase(std::unique(formulas->begin(), formulas->end(),
                                        [&](const auto& a, const auto& b) { return !antes(a, b) && !antes(b, a); }),
                            formulas->end());
            std::vector<CelulaBruta> todas;
            std::set_union(formulas->begin(), formulas->end(), celulas.begin(), celulas.end(),
                           std::back_inserter(todas), antes);
            celulas = std::move(todas);
        }
        for (const CelulaBruta& c : celulas) Escreve(c);
    }
    std::printf("fim\n");
    freexl_close(h);
    Sai(kXlsLida);
}
