/*
 * Ties script handles to civilizations, tactics, strategies, zones and objectives, reaching each
 * object through the CMundoScript services. Civilization and zone handles keep a pointer in memory
 * and an id in the save, looked up again on loading. Tactic and strategy handles own their object:
 * the shared template saves its type and data and re-creates it on loading, and End detaches it
 * from its civilization before destroying it. The objective handle keeps no pointer, just an id
 * and a civilization name resolved on each use. Loading therefore needs the world set beforehand
 * and the named civilizations and zones already findable in it.
 */
#include "script/HandleMundo.h"

#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"
#include "script/GuardadoScript.h"
#include "script/MundoScript.h"

namespace {

const char kNombreCiv[] = "CHandleTrgCiv";
const char kNombreTactica[] = "CHandleTrgTactica";
const char kNombreEstrategia[] = "CHandleTrgEstrategia";
const char kNombreZona[] = "CHandleTrgZona";
const char kNombreObjetivo[] = "CHandleTrgObjetivo";

// A presence byte and an id; loading gives the presence and the id read.
bool SerializarPresenciaId(CArchivo* archivo, int* resultado, bool* presente, int32_t* id) {
    // With an earlier error the byte is skipped and the presence stays as the caller passed it, so
    // callers must look at the returned value first.
    if (*resultado == 0 && archivo->SerializarBool(presente) != 0) {
        *resultado = 1;
    }
    // An absent object takes the presence byte alone; no id follows it in the archive.
    if (*presente) {
        SerializarSiOk32(archivo, nullptr, resultado, id);
    }
    return *resultado == 0;
}

// The owned AI objects by their kind, for the one save/load routine below.
int32_t DarTipoIA(CMundoScript* mundo, const CTactica* tactica) {
    // The overloads from here to DestruirIA let SerializarObjetoIA pick the tactic or strategy
    // service from the pointer's type.
    return mundo->DarTipoTactica(tactica);
}
int32_t DarTipoIA(CMundoScript* mundo, const CEstrategia* estrategia) {
    return mundo->DarTipoEstrategia(estrategia);
}
void CrearIA(CMundoScript* mundo, int32_t tipo, CTactica** tactica) {
    *tactica = mundo->CrearTacticaPorTipo(tipo);
}
void CrearIA(CMundoScript* mundo, int32_t tipo, CEstrategia** estrategia) {
    *estrategia = mundo->CrearEstrategiaPorTipo(tipo);
}
int SerializarIA(CMundoScript* mundo, CTactica* tactica, CArchivo* archivo,
                 CContextoSerializacion* contexto) {
    return mundo->SerializarTactica(tactica, archivo, contexto);
}
int SerializarIA(CMundoScript* mundo, CEstrategia* estrategia, CArchivo* archivo,
                 CContextoSerializacion* contexto) {
    return mundo->SerializarEstrategia(estrategia, archivo, contexto);
}
void DestruirIA(CMundoScript* mundo, CTactica* tactica) {
    mundo->DestruirTactica(tactica);
}
void DestruirIA(CMundoScript* mundo, CEstrategia* estrategia) {
    mundo->DestruirEstrategia(estrategia);
}

// A presence byte, the type code and the object's own data, for an owned AI object. Loading
// creates the object by type (an unknown type is 1); one whose data fails is destroyed again.
template <class T>
void SerializarObjetoIA(CMundoScript* mundo, CArchivo* archivo, CContextoSerializacion* contexto,
                        int* resultado, T** objeto) {
    bool presente = *objeto != nullptr;
    // The -1 for an absent object is not saved, since the presence byte is then false.
    int32_t tipo = presente ? DarTipoIA(mundo, *objeto) : -1;
    // Stops on an error and also on an absent object, which is a valid result: the caller's
    // pointer is left as it was and the result stays 0.
    if (!SerializarPresenciaId(archivo, resultado, &presente, &tipo) || !presente) {
        return;
    }
    if (!archivo->Escribiendo()) {
        // The object has to exist before its data is read, because the type's own routine fills it
        // in.
        CrearIA(mundo, tipo, objeto);
        if (!*objeto) {
            *resultado = 1;
            return;
        }
    }
    *resultado = SerializarIA(mundo, *objeto, archivo, contexto);
    // A failed save leaves the object alone, as the handle still owns it. After a failed load the
    // pointer is also cleared, so that the handle's End does not destroy the object a second time.
    if (*resultado != 0 && !archivo->Escribiendo()) {
        DestruirIA(mundo, *objeto);
        *objeto = nullptr;
    }
}

}  // namespace

