// The workbook reader and in-place writer on any bytes as a workbook.
//
// The bytes are written to a scratch file named .xlsx (and, when they are no
// zip package, once more named .xls, the name that makes ProcessarLeitura
// write its result to a new .xlsx beside it) and read with Lerarquivo; when
// that succeeds, ProcessarLeitura converts the file (once without leave to
// overwrite column C, and again with it when that is refused). Invariants:
// - both throw only ErroArquivo or the model's errors;
// - a failed conversion leaves the file byte-identical and no other file
//   behind; a successful one computed only finite wet bulbs;
// - ConverteLeiturasPasta fails where the two calls fail and writes the
//   same parts in place;
// - an .xlsx converted in place reads back with the same readings and still
//   holds every part it held (but a declared calculation chain), its
//   workbook part (the list of sheets) unchanged; the new .xlsx made from an
//   .xls is a workbook that reads.
//
// Random bytes are rarely a zip package whose parts still inflate and pass
// their checksums, so three mutations in four unpack the package, mutate one
// of its parts (or its name) and pack it again; the rest mutate the bytes as
// they stand, which covers the package layer and the .xls reader.
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/erro_arquivo.h"
#include "reports/erro_leitura.h"
#include "base/erros.h"
#include "reports/leituras.h"
#include "psychro/psicrometria.h"
#include "rascunho.h"

namespace fs = std::filesystem;

extern "C" size_t LLVMFuzzerMutate(uint8_t* dados, size_t tamanho, size_t maximo);

namespace {

fs::path pasta;  // scratch folder of this process

[[noreturn]] void Viola(const std::string& regra) {
    std::fprintf(stderr, "invariant broken: %s\n", regra.c_str());
    std::abort();
}

std::string LeBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void GravaBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) Viola("cannot write the scratch file " + p.string());
}

std::vector<std::string> Conteudo() {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

void Esvazia() {
    for (const auto& e : fs::directory_iterator(pasta)) fs::remove_all(e.path());
}

bool Iguais(const std::vector<double>& a, const std::vector<double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
        return x == y || (std::isnan(x) && std::isnan(y));
    });
}

using Partes = std::vector<std::pair<std::string, std::string>>;  // name, content
std::optional<Partes> Desempacota(const uint8_t* dados, size_t tamanho);

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool TerminaCom(std::string_view s, std::string_view fim) {
    return s.size() >= fim.size() && IguaisSemCaixa(s.substr(s.size() - fim.size()), fim);
}

