/*
 * Plays spoken lines with their subtitles one after another, working on the head of a list at each
 * step. A line is first started, which may take its length from the sound, and then counted down
 * and removed. Sync points share the list and hold it until they are removed from outside. Nothing
 * advances while the queue is inactive, and sound and subtitles go through the services given to
 * Init.
 */
#include "interface/ColaLocuciones.h"

#include <cmath>
#include <cstring>

#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "world/ContextoSerializacion.h"

namespace {

// Smallest saved line: five values and two absent texts with their group steps.
constexpr int64_t kBytesLocucion = 5 * 4 + 2;

// The copy belongs to the line, whose destructor frees it. Null stays null, which is how a line
// without text is told apart.
char* CopiarTexto(const char* texto) {
    if (!texto) {
        return nullptr;
    }
    const size_t largo = std::strlen(texto);
    auto* copia = static_cast<char*>(Reservar(largo + 1));
    if (copia) {
        std::memcpy(copia, texto, largo + 1);
    }
    return copia;
}

}  // namespace

TLocucion::~TLocucion() {
    Liberar(sonido);
    Liberar(texto);
}

int32_t CColaLocuciones::Init(IServiciosLocucion* nuevos) {
    // Ends the earlier use first, while servicios still points to the services that are playing
    // its sounds.
    End();
    servicios = nuevos;
    activa = false;
    inicializada = true;
    return 0;
}

void CColaLocuciones::End() {
    if (inicializada) {
        Vaciar();
        inicializada = false;
    }
}

void CColaLocuciones::Vaciar() {
    for (const TLocucion& locucion : locuciones) {
        // A handle of -1 means no sound is playing for the line.
        if (locucion.handleSonido != -1 && servicios) {
            servicios->PararSonido(locucion.handleSonido);
        }
    }
    locuciones.clear();
}

void CColaLocuciones::Anyadir(const char* sonido, const char* texto, uint32_t milisegundos,
                              int32_t valorA, int32_t valorB) {
    TLocucion& locucion = locuciones.emplace_back();
    // Rounded down to whole ticks. This length holds when no sound plays; otherwise Empezar
    // replaces it.
    locucion.ticksRestantes = int32_t(milisegundos / uint32_t(kMsPorTick));
    locucion.valorA = valorA;
    locucion.valorB = valorB;
    locucion.sonido = sonido && sonido[0] ? CopiarTexto(sonido) : nullptr;
    locucion.texto = CopiarTexto(texto);
}

void CColaLocuciones::AnyadirPuntoSincronia() {
    locuciones.emplace_back().flags = LOCUCION_SINCRONIA;
}

void CColaLocuciones::QuitarPuntoSincronia() {
    if (!activa || locuciones.empty() || (locuciones.front().flags & LOCUCION_SINCRONIA) == 0) {
        return;
    }
    locuciones.pop_front();
    if (locuciones.empty() && servicios) {
        servicios->PonerSubtitulo(nullptr, 0, 0);
    }
}

// An empty queue also counts as a sync point, as long as it is active.
bool CColaLocuciones::EnPuntoSincronia() const {
    return activa &&
           (locuciones.empty() || (locuciones.front().flags & LOCUCION_SINCRONIA) != 0);
}

// The sound's own length, in whole seconds rounded up, sets the line's length when it plays.
void CColaLocuciones::Empezar(TLocucion* locucion) {
    int32_t ms = 0;
    if (locucion->sonido && std::strlen(locucion->sonido) == 4 && servicios &&
        servicios->TocarLocucion(locucion->sonido, &locucion->handleSonido, &ms)) {
        // A sound of 2300 ms counts as 3 seconds of ticks.
        locucion->ticksRestantes =
            int32_t(std::ceil(double(ms) * 0.001)) * kTicksPorSegundo;
    } else {
        locucion->handleSonido = -1;
    }
    // A line without text leaves the subtitle already on view.
    if (locucion->texto && servicios) {
        servicios->PonerSubtitulo(locucion->texto, locucion->valorA, locucion->valorB);
    }
    locucion->flags |= LOCUCION_EMPEZADA;
}

void CColaLocuciones::Paso() {
    if (!activa || locuciones.empty()) {
        return;
    }
    TLocucion& primera = locuciones.front();
    if ((primera.flags & LOCUCION_SINCRONIA) != 0) {
        return;
    }
    // The starting tick is not counted: the countdown begins on the next call, and a line of 3
    // ticks goes on the third call after its start. With services set, the start also waits for
    // the bands to be in.
    if ((primera.flags & LOCUCION_EMPEZADA) == 0) {
        if (!servicios || servicios->CinemascopeCompleto()) {
            Empezar(&primera);
        }
        return;
    }
    if (primera.ticksRestantes > 0 && --primera.ticksRestantes > 0) {
        return;
    }
    locuciones.pop_front();
    // Cleared only when nothing follows, so the text stays up until the next line replaces it.
    if (locuciones.empty() && servicios) {
        servicios->PonerSubtitulo(nullptr, 0, 0);
    }
}

int CColaLocuciones::SerializarLocucion(CArchivo* archivo, CContextoSerializacion* contexto,
                                        TLocucion* locucion) {
    int resultado = SaltarBloqueArchivo(archivo);
    // The order of these fields is the saved format, shared by reading and writing; changing it
    // would misread existing saves.
    for (int32_t* valor : {&locucion->flags, &locucion->valorB, &locucion->valorA,
                           &locucion->handleSonido, &locucion->ticksRestantes}) {
        if (resultado == 0 && archivo->SerializarEntero32(valor) != 0) {
            resultado = 1;
        }
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    SerializarTexto(archivo, contexto, &resultado, &locucion->sonido);
    SerializarTexto(archivo, contexto, &resultado, &locucion->texto);
    return resultado;
}

int CColaLocuciones::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    int32_t cuenta = int32_t(locuciones.size());
    if (archivo->SerializarBool(&activa) != 0 || archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (TLocucion& locucion : locuciones) {
            if (SerializarLocucion(archivo, contexto, &locucion) != 0) {
                return 1;
            }
        }
        return 0;
    }
    // The count is checked before the present lines are dropped, so a count that is refused leaves
    // the queue's lines as they were.
    if (!CuentaLegible(archivo, cuenta, kBytesLocucion)) {
        return 1;
    }
    locuciones.clear();
    inicializada = true;
    for (int32_t i = 0; i < cuenta; i++) {
        // Read into a list of its own, so a line that fails halfway is freed and does not enter
        // the queue. Splicing moves the node without copying the texts it owns.
        auto leida = std::list<TLocucion>();
        if (SerializarLocucion(archivo, contexto, &leida.emplace_back()) != 0) {
            return 1;
        }
        locuciones.splice(locuciones.end(), leida);
    }
    return 0;
}
