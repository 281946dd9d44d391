/*
 * Reads the troop type file into two lists, troop types and troop blocks, and answers questions
 * about them: which group holds a troop, how much power a group has, which unit a weighted draw
 * gives. Loading empties both lists, then each top-level keyword makes a record whose block is
 * read with nested keyword tables, from type to group to unit entry. Entries point at unit and
 * race definitions they do not own, so those must be loaded before and stay alive while the
 * entries are used. Ownership runs downwards: destroying a type frees its groups, and these their
 * entries.
 */
#include "defs/TiposTropa.h"

#include <cstring>
#include <iterator>

#include "base/LectorDatos.h"
#include "defs/Danyo.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "orders/Aleatorio.h"
#include "troops/Tropa.h"

namespace {

const char kFicheroTiposTropa[] = "Def\\defTipoTropas.dat";

// One set of ids serves all four tables. A block registers only its own table, so *GRUPO can open
// a group inside a type and be a plain entry inside a troop block.
enum : int32_t {
    PC_DEFTIPOTROPA = 0,
    PC_DEFBLOQUETROPAS = 1,
    PC_NOMBRE = 2,
    PC_RAZA = 3,
    PC_GRUPO = 4,
    PC_UNIDAD = 5,
    PC_BASE = 6,
};

const TPalabraClave kClaves[] = {
    {PC_DEFTIPOTROPA, "*DEFTIPOTROPA"},
    {PC_DEFBLOQUETROPAS, "*DEFBLOQUETROPAS"},
};
const TPalabraClave kClavesTipo[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_RAZA, "*RAZA"},
    {PC_GRUPO, "*GRUPO"},
};
const TPalabraClave kClavesGrupo[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_UNIDAD, "*UNIDAD"},
    {PC_BASE, "*BASE"},
};
const TPalabraClave kClavesBloque[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_GRUPO, "*GRUPO"},
};

// A null on either side is never equal, not even to another null. Case counts.
bool Iguales(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// ORs the flag of every word of the table met before the next keyword or the end of the block;
// other words are passed over.
template <class T, int N>
void LeerPalabrasFlag(CLectorDatos* lector, const TValorNombre (&tabla)[N], T* flags) {
    char palabra[kLongitudTextoDefinicion];
    while (LeerTexto(lector, palabra)) {
        for (const TValorNombre& entrada : tabla) {
            if (std::strcmp(entrada.nombre, palabra) == 0) {
                *flags = static_cast<T>(*flags | entrada.valor);
            }
        }
    }
}

const TValorNombre kFlagsUnidad[] = {{FLAG_NO_ENTRENABLE, "NO_ENTRENABLE"}};
const TValorNombre kFlagsBloque[] = {
    {FLAG_BLOQUE_NECESARIO, "NECESARIO"},
    {FLAG_BLOQUE_UNICO, "UNICO"},
};

// Reads a *UNIDAD line into a new entry of the group. A unit type that no definition has is
// skipped with a warning: there is nothing to train or to weigh.
int LeerUnidadGrupo(CLectorDatos* lector, CGrupoTipoTropa* grupo) {
    char tipo[kLongitudTextoDefinicion];
    LeerTexto(lector, tipo);
    int32_t cantidad = 0;
    lector->LeerEntero(&cantidad, 0);
    uint8_t flags = 0;
    LeerPalabrasFlag(lector, kFlagsUnidad, &flags);
    TDefUnidad* unidad = BuscarDefUnidad(tipo);
    // Returning 0 keeps the group's block going; a non-zero status would make LeerBloque drop the
    // lines that follow.
    if (!unidad) {
        AvisarDefinicion("Tipo de unidad %s desconocido en los tipos de tropa", tipo);
        return 0;
    }
    TUnidadTipoTropa* entrada = CrearDefinicion<TUnidadTipoTropa>();
    if (!entrada) {
        return 1;
    }
    entrada->unidad = unidad;
    entrada->cantidad = cantidad;
    entrada->flags = flags;
    entrada->maquina = unidad->tipoEspecial == ESPECIAL_MAQUINA;
    // A machine weighs its potenciaTropa alone; other units multiply it by
    // incrementoEntrenamiento, so 40 with an increment of 3 gives 120. DarPotencia later applies
    // the count and divides by 100.
    entrada->potencia = entrada->maquina
                            ? unidad->potenciaTropa
                            : ProductoEnteros(unidad->potenciaTropa,
                                              unidad->incrementoEntrenamiento);
    // A plain back pointer: the group owns the entry through its list, so the entry does not
    // outlive it.
    entrada->grupo = grupo;
    if (!grupo->unidades.Anyadir(entrada)) {
        DestruirDefinicion(entrada);
        return 1;
    }
    return 0;
}

// *BASE is a bare mark with no value to read: its presence alone sets the field.
int LeerGrupo(CLectorDatos* lector, CGrupoTipoTropa* grupo) {
    return LeerBloque(lector, kClavesGrupo, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_NOMBRE: LeerTexto(bloque, grupo->nombre); return 0;
        case PC_UNIDAD: return LeerUnidadGrupo(bloque, grupo);
        case PC_BASE: grupo->base = true; return 0;
        default: return 0;
        }
    });
}

