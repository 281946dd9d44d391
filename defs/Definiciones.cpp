/*
 * Holds the game's definitions in file-local lists, one per kind, and answers lookups on them.
 * Readers append through the DarLista functions, while weapons and abilities go through the
 * Registrar functions, which also keep the weapon groups and the ability index.
 * ReiniciarDefiniciones must come before reading, since it prepares the lists and sets the flag
 * without which LiberarDefiniciones does nothing. Most lookups walk a list from its start, whereas
 * BuscarDefHabilidad goes through the index. The pointers they return belong to the registry and
 * die with LiberarDefiniciones.
 */
#include "defs/Definiciones.h"

#include <cstring>

#include "base/TablaHashEnteros.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/DefModelo.h"
#include "defs/DefEstructura.h"
#include "defs/DefProyectil.h"
#include "defs/DefPueblo.h"
#include "defs/DefRaza.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/GrupoArmas.h"
#include "world/NombresInternos.h"

namespace {

// Each list owns its elements. Weapons have no list of their own: they belong to the groups in
// gruposArmas.
CLista<CGrupoArmas*> gruposArmas;
CLista<TDefUnidad*> unidades;
CLista<TDefRaza*> razas;
CLista<TDefEstructura*> estructuras;
CLista<TDefPueblo*> pueblos;
CLista<TDefTipoTerreno*> tiposTerreno;
CLista<TDefVisual*> visuales;
CLista<TDefProyectil*> proyectiles;
CLista<TDefModelo*> modelos;
CLista<TDefHabilidad*> habilidades;

// Abilities by the place of their interned name in the table of fixed names: a small unsigned
// key that means the same on every run.
CTablaHashEnteros<TDefHabilidad*> indiceHabilidades;

bool cargadas = false;

// The range starts inside out so that the first unit sets both ends: a power of 40 is above -1 and
// below 0x7fffffff. With no units the minimum stays above the maximum.
constexpr int32_t kPotenciaMaximaInicial = -1;
constexpr int32_t kPotenciaMinimaInicial = 0x7fffffff;
int32_t potenciaMaxima = kPotenciaMaximaInicial;
int32_t potenciaMinima = kPotenciaMinimaInicial;

void LiberarGrupoArmas(CGrupoArmas* grupo) {
    // The group holds its weapons as raw pointers, so they are destroyed while the group can still
    // reach them.
    LiberarVector(grupo->armas, DestruirDefinicion<TDefArma>);
    DestruirDefinicion(grupo);
}

bool Iguales(const char* a, const char* b) {
    return CompararSinMayusculas(a, b) == 0;
}

// The unit type's first group: the only one searched for its weapons.
template <class F>
TDefArma* BuscarArmaEnGrupo(const char* tipoUnidad, F cumple) {
    CGrupoArmas* grupo = BuscarGrupoArmas(tipoUnidad);
    if (!grupo) {
        return nullptr;
    }
    for (int i = 0; i < grupo->armas.DarNumElementos(); i++) {
        if (cumple(grupo->armas[i])) {
            return grupo->armas[i];
        }
    }
    return nullptr;
}

// The group of the weapon's unit type (the last one of that name), made when there is none.
CGrupoArmas* GrupoParaArma(const TDefArma* arma) {
    CGrupoArmas* encontrado = nullptr;
    for (CIteradorLista<CGrupoArmas*> it(&gruposArmas); !it.Terminado(); it.Siguiente()) {
        if (Iguales(it.DarElemento()->tipoUnidad, arma->unidad)) {
            // There is no early exit, so a later group of the same name replaces an earlier match.
            encontrado = it.DarElemento();
        }
    }
    if (encontrado) {
        return encontrado;
    }
    auto* grupo = CrearDefinicion<CGrupoArmas>();
    if (!grupo) {
        return nullptr;
    }
    // The group is listed only once its vector is ready. If either step fails, no list refers to
    // it and it can be destroyed here; after that the list owns it.
    if (grupo->armas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
        !gruposArmas.Anyadir(grupo)) {
        DestruirDefinicion(grupo);
        return nullptr;
    }
    CopiarTexto(grupo->tipoUnidad, arma->unidad);
    return grupo;
}

}  // namespace

int ReiniciarDefiniciones() {
    // Freeing comes first because the Init calls below would otherwise drop the pointers still in
    // the lists. On the very first call the flag is false, so this does nothing.
    LiberarDefiniciones();
    gruposArmas.Init();
    unidades.Init();
    razas.Init();
    estructuras.Init();
    pueblos.Init();
    tiposTerreno.Init();
    visuales.Init();
    proyectiles.Init();
    modelos.Init();
    habilidades.Init();
    indiceHabilidades.Init();
    potenciaMaxima = kPotenciaMaximaInicial;
    potenciaMinima = kPotenciaMinimaInicial;
    cargadas = true;
    return 0;
}

