// The Python module's compiled half, `arvent._arvent`: libarvent's array
// entries over NumPy arrays. Each function broadcasts its inputs against each
// other, hands the library columns (a stride of 0 for a value given once, so
// a scalar is never copied out to the array's size) and runs the library's
// loop with the GIL released. A value that cannot be computed is NaN in
// every output; its situation and arvent-cli's text for it are in the
// "situacao" and "erro" arrays, and "ok" marks the computed ones. Only what
// is wrong with the call as a whole (an unknown model, two sites, an input
// that is not a number array) raises.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arvent/arvent.h"
#include "docstrings.h"

namespace py = pybind11;
using namespace py::literals;
namespace api = arvent::api;

namespace arvent::python {

namespace {

using Vetor = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Forma = std::vector<py::ssize_t>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

py::module_ NumPy() { return py::module_::import("numpy"); }

// The inputs broadcast to one shape as the library's columns. The arrays
// the columns point into are kept here.
struct Entradas {
    std::vector<Vetor> guardados;
    std::vector<api::Coluna> colunas;
    Forma forma;
    size_t n = 0;
};

Entradas Difunde(const std::vector<py::object>& valores) {
    const py::module_ np = NumPy();
    std::vector<Vetor> arrays;
    py::list formas;
    for (const py::object& v : valores) {
        arrays.push_back(Vetor::ensure(np.attr("asarray")(v, "dtype"_a = "float64")));
        if (!arrays.back()) throw py::error_already_set();
        formas.append(arrays.back().attr("shape"));
    }
    Entradas e;
    const py::tuple forma = np.attr("broadcast_shapes")(*formas);
    for (const py::handle d : forma) e.forma.push_back(d.cast<py::ssize_t>());
    e.n = 1;
    for (py::ssize_t d : e.forma) e.n *= static_cast<size_t>(d);
    for (Vetor& a : arrays) {
        const Forma propria(a.shape(), a.shape() + a.ndim());
        if (a.size() == 1) {
            e.colunas.push_back({a.data(), 0});
        } else if (propria != e.forma) {
            // Broadcast along some axes only: no single stride walks it.
            a = Vetor::ensure(np.attr("ascontiguousarray")(np.attr("broadcast_to")(a, forma)));
            e.colunas.push_back({a.data(), 1});
        } else {
            e.colunas.push_back({a.data(), 1});
        }
        e.guardados.push_back(std::move(a));
    }
    return e;
}

// The site of a call, at most one of the two: the altitude (0 m when neither
// is given) or the pressure, one more input to broadcast.
struct Sitio {
    api::TipoLocal tipo = api::TipoLocal::Altitude;
    py::object valor;
};

Sitio LeSitio(const py::object& alt, const py::object& patm) {
    if (!alt.is_none() && !patm.is_none()) throw py::value_error("give either alt or patm, not both");
    if (!patm.is_none()) return {api::TipoLocal::Pressao, patm};
    return {api::TipoLocal::Altitude, alt.is_none() ? py::object(py::float_(0.0)) : alt};
}

api::Modelo LeModelo(const std::string& nome) {
    if (const auto m = api::ModeloDoNome(nome)) return *m;
    throw py::value_error("modelo: '" + nome + "' is neither arvent nor ashrae");
}

// arvent-cli's note on a site where the program's own altitude rule strays
// from the standard atmosphere, as a Python warning: for the lowest and the
// highest altitude of the call (the rule strays more the farther from the
// ground), under the program's own model.
void AvisaAltitude(const Sitio& s, const api::Coluna& alt, size_t n, api::Modelo m) {
    if (s.tipo != api::TipoLocal::Altitude || m != api::Modelo::Arvent || n == 0) return;
    double menor = alt[0], maior = alt[0];
    for (size_t i = 1; i < n && alt.passo != 0; ++i) {
        if (alt[i] < menor) menor = alt[i];
        if (alt[i] > maior) maior = alt[i];
    }
    for (double a : {menor, maior}) {
        const auto d = api::ConfereAltitude(a);
        if (!d) continue;
        char texto[320];
        std::snprintf(texto, sizeof texto,
                      "at %.0f m the program's altitude rule gives %.3f kPa where the standard atmosphere "
                      "has %.3f kPa; for this site use modelo=\"ashrae\" or give the pressure with patm",
                      a, d->propria, d->padrao);
        if (PyErr_WarnEx(PyExc_UserWarning, texto, 2) < 0) throw py::error_already_set();
        if (menor == maior) return;
    }
}

// The library's own message of an element that failed, where it says more
// than its situation's text (a process's limit).
using Mensagens = std::unordered_map<size_t, std::string>;

// "situacao", "ok" and "erro" of each element into the result.
void EscreveSituacoes(py::dict& r, const std::vector<api::Situacao>& s, const Forma& forma,
                      const Mensagens& mensagens = {}) {
    py::array_t<std::int32_t> codigo(forma);
    py::array_t<bool> ok(forma);
    py::array erro = NumPy().attr("full")(py::tuple(py::cast(forma)), py::none(), "dtype"_a = "object");
    std::int32_t* c = codigo.mutable_data();
    bool* o = ok.mutable_data();
    auto* e = static_cast<PyObject**>(erro.mutable_data());
    std::vector<py::object> textos;
    for (size_t i = 0; i < s.size(); ++i) {
        c[i] = static_cast<std::int32_t>(s[i]);
        o[i] = s[i] == api::Situacao::Ok;
        if (o[i]) continue;
        if (const auto m = mensagens.find(i); m != mensagens.end()) {
            Py_DECREF(e[i]);
            e[i] = py::str(m->second).release().ptr();
            continue;
        }
        const size_t k = static_cast<size_t>(c[i]);
        if (textos.size() <= k) textos.resize(k + 1);
        if (!textos[k]) textos[k] = py::str(std::string(api::TextoSituacao(s[i])));
        PyObject* t = textos[k].ptr();
        Py_INCREF(t);
        Py_DECREF(e[i]);
        e[i] = t;
    }
    r["situacao"] = codigo;
    r["ok"] = ok;
    r["erro"] = erro;
}

// The ten properties' output arrays, keyed as arvent-cli's JSON.
// Their data pointers are taken once, with the GIL held.
struct Propriedades {
    std::vector<Vetor> vetores;
    std::vector<double*> dados;
    explicit Propriedades(const Forma& forma) {
        for (size_t k = 0; k < api::kNumPropriedades; ++k) {
            vetores.emplace_back(forma);
            dados.push_back(vetores.back().mutable_data());
        }
    }
    double* operator[](size_t k) { return dados[k]; }
    api::ColunasEstado Colunas() {
        Propriedades& p = *this;
        return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]};
    }
    void Escreve(size_t i, const api::Estado& e) {
        const double v[] = {e.TBS, e.TBU, e.TPO, e.UR, e.UA, e.Patm, e.PVS, e.PV, e.E, e.VE};
        for (size_t k = 0; k < api::kNumPropriedades; ++k) (*this)[k][i] = v[k];
    }
    void Anula(size_t i) {
        for (size_t k = 0; k < api::kNumPropriedades; ++k) (*this)[k][i] = kNaN;
    }
    void Em(py::dict& r) const {
        const auto& chaves = api::Chaves();
        for (size_t k = 0; k < vetores.size(); ++k) r[py::str(std::string(chaves[k]))] = vetores[k];
    }
};