int AnyadirGrupoLeido(CLectorDatos* lector, CDefTipoTropa* tipo) {
    CGrupoTipoTropa* grupo = CrearDefinicion<CGrupoTipoTropa>();
    if (!grupo) {
        return 1;
    }
    // The group is read before it is added, because AnyadirGrupo indexes it by the name the block
    // gives. It is added even after a failed read, so the type frees it with the rest, and the
    // failure is still returned.
    const int estado = LeerGrupo(lector, grupo);
    if (tipo->AnyadirGrupo(grupo) != 0) {
        DestruirDefinicion(grupo);
        return 1;
    }
    return estado;
}

int LeerTipo(CLectorDatos* lector, CDefTipoTropa* tipo) {
    return LeerBloque(lector, kClavesTipo, [&](int32_t id, CLectorDatos* bloque) {
        char raza[kLongitudTextoDefinicion];
        switch (id) {
        case PC_NOMBRE: LeerTexto(bloque, tipo->nombre); return 0;
        case PC_RAZA:
            LeerTexto(bloque, raza);
            // A type left without a race stays in the list, but BuscarTipo passes it over.
            tipo->raza = BuscarDefRaza(raza);
            return 0;
        case PC_GRUPO: return AnyadirGrupoLeido(bloque, tipo);
        default: return 0;
        }
    });
}

int LeerEntradaBloque(CLectorDatos* lector, CDefBloqueTropas* bloqueTropas) {
    TEntradaBloqueTropas* entrada = CrearDefinicion<TEntradaBloqueTropas>();
    if (!entrada) {
        return 1;
    }
    LeerTexto(lector, entrada->grupo);
    lector->LeerEntero(&entrada->cantidad, 0);
    LeerPalabrasFlag(lector, kFlagsBloque, &entrada->flags);
    // A unique group counts once, whatever its count said.
    if (entrada->flags & FLAG_BLOQUE_UNICO) {
        entrada->cantidad = 0;
    }
    // A unique entry arrives here with count 0, so the total covers only the others: counts of 3
    // and 2 plus a unique group give 5.
    bloqueTropas->total = SumaEnteros(bloqueTropas->total, entrada->cantidad);
    if (!bloqueTropas->grupos.Anyadir(entrada)) {
        DestruirDefinicion(entrada);
        return 1;
    }
    return 0;
}

int LeerBloqueTropas(CLectorDatos* lector, CDefBloqueTropas* bloqueTropas) {
    return LeerBloque(lector, kClavesBloque, [&](int32_t id, CLectorDatos* bloque) {
        if (id == PC_NOMBRE) {
            LeerTexto(bloque, bloqueTropas->nombre);
        } else if (id == PC_GRUPO) {
            return LeerEntradaBloque(bloque, bloqueTropas);
        }
        return 0;
    });
}

// Makes a record, reads it and lists it even when its reading failed. Returns the read status,
// or 1 when out of memory.
template <class T, class FLeer>
int LeerRegistro(CLista<T*>& lista, CLectorDatos* lector, FLeer leer) {
    T* registro = CrearDefinicion<T>();
    if (!registro) {
        return 1;
    }
    const int estado = leer(lector, registro);
    if (!lista.Anyadir(registro)) {
        DestruirDefinicion(registro);
        return 1;
    }
    return estado;
}

