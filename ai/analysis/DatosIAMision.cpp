/*
 * Reads the mission file's emplacement blocks and builds, frees and saves the data that
 * CDatosIAMision owns. A group block is read downwards: LeerGrupoEmplazamientos calls LeerGrupo,
 * which reads emplacements, which in turn read a zone and attack forces; a non-zero result at one
 * level stops the levels above it. Ownership follows the same nesting, so deleting a group frees
 * what was read below it. Groups may be read before Init, which keeps an existing emplacement list
 * and rebuilds the other members. Serializar restores the village records and the sector grid from
 * the archive.
 */
#include "ai/analysis/DatosIAMision.h"

#include <cstring>
#include <new>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/RejillaSectores.h"
#include "ai/strategies/ParamsCombate.h"
#include "base/Archivo.h"
#include "base/LectorDatos.h"
#include "defs/TiposTropa.h"
#include "world/BloqueMision.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/Zona.h"

namespace {

constexpr const char* kFicheroParamsCombate = "Def\\ParamsCombate.dat";

// One set of ids serves every block level, so a key that occurs in two kinds of block, such as
// *TIPO in zones and forces, has the same id in both tables.
enum TClaveEmplazamiento : int32_t {
    EMP_NOMBRE = 1,
    EMP_EMPLAZAMIENTO,
    EMP_ZONA_LOGICA,
    EMP_FUERZA_ATAQUE,
    EMP_TIPO,
    EMP_DATA,
    EMP_POSICION,
    EMP_RADIO,
    EMP_POTENCIA,
};

// Each kind of block has its own table, and the reader of that block compares ids against the keys
// of its table alone.
const TPalabraClave kClavesGrupo[] = {
    {EMP_NOMBRE, "*NOMBRE"},
    {EMP_EMPLAZAMIENTO, "*EMPLAZAMIENTO"},
};
const TPalabraClave kClavesEmplazamiento[] = {
    {EMP_ZONA_LOGICA, "*ZONA_LOGICA"},
    {EMP_FUERZA_ATAQUE, "*FUERZA_ATAQUE"},
};
const TPalabraClave kClavesZona[] = {
    {EMP_TIPO, "*TIPO"},
    {EMP_NOMBRE, "*NOMBRE"},
    {EMP_DATA, "*DATA"},
};
const TPalabraClave kClavesDatosZona[] = {
    {EMP_POSICION, "*POSICION"},
    {EMP_RADIO, "*RADIO"},
};
const TPalabraClave kClavesFuerza[] = {
    {EMP_TIPO, "*TIPO"},
    {EMP_POTENCIA, "*POTENCIA"},
};

// Deletes the elements as well as the nodes. The element goes first because its pointer is read
// from the node, and the loop ends when the list has no head left.
template <class T>
void LiberarLista(CLista<T*>* lista) {
    while (auto* nodo = lista->DarCabeza()) {
        delete nodo->elemento;
        lista->QuitarNodo(nodo);
    }
}

// Clearing the pointer lets a later release of the same member do nothing, since deleting null is
// harmless.
template <class T>
void Liberar(T** puntero) {
    delete *puntero;
    *puntero = nullptr;
}

// The destination must have room for kTamTextoEmplazamiento characters, as the limit passed on is
// that constant and not the real size of the buffer.
void LeerTextoEmplazamiento(CLectorDatos* lector, char* destino) {
    LeerPalabraMision(lector, destino, kTamTextoEmplazamiento);
}

// The ellipse of a circular zone's data block: its centre and one radius for both axes.
int LeerDatosZona(CLectorDatos* lector, CZona** zona) {
    CBloqueMision bloque(lector, kClavesDatosZona);
    if (!bloque.Abierto()) {
        return 1;
    }
    // These values stand when the block omits a key: a block without *POSICION gives a zone
    // centred on (0, 0), and one without *RADIO gives radius 0.
    float posicion[2] = {0.0f, 0.0f};
    float radio = 0.0f;
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id == EMP_POSICION) {
            bloque->LeerVector2(posicion);
        } else if (id == EMP_RADIO) {
            bloque->LeerFloat(&radio, 0.0f);
        }
    }
    // A second data block in the same zone replaces the ellipse of the first instead of leaking
    // it.
    delete *zona;
    *zona = CrearZonaElipse(CrearVector2D(posicion[0], posicion[1]), radio, radio);
    return 0;
}

