// arvent-xls FILE: reads an .xls with FreeXL, under limits, and writes its
// cells on standard output as protocolo_xls.h describes. Run by the program
// for every .xls it reads; not meant to be run by hand.
#include <freexl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "protocolo_xls.h"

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

void Texto(std::string_view t) {
    std::printf("%zu\n", t.size());
    std::fwrite(t.data(), 1, t.size(), stdout);
    std::fputc('\n', stdout);
}

void Celula(unsigned linha, unsigned coluna, const FreeXL_CellValue& v) {
    char b[32];
    std::string_view valor;
    char tipo;
    switch (v.type) {
        case FREEXL_CELL_NULL: return;
        case FREEXL_CELL_INT:
            tipo = kTipoInteiro;
            valor = std::string_view(b, static_cast<size_t>(std::to_chars(b, b + sizeof b, v.value.int_value).ptr - b));
            break;
        case FREEXL_CELL_DOUBLE:
            tipo = kTipoReal;
            valor = std::string_view(b, static_cast<size_t>(std::to_chars(b, b + sizeof b, v.value.double_value).ptr - b));
            break;
        case FREEXL_CELL_DATE: tipo = kTipoData; break;
        case FREEXL_CELL_DATETIME: tipo = kTipoDataHora; break;
        case FREEXL_CELL_TIME: tipo = kTipoHora; break;
        default: tipo = kTipoTexto; break;
    }
    if (tipo != kTipoInteiro && tipo != kTipoReal) valor = v.value.text_value ? v.value.text_value : "";
    std::printf("c %u %u %c ", linha, coluna, tipo);
    Texto(valor);
}

// Leaves without running the exit handlers: nothing is left to free, and a
// leak check of a sanitized build must not turn a clean read into a failure.
[[noreturn]] void Sai(int estado) {
    if (std::fflush(stdout) != 0) estado = 1;
    ::_exit(estado);
}

}  // namespace

int main(int argc, char** argv) {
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
        for (unsigned r = 0; r < linhas; ++r)
            for (unsigned c = 0; c < colunas; ++c) {
                FreeXL_CellValue v{};
                if (freexl_get_cell_value(h, r, static_cast<unsigned short>(c), &v) == FREEXL_OK) Celula(r, c, v);
            }
    }
    std::printf("fim\n");
    freexl_close(h);
    Sai(kXlsLida);
}