// Init comes first so that the name index has its buckets before the first *GRUPO is inserted.
int LeerTipoNuevo(CLectorDatos* lector, CDefTipoTropa* tipo) {
    return tipo->Init() != 0 ? 1 : LeerTipo(lector, tipo);
}

}  // namespace

// The entry's unit must not be null; LeerUnidadGrupo never lists one without it.
int32_t DarIncrementoEntrenamiento(const TUnidadTipoTropa* entrada) {
    return entrada->unidad->incrementoEntrenamiento;
}

CGrupoTipoTropa::~CGrupoTipoTropa() {
    LiberarLista(unidades, DestruirDefinicion<TUnidadTipoTropa>);
}

// The cast relies on the troop's definition being a TDefUnidad. A null troop, or one without a
// definition, is in no group.
bool CGrupoTipoTropa::ContieneTropa(const CTropa* tropa) const {
    const auto* unidad = tropa ? static_cast<const TDefUnidad*>(tropa->DarDefinicion()) : nullptr;
    return unidad && ContieneUnidad(unidad);
}

// Units are compared by address, so this must be the registry's own record and not a copy of it.
bool CGrupoTipoTropa::ContieneUnidad(const TDefUnidad* unidad) const {
    for (const TNodoLista<TUnidadTipoTropa*>* n = unidades.DarCabeza(); n; n = n->siguiente) {
        if (n->elemento->unidad == unidad) {
            return true;
        }
    }
    return false;
}

