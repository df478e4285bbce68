// The help texts of the module's functions, laid out as arvent-cli's help:
// usage, each input with its unit, what comes back, examples.
#pragma once

namespace arvent::python {

// Supplies the docstrings that the module definition passes to m.def for estado, processo,
// psicrometro and tbu_de_ur. They are raw string literals, so quotes and line breaks reach Python
// as typed, and a closing parenthesis directly followed by a double quote would end the text
// early. Nothing checks them against the bindings: argument names, defaults and result keys must
// be kept in step by hand. The other three texts refer back to this one for alt, patm, modelo, ok,
// situacao and erro, so rewording those entries here changes what they promise too.
inline constexpr const char* kDocEstado = R"(arvent.estado - state of an air sample

Usage:
  arvent.estado(tbs=T, ur=RH | tbu=T | tpo=T, [alt=M | patm=KPA],
                modelo="arvent"|"ashrae")
  arvent.estado(PAIR, [alt=M | patm=KPA], modelo="arvent"|"ashrae")

  tbs=T      dry-bulb temperature, °C
  tbu=T      wet-bulb temperature, °C (not above the dry bulb)
  tpo=T      dew-point temperature, °C (not above the dry bulb)
  ur=RH      relative humidity, % (0 to 100)
  alt=M      altitude, m (default 0)
  patm=KPA   atmospheric pressure, kPa, instead of alt
  modelo     the moist-air model: "arvent" (default) or "ashrae"
  rm=W       mixing ratio, g/kg
  h=H        enthalpy, kJ/kg dry air
  ve=V       specific volume, m³/kg dry air
Give two inputs: tbs with one of tbu, tpo and ur, or, as arvent-cli estado
takes them, one of the pairs tbs+rm, tbs+h, tbs+ve, tpo+ur, h+rm, h+ur and,
under modelo="ashrae" only, tbu+ur, tbu+tpo, tbu+rm. Dry air (ur=0, ASHRAE
model) has no dew point: its TPO is -inf.

Every value may be a number or a NumPy array (or anything numpy.asarray
takes); they are broadcast against each other and the states computed in
C++ over the whole array, without holding the GIL.

Returns a dict of NumPy arrays of the broadcast shape, keyed as
'arvent-cli estado --json': TBS, TBU, TPO (°C), UR (%), UA (g/kg), Patm,
PVS, PV (kPa), E (kJ/kg dry air), VE (m³/kg dry air), with the same numbers
bit for bit; and for each element "ok" (bool), "situacao" (int, 0 when
computed) and "erro" (None, or arvent-cli's refusal: "wet-bulb temperature
cannot be above the dry-bulb temperature", ...). A state that cannot be
computed is NaN in every property: it never stops the others.

Where the program's own altitude rule strays from the standard atmosphere
(by more than 2 %, as high up as 5000 m), a UserWarning says so, as
arvent-cli's note does: use modelo="ashrae" or give patm there.

Raises TypeError or ValueError only for the call itself: no second property
or two of them, both alt and patm, an unknown model, inputs that are not
numbers or do not broadcast.

Examples:
  arvent.estado(tbs=25, ur=50)["TBU"]
  arvent.estado(tbs=numpy.array([25.0, 30.0]), tbu=18, alt=800)
  arvent.estado(modelo="ashrae", tbs=t, ur=rh, patm=84.556)
  arvent.estado(tbs=30, rm=12)
)";

// The kinds and value names are typed out here, while Processo looks them up in the library's own
// table, so a change to that table needs a matching edit. An unknown kind raises ValueError; a
// missing value or one the chosen kind does not have raises TypeError, before anything is
// computed. "pontos" holds three dicts for mistura and two otherwise, and the "vazao" key exists
// for mistura alone. A failed element has False in "condensa" and "neblina", since a bool array
// cannot hold NaN, so "ok" must be read first.
inline constexpr const char* kDocProcesso = R"(arvent.processo - air treatments

Usage:
  arvent.processo("aquecimento", tbs=T, ur=RH, tbs2=T, ...)
  arvent.processo("umidificacao-ur", tbs=T, ur=RH, ur2=RH, ...)
  arvent.processo("umidificacao-rm", tbs=T, rm=W, rm2=W, ...)
  arvent.processo("umidificacao-t", tbs=T, ur=RH, tbs2=T, ...)
  arvent.processo("mistura", tbs=T, ur=RH, vazao=Q, tbs2=T, ur2=RH,
                  vazao2=Q, ...)
  ... = [alt=M | patm=KPA], modelo="arvent"|"ashrae"

