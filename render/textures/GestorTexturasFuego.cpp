/*
 * Shares fire textures by name, holding each one in two structures: the list, which owns them and
 * sets the order of stepping and deletion, and the hash table, which just finds them. Crear has to
 * keep both in step, and works only between a successful Init and End.
 */
#include "render/textures/GestorTexturasFuego.h"

#include "render/device/RenderDevice.h"
#include "render/textures/TexturaFuego.h"

int CGestorTexturasFuego::Init(CRenderDevice* nuevoRenderDevice, plat::GfxSystem* nuevoDirectDraw) {
    End();
    (void)fuegos.Init();  // always 0
    // Registration comes last, so when an earlier check fails there is nothing to unregister and
    // freeing the table is enough.
    if (nuevoRenderDevice == nullptr || indice.Init(kCubetas) != 0 ||
        nuevoRenderDevice->RegistrarRecurso(this) != 0) {
        indice.Liberar();
        return 1;
    }
    renderDevice = nuevoRenderDevice;
    directDraw = nuevoDirectDraw;
    iniciado = true;
    return 0;
}

void CGestorTexturasFuego::End() {
    if (!iniciado) {
        return;
    }
    for (auto* nodo = fuegos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;  // ends its texture
    }
    fuegos.Vaciar();
    indice.Liberar();
    renderDevice->QuitarRecurso(this);
    renderDevice = nullptr;
    directDraw = nullptr;
    iniciado = false;
}

int CGestorTexturasFuego::Crear(const char* nombre, CTextura** textura) {
    if (!iniciado || nombre == nullptr) {
        return 1;
    }
    // The caller gets a pointer into an object the manager owns; it must not be used after End.
    CTexturaFuego* fuego = nullptr;
    if (indice.Buscar(nombre, &fuego) == 0) {
        *textura = fuego->DarTextura();
        return 0;
    }
    fuego = new CTexturaFuego;
    const int error = fuego->Init(renderDevice, directDraw);
    if (error != 0) {
        delete fuego;
        return error;
    }
    if (fuegos.Anyadir(fuego) == nullptr) {
        delete fuego;
        return 1;
    }
    if (indice.Insertar(nombre, fuego) != 0) {
        // The new fire is the list's tail. It has to leave the list before it is deleted, or
        // Actualizar and End would reach a freed object.
        fuegos.QuitarNodo(fuegos.DarCola());
        delete fuego;
        return 1;
    }
    *textura = fuego->DarTextura();
    return 0;
}

void CGestorTexturasFuego::Actualizar(uint32_t milisegundos) {
    for (auto* nodo = fuegos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->Actualizar(milisegundos);
    }
}