TUnidadTipoTropa* CGrupoTipoTropa::BuscarPorTipo(const char* tipo) {
    for (CIteradorLista<TUnidadTipoTropa*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        if (tipo && it.DarElemento()->unidad->tipo == tipo) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

// Several entries may share a race; the first in file order is returned.
TUnidadTipoTropa* CGrupoTipoTropa::BuscarPorRaza(const char* raza) {
    for (CIteradorLista<TUnidadTipoTropa*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        if (Iguales(it.DarElemento()->unidad->raza, raza)) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

int32_t CGrupoTipoTropa::DarPotencia() {
    int32_t potencia = 0;
    for (CIteradorLista<TUnidadTipoTropa*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        const TUnidadTipoTropa* entrada = it.DarElemento();
        // The division truncates each entry on its own, before the sum. Power 120 with count 30
        // adds 36, but two entries of power 50 and count 1 add 0 each, not 1 together.
        const int32_t parte = ProductoEnteros(entrada->potencia, entrada->cantidad) / 100;
        potencia = SumaEnteros(potencia, parte);
    }
    return potencia;
}

// Draws among all the entries, whatever their disponible says.
TUnidadTipoTropa* CGrupoTipoTropa::ElegirUnidadAleatoria() {
    return ElegirPorCantidades(false);
}

// Weighted draw: the first pass adds up the counts, the second walks the same entries until the
// running sum reaches the number drawn. With counts 2 and 3 the total is 5: a draw of 2 or less
// gives the first entry, a higher one the second. Both passes must leave out the same entries, or
// the sum would no longer match the total.
TUnidadTipoTropa* CGrupoTipoTropa::ElegirPorCantidades(bool soloDisponibles) {
    int32_t total = 0;
    for (CIteradorLista<TUnidadTipoTropa*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        if (!soloDisponibles || it.DarElemento()->disponible) {
            total = SumaEnteros(total, it.DarElemento()->cantidad);
        }
    }
    // One number is drawn on every call, even when the total is 0.
    const int32_t r = AleatorioEntero(total);
    int32_t suma = 0;
    TUnidadTipoTropa* ultima = nullptr;
    for (CIteradorLista<TUnidadTipoTropa*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        TUnidadTipoTropa* entrada = it.DarElemento();
        // Set before the availability test, so a group with entries always returns one, even if
        // none is available or has a positive count. Null means an empty group.
        ultima = entrada;
        if (soloDisponibles && !entrada->disponible) {
            continue;
        }
        suma = SumaEnteros(suma, entrada->cantidad);
        // Without the test for a positive count, a draw of 0 would pick a leading entry of count
        // 0, since its sum of 0 already reaches it.
        if (entrada->cantidad > 0 && suma >= r) {
            return entrada;
        }
    }
    return ultima;
}

CDefTipoTropa::~CDefTipoTropa() {
    // The groups are freed through the list, which has them all; the index lacks those whose name
    // was repeated.
    LiberarLista(grupos, DestruirDefinicion<CGrupoTipoTropa>);
}

int CDefTipoTropa::Init() {
    return indiceGrupos.Init(kCubetasGruposTipoTropa);
}

int CDefTipoTropa::AnyadirGrupo(CGrupoTipoTropa* grupo) {
    // A group that could not be listed still belongs to the caller, who must free it.
    if (!grupos.Anyadir(grupo)) {
        return 1;
    }
    // The first group of a name stays the one found by name; a later one is only listed.
    // Once listed the group is owned here, so an index that cannot grow only hides it by name.
    if (!BuscarGrupo(grupo->nombre)) {
        (void)indiceGrupos.Insertar(grupo->nombre, grupo);
    }
    return 0;
}

CGrupoTipoTropa* CDefTipoTropa::BuscarGrupo(const char* nombre) const {
    CGrupoTipoTropa* grupo = nullptr;
    return nombre && indiceGrupos.Buscar(nombre, &grupo) == 0 ? grupo : nullptr;
}

bool CDefTipoTropa::TropaEnGrupo(const CTropa* tropa, const char* grupo) const {
    const CGrupoTipoTropa* encontrado = BuscarGrupo(grupo);
    return encontrado && encontrado->ContieneTropa(tropa);
}

// A troop can fit several groups; the first in file order wins. With soloBase only groups marked
// *BASE are considered.
CGrupoTipoTropa* CDefTipoTropa::BuscarGrupoDeTropa(const CTropa* tropa, bool soloBase) {
    for (CIteradorLista<CGrupoTipoTropa*> it(&grupos); !it.Terminado(); it.Siguiente()) {
        CGrupoTipoTropa* grupo = it.DarElemento();
        if ((!soloBase || grupo->base) && grupo->ContieneTropa(tropa)) {
            return grupo;
        }
    }
    return nullptr;
}

CDefBloqueTropas::~CDefBloqueTropas() {
    LiberarLista(grupos, DestruirDefinicion<TEntradaBloqueTropas>);
}

CTiposTropa::~CTiposTropa() {
    LiberarTiposTropa(this);
}

// Types of different races may share a name, so both texts have to match.
CDefTipoTropa* CTiposTropa::BuscarTipo(const char* nombre, const char* raza) {
    for (CIteradorLista<CDefTipoTropa*> it(&tipos); !it.Terminado(); it.Siguiente()) {
        const CDefTipoTropa* tipo = it.DarElemento();
        if (tipo->raza && Iguales(tipo->nombre, nombre) && Iguales(tipo->raza->nombre, raza)) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

CDefBloqueTropas* CTiposTropa::BuscarBloque(const char* nombre) {
    for (CIteradorLista<CDefBloqueTropas*> it(&bloques); !it.Terminado(); it.Siguiente()) {
        if (Iguales(it.DarElemento()->nombre, nombre)) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

int CargarTiposTropa(CTiposTropa* tipos) {
    return LeerFicheroTiposTropa(tipos, kFicheroTiposTropa);
}

int LeerFicheroTiposTropa(CTiposTropa* tipos, const char* fichero) {
    // Emptying first makes a second load replace the contents instead of adding to them.
    LiberarTiposTropa(tipos);
    // Reading stops at the first record that fails. The table has only two ids and unknown words
    // never get here, so whatever is not a type is a block.
    const int estado = LeerFicheroDatos(fichero, kClaves, true, [&](int32_t id, CLectorDatos* l) {
        return id == PC_DEFTIPOTROPA ? LeerRegistro(tipos->tipos, l, LeerTipoNuevo)
                                     : LeerRegistro(tipos->bloques, l, LeerBloqueTropas);
    });
    tipos->cargado = estado == 0;
    // Every failure becomes 1. The records read before it stay listed, with cargado false, until
    // the next load or the destructor.
    return estado == 0 ? 0 : 1;
}

void LiberarTiposTropa(CTiposTropa* tipos) {
    // What a failed read listed is freed as well, though the loaded flag never went up.
    LiberarLista(tipos->tipos, DestruirDefinicion<CDefTipoTropa>);
    // The lists are left empty and usable, so this can be called again, as the destructor does
    // after an explicit release.
    LiberarLista(tipos->bloques, DestruirDefinicion<CDefBloqueTropas>);
    tipos->cargado = false;
}