// A zone block, which replaces *zona: only the shape "CIRCULAR", given before its data, makes a
// zone, which takes the block's name at its end; any other block leaves none.
int LeerZona(CLectorDatos* lector, CZona** zona) {
    CBloqueMision bloque(lector, kClavesZona);
    if (!bloque.Abierto()) {
        return 1;
    }
    char tipo[kTamTextoEmplazamiento] = "";
    char nombre[kTamTextoEmplazamiento] = "NONAME";
    CZona* nueva = nullptr;
    int resultado = 0;
    int32_t id;
    while (resultado == 0 && bloque->SiguientePalabraClave(&id)) {
        if (id == EMP_TIPO) {
            LeerTextoEmplazamiento(bloque.Lector(), tipo);
        } else if (id == EMP_NOMBRE) {
            LeerTextoEmplazamiento(bloque.Lector(), nombre);
        } else if (id == EMP_DATA && std::strcmp(tipo, "CIRCULAR") == 0) {
            // The shape is tested when the data key turns up, so with *DATA ahead of *TIPO the
            // text is still empty and the data is not read.
            resultado = LeerDatosZona(bloque.Lector(), &nueva);
        }
    }
    // Until the end of the block the new zone belongs to this function. A failure frees it here
    // and leaves the caller's zone as it was.
    if (resultado != 0) {
        delete nueva;
        return resultado;
    }
    // The name waits until the whole block is read, because *NOMBRE may come before or after the
    // data that creates the zone.
    if (nueva) {
        PonerNombre(nueva, nombre);
    }
    delete *zona;
    *zona = nueva;
    return 0;
}

// Fills a force the caller owns. A key that is missing keeps the default of TFuerzaAtaque, so a
// block without *TIPO stays "UNKNOWN" with whatever power it gives.
int LeerFuerza(CLectorDatos* lector, TFuerzaAtaque* fuerza) {
    CBloqueMision bloque(lector, kClavesFuerza);
    if (!bloque.Abierto()) {
        return 1;
    }
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id == EMP_TIPO) {
            LeerTextoEmplazamiento(bloque.Lector(), fuerza->tipo);
        } else if (id == EMP_POTENCIA) {
            int potencia = 0;
            bloque->LeerEntero(&potencia, 0);
            fuerza->potencia = potencia;
        }
    }
    return 0;
}

// Fills an emplacement the caller owns. With several zone blocks the last one counts, while each
// force block adds one more force to the list.
int LeerEmplazamiento(CLectorDatos* lector, TEmplazamiento* emplazamiento) {
    CBloqueMision bloque(lector, kClavesEmplazamiento);
    if (!bloque.Abierto()) {
        return 1;
    }
    int resultado = 0;
    int32_t id;
    while (resultado == 0 && bloque->SiguientePalabraClave(&id)) {
        if (id == EMP_ZONA_LOGICA) {
            resultado = LeerZona(bloque.Lector(), &emplazamiento->zona);
        } else if (id == EMP_FUERZA_ATAQUE) {
            auto* fuerza = new (std::nothrow) TFuerzaAtaque;
            resultado = fuerza ? LeerFuerza(bloque.Lector(), fuerza) : 1;
            // The list owns the force only once Anyadir succeeds; on the other paths it is deleted
            // here, which also covers a failed allocation, where the pointer is null.
            if (resultado != 0 || !emplazamiento->fuerzas.Anyadir(fuerza)) {
                delete fuerza;
                resultado = 1;
            }
        }
    }
    return resultado;
}

// Fills a group the caller owns and must delete on failure, since emplacements read before the
// failing one are already in its list.
int LeerGrupo(CLectorDatos* lector, TGrupoEmplazamientos* grupo) {
    CBloqueMision bloque(lector, kClavesGrupo);
    if (!bloque.Abierto()) {
        return 1;
    }
    char nombre[kTamTextoEmplazamiento] = "NONAME";
    int resultado = 0;
    int32_t id;
    while (resultado == 0 && bloque->SiguientePalabraClave(&id)) {
        if (id == EMP_NOMBRE) {
            LeerTextoEmplazamiento(bloque.Lector(), nombre);
        } else if (id == EMP_EMPLAZAMIENTO) {
            auto* emplazamiento = new (std::nothrow) TEmplazamiento;
            resultado = emplazamiento ? LeerEmplazamiento(bloque.Lector(), emplazamiento) : 1;
            // Kept also when its reading failed: the group, which then goes, frees it.
            if (emplazamiento && !grupo->emplazamientos.Anyadir(emplazamiento)) {
                delete emplazamiento;
                resultado = 1;
            }
        }
    }
    // Both buffers hold kTamTextoEmplazamiento characters, so the whole array is copied. With
    // repeated names the last one read is kept.
    std::memcpy(grupo->nombre, nombre, sizeof nombre);
    return resultado;
}

// A member behind its presence byte: a load makes it first, or leaves it absent.
template <class T>
int SerializarMiembro(CArchivo* archivo, CContextoSerializacion* contexto, T** miembro) {
    // When saving, this value is what gets written; when loading, the archive overwrites it, and
    // from then on it tells what was saved and not what the object held before.
    bool presente = *miembro != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // A load drops the present member even when the archive holds none, so nothing of the
        // previous state survives.
        Liberar(miembro);
        if (presente) {
            *miembro = new (std::nothrow) T;
            if (!*miembro) {
                return 1;
            }
        }
    }
    return presente ? (*miembro)->Serializar(archivo, contexto) : 0;
}

}  // namespace

