// The village in a saved game: the training structure, then its own fields in a fixed order, one
// routine for both directions. Every count read back is checked against the bytes left before
// anything is made for it. Smokes and shadows are made again, not stored.
#include <new>

#include "base/Archivo.h"
#include "defs/DefPueblo.h"
#include "defs/DefVisual.h"
#include "structures/PasoGuardadoPueblo.h"
#include "structures/Pueblo.h"
#include "troops/Critter.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The fewest bytes a stored building, villager and waiting entry take.
constexpr int64_t kBytesEdificio = 4 * 4 + 1 + 1 + 1;
// Four integers and the presence byte. The critter's own data comes on top, so this is a lower
// bound for checking the count.
constexpr int64_t kBytesAldeano = 4 * 4 + 1;
constexpr int64_t kBytesEspera = 4 + 1;

}  // namespace

// Saving and loading run the same statements, so their order is the file format: moving or adding
// a field makes existing saves unreadable. The first error stays in paso.resultado and the later
// sections are skipped because of it.
int CPueblo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    TPasoGuardadoPueblo paso{archivo};
    paso.Bloque();
    if (paso.Bien()) {
        paso.resultado = CEstructuraEntrenamiento::Serializar(archivo, contexto);
    }
    for (void* campo : {static_cast<void*>(&ultimaLimpiezaEspera), static_cast<void*>(&tropaRetenida),
                        static_cast<void*>(&vidaPorEdificio),
                        static_cast<void*>(&edificiosDestruibles)}) {
        paso.Entero(campo);
    }
    paso.Bloque();
    paso.Byte(&flagsPanel[0]);
    paso.Byte(&flagsPanel[1]);
    paso.Bloque();
    // The definition must be in place before the rest: it becomes the container below, the
    // buildings are read against it, and CrearHumos takes the chimneys from it.
    SerializarRefDefPueblo(archivo, contexto, &paso.resultado, &defPueblo);
    // The buildings and villagers load with the village as their container; whoever loads the
    // village gets its own container back afterwards.
    void* contenedor = contexto->DarContenedor();
    CEstructura* estructura = contexto->DarEstructura();
    contexto->PonerContenedor(defPueblo);
    contexto->PonerEstructura(this);
    // The reference passes through a local pointer and isn't stored back here; the call still has
    // to stay to keep its place in the stream.
    auto* visual = const_cast<TDefVisual*>(DarDefVisual());
    SerializarRefDefVisual(archivo, contexto, &paso.resultado, &visual);
    paso.resultado = paso.Bien() ? SerializarEdificios(archivo) : paso.resultado;
    // Smokes need the definition and the inhabitants, both read by now.
    if (paso.Bien() && paso.Leyendo()) {
        CrearHumos();
    }
    paso.resultado = paso.Bien() ? SerializarAldeanos(archivo, contexto) : paso.resultado;
    paso.resultado = paso.Bien() ? SerializarEspera(archivo) : paso.resultado;
    if (paso.Bien() && paso.Leyendo()) {
        // Passes false because freshly loaded buildings have painted no shadow that would need
        // restoring.
        PintarSombras(false);
    }
    // There is no early return after the two values were replaced, so the caller's container and
    // structure come back even when loading failed.
    contexto->PonerContenedor(contenedor);
    contexto->PonerEstructura(estructura);
    paso.Bloque();
    return paso.resultado;
}

int CPueblo::SerializarEdificios(CArchivo* archivo) {
    TPasoGuardadoPueblo paso{archivo};
    int32_t cuenta = edificios.DarNumElementos();
    if (!paso.Cuenta(&cuenta, kBytesEdificio)) {
        return paso.resultado;
    }
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    // Loading first fills the list with blank buildings, so that the loop below can serve both
    // directions, writing or reading each one in place.
    if (paso.Leyendo()) {
        LiberarEdificios();
        for (int32_t i = 0; i < cuenta; i++) {
            auto* edificio = new (std::nothrow) CEdificioPueblo;
            if (!edificio || !edificios.Anyadir(edificio)) {
                delete edificio;
                return 1;
            }
        }
    }
    for (auto* n = edificios.DarCabeza(); n && paso.Bien(); n = n->siguiente) {
        paso.resultado = n->elemento->Serializar(archivo, defPueblo, escenario, DarAlturaModelos());
    }
    return paso.resultado;
}

