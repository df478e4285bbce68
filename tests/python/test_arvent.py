"""The Python module against arvent-cli: the same numbers bit for bit, the
arrays broadcast, the failures kept to their own elements."""

import json
import math
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time
import warnings
import unittest

import numpy

import arvent

CLI = os.environ["ARVENT_CLI"]


def cli_json(*argumentos):
    saida = subprocess.run([CLI, *argumentos, "--json"], capture_output=True, text=True, check=True).stdout
    return json.loads(saida)


def mesmos_bits(a, b):
    return numpy.float64(a).tobytes() == numpy.float64(b).tobytes()


CHAVES = ["TBS", "TBU", "TPO", "UR", "UA", "Patm", "PVS", "PV", "E", "VE"]


class Estado(unittest.TestCase):
    def test_um_estado_como_a_linha_de_comando_o_mostra(self):
        self.assertEqual(str(arvent.estado(tbs=numpy.array([25.0]), ur=50)["TBU"]), "[17.9]")

    def test_mesmos_numeros_que_o_json_da_linha_de_comando(self):
        # (second property, values, site, model): one array call per row,
        # every element against its own arvent-cli run.
        casos = [
            ("ur", [(25, 50), (-5, 80), (40, 10), (30, 100), (0, 1)], {}, "arvent"),
            ("tbu", [(25, 18), (35, 20), (-2, -3), (20, 20)], {"alt": 800}, "arvent"),
            ("tpo", [(30.5, 12), (10, -15), (22, 22)], {"alt": 1200}, "arvent"),
            ("ur", [(25, 50), (45, 30)], {"patm": 84.556}, "ashrae"),
            ("tbu", [(25, 18), (-10, -11)], {"alt": 1500}, "ashrae"),
        ]
        for segunda, valores, sitio, modelo in casos:
            tbs = numpy.array([v[0] for v in valores], dtype=float)
            prop = numpy.array([v[1] for v in valores], dtype=float)
            r = arvent.estado(tbs=tbs, modelo=modelo, **{segunda: prop}, **sitio)
            self.assertTrue(r["ok"].all(), r["erro"])
            for i, (t, p) in enumerate(valores):
                opcoes = ["estado", "--tbs", str(t), "--" + segunda, str(p), "--modelo", modelo]
                for k, v in sitio.items():
                    opcoes += ["--" + k, str(v)]
                esperado = cli_json(*opcoes)
                for chave in CHAVES:
                    with self.subTest(opcoes=opcoes, chave=chave):
                        self.assertTrue(mesmos_bits(r[chave][i], esperado[chave]),
                                        f"{r[chave][i]!r} != {esperado[chave]!r}")

    def test_os_outros_pares_como_a_linha_de_comando(self):
        # Each pair arvent-cli estado takes, named in either order; the own
        # model's refusal of a wet-bulb pair stays in its element.
        casos = [({"tbs": 30, "rm": 12}, "arvent"), ({"ve": 0.858, "tbs": 25}, "ashrae"),
                 ({"tpo": 13.89, "ur": 50}, "arvent"), ({"h": 60, "rm": 12}, "arvent"),
                 ({"tbu": 20, "tpo": 15}, "ashrae")]
        for entradas, modelo in casos:
            r = arvent.estado(modelo=modelo, **{k: numpy.array([float(v)]) for k, v in entradas.items()})
            self.assertTrue(r["ok"].all(), r["erro"])
            opcoes = ["estado", "--modelo", modelo]
            for k, v in entradas.items():
                opcoes += ["--" + k, str(v)]
            esperado = cli_json(*opcoes)
            for chave in CHAVES:
                with self.subTest(opcoes=opcoes, chave=chave):
                    self.assertTrue(mesmos_bits(r[chave][0], esperado[chave]))
        recusado = arvent.estado(tbu=20, ur=[60, 70])
        self.assertFalse(recusado["ok"].any())
        self.assertIn("ASHRAE", recusado["erro"][0])

    def test_entradas_difundidas_umas_contra_as_outras(self):
        tbs = numpy.array([[10.0], [25.0], [40.0]])
        ur = numpy.array([20.0, 50.0, 90.0, 100.0])
        alt = numpy.array([0.0, 500.0, 1000.0, 2000.0])
        r = arvent.estado(tbs=tbs, ur=ur, alt=alt)
        self.assertEqual(r["TBU"].shape, (3, 4))
        for i in range(3):
            for j in range(4):
                um = arvent.estado(tbs=float(tbs[i, 0]), ur=float(ur[j]), alt=float(alt[j]))
                self.assertEqual(um["TBU"].shape, ())
                for chave in CHAVES:
                    self.assertTrue(mesmos_bits(r[chave][i, j], um[chave]))
        # Inputs of any strides: a transposed, a sliced and a listed one.
        t = numpy.linspace(0, 40, 12).reshape(3, 4).T
        u = numpy.linspace(10, 90, 24).reshape(4, 6)[:, ::2]
        r = arvent.estado(tbs=t, ur=u, patm=[101.325, 90, 80])
        self.assertEqual(r["TBS"].shape, (4, 3))
        for (i, j), tbu in numpy.ndenumerate(r["TBU"]):
            um = arvent.estado(tbs=t[i, j], ur=u[i, j], patm=[101.325, 90, 80][j])
            self.assertTrue(mesmos_bits(tbu, um["TBU"]))
        self.assertEqual(arvent.estado(tbs=numpy.zeros(0), ur=50)["TBU"].shape, (0,))

    def test_o_que_nao_se_calcula_fica_no_seu_elemento(self):
        tbs = numpy.array([25.0, 25.0, 25.0, 25.0, 25.0, 25.0, numpy.nan])
        tbu = numpy.array([18.0, 30.0, 18.0, 18.0, 18.0, 18.0, 18.0])
        patm = numpy.array([101.325, 101.325, 0.0, 1000.0, 2e-3, 95.0, 101.325])
        r = arvent.estado(tbs=tbs, tbu=tbu, patm=patm)
        self.assertEqual(r["ok"].tolist(), [True, False, False, False, False, True, False])
        self.assertEqual(r["erro"][1], "wet-bulb temperature cannot be above the dry-bulb temperature")
        self.assertEqual(r["erro"][0], None)
        for i in (1, 2, 3, 4, 6):
            self.assertNotEqual(r["situacao"][i], 0)
            self.assertIsInstance(r["erro"][i], str)
            for chave in CHAVES:
                self.assertTrue(math.isnan(r[chave][i]), (i, chave))
        for i in (0, 5):
            self.assertEqual(r["TBU"][i], 18.0)
        # What arvent-cli refuses, with its words where it words the refusal
        # alike (its site messages add the pressure the altitude gives).
        for opcoes, elemento, mesmo_texto in (
                (["--tbs", "25", "--ur", "120"], dict(tbs=25, ur=120), True),
                (["--tbs", "20", "--tpo", "21"], dict(tbs=20, tpo=21), True),
                (["--tbs", "25", "--ur", "0"], dict(tbs=25, ur=0), False),
                (["--tbs", "25", "--ur", "50", "--alt", "12000"], dict(tbs=25, ur=50, alt=12000), False)):
            run = subprocess.run([CLI, "estado", *opcoes], capture_output=True, text=True)
            self.assertNotEqual(run.returncode, 0)
            r = arvent.estado(**elemento)
            self.assertFalse(r["ok"])
            self.assertTrue(math.isnan(r["TBU"]))
            if mesmo_texto:
                self.assertEqual(run.stderr, f"arvent-cli: {r['erro'][()]}\n")

    def test_nota_da_altitude_como_aviso(self):
        # arvent-cli's note where the program's altitude rule strays.
        nota = subprocess.run([CLI, "estado", "--tbs", "25", "--ur", "50", "--alt", "5000"],
                              capture_output=True, text=True).stderr
        self.assertIn("47,765 kPa where the standard atmosphere has 54,020 kPa", nota)
        for argumentos, avisos in ((dict(alt=[0, 5000]), ["at 5000 m", "47.765 kPa", "54.020 kPa"]),
                                   (dict(alt=numpy.array([[-2000], [300]])), ["at -2000 m"]),
                                   (dict(alt=5000, modelo="ashrae"), []),
                                   (dict(alt=[0, 1500]), []), (dict(patm=50), [])):
            with warnings.catch_warnings(record=True) as dados:
                warnings.simplefilter("always")
                arvent.estado(tbs=25, ur=50, **argumentos)
                arvent.processo("aquecimento", tbs=25, ur=50, tbs2=30, **argumentos)
            textos = [str(w.message) for w in dados]
            with self.subTest(argumentos=argumentos):
                self.assertEqual(len(textos), 2 if avisos else 0, textos)
                for t in textos:
                    for trecho in avisos:
                        self.assertIn(trecho, t)

    def test_erros_da_chamada(self):
        for argumentos in (dict(tbs=25), dict(tbs=25, ur=50, tbu=18), dict(ur=50),
                           dict(tbs=25, ur=50, alt=0, patm=101), dict(tbs=25, ur=50, modelo="outro"),
                           dict(tbs=[1, 2, 3], ur=[1, 2]), dict(tbs="quente", ur=50),
                           dict(tbs=25, foo=10), dict(tbs=25, ur=50, rm=10), dict(ur=50, tbs2=20)):
            with self.subTest(argumentos=argumentos), self.assertRaises((TypeError, ValueError)):
                arvent.estado(**argumentos)

    def test_calcula_sem_segurar_o_gil(self):
        # This thread counts while another computes 3·10⁶ states. Held
        # through the loop, the GIL would leave it at most one switch
        # interval (0,1 ms here) of the computation; released, all of it.
        tbs = numpy.linspace(-10, 50, 3_000_000)
        estado = {"calculando": True, "duracao": 0.0}
        voltas, inicio = 0, time.perf_counter()
        for _ in range(200_000):
            if estado["calculando"]:
                voltas += 1
        ritmo = voltas / (time.perf_counter() - inicio)
        estado["calculando"] = False

        def calcula():
            estado["calculando"] = True
            comeco = time.perf_counter()
            arvent.estado(tbs=tbs, ur=60)
            estado["duracao"] = time.perf_counter() - comeco
            estado["calculando"] = False

        intervalo = sys.getswitchinterval()
        sys.setswitchinterval(1e-4)
        try:
            voltas = 0
            t = threading.Thread(target=calcula)
            t.start()
            while t.is_alive():
                if estado["calculando"]:
                    voltas += 1
            t.join()
        finally:
            sys.setswitchinterval(intervalo)
        self.assertGreater(voltas, 0.1 * ritmo * estado["duracao"])

    def test_ajuda_com_unidades(self):
        texto = arvent.estado.__doc__
        for trecho in ("arvent.estado(tbs=T, ur=RH | tbu=T | tpo=T", "dry-bulb temperature, °C",
                       "relative humidity, % (0 to 100)", "altitude, m (default 0)", "UA (g/kg)"):
            self.assertIn(trecho, texto)
        for f in (arvent.processo, arvent.psicrometro, arvent.tbu_de_ur, arvent.ure, arvent.teor_equilibrio):
            self.assertIn("°C", f.__doc__)