// The two inputs by arvent-cli's option names: the dry bulb with ur, tbu or
// tpo (the state's own entry), or any other pair the library solves (rm, h,
// ve by keyword: tbs and rm, tpo and ur, h and rm, ...).
py::dict Estado(const py::object& tbs, const py::object& ur, const py::object& tbu, const py::object& tpo,
                const py::object& alt, const py::object& patm, const std::string& modelo,
                const py::kwargs& outras) {
    std::vector<std::pair<std::string, py::object>> dadas;
    for (const auto& [nome, valor] :
         {std::pair<const char*, py::object>{"tbs", tbs}, {"ur", ur}, {"tbu", tbu}, {"tpo", tpo}})
        if (!valor.is_none()) dadas.emplace_back(nome, valor);
    for (const auto& par : outras) dadas.emplace_back(py::str(par.first), py::reinterpret_borrow<py::object>(par.second));
    std::string nomes;
    for (const api::DefinicaoEntrada& d : api::Entradas()) nomes += (nomes.empty() ? "" : ", ") + std::string(d.nome);
    std::string pares;
    for (const api::DefinicaoPar& d : api::Pares())
        pares += (pares.empty() ? "" : ", ") + std::string(d.primeira) + "+" + std::string(d.segunda);
    if (dadas.size() != 2)
        throw py::type_error("estado: give two inputs: tbs with one of " + nomes + ", or one of the pairs " + pares);
    const api::Modelo m = LeModelo(modelo);
    const Sitio sitio = LeSitio(alt, patm);
    std::optional<api::Entrada> tipo;
    if (dadas[0].first == "tbs") tipo = api::EntradaDoNome(dadas[1].first);
    std::optional<api::Par> par;
    if (!tipo) {
        par = api::ParDosNomes(dadas[0].first, dadas[1].first);
        if (!par)
            throw py::type_error("estado: no pair of '" + dadas[0].first + "' and '" + dadas[1].first +
                                 "' (tbs with one of " + nomes + ", or one of " + pares + ")");
        // The library takes a pair's values in the order Pares() names them.
        for (const api::DefinicaoPar& d : api::Pares())
            if (d.par == *par && d.primeira != dadas[0].first) std::swap(dadas[0], dadas[1]);
    }
    const Entradas e = Difunde({dadas[0].second, dadas[1].second, sitio.valor});
    Propriedades saida(e.forma);
    std::vector<api::Situacao> situacao(e.n);
    const api::ColunasEstado colunas = saida.Colunas();
    {
        py::gil_scoped_release livre;
        const api::Local local{e.colunas[2], sitio.tipo};
        if (tipo)
            api::CalculaEstados(*tipo, e.n, e.colunas[0], e.colunas[1], local, m, colunas, situacao.data());
        else
            api::CalculaPares(*par, e.n, e.colunas[0], e.colunas[1], local, m, colunas, situacao.data());
    }
    AvisaAltitude(sitio, e.colunas[2], e.n, m);
    py::dict r;
    saida.Em(r);
    EscreveSituacoes(r, situacao, e.forma);
    return r;
}

