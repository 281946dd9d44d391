#include "interface/Objetos3D.h"

#include "movement/presentation/IconosTropa.h"

template <class F>
void CObjetos3D::ParaCadaActivo(F&& hacer) {
    for (auto& [id, elemento] : elementos) {
        if (!elemento->EstaSuspendido()) {
            hacer(elemento);
        }
    }
}

int32_t CObjetos3D::Registrar(CElementoVisual* elemento) {
    const int32_t id = siguienteId++;
    elementos[id] = elemento;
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
    if (encontrado->second->DarClase() == ELEMENTO_ICONOS) {
        auto* icono = static_cast<CIconosTropa*>(encontrado->second);
        iconos.QuitarNodo(iconos.Buscar(icono));
        mostrados.QuitarNodo(mostrados.Buscar(icono));
    }
    elementos.erase(encontrado);
}

void CObjetos3D::ActualizarFrame(IRenderContext* contexto, float fraccion) {
    mostrados.Vaciar();
    for (auto* nodo = iconos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CIconosTropa* icono = nodo->elemento;
        icono->Posicionar(contexto);
        if (icono->EstaVisible() && !icono->EstaSuspendido()) {
            mostrados.Anyadir(icono);
        }
    }
    ParaCadaActivo([&](CElementoVisual* elemento) { elemento->ActualizarFrame(contexto, fraccion); });
    reloj = relojAnterior + (relojActual - relojAnterior) * fraccion;
}

void CObjetos3D::ActualizarTick() {
    for (auto& [id, elemento] : elementos) {
        elemento->ActualizarTick();
    }
    relojAnterior = relojActual;
    relojActual += 0.1f;
}

void CObjetos3D::DibujarMundo(IRenderContext* contexto) {
    ParaCadaActivo([&](CElementoVisual* elemento) { elemento->DibujarMundo(contexto); });
}

void CObjetos3D::Dibujar(IRenderContext* contexto) {
    ParaCadaActivo([&](CElementoVisual* elemento) { elemento->Dibujar(contexto); });
}

CElementoVisual* CObjetos3D::BuscarBajoPunto(float x, float y, IRenderContext* contexto) {
    for (auto& [id, elemento] : elementos) {
        if (elemento->EstaBajoPunto(x, y, contexto)) {
            return elemento;
        }
    }
    return nullptr;
}

void CObjetos3D::PonerSuspendidos(bool suspendidos) {
    for (auto& [id, elemento] : elementos) {
        elemento->PonerSuspendido(suspendidos);
    }
}