class Processos(unittest.TestCase):
    CASOS = [
        ("aquecimento", dict(tbs=25, ur=50, tbs2=35)),
        ("aquecimento", dict(tbs=25, ur=50, tbs2=5)),
        ("umidificacao-ur", dict(tbs=30, ur=30, ur2=80)),
        ("umidificacao-rm", dict(tbs=30, rm=8, rm2=12)),
        ("umidificacao-t", dict(tbs=30, ur=30, tbs2=22)),
        ("mistura", dict(tbs=32, ur=40, vazao=1000, tbs2=24, ur2=60, vazao2=3000)),
        ("mistura", dict(tbs=45, ur=90, vazao=1000, tbs2=2, ur2=95, vazao2=1000)),
    ]

    def test_mesmos_numeros_que_o_json_da_linha_de_comando(self):
        for tipo, valores in self.CASOS:
            for sitio, modelo in (({}, "arvent"), ({"alt": 900}, "ashrae")):
                opcoes = ["processo", tipo, "--modelo", modelo]
                for k, v in {**valores, **sitio}.items():
                    opcoes += ["--" + k, str(v)]
                esperado = cli_json(*opcoes)
                r = arvent.processo(tipo, modelo=modelo, **valores, **sitio)
                with self.subTest(opcoes=opcoes):
                    self.assertTrue(r["ok"])
                    self.assertEqual(len(r["pontos"]), len(esperado["pontos"]))
                    for ponto, ponto_cli in zip(r["pontos"], esperado["pontos"]):
                        for chave in CHAVES:
                            self.assertTrue(mesmos_bits(ponto[chave], ponto_cli[chave]), chave)
                    self.assertEqual(bool(r["condensa"]), esperado["condensa"])
                    self.assertEqual(bool(r["neblina"]), esperado["neblina"])
                    if "vazao" in esperado:
                        self.assertTrue(mesmos_bits(r["vazao"], esperado["vazao"]))

    def test_arrays_e_recusas(self):
        r = arvent.processo("umidificacao-t", tbs=30, ur=30, tbs2=numpy.array([22.0, 10.0, 25.0]))
        self.assertEqual(r["ok"].tolist(), [True, False, True])
        run = subprocess.run([CLI, "processo", "umidificacao-t", "--tbs", "30", "--ur", "30", "--tbs2", "10"],
                             capture_output=True, text=True)
        self.assertIn("cannot be below 17,90 °C here", run.stderr)
        self.assertIn("17,90 °C here", r["erro"][1])
        self.assertTrue(numpy.isnan(r["pontos"][1]["TBS"][1]))
        self.assertEqual(r["pontos"][1]["TBS"][2], 25.0)
        r = arvent.processo("mistura", tbs=32, ur=40, vazao=[1000, -1], tbs2=24, ur2=60, vazao2=3000)
        self.assertEqual(r["ok"].tolist(), [True, False])
        self.assertTrue(numpy.isnan(r["vazao"][1]))
        for tipo, valores in (("ventilacao", dict(tbs=1)), ("aquecimento", dict(tbs=25, ur=50)),
                              ("aquecimento", dict(tbs=25, ur=50, tbs2=30, rm=3))):
            with self.assertRaises((TypeError, ValueError)):
                arvent.processo(tipo, **valores)