void LiberarDefiniciones() {
    if (!cargadas) {
        return;
    }
    // The index points at abilities that the habilidades list owns, so it is emptied before they
    // are freed.
    indiceHabilidades.Init();
    LiberarLista(pueblos, LiberarDefPueblo);
    LiberarLista(gruposArmas, LiberarGrupoArmas);
    LiberarLista(estructuras, LiberarDefEstructura);
    LiberarLista(razas, LiberarDefRaza);
    LiberarLista(unidades, LiberarDefUnidad);
    LiberarLista(tiposTerreno, LiberarDefTipoTerreno);
    LiberarLista(visuales, LiberarDefVisual);
    LiberarLista(habilidades, LiberarDefHabilidad);
    LiberarLista(proyectiles, LiberarDefProyectil);
    LiberarLista(modelos, LiberarDefModelo);
    // Clearing the flag makes a second call harmless. The power range is not touched here: it
    // keeps its last values until ReiniciarDefiniciones.
    cargadas = false;
}

bool DefinicionesCargadas() {
    return cargadas;
}

void CalcularRangoPotenciaUnidades() {
    // The range only ever widens, so the function can run again after more units are read. Powers
    // of 30, 75 and 50 on a fresh range give 30 and 75. Narrowing it takes a call to
    // ReiniciarDefiniciones.
    for (CIteradorLista<TDefUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        const int32_t potencia = it.DarElemento()->potenciaTropa;
        if (potencia < potenciaMinima) {
            potenciaMinima = potencia;
        }
        if (potencia > potenciaMaxima) {
            potenciaMaxima = potencia;
        }
    }
}

int32_t DarPotenciaMinimaUnidades() {
    return potenciaMinima;
}

int32_t DarPotenciaMaximaUnidades() {
    return potenciaMaxima;
}

// These hand out the lists themselves, not copies. Whatever a caller appends is freed by
// LiberarDefiniciones. An ability appended straight to its list would miss the index, and
// BuscarDefHabilidad would not find it.
CLista<CGrupoArmas*>* DarListaGruposArmas() { return &gruposArmas; }
CLista<TDefUnidad*>* DarListaDefUnidades() { return &unidades; }
CLista<TDefTipoTerreno*>* DarListaDefTiposTerreno() { return &tiposTerreno; }
CLista<TDefEstructura*>* DarListaDefEstructuras() { return &estructuras; }
CLista<TDefRaza*>* DarListaDefRazas() { return &razas; }
CLista<TDefVisual*>* DarListaDefVisuales() { return &visuales; }
CLista<TDefPueblo*>* DarListaDefPueblos() { return &pueblos; }
CLista<TDefHabilidad*>* DarListaDefHabilidades() { return &habilidades; }
CLista<TDefProyectil*>* DarListaDefProyectiles() { return &proyectiles; }
CLista<TDefModelo*>* DarListaDefModelos() { return &modelos; }

int RegistrarDefArma(TDefArma* arma) {
    CGrupoArmas* grupo = GrupoParaArma(arma);
    if (!grupo || grupo->armas.Insertar(arma, -1) != 0) {
        // The weapon is taken over even on failure, so the caller must not use or free it after a
        // 1. A group just made for it stays listed, without weapons.
        DestruirDefinicion(arma);
        return 1;
    }
    return 0;
}

int RegistrarDefHabilidad(TDefHabilidad* habilidad) {
    // The list becomes the owner and the index only refers to it. On failure the ability is not
    // freed here, unlike a weapon in RegistrarDefArma, and stays the caller's.
    if (!habilidades.Anyadir(habilidad)) {
        return 1;
    }
    // An ability whose name is not a known one cannot be asked for by name: it is only listed.
    const int indice = DarIndiceNombreInterno(habilidad->nombre);
    // The index is non-negative past this test, so the cast to an unsigned key keeps its value.
    if (indice >= 0) {
        // A second ability of one name fails here on purpose: the first stays the one found.
        (void)indiceHabilidades.Insertar(static_cast<uintptr_t>(indice), habilidad);
    }
    return 0;
}

TDefUnidad* BuscarDefUnidad(const char* tipo) {
    return BuscarEnLista(unidades, [&](const TDefUnidad* u) { return Iguales(u->tipo, tipo); });
}

TDefUnidad* BuscarDefUnidadPorIdentificador(const char* identificador, const char* raza) {
    return BuscarEnLista(unidades, [&](const TDefUnidad* u) {
        // A null race skips the second test, so the first unit with the identifier wins whatever
        // its race.
        return Iguales(u->identificador, identificador) && (!raza || Iguales(u->raza, raza));
    });
}

const char* DarNombreTipoUnidad(const char* texto) {
    // Gives back the registry's own text for an equal one. The null test sits inside the
    // condition, so a null text matches no unit and the result is null.
    const TDefUnidad* unidad = BuscarEnLista(
        unidades, [&](const TDefUnidad* u) { return texto && std::strcmp(u->tipo, texto) == 0; });
    return unidad ? unidad->tipo : nullptr;
}

TDefRaza* BuscarDefRaza(const char* nombre) {
    return BuscarEnLista(razas, [&](const TDefRaza* r) { return Iguales(r->nombre, nombre); });
}

