/*
 * Drives a structure's sounds from its state. Each update compares the fire with the intensity
 * records and starts or stops them, while blows play a one-off cue chosen by the kind of
 * structure. Death removes every sound and sets a destroyed state, after which intensity changes
 * are ignored. The owner is held as a base pointer and cast back when structure data is needed.
 */
#include "movement/presentation/EmisorEstructura.h"

#include <cstring>

#include "base/Archivo.h"
#include "structures/Estructura.h"
#include "world/ContextoSerializacion.h"

namespace {

// Whether the structure's definition is of that kind.
bool EsDeTipo(const CEstructura* estructura, const char* tipo) {
    const TDefEstructura* definicion = estructura->DarDefEstructura();
    return definicion && definicion->tipo && std::strcmp(definicion->tipo, tipo) == 0;
}

// The cue of a blow: garrisons, scaffolds and defence towers ring; other structures are silent.
const char* DarSonidoGolpe(const CEstructura* estructura) {
    if (EsDeTipo(estructura, "GUARNICION")) {
        return "XGDT";
    }
    if (EsDeTipo(estructura, "ANDAMIO")) {
        return "XADT";
    }
    return EsDeTipo(estructura, "TORRE_DEFENSA") ? "XTDT" : nullptr;
}

}  // namespace

CEmisorEstructura::~CEmisorEstructura() {
    // Sounds are removed only if the emitter was ever initialized.
    if (EstaInicializado()) {
        QuitarTodos();
    }
}

void CEmisorEstructura::AsignarDuenyo(CEstructura* estructura) {
    pDuenyo = estructura;
    (void)Init();
}

CEstructura* CEmisorEstructura::DarEstructura() const {
    return static_cast<CEstructura*>(pDuenyo);
}

bool CEmisorEstructura::Arde() const {
    const CEstructura* estructura = DarEstructura();
    return estructura && estructura->EstaIncendiada() &&
           (estructura->DarEstado() & kEstadoEstructuraRetirada) == 0;
}

void CEmisorEstructura::Actualizar() {
    const bool arde = Arde();
    const TVector2D posicion = DarPosicionDuenyo();
    for (TNodoLista<TRegistroSonido*>* nodo = DarRegistrosPropios().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        TRegistroSonido* registro = nodo->elemento;
        // Other records of this emitter are left as they are; only the fire loop follows the
        // burning state.
        if ((registro->mascara & OPCION_SONIDO_INTENSIDAD) == 0) {
            continue;
        }
        if (!arde) {
            // Clearing the id and the playing mark lets the branch below start the same record
            // again if the fire returns.
            CEmisorSonidos::Parar(registro->sonido);
            registro->sonido = 0;
            registro->reproduciendo = 0;
        } else if (!registro->reproduciendo) {
            ReproducirRegistro(registro, posicion);
        }
    }
}

void CEmisorEstructura::Morir() {
    if (DarEstado() != SONIDO_DESTRUIDA) {
        QuitarTodos();
        PonerEstado(SONIDO_DESTRUIDA);
    }
}

void CEmisorEstructura::RecibirGolpe() {
    const CEstructura* estructura = DarEstructura();
    // Unlike the fire loop, a blow is heard only when the local player can see the structure.
    if (estructura && EsVisibleEnte(estructura)) {
        if (const char* sonido = DarSonidoGolpe(estructura)) {
            TocarEnDuenyo(sonido);
        }
    }
}

void CEmisorEstructura::Intensidad(float intensidad) {
    if (DarEstado() != SONIDO_DESTRUIDA) {
        PonerIntensidad(intensidad, EsVisibleEnte(pDuenyo));
    }
}

int CEmisorEstructura::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const int resultado = SerializarEnmarcado(archivo, contexto);
    // The owner is not read from the archive; it comes from the context, and only after the record
    // loaded without error.
    if (resultado == 0 && !archivo->Escribiendo()) {
        pDuenyo = contexto->DarEstructura();
    }
    return resultado;
}
