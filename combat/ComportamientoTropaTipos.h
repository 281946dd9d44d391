#pragma once
// What the troop attack behaviours by troop type share: the opponent searches their soldiers run,
// chosen by the formation's mobility and the ability under way, and the frame of their saved
// records.
#include <cstdint>

class CArchivo;
class CComportamientoTropa;
class CContextoSerializacion;
class CUnidad;

// The random share (percent) of a ranged troop's fewest-attacked search: none when the formation
// fires scattered, else 15.
float ProporcionRivalDistancia(const CComportamientoTropa& comportamiento);

// The fewest-attacked soldier anywhere, near this troop or not, with the random share: inside one
// troop (machines allowed), or among the troops around.
void BuscarRivalMenosAtacadoEnTropa(const CComportamientoTropa& comportamiento,
                                    const CUnidad* unidad, int32_t idTropa, bool soloExterior,
                                    float proporcion, CUnidad** rival, float* distancia2);
void BuscarRivalMenosAtacado(const CComportamientoTropa& comportamiento, const CUnidad* unidad,
                             bool soloExterior, float proporcion, CUnidad** rival,
                             float* distancia2);

// Close combat by the formation's mobility, only opponents near this troop: rigid, the nearest;
// mobile, the fewest attacked without chance; semi-static, nobody. cercaMovil is the near-only
// flag of the mobile search inside one troop.
void BuscarRivalCuerpoACuerpoEnTropa(const CComportamientoTropa& comportamiento,
                                     const CUnidad* unidad, int32_t idTropa, bool soloExterior,
                                     bool cercaMovil, CUnidad** rival, float* distancia2);
void BuscarRivalCuerpoACuerpo(const CComportamientoTropa& comportamiento, const CUnidad* unidad,
                              bool soloExterior, CUnidad** rival, float* distancia2);

// Infantry: while a thrown ability is under way the fewest attacked anywhere, without chance;
// otherwise close combat.
void BuscarRivalInfanteriaEnTropa(const CComportamientoTropa& comportamiento,
                                  const CUnidad* unidad, int32_t idTropa, bool soloExterior,
                                  bool cercaMovil, CUnidad** rival, float* distancia2);
void BuscarRivalInfanteria(const CComportamientoTropa& comportamiento, const CUnidad* unidad,
                           bool soloExterior, CUnidad** rival, float* distancia2);

// A troop kind's record: its own block around the base's record and, when given, one int32 of
// its own after it. 1 without an archive or context, else the first failing step's code.
[[nodiscard]] int SerializarComportamientoTropaTipo(CComportamientoTropa* comportamiento,
                                                    CArchivo* archivo,
                                                    CContextoSerializacion* contexto,
                                                    int32_t* campo = nullptr);
