#pragma once
// Queries over the world's troops that the scripts, the interface and the AI share: the troop ids
// of a civilization or of a zone, conversions between lists of troops, of ids and of pairs, the
// splitting of troops into groups of troops that stand near each other with the ordering of such
// groups by distance, and a troop's strength. They keep no state. A troop stands at its reference
// point; distances are taken on x and z.
//
// A list of lists owns its inner lists: free it with the LiberarListaDeListas matching its kind.
#include <cstdint>

#include "base/Archivo.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CCivilizacion;
class CContextoSerializacion;
class CMundo;
class CTropa;
class CZona;

// A troop with a value the caller gives it.
struct TParTropa {
    CTropa* tropa = nullptr;
    int32_t valor = 0;
};

using CListaTropas = CLista<CTropa*>;
using CListaHandles = CLista<int32_t>;
using CListaParesTropa = CLista<TParTropa>;
using CListaParesHandle = CLista<TParEnteros>;
using CGruposTropas = CLista<CListaTropas*>;
using CGruposPares = CLista<CListaParesTropa*>;
using CGruposHandles = CLista<CListaHandles*>;

// The radius that groups troops when a negative one is given.
constexpr float kRadioGrupoPorDefecto = 7.0f;

// --- the service: up from the world's reset to its unload ---
void IniciarConsultasMundo();
void TerminarConsultasMundo();
bool ConsultasMundoIniciadas();

// --- troop lists ---
// The ids of the civilization's troops in its order, without the troops marked to stay out of
// zones (state bit 0x200000) when excluirMarcadas is set.
void HandlesTropasDeCivilizacion(CListaHandles* salida, CCivilizacion* civilizacion,
                                 bool excluirMarcadas);
// The ids of the civilization's troops that the zone holds.
void TropasDeCivilizacionEnZona(CListaHandles* salida, CCivilizacion* civilizacion,
                                const CZona* zona);
// The ids of the troops in the zone of every civilization, in the world's order, that is neither
// neutral nor allied with the given one.
void TropasHostilesEnZona(CListaHandles* salida, CMundo* mundo, const CCivilizacion* civilizacion,
                          const CZona* zona);

// --- conversions; each empties its output first unless vaciar is given and false ---
void HandlesDeTropas(const CListaTropas* tropas, CListaHandles* salida);
// A null troop gives the id -1.
void HandlesDePares(const CListaParesTropa* pares, CListaParesHandle* salida);
void HandlesDeParesSinValor(const CListaParesTropa* pares, CListaHandles* salida);
// The pairs and ids that name a live troop of the world; the others are left out.
void ParesATropas(const CListaParesHandle* pares, CListaParesTropa* salida, CMundo* mundo,
                  bool vaciar);
void HandlesATropas(const CListaHandles* ids, CListaTropas* salida, CMundo* mundo, bool vaciar);
// Frees every inner list and empties the outer one.
void LiberarListaDeListas(CGruposTropas* lista);
void LiberarListaDeListasPares(CGruposPares* lista);
void LiberarListaDeListasHandles(CGruposHandles* lista);

// --- grouping; the output's groups are freed first ---
// Consumes the troops into groups: a troop closer than the radius (7 when negative) to any
// member joins the group. Groups come in the order of their first troops, members in the order
// they joined.
void AgruparTropasCercanas(CListaTropas* tropas, CGruposTropas* salida, float radio);
// The same, but a troop joins only when the group's centre with it added lies within the radius
// of it and of every member.
void AgruparTropasCompactas(CListaTropas* tropas, CGruposTropas* salida, float radio);
// AgruparTropasCercanas over pairs of troops, with the default radius.
void AgruparParesCercanos(CListaParesTropa* pares, CGruposPares* salida);
// The civilization's troops grouped by AgruparTropasCercanas.
void AgruparTropasDeCivilizacion(CCivilizacion* civilizacion, CGruposTropas* salida,
                                 float radio);
// The live troops of the ids grouped with the default radius, each group as a list of ids.
void AgruparHandles(const CListaHandles* ids, CGruposHandles* salida, CMundo* mundo);
// Sorts the groups by the squared distance of each group's first troop to the point, rounded to
// the nearest whole number; groups of equal keys keep their order.
void OrdenarGruposPorDistancia(CGruposTropas* grupos, const TVector2D& punto);

// --- saving pairs and points; 1 without an archive or a context, else the archive's result ---
// The troop as a reference by id, then the value.
[[nodiscard]] int SerializarParTropa(TParTropa* par, CArchivo* archivo,
                                     CContextoSerializacion* contexto);
[[nodiscard]] int SerializarPunto2D(TVector2D* punto, CArchivo* archivo,
                                    CContextoSerializacion* contexto);

// --- a troop's strength (CTropa's own queries); a null troop gives 0 ---
void DarVidaYMaxima(const CTropa* tropa, int32_t* vida, int32_t* maxima, bool soloEspecial);
float DarFraccionVida(const CTropa* tropa, bool soloEspecial);
int32_t DarUnidadesCompletas(const CTropa* tropa);
float DarFraccionUnidades(const CTropa* tropa);