// The site's pressure of one element, as the array entries take it.
double Pressao(api::TipoLocal tipo, double valor, api::Modelo m) {
    if (tipo == api::TipoLocal::Altitude) return api::PressaoDoLocal(valor, m);
    api::ConferePressao(valor);
    return valor;
}

py::dict Processo(const std::string& tipo, const py::object& alt, const py::object& patm,
                  const std::string& modelo, const py::kwargs& valores) {
    const api::DefinicaoProcesso* d = api::ProcessoDoNome(tipo);
    if (!d) {
        std::string nomes;
        for (const api::DefinicaoProcesso& t : api::Processos())
            nomes += (nomes.empty() ? "" : ", ") + std::string(t.nome);
        throw py::value_error("processo: no kind '" + tipo + "' (the kinds: " + nomes + ")");
    }
    const api::Modelo m = LeModelo(modelo);
    const Sitio sitio = LeSitio(alt, patm);
    for (const auto& par : valores) {
        const std::string nome = py::str(par.first);
        bool conhecido = false;
        for (const api::CampoProcesso& c : d->campos) conhecido = conhecido || nome == c.nome;
        if (!conhecido) throw py::type_error("processo " + tipo + ": no value named '" + nome + "'");
    }
    std::vector<py::object> entradas;
    for (const api::CampoProcesso& c : d->campos) {
        const std::string nome(c.nome);
        if (!valores.contains(nome))
            throw py::type_error("processo " + tipo + ": " + nome + " is missing (" + std::string(c.descricao) + ")");
        entradas.push_back(valores[py::str(nome)]);
    }
    entradas.push_back(sitio.valor);
    const Entradas e = Difunde(entradas);
    const bool mistura = d->processo == api::Processo::Mistura;
    std::vector<Propriedades> pontos;
    for (int k = 0; k < (mistura ? 3 : 2); ++k) pontos.emplace_back(e.forma);
    py::array_t<bool> condensa(e.forma), neblina(e.forma);
    Vetor vazao(mistura ? e.forma : Forma{0});
    std::vector<api::Situacao> situacao(e.n, api::Situacao::Ok);
    Mensagens mensagens;
    bool *c = condensa.mutable_data(), *nb = neblina.mutable_data();
    double* v = vazao.mutable_data();
    const size_t nc = d->campos.size();
    {
        py::gil_scoped_release livre;
        std::vector<double> x(nc);
        for (size_t i = 0; i < e.n; ++i) {
            try {
                for (size_t k = 0; k < nc; ++k) x[k] = e.colunas[k][i];
                const api::ResultadoProcesso r =
                    api::CalculaProcesso(d->processo, x, Pressao(sitio.tipo, e.colunas[nc][i], m), m);
                for (size_t k = 0; k < pontos.size(); ++k) pontos[k].Escreve(i, r.pontos.at(k));
                c[i] = r.condensa;
                nb[i] = r.neblina;
                if (mistura) v[i] = r.vazao ? *r.vazao : kNaN;
                continue;
            } catch (const api::Erro& falha) {
                situacao[i] = falha.situacao();
                mensagens.emplace(i, falha.what());
            } catch (const std::exception& falha) {
                situacao[i] = api::Situacao::FalhaCalculo;
                mensagens.emplace(i, falha.what());
            }
            for (Propriedades& p : pontos) p.Anula(i);
            c[i] = nb[i] = false;
            if (mistura) v[i] = kNaN;
        }
    }
    AvisaAltitude(sitio, e.colunas[nc], e.n, m);
    py::dict r;
    py::list lista;
    for (const Propriedades& p : pontos) {
        py::dict ponto;
        p.Em(ponto);
        lista.append(ponto);
    }
    r["pontos"] = lista;
    r["condensa"] = condensa;
    r["neblina"] = neblina;
    if (mistura) r["vazao"] = vazao;
    EscreveSituacoes(r, situacao, e.forma, mensagens);
    return r;
}

