/*
 * Keeps a table of plain pointers to world-placed visuals, which it never deletes, and passes
 * ticks, frames and draw calls on to them. Tick runs the objects' logic and shifts the clock pair;
 * Actualizar places the icons, rebuilds the list of shown ones and blends the two clock values for
 * the frame. Suspended objects are left out of updating and drawing but still tick.
 */
#include "interface/Objetos3D.h"

#include "frontend/ServiciosShell.h"
#include "movement/presentation/IconosTropa.h"
#include "render/device/Textura.h"
#include "render/textures/CacheTexturas.h"

// The walk stands on a live map iterator, so hacer must not remove the element it is given.
template <class F>
void CObjetos3D::ParaCadaActivo(F&& hacer) {
    for (auto& [id, elemento] : elementos) {
        if (!elemento->EstaSuspendido()) {
            hacer(elemento);
        }
    }
}

int32_t CObjetos3D::Init(CLectorImagenes* nuevoLector, CCacheTexturas* nuevaCache,
                         CInterfazJuego* nuevaInterfaz) {
    // End nulls the three pointers, so it has to run before they are set.
    End();
    lector = nuevoLector;
    cache = nuevaCache;
    interfaz = nuevaInterfaz;
    return 0;
}

void CObjetos3D::End() {
    elementos.clear();
    iconos.Vaciar();
    mostrados.Vaciar();
    // Numbering restarts at 0, so an id kept from before End may later name another object.
    siguienteId = 0;
    relojAnterior = 0.0f;
    relojActual = 0.0f;
    reloj = 0.0f;
    lector = nullptr;
    cache = nullptr;
    interfaz = nullptr;
}

int32_t CObjetos3D::Registrar(CElementoVisual* elemento) {
    const int32_t id = siguienteId++;
    elementos[id] = elemento;
    // The cast is unchecked: an element that answers ELEMENTO_ICONOS must really be a
    // CIconosTropa.
    if (elemento->DarClase() == ELEMENTO_ICONOS) {
        iconos.Anyadir(static_cast<CIconosTropa*>(elemento));
    }
    return id;
}

void CObjetos3D::Quitar(int32_t id) {
    auto encontrado = elementos.find(id);
    if (encontrado == elementos.end()) {
        return;
    }
    // Both icon lists hold the same pointer; left in mostrados it could still be reached until the
    // next Actualizar.
    if (encontrado->second->DarClase() == ELEMENTO_ICONOS) {
        auto* icono = static_cast<CIconosTropa*>(encontrado->second);
        iconos.QuitarNodo(iconos.Buscar(icono));
        mostrados.QuitarNodo(mostrados.Buscar(icono));
    }
    elementos.erase(encontrado);
}

void CObjetos3D::Actualizar(IRenderContext* contexto, float fraccion) {
    mostrados.Vaciar();
    for (auto* nodo = iconos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CIconosTropa* icono = nodo->elemento;
        // Suspended icons are placed too; only the listing below leaves them out.
        icono->Posicionar(contexto);
        if (icono->EstaVisible() && !icono->EstaSuspendido()) {
            mostrados.Anyadir(icono);
        }
    }
    ParaCadaActivo([&](CElementoVisual* elemento) { elemento->ActualizarFrame(contexto, fraccion); });
    // With 0.3 before, 0.4 now and fraccion 0.5, the clock reads 0.35.
    reloj = relojAnterior + (relojActual - relojAnterior) * fraccion;
}

void CObjetos3D::Tick() {
    for (auto& [id, elemento] : elementos) {
        elemento->ActualizarTick();
    }
    relojAnterior = relojActual;
    relojActual += 0.1f;
}

void CObjetos3D::Dibujar3D(IRenderContext* contexto) {
    ParaCadaActivo([&](CElementoVisual* elemento) { elemento->DibujarMundo(contexto); });
}

void CObjetos3D::Dibujar2D(IRenderContext* contexto) {
    ParaCadaActivo([&](CElementoVisual* elemento) { elemento->Dibujar(contexto); });
}

CElementoVisual* CObjetos3D::BuscarEnPunto(float x, float y, IRenderContext* contexto) {
    for (auto& [id, elemento] : elementos) {
        if (elemento->EstaBajoPunto(x, y, contexto)) {
            return elemento;
        }
    }
    return nullptr;
}

void CObjetos3D::OcultarTodos(bool suspendidos) {
    for (auto& [id, elemento] : elementos) {
        elemento->PonerSuspendido(suspendidos);
    }
}

CSuperficie* CObjetos3D::CargarTextura(const char* nombre) {
    if (cache == nullptr || nombre == nullptr) return nullptr;
    CTextura* textura = nullptr;
    // A nonzero result from the cache gives null, whatever it left in textura.
    return cache->CargarTextura(nombre, true, false, &textura, false) == 0 ? textura : nullptr;
}

uint32_t CObjetos3D::DarColor(int32_t indice, bool /*resaltado*/) const {
    return DarServiciosShell()->DarColorJugador(indice);
}

uint32_t CObjetos3D::DarTiempoFrame() const {
    return DarServiciosShell()->DarTiempoFrame();
}