// Defined here because the header only declares CZona, and deleting it needs the complete type.
TEmplazamiento::~TEmplazamiento() {
    delete zona;
    LiberarLista(&fuerzas);
}

TGrupoEmplazamientos::~TGrupoEmplazamientos() { LiberarLista(&emplazamientos); }

CListaGruposEmplazamientos::~CListaGruposEmplazamientos() { LiberarLista(&grupos); }

int CDatosIAMision::Init(CMundo* mundo, const char* ficheroDatosIA) {
    // A failing definition file leaves its list empty.
    (void)CargarDefiniciones();
    // Groups read from the mission file before this call are kept; the empty active list is made
    // only when no block created one.
    if (!emplazamientos) {
        emplazamientos = new (std::nothrow) CListaGruposEmplazamientos;
        if (emplazamientos) {
            emplazamientos->activa = true;
        }
    }
    delete datosMapa;
    datosMapa = new (std::nothrow) CDatosIAMapa;
    if (datosMapa) {
        (void)datosMapa->Init(mundo, ficheroDatosIA);
    }
    (void)grupos.Construir(mundo);
    delete rejilla;
    rejilla = new (std::nothrow) CRejillaSectores;
    // The last corner is inclusive, hence the minus one: a map 64 cells wide and 48 high spans (0,
    // 0) to (63, 47). Without a world the grid object exists but is not initialised.
    if (rejilla && mundo) {
        CMapaLogico& mapa = mundo->DarMapa();
        (void)rejilla->Init(CRejillaSectores::kPasoMision, TCasilla{0, 0},
                            TCasilla{mapa.DarAncho() - 1, mapa.DarAlto() - 1}, &mapa);
    }
    inicializado = true;
    return 0;
}

// Can run again from the destructor after an explicit call, because the owned pointers are null by
// then. The group registry is a plain member, so it is emptied and not deleted.
void CDatosIAMision::End() {
    Liberar(&emplazamientos);
    Liberar(&tiposTropa);
    Liberar(&datosMapa);
    grupos.End();
    LiberarParams();
    Liberar(&rejilla);
    inicializado = false;
}

// Makes the troop types and the combat parameter sets anew from their files. 0, or 1 when one
// cannot be made or read.
int CDatosIAMision::CargarDefiniciones() {
    Liberar(&tiposTropa);
    LiberarParams();
    tiposTropa = new (std::nothrow) CTiposTropa;
    paramsCombate = new (std::nothrow) CListaParamsCombate;
    int resultado = tiposTropa ? CargarTiposTropa(tiposTropa) : 1;
    // Tried even when the troop types have failed, so one bad file does not cost the other its
    // contents.
    if (!paramsCombate || CargarParamsCombate(paramsCombate, kFicheroParamsCombate) != 0) {
        resultado = 1;
    }
    return resultado;
}

// LiberarParamsCombate needs the list object, so it runs before the object itself is deleted.
void CDatosIAMision::LiberarParams() {
    if (paramsCombate) {
        LiberarParamsCombate(paramsCombate);
    }
    Liberar(&paramsCombate);
}

// Works before Init, since it makes the list itself when there is none. The group joins the list
// only after it has been read whole.
int CDatosIAMision::LeerGrupoEmplazamientos(CLectorDatos* lector) {
    if (!emplazamientos) {
        emplazamientos = new (std::nothrow) CListaGruposEmplazamientos;
        if (!emplazamientos) {
            return 1;
        }
        emplazamientos->activa = true;
    }
    auto* grupo = new (std::nothrow) TGrupoEmplazamientos;
    if (!grupo) {
        return 1;
    }
    const int resultado = LeerGrupo(lector, grupo);
    if (resultado != 0 || !emplazamientos->grupos.Anyadir(grupo)) {
        delete grupo;
        return resultado != 0 ? resultado : 1;
    }
    return 0;
}

// --- save and load ---

int CDatosIAMision::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The order of the steps is the saved layout, shared by both directions: village records
    // first, then the grid. Changing it would make existing saves unreadable.
    if (!archivo || SaltarBloqueArchivo(archivo) != 0 ||
        SerializarMiembro(archivo, contexto, &datosMapa) != 0 ||
        SerializarMiembro(archivo, contexto, &rejilla) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        Liberar(&emplazamientos);
        // Stricter than Init, which ignores this result: here a definition file that cannot be
        // read makes the load fail.
        if (CargarDefiniciones() != 0) {
            return 1;
        }
        // No troop is loaded yet: each files itself under its groups as it loads.
        (void)grupos.Construir(contexto ? contexto->DarMundo() : nullptr);
        inicializado = true;
    }
    return SaltarBloqueArchivo(archivo);
}