// One output array from the broadcast inputs by one of the library's array
// entries: calcula(n, colunas, saida, situacao).
template <class F, class Depois = void (*)(const Entradas&)>
py::dict UmaSaida(const char* chave, const std::vector<py::object>& valores, F&& calcula,
                  Depois depois = [](const Entradas&) {}) {
    const Entradas e = Difunde(valores);
    Vetor saida(e.forma);
    std::vector<api::Situacao> situacao(e.n);
    double* s = saida.mutable_data();
    {
        py::gil_scoped_release livre;
        calcula(e, s, situacao.data());
    }
    depois(e);
    py::dict r;
    r[chave] = saida;
    EscreveSituacoes(r, situacao, e.forma);
    return r;
}

py::dict Psicrometro(const py::object& tbs, const py::object& tbu, const py::object& alt, const py::object& patm,
                     const std::string& modelo) {
    const api::Modelo m = LeModelo(modelo);
    const Sitio sitio = LeSitio(alt, patm);
    const Entradas e = Difunde({tbs, tbu, sitio.valor});
    Vetor ur(e.forma);
    py::array_t<bool> marcada(e.forma);
    std::vector<api::Situacao> situacao(e.n);
    {
        double* s = ur.mutable_data();
        bool* mc = marcada.mutable_data();
        py::gil_scoped_release livre;
        api::CalculaPsicrometro(e.n, e.colunas[0], e.colunas[1], {e.colunas[2], sitio.tipo}, m, s, mc,
                                situacao.data());
    }
    AvisaAltitude(sitio, e.colunas[2], e.n, m);
    py::dict r;
    r["UR"] = ur;
    r["marcada"] = marcada;
    EscreveSituacoes(r, situacao, e.forma);
    return r;
}