void CHandleMundo::SerializarRefCivilizacion(CArchivo* archivo, int* resultado,
                                             CCivilizacion** civ) {
    bool presente = *civ != nullptr;
    int32_t id = presente && mundo ? mundo->DarIdCivilizacion(*civ) : -1;
    // When saving, the work ends here and the caller's pointer is untouched; the lookup below is
    // for loading.
    if (!SerializarPresenciaId(archivo, resultado, &presente, &id) || archivo->Escribiendo()) {
        return;
    }
    *civ = presente && mundo ? mundo->BuscarCivilizacionPorId(id) : nullptr;
    // A civilization saved as absent loads as null without error; one saved as present must be
    // found, which also fails when there is no world.
    if (presente && !*civ) {
        *resultado = 1;
    }
}

// Stores the pointer without taking ownership; this class adds no End of its own to release it.
int CHandleTrgCiv::Init(CCivilizacion* nueva) {
    const int resultado = CHandle::Init();
    civilizacion = nueva;
    return resultado;
}

const char* CHandleTrgCiv::DarNombre() const {
    return kNombreCiv;
}

int CHandleTrgCiv::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    SerializarRefCivilizacion(archivo, &resultado, &civilizacion);
    return resultado;
}

// The call is qualified because a destructor no longer reaches more derived overrides, and by the
// time the base destructor runs this class's End is out of reach.
CHandleTrgTactica::~CHandleTrgTactica() {
    CHandleTrgTactica::End();
}

// The base Init ends the handle first, so the new tactic is stored afterwards; stored earlier, it
// would be the one destroyed.
int CHandleTrgTactica::Init(CTactica* nueva) {
    const int resultado = CHandle::Init();
    tactica = nueva;
    return resultado;
}

void CHandleTrgTactica::End() {
    // Handing troops back needs the tactic intact, so it comes before the destruction. It is
    // skipped unless the handle is initialised, the civilization is alive, and both the tactic is
    // active and the strategy started.
    if (inicializado && tactica && mundo) {
        CCivilizacion* civ = mundo->DarCivilizacionTactica(tactica);
        CEstrategia* estrategia = civ && mundo->EstaViva(civ) ? mundo->DarEstrategia(civ) : nullptr;
        if (mundo->EstaActiva(tactica) && estrategia && mundo->EstaIniciada(estrategia)) {
            mundo->DevolverTropas(tactica, estrategia);
        }
    }
    // Destruction does not depend on the initialised flag, so a tactic held by a handle whose flag
    // is clear is released too.
    if (tactica && mundo) {
        mundo->DestruirTactica(tactica);
    }
    // Clearing the pointer makes a repeated End harmless, as when the destructor follows an
    // explicit call.
    tactica = nullptr;
    CHandle::End();
}

const char* CHandleTrgTactica::DarNombre() const {
    return kNombreTactica;
}

int CHandleTrgTactica::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    if (resultado == 0 && !mundo) {
        return 1;
    }
    // Saving takes the civilization from the tactic itself. A freshly created handle has no
    // tactic, so on loading this starts null and is filled by the next call.
    CCivilizacion* civ = tactica ? mundo->DarCivilizacionTactica(tactica) : nullptr;
    SerializarRefCivilizacion(archivo, &resultado, &civ);
    if (resultado != 0) {
        return resultado;
    }
    // A loaded tactic binds the brain of its civilization's strategy.
    CContextoSerializacion contextoTactica = *contexto;
    // The brain goes into the local copy, not into the caller's context, and must be set before
    // the tactic's data is read.
    if (!archivo->Escribiendo()) {
        contextoTactica.PonerCerebroIA(mundo->DarCerebro(civ));
    }
    SerializarObjetoIA(mundo, archivo, &contextoTactica, &resultado, &tactica);
    // The world is told only once the whole tactic has loaded; an absent or failed one is not
    // announced.
    if (resultado == 0 && tactica && !archivo->Escribiendo()) {
        mundo->TacticaCargada(tactica, civ);
    }
    return resultado;
}

CHandleTrgEstrategia::~CHandleTrgEstrategia() {
    CHandleTrgEstrategia::End();
}

int CHandleTrgEstrategia::Init(CEstrategia* nueva) {
    const int resultado = CHandle::Init();
    estrategia = nueva;
    return resultado;
}

void CHandleTrgEstrategia::End() {
    // The civilization is made to let go of the strategy before it is destroyed, so it is not left
    // pointing at a dead object.
    if (inicializado && estrategia && mundo) {
        CCivilizacion* civ = mundo->DarCivilizacionEstrategia(estrategia);
        if (civ && mundo->EstaViva(civ)) {
            mundo->PonerEstrategia(civ, nullptr);
        }
    }
    if (estrategia && mundo) {
        mundo->DestruirEstrategia(estrategia);
    }
    estrategia = nullptr;
    CHandle::End();
}