TDefEstructura* BuscarDefEstructura(const char* nombre) {
    return BuscarEnLista(estructuras,
                         [&](const TDefEstructura* e) { return Iguales(e->nombre, nombre); });
}

TDefEstructura* BuscarDefEstructuraDeRaza(const char* tipo, const char* raza) {
    // An unknown race, like no race, accepts a structure of the type from any race.
    const TDefRaza* defRaza = raza ? BuscarDefRaza(raza) : nullptr;
    return BuscarEnLista(estructuras, [&](const TDefEstructura* e) {
        // A structure may have no type, so that is tested before the comparison. The race's own
        // check runs last, and only when a race definition was found.
        return e->tipo && Iguales(e->tipo, tipo) && (!defRaza || defRaza->PuedeConstruir(e));
    });
}

TDefPueblo* BuscarDefPueblo(const char* tipo) {
    return BuscarEnLista(pueblos, [&](const TDefPueblo* p) { return Iguales(p->tipo, tipo); });
}

TDefTipoTerreno* BuscarDefTipoTerreno(const char* tipo) {
    return BuscarEnLista(tiposTerreno,
                         [&](const TDefTipoTerreno* t) { return Iguales(t->tipo, tipo); });
}

TDefVisual* BuscarDefVisual(const char* nombre) {
    return BuscarEnLista(visuales, [&](const TDefVisual* v) { return Iguales(v->nombre, nombre); });
}

TDefProyectil* BuscarDefProyectil(const char* nombre) {
    return BuscarEnLista(proyectiles,
                         [&](const TDefProyectil* p) { return Iguales(p->nombre, nombre); });
}

const TDefModelo* BuscarDefModelo(const char* nombre) {
    return BuscarEnLista(modelos, [&](const TDefModelo* m) { return Iguales(m->nombre, nombre); });
}

TDefHabilidad* BuscarDefHabilidad(const char* nombreInterno) {
    const int indice = DarIndiceNombreInterno(nombreInterno);
    // A name outside the fixed table gives a negative index, which must not become a key. An index
    // table not in use is not searched either.
    if (indice < 0 || !indiceHabilidades.EstaUsada()) {
        return nullptr;
    }
    return indiceHabilidades.Buscar(static_cast<uintptr_t>(indice));
}

const char* DarNombreHabilidad(const char* texto) {
    // This walks the list and not the index, so it also finds abilities whose names are not in the
    // fixed table. Either text may be null, which counts as no match.
    const TDefHabilidad* habilidad = BuscarEnLista(habilidades, [&](const TDefHabilidad* h) {
        return h->nombre && texto && std::strcmp(h->nombre, texto) == 0;
    });
    return habilidad ? habilidad->nombre : nullptr;
}

CGrupoArmas* BuscarGrupoArmas(const char* tipoUnidad) {
    return BuscarEnLista(gruposArmas,
                         [&](const CGrupoArmas* g) { return Iguales(g->tipoUnidad, tipoUnidad); });
}

TDefArma* BuscarDefArma(const char* tipoUnidad, const char* estado) {
    return BuscarArmaEnGrupo(tipoUnidad,
                             [&](const TDefArma* a) { return Iguales(a->estado, estado); });
}

TDefArma* BuscarDefArmaPorFlags(const char* tipoUnidad, uint32_t flags) {
    // The whole word must be equal: asking for 0x1 does not find a weapon whose flags are 0x3.
    return BuscarArmaEnGrupo(tipoUnidad, [&](const TDefArma* a) { return a->flags == flags; });
}

TDefArma* BuscarDefArmaDeRaza(const char* raza, const char* estado) {
    for (CIteradorLista<CGrupoArmas*> it(&gruposArmas); !it.Terminado(); it.Siguiente()) {
        const CGrupoArmas* grupo = it.DarElemento();
        // Going backwards makes the last match of the group win: with matches at positions 0 and
        // 2, the one at 2 is returned and later groups are not looked at.
        for (int i = grupo->armas.DarNumElementos() - 1; i >= 0; i--) {
            TDefArma* arma = grupo->armas[i];
            if (Iguales(arma->raza, raza) && Iguales(arma->estado, estado)) {
                return arma;
            }
        }
    }
    return nullptr;
}

void ListarDefArmas(const char* tipoUnidad, CLista<TDefArma*>* armas) {
    // The list is only borrowed: it receives pointers to weapons that their groups still own, so
    // the caller must not free them.
    armas->Vaciar();
    armas->Init();
    for (CIteradorLista<CGrupoArmas*> it(&gruposArmas); !it.Terminado(); it.Siguiente()) {
        const CGrupoArmas* grupo = it.DarElemento();
        // Every group of the name counts here, while BuscarDefArma stops at the first one.
        if (!Iguales(grupo->tipoUnidad, tipoUnidad)) {
            continue;
        }
        for (int i = 0; i < grupo->armas.DarNumElementos(); i++) {
            armas->Anyadir(grupo->armas[i]);
        }
    }
}
