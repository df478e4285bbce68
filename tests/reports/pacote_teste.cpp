/*
 * Gives the report tests a scratch folder, writes and reads zip packages with libzip, and picks
 * worksheets apart with pugixml. A package read back becomes a map from part name to content; the
 * cell reader takes that map, and the number reader takes one of its cells. XML elements are
 * matched by local name, so a namespace prefix makes no difference.
 */
#include "pacote_teste.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace teste {

namespace fs = std::filesystem;

PastaTemporaria::PastaTemporaria() {
    std::string modelo = (fs::temp_directory_path() / "arvent-reports-XXXXXX").string();
    // mkdtemp overwrites the X's in place with a unique ending and creates the folder, so the
    // string must be writable.
    if (!mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp");
    raiz_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
    // The overloads taking this code report errors through it instead of throwing, and cleanup
    // goes on regardless.
    std::error_code e;
    // Undo a test's read-only marks so the folder can go.
    for (const auto& f : fs::recursive_directory_iterator(raiz_, e))
        fs::permissions(f.path(), fs::perms::owner_all, fs::perm_options::add, e);
    fs::remove_all(raiz_, e);
}

std::vector<std::string> PastaTemporaria::Arquivos() const {
    std::vector<std::string> r;
    for (const auto& f : fs::directory_iterator(raiz_)) r.push_back(f.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(r.begin(), r.end());
    return r;
}

void GravaPacote(const std::string& arquivo, const Partes& partes) {
    int erro = 0;
    // ZIP_TRUNCATE drops what an existing file held, so no old parts survive.
    zip_t* z = zip_open(arquivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z) throw std::runtime_error("zip_open");
    for (const auto& [nome, dados] : partes) {
        // The final 0 keeps ownership with the caller: libzip does not free the buffer and reads
        // it only in zip_close, so partes must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, dados.data(), dados.size(), 0);
        // Without the overwrite flag a repeated part name is an error.
        if (zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
    }
    // The package is written only here, so disk errors surface at this call.
    if (zip_close(z) != 0) throw std::runtime_error("zip_close");
}

std::map<std::string, std::string> LePacote(const std::string& arquivo) {
    int erro = 0;
    zip_t* z = zip_open(arquivo.c_str(), ZIP_RDONLY, &erro);
    if (!z) throw std::runtime_error("not a zip: " + arquivo);
    std::map<std::string, std::string> r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        // st.size is the uncompressed size, so a single read fetches the whole part.
        std::string dados(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
        r[st.name] = dados;
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return r;
}

std::string LeBytes(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void GravaBytes(const std::string& arquivo, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read back once
    // this returns.
    std::ofstream(arquivo, std::ios::binary) << bytes;
}

namespace {

std::string Local(const char* nome) {
    const char* p = std::strchr(nome, ':');
    return p ? p + 1 : nome;
}

std::string TextoDe(const pugi::xml_node& n) {
    std::string s;
    // Formatted text is split into runs, each with its own t element: "17" and ",9" join to
    // "17,9".
    for (const auto& t : n.select_nodes(".//*[local-name()='t']")) s += t.node().text().get();
    return s;
}

}  // namespace

std::map<std::string, Celula> Celulas(const std::map<std::string, std::string>& partes,
                                      const std::string& planilha) {
    std::vector<std::string> sst;
    // A workbook without shared strings has no such part; the list then stays empty.
    if (auto it = partes.find("xl/sharedStrings.xml"); it != partes.end()) {
        pugi::xml_document d;
        // By default pugixml drops text made only of blanks; this flag keeps such cell contents.
        d.load_string(it->second.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
        for (const auto& si : d.select_nodes("//*[local-name()='si']")) sst.push_back(TextoDe(si.node()));
    }
    pugi::xml_document d;
    if (!d.load_string(partes.at(planilha).c_str(), pugi::parse_default | pugi::parse_ws_pcdata))
        throw std::runtime_error("bad sheet xml");
    std::map<std::string, Celula> r;
    for (const auto& x : d.select_nodes("//*[local-name()='c']")) {
        const pugi::xml_node c = x.node();
        Celula cel;
        cel.tipo = c.attribute("t").value();
        cel.estilo = c.attribute("s").as_int();
        std::ostringstream s;
        c.print(s, "", pugi::format_raw);
        cel.xml = s.str();
        const pugi::xml_node v = c.select_node("*[local-name()='v']").node();
        // For type "s" the v element holds a zero-based index into the shared strings; at() throws
        // if it is out of range.
        if (cel.tipo == "s") cel.texto = sst.at(v.text().as_uint());
        else if (cel.tipo == "inlineStr") cel.texto = TextoDe(c);
        else cel.texto = v.text().get();
        r[c.attribute("r").value()] = cel;
    }
    return r;
}

std::vector<std::pair<int, std::vector<std::string>>> Ordem(const std::string& xmlPlanilha) {
    pugi::xml_document d;
    d.load_string(xmlPlanilha.c_str());
    std::vector<std::pair<int, std::vector<std::string>>> r;
    for (const auto& x : d.select_nodes("//*[local-name()='row']")) {
        std::vector<std::string> refs;
        for (pugi::xml_node c = x.node().first_child(); c; c = c.next_sibling())
            if (Local(c.name()) == "c") refs.push_back(c.attribute("r").value());
        r.emplace_back(x.node().attribute("r").as_int(), refs);
    }
    return r;
}

double Numero(const Celula& c) {
    // As a reader of the file format does: "." whatever the locale.
    double v = 0;
    const char* fim = c.texto.data() + c.texto.size();
    const auto r = std::from_chars(c.texto.data(), fim, v);
    // The whole text must be a number: "17,9" stops at the comma and gives NaN, as does an empty
    // cell.
    return c.texto.empty() || r.ec != std::errc() || r.ptr != fim ? std::nan("") : v;
}

}  // namespace teste