class Leituras(unittest.TestCase):
    def test_psicrometro_e_tbu_como_a_linha_de_comando(self):
        leituras = [(25, 18), (30, 21.5), (12.5, 12.5), (20, 22), (40, 5)]
        with tempfile.TemporaryDirectory() as pasta:
            arquivo = pathlib.Path(pasta) / "leituras.txt"
            arquivo.write_text("".join(f"{a} {b}\n".replace(".", ",") for a, b in leituras))
            esperado = cli_json("psicrometro", str(arquivo), "--alt", "700")["leituras"]
        r = arvent.psicrometro([a for a, _ in leituras], [b for _, b in leituras], alt=700)
        self.assertEqual(len(esperado), len(leituras))
        for i, e in enumerate(esperado):
            self.assertTrue(mesmos_bits(r["UR"][i], e["UR"]), (r["UR"][i], e["UR"]))
            self.assertEqual(bool(r["marcada"][i]), e["marcada"])
        tbs, ur = numpy.array([25.0, 31.0, 5.0]), numpy.array([50.0, 73.5, 100.0])
        t = arvent.tbu_de_ur(tbs, ur, patm=90)
        numpy.testing.assert_array_equal(t["TBU"], arvent.estado(tbs=tbs, ur=ur, patm=90)["TBU"])
        self.assertFalse(arvent.tbu_de_ur(25, 101)["ok"])