const char* CHandleTrgEstrategia::DarNombre() const {
    return kNombreEstrategia;
}

int CHandleTrgEstrategia::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    if (resultado == 0 && !mundo) {
        return 1;
    }
    CCivilizacion* civ = estrategia ? mundo->DarCivilizacionEstrategia(estrategia) : nullptr;
    // The civilization precedes the strategy in the save because creating and loading the strategy
    // depends on it being known.
    SerializarRefCivilizacion(archivo, &resultado, &civ);
    if (resultado != 0) {
        return resultado;
    }
    // A loaded strategy and its brain take their civilization from the context.
    contexto->PonerCivilizacion(civ);
    SerializarObjetoIA(mundo, archivo, contexto, &resultado, &estrategia);
    // A strategy saved without a civilization still loads and stays owned by the handle, but is
    // given to nobody.
    if (resultado == 0 && estrategia && civ && !archivo->Escribiendo()) {
        mundo->PonerEstrategia(civ, estrategia);
    }
    return resultado;
}

int CHandleTrgZona::Init(CZona* nueva) {
    const int resultado = CHandle::Init();
    zona = nueva;
    return resultado;
}

const char* CHandleTrgZona::DarNombre() const {
    return kNombreZona;
}

int CHandleTrgZona::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    bool presente = zona != nullptr;
    int32_t id = presente && mundo ? mundo->DarIdZona(zona) : -1;
    if (!SerializarPresenciaId(archivo, &resultado, &presente, &id) || archivo->Escribiendo()) {
        return resultado;
    }
    zona = presente && mundo ? mundo->BuscarZonaPorId(id) : nullptr;
    // The result is known to be 0 here, so a missing zone is the one error left to report.
    return presente && !zona ? 1 : 0;
}

CHandleTrgObjetivo::~CHandleTrgObjetivo() {
    CHandleTrgObjetivo::End();
}

// The old objective is ended through the old world, so the new world is stored after the base
// Init. A null name becomes empty text, which DarEstrategia takes as no civilization.
int CHandleTrgObjetivo::Init(CObjetivo* objetivo, CMundoScript* nuevoMundo) {
    const int resultado = CHandle::Init();
    mundo = nuevoMundo;
    idObjetivo = mundo ? mundo->DarIdObjetivo(objetivo) : -1;
    const char* nombre = mundo ? mundo->DarNombreCivilizacionObjetivo(objetivo) : nullptr;
    nombreCivilizacion = nombre ? nombre : "";
    return resultado;
}

// Both lookups depend on the stored name, so they come before it is cleared. A strategy found
// implies a world, hence no separate check before QuitarObjetivo.
void CHandleTrgObjetivo::End() {
    if (inicializado) {
        CObjetivo* objetivo = DarObjetivo();
        CEstrategia* estrategia = DarEstrategia();
        if (objetivo && estrategia) {
            mundo->QuitarObjetivo(estrategia, objetivo);
        }
    }
    nombreCivilizacion.clear();
    CHandle::End();
}

const char* CHandleTrgObjetivo::DarNombre() const {
    return kNombreObjetivo;
}

// Loading does not check that the civilization or objective exists; a stale reference shows up
// later as null from DarEstrategia or DarObjetivo.
int CHandleTrgObjetivo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    SerializarTextoScript(archivo, &resultado, &nombreCivilizacion);
    SerializarSiOk32(archivo, contexto, &resultado, &idObjetivo);
    return resultado;
}

CEstrategia* CHandleTrgObjetivo::DarEstrategia() const {
    if (!mundo || nombreCivilizacion.empty()) {
        return nullptr;
    }
    CCivilizacion* civ = mundo->BuscarCivilizacionPorNombre(nombreCivilizacion.c_str());
    return civ && mundo->EstaViva(civ) ? mundo->DarEstrategia(civ) : nullptr;
}

CObjetivo* CHandleTrgObjetivo::DarObjetivo() const {
    CEstrategia* estrategia = DarEstrategia();
    // A negative id stands for no objective and is not looked up.
    return estrategia && idObjetivo >= 0 ? mundo->BuscarObjetivo(estrategia, idObjetivo) : nullptr;
}

// Only the id changes. The civilization name stays, so the new objective is found later only if it
// belongs to that same civilization's strategy.
void CHandleTrgObjetivo::PonerObjetivo(CObjetivo* objetivo) {
    idObjetivo = mundo ? mundo->DarIdObjetivo(objetivo) : -1;
}