py::dict TBUdeUR(const py::object& tbs, const py::object& ur, const py::object& alt, const py::object& patm,
                 const std::string& modelo) {
    const api::Modelo m = LeModelo(modelo);
    const Sitio sitio = LeSitio(alt, patm);
    return UmaSaida("TBU", {tbs, ur, sitio.valor}, [&](const Entradas& e, double* s, api::Situacao* st) {
        api::CalculaTBUDaUR(e.n, e.colunas[0], e.colunas[1], {e.colunas[2], sitio.tipo}, m, s, st);
    }, [&](const Entradas& e) { AvisaAltitude(sitio, e.colunas[2], e.n, m); });
}

py::dict URE(const std::string& equacao, const py::object& t, const py::object& u) {
    return UmaSaida("URE", {t, u}, [&](const Entradas& e, double* s, api::Situacao* st) {
        api::CalculaURE(equacao, e.n, e.colunas[0], e.colunas[1], s, st);
    });
}

py::dict TeorEquilibrio(const std::string& equacao, const py::object& t, const py::object& ur) {
    return UmaSaida("U", {t, ur}, [&](const Entradas& e, double* s, api::Situacao* st) {
        api::CalculaTeorEquilibrio(equacao, e.n, e.colunas[0], e.colunas[1], s, st);
    });
}

}  // namespace

}  // namespace arvent::python

PYBIND11_MODULE(_arvent, m) {
    using namespace arvent::python;
    m.doc() = "Arvent's moist-air calculations over NumPy arrays; import arvent.";
    m.attr("versao") = api::Versao();
    m.def("estado", &Estado, py::kw_only(), "tbs"_a = py::none(), "ur"_a = py::none(), "tbu"_a = py::none(),
          "tpo"_a = py::none(), "alt"_a = py::none(), "patm"_a = py::none(), "modelo"_a = "arvent", kDocEstado);
    m.def("processo", &Processo, "tipo"_a, py::kw_only(), "alt"_a = py::none(), "patm"_a = py::none(),
          "modelo"_a = "arvent", kDocProcesso);
    m.def("psicrometro", &Psicrometro, "tbs"_a, "tbu"_a, py::kw_only(), "alt"_a = py::none(),
          "patm"_a = py::none(), "modelo"_a = "arvent", kDocPsicrometro);
    m.def("tbu_de_ur", &TBUdeUR, "tbs"_a, "ur"_a, py::kw_only(), "alt"_a = py::none(), "patm"_a = py::none(),
          "modelo"_a = "arvent", kDocTBUdeUR);
    // The equilibrium's public forms, by product or by equation, are the
    // package's (arvent/__init__.py), over these.
    m.def("ure", &URE, "equacao"_a, "t"_a, "u"_a, "URE of the equation text at t (°C) and u (d.b.).");
    m.def("teor_equilibrio", &TeorEquilibrio, "equacao"_a, "t"_a, "ur"_a,
          "Moisture content (d.b.) the air at t (°C), ur (%) brings the equation's product to.");
    m.def("equacao_com_coeficientes", &api::EquacaoComCoeficientes, "forma"_a, "coeficientes"_a,
          "The equation text of a form with parameters C1, C2, ... and their values.");
}