class Equilibrio(unittest.TestCase):
    MILHO_HENDERSON = "URE = 1-exp(-0,000086541*(T+49,81)*(100*U)^1,8634)"

    def test_ure_como_a_linha_de_comando(self):
        for texto, t, u in (("URE = 1-exp(-30/(T+273)/U^2)", 25, 0.25),
                            (self.MILHO_HENDERSON, 10, 0.18),
                            ("exp(-374,34/(T+31,696)*exp(-0,18662*100*U))", -5, 0.143)):
            esperado = cli_json("ure", "--texto", texto, "--t", str(t), "--u", str(u).replace(".", ","))
            self.assertTrue(mesmos_bits(arvent.ure(t, u, texto=texto)["URE"], esperado["valor"]))
        r = arvent.ure([25, 25], [0.2, 0.0], texto="URE = 1-exp(-30/(T+273)/U^2)")
        self.assertEqual(r["ok"].tolist(), [True, False])
        r = arvent.ure([25, 30], 0.2, texto="URE = 1-exp(")
        self.assertFalse(r["ok"].any())
        self.assertEqual(set(r["situacao"].tolist()), {30})

    def test_teor_pelo_produto_e_pela_equacao(self):
        # The moisture content the air brings corn to (Henderson): 16.52 %
        # and 23.77 % dry basis at 25 °C/70 % and 10 °C/85 %.
        r = arvent.teor_equilibrio([25, 10], [70, 85], texto=self.MILHO_HENDERSON)
        numpy.testing.assert_allclose(r["U"] * 100, [16.52, 23.77], atol=0.006)
        pelo_nome = arvent.teor_equilibrio([25, 10], [70, 85], produto="Milho", equacao="Henderson modificada")
        numpy.testing.assert_array_equal(pelo_nome["U"], r["U"])
        forma = "URE = C1-exp(-C2*(T+C3)*(C4*U)^C5)"
        pelos_coeficientes = arvent.teor_equilibrio([25, 10], [70, 85], texto=forma,
                                                    coeficientes=[1, 0.000086541, 49.81, 100, 1.8634])
        numpy.testing.assert_array_equal(pelos_coeficientes["U"], r["U"])
        # Back through the equation, to the humidity asked.
        volta = arvent.ure([25, 10], r["U"], texto=self.MILHO_HENDERSON)["URE"]
        numpy.testing.assert_allclose(volta, [0.70, 0.85], atol=1e-6)
        r = arvent.teor_equilibrio(25, [0, 50, 100], produto="Milho")
        self.assertEqual(r["ok"].tolist(), [False, True, False])

    def test_produto_achado_como_a_linha_de_comando_o_acha(self):
        for nome, equacao in (("Milho", None), ("Milho", "Oswin modificada"), ("Soja", None),
                              ("Feij", None), ("Trigo", "Halsey modificada")):
            opcoes = ["equilibrio", "--produto", nome, "--ui", "15"] + (["--equacao", equacao] if equacao else [])
            esperado = cli_json(*opcoes)
            achado = arvent.produto(nome, equacao)
            self.assertEqual((achado["produto"], achado["equacao"], achado["coeficientes"]),
                             (esperado["produto"], esperado["equacao"], esperado["coeficientes"]))
        with self.assertRaises(LookupError):
            arvent.produto("Cevada")
        with self.assertRaises(TypeError):
            arvent.ure(25, 0.2)


if __name__ == "__main__":
    unittest.main()