int CPueblo::SerializarAldeanos(CArchivo* archivo, CContextoSerializacion* contexto) {
    TPasoGuardadoPueblo paso{archivo};
    int32_t cuenta = aldeanos.DarNumElementos();
    if (!paso.Cuenta(&cuenta, kBytesAldeano)) {
        return paso.resultado;
    }
    if (paso.Leyendo()) {
        LiberarAldeanos();
    }
    auto* nodo = aldeanos.DarCabeza();
    for (int32_t i = 0; i < cuenta && paso.Bien(); i++) {
        TAldeano leido;
        // When writing, aldeano points into the list and nodo advances in step with i. When
        // reading, it points to the local leido, and the list grows only after the whole record is
        // in.
        TAldeano* aldeano = paso.Leyendo() ? &leido : nodo->elemento;
        paso.Bloque();
        for (int32_t* campo : {&aldeano->grupo, &aldeano->individuo, &aldeano->ruta, &aldeano->orden}) {
            paso.Entero(campo);
        }
        uint8_t presente = aldeano->critter ? 1 : 0;
        // The byte tells the reader whether a critter's data follows, so a villager without one
        // takes no more than the minimum size.
        presente = paso.Presencia(presente != 0) ? 1 : 0;
        if (paso.Leyendo() && presente) {
            aldeano->critter = new (std::nothrow) CCritter;
            paso.resultado = aldeano->critter ? 0 : 1;
        }
        if (paso.Bien() && presente) {
            paso.resultado = aldeano->critter->Serializar(archivo, contexto);
        }
        paso.Bloque();
        if (paso.Leyendo()) {
            // AnyadirAldeanoLeido copies the entry, pointer included, so on success the list's
            // copy owns the critter. On any failure leido is still its only owner and it is
            // deleted here.
            paso.resultado = paso.Bien() ? AnyadirAldeanoLeido(leido) : paso.resultado;
            if (!paso.Bien()) {
                delete leido.critter;
            }
        } else {
            nodo = nodo->siguiente;
        }
    }
    return paso.resultado;
}

// Returns nonzero only when memory runs out. It then frees its own copy of the entry but not the
// critter, which stays with the caller.
int CPueblo::AnyadirAldeanoLeido(const TAldeano& leido) {
    // A villager always walks with its critter: one stored without is not made again.
    if (!leido.critter) {
        return 0;
    }
    auto* aldeano = new (std::nothrow) TAldeano(leido);
    if (!aldeano || !aldeanos.Anyadir(aldeano)) {
        delete aldeano;
        return 1;
    }
    return 0;
}

int CPueblo::SerializarEspera(CArchivo* archivo) {
    TPasoGuardadoPueblo paso{archivo};
    int32_t cuenta = espera.DarNumElementos();
    if (!paso.Cuenta(&cuenta, kBytesEspera)) {
        return paso.resultado;
    }
    // The old entries go only after the count was accepted, so a rejected count leaves the current
    // waiting list as it was.
    if (paso.Leyendo()) {
        LiberarEspera();
    }
    auto* nodo = espera.DarCabeza();
    for (int32_t i = 0; i < cuenta && paso.Bien(); i++) {
        TEsperaPueblo leida;
        TEsperaPueblo* entrada = paso.Leyendo() ? &leida : nodo->elemento;
        paso.Bloque();
        paso.Entero(&entrada->idTropa);
        paso.Byte(&entrada->prioridad);
        paso.Bloque();
        if (!paso.Leyendo()) {
            nodo = nodo->siguiente;
        } else if (paso.Bien()) {
            auto* nueva = new (std::nothrow) TEsperaPueblo(leida);
            if (!nueva || !espera.Anyadir(nueva)) {
                delete nueva;
                paso.resultado = 1;
            }
        }
    }
    return paso.resultado;
}