// The workbook part's <calcPr> (any prefix) taken out, with its attributes;
// its start tag read to its end with quoted values skipped, as XML reads it.
std::pair<std::string, std::map<std::string, std::string>> SemCalcPr(const std::string& xml) {
    static const std::regex atributo(R"re(([\w:.-]+)\s*=\s*("[^"]*"|'[^']*'))re");
    for (size_t i = xml.find("calcPr"); i != std::string::npos; i = xml.find("calcPr", i + 1)) {
        const size_t depois = i + 6;
        if (depois >= xml.size() || !(std::isspace(static_cast<unsigned char>(xml[depois])) ||
                                      xml[depois] == '/' || xml[depois] == '>'))
            continue;
        size_t lt = i;  // back over a prefix to the "<"
        while (lt > 0 && xml[lt - 1] != '<' && (std::isalnum(static_cast<unsigned char>(xml[lt - 1])) ||
                                                 xml[lt - 1] == ':' || xml[lt - 1] == '_' || xml[lt - 1] == '-' ||
                                                 xml[lt - 1] == '.'))
            --lt;
        if (lt == 0 || xml[lt - 1] != '<' || (lt != i && xml[i - 1] != ':')) continue;
        size_t fim = depois;
        for (char aspa = 0; fim < xml.size(); ++fim) {
            if (aspa) { if (xml[fim] == aspa) aspa = 0; }
            else if (xml[fim] == '"' || xml[fim] == '\'') aspa = xml[fim];
            else if (xml[fim] == '>') break;
        }
        if (fim >= xml.size()) break;
        std::map<std::string, std::string> atributos;
        const std::string texto = xml.substr(depois, fim - depois);
        for (std::sregex_iterator k(texto.begin(), texto.end(), atributo), e; k != e; ++k)
            atributos[(*k)[1].str()] = (*k)[2].str().substr(1, (*k)[2].length() - 2);
        return {xml.substr(0, lt - 1) + xml.substr(fim + 1), atributos};
    }
    return {xml, {}};
}

// Whether a workbook asks to be recalculated when it is opened.
bool RecalculaAoAbrir(const Partes& partes) {
    for (const auto& [nome, conteudo] : partes)
        if (TerminaCom(nome, "workbook.xml")) {
            const auto a = SemCalcPr(conteudo).second;
            const auto it = a.find("fullCalcOnLoad");
            return it != a.end() && (it->second == "1" || it->second == "true");
        }
    return false;
}

// The parts an in-place edit may not lose or change: every part but one the
// package declares as a calculation chain; the workbook part unchanged but
// for a request to recalculate on load, its other settings kept.
void VerificaPartes(const std::string& antes, const std::string& depois) {
    const auto a = Desempacota(reinterpret_cast<const uint8_t*>(antes.data()), antes.size());
    const auto d = Desempacota(reinterpret_cast<const uint8_t*>(depois.data()), depois.size());
    if (!a) return;  // beyond what the mutator unpacks
    if (!d) Viola("the converted workbook cannot be unpacked");
    pugi::xml_document tipos;
    for (const auto& [nome, conteudo] : *a)
        if (IguaisSemCaixa(nome, "[Content_Types].xml")) tipos.load_buffer(conteudo.data(), conteudo.size());
    const auto cadeia = [&](const std::string& nome) {
        for (pugi::xml_node o = tipos.document_element().first_child(); o; o = o.next_sibling())
            if (IguaisSemCaixa(o.attribute("PartName").value(), "/" + nome) &&
                std::string_view(o.attribute("ContentType").value()) ==
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml")
                return true;
        return false;
    };
    for (const auto& parte : *a) {
        const std::string& nome = parte.first;
        const std::string& conteudo = parte.second;
        const auto it = std::find_if(d->begin(), d->end(), [&](const auto& p) { return p.first == nome; });
        if (it == d->end()) {
            if (!cadeia(nome)) Viola("the conversion removed the part " + nome);
        } else if (TerminaCom(nome, "workbook.xml") && it->second != conteudo) {
            const auto [restoA, calcA] = SemCalcPr(conteudo);
            const auto [restoD, calcD] = SemCalcPr(it->second);
            if (restoA != restoD) Viola("the conversion changed the workbook part " + nome);
            const auto pedido = calcD.find("fullCalcOnLoad");
            if (pedido == calcD.end() || pedido->second != "1")
                Viola("the workbook part changed without asking for a recalculation");
            for (const auto& [chave, valor] : calcA)
                if (chave != "fullCalcOnLoad" && (!calcD.count(chave) || calcD.at(chave) != valor))
                    Viola("the conversion changed the calculation setting " + chave);
        }
    }
}

// ConverteLeiturasPasta on the same bytes, in a file of its own (removed
// after, with what it wrote): it must fail where the two calls failed and,
// in place, write the very same parts.
void ComparaComUmaChamada(const std::string& bytes, const char* nome, bool falhou, const std::string& escrito,
                          bool noLugar) {
    const fs::path outro = pasta / (std::string("um_") + nome);
    GravaBytes(outro, bytes);
    arvent::Leituras resumo;
    std::string escritoUm;
    bool falhouUm = true;
    try {
        try {
            escritoUm = arvent::ConverteLeiturasPasta(outro.string(), arvent::kAtmPadrao, resumo, {});
        } catch (const arvent::ErroColunaOcupada&) {
            escritoUm = arvent::ConverteLeiturasPasta(outro.string(), arvent::kAtmPadrao, resumo, {}, true);
        }
        falhouUm = false;
    } catch (const arvent::ErroArquivo&) {
    } catch (const arvent::ErroAritmetico&) {
    }
    if (falhouUm != falhou) Viola("the one-call conversion and the two calls disagree on failing");
    if (falhou && LeBytes(outro) != bytes) Viola("a failed one-call conversion changed the workbook");
    // A new workbook from an .xls is dated when made: compared only in place.
    if (!falhou && noLugar) {
        const std::string a = LeBytes(escrito), b = LeBytes(escritoUm);
        const auto pa = Desempacota(reinterpret_cast<const uint8_t*>(a.data()), a.size());
        const auto pb = Desempacota(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        // (Neither unpacked here: a part this reader refuses, compared no further.)
        if (pa.has_value() != pb.has_value() || (pa && *pa != *pb))
            Viola("the one-call conversion wrote another workbook than the two calls");
    }
    std::error_code e;
    fs::remove(outro, e);
    if (!escritoUm.empty()) fs::remove(escritoUm, e);
}

void Converte(const std::string& bytes, const char* nome) {
    const fs::path arquivo = pasta / nome;
    GravaBytes(arquivo, bytes);
    arvent::Leituras leituras;
    try {
        leituras = arvent::Lerarquivo(arquivo.string());
    } catch (const arvent::ErroArquivo&) {
        Esvazia();
        return;
    }
    const arvent::Leituras lidas = leituras;
    const std::vector<std::string> antes = Conteudo();
    std::string escrito;
    bool falhou = true;
    try {
        try {
            escrito = arvent::ProcessarLeitura(arquivo.string(), arvent::kAtmPadrao, leituras);
        } catch (const arvent::ErroColunaOcupada&) {
            if (LeBytes(arquivo) != bytes) Viola("a refusal to overwrite column C changed the workbook");
            if (Conteudo() != antes) Viola("a refusal to overwrite column C left a file behind");
            escrito = arvent::ProcessarLeitura(arquivo.string(), arvent::kAtmPadrao, leituras, true);
        }
        falhou = false;
    } catch (const arvent::ErroArquivo&) {
    } catch (const arvent::ErroAritmetico&) {  // the saturation fault among them
    }
    if (!falhou)
        for (const double tbu : leituras.mattbu)
            if (!std::isfinite(tbu)) Viola("a wet bulb that is not finite was written");
    ComparaComUmaChamada(bytes, nome, falhou, escrito, escrito == arquivo.string());
    if (falhou) {
        if (LeBytes(arquivo) != bytes) Viola("a failed conversion changed the workbook");
        if (Conteudo() != antes) Viola("a failed conversion left a file behind");
    } else if (escrito == arquivo.string()) {
        const std::string convertido = LeBytes(arquivo);
        VerificaPartes(bytes, convertido);
        arvent::Leituras relidas;
        try {
            relidas = arvent::Lerarquivo(escrito);
        } catch (const arvent::ErroLeitura& e) {
            // Asked to recalculate on load by the conversion, a workbook's
            // formula that stores 0 in a reading cell is no longer trusted.
            const auto a = Desempacota(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            const auto d = Desempacota(reinterpret_cast<const uint8_t*>(convertido.data()), convertido.size());
            if (e.falha() != arvent::FalhaLeitura::FormulaSemValor ||
                (a && d && (RecalculaAoAbrir(*a) || !RecalculaAoAbrir(*d))))
                Viola(std::string("the converted workbook cannot be read again: ") + e.what());
            Esvazia();
            return;
        }
        if (!Iguais(relidas.mattbs, lidas.mattbs) || !Iguais(relidas.matur, lidas.matur) ||
            relidas.linhaFinal != lidas.linhaFinal || relidas.motivo != lidas.motivo)
            Viola("the converted workbook reads other readings");
    } else {
        if (LeBytes(arquivo) != bytes) Viola("the .xls was changed");
        arvent::Lerarquivo(escrito);
    }
    Esvazia();
}

// ---- the package mutator ----


std::optional<Partes> Desempacota(const uint8_t* dados, size_t tamanho) {
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t* fonte = zip_source_buffer_create(dados, tamanho, 0, &erro);
    zip_error_fini(&erro);
    if (!fonte) return std::nullopt;
    zip_t* z = zip_open_from_source(fonte, ZIP_RDONLY, nullptr);
    if (!z) {
        zip_source_free(fonte);
        return std::nullopt;
    }
    Partes partes;
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; ok && i < n && i < 64; ++i) {
        const auto indice = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        const char* nome = zip_get_name(z, indice, ZIP_FL_ENC_RAW);
        zip_file_t* f = nullptr;
        if (!nome || zip_stat_index(z, indice, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > (1u << 20) || (f = zip_fopen_index(z, indice, 0)) == nullptr) {
            ok = false;
            break;
        }
        std::string conteudo(st.size, '\0');
        ok = zip_fread(f, conteudo.data(), st.size) == static_cast<zip_int64_t>(st.size);
        zip_fclose(f);
        partes.emplace_back(nome, std::move(conteudo));
    }
    zip_discard(z);  // frees the source too
    if (!ok || partes.empty()) return std::nullopt;
    return partes;
}

// Stored, not deflated: the next mutation then starts from the same bytes.
std::optional<std::string> Empacota(const Partes& partes) {
    zip_source_t* fonte = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    if (!fonte) return std::nullopt;
    zip_source_keep(fonte);
    zip_t* z = zip_open_from_source(fonte, ZIP_TRUNCATE, nullptr);
    if (!z) {
        zip_source_free(fonte);
        return std::nullopt;
    }
    bool ok = true;
    for (const auto& [nome, conteudo] : partes) {
        zip_source_t* s = zip_source_buffer(z, conteudo.data(), conteudo.size(), 0);
        const zip_int64_t i = s ? zip_file_add(z, nome.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW) : -1;
        if (i < 0) {
            if (s) zip_source_free(s);
            ok = false;
            break;
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    if (!ok || zip_close(z) != 0) {
        zip_discard(z);  // still open: zip_close frees it only when it succeeds
        zip_source_free(fonte);
        return std::nullopt;
    }
    std::optional<std::string> r;
    zip_stat_t st;
    if (zip_source_stat(fonte, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(fonte) == 0) {
        std::string bytes(st.size, '\0');
        if (zip_source_read(fonte, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size)) r = std::move(bytes);
        zip_source_close(fonte);
    }
    zip_source_free(fonte);
    return r;
}

void Muta(std::string& s, size_t maximo) {
    const size_t tamanho = s.size();
    s.resize(std::max(maximo, tamanho));
    s.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(s.data()), tamanho, s.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pasta = PastaDeRascunho("planilha");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string bytes(reinterpret_cast<const char*>(dados), tamanho);
    Converte(bytes, "leituras.xlsx");
    // The name matters only to a workbook that is not a zip package.
    if (bytes.compare(0, 4, "PK\x03\x04") != 0) Converte(bytes, "leituras.xls");
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* dados, size_t tamanho, size_t maximo, unsigned semente) {
    std::minstd_rand sorte(semente);
    if (sorte() % 4 != 0) {
        if (auto partes = Desempacota(dados, tamanho)) {
            auto& [nome, conteudo] = (*partes)[sorte() % partes->size()];
            if (sorte() % 16 == 0) Muta(nome, nome.size() + 8);
            else Muta(conteudo, std::min(maximo, conteudo.size() + 256));
            if (nome.empty()) nome = "x";
            const auto novo = Empacota(*partes);
            if (novo && novo->size() <= maximo) {
                std::memcpy(dados, novo->data(), novo->size());
                return novo->size();
            }
        }
    }
    return LLVMFuzzerMutate(dados, tamanho, maximo);
}