  aquecimento      heating or cooling at constant mixing ratio
  umidificacao-ur  adiabatic humidification/drying to a relative humidity
  umidificacao-rm  adiabatic humidification/drying to a mixing ratio
  umidificacao-t   adiabatic humidification/drying to a dry-bulb temperature
  mistura          adiabatic mixing of two air streams

  tbs, tbs2  dry bulb of point (stream) 1 and 2, °C
  ur, ur2    relative humidity of point (stream) 1 and 2, % (0 to 100)
  rm, rm2    mixing ratio of point 1 and 2, g/kg (above 0)
  vazao, vazao2  air flow of stream 1 and 2, m³/h (not negative)
  alt, patm, modelo  as for arvent.estado
The values are named as the options of 'arvent-cli processo KIND'; each may
be a number or an array, broadcast against the others.

Returns a dict: "pontos", a list of dicts of arrays keyed as
arvent.estado's (point 1, point 2 and, for the mixing, the mixture);
"condensa" and "neblina" (bool arrays: heating/cooling reached the dew
point; the mixture was moved onto the saturation curve); for the mixing
"vazao" (m³/h of the mixture); "ok", "situacao" and "erro" as for
arvent.estado. A treatment that cannot be computed is NaN in every point.

Example:
  arvent.processo("mistura", tbs=32, ur=40, vazao=1000, tbs2=24, ur2=60,
                  vazao2=3000)
)";

// The keys "UR" and "marcada" are the ones Psicrometro writes into its result. tbs and tbu may be
// given by position, but what follows them is keyword only. In the example both arrays have shape
// (2,) and the default altitude of 0 is a single value read with stride 0, so "UR" and "marcada"
// each hold two elements.
inline constexpr const char* kDocPsicrometro = R"(arvent.psicrometro - relative humidity of psychrometer readings

Usage:
  arvent.psicrometro(tbs, tbu, [alt=M | patm=KPA], modelo="arvent"|"ashrae")

  tbs        dry-bulb reading, °C
  tbu        wet-bulb reading, °C
  alt, patm, modelo  as for arvent.estado

Returns a dict of arrays: "UR", the relative humidity of each reading, %,
as 'arvent-cli psicrometro' converts it; "marcada", True where the
conversion marks the reading "***" (wet bulb above the dry bulb, or a
humidity below 0: values that are not valid, still given); "ok",
"situacao" and "erro" as for arvent.estado.

Example:
  arvent.psicrometro(numpy.array([25.0, 30.0]), numpy.array([18.0, 21.5]))["UR"]
)";

// The result is an array even for plain numbers: in the example 25, 50 and the default altitude
// all have the empty shape, so one element is computed and "TBU" is a zero-dimensional array, not
// a Python float. The altitude warning described for arvent.estado applies here as well, raised
// after the calculation because Python's warning call needs the GIL.
inline constexpr const char* kDocTBUdeUR = R"(arvent.tbu_de_ur - wet bulb from dry bulb and relative humidity

Usage:
  arvent.tbu_de_ur(tbs, ur, [alt=M | patm=KPA], modelo="arvent"|"ashrae")

  tbs        dry-bulb temperature, °C
  ur         relative humidity, % (0 to 100)
  alt, patm, modelo  as for arvent.estado

Returns a dict of arrays: "TBU", the wet-bulb temperature, °C (the TBU of
arvent.estado(tbs=..., ur=...)); "ok", "situacao" and "erro" as for
arvent.estado.

Example:
  arvent.tbu_de_ur(25, 50)["TBU"]
)";

}  // namespace arvent::python
