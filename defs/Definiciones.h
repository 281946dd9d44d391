#pragma once
// The registry of every definition read from the definition files: one list per kind, in file
// order, the index of abilities by name, a loaded flag and the range of unit power. The game mode
// and the menu mode each empty it on entry and free it on leaving.
#include <cstdint>

#include "base/Lista.h"

class CGrupoArmas;
struct TDefArma;
struct TDefUnidad;
struct TDefRaza;
struct TDefEstructura;
struct TDefPueblo;
struct TDefTipoTerreno;
struct TDefVisual;
struct TDefHabilidad;
struct TDefProyectil;
struct TDefModelo;

// Frees everything held, empties every list and the ability index, resets the power range and
// sets the loaded flag. Returns 0.
int ReiniciarDefiniciones();
// Frees every definition with what it owns and clears the loaded flag; nothing when not loaded.
void LiberarDefiniciones();
bool DefinicionesCargadas();

// Widens the unit power range over every unit definition.
void CalcularRangoPotenciaUnidades();
int32_t DarPotenciaMinimaUnidades();
int32_t DarPotenciaMaximaUnidades();

CLista<CGrupoArmas*>* DarListaGruposArmas();
CLista<TDefUnidad*>* DarListaDefUnidades();
CLista<TDefTipoTerreno*>* DarListaDefTiposTerreno();
CLista<TDefEstructura*>* DarListaDefEstructuras();
CLista<TDefRaza*>* DarListaDefRazas();
CLista<TDefVisual*>* DarListaDefVisuales();
CLista<TDefPueblo*>* DarListaDefPueblos();
CLista<TDefHabilidad*>* DarListaDefHabilidades();
CLista<TDefProyectil*>* DarListaDefProyectiles();
CLista<TDefModelo*>* DarListaDefModelos();

// Files the weapon under its unit type, making the type's group when it has none. Returns 0,
// or 1 when out of memory (the weapon is then freed).
[[nodiscard]] int RegistrarDefArma(TDefArma* arma);
// Lists the ability and indexes it under its name unless that name is indexed already. Returns
// 0, or 1 when out of memory (the ability is then not listed).
[[nodiscard]] int RegistrarDefHabilidad(TDefHabilidad* habilidad);

// Lookups by name: whole texts compared without regard to case unless said; null when nothing
// matches; the first definition read wins.
TDefUnidad* BuscarDefUnidad(const char* tipo);
// By *IDENTIFICADOR and, when a race is given, *RAZA.
TDefUnidad* BuscarDefUnidadPorIdentificador(const char* identificador, const char* raza);
// The stored *TIPO of the first unit whose type equals the text exactly (with case).
const char* DarNombreTipoUnidad(const char* texto);
TDefRaza* BuscarDefRaza(const char* nombre);
TDefEstructura* BuscarDefEstructura(const char* nombre);
// The first structure of the kind (its interned *TIPO) that the race builds; a null or unknown
// race accepts any race's.
TDefEstructura* BuscarDefEstructuraDeRaza(const char* tipo, const char* raza);
// Villages and barracks by *TIPO.
TDefPueblo* BuscarDefPueblo(const char* tipo);
TDefTipoTerreno* BuscarDefTipoTerreno(const char* tipo);
TDefVisual* BuscarDefVisual(const char* nombre);
TDefProyectil* BuscarDefProyectil(const char* nombre);
// The model catalogue's record of a model file name.
const TDefModelo* BuscarDefModelo(const char* nombre);
// By interned name: no text comparison.
TDefHabilidad* BuscarDefHabilidad(const char* nombreInterno);
// The interned name of the first ability whose name equals the text exactly (with case).
const char* DarNombreHabilidad(const char* texto);
CGrupoArmas* BuscarGrupoArmas(const char* tipoUnidad);
// Only the unit type's first group is searched: its first weapon of that state.
TDefArma* BuscarDefArma(const char* tipoUnidad, const char* estado);
// As BuscarDefArma, the first weapon whose flag word equals the flags exactly.
TDefArma* BuscarDefArmaPorFlags(const char* tipoUnidad, uint32_t flags);
// Groups in order; in a group its last weapon of that race and state; the first group with one
// decides.
TDefArma* BuscarDefArmaDeRaza(const char* raza, const char* estado);
// Empties the list (nodes only) and appends every weapon of every group of the unit type.
void ListarDefArmas(const char* tipoUnidad, CLista<TDefArma*>* armas);
